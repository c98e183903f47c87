#include <platform/appkit/geometry.h>
#include <platform/appkit/popover.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace appkit {

Popover::Popover(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
}

Popover::~Popover() {
    if (filtering_ && qApp) qApp->removeEventFilter(this);
}

void Popover::setContentView(QWidget* content) {
    if (content_ == content) return;
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
}

void Popover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

void Popover::showRelativeTo(const QRectF& rect, QWidget* view, Edge edge) {
    if (!view) return;
    const QRectF r = toQt(view, rect);
    const QPoint topLeft = view->mapToGlobal(r.topLeft().toPoint());
    const QRect anchor(topLeft, r.size().toSize());
    const QSize s = size();
    // In Qt's terms: MinY of an unflipped view is the bottom edge.
    const bool flipped = isFlipped(view);
    QPoint pos;
    switch (edge) {
    case Edge::MinX:
        pos = {anchor.left() - s.width(), anchor.center().y() - s.height() / 2};
        break;
    case Edge::MaxX:
        pos = {anchor.right() + 1, anchor.center().y() - s.height() / 2};
        break;
    case Edge::MinY:
    case Edge::MaxY: {
        const bool below = (edge == Edge::MinY) != flipped;
        pos = {anchor.center().x() - s.width() / 2, below ? anchor.bottom() + 1 : anchor.top() - s.height()};
        break;
    }
    }
    emit willShow();
    move(pos);
    show();
    raise();
    if (!filtering_ && qApp) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    emit didShow();
}

void Popover::close() {
    if (!isVisible()) return;
    emit willClose();
    hide();
    if (filtering_ && qApp) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    emit didClose();
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (behavior_ == Behavior::ApplicationDefined || !isVisible()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && !isAncestorOf(w)) close();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
    }
    return false;
}

} // namespace appkit
