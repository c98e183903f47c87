// Trigger tiles dragged from the interaction manager onto the canvas.

#include <platform/appkit/pasteboard.h>
#include <library/runtime/QFNHitTester.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/interaction/QVEEventRuleEditing.h>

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
    return data && data->hasFormat(appkit::Pasteboard::mimeTypeFor(kEventButtonDragType));
}

} // namespace

void QVECanvasView::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesTrigger(event->mimeData())) event->acceptProposedAction();
}

void QVECanvasView::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesTrigger(event->mimeData())) event->acceptProposedAction();
}

void QVECanvasView::dropEvent(QDropEvent* event) {
    if (!carriesTrigger(event->mimeData())) return;
    if (dropTriggerNamed(draggedTypeName(event->mimeData()), event->position())) event->acceptProposedAction();
}

QFNNodeRef QVECanvasView::layerNodeAtPoint(const QPointF& point) const {
    if (!renderView_ || !scene_ || renderView_->width() <= 0 || renderView_->height() <= 0) return nullptr;
    const QPointF inRender = renderView_->mapFrom(this, point.toPoint()) + (point - point.toPoint());
    const QSizeF viewport = renderer().viewportSize();
    const QPointF viewPoint(inRender.x() * viewport.width() / renderView_->width(),
                            inRender.y() * viewport.height() / renderView_->height());
    const scene::Renderer* renderer = &this->renderer();
    const QFNHitTester tester([renderer](const scene::Vector3& p) { return renderer->unprojectPoint(p); },
                              scene_->rootNode());
    return tester.hitNodeAtLocation(viewPoint);
}

bool QVECanvasView::dropTriggerNamed(const QString& typeName, const QPointF& point) {
    const QFNNodeRef node = layerNodeAtPoint(point);
    if (!node) return false;
    const QFNEventRuleRef rule = QVEEventRuleEditing::ruleForTypeDescription(typeName);
    if (!rule) return false;
    QVEEventRuleEditing::setTriggerID(*rule, node->absoluteID());
    if (QVEEventRuleFormationDelegate* delegate = eventRuleFormationDelegate()) delegate->addNewEventRule(rule);
    return true;
}
