// Which layer nodes a point of the page's view touches (following the pixels of the
// layers, topmost first), and moving dragged nodes.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <player/page/QFNViewController.h>

#include <QSet>

QList<QFNNodeRef> QFNViewController::interactableChildNodesOfNode(const scene::NodeRef& node) {
    QList<QFNNodeRef> out;
    if (!node || node->childNodes().empty()) return out;
    for (const QFNNodeRef& layer : _allChildNodesFromNode(node))
        if (layer->isInteractable() || layer->deferredHitNode()) out << layer;
    return out;
}

QList<QFNNodeRef> QFNViewController::interactableNodes() const {
    return interactableChildNodesOfNode(scene_->rootNode());
}

bool QFNViewController::nodeCanBeInteractedWith(const QFNNodeRef& node) {
    if (!node) return false;
    if (const QFNNodeRef deferred = node->deferredHitNode(); deferred && deferred != node)
        return nodeCanBeInteractedWith(deferred);
    const foundation::Vector3 s = node->scale();
    return node->isInteractable() && !node->isHidden() && s.x != 0 && s.y != 0;
}

foundation::Vector3 QFNViewController::convertPoint(const QPointF& viewPoint, const scene::NodeRef& node) const {
    const scene::Vector3 world = view_->unprojectPoint(scene::Vector3{float(viewPoint.x()), float(viewPoint.y()), 0});
    const scene::NodeRef& root = scene_->rootNode();
    if (!node || node == root) return root->convertPositionFrom(world, nullptr);
    foundation::Vector3 p = node->convertPositionFrom(root->convertPositionFrom(world, nullptr), root.get());
    p.z = node->position().z;
    return p;
}

QList<QFNNodeRef> QFNViewController::hitNodesAtLocation(const QPointF& viewPoint, bool firstOnly) const {
    QList<QFNNodeRef> hits;
    QSet<const QFNNode*> seen;
    const scene::NodeRef& root = scene_->rootNode();
    const foundation::Vector3 p = convertPoint(viewPoint, root);
    const QList<QFNNodeRef> candidates = interactableNodes();
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        const QFNNodeRef& node = *it;
        if (!nodeCanBeInteractedWith(node)) continue;
        // Hits follow running animations.
        const foundation::Vector3 local = node->convertPositionFrom(p, root.get(), scene::Presentation::Current);
        if (!node->pixelIsShownAtLocation(local)) continue;
        const QFNNodeRef deferred = node->deferredHitNode();
        const QFNNodeRef contribution = deferred ? deferred : node;
        if (seen.contains(contribution.get())) continue;
        seen.insert(contribution.get());
        hits << contribution;
        if (firstOnly) break;
    }
    return hits;
}

QFNNodeRef QFNViewController::hitNodeAtLocation(const QPointF& viewPoint) const {
    const QList<QFNNodeRef> hits = hitNodesAtLocation(viewPoint, true);
    return hits.isEmpty() ? nullptr : hits.first();
}

// ---- Drags ----

foundation::Vector3 QFNViewController::dragPositionForViewPoint(const QFNNodeRef& node,
                                                                const QPointF& viewPoint) const {
    const QFNNodeRef drag = node ? node->dragNode() : nullptr;
    const scene::NodeRef parent = drag ? drag->parentNode() : nullptr;
    const scene::NodeRef& root = scene_->rootNode();
    const scene::Vector3 world = view_->unprojectPoint(scene::Vector3{float(viewPoint.x()), float(viewPoint.y()), 0});
    const foundation::Vector3 inRoot = root->convertPositionFrom(world, nullptr);
    return parent ? parent->convertPositionFrom(inRoot, root.get()) : inRoot;
}

void QFNViewController::beginDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint) {
    if (!node) return;
    if (node->dragBoundingRect() == QFNDragBoundsUnset) {
        const QRectF bounds = sceneBounds();
        const scene::NodeRef parent = node->parentNode();
        const scene::NodeRef& root = scene_->rootNode();
        auto convert = [&](double x, double y) {
            const foundation::Vector3 p{float(x), float(y), 0};
            return parent ? parent->convertPositionFrom(p, root.get()) : p;
        };
        const foundation::Vector3 origin = convert(bounds.x(), bounds.y());
        const foundation::Vector3 size = convert(bounds.width(), bounds.height());
        node->setDragBoundingRect(QRectF(origin.x, origin.y, size.x, size.y));
    }
    node->beginDragAtPosition(dragPositionForViewPoint(node, viewPoint));
    // A node caught while it flies back stays in the new hand.
    const QFNNodeRef drag = node->dragNode();
    if (drag && dragReturnActions_.contains(drag.get())) {
        const QFNActionRef running = dragReturnActions_.take(drag.get()).action.lock();
        stopAction(running);
    }
}

void QFNViewController::updateDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint) {
    if (node) node->updatedDragAtPosition(dragPositionForViewPoint(node, viewPoint));
}

void QFNViewController::endDragOfNode(const QFNNodeRef& node) {
    if (!node) return;
    const quint64 style = draggedNodeReturnStyle(node);
    if (style == QFNDragEndStyleStay) return;
    const foundation::Vector3 location = draggedNodeReturnLocation(node);
    const QFNAnimationRef animation = node->dragReturnAnimationToLocation(location);
    const QFNNodeRef drag = node->dragNode();
    if (style == QFNDragEndStyleJumpBack || !animation || !drag) {
        node->setPosition(location);
        return;
    }
    const std::weak_ptr<QFNViewController> weakPage = refAs<QFNViewController>();
    const std::weak_ptr<QFNNode> weakNode = node;
    const QFNNode* key = drag.get();
    auto done = QFNBlockAction::actionWithBlock([weakPage, weakNode, key] {
        const QFNViewControllerRef page = weakPage.lock();
        const QFNNodeRef dropped = weakNode.lock();
        if (!page) return;
        if (dropped) page->draggedNodeDidAnimateReturn(dropped);
        page->dragReturnActions_.remove(key);
    });
    const QFNActionGroupRef group =
        QFNActionGroup::actionWithActions({animation, done}, QFNActionGroupRunOrderSequential);
    dragReturnActions_.insert(key, DragReturn{drag, group});
    runAction(group, drag);
}

quint64 QFNViewController::draggedNodeReturnStyle(const QFNNodeRef& node) { return node->preferredDragEndStyle(); }

foundation::Vector3 QFNViewController::draggedNodeReturnLocation(const QFNNodeRef& node) {
    return node->lastDragBeginPosition();
}

bool QFNViewController::isReturningDraggedNode(const QFNNodeRef& dragNode) const {
    return dragNode && dragReturnActions_.contains(dragNode.get());
}
