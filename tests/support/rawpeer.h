#pragma once

// A raw TLS client that speaks the preview link's frames by hand, to send what a real
// end never would. It runs on the loopback and stops with its owner.

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtEndian>

#include <platform/peer/identity.h>

namespace testsupport {

struct RawPeer {
    QSslSocket socket;
    peer::Identity id;
    QByteArray value = peer::pairingValue();

    // From a chosen loopback address when one is given.
    RawPeer(const peer::Identity& identity, quint16 port, const QString& from = QString()) : id(identity) {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(id.certificate);
        c.setPrivateKey(id.key);
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(c);
        if (!from.isEmpty()) socket.bind(QHostAddress(from));
        socket.connectToHostEncrypted("127.0.0.1", port);
    }
    void frame(quint8 kind, const QByteArray& payload, qint64 claimedLength = -1) {
        QByteArray header(5, '\0');
        qToBigEndian(quint32(claimedLength >= 0 ? claimedLength : payload.size() + 1), header.data());
        header[4] = char(kind);
        socket.write(header + payload);
    }
    static QByteArray helloWith(const QByteArray& commitment) {
        return QJsonDocument(QJsonObject{{"name", "x"},
                                         {"info", QJsonObject{{"os", "iOS"}, {"device", "iPad"}}},
                                         {"commitment", QString::fromLatin1(commitment.toHex())}})
            .toJson(QJsonDocument::Compact);
    }
    void hello() { frame(1, helloWith(peer::pairingCommitment(value, id.fingerprint()))); }
    void reveal() { frame(7, value); }
    // Hello, value and yes at once: the other end has the code before it reads the yes.
    void pair() {
        hello();
        reveal();
        frame(2, QByteArray(1, '\1'));
    }
    bool isClosed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

} // namespace testsupport
