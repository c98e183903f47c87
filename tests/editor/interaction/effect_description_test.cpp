// Effects: library actions read as descriptions and built back, for every kind.

#include <library/model/QFNActionClasses.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNPoseChangeAction.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/model/QFNWaitAction.h>
#include <editor/interaction/QVEEventActionDescription.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <gtest/gtest.h>

namespace {

using Strings = std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>;

// The three texts are optional, so a missing one compares as different from an empty one.
Strings strings(const QVEEventActionDescription& d) { return {d.actionID(), d.targetID(), d.option()}; }

// Each action goes through a full circle: read into a description, built into a new action, and
// read again. A new kind of action belongs in this table with its expected texts.
TEST(EffectDescription, EveryKindReadsAndBuildsTheSameAction) {
    auto proxy = std::make_shared<QFNProxyAction>("walk-id");
    proxy->setTargetID("pip");
    auto pose = std::make_shared<QFNPoseChangeAction>();
    pose->setTargetID("pip"), pose->setPoseName("Happy");
    auto sound = std::make_shared<QFNSoundEffectAction>();
    sound->setSoundEffectID("sound-chime");
    auto bin = std::make_shared<QFNBinChangeAction>();
    bin->setBinName("Morning");
    auto scene = std::make_shared<QFNSceneChangeAction>();
    scene->setDestination(2);
    auto video = std::make_shared<QFNVideoNodeAction>();
    video->setTargetID("tv"), video->setEffectType(1);
    // What the texts hold depends on the kind. Only the proxy gives the identifier of the action
    // it runs; the others give their own. The target may be a layer, a sound or a bin name, and
    // numbers become words: destination 2 reads as First Scene, effect 1 as Pause.
    const QList<std::tuple<QFNActionRef, QVEActionType, Strings>> cases{
        {proxy, QVEActionType::action, {"walk-id", "pip", std::nullopt}},
        {pose, QVEActionType::expression, {pose->documentID(), "pip", "Happy"}},
        {sound, QVEActionType::soundEffect, {sound->documentID(), "sound-chime", std::nullopt}},
        {bin, QVEActionType::binChange, {bin->documentID(), "Morning", std::nullopt}},
        {scene, QVEActionType::sceneChange, {scene->documentID(), "First Scene", std::nullopt}},
        {video, QVEActionType::videoPlayback, {video->documentID(), "tv", "Pause"}},
    };
    for (const auto& [action, kind, expected] : cases) {
        SCOPED_TRACE(action->className().toStdString());
        const QVEEventActionDescription description(action);
        EXPECT_EQ(description.type(), kind);
        EXPECT_EQ(strings(description), expected);
        const QFNActionRef built = description.asAction();
        ASSERT_TRUE(built);
        // Comparing meta-objects checks the exact class, which the shared base pointer would
        // otherwise hide.
        EXPECT_EQ(built->metaObject(), action->metaObject());
        const QVEEventActionDescription again(built);
        EXPECT_EQ(again.targetID(), description.targetID());
        EXPECT_EQ(again.option(), description.option());
        // Only a proxy keeps the identifier: it is the one of the action it stands for.
        EXPECT_EQ(built->documentID() == action->documentID(), kind == QVEActionType::action);
    }
}

// Kinds without a description keep nothing but their identifier, and building one back gives a
// plain QFNAction. The trip is one-way: the delay of the wait is lost, so such a description
// cannot replace its action.
TEST(EffectDescription, UndescribedActionsAreUnspecifiedWithTheirIdentifier) {
    auto wait = QFNWaitAction::actionWithDelay(2);
    auto group = std::make_shared<QFNActionGroup>();
    // The group holds a wait so that it is not taken for a group of animations, which is described
    // differently below.
    QFNActionGroupEditing::addAction(group, std::make_shared<QFNWaitAction>());
    for (const QFNActionRef& action : QList<QFNActionRef>{wait, group, std::make_shared<QFNAction>()}) {
        const QVEEventActionDescription description(action);
        EXPECT_EQ(description.type(), QVEActionType::unspecified);
        EXPECT_EQ(strings(description), Strings(action->documentID(), std::nullopt, std::nullopt));
        EXPECT_EQ(description.asAction()->metaObject(), &QFNAction::staticMetaObject);
    }
    // A group of animations runs as one scene action, without a target when none is resolved.
    auto animations = std::make_shared<QFNActionGroup>();
    // What is inside decides: with an animation in it, the group counts as an action and gives its
    // own identifier as the one to run.
    QFNActionGroupEditing::addAction(animations, std::make_shared<QFNAnimation>());
    const QVEEventActionDescription run(animations);
    EXPECT_EQ(run.type(), QVEActionType::action);
    EXPECT_EQ(strings(run), Strings(animations->documentID(), std::nullopt, std::nullopt));
}

TEST(EffectDescription, UnknownNamesFallBack) {
    auto far = std::make_shared<QFNSceneChangeAction>();
    far->setDestination(7);
    // Reading falls back too: 7 matches no known destination and is shown as Next Scene.
    EXPECT_EQ(QVEEventActionDescription(far).targetID(), "Next Scene");

    QVEEventActionDescription description;
    description.setType(QVEActionType::sceneChange);
    // No target has been set yet, so the destination falls back to 0; the name set next gives 1.
    EXPECT_EQ(std::static_pointer_cast<QFNSceneChangeAction>(description.asAction())->destination(), 0u);
    description.setTargetID("Previous Scene");
    EXPECT_EQ(std::static_pointer_cast<QFNSceneChangeAction>(description.asAction())->destination(), 1u);
    description.setType(QVEActionType::videoPlayback);
    // Option names are matched with their case. "Play" gives 0, but "play" is unknown and ends at
    // 3 like a missing option, the same effect as Toggle Playback.
    for (const auto& [option, effect] : QList<std::pair<std::optional<QString>, quint64>>{
             {std::nullopt, 3}, {"play", 3}, {"Play", 0}, {"Stop", 2}, {"Toggle Playback", 3}}) {
        description.setOption(option);
        EXPECT_EQ(std::static_pointer_cast<QFNVideoNodeAction>(description.asAction())->effectType(), effect);
    }
    description.setType(QVEActionType::action);
    description.setActionID(std::nullopt);
    // A missing action identifier becomes an empty one, and an action is still built.
    EXPECT_EQ(description.asAction()->documentID(), "");
    EXPECT_EQ(QVEActionTypeForName("Sound Effect"), QVEActionType::soundEffect);
    // Kinds are looked up by their exact name, so a difference in case alone gives unspecified.
    EXPECT_EQ(QVEActionTypeForName("sound effect"), QVEActionType::unspecified);
    // The name shown differs from the enumerator here, so the shown text is what has to be used
    // for a lookup.
    EXPECT_EQ(QVEActionTypeName(QVEActionType::binChange), "Conversation Change");
}

TEST(EffectDescription, DescendantsOfAGroup) {
    auto outer = std::make_shared<QFNActionGroup>(), inner = std::make_shared<QFNActionGroup>();
    auto leaf = std::make_shared<QFNAction>();
    // The leaf sits two levels below the outer group, so finding it there takes a search through
    // nested groups and not just the direct members.
    QFNActionGroupEditing::addAction(inner, leaf);
    QFNActionGroupEditing::addAction(outer, inner);
    EXPECT_TRUE(QVEEventActionDescription::isActionDescendantOf(*leaf, outer));
    // A null group sets no limit and the answer is true. Callers for whom no group means no match
    // have to test for that first.
    EXPECT_TRUE(QVEEventActionDescription::isActionDescendantOf(*leaf, nullptr));
    // A group is not its own descendant, and an action that was never added is not found.
    EXPECT_FALSE(QVEEventActionDescription::isActionDescendantOf(*outer, outer));
    EXPECT_FALSE(QVEEventActionDescription::isActionDescendantOf(*std::make_shared<QFNAction>(), outer));
}

} // namespace
