/*
 * Carries a dragged node from catch to drop. View points are converted into the drag node's parent
 * space before the node gets them, and a drop leaves the node, places it at once or runs a return
 * animation. Returns under way sit in shared state keyed by drag node, so a new catch can stop one
 * and its last step can clear its own entry.
 */
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/runtime/QFNDragController.h>

QFNDragController::QFNDragController(Hooks hooks) : state_(std::make_shared<State>(State{std::move(hooks), {}})) {}

foundation::Vector3 QFNDragController::dragPosition(const QFNHitTester& space, const QFNNodeRef& node,
                                                    const QPointF& viewPoint) {
    const QFNNodeRef drag = node ? node->dragNode() : nullptr;
    const scene::NodeRef parent = drag ? drag->parentNode() : nullptr;
    const foundation::Vector3 inRoot = space.pointInRoot(viewPoint);
    // Without a drag node or a parent the point stays in root space.
    return parent ? parent->convertPositionFrom(inRoot, space.root().get()) : inRoot;
}

void QFNDragController::beginDrag(const QFNHitTester& space, const QFNNodeRef& node, const QPointF& viewPoint,
                                  const QRectF& bounds) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    if (!node) return;
    // Bounds the node already has win over the caller's.
    if (node->dragBoundingRect() == QFNDragBoundsUnset) {
        const scene::NodeRef parent = node->parentNode();
        auto convert = [&](double x, double y) {
            const foundation::Vector3 p{float(x), float(y), 0};
            return parent ? parent->convertPositionFrom(p, space.root().get()) : p;
        };
        const foundation::Vector3 origin = convert(bounds.x(), bounds.y());
        const foundation::Vector3 size = convert(bounds.width(), bounds.height());
        node->setDragBoundingRect(QRectF(origin.x, origin.y, size.x, size.y));
    }
    node->beginDragAtPosition(dragPosition(space, node, viewPoint));
    const QFNNodeRef drag = node->dragNode();
    if (drag && state_->returns.contains(drag.get())) {
        // The entry is gone before the stop hook runs, so isReturning is already false there. The
        // action is held weakly, so the hook can receive null.
        const QFNActionRef running = state_->returns.take(drag.get()).action.lock();
        if (state_->hooks.stopAction) state_->hooks.stopAction(running);
    }
}

void QFNDragController::updateDrag(const QFNHitTester& space, const QFNNodeRef& node, const QPointF& viewPoint) {
    if (node) node->updatedDragAtPosition(dragPosition(space, node, viewPoint));
}

void QFNDragController::endDrag(const QFNNodeRef& node) {
    if (!node) return;
    const Hooks& hooks = state_->hooks;
    const quint64 style = hooks.returnStyle ? hooks.returnStyle(node) : node->preferredDragEndStyle();
    if (style == QFNDragEndStyleStay) return;
    const foundation::Vector3 location =
        hooks.returnLocation ? hooks.returnLocation(node) : node->lastDragBeginPosition();
    const QFNAnimationRef animation = node->dragReturnAnimationToLocation(location);
    const QFNNodeRef drag = node->dragNode();
    // A fly-back lacking an animation, a drag node or a run hook also lands here; didAnimateReturn
    // is not called on this path.
    if (style == QFNDragEndStyleJumpBack || !animation || !drag || !hooks.runAction) {
        node->setPosition(location);
        return;
    }
    // Weak captures keep the action from prolonging the life of the state or the node; once the
    // state is gone the step does nothing. The raw key is only looked up, never dereferenced.
    const std::weak_ptr<State> weakState = state_;
    const std::weak_ptr<QFNNode> weakNode = node;
    const QFNNode* key = drag.get();
    auto done = QFNBlockAction::actionWithBlock([weakState, weakNode, key] {
        const std::shared_ptr<State> state = weakState.lock();
        if (!state) return;
        if (const QFNNodeRef dropped = weakNode.lock(); dropped && state->hooks.didAnimateReturn)
            state->hooks.didAnimateReturn(dropped);
        state->returns.remove(key);
    });
    const QFNActionGroupRef group =
        QFNActionGroup::actionWithActions({animation, done}, QFNActionGroupRunOrderSequential);
    // Stored before the action runs, so that a last step reached inside runAction finds its entry
    // to remove.
    state_->returns.insert(key, Return{drag, group});
    hooks.runAction(group, drag);
}

bool QFNDragController::isReturning(const QFNNodeRef& dragNode) const {
    return dragNode && state_->returns.contains(dragNode.get());
}

void QFNDragController::clear() { state_->returns.clear(); }
