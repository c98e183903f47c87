#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/steps/QVEBorderedView.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEBorderedView::QVEBorderedView(QWidget* parent) : QVEGradientView(parent) {
    setGradient(QVEStyle::windowBorderGradient());
    setGradientAngle(45.0);
}

graphics::Path QVEBorderedView::borderPath() const {
    const QRectF b = appkit::bounds(this);
    graphics::Path ring = graphics::Path::roundedRect(b, cornerRadius_);
    ring.addRoundedRect(b.adjusted(lineWidth_, lineWidth_, -lineWidth_, -lineWidth_), cornerRadius_, cornerRadius_);
    ring.setUsesEvenOddFill(true);
    return ring;
}

void QVEBorderedView::paintEvent(QPaintEvent*) {
    if (!gradient()) return;
    appkit::Painter p(this);
    p.fillGradient(borderPath(), *gradient(), gradientAngle());
}
