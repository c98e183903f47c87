#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNCondition.h>
#include <library/runtime/QFNSceneWiring.h>

#include <QSet>

#include <functional>

namespace {

// A copy of the rule whose conditions under each given key all hold the new value.
QFNEventRuleRef copyWithValues(const QFNEventRule& rule, const QList<QPair<QString, QString>>& values) {
    QFNEventRuleRef copy = rule.copy();
    for (const auto& [key, value] : values)
        for (const QFNConditionRef& condition : copy->conditionsForKey(key))
            if (condition) condition->setAttributeValue(value);
    return copy;
}

} // namespace

QFNNodeIndex QFNNodeIndex::indexOfNodes(const QList<QFNNodeRef>& nodes) {
    QFNNodeIndex index;
    for (const QFNNodeRef& node : nodes) {
        if (!node) continue;
        const QString fullID = node->absoluteID();
        if (fullID.isEmpty()) continue;
        index.nodes.insert(fullID, node);
        index.instances[node->documentID()].append(fullID);
    }
    return index;
}

QList<QFNNodeRef> QFNNodeIndex::nodesForID(const QString& documentID) const {
    QList<QFNNodeRef> out;
    for (const QString& fullID : instances.value(documentID)) {
        if (fullID == documentID) continue;
        if (QFNNodeRef node = nodes.value(fullID)) out << node;
    }
    if (QFNNodeRef own = nodes.value(documentID)) out << own;
    return out;
}

QList<QFNNodeRef> QFNSceneWiring::allChildNodes(const scene::NodeRef& node) {
    QList<QFNNodeRef> out;
    if (!node) return out;
    std::function<void(const scene::Node&)> walk = [&](const scene::Node& parent) {
        for (const scene::NodeRef& child : parent.childNodes()) {
            auto layer = std::dynamic_pointer_cast<QFNNode>(child);
            if (!layer) continue;
            out << layer;
            walk(*layer);
        }
    };
    walk(*node);
    return out;
}

QList<QFNActionRef> QFNSceneWiring::allActionsInAction(const QFNActionRef& action) {
    QList<QFNActionRef> out;
    if (!action) return out;
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& child : group->actions()) out << allActionsInAction(child);
        out << action;
        return out;
    }
    return {action};
}

QList<QFNModelRef> QFNSceneWiring::allLinkedRootModels(const QFNModelRef& model, const QFNAssetSource* source) {
    QList<QFNModelRef> out;
    if (!model || !source) return out;
    QSet<QString> collected;
    // A linked object that links itself, directly or through others, is followed once.
    std::function<void(const QFNModel&)> walk = [&](const QFNModel& parent) {
        for (const QFNModelRef& submodel : parent.allSubmodels()) {
            if (!submodel || submodel->linkedType() != 1 || submodel->linkedName().isEmpty()) continue;
            const QFNModelRef linked = source->modelForID(submodel->linkedName());
            if (!linked || collected.contains(linked->documentID())) continue;
            collected.insert(linked->documentID());
            out << linked;
            walk(*linked);
        }
    };
    walk(*model);
    return out;
}

QList<QFNActionRef> QFNSceneWiring::allActionsOfScene(const QFNModelRef& scene, const QList<QFNModelRef>& linkedRoots) {
    QList<QFNActionRef> actions;
    if (!scene) return actions;
    for (const QFNActionRef& action : scene->allActions()) actions << allActionsInAction(action);
    for (const QFNModelRef& linked : linkedRoots)
        for (const QFNActionRef& action : linked->allActions()) actions << allActionsInAction(action);
    return actions;
}

QList<QFNEventRuleRef> QFNSceneWiring::rulesOfScene(const QFNModelRef& scene, const QList<QFNModelRef>& linkedRoots) {
    QList<QFNEventRuleRef> rules;
    if (!scene) return rules;
    rules = scene->eventRules().toList();
    QSet<QString> seen;
    for (const QFNModelRef& linked : linkedRoots) {
        if (seen.contains(linked->documentID())) continue;
        seen.insert(linked->documentID());
        rules << linked->eventRules().toList();
    }
    return rules;
}

QFNEventRule::ActionDictionary QFNSceneWiring::targetAnimations(const QList<QFNActionRef>& actions,
                                                                const QFNNodeIndex& index) {
    QFNEventRule::ActionDictionary actionsByID;
    for (const QFNActionRef& action : actions) {
        if (!action) continue;
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) {
            QList<foundation::ObjectRef> targets;
            for (const QFNElementMetaDataRef& layer : animation->affectedLayers())
                if (layer)
                    for (const QFNNodeRef& node : index.nodesForID(layer->documentID())) targets << node;
            animation->setTargets(targets);
        }
        actionsByID.insert(action->documentID(), action);
    }
    return actionsByID;
}

void QFNSceneWiring::relinkRule(QFNEventRule& rule, const QFNEventRule::ActionDictionary& actions,
                                const QFNNodeIndex& index) {
    rule.relinkToModelFromDictionary(actions);
    const QStringList targets = conditionValues(rule, QFNEventTargetIDKey);
    const QStringList triggers = conditionValues(rule, QFNEventTriggerIDKey);
    if (!targets.isEmpty()) {
        for (const QString& target : targets) {
            for (const QFNNodeRef& node : index.nodesForID(target)) {
                node->setInteractable(true);
                for (auto up = std::dynamic_pointer_cast<QFNNode>(node->parentNode()); up;
                     up = std::dynamic_pointer_cast<QFNNode>(up->parentNode()))
                    up->setInteractable(true);
            }
        }
        for (const QString& trigger : triggers) {
            for (const QFNNodeRef& node : index.nodesForID(trigger)) {
                node->setDragNode(node);
                node->setInteractable(true);
            }
        }
    }
    for (const QString& trigger : triggers)
        for (const QFNNodeRef& node : index.nodesForID(trigger)) node->setInteractable(true);
}

QList<QFNEventRuleRef> QFNSceneWiring::rulesForInstances(const QList<QFNEventRuleRef>& rules,
                                                         const QFNNodeIndex& index) {
    QList<QFNEventRuleRef> out = rules;
    for (const QFNEventRuleRef& rule : rules) {
        if (!rule) continue;
        const QStringList triggers = conditionValues(*rule, QFNEventTriggerIDKey);
        const QStringList targets = conditionValues(*rule, QFNEventTargetIDKey);
        QSet<QString> madeTriggers;
        for (const QString& v : triggers) {
            for (const QString& f : index.instances.value(v)) {
                if (f == v || madeTriggers.contains(f)) continue;
                madeTriggers.insert(f);
                out << copyWithValues(*rule, {{QFNEventTriggerIDKey, f}});
            }
        }
        QSet<QPair<QString, QString>> madePairs;
        for (const QString& t : targets) {
            for (const QString& ft : index.instances.value(t)) {
                for (const QString& v : triggers) {
                    for (const QString& fv : index.instances.value(v)) {
                        if (ft == t && (fv == v || madeTriggers.contains(fv))) continue;
                        if (madePairs.contains({ft, fv})) continue;
                        madePairs.insert({ft, fv});
                        out << copyWithValues(*rule, {{QFNEventTargetIDKey, ft}, {QFNEventTriggerIDKey, fv}});
                    }
                }
            }
        }
    }
    return out;
}

void QFNSceneWiring::applySceneOffset(const QPointF& offset, double scale, const QFNActionRef& action) {
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& child : group->actions()) applySceneOffset(offset, scale, child);
        return;
    }
    auto animation = std::dynamic_pointer_cast<QFNAnimation>(action);
    if (!animation || animation->animationType() != QFNAnimationTypePosition) return;
    const QPointF o = animation->additive() ? QPointF(0, 0) : offset;
    auto place = [&](const QPointF& p) { return QPointF(p.x() * scale - o.x(), p.y() * scale - o.y()); };
    for (const auto& keyframe : animation->keyframes()) {
        auto position = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframe);
        if (!position) continue;
        const QPointF at = place(position->position());
        const QPointF before = place(position->previousControlPoint());
        const QPointF after = place(position->nextControlPoint());
        position->setPosition(at);
        position->setPreviousControlPoint(before);
        position->setNextControlPoint(after);
        animation->keyframeUpdated(keyframe, QStringLiteral("position"));
    }
}

QStringList QFNSceneWiring::conditionValues(const QFNEventRule& rule, const QString& key) {
    QStringList values;
    for (const QFNConditionRef& condition : rule.conditionsForKey(key))
        if (condition) values << condition->attributeValue().toString();
    return values;
}
