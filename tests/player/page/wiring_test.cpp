// Wiring a built node tree into its page: node and instance lookups, rules copied
// for the instances of linked layers, interactable and draggable nodes, linked
// objects, conversations and the scene offset of position animations.

#include "page_test_support.h"
#include "wiringsupport.h"

#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

namespace {

using testsupport::ModelSource;
using testsupport::nodeFor;

// Holds a page, a scene model inside its document, and a loose root node. A test hangs its nodes
// under root and fills the scene with rules, actions or conversations first, and calls wire()
// last, since the wiring reads all of them at that point.
class WiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        foundation::MainQueue::main().cancelAll();
        // The device override is static and outlives a test. It is set here and again in TearDown,
        // because the scene offset test switches to the phone profile.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        page = std::make_shared<QFNViewController>();
        page->initWithParameters({});
        scene = std::make_shared<QFNSceneModel>();
        document = std::make_shared<QFNDocument>();
        document->setModel(scene);
        root = scene::Node::node();
    }
    void TearDown() override { foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet()); }

    // Runs the wiring as the load path does, inside a preload.
    bool wire() {
        // Stays false unless the completion reports success before this method returns, so a true
        // result also says that the preload ended within these calls. The placeholder is added
        // before the commit and handed to the wiring, so the preload still has something to wait
        // for when the wiring starts.
        bool done = false;
        page->beginPreloadingWithCompletion([&done](bool success) { done = success; });
        const foundation::ObjectRef placeholder = page->addPreloadPlaceholder();
        page->commitPreload();
        page->wireSceneNodes(root, document, nullptr, placeholder);
        return done;
    }

    QFNViewControllerRef page;
    QFNSceneModelRef scene;
    QFNDocumentRef document;
    scene::NodeRef root;
};

// ruleFor already ties the rule to the trigger; the second condition ties it to the target too, so
// the label lands in log.ids only for a drop of this trigger on this target.
QFNEventRuleRef dropRule(const QString& trigger, const QString& target, EventLog& log, const QString& label) {
    auto rule = log.ruleFor(&QFNDragEndedEvent::staticMetaObject, trigger, label);
    rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, target));
    return rule;
}

} // namespace

TEST_F(WiringTest, NodesForAnIdentifierListTheOtherInstancesFirst) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    // The second argument of nodeFor is put in front of the document ID to form the absolute ID.
    // The node made without it has the document ID itself as its absolute ID.
    const QFNNodeRef own = nodeFor(layer), first = nodeFor(layer, "7"), second = nodeFor(layer, "9");
    QFNViewController::NodesMap nodes{
        {own->absoluteID(), own}, {first->absoluteID(), first}, {second->absoluteID(), second}};
    const QString id = layer->documentID();
    // The layer's own ID comes first in this list, yet its node must come last in the result.
    // "9missing" has no entry in the nodes map and is passed over without leaving a null in the
    // list.
    QFNViewController::InstancesMap instances{{id, {id, first->absoluteID(), "9missing", second->absoluteID()}}};
    EXPECT_EQ(QFNViewController::nodesForID(id, nodes, instances), (QList<QFNNodeRef>{first, second, own}));
    EXPECT_TRUE(QFNViewController::nodesForID("unknown", nodes, instances).isEmpty());
    // A full absolute identifier stands for that one node.
    EXPECT_EQ(QFNViewController::nodesForID(first->absoluteID(), nodes, instances), QList<QFNNodeRef>{first});
}

TEST_F(WiringTest, EachTargetAndTriggerInstancePairIsCompiledOnce) {
    // Target t with instances t and u, trigger v with instances v and w.
    auto target = std::make_shared<QFNSceneLayerModel>();
    auto trigger = std::make_shared<QFNSceneLayerModel>();
    for (const QFNNodeRef& node : {nodeFor(target), nodeFor(target, "5"), nodeFor(trigger), nodeFor(trigger, "5")})
        root->addChildNode(node);
    // The prefixed forms are the absolute IDs of the second instances, which the events below use
    // to name one instance.
    const QString t = target->documentID(), u = "5" + t, v = trigger->documentID(), w = "5" + v;
    EventLog log;
    // The one rule names only t and v. The other three pairs can be answered only by copies that
    // the wiring makes.
    scene->setEventRules(QFNEventRuleSet{dropRule(v, t, log, "ran")});
    ASSERT_TRUE(wire());

    // The log is emptied before each pair, so the comparison catches both mistakes: a missing copy
    // leaves the list empty, and a pair compiled twice gives "ran" two times.
    for (const auto& [dropped, onto] : QList<QPair<QString, QString>>{{v, t}, {w, t}, {v, u}, {w, u}}) {
        SCOPED_TRACE((dropped + " on " + onto).toStdString());
        log.ids.clear();
        QFNDragEndedEvent drop;
        drop.setTriggerID(dropped);
        drop.setTargetID(onto);
        page->_runActionsFromEvent(drop);
        EXPECT_EQ(log.ids, QStringList{"ran"});
    }
}

TEST_F(WiringTest, TapRulesOnLinkedLayersAnswerEveryInstance) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    root->addChildNode(nodeFor(layer, "1"));
    root->addChildNode(nodeFor(layer, "2"));
    EventLog log;
    scene->setEventRules(QFNEventRuleSet{log.ruleFor(&QFNTapEvent::staticMetaObject, layer->documentID(), "tap")});
    ASSERT_TRUE(wire());
    // Both nodes carry a prefix, so the bare document ID belongs to no node here. The rule as it
    // was written must still answer it, next to the copies for "1" and "2", and each event must
    // run the action exactly once.
    for (const QString& id : {"1" + layer->documentID(), "2" + layer->documentID(), layer->documentID()}) {
        log.ids.clear();
        QFNTapEvent tap;
        tap.setTriggerID(id);
        page->_runActionsFromEvent(tap);
        EXPECT_EQ(log.ids, QStringList{"tap"}) << id.toStdString();
    }
}

TEST_F(WiringTest, DropRulesMakeTargetsAndTheirAncestorsInteractableAndTriggersDraggable) {
    auto group = std::make_shared<QFNSceneLayerModel>();
    auto target = std::make_shared<QFNSceneLayerModel>();
    auto trigger = std::make_shared<QFNSceneLayerModel>();
    auto bystander = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef groupNode = nodeFor(group), targetNode = nodeFor(target), triggerNode = nodeFor(trigger),
                     other = nodeFor(bystander);
    // The target sits one level down in the group, while the trigger and the bystander hang
    // directly under root. This is what separates the ancestor check from the others.
    groupNode->addChildNode(targetNode);
    root->addChildNode(groupNode);
    root->addChildNode(triggerNode);
    root->addChildNode(other);
    EventLog log;
    scene->setEventRules(QFNEventRuleSet{dropRule(trigger->documentID(), target->documentID(), log, "drop")});
    ASSERT_TRUE(wire());
    EXPECT_TRUE(targetNode->isInteractable());
    // No rule names the group. It becomes interactable only because it contains the target, as a
    // touch has to get through it to reach the node below.
    EXPECT_TRUE(groupNode->isInteractable());
    EXPECT_TRUE(triggerNode->isInteractable());
    // A trigger drags itself, so its drag node is the same node. A target only receives drops and
    // gets none.
    EXPECT_EQ(triggerNode->dragNode(), triggerNode);
    EXPECT_FALSE(targetNode->dragNode());
    EXPECT_FALSE(other->isInteractable());
    // The nodes now belong to the page's scene and its load-managed set.
    EXPECT_EQ(groupNode->parentNode(), page->scene()->rootNode());
    EXPECT_TRUE(page->loadManagedObjects().contains(groupNode));
    // The nodes keep the order they had under root. The target is absent from the list because its
    // parent is the group, not the scene's root node.
    EXPECT_EQ(page->childNodes(), (QList<QFNNodeRef>{groupNode, triggerNode, other}));
}

TEST_F(WiringTest, ConversationsAreNumberedAndTheirTriggersInteractable) {
    auto speaker = std::make_shared<QFNSceneLayerModel>();
    auto repeatOnly = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef speakerNode = nodeFor(speaker), repeatNode = nodeFor(repeatOnly);
    root->addChildNode(speakerNode);
    root->addChildNode(repeatNode);
    for (int i = 0; i < 3; ++i) {
        auto bin = std::make_shared<QFNDiscourseBin>();
        // Only the middle bin has components, so the empty ones on either side show that a bin
        // without content still gets its number.
        if (i == 1) {
            bin->setComponent(std::make_shared<QFNDiscourseLine>(), speaker->documentID(), 0);
            bin->setRepeatedComponent(std::make_shared<QFNDiscourseLine>(), repeatOnly->documentID());
        }
        scene->addDiscourseBin(bin);
    }
    ASSERT_TRUE(wire());
    // The bins were given no names. The wiring numbers them from 1 in the order they were added,
    // and the first one becomes the current one.
    EXPECT_EQ(page->currentDiscourseBinName(), QStringLiteral("Conversation 1"));
    ASSERT_TRUE(page->discourseScript());
    EXPECT_EQ(page->discourseScript()->bins().keys(),
              QStringList({"Conversation 1", "Conversation 2", "Conversation 3"}));
    EXPECT_TRUE(speakerNode->isInteractable());
    // Only the ID given with the bin's main component makes a node interactable. An ID that
    // appears with the repeated component alone does not.
    EXPECT_FALSE(repeatNode->isInteractable());
}

// A read line names its speaking layers; the page gives it their nodes, and with no
// phoneme times of its own it is then spoken by metering its voice. A line naming no
// layer of the page has no speaker; a line made with its speakers keeps them.
TEST_F(WiringTest, ReadLinesAreSpokenByTheLayersTheyName) {
    auto fox = std::make_shared<QFNSceneLayerModel>();
    auto owl = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef foxNode = nodeFor(fox), owlNode = nodeFor(owl);
    root->addChildNode(foxNode);
    root->addChildNode(owlNode);
    auto named = [](const QStringList& ids) {
        auto line = std::make_shared<QFNDiscourseLine>();
        line->setSpeakingNodeIDs(ids);
        return line;
    };
    const auto byFox = named({fox->documentID()}), byNobody = named({"gone"}), unnamed = named({});
    // This line starts out with the owl as its speaker and with a phoneme time, so it has timings
    // before the wiring runs.
    const auto made =
        QFNDiscourseLine::lineWithSpeakingNode(owlNode, {}, "hoo", {0.0}, "made", QJsonObject{{"phonemestart", "0.1"}});
    // Naming the fox afterwards sets up a conflict: the wiring must not swap the owl for the node
    // of the named layer.
    made->setSpeakingNodeIDs({fox->documentID()});
    const QFNDiscourseTimingsRef madeTimings = made->discourseTimings();
    auto sequence = std::make_shared<QFNDiscourseSequence>();
    // All four lines go into one sequence of one bin, so the wiring has to walk into the sequence
    // to find them.
    for (const auto& line : {byFox, byNobody, unnamed, made}) sequence->appendLine(line);
    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->setComponent(sequence, owl->documentID(), 0);
    scene->addDiscourseBin(bin);
    ASSERT_TRUE(wire());

    struct Case {
        const char* what;
        QFNDiscourseLineRef line;
        QList<foundation::ObjectRef> speakers;
        bool metered;
    } cases[] = {
        {"names the fox", byFox, {foxNode}, true},
        {"names a layer not on the page", byNobody, {}, false},
        {"names no layer", unnamed, {}, false},
        {"made with its speaker", made, {owlNode}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line->speakingNodes(), c.speakers);
        // A metered line has a timings object with nothing in it. A line without timings stops at
        // the null check, and one with phoneme times of its own is not empty, so both count as not
        // metered.
        EXPECT_EQ(c.line->discourseTimings() && c.line->discourseTimings()->isEmpty(), c.metered);
    }
    // Compares the pointers: the wiring must leave the very object the line came with, not put an
    // equal one in its place.
    EXPECT_EQ(made->discourseTimings(), madeTimings);
}

TEST_F(WiringTest, LinkedObjectsAreCollectedOnceEvenWhenTheyLinkThemselves) {
    auto source = std::make_shared<ModelSource>();
    auto linked = std::make_shared<QFNSceneLayerModel>();
    auto inner = std::make_shared<QFNSceneLayerModel>();
    // The inner layer links to "object", the name under which its own parent is stored below. A
    // search that followed links without remembering what it had already seen would never end.
    inner->setLinkedType(1);
    inner->setLinkedName("object");
    linked->setSubmodels(QFNModelSet{inner}); // links itself
    source->models.insert("object", linked);
    auto instance = std::make_shared<QFNSceneLayerModel>();
    instance->setLinkedType(1);
    instance->setLinkedName("object");
    auto missing = std::make_shared<QFNSceneLayerModel>();
    // The source has no model of this name, so the link adds nothing to the result, not even a
    // null.
    missing->setLinkedType(1);
    missing->setLinkedName("nowhere");
    scene->setSubmodels(QFNModelSet{instance, missing});
    // The asset source is passed in with the init parameters, so the page made in SetUp, which got
    // none, is replaced by one that can look up linked names.
    page = std::make_shared<QFNViewController>();
    page->initWithParameters({{"QFNConfigurationAssetSource", foundation::boxObject(source)}});
    // Both the instance in the scene and the layer inside the linked model lead to the same
    // object, which must be listed a single time.
    EXPECT_EQ(page->_allLinkedModelRootModelsFromModel(scene), QList<QFNModelRef>{linked});
}

TEST_F(WiringTest, ActionsOfGroupsAreFlattenedMembersFirst) {
    auto a = QFNAction::action<QFNBlockAction>(), b = QFNAction::action<QFNBlockAction>();
    auto inner = QFNActionGroup::actionWithActions({b});
    auto outer = QFNActionGroup::actionWithActions({a, inner});
    // Each group follows its own members: a comes first, then the inner group is opened to give b
    // and itself, and the outer group closes the list.
    EXPECT_EQ(QFNViewController::_allActionsInAction(outer), (QList<QFNActionRef>{a, b, inner, outer}));
    EXPECT_EQ(QFNViewController::_allActionsInAction(a), QList<QFNActionRef>{a});
    EXPECT_TRUE(QFNViewController::_allActionsInAction(nullptr).isEmpty());
}

TEST_F(WiringTest, AnimationsTargetTheNodesOfTheirLayers) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef own = nodeFor(layer), instance = nodeFor(layer, "3");
    // The plain node is added before the instance, so the order expected at the end cannot come
    // from the order in the tree.
    root->addChildNode(own);
    root->addChildNode(instance);
    auto animation = std::make_shared<QFNAnimation>();
    animation->setAffectedLayers({QFNElementMetaData::metaDataWithID(layer->documentID(), "layer"),
                                  QFNElementMetaData::metaDataWithID("gone", "missing")});
    // The animation lies inside a group, so it gets its targets only if the wiring looks into the
    // scene's groups.
    scene->setActions(QFNActionSet{QFNActionGroup::actionWithActions({animation})});
    ASSERT_TRUE(wire());
    // The targets come in the order of nodesForID, other instances first and the layer's own node
    // last. The affected layer "gone" has no node and adds no target.
    EXPECT_EQ(animation->targets(), (QList<foundation::ObjectRef>{instance, own}));
}

TEST_F(WiringTest, SceneOffsetScalesPositionKeyframesAndShiftsOnlyAbsoluteOnes) {
    // Under the phone profile positions are halved before the offset is taken off, which is the
    // scaling the numbers below rely on.
    foundation::Device::overrideForTesting(foundation::DeviceProfile::phone());
    auto make = [](bool additive, quint64 type) {
        auto animation = std::make_shared<QFNAnimation>();
        animation->setAnimationType(type);
        animation->setAdditive(additive);
        if (type == QFNAnimationTypePosition)
            animation->addKeyframeWithPosition(QPointF(100, 50), QPointF(90, 40), QPointF(110, 60), 0);
        else
            animation->addKeyframeWithValue(0.5, 0);
        return animation;
    };
    auto absolute = make(false, QFNAnimationTypePosition), additive = make(true, QFNAnimationTypePosition),
         alpha = make(false, QFNAnimationTypeAlpha);
    page->_applySceneOffset(QPointF(10, 20), QFNActionGroup::actionWithActions({absolute, additive, alpha}));
    auto first = [](const QFNAnimationRef& a) {
        // The cast gives null for a keyframe of another kind, so the alpha animation is read
        // through valueForKey instead.
        return std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(a->keyframes().first());
    };
    // Half of (100, 50) is (50, 25), and taking off the offset (10, 20) leaves (40, 5). The
    // control points go the same way: (90, 40) becomes (45, 20) and then (35, 0), and (110, 60)
    // becomes (55, 30) and then (45, 10).
    EXPECT_EQ(first(absolute)->position(), QPointF(40, 5));
    EXPECT_EQ(first(absolute)->previousControlPoint(), QPointF(35, 0));
    EXPECT_EQ(first(absolute)->nextControlPoint(), QPointF(45, 10));
    // An additive keyframe is a change relative to where the node already stands, so it is halved
    // to (50, 25) but not shifted.
    EXPECT_EQ(first(additive)->position(), QPointF(50, 25));
    EXPECT_EQ(alpha->keyframes().first()->valueForKey("alpha").toDouble(), 0.5);
}

TEST_F(WiringTest, AnotherKindOfModelOnlyAttachesItsNodes) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    // The document now holds a layer model instead of a scene model, so there are no rules,
    // actions or conversations to wire. The preload must still succeed, and the node must still
    // reach the page.
    document->setModel(std::make_shared<QFNSceneLayerModel>());
    root->addChildNode(nodeFor(layer));
    EXPECT_TRUE(wire());
    EXPECT_EQ(page->childNodes().size(), 1);
}
