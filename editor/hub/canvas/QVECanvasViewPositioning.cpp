// Mouse and keyboard on the canvas: selecting by clicking a picture, moving the selected
// layers by dragging or with Ctrl and the arrows, and the tilt's focal point. While a
// move runs only the nodes move; at its end each moved layer gets its new position,
// in whole numbers of its parent's space, as one undoable "Drag" edit of its own.

#include <platform/foundation/clock.h>
#include <platform/foundation/undomanager.h>
#include <platform/appkit/events.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/canvas/QVECanvasView.h>

#include <cmath>

namespace {

constexpr int kMouseGesture = 1;
const QString kScaledLocation = QStringLiteral("scaledLocation");

bool isArrow(std::uint16_t keyCode) {
    return keyCode == appkit::keycode::LeftArrow || keyCode == appkit::keycode::RightArrow ||
           keyCode == appkit::keycode::DownArrow || keyCode == appkit::keycode::UpArrow;
}

// Ctrl (the command flag here) with an arrow; the arrows carry no keypad flag on this system.
bool isNudge(std::uint16_t keyCode, std::uint64_t flags) {
    return isArrow(keyCode) && (flags & appkit::CommandKeyMask);
}

int gestureKey(std::uint16_t keyCode) { return keyCode ^ 10; }

} // namespace

QPointF QVECanvasView::deltaForKeyCode(std::uint16_t keyCode, std::uint64_t flags) {
    const double s = (flags & appkit::ShiftKeyMask) ? 10 : 1;
    switch (keyCode) {
    case appkit::keycode::LeftArrow:
        return {-s, 0};
    case appkit::keycode::RightArrow:
        return {s, 0};
    case appkit::keycode::DownArrow:
        return {0, s};
    case appkit::keycode::UpArrow:
        return {0, -s};
    default:
        return {0, 0};
    }
}

QPointF QVECanvasView::mouseDelta(const QPointF& delta) const {
    return {delta.x() / canvasScale_, delta.y() / canvasScale_};
}

std::shared_ptr<foundation::UndoManager> QVECanvasView::canvasUndoManager() const {
    if (auto undo = undoManager_.lock()) return undo;
    return foundation::UndoManager::forWindow(window());
}

void QVECanvasView::didMouseDownInView(QVEClickView* view, QPointF point, QPointF, double, std::uint64_t flags) {
    if (view == interactableView_) {
        // The click view takes the keys, so Ctrl and the arrows reach it afterwards.
        interactableView_->setFocus(Qt::MouseFocusReason);
        keyframePathMouseDown(point, flags);
        if (activePanelSection_ == QVEPanelSectionTypeLayers) {
            if (layersMouseControlMode_ == 1) {
                // A press has not moved the pointer within the gesture: the movement since
                // the last event elsewhere (another click) is no part of it.
                initiatePositioning({0, 0}, kMouseGesture);
                interactableView_->setCursor(Qt::ClosedHandCursor);
            } else if (layersMouseControlMode_ == 2) {
                const QPointF inRender = point + QPointF(interactableView_->pos() - renderView_->pos());
                const QFNNodeRef hit = hitNodeAtLocation(inRender);
                const QFNModelRef model =
                    hit && lastRootModel_ ? lastRootModel_->modelWithID(hit->documentID()) : nullptr;
                removeAllSelectedModels();
                if (model) {
                    reportSelection({model}, false);
                    addSelectedModel(model);
                } else {
                    reportSelection({}, false);
                }
            } else {
                moveFocalPointToRenderPosition(overlayTransform().inverted().map(point));
            }
        }
    }
    lastMouseDown_ = foundation::clock().now();
    mouseDownModifierFlags_ = flags;
}

void QVECanvasView::didMouseDragInView(QVEClickView* view, QPointF point, QPointF delta, double, std::uint64_t) {
    if (view == interactableView_) keyframePathMouseDragged(point);
    if (view != interactableView_ || activePanelSection_ != QVEPanelSectionTypeLayers) return;
    if (layersMouseControlMode_ == 1)
        continuePositioning(mouseDelta(delta), kMouseGesture);
    else if (layersMouseControlMode_ == 0)
        moveFocalPointToRenderPosition(overlayTransform().inverted().map(point));
}

void QVECanvasView::didMouseUpInView(QVEClickView* view, QPointF point, QPointF delta, double, std::uint64_t) {
    if (view == interactableView_) keyframePathMouseUp();
    if (view != interactableView_ || activePanelSection_ != QVEPanelSectionTypeLayers) return;
    if (layersMouseControlMode_ == 1) {
        finalizePositioning(mouseDelta(delta), kMouseGesture);
        resetCursorRects();
    } else if (layersMouseControlMode_ == 0) {
        moveFocalPointToRenderPosition(overlayTransform().inverted().map(point));
    }
}

void QVECanvasView::didKeyDownInView(QVEClickView*, std::uint16_t keyCode, std::uint64_t flags) {
    if (isNudge(keyCode, flags)) initiatePositioning(deltaForKeyCode(keyCode, flags), gestureKey(keyCode));
}

void QVECanvasView::didKeyRepeatInView(QVEClickView*, std::uint16_t keyCode, std::uint64_t flags) {
    if (isNudge(keyCode, flags)) continuePositioning(deltaForKeyCode(keyCode, flags), gestureKey(keyCode));
}

void QVECanvasView::didKeyUpInView(QVEClickView*, std::uint16_t keyCode, std::uint64_t flags) {
    // A key-up without a key-down of its own (Ctrl released first) finds no gesture.
    if (isNudge(keyCode, flags) && referenceLocations_.contains(gestureKey(keyCode)))
        finalizePositioning({0, 0}, gestureKey(keyCode));
}

void QVECanvasView::didChangeFlagsInView(QVEClickView*, std::uint64_t flags) {
    if (flags & appkit::CommandKeyMask) return;
    // Only the nudges hang on Ctrl: a mouse move in progress goes on.
    bool dropped = false;
    for (auto it = referenceLocations_.begin(); it != referenceLocations_.end();) {
        if (it.key() == kMouseGesture) {
            ++it;
            continue;
        }
        it = referenceLocations_.erase(it);
        dropped = true;
    }
    if (dropped) redrawScene();
}

void QVECanvasView::abandonPositioning() {
    const bool any = !referenceLocations_.isEmpty();
    referenceLocations_.clear();
    if (any) redrawScene();
}

void QVECanvasView::initiatePositioning(const QPointF& delta, int key) {
    referenceLocations_.insert(key, referenceLocations_.value(key) - delta);
}

void QVECanvasView::continuePositioning(const QPointF& delta, int key) {
    referenceLocations_.insert(key, referenceLocations_.value(key) - delta);
    moveSelectedNodes(delta);
}

void QVECanvasView::moveSelectedNodes(const QPointF& delta) {
    for (const QFNModelRef& model : selectedModels())
        if (std::dynamic_pointer_cast<QFNSceneLayerModel>(model))
            if (const QFNNodeRef node = cachedNodeForModel(model)) moveNode(node, delta);
    updateSelectionLayers();
    requestRenderFrame();
}

void QVECanvasView::moveNode(const QFNNodeRef& node, const QPointF& delta) {
    if (!node) return;
    const scene::NodeRef parent = node->parentNode();
    const scene::Vector3 p = parent ? parent->convertPosition(node->position(), nullptr) : node->position();
    const scene::Vector3 moved{float(p.x + delta.x()), float(p.y - delta.y()), 1};
    node->setPosition(parent ? parent->convertPositionFrom(moved, nullptr) : moved);
}

void QVECanvasView::finalizePositioning(const QPointF& delta, int key) {
    referenceLocations_.insert(key, referenceLocations_.value(key) - delta);
    const QPointF total = referenceLocations_.value(key);
    // A press and release in place moves nothing: no step, and no position rounded anew.
    if (total.isNull()) {
        referenceLocations_.remove(key);
        return;
    }
    const auto undo = canvasUndoManager();
    // Each moved layer is an undo step of its own, not one step for the whole event.
    const bool byEvent = undo && undo->groupsByEvent();
    if (byEvent) undo->setGroupsByEvent(false);
    bool moved = false;
    for (const QFNModelRef& model : selectedModels()) {
        const auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
        const QFNNodeRef node = layer ? cachedNodeForModel(layer) : nullptr;
        if (!node) continue;
        moveNode(node, delta);
        if (undo) undo->beginUndoGrouping();
        const QPointF old = layer->valueForKey(kScaledLocation).toPointF();
        // The gesture's movement in the parent's space, added to the stored position: a
        // node may stand off its model's position (a group centres on its contents).
        const scene::NodeRef parent = node->parentNode();
        const scene::Vector3 now = node->position();
        const scene::Vector3 w = parent ? parent->convertPosition(now, nullptr) : now;
        const scene::Vector3 start{float(w.x + total.x()), float(w.y - total.y()), w.z};
        const scene::Vector3 from = parent ? parent->convertPositionFrom(start, nullptr) : start;
        const QPointF n(old.x() + double(now.x - from.x), old.y() + double(now.y - from.y));
        reportUpdatedValue(QPointF(std::round(n.x()), std::round(n.y())), kScaledLocation, layer);
        if (undo) {
            undo->setActionName(QStringLiteral("Drag"));
            undo->endUndoGrouping();
        }
        moved = true;
        if (!std::dynamic_pointer_cast<QFNSceneModel>(lastRootModel_)) sizeRenderToContents(true);
    }
    if (byEvent) undo->setGroupsByEvent(true);
    referenceLocations_.remove(key);
    if (moved) updateSelectionLayers();
}
