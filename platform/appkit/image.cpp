/*
 * Builds images whose size in points is kept apart from their pixels, and shares named ones
 * through one process-wide catalogue guarded by a mutex. A lookup tries the stored images first,
 * then the search folders, and stores what it loads so that later lookups get the same object. The
 * constructors and setPixels bring pixels to premultiplied ARGB, and tint recolours them in place
 * through a Painter.
 */
#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace appkit {

namespace {

struct Catalogue {
    QMutex mutex;
    QHash<QString, std::shared_ptr<Image>> images;
    QStringList folders;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

double scaleOfFileName(const QString& path) {
    static const QRegularExpression suffix(QStringLiteral("@(\\d+)x$"));
    const auto m = suffix.match(QFileInfo(path).completeBaseName());
    return m.hasMatch() ? std::max(1, m.captured(1).toInt()) : 1.0;
}

} // namespace

Image::Image(const QSizeF& size, double scale) : size_(size) {
    const double s = scale > 0 ? scale : 1.0;
    // Rounding up keeps a fractional edge: 10.2 points at scale 2 is 20.4, so 21 pixels. The
    // minimum of 1 keeps an empty size from making a null image.
    pixels_ = QImage(std::max(1, int(std::ceil(size.width() * s))), std::max(1, int(std::ceil(size.height() * s))),
                     QImage::Format_ARGB32_Premultiplied);
    pixels_.fill(Qt::transparent);
}

Image::Image(const QImage& pixels, double scale) {
    setPixels(pixels);
    const double s = scale > 0 ? scale : 1.0;
    size_ = QSizeF(pixels_.width() / s, pixels_.height() / s);
}

void Image::setPixels(const QImage& pixels) { pixels_ = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

std::shared_ptr<Image> Image::fromFile(const QString& path) {
    QImage img(path);
    if (img.isNull()) return nullptr;
    return std::make_shared<Image>(img, scaleOfFileName(path));
}

std::shared_ptr<Image> Image::named(const QString& name) {
    if (name.isEmpty()) return nullptr;
    Catalogue& c = catalogue();
    QMutexLocker lock(&c.mutex);
    // This comes before the name check, so an image registered under a name with slashes is still
    // found.
    if (auto it = c.images.constFind(name); it != c.images.constEnd()) return *it;
    // Names are plain: no folder parts, so a name never reaches outside the folders.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return nullptr;
    for (const QString& folder : c.folders) {
        const QDir dir(folder);
        for (const QString& file : {name + QStringLiteral("@2x.png"), name + QStringLiteral(".png")}) {
            if (!dir.exists(file)) continue;
            if (auto image = fromFile(dir.filePath(file))) {
                c.images.insert(name, image);
                return image;
            }
        }
    }
    return nullptr;
}

void Image::setNamed(const QString& name, std::shared_ptr<Image> image) {
    Catalogue& c = catalogue();
    QMutexLocker lock(&c.mutex);
    if (image) {
        c.images.insert(name, std::move(image));
    } else {
        c.images.remove(name);
    }
}

void Image::addSearchFolder(const QString& folder) {
    Catalogue& c = catalogue();
    QMutexLocker lock(&c.mutex);
    if (!c.folders.contains(folder)) c.folders.append(folder);
}

void Image::resetCatalogue() {
    Catalogue& c = catalogue();
    QMutexLocker lock(&c.mutex);
    // The search folders stay, so a name found there loads again as a new object.
    c.images.clear();
}

void Image::tint(const QColor& color) {
    if (pixels_.isNull()) return;
    Painter p(&pixels_, size_, false);
    p.fillRect(QRectF(QPointF(0, 0), size_), color, Compositing::SourceAtop);
}

} // namespace appkit
