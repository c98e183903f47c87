#pragma once

// The dark look the shell's own pages and windows share, for Qt's plain widgets.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace shelllook {

// A theme font at a size in points, as Qt's text widgets must be handed it.
QFont font(const QFont& themeFont, double size);
// Fills the widget with the colour and writes its text in the theme's brightest text colour.
void paintDark(QWidget* widget, const QColor& background);
// The kit's panel look for a plain Qt window (alerts, tips): the side panel's fill, the
// theme's text and button colours and its medium font, passed down to every child.
void dressPanel(QWidget* widget);

// Names the shell's icons ("QVEOverviewIcon", "QVEBackButtonIcon", "QVEPreviewAppIcon")
// unless pictures of those names are known already.
void registerShellImages();

} // namespace shelllook
