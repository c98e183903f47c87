/*
 * Paints a capsule, an icon and a title from stored state. Writes of title or text colour go
 * through updateAttributedTitle, which rebuilds the title that drawTitle uses; writes of state or
 * shadow go through applyShadowRule. At paint time drawBezel takes its plain fill from stateColor,
 * while drawnImageFrame and drawnTitleFrame shift the icon and title.
 */
#include <platform/graphics/gradient.h>
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

namespace {

constexpr double kIconSide = 15;
constexpr double kLeftTitleX = 13;

} // namespace

QVERoundedButton::QVERoundedButton(QWidget* parent)
    : QVEButton(parent), textColor_(QVEStyle::secondaryTextColor()), buttonColor_(QVEStyle::mainButtonColor()),
      // Held down, the face lightens as bordered buttons do: the theme's down-state colour
      // is too close to the resting one to see.
      highlightedColor_(QVEStyle::panelSelectionColor()), downStateColor_(QVEStyle::brighterButtonColor()) {
    QVERoundedButton::setup();
}

QVERoundedButton::QVERoundedButton(const QRectF& frame, QWidget* parent) : QVERoundedButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVERoundedButton::setup() {
    setBezelStyle(2);
    setBordered(false);
    setTitle(title());
    // A shadow removed earlier with std::nullopt stays removed; one that is present is reset to
    // these values, whatever was set before.
    if (buttonShadow_) *buttonShadow_ = appkit::Shadow{QPointF(0, 3), 1, QVEStyle::shadowColor()};
    // Shown whatever the state, until the next state write applies the rule.
    setShadow(buttonShadow_);
}

void QVERoundedButton::setButtonShadow(std::optional<appkit::Shadow> shadow) {
    buttonShadow_ = std::move(shadow);
    // Writing the state back unchanged runs the shadow rule, so a new shadow stays hidden while
    // the button is on.
    setState(state());
}

void QVERoundedButton::setTextColor(const QColor& color) {
    textColor_ = color;
    QVEButton::setTextColor(color);
    updateAttributedTitle();
}

void QVERoundedButton::setTitle(const QString& title) {
    QVEButton::setTitle(title);
    updateAttributedTitle();
}

void QVERoundedButton::setState(int state) {
    QVEButton::setState(state);
    applyShadowRule();
}

void QVERoundedButton::applyShadowRule() { setShadow(state() == On ? std::nullopt : buttonShadow_); }

void QVERoundedButton::updateAttributedTitle() {
    // A font set on the button wins; otherwise the theme's medium font.
    const QFont font = testAttribute(Qt::WA_SetFont) ? this->font() : QVEStyle::mediumFont();
    setAttributedTitle({title(), font, textColor_, alignment()});
}

void QVERoundedButton::setAttributedTitle(const AttributedTitle& title) {
    // Replaces the drawn title but not title(), so the next write of title or text colour
    // overwrites it.
    attributedTitle_ = title;
    update();
}

QColor QVERoundedButton::stateColor() const {
    // Held down comes before on; on without toggle_ looks the same as off.
    if (isHighlighted()) return downStateColor_;
    if (state() == On) return toggle_ ? highlightedColor_ : buttonColor_;
    return buttonColor_;
}

void QVERoundedButton::drawBezel(appkit::Painter& p) {
    const QRectF f = p.bounds();
    const double r = f.height() * 0.5;
    graphics::Path capsule;
    capsule.arc({f.right() - r, f.center().y()}, r, 90, -90, true);
    capsule.lineTo({f.left() + r, f.top()});
    // Bounds of 100 x 30 give r 15 and arcs about (85, 15) and (15, 15). Angles fall along both,
    // so this one goes from -90 through 180 to 90, round the left end.
    capsule.arc({f.left() + r, f.center().y()}, r, -90, 90, true);
    capsule.lineTo({f.right() - r, f.bottom()});
    capsule.close();
    if (hasGradient_) {
        const graphics::Gradient grey({graphics::Color::fromQColor(QFNColorExtensions::colorWithHex(0x787982, 1)),
                                       graphics::Color::fromQColor(QFNColorExtensions::colorWithHex(0x606060, 1))},
                                      {0, 1});
        p.fillGradient(capsule, grey, isHighlighted() ? -90 : 90);
    } else {
        p.fillPath(capsule, stateColor());
    }
}

QRectF QVERoundedButton::drawnTitleFrame(const QRectF& frame) const {
    if (!(attributedTitle_.alignment & Qt::AlignLeft)) return frame;
    QRectF r = frame;
    // The width loses what the left edge gains, so the right edge stays: x 5 and width 100 become
    // 13 and 92, both ending at 105.
    r.setWidth(frame.width() - (kLeftTitleX - frame.x()));
    r.moveLeft(kLeftTitleX);
    return r;
}

QRectF QVERoundedButton::drawnImageFrame(const QRectF& frame) const {
    const double h = appkit::frame(this).height();
    const double y = frame.y() + (frame.height() - kIconSide) / 2;
    switch (imagePosition()) {
    case ImageRight:
        // A button 30 high leaves 9 to the right of the icon. ImageLeft measures the same gap from
        // the button's own edge, not from frame.
        return {frame.x() + frame.width() - kIconSide - 0.3 * h, y, kIconSide, kIconSide};
    case ImageLeft:
        return {0.3 * h, y, kIconSide, kIconSide};
    default:
        return frame;
    }
}

void QVERoundedButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    QVEButton::drawImage(p, drawnImageFrame(frame));
}

void QVERoundedButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    const AttributedTitle& t = attributedTitle_;
    if (t.text.isEmpty()) return;
    p.drawText(t.text, t.font, t.color, drawnTitleFrame(frame), int(t.alignment | Qt::AlignVCenter));
}
