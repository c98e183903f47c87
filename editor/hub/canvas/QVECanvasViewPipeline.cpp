// The canvas's node pipeline: edits in place or as settled full draws, the swap of a
// new tree, ambient animations around updates, and the re-centring of smart objects.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <library/desktop/QFNDesktopNodeFactory.h>
#include <library/desktop/QFNModelEditing.h>

#include <QLabel>

#include <cmath>

// A plain switch, not a counter: one enable undoes any number of disables. While it is off,
// updatedNodeForModel drops the edits of every canvas.
void QVECanvasView::enableReloadSceneRegistration() { reloadRegistration_ = true; }
void QVECanvasView::disableReloadSceneRegistration() { reloadRegistration_ = false; }
bool QVECanvasView::isReloadSceneRegistrationEnabled() { return reloadRegistration_; }

// Full builds and in-place updates both take this map, so a node is placed by the same offset,
// scale and device either way.
QVariantMap QVECanvasView::drawParameters() const {
    return {{QFNNodeFactorySceneOffset, QVariant::fromValue(deviceSpecificPoint(QPointF(0, 0)))},
            {QFNNodeFactoryDeviceScale, currentDeviceScale()},
            {QFNNodeFactoryDevice, QVariant::fromValue<quint64>(deviceSpecification_)}};
}

bool QVECanvasView::isModelVisible(const QFNModelRef& model) {
    auto* source = canvasDataSource();
    // Without a data source every model counts as visible.
    return !source || source->canvasViewShouldRenderModel(this, model);
}

void QVECanvasView::resetAndRedrawScene() {
    // The cache is emptied first, so the draw cannot find nodes made before the reset.
    clearCachedNodes();
    redrawScene();
}

void QVECanvasView::updatedNodeForModel(const QFNModelRef& model, quint64 influence) {
    if (!isReloadSceneRegistrationEnabled() || !model) return;
    // Either flag calls for a new tree. Other edits only queue the model, once however often it is
    // edited, for an in-place update.
    const bool rebuild = influence & (QVENodeInfluenceCacheInvalid | QVENodeInfluenceFullRedraw);
    if (!rebuild) {
        if ((influence & QVENodeInfluenceAnimationReset) && !needsAnimationRemovedModels_.contains(model))
            needsAnimationRemovedModels_ << model;
        if (!needsReloadModels_.contains(model)) needsReloadModels_ << model;
    }
    if (influence & QVENodeInfluenceCacheInvalid) clearCachedNodeForModel(model);
    reloadSceneWithRedraw(rebuild);
}

void QVECanvasView::reloadSceneWithRedraw(bool redraw) {
    // A small edit made while a full draw is pending joins that draw instead of updating nodes
    // that are about to be replaced.
    bool fullDraw = redraw || sceneDrawPending_;
    if (!fullDraw) {
        if (needsReloadModels_.isEmpty()) return;
        // The finish of a stopping ambient action brings the update back here.
        for (const QFNActionRef& action : stoppingActions_)
            if (actionController_->containsAction(action)) return;
        stoppingActions_.clear();
        actionsStopping_ = false;
        for (const QFNModelRef& model : needsReloadModels_) {
            const QFNNodeRef node = cachedNodeForModel(model);
            // A visible model without a node cannot be updated in place, so the whole tree is
            // built. A hidden one needs no node and is skipped.
            if (!node) {
                if (isModelVisible(model)) {
                    fullDraw = true;
                    break;
                }
                continue;
            }
            const QFNActionRef ambient = node->ambientAnimationAction();
            // The update must wait until this running animation has stopped. Its finish leads
            // through didFinishAction back to this method.
            if (needsAnimationRemovedModels_.contains(model) && ambient && actionController_->containsAction(ambient)) {
                actionsStopping_ = true;
                if (!stoppingActions_.contains(ambient)) stoppingActions_ << ambient;
            }
        }
        if (!fullDraw) {
            if (actionsStopping_) {
                // The loop uses a copy because a finish during it can re-enter this method and
                // clear stoppingActions_.
                const QList<QFNActionRef> stopping = stoppingActions_;
                for (const QFNActionRef& action : stopping) actionController_->stopAction(action);
                return;
            }
            performInPlaceUpdate();
            return;
        }
    }
    // Only the first request starts the delay, and later ones do not extend it: edits at 0, 0.1
    // and 0.2 s give one draw at 0.3 s. Once the timer has fired, a further request draws directly
    // if no action is left, and drawScene postpones it if a draw is already under way.
    if (!sceneDrawPending_)
        requestSceneDraw();
    else if (actionController_->count() == 0 && drawQueueIsEmpty())
        drawScene();
}

void QVECanvasView::performInPlaceUpdate() {
    if (auto* delegate = canvasDelegate()) delegate->canvasViewWillBeginUpdate(this);
    const QVariantMap parameters = drawParameters();
    for (const QFNModelRef& model : needsReloadModels_) {
        const QFNNodeRef node = cachedNodeForModel(model);
        if (!node) continue;
        // The ambient action is stopped before the properties change, so it does not animate the
        // node during the update, and is started again from the new state. Only this node's action
        // restarts; its children's are not touched.
        if (const QFNActionRef ambient = node->ambientAnimationAction()) actionController_->stopAction(ambient);
        QFNDesktopNodeFactory::updateNodeProperties(*model, node.get(), parameters);
        startAmbientAnimationForNode(node, false);
    }
    needsReloadModels_.clear();
    needsAnimationRemovedModels_.clear();
    ++inPlaceUpdateCount_;
    finishSceneReload();
}

void QVECanvasView::cancelDrawOperation() {
    // The value 0 stands for no queued draw, and drawQueueIsEmpty relies on it, so the id is reset
    // together with the cancel.
    if (drawOperation_) foundation::MainQueue::main().cancel(drawOperation_);
    drawOperation_ = 0;
}

void QVECanvasView::requestSceneDraw() {
    sceneDrawPending_ = true;
    // A single model marked for animation removal is enough to stop all the actions before the
    // draw.
    if (!needsAnimationRemovedModels_.isEmpty()) actionsStopping_ = true;
    // A queued draw that has not started gives way to this one.
    cancelDrawOperation();
    if (actionsStopping_) {
        std::weak_ptr<bool> alive = alive_;
        QPointer<QVECanvasView> self(this);
        // Stopping is put off to the main queue, so the draw below is already queued when the
        // finishes arrive. Finishes within the delay therefore leave the draw to the timer.
        foundation::dispatchAsyncMain([self, alive] {
            if (!alive.expired() && self) self->actionController_->stopAllActions();
        });
    }
    // The settling delay, on the clock: a burst of edits within it gives one draw.
    QPointer<QVECanvasView> self(this);
    drawOperation_ = foundation::MainQueue::main().after(SettleDelay, [self] {
        if (!self) return;
        // Reset before the check below: if actions are still running, didFinishAction must see an
        // empty queue to start the draw itself.
        self->drawOperation_ = 0;
        // Ambient actions still stopping: the last one's finish starts the draw.
        if (self->actionsStopping_ && self->actionController_->count() > 0) return;
        self->drawScene();
    });
}

void QVECanvasView::drawScene() {
    // Requests during a draw are only noted. However many come, swapInRoot runs one more draw at
    // the end.
    if (sceneDrawInProgress_) {
        sceneRedrawRequested_ = true;
        return;
    }
    sceneDrawInProgress_ = true;
    // Lowered before stopAllActions, so that finishes caused by that call return at once from
    // didFinishAction instead of asking for another draw.
    actionsStopping_ = false;
    if (auto* delegate = canvasDelegate()) delegate->canvasViewWillBeginUpdate(this);
    actionController_->stopAllActions();

    QFNModelRef root;
    // The root is captured by reference and read straight after the call, so the data source has
    // to run the completion before it returns.
    if (auto* source = outletDataSource())
        source->requestRootModelWithCompletion([&](const QFNModelRef& m) { root = m; });
    setLastRootModel(root);
    // Alignment and offset return to a new canvas's values, so nothing carries over from the last
    // scene if the model sets none.
    horizontalAlignment_ = 0;
    verticalAlignment_ = 0;
    offset_ = foundation::Point(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    // swapInRoot also takes the empty case because it clears sceneDrawInProgress_ and runs a
    // redraw asked for meanwhile.
    if (!root) {
        // Nothing to show: the old nodes go and the draw ends here.
        swapInRoot(nullptr, nullptr);
        return;
    }
    if (const auto sceneModel = std::dynamic_pointer_cast<QFNSceneModel>(root))
        QFNModelEditing::updateSceneProperties(
            *sceneModel, this, {{QFNNodeFactoryDevice, QVariant::fromValue<quint64>(deviceSpecification_)}});
    // A root with a linked name is not treated as empty, even when it has no submodels of its own.
    emptySceneTextField_->setVisible(root->submodels().isEmpty() && root->linkedName().isEmpty());
    QPointer<QVECanvasView> self(this);
    // The draw stays in progress until this callback runs, whether at once or later.
    nodeFactory_->createNodesFromModel(root, drawParameters(), [self, root](const QFNNodeRef& newRoot) {
        if (self) self->swapInRoot(root, newRoot);
    });
}

void QVECanvasView::swapInRoot(const QFNModelRef& root, const QFNNodeRef& newRoot) {
    if (newRoot) {
        // Each layer returns the number the next one starts from, so the orders run on from layer
        // to layer.
        int64_t order = 0;
        for (const scene::NodeRef& child : newRoot->childNodes())
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) order = layer->updateRenderingOrder(order);
    }
    resetRenderWithFade(false);
    if (newRoot) {
        // A smart object's root is itself a layer and goes in whole. For other roots only the
        // children are added, and those may fade in.
        if (std::dynamic_pointer_cast<QFNSceneLayerModel>(root)) {
            addNode(newRoot, false);
            startAmbientAnimationForNode(newRoot, true);
        } else {
            // The list is copied first, so the loop holds even if adding a child takes it out of
            // newRoot.
            const std::vector<scene::NodeRef> children = newRoot->childNodes();
            for (const scene::NodeRef& child : children) {
                addNode(child, true);
                if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) startAmbientAnimationForNode(layer, true);
            }
        }
    }
    ++fullDrawCount_;
    finishSceneReload();
    updateNodesRenderOrder();
    requestRenderFrame();
    // Lowered only after the finishing steps, so a draw asked for during them is noted and run
    // below rather than nested inside them.
    sceneDrawInProgress_ = false;
    if (sceneRedrawRequested_) {
        sceneRedrawRequested_ = false;
        drawScene();
    }
}

void QVECanvasView::finishSceneReload() {
    const bool isScene = std::dynamic_pointer_cast<QFNSceneModel>(lastRootModel_) != nullptr;
    // Re-centring comes before the sizing, which has to see the layers in their final places.
    if (lastRootModel_ && std::dynamic_pointer_cast<QFNSceneLayerModel>(lastRootModel_))
        centerSubmodelsAroundModel(lastRootModel_);
    sizeRenderToContents(!isScene);
    // Lowered before the previews run and the delegate is told, so an animation requested from
    // there starts at once instead of being queued.
    sceneDrawPending_ = false;
    updateCanvasScale();
    // Clicks fall through the transparent parts of a picture.
    const std::function<void(const scene::NodeRef&)> alphaTest = [&](const scene::NodeRef& node) {
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(node)) layer->setUsesAlphaTesting(true);
        for (const scene::NodeRef& child : node->childNodes()) alphaTest(child);
    };
    for (const QFNNodeRef& layer : layerNodes()) alphaTest(layer);
    updateSelectedNodes();
    updateCurrentAnimation();
    // The new nodes are in place by now, so a waiting preview can find its targets.
    runQueuedAnimations();
    if (auto* delegate = canvasDelegate()) delegate->canvasViewDidFinishUpdate(this);
}

void QVECanvasView::didFinishAction(const QFNActionRef&, bool) {
    // Finishes matter only while actions are being stopped; a preview that simply ends needs no
    // update.
    if (!actionsStopping_) return;
    // The last action to stop starts a draw whose timer has already fired. Otherwise the reload
    // checks again: it returns while a stopping action still runs and updates in place after the
    // last one.
    if (sceneDrawPending_ && actionController_->count() == 0 && drawQueueIsEmpty())
        drawScene();
    else
        reloadSceneWithRedraw(false);
}

void QVECanvasView::startAmbientAnimationForNode(const QFNNodeRef& node, bool andChildren) {
    if (!node) return;
    if (const QFNActionRef ambient = node->ambientAnimationAction()) {
        const auto group = std::dynamic_pointer_cast<QFNActionGroup>(ambient);
        if (!group) return;
        // From the start of the timeline.
        for (const QFNActionRef& action : group->actions())
            if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) animation->setBeginTime(0);
        actionController_->runAction(group);
    }
    if (!andChildren) return;
    for (const scene::NodeRef& child : node->childNodes())
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) startAmbientAnimationForNode(layer, true);
}

// ---- Smart objects ----

std::optional<QRectF> QVECanvasView::boundingRectForModel(const QFNModelRef& model) const {
    // A model with a node is measured by that node, and its submodels are then not visited.
    if (const QFNNodeRef node = cachedNodeForModel(model)) return node->boundingRect();
    if (!model->linkedName().isEmpty()) return std::nullopt;
    std::optional<QRectF> joined;
    for (const QFNModelRef& submodel : model->submodels()) {
        if (!submodel) continue;
        const std::optional<QRectF> r = boundingRectForModel(submodel);
        // One unknown part makes the whole unknown, since a centre taken from the rest would be
        // wrong.
        if (!r) return std::nullopt;
        // Parts spanning x 0 to 100 and 50 to 200 join to 0 to 200, with the centre at 100.
        joined = joined ? joined->united(*r) : *r;
    }
    return joined;
}

bool QVECanvasView::nodesExistForBoundingBoxAffectingSubmodelsOfModel(const QFNModelRef& model) const {
    // A node of zero size counts as not ready, so the content is not centred on a measure that may
    // still change.
    if (const QFNNodeRef node = cachedNodeForModel(model)) return node->size() != QSizeF(0, 0);
    if (!model->linkedName().isEmpty()) return false;
    for (const QFNModelRef& submodel : model->submodels()) {
        if (!submodel) continue;
        // Each submodel must have a node of its own, and that node must have a size. A model with
        // neither submodels nor a link passes, and the missing rectangle then ends the
        // re-centring.
        if (!cachedNodeForModel(submodel) || !nodesExistForBoundingBoxAffectingSubmodelsOfModel(submodel)) return false;
    }
    return true;
}

QPointF QVECanvasView::centerSubmodelsAroundModel(const QFNModelRef& model) {
    if (!model || !nodesExistForBoundingBoxAffectingSubmodelsOfModel(model)) return {0, 0};
    return centerSubmodelsAround(model);
}

QPointF QVECanvasView::centerSubmodelsAround(const QFNModelRef& model) {
    // A model whose own node has a size is left alone, so the shift applies to a model measured
    // through its submodels.
    if (const QFNNodeRef node = cachedNodeForModel(model); node && node->size() != QSizeF(0, 0)) return {0, 0};
    const std::optional<QRectF> r = boundingRectForModel(model);
    if (!r) return {0, 0};
    // Halves away from zero.
    const QPointF c(std::round(r->center().x()), std::round(r->center().y()));
    if (c == QPointF(0, 0)) return c;
    auto undo = undoManager_.lock();
    if (!undo)
        if (auto* hub = dynamic_cast<QVEEditorViewController*>(editorChildViewDelegate())) undo = hub->undoManager();
    // The shift is the canvas's own edit and must not become an undo step.
    if (undo) undo->disableUndoRegistration();
    // The reports below would otherwise come back through updatedNodeForModel and queue another
    // reload. Both switches have to be turned on again after the loop, so it must not be left
    // early.
    disableReloadSceneRegistration();
    for (const QFNModelRef& submodel : model->submodels()) {
        auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(submodel);
        if (!layer) continue;
        // With a shift of (20, -10), a layer at (120, 80) moves to (100, 90).
        reportUpdatedValue(QVariant::fromValue(layer->scaledLocation() - c), QStringLiteral("scaledLocation"), layer);
        // Phone and TV positions override the base one per axis. Active ones shift by the same
        // amount, so the layout holds on those devices too; inactive ones are not written.
        if (layer->scaledLocationPhoneXActive())
            reportUpdatedValue(layer->scaledLocationPhone().x() - c.x(), QStringLiteral("scaledLocationPhoneX"), layer);
        if (layer->scaledLocationPhoneYActive())
            reportUpdatedValue(layer->scaledLocationPhone().y() - c.y(), QStringLiteral("scaledLocationPhoneY"), layer);
        if (layer->scaledLocationTVXActive())
            reportUpdatedValue(layer->scaledLocationTV().x() - c.x(), QStringLiteral("scaledLocationTVX"), layer);
        if (layer->scaledLocationTVYActive())
            reportUpdatedValue(layer->scaledLocationTV().y() - c.y(), QStringLiteral("scaledLocationTVY"), layer);
    }
    enableReloadSceneRegistration();
    if (undo) undo->enableUndoRegistration();
    // The shifted layers' nodes follow at once: the next re-centring measures them, and
    // stale nodes would have it shift the content again.
    const QVariantMap parameters = drawParameters();
    for (const QFNModelRef& submodel : model->submodels())
        if (const QFNNodeRef node = submodel ? cachedNodeForModel(submodel) : nullptr)
            QFNDesktopNodeFactory::updateNodeProperties(*submodel, node.get(), parameters);
    // This is the amount subtracted from the positions: (12, -4) means the content moved by (-12,
    // 4).
    return c;
}
