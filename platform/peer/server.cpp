#include <QSslConfiguration>

#include <platform/peer/server.h>

namespace peer {

Server::Server(const Identity& identity, const PeerID& local, const DiscoveryInfo& info, QObject* parent)
    : QObject(parent), identity_(identity), local_(local), info_(info) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(identity.certificate);
    c.setPrivateKey(identity.key);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    c.setPeerVerifyMode(QSslSocket::QueryPeer);
    server_.setSslConfiguration(c);
    server_.setHandshakeTimeout(10000);
    connect(&server_, &QSslServer::sslErrors, this, [](QSslSocket* socket, const QList<QSslError>& errors) {
        // Client certificates are self-signed; pairing decides whom to trust.
        QList<QSslError> expected;
        for (const QSslError& e : errors)
            if (e.error() == QSslError::SelfSignedCertificate || e.error() == QSslError::CertificateUntrusted ||
                e.error() == QSslError::UnableToGetLocalIssuerCertificate ||
                e.error() == QSslError::UnableToVerifyFirstCertificate)
                expected << e;
        socket->ignoreSslErrors(expected);
    });
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (server_.hasPendingConnections()) {
            auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
            if (!socket) continue;
            emit incoming(new Connection(socket, identity_, local_, info_, this));
        }
    });
}

bool Server::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (server_.listen(address, port)) return true;
    if (error) *error = server_.errorString();
    return false;
}

quint16 Server::port() const { return server_.serverPort(); }

void Server::close() { server_.close(); }

} // namespace peer
