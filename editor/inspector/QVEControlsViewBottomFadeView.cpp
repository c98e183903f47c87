/*
 * Paints a vertical gradient from the theme's darkest colour to the same colour at zero alpha,
 * scaled by an opacity kept between 0 and 1.
 */
#include <editor/inspector/QVEControlsViewBottomFadeView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

QVEControlsViewBottomFadeView::QVEControlsViewBottomFadeView(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widgets under the fade.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVEControlsViewBottomFadeView::setAlphaValue(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    update();
}

void QVEControlsViewBottomFadeView::paintEvent(QPaintEvent*) {
    if (alpha_ <= 0) return;
    QPainter p(this);
    p.setOpacity(alpha_);
    QColor clear = QVEStyle::darkestColor();
    clear.setAlphaF(0);
    // Runs from the bottom edge up, so stop 0 is the bottom.
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, QVEStyle::darkestColor());
    gradient.setColorAt(1, clear);
    p.fillRect(rect(), gradient);
}
