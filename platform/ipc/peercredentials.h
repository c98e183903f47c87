#pragma once

// Who is at the other end of a connected Unix domain socket, as the kernel tells it
// (SO_PEERCRED: taken when the peer connected, so it cannot be claimed in a message),
// and what its /proc entry says of the process: read through a handle on that very
// process, so a pid that is reused in the meantime is not mistaken for the peer.

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>

namespace ipc {

struct PeerCredentials {
    pid_t pid = -1;
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    // The peer's program (/proc/<pid>/exe), empty when it cannot be read.
    QString executable;
    // The process's start time in clock ticks since boot (/proc/<pid>/stat), which with
    // the pid names the process for the authorisation service; 0 when unknown.
    quint64 startTime = 0;

    // The file the process runs, by the process's own reference to it (not by its path).
    struct Program {
        bool known = false;
        uid_t owner = uid_t(-1);
        mode_t mode = 0;
        dev_t device = 0;
        ino_t inode = 0;
    } program;
    // Which of the variables that make the dynamic loader (or Qt) load other code its
    // starting environment carries; unknown when the environment cannot be read.
    QStringList loaderVariables;
    bool environmentKnown = false;
    // The process tracing it (0: none; -1: unknown).
    pid_t tracer = -1;

    bool isValid() const { return pid > 0; }
    static PeerCredentials ofSocket(int fd);
    // The same process read again (it may have been traced or replaced its program since);
    // invalid once it has ended.
    PeerCredentials reread() const;

    // The environment variables looked for.
    static const QStringList& loaderVariableNames();

    struct Process;
    std::shared_ptr<const Process> process;
};

} // namespace ipc
