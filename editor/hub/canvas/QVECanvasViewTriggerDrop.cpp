// Trigger tiles dragged from the interaction manager onto the canvas. Only a drag of
// this program counts; the layer under the pointer is outlined while a tile is over it.

#include <platform/appkit/pasteboard.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/widgets/lists/QVEListView.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

const QString kEventButtonDragType = QStringLiteral("com.quillon.Vistamo.EventButtonDrag");

QString draggedTypeName(const QMimeData* data) {
    if (!data) return {};
    const QByteArray bytes = data->data(appkit::Pasteboard::mimeTypeFor(kEventButtonDragType));
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes);
}

bool carriesTrigger(const QMimeData* data) {
    return data && data->hasFormat(appkit::Pasteboard::mimeTypeFor(kEventButtonDragType)) &&
           QVEListView::isLocalDrag(data);
}

} // namespace

void QVECanvasView::dragEnterEvent(QDragEnterEvent* event) {
    // Leaving the event unaccepted tells Qt that this widget takes no part in the drag.
    if (!carriesTrigger(event->mimeData())) return;
    isDragging_ = true;
    event->acceptProposedAction();
}

void QVECanvasView::dragMoveEvent(QDragMoveEvent* event) {
    if (!isDragging_ || !carriesTrigger(event->mimeData())) return;
    const QFNNodeRef target = layerNodeAtPoint(event->position());
    // Outlines change only when the pointer reaches another layer or leaves one, not on each move.
    // Over empty canvas the target is null, which removes the old outline and adds none.
    if (target != previousDragTarget_.lock()) {
        deselectNode(previousDragTarget_.lock());
        previousDragTarget_ = target;
        selectNode(target);
    }
    event->acceptProposedAction();
}

void QVECanvasView::dragLeaveEvent(QDragLeaveEvent*) { endTriggerDrag(); }

void QVECanvasView::dropEvent(QDropEvent* event) {
    // Read before endTriggerDrag, which clears isDragging_; in the other order no drop would ever
    // count.
    const bool ours = isDragging_ && carriesTrigger(event->mimeData());
    endTriggerDrag();
    if (ours && dropTriggerNamed(draggedTypeName(event->mimeData()), event->position())) event->acceptProposedAction();
}

// Shared end of a drag, whether it leaves or drops. The layer last hovered may also be a selected
// one, whose outline is deleted here too, so updateSelectedNodes runs last to restore it.
void QVECanvasView::endTriggerDrag() {
    isDragging_ = false;
    deselectNode(previousDragTarget_.lock());
    // Forgotten with its outline, so the next drag outlines the same layer again.
    previousDragTarget_.reset();
    updateSelectedNodes();
}

// Takes a point in the canvas view's coordinates. With the render view at (40, 20), the point (50,
// 25) is tested as (10, 5). Points outside the render view, or a render view without area, give
// null.
QFNNodeRef QVECanvasView::layerNodeAtPoint(const QPointF& point) const {
    if (!renderView_ || renderView_->width() <= 0 || renderView_->height() <= 0) return nullptr;
    const QPointF inRender = point - QPointF(renderView_->pos());
    if (!QRectF(renderView_->rect()).contains(inRender)) return nullptr;
    return hitNodeAtLocation(inRender);
}

// Looks for the layer again at the drop point, because the hovered target is already forgotten by
// now. Without a layer there, or without a rule for the type name, it returns false and the drop
// stays unaccepted. The rule gets its layer's ID before the delegate receives it.
bool QVECanvasView::dropTriggerNamed(const QString& typeName, const QPointF& point) {
    const QFNNodeRef node = layerNodeAtPoint(point);
    if (!node) return false;
    const QFNEventRuleRef rule = QVEEventRuleEditing::ruleForTypeDescription(typeName);
    if (!rule) return false;
    QVEEventRuleEditing::setTriggerID(*rule, node->absoluteID());
    if (QVEEventRuleFormationDelegate* delegate = eventRuleFormationDelegate()) delegate->addNewEventRule(rule);
    return true;
}
