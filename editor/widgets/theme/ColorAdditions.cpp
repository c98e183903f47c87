/*
 * Answers the theme's colours where a platform colour would be asked for, rewrites palettes in
 * place and derives dimmed or held variants of a colour passed in. The theme values are read from
 * QVEStyle on each call, so row colours set later show at the next request. The two checker
 * colours are the only state kept here, built at first use.
 */
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <QImage>
#include <QPainter>

namespace {

const QColor& checkerLight() {
    static const QColor c = QFNColorExtensions::colorWithHex(0x393A40, 1.0);
    return c;
}

const QColor& checkerDark() {
    static const QColor c = QFNColorExtensions::colorWithHex(0x33343B, 1.0);
    return c;
}

// The platform's standard alternating row colour in its light appearance.
const QColor kStandardAlternatingRowColor(0xF4, 0xF5, 0xF5);

} // namespace

std::vector<QColor> controlAlternatingRowBackgroundColors() {
    // Both must be set: with one missing the pair falls back as a whole, so a theme row never
    // alternates with a platform row.
    const auto odd = QVEStyle::rowAlternatingColorOdd();
    const auto even = QVEStyle::rowAlternatingColorEven();
    if (odd && even) return {*odd, *even};
    return {QColor(Qt::white), kStandardAlternatingRowColor};
}

const QColor& alternateSelectedControlColor() { return QVEStyle::panelSelectionColor(); }
const QColor& secondarySelectedControlColor() { return QVEStyle::panelSelectionColor(); }

QColor logoBlue() { return QFNColorExtensions::colorWithHex(0x535BD3, 1.0); }
QColor logoYellow() { return QFNColorExtensions::colorWithHex(0xCDDA56, 1.0); }

QBrush emptyCheckeredBackgroundPattern() {
    // The tile's first row is where y is smallest: the bottom in an unflipped painter.
    QImage tile(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.fillRect(10 * j, 10 * i, 10, 10, (i + j) % 2 == 0 ? checkerLight() : checkerDark());
    // Painting ends before the brush takes the image, so the tile is complete and has no active
    // painter when it is shared.
    p.end();
    return QBrush(tile);
}

void useThemeTextSelection(QPalette& palette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, QVEStyle::selectionColor());
        palette.setColor(group, QPalette::HighlightedText, QVEStyle::primaryTextBoxColor());
    }
}

void useThemeListColors(QPalette& palette) {
    // Without a group, setColor writes the role for the active, inactive and disabled groups
    // alike.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        palette.setColor(role, QVEStyle::primaryTextBoxColor());
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, QVEStyle::secondaryTextColor());
    palette.setColor(QPalette::Highlight, alternateSelectedControlColor());
    palette.setColor(QPalette::HighlightedText, QVEStyle::brightestColorText());
}

QColor disabledMarkColor(QColor color) {
    // Scales the alpha instead of setting it, so a translucent colour grows fainter still: 0.43
    // becomes about 0.17.
    color.setAlphaF(color.alphaF() * disabledMarkAlpha);
    return color;
}

QColor disabledFaceColor(QColor color) {
    color.setAlphaF(color.alphaF() * disabledFaceAlpha);
    return color;
}

QColor heldIconColor(const QColor& rest) {
    const QColor& held = QVEStyle::buttonIconColorHighlightedColor();
    // Integer halves round down: resting #989BA1 with held #292A30 gives (96, 98, 104). The alpha
    // is the resting one, not a mix.
    return QColor((rest.red() + held.red()) / 2, (rest.green() + held.green()) / 2, (rest.blue() + held.blue()) / 2,
                  rest.alpha());
}
