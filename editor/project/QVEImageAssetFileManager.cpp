/*
 * Finds, decodes, imports and removes the pictures of image assets, where an asset is a folder
 * with a file per device. Lookups resolve the folder through readFolder, while imports and the
 * removal of a single device's picture go through writeFolder. Decoding passes through one
 * process-wide cache, which checks a file's stamp before reusing its pixels. An import decodes and
 * re-encodes its source before it touches the store, and leaves its error through fail.
 */
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sys/stat.h>

#include <mutex>

// The order of allowedExtensions decides which file wins when a device has several. An empty URL
// covers both an unknown folder and a missing picture.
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
            // A link under one extension does not end the search; a regular file under a later
            // extension is still found.
            continue;
        }
        if (file.isFile()) return QUrl::fromLocalFile(file.filePath());
    }
    return {};
}

bool QVEImageAssetFileManager::imageExistsForID(const QString& identifier) const {
    // A record or a folder is enough, so true does not promise a picture for any particular
    // device.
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
    // Checked before writeFolder is called, so removing a picture that isn't there leaves the
    // asset alone.
    if (imageURL(identifier, *deviceType).isEmpty()) return;
    // The device's file goes from the staged copy of the asset.
    const QString folder = writeFolder(identifier);
    // Looked up again because writeFolder may have changed which folder reads resolve to; the
    // first URL could name a file outside the copy being edited.
    const QUrl url = imageURL(identifier, *deviceType);
    if (!folder.isEmpty() && !url.isEmpty()) QFile::remove(url.toLocalFile());
}

namespace {

// Decoded pictures by file, kept while the file's date, size and inode stay: rows, the
// inspector and the canvas ask for the same pictures on every edit. Any thread.
class PictureCache {
public:
    // All four values must match. Nanoseconds separate two writes within one second, and the inode
    // separates a replacement file that has the same size and date.
    struct Stamp {
        qint64 seconds = 0, nanoseconds = 0, size = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static PictureCache& shared() {
        static PictureCache cache;
        return cache;
    }
    std::optional<QImage> find(const QString& path, const Stamp& stamp) {
        // Needed for reading too: QCache reorders its entries on lookup, and another thread's
        // insert may delete the entry. The image is therefore returned by value, which is cheap
        // because QImage shares its pixels.
        std::lock_guard lock(mutex_);
        const Entry* entry = entries_.object(path);
        if (!entry || !(entry->stamp == stamp)) return std::nullopt;
        return entry->image;
    }
    void insert(const QString& path, const Stamp& stamp, const QImage& image) {
        std::lock_guard lock(mutex_);
        // Counts the decode even when the cache then declines to keep the picture. Two threads
        // that miss on the same file at once both decode it and count two.
        ++decoded_;
        // Cost in KiB; a picture larger than the whole budget is simply not kept.
        entries_.insert(path, new Entry{stamp, image}, qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    int decoded() {
        std::lock_guard lock(mutex_);
        return decoded_;
    }

private:
    struct Entry {
        Stamp stamp;
        QImage image;
    };
    std::mutex mutex_;
    QCache<QString, Entry> entries_{256 * 1024}; // 256 MiB of pixels
    int decoded_ = 0;
};

} // namespace

// Sets failure only when the decoder rejects a regular file. A URL that isn't local, a missing
// file and a folder give a null image with failure untouched, which is why image() stays silent
// about a device without a picture.
QImage QVEImageAssetFileManager::readImage(const QUrl& url, QString* failure) {
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    // Taken before decoding: if the file changes meanwhile, the entry carries the old stamp, fails
    // to match next time and is decoded anew.
    const PictureCache::Stamp stamp{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size, info.st_ino};
    if (std::optional<QImage> cached = PictureCache::shared().find(path, stamp)) return *cached;
    QImageReader reader(path);
    // Applies the orientation stored in the file, so an imported photo is also written with its
    // pixels already turned.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (!image.isNull())
        PictureCache::shared().insert(path, stamp, image);
    else if (failure)
        *failure = reader.errorString();
    return image;
}

QImage QVEImageAssetFileManager::image(const QString& identifier, int deviceType) const {
    const QUrl url = imageURL(identifier, deviceType);
    QString failure;
    const QImage picture = readImage(url, &failure);
    // Told once per file while the project is open, however often the canvas asks.
    if (!failure.isEmpty()) {
        // The author knows a picture by the name the Asset Library shows, not by its folder.
        // The records belong to the main thread; elsewhere the identifier stands in.
        const auto info = foundation::MainQueue::isMainThread() ? assetInfoForID(identifier) : nullptr;
        const QString name = info && !info->name().isEmpty() ? info->name() : identifier;
        QVEReportProjectProblem(packagePath(), QStringLiteral("picture %1").arg(url.toLocalFile()),
                                QStringLiteral("The picture \"%1\" (%2) cannot be read (%3); its layers show "
                                               "nothing until it is imported again.")
                                    .arg(name, url.toLocalFile(), failure));
    }
    return picture;
}

// Counts successful decodes since the process started, not cache hits; asking twice for an
// unchanged cached picture raises it once.
int QVEImageAssetFileManager::decodedImageCount() { return PictureCache::shared().decoded(); }

// Returns the asset's identifier, or an empty string after passing the reason to fail.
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
    // Case-sensitive, so any other suffix, "JPG" included, is stored as PNG. Both accepted
    // spellings end up as ".jpg".
    const bool jpeg = extension == QStringLiteral("jpeg") || extension == QStringLiteral("jpg");
    const QImage image = readImage(source);
    QByteArray bytes;
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encoding into memory first means a picture that cannot be read or encoded ends at the
        // check below, before any record, folder or file is made.
        if (!image.save(&buffer, jpeg ? "JPG" : "PNG")) bytes.clear();
    }
    if (bytes.isEmpty()) {
        fail({QVEProjectErrorDomain, QVEProjectErrorUnreadablePicture,
              QStringLiteral("\"%1\" cannot be read as a picture.").arg(sourcePath)});
        return {};
    }
    // Without a given name, "tree@2x~ipad.png" and "tree~iphone.png" both become "tree", so the
    // lookup by name below can gather them in one asset.
    const QString assetName =
        name.isEmpty() ? QVEAssetNameByRemovingDeviceSuffixes(sourceInfo.completeBaseName()) : name;
    QString assetID = identifier;
    // A caller's identifier is used as it is: no lookup by name and no new record.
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
    // Must be found before the new file is written, since afterwards the search could return that
    // one instead. With a stored PNG and a JPEG import, this names the ".png" while target ends in
    // ".jpg"; when both paths are equal, the write has already replaced the file and nothing may
    // be deleted.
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
