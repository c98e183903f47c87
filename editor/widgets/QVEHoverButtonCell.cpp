/*
 * Paints a button's background and then its tinted icon, choosing both colours by state, with
 * highlighted ahead of hovering and hovering ahead of normal.
 */
#include <editor/widgets/ImageAdditions.h>
#include <editor/widgets/QVEHoverButtonCell.h>
#include <editor/widgets/QVEStyle.h>

QRectF QVEHoverButtonCell::iconRect(const QRectF& frame) const {
    // A negative size means the frame's own, while 0 is taken as given. A width of 16 in a frame
    // of 30 leaves 7 on each side.
    const double w = iconSize_.width() >= 0 ? iconSize_.width() : frame.width();
    const double h = iconSize_.height() >= 0 ? iconSize_.height() : frame.height();
    return {frame.x() + (frame.width() - w) / 2, frame.y() + (frame.height() - h) / 2, w, h};
}

QColor QVEHoverButtonCell::tintColor(bool highlighted) const {
    if (highlighted) return highlightedColor_.value_or(QVEStyle::buttonIconColorHighlightedColor());
    if (isHovering_) return hoveringColor_.value_or(QVEStyle::buttonIconColorHoveringColor());
    return normalColor_.value_or(QVEStyle::buttonIconColorNormalColor());
}

std::optional<QColor> QVEHoverButtonCell::fillColor(bool highlighted) const {
    // A state without a background gives no fill; unlike the tint, it does not fall back to
    // another colour.
    if (highlighted) return highlightedBackgroundColor_;
    if (isHovering_) return hoveringBackgroundColor_;
    return backgroundColor_;
}

void QVEHoverButtonCell::drawImage(appkit::Painter& p, const appkit::Image* image, const QRectF& frame,
                                   bool highlighted) const {
    // Comes before the image test, so a button without a picture still shows its background.
    p.fillRect(frame, fillColor(highlighted).value_or(QColor(Qt::transparent)));
    if (!image || image->isEmpty()) return;
    // A tinted copy: the shared named image stays as it is.
    appkit::Image tinted = *image;
    tintWithColor(tinted, tintColor(highlighted));
    p.drawImage(tinted, iconRect(frame));
}
