/*
 * Paints a borderless button through a cell of colours and insets. The bezel is a fill in the
 * colour the cell picks, while the image and title are still drawn by the base class, in
 * rectangles the cell has adjusted. The cell is read anew at each draw and stores no geometry.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/sections/QVEButtonCell.h>

// Only the side where the image sits is cut, by the title's and the image's inset together, and
// the opposite edge stays put. With ImageLeft, a base 100 wide at 0 and left insets of 4 and 6,
// the title starts at 10 and is 90 wide. Nothing is clamped, so the insets must sum to less than
// the base.
QRectF QVEButtonCell::titleRectForBounds(const QRectF& base, QVEButton::ImagePosition position) const {
    QRectF r = base;
    switch (position) {
    case QVEButton::ImageLeft: {
        const double d = titleInsets.left + imageInsets.left;
        r.setLeft(r.left() + d);
        break;
    }
    case QVEButton::ImageRight:
        r.setWidth(r.width() - (titleInsets.right + imageInsets.right));
        break;
    case QVEButton::ImageBelow: {
        const double d = titleInsets.bottom + imageInsets.bottom;
        r.setTop(r.top() + d);
        break;
    }
    case QVEButton::ImageAbove:
        r.setHeight(r.height() - (titleInsets.top + imageInsets.top));
        break;
    default:
        break;
    }
    return r;
}

// The image is moved whole and never resized; positions without a case ignore the insets.
QRectF QVEButtonCell::imageRectForBounds(const QRectF& base, QVEButton::ImagePosition position) const {
    switch (position) {
    case QVEButton::ImageLeft:
        return base.translated(imageInsets.left, 0);
    case QVEButton::ImageRight:
        return base.translated(imageInsets.right, 0);
    case QVEButton::ImageBelow:
        return base.translated(0, imageInsets.bottom);
    case QVEButton::ImageAbove:
        return base.translated(0, -imageInsets.top);
    default:
        return base;
    }
}

// An unset colour does not fall back to the next one: a button that is on, with only normalColor
// set, gets an invalid colour and so no fill.
QColor QVEButtonCell::backgroundColor(bool enabled, bool pressed, int state) const {
    if (!enabled) return disabledColor;
    if (pressed) return highlightedColor;
    if (state == QVEButton::On) return selectedColor;
    return normalColor;
}

// Pressing shows only the cell's pressed colour: no push-in look of the plain button.
QVEWindowHeaderButton::QVEWindowHeaderButton(QWidget* parent) : QVEButton(parent) { setBordered(false); }

QVEWindowHeaderButton::QVEWindowHeaderButton(const QRectF& frame, QWidget* parent) : QVEWindowHeaderButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVEWindowHeaderButton::drawBezel(appkit::Painter& p) {
    const QColor fill = cell_.backgroundColor(isEnabled(), isHighlighted(), state());
    if (fill.isValid()) p.fillRect(p.bounds(), fill);
}

void QVEWindowHeaderButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    QVEButton::drawImage(p, cell_.imageRectForBounds(frame, imagePosition()));
}

void QVEWindowHeaderButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    QVEButton::drawTitle(p, cell_.titleRectForBounds(frame, imagePosition()));
}
