#pragma once

// Textures: an image, or a sub-rectangle of another texture's image, drawn by
// materials and sprites. The pixels are kept once and shared by every texture cut
// from them; each GL share group uploads them once, on first draw.
//
// Unit coordinates (textureRect) run from 0 to 1 across the source image with the
// origin at its bottom-left corner and y up. Sizes are in points: an image whose
// device pixel ratio is 2 is half its pixel size.

#include <platform/foundation/framerequests.h>

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace scene {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

enum class TextureFiltering { Linear, Nearest };

// The shared pixels of a texture family. Immutable once made; read from any thread.
class TextureData {
public:
    explicit TextureData(QImage image);
    // Premultiplied RGBA, as uploaded.
    const QImage& image() const { return image_; }
    bool hasAlpha() const { return hasAlpha_; }
    // Size in points (pixels divided by the image's device pixel ratio).
    QSizeF pointSize() const;

private:
    QImage image_;
    bool hasAlpha_ = false;
};

class Texture {
public:
    // An image in any format; a null image makes an empty texture of size (0, 0).
    explicit Texture(const QImage& image);
    // The part of the source image that rect covers (unit coordinates of the whole
    // image, also when source is itself a cut).
    Texture(const Texture& source, const QRectF& rect);
    virtual ~Texture();

    static TextureRef withImage(const QImage& image) { return std::make_shared<Texture>(image); }
    static TextureRef withRect(const QRectF& rect, const Texture& source) {
        return std::make_shared<Texture>(source, rect);
    }
    // Null when the file does not read as an image. "@2x" / "@3x" before the
    // extension sets the image's device pixel ratio.
    static TextureRef fromFile(const QString& path);

    // Unit rectangle of the source image this texture shows; (0, 0, 1, 1) for a whole image.
    QRectF textureRect() const { return rect_; }
    // Size in points of the shown rectangle.
    QSizeF size() const;
    // Pixel size of the shown rectangle.
    QSize pixelSize() const;
    bool isEmpty() const;
    bool hasAlpha() const;

    // The shown rectangle as an image of its own (premultiplied RGBA, top row first).
    QImage image() const;
    const std::shared_ptr<const TextureData>& data() const { return data_; }

    TextureFiltering filteringMode() const { return filtering_; }
    void setFilteringMode(TextureFiltering mode) { foundation::storeShown(filtering_, mode); }

private:
    std::shared_ptr<const TextureData> data_;
    QRectF rect_{0, 0, 1, 1};
    TextureFiltering filtering_ = TextureFiltering::Linear;
};

} // namespace scene
