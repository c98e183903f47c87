// The page's side of its property edits: the values go to the edit pipeline, which asks
// the page to mark its models changed, link assets and renew thumbnails.

#include <platform/foundation/mainqueue.h>
#include <library/model/QFNAnimation.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditPipeline.h>
#include <editor/hub/QVEEditorViewController.h>

#include <QPointer>

namespace {

// Passes edited values on to edits_ and carries out what follows a change: listing the affected
// actions, marking the root model and asking for new thumbnails. Linking takes its own path, from
// linkAsset through the asset window to applyLink, which stores the link and registers its
// reversal. linkAsset and chooseAsset share assetManagerWindow_ and read the selection from it
// when their completion runs.
const QString kLinkedName = QStringLiteral("linkedName");

} // namespace

void QVEEditorViewController::editorChildViewUpdatedValue(QVEEditorChildView*, const QVariant& value,
                                                          const QString& key, const foundation::ObjectRef& item) {
    edits_->editorChildViewUpdatedValue(value, key, item);
}

// Combines the root's actions and connected ones with those of the submodels, each followed by its
// subactions. Duplicates are not removed here.
QList<QFNActionRef> QVEEditorViewController::editedActions() {
    if (!model_) return {};
    QList<QFNActionRef> actions = allSubactionsAndConnectedActionsInModel(model_);
    for (const QFNModelRef& layer : model_->allSubmodels())
        for (const QFNActionRef& action : layer->actions()) actions << action << allSubactionsForAction(action);
    return actions;
}

void QVEEditorViewController::addKeyframe(const QFNAnimationRef& animation) {
    animationPreviewDidPressAddKeyframeForAnimations({animation});
}

// Clears only the parents' cached thumbnails; the model's own is left alone, unlike in applyLink.
void QVEEditorViewController::previewChanged(const QFNModelRef& model) {
    requestThumbnailRegenerate_ = true;
    clearCachedThumbnailsForParentsOfModel(model);
}

void QVEEditorViewController::usageEvent(const QString& event, const QVariantMap& properties) {
    if (usageEvents_) usageEvents_(event, properties);
}

// Marking goes through the store's queue; within one turn of the main queue the root
// model is marked once (a multi-item edit or a drag makes many edits in one turn). A
// save clears the document's edited flag and runs in a turn of its own, so an edit
// after it marks again.
void QVEEditorViewController::markRootModelChanged() {
    const auto document = project();
    if (!document || !model_) return;
    // Of three edits in one turn, the first marks the model and queues the reset; the other two
    // stop here as long as the document reports itself edited. If that flag was cleared meanwhile,
    // the edit goes on and marks again.
    if (markedThisTurn_ && document->isDocumentEdited()) return;
    document->didChangeModel(model_);
    // A second marking in the same turn must not queue another reset, since the first one is still
    // pending.
    if (markedThisTurn_) return;
    markedThisTurn_ = true;
    QPointer<QVEEditorViewController> self(this);
    foundation::MainQueue::main().async([self] {
        if (self) self->markedThisTurn_ = false;
    });
}

// Links are chosen in the asset library; the choice is an undoable edit like any other.
void QVEEditorViewController::linkAsset(const foundation::ObjectRef& item) {
    // Used for items that are neither a model nor a line: the whole library, with nothing
    // preselected.
    quint64 selection = QVEAssetSelectionAll;
    QString preselected = QStringLiteral("");
    if (auto model = std::dynamic_pointer_cast<QFNModel>(item)) {
        // Linked objects are offered only to a model without submodels.
        selection = model->submodels().isEmpty()
                        ? QVEAssetSelectionImages | QVEAssetSelectionLinkedObjects | QVEAssetSelectionVideos
                        : QVEAssetSelectionImages | QVEAssetSelectionVideos;
        preselected = model->linkedName();
    } else if (auto line = std::dynamic_pointer_cast<QFNDiscourseLine>(item)) {
        selection = QVEAssetSelectionDialogue;
        preselected = line->linkedName();
    }
    QPointer<QVEEditorViewController> self(this);
    // The item is captured by value, so it stays alive until the window answers. Cancelling leaves
    // its link unchanged.
    showAssetManagerWindow(selection, preselected, [self, item](bool confirmed) {
        if (!self || !confirmed || !self->assetManagerWindow_) return;
        self->applyLink(item, self->assetManagerWindow_->selectedAssetID(),
                        self->assetManagerWindow_->selectedAssetType());
    });
}

// The reversal is another applyLink with the old name and type, so running it registers the
// opposite step in turn. The old values must be read before anything is set. The item must not be
// null.
void QVEEditorViewController::applyLink(const foundation::ObjectRef& item, const QString& name, quint64 type) {
    auto* linking = dynamic_cast<QFNFileLinking*>(item.get());
    const QVariant oldName = item->valueForKey(kLinkedName);
    // An item without QFNFileLinking records type 0, which has no effect, because the type is only
    // set where that interface exists.
    const quint64 oldType = linking ? linking->linkedType() : 0;
    if (const auto undo = undoManager()) {
        QPointer<QVEEditorViewController> self(this);
        undo->registerUndo(item.get(), [self, item, oldName, oldType] {
            if (self) self->applyLink(item, oldName.toString(), oldType);
        });
        QVEEditPipeline::nameAction(*undo, kLinkedName, name);
    }
    item->setValueForKey(name, kLinkedName);
    if (linking) linking->setLinkedType(type);
    markRootModelChanged();
    requestThumbnailRegenerate_ = true;
    // Reference cache, node and thumbnails concern models only; a dialogue line skips to the
    // reloads.
    if (auto model = std::dynamic_pointer_cast<QFNModel>(item)) {
        updateModelReferenceCache();
        updatedNodeForModel(model, QVENodeInfluenceCacheInvalid);
        clearCachedThumbnailForModel(model);
        clearCachedThumbnailsForParentsOfModel(model);
    }
    controls_->reloadData();
    panel_->reloadData();
}

void QVEEditorViewController::chooseAsset(quint64 sections, const QString& preselected,
                                          const AssetCompletion& completion) {
    QPointer<QVEEditorViewController> self(this);
    showAssetManagerWindow(sections, preselected, [self, completion](bool confirmed) {
        // Cancelling, confirming with nothing selected and a destroyed controller all reach the
        // completion as nullopt, so the caller cannot tell them apart.
        if (!completion) return;
        const QString chosen =
            self && confirmed && self->assetManagerWindow_ ? self->assetManagerWindow_->selectedAssetID() : QString();
        completion(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
    });
}

void QVEEditorViewController::showAssetManagerWindow(quint64 selectionType, const QString& selectedAssetID,
                                                     const std::function<void(bool)>& completion) {
    // Without a window the completion is not called at all, so callers must not wait for an
    // answer.
    if (!assetManagerWindow_) return;
    assetManagerWindow_->setAssetSelectionType(selectionType);
    assetManagerWindow_->setSelectedAssetID(selectedAssetID);
    assetManagerWindow_->setCompletion(completion);
    // Comes last, so the window refreshes with the new type, selection and completion in place.
    assetManagerWindow_->updateSelection();
}
