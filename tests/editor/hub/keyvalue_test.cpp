// The editor's own keys on layers and animations: adapters in the author's units,
// action keys, animation type names, the descendant test and the private pasteboard.

#include <library/model/QFNAnimation.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEModelKeySets.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using KV = QVEEditorKeyValue;

TEST(EditorKeys, AdaptersWriteTheStoredPropertiesAndReadThemBack) {
    QFNSceneLayerModel layer;
    // The pair is tiles and rows; columns are worked out from them, 10 / 3 rounded up to 4.
    KV::setValueForKey(&layer, QVariantList{10, 3}, "spriteTiles");
    EXPECT_EQ(layer.tiles(), 10u);
    EXPECT_EQ(layer.rows(), 3u);
    EXPECT_EQ(layer.columns(), 4u);
    // Zero rows must not be divided by. The tiles then stand in one row, which gives 10 columns.
    KV::setValueForKey(&layer, QVariantList{10, 0}, "spriteTiles");
    EXPECT_EQ(layer.columns(), 10u);

    // The pair is given in degrees and stored in radians, -45 as -π/4 and 90 as π/2. Reading
    // converts back, so the comparisons allow for rounding.
    KV::setValueForKey(&layer, QVariantList{-45, 90}, "rotationLimitDegrees");
    EXPECT_NEAR(layer.angleMinimum(), -std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(layer.angleMaximum(), std::numbers::pi / 2, 1e-6);
    const QVariantList degrees = KV::valueForKey(&layer, "rotationLimitDegrees").toList();
    EXPECT_NEAR(degrees[0].toDouble(), -45, 1e-4);
    EXPECT_NEAR(degrees[1].toDouble(), 90, 1e-4);

    // Only a pair is taken; each element that is a point sets its control point.
    layer.setTimingFunctionStartControlPointX(0.1);
    // Read after the start point was moved to 0.1, so that a list of one or three points being
    // taken would show as a difference.
    const QVariant before = KV::valueForKey(&layer, "timingControlPoints");
    KV::setValueForKey(&layer, QVariantList{QPointF(0.9, 0.9)}, "timingControlPoints");
    KV::setValueForKey(&layer, QVariantList{QPointF(1, 1), QPointF(1, 1), QPointF(1, 1)}, "timingControlPoints");
    EXPECT_EQ(KV::valueForKey(&layer, "timingControlPoints"), before);
    // The 3 is no point, so the start keeps its 0.1 while the second element still sets the end.
    KV::setValueForKey(&layer, QVariantList{3, QPointF(0.6, 0.7)}, "timingControlPoints");
    EXPECT_FLOAT_EQ(layer.timingFunctionStartControlPointX(), 0.1f);
    EXPECT_FLOAT_EQ(layer.timingFunctionEndControlPointX(), 0.6f);
    EXPECT_FLOAT_EQ(layer.timingFunctionEndControlPointY(), 0.7f);

    // Flips negate on every write and read as a constant.
    layer.setScaleHeight(2);
    KV::setValueForKey(&layer, false, "flipVertical");
    EXPECT_DOUBLE_EQ(layer.scaleHeight(), -2);
    KV::setValueForKey(&layer, false, "flipVertical");
    EXPECT_DOUBLE_EQ(layer.scaleHeight(), 2);
    // The constant says nothing about the current direction, so an old value read through this key
    // cannot be used to undo a flip; flipping again can.
    EXPECT_EQ(KV::valueForKey(&layer, "flipVertical"), QVariant(true));

    KV::setValueForKey(&layer, QVariantList{1.5, 0.5}, "scale");
    EXPECT_EQ(KV::valueForKey(&layer, "scale"), QVariant(QVariantList{1.5, 0.5}));
    // The key is phrased the other way round from what is stored: writing true clears the active
    // flags of both X and Y.
    KV::setValueForKey(&layer, true, "scaledLocationPhoneInactive");
    EXPECT_FALSE(layer.scaledLocationPhoneXActive() || layer.scaledLocationPhoneYActive());
    KV::setValueForKey(&layer, 90.0, "defaultRotationAsDegrees");
    EXPECT_NEAR(layer.defaultRotation(), std::numbers::pi / 2, 1e-9);
    KV::setValueForKey(&layer, 0.25, "alpha"); // a stored key passes through
    EXPECT_DOUBLE_EQ(layer.alpha(), 0.25);
}

// What the edit path keeps for a class and key: whether both ways go to the object itself.
TEST(EditorKeys, ObjectKeysAreTheOnesNoAdapterTakes) {
    QFNSceneLayerModel layer;
    QFNSceneModel scene;
    QFNAnimation animation;
    QFNDiscourseLine line;
    struct Case {
        // Held by the base class, so that one table can cover layers, a scene, an animation, a
        // line and no item at all.
        const foundation::Object* item;
        const char* key;
        bool object;
    };
    for (const Case& c : {Case{&layer, "alpha", true}, Case{&layer, "scale", false}, Case{&layer, "spriteTiles", false},
                          Case{&layer, "flipVertical", false}, Case{&layer, "name", true},
                          Case{&scene, "horizontalAlignmentName", false}, Case{&scene, "verticalAlignmentName", false},
                          Case{&scene, "name", true}, Case{&animation, "animationTypeName", false},
                          Case{&animation, "keyframes", false}, Case{&animation, "duration", true},
                          Case{&line, "text", false}, Case{nullptr, "alpha", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KV::isObjectKey(c.item, c.key), c.object);
        // Where the answer is true, reading through the editor's keys and asking the object
        // directly must agree; otherwise skipping the adapters would change the value. The null
        // item is false and so is never dereferenced.
        if (c.object) {
            EXPECT_EQ(KV::valueForKey(c.item, c.key), c.item->valueForKey(c.key));
        }
    }
}

TEST(EditorKeys, AnimationTypeNamesAndKeyframeActions) {
    EXPECT_EQ(KV::animationTypeNames(), (QStringList{"Alpha", "Position", "Rotation", "Scale"}));
    QFNAnimation animation;
    animation.setAnimationType(1);
    // A type is set and the name still reads as invalid: this key can be written but gives nothing
    // back.
    EXPECT_FALSE(KV::valueForKey(&animation, "animationTypeName").isValid());
    KV::setValueForKey(&animation, QStringLiteral("Scale"), "animationTypeName");
    EXPECT_EQ(animation.animationType(), 4u);
    // An unknown name is not ignored. It replaces the 4 of "Scale" with 0 instead of leaving the
    // type as it was.
    KV::setValueForKey(&animation, QStringLiteral("Bounce"), "animationTypeName");
    EXPECT_EQ(animation.animationType(), 0u);

    const auto keyframe = animation.createKeyframe();
    EXPECT_FALSE(KV::valueForKey(&animation, "keyframeDeleted").isValid());
    // The key is an action: the value names the keyframe to remove, and reading it gives nothing,
    // as the line above checks.
    KV::setValueForKey(&animation, foundation::boxObject(keyframe), "keyframeDeleted");
    EXPECT_TRUE(animation.keyframes().isEmpty());
}

TEST(EditorKeys, DescendantsPropertyGroupsAndThePasteboard) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto layer = std::make_shared<QFNSceneLayerModel>();
    QFNModelEditing::addModel(scene, layer);
    EXPECT_TRUE(QVEModelKeySets::isModelDescendantOfModel(layer.get(), scene.get()));
    // A model does not count as its own descendant, so callers that also want to rule out the
    // model itself must compare it separately.
    EXPECT_FALSE(QVEModelKeySets::isModelDescendantOfModel(layer.get(), layer.get()));
    // The sizes pin the key groups, so adding or removing a key means changing the number here
    // too. The scene has no such keys and gets an empty group.
    EXPECT_EQ(QVEModelKeySets::softResetKeys(layer.get()).size(), 31);
    EXPECT_TRUE(QVEModelKeySets::softResetKeys(scene.get()).isEmpty());
    EXPECT_EQ(QVEModelKeySets::copyPastablePasteboardTypePropertyKeys(layer.get()).size(), 4);
    // The addresses are compared: each call must return the same pasteboard, or what one call put
    // there would be missing for the next.
    EXPECT_EQ(&QVEModelKeySets::vistamoPasteboard(), &QVEModelKeySets::vistamoPasteboard());
}

} // namespace
