#pragma once

// The desktop toolkit's own metrics that kit controls fall back on: system font sizes
// and label colours. Our values, chosen to sit well with the theme.

#include <QColor>

struct QVESystemMetrics {
    static constexpr double systemFontSize = 13;
    static constexpr double smallSystemFontSize = 11;
    static QColor controlTextColor() { return QColor(0xE6, 0xE6, 0xE6); }
    static QColor secondaryLabelColor() { return QColor(0xFF, 0xFF, 0xFF, 0x8C); }
    static QColor disabledControlTextColor() { return QColor(0xFF, 0xFF, 0xFF, 0x40); }
};
