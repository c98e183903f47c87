/*
 * Decodes pictures from files or memory and brings them to one pixel layout, on which the byte
 * accessors rely. load() and fromData() both end in decode(), which hands the QImage to the
 * constructor, where conversion and the scale check take place. Failures come back as a null
 * Image, with details in the optional error. resized() and withScale() leave the source alone and
 * return new images.
 */
#include <platform/graphics/image.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>

namespace graphics {

namespace {
void setError(foundation::Error* error, qint64 code, const QString& message) {
    if (error) *error = foundation::Error(ImageErrorDomain, code, message);
}

Image decode(QImageReader& reader, double scale, const QString& what, foundation::Error* error) {
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        setError(error, 1, QStringLiteral("Could not read the image %1: %2").arg(what, reader.errorString()));
        return {};
    }
    // Cleared on success, so an error object reused by the caller does not keep an earlier
    // failure.
    if (error) *error = {};
    return Image(decoded, scale);
}
} // namespace

// The alpha flag is read from the source picture, because after conversion the pixel format has an
// alpha channel in any case. A scale that is zero, negative or not finite becomes 1.
Image::Image(const QImage& image, double scale)
    : scale_(scale > 0 && std::isfinite(scale) ? scale : 1.0), hasAlpha_(image.hasAlphaChannel()) {
    if (image.isNull()) return;
    image_ = image.format() == PixelFormat ? image : image.convertToFormat(PixelFormat);
    // Points equal pixels at scale 1 for text drawn into these images: 72 dots per inch.
    // Set only when different, so a shared QImage is not copied for nothing.
    if (image_.dotsPerMeterX() != 2835) image_.setDotsPerMeterX(2835);
    if (image_.dotsPerMeterY() != 2835) image_.setDotsPerMeterY(2835);
    // The scale lives in scale_ alone; a ratio left in the QImage would make Qt scale a second
    // time when drawing.
    if (image_.devicePixelRatio() != 1.0) image_.setDevicePixelRatio(1.0);
}

double Image::scaleForFileName(const QString& path) {
    static const QRegularExpression suffix(QStringLiteral("@([1-9][0-9]*)x$"));
    const auto m = suffix.match(QFileInfo(path).completeBaseName());
    const double scale = m.hasMatch() ? m.captured(1).toDouble() : 1.0;
    return scale > 0 && std::isfinite(scale) ? scale : 1.0; // hundreds of digits overflow
}

Image Image::load(const QString& path, foundation::Error* error) {
    // A pipe or device would block the reader for ever.
    if (!QFileInfo(path).isFile()) {
        setError(error, 1, QStringLiteral("Could not read the image %1: not a regular file").arg(path));
        return {};
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, so width and height are those of the upright
    // picture.
    reader.setAutoTransform(true);
    return decode(reader, scaleForFileName(path), path, error);
}

Image Image::fromData(const QByteArray& data, double scale, foundation::Error* error) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return decode(reader, scale, QStringLiteral("data"), error);
}

QSizeF Image::size() const { return QSizeF(image_.width() / scale_, image_.height() / scale_); }

QByteArray Image::bitmapData() const {
    if (image_.isNull()) return {};
    return QByteArray(reinterpret_cast<const char*>(image_.constBits()), image_.sizeInBytes());
}

int Image::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
    return image_.constScanLine(y)[x * BytesPerPixel + AlphaOffset];
}

Image Image::resized(double sx, double sy) const {
    if (image_.isNull() || !std::isfinite(sx) || !std::isfinite(sy)) return {};
    const double w = std::floor(image_.width() * std::abs(sx));
    const double h = std::floor(image_.height() * std::abs(sy));
    // Checked before the casts to int below, which huge values would overflow. A 5-pixel width at
    // 0.5 gives 2; at 0.1 it gives 0 and so a null image.
    if (w < 1 || h < 1 || w > 1e5 || h > 1e5) return {};
    QImage out = (int(w) == image_.width() && int(h) == image_.height())
                     ? image_
                     : image_.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (sx < 0 || sy < 0) out = out.mirrored(sx < 0, sy < 0);
    Image result(out, scale_);
    // The constructor saw the converted format and set the flag to true, so the original's answer
    // is put back.
    result.hasAlpha_ = hasAlpha_;
    return result;
}

Image Image::withScale(double scale) const {
    Image copy = *this;
    copy.scale_ = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    return copy;
}

} // namespace graphics
