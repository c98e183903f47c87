/*
 * Finds the layers under a view point by taking the point into the root's space once, then into
 * each candidate's own space, where the layer says whether a pixel shows. Candidates are gathered
 * loosely and filtered by nodeCanBeInteractedWith just before the pixel test. A layer that defers
 * is tested with its own pixels but reported as its target.
 */
#include <library/runtime/QFNHitTester.h>
#include <library/runtime/QFNSceneWiring.h>

#include <QSet>

QFNHitTester::QFNHitTester(Unprojection unproject, scene::NodeRef root)
    : unproject_(std::move(unproject)), root_(std::move(root)) {}

QList<QFNNodeRef> QFNHitTester::interactableChildNodesOfNode(const scene::NodeRef& node) {
    QList<QFNNodeRef> out;
    if (!node || node->childNodes().empty()) return out;
    for (const QFNNodeRef& layer : QFNSceneWiring::allChildNodes(node))
        if (layer->isInteractable() || layer->deferredHitNode()) out << layer;
    return out;
}

QList<QFNNodeRef> QFNHitTester::interactableNodes() const { return interactableChildNodesOfNode(root_); }

bool QFNHitTester::nodeCanBeInteractedWith(const QFNNodeRef& node) {
    if (!node) return false;
    // Follows a chain of deferrals to its end and ignores the state of the nodes before it. A node
    // that defers to itself is judged directly, as it would otherwise recurse forever.
    if (const QFNNodeRef deferred = node->deferredHitNode(); deferred && deferred != node)
        return nodeCanBeInteractedWith(deferred);
    const foundation::Vector3 s = node->scale();
    return node->isInteractable() && !node->isHidden() && s.x != 0 && s.y != 0;
}

foundation::Vector3 QFNHitTester::pointInRoot(const QPointF& viewPoint) const {
    if (!root_) return {};
    const scene::Vector3 world = unproject_(scene::Vector3{float(viewPoint.x()), float(viewPoint.y()), 0});
    return root_->convertPositionFrom(world, nullptr);
}

foundation::Vector3 QFNHitTester::convertPoint(const QPointF& viewPoint, const scene::NodeRef& node) const {
    const foundation::Vector3 inRoot = pointInRoot(viewPoint);
    if (!node || node == root_) return inRoot;
    foundation::Vector3 p = node->convertPositionFrom(inRoot, root_.get());
    p.z = node->position().z;
    return p;
}

QList<QFNNodeRef> QFNHitTester::hitNodesAtLocation(const QPointF& viewPoint, bool firstOnly) const {
    QList<QFNNodeRef> hits;
    if (!root_) return hits;
    QSet<const QFNNode*> seen;
    const foundation::Vector3 p = pointInRoot(viewPoint);
    const QList<QFNNodeRef> candidates = interactableNodes();
    // Walked backwards so that the layers listed last, which lie on top, are reported first.
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        const QFNNodeRef& node = *it;
        if (!nodeCanBeInteractedWith(node)) continue;
        // Hits follow running animations.
        const foundation::Vector3 local = node->convertPositionFrom(p, root_.get(), scene::Presentation::Current);
        if (!node->pixelIsShownAtLocation(local)) continue;
        const QFNNodeRef deferred = node->deferredHitNode();
        const QFNNodeRef contribution = deferred ? deferred : node;
        // Two layers may defer to one node; it is listed once, at the place of the upper one.
        if (seen.contains(contribution.get())) continue;
        seen.insert(contribution.get());
        hits << contribution;
        if (firstOnly) break;
    }
    return hits;
}

QFNNodeRef QFNHitTester::hitNodeAtLocation(const QPointF& viewPoint) const {
    const QList<QFNNodeRef> hits = hitNodesAtLocation(viewPoint, true);
    return hits.isEmpty() ? nullptr : hits.first();
}
