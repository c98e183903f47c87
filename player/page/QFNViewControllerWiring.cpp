// The wiring of a freshly built node tree into its page: the nodes join the scene,
// every reference of the story data becomes a live object of this page (animation
// targets, rule actions, sound files, video players, dialogue audio), rules written
// against a layer are copied for every instance of it inside linked objects, and
// the rules and conversations are loaded into the page.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNNode.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/page/QFNViewController.h>

#include <QSet>

namespace {

QStringList conditionValues(const QFNEventRule& rule, const QString& key) {
    QStringList values;
    for (const QFNConditionRef& condition : rule.conditionsForKey(key))
        if (condition) values << condition->attributeValue().toString();
    return values;
}

// A copy of the rule whose conditions under each given key all hold the new value.
QFNEventRuleRef copyWithValues(const QFNEventRule& rule, const QList<QPair<QString, QString>>& values) {
    QFNEventRuleRef copy = rule.copy();
    for (const auto& [key, value] : values)
        for (const QFNConditionRef& condition : copy->conditionsForKey(key))
            if (condition) condition->setAttributeValue(value);
    return copy;
}

void makeInteractable(const QList<QFNNodeRef>& nodes) {
    for (const QFNNodeRef& node : nodes) node->setInteractable(true);
}

} // namespace

QList<QFNNodeRef> QFNViewController::_allChildNodesFromNode(const scene::NodeRef& node) {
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

QList<QFNNodeRef> QFNViewController::childNodes() const {
    QList<QFNNodeRef> out;
    for (const scene::NodeRef& child : scene_->rootNode()->childNodes())
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) out << layer;
    return out;
}

QList<QFNNodeRef> QFNViewController::nodesForID(const QString& documentID, const NodesMap& nodesMap,
                                                const InstancesMap& nodeIDsToFullIDs) {
    QList<QFNNodeRef> out;
    for (const QString& fullID : nodeIDsToFullIDs.value(documentID)) {
        if (fullID == documentID) continue;
        if (QFNNodeRef node = nodesMap.value(fullID)) out << node;
    }
    if (QFNNodeRef own = nodesMap.value(documentID)) out << own;
    return out;
}

QList<QFNModelRef> QFNViewController::_allLinkedModelRootModelsFromModel(const QFNModelRef& model) const {
    QList<QFNModelRef> out;
    const std::shared_ptr<QFNAssetSource> source = assetSource();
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

QList<QFNActionRef> QFNViewController::_allActionsInAction(const QFNActionRef& action) {
    QList<QFNActionRef> out;
    if (!action) return out;
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& child : group->actions()) out << _allActionsInAction(child);
        out << action;
        return out;
    }
    return {action};
}

void QFNViewController::_applySceneOffset(const QPointF& offset, const QFNActionRef& action) {
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action)) {
        for (const QFNActionRef& child : group->actions()) _applySceneOffset(offset, child);
        return;
    }
    auto animation = std::dynamic_pointer_cast<QFNAnimation>(action);
    if (!animation || animation->animationType() != QFNAnimationTypePosition) return;
    const double s = deviceAssetRelativeScale();
    const QPointF o = animation->additive() ? QPointF(0, 0) : offset;
    auto place = [&](const QPointF& p) { return QPointF(p.x() * s - o.x(), p.y() * s - o.y()); };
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

void QFNViewController::wireSceneNodes(const scene::NodeRef& root, const QFNDocumentRef& document,
                                       const NodeConfiguration& configuration,
                                       const foundation::ObjectRef& placeholder) {
    // 1. Attach.
    if (root) {
        const std::vector<scene::NodeRef> children = root->childNodes();
        for (const scene::NodeRef& child : children) {
            addLoadManagedObject(child);
            scene_->rootNode()->addChildNode(child);
            if (configuration) configuration(child);
        }
    }
    const QFNSceneModelRef sceneModel =
        document ? std::dynamic_pointer_cast<QFNSceneModel>(document->model()) : QFNSceneModelRef();
    if (!sceneModel) {
        updatePreloadStatusFromObject(placeholder, true);
        return;
    }

    // 3. Walk.
    NodesMap nodesMap;
    InstancesMap instances;
    for (const QFNNodeRef& node : _allChildNodesFromNode(scene_->rootNode())) {
        const QString fullID = node->absoluteID();
        if (fullID.isEmpty()) continue;
        nodesMap.insert(fullID, node);
        instances[node->documentID()].append(fullID);
    }
    auto nodesFor = [&](const QString& id) { return nodesForID(id, nodesMap, instances); };

    // 4. Every action of the scene and of its linked objects, groups flattened.
    const QList<QFNModelRef> linkedRoots = _allLinkedModelRootModelsFromModel(sceneModel);
    QList<QFNActionRef> actions;
    for (const QFNActionRef& action : sceneModel->allActions()) actions << _allActionsInAction(action);
    for (const QFNModelRef& linked : linkedRoots)
        for (const QFNActionRef& action : linked->allActions()) actions << _allActionsInAction(action);

    // 5. Animation targets and the actions by identifier.
    QFNEventRule::ActionDictionary actionsByID;
    for (const QFNActionRef& action : actions) {
        if (auto animation = std::dynamic_pointer_cast<QFNAnimation>(action)) {
            QList<foundation::ObjectRef> targets;
            for (const QFNElementMetaDataRef& layer : animation->affectedLayers())
                if (layer)
                    for (const QFNNodeRef& node : nodesFor(layer->documentID())) targets << node;
            animation->setTargets(targets);
        }
        actionsByID.insert(action->documentID(), action);
    }

    // 6. Rules of the scene, then of each linked object once.
    QList<QFNEventRuleRef> rules = sceneModel->eventRules().toList();
    QSet<QString> seen;
    for (const QFNModelRef& linked : linkedRoots) {
        if (seen.contains(linked->documentID())) continue;
        seen.insert(linked->documentID());
        rules << linked->eventRules().toList();
    }

    // 7. Relink, mark interactable and draggable nodes, resolve sounds and videos.
    for (const QFNEventRuleRef& rule : rules) {
        if (!rule) continue;
        rule->relinkToModelFromDictionary(actionsByID);
        const QStringList targets = conditionValues(*rule, QFNEventTargetIDKey);
        const QStringList triggers = conditionValues(*rule, QFNEventTriggerIDKey);
        if (!targets.isEmpty()) {
            for (const QString& target : targets) {
                for (const QFNNodeRef& node : nodesFor(target)) {
                    node->setInteractable(true);
                    for (auto up = std::dynamic_pointer_cast<QFNNode>(node->parentNode()); up;
                         up = std::dynamic_pointer_cast<QFNNode>(up->parentNode()))
                        up->setInteractable(true);
                }
            }
            for (const QString& trigger : triggers) {
                for (const QFNNodeRef& node : nodesFor(trigger)) {
                    node->setDragNode(node);
                    node->setInteractable(true);
                }
            }
        }
        for (const QString& trigger : triggers) makeInteractable(nodesFor(trigger));
        resolveMediaOfActions(_allActionsInAction(rule->action()), nodesMap, instances);
    }

    // 8. Copies for the other instances of the layers a rule names. Each
    // (target, trigger) pair is compiled once: a pair the trigger step made is not
    // made again by the target step.
    const QList<QFNEventRuleRef> originals = rules;
    for (const QFNEventRuleRef& rule : originals) {
        if (!rule) continue;
        const QStringList triggers = conditionValues(*rule, QFNEventTriggerIDKey);
        const QStringList targets = conditionValues(*rule, QFNEventTargetIDKey);
        QSet<QString> madeTriggers;
        for (const QString& v : triggers) {
            for (const QString& f : instances.value(v)) {
                if (f == v || madeTriggers.contains(f)) continue;
                madeTriggers.insert(f);
                rules << copyWithValues(*rule, {{QFNEventTriggerIDKey, f}});
            }
        }
        QSet<QPair<QString, QString>> madePairs;
        for (const QString& t : targets) {
            for (const QString& ft : instances.value(t)) {
                for (const QString& v : triggers) {
                    for (const QString& fv : instances.value(v)) {
                        if (ft == t && (fv == v || madeTriggers.contains(fv))) continue;
                        if (madePairs.contains({ft, fv})) continue;
                        madePairs.insert({ft, fv});
                        rules << copyWithValues(*rule, {{QFNEventTargetIDKey, ft}, {QFNEventTriggerIDKey, fv}});
                    }
                }
            }
        }
    }

    // 9. Compile.
    eventMapper_->generateEventMappingFromRules(rules);

    // 10. Conversations.
    const std::shared_ptr<QFNDiscourseScript> script = discourseScript();
    int index = 0;
    for (const foundation::ObjectRef& object : sceneModel->discourseBins()) {
        auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(object);
        ++index;
        if (!bin) continue;
        const QString name = QStringLiteral("Conversation %1").arg(index);
        if (script) script->addBin(bin, name);
        if (index == 1) currentDiscourseBinName_ = name;
        for (const QString& trigger : bin->allTriggerIDs()) {
            makeInteractable(nodesFor(trigger));
            for (qint64 stage = 0; stage < bin->count(); ++stage) {
                const QFNDiscourseStanzaRef stanza = bin->nextStanzaForTriggerID(trigger, stage);
                if (!stanza) continue;
                for (const QFNDiscourseSequenceRef& sequence : stanza->sequences())
                    if (sequence)
                        for (const QFNDiscourseLineRef& line : sequence->lines())
                            if (line) prepareDiscourseLineAudio(line);
            }
        }
    }

    // 11. Done.
    updatePreloadStatusFromObject(placeholder, true);
}

void QFNViewController::resolveMediaOfActions(const QList<QFNActionRef>& actions, const NodesMap& nodesMap,
                                              const InstancesMap& instances) {
    const std::shared_ptr<QFNAssetSource> source = assetSource();
    for (const QFNActionRef& action : actions) {
        if (auto sound = std::dynamic_pointer_cast<QFNSoundEffectAction>(action)) {
            const QUrl url =
                source && !sound->soundEffectID().isEmpty() ? source->audioURLForID(sound->soundEffectID()) : QUrl();
            sound->setFilePath(url.isLocalFile() ? url.toLocalFile() : QString());
            sound->setAudioMixer(soundEffectMixer());
        } else if (auto video = std::dynamic_pointer_cast<QFNVideoNodeAction>(action)) {
            // Each node found in turn: the last one wins.
            for (const QFNNodeRef& node : nodesForID(video->targetID(), nodesMap, instances))
                setVideoTarget(video, node);
        }
    }
}
