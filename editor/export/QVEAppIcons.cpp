/*
 * Stores, reads, removes, counts and exports app icons as PNG files named after their pixel size,
 * with the icon type as an index into one table. Reading uses the manager's appIconsFolder(),
 * while adding and removing go to appIconsWriteFolder(). Types of equal pixel size share one file,
 * so a change to one is a change to the other. The export copies the stored icons into an existing
 * set folder and then writes the listing that names them.
 */
#include <editor/export/QVEAppIcons.h>
#include <editor/export/QVEAssetCatalogWriter.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace QVEAppIcons {

namespace {

struct IconRow {
    int pixels;
    const char* idiom;
    const char* size;
    const char* scale;
};
// The position in the table is the icon type, so the order must not change. Types 0 and 3 are both
// 120 pixels, 2 and 9 both 80, and 4 and 11 both 58.
constexpr IconRow kIcons[IconTypeCount] = {
    {120, "iphone", "60x60", "2x"},   {180, "iphone", "60x60", "3x"}, {80, "iphone", "40x40", "2x"},
    {120, "iphone", "40x40", "3x"},   {58, "iphone", "29x29", "2x"},  {87, "iphone", "29x29", "3x"},
    {76, "ipad", "76x76", "1x"},      {152, "ipad", "76x76", "2x"},   {40, "ipad", "40x40", "1x"},
    {80, "ipad", "40x40", "2x"},      {29, "ipad", "29x29", "1x"},    {58, "ipad", "29x29", "2x"},
    {167, "ipad", "83.5x83.5", "2x"},
};

QString iconFile(const QString& folder, int type) {
    const QString name = fileNameForIconType(type);
    return folder.isEmpty() || name.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// Where icons are read; never through a link (the asset manager reports one).
QString iconFile(const QVEDesktopAssetManager& manager, int type) { return iconFile(manager.appIconsFolder(), type); }

bool isStoredIcon(const QString& file) {
    // isFile() follows links, so a link to a file has to be ruled out separately.
    const QFileInfo info(file);
    return !file.isEmpty() && info.isFile() && !info.isSymLink();
}

} // namespace

// An unknown type gives 0, which becomes a null file name and then a null path; the callers take
// that as no icon.
int getDimensionForIconType(int type) { return type >= 0 && type < IconTypeCount ? kIcons[type].pixels : 0; }

QString fileNameForIconType(int type) {
    const int n = getDimensionForIconType(type);
    // The one argument fills both places: 120 gives 120x120.png.
    return n ? QStringLiteral("%1x%1.png").arg(n) : QString();
}

bool addAppIconFromURL(QVEDesktopAssetManager& manager, const QUrl& source, int type) {
    if (fileNameForIconType(type).isEmpty()) return false;
    // Stored at the source's own size: callers check it against the type first.
    const QImage image = QVEImageAssetFileManager::readImage(source);
    if (image.isNull()) return false; // no picture: nothing is stored, not an empty file
    // The picture is encoded in memory first, so a failed encoding leaves an icon stored earlier
    // as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    // Into the staged set: the package gets it when the project is saved.
    const QString file = iconFile(manager.appIconsWriteFolder(), type);
    // QVEWriteWholeFile gives a true value on failure, hence the negation. QVECopyFile is read the
    // same way in the export, but QVEWriteExportFile is true on success.
    return !file.isEmpty() && !QVEWriteWholeFile(file, bytes);
}

QImage getAppIconForIconType(const QVEDesktopAssetManager& manager, int type) {
    const QString file = iconFile(manager, type);
    if (!isStoredIcon(file)) return QImage();
    QImage image = QVEImageAssetFileManager::readImage(QUrl::fromLocalFile(file));
    // One point is one pixel.
    if (!image.isNull()) image.setDevicePixelRatio(1.0);
    return image;
}

void removeIconForIconType(QVEDesktopAssetManager& manager, int type) {
    // The icon is looked up in the folder for reading, and the write folder is asked for only when
    // there is something to remove. Removing type 0 takes the icon of type 3 with it.
    if (!isStoredIcon(iconFile(manager, type))) return;
    if (const QString file = iconFile(manager.appIconsWriteFolder(), type); !file.isEmpty()) QFile::remove(file);
}

int numberOfAppIcons(const QVEDesktopAssetManager& manager) {
    const QString folder = manager.appIconsFolder();
    if (folder.isEmpty()) return 0;
    // This counts whatever lies in the folder, hidden entries and subfolders included, not the
    // types that have an icon: 120x120.png counts once, though it serves two types.
    return int(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
}

bool exportAppIconsToURL(const QVEDesktopAssetManager& manager, const QUrl& setURL, foundation::Error* error) {
    const QString set = setURL.toLocalFile();
    // The set folder must already exist; it is not created here.
    if (!QFileInfo(set).isDir()) {
        if (error)
            *error = foundation::Error(QVEAssetCatalogErrorDomain, QVEAssetCatalogIconSetMissing,
                                       QStringLiteral("the app icon set %1 is missing from the template").arg(set));
        return false;
    }
    QJsonArray images;
    for (int type = 0; type < IconTypeCount; ++type) {
        const QString file = iconFile(manager, type);
        // A type without a stored icon adds an empty object, so the listing has one entry for each
        // type, in table order.
        QJsonObject entry;
        if (isStoredIcon(file)) {
            const QString name = fileNameForIconType(type);
            const QString target = QDir(set).filePath(name);
            // Two types of one size share a file: the second finds it there already.
            if (!QFileInfo::exists(target) && QVECopyFile(file, target, QVEFlush::None)) {
                if (error)
                    *error = foundation::Error(QVEAssetCatalogErrorDomain, QVEAssetCatalogImageNotCopied,
                                               QStringLiteral("the app icon %1 cannot be copied").arg(name));
                return false;
            }
            entry = QJsonObject{{QStringLiteral("filename"), name},
                                {QStringLiteral("idiom"), QString::fromLatin1(kIcons[type].idiom)},
                                {QStringLiteral("size"), QString::fromLatin1(kIcons[type].size)},
                                {QStringLiteral("scale"), QString::fromLatin1(kIcons[type].scale)}};
        }
        images.append(entry);
    }
    // The listing is written last, once every copy has succeeded. A failure on the way leaves the
    // images copied so far in the set.
    if (!QVEWriteExportFile(
            QDir(set).filePath(QStringLiteral("Contents.json")),
            QJsonDocument(QJsonObject{{QStringLiteral("images"), images}}).toJson(QJsonDocument::Compact))) {
        if (error)
            *error = foundation::Error(QVEAssetCatalogErrorDomain, QVEAssetCatalogListingNotWritten,
                                       QStringLiteral("the listing of %1 cannot be written").arg(set));
        return false;
    }
    return true;
}

} // namespace QVEAppIcons
