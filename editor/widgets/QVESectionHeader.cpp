/*
 * Paints a section title over a dark tab with two rounded corners. Each setter stores its value
 * and calls update(), which only schedules a repaint, so several changes in a row can share one
 * paint. paintEvent() then reads the stored text, font, colour and alignment together.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/FontAdditions.h>
#include <editor/widgets/QVESectionHeader.h>
#include <editor/widgets/QVEStyle.h>
#include <editor/widgets/QVESystemMetrics.h>

QVESectionHeader::QVESectionHeader(QWidget* parent)
    : View(parent), textColor_(QVESystemMetrics::controlTextColor()),
      font_(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 6)) {}

QRectF QVESectionHeader::centeredRectForRect(const QRectF& rect, double pointSize) {
    // For a rect whose top is at 0, a height of 20 and a point size of 6 give a band from y 7 to
    // 13 over the full width.
    return {rect.x(), (rect.height() - pointSize) / 2, rect.width(), pointSize};
}

void QVESectionHeader::setStringValue(const QString& text) {
    text_ = text;
    update();
}

void QVESectionHeader::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void QVESectionHeader::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void QVESectionHeader::setFont(const QFont& font) {
    font_ = font;
    update();
}

// Worked out at each call, so the band follows a new font or a resized header.
QRectF QVESectionHeader::titleRect() const { return centeredRectForRect(appkit::bounds(this), font_.pointSizeF()); }

void QVESectionHeader::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    const double r = 5;
    graphics::Path tab;
    tab.moveTo({b.left() + r, b.bottom()}).lineTo({b.right() - r, b.bottom()});
    // For bounds of 100 by 20 this turns about (95, 15), from (95, 20) to (100, 15).
    tab.arc({b.right() - r, b.bottom() - r}, r, 90, 0, true);
    tab.lineTo({b.right(), b.top()}).lineTo({b.left(), b.top()}).lineTo({b.left(), b.bottom() - r});
    tab.arc({b.left() + r, b.bottom() - r}, r, 180, 90, true);
    tab.close();
    // Filled before the text, which would otherwise be covered.
    p.fillPath(tab, QVEStyle::backgroundDarkestColor());
    // A 6-point rectangle is shorter than the glyphs' line; they may overhang it.
    p.drawText(text_, font_, textColor_, titleRect(), int(alignment_ | Qt::AlignVCenter | Qt::TextDontClip));
}
