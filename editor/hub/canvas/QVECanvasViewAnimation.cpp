// The canvas's animation preview and the keyframe path of the selected animation.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasKeyframePath.h>
#include <editor/hub/canvas/QVECanvasView.h>

namespace {

// One animation with speed 0 makes the whole batch count as frozen, which silences both the begin
// and the end report. Null entries are passed over, and an empty list is not frozen.
bool anyFrozen(const QList<QFNAnimationRef>& animations) {
    for (const QFNAnimationRef& animation : animations)
        if (animation && animation->speed() == 0) return true;
    return false;
}

// Command and Control both become Qt's Control modifier. Flags other than these and Shift are
// dropped.
Qt::KeyboardModifiers modifiersOf(std::uint64_t flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & appkit::ShiftKeyMask) modifiers |= Qt::ShiftModifier;
    if (flags & (appkit::CommandKeyMask | appkit::ControlKeyMask)) modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Pauses an action tree directly: groups pause their members, animations themselves.
void pauseAction(const QFNActionRef& action) {
    // Recursion reaches animations in nested groups. An action that is neither a group nor an
    // animation is left as it is.
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& member : group->actions()) pauseAction(member);
    } else if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) {
        animation->pause();
    }
}

} // namespace

void QVECanvasView::setupKeyframePath() {
    // The path gets callbacks rather than values, so it reads the device, scale and transform as
    // they stand at each call. The overlay view must exist before this runs, since the path takes
    // its size from it.
    QVECanvasKeyframePath::Host host;
    host.overlayTransform = [this] { return overlayTransform(); };
    host.deviceOrigin = [this] { return deviceSpecificPoint({0, 0}); };
    host.deviceScale = [this] { return currentDeviceScale(); };
    host.deviceSpecification = [this] { return deviceSpecification(); };
    host.actionsShowing = [this] { return activePanelSection_ == QVEPanelSectionTypeActions; };
    host.startingPlace = [this](const QFNAnimationRef& animation) -> QPointF {
        if (!animation || !lastRootModel_) return {};
        const QList<QFNModelRef> layers = lastRootModel_->allSubmodels();
        // The affected identifier may be longer than the layer's own, so the match is on its
        // ending. The first match wins: a location of (100, 50) at device scale 0.5 gives (50,
        // 25). With no root or no match the place is the origin.
        for (const QFNElementMetaDataRef& affected : animation->affectedLayers())
            for (const QFNModelRef& model : layers)
                if (auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
                    layer && affected && affected->documentID().endsWith(layer->documentID()))
                    return layer->scaledLocationForDevice(deviceSpecification()) * currentDeviceScale();
        return {};
    };
    // The manager set on the canvas comes first, then the editor's, then the window's.
    host.undoManager = [this]() -> std::shared_ptr<foundation::UndoManager> {
        if (auto undo = undoManager_.lock()) return undo;
        if (auto* hub = dynamic_cast<QVEEditorViewController*>(editorChildViewDelegate())) return hub->undoManager();
        return foundation::UndoManager::forWindow(window());
    };
    host.reportFocus = [this](const QVEItemList& items) { reportFocus(items, false); };
    host.reportValue = [this](const QVariant& value, const QString& key, const foundation::ObjectRef& item) {
        reportUpdatedValue(value, key, item);
    };
    keyframePath_ = new QVECanvasKeyframePath(std::move(host), interactableView_);
    keyframePath_->setGeometry(interactableView_->rect());
    keyframePath_->show();
}

void QVECanvasView::selectAnimationItems(const QVEItemList& items) {
    // The first item alone decides: a selection of something other than actions changes nothing,
    // while an empty one goes on and clears the selected animations.
    if (!items.isEmpty() && !std::dynamic_pointer_cast<QFNAction>(items.first())) return;
    keyframePath_->removeAllSelectedAnimations();
    keyframePath_->addSelectedAnimations(items);
}

void QVECanvasView::focusItems(const QVEItemList& items, bool extendingSelection) {
    QVECanvasViewBase::focusItems(items, extendingSelection);
    keyframePath_->focusItems(items, extendingSelection);
}

void QVECanvasView::updateCurrentAnimation() {
    if (keyframePath_) keyframePath_->updateCurrentAnimation();
}

QPointF QVECanvasView::convertPointToPreview(const QPointF& point) const {
    // overlayTransform goes from canvas to overlay, so the way back is its inverse. At a fit
    // factor of 0.5, a point 50 right of and 50 above the canvas centre on the overlay becomes
    // (100, 100).
    return overlayTransform().inverted().map(point);
}

void QVECanvasView::keyframePathMouseDown(QPointF point, std::uint64_t flags) {
    if (activePanelSection_ == QVEPanelSectionTypeActions)
        keyframePath_->mouseDown(convertPointToPreview(point), modifiersOf(flags));
}

void QVECanvasView::keyframePathMouseDragged(QPointF point) {
    if (activePanelSection_ == QVEPanelSectionTypeActions) keyframePath_->mouseDragged(convertPointToPreview(point));
}

// Not tied to the section, so a drag begun in the Actions section still ends if the section has
// changed meanwhile.
void QVECanvasView::keyframePathMouseUp() { keyframePath_->mouseUp(); }

void QVECanvasView::runAnimations(const QList<QFNAnimationRef>& animations) {
    const bool frozen = anyFrozen(animations);
    if (animations.isEmpty()) {
        // An empty preview still reports its end, so a listener is not left waiting.
        if (auto* delegate = canvasDelegate()) delegate->canvasViewDidFinishAnimations(this);
        return;
    }
    // The begin is reported before the wait for a draw, so a queued preview reports it once;
    // performAnimations reports only the end.
    if (!frozen)
        if (auto* delegate = canvasDelegate())
            delegate->canvasViewWillBeginAnimations(this, animations.first()->beginTime());
    if (sceneDrawPending_) {
        // The pending draw may replace the nodes, so targets are looked up after it, when
        // finishSceneReload runs the queue. A later request replaces the queued one.
        queuedAnimations_ = animations;
        return;
    }
    performAnimations(animations);
}

void QVECanvasView::runQueuedAnimations() {
    if (queuedAnimations_.isEmpty()) return;
    // The copy is needed because performAnimations takes its list by reference and clears the
    // queue itself.
    const QList<QFNAnimationRef> queued = queuedAnimations_;
    queuedAnimations_.clear();
    performAnimations(queued);
}

void QVECanvasView::performAnimations(const QList<QFNAnimationRef>& animations) {
    const bool frozen = anyFrozen(animations);
    queuedAnimations_.clear();
    if (animations.isEmpty()) {
        if (auto* delegate = canvasDelegate()) delegate->canvasViewDidFinishAnimations(this);
        return;
    }
    QList<QFNActionRef> all;
    for (const QFNAnimationRef& animation : animations) {
        QList<foundation::ObjectRef> targets;
        // A layer without a cached node is skipped; the animation still runs with the targets that
        // were found.
        for (const QFNElementMetaDataRef& layer : animation->affectedLayers())
            if (layer)
                if (QFNNodeRef node = cachedNodeForID(layer->documentID())) targets << node;
        animation->setTargets(targets);
        for (const auto& keyframe : animation->sortedKeyframes())
            if (auto position = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframe)) {
                // Set again on each run, since the device may have changed since the last one.
                position->setDeviceSpecification(deviceSpecification());
                position->setDeviceScale(currentDeviceScale());
            }
        all << animation;
    }
    const auto together = QFNActionGroup::actionWithActions(all, QFNActionGroupRunOrderParallel);
    QPointer<QVECanvasView> self(this);
    // The block can run after the canvas is gone, hence the guarded pointer.
    const auto finished = QFNBlockAction::actionWithBlock([self, frozen] {
        if (self && !frozen)
            if (auto* delegate = self->canvasDelegate()) delegate->canvasViewDidFinishAnimations(self);
    });
    // The block follows the whole parallel group: with animations of 1 s and 3 s, the end is
    // reported after 3 s.
    const auto sequence = QFNActionGroup::actionWithActions({together, finished}, QFNActionGroupRunOrderSequential);
    // Kept so that pauseAnimations can reach the running tree.
    currentPlayedAnimationAction_ = sequence;
    actionController_->runAction(sequence);
    requestRenderFrame();
}

void QVECanvasView::pauseAnimations() {
    if (currentPlayedAnimationAction_) pauseAction(currentPlayedAnimationAction_);
}
