#pragma once

// Moves dragged layer nodes: a drag begins, follows the point and ends by the
// node's return style (fly back, jump back, stay). A node caught again while it
// flies back stays in the new hand. Its owner supplies the hooks (the return style
// and place, running the return animation), so a page and an editing canvas share
// it. Main thread only.

#include <platform/foundation/values.h>
#include <library/model/QFNAction.h>
#include <library/runtime/QFNHitTester.h>
#include <library/runtime/QFNNode.h>

#include <QHash>
#include <QRectF>

#include <functional>
#include <memory>

class QFNDragController {
public:
    struct Hooks {
        std::function<quint64(const QFNNodeRef& node)> returnStyle;
        std::function<foundation::Vector3(const QFNNodeRef& node)> returnLocation;
        std::function<void(const QFNNodeRef& node)> didAnimateReturn;
        std::function<void(const QFNActionRef& action, const scene::NodeRef& target)> runAction;
        std::function<void(const QFNActionRef& action)> stopAction;
    };

    explicit QFNDragController(Hooks hooks);

    // The view point in the space of the parent of the node's drag node.
    static foundation::Vector3 dragPosition(const QFNHitTester& space, const QFNNodeRef& node,
                                            const QPointF& viewPoint);
    // A node without drag bounds is kept within the bounds (in the root's space).
    void beginDrag(const QFNHitTester& space, const QFNNodeRef& node, const QPointF& viewPoint, const QRectF& bounds);
    void updateDrag(const QFNHitTester& space, const QFNNodeRef& node, const QPointF& viewPoint);
    // Leaves the node, puts it back at once or flies it back, by its return style.
    void endDrag(const QFNNodeRef& node);
    bool isReturning(const QFNNodeRef& dragNode) const;
    // Forgets every return under way (their actions are the owner's to stop).
    void clear();

private:
    struct Return {
        std::weak_ptr<QFNNode> node;
        std::weak_ptr<QFNAction> action;
    };
    // Shared with the return animations' last steps, which outlive nothing of it.
    struct State {
        Hooks hooks;
        QHash<const QFNNode*, Return> returns;
    };
    std::shared_ptr<State> state_;
};
