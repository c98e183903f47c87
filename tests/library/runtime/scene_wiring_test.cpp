// The page-free wiring steps over a node tree and its models: the node index, animation
// targets, rules relinked and the nodes they name marked, rules copied for every
// instance of a linked layer, linked objects followed once, and the scene offset.

#include "wiringsupport.h"

#include <platform/foundation/object.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNSceneWiring.h>

#include <gtest/gtest.h>

#include <QSet>

namespace {

using testsupport::ModelSource;
using testsupport::nodeFor;

// Builds a rule for one event class with a trigger condition. A null target leaves the target
// condition out altogether, which makes the rule one without a target, such as a tap.
QFNEventRuleRef rule(const QMetaObject* event, const QString& trigger, const QString& target = {}) {
    auto made = std::make_shared<QFNEventRule>(event);
    made->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, trigger));
    if (!target.isNull()) made->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, target));
    return made;
}

class SceneWiring : public ::testing::Test {
protected:
    void SetUp() override { QFNRegisterRuntimeClasses(); }
};

TEST_F(SceneWiring, TheIndexListsALayersInstancesBeforeItsOwnNode) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef first = nodeFor(layer, "7"), own = nodeFor(layer), second = nodeFor(layer, "9");
    auto root = scene::Node::node();
    for (const QFNNodeRef& node : {first, own}) root->addChildNode(node);
    own->addChildNode(second); // found below another layer too

    // The nodes are collected from the whole tree, so second is found although it hangs below own.
    const QFNNodeIndex index = QFNNodeIndex::indexOfNodes(QFNSceneWiring::allChildNodes(root));
    EXPECT_EQ(index.nodes.size(), 3);
    // The layer's id finds every node made for it. own was put in the tree before second and still
    // has to come last.
    EXPECT_EQ(index.nodesForID(layer->documentID()), (QList<QFNNodeRef>{first, second, own}));
    // An instance's absolute id carries its prefix, so it finds that single node and not the other
    // instances.
    EXPECT_EQ(index.nodesForID(first->absoluteID()), QList<QFNNodeRef>{first});
    EXPECT_TRUE(index.nodesForID("unknown").isEmpty());
}

TEST_F(SceneWiring, RulesAreCopiedOnceForEveryTargetAndTriggerInstancePair) {
    auto target = std::make_shared<QFNSceneLayerModel>(), trigger = std::make_shared<QFNSceneLayerModel>(),
         tapped = std::make_shared<QFNSceneLayerModel>();
    // Target and trigger each have their own node and one instance with prefix 5. The tapped layer
    // has two instances and no node of its own, so its original rule names an id that no absolute
    // id in this index equals.
    const QFNNodeIndex index =
        QFNNodeIndex::indexOfNodes({nodeFor(target), nodeFor(target, "5"), nodeFor(trigger), nodeFor(trigger, "5"),
                                    nodeFor(tapped, "1"), nodeFor(tapped, "2")});
    const QString t = target->documentID(), u = "5" + t, v = trigger->documentID(), w = "5" + v,
                  a = "1" + tapped->documentID(), b = "2" + tapped->documentID();
    const QList<QFNEventRuleRef> originals{rule(&QFNDragEndedEvent::staticMetaObject, v, t),
                                           rule(&QFNTapEvent::staticMetaObject, tapped->documentID())};

    const QList<QFNEventRuleRef> rules = QFNSceneWiring::rulesForInstances(originals, index);
    ASSERT_GE(rules.size(), 2);
    // The originals come first, in their order and as the same objects; the copies follow them.
    EXPECT_EQ(rules.mid(0, 2), originals);
    QList<QPair<QString, QString>> pairs;
    for (const QFNEventRuleRef& made : rules) {
        const QStringList targets = QFNSceneWiring::conditionValues(*made, QFNEventTargetIDKey);
        // value(0) gives a null string when a rule has no such condition, so tap rules show up as
        // pairs with an empty target.
        pairs << qMakePair(targets.value(0), QFNSceneWiring::conditionValues(*made, QFNEventTriggerIDKey).value(0));
    }
    // Two targets times two triggers make four pairs; one of them is the original, which leaves
    // three copies. The tap rule gets one copy for each of its two instances. With the two
    // originals that makes 7.
    const QList<QPair<QString, QString>> expected{
        {t, v}, {QString(), tapped->documentID()}, {t, w}, {u, v}, {u, w}, {QString(), a}, {QString(), b}};
    using Pairs = QSet<QPair<QString, QString>>;
    // Comparing as sets leaves the order of the copies open. Sets hide repeats, so the size check
    // after this one is what catches a pair made twice.
    EXPECT_EQ(Pairs(pairs.begin(), pairs.end()), Pairs(expected.begin(), expected.end()));
    EXPECT_EQ(pairs.size(), expected.size()) << "a pair is made once";
}

TEST_F(SceneWiring, RelinkedRulesMarkTargetsWithTheirAncestorsAndMakeTheirTriggersDraggable) {
    auto group = std::make_shared<QFNSceneLayerModel>(), target = std::make_shared<QFNSceneLayerModel>(),
         trigger = std::make_shared<QFNSceneLayerModel>(), tapped = std::make_shared<QFNSceneLayerModel>(),
         bystander = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef groupNode = nodeFor(group), targetNode = nodeFor(target), triggerNode = nodeFor(trigger),
                     tappedNode = nodeFor(tapped), other = nodeFor(bystander);
    // The target sits inside the group, so marking it has to climb to the parent as well.
    groupNode->addChildNode(targetNode);
    const QFNNodeIndex index = QFNNodeIndex::indexOfNodes({groupNode, targetNode, triggerNode, tappedNode, other});

    auto action = QFNAction::action<QFNBlockAction>();
    auto drop = rule(&QFNDragEndedEvent::staticMetaObject, trigger->documentID(), target->documentID());
    // The action is wrapped in a group, while the dictionary made below is given the bare action
    // and holds it under its document id.
    drop->setAction(QFNActionGroup::actionWithActions({action}));
    auto tap = rule(&QFNTapEvent::staticMetaObject, tapped->documentID());
    const QFNEventRule::ActionDictionary actions = QFNSceneWiring::targetAnimations({action}, index);
    EXPECT_EQ(actions.value(action->documentID()), action);
    // Both rules go through the same call with the same index; they differ in the event and in
    // whether a target is named.
    QFNSceneWiring::relinkRule(*drop, actions, index);
    QFNSceneWiring::relinkRule(*tap, actions, index);

    EXPECT_TRUE(targetNode->isInteractable());
    EXPECT_TRUE(groupNode->isInteractable());
    EXPECT_TRUE(triggerNode->isInteractable());
    // The drop rule's trigger is the node being dragged, so it becomes its own drag node, while
    // the target stays undraggable.
    EXPECT_EQ(triggerNode->dragNode(), triggerNode);
    EXPECT_FALSE(targetNode->dragNode());
    EXPECT_TRUE(tappedNode->isInteractable());
    EXPECT_FALSE(tappedNode->dragNode()) << "only a trigger dropped onto a target is dragged";
    // No rule names the bystander, so being in the index alone must not make a node interactable.
    EXPECT_FALSE(other->isInteractable());
}

TEST_F(SceneWiring, AnimationsTargetEveryInstanceOfTheirLayers) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    const QFNNodeRef own = nodeFor(layer), instance = nodeFor(layer, "3");
    const QFNNodeIndex index = QFNNodeIndex::indexOfNodes({own, instance});
    auto animation = std::make_shared<QFNAnimation>();
    // The second entry names a layer that no node in the index stands for; it has to add no
    // target, not even a null one.
    animation->setAffectedLayers({QFNElementMetaData::metaDataWithID(layer->documentID(), "layer"),
                                  QFNElementMetaData::metaDataWithID("gone", "missing")});
    auto scene = std::make_shared<QFNSceneModel>();
    // The animation sits inside a group, so it is reached only if the groups are opened while
    // collecting the scene's actions.
    scene->setActions(QFNActionSet{QFNActionGroup::actionWithActions({animation})});
    const QList<QFNActionRef> actions = QFNSceneWiring::allActionsOfScene(scene, {});
    EXPECT_EQ(actions.size(), 2) << "the group and its member";
    QFNSceneWiring::targetAnimations(actions, index);
    // The targets come in the order the index lists them: the instance before the layer's own
    // node.
    EXPECT_EQ(animation->targets(), (QList<foundation::ObjectRef>{instance, own}));
}

TEST_F(SceneWiring, LinkedObjectsAndTheirRulesAreTakenOnceEvenWhenTheyLinkThemselves) {
    auto source = std::make_shared<ModelSource>();
    auto linked = std::make_shared<QFNSceneLayerModel>();
    auto inner = std::make_shared<QFNSceneLayerModel>();
    // The inner layer links to "object", the name under which its own parent is stored in the
    // source. Following links without remembering the ones already taken would never end.
    inner->setLinkedType(1);
    inner->setLinkedName("object");
    linked->setSubmodels(QFNModelSet{inner}); // links itself
    const QFNEventRuleRef linkedRule = rule(&QFNTapEvent::staticMetaObject, inner->documentID());
    linked->setEventRules(QFNEventRuleSet{linkedRule});
    source->models.insert("object", linked);
    auto scene = std::make_shared<QFNSceneModel>();
    auto instance = std::make_shared<QFNSceneLayerModel>(), again = std::make_shared<QFNSceneLayerModel>(),
         missing = std::make_shared<QFNSceneLayerModel>();
    // Two layers link to the same object and a third to a name the source does not hold, so one
    // root is expected from three links.
    for (const auto& [model, name] : {std::pair{instance, "object"}, {again, "object"}, {missing, "nowhere"}}) {
        model->setLinkedType(1);
        model->setLinkedName(name);
    }
    scene->setSubmodels(QFNModelSet{instance, again, missing});
    const QFNEventRuleRef sceneRule = rule(&QFNTapEvent::staticMetaObject, instance->documentID());
    scene->setEventRules(QFNEventRuleSet{sceneRule});

    // One entry covers three cases: the object linked twice, the object linking itself, and the
    // name that leads nowhere, which adds no null.
    const QList<QFNModelRef> roots = QFNSceneWiring::allLinkedRootModels(scene, source.get());
    EXPECT_EQ(roots, QList<QFNModelRef>{linked});
    EXPECT_TRUE(QFNSceneWiring::allLinkedRootModels(scene, nullptr).isEmpty());
    // The roots are passed in twice on purpose; the linked rule must still come out once, after
    // the scene's own rule.
    EXPECT_EQ(QFNSceneWiring::rulesOfScene(scene, roots + roots), (QList<QFNEventRuleRef>{sceneRule, linkedRule}));
}

TEST_F(SceneWiring, TheSceneOffsetScalesPositionKeyframesAndShiftsOnlyAbsoluteOnes) {
    // Position animations get a keyframe with both control points, so that scaling and shifting
    // can be checked on all three points; the others get a plain value.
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
    // The three animations are handed over inside a group, so the offset has to reach its members.
    QFNSceneWiring::applySceneOffset(QPointF(10, 20), 0.5,
                                     QFNActionGroup::actionWithActions({absolute, additive, alpha}));
    auto first = [](const QFNAnimationRef& a) {
        return std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(a->keyframes().first());
    };
    // Scaled first, then moved back by the offset: (100, 50) * 0.5 - (10, 20) = (40, 5). The
    // control points follow the same sum: (90, 40) gives (35, 0) and (110, 60) gives (45, 10).
    EXPECT_EQ(first(absolute)->position(), QPointF(40, 5));
    EXPECT_EQ(first(absolute)->previousControlPoint(), QPointF(35, 0));
    EXPECT_EQ(first(absolute)->nextControlPoint(), QPointF(45, 10));
    // An additive keyframe is a difference and not a place, so it is only scaled: (100, 50)
    // becomes (50, 25).
    EXPECT_EQ(first(additive)->position(), QPointF(50, 25));
    // Alpha has no place in the scene. If the scale had been applied here as well, the value would
    // be 0.25.
    EXPECT_EQ(alpha->keyframes().first()->valueForKey("alpha").toDouble(), 0.5);
}

} // namespace
