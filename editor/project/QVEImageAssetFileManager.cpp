#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QUrl QVEImageAssetFileManager::imageURL(const QString& identifier, int deviceType) const {
    const QString folder = readFolder(identifier);
    if (folder.isEmpty()) return {};
    const QString base = folder + QLatin1Char('/') + QVEDeviceTypeFileBaseName(deviceType) + QLatin1Char('.');
    for (const QString& extension : allowedExtensions()) {
        const QFileInfo file(base + extension);
        // Never read through a link: what it points at may lie outside the package.
        if (file.isSymLink()) {
            QVEReportProjectProblem(packagePath(), QStringLiteral("picture %1").arg(file.filePath()),
                                    QStringLiteral("\"%1\" is a link; it was not read, and importing the picture "
                                                   "again puts a file of its own in its place.")
                                        .arg(file.filePath()));
            continue;
        }
        if (file.isFile()) return QUrl::fromLocalFile(file.filePath());
    }
    return {};
}

bool QVEImageAssetFileManager::imageExistsForID(const QString& identifier) const {
    if (assetInfoForID(identifier)) return true;
    const QString folder = readFolder(identifier);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

std::optional<QDateTime> QVEImageAssetFileManager::imageModificationDate(const QString& identifier,
                                                                         int deviceType) const {
    const QUrl url = imageURL(identifier, deviceType);
    if (url.isEmpty()) return std::nullopt;
    return QVEFileModificationDate(url.toLocalFile());
}

void QVEImageAssetFileManager::removeImage(const QString& identifier, std::optional<int> deviceType) {
    if (!deviceType) {
        if (isStaging()) {
            if (!assetFolder(identifier).isEmpty()) removeStaged(identifier);
            return;
        }
        const QString folder = assetFolder(identifier);
        if (!folder.isEmpty()) QVERemoveItem(packagePath(), folder);
        return;
    }
    if (imageURL(identifier, *deviceType).isEmpty()) return;
    // The device's file goes from the staged copy of the asset.
    const QString folder = writeFolder(identifier);
    const QUrl url = imageURL(identifier, *deviceType);
    if (!folder.isEmpty() && !url.isEmpty()) QFile::remove(url.toLocalFile());
}

QImage QVEImageAssetFileManager::readImage(const QUrl& url) {
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return {};
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    return reader.read();
}

QString QVEImageAssetFileManager::addImage(const QUrl& source, const QString& name, const QString& identifier,
                                           std::optional<int> deviceType) {
    fail({});
    if (folderPath().isEmpty()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorNoPlace, QStringLiteral("The image store has no folder.")});
        return {};
    }
    const QString sourcePath = source.isLocalFile() ? source.toLocalFile() : QString();
    const QFileInfo sourceInfo(sourcePath);
    const QString extension = sourceInfo.suffix();
    const bool jpeg = extension == QStringLiteral("jpeg") || extension == QStringLiteral("jpg");
    const QImage image = readImage(source);
    QByteArray bytes;
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, jpeg ? "JPG" : "PNG")) bytes.clear();
    }
    if (bytes.isEmpty()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorUnreadablePicture,
              QStringLiteral("\"%1\" cannot be read as a picture.").arg(sourcePath)});
        return {};
    }
    const QString assetName =
        name.isEmpty() ? QVEAssetNameByRemovingDeviceSuffixes(sourceInfo.completeBaseName()) : name;
    QString assetID = identifier;
    if (assetID.isEmpty()) {
        assetID = assetIDForName(assetName);
        if (assetID.isEmpty()) {
            assetID = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
            enter(std::make_shared<QFNElementMetaData>(assetID, assetName), assetName);
        }
    }
    const QString folder = writeFolder(assetID);
    if (folder.isEmpty()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorOutsideProject,
              QStringLiteral("\"%1\" is no place for an image.").arg(assetID)});
        return {};
    }
    if (auto error = QVEMakeFolder(folder)) {
        fail(error);
        return {};
    }
    if (auto error = writeConfigIfMissing(folder, assetName)) {
        fail(error);
        return {};
    }
    const int device = deviceType ? *deviceType : QVEDeviceTypeFromFilename(sourceInfo.fileName());
    const QUrl existing = imageURL(assetID, device);
    const QString target = folder + QLatin1Char('/') + QVEDeviceTypeFileBaseName(device) +
                           (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    if (auto error = QVEWriteFileAtomically(target, bytes)) {
        fail(error);
        return {};
    }
    // The device's other file (a PNG replaced by a JPEG, or the other way round) goes
    // only once the new one is in place.
    if (!existing.isEmpty() && existing.toLocalFile() != target) QFile::remove(existing.toLocalFile());
    return assetID;
}
