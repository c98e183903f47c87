#pragma once

// Which layer nodes a point of a view touches: the layers under the point whose
// pixels show there, topmost first, following running animations. It works on a
// scene's root and the view's unprojection, so a page and an editing canvas share
// it. A cheap value: make one where it is needed.

#include <platform/foundation/values.h>
#include <platform/scene/node.h>
#include <library/runtime/QFNNode.h>

#include <QList>
#include <QPointF>

#include <functional>

class QFNHitTester {
public:
    // A view point (depth 0) to world space.
    using Unprojection = std::function<scene::Vector3(const scene::Vector3& viewPoint)>;

    QFNHitTester(Unprojection unproject, scene::NodeRef root);

    // Every layer node below the node that is interactable or defers its hits; none
    // for a node without children.
    static QList<QFNNodeRef> interactableChildNodesOfNode(const scene::NodeRef& node);
    // Interactable, shown and not squashed flat; a node that defers asks its target.
    static bool nodeCanBeInteractedWith(const QFNNodeRef& node);
    QList<QFNNodeRef> interactableNodes() const;

    // The view point in the root's space.
    foundation::Vector3 pointInRoot(const QPointF& viewPoint) const;
    // A view point in the node's space, at the node's own depth.
    foundation::Vector3 convertPoint(const QPointF& viewPoint, const scene::NodeRef& node) const;
    // The nodes shown under the view point, topmost first, each once.
    QList<QFNNodeRef> hitNodesAtLocation(const QPointF& viewPoint, bool firstOnly = false) const;
    QFNNodeRef hitNodeAtLocation(const QPointF& viewPoint) const;
    const scene::NodeRef& root() const { return root_; }

private:
    Unprojection unproject_;
    scene::NodeRef root_;
};
