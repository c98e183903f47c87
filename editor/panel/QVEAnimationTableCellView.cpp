/*
 * Shows one action as a table row and picks its icon from the kind of animation. setAction() goes
 * from the action to an icon name and from there to a pixmap, which is drawn on first request and
 * then kept in a static table for all rows.
 */
#include <library/model/QFNAnimation.h>
#include <editor/panel/QVEAnimationTableCellView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHash>
#include <QPainter>
#include <QPainterPath>

const QString QVEAnimationTableCellViewIdentifier = QStringLiteral("QVEAnimationTableCellView");

QVEAnimationTableCellView::QVEAnimationTableCellView(QWidget* parent) : QVETableCellView(parent) {
    if (QVEButton* eye = visibleButton()) eye->hide();
}

void QVEAnimationTableCellView::setAction(const QFNActionRef& action) {
    // Held weakly, so a row does not keep a removed action alive; action() then returns null.
    action_ = action;
    const QString icon = iconNameForAction(action);
    imageView()->setPixmap(icon.isEmpty() ? QPixmap() : iconNamed(icon));
    imageView()->setVisible(!icon.isEmpty());
}

QString QVEAnimationTableCellView::iconNameForAction(const QFNActionRef& action) {
    auto animation = std::dynamic_pointer_cast<QFNAnimation>(action);
    // Groups and a null action end here, since the cast fails for both. Transform animations also
    // have no icon, and types not listed below get the position icon.
    if (!animation) return {};
    switch (animation->animationType()) {
    case QFNAnimationTypeTransform:
        return {};
    case QFNAnimationTypeAlpha:
        return QStringLiteral("QVEActionOpacityIcon");
    case QFNAnimationTypeRotation:
        return QStringLiteral("QVEActionRotationIcon");
    case QFNAnimationTypeScale:
        return QStringLiteral("QVEActionScaleIcon");
    default:
        return QStringLiteral("QVEActionPositionIcon");
    }
}

// Drawn once each at 20 points, twice the pixels for sharp rows.
QPixmap QVEAnimationTableCellView::iconNamed(const QString& name) {
    // Filled without a lock, so it belongs to the GUI thread. The ink colour is baked in at the
    // first drawing and does not follow a later theme change.
    static QHash<QString, QPixmap> drawn;
    if (const auto it = drawn.constFind(name); it != drawn.cend()) return *it;
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Lets the shapes below use 20-point coordinates on the 40 pixels.
        p.scale(2, 2);
        const QColor ink = QVEStyle::secondaryTextColor();
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (name == QLatin1String("QVEActionPositionIcon")) {
            QPainterPath path(QPointF(3, 15));
            path.cubicTo(QPointF(7, 3), QPointF(12, 17), QPointF(17, 5));
            p.drawPath(path);
            p.setBrush(ink);
            p.drawEllipse(QPointF(17, 5), 2, 2);
        } else if (name == QLatin1String("QVEActionOpacityIcon")) {
            p.drawEllipse(QRectF(4, 4, 12, 12));
            QPainterPath half;
            // Starts at the top and sweeps 180 degrees counter-clockwise, which fills the left
            // half of the circle.
            half.moveTo(10, 4);
            half.arcTo(QRectF(4, 4, 12, 12), 90, 180);
            half.closeSubpath();
            p.fillPath(half, ink);
        } else if (name == QLatin1String("QVEActionRotationIcon")) {
            // drawArc counts in sixteenths of a degree: from the top, 270 degrees
            // counter-clockwise, leaving the upper right quarter open. The two lines make the
            // arrowhead at the start, (10, 4).
            p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
            p.drawLine(QPointF(10, 4), QPointF(13, 2));
            p.drawLine(QPointF(10, 4), QPointF(13, 7));
        } else if (name == QLatin1String("QVEActionScaleIcon")) {
            p.drawRect(QRectF(3, 9, 8, 8));
            p.drawRect(QRectF(3, 3, 14, 14));
        }
    }
    // Set after the painting; set earlier, the painter would scale by 2 on its own and the shapes
    // would come out twice too large.
    pixmap.setDevicePixelRatio(2);
    return *drawn.insert(name, pixmap);
}
