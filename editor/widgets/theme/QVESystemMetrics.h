#pragma once

// The desktop toolkit's own metrics that kit controls fall back on: system font sizes
// and label colours. Our values, chosen to sit well with the theme.

#include <editor/widgets/theme/FontAdditions.h>

#include <QColor>
#include <QFont>

struct QVESystemMetrics {
    static constexpr double systemFontSize = 13;
    static constexpr double smallSystemFontSize = 11;
    // The toolkit's system font: the kit's own interface face stands in, so a title
    // that names no font still reads in a face the editor registers.
    static QFont systemFont(double size = systemFontSize) {
        return fontWithConditionalName(QStringLiteral("Gotham-Book"), size);
    }
    static QColor controlTextColor() { return QColor(0xE6, 0xE6, 0xE6); }
    static QColor secondaryLabelColor() { return QColor(0xFF, 0xFF, 0xFF, 0x8C); }
    static QColor disabledControlTextColor() { return QColor(0xFF, 0xFF, 0xFF, 0x40); }
};
