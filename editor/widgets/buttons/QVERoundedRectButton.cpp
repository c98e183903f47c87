/*
 * Paints a rounded rectangle with an icon and a title, the title being a built copy rather than
 * the live one. Changes of title, text colour and font lead to updateAttributedTitle, which stores
 * that copy for drawTitle; the background colour is read directly at paint time. setup installs
 * font, title, alignment and shadow, in an order that matters for the copy.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/InnerShadow.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QEvent>

namespace {

constexpr double kIconSide = 14;
constexpr double kIconInset = 6;
constexpr double kLeftTitleX = 4;

} // namespace

QVERoundedRectButton::QVERoundedRectButton(QWidget* parent)
    : QVEButton(parent), textColor_(QVEStyle::secondaryTextColor()), backgroundColor_(QVEStyle::mainButtonColor()) {
    // The colours are initialised before this call because the title is built from textColor_. The
    // class name is spelled out since a subclass's override would not run during construction.
    QVERoundedRectButton::setup();
}

QVERoundedRectButton::QVERoundedRectButton(const QRectF& frame, QWidget* parent) : QVERoundedRectButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVERoundedRectButton::setup() {
    setBezelStyle(2);
    setBordered(false);
    setFont(QVEStyle::mediumFont()); // rebuilds the title (changeEvent)
    setTitle(title());
    // The title keeps the alignment it had before; the next write brings it up to date.
    setAlignment(Qt::AlignHCenter);
    setShadow(appkit::Shadow{QPointF(0, 1), 1, QColor(0, 0, 0, 128)});
}

void QVERoundedRectButton::changeEvent(QEvent* event) {
    QVEButton::changeEvent(event);
    // A font set from outside reaches the drawn title through this event, with no call to setTitle
    // needed.
    if (event->type() == QEvent::FontChange) updateAttributedTitle();
}

void QVERoundedRectButton::setTextColor(const QColor& color) {
    textColor_ = color;
    QVEButton::setTextColor(color);
    updateAttributedTitle();
}

void QVERoundedRectButton::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void QVERoundedRectButton::setTitle(const QString& title) {
    QVEButton::setTitle(title);
    updateAttributedTitle();
}

void QVERoundedRectButton::updateAttributedTitle() {
    if (imagePosition() == ImageOnly) {
        // An icon-only button stores an empty title, which drawTitle skips; title() still holds
        // the text for a later rebuild.
        attributedTitle_ = {};
    } else {
        const QFont f = testAttribute(Qt::WA_SetFont) ? font() : QVEStyle::mediumFont();
        attributedTitle_ = {title(), f, textColor_, alignment()};
    }
    update();
}

graphics::Path QVERoundedRectButton::bodyPath(const QRectF& b) const {
    const double c = cornerRadius_;
    graphics::Path path;
    path.moveTo({b.left() + c, b.bottom()});
    path.lineTo({b.right() - c, b.bottom()});
    // With a radius of 4 and bounds of 60 x 24 at (0, 0), the bottom edge ends at (56, 24) and the
    // arc about (56, 20) meets the right edge at (60, 20). The other corners follow the same
    // pattern, and the last arc ends at the starting point.
    path.arc({b.right() - c, b.bottom() - c}, c, 90, 0, true);
    path.lineTo({b.right(), b.top() + c});
    path.arc({b.right() - c, b.top() + c}, c, 0, -90, true);
    path.lineTo({b.left() + c, b.top()});
    path.arc({b.left() + c, b.top() + c}, c, -90, -180, true);
    path.lineTo({b.left(), b.bottom() - c});
    path.arc({b.left() + c, b.bottom() - c}, c, 180, 90, true);
    return path;
}

void QVERoundedRectButton::drawBezel(appkit::Painter& p) {
    const graphics::Path body = bodyPath(p.bounds());
    const QColor fill = isHighlighted() ? QVEStyle::mainButtonDownstateColor() : backgroundColor_;
    p.fillPath(body, fill);
    // Held down, the face is flat: the down-state colour replaces backgroundColor_ and the inner
    // shadow is left out.
    if (!isHighlighted()) strokeInnerShadow(p, body, p.bounds().width(), 1.02, fill);
}

QRectF QVERoundedRectButton::drawnTitleFrame(const QRectF& frame) const {
    if (!(attributedTitle_.alignment & Qt::AlignLeft)) return frame;
    QRectF r = frame;
    r.setWidth(frame.width() - (kLeftTitleX - frame.x()));
    return r;
}

QRectF QVERoundedRectButton::drawnImageFrame(const QRectF& frame) const {
    const double y = frame.y() + (frame.height() - kIconSide) / 2;
    switch (imagePosition()) {
    case ImageRight:
        // Frame x 0 and width 80 put the icon at x 60, ending 6 short of the right edge.
        return {frame.x() + (frame.width() - kIconSide) - kIconInset, y, kIconSide, kIconSide};
    case ImageLeft:
        return {kIconInset, y, kIconSide, kIconSide};
    default:
        return frame;
    }
}

void QVERoundedRectButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    QVEButton::drawImage(p, drawnImageFrame(frame));
}

void QVERoundedRectButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    const AttributedTitle& t = attributedTitle_;
    if (t.text.isEmpty()) return;
    p.drawText(t.text, t.font, t.color, drawnTitleFrame(frame), int(t.alignment | Qt::AlignVCenter));
}
