// The page's hit testing and drags, handed to its hit tester and drag controller.

#include <player/page/QFNViewController.h>

// Built anew at each call, so it works with the view and scene the page has at that moment. The
// lambda captures a copy of view_ and not the page. The scene must exist before the first hit
// test, since scene_ is dereferenced here.
QFNHitTester QFNViewController::hitTester() const {
    return QFNHitTester([view = view_](const scene::Vector3& p) { return view->unprojectPoint(p); },
                        scene_->rootNode());
}

QList<QFNNodeRef> QFNViewController::interactableChildNodesOfNode(const scene::NodeRef& node) {
    return QFNHitTester::interactableChildNodesOfNode(node);
}

QList<QFNNodeRef> QFNViewController::interactableNodes() const { return hitTester().interactableNodes(); }

bool QFNViewController::nodeCanBeInteractedWith(const QFNNodeRef& node) {
    return QFNHitTester::nodeCanBeInteractedWith(node);
}

// Converts by way of a fresh hit tester, so it has the same need of a scene as the hit tests.
foundation::Vector3 QFNViewController::convertPoint(const QPointF& viewPoint, const scene::NodeRef& node) const {
    return hitTester().convertPoint(viewPoint, node);
}

QList<QFNNodeRef> QFNViewController::hitNodesAtLocation(const QPointF& viewPoint, bool firstOnly) const {
    return hitTester().hitNodesAtLocation(viewPoint, firstOnly);
}

QFNNodeRef QFNViewController::hitNodeAtLocation(const QPointF& viewPoint) const {
    return hitTester().hitNodeAtLocation(viewPoint);
}

// ---- Drags ----

QFNDragController::Hooks QFNViewController::dragHooks() {
    // The controller is a member: the hooks never outlive the page.
    return {[this](const QFNNodeRef& node) { return draggedNodeReturnStyle(node); },
            [this](const QFNNodeRef& node) { return draggedNodeReturnLocation(node); },
            [this](const QFNNodeRef& node) { draggedNodeDidAnimateReturn(node); },
            [this](const QFNActionRef& action, const scene::NodeRef& target) { runAction(action, target); },
            [this](const QFNActionRef& action) { stopAction(action); }};
}

// Only computes a position; the node is not moved and the drag controller's state is not touched.
foundation::Vector3 QFNViewController::dragPositionForViewPoint(const QFNNodeRef& node,
                                                                const QPointF& viewPoint) const {
    return QFNDragController::dragPosition(hitTester(), node, viewPoint);
}

// The scene bounds are handed over once, when the drag begins; the updates pass only the node and
// the point.
void QFNViewController::beginDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint) {
    drags_.beginDrag(hitTester(), node, viewPoint, sceneBounds());
}

void QFNViewController::updateDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint) {
    drags_.updateDrag(hitTester(), node, viewPoint);
}

void QFNViewController::endDragOfNode(const QFNNodeRef& node) { drags_.endDrag(node); }

// The node must not be null. Both the drag controller, through its hook, and touchesEnded ask for
// this value; touchesEnded takes 1 to mean that the node jumps back at once.
quint64 QFNViewController::draggedNodeReturnStyle(const QFNNodeRef& node) { return node->preferredDragEndStyle(); }

// A returned node goes to where its latest drag began, so the answer changes with each new drag.
foundation::Vector3 QFNViewController::draggedNodeReturnLocation(const QFNNodeRef& node) {
    return node->lastDragBeginPosition();
}

bool QFNViewController::isReturningDraggedNode(const QFNNodeRef& dragNode) const {
    return drags_.isReturning(dragNode);
}
