/*
 * Holds one attributed text, either built from the label's own style or handed in ready, and both
 * measures and draws that same text. The style setters funnel into restyle, which rebuilds the
 * text while it is plain; sizeThatFits and draw each lay it out afresh with the same line limit.
 */
#include <platform/graphics/textlayout.h>
#include <platform/ui/label.h>

#include <QPainter>

#include <cmath>

namespace ui {

Label::Label(const QString& text) { setText(text); }

void Label::restyle() {
    // Attributed text keeps its own look; a font or colour set meanwhile is stored and takes
    // effect at the next setText.
    if (!plain_) return;
    graphics::TextAttributes a;
    a.font = font_;
    a.color = graphics::Color::fromQColor(color_);
    graphics::ParagraphStyle style;
    style.alignment = alignment_;
    style.lineBreakMode = lineBreak_;
    a.paragraphStyle = style;
    attributed_ = graphics::AttributedText(attributed_.string(), a);
    setNeedsDisplay();
}

void Label::setText(const QString& text) {
    if (plain_ && text == attributed_.string()) return;
    plain_ = true;
    attributed_ = graphics::AttributedText(text);
    restyle();
}

void Label::setAttributedText(const graphics::AttributedText& text) {
    plain_ = false;
    attributed_ = text;
    setNeedsDisplay();
}

void Label::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    restyle();
}

void Label::setTextColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    restyle();
}

void Label::setTextAlignment(graphics::TextAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    restyle();
}

void Label::setLineBreakMode(graphics::LineBreakMode m) {
    if (m == lineBreak_) return;
    lineBreak_ = m;
    restyle();
}

void Label::setNumberOfLines(int n) {
    lines_ = n < 0 ? 0 : n;
    setNeedsDisplay();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    double w = size.width() > 0 ? size.width() : graphics::TextLayout::Unlimited;
    // A preferred width wins even over a narrower width passed in.
    if (preferredWidth_ > 0) w = preferredWidth_;
    const QSizeF s = graphics::boundingSize(attributed_, w, lines_);
    // Rounded up, since 41.2 points cut to 41 could wrap or truncate the text.
    return QSizeF(std::ceil(s.width()), std::ceil(s.height()));
}

void Label::draw(QPainter& painter, const QRectF& rect) const {
    if (attributed_.isEmpty() || rect.width() <= 0) return;
    graphics::TextLayout layout(attributed_, rect.width(), lines_);
    double top = rect.top() + (rect.height() - layout.size().height()) / 2;
    // Text taller than rect starts at its top, so the first lines show rather than the middle.
    if (layout.size().height() > rect.height()) top = rect.top();
    layout.draw(painter, QPointF(rect.left(), top));
}

} // namespace ui
