/*
 * Turns mouse events into drags that the delegate carries out, and a stored value back into a
 * position. The mouse methods do not move the handle themselves: they pass the pointer's point on,
 * and the delegate sets the value and calls place().
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEImageControlHandle.h>
#include <editor/widgets/desktop/ViewAdditions.h>

#include <QMouseEvent>

#include <algorithm>

QVEImageControlHandle::QVEImageControlHandle(QVEColorsSpace space, const QSizeF& size, QWidget* parent)
    : QVEColorSyncedView(space, size, parent) {}

QPointF QVEImageControlHandle::pointClampedToRect(QPointF point, const QRectF& rect) {
    return {std::clamp(point.x(), rect.left(), rect.right()), std::clamp(point.y(), rect.top(), rect.bottom())};
}

void QVEImageControlHandle::setBoundedPointValue(QPointF value) {
    value_ = pointClampedToRect(value, QRectF(-0.5, -0.5, 1, 1));
}

// Value (0, 0) lands in the middle of the content rectangle, and (-0.5, 0.5) at its left edge and
// greatest y.
void QVEImageControlHandle::place() {
    if (!delegate_) return;
    const QRectF c = delegate_->contentRect();
    setCenter(this, {c.x() + (value_.x() + 0.5) * c.width(), c.y() + (value_.y() + 0.5) * c.height()});
}

void QVEImageControlHandle::setStandardizedValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QPointF && value.typeId() != QMetaType::QPoint) return;
    setBoundedPointValue(value.toPointF());
    place();
}

void QVEImageControlHandle::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    moved_ = false;
    event->accept();
}

void QVEImageControlHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    moved_ = true;
    if (delegate_) delegate_->didDragHandle(this, appkit::fromQt(this, event->position()));
}

void QVEImageControlHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return;
    // Cleared before the delegate is told, so the drag is already over when the value is reported.
    pressed_ = false;
    // A click that does not move the handle is no edit.
    if (moved_ && delegate_) delegate_->didReleaseHandle(this, appkit::fromQt(this, event->position()));
    moved_ = false;
}
