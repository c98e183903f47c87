/*
 * Connects the open projects to preview devices through a lazily built linker. A connected device
 * is first sent a list of project URLs; the one it returns is matched by token and remembered for
 * that peer, and the project's configuration and asset lists follow. The device then asks for
 * single assets, which are looked up in its project and sent as models or files, sounds only after
 * a conversion that runs elsewhere and reports back on the main queue. The maps of peers, tokens
 * and audio jobs are shared by these steps, and openProjectsChanged prunes the first two when a
 * project closes.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <editor/export/QVEAudioConverter.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/preview/QVEPreviewAssetCollector.h>
#include <editor/preview/QVEPreviewLog.h>
#include <editor/project/QVEModelManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <platform/peer/connection.h>

namespace {

// Drops only the last suffix: a file "My.Story.ext" is shown as "My.Story".
QString displayNameOf(const QVEProjectDocument& project) {
    return QFileInfo(project.projectURL().toLocalFile()).completeBaseName();
}

} // namespace

QVENetworkManager& QVENetworkManager::sharedInstance() {
    static QVENetworkManager manager;
    // The link (its discovery client and its thread, its sockets) ends with the
    // application object, not among the process's static destructors, where the
    // libraries under it are already being torn down.
    static const bool ending = [] {
        // Post routines run while the application object is being destroyed, so the linker is gone
        // before the static manager itself is.
        qAddPostRoutine([] { manager.end(); });
        return true;
    }();
    Q_UNUSED(ending);
    return manager;
}

void QVENetworkManager::end() {
    linker_.reset();
    connected_.clear();
    projectForPeer_.clear();
}

// The deleter does nothing: self_ only gives the linker a shared pointer to use as its delegate,
// and releasing it must not delete the manager.
QVENetworkManager::QVENetworkManager()
    : self_(std::shared_ptr<QVEPreviewLinkerDelegate>(static_cast<QVEPreviewLinkerDelegate*>(this),
                                                      [](QVEPreviewLinkerDelegate*) {})) {}

QVENetworkManager::~QVENetworkManager() = default;

// Works before or after the linker exists: an existing linker takes the handler now, a later one
// receives it when linker() builds it.
void QVENetworkManager::setPairingHandler(QVEPreviewLinker::PairingHandler handler) {
    pairingHandler_ = std::move(handler);
    if (linker_) linker_->setPairingHandler(pairingHandler_);
}

// Builds the linker on first use, from the factory if one is set. The delegate and a pairing
// handler are installed before it is returned, so no caller can start it without them. After end()
// has reset it, another call would build a new one.
QVEPreviewLinker& QVENetworkManager::linker() {
    if (!linker_) {
        if (linkerFactory_) {
            linker_ = linkerFactory_();
        } else {
            // A fixed port lets a device be pointed at the editor where no DNS-SD runs.
            QVEPreviewLinker::Options options;
            // An unset or non-numeric variable gives 0, the value that leaves the port unfixed.
            options.port = static_cast<quint16>(qEnvironmentVariableIntValue("QUILLON_PREVIEW_PORT"));
            linker_ = std::make_unique<QVEPreviewLinker>(options);
        }
        linker_->setDelegate(self_);
        if (pairingHandler_) {
            linker_->setPairingHandler(pairingHandler_);
        } else {
            // The author decides; an unattended editor (no author to ask) refuses.
            linker_->setPairingHandler([](const QVEPeer& p, const QString& code, QObject* question,
                                          std::function<void(bool)> answer) {
                foundation::Alert alert;
                alert.messageText = QStringLiteral("Pair with \"%1\"?").arg(p.id.displayName);
                alert.informativeText = QStringLiteral("The device shows the code %1. Pair only if it shows the same "
                                                       "code; a paired device can preview your open projects.")
                                            .arg(code);
                alert.buttons = {QStringLiteral("Don't Pair"), QStringLiteral("Pair")};
                alert.style = foundation::Alert::Style::Informational;
                // The alert goes with its question (the device left, or waited too long).
                QObject::connect(question, &QObject::destroyed,
                                 [](QObject* gone) { foundation::DialogService::shared().withdrawSheets(gone); });
                foundation::DialogService::shared().beginSheet(
                    alert, question, [answer](const foundation::AlertResponse& r) {
                        // Only the second button, "Pair", accepts; every other response counts as
                        // a refusal. The order of the buttons above must therefore stay as it is.
                        answer(r.code == foundation::AlertSecondButtonReturn);
                    });
            });
        }
    }
    return *linker_;
}

void QVENetworkManager::begin() {
    ++beginCount_;
    QVEPreviewLinker& l = linker();
    l.startBrowsing();
    l.startAdvertising();
}

// Worked out once and then kept, so the organization domain has to be set before the first call.
// The folder itself is created by sendAudio.
QUrl QVENetworkManager::audioCacheDirectory() {
    if (!audioCacheDirectory_) {
        QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (caches.isEmpty()) caches = QDir::tempPath();
        QString bundle = QCoreApplication::organizationDomain();
        if (bundle.isEmpty()) bundle = QStringLiteral("com.quillon.pagemill");
        audioCacheDirectory_ = QUrl::fromLocalFile(QDir(caches).filePath(bundle + QStringLiteral("/Audio/")));
    }
    return *audioCacheDirectory_;
}

// Offers only projects that have a file URL; a project not yet saved is left out, and with no
// provider set the list is empty.
QList<QVEProjectDocumentRef> QVENetworkManager::openProjects() const {
    QList<QVEProjectDocumentRef> list;
    if (!openProjects_) return list;
    for (const auto& p : openProjects_())
        if (p && !p->projectURL().isEmpty()) list << p;
    return list;
}

QUrl QVENetworkManager::projectListURL(const QVEProjectDocumentRef& project) {
    // The token is made at the first listing and reused, so a URL a device already holds stays
    // valid while the project is open.
    QString& token = tokens_[project.get()];
    if (token.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        // Each word is padded to eight hex digits, so 0x1f becomes "0000001f" and the token always
        // has 32 characters.
        for (quint32 w : words) token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    }
    QUrl url;
    url.setScheme(projectURLScheme);
    url.setPath(token);
    // The name is only for display; peerDidReceiveProjectList compares scheme and path, so
    // renaming the file does not invalidate a choice.
    url.setFragment(displayNameOf(*project));
    return url;
}

QVEProjectDocumentRef QVENetworkManager::projectForPeer(const QVEPeer& peer) const {
    auto project = projectForPeer_.value(peer).lock();
    // A project closed in the meantime serves no one.
    if (project && !openProjects().contains(project)) return nullptr;
    return project;
}

// Forgets what refers to closed projects, then offers the affected peers a fresh list. Sending
// waits until both maps are pruned, so neither is changed by a send while it is being iterated.
void QVENetworkManager::openProjectsChanged() {
    const auto open = openProjects();
    QList<QVEPeer> orphaned;
    for (auto it = projectForPeer_.begin(); it != projectForPeer_.end();) {
        auto p = it.value().lock();
        if (!p || !open.contains(p)) {
            orphaned << it.key();
            it = projectForPeer_.erase(it);
        } else {
            ++it;
        }
    }
    // Tokens are keyed by address: a stale entry could pass its token to a new project allocated
    // at the same address.
    for (auto it = tokens_.begin(); it != tokens_.end();) {
        const bool present = std::any_of(open.begin(), open.end(), [&](const auto& p) { return p.get() == it.key(); });
        it = present ? std::next(it) : tokens_.erase(it);
    }
    for (const QVEPeer& p : orphaned) sendProjectListToPeer(p);
}

void QVENetworkManager::sendProjectListToPeer(const QVEPeer& peer) {
    QList<QUrl> urls;
    for (const auto& p : openProjects()) urls << projectListURL(p);
    linker().sendProjectList(urls, peer);
}

// Sends everything a peer needs to start: the configuration, the thumbnail list, then the main
// asset list. Only the lists go out here; the assets follow when the device asks. A peer without
// an open project gets the project list instead, and an unsupported device gets nothing.
void QVENetworkManager::sendProjectToPeer(const QVEPeer& peer) {
    if (!QVEPreviewAssetCollector::deviceTypeForDevice(peer.device)) return;
    const QVEProjectDocumentRef project = projectForPeer(peer);
    if (!project) {
        projectForPeer_.remove(peer);
        sendProjectListToPeer(peer);
        return;
    }
    linker().sendStoryConfiguration(QVEStoryExport::mobileProjectParameters(*project), peer);
    QVEPreviewAssetCollector collector(*project, peer.device, trueIDForRefID_);
    linker().sendAssetList(collector.thumbnailList().entries(), peer);
    linker().sendAssetList(collector.mainAssetList().entries(), peer);
    QVEPreviewLog(QStringLiteral("Project: Mobile Preview"));
    if (!usageEvents_) return;
    QVariantMap properties;
    const QMap<QString, qint64> statistics = project->generateSnapshot().toDictionary();
    for (auto it = statistics.cbegin(); it != statistics.cend(); ++it) properties.insert(it.key(), it.value());
    // Inserted after the statistics so that a statistic of the same name cannot replace it.
    properties.insert(QStringLiteral("Activity"), QStringLiteral("Mobile Preview"));
    usageEvents_(QStringLiteral("Project"), properties);
}

void QVENetworkManager::sendFile(const QUrl& url, const QString& name, const QVEPeer& peer) {
    linker().sendResourceAtURL(url, name, peer.id);
}

void QVENetworkManager::sendAsset(const QVEAssetAbstractRef& asset, const QVEPeer& peer) {
    const QVEProjectDocumentRef project = projectForPeer(peer);
    if (!project) {
        QVEPreviewLog(QStringLiteral("Can't find the current project"));
        return;
    }
    QString id = asset->uniqueID();
    // The suffix marks the thumbnail variant of an asset and is not part of the stored identifier.
    // The reply below still uses the full uniqueID, the name the device asked for.
    if (asset->type() == QVEAssetType::thumbnail) id.remove(QVEPreviewAssetCollector::thumbnailIDSuffix);
    // A name from the device is one plain name inside a store's folder, or nothing.
    const bool plain = peer::isPlainName(id);
    QVEPreviewAssetCollector collector(*project, peer.device, trueIDForRefID_);
    QVEDesktopAssetManager& store = *project->assetManager();
    const auto deviceType = QVEPreviewAssetCollector::deviceTypeForDevice(peer.device);
    switch (asset->type()) {
    case QVEAssetType::model: {
        const QFNModelRef model = plain ? collector.modelForID(id) : nullptr;
        if (!model)
            QVEPreviewLog(QStringLiteral("Unable to find model for ID:") + id);
        else
            linker().sendModel(model, peer);
        return;
    }
    case QVEAssetType::png:
    case QVEAssetType::jpg:
    case QVEAssetType::ui: {
        if (!deviceType) {
            QVEPreviewLog(QStringLiteral("Unable to send images to device type"));
            return;
        }
        // Interface images come from the store by device type, the others from the collector; a
        // name that is not plain reaches neither and ends as not found.
        const QUrl url = !plain                              ? QUrl()
                         : asset->type() == QVEAssetType::ui ? store.getUIElementURLForAssetID(id, *deviceType)
                                                             : collector.imageURL(id);
        if (url.isEmpty())
            QVEPreviewLog(QStringLiteral("Unable to find image for ID:") + id);
        else
            sendFile(url, asset->uniqueID(), peer);
        return;
    }
    case QVEAssetType::thumbnail: {
        const QUrl url = plain ? collector.thumbnailURL(id) : QUrl();
        if (url.isEmpty() || !QFileInfo::exists(url.toLocalFile()))
            QVEPreviewLog(QStringLiteral("Unable to find thumbnail for ID:") + id);
        else
            sendFile(url, asset->uniqueID(), peer);
        return;
    }
    case QVEAssetType::mp4:
    case QVEAssetType::mov:
    case QVEAssetType::mpeg: {
        const QUrl url = plain ? store.videosManager()->assetURLForID(id) : QUrl();
        if (url.isEmpty())
            QVEPreviewLog(QStringLiteral("Unable to find video for ID:") + id);
        else
            sendFile(url, id, peer);
        return;
    }
    case QVEAssetType::caf:
        if (!plain || store.audioURLForID(id).isEmpty()) {
            QVEPreviewLog(QStringLiteral("Unable to find sound effect for ID:") + id);
            return;
        }
        sendAudio(asset, peer, project);
        return;
    case QVEAssetType::unspecified:
        QVEPreviewLog(QStringLiteral("Unable to send asset of extension: "));
        return;
    }
}

void QVENetworkManager::sendAudio(const QVEAssetAbstractRef& asset, const QVEPeer& peer,
                                  const QVEProjectDocumentRef& project) {
    const QString id = asset->uniqueID();
    const QUrl source = project->assetManager()->audioURLForID(id);
    const auto sourceDate = QVEModelManager::fileModificationDate(source);
    // One conversion per asset and source date; later requests wait for it to finish.
    const QString key = QString::number(reinterpret_cast<quintptr>(project.get())) + QLatin1Char('/') + id;
    AudioJob& job = audio_[key];
    // An unfinished job with waiting peers is a running conversion. A job just inserted by the
    // lookup above has no waiting peers, so it is not mistaken for one even when both dates are
    // unset.
    if (job.sourceDate == sourceDate && (job.finished || !job.waiting.isEmpty())) {
        if (!job.finished) {
            job.waiting << peer;
            return;
        }
        // A finished job whose file has since vanished from the cache falls through and is
        // converted again.
        if (!job.output.isEmpty() && QFileInfo::exists(job.output.toLocalFile())) {
            sendFile(job.output, id, peer);
            return;
        }
    }
    // Stored before the conversion starts, with the asking peer in the waiting list: if a second
    // device asks for the same sound meanwhile, it joins the list, and one conversion answers
    // both.
    job = AudioJob{sourceDate, false, {}, {peer}};
    ++audioConversions_;
    const QUrl folder = audioCacheDirectory();
    QDir().mkpath(folder.toLocalFile());
    // The converter calls back on its own queue: the result goes to the main queue (a
    // hand-over the thread checker sees), guarded by a token made here, never a QPointer.
    std::weak_ptr<void> alive = lifetime_;
    // Held weakly so a long conversion does not keep a closed project alive.
    std::weak_ptr<QVEProjectDocument> weakProject = project;
    QVEAudioConverter::convertWavAtURL(source, id, folder, [this, alive, key, id, weakProject](const QUrl& output) {
        foundation::dispatchAsyncMain([this, alive, key, id, weakProject, output] {
            if (alive.lock()) audioConverted(key, output, id, weakProject.lock());
        });
    });
}

void QVENetworkManager::audioConverted(const QString& key, const QUrl& output, const QString& id,
                                       const QVEProjectDocumentRef& project) {
    auto it = audio_.find(key);
    if (it == audio_.end()) return;
    it->finished = true;
    it->output = output;
    // The list is taken out before sending, which leaves the finished job with nobody waiting.
    const QList<QVEPeer> waiting = std::exchange(it->waiting, {});
    if (!output.isEmpty()) {
        for (const QVEPeer& p : waiting) sendFile(output, id, p);
        return;
    }
    // A failed job is dropped, so the next request tries the conversion again. The peers waiting
    // now get the empty audio file under the requested identifier, if one is set.
    audio_.erase(it);
    for (const QVEPeer& p : waiting) {
        if (!emptyAudioFileURL_.isEmpty())
            sendFile(emptyAudioFileURL_, id, p);
        else
            QVEPreviewLog(QStringLiteral("Error: Can't find empty audio file"));
    }
    if (!project) return;
    QPointer<QVENetworkManager> self(this);
    // Shared by the name callback and the queued fallback below, so one failure shows one alert,
    // whichever comes first.
    auto shown = std::make_shared<bool>(false);
    project->requestNameFromID(id, 3, [self, shown](const QString& name) {
        // The store answers at once without a name, then again with it: show the named one.
        if (*shown || !self) return;
        if (name.isEmpty()) return;
        *shown = true;
        self->showAudioSendFailureAlertWithName(name);
    });
    if (!*shown) {
        // Queued, not called directly, so a named answer already on its way can still win. If none
        // has arrived when this runs, the alert appears with an empty name and a later name is
        // ignored.
        QMetaObject::invokeMethod(
            this,
            [self, shown] {
                if (self && !*shown) {
                    *shown = true;
                    self->showAudioSendFailureAlertWithName(QString());
                }
            },
            Qt::QueuedConnection);
    }
}

void QVENetworkManager::showAudioSendFailureAlertWithName(const QString& name) {
    foundation::Alert alert;
    alert.style = foundation::Alert::Style::Warning;
    alert.messageText = QStringLiteral("Unable to Send Audio File");
    alert.informativeText = QStringLiteral("Unable to compress and send audio file \"%1\".").arg(name);
    alert.buttons = {QStringLiteral("Okay")};
    foundation::DialogService::shared().beginSheet(alert, nullptr, {});
}

void QVENetworkManager::availablePeersDidChange(QVEPreviewLinker&, const QList<QVEPeer>& peers) {
    QString text = QStringLiteral("Linker peers updated: ");
    for (const QVEPeer& p : peers) text += QLatin1Char(' ') + p.id.displayName + QLatin1Char(',');
    QVEPreviewLog(text);
}

void QVENetworkManager::peerDidChangeState(QVEPreviewLinker&, const QVEPeer& peer, QVESessionState state) {
    // Removed first in every state, so a repeated report cannot list a peer twice. While
    // connecting, the peer leaves the list but keeps its chosen project; only a disconnect forgets
    // it.
    connected_.removeAll(peer);
    if (state == QVESessionState::notConnected) {
        projectForPeer_.remove(peer);
    } else if (state != QVESessionState::connecting) {
        connected_ << peer;
        sendProjectToPeer(peer);
    }
}

QString QVENetworkManager::statusText() {
    // linker() may build the link here, but does not start it; a port of 0 is reported as a link
    // that did not start.
    if (!linker().port()) return QStringLiteral("Devices cannot reach Pagemill: the preview link did not start.");
    if (connected_.isEmpty())
        return QStringLiteral("Open the preview app on a device on this network;\nit finds Pagemill and asks to pair.");
    QStringList lines;
    for (const QVEPeer& p : std::as_const(connected_)) {
        const auto project = projectForPeer(p);
        lines << (project ? QStringLiteral("%1: %2").arg(p.id.displayName, displayNameOf(*project))
                          : QStringLiteral("%1: choosing a project").arg(p.id.displayName));
    }
    return lines.join(QLatin1Char('\n'));
}

void QVENetworkManager::peerDidReceiveAssetList(QVEPreviewLinker&, const QVEPeer& peer,
                                                const std::optional<QList<QVEAssetAbstractRef>>& assets) {
    // No list at all asks for the whole project again; an empty list asks for nothing.
    if (!assets) {
        sendProjectToPeer(peer);
        return;
    }
    for (const auto& a : *assets) sendAsset(a, peer);
}

void QVENetworkManager::peerDidReceiveModel(QVEPreviewLinker&, const QVEPeer&, const QFNModelRef&) {}

void QVENetworkManager::peerDidReceiveProjectList(QVEPreviewLinker&, const QVEPeer& peer, const QList<QUrl>& urls) {
    // The old choice is cleared first: anything but exactly one URL with a known token leaves the
    // peer without a project, and sendProjectToPeer then answers with the list.
    projectForPeer_.remove(peer);
    if (urls.size() == 1) {
        const QUrl& chosen = urls.first();
        for (const auto& p : openProjects()) {
            // Uses find, not projectListURL, so only a token already handed out can match and none
            // is created by the comparison.
            const auto token = tokens_.find(p.get());
            if (token != tokens_.end() && chosen.scheme() == projectURLScheme && chosen.path() == *token) {
                projectForPeer_.insert(peer, p);
                break;
            }
        }
    }
    sendProjectToPeer(peer);
}
