/*
 * Setters store the image or scaling mode and ask for a repaint; painting then gets the target
 * rectangle from imageRect, where an empty result means nothing is drawn.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/wells/KitImageView.h>

#include <algorithm>

void KitImageView::setImage(std::shared_ptr<appkit::Image> image) {
    image_ = std::move(image);
    update();
}

void KitImageView::setImageScaling(ImageScaling scaling) {
    imageScaling_ = scaling;
    update();
}

QRectF KitImageView::imageRect(const QRectF& in) const {
    if (!image_ || image_->size().isEmpty()) return {};
    const QSizeF size = image_->size();
    QSizeF shown = size;
    if (imageScaling_ == ScaleAxesIndependently) return in;
    if (imageScaling_ != ScaleNone) {
        // The smaller ratio keeps the whole image inside: 200 x 100 in a 50 x 50 area gives
        // min(0.25, 0.5) = 0.25, shown as 50 x 25, 12.5 below the top edge.
        double factor = std::min(in.width() / size.width(), in.height() / size.height());
        if (imageScaling_ == ScaleProportionallyDown) factor = std::min(factor, 1.0);
        shown = size * factor;
    }
    return {in.center().x() - shown.width() / 2, in.center().y() - shown.height() / 2, shown.width(), shown.height()};
}

void KitImageView::drawImage(appkit::Painter& p, const QRectF& in) const {
    if (const QRectF r = imageRect(in); !r.isEmpty()) p.drawImage(*image_, r);
}

void KitImageView::paintEvent(QPaintEvent*) {
    if (!image_) return;
    appkit::Painter p(this);
    drawImage(p, p.bounds());
}
