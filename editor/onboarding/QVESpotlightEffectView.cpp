#include <editor/onboarding/QVESpotlightEffectView.h>

#include <QPaintEvent>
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

void QVESpotlightEffectView::paintEvent(QPaintEvent* event) {
    // Whatever redraws under the overlay redraws it too (the canvas at each step of its
    // motion): away from the circle the shade is a plain fill of the parts asked for.
    QPainter painter(this);
    const QPointF centre(focus_.x(), height() - focus_.y());
    const QRect lit = radius_ > 0 ? QRectF(centre.x() - radius_, centre.y() - radius_, 2 * radius_, 2 * radius_)
                                        .toAlignedRect()
                                        .adjusted(-1, -1, 1, 1)
                                  : QRect();
    const QRegion asked = event->region();
    for (const QRect& r : asked.subtracted(lit)) painter.fillRect(r, shadowColor_);
    const QRegion near = asked.intersected(lit);
    if (near.isEmpty()) return;
    painter.setClipRegion(near);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect());
    if (radius_ > 0) path.addEllipse(centre, radius_, radius_);
    painter.fillPath(path, shadowColor_);
}
