#pragma once

// The listening end of the helper's socket. Connections are served one message at a time
// on the thread's event loop; a peer is asked about once, when it connects, and a peer
// refused then is closed unread.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <platform/ipc/peercredentials.h>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace ipc {

class Server : public QObject {
public:
    using Accept = std::function<bool(const PeerCredentials&)>;
    using Handle = std::function<QVariantMap(const QVariantMap& request, const PeerCredentials& peer)>;

    Server(Accept accept, Handle handle, QObject* parent = nullptr);
    ~Server() override;

    // Listens on a new socket at the path; a stale socket left there is replaced, any other
    // file is not.
    bool listen(const QString& path, QString* error);
    // Listens on a socket handed over by the service manager.
    bool adopt(int fd);
    // The listening socket the service manager passed (LISTEN_PID, LISTEN_FDS), or -1.
    static int activatedSocket();

private:
    struct Connection;
    void acceptPending();
    void readFrom(int fd);
    void drop(int fd);

    Accept accept_;
    Handle handle_;
    int listenFd_ = -1;
    QString ownPath_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, std::unique_ptr<Connection>> connections_;
};

} // namespace ipc
