#pragma once

// Colour queries that stand in for the platform's own across the editor, the logo
// colours, and the checkered backdrop of empty or transparent image content.

#include <QBrush>
#include <QColor>
#include <QPalette>

#include <vector>

// A colour with nothing of its own; the platform colour serves.
using PlatformIndependentColor = QColor;

// [odd, even] when both row colours of the theme are set, else [white, the standard
// alternating row colour].
std::vector<QColor> controlAlternatingRowBackgroundColors();
// Both answer the theme's panelSelectionColor.
const QColor& alternateSelectedControlColor();
const QColor& secondarySelectedControlColor();

// Selected text in the theme's selection colour with dark text, for every colour group,
// in place of the desktop's own highlight.
void useThemeTextSelection(QPalette& palette);

// The dark text-box colours for a list or menu shown from a kit control, its selection
// in the theme's panel selection colour: the desktop's light ones would stand out.
void useThemeListColors(QPalette& palette);

// How a disabled control dims: its marks, text and strokes keep 40% of their alpha, its
// faces and backgrounds half, so it reads as unavailable on any panel.
inline constexpr float disabledMarkAlpha = 0.4f;
inline constexpr float disabledFaceAlpha = 0.5f;
QColor disabledMarkColor(QColor color);
QColor disabledFaceColor(QColor color);

// A held icon with no face of its own: its resting colour halfway to the theme's held
// colour, which is the panel's and would hide it.
QColor heldIconColor(const QColor& rest);

// #535BD3 and #CDDA56, opaque; a new colour on each call.
QColor logoBlue();
QColor logoYellow();

// A new pattern on each call: a 20 x 20 point tile of four 10-point squares, light
// #393A40 where row + column is even (the square at the pattern's origin, the bottom
// left of an unflipped view) and dark #33343B where it is odd.
QBrush emptyCheckeredBackgroundPattern();
