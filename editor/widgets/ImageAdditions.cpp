/*
 * Tints an image and lists the image types that can be read. The list follows the formats Qt's
 * image reader supports at run time: imageTypes() turns them into type identifiers, and
 * importableImageTypes() narrows that result.
 */
#include <editor/widgets/ImageAdditions.h>

#include <QImageReader>
#include <QSet>

// Changes the image passed in, so a caller with a shared image has to tint a copy.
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
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // The table's keys are lower case. A format missing from it gives an empty string and is
        // left out.
        const QString type = known.value(format.toLower());
        // Several formats can share a type: "jpg" and "jpeg" both give public.jpeg, which is
        // listed once.
        if (!type.isEmpty() && !types.contains(type)) types << type;
    }
    return types;
}

QStringList importableImageTypes() {
    // Left out even when Qt can read them.
    static const QSet<QString> excluded = {QStringLiteral("com.adobe.pdf"),
                                           QStringLiteral("com.adobe.encapsulated-postscript"),
                                           QStringLiteral("com.adobe.photoshop-image")};
    QStringList result;
    for (const QString& type : imageTypes())
        if (!excluded.contains(type)) result << type;
    return result;
}
