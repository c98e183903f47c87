/*
 * Paints the whole button by hand: a rounded tile, then a pause or play sign drawn from shapes,
 * chosen by comparing the stored image name.
 */
#include <editor/assets/QVEAssetManagerAudioPlayButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPainterPath>

QVEAssetManagerAudioPlayButton::QVEAssetManagerAudioPlayButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void QVEAssetManagerAudioPlayButton::setImageName(const QString& name) {
    imageName_ = name;
    update();
}

void QVEAssetManagerAudioPlayButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on pixels; at a width of 44 it runs from
    // 0.5 to 43.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(bounds, 7, 7);
    p.fillPath(outline, isDown() ? QVEStyle::sidePanelColor() : QVEStyle::secondaryBrightColor());
    if (!isDown()) {
        p.setPen(QPen(QVEStyle::embossHighlightColor(), 1));
        p.drawPath(outline);
    }
    const QPointF c = bounds.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QVEStyle::brightestColor());
    // The name is only compared and no picture is loaded, so any name other than PauseImage gives
    // the play triangle.
    if (imageName_ == PauseImage) {
        p.drawRect(QRectF(c.x() - 5, c.y() - 6, 3.5, 12));
        p.drawRect(QRectF(c.x() + 1.5, c.y() - 6, 3.5, 12));
    } else {
        const QPointF triangle[] = {{c.x() - 4, c.y() - 6}, {c.x() - 4, c.y() + 6}, {c.x() + 6, c.y()}};
        p.drawPolygon(triangle, 3);
    }
}
