#include <QFile>

#include <fcntl.h>
#include <platform/ipc/peercredentials.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

namespace ipc {

// The peer's process: a pidfd (which outlives a reused pid) and its /proc folder.
struct PeerCredentials::Process {
    int pidfd = -1;
    int procFd = -1;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pidfd >= 0) ::close(pidfd);
        if (procFd >= 0) ::close(procFd);
    }
    // Whether the process still exists: then its pid was not given to another and the
    // /proc folder opened for it is its own.
    bool alive() const {
        return pidfd >= 0 && (::syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) == 0 || errno == EPERM);
    }
};

namespace {

// Reads a file of /proc in pieces, handing each to the reader; false when it cannot be opened.
template <class Reader> bool readProcFile(int procFd, const char* name, Reader&& reader) {
    const int fd = ::openat(procFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!reader(buffer, size_t(n))) break;
    }
    ::close(fd);
    return ok;
}

QByteArray readSmallProcFile(int procFd, const char* name) {
    QByteArray text;
    readProcFile(procFd, name, [&](const char* bytes, size_t n) {
        text.append(bytes, qsizetype(n));
        return text.size() < 16384;
    });
    return text;
}

// Field 22 of stat; the command name before it may hold spaces and brackets.
quint64 startTimeOf(int procFd) {
    const QByteArray line = readSmallProcFile(procFd, "stat");
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3, start time field 22.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

pid_t tracerOf(int procFd) {
    for (const QByteArray& line : readSmallProcFile(procFd, "status").split('\n'))
        if (line.startsWith("TracerPid:")) {
            bool ok = false;
            const int pid = line.mid(10).trimmed().toInt(&ok);
            return ok ? pid : -1;
        }
    return -1;
}

// The names of the environment, read as a stream of NUL-ended "NAME=value" entries;
// only names of the loader variables are kept.
bool scanEnvironment(int procFd, QStringList* found) {
    QByteArray name;
    bool inName = true;
    constexpr qsizetype kLongestName = 64;
    const bool read = readProcFile(procFd, "environ", [&](const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (c == '\0') {
                name.clear();
                inName = true;
            } else if (inName && c == '=') {
                inName = false;
                const QString variable = QString::fromLatin1(name);
                if (PeerCredentials::loaderVariableNames().contains(variable) && !found->contains(variable))
                    found->append(variable);
            } else if (inName && name.size() < kLongestName) {
                name.append(c);
            }
        }
        return true;
    });
    return read;
}

void readProcess(PeerCredentials* peer) {
    const int procFd = peer->process->procFd;
    char target[4096];
    const ssize_t length = ::readlinkat(procFd, "exe", target, sizeof target - 1);
    if (length > 0) peer->executable = QFile::decodeName(QByteArray(target, qsizetype(length)));
    // Opening the link gives the file that runs, even if its path now names another.
    const int exe = ::openat(procFd, "exe", O_PATH | O_CLOEXEC);
    struct stat st {};
    if (exe >= 0 && ::fstat(exe, &st) == 0) peer->program = {true, st.st_uid, st.st_mode, st.st_dev, st.st_ino};
    if (exe >= 0) ::close(exe);
    peer->startTime = startTimeOf(procFd);
    peer->tracer = tracerOf(procFd);
    peer->environmentKnown = scanEnvironment(procFd, &peer->loaderVariables);
}

} // namespace

const QStringList& PeerCredentials::loaderVariableNames() {
    // The loader's (preloads, audit modules, library search) and Qt's plugin search paths.
    static const QStringList names{QStringLiteral("LD_PRELOAD"), QStringLiteral("LD_AUDIT"),
                                   QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral("QT_PLUGIN_PATH"),
                                   QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH")};
    return names;
}

PeerCredentials PeerCredentials::ofSocket(int fd) {
    PeerCredentials peer;
    struct ucred cred {};
    socklen_t length = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof(cred) || cred.pid <= 0)
        return peer;
    auto process = std::make_shared<Process>();
    // The kernel's handle on the process that connected; older kernels lack it, and then
    // one taken now stands for it (the process that has the pid now).
    int pidfd = -1;
    socklen_t pidfdLength = sizeof(pidfd);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &pidfdLength) != 0 || pidfdLength != sizeof(pidfd))
        pidfd = int(::syscall(SYS_pidfd_open, cred.pid, 0));
    process->pidfd = pidfd;
    process->procFd =
        ::open(QByteArray("/proc/" + QByteArray::number(cred.pid)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (process->pidfd < 0 || process->procFd < 0 || !process->alive()) return peer;
    peer.pid = cred.pid;
    peer.uid = cred.uid;
    peer.gid = cred.gid;
    peer.process = process;
    readProcess(&peer);
    // Ended while being read: what was read may be another process's.
    if (!process->alive()) return PeerCredentials{};
    return peer;
}

PeerCredentials PeerCredentials::reread() const {
    if (!process || !process->alive()) return PeerCredentials{};
    PeerCredentials peer;
    peer.pid = pid;
    peer.uid = uid;
    peer.gid = gid;
    peer.process = process;
    readProcess(&peer);
    if (!process->alive()) return PeerCredentials{};
    return peer;
}

} // namespace ipc
