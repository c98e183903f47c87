/*
 * Keeps an index of assets in step with their folders and takes imports in. Paths for reading come
 * from readFolder and paths for writing from writeFolder, which choose between the package and a
 * staging folder by the sets staged_ and removed_ under stagingLock_. An import changes the files
 * first and the index last, while requestAssetInfos scans in the background and merges on the main
 * thread. For a save, stageInto fills the transaction and finishStaging follows the commit.
 */
#include <platform/foundation/dispatch.h>
#include <platform/foundation/files.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <editor/project/QVEAssetFileManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// A "Config.json" is a few bytes; anything much larger is no asset description.
constexpr qint64 kMaxConfigBytes = 1 << 20;

} // namespace

QVEAssetFileManager::QVEAssetFileManager(const QStringList& fixedIdentifiers) : fixedIdentifiers_(fixedIdentifiers) {}

QVEAssetFileManager::~QVEAssetFileManager() = default;

void QVEAssetFileManager::setManagingDirectory(const QUrl& folder, const QString& package) {
    binding_.bind(folder, package);
}
QUrl QVEAssetFileManager::managingDirectory() const { return binding_.folder(); }
QString QVEAssetFileManager::folderPath() const { return binding_.folderPath(); }
QString QVEAssetFileManager::packagePath() const { return binding_.packagePath(); }

// With "Back Button" among the fixed names that text passes here, while a store made without fixed
// names accepts document identifiers alone.
bool QVEAssetFileManager::isAssetIdentifier(const QString& identifier) const {
    return QVEIsDocumentIdentifier(identifier) || fixedIdentifiers_.contains(identifier);
}

QString QVEAssetFileManager::assetFolder(const QString& identifier) const {
    return binding_.itemFolder(identifier, isAssetIdentifier(identifier), QStringLiteral("asset"));
}

QString QVEAssetFileManager::readFolder(const QString& identifier) const {
    const QString folder = assetFolder(identifier);
    if (folder.isEmpty()) return {};
    std::lock_guard lock(stagingLock_);
    if (staging_.isEmpty()) return folder;
    // An identifier stands in staged_ or in removed_, not in both; in neither, the package's
    // folder is the current one.
    if (removed_.contains(identifier)) return {};
    if (staged_.contains(identifier)) return staging_ + QLatin1Char('/') + identifier;
    return folder;
}

// The caller gets a folder it may change: with staging, a copy of the asset made on the first call
// and reused later. Empty means refused, and nothing is then recorded in staged_.
QString QVEAssetFileManager::writeFolder(const QString& identifier) {
    const QString folder = assetFolder(identifier);
    if (folder.isEmpty()) return {};
    std::lock_guard lock(stagingLock_);
    if (staging_.isEmpty()) return folder;
    const QString staged = staging_ + QLatin1Char('/') + identifier;
    if (staged_.contains(identifier)) return staged;
    // What the save could never put into the package (its folder blocked, or not writable)
    // is refused now rather than reported as imported.
    QString existing = folderPath();
    // Climbs to the nearest place that exists, stopping at a root, whose parent is itself. For a
    // project not saved yet, /work/New/Assets/Images may lead up to /work, and that must then be a
    // writable folder.
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QFileInfo place(existing);
    if (!place.isDir() || !place.isWritable()) return {};
    // The hold comes first because it makes the root that staging_ lies in. QVEMakeFolder gives an
    // error, so true means failure here.
    if ((holdStaging_ && !holdStaging_()) || QVEMakeFolder(staging_)) return {};
    const QFileInfo info(folder);
    // The package's files of the asset come along, so the staged folder is the whole asset.
    if (!removed_.contains(identifier) && info.isDir() && !info.isSymLink()) {
        if (QVECopyWholeFolder(folder, staged)) {
            QDir(staged).removeRecursively();
            return {};
        }
    } else if (QVEMakeFolder(staged)) {
        return {};
    }
    // Recorded once the folder is complete, so a failed copy leaves both sets as they were. Taking
    // the identifier out of removed_ keeps the save from asking for a copy and a removal of the
    // same folder.
    removed_.remove(identifier);
    staged_.insert(identifier);
    return staged;
}

bool QVEAssetFileManager::isStaging() const {
    std::lock_guard lock(stagingLock_);
    return !staging_.isEmpty();
}

void QVEAssetFileManager::removeStaged(const QString& identifier) {
    std::lock_guard lock(stagingLock_);
    if (staged_.remove(identifier)) QDir(staging_ + QLatin1Char('/') + identifier).removeRecursively();
    // Noted even when a staged copy was just deleted, since the package may hold an older folder
    // of the same asset for the save to remove.
    removed_.insert(identifier);
}

// Unlike removeStaged this leaves removed_ alone, so an import that failed adds no removal to the
// save.
void QVEAssetFileManager::forgetStaged(const QString& identifier) {
    std::lock_guard lock(stagingLock_);
    if (staged_.remove(identifier)) QDir(staging_ + QLatin1Char('/') + identifier).removeRecursively();
}

// writeFolder calls hold while stagingLock_ is held, so hold must not call back into this store:
// the mutex is not recursive.
void QVEAssetFileManager::setStagingDirectory(const QString& folder, std::function<bool()> hold) {
    std::lock_guard lock(stagingLock_);
    staging_ = folder;
    holdStaging_ = std::move(hold);
}

bool QVEAssetFileManager::hasStagedChanges() const {
    std::lock_guard lock(stagingLock_);
    return !staged_.isEmpty() || !removed_.isEmpty();
}

foundation::Error QVEAssetFileManager::stageInto(QVEPackageTransaction& transaction,
                                                 const QString& destinationFolder) const {
    // An error ends the loop with earlier copies already added, so the caller must drop the
    // transaction rather than commit it.
    std::lock_guard lock(stagingLock_);
    for (const QString& identifier : staged_)
        if (auto error = transaction.addCopy(staging_ + QLatin1Char('/') + identifier,
                                             destinationFolder + QLatin1Char('/') + identifier))
            return error;
    for (const QString& identifier : removed_)
        transaction.addRemoval(destinationFolder + QLatin1Char('/') + identifier);
    return {};
}

void QVEAssetFileManager::finishStaging() {
    std::lock_guard lock(stagingLock_);
    for (const QString& identifier : staged_) QDir(staging_ + QLatin1Char('/') + identifier).removeRecursively();
    // withdrawn_ and the folders it names stay, so restoreAsset can still bring such an asset back
    // after this save.
    staged_.clear();
    removed_.clear();
}

QUrl QVEAssetFileManager::assetURLForID(const QString& identifier, const QString& extension) const {
    const QString folder = readFolder(identifier);
    if (folder.isEmpty()) return {};
    const QString base = folder + QLatin1Char('/') + ContentFilename + QLatin1Char('.');
    if (!extension.isEmpty()) return QUrl::fromLocalFile(base + extension);
    // The content keeps the letter case it came with ("Content.WAV"): matched without case.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The order of allowedExtensions decides between several content files, and for one extension
    // the exact spelling wins over a case variant. Links are passed over in both tests.
    for (const QString& allowed : allowedExtensions()) {
        const QString wanted = ContentFilename + QLatin1Char('.') + allowed;
        if (QFileInfo(base + allowed).isFile() && !QFileInfo(base + allowed).isSymLink())
            return QUrl::fromLocalFile(base + allowed);
        for (const QString& name : names)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0 &&
                !QFileInfo(folder + QLatin1Char('/') + name).isSymLink())
                return QUrl::fromLocalFile(folder + QLatin1Char('/') + name);
    }
    return {};
}

// The index counts even when the content file is missing, and a file on disk counts before a
// listing has found it.
bool QVEAssetFileManager::assetExistsForID(const QString& identifier) const {
    return byID_.contains(identifier) || !assetURLForID(identifier).isEmpty();
}

QFNElementMetaDataRef QVEAssetFileManager::assetInfoForID(const QString& identifier) const {
    return byID_.value(identifier);
}

QString QVEAssetFileManager::assetIDForName(const QString& name) const {
    const auto record = byName_.value(name);
    return record ? record->documentID() : QString();
}

QList<QFNElementMetaDataRef> QVEAssetFileManager::assetInfos() const { return byID_.values(); }

void QVEAssetFileManager::enter(const QFNElementMetaDataRef& record, const QString& nameKey) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    byID_.insert(record->documentID(), record);
    // A shared display name belongs to the record entered last: after two assets named "door.wav"
    // the name finds the second, while byID_ keeps both.
    byName_.insert(nameKey, record);
}

void QVEAssetFileManager::drop(const QString& identifier) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    // take gives null for an unknown identifier, so dropping twice does no harm.
    const auto record = byID_.take(identifier);
    if (!record) return;
    const QString name = record->displayName();
    // Only when the name still points at this record: another asset may share the name.
    if (byName_.value(name) == record) byName_.remove(name);
}

void QVEAssetFileManager::requestAssetInfos(InfosCompletion completion) {
    const QString folder = folderPath();
    if (!completion || folder.isEmpty()) return;
    auto self = shared_from_this();
    QString staging;
    QSet<QString> staged, removed;
    {
        // The scan works on copies, so imports need not wait for its disk access.
        std::lock_guard lock(stagingLock_);
        staging = staging_;
        staged = staged_;
        removed = removed_;
    }
    QVEScanStarted();
    foundation::DispatchQueue::global(foundation::DispatchQueue::Priority::Background)
        .async([self, folder, completion, staging, staged, removed]() mutable {
            QList<QFNElementMetaDataRef> loaded;
            QStringList names;
            if (QVEPathIsInside(self->packagePath(), folder) && QFileInfo(folder).isDir()) {
                names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
            }
            // What waits to be saved counts as there; what was removed does not.
            names.removeIf([&](const QString& name) { return removed.contains(name) || staged.contains(name); });
            for (const QString& name : staged)
                if (!removed.contains(name)) names << name;
            for (const QString& name : names) {
                if (QVEScansStopping()) break;
                if (!self->isAssetIdentifier(name)) continue;
                const bool waiting = staged.contains(name);
                const QString config =
                    (waiting ? staging : folder) + QLatin1Char('/') + name + QLatin1Char('/') + ConfigFilename;
                // Staged folders lie outside the package, so the inside test applies to the
                // package's own files alone.
                if (!waiting && !QVEPathIsInside(self->packagePath(), config)) continue;
                const foundation::FileContents contents = foundation::readRegularFile(config, kMaxConfigBytes);
                // A config that cannot be read, is over 1048576 bytes or lacks a text name is
                // skipped, yet its folder stays in names: an asset already in the index is then
                // kept.
                if (!contents) continue;
                const QJsonDocument json = QJsonDocument::fromJson(contents.bytes);
                if (!json.isObject()) continue;
                const QJsonValue value = json.object().value(ConfigNameKey);
                if (!value.isString()) continue;
                loaded << std::make_shared<QFNElementMetaData>(name, value.toString());
            }
            // The program ends: nothing is handed on.
            if (!QVEScansStopping())
                foundation::dispatchAsyncMain([self, loaded, names, completion] {
                    // The index is touched here because enter and drop need the main thread; self
                    // is captured, so the store outlives the wait.
                    for (const auto& record : loaded) self->enter(record, record->displayName());
                    const QSet<QString> present(names.cbegin(), names.cend());
                    bool dropped = false;
                    // Gone: neither in the folder nor waiting to be saved (a new project's
                    // imports wait while its folder does not exist yet).
                    for (const QString& identifier : self->byID_.keys())
                        if (!present.contains(identifier)) {
                            // keys() returned a copy, so dropping during the loop is allowed.
                            self->drop(identifier);
                            dropped = true;
                        }
                    // updated is false when no record was read and none dropped.
                    completion(self->assetInfos(), !loaded.isEmpty() || dropped);
                });
            // The store may go with these holds; they go before the scan counts as ended.
            self.reset();
            completion = nullptr;
            QVEScanEnded();
        });
    completion(assetInfos(), true);
}

foundation::Error QVEAssetFileManager::writeConfigIfMissing(const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + ConfigFilename;
    // An existing config wins, so importing over an asset keeps the display name it has.
    if (QFileInfo::exists(path)) return {};
    QJsonObject object;
    object.insert(ConfigNameKey, name);
    return QVEWriteFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString QVEAssetFileManager::addAsset(const QUrl& source) {
    lastError_ = {};
    const QString identifier = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    const QString sourcePath = source.isLocalFile() ? source.toLocalFile() : QString();
    const QFileInfo sourceInfo(sourcePath);
    const QString folder = sourcePath.isEmpty() ? QString() : writeFolder(identifier);
    if (folder.isEmpty() || sourcePath.isEmpty()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorNoPlace,
              QStringLiteral("There is no place to add \"%1\".").arg(sourceInfo.fileName())});
        return {};
    }
    if (!sourceInfo.isFile()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorNotAFile,
              QStringLiteral("\"%1\" is no file that can be added.").arg(sourcePath)});
        return {};
    }
    if (auto error = QVEMakeFolder(folder)) {
        fail(error);
        return {};
    }
    const QString extension = sourceInfo.suffix();
    // "door.WAV" becomes Content.WAV, and a file without a suffix plain Content; the display name
    // stays the full source name.
    const QString content =
        folder + QLatin1Char('/') + ContentFilename + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    // Copy beside the place and rename, so no half-copied file is ever taken for the asset.
    const QString partial = content + QStringLiteral(".partial");
    QFile::remove(partial);
    // QVECopyFile gives an error, so the rename is tried only after a good copy. On failure
    // forgetStaged deletes a staged folder, while QVERemoveItem is for a folder written straight
    // into the package.
    if (QVECopyFile(sourcePath, partial) || !QFile::rename(partial, content)) {
        QFile::remove(partial);
        forgetStaged(identifier);
        QVERemoveItem(packagePath(), folder);
        fail({QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
              QStringLiteral("\"%1\" cannot be copied into the project.").arg(sourcePath)});
        return {};
    }
    if (auto error = writeConfigIfMissing(folder, sourceInfo.fileName())) {
        forgetStaged(identifier);
        QVERemoveItem(packagePath(), folder);
        fail(error);
        return {};
    }
    // The record enters the index last, after content and config are in place, so a failure above
    // leaves no entry behind.
    const auto record = std::make_shared<QFNElementMetaData>(identifier, sourceInfo.fileName());
    enter(record, record->displayName());
    return identifier;
}

QFNElementMetaDataRef QVEAssetFileManager::withdrawAsset(const QString& identifier) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    const QFNElementMetaDataRef record = byID_.value(identifier);
    // Needs a known record, a content file and staging: without a staging folder there would be no
    // place to keep the copy for an undo.
    if (!record || assetURLForID(identifier).isEmpty() || !isStaging()) return nullptr;
    // A whole copy waits beside the package, so an undo after the save still has it.
    if (writeFolder(identifier).isEmpty()) return nullptr;
    {
        std::lock_guard lock(stagingLock_);
        // Out of staged_ but with its folder left on disk: the save removes the package's folder,
        // and withdrawn_ remembers that the copy exists.
        staged_.remove(identifier);
        withdrawn_.insert(identifier);
        removed_.insert(identifier);
    }
    drop(identifier);
    return record;
}

void QVEAssetFileManager::restoreAsset(const QFNElementMetaDataRef& record) {
    if (!record) return;
    {
        std::lock_guard lock(stagingLock_);
        const QString identifier = record->documentID();
        // Acts on withdrawn assets alone, so a second restore of the same record changes nothing.
        // Moving the identifier back to staged_ makes the next save write the folder again,
        // whether or not a save came between.
        if (!withdrawn_.remove(identifier)) return;
        removed_.remove(identifier);
        staged_.insert(identifier);
    }
    enter(record, record->displayName());
}

void QVEAssetFileManager::removeAssetFolder(const QString& identifier) {
    const QString folder = assetFolder(identifier);
    if (folder.isEmpty()) return;
    if (isStaging())
        removeStaged(identifier);
    else
        QVERemoveItem(packagePath(), folder);
    drop(identifier);
}

void QVEAssetFileManager::removeAsset(const QString& identifier) {
    const QUrl content = assetURLForID(identifier);
    if (content.isEmpty()) return;
    if (isStaging())
        removeStaged(identifier);
    else
        QVERemoveItem(packagePath(), QFileInfo(content.toLocalFile()).path());
    drop(identifier);
}
