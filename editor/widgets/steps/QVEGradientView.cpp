/*
 * Paints the optional gradient across the view's bounds; without one the view stays unpainted.
 */
#include <platform/appkit/painter.h>
#include <editor/widgets/steps/QVEGradientView.h>

void QVEGradientView::paintEvent(QPaintEvent*) {
    if (!gradient_) return;
    appkit::Painter p(this);
    p.fillGradient(p.bounds(), *gradient_, gradientAngle_);
}
