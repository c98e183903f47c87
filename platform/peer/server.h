#pragma once

// The accepting end of the preview link: a TLS server on a TCP port that turns each
// incoming socket into a Connection.

#include <QHostAddress>
#include <QObject>
#include <QSslServer>

#include <platform/peer/connection.h>

namespace peer {

class Server : public QObject {
    Q_OBJECT
public:
    Server(const Identity& identity, const PeerID& local, const DiscoveryInfo& info, QObject* parent = nullptr);
    // Port 0 picks a free one; false with the reason when it cannot listen.
    bool listen(const QHostAddress& address, quint16 port = 0, QString* error = nullptr);
    quint16 port() const;
    void close();
    // How long a peer may take to finish the TLS handshake.
    void setHandshakeTimeout(int ms) { server_.setHandshakeTimeout(ms); }

signals:
    // The connection belongs to the receiver (its parent is this server until then).
    void incoming(Connection* connection);

private:
    QSslServer server_;
    Identity identity_;
    PeerID local_;
    DiscoveryInfo info_;
};

} // namespace peer
