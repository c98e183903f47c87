/*
 * Draws a heading in one pass: a dark tab over the bounds, then the text in a strip whose height
 * is the font's point size. The setters store a value and ask for a repaint, and titleRect is
 * derived afresh from the bounds and font.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVESectionHeader.h>
#include <editor/widgets/desktop/PathAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

QVESectionHeader::QVESectionHeader(QWidget* parent)
    : View(parent), textColor_(QVESystemMetrics::controlTextColor()),
      font_(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 6)) {}

QRectF QVESectionHeader::centeredRectForRect(const QRectF& rect, double pointSize) {
    // A height of 20 with a 6-point font puts the strip at y 7.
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
    // Meant for horizontal flags, since paintEvent adds the vertical centring itself.
    alignment_ = alignment;
    update();
}

void QVESectionHeader::setFont(const QFont& font) {
    font_ = font;
    update();
}

// Needs a font sized in points: Qt's pointSizeF returns -1 for one sized in pixels.
QRectF QVESectionHeader::titleRect() const { return centeredRectForRect(appkit::bounds(this), font_.pointSizeF()); }

void QVESectionHeader::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const QRectF b = p.bounds();
    const graphics::Path tab = topRoundedRectPath(b, 5);
    p.fillPath(tab, QVEStyle::backgroundDarkestColor());
    // A 6-point rectangle is shorter than the glyphs' line; they may overhang it.
    p.drawText(text_, font_, textColor_, titleRect(), int(alignment_ | Qt::AlignVCenter | Qt::TextDontClip));
}
