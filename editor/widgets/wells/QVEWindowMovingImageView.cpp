#include <editor/widgets/wells/QVEWindowMovingImageView.h>

#include <QMouseEvent>
#include <QWindow>

QVEWindowMovingImageView::QVEWindowMovingImageView(QWidget* parent) : QLabel(parent) {}

void QVEWindowMovingImageView::mousePressEvent(QMouseEvent* event) {
    // The window system moves the window for as long as the button is held.
    if (event->button() == Qt::LeftButton)
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) return event->accept();
    QLabel::mousePressEvent(event);
}
