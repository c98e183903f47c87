// What the page's views ask: the edited model's lists, items by identifier, pick lists,
// asset questions and thumbnails.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/QVESnapshotGenerator.h>

#include <QQueue>

namespace {

// Values 0 and 1 are handled alike below. A number not listed here gives an empty list or a null
// item.
enum ItemType : quint64 { LayerItem = 0, LayerItemAlso = 1, ActionItem = 2, SoundEffectItem = 5 };

} // namespace

// A lone layer model is shown as a set holding itself, while another root gives its submodels and
// no root gives an empty set. The stored set is replaced when the contents differ and otherwise
// left as it is.
QFNModelSet QVEEditorViewController::layers() {
    QFNModelSet current;
    if (std::dynamic_pointer_cast<QFNSceneLayerModel>(model_))
        current = QFNModelSet{model_};
    else if (model_)
        current = model_->submodels();
    if (!(layers_ == current)) layers_ = current;
    return layers_;
}

// The roots are held weakly and were noted at the last updateModelReferenceCache, so a link made
// since then is missing until that runs again. Roots that have gone are skipped.
QList<QFNModelRef> QVEEditorViewController::smartObjectRootModels() {
    QList<QFNModelRef> roots;
    for (const auto& weak : smartObjectRoots_)
        if (auto root = weak.lock()) roots << root;
    return roots;
}

// The edited model's list and those of the linked objects stay apart, the latter under their
// root's document identifier. Without an edited model the hash is empty.
QHash<QString, QFNActionSet> QVEEditorViewController::actions() {
    QHash<QString, QFNActionSet> lists;
    if (!model_) return lists;
    lists.insert(QString(""), model_->actions());
    for (const QFNModelRef& root : smartObjectRootModels()) lists.insert(root->documentID(), root->actions());
    return lists;
}

QHash<QString, QFNEventRuleSet> QVEEditorViewController::eventRules() {
    QHash<QString, QFNEventRuleSet> lists;
    if (!model_) return lists;
    lists.insert(QString(""), model_->eventRules());
    for (const QFNModelRef& root : smartObjectRootModels()) lists.insert(root->documentID(), root->eventRules());
    return lists;
}

// No value means the edited model is not a scene; a scene without bins still gives a list.
std::optional<QList<foundation::ObjectRef>> QVEEditorViewController::discourseBins() {
    if (auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model_)) return scene->discourseBins();
    return std::nullopt;
}

// No value means there is no pick list for this item and key, whereas an empty list means that
// nobody in the model can speak.
std::optional<QVariantList> QVEEditorViewController::selectableValuesForItem(const foundation::ObjectRef& item,
                                                                             const QString& key) {
    if (!std::dynamic_pointer_cast<QFNDiscourseLine>(item) || key != QStringLiteral("speakingMetaData") || !model_)
        return std::nullopt;
    QVariantList speakers;
    for (const QFNModelRef& model : model_->allSubmodels()) {
        auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
        if (!layer) continue;
        bool talks = layer->characterActive();
        // A layer that is not a character itself still counts as a speaker when the object it
        // links to is one. The box holds the layer, not the linked root, so the line refers to
        // what stands in this model.
        if (!talks && !layer->linkedName().isEmpty())
            if (const auto document = project())
                if (auto root = document->assetManager()->linkedObjectForID(layer->linkedName()))
                    talks = root->characterActive();
        if (talks) speakers << foundation::boxObject(layer);
    }
    return speakers;
}

void QVEEditorViewController::requestAssetNameForID(const QString& identifier, quint64 linkedType,
                                                    const NameCompletion& completion) {
    if (auto document = project()) document->requestNameFromID(identifier, linkedType, completion);
}

bool QVEEditorViewController::assetExistsForName(const QString& identifier, quint64 linkedType) {
    const auto document = project();
    return document && document->assetExistsForName(identifier, linkedType);
}

// The limit is given in view points and scaled to device pixels, with the fraction cut off: 101 at
// a scale of 1.5 gives 151. With no model, completion or project, nothing is requested and the
// completion is not called.
void QVEEditorViewController::requestThumbnailForModel(const QFNModelRef& model, qint64 maxPixelCount,
                                                       bool makeLayersOpaque, const ImageCompletion& completion) {
    const auto document = project();
    if (!model || !completion || !document) return;
    const qint64 pixels = qint64(double(maxPixelCount) * backingScaleFactor());
    QVESnapshotGenerator::sharedGenerator().generateSnapshotFromModel(model, document->assetManager(), pixels,
                                                                      makeLayersOpaque, completion);
}

// A given completion is called once on either path. It gets a null image when there is no project
// or the model is not linked to an image, so the caller need not handle silence.
void QVEEditorViewController::requestLinkedImageForModel(const QFNModelRef& model, const ImageCompletion& completion) {
    if (!completion) return;
    const auto document = project();
    if (model && document && model->linkedType() == QFNLinkedTypeImage)
        return completion(document->assetManager()->getImageForAssetID(model->linkedName(), 0));
    completion(QImage());
}

// Layers and actions are gathered and handed over before this returns, while sound effects are
// left to the asset manager. The filter is optional and is applied to layers and actions, not to
// sound effects.
void QVEEditorViewController::requestItemMetadataOfType(quint64 itemType, const QString& parentFullID,
                                                        const ItemFilter& filter,
                                                        const MetadataCompletion& completion) {
    if (!completion) return;
    QList<QFNElementMetaDataRef> items;
    if (itemType == LayerItem || itemType == LayerItemAlso) {
        // A null identifier means the whole edited model. An empty but non-null one is looked up
        // like another identifier, so callers must keep the two apart.
        const QFNModelRef base = parentFullID.isNull() ? model_ : modelForFullDocumentID(parentFullID);
        // The result is a hash, so the order of the items is not defined. Its keys carry the links
        // crossed, which keeps apart two layers that show the same linked object.
        const QHash<QString, QFNModelRef> models = allSubmodelsAndConnectedModelsForModel(base, QString());
        for (auto it = models.cbegin(); it != models.cend(); ++it)
            if (!filter || filter(it.value()))
                items << QFNElementMetaData::metaDataWithID(it.key(), it.value()->name());
    } else if (itemType == ActionItem) {
        QList<QFNActionRef> candidates;
        // The parent is looked for in the edited model first, then in the linked roots, where the
        // first match ends the search.
        QFNActionRef parent = parentFullID.isNull() || !model_ ? nullptr : model_->actionWithID(parentFullID);
        if (!parent && !parentFullID.isNull())
            for (const QFNModelRef& root : smartObjectRootModels())
                if ((parent = root->actionWithID(parentFullID))) break;
        // With a parent, the candidates are what lies inside it, without the parent itself. An
        // identifier found nowhere falls back to the full list, just as a null one does.
        candidates = parent ? allSubactionsForAction(parent) : allSubactionsAndConnectedActionsInModel(nullptr);
        for (const QFNActionRef& action : candidates)
            if (!filter || filter(action))
                items << QFNElementMetaData::metaDataWithID(action->documentID(), action->name());
    } else if (itemType == SoundEffectItem) {
        // The branch returns after this so that the shared call at the end does not also deliver
        // the empty `items`.
        if (const auto document = project())
            document->assetManager()->requestSoundEffectInfoWithUpdateCompletion(
                [completion](const QList<QFNElementMetaDataRef>& infos, bool) { completion(infos); });
        return;
    }
    completion(items);
}

// A layer identifier is first tried as a full one. If that finds nothing it is taken as a plain
// one, and the full identifiers noted for it are tried in turn until one leads to a model that
// still exists. What is not found is answered with null.
void QVEEditorViewController::requestItemWithID(const QString& identifier, quint64 itemType,
                                                const ItemCompletion& completion) {
    if (!completion) return;
    if (itemType == LayerItem || itemType == LayerItemAlso) {
        QFNModelRef found = modelForFullDocumentID(identifier);
        if (!found)
            for (const QString& full : documentIDToFullDocumentID_.value(identifier))
                if ((found = modelForFullDocumentID(full))) break;
        return completion(found);
    }
    if (itemType == ActionItem) {
        // Actions are found by the scene's own lookup, so a root that is not a scene answers null.
        auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model_);
        return completion(scene ? scene->actionWithID(identifier) : nullptr);
    }
    completion(nullptr);
}

// An item that is neither a model nor an action, null included, gets an entry with null strings
// instead of a null pointer.
QFNElementMetaDataRef QVEEditorViewController::metaDataForItem(const foundation::ObjectRef& item) {
    if (auto model = std::dynamic_pointer_cast<QFNModel>(item))
        return QFNElementMetaData::metaDataWithID(model->documentID(), model->name());
    if (auto action = std::dynamic_pointer_cast<QFNAction>(item))
        return QFNElementMetaData::metaDataWithID(action->documentID(), action->name());
    return QFNElementMetaData::metaDataWithID(QString(), QString());
}

// Walks the groups breadth first. For a group A holding B and C, where B is a group holding D, the
// result is B, C, D. A given action is not part of its own result, but with a null action the walk
// starts from the model's top actions and includes them.
QList<QFNActionRef> QVEEditorViewController::allSubactionsForAction(const QFNActionRef& action) const {
    QList<QFNActionRef> result;
    // A linked object's groups nest as a scene's do.
    if (!model_) return result;
    QQueue<QFNActionRef> queue;
    if (action) {
        queue.enqueue(action);
    } else {
        for (const QFNActionRef& top : model_->actions()) {
            result << top;
            queue.enqueue(top);
        }
    }
    while (!queue.isEmpty()) {
        if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(queue.dequeue()))
            for (const QFNActionRef& child : group->actions()) {
                result << child;
                queue.enqueue(child);
            }
    }
    return result;
}

// Puts each top action directly before its descendants, since allSubactionsForAction leaves out
// the action it is given. A null model means the edited one. The linked roots' actions follow
// whichever model was passed.
QList<QFNActionRef> QVEEditorViewController::allSubactionsAndConnectedActionsInModel(const QFNModelRef& model) {
    const QFNModelRef base = model ? model : model_;
    QList<QFNActionRef> result;
    if (!base) return result;
    for (const QFNActionRef& action : base->actions()) result << action << allSubactionsForAction(action);
    for (const QFNModelRef& root : smartObjectRootModels())
        for (const QFNActionRef& action : root->actions()) result << action << allSubactionsForAction(action);
    return result;
}
