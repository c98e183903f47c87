#pragma once

// Decoded pictures. Every image is held as 8-bit RGBA with premultiplied alpha in
// R, G, B, A byte order (QImage::Format_RGBA8888_Premultiplied), whatever the file
// held (grey, palette, RGB without alpha, 16-bit), so code that reads the raw bytes
// always finds alpha at byte 3 of each pixel. Row 0 is the top of the picture.

#include <platform/foundation/error.h>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace graphics {

class Image {
public:
    static constexpr int BytesPerPixel = 4;
    static constexpr int RedOffset = 0;
    static constexpr int GreenOffset = 1;
    static constexpr int BlueOffset = 2;
    static constexpr int AlphaOffset = 3;
    static constexpr QImage::Format PixelFormat = QImage::Format_RGBA8888_Premultiplied;

    Image() = default;
    // Any QImage, converted to the pixel format; scale = pixels per point.
    explicit Image(const QImage& image, double scale = 1.0);

    // PNG or JPEG (anything Qt reads). The scale is taken from an "@<n>x" suffix of
    // the base name ("button@2x.png" has scale 2), else 1.
    static Image load(const QString& path, foundation::Error* error = nullptr);
    static Image fromData(const QByteArray& data, double scale = 1.0, foundation::Error* error = nullptr);
    // The "@<n>x" scale of a file name, 1 without one.
    static double scaleForFileName(const QString& path);

    bool isNull() const { return image_.isNull(); }
    int pixelWidth() const { return image_.width(); }
    int pixelHeight() const { return image_.height(); }
    double scale() const { return scale_; }
    // Size in points: pixel size divided by the scale.
    QSizeF size() const;
    // False when the source had no alpha channel (every pixel opaque); masks made
    // from such an image use its grey levels instead of alpha.
    bool hasAlphaChannel() const { return hasAlpha_; }

    const uchar* bytes() const { return image_.constBits(); }
    qsizetype bytesPerRow() const { return image_.bytesPerLine(); }
    // bytesPerRow() * pixelHeight() bytes, a copy.
    QByteArray bitmapData() const;
    // Alpha of a pixel, 0...255; 0 outside the image.
    int alphaAt(int x, int y) const;

    // New image of |sx| * width by |sy| * height pixels (each truncated), smoothly
    // resampled, mirrored along each axis whose factor is negative; keeps the scale.
    // A zero or empty result gives a null image.
    Image resized(double sx, double sy) const;
    Image withScale(double scale) const;

    const QImage& qimage() const { return image_; }

    // Two images are equal when their scale and pixels are.
    bool operator==(const Image& o) const { return scale_ == o.scale_ && image_ == o.image_; }

private:
    QImage image_;
    double scale_ = 1.0;
    bool hasAlpha_ = true;
};

inline const QString ImageErrorDomain = QStringLiteral("graphics.image");

} // namespace graphics
