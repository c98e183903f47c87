/*
 * Lists the image types the editor can read and makes tinted images. The type lists start from the
 * formats Qt reports, mapped through a fixed table, and importableImageTypes filters what
 * imageTypes returns. tintWithColor changes the image it is given, while recoloredImage leaves its
 * source alone and returns a new one.
 */
#include <editor/widgets/desktop/ImageAdditions.h>

#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <cmath>

void tintWithColor(appkit::Image& image, const QColor& color) { image.tint(color); }

QStringList imageTypes() {
    // Type identifiers of the formats, by their usual names.
    static const QHash<QByteArray, QString> known = {
        {"png", QStringLiteral("public.png")},
        {"jpeg", QStringLiteral("public.jpeg")},
        {"jpg", QStringLiteral("public.jpeg")},
        {"gif", QStringLiteral("com.compuserve.gif")},
        {"bmp", QStringLiteral("com.microsoft.bmp")},
        {"ico", QStringLiteral("com.microsoft.ico")},
        {"tif", QStringLiteral("public.tiff")},
        {"tiff", QStringLiteral("public.tiff")},
        {"webp", QStringLiteral("org.webmproject.webp")},
        {"svg", QStringLiteral("public.svg-image")},
        {"pdf", QStringLiteral("com.adobe.pdf")},
        {"eps", QStringLiteral("com.adobe.encapsulated-postscript")},
        {"psd", QStringLiteral("com.adobe.photoshop-image")},
        {"pbm", QStringLiteral("public.pbm")},
        {"pgm", QStringLiteral("public.pgm")},
        {"ppm", QStringLiteral("public.ppm")},
        {"xbm", QStringLiteral("public.xbitmap-image")},
        {"xpm", QStringLiteral("public.xpixmap-image")},
    };
    QStringList types;
    // Formats missing from the table give an empty string and are left out. Several formats can
    // share a type, so jpg and jpeg together yield a single public.jpeg.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString type = known.value(format.toLower());
        if (!type.isEmpty() && !types.contains(type)) types << type;
    }
    return types;
}

QStringList importableImageTypes() {
    static const QSet<QString> excluded = {QStringLiteral("com.adobe.pdf"),
                                           QStringLiteral("com.adobe.encapsulated-postscript"),
                                           QStringLiteral("com.adobe.photoshop-image")};
    QStringList result;
    for (const QString& type : imageTypes())
        if (!excluded.contains(type)) result << type;
    return result;
}

std::shared_ptr<appkit::Image> recoloredImage(const appkit::Image& image, const QSizeF& size, const QColor& color) {
    if (size.isEmpty()) return std::make_shared<appkit::Image>(size);
    // The size is in logical units and the bitmap in pixels: 10 by 5 at scale 2 makes 20 by 10. An
    // empty image falls back to scale 1.
    const double scale = image.isEmpty() ? 1.0 : image.scale();
    QImage pixels(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    {
        // The block ends the painter before the bitmap is handed on.
        QPainter p(&pixels);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image.isEmpty()) p.drawImage(QRectF(pixels.rect()), image.pixels());
        // Source-atop keeps the alpha already there, so the fill lands only where the image drew;
        // with an empty image the result stays transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(pixels.rect(), color);
    }
    auto made = std::make_shared<appkit::Image>(pixels, scale);
    made->setSize(size);
    return made;
}
