/*
 * Places a frameless window that takes no focus beside a rectangle of a view and dismisses it on
 * input elsewhere. showRelativeTo works in global coordinates: it picks a side, swaps it when the
 * screen lacks room, clamps the result, then shows the window and filters the events of the whole
 * application. close takes that filter off again, and the destructor does so for a popover
 * destroyed while open.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/popover.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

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
    const QRect screen = view->screen() ? view->screen()->availableGeometry() : QRect();
    QPoint pos;
    switch (edge) {
    case Edge::MinX:
    case Edge::MaxX: {
        // QRect::right() is the last column inside, hence the + 1: an anchor at x 100 and 50 wide
        // has right() 149, so the popover starts at 150.
        const int left = anchor.left() - s.width(), right = anchor.right() + 1;
        bool before = edge == Edge::MinX;
        // No room on the preferred side: the other side, as a popover does.
        if (!screen.isEmpty() && before && left < screen.left())
            before = false;
        else if (!screen.isEmpty() && !before && right + s.width() > screen.right() + 1)
            before = true;
        pos = {before ? left : right, anchor.center().y() - s.height() / 2};
        break;
    }
    case Edge::MinY:
    case Edge::MaxY: {
        const int above = anchor.top() - s.height(), under = anchor.bottom() + 1;
        // MinY opens below in an unflipped view and above in a flipped one; MaxY is the reverse.
        bool below = (edge == Edge::MinY) != flipped;
        if (!screen.isEmpty() && !below && above < screen.top())
            below = true;
        else if (!screen.isEmpty() && below && under + s.height() > screen.bottom() + 1)
            below = false;
        pos = {anchor.center().x() - s.width() / 2, below ? under : above};
        break;
    }
    }
    // Then along the edge, kept on the screen.
    if (!screen.isEmpty()) {
        // std::clamp needs an upper bound no lower than its lower one, which std::max ensures: a
        // popover 1200 wide on a screen from 0 to 999 gets the bounds 0 and 0, so its left edge
        // stays visible.
        pos.setX(std::clamp(pos.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - s.width())));
        pos.setY(std::clamp(pos.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - s.height())));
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
    // Semitransient is handled like Transient here.
    if (behavior_ == Behavior::ApplicationDefined || !isVisible()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter also sees presses sent to window objects, which are not widgets; the cast
        // skips those. Returning false lets the press that closes the popover still reach its
        // target.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && !isAncestorOf(w)) close();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
    }
    return false;
}

} // namespace appkit
