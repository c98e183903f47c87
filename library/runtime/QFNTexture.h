#pragma once

// Layer images: scene textures that can be rescaled once when they are loaded and
// that can carry a coarse alpha mask, so a touch on a transparent part of a layer
// is not a hit.
//
// The mask keeps one byte per 4 x 4 block of pixels (1 shown, 0 hidden), row 0 at
// the top of the picture. It is computed on the high-priority global queue and
// published whole: a reader sees no mask or a complete one, and a mask switched
// off while it was being computed never appears.

#include <platform/foundation/bundle.h>
#include <platform/scene/texture.h>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFNTexture;
using QFNTextureRef = std::shared_ptr<QFNTexture>;

// What the mask computation needs of a picture.
class QFNImageExtensions {
public:
    QFNImageExtensions() = delete;

    // One byte per sample cell, row after row: 1 where the alpha of the sampled pixel
    // (every round(step * scale)-th pixel in each direction, from 0) is above
    // threshold * 255 (truncated), else 0. Null for a null or empty image. The image
    // is read as 8-bit RGBA whatever its format, so grey, RGB and alpha-first
    // pictures give their real coverage.
    static QByteArray alphaComponentArray(const QImage& image, double threshold, qint64 stepSize,
                                          double imageScale = 1.0);
    // ceil(pixel width / (step * scale)) and the same for the height.
    static uint64_t componentWidthForStepSize(const QImage& image, qint64 stepSize, double imageScale = 1.0);
    static uint64_t componentHeightForStepSize(const QImage& image, qint64 stepSize, double imageScale = 1.0);
};

class QFNTexture : public scene::Texture {
public:
    explicit QFNTexture(const QImage& image);
    QFNTexture(const scene::Texture& source, const QRectF& rect);
    ~QFNTexture() override;

    static QFNTextureRef textureWithImage(const QImage& image);
    // The bundle's picture of that name ("name.png", "name@2x.png", or the name with
    // its own extension); null when the name is not plain or nothing reads. Story
    // content asks its asset source; the bundle-less form reads the main bundle.
    static QFNTextureRef textureWithImageNamed(const QString& name, const foundation::Bundle& bundle);
    static QFNTextureRef textureWithImageNamed(const QString& name);
    // The part of source's image that rect covers (unit coordinates of the whole image).
    static QFNTextureRef textureWithRect(const QRectF& rect, const scene::Texture& source);

    // The same texture for a scale of exactly (1, 1), an empty texture or a result too
    // large to hold; otherwise a new texture of the picture resampled to |sx| x |sy| of
    // its pixels (each side at least one pixel), without a mask.
    static QFNTextureRef resizeTexture(const QFNTextureRef& texture, const QSizeF& scale);
    // The picture resampled with high quality to trunc(|sx| w) x trunc(|sy| h) pixels
    // (at least 1 x 1), never mirrored; null beyond 64 M pixels.
    static QImage resizeImage(const QImage& image, const QSizeF& scale);

    // True starts one mask computation (none while one is pending or a mask exists);
    // false drops the mask and any pending computation.
    void setUsesAlphaTesting(bool on);
    // Whether a finished mask is in place.
    bool doesUseAlphaTesting() const;
    // Whether a computation was started and has not finished or been dropped.
    bool isAlphaDataPending() const;

    // Reference points run from 0 to 1 across the picture, y down. Without a mask the
    // closed unit square is shown; with one, the cell under the point decides.
    bool pixelIsShownAtRef(const QPointF& ref) const;
    // The same for a cut shown shifted by whole tiles (a material's tile coordinate:
    // columns to the right, rows up); the mask covers the whole source picture.
    bool pixelIsShownAtRef(const QPointF& ref, const QPointF& tileShift) const;

    // The finished mask of the source picture (empty while there is none) and its grid.
    QByteArray alphaData() const;
    uint64_t alphaDataRows() const;
    uint64_t alphaDataColumns() const;
    // Counts every start and drop of a mask; a computation publishes only when the
    // count is still the one it started under.
    uint64_t alphaGeneration() const;

    // Where mask computations run (default: the high-priority global queue). Tests
    // hold the work and run it when they choose; pass null to restore the default.
    using Dispatcher = std::function<void(std::function<void()>)>;
    static void setAlphaMaskDispatcherForTesting(Dispatcher dispatcher);

private:
    struct MaskState;
    std::shared_ptr<MaskState> mask_;
};
