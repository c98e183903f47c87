#include <editor/hub/canvas/QVECanvasFocusLayer.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QVECanvasFocusLayer::QVECanvasFocusLayer(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {
    setObjectName(QStringLiteral("QVECanvasFocusLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    if (!name_.isEmpty()) {
        const QFontMetricsF metrics(QVEStyle::mediumFont());
        labelFrame_ = QRectF(4, 4, metrics.horizontalAdvance(name_) + 2, metrics.height());
        textWidth_ = labelFrame_.width();
    }
}

QColor QVECanvasFocusLayer::borderColor() {
    QColor c(0xCC, 0xCD, 0xD0);
    c.setAlphaF(0.8f);
    return c;
}

void QVECanvasFocusLayer::setBounds(const QSizeF& size) {
    bounds_ = size;
    if (!name_.isEmpty()) {
        if (textWidth_ < 0) textWidth_ = QFontMetricsF(QVEStyle::mediumFont()).horizontalAdvance(name_) + 2;
        labelFrame_.setWidth(std::max(0.0, std::min(textWidth_, size.width() - 8)));
    }
    resize(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
    update();
}

void QVECanvasFocusLayer::place(const QPointF& position, const QPointF& anchor) {
    // The anchor counts from the bottom (y up); widgets count from the top.
    const QPointF topLeft(position.x() - anchor.x() * bounds_.width(),
                          position.y() - (1 - anchor.y()) * bounds_.height());
    move(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))));
}

void QVECanvasFocusLayer::paintEvent(QPaintEvent* event) {
    // The canvas below redraws at every step of its motion, and this with it: only the
    // border and the label are drawn, and each only where the redraw reached it.
    const QRegion& asked = event->region();
    const QRect whole = rect();
    const bool border = asked.intersects(QRegion(whole).subtracted(whole.adjusted(2, 2, -2, -2)));
    // The label sits 4 points in from the lower left corner.
    const QRectF label(labelFrame_.x(), height() - labelFrame_.y() - labelFrame_.height(), labelFrame_.width(),
                       labelFrame_.height());
    const bool named = !name_.isEmpty() && label.width() > 0 && asked.intersects(label.toAlignedRect());
    if (!border && !named) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (border) {
        p.setPen(QPen(borderColor(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(whole).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (!named) return;
    const QFont& font = QVEStyle::mediumFont();
    if (labelPathAt_ != label.topLeft() || labelPath_.isEmpty()) {
        labelPath_ = QPainterPath();
        labelPath_.addText(label.x() + 1, label.y() + QFontMetricsF(font).ascent(), font, name_);
        labelPathAt_ = label.topLeft();
    }
    p.setClipRect(label);
    // The theme's outer shadow falls 2 points below.
    p.fillPath(labelPath_.translated(0, 2), QColor(0, 0, 0, 85));
    // A hairline of the dark colour around the light letters: a hundredth of the font size.
    p.setPen(QPen(QVEStyle::darkestColor(), std::max(0.1, QFontInfo(font).pixelSize() * 0.01)));
    p.setBrush(QVEStyle::brightestColorText());
    p.drawPath(labelPath_);
}
