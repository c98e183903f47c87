// Property edits: the one entry every view reports to, undo, action names and the
// refreshes an edit calls for.

#include <platform/foundation/bundle.h>
#include <platform/foundation/kvc.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditPipeline.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEKeyTable.h>
#include <editor/hub/QVEModelKeySets.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <QMetaProperty>

#include <optional>
#include <unordered_map>
#include <utility>

const QString QVEActionNamesTable = QStringLiteral("ActionNames");
const QString QVEVisibilityKey = QStringLiteral("visibility");

namespace {

const QString kAddExpression = QStringLiteral("addExpression");
const QString kKeyframeDeleted = QStringLiteral("keyframeDeleted");
const QString kKeyframeUpdated = QStringLiteral("keyframeUpdated");
const QString kCharacterExpressions = QStringLiteral("characterExpressions");

QString& resourcesFolder() {
    static QString folder;
    return folder;
}

// Counts the folder's settings, so that every edit can tell it unchanged without comparing paths.
quint64 resourcesFolderSetting = 0;

// Boxed objects compare by isEqual, everything else as values; nothing equals none.
bool valuesEqual(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return false;
    const QMetaType type = a.metaType();
    if (type == b.metaType()) {
        // A number from a control against the stored one: most edits end here.
        if (type.id() == QMetaType::Double)
            return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
        // Two built-in values need no look for boxed objects.
        if (type.id() < QMetaType::User && !(type.flags() & QMetaType::PointerToQObject)) return a == b;
    }
    if (foundation::isBoxedObject(a) || foundation::isBoxedObject(b)) {
        const foundation::ObjectRef x = foundation::unboxObject(a), y = foundation::unboxObject(b);
        return x == y || (x && y && x->isEqual(y.get()));
    }
    return a == b;
}

// What an edited item is, for the edit path's turns.
enum class ItemClass : quint8 { Model, Keyframe, Other };

// A value as "%@" shows it.
QString describeValue(const QVariant& value) {
    if (foundation::isBoxedObject(value)) {
        const auto object = foundation::unboxObject(value);
        return object ? object->description() : QStringLiteral("(null)");
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!value.isValid()) return QStringLiteral("(null)");
    return value.toString();
}

// Every declared property a keyframe can be given back: what its undo restores.
QVariantMap keyframeState(const QFNAnimationKeyframe& keyframe) {
    QVariantMap state;
    const QMetaObject* meta = keyframe.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isReadable() && p.isWritable()) state.insert(QString::fromLatin1(p.name()), p.read(&keyframe));
    }
    return state;
}

void applyKeyframeState(QFNAnimationKeyframe& keyframe, const QVariantMap& state) {
    const QMetaObject* meta = keyframe.metaObject();
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        const int index = meta->indexOfProperty(it.key().toLatin1().constData());
        if (index >= 0) meta->property(index).write(&keyframe, it.value());
    }
}

// A rule's action and, when it is a group, that group's members.
struct Effects {
    QFNActionRef action;
    QList<QFNActionRef> members;
};

Effects effectsOf(const QFNEventRule& rule) {
    Effects effects{rule.action(), {}};
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(effects.action)) effects.members = group->actions();
    return effects;
}

void restore(QFNEventRule& rule, const Effects& effects) {
    rule.setAction(effects.action);
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(effects.action))
        QFNActionGroupEditing::setActions(group, effects.members);
}

void registerSwap(const std::shared_ptr<foundation::UndoManager>& undo, const QFNEventRuleRef& rule,
                  const Effects& back, const Effects& forth, const std::function<void()>& refresh) {
    if (!undo) return;
    std::weak_ptr<foundation::UndoManager> weak(undo);
    undo->registerUndo(rule.get(), [weak, rule, back, forth, refresh] {
        restore(*rule, back);
        registerSwap(weak.lock(), rule, forth, back, refresh);
        refresh();
    });
}

} // namespace

enum class QVEEditPipeline::EditKey : quint8 {
    Other,
    LinkedName,
    AddKeyframe,
    Visibility,
    MomentOfInertia,
    AddExpression,
    KeyframeDeleted,
    KeyframeUpdated,
    AddAction,
    Name,
    CharacterActive,
    AnimationTypeName,
    TriggerMetaData,
    TriggerID,
    Duration,
    KeyTime,
    DeviceMotionState,
    State,
};

QVEEditPipeline::EditKey QVEEditPipeline::editKey(const QString& key) {
    // Every edit tells its key apart from these once, not by a comparison at each turn.
    static constexpr QVEKeyTable<EditKey, 17> kEditKeys({
        {QLatin1StringView("linkedName"), EditKey::LinkedName},
        {QLatin1StringView("addKeyframe"), EditKey::AddKeyframe},
        {QLatin1StringView("visibility"), EditKey::Visibility}, // QVEVisibilityKey
        {QLatin1StringView("momentOfInertia"), EditKey::MomentOfInertia},
        {QLatin1StringView("addExpression"), EditKey::AddExpression},
        {QLatin1StringView("keyframeDeleted"), EditKey::KeyframeDeleted},
        {QLatin1StringView("keyframeUpdated"), EditKey::KeyframeUpdated},
        {QLatin1StringView("addAction"), EditKey::AddAction},
        {QLatin1StringView("name"), EditKey::Name}, // QFNModelNameKey
        {QLatin1StringView("characterActive"), EditKey::CharacterActive},
        {QLatin1StringView("animationTypeName"), EditKey::AnimationTypeName},
        {QLatin1StringView("triggerMetaData"), EditKey::TriggerMetaData},
        {QLatin1StringView("triggerID"), EditKey::TriggerID},
        {QLatin1StringView("duration"), EditKey::Duration},
        {QLatin1StringView("keyTime"), EditKey::KeyTime},
        {QLatin1StringView("deviceMotionState"), EditKey::DeviceMotionState},
        {QLatin1StringView("state"), EditKey::State},
    });
    return kEditKeys.find(key).value_or(EditKey::Other);
}

// Everything here follows from the item's class and the key alone.
struct QVEEditPipeline::EditPlan {
    EditKey edit = EditKey::Other;
    ItemClass item = ItemClass::Other;
    bool objectKey = false; // read and written by the object's own key-value coding
    // Models only.
    bool preview = false;
    bool rotation = false;
    quint64 influence = 0;
};

// A drag or a multi-item edit repeats one key of one class: that plan is kept at hand.
// Plans are never dropped, so a plan stays valid while an edit's refreshes start others.
const QVEEditPipeline::EditPlan& QVEEditPipeline::editPlan(const foundation::ObjectRef& item, const QString& key) {
    using Pair = std::pair<const QMetaObject*, QString>;
    struct Hash {
        size_t operator()(const Pair& pair) const { return qHash(pair.second, size_t(quintptr(pair.first))); }
    };
    static std::unordered_map<Pair, EditPlan, Hash> plans;
    static const EditPlan* last = nullptr;
    static Pair lastPair;
    const QMetaObject* cls = item->metaObject();
    if (last && cls == lastPair.first && key == lastPair.second) return *last;
    lastPair = {cls, key};
    const auto [it, added] = plans.try_emplace(lastPair);
    last = &it->second;
    if (!added) return *last;
    EditPlan& plan = it->second;
    plan.edit = editKey(key);
    plan.objectKey = QVEEditorKeyValue::isObjectKey(item.get(), key);
    if (cls->inherits(&QFNModel::staticMetaObject)) {
        plan.item = ItemClass::Model;
        const QFNModelRef model(item, static_cast<QFNModel*>(item.get()));
        plan.preview = QVEModelKeySets::invalidatesPreview(model.get(), key);
        plan.rotation = QVEModelKeySets::rotationInvalidatingKeys(model.get()).contains(key);
        plan.influence = influenceForKey(model, key);
    } else if (cls->inherits(&QFNAnimationKeyframe::staticMetaObject)) {
        plan.item = ItemClass::Keyframe;
    }
    return plan;
}

std::shared_ptr<QVEEditPipeline> QVEEditPipeline::make(Host& host, const Views& views) {
    return std::shared_ptr<QVEEditPipeline>(new QVEEditPipeline(host, views));
}

QVEEditPipeline::QVEEditPipeline(Host& host, const Views& views)
    : host_(host), canvas_(views.canvas), details_(views.details), panel_(views.panel), controls_(views.controls) {}

QList<QFNModelRef> QVEEditPipeline::takeModelsNeedingRotationPreview() {
    return std::exchange(modelsNeedingRotationPreview_, {});
}

void QVEEditPipeline::setEditorResourcesFolder(const QString& folder) {
    resourcesFolder() = folder;
    ++resourcesFolderSetting;
}

// Read once per place: every edit looks its name up. byValue: the keys that have
// "key-value" entries, the only ones whose value is formatted for the lookup.
static QSet<QString> byValue;
static quint64 tableReads = 0; // tells a kept answer from a table read since
static const QHash<QString, QString>& actionNames() {
    static std::optional<quint64> readGeneration; // of the main bundle: asking for the bundle itself locks
    static quint64 readFolder = 0;
    static QHash<QString, QString> table;
    const quint64 generation = foundation::Bundle::mainBundleGeneration();
    if (readGeneration == generation && readFolder == resourcesFolderSetting) return table;
    readGeneration = generation;
    readFolder = resourcesFolderSetting;
    ++tableReads;
    const auto main = foundation::Bundle::mainBundle();
    byValue.clear();
    table = main ? main->stringsTable(QVEActionNamesTable) : QHash<QString, QString>();
    if (table.isEmpty() && !resourcesFolder().isEmpty())
        if (auto editor = foundation::Bundle::bundleWithPath(resourcesFolder() + QStringLiteral("/editor")))
            table = editor->stringsTable(QVEActionNamesTable);
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (const qsizetype dash = it.key().lastIndexOf(QLatin1Char('-')); dash > 0)
            byValue.insert(it.key().left(dash));
    return table;
}

QString QVEEditPipeline::actionNameForKey(const QString& key, const QVariant& value) {
    const QHash<QString, QString>& table = actionNames();
    // A drag or a multi-item edit names one key over and over; a name by value is looked up each time.
    static quint64 keptRead = 0;
    static QString keptKey, keptName;
    if (keptRead == tableReads && key == keptKey) return keptName;
    if (byValue.contains(key)) {
        const QString joined = key + QLatin1Char('-') + describeValue(value);
        if (const auto it = table.constFind(joined); it != table.cend() && *it != joined) return *it;
    }
    const auto it = table.constFind(key);
    const QString name = it != table.cend() && *it != key ? *it : QString();
    if (!byValue.contains(key)) keptRead = tableReads, keptKey = key, keptName = name;
    return name;
}

quint64 QVEEditPipeline::influenceForKey(const QFNModelRef& model, const QString& key) {
    if (!model) return QVENodeInfluenceNone;
    quint64 influence =
        QVEModelKeySets::softResetKeys(model.get()).contains(key) ? quint64(0) : quint64(QVENodeInfluenceFullRedraw);
    if (QVEModelKeySets::resetsAnimations(model.get(), key)) influence |= QVENodeInfluenceAnimationReset;
    if (QVEModelKeySets::invalidatesCache(model.get(), key)) influence |= QVENodeInfluenceCacheInvalid;
    return influence;
}

void QVEEditPipeline::editorChildViewUpdatedValue(const QVariant& value, const QString& key,
                                                  const foundation::ObjectRef& item) {
    if (!item) return;
    const EditPlan& plan = editPlan(item, key);
    const EditKey edit = plan.edit;
    if (edit == EditKey::LinkedName) {
        host_.linkAsset(item);
        return;
    }
    if (edit == EditKey::AddKeyframe) {
        // An animation gets its new keyframe here, as one undoable step.
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(item)) return host_.addKeyframe(animation);
        canvas_->updateCurrentAnimation();
        details_->reloadAnimationTimeline();
        snapshotKeyframes();
        return;
    }
    if (edit == EditKey::Visibility) {
        // The Layers section keeps the hidden layers; the model itself has no such key. The
        // section reports whether the layer is now hidden.
        if (auto model = std::dynamic_pointer_cast<QFNModel>(item)) toggleVisibility(model, !value.toBool());
        return;
    }
    // The control shows the moment's size; the model stores it negated.
    QVariant negated;
    if (edit == EditKey::MomentOfInertia && value.canConvert<double>() && value.typeId() != QMetaType::QString)
        negated = -value.toDouble();
    const QVariant& applied = negated.isValid() ? negated : value;
    QVariant current = plan.objectKey ? item->valueForKey(key) : QVEEditorKeyValue::valueForKey(item.get(), key);
    if (valuesEqual(applied, current)) return;
    applyValue(item, applied, key, std::move(current), plan);
}

void QVEEditPipeline::updateItem(const foundation::ObjectRef& item, const QVariant& value, const QString& key) {
    if (!item) return;
    const EditPlan& plan = editPlan(item, key);
    applyValue(item, value, key,
               plan.objectKey ? item->valueForKey(key) : QVEEditorKeyValue::valueForKey(item.get(), key), plan);
}

void QVEEditPipeline::applyValue(const foundation::ObjectRef& item, const QVariant& value, const QString& key,
                                 QVariant old, const EditPlan& plan) {
    const EditKey edit = plan.edit;
    if (edit == EditKey::AddExpression || edit == EditKey::KeyframeDeleted || edit == EditKey::KeyframeUpdated) {
        applyActionKey(item, value, key, edit);
        return;
    }
    // The key first: a failed cast through a model's interfaces costs more than the whole edit's bookkeeping.
    if (edit == EditKey::AddAction)
        if (auto rule = std::dynamic_pointer_cast<QFNEventRule>(item)) {
            addEffectToRule(rule, value);
            return;
        }
    if (const auto undo = host_.undoManager()) {
        // One closure per step (every edit registers one): it gives the key its old value back.
        undo->registerUndo(item.get(), [self = weak_from_this(), item, key, old = std::move(old)] {
            const auto pipeline = self.lock();
            if (!pipeline) return QVEEditorKeyValue::setValueForKey(item.get(), old, key);
            pipeline->updateItem(item, old, key);
            pipeline->canvas_->redrawScene();
            pipeline->controls_->reloadData();
        });
        // Every value of a keyframe is one kind of step for the author.
        if (plan.item == ItemClass::Keyframe)
            nameAction(*undo, kKeyframeUpdated, value);
        else
            nameAction(*undo, key, value);
    }
    if (plan.objectKey)
        item->setValueForKey(value, key);
    else
        QVEEditorKeyValue::setValueForKey(item.get(), value, key);
    host_.markRootModelChanged();
    refreshForKey(item, value, edit);
    refreshForClass(item, value, plan);
    controls_->reloadValueForKey(item, key);
}

void QVEEditPipeline::nameAction(foundation::UndoManager& undo, const QString& key, const QVariant& value) {
    if (undo.isUndoing()) return;
    const QString name = actionNameForKey(key, value);
    if (!name.isEmpty()) undo.setActionName(name);
}

// The action keys read a constant, so writing the old value back would undo nothing:
// each gets an undo that returns its layer or animation to the state before.
void QVEEditPipeline::applyActionKey(const foundation::ObjectRef& item, const QVariant& value, const QString& key,
                                     EditKey edit) {
    const auto undo = host_.undoManager();
    std::weak_ptr<QVEEditPipeline> self(weak_from_this());
    if (edit == EditKey::AddExpression) {
        auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(item);
        if (!layer) return;
        const QVariant before = layer->valueForKey(kCharacterExpressions);
        QVEEditorKeyValue::setValueForKey(layer.get(), value, key);
        const QVariant after = layer->valueForKey(kCharacterExpressions);
        if (undo) {
            // Undo and redo swap the two lists; the added descriptor is the same object each time.
            undo->registerUndo(layer.get(), [self, layer, before, after] {
                if (const auto pipeline = self.lock()) pipeline->swapExpressions(layer, before, after);
            });
            nameAction(*undo, key, value);
        }
        host_.markRootModelChanged();
        refreshForKey(item, value, edit);
        refreshForClass(item, value, editPlan(item, key));
        return;
    }
    auto animation = std::dynamic_pointer_cast<QFNAnimation>(item);
    auto keyframe = foundation::unboxObjectAs<QFNAnimationKeyframe>(value);
    if (!animation || !keyframe) return;
    if (edit == EditKey::KeyframeDeleted) {
        const qsizetype index = animation->indexOfKeyframe(keyframe);
        if (index < 0) return;
        QVEEditorKeyValue::setValueForKey(animation.get(), value, key);
        if (undo) {
            undo->registerUndo(animation.get(), [self, animation, keyframe, index] {
                if (const auto pipeline = self.lock()) pipeline->reinsertKeyframe(animation, keyframe, index);
            });
            nameAction(*undo, key, value);
        }
    } else {
        // The keyframe changed before it was reported: its undo gives back what it held when last seen.
        const QVariantMap now = keyframeState(*keyframe);
        const auto known = keyframeStates_.constFind(keyframe.get());
        if (undo && known != keyframeStates_.cend() && *known != now) {
            undo->registerUndo(animation.get(), [self, animation, keyframe, before = *known, now] {
                if (const auto pipeline = self.lock()) pipeline->restoreKeyframe(animation, keyframe, before, now);
            });
            nameAction(*undo, key, value);
        }
        keyframeStates_.insert(keyframe.get(), now);
    }
    host_.markRootModelChanged();
    refreshForKey(item, value, edit);
    refreshForClass(item, value, editPlan(item, key));
}

void QVEEditPipeline::swapExpressions(const QFNSceneLayerModelRef& layer, const QVariant& to, const QVariant& back) {
    layer->setValueForKey(to, kCharacterExpressions);
    if (const auto undo = host_.undoManager()) {
        std::weak_ptr<QVEEditPipeline> self(weak_from_this());
        undo->registerUndo(layer.get(), [self, layer, back, to] {
            if (const auto pipeline = self.lock()) pipeline->swapExpressions(layer, back, to);
        });
    }
    afterActionUndo(layer, kAddExpression, EditKey::AddExpression);
}

void QVEEditPipeline::reinsertKeyframe(const QFNAnimationRef& animation,
                                       const std::shared_ptr<QFNAnimationKeyframe>& keyframe, qsizetype index) {
    animation->insertKeyframe(keyframe, std::min(index, animation->keyframes().size()));
    if (const auto undo = host_.undoManager()) {
        std::weak_ptr<QVEEditPipeline> self(weak_from_this());
        undo->registerUndo(animation.get(), [self, animation, keyframe] {
            if (const auto pipeline = self.lock())
                pipeline->updateItem(animation, foundation::boxObject(keyframe), kKeyframeDeleted);
        });
    }
    afterActionUndo(animation, kKeyframeDeleted, EditKey::KeyframeDeleted);
}

void QVEEditPipeline::restoreKeyframe(const QFNAnimationRef& animation,
                                      const std::shared_ptr<QFNAnimationKeyframe>& keyframe, const QVariantMap& to,
                                      const QVariantMap& back) {
    applyKeyframeState(*keyframe, to);
    animation->keyframeUpdated(keyframe, QStringLiteral("keyTime"));
    keyframeStates_.insert(keyframe.get(), to);
    if (const auto undo = host_.undoManager()) {
        std::weak_ptr<QVEEditPipeline> self(weak_from_this());
        undo->registerUndo(animation.get(), [self, animation, keyframe, back, to] {
            if (const auto pipeline = self.lock()) pipeline->restoreKeyframe(animation, keyframe, back, to);
        });
    }
    afterActionUndo(animation, kKeyframeUpdated, EditKey::KeyframeUpdated);
}

void QVEEditPipeline::afterActionUndo(const foundation::ObjectRef& item, const QString& key, EditKey edit) {
    host_.markRootModelChanged();
    refreshForKey(item, QVariant(), edit);
    refreshForClass(item, QVariant(), editPlan(item, key));
    canvas_->redrawScene();
    controls_->reloadData();
}

void QVEEditPipeline::snapshotKeyframes() {
    keyframeStates_.clear();
    for (const QFNActionRef& action : host_.editedActions())
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action))
            for (const auto& keyframe : animation->keyframes())
                keyframeStates_.insert(keyframe.get(), keyframeState(*keyframe));
}

void QVEEditPipeline::refreshForKey(const foundation::ObjectRef& item, const QVariant& value, EditKey edit) {
    switch (edit) {
    case EditKey::Name:
        panel_->reloadActionsList();
        break;
    case EditKey::AddExpression:
    case EditKey::CharacterActive:
        controls_->reloadData();
        break;
    case EditKey::KeyframeUpdated:
    case EditKey::AnimationTypeName:
        panel_->reloadActionsList();
        details_->reloadAnimationTimeline();
        break;
    case EditKey::TriggerMetaData:
        panel_->reloadDiscourseList();
        break;
    case EditKey::TriggerID:
        panel_->reloadEventsList();
        panel_->revealEventRule(std::dynamic_pointer_cast<QFNEventRule>(item), value.toString());
        break;
    default:
        break;
    }
}

void QVEEditPipeline::refreshForClass(const foundation::ObjectRef& item, const QVariant& value, const EditPlan& plan) {
    const EditKey edit = plan.edit;
    // By class: a dynamic_cast through a model's interfaces costs more than the edit's bookkeeping.
    if (plan.item == ItemClass::Model) {
        const QFNModelRef model(item, static_cast<QFNModel*>(item.get()));
        if (plan.preview) {
            host_.previewChanged(model);
            panel_->reloadLayerRows(model, true);
        } else if (edit == EditKey::Name) {
            // The row shows what the author typed; an undone or redone rename reaches it only here.
            panel_->reloadLayerRows(model, false);
        }
        if (plan.rotation && !modelsNeedingRotationPreview_.contains(model)) modelsNeedingRotationPreview_ << model;
        if (edit == EditKey::Duration && value.toDouble() > 0 && !editedAmbientAnimation_) {
            host_.usageEvent(QStringLiteral("Layer"), {{QStringLiteral("Activity"), QStringLiteral("Ambient")}});
            editedAmbientAnimation_ = true;
        }
        if (plan.influence & QVENodeInfluenceCacheInvalid) host_.clearCachedThumbnailForModel(model);
        host_.modelNodeChanged(model, plan.influence);
        canvas_->updatedNodeForModel(model, plan.influence);
    } else if (std::dynamic_pointer_cast<QFNDiscourseLine>(item)) {
        details_->reloadDiscourseGrid();
        if (edit == EditKey::TriggerMetaData) controls_->reloadData();
    } else if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(item)) {
        if (edit == EditKey::KeyframeDeleted || details_->currentAnimations().contains(animation))
            details_->reloadAnimationTimeline();
    } else if (std::dynamic_pointer_cast<QFNAnimationKeyframe>(item)) {
        // A time set on the timeline shows in the keyframe's open block too.
        if (edit == EditKey::KeyTime) {
            details_->reloadAnimationTimeline();
            controls_->reloadData();
        }
        details_->updateScrubbedAnimations();
        canvas_->updateCurrentAnimation();
    } else if (auto rule = std::dynamic_pointer_cast<QFNEventRule>(item)) {
        if (edit == EditKey::DeviceMotionState || edit == EditKey::State || edit == EditKey::Name)
            panel_->reloadEventsList();
        // A smart object's rule is saved with that object, not with the edited model.
        if (const QFNModelRef owner = host_.rootModelFor(rule); owner && owner != host_.editedModel())
            host_.markModelChanged(owner);
    }
}

// Visibility lives in the Layers section's hidden set; its undo really toggles it back.
void QVEEditPipeline::toggleVisibility(const QFNModelRef& model, bool visible) {
    if (panel_->isModelVisible(model) == visible) return;
    canvas_->redrawScene();
    panel_->setModelVisible(model, visible);
    if (const auto undo = host_.undoManager()) {
        std::weak_ptr<QVEEditPipeline> self(weak_from_this());
        undo->registerUndo(model.get(), [self, model, visible] {
            if (const auto pipeline = self.lock()) pipeline->toggleVisibility(model, !visible);
        });
        nameAction(*undo, QVEVisibilityKey, visible);
    }
    canvas_->redrawScene();
}

void QVEEditPipeline::addEffectToRule(const QFNEventRuleRef& rule, const QVariant& value) {
    const Effects before = effectsOf(*rule);
    QVEEditorKeyValue::setValueForKey(rule.get(), value, QStringLiteral("addAction"));
    const Effects after = effectsOf(*rule);
    std::weak_ptr<QVEEditPipeline> self(weak_from_this());
    const auto refresh = [self] {
        const auto pipeline = self.lock();
        if (!pipeline) return;
        pipeline->host_.markRootModelChanged();
        pipeline->controls_->reloadData();
    };
    if (const auto undo = host_.undoManager()) {
        registerSwap(undo, rule, before, after, refresh);
        nameAction(*undo, QStringLiteral("addAction"), value);
    }
    host_.markRootModelChanged();
}
