/*
 * Fills the supporting files of an app project: image sets and icons go into the asset catalogue,
 * scene archives and sounds into the assets folder. exportToXcodeProjectAtURL drives the work: it
 * gathers the sounds, starts their conversion in the background, writes pictures, icons and
 * archives meanwhile, and waits for the sounds last. The first failure it comes to ends the export
 * with an error and leaves the files written so far in place.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/dispatch.h>
#include <library/model/QFNStoryParameters.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/export/QVEAppIcons.h>
#include <editor/export/QVEAssetCatalogWriter.h>
#include <editor/export/QVEAssetExport.h>
#include <editor/export/QVEAudioConverter.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <library/desktop/QFNDesktopDocument.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace QVEAssetExport {

namespace {

bool fail(foundation::Error* error, qint64 code, const QString& message) {
    if (error) *error = foundation::Error(QVEAssetCatalogErrorDomain, code, message);
    return false;
}

// An empty path stays an empty URL, which makeImageSetAtURL takes as a variant to leave out.
QUrl fileOrNone(const QString& path) { return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path); }

QString nameOf(const QFNModelRef& model) {
    return model->name().isEmpty() ? model->documentID()
                                   : QStringLiteral("%1 (%2)").arg(model->name(), model->documentID());
}

// Pictures and linked objects a layer of the tree names that the project does not hold:
// the exported app would show nothing in their place.
void missingReferences(QVEDesktopAssetManager& manager, const QFNModelRef& root, const QFNModelRef& model,
                       QStringList& missing) {
    // Null models end the walk here. The first call passes the same model as root, so nameOf(root)
    // is never reached with a null one.
    if (!model) return;
    const QString name = model->linkedName();
    if (!name.isEmpty()) {
        const bool image = model->linkedType() == QFNLinkedTypeImage;
        if (image && !manager.imageExistsForID(name) && !manager.uiElementManager()->imageExistsForID(name))
            missing << QStringLiteral("the picture %1 of %2").arg(name, nameOf(root));
        if (model->linkedType() == QFNLinkedTypeModel && !manager.linkedObjectExistsForID(name))
            missing << QStringLiteral("the linked object %1 of %2").arg(name, nameOf(root));
    }
    // Only the layers of this tree are walked, not the objects they link to: the export checks the
    // linked objects manager's models as roots of their own.
    for (const QFNModelRef& child : model->submodels()) missingReferences(manager, root, child, missing);
}

// The editor's picture "<base>" of any image type in the folder.
QString editorImage(const QString& folder, const QString& base) {
    if (folder.isEmpty() || !foundation::Bundle::isPlainFileName(base)) return QString();
    // When the folder holds the picture in several types, the first format in the reader's list
    // wins. With the base "next~ipad" a path tried looks like "next~ipad.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString path = QDir(folder).filePath(base + QLatin1Char('.') + QString::fromLatin1(format));
        if (QFileInfo(path).isFile()) return path;
    }
    return QString();
}

} // namespace

bool makeImageSets(const QUrl& catalogURL, const QVEImageAssetFileManager& store, foundation::Error* error) {
    if (store.managingDirectory().isEmpty()) return true; // an unbound store has no images
    const QDir catalog(catalogURL.toLocalFile());
    const QList<QFNElementMetaDataRef> infos = store.assetInfos();
    std::vector<foundation::Error> errors(size_t(infos.size()));
    // One slot per set lets the parallel calls write without a lock. The flags are char because
    // vector<bool> packs several into one byte, and writes to neighbours would race.
    std::vector<char> failed(size_t(infos.size()), 0);
    // The sets share nothing: made side by side, the first failure in store order reported.
    foundation::concurrentPerform(size_t(infos.size()), [&](size_t i) {
        const QString identifier = infos[qsizetype(i)] ? infos[qsizetype(i)]->documentID() : QString();
        if (!foundation::Bundle::isPlainFileName(identifier)) {
            errors[i] = foundation::Error(
                QVEAssetCatalogErrorDomain, QVEAssetCatalogUnnamableIdentifier,
                QStringLiteral("the picture \"%1\" has no identifier a file can be named by").arg(identifier));
            failed[i] = 1;
            return;
        }
        auto device = [&](int type) { return store.imageURL(identifier, type); };
        QUrl phone = device(QVEDesktopAssetManagerDeviceTypeIPhone);
        const QUrl plain = device(QVEDesktopAssetManagerDeviceTypeIPadNonRetina);
        // A picture without an iPhone version uses the non-retina iPad one, copied a second time
        // under the iPhone name. If that is missing too, the set goes without the variant.
        if (phone.isEmpty()) phone = plain;
        const QUrl retina = device(QVEDesktopAssetManagerDeviceTypeIPadRetina);
        const QUrl set = QUrl::fromLocalFile(catalog.filePath(identifier + QStringLiteral(".imageset")));
        failed[i] = !QVEAssetCatalogWriter::makeImageSetAtURL(set, retina, plain, phone, &errors[i]);
    });
    // Read in index order once every set has been tried, so the reported error does not depend on
    // which one failed first in time.
    for (size_t i = 0; i < failed.size(); ++i)
        if (failed[i]) {
            if (error) *error = errors[i];
            return false;
        }
    return true;
}

bool makeButtonImageSet(const QString& name, const QUrl& catalogURL, const QString& imagesFolder,
                        foundation::Error* error) {
    // The name becomes part of a path in the catalogue, so it is checked before a folder is
    // removed or made there.
    if (!foundation::Bundle::isPlainFileName(name))
        return fail(error, QVEAssetCatalogBadImageName,
                    QStringLiteral("the button image name %1 is not a plain name").arg(name));
    // For the name "next" the pictures looked for are "next~ipad", "next@2x~iphone" and
    // "next@2x~ipad". None is required: one not found is left out, except that the iPhone falls
    // back to "next~ipad".
    const QString plain = editorImage(imagesFolder, name + QStringLiteral("~ipad"));
    QString phone = editorImage(imagesFolder, name + QStringLiteral("@2x~iphone"));
    if (phone.isEmpty()) phone = plain;
    const QUrl set = QUrl::fromLocalFile(QDir(catalogURL.toLocalFile()).filePath(name + QStringLiteral(".imageset")));
    return QVEAssetCatalogWriter::makeImageSetAtURL(
        set, fileOrNone(editorImage(imagesFolder, name + QStringLiteral("@2x~ipad"))), fileOrNone(plain),
        fileOrNone(phone), error);
}

namespace {

// The sounds of an export converting side by side; whoever leaves waits for the last.
class SoundConversions {
public:
    SoundConversions() = default;
    SoundConversions(const SoundConversions&) = delete;
    SoundConversions& operator=(const SoundConversions&) = delete;
    // Early returns of the export pass through here, so no conversion is still writing into the
    // folder once the caller has its answer and may remove it.
    ~SoundConversions() { wait(); }

    void start(const QList<std::pair<QUrl, QString>>& sounds, const QString& folder) {
        // The full count is set before any conversion starts, since a quick sound can end and
        // count down while others are still being started. It is set, not added to, so start() is
        // for one call per object. An empty list leaves zero, and wait() returns at once.
        pending_->running = int(sounds.size());
        // Started side by side too: each start opens its source to check it.
        foundation::concurrentPerform(size_t(sounds.size()), [&](size_t i) {
            const auto& [content, identifier] = sounds[qsizetype(i)];
            QVEAudioConverter::convertWavAtURL(content, identifier, QUrl::fromLocalFile(folder),
                                               [pending = pending_, identifier = identifier](const QUrl& output) {
                                                   std::lock_guard lock(pending->mutex);
                                                   if (output.isEmpty()) pending->failed.append(identifier);
                                                   if (--pending->running == 0) pending->done.notify_all();
                                               });
        });
    }
    // The identifiers of the sounds that failed, once every one has ended.
    QStringList wait() {
        // Can be called again, as the destructor does after the export's own call: the count stays
        // at zero. The failed identifiers come in the order in which their conversions ended.
        std::unique_lock lock(pending_->mutex);
        pending_->done.wait(lock, [&] { return pending_->running == 0; });
        return pending_->failed;
    }

private:
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        int running = 0;
        QStringList failed;
    };
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace

bool exportToXcodeProjectAtURL(QVEDesktopAssetManager& manager, const QUrl& supportingFiles,
                               const std::shared_ptr<QFNStoryParameters>& parameters, const QString& imagesFolder,
                               foundation::Error* error) {
    const QDir root(supportingFiles.toLocalFile());
    const QUrl catalog = QUrl::fromLocalFile(root.filePath(QVEDesktopAssetManager::AssetsCatalogName));
    const QString assets = root.filePath(QVEDesktopAssetManager::AssetsFolderName);
    // Looked up now because the conversions depend on it, but reported only after the catalogue
    // has been written.
    const bool haveAssets = QFileInfo(assets).isDir();

    QList<std::pair<QUrl, QString>> sounds;
    QStringList silent;
    for (const auto& store : {manager.musicManager(), manager.soundEffectManager(), manager.dialogueManager()}) {
        for (const QFNElementMetaDataRef& info : store->assetInfos()) {
            if (!info) continue;
            const QString identifier = info->documentID();
            QUrl content = store->assetURLForID(identifier);
            // Sounds kept already converted (a project made from a story bundle) are exported too.
            if (content.isEmpty()) content = store->assetURLForID(identifier, QStringLiteral("caf"));
            // A sound the app would not find is a failed export, not a quiet one.
            if (content.isEmpty() || !QFileInfo(content.toLocalFile()).isFile() ||
                !foundation::Bundle::isPlainFileName(identifier)) {
                silent << (info->displayName().isEmpty()
                               ? identifier
                               : QStringLiteral("%1 (%2)").arg(info->displayName(), identifier));
                continue;
            }
            sounds.append({content, identifier});
        }
    }
    // The conversions take longest: the pictures, icons and archives are written meanwhile.
    // Without the template's folder they would make it, so they wait for its check below.
    SoundConversions converting;
    // A sound without a file already dooms the export, so the others are not converted for
    // nothing.
    if (haveAssets && silent.isEmpty()) converting.start(sounds, assets);

    if (!makeImageSets(catalog, *manager.imagesManager(), error)) return false;
    if (!makeImageSets(catalog, *manager.uiElementManager(), error)) return false;
    if (parameters) {
        for (const QString& name : {parameters->backButtonImageName(), parameters->nextButtonImageName()})
            if (!name.isEmpty() && !makeButtonImageSet(name, catalog, imagesFolder, error)) return false;
    }
    // The icon set folder has to be in the template's catalogue already, since exportAppIconsToURL
    // needs it to exist.
    const QUrl iconSet =
        QUrl::fromLocalFile(QDir(catalog.toLocalFile()).filePath(QVEDesktopAssetManager::AppIconImageSet));
    if (!QVEAppIcons::exportAppIconsToURL(manager, iconSet, error)) return false;

    if (!haveAssets)
        return fail(error, QVEAssetCatalogTemplateFolderMissing,
                    QStringLiteral("the template has no folder %1").arg(assets));
    // Archived under the names the player reads, whoever started this process.
    QFNRegisterRuntimeClasses();
    QList<QFNModelRef> models = manager.scenesManager()->allModels();
    // Linked objects are archived beside the scenes as files of their own, so both kinds go
    // through the same checks.
    models += manager.linkedObjectsManager()->allModels();
    QStringList missing;
    // All trees are searched before the first archive is written, so one error names everything
    // missing. A picture absent from two layers is listed twice.
    for (const QFNModelRef& model : models) missingReferences(manager, model, model, missing);
    if (!missing.isEmpty())
        return fail(error, QVEAssetCatalogReferencesMissing,
                    QStringLiteral("these are missing from the project: %1").arg(missing.join(QStringLiteral("; "))));
    for (const QFNModelRef& model : models) {
        if (!model) continue;
        const QString identifier = model->documentID();
        if (!foundation::Bundle::isPlainFileName(identifier))
            return fail(error, QVEAssetCatalogUnnamableIdentifier,
                        QStringLiteral("%1 has no identifier a file can be named by").arg(nameOf(model)));
        QFNDesktopDocument document;
        document.setModel(model);
        foundation::Error archiveError;
        const QByteArray bytes = document.dataOfType(QString(), &archiveError);
        // Empty bytes fail here too, as QVEWriteExportFile refuses them. A model with the
        // identifier "s1" lands in "s1.aro".
        if (!QVEWriteExportFile(QDir(assets).filePath(identifier + QStringLiteral(".aro")), bytes))
            return fail(error, QVEAssetCatalogSceneNotWritten,
                        QStringLiteral("the scene archive %1 cannot be written").arg(identifier));
    }

    // Has to be asked apart from the conversions: none were started in this case, so wait() would
    // return an empty list and the export would pass as finished.
    if (!silent.isEmpty())
        return fail(error, QVEAssetCatalogSoundsMissing,
                    QStringLiteral("these sounds have no sound file: %1").arg(silent.join(QStringLiteral(", "))));
    // The export ends only when the last sound has been written.
    if (const QStringList failed = converting.wait(); !failed.isEmpty())
        return fail(error, QVEAssetCatalogSoundsNotConverted,
                    QStringLiteral("these sounds could not be converted: %1").arg(failed.join(QStringLiteral(", "))));
    return true;
}

} // namespace QVEAssetExport
