// Structural edits: layers added, moved, deleted and made smart objects; actions added,
// moved and deleted; interactions added and deleted. Every edit and each of its undos
// and redos marks the model it changed as changed, so a save writes it; undo handlers
// re-check the places they noted, since other edits may have moved things meanwhile.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditorUndo.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/QVESnapshotGenerator.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <library/desktop/QFNActionGroupEditing.h>
#include <library/desktop/QFNModelEditing.h>

#include <QSet>

namespace {

using detail::putBack;
using detail::registerReversible;

// Whether `ancestor` is on the parent chain above `model`.
bool isBelow(const QFNModelRef& model, const QFNModelRef& ancestor) {
    // Starts at the parent, so a model is not below itself. Callers that must also rule out the
    // model itself compare the two separately.
    for (QFNModelRef up = model ? model->parentModel() : nullptr; up; up = up->parentModel())
        if (up == ancestor) return true;
    return false;
}

// The identifier of the layer that triggers a rule: its first trigger condition's value.
QString triggerIDOf(const QFNEventRule& rule) {
    // Conditions whose value is not a string are passed over. Without a usable one the result is a
    // null string.
    for (const QFNConditionRef& condition : rule.conditionsForKey(QFNEventTriggerIDKey))
        if (condition && condition->attributeValue().typeId() == QMetaType::QString)
            return condition->attributeValue().toString();
    return {};
}

// Where an action stands: its group, or the model's own list.
struct ActionPlace {
    // No group means the model's own list. As the result of a search, index -1 means the action
    // was not found; as a destination, a negative index means the end.
    QFNActionGroupRef group;
    qsizetype index = -1;
};

// The group is asked first because an action inside a group does not stand in the model's top
// list.
ActionPlace placeOf(const QFNActionRef& action, const QFNModelRef& model) {
    if (QFNActionGroupRef group = action->actionGroup().lock()) return {group, group->actions().indexOf(action)};
    return {nullptr, model ? model->actions().indexOf(action) : -1};
}

// Looks up where the action stands now instead of trusting a noted place, so it still works after
// other edits have moved the action. If it is in neither a group nor the model's list, nothing is
// written.
void takeOut(const QFNActionRef& action, const QFNModelRef& model) {
    if (QFNActionGroupRef group = action->actionGroup().lock()) {
        QFNActionGroupEditing::removeAction(group, action);
        return;
    }
    if (!model) return;
    QFNActionSet actions = model->actions();
    if (actions.remove(action)) model->setActions(actions);
}

// Removing first keeps the action in a single place and means that `place.index` counts the list
// without it. Putting B back at 1 in A, B, C goes through A, C and gives A, B, C again. An index
// past the end appends, since the list may have shrunk after the place was noted.
void putIn(const QFNActionRef& action, const ActionPlace& place, const QFNModelRef& model) {
    takeOut(action, model);
    if (place.group) {
        // Must be read after takeOut: the action may have come from this very group, which is then
        // one shorter.
        const qsizetype count = place.group->actions().size();
        if (place.index < 0 || place.index >= count)
            QFNActionGroupEditing::addAction(place.group, action);
        else
            QFNActionGroupEditing::insertAction(place.group, action, place.index);
        return;
    }
    if (!model) return;
    QFNActionSet actions = model->actions();
    if (place.index < 0 || place.index >= actions.size())
        actions.append(action);
    else
        actions.insert(place.index, action);
    model->setActions(actions);
}

// Whether the group is the action itself or stands inside it.
bool isInsideAction(const QFNActionGroupRef& group, const QFNActionRef& action) {
    // Climbs from the group through its enclosing groups. The group itself is the first one
    // compared, so dropping an action onto itself is caught too.
    for (QFNActionRef up = group; up; up = up->actionGroup().lock())
        if (up == action) return true;
    return false;
}

} // namespace

// The object found by identifier must also be the same object, because another root could hold a
// different action under that identifier. The edited model is tried before the linked ones.
QFNModelRef QVEEditorViewController::rootModelFor(const QFNActionRef& action) {
    if (!action) return nullptr;
    QList<QFNModelRef> roots{model_};
    roots << smartObjectRootModels();
    for (const QFNModelRef& root : roots)
        if (root && root->actionWithID(action->documentID()) == action) return root;
    return nullptr;
}

// Null means that no model in reach holds the rule, which removeEventRule takes as nothing to do.
QFNModelRef QVEEditorViewController::rootModelFor(const QFNEventRuleRef& rule) {
    if (!rule) return nullptr;
    QList<QFNModelRef> roots{model_};
    roots << smartObjectRootModels();
    for (const QFNModelRef& root : roots)
        if (root && root->eventRules().contains(rule)) return root;
    return nullptr;
}

void QVEEditorViewController::markModelChanged(const QFNModelRef& root) {
    if (auto document = project(); document && root) document->didChangeModel(root);
}

// Performs an edit and records its reversal as one undo step. `forth` and `back` change the model,
// `reload` refreshes the views, and `changed` is the model marked for saving after each do, undo
// and redo. Without an undo manager the edit still takes place.
void QVEEditorViewController::recordEdit(const void* target, const QFNModelRef& changed, std::function<void()> forth,
                                         std::function<void()> back, std::function<void()> reload,
                                         const QString& name) {
    QPointer<QVEEditorViewController> self(this);
    // The step runs even when the controller has gone, because the undo handlers can outlive it;
    // the views and the change mark are then skipped. Hence `forth` and `back` must test `self`
    // before they touch a member, whereas `reload` may use `this` directly.
    const auto then = [self, changed, reload](const std::function<void()>& step) {
        return [self, changed, reload, step] {
            step();
            if (!self) return;
            if (reload) reload();
            self->markModelChanged(changed);
        };
    };
    const auto doIt = then(forth);
    const auto undo = undoManager();
    // The group stays open until the edit has run, so undo steps registered during the edit join
    // this one instead of standing alone.
    if (undo) undo->beginUndoGrouping();
    registerReversible(undo, target, then(back), doIt);
    doIt();
    if (!undo) return;
    if (!name.isEmpty()) undo->setActionName(name);
    undo->endUndoGrouping();
}

// ---------------------------------------------------------------------------
// Layers

void QVEEditorViewController::addNewLayer(const QFNSceneLayerModelRef& layer) {
    // A layer that contains the edited model is refused, since putting it inside that model would
    // close a loop in the parent chain. The new layer goes in at index 0.
    const QFNModelRef root = model_;
    if (!root || !layer || layer == root || isBelow(root, layer)) return;
    insertLayer(layer, root, 0);
}

// A negative index means the end. It is turned into a number before the edit, so a redo uses the
// same place instead of counting the submodels anew.
void QVEEditorViewController::insertLayer(const QFNSceneLayerModelRef& layer, const QFNModelRef& parent,
                                          qsizetype index, const QString& name) {
    const QFNModelRef root = model_;
    QPointer<QVEEditorViewController> self(this);
    const qsizetype at = index < 0 ? parent->submodels().size() : index;
    const auto insert = [this, self, parent, layer, at] {
        putBack(layer, parent, at);
        if (self) requestThumbnailRegenerate_ = true;
    };
    // Thumbnails are cleared first because they are found through the parent chain, which the
    // removal cuts. The layer leaves the parent it has at that moment, which need not be the one
    // it was inserted into.
    const auto remove = [this, self, layer] {
        if (self) clearCachedThumbnailsForParentsOfModel(layer);
        if (const QFNModelRef from = layer->parentModel()) QFNModelEditing::removeModel(from, layer);
    };
    // The reference cache is rebuilt here so that undo and redo refresh it as well; the layer may
    // be a link that brings further models into reach.
    const auto reload = [this, layer] {
        panel_->reloadLayersList();
        updatedNodeForModel(layer, QVENodeInfluenceFullRedraw);
        updateModelReferenceCache();
    };
    recordEdit(root.get(), root, insert, remove, reload, name);
}

// A null `toLayer` means the top level of the edited model.
void QVEEditorViewController::moveLayer(const QFNModelRef& layer, const QFNModelRef& toLayer, qsizetype index) {
    const QFNModelRef root = model_;
    const QFNModelRef target = toLayer ? toLayer : root;
    // Never into itself or its own subtree.
    if (!root || !layer || !target || target == layer || isBelow(target, layer)) return;
    // The old parent and index are read before the edit and are what undo puts back.
    const QFNModelRef oldParent = layer->parentModel() ? layer->parentModel() : root;
    const qsizetype oldIndex = oldParent->submodels().indexOf(layer);
    QPointer<QVEEditorViewController> self(this);
    const auto reload = [this, root, target, layer] {
        clearCachedThumbnailForModel(target);
        clearCachedThumbnailForModel(layer);
        updatedNodeForModel(root, QVENodeInfluenceFullRedraw);
        panel_->reloadData();
        panel_->reloadLayersList();
    };
    clearCachedThumbnailsForParentsOfModel(layer);
    const auto forth = [this, self, layer, target, index] {
        if (self) clearCachedThumbnailsForParentsOfModel(layer);
        // Within one parent an index behind the old place counts as before the move.
        qsizetype at = std::max<qsizetype>(0, index);
        // Moving A to index 2 in A, B, C gives 1, the place between B and C once A is out. This is
        // worked out inside the step, so a redo starts from where the layer then stands.
        if (layer->parentModel() == target && layer->parentModel()->submodels().indexOf(layer) < at) --at;
        putBack(layer, target, at);
    };
    const auto back = [this, self, layer, oldParent, oldIndex] {
        if (self) clearCachedThumbnailsForParentsOfModel(layer);
        putBack(layer, oldParent, oldIndex);
    };
    recordEdit(layer.get(), root, forth, back, reload);
}

// Gathers the names under which a rule may know the layer or something inside it. It reads the
// reference cache, so it must run while the cache still describes the tree with the layer in it.
QSet<QString> QVEEditorViewController::triggerIdentifiersOfLayer(const QFNModelRef& layer) const {
    QList<QFNModelRef> below{layer};
    below << layer->allSubmodels();
    QSet<QString> plain;
    QSet<QString> full;
    QSet<QString> links;
    for (const QFNModelRef& m : below) {
        plain.insert(m->documentID());
        for (const QString& id : documentIDToFullDocumentID_.value(m->documentID())) {
            // A layer can have several full identifiers, one for each chain of links that reaches
            // it. Those of link layers are kept separately as prefixes for the search below.
            full.insert(id);
            if (m->linkedType() == 1) links.insert(id);
        }
    }
    // What lies inside a deleted link layer's linked object is named through the link.
    for (const QString& id : fullDocumentIDOrder_)
        for (const QString& link : links)
            if (id.size() > link.size() && id.startsWith(link)) full.insert(id);
    return plain | full;
}

// The root and a layer without a parent are refused, as there would be no place for undo to put
// them back. Rules triggered by the layer go with it in the same undo step.
void QVEEditorViewController::removeLayer(const QFNModelRef& layer) {
    const QFNModelRef root = model_;
    if (!root || !layer || layer == root) return;
    const QFNModelRef parent = layer->parentModel();
    if (!parent) return;
    // The place is only known while the layer is still in its parent's list.
    const qsizetype index = parent->submodels().indexOf(layer);
    clearCachedThumbnailsForParentsOfModel(layer);
    // Rules triggered by the layer or anything inside it, by plain or full identifier,
    // with their places, so undo puts them back where they were.
    const QSet<QString> triggers = triggerIdentifiersOfLayer(layer);
    // Filled in ascending order, which the undo relies on. If R1 and R3 are taken from R0, R1, R2,
    // R3, then R1 goes back at 1 first, and index 3 is right again for R3.
    QList<std::pair<qsizetype, QFNEventRuleRef>> rules;
    const QFNEventRuleSet all = root->eventRules();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i) && triggers.contains(triggerIDOf(*all.at(i)))) rules.append({i, all.at(i)});
    const auto reload = [this, root, layer] {
        clearCachedThumbnailsForParentsOfModel(layer);
        updatedNodeForModel(root, QVENodeInfluenceFullRedraw);
        panel_->reloadEventsList();
        panel_->reloadLayersList();
        updateModelReferenceCache();
    };
    // The rules are read afresh and just the noted ones taken out, so on a redo the rules added in
    // the meantime stay.
    const auto forth = [layer, root, rules] {
        if (!rules.isEmpty()) {
            QFNEventRuleSet kept = root->eventRules();
            for (const auto& entry : rules) kept.remove(entry.second);
            root->setEventRules(kept);
        }
        if (const QFNModelRef from = layer->parentModel()) QFNModelEditing::removeModel(from, layer);
    };
    // A rule that is already back is not inserted twice, and an index past the end is cut to the
    // end, because the list may be shorter than when the place was noted.
    const auto back = [layer, root, parent, index, rules] {
        putBack(layer, parent, index);
        if (!rules.isEmpty()) {
            QFNEventRuleSet restored = root->eventRules();
            for (const auto& [at, rule] : rules)
                if (!restored.contains(rule)) restored.insert(std::min(at, restored.size()), rule);
            root->setEventRules(restored);
        }
    };
    recordEdit(layer.get(), root, forth, back, reload, QStringLiteral("Delete Layer"));
}

// The outer group turns the separate removals into a single undo step. Each removal notes its
// index after the earlier ones have run, so the indices fit when the steps are undone in reverse
// order. The edited model itself is skipped.
void QVEEditorViewController::deleteSceneLayers(const QList<QFNModelRef>& layers) {
    const auto undo = undoManager();
    if (undo) undo->beginUndoGrouping();
    for (const QFNModelRef& layer : layers)
        if (layer != model_) removeLayer(layer);
    if (undo) {
        undo->setActionName(QStringLiteral("Delete Layer"));
        undo->endUndoGrouping();
    }
}

void QVEEditorViewController::showCreateLayerWindowWithCompletion(
    std::function<void(const QFNSceneLayerModelRef&)> completion) {
    // Without a completion nobody would receive the layer, so no window is opened. With no window
    // set, the completion is called before this returns.
    if (!completion) return;
    if (createLayerWindow_) {
        createLayerWindow_(std::move(completion));
        return;
    }
    // Without the New Layer window an empty layer is made, for the author to fill.
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(QStringLiteral("New Layer"));
    completion(layer);
}

// Moves the layer's content into a new linked object and leaves the layer in place as a link to
// it. References are then rewritten and the views reloaded. The changes are made directly, not
// through recordEdit, so this method marks the model changed itself.
void QVEEditorViewController::convertLayerToSmartObject(const QFNModelRef& layer) {
    const QFNModelRef root = model_;
    if (!root || !layer || layer == root) return;
    auto object = std::make_shared<QFNSceneLayerModel>();
    // The layer's own link passes to the new object. It must be copied before the layer is pointed
    // at that object below, or the old values would be lost.
    object->setLinkedName(layer->linkedName());
    object->setLinkedType(layer->linkedType());
    object->setName(layer->name());
    // Includes the new object's own identifier, because references to the layer are first turned
    // into references to the object and then need the link in front as well.
    QSet<QString> moved{object->documentID()};
    for (const QFNModelRef& child : layer->submodels()) {
        QFNModelEditing::addModel(object, child);
        moved.insert(child->documentID());
    }
    // The object has to be known to the asset manager before the reference cache is rebuilt, since
    // the rebuild finds it there by its linked name.
    if (auto document = project(); document && document->assetManager())
        document->assetManager()->addLinkedObject(object);
    createAndWriteToDiskThumbnailForModel(object);
    layer->setLinkedName(object->documentID());
    layer->setLinkedType(1);
    // The record pairs the layer's old identifier with the new object. It is applied before the
    // prefixing below: a reference to layer L becomes the object's O, then LO. In the other order
    // the prefixing would not yet find any O.
    const QFNDuplicationRecord record{{layer->documentID(), object}};
    for (const QFNActionRef& action : root->actions())
        if (action) action->migrateReferencedIDs(record);
    for (const QFNEventRuleRef& rule : root->eventRules())
        if (rule) rule->migrateReferencedIDs(record);
    updateRootModelIdentifierReferencesForIdentifiers(moved, layer->documentID());
    // Runs after the layer has its new link, so the walk goes through it into the object.
    updateModelReferenceCache();
    updatedNodeForModel(layer, QVENodeInfluenceCacheInvalid);
    panel_->reloadData();
    panel_->reloadLayersList();
    panel_->reloadActionsList();
    panel_->reloadEventsList();
    panel_->reloadDiscourseList();
    markModelChanged(root);
}

// ---------------------------------------------------------------------------
// Actions

void QVEEditorViewController::reloadActionViews() {
    details_->reloadAnimationTimeline();
    panel_->reloadActionsList();
}

// The action goes to the front of the model's own list, and a null `toModel` means the edited
// model. Undo takes it out from wherever it then stands, even from a group.
void QVEEditorViewController::addNewAction(const QFNActionRef& action, const QFNModelRef& toModel) {
    const QFNModelRef model = toModel ? toModel : model_;
    if (!action || !model) return;
    recordEdit(
        action.get(), model,
        [action, model] {
            putIn(action, {nullptr, 0}, model);
        },
        [action, model] { takeOut(action, model); }, [this] { reloadActionViews(); });
}

void QVEEditorViewController::moveAction(const QFNActionRef& action, const QFNActionGroupRef& toGroup, qsizetype index,
                                         const QFNModelRef& inModel) {
    // An action of a linked object stands in that object's list, not the edited model's.
    const QFNModelRef model = inModel ? inModel : (rootModelFor(action) ? rootModelFor(action) : model_);
    if (!action || !model) return;
    // Read before the edit, as it is both the test that the action is really there and the place
    // undo returns it to.
    const ActionPlace old = placeOf(action, model);
    // Nothing moves that is not where it says it is, or into itself.
    if (old.index < 0) return;
    if (toGroup && isInsideAction(toGroup, action)) return;
    qsizetype at = index;
    // putIn removes the action first, so a later index in the same list drops by one: A moved to 2
    // in A, B, C gets 1 and lands between B and C. A negative index is left alone and still means
    // the end. `old.index` needs no such correction, because it equals the number of actions
    // before it.
    if (toGroup == old.group && old.index >= 0 && at >= 0 && old.index < at) --at;
    const ActionPlace target{toGroup, at};
    recordEdit(
        action.get(), model, [action, target, model] { putIn(action, target, model); },
        [action, old, model] { putIn(action, old, model); }, [this] { reloadActionViews(); });
}

// Without a given model, the one that really holds the action is looked up, so an action of a
// linked object leaves that object's list and that object is marked changed. If the action is not
// found, no undo step is recorded.
void QVEEditorViewController::removeAction(const QFNActionRef& action, const QFNModelRef& fromModel) {
    const QFNModelRef model = fromModel ? fromModel : (rootModelFor(action) ? rootModelFor(action) : model_);
    if (!action || !model) return;
    const ActionPlace old = placeOf(action, model);
    if (old.index < 0) return;
    recordEdit(
        action.get(), model, [action, model] { takeOut(action, model); },
        [action, old, model] { putIn(action, old, model); }, [this] { reloadActionViews(); },
        QStringLiteral("Delete Animation"));
}

// ---------------------------------------------------------------------------
// Interactions

void QVEEditorViewController::addNewEventRule(const QFNEventRuleRef& rule) {
    const QFNModelRef root = model_;
    // A rule of an unknown trigger comes as none.
    if (!rule || !root) return;
    // A working copy: the new list is built from it and set as a whole. A rule that is already in
    // it is not added again.
    const QFNEventRuleSet rules = root->eventRules();
    if (rules.contains(rule)) return;
    // May hold no value. The limit is then not checked, and the rule is revealed with a null
    // trigger.
    const std::optional<QString> trigger = QVEEventRuleEditing::triggerID(*rule);
    // A trigger keeps one rule of a limited kind: the one it has is shown instead.
    if (trigger && QVEEventRuleEditing::ruleHasLimitedType(*rule)) {
        for (const QFNEventRuleRef& existing : rules) {
            // Both the trigger and the type description must match, so a trigger can have several
            // limited rules of different types.
            if (existing && QVEEventRuleEditing::triggerID(*existing) == trigger &&
                QVEEventRuleEditing::typeDescription(*existing) == QVEEventRuleEditing::typeDescription(*rule)) {
                panel_->revealEventRule(existing, *trigger);
                return;
            }
        }
    }
    QFNEventRuleSet added = rules;
    added.append(rule);
    root->setEventRules(added);
    // The list is reloaded before the rule is revealed, or there would be no row yet to show.
    panel_->reloadEventsList();
    panel_->revealEventRule(rule, trigger.value_or(QString()));
    markModelChanged(root);
    if (usageEvents_)
        usageEvents_(QStringLiteral("Interaction"),
                     {{QStringLiteral("Activity"), QStringLiteral("Add")},
                      {QStringLiteral("Type"), QVEEventRuleEditing::typeDescription(*rule)}});
}

// The rule may belong to a linked object, so its own root is edited and marked. As that root was
// found by holding the rule, the index is valid at this point.
void QVEEditorViewController::removeEventRule(const QFNEventRuleRef& rule) {
    const QFNModelRef root = rootModelFor(rule);
    if (!root) return;
    const qsizetype index = root->eventRules().indexOf(rule);
    const auto forth = [rule, root] {
        QFNEventRuleSet rules = root->eventRules();
        if (rules.remove(rule)) root->setEventRules(rules);
    };
    // The index is cut to the current size: a rule noted at 4 goes to the end when just two are
    // left. A rule that is already present is not added a second time.
    const auto back = [rule, root, index] {
        QFNEventRuleSet rules = root->eventRules();
        if (!rules.contains(rule)) rules.insert(std::min(index, rules.size()), rule);
        root->setEventRules(rules);
    };
    recordEdit(
        rule.get(), root, forth, back, [this] { panel_->reloadEventsList(); }, QStringLiteral("Delete Interaction"));
}

// ---------------------------------------------------------------------------
// The story's scenes and music

void QVEEditorViewController::recordStoryEdit(std::function<void()> forth, std::function<void()> back,
                                              const QString& name) {
    // The story's counterpart of recordEdit: it marks the project document as edited instead of a
    // model and refreshes no views. The document is held weakly, so the undo history does not keep
    // it alive.
    const std::weak_ptr<QVEProjectDocument> weak = project_;
    const auto then = [weak](const std::function<void()>& step) {
        return [weak, step] {
            // The step is skipped when the document has gone. The story steps passed in from below
            // rely on this when they lock their own weak pointer and use it without a test.
            if (!weak.lock()) return;
            step();
            if (auto document = weak.lock()) document->markEdited();
        };
    };
    const auto doIt = then(forth);
    const auto undo = undoManager();
    if (undo) undo->beginUndoGrouping();
    registerReversible(undo, this, then(back), doIt);
    doIt();
    if (!undo) return;
    undo->setActionName(name);
    undo->endUndoGrouping();
}

// Undo and redo set the complete order as it was before or after, rather than moving a single
// entry. The steps hold the scene strongly, so it survives while it is out of the story.
void QVEEditorViewController::addStoryScene(const QFNSceneModelRef& scene, const QString& actionName) {
    const auto document = project();
    if (!document || !scene) return;
    const QList<QFNSceneModelRef> before = document->orderedStoryScenes();
    QList<QFNSceneModelRef> after = before;
    after << scene;
    const std::weak_ptr<QVEProjectDocument> weak = document;
    recordStoryEdit(
        [weak, scene, after] {
            // The scene is handed to the asset manager before the order names it.
            auto d = weak.lock();
            d->assetManager()->addScene(scene);
            d->setOrderedStoryScenes(after);
        },
        [weak, scene, before] {
            auto d = weak.lock();
            d->assetManager()->removeScene(scene);
            d->setOrderedStoryScenes(before);
        },
        actionName);
}

// Returns null when there is no project, no scene, or the copy is not a scene. The copy goes to
// the end of the story through addStoryScene, so adding it can be undone.
QFNSceneModelRef QVEEditorViewController::duplicateStoryScene(const QFNSceneModelRef& scene) {
    const auto document = project();
    if (!document || !scene) return nullptr;
    auto copy = std::dynamic_pointer_cast<QFNSceneModel>(scene->copy());
    if (!copy) return nullptr;
    addStoryScene(copy, QStringLiteral("Duplicate Scene"));
    const auto& manager = document->assetManager();
    // Taken from the original, as the copy has no picture of its own yet. If the original has
    // none, nothing is written.
    const QImage thumbnail = manager->thumbnailForModelID(scene->documentID());
    // Written as the scenes store writes its own; a copy that was undone leaves it to the save's removal.
    if (!thumbnail.isNull() && manager->scenesManager()->modelExists(copy->documentID()))
        manager->scenesManager()->writeThumbnail(thumbnail, copy->documentID(), false);
    return copy;
}

void QVEEditorViewController::deleteStoryScene(const QFNSceneModelRef& scene) {
    const auto document = project();
    if (!document || !scene) return;
    const QList<QFNSceneModelRef> before = document->orderedStoryScenes();
    QList<QFNSceneModelRef> after = before;
    // Its folder goes at the save: no entry may name it afterwards.
    after.removeAll(scene);
    // Deleting the last scene puts an empty one in its place, so S becomes F and undo brings back
    // S and removes F. The scene is made once, outside the step, so that a redo brings back the
    // same F instead of another new scene.
    QFNSceneModelRef fresh;
    if (after.isEmpty()) {
        fresh = std::make_shared<QFNSceneModel>();
        after << fresh;
    }
    const std::weak_ptr<QVEProjectDocument> weak = document;
    recordStoryEdit(
        [weak, scene, fresh, after] {
            auto d = weak.lock();
            d->assetManager()->removeScene(scene);
            if (fresh) d->assetManager()->addScene(fresh);
            d->setOrderedStoryScenes(after);
        },
        [weak, scene, fresh, before] {
            auto d = weak.lock();
            if (fresh) d->assetManager()->removeScene(fresh);
            d->assetManager()->addScene(scene);
            d->setOrderedStoryScenes(before);
        },
        QStringLiteral("Delete Scene"));
}

// An unchanged order returns early, so it leaves no undo step and does not mark the project as
// edited.
void QVEEditorViewController::setStoryOrder(const QList<QFNSceneModelRef>& scenes, const QString& actionName) {
    const auto document = project();
    if (!document) return;
    const QList<QFNSceneModelRef> before = document->orderedStoryScenes();
    if (before == scenes) return;
    const std::weak_ptr<QVEProjectDocument> weak = document;
    recordStoryEdit([weak, scenes] { weak.lock()->setOrderedStoryScenes(scenes); },
                    [weak, before] { weak.lock()->setOrderedStoryScenes(before); }, actionName);
}

void QVEEditorViewController::deleteMusicAsset(const QString& identifier) {
    const auto document = project();
    if (!document) return;
    const auto store = document->assetManager()->musicManager();
    // An unknown identifier ends here, before an undo step is recorded for a deletion that would
    // do nothing.
    if (!store->assetInfoForID(identifier)) return;
    // A shared box between the two steps: deletion fills it with what the store hands out, and
    // undo reads it. Both steps are created before the deletion runs, so a record captured by
    // value would still be null in the undo step. A redo fills it again.
    auto record = std::make_shared<QFNElementMetaDataRef>();
    const std::weak_ptr<QVEAudioAssetFileManager> weakStore = store;
    recordStoryEdit(
        [weakStore, identifier, record] {
            if (auto s = weakStore.lock()) *record = s->withdrawAsset(identifier);
        },
        [weakStore, record] {
            if (auto s = weakStore.lock()) s->restoreAsset(*record);
        },
        QStringLiteral("Delete Music"));
}
