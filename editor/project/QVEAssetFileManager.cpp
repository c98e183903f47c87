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

bool QVEAssetFileManager::isAssetIdentifier(const QString& identifier) const {
    return QVEIsDocumentIdentifier(identifier) || fixedIdentifiers_.contains(identifier);
}

QString QVEAssetFileManager::assetFolder(const QString& identifier) const {
    return binding_.itemFolder(identifier, isAssetIdentifier(identifier), QStringLiteral("asset"));
}

QUrl QVEAssetFileManager::assetURLForID(const QString& identifier, const QString& extension) const {
    const QString folder = assetFolder(identifier);
    if (folder.isEmpty()) return {};
    const QString base = folder + QLatin1Char('/') + ContentFilename + QLatin1Char('.');
    if (!extension.isEmpty()) return QUrl::fromLocalFile(base + extension);
    for (const QString& allowed : allowedExtensions())
        if (QFileInfo(base + allowed).isFile()) return QUrl::fromLocalFile(base + allowed);
    return {};
}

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
    byID_.insert(record->documentID(), record);
    byName_.insert(nameKey, record);
}

void QVEAssetFileManager::drop(const QString& identifier) {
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
    QVEScanStarted();
    foundation::DispatchQueue::global(foundation::DispatchQueue::Priority::Background)
        .async([self, folder, completion] {
            QList<QFNElementMetaDataRef> loaded;
            QStringList names;
            bool listed = false;
            if (QVEPathIsInside(self->packagePath(), folder) && QFileInfo(folder).isDir()) {
                listed = true;
                names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
            }
            for (const QString& name : names) {
                if (!self->isAssetIdentifier(name)) continue;
                const QString config = folder + QLatin1Char('/') + name + QLatin1Char('/') + ConfigFilename;
                if (!QVEPathIsInside(self->packagePath(), config)) continue;
                const foundation::FileContents contents = foundation::readRegularFile(config, kMaxConfigBytes);
                if (!contents) continue;
                const QJsonDocument json = QJsonDocument::fromJson(contents.bytes);
                if (!json.isObject()) continue;
                const QJsonValue value = json.object().value(ConfigNameKey);
                if (!value.isString()) continue;
                loaded << std::make_shared<QFNElementMetaData>(name, value.toString());
            }
            foundation::dispatchAsyncMain([self, loaded, names, listed, completion] {
                for (const auto& record : loaded) self->enter(record, record->displayName());
                const QSet<QString> present(names.cbegin(), names.cend());
                bool dropped = false;
                for (const QString& identifier : self->byID_.keys())
                    if (!listed || !present.contains(identifier)) {
                        self->drop(identifier);
                        dropped = true;
                    }
                completion(self->assetInfos(), !loaded.isEmpty() || dropped);
            });
            QVEScanEnded();
        });
    completion(assetInfos(), true);
}

foundation::Error QVEAssetFileManager::writeConfigIfMissing(const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + ConfigFilename;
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
    const QString folder = assetFolder(identifier);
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
    const QString content =
        folder + QLatin1Char('/') + ContentFilename + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    // Copy beside the place and rename, so no half-copied file is ever taken for the asset.
    const QString partial = content + QStringLiteral(".partial");
    QFile::remove(partial);
    if (QVECopyFile(sourcePath, partial) || !QFile::rename(partial, content)) {
        QFile::remove(partial);
        QVERemoveItem(packagePath(), folder);
        fail({QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
              QStringLiteral("\"%1\" cannot be copied into the project.").arg(sourcePath)});
        return {};
    }
    if (auto error = writeConfigIfMissing(folder, sourceInfo.fileName())) {
        QVERemoveItem(packagePath(), folder);
        fail(error);
        return {};
    }
    const auto record = std::make_shared<QFNElementMetaData>(identifier, sourceInfo.fileName());
    enter(record, record->displayName());
    return identifier;
}

void QVEAssetFileManager::removeAsset(const QString& identifier) {
    const QUrl content = assetURLForID(identifier);
    if (content.isEmpty()) return;
    QVERemoveItem(packagePath(), QFileInfo(content.toLocalFile()).path());
    drop(identifier);
}
