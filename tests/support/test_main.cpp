#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK). The thread checker's
// clone handling takes that child for a forked one and, the memory being shared, marks
// the parent as forked too: checking stops on the calling thread and its next thread
// dies with "starting new threads after multi-threaded fork". Without CLONE_VM the
// child is a plain fork that execs, which the checker handles; the parent still waits.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VFORK) && !(flags & CLONE_THREAD)) flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

#ifdef QUILLON_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Every run's scratch (and that of the programs it starts) lies in a folder of its own,
// "<suite>-<pid>", under one folder per user. A passing run removes its folder; a run that
// failed keeps it for a look, and one that was killed cannot remove it: the next run sweeps
// every folder whose process is gone.
fs::path makeRunScratch(const char* program) {
    const char* system = std::getenv("TMPDIR");
    const fs::path root = fs::path(system && *system ? system : "/tmp") / ("quillon-tests-" + std::to_string(getuid()));
    std::error_code error;
    fs::create_directories(root, error);
    for (const auto& entry : fs::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        const auto dash = name.rfind('-');
        if (dash == std::string::npos) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + dash + 1, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
    }
    const fs::path own = root / (fs::path(program).filename().string() + "-" + std::to_string(getpid()));
    if (!fs::create_directories(own, error) && !fs::is_directory(own)) return {};
    ::setenv("TMPDIR", own.c_str(), 1);
    // What the programs under test keep for the user (the editor's usage log) stays in the run's scratch.
    ::setenv("XDG_STATE_HOME", (own / "state").c_str(), 1);
    return own;
}

} // namespace

// One Qt application object per suite so Qt classes that need one work; the main
// queue is drained by the tests themselves, never by a running event loop.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path scratch = makeRunScratch(argv[0]);
    int result = 0;
    {
        TestApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (scratch.empty()) return result;
    std::error_code error;
    if (result == 0)
        fs::remove_all(scratch, error);
    else
        std::fprintf(stderr, "This run's scratch is kept in %s\n", scratch.c_str());
    return result;
}
