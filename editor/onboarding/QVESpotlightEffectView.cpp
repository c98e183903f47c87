#include <editor/onboarding/QVESpotlightEffectView.h>

#include <QPainter>
#include <QPainterPath>

QVESpotlightEffectView::QVESpotlightEffectView(QWidget* parent) : QWidget(parent) {
    // Clicks belong to the overlay beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVESpotlightEffectView::setRadius(double radius) {
    radius_ = radius;
    update();
}

void QVESpotlightEffectView::setFocus(const QPointF& focus) {
    focus_ = focus;
    update();
}

void QVESpotlightEffectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(focus_.x(), height() - focus_.y());
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect());
    if (radius_ > 0) path.addEllipse(centre, radius_, radius_);
    painter.fillPath(path, shadowColor_);
}
