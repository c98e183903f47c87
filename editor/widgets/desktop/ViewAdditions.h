#pragma once

// Additions every view of the editor has: a centre that can be read and set, and a
// snapshot of what the view draws.

#include <platform/appkit/image.h>

#include <QPointF>

#include <memory>

class QWidget;

// The midpoint of the frame, in the superview's coordinates.
QPointF center(const QWidget* view);
// Moves the frame so that its origin is (round(x - w / 2), round(y - h / 2)), halves
// away from zero; (0, 0) when x or y is NaN. The size stays.
void setCenter(QWidget* view, QPointF c);
// Moves a window so that its frame is centred over the frame of the window holding it
// (its parent's window); nothing without one. A window manager would not put it there,
// and without one it opens in the screen's corner.
void centerOverParentWindow(QWidget* window);
// An image of the view's bounds as the view draws them (a raster grab); an empty image
// of the bounds' size when there is nothing to grab.
std::shared_ptr<appkit::Image> snapshotContents(QWidget* view);
