/*
 * Binds the stores of one project (scenes, linked objects, media, icons) to folders under a
 * package and routes requests to the store concerned. updateWithContentsOfURL sets those folders
 * and one staging root beside the package, where imports wait. For a save, stageModels and
 * stageAssets fill a transaction, and finishModels and finishAssets follow its commit. The staging
 * root is made on first use by holdStagingRoot, which also locks it against the clean-up of
 * another running editor. Listings answer through callbacks, which may come more than once.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/uti.h>
#include <library/runtime/QFNTexture.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Names the interface element store accepts beside document identifiers; the stores made without
// this list refuse them as folder names.
const QStringList kInterfaceElementIdentifiers = {QStringLiteral("Back Button"), QStringLiteral("Next Button"),
                                                  QStringLiteral("Loading Image"), QStringLiteral("Home Button"),
                                                  QStringLiteral("Reading Interface Background")};

// Keeps the order and leaves out null entries and models of another class, for which the cast
// gives null.
template <class T> QList<std::shared_ptr<T>> modelsOf(const QList<QFNModelRef>& models) {
    QList<std::shared_ptr<T>> result;
    for (const QFNModelRef& model : models)
        if (auto typed = std::dynamic_pointer_cast<T>(model)) result << typed;
    return result;
}

// The listing a media operation reports through: nothing at all without a callback.
void requestInfos(QVEAssetFileManager& store, const QVEDesktopAssetManager::InfosCompletion& completion) {
    if (!completion) return;
    store.requestAssetInfos(completion);
}

// Set once at start, before any project opens.
QString& defaultEditorImagesFolder() {
    static QString folder;
    return folder;
}

} // namespace

// The asset stores must be held by shared_ptr: requestAssetInfos uses shared_from_this, which
// throws for an object no shared_ptr owns. The editor images folder is copied here, so a default
// set later does not reach this manager.
QVEDesktopAssetManager::QVEDesktopAssetManager()
    : linkedObjectsManager_(std::make_shared<QVEModelManager>(&QFNSceneLayerModel::staticMetaObject)),
      scenesManager_(std::make_shared<QVEModelManager>(&QFNSceneModel::staticMetaObject)),
      imagesManager_(std::make_shared<QVEImageAssetFileManager>()),
      videosManager_(std::make_shared<QVEVideoAssetFileManager>()),
      musicManager_(std::make_shared<QVEAudioAssetFileManager>()),
      soundEffectManager_(std::make_shared<QVEAudioAssetFileManager>()),
      dialogueManager_(std::make_shared<QVEAudioAssetFileManager>()),
      sceneSelectThumbnailManager_(std::make_shared<QVEImageAssetFileManager>()),
      uiElementManager_(std::make_shared<QVEImageAssetFileManager>(kInterfaceElementIdentifiers)),
      editorImagesFolder_(defaultEditorImagesFolder()) {}

void QVEDesktopAssetManager::setDefaultEditorImagesFolder(const QString& folder) {
    defaultEditorImagesFolder() = folder;
}

QVEDesktopAssetManager::~QVEDesktopAssetManager() {
    const QFileInfo staging(stagingRoot_);
    // Imports not yet saved end with the manager. isDir follows links, so the separate isSymLink
    // test keeps a link in that place from being emptied. Members are destroyed after this body,
    // so stagingLock_ still exists during the removal.
    if (!stagingRoot_.isEmpty() && staging.isDir() && !staging.isSymLink()) QDir(stagingRoot_).removeRecursively();
}

// Pairs a store with its path relative to a root. The same path serves under the staging root and
// under the package, which is how stageAssets and the staging set-up in updateWithContentsOfURL
// agree. Scenes, linked objects and app icons are handled apart from this list.
QList<std::pair<QVEAssetFileManager*, QString>> QVEDesktopAssetManager::assetStores() const {
    const QString assets = AssetsFolderName + QLatin1Char('/');
    return {{imagesManager_.get(), assets + ImagesFolderName},
            {videosManager_.get(), assets + VideosFolderName},
            {musicManager_.get(), assets + MusicFolderName},
            {soundEffectManager_.get(), assets + SoundEffectFolderName},
            {dialogueManager_.get(), assets + DialogueFolderName},
            {sceneSelectThumbnailManager_.get(), assets + SceneSelectThumbnailsFolderName},
            {uiElementManager_.get(), assets + UIElementsFolderName}};
}

QString QVEDesktopAssetManager::appIconsRelativePath() {
    return AssetsFolderName + QLatin1Char('/') + AppIconsFolderName;
}

// Adds waiting imports and icons to the transaction and stops at the first error. The flag and the
// sets stay as they are until finishAssets, so a save that fails can be tried again with the same
// imports.
foundation::Error QVEDesktopAssetManager::stageAssets(const QUrl& package, QVEPackageTransaction& transaction) {
    const QString root = QDir::cleanPath(package.toLocalFile());
    for (const auto& [store, relative] : assetStores())
        if (auto error = store->stageInto(transaction, root + QLatin1Char('/') + relative)) return error;
    if (iconsStaged_)
        if (auto error = transaction.addCopy(stagingRoot_ + QLatin1Char('/') + appIconsRelativePath(),
                                             root + QLatin1Char('/') + appIconsRelativePath()))
            return error;
    return {};
}

// For use after the commit: it deletes the staged copies, and before that a staged copy may be all
// the project has of an import.
void QVEDesktopAssetManager::finishAssets() {
    for (const auto& [store, relative] : assetStores()) store->finishStaging();
    if (iconsStaged_) QDir(stagingRoot_ + QLatin1Char('/') + appIconsRelativePath()).removeRecursively();
    iconsStaged_ = false;
}

bool QVEDesktopAssetManager::hasUnsavedImports() const {
    if (iconsStaged_) return true;
    for (const auto& [store, relative] : assetStores())
        if (store->hasStagedChanges()) return true;
    return false;
}

void QVEDesktopAssetManager::setProject(const std::weak_ptr<foundation::Object>& project) {
    project_ = project;
    scenesManager_->setProject(project);
    linkedObjectsManager_->setProject(project);
}

// Binds and lists the stores first, then prepares staging. Calling it again for a new location
// rebinds the folders but keeps the staging root chosen first, so imports waiting there stay
// reachable.
void QVEDesktopAssetManager::updateWithContentsOfURL(const QUrl& package) {
    projectLocation_ = package;
    const QString root = QDir::cleanPath(package.toLocalFile());
    const QString assets = root + QLatin1Char('/') + AssetsFolderName + QLatin1Char('/');
    auto folder = [](const QString& path) { return QUrl::fromLocalFile(path); };
    // requestAssetInfos does nothing without a completion, so an empty one is passed to get the
    // scan going.
    const auto nothing = [](const auto&, bool) {};
    scenesManager_->setManagingDirectory(folder(root + QLatin1Char('/') + ScenesFolderName), root);
    scenesManager_->requestModels(nothing);
    linkedObjectsManager_->setManagingDirectory(folder(assets + LinkedObjectsFolderName), root);
    linkedObjectsManager_->requestModels(nothing);
    const std::pair<QVEAssetFileManager*, QString> listed[] = {{imagesManager_.get(), ImagesFolderName},
                                                               {videosManager_.get(), VideosFolderName},
                                                               {musicManager_.get(), MusicFolderName},
                                                               {soundEffectManager_.get(), SoundEffectFolderName},
                                                               {dialogueManager_.get(), DialogueFolderName}};
    for (const auto& [store, name] : listed) {
        store->setManagingDirectory(folder(assets + name), root);
        store->requestAssetInfos(nothing);
    }
    sceneSelectThumbnailManager_->setManagingDirectory(folder(assets + SceneSelectThumbnailsFolderName), root);
    uiElementManager_->setManagingDirectory(folder(assets + UIElementsFolderName), root);
    removeAbandonedStaging(root);
    // Beside the package, on its disk; made by the first import.
    if (stagingRoot_.isEmpty()) {
        const QFileInfo info(root);
        QString parent = info.path();
        // A parent that cannot be written to sends the staging root to the temp folder;
        // removeAbandonedStaging searches both places for that reason.
        if (!QFileInfo(parent).isWritable()) parent = QDir::tempPath();
        // The number is written as 16 hex digits with leading zeros, so 255 for Tale in /work
        // gives /work/.Tale.unsaved-00000000000000ff. The pattern in removeAbandonedStaging must
        // match this form.
        stagingRoot_ = QStringLiteral("%1/.%2.unsaved-%3")
                           .arg(parent, info.fileName())
                           .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    }
    // The stores keep this callback and the manager owns the stores, so a strong pointer would
    // form a cycle that is never freed. Once the manager is gone the hold fails and writeFolder
    // refuses.
    const auto hold = [weak = weak_from_this()] {
        const auto self = weak.lock();
        return self && self->holdStagingRoot();
    };
    for (const auto& [store, relative] : assetStores())
        store->setStagingDirectory(stagingRoot_ + QLatin1Char('/') + relative, hold);
    scenesManager_->setStagingDirectory(stagingRoot_ + QLatin1Char('/') + ScenesFolderName, hold);
    linkedObjectsManager_->setStagingDirectory(
        stagingRoot_ + QLatin1Char('/') + AssetsFolderName + QLatin1Char('/') + LinkedObjectsFolderName, hold);
}

// Makes the staging root if needed and tells whether this manager holds its lock. An asset store
// calls it with its own mutex held, so it must not call back into a store: that would deadlock.
bool QVEDesktopAssetManager::holdStagingRoot() {
    std::lock_guard guard(stagingRootLock_);
    if (stagingRoot_.isEmpty()) return false;
    // Another editor's clean-up may take it between making and locking: then it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // stagingLock_ is a lock on a folder here, not the mutex of the same name in the asset
        // stores. Once the root is held, later calls end at this line.
        if (stagingLock_.holds(stagingRoot_)) return true;
        // mkdir fails for a folder that exists, which is accepted; it also makes no missing
        // parents, and then the answer is false.
        if (!QDir().mkdir(stagingRoot_) && !QFileInfo(stagingRoot_).isDir()) return false;
        stagingLock_ = QVEFolderLock::tryExclusive(stagingRoot_);
    }
    // The loop tests before it locks, so the lock taken in the third round is tested here.
    return stagingLock_.holds(stagingRoot_);
}

QStringList QVEDesktopAssetManager::removeAbandonedStaging(const QString& package) {
    const QFileInfo info(QDir::cleanPath(package));
    // Escaping makes dots and brackets in the name literal. For Tale it matches .Tale.unsaved-0a
    // but not .Tale2.unsaved-0a, so the staging of other projects in the same place is left alone.
    const QRegularExpression pattern(
        QStringLiteral("^\\.%1\\.unsaved-[0-9a-f]+$").arg(QRegularExpression::escape(info.fileName())));
    QStringList removed;
    QStringList places{info.path()};
    if (QDir::cleanPath(QDir::tempPath()) != QDir::cleanPath(info.path())) places << QDir::tempPath();
    for (const QString& place : places)
        for (const QString& name : QDir(place).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!pattern.match(name).hasMatch()) continue;
            const QString folder = place + QLatin1Char('/') + name;
            // A running editor holds its own; only those nobody holds are left over.
            const QVEFolderLock lock = QVEFolderLock::tryExclusive(folder);
            if (!lock.holds(folder)) continue;
            // The lock object lives to the end of this pass, so it still exists while the folder
            // is deleted.
            QDir(folder).removeRecursively();
            removed << folder;
        }
    return removed;
}

// Collects the models to save into the transaction without committing it. The two results are kept
// in members because finishModels must give each store its own; the caller gets them merged.
QVEModelManager::SaveResult QVEDesktopAssetManager::stageModels(const QUrl& package, QObject* windowForSheet,
                                                                QVEPackageTransaction& transaction) {
    const QString root = QDir::cleanPath(package.toLocalFile());
    stagedScenes_ =
        scenesManager_->saveModels(std::nullopt, QUrl::fromLocalFile(root + QLatin1Char('/') + ScenesFolderName),
                                   windowForSheet, root, &transaction);
    stagedLinked_ = linkedObjectsManager_->saveModels(
        std::nullopt,
        QUrl::fromLocalFile(root + QLatin1Char('/') + AssetsFolderName + QLatin1Char('/') + LinkedObjectsFolderName),
        windowForSheet, root, &transaction);
    QVEModelManager::SaveResult result = stagedScenes_;
    result.failures << stagedLinked_.failures;
    result.unansweredConflicts += stagedLinked_.unansweredConflicts;
    result.staged << stagedLinked_.staged;
    result.written = int(result.staged.size());
    return result;
}

// Call it once the transaction has committed. Clearing the results means a second call passes on
// empty ones instead of the old save's.
void QVEDesktopAssetManager::finishModels() {
    scenesManager_->finishSave(stagedScenes_);
    linkedObjectsManager_->finishSave(stagedLinked_);
    stagedScenes_ = {};
    stagedLinked_ = {};
}

// Saves scenes and linked objects alone; waiting imports stay staged, since stageAssets is not
// called. Failures stop it before the commit, but unanswered conflicts do not: they are returned
// in the result for the caller to handle.
QVEModelManager::SaveResult QVEDesktopAssetManager::writeToURL(const QUrl& package, QObject* windowForSheet) {
    QVEPackageTransaction transaction(package.toLocalFile());
    QVEModelManager::SaveResult result = stageModels(package, windowForSheet, transaction);
    if (!result.failures.isEmpty()) return result;
    if (auto error = transaction.commit()) {
        result.failures << error;
        return result;
    }
    finishModels();
    return result;
}

QStringList QVEDesktopAssetManager::awaitingAnswerIDs() const {
    return scenesManager_->awaitingAnswerIDs() + linkedObjectsManager_->awaitingAnswerIDs();
}

void QVEDesktopAssetManager::setAnswerObserver(const QVEModelManager::AnswerObserver& observer) {
    scenesManager_->setAnswerObserver(observer);
    linkedObjectsManager_->setAnswerObserver(observer);
}

// Copies the project's folders as they are in the package, so waiting imports are not included.
// Without a project there is nothing to copy, which counts as success. The first error ends it,
// and folders copied before it stay at the destination.
bool QVEDesktopAssetManager::copyToURL(const QUrl& package, foundation::Error* error) {
    if (projectLocation_.isEmpty()) return true;
    const QString source = QDir::cleanPath(projectLocation_.toLocalFile());
    const QString destination = QDir::cleanPath(package.toLocalFile());
    const QString assets = AssetsFolderName + QLatin1Char('/');
    const QStringList folders = {ScenesFolderName,
                                 assets + LinkedObjectsFolderName,
                                 assets + ImagesFolderName,
                                 assets + VideosFolderName,
                                 assets + MusicFolderName,
                                 assets + SoundEffectFolderName,
                                 assets + DialogueFolderName,
                                 assets + SceneSelectThumbnailsFolderName,
                                 assets + UIElementsFolderName,
                                 assets + AppIconsFolderName};
    for (const QString& relative : folders) {
        const QString from = source + QLatin1Char('/') + relative;
        const QString to = destination + QLatin1Char('/') + relative;
        const QFileInfo info(from);
        // A folder missing at the source is skipped, and one of the same name at the destination
        // then stays.
        if (!info.isDir() || info.isSymLink() || !QVEPathIsInside(source, from)) continue;
        // Removed first so the copy replaces the folder; copying over it could leave files the
        // source no longer has.
        foundation::Error failure = QVERemoveItem(destination, to);
        if (!failure) failure = QVEMakeFolder(QFileInfo(to).path());
        if (!failure) failure = QVECopyFolder(from, to);
        if (failure) {
            if (error) *error = failure;
            return false;
        }
    }
    return true;
}

void QVEDesktopAssetManager::setInUseModelID(const QString& identifier) {
    inUseModelID_ = identifier;
    linkedObjectsManager_->setInUseID(identifier);
    scenesManager_->setInUseID(identifier);
}

void QVEDesktopAssetManager::addScene(const QFNSceneModelRef& scene) { scenesManager_->cacheModel(scene); }
// The caller must go on with the returned model, which may be a copy. Null comes back for null
// input, a failed copy or a model that is neither scene nor layer.
QFNModelRef QVEDesktopAssetManager::importModel(const QFNModelRef& model) {
    if (!model) return nullptr;
    QFNModelRef added = model;
    const auto taken = [this](const QString& id) {
        // Both stores are asked because anyModelForID and storeHolding look through both by
        // identifier alone. One that waits for removal counts as taken too.
        return scenesManager_->modelExists(id) || linkedObjectsManager_->modelExists(id) ||
               scenesManager_->pendingRemovals().contains(id) || linkedObjectsManager_->pendingRemovals().contains(id);
    };
    // An identifier of the wrong form is not kept either; the copy is added in place of the
    // original.
    if (taken(model->documentID()) || !QVEIsDocumentIdentifier(model->documentID())) added = model->copy();
    if (!added) return nullptr;
    if (auto scene = std::dynamic_pointer_cast<QFNSceneModel>(added))
        addScene(scene);
    else if (auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(added))
        addLinkedObject(layer);
    else
        return nullptr;
    return added;
}

void QVEDesktopAssetManager::removeScene(const QFNSceneModelRef& scene) { scenesManager_->removeModel(scene); }

QFNSceneModelRef QVEDesktopAssetManager::sceneForID(const QString& identifier) {
    return std::dynamic_pointer_cast<QFNSceneModel>(scenesManager_->loadModel(identifier));
}

void QVEDesktopAssetManager::requestScenesWithUpdateCompletion(ScenesCompletion completion) {
    if (!completion) return;
    scenesManager_->requestModels([completion](const QList<QFNModelRef>& models, bool updated) {
        completion(modelsOf<QFNSceneModel>(models), updated);
    });
}

QUrl QVEDesktopAssetManager::sceneURL(const QFNSceneModelRef& scene) const { return scenesManager_->modelURL(scene); }

QList<QFNSceneModelRef> QVEDesktopAssetManager::localScenes() const {
    return modelsOf<QFNSceneModel>(scenesManager_->allModels());
}

QStringList QVEDesktopAssetManager::sceneIDs() const { return scenesManager_->storedModelIDs(); }

void QVEDesktopAssetManager::addLinkedObject(const QFNSceneLayerModelRef& layer) {
    linkedObjectsManager_->cacheModel(layer);
}

bool QVEDesktopAssetManager::linkedObjectExistsForID(const QString& identifier) {
    return linkedObjectsManager_->modelExists(identifier);
}

QFNSceneLayerModelRef QVEDesktopAssetManager::linkedObjectForID(const QString& identifier) {
    return std::dynamic_pointer_cast<QFNSceneLayerModel>(linkedObjectsManager_->loadModel(identifier));
}

QUrl QVEDesktopAssetManager::linkedObjectURL(const QFNSceneLayerModelRef& layer) const {
    return linkedObjectsManager_->modelURL(layer);
}

void QVEDesktopAssetManager::removeLinkedObjectForID(const QString& identifier) {
    if (auto model = linkedObjectsManager_->loadModel(identifier)) linkedObjectsManager_->removeModel(model);
}

void QVEDesktopAssetManager::requestLinkedObjectsWithUpdateCompletion(LinkedObjectsCompletion completion) {
    if (!completion) return;
    linkedObjectsManager_->requestModels([completion](const QList<QFNModelRef>& models, bool updated) {
        completion(modelsOf<QFNSceneLayerModel>(models), updated);
    });
}

int QVEDesktopAssetManager::numberOfLinkedObjects() const {
    return int(linkedObjectsManager_->storedModelIDs().size());
}

QFNModelRef QVEDesktopAssetManager::anyModelForID(const QString& identifier) {
    // Scenes come first, so an identifier present in both stores gives the scene; storeHolding
    // uses the same order.
    if (auto scene = scenesManager_->loadModel(identifier)) return scene;
    return linkedObjectsManager_->loadModel(identifier);
}

// A model of another class, or null, is ignored: both casts then give null.
void QVEDesktopAssetManager::didChangeModel(const QFNModelRef& model) {
    if (std::dynamic_pointer_cast<QFNSceneLayerModel>(model))
        linkedObjectsManager_->markModified(model);
    else if (std::dynamic_pointer_cast<QFNSceneModel>(model))
        scenesManager_->markModified(model);
}

// Null when neither store knows the identifier; callers here turn that into false, an empty URL or
// no action. The manager keeps ownership, so the pointer must not be deleted.
QVEModelManager* QVEDesktopAssetManager::storeHolding(const QString& identifier) const {
    if (scenesManager_->modelExists(identifier)) return scenesManager_.get();
    if (linkedObjectsManager_->modelExists(identifier)) return linkedObjectsManager_.get();
    return nullptr;
}

bool QVEDesktopAssetManager::isModelModifiedForID(const QString& identifier) {
    QVEModelManager* store = storeHolding(identifier);
    return store && store->isModelModified(identifier);
}

void QVEDesktopAssetManager::updateThumbnail(const QImage& image, const QString& identifier) {
    if (QVEModelManager* store = storeHolding(identifier))
        store->writeThumbnail(image, identifier, store == linkedObjectsManager_.get());
}

QUrl QVEDesktopAssetManager::thumbnailURLForModelID(const QString& identifier) {
    QVEModelManager* store = storeHolding(identifier);
    return store ? store->thumbnailURL(identifier) : QUrl();
}

bool QVEDesktopAssetManager::thumbnailExistsForModelID(const QString& identifier) {
    return !thumbnailURLForModelID(identifier).isEmpty();
}

QImage QVEDesktopAssetManager::thumbnailForModelID(const QString& identifier) {
    return QVEImageAssetFileManager::readImage(thumbnailURLForModelID(identifier));
}

std::shared_ptr<QFNTexture>
QVEDesktopAssetManager::textureWithImageNamed(const QString& name, quint64 deviceSpecification, double scale) const {
    const auto device = QVEDeviceTypeForSpecification(deviceSpecification, scale);
    if (!device) return nullptr;
    QImage image = imagesManager_->image(name, *device);
    if (image.isNull()) image = imagesManager_->image(name, QVEFallbackDeviceType(*device));
    if (image.isNull()) return nullptr;
    // One point per pixel.
    image.setDevicePixelRatio(1.0);
    return QFNTexture::textureWithImage(image);
}

QUrl QVEDesktopAssetManager::imageURLForID(const QString& identifier, quint64 deviceSpecification, double scale) const {
    const auto device = QVEDeviceTypeForSpecification(deviceSpecification, scale);
    if (!device) return {};
    const QUrl url = imagesManager_->imageURL(identifier, *device);
    return url.isEmpty() ? getUIElementURLForAssetID(identifier, *device) : url;
}

QUrl QVEDesktopAssetManager::videoURLForID(const QString& identifier) const {
    return videosManager_->assetURLForID(identifier);
}

// Looks among linked objects alone; modelURLForID and anyModelForID take scenes into account too.
QFNModelRef QVEDesktopAssetManager::modelForID(const QString& identifier) const {
    return linkedObjectsManager_->loadModel(identifier);
}

QUrl QVEDesktopAssetManager::modelURLForID(const QString& identifier) const {
    if (auto scene = scenesManager_->loadModel(identifier)) return scenesManager_->modelURL(scene);
    if (auto layer = linkedObjectsManager_->loadModel(identifier)) return linkedObjectsManager_->modelURL(layer);
    return {};
}

QUrl QVEDesktopAssetManager::audioURLForID(const QString& identifier) const {
    // The first store that knows the identifier settles the answer. assetExistsForID also counts
    // an indexed asset whose file is gone, so the URL may still be empty.
    for (const auto& store : {dialogueManager_, soundEffectManager_, musicManager_})
        if (store->assetExistsForID(identifier)) return store->assetURLForID(identifier);
    return {};
}

// Takes an identifier in spite of its name. A linking type without a case of its own is treated as
// an image.
bool QVEDesktopAssetManager::assetExistsForName(const QString& identifier, quint64 linkingType) {
    switch (linkingType) {
    case QFNLinkedTypeNone:
        return false;
    case QFNLinkedTypeModel:
        return linkedObjectsManager_->modelExists(identifier);
    case QFNLinkedTypeAudio:
        return dialogueManager_->assetExistsForID(identifier) || soundEffectManager_->assetExistsForID(identifier) ||
               musicManager_->assetExistsForID(identifier);
    case QFNLinkedTypeVideo:
        return videosManager_->assetExistsForID(identifier);
    default:
        return imagesManager_->imageExistsForID(identifier);
    }
}

QString QVEDesktopAssetManager::addImageAtURL(const QUrl& url) { return imagesManager_->addImage(url); }

QString QVEDesktopAssetManager::addImageAtURL(const QUrl& url, const QString& name) {
    return imagesManager_->addImage(url, name);
}

QImage QVEDesktopAssetManager::getImageForAssetID(const QString& identifier, int deviceType) const {
    return imagesManager_->image(identifier, deviceType);
}

bool QVEDesktopAssetManager::imageExistsForID(const QString& identifier) const {
    return imagesManager_->imageExistsForID(identifier);
}

// The name is resolved through the index, so an image not entered there yet is not found even if
// its file exists; the picture for that device must be there too.
bool QVEDesktopAssetManager::imageExistsForName(const QString& name, int deviceType) const {
    const QString identifier = imagesManager_->assetIDForName(name);
    return !identifier.isEmpty() && !imagesManager_->imageURL(identifier, deviceType).isEmpty();
}

std::optional<QDateTime> QVEDesktopAssetManager::modificationDateForAssetID(const QString& identifier,
                                                                            int deviceType) const {
    return imagesManager_->imageModificationDate(identifier, deviceType);
}

QUrl QVEDesktopAssetManager::urlForImageID(const QString& identifier, int deviceType, bool canUseFallbackImage) const {
    const QUrl url = imagesManager_->imageURL(identifier, deviceType);
    if (!url.isEmpty() || !canUseFallbackImage) return url;
    const auto device = QVEDesktopAssetManagerDeviceType(deviceType);
    const auto fallback = QVEFallbackDeviceType(device);
    // The iPads have no stand-in of their own.
    if (fallback == device) return {};
    return imagesManager_->imageURL(identifier, fallback);
}

void QVEDesktopAssetManager::requestImageInfoWithUpdateCompletion(InfosCompletion completion) {
    requestInfos(*imagesManager_, completion);
}

int QVEDesktopAssetManager::numberOfImages() const { return imagesManager_->numberOfAssets(); }

void QVEDesktopAssetManager::requestVideoInfoWithUpdateCompletion(InfosCompletion completion) {
    requestInfos(*videosManager_, completion);
}

void QVEDesktopAssetManager::requestMusicInfoWithUpdateCompletion(InfosCompletion completion) {
    requestInfos(*musicManager_, completion);
}

void QVEDesktopAssetManager::requestSoundEffectInfoWithUpdateCompletion(InfosCompletion completion) {
    requestInfos(*soundEffectManager_, completion);
}

void QVEDesktopAssetManager::requestDialogueInfoWithUpdateCompletion(InfosCompletion completion) {
    requestInfos(*dialogueManager_, completion);
}

void QVEDesktopAssetManager::addSceneSelectImageFromURL(const QUrl& url, const QString& sceneID) {
    sceneSelectThumbnailManager_->addImage(url, QString(), sceneID);
}

QImage QVEDesktopAssetManager::sceneSelectImageForSceneID(const QString& sceneID) const {
    // The import files the picture under the device its name suggests ("thumb@2x.png" is
    // the Retina iPad's), and packages hold such files already: a scene has one picker
    // picture, so any device's file is it, the plain iPad's first.
    for (int device : {QVEDesktopAssetManagerDeviceTypeIPadNonRetina, QVEDesktopAssetManagerDeviceTypeIPadRetina,
                       QVEDesktopAssetManagerDeviceTypeIPhone, QVEDesktopAssetManagerDeviceTypeTV}) {
        const QImage image =
            QVEImageAssetFileManager::readImage(sceneSelectThumbnailManager_->imageURL(sceneID, device));
        if (!image.isNull()) return image;
    }
    return {};
}

void QVEDesktopAssetManager::removeSceneSelectImageForSceneID(const QString& sceneID) {
    sceneSelectThumbnailManager_->removeImage(sceneID);
}

// completion may be called more than once: a first answer comes from what is known now, a later
// one after the scan. A null text stands for no name found. A linking type without a case gets no
// call unless one of the early tests has answered.
void QVEDesktopAssetManager::requestNameFromID(const QString& identifier, quint64 linkingType,
                                               NameCompletion completion) {
    if (!completion) return;
    if (identifier.isNull()) {
        completion(QString());
        return;
    }
    // A file name stands for itself: "cover.png" has the suffix png, an image type, and is given
    // back as the name without asking a store.
    const QString type = foundation::UniformTypes::typeForExtension(QFileInfo(identifier).suffix());
    if (!type.isEmpty() && (foundation::UniformTypes::conformsTo(type, foundation::uti::Image) ||
                            foundation::UniformTypes::conformsTo(type, QStringLiteral("com.quillon.content")))) {
        completion(identifier);
        return;
    }
    // The callbacks capture self without using it, which keeps the manager and its stores alive
    // until the answer has come.
    auto self = shared_from_this();
    // Rule A: a found name always; none only once the listing has news.
    auto ruleA = [completion](const QString& name, bool updated) {
        // The asset stores mark their immediate answer as updated. An image not in the index yet
        // thus gives null at once, then its name when the scan has read it.
        if (!name.isNull() || updated) completion(name);
    };
    auto nameIn = [identifier](const QList<QFNElementMetaDataRef>& infos) {
        for (const auto& info : infos)
            if (info && info->documentID() == identifier) return info->displayName();
        return QString();
    };
    switch (linkingType) {
    case QFNLinkedTypeNone:
        completion(identifier);
        return;
    case QFNLinkedTypeModel:
        linkedObjectsManager_->requestModels([self, identifier, ruleA](const QList<QFNModelRef>& models, bool updated) {
            QString name;
            for (const QFNModelRef& model : models)
                if (model && model->documentID() == identifier)
                    name = model->name().isNull() ? QStringLiteral("") : model->name();
            ruleA(name, updated);
        });
        return;
    case QFNLinkedTypeImage:
    case QFNLinkedTypeVideo: {
        QVEAssetFileManager& store =
            linkingType == QFNLinkedTypeImage ? static_cast<QVEAssetFileManager&>(*imagesManager_) : *videosManager_;
        store.requestAssetInfos([self, ruleA, nameIn](const QList<QFNElementMetaDataRef>& infos, bool updated) {
            ruleA(nameIn(infos), updated);
        });
        return;
    }
    case QFNLinkedTypeAudio:
        for (const auto& store : {dialogueManager_, musicManager_, soundEffectManager_})
            store->requestAssetInfos([self, completion, nameIn](const QList<QFNElementMetaDataRef>& infos, bool) {
                const QString name = nameIn(infos);
                if (!name.isNull()) completion(name);
            });
        completion(QString());
        return;
    default:
        return;
    }
}

QImage QVEDesktopAssetManager::getUIElementForAssetType(int elementType, int deviceType) const {
    const QFNElementMetaDataRef element = QVEUIElementInfoForType(elementType);
    if (!element) return {};
    return QVEImageAssetFileManager::readImage(uiElementManager_->imageURL(element->documentID(), deviceType));
}

QString QVEDesktopAssetManager::addUIElementImage(const QUrl& url, int elementType, int deviceType,
                                                  bool deviceFromName) {
    const QFNElementMetaDataRef element = QVEUIElementInfoForType(elementType);
    if (!element) return {};
    // The element's own name and identifier are used, not the file's, so a new picture goes to the
    // same asset. With deviceFromName no device is passed, and the image store is left to choose
    // it.
    return uiElementManager_->addImage(url, element->displayName(), element->documentID(),
                                       deviceFromName ? std::nullopt : std::optional<int>(deviceType));
}

QImage QVEDesktopAssetManager::getUIElementForAssetID(const QString& identifier, int deviceType) const {
    // An element's name is no thumbnail identifier: asking that store would report it as damage.
    const bool thumbnail = sceneSelectThumbnailManager_->isAssetIdentifier(identifier) &&
                           sceneSelectThumbnailManager_->imageExistsForID(identifier);
    const QVEImageAssetFileManagerRef& store = thumbnail ? sceneSelectThumbnailManager_ : uiElementManager_;
    return store->image(identifier, deviceType);
}

QUrl QVEDesktopAssetManager::getUIElementURLForAssetID(const QString& identifier, int deviceType) const {
    // The editor's own button names are no store identifiers: asking the store for one
    // would report the project as holding something wrong.
    if (uiElementManager_->isAssetIdentifier(identifier)) {
        const QUrl stored = uiElementManager_->imageURL(identifier, deviceType);
        if (!stored.isEmpty()) return stored;
    }
    const QString base = identifier + QVEEditorImageSuffixForDevice(deviceType);
    // base is built from the identifier, so it must be a plain file name: one with a folder part
    // could lead out of the editor's images.
    if (editorImagesFolder_.isEmpty() || !foundation::Bundle::isPlainFileName(base)) return {};
    // Tries base with the formats Qt can read, in the order Qt lists them, and takes the first
    // file found.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString path = QDir(editorImagesFolder_).filePath(base + QLatin1Char('.') + QString::fromLatin1(format));
        if (QFileInfo(path).isFile()) return QUrl::fromLocalFile(path);
    }
    return {};
}

// Counts the built-in elements with a picture for the non-Retina iPad, whether the project's or
// the editor's.
int QVEDesktopAssetManager::numberOfUIElements() const {
    int count = 0;
    for (const QFNElementMetaDataRef& element : QVEBuiltInUIElements())
        if (!getUIElementURLForAssetID(element->documentID(), QVEDesktopAssetManagerDeviceTypeIPadNonRetina).isEmpty())
            ++count;
    return count;
}

void QVEDesktopAssetManager::requestUIElementsInfoWithUpdateCompletion(InfosCompletion completion) {
    if (!completion) return;
    std::weak_ptr<QVEDesktopAssetManager> weak = shared_from_this();
    // The listing may end after the manager is gone, so the pointer is weak, unlike in
    // requestNameFromID; completion is then not called. Nor is it called for an answer without
    // news.
    scenesManager_->requestModels([weak, completion](const QList<QFNModelRef>&, bool updated) {
        auto self = weak.lock();
        if (!self || !updated) return;
        QList<QFNElementMetaDataRef> list;
        QStringList ids(self->sceneSelectIDs_.cbegin(), self->sceneSelectIDs_.cend());
        // Sorted so the order does not depend on how sceneSelectIDs_ is walked.
        ids.sort();
        for (const QString& id : ids) {
            const QFNModelRef scene = self->scenesManager_->loadModel(id);
            // A scene called Harbor is listed as "Harbor Thumbnail"; one that does not load or has
            // no name is left out.
            if (scene && !scene->name().isEmpty())
                list << std::make_shared<QFNElementMetaData>(id, scene->name() + QStringLiteral(" Thumbnail"));
        }
        list << QVEBuiltInUIElements();
        completion(list, true);
    });
}

// The folder to read icons from: the staged one when an icon change waits, else the package's. The
// path may name a folder that does not exist, so callers here test isDir; empty means no project
// or a place that is refused.
QString QVEDesktopAssetManager::appIconsFolder() const {
    if (projectLocation_.isEmpty()) return {};
    if (iconsStaged_) return stagingRoot_ + QLatin1Char('/') + appIconsRelativePath();
    const QString root = QDir::cleanPath(projectLocation_.toLocalFile());
    const QString folder = root + QLatin1Char('/') + appIconsRelativePath();
    if (QFileInfo(folder).isSymLink()) {
        QVEReportProjectProblem(root, QStringLiteral("folder %1").arg(folder),
                                QStringLiteral("\"%1\" is a link; its icons were not read, and the next icon change "
                                               "saves a folder of the project's own in its place.")
                                    .arg(folder));
        return {};
    }
    if (!QVEFolderIsInside(root, QFileInfo(folder).path())) return {};
    return folder;
}

// The first call copies the package's icons into the staging root and later calls reuse that
// folder until the save. Empty means no project, no hold on the root, an assets folder that is
// refused, or a failed copy.
QString QVEDesktopAssetManager::appIconsWriteFolder() {
    if (projectLocation_.isEmpty() || stagingRoot_.isEmpty()) return {};
    const QString staged = stagingRoot_ + QLatin1Char('/') + appIconsRelativePath();
    if (iconsStaged_) return staged;
    if (!holdStagingRoot()) return {};
    const QString root = QDir::cleanPath(projectLocation_.toLocalFile());
    if (!QVEFolderIsInside(root, root + QLatin1Char('/') + AssetsFolderName)) return {};
    // Whatever an earlier round left there must not mix with the fresh copy.
    QDir(staged).removeRecursively();
    // The package's icons come along, so the staged folder is the whole set.
    const QString current = appIconsFolder();
    foundation::Error error = QVEMakeFolder(QFileInfo(staged).path());
    if (!error)
        error = !current.isEmpty() && QFileInfo(current).isDir() ? QVECopyWholeFolder(current, staged)
                                                                 : QVEMakeFolder(staged);
    if (error) {
        QDir(staged).removeRecursively();
        return {};
    }
    // Set after the copy: appIconsFolder returns the staged folder as soon as this is true, and
    // would then have named the copy's own target as its source.
    iconsStaged_ = true;
    return staged;
}

bool QVEDesktopAssetManager::copyAppIconsToURL(const QUrl& destination, foundation::Error* error) const {
    const QString folder = appIconsFolder();
    // No icons counts as success and leaves the destination untouched.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;
    const QString target = QDir::cleanPath(destination.toLocalFile());
    foundation::Error failure;
    // exists follows a link and is false for one whose target is gone, so isSymLink is asked too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        failure = QVERemoveItem(QFileInfo(target).path(), target);
    if (!failure) failure = QVECopyFolder(folder, target);
    if (failure && error) *error = failure;
    return !failure;
}
