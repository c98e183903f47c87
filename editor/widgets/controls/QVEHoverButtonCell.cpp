#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

QRectF QVEHoverButtonCell::iconRect(const QRectF& frame) const {
    const double w = iconSize_.width() >= 0 ? iconSize_.width() : frame.width();
    const double h = iconSize_.height() >= 0 ? iconSize_.height() : frame.height();
    return {frame.x() + (frame.width() - w) / 2, frame.y() + (frame.height() - h) / 2, w, h};
}

QColor QVEHoverButtonCell::tintColor(bool highlighted) const {
    if (highlighted) {
        if (highlightedColor_) return *highlightedColor_;
        // The theme's held colour is the panel's: it reads only on a held face.
        if (fillColor(true)) return QVEStyle::buttonIconColorHighlightedColor();
        return heldIconColor(normalColor_.value_or(QVEStyle::buttonIconColorNormalColor()));
    }
    if (isHovering_) return hoveringColor_.value_or(QVEStyle::buttonIconColorHoveringColor());
    return normalColor_.value_or(QVEStyle::buttonIconColorNormalColor());
}

std::optional<QColor> QVEHoverButtonCell::fillColor(bool highlighted) const {
    // A state without a face of its own keeps the resting face: it never blinks away.
    const std::optional<QColor> rest =
        isHovering_ && hoveringBackgroundColor_ ? hoveringBackgroundColor_ : backgroundColor_;
    if (!highlighted) return rest;
    if (highlightedBackgroundColor_) return highlightedBackgroundColor_;
    // A face held down without a colour of its own lightens, as bordered buttons do.
    if (rest) return QVEStyle::brighterButtonColor();
    return std::nullopt;
}

void QVEHoverButtonCell::drawImage(appkit::Painter& p, const appkit::Image* image, const QRectF& frame,
                                   bool highlighted) const {
    p.fillRect(frame, fillColor(highlighted).value_or(QColor(Qt::transparent)));
    if (!image || image->isEmpty()) return;
    // A tinted copy: the shared named image stays as it is.
    appkit::Image tinted = *image;
    tintWithColor(tinted, tintColor(highlighted));
    p.drawImage(tinted, iconRect(frame));
}
