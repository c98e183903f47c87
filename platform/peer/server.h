#pragma once

// The accepting end of the preview link: a TCP server that runs the TLS handshake of
// each incoming socket and turns each finished one into a Connection. Handshakes are
// bounded in number, in total and per address, and in time (on the process clock),
// so sockets that never speak TLS cannot hold the door shut.

#include <platform/foundation/mainqueue.h>

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <platform/peer/connection.h>

#include <memory>

class QSslSocket;

namespace peer {

class Server : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int maxHandshakes = 32;
        int maxHandshakesPerAddress = 4;
        double handshakeTimeoutSeconds = 5;
    };

    Server(const Identity& identity, const PeerID& local, const DiscoveryInfo& info, QObject* parent = nullptr);
    ~Server() override;
    // Port 0 picks a free one; false with the reason when it cannot listen.
    bool listen(const QHostAddress& address, quint16 port = 0, QString* error = nullptr);
    quint16 port() const;
    void close();
    void setLimits(const Limits& limits) { limits_ = limits; }
    // Sockets whose handshake has not finished yet.
    int pendingHandshakes() const { return static_cast<int>(pending_.size()); }

signals:
    // The connection belongs to the receiver (its parent is this server until then).
    void incoming(Connection* connection);

private:
    class Listener;
    struct Pending {
        QHostAddress address;
        foundation::TaskId timeout = 0;
    };
    void accept(qintptr descriptor);
    void release(QSslSocket* socket);

    std::unique_ptr<Listener> listener_;
    Identity identity_;
    PeerID local_;
    DiscoveryInfo info_;
    Limits limits_;
    QHash<QSslSocket*, Pending> pending_;
};

} // namespace peer
