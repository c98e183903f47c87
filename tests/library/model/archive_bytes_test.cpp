// Archives read and written back give the same bytes: stored files (written by an
// earlier build) keep their exact form, and so does every field of a story's
// layers, animations, keyframes and actions.

#include "archive_support.h"

#include <platform/foundation/userdefaults.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNPoseChangeAction.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/model/QFNWaitAction.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Built from the source directory, so the tests find the archives from any working directory.
const QString kArchivesDir = QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/model/archives");

// Gives each test fresh defaults held in memory and registered model classes, so that archives are
// read under the same conditions whatever the user's own settings are.
class ArchiveBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNRegisterModelClasses();
    }
};

// An error is reported without stopping the caller, whose comparison then runs on whatever data
// came back.
QByteArray archived(const foundation::ObjectRef& root) {
    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(root, &error);
    EXPECT_FALSE(error) << qPrintable(error.toString());
    return data;
}

// Builds an animation whose values depend on its type and on each keyframe's index, so that
// mixed-up keyframes or fields change the bytes. With zero keyframes the loop is skipped and the
// other fields are still set.
std::shared_ptr<QFNAnimation> animationOf(quint64 type, int keyframes) {
    auto animation = QFNAction::action<QFNAnimation>();
    animation->setName(QStringLiteral("animation %1").arg(type));
    animation->setAnimationType(type);
    for (int i = 0; i < keyframes; ++i) {
        // Made in the kind the animation already has, so adding it below needs no conversion and
        // its values stay.
        auto keyframe = QFNAnimation::newKeyframeForAnimationType(type);
        // Gives 0.25, 0.75 and 1.25 for three keyframes. Rising times mean that sorting leaves
        // them in the order they were made.
        keyframe->setKeyTime(0.5 * i + 0.25);
        // Both control points move with the index: the third keyframe gets (0.2, 0.2) and (0.7,
        // 0.7).
        keyframe->setTimingCurve({{0.1 * i, 0.2}, {0.7, 0.9 - 0.1 * i}});
        // Only the branch for the keyframe's own class runs, and each fills the fields that class
        // stores.
        if (auto* p = qobject_cast<QFNAnimationPositionKeyframe*>(keyframe.get())) {
            p->setPosition({10.5 + i, -20.25});
            p->setPreviousControlPoint({3.0 + i, 4.5});
            p->setNextControlPoint({-7.0, 8.0 + i});
            p->setPositionPhone({1.5, 2.5 + i});
            p->setPositionTV({-3.5 - i, 4.5});
            p->setPositionPhoneXActive(true);
            // On for the first and third keyframe and off for the second, so both states are
            // written.
            p->setPositionTVYActive(i % 2 == 0);
        } else if (auto* a = qobject_cast<QFNAnimationAlphaKeyframe*>(keyframe.get())) {
            a->setAlpha(0.125 * i + 0.3);
        } else if (auto* r = qobject_cast<QFNAnimationRotationKeyframe*>(keyframe.get())) {
            r->setRotation({0.25f, 0.5f, 0.75f, 1.5f + float(i)});
        } else if (auto* s = qobject_cast<QFNAnimationScaleKeyframe*>(keyframe.get())) {
            // The third keyframe gets x = 1.5 + 2 = 3.5, which the round-trip test looks for at
            // the end.
            s->setScale({1.5f + float(i), 0.75f, 2.0f});
        } else if (auto* t = qobject_cast<QFNAnimationTransformKeyframe*>(keyframe.get())) {
            t->setRotation(30.0 + i);
            t->setScale({1.25, 0.5 + i});
        }
        animation->addKeyframe(keyframe);
    }
    animation->setAffectedLayers(
        {QFNElementMetaData::metaDataWithID(QStringLiteral("layer-1"), QStringLiteral("Sky")),
         QFNElementMetaData::metaDataWithID(QStringLiteral("layer-2"), QStringLiteral("Sea"))});
    animation->setRepeatCount(2.5);
    // Odd types repeat forever and even types are additive, so each animation has exactly one of
    // the two flags on.
    animation->setRepeatForever(type % 2 == 1);
    animation->setOffset(0.75);
    animation->setAdditive(type % 2 == 0);
    animation->setAutoreverses(true);
    animation->setResets(type == QFNAnimationTypeAlpha);
    return animation;
}

// A layer with every stored field away from its default, and one action of each kind.
QFNSceneLayerModelRef storyLayer() {
    // The values mostly differ from one another, so a reader that puts one field's value into
    // another would change the bytes written back.
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(QStringLiteral("Hero"));
    layer->setInteractable(true);
    layer->setAlphaHitTesting(true);
    layer->setHiddenActive(true);
    layer->setAlpha(0.625);
    layer->setScaledLocation({120.5, -48.25});
    layer->setScaledLocationPhone({60.5, -24.0});
    layer->setScaledLocationTV({240.0, -96.5});
    layer->setReferencePoint({0.25, -0.125});
    layer->setAnchorPoint({-0.25, 0.375});
    // X is switched on for the phone and Y for the television, so a mix-up of device or axis
    // shows.
    layer->setScaledLocationPhoneXActive(true);
    layer->setScaledLocationTVYActive(true);
    layer->setTiles(7);
    layer->setRows(2);
    layer->setColumns(4);
    layer->setFrameInterval(0.04);
    layer->setDefaultRotation(12.5);
    layer->setScaleWidth(1.5);
    layer->setScaleHeight(0.75);
    // The third numbers 3, 6 and 9 tell the three depths apart if any of them are exchanged.
    layer->setPointDepth(QFNParallaxDepthMake(0.5, -0.5, 3.0));
    layer->setPointDepthActive(true);
    layer->setLineDepth(QFNParallaxDepthMake(-0.5, 0.5, 6.0));
    layer->setLineDepthActive(true);
    layer->setPlaneDepth(QFNParallaxDepthMake(0.5, 0.0, 9.0));
    layer->setPlaneDepthActive(true);
    layer->setCharacterActive(true);
    auto expression = std::make_shared<QFNExpressionDescriptor>();
    expression->setName(QStringLiteral("smile"));
    expression->setEyeNames({QStringLiteral("eyes-open")});
    expression->setMouthNames({QStringLiteral("mouth-a"), QStringLiteral("mouth-o")});
    layer->setCharacterExpressions(QFNExpressionDescriptorSet{expression});
    layer->setDuration(4.5);
    layer->setTimeOffsetMultiple(0.5);
    // Given in single precision, so these fractions are stored as rounded floats and must come
    // back as exactly the same floats.
    layer->setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.8f, 0.9f));
    layer->setOpacityAnimation(0.5);
    layer->setTranslateXAnimation(15.0);
    layer->setTranslateYAnimation(-5.0);
    layer->setScaleWidthAnimation(1.25);
    layer->setScaleHeightAnimation(0.8);
    layer->setRotateAngleAnimation(45.0);
    layer->setBoundingRectExitingBehaviorName(QStringLiteral("wrap"));
    layer->setAmplitude({1.5f, 2.5f, 0.0f});
    layer->setFrequency({0.25f, 0.5f, 0.0f});
    layer->setCycleOffset({0.1f, 0.2f, 0.0f});
    layer->setAngleMinimum(-30.0);
    layer->setAngleMaximum(60.0);
    layer->setMomentOfInertia(2.0);
    layer->setDampingCoefficient(0.3);
    layer->setRotationForceOverride({1.0f, 2.0f, 0.0f});
    layer->setRotationForceOverrideActive(true);
    layer->setRotationForceSupplement({0.5f, -1.0f, 0.0f});
    layer->setAngleLimitExceedingBehaviorName(QStringLiteral("bounce"));
    layer->setTimeOffset(1.25);
    // Names the expression put into the layer's set above.
    layer->setExpressionName(QStringLiteral("smile"));

    auto bin = QFNAction::action<QFNBinChangeAction>();
    bin->setBinName(QStringLiteral("props"));
    auto pose = QFNAction::action<QFNPoseChangeAction>();
    pose->setPoseName(QStringLiteral("waving"));
    pose->setTargetID(QStringLiteral("target-pose"));
    auto proxy = std::make_shared<QFNProxyAction>(QStringLiteral("referenced-document"));
    proxy->setTargetID(QStringLiteral("target-proxy"));
    auto sound = QFNAction::action<QFNSoundEffectAction>();
    sound->setSoundEffectID(QStringLiteral("splash"));
    auto video = QFNAction::action<QFNVideoNodeAction>();
    // Stop is neither what an absent key reads as nor what a new action starts with, so losing the
    // value would be noticed.
    video->setEffectType(QFNVideoNodeAction::Stop);
    video->setTargetID(QStringLiteral("target-video"));
    auto change = QFNAction::action<QFNSceneChangeAction>();
    change->setDestination(QFNSceneChangeAction::Home);
    auto wait = QFNWaitAction::actionWithDelay(1.75);
    // The order matters to the round-trip test, which expects the wait action at index 6.
    QList<QFNActionRef> actions{bin, pose, proxy, sound, video, change, wait};
    // Counts through the type constants, so they must stay consecutive from position to scale. The
    // five animations follow the seven actions above, with the scale animation last.
    for (quint64 type = QFNAnimationTypePosition; type <= QFNAnimationTypeScale; ++type)
        actions.append(animationOf(type, 3));
    auto group = QFNActionGroup::actionWithActions(actions, QFNActionGroupRunOrderParallel, 1);
    group->setName(QStringLiteral("everything"));
    // The group goes in first because the round-trip test takes the first action as the group. The
    // second action covers an animation with an empty keyframe list.
    layer->setActions(QFNActionSet{group, animationOf(QFNAnimationTypePosition, 0)});
    return layer;
}

// A page holding the layer above, with every scene field set.
std::shared_ptr<QFNSceneModel> storyScene() {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Harbour"));
    // The scene owns the layer through its submodels, so archiving the scene alone reaches the
    // layer, its actions and their keyframes.
    scene->setSubmodels(QFNModelSet{storyLayer()});
    scene->addDiscourseBin(QFNElementMetaData::metaDataWithID(QStringLiteral("bin-1"), QStringLiteral("Talk")));
    scene->setHorizontalAlignmentName(QStringLiteral("Left"));
    scene->setVerticalAlignmentName(QStringLiteral("Bottom"));
    scene->setCustomOffset({2.5, -1.25});
    scene->setCustomOffsetPhone({7, 8});
    // These numbers have exact binary forms, so the test can compare the decoded offset without a
    // tolerance.
    scene->setCustomOffsetTV({-9, 10.125});
    scene->setCustomOffsetPhoneXActive(true);
    scene->setCustomOffsetTVYActive(true);
    return scene;
}

// The directory listing gives bare file names, so the directory is put in front of each. A
// directory that does not exist gives an empty list, not an error.
QStringList storedArchives() {
    QStringList paths;
    for (const QString& name : QDir(kArchivesDir).entryList({QStringLiteral("*.archive")}, QDir::Files))
        paths.append(kArchivesDir + u'/' + name);
    return paths;
}

} // namespace

TEST_F(ArchiveBytesTest, StoredArchivesWriteBackTheSameBytes) {
    const QStringList paths = storedArchives();
    // With no archives the loop below would check nothing and still pass.
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray stored = file.readAll();
        foundation::Error error;
        // Read as the base object because the root class may differ from file to file.
        const auto root = readArchive<foundation::Object>(stored, &error);
        ASSERT_TRUE(root) << qPrintable(path) << qPrintable(error.toString());
        // Compares whole files, so a change in the order of entries or in how a number is encoded
        // fails even when the decoded values are equal.
        EXPECT_EQ(archived(root), stored) << qPrintable(path);
    }
}

TEST_F(ArchiveBytesTest, EveryFieldSurvivesARoundTripByteForByte) {
    // The first archive serves as the reference: reading it and writing the result must give it
    // again.
    const QByteArray first = archived(storyScene());
    const auto scene = readArchive<QFNSceneModel>(first);
    ASSERT_TRUE(scene);
    // Equal bytes alone could hide a field that is lost in the first write, since both archives
    // would then lack it. The checks below compare the decoded objects with the values set by the
    // builders.
    EXPECT_EQ(archived(scene), first);
    // What was read is what was made, not a run of defaults.
    EXPECT_EQ(scene->customOffsetTV(), QPointF(-9, 10.125));
    EXPECT_EQ(scene->discourseBins().size(), 1);
    ASSERT_EQ(scene->submodels().size(), 1);
    const auto read = std::dynamic_pointer_cast<QFNSceneLayerModel>(scene->submodels().first());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tiles(), 7u);
    EXPECT_EQ(read->expressionName(), QStringLiteral("smile"));
    ASSERT_EQ(read->actions().size(), 2);
    const auto group = std::dynamic_pointer_cast<QFNActionGroup>(read->actions().first());
    ASSERT_TRUE(group);
    // Seven single actions and five animations, one for each type.
    ASSERT_EQ(group->actions().size(), 12);
    const auto wait = std::dynamic_pointer_cast<QFNWaitAction>(group->actions()[6]);
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->waitTime(), 1.75);
    // The last type in the builder's loop is scale, so the last action holds scale keyframes.
    const auto scale = std::dynamic_pointer_cast<QFNAnimation>(group->actions().last());
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->repeatCount(), 2.5);
    ASSERT_EQ(scale->keyframes().size(), 3);
    const auto keyframe = std::dynamic_pointer_cast<QFNAnimationScaleKeyframe>(scale->keyframes().last());
    ASSERT_TRUE(keyframe);
    // The last of three keyframes has index 2, so x is 1.5 + 2 = 3.5 while y and z are the same in
    // all of them.
    EXPECT_EQ(keyframe->scale(), (foundation::Vector3{3.5f, 0.75f, 2.0f}));
}
