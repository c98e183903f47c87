#pragma once

// Who is at the other end of a connected Unix domain socket, as the kernel tells it
// (SO_PEERCRED: taken when the peer connected, so it cannot be claimed in a message).

#include <QString>

#include <sys/types.h>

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

    bool isValid() const { return pid > 0; }
    static PeerCredentials ofSocket(int fd);
};

} // namespace ipc
