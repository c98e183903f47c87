/*
 * Accepts TCP sockets, runs the TLS handshake on each and emits a Connection once the link is
 * encrypted. Sockets still in their handshake sit in a pending table with their address and a
 * timeout task, and the table's size bounds how many may be open at once. Success, error and
 * timeout all leave the table through release, which also cuts the server's signal connections to
 * the socket.
 */
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <platform/peer/server.h>

namespace peer {

// Hands each accepted descriptor to the server instead of queueing it, so Qt's queue of
// pending connections (which stops accepting when full) never fills.
class Server::Listener : public QTcpServer {
public:
    explicit Listener(Server& owner) : owner_(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { owner_.accept(descriptor); }

private:
    // The server owns the listener, so this reference stays valid for the listener's life.
    Server& owner_;
};

Server::Server(const Identity& identity, const PeerID& local, const DiscoveryInfo& info, QObject* parent)
    : QObject(parent), listener_(std::make_unique<Listener>(*this)), identity_(identity), local_(local), info_(info) {}

Server::~Server() {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        // The task captures the server's bare pointer and would otherwise run after it is gone.
        foundation::MainQueue::main().cancel(it->timeout);
        // Deleting a socket can emit signals; a handler calling release would change the table
        // during this loop.
        it.key()->disconnect(this);
        delete it.key();
    }
}

void Server::accept(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress address = socket->peerAddress();
    int fromAddress = 0;
    for (const Pending& p : std::as_const(pending_))
        if (p.address.isEqual(address)) ++fromAddress;
    // Decided before any TLS work. With a per-address limit of 4, the fifth simultaneous handshake
    // from one address is dropped.
    if (pending_.size() >= limits_.maxHandshakes || fromAddress >= limits_.maxHandshakesPerAddress) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setSslConfiguration(detail::tlsConfiguration(identity_));
    // The socket itself is the context, so this handler survives release. Errors outside the
    // expected list are not ignored and end the handshake.
    connect(socket, &QSslSocket::sslErrors, socket,
            [socket](const QList<QSslError>& errors) { socket->ignoreSslErrors(detail::expectedErrors(errors)); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        // Released first, so the timeout can no longer abort the socket and later errors no longer
        // reach the server's handler.
        release(socket);
        emit incoming(new Connection(socket, identity_, local_, info_, this));
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        release(socket);
        socket->abort();
        socket->deleteLater();
    });
    QPointer<QSslSocket> guard(socket);
    const foundation::TaskId timeout =
        foundation::MainQueue::main().after(limits_.handshakeTimeoutSeconds, [this, guard] {
            if (!guard || !pending_.contains(guard)) return;
            // This task is already running; zero tells release there is nothing to cancel.
            pending_[guard].timeout = 0;
            release(guard);
            guard->abort();
            guard->deleteLater();
        });
    // Recorded before the handshake starts, because release does nothing for a socket missing from
    // the table.
    pending_.insert(socket, Pending{address, timeout});
    socket->startServerEncryption();
}

// Does not delete the socket: the caller either hands it to a Connection or aborts it.
void Server::release(QSslSocket* socket) {
    const auto it = pending_.find(socket);
    if (it == pending_.end()) return;
    if (it->timeout) foundation::MainQueue::main().cancel(it->timeout);
    pending_.erase(it);
    socket->disconnect(this);
}

bool Server::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (listener_->listen(address, port)) return true;
    if (error) *error = listener_->errorString();
    return false;
}

// After listening on port 0 this is the port the system chose.
quint16 Server::port() const { return listener_->serverPort(); }

// Stops new sockets only; handshakes under way continue and can still emit incoming.
void Server::close() { listener_->close(); }

} // namespace peer
