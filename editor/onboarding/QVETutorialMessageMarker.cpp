/*
 * Draws a dot in one of two colours by its selected state and hands a press to the stored action.
 */
#include <editor/onboarding/QVETutorialMessageMarker.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QMouseEvent>
#include <QPainter>

QVETutorialMessageMarker::QVETutorialMessageMarker(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
}

void QVETutorialMessageMarker::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void QVETutorialMessageMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_ ? QVEStyle::tutorialMessageSelectedColor() : QVEStyle::tutorialMessageNormalColor());
    painter.drawEllipse(QRectF(rect()));
}

// Accepting the event keeps the press from also reaching the parent widgets. Without an action the
// click is swallowed and nothing happens.
void QVETutorialMessageMarker::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (action_) action_(this);
}
