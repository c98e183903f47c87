#pragma once

// The three state colours that the welcome close button and the canvas button keep for
// their owners: background, under the pointer, held down.

#include <QColor>

struct QVEButtonPalette {
    QColor buttonBackgroundColor;
    QColor highlightedColor;
    QColor downStateColor;

    // The bright background, #CECFD1 under the pointer, #B9B9BB held down.
    static QVEButtonPalette standard();
};
