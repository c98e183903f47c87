#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/shadowskirt.h>
#include <platform/appkit/view.h>

#include <QDateTime>
#include <QEnterEvent>
#include <QHash>
#include <QMouseEvent>
#include <QResizeEvent>

namespace appkit {

namespace {

// Every view's hooks by its widget: the geometry of a layout pass asks for them at each step,
// and a cross cast through the widget's classes costs many times a lookup. Widgets live on
// the GUI thread, and so does this table.
QHash<const QWidget*, ViewHooks*>& registry() {
    static QHash<const QWidget*, ViewHooks*> table;
    return table;
}

} // namespace

ViewHooks::ViewHooks(QWidget* self) : widget_(self), lastSize_(self->size()) { registry().insert(self, this); }

// Before the widget's own destructor runs: from then on it is a plain widget, as a cast finds.
ViewHooks::~ViewHooks() { registry().remove(widget_); }

ViewHooks* hooks(const QWidget* widget) { return widget ? registry().value(widget) : nullptr; }

void ViewHooks::sizeChanged(const QSizeF& oldSizeRef) {
    const QSizeF oldSize = oldSizeRef; // may be lastSize_ itself
    lastSize_ = widget_->size();
    resizeSubviewsWithOldSize(oldSize);
}

void ViewHooks::settleSize() {
    if (lastSize_ != QSizeF(widget_->size())) sizeChanged(lastSize_);
}

void ViewHooks::setNeedsUpdateConstraints(bool on) {
    needsUpdateConstraints_ = on;
    if (on) LayoutEngine::setNeedsLayout(widget_);
}

void ViewHooks::invalidateIntrinsicContentSize() { LayoutEngine::setNeedsLayout(widget_); }

void ViewHooks::setShadow(std::optional<Shadow> s) {
    shadow_ = std::move(s);
    if (!shadow_) ShadowSkirt::clear(widget_);
    widget_->update();
}

void ViewHooks::setTrackingArea(std::optional<TrackingArea> area) {
    trackingArea_ = std::move(area);
    if (trackingArea_) {
        widget_->setMouseTracking(true);
        // A new area starts from where the pointer is now.
        const QPointF pos = widget_->mapFromGlobal(QCursor::pos());
        if (widget_->underMouse()) updateHover(pos, nullptr, false);
    } else {
        mouseInside_ = false;
    }
}

void ViewHooks::updateHover(const QPointF& qtPos, const QMouseEvent* event, bool leaving) {
    if (!trackingArea_) return;
    const unsigned options = trackingArea_->options;
    bool inside = false;
    if (!leaving) {
        const QRectF area =
            (options & TrackingInVisibleRect) ? QRectF(widget_->rect()) : toQt(widget_, trackingArea_->rect);
        inside = area.contains(qtPos);
    }
    MouseEvent e;
    if (event) {
        e = MouseEvent::fromQt(event, widget_);
    } else {
        e.window = widget_->window();
        e.locationInWindow = windowLocation(widget_, qtPos);
        e.timestamp = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    }
    if (inside != mouseInside_) {
        mouseInside_ = inside;
        if (options & TrackingMouseEnteredAndExited) {
            e.type = inside ? MouseEvent::Type::Entered : MouseEvent::Type::Exited;
            if (inside) {
                mouseEntered(e);
            } else {
                mouseExited(e);
            }
        }
    } else if (inside && event && (options & TrackingMouseMoved)) {
        mouseMoved(e);
    }
}

void ViewHooks::noteViewEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        viewDidMoveToSuperview();
        viewDidMoveToWindow();
        break;
    case QEvent::Show:
        if (trackingArea_ && widget_->underMouse()) updateHover(widget_->mapFromGlobal(QCursor::pos()), nullptr, false);
        break;
    case QEvent::Resize:
        settleSize();
        break;
    case QEvent::Enter:
        updateHover(static_cast<QEnterEvent*>(event)->position(), nullptr, false);
        break;
    case QEvent::Leave:
        updateHover({}, nullptr, true);
        break;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        updateHover(m->position(), m, false);
        break;
    }
    default:
        break;
    }
}

} // namespace appkit
