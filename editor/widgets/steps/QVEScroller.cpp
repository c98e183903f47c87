/*
 * Paints the slot, if shown, and then a translucent capsule inside the rectangle the current style
 * gives the slider.
 */
#include <editor/widgets/steps/QVEScroller.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

QVEScroller::QVEScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect QVEScroller::knobRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

// The slot never changes with the highlight; only the knob is drawn over it.
void QVEScroller::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (showsBackground_) {
        // Source mode replaces the pixels instead of blending; SourceOver must be back before the
        // translucent knob is drawn.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), QVEStyle::sidePanelColor());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A slider 12 wide leaves a knob 8 wide with radius 4; one of 4 or less leaves nothing to
    // draw.
    const QRectF knob = QRectF(knobRect()).adjusted(2, 2, -2, -2);
    if (knob.isEmpty()) return;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double r = std::min(knob.width(), knob.height()) / 2;
    path.addRoundedRect(knob, r, r);
    p.fillPath(path, QColor(255, 255, 255, 90));
}
