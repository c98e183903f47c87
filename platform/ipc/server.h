#pragma once

// The listening end of the helper's socket. Connections are served one message at a time
// on the thread's event loop; a peer is asked about once, when it connects, and a peer
// refused then is closed unread. The answer may come later (an authorisation that waits
// for the user): meanwhile the connection is not read and the others are served. A
// connection that completes no request for IdleSeconds is closed, so a peer that holds
// half a request does not keep its place; the clock is the foundation clock.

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
    using Decide = std::function<void(bool allowed)>;
    // Answers through decide, at once or later; an answer after the peer has gone is ignored.
    using Accept = std::function<void(const PeerCredentials&, Decide decide)>;
    // Each request comes with the peer as read again just before it.
    using Handle = std::function<QVariantMap(const QVariantMap& request, const PeerCredentials& peer)>;

    // More connections than this at once (waiting for their answer or served) are closed at once.
    static constexpr size_t MaximumConnections = 16;
    static constexpr double IdleSeconds = 10;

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
    void admit(int fd, bool allowed);
    void readFrom(int fd);
    void drop(int fd);
    void restartIdleTimer(int fd);

    Accept accept_;
    Handle handle_;
    int listenFd_ = -1;
    QString ownPath_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, std::unique_ptr<Connection>> connections_;
};

} // namespace ipc
