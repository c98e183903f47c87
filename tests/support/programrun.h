#pragma once

// Running the build's own tools from a test: programs to their end, folders copied,
// the build installed into a prefix and the app template built against it alone.
// The suite defines QUILLON_CMAKE, QUILLON_BUILD_DIR, QUILLON_GENERATOR,
// QUILLON_CXX_COMPILER, QUILLON_CXX_FLAGS and QUILLON_EXE_LINKER_FLAGS.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace programrun {

struct ProgramRun {
    bool ok = false;
    QString output;
};

// Runs a program to its end within ten minutes; ok when it exits with 0.
inline ProgramRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(600000);
    const QString output = QString::fromUtf8(process.readAll());
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            program + " " + arguments.join(' ') + "\n" + output};
}

// Copies a folder's files (following links) below another.
inline bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
    }
    return true;
}

#ifdef QUILLON_CMAKE
inline ProgramRun installBuild(const QString& prefix) {
    return run(QUILLON_CMAKE, {"--install", QUILLON_BUILD_DIR, "--prefix", prefix});
}

// Configures the host-app project in source against the prefix alone and builds it.
inline ProgramRun buildAppProject(const QString& source, const QString& build, const QString& prefix,
                                  const QStringList& extra = {}) {
    ProgramRun configure = run(QUILLON_CMAKE, QStringList{"-S", source, "-B", build, "-G", QUILLON_GENERATOR,
                                                          "-DCMAKE_CXX_COMPILER=" QUILLON_CXX_COMPILER,
                                                          // A sanitizer build's library needs its program built alike.
                                                          "-DCMAKE_CXX_FLAGS=" QUILLON_CXX_FLAGS,
                                                          "-DCMAKE_EXE_LINKER_FLAGS=" QUILLON_EXE_LINKER_FLAGS,
                                                          "-DCMAKE_PREFIX_PATH=" + prefix} +
                                                  extra);
    if (!configure.ok) return configure;
    return run(QUILLON_CMAKE, {"--build", build});
}

// The player's environment without a display or a sound device: headless, repeatable.
inline QProcessEnvironment headlessEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QUILLON_AUDIO", "null");
    return env;
}
#endif

} // namespace programrun
