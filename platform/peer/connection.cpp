/*
 * Carries one TLS link between two peers, from the handshake through pairing to packets and files.
 * The ends swap hellos that commit to a random value, then reveal the values, from which a pairing
 * code is made; packets and files are refused until pairing is complete. Outgoing items wait in
 * queue_, and pump() writes them as the socket drains. Incoming bytes gather in buffer_, where
 * onReadyRead() cuts them into frames for handleFrame(). Errors, refusals and closing all end in
 * fail(), which takes effect once.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QTimer>
#include <QtEndian>

#include <platform/peer/connection.h>

namespace peer {

namespace {

// A full chunk makes a frame of length 262145 with its kind byte, which has to fit the receiver's
// maxFrame.
constexpr qint64 kChunk = 256 * 1024;
// Keep the socket fed without reading whole files into memory.
constexpr qint64 kSocketHighWater = 4 * 1024 * 1024;

} // namespace

namespace detail {

// Used for both ends of a link. QueryPeer makes a server ask for the client's certificate too;
// without one onEncrypted() ends the link.
QSslConfiguration tlsConfiguration(const Identity& identity) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(identity.certificate);
    c.setPrivateKey(identity.key);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    // Certificates are self-signed: trust comes from pairing, which binds both of them.
    c.setPeerVerifyMode(QSslSocket::QueryPeer);
    return c;
}

// Picks out the errors that a self-signed certificate brings. Others, an expired certificate for
// example, are left out and so still stop the handshake.
QList<QSslError> expectedErrors(const QList<QSslError>& errors) {
    QList<QSslError> expected;
    for (const QSslError& e : errors)
        if (e.error() == QSslError::SelfSignedCertificate || e.error() == QSslError::HostNameMismatch ||
            e.error() == QSslError::CertificateUntrusted || e.error() == QSslError::UnableToGetLocalIssuerCertificate ||
            e.error() == QSslError::UnableToVerifyFirstCertificate)
            expected << e;
    return expected;
}

} // namespace detail

// The name becomes a file in the receiver's inbox folder and must not lead out of it: "a.txt"
// passes, "../a.txt" fails on the slash. The sender applies the same test, so a bad name is turned
// down before it costs the link.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name.size() <= 255 && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// Takes ownership of the socket. One that is already encrypted will not emit encrypted() again, so
// that step is run by hand, from the event loop, which gives the creator time to connect to this
// object's signals.
Connection::Connection(QSslSocket* socket, const Identity& identity, const PeerID& local, const DiscoveryInfo& info,
                       QObject* parent)
    : QObject(parent), socket_(socket), identity_(identity), local_(local), localInfo_(info), value_(pairingValue()) {
    socket_->setParent(this);
    start();
    if (socket_->isEncrypted())
        QTimer::singleShot(0, this, [this] {
            onEncrypted();
            // What came with the end of the handshake was not announced to this link.
            onReadyRead();
        });
}

Connection* Connection::connectTo(const QString& host, quint16 port, const Identity& identity, const PeerID& local,
                                  const DiscoveryInfo& info, QObject* parent) {
    auto* socket = new QSslSocket;
    socket->setSslConfiguration(detail::tlsConfiguration(identity));
    // The link connects its slots in the constructor, before the connection starts, so no signal
    // is missed.
    auto* c = new Connection(socket, identity, local, info, parent);
    // Names are the peers' own; the certificate is checked by pairing, not by name.
    socket->connectToHostEncrypted(host, port, QString(), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return c;
}

Connection::~Connection() {
    // The socket is a child and is destroyed after this class's members; its last signals must not
    // reach them.
    if (socket_) socket_->disconnect(this);
}

void Connection::start() {
    socket_->setSslConfiguration(detail::tlsConfiguration(identity_));
    socket_->setReadBufferSize(0);
    connect(socket_, &QSslSocket::encrypted, this, &Connection::onEncrypted);
    connect(socket_, &QSslSocket::readyRead, this, &Connection::onReadyRead);
    connect(socket_, &QSslSocket::bytesWritten, this, &Connection::pump);
    connect(socket_, &QSslSocket::disconnected, this, [this] {
        // What arrived before the close (a refusal, say) is read first.
        onReadyRead();
        fail(QStringLiteral("The other end closed the link."));
    });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) {
            onReadyRead();
            fail(QStringLiteral("The other end closed the link."));
        } else
            fail(socket_ ? socket_->errorString() : QStringLiteral("Link error."));
    });
    // Self-signed certificates are expected here; everything else still stops the link.
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Only the listed errors are ignored; if any other is present, Qt ends the handshake.
        if (socket_) socket_->ignoreSslErrors(detail::expectedErrors(errors));
    });
}

// Sends the hello once. It is also called from reveal() and answerPairing(), because the other
// end's frames may be handled before encrypted() is; helloSent_ makes the later calls do nothing.
void Connection::onEncrypted() {
    if (closed_ || helloSent_ || !socket_) return;
    if (socket_->peerCertificate().isNull()) {
        fail(QStringLiteral("The other end showed no certificate."));
        return;
    }
    if (value_.isEmpty()) {
        fail(QStringLiteral("No random value for pairing."));
        return;
    }
    helloSent_ = true;
    QJsonObject info;
    for (auto it = localInfo_.begin(); it != localInfo_.end(); ++it) info.insert(it.key(), it.value());
    // The hello carries a commitment to the random value, not the value itself. Neither end can
    // then pick its value to suit the other's, which would let it steer the code.
    const QJsonObject hello{{QStringLiteral("name"), local_.displayName},
                            {QStringLiteral("info"), info},
                            {QStringLiteral("commitment"),
                             QString::fromLatin1(pairingCommitment(value_, identity_.fingerprint()).toHex())}};
    writeFrame(Kind::Hello, QJsonDocument(hello).toJson(QJsonDocument::Compact));
}

void Connection::reveal() {
    // Only once this end's commitment went out and the other's came in.
    if (!helloSent_) onEncrypted();
    if (closed_ || revealSent_ || !helloSent_ || !helloReceived_) return;
    revealSent_ = true;
    writeFrame(Kind::Reveal, value_);
}

QHostAddress Connection::peerAddress() const { return socket_ ? socket_->peerAddress() : QHostAddress(); }

bool Connection::isEncrypted() const { return socket_ && socket_->isEncrypted(); }

void Connection::answerPairing(bool accept) {
    // An answer is given once. Accepting needs the code, so it has to wait for both values;
    // refusing is possible earlier.
    if (closed_ || localAccepted_ || refusedHere_ || (accept && code_.isEmpty())) return;
    // Our hello goes first, also when the other end's hello came before ours went out.
    if (!helloSent_) onEncrypted();
    // Sending the hello can itself fail and close the link.
    if (closed_) return;
    writeFrame(Kind::Pairing, QByteArray(1, accept ? '\1' : '\0'));
    if (!accept) {
        // The other end closes once it has read the refusal; one that does not is closed soon.
        refusedHere_ = true;
        // The empty reason does not show: fail() puts its own text in place after a refusal.
        QTimer::singleShot(5000, this, [this] { fail(QString()); });
        return;
    }
    localAccepted_ = true;
    // The second of the two acceptances completes the pairing, so paired() comes from here or from
    // handleFrame(), depending on which end answered last.
    if (isPaired()) emit paired();
}

// True means queued, not delivered. The 1 is the kind byte: a maxFrame of 1000 allows 999 bytes of
// data.
bool Connection::sendData(const QByteArray& data) {
    if (closed_ || !isPaired() || data.size() + 1 > limits_.maxFrame) return false;
    enqueue(Outgoing{Kind::Data, data, {}, {}, {}, nullptr, false});
    return true;
}

// On a refusal the completion gets the reason before this returns false. The file is opened now
// and stays open until it is sent, so a missing file is reported here and not halfway through.
bool Connection::sendResource(const QString& path, const QString& name, SendCompletion completion) {
    auto fail = [&](const QString& why) {
        if (completion) completion(why);
        return false;
    };
    if (closed_ || !isPaired()) return fail(QStringLiteral("The link is not connected."));
    if (!isPlainName(name)) return fail(QStringLiteral("The resource name is not a plain name."));
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return fail(file->errorString());
    if (file->size() > limits_.maxResource) return fail(QStringLiteral("The file is too large."));
    enqueue(Outgoing{Kind::ResourceBegin, {}, path, name, std::move(completion), std::move(file), false});
    return true;
}

// Counts what is still queued, including the unread rest of files, plus what the socket holds,
// which includes frame headers.
qint64 Connection::pendingBytes() const { return queuedBytes_ + (socket_ ? socket_->bytesToWrite() : 0); }

void Connection::enqueue(Outgoing item) {
    queuedBytes_ += item.payload.size() + (item.file ? item.file->size() : 0);
    queue_.push_back(std::move(item));
    // Writing starts at once, so a small file's completion can run before sendResource() returns.
    pump();
}

// Runs after each enqueue and whenever the socket has written bytes. It fills the socket up to the
// high-water mark and leaves the rest for the next call. Items go out strictly in order: a packet
// queued behind a file waits until that file has ended.
void Connection::pump() {
    while (!closed_ && socket_ && !queue_.empty() && socket_->bytesToWrite() < kSocketHighWater) {
        Outgoing& item = queue_.front();
        if (item.kind == Kind::Data) {
            queuedBytes_ -= item.payload.size();
            writeFrame(Kind::Data, item.payload);
            queue_.pop_front();
            continue;
        }
        if (!item.headerSent) {
            // The size lets the receiver refuse a file before any of it is sent on and check the
            // total at the end. A JSON number holds it exactly up to 2^53.
            const QJsonObject header{{QStringLiteral("name"), item.name},
                                     {QStringLiteral("size"), static_cast<double>(item.file->size())}};
            writeFrame(Kind::ResourceBegin, QJsonDocument(header).toJson(QJsonDocument::Compact));
            item.headerSent = true;
        }
        // An empty read means the end of the file or a read error; atEnd() below tells them apart.
        const QByteArray chunk = item.file->read(kChunk);
        if (!chunk.isEmpty()) {
            queuedBytes_ -= chunk.size();
            writeFrame(Kind::ResourceChunk, chunk);
            continue;
        }
        writeFrame(Kind::ResourceEnd, {});
        // The completion is moved out and the item removed before the call, so a handler that
        // queues more or closes the link finds the queue in order. An empty string means the file
        // was read to its end and handed to the socket.
        SendCompletion done = std::move(item.completion);
        const QString error = item.file->atEnd() ? QString() : item.file->errorString();
        queue_.pop_front();
        if (done) done(error);
    }
}

// A frame is a 4-byte big-endian length, a kind byte and the payload; the length counts the kind
// byte but not itself. A one-byte pairing answer thus starts 00 00 00 02, then the kind, then the
// answer.
void Connection::writeFrame(Kind kind, const QByteArray& payload) {
    if (!socket_ || closed_) return;
    QByteArray header(5, '\0');
    qToBigEndian(static_cast<quint32>(payload.size() + 1), header.data());
    header[4] = static_cast<char>(kind);
    socket_->write(header);
    if (!payload.isEmpty()) socket_->write(payload);
}

void Connection::onReadyRead() {
    if (!socket_ || closed_) return;
    buffer_.append(socket_->readAll());
    qsizetype offset = 0;
    // After a refusal nothing the other end says is read.
    if (refusedHere_) buffer_.clear();
    // Five bytes are enough to read length and kind. A frame with 3 payload bytes has length 4 and
    // takes 8 bytes in all, so offset moves by 4 + 4. An incomplete frame stays in buffer_ until
    // more arrives.
    while (!closed_ && !refusedHere_ && buffer_.size() - offset >= 5) {
        const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + offset);
        const auto kind = static_cast<Kind>(static_cast<quint8>(buffer_[offset + 4]));
        // Checked before the payload is complete, so a frame that will be refused is not waited
        // for.
        if (!acceptsHeader(kind, length)) return;
        if (buffer_.size() - offset - 4 < static_cast<qsizetype>(length)) break;
        const QByteArray payload = buffer_.mid(offset + 5, length - 1);
        offset += 4 + length;
        // False means the link is closed, and the buffer no longer matters.
        if (!handleFrame(kind, payload)) return;
    }
    // Handled frames are removed in one go, which spares moving the rest of the buffer after each.
    buffer_.remove(0, offset);
}

bool Connection::acceptsHeader(Kind kind, quint32 length) {
    // Length counts the kind byte, so 0 is invalid; it would also make length - 1 wrap round in
    // the caller.
    if (length < 1 || length > static_cast<quint64>(limits_.maxFrame)) {
        fail(QStringLiteral("A frame of %1 bytes is beyond the limit.").arg(length));
        return false;
    }
    const bool control = kind == Kind::Hello || kind == Kind::Pairing || kind == Kind::Reveal;
    // An unpaired end is held to small frames: nothing else is even buffered.
    if (!control && !isPaired()) {
        fail(QStringLiteral("Data before pairing."));
        return false;
    }
    // Control frames are small whatever the limit for packets.
    if ((control || kind == Kind::ResourceBegin) && length > static_cast<quint64>(limits_.maxHello)) {
        fail(QStringLiteral("A control frame of %1 bytes is beyond the limit.").arg(length));
        return false;
    }
    return true;
}

// Acts on one complete frame. It returns false once the link is closed, also when a signal handler
// closed it, so cases that emit return !closed_.
bool Connection::handleFrame(Kind kind, const QByteArray& payload) {
    auto reject = [this](const QString& why) {
        fail(why);
        return false;
    };
    switch (kind) {
    case Kind::Hello: {
        if (helloReceived_) return reject(QStringLiteral("A second hello."));
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(payload, &parseError);
        if (!doc.isObject()) return reject(QStringLiteral("An unreadable hello."));
        const QJsonObject hello = doc.object();
        const QJsonObject info = hello.value(QStringLiteral("info")).toObject();
        if (info.size() > limits_.maxInfoEntries) return reject(QStringLiteral("A hello with too much info."));
        for (auto it = info.begin(); it != info.end(); ++it) {
            if (!it.value().isString()) return reject(QStringLiteral("A hello with info that is not text."));
            remoteInfo_.insert(it.key(), it.value().toString());
        }
        const QByteArray commitment =
            QByteArray::fromHex(hello.value(QStringLiteral("commitment")).toString().toLatin1());
        // A commitment is 32 bytes, sent as 64 hex digits.
        if (commitment.size() != 32) return reject(QStringLiteral("A hello without a commitment."));
        // The identifier is taken from the certificate used in the handshake, not from anything
        // the hello claims. The display name is the peer's own choice and is cut to 128
        // characters.
        remote_.identifier = Identity::fingerprintOf(socket_->peerCertificate());
        remote_.displayName = hello.value(QStringLiteral("name")).toString().left(128);
        if (remote_.identifier.isEmpty()) return reject(QStringLiteral("The other end showed no certificate."));
        remoteCommitment_ = commitment;
        helloReceived_ = true;
        // Both commitments are now exchanged, so our value can go out.
        reveal();
        return !closed_;
    }
    case Kind::Reveal:
        // The other end may reveal only what it committed to, once it saw our commitment.
        if (!helloReceived_ || !helloSent_ || !remoteValue_.isEmpty() || payload.size() != value_.size())
            return reject(QStringLiteral("A pairing value out of turn."));
        // The commitment also covers the certificate's fingerprint, so a value committed to under
        // another certificate does not match.
        if (pairingCommitment(payload, remote_.identifier) != remoteCommitment_)
            return reject(QStringLiteral("A pairing value that does not match its commitment."));
        remoteValue_ = payload;
        // Until this is set, an acceptance from either end is turned down.
        code_ = peer::pairingCode(identity_.fingerprint(), value_, remote_.identifier, remoteValue_);
        emit helloReceived();
        return !closed_;
    case Kind::Pairing:
        if (!helloReceived_ || remoteAccepted_ || payload.size() != 1)
            return reject(QStringLiteral("A pairing answer out of turn."));
        // A refusal is taken as soon as the hello is in; an acceptance must wait for the code.
        if (payload[0] != '\1') return reject(QStringLiteral("Pairing was refused by the other end."));
        if (code_.isEmpty()) return reject(QStringLiteral("A pairing answer out of turn."));
        remoteAccepted_ = true;
        if (isPaired()) emit paired();
        return !closed_;
    case Kind::Data:
        // Frames other than the control frames reach here only once paired.
        emit dataReceived(payload);
        return !closed_;
    case Kind::ResourceBegin: {
        if (!acceptsResources_) return reject(QStringLiteral("Files are not taken from this peer."));
        if (incoming_) return reject(QStringLiteral("A file inside a file."));
        const QJsonObject header = QJsonDocument::fromJson(payload).object();
        const QString name = header.value(QStringLiteral("name")).toString();
        // A missing or non-numeric size reads as -1 and is refused below.
        const double size = header.value(QStringLiteral("size")).toDouble(-1);
        if (!isPlainName(name)) return reject(QStringLiteral("A file name that is not plain."));
        if (size < 0 || size > static_cast<double>(limits_.maxResource))
            return reject(QStringLiteral("A file size beyond the limit."));
        // One folder serves the whole link and is deleted together with inbox_, so the receiver of
        // resourceReceived() must move or copy a file it wants to keep. A second file of the same
        // name overwrites the first.
        if (!inbox_) inbox_ = std::make_unique<QTemporaryDir>();
        if (!inbox_->isValid()) return reject(QStringLiteral("No folder for received files."));
        incoming_ = std::make_unique<QFile>(inbox_->filePath(name));
        if (!incoming_->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return reject(QStringLiteral("A received file cannot be written."));
        incomingName_ = name;
        incomingSize_ = static_cast<qint64>(size);
        incomingReceived_ = 0;
        return true;
    }
    case Kind::ResourceChunk:
        if (!incoming_) return reject(QStringLiteral("File data outside a file."));
        incomingReceived_ += payload.size();
        // Tested before writing, so the file on disk does not grow beyond the announced size.
        if (incomingReceived_ > incomingSize_) return reject(QStringLiteral("A file longer than it said."));
        if (incoming_->write(payload) != payload.size())
            return reject(QStringLiteral("A received file cannot be written."));
        return true;
    case Kind::ResourceEnd: {
        if (!incoming_ || !payload.isEmpty()) return reject(QStringLiteral("A file end outside a file."));
        if (incomingReceived_ != incomingSize_) return reject(QStringLiteral("A file shorter than it said."));
        const QString path = incoming_->fileName();
        // Closed before the signal, so that its receiver finds the whole file on disk and can move
        // it.
        incoming_->close();
        incoming_.reset();
        emit resourceReceived(incomingName_, path);
        return !closed_;
    }
    }
    // The kind comes from a raw byte and may match no case. Before pairing, acceptsHeader() has
    // already stopped such a frame.
    return reject(QStringLiteral("A frame of unknown kind %1.").arg(static_cast<int>(kind)));
}

void Connection::close(const QString& reason) { fail(reason.isEmpty() ? QStringLiteral("Closed.") : reason); }

// The single way to end the link. closed_ is set first, so a completion or handler that calls back
// in finds the link closed: close() does nothing, and sends are refused and leave queue_ alone
// during the loop.
void Connection::fail(const QString& why) {
    if (closed_) return;
    const QString reason = refusedHere_ ? QStringLiteral("Pairing was refused here.") : why;
    closed_ = true;
    for (Outgoing& item : queue_)
        if (item.completion) item.completion(QStringLiteral("The link closed."));
    queue_.clear();
    queuedBytes_ = 0;
    incoming_.reset();
    if (socket_) {
        // From here the socket outlives its use by this object and only has to finish its writes
        // and delete itself; its signals no longer arrive here.
        socket_->disconnect(this);
        // Let what is written (a refusal) reach the other end before the socket goes.
        connect(socket_, &QAbstractSocket::disconnected, socket_, &QObject::deleteLater);
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            socket_->deleteLater();
        else
            socket_->disconnectFromHost();
    }
    // Emitted last, when the queue is empty and the socket is on its way out, so a handler sees
    // the final state.
    emit closed(reason);
}

} // namespace peer
