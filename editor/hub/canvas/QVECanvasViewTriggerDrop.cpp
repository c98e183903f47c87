// Trigger tiles dragged from the interaction manager onto the canvas.

#include <platform/appkit/pasteboard.h>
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
    const QPointF inRender = QPointF(renderView_->mapFrom(this, point.toPoint())) + (point - point.toPoint());
    // Before the first frame the renderer has no viewport yet: it will be the view's.
    if (renderer().viewportSize().isEmpty()) renderer().setViewportSize(renderView_->size());
    const QSizeF viewport = renderer().viewportSize();
    const QPointF viewPoint(inRender.x() * viewport.width() / renderView_->width(),
                            inRender.y() * viewport.height() / renderView_->height());
    // The topmost layer showing a pixel there takes the drop, interactable in the player
    // or not; where no layer can tell (pictures still reading their masks), the topmost
    // layer whose box holds the point.
    QFNNodeRef boxed;
    for (const scene::HitResult& hit : renderer().hitTest(viewPoint)) {
        for (scene::NodeRef up = hit.node; up && up != scene_->rootNode(); up = up->parentNode()) {
            auto layer = std::dynamic_pointer_cast<QFNNode>(up);
            if (!layer || layer->documentID().isEmpty()) continue;
            if (!boxed) boxed = layer;
            const foundation::Vector3 local =
                layer->convertPositionFrom(hit.worldCoordinates, scene_->rootNode().get());
            if (layer->pixelIsShownAtLocation(local)) return layer;
            break;
        }
    }
    return boxed;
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
