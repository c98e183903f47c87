// Model references: every model in reach of the edited root model under its full
// document identifier (the link layers crossed, then its own identifier).

#include <platform/foundation/problems.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditorViewController.h>
#include <library/desktop/QFNDiscourseEditing.h>

namespace {

// The type alone is not enough: a layer set to link to a model but with a null name has nothing to
// follow.
bool isLinkLayer(const QFNModelRef& model) {
    return model && model->linkedType() == QFNLinkedTypeModel && !model->linkedName().isNull();
}

} // namespace

// Null covers three cases alike: no project, a layer that is no link, and a linked object the
// asset manager does not give. Callers then treat the layer as having nothing behind it.
QFNModelRef QVEEditorViewController::linkedRootForModel(const QFNModelRef& model) const {
    const auto document = project();
    if (!document || !isLinkLayer(model)) return nullptr;
    return document->assetManager()->modelForID(model->linkedName());
}

// The four containers describe one walk and are cleared together, or entries of removed layers
// would linger in one of them. Edits that add or remove layers, or change what they link to, have
// to run this before full identifiers are looked up again.
void QVEEditorViewController::updateModelReferenceCache() {
    fullDocumentIDToModel_.clear();
    fullDocumentIDOrder_.clear();
    documentIDToFullDocumentID_.clear();
    smartObjectRoots_.clear();
    addModelToModelReferenceCache(model_, QString());
}

void QVEEditorViewController::addModelToModelReferenceCache(const QFNModelRef& model, const QString& linkingID) {
    QSet<QString> walking;
    recordModel(model, linkingID, walking);
}

// `walking`: the linked objects being recorded on the way down; a link back into one
// of them is a cycle, named once and not followed.
void QVEEditorViewController::recordModel(const QFNModelRef& model, const QString& linkingID, QSet<QString>& walking) {
    if (!model) return;
    // The prefix grows when a link is crossed, not with each level of nesting. If layer L links to
    // an object whose root is O with a child C, the entries are L, LO and LC.
    const QString full = linkingID + model->documentID();
    // An identifier met again keeps its first place in the order, while the map entry goes to the
    // model met last.
    if (!fullDocumentIDToModel_.contains(full)) fullDocumentIDOrder_ << full;
    fullDocumentIDToModel_.insert(full, model);
    documentIDToFullDocumentID_[model->documentID()] << full;
    if (isLinkLayer(model)) {
        if (walking.contains(model->linkedName())) {
            reportReferenceCycle(model);
        } else if (QFNModelRef root = linkedRootForModel(model)) {
            // The name is taken out again after the descent, so `walking` holds just the links
            // above the current model. Two layers side by side may then show the same object and
            // both are recorded; a link inside the object back to itself is what counts as a
            // cycle.
            walking.insert(model->linkedName());
            recordModel(root, full, walking);
            walking.remove(model->linkedName());
            // An object shown by several layers is noted once. As this comes after the descent,
            // the roots linked from within an object stand before that object's own root.
            const bool known = std::any_of(smartObjectRoots_.cbegin(), smartObjectRoots_.cend(),
                                           [&](const std::weak_ptr<QFNModel>& r) { return r.lock() == root; });
            if (!known) smartObjectRoots_ << root;
        }
    }
    for (const QFNModelRef& child : model->submodels()) recordModel(child, linkingID, walking);
}

QHash<QString, QFNModelRef> QVEEditorViewController::allSubmodelsAndConnectedModelsForModel(const QFNModelRef& model,
                                                                                            const QString& linkingID) {
    QHash<QString, QFNModelRef> models;
    QSet<QString> walking;
    collectConnectedModels(model, linkingID, walking, models);
    return models;
}

// Collects what is below the model but not the model itself. In contrast to recordModel, a link
// layer's own submodels are not visited: the walk goes into the linked object instead.
void QVEEditorViewController::collectConnectedModels(const QFNModelRef& model, const QString& linkingID,
                                                     QSet<QString>& walking, QHash<QString, QFNModelRef>& into) {
    if (!model) return;
    if (isLinkLayer(model)) {
        if (walking.contains(model->linkedName())) return reportReferenceCycle(model);
        if (QFNModelRef root = linkedRootForModel(model)) {
            walking.insert(model->linkedName());
            collectConnectedModels(root, linkingID + model->documentID(), walking, into);
            walking.remove(model->linkedName());
        }
        return;
    }
    for (const QFNModelRef& child : model->submodels()) {
        QString key = linkingID + child->documentID();
        // A link layer L showing object O is stored as LO, and a child C of the object as LC. When
        // the linked name is the object's document identifier, as convertLayerToSmartObject sets
        // it, LO is also the key under which recordModel files the object's root.
        if (isLinkLayer(child)) key += child->linkedName();
        into.insert(key, child);
        collectConnectedModels(child, linkingID, walking, into);
    }
}

// Told once per linked object and document: the problem channel keeps the subjects told.
void QVEEditorViewController::reportReferenceCycle(const QFNModelRef& linkLayer) {
    const auto document = project();
    // An unnamed layer is reported by its identifier, so the message still points to something.
    const QString name = linkLayer->name().isEmpty() ? linkLayer->documentID() : linkLayer->name();
    foundation::Problems::report(
        foundation::ProblemSeverity::Warning, QStringLiteral("linked object ") + linkLayer->linkedName(),
        QStringLiteral("The layer \"%1\" shows a linked object that contains it; that link is not followed.").arg(name),
        document ? document->projectURL().toLocalFile() : QString());
}

// Gives null both for an identifier that was not recorded and for a model that has since gone,
// because the cache holds its models weakly.
QFNModelRef QVEEditorViewController::modelForFullDocumentID(const QString& fullID) const {
    return fullDocumentIDToModel_.value(fullID).lock();
}

QStringList QVEEditorViewController::fullDocumentIDs() const { return fullDocumentIDOrder_; }

// Gives the scene's rules the action objects that now belong to the model, found by identifier.
// Nested actions go into the dictionary too, since a rule may name one inside a group.
void QVEEditorViewController::reconnectModels() {
    if (!model_) return;
    QFNEventRule::ActionDictionary objects;
    for (const QFNActionRef& action : allSubactionsForAction(nullptr)) objects.insert(action->documentID(), action);
    auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model_);
    if (!scene) return;
    for (const QFNEventRuleRef& rule : scene->eventRules()) rule->relinkToModelFromDictionary(objects);
}

// For layers that have moved behind a link: references to their plain identifiers get the link
// layer's identifier in front, so C under link layer L becomes LC. The places covered are the
// layers affected by animations, the trigger conditions of rules, and the triggers of discourse
// bins.
void QVEEditorViewController::updateRootModelIdentifierReferencesForIdentifiers(const QSet<QString>& identifiers,
                                                                                const QString& linkingID) {
    auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model_);
    if (!scene) return;
    QList<QFNActionRef> actions;
    for (const QFNActionRef& action : scene->actions()) actions << action << allSubactionsForAction(action);
    for (const QFNActionRef& action : actions) {
        auto animation = std::dynamic_pointer_cast<QFNAnimation>(action);
        if (!animation) continue;
        // Renamed entries go to the end: from A, C, B with C moved comes A, B, LC. Null entries
        // are kept as they are.
        QList<QFNElementMetaDataRef> kept, moved;
        for (const QFNElementMetaDataRef& entry : animation->affectedLayers()) {
            if (entry && identifiers.contains(entry->documentID()))
                moved << QFNElementMetaData::metaDataWithID(linkingID + entry->documentID(), entry->name());
            else
                kept << entry;
        }
        if (!moved.isEmpty()) animation->setAffectedLayers(kept + moved);
    }
    // A condition's object can hold other types, so just string values are compared and rewritten.
    for (const QFNEventRuleRef& rule : scene->eventRules())
        for (const QFNConditionRef& condition : rule->conditionsForKey(QFNEventTriggerIDKey))
            if (auto object = std::dynamic_pointer_cast<QFNConditionObject>(condition))
                if (object->object().typeId() == QMetaType::QString &&
                    identifiers.contains(object->object().toString()))
                    object->setObject(linkingID + object->object().toString());
    for (const foundation::ObjectRef& value : scene->discourseBins())
        if (auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(value))
            for (const QString& trigger : bin->allTriggerIDs())
                if (identifiers.contains(trigger))
                    QFNDiscourseEditing::renameTriggerID(*bin, trigger, linkingID + trigger);
}
