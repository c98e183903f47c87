// The wiring of a freshly built node tree into its page: the nodes join the scene,
// every reference of the story data becomes a live object of this page (animation
// targets, rule actions, sound files, video players, dialogue audio), rules written
// against a layer are copied for every instance of it inside linked objects, and
// the rules and conversations are loaded into the page.

#include <library/model/QFNAssetSource.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNSceneWiring.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/page/QFNViewController.h>

namespace {

void makeInteractable(const QList<QFNNodeRef>& nodes) {
    for (const QFNNodeRef& node : nodes) node->setInteractable(true);
}

} // namespace

QList<QFNNodeRef> QFNViewController::_allChildNodesFromNode(const scene::NodeRef& node) {
    return QFNSceneWiring::allChildNodes(node);
}

QList<QFNNodeRef> QFNViewController::childNodes() const {
    QList<QFNNodeRef> out;
    for (const scene::NodeRef& child : scene_->rootNode()->childNodes())
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) out << layer;
    return out;
}

QList<QFNNodeRef> QFNViewController::nodesForID(const QString& documentID, const NodesMap& nodesMap,
                                                const InstancesMap& nodeIDsToFullIDs) {
    return QFNNodeIndex{nodesMap, nodeIDsToFullIDs}.nodesForID(documentID);
}

QList<QFNModelRef> QFNViewController::_allLinkedModelRootModelsFromModel(const QFNModelRef& model) const {
    return QFNSceneWiring::allLinkedRootModels(model, assetSource().get());
}

QList<QFNActionRef> QFNViewController::_allActionsInAction(const QFNActionRef& action) {
    return QFNSceneWiring::allActionsInAction(action);
}

void QFNViewController::_applySceneOffset(const QPointF& offset, const QFNActionRef& action) {
    QFNSceneWiring::applySceneOffset(offset, deviceAssetRelativeScale(), action);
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
    const QFNNodeIndex nodeIndex = QFNNodeIndex::indexOfNodes(_allChildNodesFromNode(scene_->rootNode()));
    auto nodesFor = [&](const QString& id) { return nodeIndex.nodesForID(id); };

    // 4, 5. Every action of the scene and its linked objects; animation targets.
    const QList<QFNModelRef> linkedRoots = _allLinkedModelRootModelsFromModel(sceneModel);
    const QFNEventRule::ActionDictionary actionsByID =
        QFNSceneWiring::targetAnimations(QFNSceneWiring::allActionsOfScene(sceneModel, linkedRoots), nodeIndex);

    // 6, 7. Rules of the scene and of each linked object once: relinked, their nodes
    // marked, their sounds and videos resolved.
    QList<QFNEventRuleRef> rules = QFNSceneWiring::rulesOfScene(sceneModel, linkedRoots);
    for (const QFNEventRuleRef& rule : rules) {
        if (!rule) continue;
        QFNSceneWiring::relinkRule(*rule, actionsByID, nodeIndex);
        resolveMediaOfActions(_allActionsInAction(rule->action()), nodeIndex.nodes, nodeIndex.instances);
    }

    // 8. Copies for the other instances of the layers a rule names.
    rules = QFNSceneWiring::rulesForInstances(rules, nodeIndex);

    // 9. Compile.
    eventMapper_->generateEventMappingFromRules(rules);

    // 10. Conversations: each line's voice, and the nodes of the layers it names as speakers.
    const std::shared_ptr<QFNDiscourseScript> script = discourseScript();
    auto speakersFor = [&](const QString& id) {
        QList<foundation::ObjectRef> nodes;
        for (const QFNNodeRef& node : nodesFor(id)) nodes.append(node);
        return nodes;
    };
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
                            if (line) {
                                prepareDiscourseLineAudio(line);
                                line->takeSpeakingNodesFromIDs(speakersFor);
                            }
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
