#pragma once

// A view showing an image, placed by its content mode; sized to the image by sizeToFit.

#include <platform/graphics/image.h>
#include <platform/ui/view.h>

#include <QImage>

namespace ui {

class ImageView : public View {
public:
    ImageView() = default;
    explicit ImageView(const QImage& image);
    static std::shared_ptr<ImageView> withImage(const QImage& image) { return std::make_shared<ImageView>(image); }

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // Shown instead of image while highlighted, when set.
    const QImage& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const QImage& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    // The image's size in points (its device pixel ratio counted).
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) const override;
    void unload() override;

    // Where an image of that size lands in rect for the content mode.
    static QRectF placement(const QSizeF& imageSize, const QRectF& rect, ContentMode mode);
    static QSizeF pointSize(const QImage& image) {
        if (image.isNull()) return {0, 0};
        const double dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        return QSizeF(image.width() / dpr, image.height() / dpr);
    }
    // A graphics image as a QImage carrying its scale as device pixel ratio.
    static QImage fromImage(const graphics::Image& image);

private:
    QImage image_;
    QImage highlightedImage_;
    bool highlighted_ = false;
    ContentMode mode_ = ContentMode::ScaleToFill;
};

} // namespace ui
