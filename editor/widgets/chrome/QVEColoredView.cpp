/*
 * Paints only the rectangle Qt asks for, converted to the painter's coordinates, and nothing
 * without a colour.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVEColoredView.h>

#include <QPaintEvent>

void QVEColoredView::paintEvent(QPaintEvent* event) {
    if (!backgroundColor_) return;
    appkit::Painter p(this);
    p.fillRect(appkit::fromQt(this, QRectF(event->rect())), *backgroundColor_);
}
