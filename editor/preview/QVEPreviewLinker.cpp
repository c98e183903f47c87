/*
 * Runs the editor's side of a device link from discovery to packets. A peer::Server accepts links,
 * and onIncoming, onHello, ask and onClosed carry each one from first contact through the pairing
 * question to its end, while foundService and lostService separately track what devices advertise.
 * The two sides meet in peerForID_, which must hold a peer before reportState or onData can pass
 * anything on to the delegate. A device's current link is the one in connections_; events from a
 * link that has been replaced are ignored. The identity and the server are made on first need, so
 * startAdvertising has to succeed before a device can connect.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/userdefaults.h>
#include <editor/preview/QVEPreviewLinker.h>
#include <editor/preview/QVEPreviewLog.h>

#include <QDir>
#include <QHostInfo>
#include <QStandardPaths>
#include <QTimer>

#include <platform/peer/avahidiscovery.h>

namespace {

QString stateName(QVESessionState state) {
    switch (state) {
    case QVESessionState::connecting:
        return QStringLiteral("Connecting");
    case QVESessionState::connected:
        return QStringLiteral("Connected");
    case QVESessionState::notConnected:
        break;
    }
    // notConnected breaks out of the switch to this return, which also covers a value outside the
    // enum.
    return QStringLiteral("NotConnected");
}

} // namespace

QVEPreviewLinker::QVEPreviewLinker() : QVEPreviewLinker(Options{}) {}

QVEPreviewLinker::QVEPreviewLinker(Options options) : options_(std::move(options)) {
    QVEPreviewPacket::registerClasses();
    // From here on options_.discovery is set, and the other methods use it without a check.
    if (!options_.discovery) options_.discovery = std::make_shared<peer::AvahiDiscovery>();
}

// The links are children of this object and are destroyed by the QObject base, after the members
// here are gone. Cutting their signals first keeps handlers such as onClosed from running on
// destroyed members. Pending timeouts are cancelled for the same reason: nothing is left for them
// to act on.
QVEPreviewLinker::~QVEPreviewLinker() {
    for (const Question& q : std::as_const(questions_)) foundation::MainQueue::main().cancel(q.timeout);
    availablePeers_.reset();
    options_.discovery->stopBrowsing();
    options_.discovery->stopAdvertising();
    for (const auto& c : std::as_const(connections_))
        if (c) c->disconnect(this);
}

// The name does more than label the editor: ensureIdentity compares it with the stored one, so a
// different result here leads to a new identity.
QString QVEPreviewLinker::hostDisplayName() {
    const QString name = QHostInfo::localHostName();
    return name.isEmpty() ? QStringLiteral("Pagemill") : name;
}

// Static, so it holds only what is known without an identity; startAdvertising adds the
// fingerprint under "id". The version goes out as text, here "4".
peer::DiscoveryInfo QVEPreviewLinker::discoveryInfo() {
    return {{QStringLiteral("os"), QStringLiteral("macOS")},
            {QStringLiteral("device"), QStringLiteral("iPad")},
            {QStringLiteral("screen"), QString()},
            {QStringLiteral("version"), QString::number(linkerVersion)}};
}

// ensureIdentity deletes this folder with all its contents when it makes a new identity, so a
// folder given in the options must be used for nothing else.
QString QVEPreviewLinker::identityFolder() const {
    if (!options_.identityFolder.isEmpty()) return options_.identityFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("preview"));
}

// Loads the stored identity when the host still has the name it was stored under, otherwise makes
// a new one. It returns at once when an identity is already held, so a rename while the program
// runs takes effect only at the next launch. False leaves identity_ empty, and a later call tries
// again.
bool QVEPreviewLinker::ensureIdentity() {
    if (identity_) return true;
    auto& defaults = foundation::UserDefaults::standard();
    const QString host = hostDisplayName();
    const QString folder = identityFolder();
    foundation::Error error;
    if (defaults.objectForKey(displayNameKey).toString() == host)
        identity_ = peer::Identity::loadOrCreate(folder, host, &error);
    if (!identity_) {
        // A renamed host (or none stored) gets an identity of its own under its new name.
        identity_ = peer::Identity::generate(host, &error);
        if (identity_) {
            QDir(folder).removeRecursively();
            identity_ = peer::Identity::loadOrCreate(folder, host, &error);
        }
        if (!identity_) {
            QVEPreviewLog(QStringLiteral("Preview Linker: Error! ") + error.message());
            return false;
        }
        // The name is stored only after the identity exists. It is what lets the next launch load
        // the folder instead of replacing it, so storing it earlier would tie the new name to the
        // old key.
        defaults.setString(host, displayNameKey);
        const QVariantMap id{{QStringLiteral("displayName"), host},
                             {QStringLiteral("identifier"), identity_->fingerprint()}};
        defaults.setObject(foundation::KeyedArchiver::archivedDataWithRootObject(QVariant(id)), peerIDKey);
        defaults.synchronize();
    }
    return true;
}

peer::PeerID QVEPreviewLinker::localPeerID() {
    if (!ensureIdentity()) return {};
    return peer::PeerID{identity_->fingerprint(), hostDisplayName()};
}

QStringList QVEPreviewLinker::pairedDevices() const {
    QStringList list;
    for (const QVariant& v : foundation::UserDefaults::standard().arrayForKey(pairedDevicesKey)) list << v.toString();
    return list;
}

bool QVEPreviewLinker::isPaired(const QString& fingerprint) const { return pairedDevices().contains(fingerprint); }

// Adds a fingerprint at the end of the list and writes the defaults out at once; one already
// listed changes nothing.
void QVEPreviewLinker::rememberPaired(const QString& fingerprint) {
    QStringList list = pairedDevices();
    if (list.contains(fingerprint)) return;
    list << fingerprint;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(QVariant(list), pairedDevicesKey);
    defaults.synchronize();
}

// The list is cleared before the links are closed, so a device that reconnects straight away is no
// longer found by isPaired and must be asked about again.
void QVEPreviewLinker::forgetPairedDevices() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObject(pairedDevicesKey);
    defaults.synchronize();
    // A forgotten device keeps nothing it was let in for: its link ends now.
    for (const auto& c : std::as_const(connections_))
        if (c) c->close(QStringLiteral("The author forgot this device."));
}

// Does nothing when a server is already running. On failure server_ stays null, which callers must
// test, and the next call tries again. A non-null server_ also means identity_ is set.
void QVEPreviewLinker::ensureServer() {
    if (server_ || !ensureIdentity()) return;
    server_ = std::make_unique<peer::Server>(*identity_, localPeerID(), discoveryInfo());
    QString error;
    if (!server_->listen(options_.listenAddress, options_.port, &error)) {
        QVEPreviewLog(QStringLiteral("Preview Linker: Error! Advertising peer id, %1, failed with error %2")
                          .arg(hostDisplayName(), error));
        server_.reset();
        return;
    }
    connect(server_.get(), &peer::Server::incoming, this, &QVEPreviewLinker::onIncoming);
}

quint16 QVEPreviewLinker::port() const { return server_ ? server_->port() : 0; }

void QVEPreviewLinker::startBrowsing() {
    // An engaged availablePeers_ doubles as the sign that browsing is on: none means not browsing,
    // an empty list means browsing with nothing found yet.
    if (availablePeers_) return;
    // Set before browse is called, so a service reported during that call already has a list to
    // join.
    availablePeers_ = QList<QVEPeer>();
    QVEPreviewLog(QStringLiteral("Preview Linker: %1 is browsing...").arg(hostDisplayName()));
    // The discovery object is shared and may outlive the linker, so its callbacks go through a
    // guarded pointer.
    QPointer<QVEPreviewLinker> self(this);
    options_.discovery->browse(
        peer::dnssdServiceType(serviceType),
        [self](const peer::Service& s) {
            if (self) self->foundService(s);
        },
        [self](const QString& name) {
            if (self) self->lostService(name);
        },
        [](const QString& error) {
            QVEPreviewLog(QStringLiteral("Preview Linker: Error! Browsing for peers failed with error ") + error);
        });
}

void QVEPreviewLinker::startAdvertising() {
    QVEPreviewLog(QStringLiteral("Preview Linker: %1 is advertising...").arg(hostDisplayName()));
    ensureServer();
    if (!server_) return;
    peer::DiscoveryInfo info = discoveryInfo();
    // ensureServer succeeded, so identity_ can be read here. The receiving side of the same
    // scheme, foundService, uses this entry as the peer's identifier.
    info.insert(QStringLiteral("id"), identity_->fingerprint());
    const QString name = hostDisplayName();
    // The port is the one the server reports, not options_.port, whose default of 0 names no port
    // a device could connect to.
    options_.discovery->advertise(
        peer::Service{name, peer::dnssdServiceType(serviceType), QString(), server_->port(), info},
        [name](const QString& error) {
            QVEPreviewLog(QStringLiteral("Preview Linker: Error! Advertising peer id, %1, failed "
                                         "with error %2")
                              .arg(name, error));
        });
}

void QVEPreviewLinker::beginFindingPreviewBuddy() {
    startBrowsing();
    startAdvertising();
}

// Ends discovery only. The server and the open links stay, so connected devices keep working.
void QVEPreviewLinker::stopFindingPreviewBuddy() {
    availablePeers_.reset();
    options_.discovery->stopBrowsing();
    options_.discovery->stopAdvertising();
}

void QVEPreviewLinker::foundService(const peer::Service& service) {
    if (service.info.isEmpty()) return;
    const QVEDevice device = QVEDevice::initWithDiscoveryInfo(service.info);
    if (device.os == QVEOperatingSystem::macOS) return;
    QString id = service.info.value(QStringLiteral("id"));
    if (id.isEmpty()) id = QStringLiteral("service:") + service.name;
    const QVEPeer p{peer::PeerID{id, service.name}, device, QVEDevice::linkerVersionFromDiscoveryInfo(service.info)};
    // A device's own link, once open, speaks for it; what it advertises is unproven.
    if (!connections_.value(p.id)) peerForID_.insert(p.id, p);
    // A loss is reported by name alone, so lostService needs this map to get back to the
    // identifier.
    serviceNames_.insert(service.name, p.id);
    if (availablePeers_) availablePeers_->append(p);
    QVEPreviewLog(QStringLiteral("Preview Linker: Found ") + service.name);
    if (auto d = delegate_.lock(); d && availablePeers_) d->availablePeersDidChange(*this, *availablePeers_);
}

// Takes the device off the available list but leaves it in peerForID_, because its link may still
// be open and its reports look it up there.
void QVEPreviewLinker::lostService(const QString& name) {
    if (!availablePeers_ || !serviceNames_.contains(name)) return;
    const peer::PeerID id = serviceNames_.value(name);
    const auto at =
        std::find_if(availablePeers_->begin(), availablePeers_->end(), [&](const QVEPeer& p) { return p.id == id; });
    if (at == availablePeers_->end()) return;
    QVEPreviewLog(QStringLiteral("Preview Linker: Lost ") + name);
    availablePeers_->erase(at);
    if (auto d = delegate_.lock()) d->availablePeersDidChange(*this, *availablePeers_);
}

std::optional<QVEPeer> QVEPreviewLinker::peerForID(const peer::PeerID& id) const {
    const auto it = peerForID_.find(id);
    if (it == peerForID_.end()) return std::nullopt;
    return *it;
}

// Null both for an unknown device and for one whose connection object has been destroyed, as the
// hash holds guarded pointers.
peer::Connection* QVEPreviewLinker::connectionForPeer(const peer::PeerID& id) const {
    return connections_.value(id).data();
}

// Must run before the new link becomes a child, or the link would count against itself. With 31
// links open a new one may become the 32nd; with 32 open it is refused. Two unpaired links from
// one address likewise bar a third from there, while paired ones do not count towards that limit.
QString QVEPreviewLinker::refusalFor(peer::Connection* connection) const {
    // Every link this end holds, pairing or paired, is a child of the linker.
    const QHostAddress address = connection->peerAddress();
    int open = 0, waiting = 0, fromAddress = 0;
    // The children are counted rather than connections_, because a link enters that hash only
    // after its hello.
    for (const peer::Connection* c : findChildren<peer::Connection*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Closed links wait only to be deleted.
        if (!c->isOpen()) continue;
        ++open;
        if (c->isPaired()) continue;
        ++waiting;
        if (c->peerAddress().isEqual(address)) ++fromAddress;
    }
    if (open >= maxConnections) return QStringLiteral("Too many links.");
    if (waiting >= maxWaitingLinks || fromAddress >= maxWaitingLinksPerAddress)
        return QStringLiteral("Too many links waiting to pair.");
    return QString();
}

void QVEPreviewLinker::onIncoming(peer::Connection* connection) {
    if (const QString refusal = refusalFor(connection); !refusal.isEmpty()) {
        QVEPreviewLog(QStringLiteral("Preview Linker: Refused a link: ") + refusal);
        // A refused link has no parent and no handlers here, so onClosed will not delete it and it
        // must be scheduled now.
        connection->close(refusal);
        connection->deleteLater();
        return;
    }
    connection->setParent(this);
    connect(connection, &peer::Connection::helloReceived, this, [this, connection] { onHello(connection); });
    connect(connection, &peer::Connection::dataReceived, this,
            [this, connection](const QByteArray& data) { onData(connection, data); });
    connect(connection, &peer::Connection::closed, this,
            [this, connection](const QString& reason) { onClosed(connection, reason); });
    connect(connection, &peer::Connection::paired, this, [this, connection] {
        const peer::PeerID id = connection->remote();
        // A link already replaced by a newer one may still report; only the current link may
        // announce the device as connected.
        if (connections_.value(id) != connection) return;
        QVEPreviewLog(QStringLiteral("Preview Linker: %1 did change state to %2")
                          .arg(id.displayName, stateName(QVESessionState::connected)));
        reportState(id, QVESessionState::connected);
    });
    QPointer<peer::Connection> guard(connection);
    // A pairing code that is still empty after 10 seconds is taken to mean no hello came. The task
    // is not cancelled when the link ends sooner; the guard makes it do nothing then.
    foundation::MainQueue::main().after(invitationTimeoutSeconds, [guard] {
        if (guard && guard->pairingCode().isEmpty()) guard->close(QStringLiteral("No hello in time."));
    });
}

// The first point at which the device is known. It takes over as the device's link, is reported as
// connecting, and then is admitted if already paired, refused if there is no handler to ask, or
// put to the author.
void QVEPreviewLinker::onHello(peer::Connection* connection) {
    const QVEDevice device = QVEDevice::initWithDiscoveryInfo(connection->remoteInfo());
    if (device.os == QVEOperatingSystem::macOS) {
        connection->close(QStringLiteral("Not a preview device."));
        return;
    }
    const QVEPeer p{connection->remote(), device, QVEDevice::linkerVersionFromDiscoveryInfo(connection->remoteInfo())};
    QVEPreviewLog(QStringLiteral("Preview Linker: Inviting ") + p.id.displayName);
    // One link per device: a new one replaces the old, and its question.
    if (auto old = connections_.value(p.id); old && old != connection) {
        // The order matters: the question goes first so its answer can no longer act, then the
        // signals are cut so closing the old link does not reach onClosed and report the device as
        // gone. With onClosed cut off, deletion has to be scheduled here.
        withdrawQuestion(old);
        old->disconnect(this);
        old->close(QStringLiteral("Replaced by a newer link."));
        old->deleteLater();
    }
    // Both hashes are filled before the report, since reportState drops a peer it cannot find and
    // the delegate may ask for the link at once.
    connections_.insert(p.id, connection);
    peerForID_.insert(p.id, p);
    QVEPreviewLog(QStringLiteral("Preview Linker: %1 did change state to %2")
                      .arg(p.id.displayName, stateName(QVESessionState::connecting)));
    reportState(p.id, QVESessionState::connecting);
    if (isPaired(p.id.identifier)) {
        connection->answerPairing(true);
        return;
    }
    // With nobody to ask, the answer is no: an unknown device is not let in by default.
    if (!pairingHandler_) {
        connection->answerPairing(false);
        return;
    }
    ask(connection, p);
}

// Puts one pairing question to the handler. The token object stands for the question:
// withdrawQuestion destroys it, and both the timeout and the answer check it before acting, so
// whichever comes first ends the question for the other.
void QVEPreviewLinker::ask(peer::Connection* connection, const QVEPeer& p) {
    QPointer<peer::Connection> guard(connection);
    QPointer<QVEPreviewLinker> self(this);
    QPointer<QObject> token(new QObject(this));
    const foundation::TaskId timeout =
        foundation::MainQueue::main().after(pairingAnswerTimeoutSeconds, [self, guard, token] {
            if (!self || !guard || !token) return;
            const auto it = self->questions_.find(guard);
            if (it == self->questions_.end() || it->token != token) return;
            // The task is already running, so 0 tells withdrawQuestion there is nothing to cancel.
            // Closing the link then leads to onClosed, which withdraws the question.
            it->timeout = 0;
            guard->close(QStringLiteral("No pairing answer in time."));
        });
    // Stored before the handler is called, so a handler that answers immediately finds the
    // question in place to withdraw.
    questions_.insert(connection, Question{token, timeout});
    const QString fingerprint = p.id.identifier;
    pairingHandler_(p, connection->pairingCode(), token, [self, guard, token, fingerprint](bool accept) {
        // A withdrawn question has no answer.
        if (!self || !guard || !token || !guard->isOpen()) return;
        // This destroys the token, so a second call of the same answer stops at the check above.
        self->withdrawQuestion(guard);
        if (accept) self->rememberPaired(fingerprint);
        guard->answerPairing(accept);
    });
}

// Harmless when the link has no question, so callers need not check first.
void QVEPreviewLinker::withdrawQuestion(peer::Connection* connection) {
    const auto it = questions_.find(connection);
    if (it == questions_.end()) return;
    // The entry is copied and erased before the token is deleted. Deleting it emits destroyed, and
    // a listener that calls back into the linker then finds the question already gone.
    const Question q = *it;
    questions_.erase(it);
    if (q.timeout) foundation::MainQueue::main().cancel(q.timeout);
    delete q.token;
}

// Silent when the delegate is gone or the peer is not in peerForID_, so callers must record the
// peer first.
void QVEPreviewLinker::reportState(const peer::PeerID& id, QVESessionState state) {
    auto d = delegate_.lock();
    const auto p = peerForID(id);
    if (d && p) d->peerDidChangeState(*this, *p, state);
}

void QVEPreviewLinker::onClosed(peer::Connection* connection, const QString& reason) {
    const peer::PeerID id = connection->remote();
    withdrawQuestion(connection);
    // Deletion is deferred because this runs inside a signal of that same connection.
    connection->deleteLater();
    // A link that closed before its hello has no identity, and a replaced one is no longer
    // current; both are cleaned up without a report, so the device's state stays that of its newer
    // link.
    if (id.isNull() || connections_.value(id) != connection) return;
    // Removed before the report, so a delegate that asks for the link gets null. The peer itself
    // stays in peerForID_, where reportState needs it.
    connections_.remove(id);
    QVEPreviewLog(QStringLiteral("Preview Linker: link to %1 closed: %2").arg(id.displayName, reason));
    QVEPreviewLog(QStringLiteral("Preview Linker: %1 did change state to %2")
                      .arg(id.displayName, stateName(QVESessionState::notConnected)));
    reportState(id, QVESessionState::notConnected);
}

// Accepts data only from the current link of a known device, unpacks it and checks that the
// content has the type its packet kind calls for before the delegate sees it.
void QVEPreviewLinker::onData(peer::Connection* connection, const QByteArray& data) {
    const peer::PeerID id = connection->remote();
    if (connections_.value(id) != connection || !peerForID_.contains(id)) return;
    const QVEPreviewPacketRef packet = QVEPreviewPacket::fromArchivedData(data);
    if (!packet) {
        QVEPreviewLog(QStringLiteral("Preview Linker: Recieved unparsable data."));
        // A forged frame ends this device's link; the others go on.
        connection->close(QStringLiteral("Unparsable data."));
        return;
    }
    QVEPreviewLog(QStringLiteral("Preview Linker: Recieved a %1 packet").arg(QVEPacketTypeName(packet->type())));
    const QVariant& content = packet->content();
    auto d = delegate_.lock();
    const auto p = peerForID(id);
    switch (packet->type()) {
    case QVEPacketType::undefined:
        QVEPreviewLog(QStringLiteral("Preview Linker: Recieved unhandled packet."));
        return;
    case QVEPacketType::assetList: {
        std::optional<QList<QVEAssetAbstractRef>> assets;
        // The exact type is required, not just a convertible one, and an ordered set is turned
        // down as well.
        if (content.canConvert<foundation::VariantSet>() &&
            content.userType() == qMetaTypeId<foundation::VariantSet>() &&
            !content.value<foundation::VariantSet>().ordered) {
            QList<QVEAssetAbstractRef> list;
            bool all = true;
            for (const QVariant& m : content.value<foundation::VariantSet>().members) {
                // All or nothing: if the second of three members is not a descriptor, the delegate
                // gets none rather than a list of one. An empty set still gives an empty list,
                // which is a different report.
                auto a = foundation::unboxObjectAs<QVEAssetAbstract>(m);
                if (!a) {
                    all = false;
                    break;
                }
                list << a;
            }
            if (all) assets = list;
        }
        if (d && p) d->peerDidReceiveAssetList(*this, *p, assets);
        return;
    }
    case QVEPacketType::model: {
        auto model = foundation::unboxObjectAs<QFNModel>(content);
        if (!model) {
            QVEPreviewLog(QStringLiteral("Preview Linker: Recieved a packet missing a model."));
            return;
        }
        if (d && p) d->peerDidReceiveModel(*this, *p, model);
        return;
    }
    case QVEPacketType::storyConfiguration:
        // The content is checked only to log a missing configuration; nothing is passed to the
        // delegate.
        if (!foundation::unboxObjectAs<QFNStoryParameters>(content))
            QVEPreviewLog(QStringLiteral("Preview Linker: Recieved a packet missing configuration."));
        return;
    case QVEPacketType::projectList: {
        QList<QUrl> urls;
        // Unlike an asset list, a malformed project list is logged and not reported at all. An
        // empty one is reported as such.
        bool all = content.typeId() == QMetaType::QVariantList;
        if (all)
            for (const QVariant& v : content.toList()) {
                // Checked by type because toUrl would also turn a plain string into a URL.
                if (v.typeId() != QMetaType::QUrl) {
                    all = false;
                    break;
                }
                urls << v.toUrl();
            }
        if (!all) {
            QVEPreviewLog(QStringLiteral("Preview Linker: Recieved a packet missing project list."));
            return;
        }
        if (d && p) d->peerDidReceiveProjectList(*this, *p, urls);
        return;
    }
    }
}

void QVEPreviewLinker::sendPacket(const QVEPreviewPacketRef& packet, const QList<QVEPeer>& peers) {
    QVEPreviewLog(QStringLiteral("Preview Linker: Sending a %1 packet").arg(QVEPacketTypeName(packet->type())));
    // Archived once, and the same bytes go to each peer. Peers without a link are passed over
    // without an error.
    const QByteArray data = packet->archivedData();
    for (const QVEPeer& p : peers)
        if (auto* c = connectionForPeer(p.id)) c->sendData(data);
}

void QVEPreviewLinker::sendProjectList(const QList<QUrl>& urls, const QVEPeer& peer) {
    QVariantList list;
    for (const QUrl& u : urls) list << u;
    sendPacket(QVEPreviewPacket::make(QVEPacketType::projectList, list), {peer});
}

void QVEPreviewLinker::sendStoryConfiguration(const QFNStoryParametersRef& configuration, const QVEPeer& peer) {
    sendPacket(QVEPreviewPacket::make(QVEPacketType::storyConfiguration, foundation::boxObject(configuration)), {peer});
}

void QVEPreviewLinker::sendAssetList(const QList<QVEAssetAbstractRef>& assets, const QVEPeer& peer) {
    // Sent as a set, not a list, which is the form onData expects for this packet type.
    foundation::VariantSet set;
    for (const auto& a : assets) set.members << foundation::boxObject(a);
    sendPacket(QVEPreviewPacket::make(QVEPacketType::assetList, QVariant::fromValue(set)), {peer});
}

void QVEPreviewLinker::sendModel(const QFNModelRef& model, const QVEPeer& peer) {
    sendPacket(QVEPreviewPacket::make(QVEPacketType::model, foundation::boxObject(model)), {peer});
    QVEPreviewLog(QStringLiteral("Preview Linker: Attempting to send file."));
}

// An empty error means success. With no link, done is called before this method returns, so a
// caller must be ready for it to run at once.
void QVEPreviewLinker::sendResourceAtURL(const QUrl& url, const QString& name, const peer::PeerID& peerID,
                                         std::function<void(const QString& error)> done) {
    auto* c = connectionForPeer(peerID);
    auto report = [url, done = std::move(done)](const QString& error) {
        if (error.isEmpty())
            QVEPreviewLog(QStringLiteral("Preview Linker: Sent a file."));
        else
            QVEPreviewLog(
                QStringLiteral("Preview Linker: Failed to send asset at %1 with error %2").arg(url.toString(), error));
        if (done) done(error);
    };
    if (!c) {
        report(QStringLiteral("The device is not connected."));
        return;
    }
    // toLocalFile gives an empty path for a URL that is not a local file, so only file URLs name
    // something to send.
    c->sendResource(url.toLocalFile(), name, report);
}

// The signals stay connected here, so onClosed does the cleanup and reports the new state.
void QVEPreviewLinker::disconnectPeer(const QVEPeer& peer) {
    if (auto* c = connectionForPeer(peer.id)) c->close(QStringLiteral("Disconnected by the editor."));
}

// Drops all links in connections_ and forgets the known peers. Advertising and the server are left
// running, so devices can still connect afterwards. The name hides QObject::disconnect within this
// class; the call on c below is the connection's own, which cuts its signals.
void QVEPreviewLinker::disconnect() {
    // The loop works on a copy, and connections_ is already empty when the links close, so nothing
    // called meanwhile finds them as current.
    const auto links = connections_;
    connections_.clear();
    for (const auto& c : links)
        if (c) {
            withdrawQuestion(c);
            c->disconnect(this);
            c->close(QStringLiteral("Disconnected by the editor."));
            c->deleteLater();
        }
    QPointer<QVEPreviewLinker> self(this);
    // With onClosed cut off, the state is reported here instead, for every known peer, including
    // those found but never connected. The calls wait for the event loop, so the delegate sees the
    // linker after the clearing below; each holds its own copy of the peer because the hash is
    // emptied first.
    for (const QVEPeer& p : std::as_const(peerForID_))
        QTimer::singleShot(0, this, [self, p] {
            if (!self) return;
            if (auto d = self->delegate_.lock()) d->peerDidChangeState(*self, p, QVESessionState::notConnected);
        });
    peerForID_.clear();
    serviceNames_.clear();
    // Back to none, so a later startBrowsing starts afresh instead of returning early.
    availablePeers_.reset();
    options_.discovery->stopBrowsing();
}
