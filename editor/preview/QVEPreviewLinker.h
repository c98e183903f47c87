#pragma once

// The editor's end of the preview link. It advertises the editor and browses for
// devices, keeps the devices found, admits a device that connects once the author has
// paired it (a code shown on both ends; a paired device is remembered until forgotten),
// archives packets and sends them and files over the device's TLS link, and turns what
// devices send into calls on its delegate. It decides nothing about projects.

#include <platform/foundation/mainqueue.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPeer.h>
#include <editor/preview/QVEPreviewLinkerDelegate.h>
#include <editor/preview/QVEPreviewPacket.h>

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <platform/peer/connection.h>
#include <platform/peer/discovery.h>
#include <platform/peer/identity.h>
#include <platform/peer/server.h>

#include <functional>
#include <memory>
#include <optional>

class QVEPreviewLinker : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceType = QStringLiteral("quil-preview");
    static constexpr qint64 linkerVersion = 4;
    static constexpr int invitationTimeoutSeconds = 10;
    // How long a device may wait for the author's answer to pairing.
    static constexpr int pairingAnswerTimeoutSeconds = 60;
    // Links at once, pairing or paired; more are refused at the door.
    static constexpr int maxConnections = 32;
    // Links not paired yet, in all and from one address: few wait at once, so links that
    // never pair cannot crowd out a real device.
    static constexpr int maxWaitingLinks = 8;
    static constexpr int maxWaitingLinksPerAddress = 2;
    // User-defaults keys.
    static inline const QString displayNameKey = QStringLiteral("display name");
    static inline const QString peerIDKey = QStringLiteral("peer id");
    static inline const QString pairedDevicesKey = QStringLiteral("paired preview devices");

    // Asks the author whether to pair; answer(true) admits the device. The question
    // stands while its object lives: it is destroyed when the question is withdrawn
    // (its link closed or waited too long) or answered.
    using PairingHandler = std::function<void(const QVEPeer& peer, const QString& code, QObject* question,
                                              std::function<void(bool accept)> answer)>;

    struct Options {
        // None: DNS-SD through Avahi.
        std::shared_ptr<peer::Discovery> discovery;
        // Where the TLS identity is kept; empty: the application's data folder.
        QString identityFolder;
        QHostAddress listenAddress = QHostAddress::Any;
        quint16 port = 0;
    };

    QVEPreviewLinker();
    explicit QVEPreviewLinker(Options options);
    ~QVEPreviewLinker() override;

    // The editor's identity on the link: kept across launches until the host is renamed
    // (a renamed host makes a new key). Null when no identity could be made.
    peer::PeerID localPeerID();
    // What the editor advertises.
    static peer::DiscoveryInfo discoveryInfo();
    // The host's name as devices see it.
    static QString hostDisplayName();

    std::weak_ptr<QVEPreviewLinkerDelegate> delegate() const { return delegate_; }
    void setDelegate(const std::weak_ptr<QVEPreviewLinkerDelegate>& delegate) { delegate_ = delegate; }
    void setPairingHandler(PairingHandler handler) { pairingHandler_ = std::move(handler); }
    // Forgets every paired device and ends their links: each must be paired again.
    void forgetPairedDevices();
    QStringList pairedDevices() const;

    void startBrowsing();
    void startAdvertising();
    void beginFindingPreviewBuddy();
    void stopFindingPreviewBuddy();
    void disconnect();
    // Ends the links of these devices.
    void disconnectPeer(const QVEPeer& peer);

    std::optional<QList<QVEPeer>> availablePeers() const { return availablePeers_; }
    std::optional<QVEPeer> peerForID(const peer::PeerID& id) const;
    // The port devices connect to; 0 before advertising started.
    quint16 port() const;
    // The link to a device, while one is open.
    peer::Connection* connectionForPeer(const peer::PeerID& id) const;

    void sendPacket(const QVEPreviewPacketRef& packet, const QList<QVEPeer>& peers);
    void sendProjectList(const QList<QUrl>& urls, const QVEPeer& peer);
    void sendStoryConfiguration(const QFNStoryParametersRef& configuration, const QVEPeer& peer);
    void sendAssetList(const QList<QVEAssetAbstractRef>& assets, const QVEPeer& peer);
    void sendModel(const QFNModelRef& model, const QVEPeer& peer);
    void sendResourceAtURL(const QUrl& url, const QString& name, const peer::PeerID& peerID,
                           std::function<void(const QString& error)> done = {});

private:
    void ensureServer();
    void onIncoming(peer::Connection* connection);
    void onHello(peer::Connection* connection);
    void onData(peer::Connection* connection, const QByteArray& data);
    void onClosed(peer::Connection* connection, const QString& reason);
    void foundService(const peer::Service& service);
    void lostService(const QString& name);
    void reportState(const peer::PeerID& id, QVESessionState state);
    bool isPaired(const QString& fingerprint) const;
    bool ensureIdentity();
    QString identityFolder() const;
    void rememberPaired(const QString& fingerprint);
    void ask(peer::Connection* connection, const QVEPeer& peer);
    void withdrawQuestion(peer::Connection* connection);
    // Why a new link may not stay, or empty.
    QString refusalFor(peer::Connection* connection) const;

    Options options_;
    std::optional<peer::Identity> identity_;
    std::unique_ptr<peer::Server> server_;
    std::optional<QList<QVEPeer>> availablePeers_;
    QHash<peer::PeerID, QVEPeer> peerForID_;
    // Found services by instance name, to know whom a loss removes.
    QHash<QString, peer::PeerID> serviceNames_;
    QHash<peer::PeerID, QPointer<peer::Connection>> connections_;
    std::weak_ptr<QVEPreviewLinkerDelegate> delegate_;
    PairingHandler pairingHandler_;
    struct Question {
        QObject* token = nullptr;
        foundation::TaskId timeout = 0;
    };
    // The open pairing question of each link: at most one per device, as a device has one link.
    QHash<peer::Connection*, Question> questions_;
};
