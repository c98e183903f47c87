/*
 * Keeps a normal and a highlighted picture and paints the one in force where the content mode puts
 * it. The setters store new state and ask for a repaint; draw then gets the target box from
 * placement, in points rather than pixels. Unloading drops both pictures.
 */
#include <platform/ui/imageview.h>

#include <QPainter>

#include <algorithm>

namespace ui {

ImageView::ImageView(const QImage& image) : image_(image) { setFrame(QRectF(QPointF(0, 0), pointSize(image))); }

QImage ImageView::fromImage(const graphics::Image& image) {
    if (image.isNull()) return {};
    QImage q = image.qimage();
    // A 200-pixel-wide image of scale 2 measures 100 points; a scale of 0 or less counts as 1.
    q.setDevicePixelRatio(image.scale() > 0 ? image.scale() : 1.0);
    return q;
}

void ImageView::setImage(const QImage& image) {
    // Copies of one QImage share a cache key, so setting the same picture again costs no repaint.
    if (image.cacheKey() == image_.cacheKey() && image.isNull() == image_.isNull()) return;
    image_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const QImage& image) {
    highlightedImage_ = image;
    if (highlighted_) setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    setNeedsDisplay();
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const { return pointSize(image_); }

QRectF ImageView::placement(const QSizeF& s, const QRectF& rect, ContentMode mode) {
    // An empty size would divide by zero below.
    if (s.isEmpty()) return {};
    switch (mode) {
    case ContentMode::ScaleToFill:
        return rect;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // 200x100 in a 100x100 rect gives factors 0.5 and 1: fitting yields 100x50 at y 25,
        // filling 200x100 at x -50.
        const double fx = rect.width() / s.width(), fy = rect.height() / s.height();
        const double f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        QRectF r(QPointF(0, 0), s * f);
        r.moveCenter(rect.center());
        return r;
    }
    case ContentMode::Center: {
        QRectF r(QPointF(0, 0), s);
        r.moveCenter(rect.center());
        return r;
    }
    case ContentMode::TopLeft:
        return QRectF(rect.topLeft(), s);
    }
    return rect;
}

void ImageView::draw(QPainter& painter, const QRectF& rect) const {
    const QImage& img = highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
    if (img.isNull()) return;
    const QRectF target = placement(pointSize(img), rect, mode_);
    // Filling can spill past rect on one axis, so the excess is clipped and the painter's old clip
    // restored.
    if (mode_ == ContentMode::ScaleAspectFill) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawImage(target, img);
        painter.restore();
    } else {
        painter.drawImage(target, img);
    }
}

void ImageView::unload() {
    View::unload();
    image_ = QImage();
    highlightedImage_ = QImage();
}

} // namespace ui
