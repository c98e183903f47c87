/*
 * Paints a rounded track over the whole bounds and a gradient bar on top of it. The setters store
 * their value and schedule a repaint; the geometry is worked out from the current bounds at each
 * paint, so a resize leaves nothing stale.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/widgets/chrome/QVEProgressIndicator.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <algorithm>
#include <cmath>

QVEProgressIndicator::QVEProgressIndicator(QWidget* parent)
    : View(parent),
      gradient_(graphics::Gradient({graphics::Color::fromQColor(QFNColorExtensions::colorWithHex(0xB43B5E, 1.0)),
                                    graphics::Color::fromQColor(QFNColorExtensions::colorWithHex(0xFF3A73, 1.0))},
                                   {0, 1})),
      backgroundColor_(QVEStyle::darkestColor()) {}

void QVEProgressIndicator::setFractionComplete(double fraction) {
    // Stored as given; fillRect uses it directly as a factor, so callers keep it within 0 to 1.
    fractionComplete_ = fraction;
    update();
}

void QVEProgressIndicator::setGradient(std::optional<graphics::Gradient> gradient) {
    gradient_ = std::move(gradient);
    update();
}

void QVEProgressIndicator::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void QVEProgressIndicator::setMargin(double margin) {
    margin_ = margin;
    update();
}

void QVEProgressIndicator::setBorderRadius(double radius) {
    borderRadius_ = radius;
    update();
}

double QVEProgressIndicator::trackRadius() const {
    const QRectF b = appkit::bounds(this);
    // Caps the radius at half the shorter side: a radius of 8 in 100 by 10 gives min(16, 10, 100)
    // / 2 = 5.
    return std::min({2 * borderRadius_, b.height(), b.width()}) / 2;
}

QRectF QVEProgressIndicator::fillRect() const {
    const QRectF inner = appkit::bounds(this).adjusted(margin_, margin_, -margin_, -margin_);
    // With bounds 102 wide and a margin of 1, a fraction of 0.25 fills 25 points, and 0 still
    // fills 1.
    return {inner.x(), inner.y(), std::max(1.0, std::abs(inner.width() * fractionComplete_)), inner.height()};
}

double QVEProgressIndicator::fillRadius() const {
    const QRectF inner = appkit::bounds(this).adjusted(margin_, margin_, -margin_, -margin_);
    return std::min(2 * borderRadius_, inner.height()) / 2;
}

void QVEProgressIndicator::paintEvent(QPaintEvent*) {
    appkit::Painter p(this);
    const double rt = trackRadius();
    p.fillPath(graphics::Path::roundedRect(p.bounds(), rt), backgroundColor_);
    // Without a gradient just the track shows.
    if (gradient_) p.fillGradient(graphics::Path::roundedRect(fillRect(), fillRadius()), *gradient_, 0);
}
