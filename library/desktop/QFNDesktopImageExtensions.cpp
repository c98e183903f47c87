/*
 * Reads pictures and draws new ones in one bitmap format. The drawing methods copy the source's
 * device pixel ratio to the output before painting, so buffers are sized in pixels while painter
 * coordinates are in points. Null input gives a null image.
 */
#include <library/desktop/QFNDesktopImageExtensions.h>

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

constexpr QImage::Format kBitmapFormat = QImage::Format_ARGB32_Premultiplied;

// 200 x 100 pixels at ratio 2 measure 100 x 50 points.
QSizeF pointSize(const QImage& image) { return QSizeF(image.size()) / image.devicePixelRatio(); }

} // namespace

QImage QFNDesktopImageExtensions::imageWithContentsOfFile(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, which can swap width and height.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image;
}

QImage QFNDesktopImageExtensions::CGImage(const QImage& image) {
    if (image.isNull()) return {};
    return image.format() == kBitmapFormat ? image : image.convertToFormat(kBitmapFormat);
}

QImage QFNDesktopImageExtensions::imageWithColor(const QColor& color, const QImage& mask,
                                                 const std::optional<QImage>& base) {
    if (mask.isNull()) return {};
    QImage out(mask.size(), kBitmapFormat);
    out.setDevicePixelRatio(mask.devicePixelRatio());
    out.fill(Qt::transparent);
    const QRectF whole(QPointF(0, 0), pointSize(mask));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (base && !base->isNull()) painter.drawImage(whole, *base);
    // The colour through the mask's alpha, drawn over what is there.
    QImage tinted(mask.size(), kBitmapFormat);
    tinted.setDevicePixelRatio(mask.devicePixelRatio());
    tinted.fill(Qt::transparent);
    {
        // The scope ends this painter, so its work on tinted is finished before tinted is drawn.
        QPainter tint(&tinted);
        tint.drawImage(QPointF(0, 0), mask);
        // SourceIn scales the colour by the alpha already there and discards the mask's own
        // colours: an opaque colour over mask alpha 0.5 comes out at alpha 0.5.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(whole, color);
    }
    painter.drawImage(QPointF(0, 0), tinted);
    return out;
}

QImage QFNDesktopImageExtensions::imageByScalingWithScaleFactor(const QImage& image, double factor) {
    if (image.isNull() || !std::isfinite(factor)) return {};
    const qreal ratio = image.devicePixelRatio();
    // Halves round away from zero: 5 x 3 pixels by 0.5 give 3 x 2. A zero or negative side is
    // caught by isEmpty below.
    const QSize pixels(int(std::lround(image.width() * factor)), int(std::lround(image.height() * factor)));
    if (pixels.isEmpty()) return {};
    QImage out(pixels, kBitmapFormat);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio), image);
    return out;
}

void QFNDesktopImageExtensions::greedyLoadIntoMemory(const QImage&) {}
