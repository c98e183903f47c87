/*
 * Supplies the row, selection and logo colours and a checkered brush; row and selection colours
 * come from QVEStyle, with a fixed pair for rows when the style has none.
 */
#include <editor/widgets/ColorAdditions.h>

#include <editor/widgets/QVEStyle.h>
#include <platform/graphics/color.h>

#include <QImage>
#include <QPainter>

namespace {

const QColor& checkerLight() {
    static const QColor c = graphics::Color::fromHex(0x393A40).toQColor();
    return c;
}

const QColor& checkerDark() {
    static const QColor c = graphics::Color::fromHex(0x33343B).toQColor();
    return c;
}

// The platform's standard alternating row colour in its light appearance.
const QColor kStandardAlternatingRowColor(0xF4, 0xF5, 0xF5);

} // namespace

std::vector<QColor> controlAlternatingRowBackgroundColors() {
    const auto odd = QVEStyle::rowAlternatingColorOdd();
    const auto even = QVEStyle::rowAlternatingColorEven();
    // Both style colours are needed; one alone is dropped, so a style colour is not paired with a
    // fixed one.
    if (odd && even) return {*odd, *even};
    return {QColor(Qt::white), kStandardAlternatingRowColor};
}

const QColor& alternateSelectedControlColor() { return QVEStyle::panelSelectionColor(); }
const QColor& secondarySelectedControlColor() { return QVEStyle::panelSelectionColor(); }

QColor logoBlue() { return graphics::Color::fromHex(0x535BD3).toQColor(); }
QColor logoYellow() { return graphics::Color::fromHex(0xCDDA56).toQColor(); }

QBrush emptyCheckeredBackgroundPattern() {
    // The tile's first row is where y is smallest: the bottom in an unflipped painter.
    QImage tile(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    // Four squares of 10 pixels cover the whole tile: light where i + j is even, dark elsewhere.
    // Opposite edges differ in colour, so the pattern carries on unbroken when the tile repeats.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) p.fillRect(10 * j, 10 * i, 10, 10, (i + j) % 2 == 0 ? checkerLight() : checkerDark());
    // The painter must let go of the tile before the brush takes it.
    p.end();
    return QBrush(tile);
}
