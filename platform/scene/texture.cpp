/*
 * Loads images, converts them to premultiplied RGBA and hands out cuts that share one set of
 * pixels. TextureData converts once, in its constructor; a Texture adds a unit rectangle and a
 * filtering mode, and works out its sizes and its copied-out image from that rectangle on request.
 */
#include <platform/scene/texture.h>

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>

namespace scene {

TextureData::TextureData(QImage image) {
    if (!image.isNull()) {
        // Read before the conversion, because the RGBA format it converts to has an alpha channel
        // even when the source had none.
        hasAlpha_ = image.hasAlphaChannel();
        qreal ratio = image.devicePixelRatio();
        image_ = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        image_.setDevicePixelRatio(ratio);
    }
}

QSizeF TextureData::pointSize() const {
    if (image_.isNull()) return {0, 0};
    return image_.deviceIndependentSize();
}

Texture::Texture(const QImage& image) : data_(std::make_shared<TextureData>(image)) {}

Texture::Texture(const Texture& source, const QRectF& rect) : data_(source.data_), filtering_(source.filtering_) {
    // Unit coordinates always refer to the whole source image, also when cutting
    // from a texture that is itself a cut.
    rect_ = rect;
}

Texture::~Texture() = default;

TextureRef Texture::fromFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    static const QRegularExpression scaleSuffix(QStringLiteral("@([23])x$"));
    QRegularExpressionMatch m = scaleSuffix.match(QFileInfo(path).completeBaseName());
    if (m.hasMatch()) image.setDevicePixelRatio(m.captured(1).toInt());
    return std::make_shared<Texture>(image);
}

QSizeF Texture::size() const {
    QSizeF full = data_->pointSize();
    return {full.width() * rect_.width(), full.height() * rect_.height()};
}

QSize Texture::pixelSize() const {
    const QImage& img = data_->image();
    return {int(std::lround(img.width() * rect_.width())), int(std::lround(img.height() * rect_.height()))};
}

bool Texture::isEmpty() const { return data_->image().isNull(); }

bool Texture::hasAlpha() const { return data_->hasAlpha(); }

QImage Texture::image() const {
    const QImage& img = data_->image();
    if (img.isNull()) return {};
    if (rect_ == QRectF(0, 0, 1, 1)) return img;
    // Unit rectangles have y up from the bottom edge; image rows run down from the top.
    int x = int(std::lround(rect_.x() * img.width()));
    // Rounded as in pixelSize, so the copy has the dimensions reported there.
    int w = int(std::lround(rect_.width() * img.width()));
    int h = int(std::lround(rect_.height() * img.height()));
    // For an image 100 rows high, a rectangle with y 0 and height 0.25 gives h = 25 and y = 100 -
    // 0 - 25 = 75, the bottom quarter.
    int y = img.height() - int(std::lround(rect_.y() * img.height())) - h;
    QImage part = img.copy(x, y, w, h);
    part.setDevicePixelRatio(img.devicePixelRatio());
    return part;
}

} // namespace scene
