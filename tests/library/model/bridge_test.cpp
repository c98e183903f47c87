/*
 * Checks how QFNSceneLayerModel::updateNodeProperties carries a layer's settings over to a scene
 * node. A test fills a layer through its setters, hands a RecordingLayerNode and a parameter map
 * to that one call, then compares what the node holds with expected numbers. The map brings in
 * device scale, drawn scale, zoom, opaque drawing and the expression name, while the choice of
 * phone, TV or tablet comes from the global foundation::Device override. That override is state
 * shared between tests, so the fixture puts the tablet profile back after each one.
 */
#include "layer_node_support.h"

#include <platform/foundation/device.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>

#include <gtest/gtest.h>

#include <cmath>

using foundation::Vector3;

namespace {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { QFNRegisterModelClasses(); }
    // Without this a phone or TV override would leak into the next test and change which location
    // axes its layer uses.
    void TearDown() override { foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet()); }
};

// An empty optional leaves its key out of the map, which is a different case from storing 0 or 1.
// parametersWith(2, {}, {}) gives a map that holds the device scale alone.
QVariantMap parametersWith(std::optional<double> deviceScale, std::optional<QSizeF> drawn, std::optional<double> zoom) {
    QVariantMap p;
    if (deviceScale) p.insert(QFNNodeFactoryDeviceScale, *deviceScale);
    if (drawn) p.insert(QFNNodeFactoryDrawScaleKey, *drawn);
    if (zoom) p.insert(QFNNodeFactorySceneAutoplayZoomScale, *zoom);
    return p;
}

} // namespace

// In these rows an axis drawn below full size keeps just the sign of the layer's scale: -0.5 gives
// -1 and 2 gives 1. Its location is multiplied by device scale * drawn scale / size of the layer
// scale, so y becomes 20 * 2 * 0.5 / 2 = 10. A zoom of 2 halves the scale to -0.5 and 0.5, and the
// location then takes the device scale alone, 20 and 40. An axis drawn at 1 keeps its own scale,
// like the 3 in the fourth row.
TEST_F(BridgeTest, ScaleAndLocationFollowTheDeviceScaleDrawnScaleAndZoom) {
    struct Case {
        const char* what;
        QVariantMap parameters;
        QPointF layerScale, location;
        Vector3 nodeScale;
        QPointF nodeLocation;
        QSizeF drawn;
    } cases[] = {
        {"no parameters", {}, {2, -1}, {100, 50}, {2, -1, 1}, {100, 50}, {1, 1}},
        {"device scale and drawn scale",
         parametersWith(2, QSizeF(0.5, 0.5), {}),
         {-0.5, 2},
         {10, 20},
         {-1, 1, 1},
         {20, 10},
         {0.5, 0.5}},
        {"zoom", parametersWith(2, QSizeF(0.5, 0.5), 2), {-0.5, 2}, {10, 20}, {-0.5, 0.5, 1}, {20, 40}, {0.5, 0.5}},
        {"drawn at full size on one axis",
         parametersWith({}, QSizeF(1, 0.25), {}),
         {3, 0.5},
         {10, 20},
         {3, 1, 1},
         {10, 10},
         {1, 0.25}},
        // Entries of the wrong kind count as absent.
        {"wrong kinds",
         QVariantMap{{QFNNodeFactoryDeviceScale, QStringLiteral("2")},
                     {QFNNodeFactoryDrawScaleKey, 0.5},
                     {QFNNodeFactorySceneAutoplayZoomScale, QStringLiteral("2")}},
         {2, 2},
         {10, 20},
         {2, 2, 1},
         {10, 20},
         {1, 1}},
    };
    for (const Case& c : cases) {
        // The rows share the same check lines, so a failure needs the row's name to be traced
        // back.
        SCOPED_TRACE(c.what);
        QFNSceneLayerModel layer;
        layer.setName(QStringLiteral("Hill"));
        layer.setScaleWidth(c.layerScale.x());
        layer.setScaleHeight(c.layerScale.y());
        layer.setScaledLocation(c.location);
        layer.setReferencePoint({3, 4});
        auto node = std::make_shared<RecordingLayerNode>();
        layer.updateNodeProperties(node.get(), c.parameters);
        EXPECT_EQ(node->scale(), c.nodeScale);
        EXPECT_EQ(node->location, c.nodeLocation);
        EXPECT_EQ(node->referencePoint, QPointF(3, 4));
        EXPECT_EQ(node->drawnScale(), c.drawn);
        EXPECT_EQ(node->name(), QStringLiteral("Hill"));
        EXPECT_EQ(node->documentID, layer.documentID());
    }
}

TEST_F(BridgeTest, LocationTakesThePerDeviceAxesOnPhoneAndTVOnly) {
    QFNSceneLayerModel layer;
    layer.setScaledLocation({1, 2});
    layer.setScaledLocationPhone({10, 20});
    layer.setScaledLocationTV({100, 200});
    // One axis is switched on per device, so the other must fall back to the common location (1,
    // 2). The phone gets (10, 2), the TV (1, 200), and the tablet ignores both sets.
    layer.setScaledLocationPhoneXActive(true);
    layer.setScaledLocationTVYActive(true);
    struct Case {
        foundation::DeviceProfile device;
        QPointF expected;
    } cases[] = {{foundation::DeviceProfile::phone(), {10, 2}},
                 {foundation::DeviceProfile::tv(), {1, 200}},
                 {foundation::DeviceProfile::tablet(), {1, 2}}};
    for (const Case& c : cases) {
        // The profile has to be installed before the update, since the location is worked out
        // there. The layer is the same for the three rows.
        foundation::Device::overrideForTesting(c.device);
        RecordingLayerNode node;
        layer.updateNodeProperties(&node, {});
        EXPECT_EQ(node.location, c.expected);
    }
}

TEST_F(BridgeTest, DepthsOscillationAndPhysicsReachTheNode) {
    QFNSceneLayerModel layer;
    layer.setPointDepth(QFNParallaxDepthMake(0.25, -0.5, 3));
    layer.setPointDepthActive(true);
    layer.setLineDepth(QFNParallaxDepthMake(1, 1, 4));
    layer.setLineDepthActive(false);
    layer.setPlaneDepthActive(false);
    layer.setAmplitude({1, 2, 3});
    layer.setFrequency({4, 5, 6});
    layer.setCycleOffset({7, 8, 9});
    layer.setAngleMinimum(-1);
    layer.setAngleMaximum(2);
    layer.setMomentOfInertia(3);
    layer.setDampingCoefficient(0.25);
    layer.setRotationForceSupplement({1, 0.5, 0});
    layer.setDefaultRotation(0.75);
    layer.setAnchorPoint({0.5, 1});
    RecordingLayerNode node;
    // The device scale of 2 doubles the length-like values: the third number of the depth goes
    // from 3 to 6 and the amplitude from (1, 2, 3) to (2, 4, 6). The first two depth numbers, the
    // frequency and the cycle offset must arrive unscaled.
    layer.updateNodeProperties(&node, parametersWith(2, {}, {}));
    EXPECT_EQ(node.pointDepth, QFNParallaxDepthMake(0.25, -0.5, 6));
    EXPECT_TRUE(QFNParallaxDepthIsInactive(node.lineDepth)); // held but off
    EXPECT_TRUE(QFNParallaxDepthIsInactive(node.planeDepth));
    EXPECT_EQ(node.amplitude, (Vector3{2, 4, 6}));
    EXPECT_EQ(node.frequency, (Vector3{4, 5, 6}));
    EXPECT_EQ(node.cycleOffset, (Vector3{7, 8, 9}));
    EXPECT_EQ(node.minimumAngle, -1);
    EXPECT_EQ(node.maximumAngle, 2);
    EXPECT_EQ(node.momentOfInertia, 3);
    EXPECT_EQ(node.dampingCoefficient, 0.25);
    // With no override switched on, the node holds minus infinity in x as the mark for "none".
    // isinf alone would accept plus infinity as well, hence the check of the sign.
    EXPECT_TRUE(std::isinf(node.rotationForceOverride.x) && node.rotationForceOverride.x < 0);
    EXPECT_EQ(node.rotationForceSupplement, (Vector3{1, 0.5, 0}));
    EXPECT_EQ(node.angleLimitBehavior, 0u);
    EXPECT_EQ(node.defaultRotation, 0.75);
    EXPECT_EQ(node.anchor, QPointF(0.5, 1));

    layer.setRotationForceOverride({5, 1, 0});
    layer.setRotationForceOverrideActive(true);
    // The same node is updated again, so the active override has to replace the mark left by the
    // first pass.
    layer.updateNodeProperties(&node, {});
    EXPECT_EQ(node.rotationForceOverride, (Vector3{5, 1, 0}));
}

// The number 1 counts as true but the text YES does not, so testing for any non-empty value would
// be wrong. A missing key, false and YES all leave the layer's own alpha of 0.3.
TEST_F(BridgeTest, OpacityIsFullOnlyForATrueOpaqueLayersNumber) {
    struct Case {
        QVariant opaque;
        double expected;
    } cases[] = {{QVariant(), 0.3},
                 {QVariant(true), 1.0},
                 {QVariant(1), 1.0},
                 {QVariant(false), 0.3},
                 {QVariant(QStringLiteral("YES")), 0.3}};
    for (const Case& c : cases) {
        QFNSceneLayerModel layer;
        layer.setAlpha(0.3);
        layer.setHiddenActive(true);
        layer.setInteractable(true);
        RecordingLayerNode node;
        QVariantMap parameters;
        // An invalid variant stands for "no key". Inserting it would make the entry present but
        // empty, which is another case than the first row means.
        if (c.opaque.isValid()) parameters.insert(QFNNodeFactoryUseOpaqueLayers, c.opaque);
        layer.updateNodeProperties(&node, parameters);
        EXPECT_DOUBLE_EQ(node.opacity(), c.expected) << c.opaque.toString().toStdString();
        EXPECT_TRUE(node.isHidden());
        EXPECT_TRUE(node.interactable);
    }
}

// The checks index the group's members, so their order is part of the contract: scale, rotation,
// position, alpha. The start offset is the duration times the multiple, 2 * 0.25 = 0.5, and the
// second keyframe sits at the full duration of 2.
TEST_F(BridgeTest, TheAmbientAnimationIsFourAdditiveReversingLoopsOnTheNode) {
    QFNSceneLayerModel layer;
    layer.setDuration(2);
    layer.setTimeOffsetMultiple(0.25);
    layer.setScaleWidth(2);
    layer.setScaleHeight(3);
    layer.setScaleWidthAnimation(1.5);
    layer.setScaleHeightAnimation(0.5);
    layer.setRotateAngleAnimation(0.4);
    layer.setTranslateXAnimation(10);
    layer.setTranslateYAnimation(-4);
    layer.setOpacityAnimation(0.25);
    // Shared ownership is needed here: the animation's target is compared with this pointer, and a
    // weak pointer later watches the node go.
    auto node = std::make_shared<RecordingLayerNode>();
    layer.updateNodeProperties(node.get(), parametersWith(2, QSizeF(0.5, 0.25), {}));

    auto group = std::dynamic_pointer_cast<QFNActionGroup>(node->ambient);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->runOrder(), 1u);
    const auto members = group->memberActions();
    ASSERT_EQ(members.size(), 4);
    const quint64 types[] = {QFNAnimationTypeScale, QFNAnimationTypeRotation, QFNAnimationTypePosition,
                             QFNAnimationTypeAlpha};
    for (int i = 0; i < 4; ++i) {
        auto a = std::dynamic_pointer_cast<QFNAnimation>(members[i]);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->animationType(), types[i]);
        EXPECT_DOUBLE_EQ(a->offset(), 0.5);
        EXPECT_TRUE(a->repeatForever() && a->additive() && a->doesReset() && a->autoreverses());
        ASSERT_EQ(a->targets().size(), 1);
        EXPECT_EQ(a->targets().first(), node);
        ASSERT_EQ(a->keyframes().size(), 2);
        EXPECT_DOUBLE_EQ(a->keyframes().last()->keyTime(), 2.0);
    }
    auto last = [&](int i) { return std::dynamic_pointer_cast<QFNAnimation>(members[i])->keyframes().last(); };
    // Additive animations store the difference from the layer's own state. Width gives 2 * 1.5 - 2
    // = 1, height gives 3 * 0.5 - 3 = -1.5, and 0 in z adds nothing.
    EXPECT_EQ(std::dynamic_pointer_cast<QFNAnimationScaleKeyframe>(last(0))->scale(), (Vector3{1, -1.5, 0}));
    // The angle passes through single precision, and float(0.4) is too far from the double 0.4 for
    // this comparison to accept.
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<QFNAnimationRotationKeyframe>(last(1))->angle(), float(0.4));
    // The movement is multiplied by the device scale and by the drawn scale of its axis: 10 * 2 *
    // 0.5 = 10 and -4 * 2 * 0.25 = -2.
    EXPECT_EQ(std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(last(2))->position(), QPointF(10, -2));
    // The alpha is a difference from full opacity: 0.25 - 1 = -0.75.
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<QFNAnimationAlphaKeyframe>(last(3))->alpha(), -0.75);

    // The node keeps its ambient animation; the animation does not keep the node.
    std::weak_ptr<scene::Node> released = node;
    // The group is copied out first because the node pointer is null after the reset. If an
    // animation held its target strongly, the node would outlive the reset and the next check
    // would fail.
    auto held = node->ambient;
    node.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNAnimation>(held->memberActions().first())->targets().isEmpty());

    node = std::make_shared<RecordingLayerNode>();
    layer.updateNodeProperties(node.get(), {});
    // The update before this one ran with a duration of 2 and gave the node a group. A duration of
    // 0 must therefore write null over it, not merely skip the animation.
    layer.setDuration(0);
    layer.updateNodeProperties(node.get(), {});
    EXPECT_TRUE(node->ambientSet);
    EXPECT_EQ(node->ambient, nullptr);
}

TEST_F(BridgeTest, ACharacterShowsTheNamedOrElseItsFirstExpression) {
    auto eye = std::make_shared<QFNSceneLayerModel>();
    eye->setName(QStringLiteral("Eye"));
    auto mouth = std::make_shared<QFNSceneLayerModel>();
    mouth->setName(QStringLiteral("Mouth"));
    // No node carries this name, so the eye list is expected to hold the one real eye node and no
    // null entry in its place.
    auto ghost = std::make_shared<QFNSceneLayerModel>();
    ghost->setName(QStringLiteral("Nowhere"));
    auto happy = std::make_shared<QFNExpressionDescriptor>();
    happy->setName(QStringLiteral("Happy"));
    happy->setEyeModels({eye, ghost});
    happy->setMouthModels({mouth});
    auto sad = std::make_shared<QFNExpressionDescriptor>();
    sad->setName(QStringLiteral("Sad"));

    QFNSceneLayerModel layer;
    layer.setCharacterActive(true);
    layer.setCharacterExpressions(QFNExpressionDescriptorSet{happy, sad});

    // A null string stands for "no name asked", and the key is then left out. The first expression
    // must show in that case, the named one otherwise.
    for (const QString& asked : {QString(), QStringLiteral("Sad")}) {
        auto node = std::make_shared<RecordingLayerNode>();
        auto head = std::make_shared<scene::Node>();
        auto eyeNode = std::make_shared<scene::Node>();
        eyeNode->setName(QStringLiteral("Eye"));
        auto mouthNode = std::make_shared<scene::Node>();
        mouthNode->setName(QStringLiteral("Mouth"));
        head->addChildNode(eyeNode);
        node->addChildNode(head);
        node->addChildNode(mouthNode);
        QVariantMap parameters = parametersWith({}, QSizeF(0.5, 0.5), {});
        if (!asked.isNull()) parameters.insert(QFNNodeFactoryExpressionNameKey, asked);
        layer.updateNodeProperties(node.get(), parameters);
        // Insertion order and alphabetical order agree for these two names, so this check does not
        // tell which of them the set follows.
        EXPECT_EQ(node->expressions, (QStringList{"Happy", "Sad"}));
        EXPECT_EQ(node->expressionEyes.first(), QList<foundation::ObjectRef>{eyeNode}); // found at any depth
        EXPECT_EQ(node->expressionMouths.first(), QList<foundation::ObjectRef>{mouthNode});
        EXPECT_TRUE(node->expressionEyes.last().isEmpty());
        EXPECT_EQ(node->shownExpression, asked.isNull() ? QStringLiteral("Happy") : asked);
        EXPECT_EQ(node->drawnScaleCalls, 2);
    }

    // A character without expressions must pass through the update with no expression added and
    // none shown.
    QFNSceneLayerModel speechless;
    speechless.setCharacterActive(true);
    RecordingLayerNode node;
    speechless.updateNodeProperties(&node, {});
    EXPECT_TRUE(node.expressions.isEmpty());
    EXPECT_TRUE(node.shownExpression.isNull());
}
