#pragma once

// Frames and coordinate conversion, the one place where the toolkit's y-up geometry
// meets Qt's y-down widget geometry.
//
// A view's frame is in its superview's coordinates: y grows upwards from the bottom
// edge unless the superview is flipped (see isFlipped). A view's own coordinates
// (bounds, drawing, event locations) are y-up unless the view itself is flipped.
// Window base coordinates have their origin at the bottom left of the top-level widget.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace appkit {

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
double roundHalfAway(double v);

// Kit views answer their own isFlipped(); plain Qt widgets count as flipped.
bool isFlipped(const QWidget* view);

QRectF frame(const QWidget* view);
// Places the view at the frame it takes for the one given (ViewHooks::placedFrame), its
// origin rounded half away from zero; a size change resizes the subviews
// (resizeSubviewsWithOldSize) at once, before this returns.
void setFrame(QWidget* view, const QRectF& frame);
// The same without the view's own adjustment: for a frame moved, resized or autoresized
// from the one the view already took.
void setFrameAsIs(QWidget* view, const QRectF& frame);
// Places the view as setFrame does, given in Qt's coordinates (for layout code that works in them).
void setQtGeometry(QWidget* view, const QRect& geometry);
void setFrameOrigin(QWidget* view, const QPointF& origin);
void setFrameSize(QWidget* view, const QSizeF& size);
// (0, 0, width, height).
QRectF bounds(const QWidget* view);

// A point or rectangle of the view's own coordinates in Qt's local ones, and back.
QPointF toQt(const QWidget* view, const QPointF& p);
QPointF fromQt(const QWidget* view, const QPointF& qtLocal);
QRectF toQt(const QWidget* view, const QRectF& r);
QRectF fromQt(const QWidget* view, const QRectF& qtLocal);

// From one view's coordinates to another's of the same window; a null view stands
// for the window's base coordinates.
QPointF convertPoint(const QPointF& p, const QWidget* from, const QWidget* to);
QRectF convertRect(const QRectF& r, const QWidget* from, const QWidget* to);
// A Qt local position of the view in its window's base coordinates.
QPointF windowLocation(const QWidget* view, const QPointF& qtLocal);

} // namespace appkit
