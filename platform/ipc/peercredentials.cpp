#include <QFile>
#include <QFileInfo>

#include <platform/ipc/peercredentials.h>
#include <sys/socket.h>

namespace ipc {

namespace {

// Field 22 of /proc/<pid>/stat; the command name before it may hold spaces and brackets.
quint64 startTimeOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3, start time field 22.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

} // namespace

PeerCredentials PeerCredentials::ofSocket(int fd) {
    PeerCredentials peer;
    struct ucred cred {};
    socklen_t length = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof(cred) || cred.pid <= 0)
        return peer;
    peer.pid = cred.pid;
    peer.uid = cred.uid;
    peer.gid = cred.gid;
    peer.executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(cred.pid)).symLinkTarget();
    peer.startTime = startTimeOf(cred.pid);
    return peer;
}

} // namespace ipc
