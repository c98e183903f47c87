#pragma once

// The editor's side of the live device preview, above the link: it answers the link's
// reports, remembers which open project each device chose, and sends that project's
// configuration, asset lists and the assets a device asks for. Projects are offered by
// display name and an opaque token, never by path. One per process.

#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPeer.h>
#include <editor/preview/QVEPreviewLinker.h>
#include <editor/preview/QVEPreviewLinkerDelegate.h>
#include <editor/project/QVEProjectDocument.h>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QVENetworkManager : public QObject, public QVEPreviewLinkerDelegate {
    Q_OBJECT
public:
    // The scheme of the project list's entries: "quil-project:<token>#<display name>".
    static inline const QString projectURLScheme = QStringLiteral("quil-project");
    using OpenProjects = std::function<QList<QVEProjectDocumentRef>()>;
    using LinkerFactory = std::function<std::unique_ptr<QVEPreviewLinker>()>;

    static QVENetworkManager& sharedInstance();
    QVENetworkManager();
    ~QVENetworkManager() override;

    // The projects devices may choose, in the document controller's order.
    void setOpenProjects(OpenProjects provider) { openProjects_ = std::move(provider); }
    // How the link is made (tests give one over the loopback).
    void setLinkerFactory(LinkerFactory factory) { linkerFactory_ = std::move(factory); }
    // Where the usage event of a project sent to a device goes ("Project", "Activity" "Mobile Preview"
    // and the project's statistics); none drops it.
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    void setUsageEventSink(UsageEventSink sink) { usageEvents_ = std::move(sink); }
    // The author's answer to a pairing; none asks through the dialog service.
    void setPairingHandler(QVEPreviewLinker::PairingHandler handler);

    // Starts browsing and advertising; again on a second call, with the same link.
    void begin();
    // Stops browsing and advertising and closes the link; a later use makes a new one.
    void end();
    int beginCount() const { return beginCount_; }
    // Conversions of audio for devices started so far.
    int audioConversionCount() const { return audioConversions_; }
    QVEPreviewLinker& linker();

    QHash<QString, QString> trueIDForRefID() const { return trueIDForRefID_; }
    void setTrueIDForRefID(const QHash<QString, QString>& map) { trueIDForRefID_ = map; }
    QUrl audioCacheDirectory();
    void setAudioCacheDirectory(const QUrl& url) { audioCacheDirectory_ = url; }
    QUrl emptyAudioFileURL() const { return emptyAudioFileURL_; }
    void setEmptyAudioFileURL(const QUrl& url) { emptyAudioFileURL_ = url; }

    // A project closed or opened: devices served from a project that closed lose it and
    // are sent the list again.
    void openProjectsChanged();
    QVEProjectDocumentRef projectForPeer(const QVEPeer& peer) const;
    // What the author is told of the preview: whether devices can find the editor, and
    // which paired devices are connected (and to which project).
    QString statusText();
    // The entry for a project in the list a device is sent.
    QUrl projectListURL(const QVEProjectDocumentRef& project);

    void sendProjectListToPeer(const QVEPeer& peer);
    void sendProjectToPeer(const QVEPeer& peer);
    void sendAsset(const QVEAssetAbstractRef& asset, const QVEPeer& peer);

    // The link's reports.
    void availablePeersDidChange(QVEPreviewLinker& linker, const QList<QVEPeer>& peers) override;
    void peerDidChangeState(QVEPreviewLinker& linker, const QVEPeer& peer, QVESessionState state) override;
    void peerDidReceiveAssetList(QVEPreviewLinker& linker, const QVEPeer& peer,
                                 const std::optional<QList<QVEAssetAbstractRef>>& assets) override;
    void peerDidReceiveModel(QVEPreviewLinker& linker, const QVEPeer& peer, const QFNModelRef& model) override;
    void peerDidReceiveProjectList(QVEPreviewLinker& linker, const QVEPeer& peer, const QList<QUrl>& urls) override;

private:
    struct AudioJob {
        std::optional<QDateTime> sourceDate;
        bool finished = false;
        QUrl output;
        QList<QVEPeer> waiting;
    };
    QList<QVEProjectDocumentRef> openProjects() const;
    void sendAudio(const QVEAssetAbstractRef& asset, const QVEPeer& peer, const QVEProjectDocumentRef& project);
    void audioConverted(const QString& key, const QUrl& output, const QString& id,
                        const QVEProjectDocumentRef& project);
    void showAudioSendFailureAlertWithName(const QString& name);
    void sendFile(const QUrl& url, const QString& name, const QVEPeer& peer);

    std::unique_ptr<QVEPreviewLinker> linker_;
    std::shared_ptr<QVEPreviewLinkerDelegate> self_;
    LinkerFactory linkerFactory_;
    QVEPreviewLinker::PairingHandler pairingHandler_;
    OpenProjects openProjects_;
    UsageEventSink usageEvents_;
    QHash<QVEPeer, std::weak_ptr<QVEProjectDocument>> projectForPeer_;
    // Paired devices whose link is open.
    QList<QVEPeer> connected_;
    QHash<QVEProjectDocument*, QString> tokens_;
    QHash<QString, QString> trueIDForRefID_;
    std::optional<QUrl> audioCacheDirectory_;
    QUrl emptyAudioFileURL_;
    // Conversions by project, identifier: one per source date, sent once finished.
    QHash<QString, AudioJob> audio_;
    int beginCount_ = 0;
    int audioConversions_ = 0;
    // Expires with the manager; other threads hold it weakly (a QPointer is not for them).
    std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
};
