#include <platform/graphics/path.h>
#include <editor/widgets/buttons/QVEUICheckBox.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEUICheckBox::QVEUICheckBox(QWidget* parent) : QVEButton(parent) { setup(); }

void QVEUICheckBox::setup() {
    setButtonType(Switch);
    setImagePosition(ImageLeft);
    setBordered(false);
    setAlignment(Qt::AlignLeft);
    setBackgroundColor({});
    setTitle(title());
}

void QVEUICheckBox::setTitle(const QString& title) {
    // The title keeps the alignment of its last write.
    titleAlignment_ = alignment();
    QVEButton::setTitle(title);
}

QFont QVEUICheckBox::displayedFont() const { return QVEStyle::mediumBoldFont(); }

namespace {

// The theme's resting colour is translucent and comes out nearly as the disabled and held
// colours over the panels, so disabled dims and held brightens to stay apart.
QColor disabledColor() { return disabledMarkColor(QVEStyle::secondaryTextColor()); }

} // namespace

QColor QVEUICheckBox::displayedTextColor() const {
    return isEnabled() ? QVEStyle::brightestColorText() : disabledColor();
}

QRectF QVEUICheckBox::boxRect(const QRectF& f) { return f.adjusted(1.5, 1.5, -1.5, -1.5); }

std::array<QPointF, 3> QVEUICheckBox::tickPoints(const QRectF& f) {
    return {QPointF(f.left() + 0.2 * f.width(), f.center().y() - 0.1 * f.height()),
            QPointF(f.center().x(), f.bottom() - 0.25 * f.height()),
            QPointF(f.left() + 1.15 * f.width(), f.top() + 0.05 * f.height())};
}

QRectF QVEUICheckBox::titleRectForBounds(const QRectF& b) const {
    const QRectF r = titleRect();
    return {r.x() + 2, b.y() + (b.height() - displayedFont().pointSizeF()) * 0.5, r.width(), r.height()};
}

void QVEUICheckBox::drawImage(appkit::Painter& p, const QRectF& f) {
    const QColor color = !isEnabled()      ? disabledColor()
                         : isHighlighted() ? QVEStyle::brightestColorText()
                                           : QVEStyle::brightestColor();
    const QRectF box = boxRect(f);
    p.strokeRect(box, color, 1);
    // Painted after the outline, so it covers the outline's inner half.
    if (backgroundColor_.isValid()) p.fillRect(box, backgroundColor_, appkit::Compositing::SourceOver);
    if (state() != On) return;
    const auto points = tickPoints(f);
    graphics::Path tick;
    tick.moveTo(points[0]).lineTo(points[1]).lineTo(points[2]);
    tick.setLineWidth(2);
    p.strokePath(tick, color);
}

void QVEUICheckBox::drawTitle(appkit::Painter& p, const QRectF&) {
    const QString text = title();
    if (text.isEmpty()) return;
    p.drawText(text, displayedFont(), displayedTextColor(), titleRectForBounds(p.bounds()),
               int(titleAlignment_ | Qt::AlignTop));
}
