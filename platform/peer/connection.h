#pragma once

// One TLS link between two peers, carrying frames: a 4-byte big-endian length, a kind
// byte and its payload. Each end first says hello (its name, discovery info and a
// commitment to a fresh random value); once it holds the other's hello it reveals the
// value, and a revealed value that does not match its commitment closes the link. The
// pairing code hashes both certificates and both values; then both answer the pairing,
// and only after both said yes do data and resources flow. Before that only the small
// control frames are read, each refused at its header when too long. Every frame is
// bounded before it is read; a frame that breaks the rules closes the link with a
// reason, never more.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTemporaryDir>

#include <platform/peer/identity.h>
#include <platform/peer/peerid.h>

#include <deque>
#include <functional>
#include <memory>

namespace peer {

class Connection : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qint64 maxFrame = 64 * 1024 * 1024;            // one packet
        qint64 maxHello = 64 * 1024;                   // hello, pairing frames and resource headers
        qint64 maxResource = 4LL * 1024 * 1024 * 1024; // one file
        int maxInfoEntries = 32;
    };
    enum class Kind : quint8 {
        Hello = 1,
        Pairing = 2,
        Data = 3,
        ResourceBegin = 4,
        ResourceChunk = 5,
        ResourceEnd = 6,
        Reveal = 7
    };
    using SendCompletion = std::function<void(const QString& error)>;

    // The accepting end, over a socket whose handshake a server started.
    Connection(QSslSocket* socket, const Identity& identity, const PeerID& local, const DiscoveryInfo& info,
               QObject* parent = nullptr);
    // The connecting end.
    static Connection* connectTo(const QString& host, quint16 port, const Identity& identity, const PeerID& local,
                                 const DiscoveryInfo& info, QObject* parent = nullptr);
    ~Connection() override;

    void setLimits(const Limits& limits) { limits_ = limits; }
    // Resources are refused (the link closes) unless a folder to receive them is set.
    void setAcceptsResources(bool accepts) { acceptsResources_ = accepts; }

    // Known once the hello arrived; the identifier is the fingerprint of the peer's
    // certificate, whatever the hello claims.
    const PeerID& remote() const { return remote_; }
    const DiscoveryInfo& remoteInfo() const { return remoteInfo_; }
    QHostAddress peerAddress() const;
    // Empty until both ends revealed their values (when helloReceived is emitted).
    QString pairingCode() const { return code_; }
    bool isEncrypted() const;
    bool isPaired() const { return localAccepted_ && remoteAccepted_; }
    bool isOpen() const { return !closed_; }

    // This end's answer to pairing; a refusal closes the link after saying so. A yes
    // before the code is known is ignored.
    void answerPairing(bool accept);
    // Sent in order with the resources; dropped (false) unless paired.
    bool sendData(const QByteArray& data);
    // The file is read as it is sent; completion runs once it is all written, or failed.
    bool sendResource(const QString& path, const QString& name, SendCompletion completion);
    void close(const QString& reason = QString());

    // Bytes queued but not yet handed to the socket, and in the socket.
    qint64 pendingBytes() const;

signals:
    // The other end said hello and both values are revealed: the code is known.
    void helloReceived();
    void paired();
    void dataReceived(const QByteArray& data);
    // The received file lives in a folder of this link until the link goes.
    void resourceReceived(const QString& name, const QString& path);
    void closed(const QString& reason);

private:
    struct Outgoing {
        Kind kind;
        QByteArray payload;
        QString path;
        QString name;
        SendCompletion completion;
        std::unique_ptr<QFile> file;
        bool headerSent = false;
    };

    void start();
    void onEncrypted();
    void onReadyRead();
    bool handleFrame(Kind kind, const QByteArray& payload);
    bool acceptsHeader(Kind kind, quint32 length);
    void reveal();
    void writeFrame(Kind kind, const QByteArray& payload);
    void enqueue(Outgoing item);
    void pump();
    void fail(const QString& why);

    QPointer<QSslSocket> socket_;
    Identity identity_;
    PeerID local_;
    DiscoveryInfo localInfo_;
    PeerID remote_;
    DiscoveryInfo remoteInfo_;
    Limits limits_;
    QByteArray buffer_;
    bool helloSent_ = false;
    bool helloReceived_ = false;
    // This session's value, and the other end's commitment and value.
    QByteArray value_;
    QByteArray remoteCommitment_;
    QByteArray remoteValue_;
    bool revealSent_ = false;
    QString code_;
    bool localAccepted_ = false;
    bool remoteAccepted_ = false;
    bool closed_ = false;
    bool refusedHere_ = false;
    bool acceptsResources_ = false;
    std::deque<Outgoing> queue_;
    qint64 queuedBytes_ = 0;
    // The resource being received.
    std::unique_ptr<QTemporaryDir> inbox_;
    std::unique_ptr<QFile> incoming_;
    QString incomingName_;
    qint64 incomingSize_ = 0;
    qint64 incomingReceived_ = 0;
};

// True for a name usable as one file name inside a folder.
bool isPlainName(const QString& name);

namespace detail {
// Both ends' TLS settings: this end's certificate, the peer's asked for but not verified
// against an authority (certificates are self-signed; pairing decides whom to trust).
QSslConfiguration tlsConfiguration(const Identity& identity);
// The certificate errors a self-signed peer causes; every other error still stops the link.
QList<QSslError> expectedErrors(const QList<QSslError>& errors);
} // namespace detail

} // namespace peer
