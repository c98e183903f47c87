/*
 * These tests pin down how a layer node moves from frame to frame and how it answers touches. Most
 * build small nodes or trees, set depth, velocity, inertia or a drag, advance time and compare the
 * node or its material with numbers worked out by hand. A frame is run on the root and reaches the
 * children from there, so magnitudes and rotation forces are checked further down the tree than
 * they were set. The drag tests use a stepped clock instead, because a drag takes effect as the
 * clock advances. Setters come before the frame that is to use them, since results such as bounds
 * and depths are stored on the material during the update.
 */
#include "node_test_support.h"

#include <platform/foundation/device.h>
#include <library/runtime/QFNNode.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const foundation::Vector3 kNoForce{0, 0, 0};

// The image is filled with an opaque colour so that the touch tests find a shown pixel anywhere
// inside it. The plane is centred on the node's origin, so the default size covers x from -50 to
// 50 and y from -25 to 25.
QFNNodeRef imageNode(int w = 100, int h = 50) {
    auto node = QFNNode::node();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image));
    return node;
}

// The default angle is not zero, so a test can tell a node that took the angle from one that
// ignored it. Tests of rotation pass a zero angle and their own force.
void frame(const QFNNodeRef& node, double dt = 1.0 / 60, foundation::Vector3 angle = {0.1f, 0.2f, 0},
           foundation::Vector3 force = kNoForce) {
    node->updateWithInterval(dt, angle, force);
}

} // namespace

TEST(LayerNodeMotion, PointMagnitudesAddUpDownTheTree) {
    auto parent = imageNode();
    auto child = imageNode();
    auto grandchild = imageNode();
    parent->addChildNode(child);
    child->addChildNode(grandchild);
    // Magnitudes add up on the way down: 2 at the parent, 2 + 3 = 5 at the child, and 5 at the
    // grandchild, which has no depth of its own. The other two components are not inherited, so
    // the child's 0.25 does not reach the grandchild.
    parent->setPointDepth(QFNParallaxDepthMake(0, 0, 2));
    child->setPointDepth(QFNParallaxDepthMake(0.25, 0, 3));
    frame(parent);
    EXPECT_EQ(parent->layerMaterial()->pointDepth(), QFNParallaxDepthMake(0, 0, 2));
    EXPECT_EQ(child->layerMaterial()->pointDepth(), QFNParallaxDepthMake(0.25, 0, 5));
    EXPECT_EQ(grandchild->layerMaterial()->pointDepth(), QFNParallaxDepthMake(0, 0, 5));
    EXPECT_EQ(grandchild->layerMaterial()->pointMagnitude(), 5.0f);
    EXPECT_FALSE(grandchild->needsParallaxUpdate());
    // An inactive line depth stays inactive under a parent with a point depth.
    EXPECT_EQ(child->layerMaterial()->lineDepth(), QFNParallaxDepthInactive);
    // A line depth is raised by the inherited magnitude.
    child->setLineDepth(QFNParallaxDepthMake(0.25, 0.5, 1));
    frame(parent);
    // The line depth starts from what the child inherits, not from the child's own point
    // magnitude: 1 + 2 = 3. Adding the child's total of 5 would give 6.
    EXPECT_EQ(child->layerMaterial()->lineDepth(), QFNParallaxDepthMake(0.25, 0.5, 3));
    EXPECT_EQ(child->layerMaterial()->parallaxAngle(), (foundation::Vector3{0.1f, 0.2f, 0}));
}

TEST(LayerNodeMotion, ANodeWithoutDepthKeepsItsAngleButGetsItsBoundsAndADepth) {
    auto node = imageNode();
    EXPECT_TRUE(node->needsParallaxUpdate());
    frame(node);
    // The frame passed (0.1, 0.2, 0), yet the material's angle stays zero because this node has no
    // active depth. The point depth is still changed from inactive to a zero depth.
    EXPECT_EQ(node->layerMaterial()->parallaxAngle(), (foundation::Vector3{0, 0, 0}));
    EXPECT_EQ(node->layerMaterial()->pointDepth(), QFNParallaxDepthMake(0, 0, 0));
    EXPECT_EQ(node->layerMaterial()->boundingSize(), QPointF(100, 50));
    // The bounding size on the material includes the node's scale, 100 * 2 = 200, and is read
    // after another frame because the update is what writes it.
    node->setScale({2, 1, 1});
    frame(node);
    EXPECT_EQ(node->layerMaterial()->boundingSize(), QPointF(200, 50));
}

// Velocity is updated first and the position then moves by the new velocity. With dt = 0.1 and a
// drag factor of 0.5, a speed of 10 becomes 10 * (1 - 0.5 * 0.1) = 9.5 and the node moves 0.95.
// The speed limit shortens the vector and keeps its direction: (6, 8) has length 10 and becomes
// (3, 4) under a limit of 5. Motion stays in the plane, so a velocity of 7 in z is dropped and the
// z position is kept.
TEST(LayerNodeMotion, DriftWithFrictionAndSpeedLimit) {
    struct Case {
        const char* what;
        foundation::Vector3 velocity, acceleration;
        double dragFactor, speedLimit;
        foundation::Vector3 velocityAfter;
        float moved; // in x
    } cases[] = {
        {"friction right", {10, 0, 0}, {0, 0, 0}, 0.5, kInf, {9.5f, 0, 0}, 0.95f},
        {"friction left", {-10, 0, 0}, {0, 0, 0}, 0.5, kInf, {-9.5f, 0, 0}, -0.95f},
        {"under the limit", {3, 4, 0}, {0, 0, 0}, 0, 5, {3, 4, 0}, 0.3f},
        {"over the limit", {6, 8, 0}, {0, 0, 0}, 0, 5, {3, 4, 0}, 0.3f},
        {"acceleration", {0, 0, 7}, {20, 0, 0}, 0, kInf, {2, 0, 0}, 0.2f},
        {"friction stops a slow drift", {0.5f, 0, 0}, {0, 0, 0}, 1, kInf, {0.45f, 0, 0}, 0.045f},
    };
    for (const Case& c : cases) {
        auto node = imageNode();
        node->setPosition({1, 2, 3});
        node->setVelocity(c.velocity);
        node->setAcceleration(c.acceleration);
        node->setDragFactor(c.dragFactor);
        node->setSpeedLimit(c.speedLimit);
        frame(node, 0.1);
        EXPECT_NEAR(node->velocity().x, c.velocityAfter.x, 1e-5) << c.what;
        EXPECT_NEAR(node->velocity().y, c.velocityAfter.y, 1e-5) << c.what;
        EXPECT_EQ(node->velocity().z, 0) << c.what;
        EXPECT_NEAR(node->position().x, 1 + c.moved, 1e-5) << c.what;
        EXPECT_EQ(node->position().z, 3) << c.what;
    }
    // The factor is held in [0, 1].
    auto node = QFNNode::node();
    // Values outside the range are clamped on the way in, and a NaN is stored as 1, so the stored
    // factor stays a number that can be multiplied into a velocity.
    for (auto [given, stored] : {std::pair{3.0, 1.0}, {-1.0, 0.0}, {0.25, 0.25}, {std::nan(""), 1.0}}) {
        node->setDragFactor(given);
        EXPECT_EQ(node->dragFactor(), stored) << given;
    }
}

// The force is polar: x is its strength and y its direction in radians. A force of (1, 0, 0)
// therefore pulls the node from 0.5 towards angle 0, and the damping takes the swing away over
// 1800 frames, or 30 seconds.
TEST(LayerNodeMotion, PendulumSwingsTowardsTheForceAndSettles) {
    auto node = imageNode();
    node->setMomentOfInertia(1);
    node->setDampingCoefficient(0.5);
    // A new node's override is (0, 0, 0), a zero force; the layer bridge switches it off.
    node->setRotationForceOverride(QFNRotationForceInactive);
    node->setAngle(0.5);
    double largest = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        frame(node, 1.0 / 60, {0, 0, 0}, {1, 0, 0});
        // The first frame is left out because the angle may still be at its starting value there,
        // and the check below wants every later swing to stay strictly under 0.5.
        if (i > 0) largest = std::max(largest, std::abs(node->angle()));
    }
    EXPECT_LT(largest, 0.5);
    EXPECT_NEAR(node->angle(), 0, 1e-3);
    EXPECT_NEAR(node->angularVelocity(), 0, 1e-3);
    EXPECT_NEAR(node->rotation().w, node->angle(), 1e-6);
    EXPECT_EQ(node->rotation().z, 1);
}

// One step takes the angle from 0.19 to 0.19 + 2 * 0.01 = 0.21, just past the maximum of 0.2. Cap
// puts it back on the limit and stops it, reflect puts it on the limit and reverses the velocity,
// and with no behaviour the limits have no effect.
TEST(LayerNodeMotion, AngleLimitsCapOrReflect) {
    struct Case {
        uint64_t behavior;
        double angleAfter, velocityAfter;
    } cases[] = {{QFNAngleLimitExceedingBehaviorCap, 0.2, 0},
                 {QFNAngleLimitExceedingBehaviorReflect, 0.2, -2},
                 {QFNAngleLimitExceedingBehaviorNone, 0.21, 2}};
    for (const Case& c : cases) {
        auto node = imageNode();
        node->setMomentOfInertia(1);
        node->setMinimumAngle(-0.2);
        node->setMaximumAngle(0.2);
        node->setAngleLimitExceedingBehavior(c.behavior);
        node->setAngle(0.19);
        node->setAngularVelocity(2);
        frame(node, 0.01, {0, 0, 0}, kNoForce);
        EXPECT_NEAR(node->angle(), c.angleAfter, 1e-9) << c.behavior;
        EXPECT_NEAR(node->angularVelocity(), c.velocityAfter, 1e-9) << c.behavior;
    }
}

TEST(LayerNodeMotion, RotationPhysicsNeedsInertiaAndWrapsAngles) {
    // No moment of inertia: no physics at all, whatever the force.
    auto still = imageNode();
    still->setAngle(0.3);
    frame(still, 0.1, {0, 0, 0}, {50, 1, 0});
    EXPECT_EQ(still->angle(), 0.3);
    // At rest with no force: the rotation is not rewritten.
    auto rest = imageNode();
    rest->setMomentOfInertia(1);
    // The turn is about the y axis, whereas the rotation physics writes a turn about z. If the
    // update wrote the rotation even at rest, this value would be lost.
    rest->setRotation({0, 1, 0, 0.7f});
    frame(rest, 0.1, {0, 0, 0}, kNoForce);
    EXPECT_EQ(rest->rotation().w, 0.7f);
    // Past pi wraps to about -pi; below -pi stays.
    auto spinning = imageNode();
    spinning->setMomentOfInertia(1);
    spinning->setAngle(3.1);
    spinning->setAngularVelocity(1);
    // The step gives 3.1 + 0.1 = 3.2, which is above pi, so a full turn is taken off and about
    // -3.083 remains. The wrap works in this direction only: the second half reaches -3.2 and
    // keeps it.
    frame(spinning, 0.1, {0, 0, 0}, kNoForce);
    EXPECT_NEAR(spinning->angle(), 3.2 - 2 * std::numbers::pi, 1e-9);
    spinning->setAngle(-3.1);
    spinning->setAngularVelocity(-1);
    frame(spinning, 0.1, {0, 0, 0}, kNoForce);
    EXPECT_NEAR(spinning->angle(), -3.2, 1e-9);
    // The default rotation adds to the visible turn.
    spinning->setDefaultRotation(0.5);
    EXPECT_NEAR(spinning->rotation().w, float(-3.2 + 0.5), 1e-6);
}

TEST(LayerNodeMotion, ForcesOverrideSupplementAndTurnIntoTheChildsFrame) {
    // The probe overrides the longer form of the update, the one a parent uses to pass the force
    // and the inherited magnitude to its children. It records both and then forwards them, so the
    // node still behaves normally. The magnitude starts at -1 so that a recorded 0 proves the call
    // arrived.
    struct Probe : QFNNode {
        foundation::Vector3 received{};
        double magnitude = -1;
        void updateWithInterval(double dt, const foundation::Vector3& a, const foundation::Vector3& force, double m,
                                double previous) override {
            received = force;
            magnitude = m;
            QFNNode::updateWithInterval(dt, a, force, m, previous);
        }
    };
    auto parent = imageNode();
    auto probe = std::make_shared<Probe>();
    parent->addChildNode(probe);
    // Without inertia the force passes on as given, turned by the parent's angle.
    parent->setAngle(0.25);
    frame(parent, 0.1, {0, 0, 0}, {2, 1, 7});
    EXPECT_FLOAT_EQ(probe->received.x, 2);
    EXPECT_FLOAT_EQ(probe->received.y, 0.75f);
    EXPECT_FLOAT_EQ(probe->received.z, 7);
    // With inertia, an override replaces the force and a supplement adds to it as polar vectors.
    parent->setMomentOfInertia(1e9);
    parent->setAngle(0);
    parent->setRotationForceOverride({3, 0, 0});
    parent->setRotationForceSupplement({4, float(std::numbers::pi / 2), 0});
    frame(parent, 0.1, {0, 0, 0}, {2, 1, 7});
    EXPECT_NEAR(probe->received.x, 5, 1e-5);
    EXPECT_NEAR(probe->received.y, std::atan2(4.0, 3.0) - parent->angle(), 1e-5);
    EXPECT_EQ(probe->received.z, 0);
    // The inactive override leaves the frame's force in place.
    parent->setRotationForceOverride(QFNRotationForceInactive);
    parent->setRotationForceSupplement({0, 0, 0});
    frame(parent, 0.1, {0, 0, 0}, {2, 1, 7});
    EXPECT_NEAR(probe->received.x, 2, 1e-6);
    EXPECT_EQ(probe->magnitude, 0);
}

TEST(LayerNodeMotion, OscillationIsMirroredIntoEveryNewMaterial) {
    // The values are set while the node has no texture yet, and the texture brings a new material.
    // They arrive there only if the node keeps them itself and copies them over.
    auto node = QFNNode::node();
    node->setAmplitude({30, -20, 5});
    node->setFrequency({0.25f, 0.5f, 0});
    node->setCycleOffset({0.1f, 0.2f, 0});
    node->setOpacity(0.4);
    node->updateTextureWithTexture(QFNTexture::textureWithImage(QImage(4, 4, QImage::Format_ARGB32)));
    const QFNMaterialRef m = node->layerMaterial();
    EXPECT_EQ(m->amplitude(), (foundation::Vector3{30, -20, 5}));
    EXPECT_EQ(m->frequency(), (foundation::Vector3{0.25f, 0.5f, 0}));
    EXPECT_EQ(m->cycleOffset(), (foundation::Vector3{0.1f, 0.2f, 0}));
    EXPECT_FLOAT_EQ(m->opacity(), 0.4f);
}

// ---------------------------------------------------------------------------
// Touch

TEST(LayerNodeTouch, PlainLayersAndGroupsAnswerWhereTheyShowPixels) {
    auto node = imageNode(100, 50);
    frame(node);
    EXPECT_TRUE(node->pixelIsShownAtPoint(QPointF(0, 0)));
    EXPECT_TRUE(node->pixelIsShownAtPoint(QPointF(49, 24)));
    EXPECT_FALSE(node->pixelIsShownAtPoint(QPointF(51, 0)));
    EXPECT_FALSE(node->pixelIsShownAtLocation({0, -26, 0}));
    // Reference points are fractions of the size measured from the centre, so 0.5 is the edge,
    // which still counts as inside, and 0.6 is beyond it.
    EXPECT_TRUE(node->pixelIsShownAtRef(QPointF(0.5, 0.5)));
    EXPECT_FALSE(node->pixelIsShownAtRef(QPointF(0.6, 0)));
    // A group without geometry asks its layer-node children at the converted point.
    auto group = QFNNode::node();
    EXPECT_FALSE(group->pixelIsShownAtPoint(QPointF(0, 0)));
    group->addChildNode(scene::Node::node());
    EXPECT_FALSE(group->pixelIsShownAtPoint(QPointF(0, 0)));
    group->addChildNode(node);
    // With the child at x = 200, the group's point 240 is the child's 40, inside its half width of
    // 50, while the group's 0 is the child's -200. The plain scene node added earlier is not a
    // layer node and contributes nothing.
    node->setPosition({200, 0, 0});
    frame(group);
    EXPECT_TRUE(group->pixelIsShownAtPoint(QPointF(240, 0)));
    EXPECT_FALSE(group->pixelIsShownAtPoint(QPointF(0, 0)));
}

// The point moves by magnitude times angle, minus in x and plus in y. The angle is first brought
// into the node's own frame. A scale of (2, 4) turns (0.1, 0.2) into (0.05, 0.05), and a quarter
// turn changes it to (0.2, -0.1), which gives 50 - 0.4 and 25 - 0.2.
TEST(LayerNodeTouch, ParallaxCorrectionTurnsAndScalesTheAngleIntoTheNode) {
    struct Case {
        const char* what;
        float turn;
        foundation::Vector3 scale;
        QPointF expected; // of the point (50, 25) after correction
    } cases[] = {
        {"plain", 0, {1, 1, 1}, {50 - 2 * 0.1, 25 + 2 * 0.2}},
        {"scaled", 0, {2, 4, 1}, {50 - 2 * 0.05, 25 + 2 * 0.05}},
        {"turned a quarter", float(std::numbers::pi / 2), {1, 1, 1}, {50 - 2 * 0.2, 25 - 2 * 0.1}},
    };
    for (const Case& c : cases) {
        auto node = imageNode(100, 50);
        node->setPointDepth(QFNParallaxDepthMake(0, 0, 2));
        node->setScale(c.scale);
        node->setRotation({0, 0, 1, c.turn});
        frame(node, 0.01, {0.1f, 0.2f, 0});
        const QPointF q = node->parallaxedPoint(QPointF(50, 25));
        EXPECT_NEAR(q.x(), c.expected.x(), 1e-5) << c.what;
        EXPECT_NEAR(q.y(), c.expected.y(), 1e-5) << c.what;
    }
}

TEST(LayerNodeTouch, DeferredHitNodesSpreadAndChain) {
    auto parent = QFNNode::node();
    auto a = QFNNode::node();
    auto b = QFNNode::node();
    auto bChild = QFNNode::node();
    auto aChild = QFNNode::node();
    a->setInteractable(true);
    parent->addChildNode(a);
    parent->addChildNode(b);
    a->addChildNode(aChild);
    b->addChildNode(bChild);
    auto target = QFNNode::node();
    // Setting the target on the parent hands it down to the descendants, but an interactable node
    // stops it for itself and its whole subtree. That is why both a and aChild have none.
    parent->setDeferredHitNode(target);
    EXPECT_EQ(b->deferredHitNode(), target);
    EXPECT_EQ(bChild->deferredHitNode(), target);
    EXPECT_EQ(a->deferredHitNode(), nullptr);
    EXPECT_EQ(aChild->deferredHitNode(), nullptr);
    // X -> Y -> Z answers Z; a chain that loops ends where it closes.
    auto x = QFNNode::node(), y = QFNNode::node(), z = QFNNode::node();
    x->setDeferredHitNode(y);
    y->setDeferredHitNode(z);
    EXPECT_EQ(x->deferredHitNode(), z);
    z->setDeferredHitNode(x);
    // Which node a closed loop ends on is left open here. The test asks only that the lookup
    // returns, and returns a node.
    EXPECT_TRUE(x->deferredHitNode());
    // Held weakly.
    auto w = QFNNode::node();
    {
        auto gone = QFNNode::node();
        w->setDeferredHitNode(gone);
    }
    EXPECT_EQ(w->deferredHitNode(), nullptr);
}

class LayerNodeDrag : public nodetest::ClockedTest {};

// Source 1 adds the touch's displacement to the position at the start: 40 + (110 - 100) = 50 and
// 60 + (90 - 100) = 50. Source 0 puts the node at the touch itself. The bounds clamp the result
// per axis, and a rectangle of height -50 from y = 50 covers 0 to 50, so a touch at 70 is held at
// 50. The z position is kept throughout.
TEST_F(LayerNodeDrag, FollowsTheTouchWithinItsBounds) {
    struct Case {
        const char* what;
        uint64_t source;
        QRectF bounds;
        foundation::Vector3 touch;
        QPointF expected;
    } cases[] = {
        {"displacement", 1, QFNDragBoundsUnset, {110, 90, 0}, {50, 50}},
        {"to the touch", 0, QFNDragBoundsUnset, {110, 90, 0}, {110, 90}},
        {"clamped", 0, QRectF(0, 0, 100, 50), {150, -10, 0}, {100, 0}},
        {"unbounded", 0, QFNDragBoundsUnset, {150, -10, 0}, {150, -10}},
        {"negative height counts down", 0, QRectF(0, 50, 100, -50), {-5, 70, 0}, {0, 50}},
    };
    for (const Case& c : cases) {
        auto node = imageNode();
        node->setPosition({40, 60, 7});
        node->setDragNode(node);
        node->setDragSource(c.source);
        node->setDragBoundingRect(c.bounds);
        node->beginDragAtPosition({100, 100, 0});
        EXPECT_EQ(node->lastDragBeginPosition(), (foundation::Vector3{40, 60, 7})) << c.what;
        node->updatedDragAtPosition(c.touch);
        // The position is read after the clock has advanced, since the drag update alone need not
        // have moved the node yet.
        step(0.02);
        EXPECT_FLOAT_EQ(node->position().x, float(c.expected.x())) << c.what;
        EXPECT_FLOAT_EQ(node->position().y, float(c.expected.y())) << c.what;
        EXPECT_EQ(node->position().z, 7) << c.what;
    }
    // Without a drag node nothing moves and the drag began at the origin.
    auto loose = imageNode();
    loose->setPosition({5, 5, 0});
    loose->beginDragAtPosition({1, 1, 0});
    loose->updatedDragAtPosition({9, 9, 0});
    EXPECT_EQ(loose->position().x, 5);
    EXPECT_EQ(loose->lastDragBeginPosition(), (foundation::Vector3{0, 0, 0}));
}

TEST(LayerNodeDragReturn, LastsByDistanceAndIdiom) {
    // The device profile is shared state, so the current one is kept here and put back after the
    // last row.
    const foundation::DeviceProfile saved = foundation::Device::current();
    struct Case {
        foundation::DeviceProfile profile;
        double seconds;
    } cases[] = {{foundation::DeviceProfile::phone(), 0.5},
                 {foundation::DeviceProfile::tablet(), 0.25},
                 {foundation::DeviceProfile::tv(), 0.125}};
    for (const Case& c : cases) {
        foundation::Device::overrideForTesting(c.profile);
        auto node = imageNode();
        node->setDragNode(node);
        // The way back from (300, 400) to the origin is 500 units long. The phone takes 0.5
        // seconds for it, which is 1000 units a second; the tablet is twice and the TV four times
        // as fast.
        node->setPosition({300, 400, 0});
        QFNAnimationRef back = node->dragReturnAnimationToLocation({0, 0, 0});
        ASSERT_TRUE(back);
        EXPECT_EQ(back->animationType(), QFNAnimationTypePosition);
        EXPECT_FALSE(back->additive());
        ASSERT_EQ(back->targets().size(), 1);
        EXPECT_EQ(back->targets().first().get(), node.get());
        const auto frames = back->sortedKeyframes().toList();
        ASSERT_EQ(frames.size(), 2);
        EXPECT_EQ(frames[0]->keyTime(), 0);
        EXPECT_NEAR(frames[1]->keyTime(), c.seconds, 1e-6);
    }
    foundation::Device::overrideForTesting(saved);
}
