/*
 * Draws one swatch in the colour that QVEColorSynchronizer gives for the view's slot at the moment
 * of painting, so a changed slot or shape shows after the next repaint. The outlines are worked
 * out with y up, and paintEvent turns them into Qt's coordinates just before drawing.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/widgets/theme/QVEColorSynchronizer.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QVEColorSyncedView::QVEColorSyncedView(QVEColorsSpace space, const QSizeF& size, QWidget* parent)
    : appkit::View<QWidget>(parent), colorSpace_(space) {
    appkit::setFrame(this, QRectF(QPointF(0, 0), size));
}

QPolygonF QVEColorSyncedView::diamondCorners() const {
    // A square of sides w/√2 and h/√2 turned by a quarter right angle about the bottom middle.
    const QRectF b = appkit::bounds(this);
    // In a 20 by 20 view both sides are 14.14, and the turned corners land on (10, 0), (20, 10),
    // (10, 20) and (0, 10).
    const double a = b.width() / std::numbers::sqrt2, c = b.height() / std::numbers::sqrt2;
    const double cosA = std::cos(rotateAngle()), sinA = std::sin(rotateAngle());
    const QPointF origin(b.width() * 0.5, 0);
    QPolygonF corners;
    for (const QPointF& p : {QPointF(0, 0), QPointF(a, 0), QPointF(a, c), QPointF(0, c)})
        corners << origin + QPointF(p.x() * cosA - p.y() * sinA, p.x() * sinA + p.y() * cosA);
    return corners;
}

// The whole bounds, never the dirty part: a partial redraw keeps the same circle.
QRectF QVEColorSyncedView::circleRect() const { return appkit::bounds(this).adjusted(1, 1, -1, -1); }

void QVEColorSyncedView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QVEColorSynchronizer::syncedColor(colorSpace_));
    p.setPen(QPen(QColor::fromRgbF(1.f / 3, 1.f / 3, 1.f / 3), 1.0));
    QPainterPath path;
    if (isDimondShaped_) {
        QPolygonF shown;
        // The corners are converted one by one, since the view counts y upwards and QPainter
        // downwards.
        for (const QPointF& corner : diamondCorners()) shown << appkit::toQt(this, corner);
        path.addPolygon(shown);
        path.closeSubpath();
    } else {
        path.addEllipse(appkit::toQt(this, circleRect()));
    }
    p.drawPath(path);
}
