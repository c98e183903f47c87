/*
 * Builds one image set folder on disk and supplies the checked file write that QVEAssetExport uses
 * for its scene archives as well. makeImageSetAtURL clears the old folder or link, makes the
 * folder afresh, copies the given pictures in and writes the listing last, so the listing names
 * only pictures already copied. The first failing step ends the work and leaves what was written
 * so far.
 */
#include <editor/export/QVEAssetCatalogWriter.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString QVEAssetCatalogErrorDomain = QStringLiteral("QVEAssetCatalogErrorDomain");

namespace {

// The table is paired by index with the sources array in makeImageSetAtURL; reordering one without
// the other would list pictures under the wrong device.
struct Variant {
    const char* baseName;
    const char* idiom;
    const char* scale;
};
constexpr Variant kVariants[] = {
    {"iPadRetina", "ipad", "2x"},
    {"iPadNonRetina", "ipad", "1x"},
    {"iPhone", "iphone", "2x"},
};

bool fail(foundation::Error* error, qint64 code, const QString& message) {
    if (error) *error = foundation::Error(QVEAssetCatalogErrorDomain, code, message);
    return false;
}

} // namespace

bool QVEAssetCatalogWriter::makeImageSetAtURL(const QUrl& setURL, const QUrl& iPadRetinaImageURL,
                                              const QUrl& iPadNonRetinaImageURL, const QUrl& iPhoneImageURL,
                                              foundation::Error* error) {
    const QString setPath = setURL.toLocalFile();
    if (setPath.isEmpty())
        return fail(error, QVEAssetCatalogNoSetFolder, QStringLiteral("an image set needs a folder"));
    const QFileInfo info(setPath);
    // isDir() follows links, so a link to a folder is excluded here and only unlinked below;
    // removing recursively through it would empty the folder it points to.
    if (info.isDir() && !info.isSymLink() && !QDir(setPath).removeRecursively())
        return fail(error, QVEAssetCatalogSetNotRemoved,
                    QStringLiteral("the image set %1 cannot be removed").arg(setPath));
    if (info.isSymLink() && !QFile::remove(setPath))
        return fail(error, QVEAssetCatalogSetNotRemoved,
                    QStringLiteral("the image set %1 cannot be removed").arg(setPath));
    // A plain file at the path is not removed above, so it ends here as a set that cannot be made.
    if (QFileInfo::exists(setPath) || !QDir().mkpath(setPath))
        return fail(error, QVEAssetCatalogSetNotMade, QStringLiteral("the image set %1 cannot be made").arg(setPath));

    const QUrl sources[] = {iPadRetinaImageURL, iPadNonRetinaImageURL, iPhoneImageURL};
    QJsonArray images;
    for (int i = 0; i < 3; ++i) {
        if (sources[i].isEmpty()) continue;
        const QString source = sources[i].toLocalFile();
        // suffix() takes only what follows the last dot: an iPhone source "photo.final.png"
        // becomes "iPhone.png".
        const QString fileName =
            QString::fromLatin1(kVariants[i].baseName) + QLatin1Char('.') + QFileInfo(source).suffix();
        if (QVECopyFile(source, QDir(setPath).filePath(fileName), QVEFlush::None))
            return fail(error, QVEAssetCatalogImageNotCopied,
                        QStringLiteral("the image %1 cannot be copied into %2").arg(source, setPath));
        images.append(QJsonObject{{QStringLiteral("filename"), fileName},
                                  {QStringLiteral("idiom"), QString::fromLatin1(kVariants[i].idiom)},
                                  {QStringLiteral("scale"), QString::fromLatin1(kVariants[i].scale)}});
    }
    if (!QVEWriteExportFile(
            QDir(setPath).filePath(QStringLiteral("Contents.json")),
            QJsonDocument(QJsonObject{{QStringLiteral("images"), images}}).toJson(QJsonDocument::Compact)))
        return fail(error, QVEAssetCatalogListingNotWritten,
                    QStringLiteral("the listing of %1 cannot be written").arg(setPath));
    return true;
}

bool QVEWriteExportFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size();
    // write() may only fill QFile's buffer; a full disk can first show when close() flushes it,
    // hence the error is read after closing.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
