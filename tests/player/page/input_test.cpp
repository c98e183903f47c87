// Device input: parallax, rotation force and shakes from motion samples, and the
// recognizers that follow one input.

#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/ui/view.h>
#include <player/page/QFNInputManager.h>
#include <player/page/QFNInputRecognizer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using foundation::DeviceOrientation;

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    // The device profile is shared by the process, so it is saved before a test overrides it and
    // restored in TearDown. The scripted source is in place before motion updates start.
    void SetUp() override {
        previous = foundation::Device::current();
        source = std::make_shared<motion::ScriptedMotionSource>();
        manager.setMotionSource(source);
        manager.startDeviceMotionUpdates();
    }
    void TearDown() override { foundation::Device::overrideForTesting(previous); }
    // Overrides replace the whole profile, so a copy of the current one is changed in its
    // orientation only. The manager is then told to take the new orientation.
    void orient(DeviceOrientation o) {
        auto p = foundation::Device::current();
        p.orientation = o;
        foundation::Device::overrideForTesting(p);
        manager.updateDeviceOrientation();
    }
    // Pushes one complete sample. Tests that look at gravity alone leave the acceleration at zero
    // and the time at 0.
    void sample(motion::Vector gravity, motion::Vector user = {}, double time = 0) {
        motion::DeviceMotion m;
        m.gravity = gravity;
        m.userAcceleration = user;
        m.timestamp = time;
        source->push(m);
    }
    foundation::DeviceProfile previous;
    std::shared_ptr<motion::ScriptedMotionSource> source;
    QFNInputManager manager;
};

} // namespace

TEST_F(InputManagerTest, ParallaxFollowsGravityTurnedForTheReadersGripAndClamped) {
    struct Case {
        DeviceOrientation orientation;
        motion::Vector gravity;
        foundation::Vector3 raw, parallax;
    };
    // In portrait the parallax is twice the raw angle, held to 1: 0.3 gives 0.6, and 0.6 would
    // give 1.2 but gives 1. Upside down turns the sign. In landscape the lean with gravity x at
    // -0.535 is the rest position with parallax 0, while gravity x at 0 reads 1.
    const Case cases[] = {
        {DeviceOrientation::LandscapeLeft, {0, 0, -1}, {0, 0, 0}, {0, 1, 0}},
        {DeviceOrientation::LandscapeLeft, {-0.5350779, 0, -0.8448027}, {0, -0.5350779f, 0}, {0, 0, 0}},
        {DeviceOrientation::Portrait, {0.3, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}},
        {DeviceOrientation::Portrait, {0.6, 0, 0}, {0.6f, 0, 0}, {1, 0, 0}},
        {DeviceOrientation::PortraitUpsideDown, {0.3, 0, 0}, {-0.3f, 0, 0}, {-0.6f, 0, 0}},
    };
    for (const Case& c : cases) {
        // The orientation is set before the sample is pushed, so each row is read under its own
        // grip and not the previous row's.
        orient(c.orientation);
        sample(c.gravity);
        const auto raw = manager.rawParallaxAngle();
        const auto p = manager.parallaxAngle();
        EXPECT_NEAR(raw.x, c.raw.x, 1e-6);
        EXPECT_NEAR(raw.y, c.raw.y, 1e-6);
        EXPECT_NEAR(p.x, c.parallax.x, 1e-6);
        EXPECT_NEAR(p.y, c.parallax.y, 1e-6) << "gravity z " << c.gravity.z;
    }
}

TEST_F(InputManagerTest, NoMotionGivesZerosAndNoShake) {
    manager.stopDeviceMotionUpdates();
    // Gravity and acceleration are both far from zero, so a sample taken in after the stop would
    // show in the results below.
    sample({0.5, 0.5, 0}, {3, 0, 0}, 1);
    EXPECT_EQ(manager.parallaxAngle(), (foundation::Vector3{0, 0, 0}));
    EXPECT_EQ(manager.rotationForce(), (foundation::Vector3{0, 0, 0}));
    EXPECT_EQ(manager.shakeState(), 0u);
}

TEST_F(InputManagerTest, ShakeStatesByTheChangeOfUserAcceleration) {
    // The first sample has nothing to be compared with and serves as the base for the differences
    // that follow.
    sample({0, 0, -1}, {0, 0, 0}, 1);
    EXPECT_EQ(manager.shakeState(), 0u);
    const struct {
        double delta;
        unsigned state;
    } cases[] = {{0.4, 0}, {0.8, 1}, {1.5, 2}};
    double t = 1, x = 0;
    for (auto& c : cases) {
        // The deltas add up, so the samples read 0.4, 1.2 and 2.7. The last differs from the one
        // before by 1.5, and that difference decides the state, not the acceleration itself.
        x += c.delta;
        sample({0, 0, -1}, {x, 0, 0}, ++t);
        EXPECT_EQ(manager.shakeState(), c.state) << "delta " << c.delta;
        // Reading does not use the sample up: the difference is taken between samples, not between
        // reads, or the second answer would be 0.
        EXPECT_EQ(manager.shakeState(), c.state) << "the same sample answers the same";
    }
}

TEST_F(InputManagerTest, RotationForceFromGravityAndOrientation) {
    orient(DeviceOrientation::Portrait);
    sample({0, -1, 0});
    const auto f = manager.rotationForce();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.y, -std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(f.z, 0);
    // Turning the y axis by a quarter turn reads gravity z instead.
    sample({0, 0, -1});
    // Gravity along z gives the result +pi/2 here, where gravity along y without an offset gave
    // -pi/2.
    const auto turned = manager.rotationForceWithYRotationOffset(std::numbers::pi / 2);
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, std::numbers::pi / 2, 1e-6);
}

TEST_F(InputManagerTest, OrientationFactorsFollowTheTableAndUnknownKeepsThem) {
    orient(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(manager.parallaxOrientationFactor(), -1);
    EXPECT_EQ(manager.tiltOrientationFactors(), (foundation::Vector3{1, 1, 0}));
    orient(DeviceOrientation::Unknown);
    // An unknown orientation leaves the landscape factor of -1 in place, so a device that cannot
    // tell its orientation does not flip the picture.
    EXPECT_EQ(manager.parallaxOrientationFactor(), -1);
    EXPECT_EQ(manager.cursorPositionInView(nullptr), QPointF());
}

namespace {
// Both points are kept in window coordinates and converted when asked, so a view that moves
// changes the answer, as it does for real touches.
struct ScriptedInput : QFNScreenInputting {
    QPointF location, previous;
    double time = 0;
    QPointF locationInView(const ui::View* v) const override {
        return v ? v->convertPointFromView(location, nullptr) : location;
    }
    QPointF previousLocationInView(const ui::View* v) const override {
        return v ? v->convertPointFromView(previous, nullptr) : previous;
    }
    double timestamp() const override { return time; }
};
} // namespace

TEST(InputRecognizer, TranslationFromTheCreationLocationAndVelocitySinceTheLastUpdate) {
    auto input = std::make_shared<ScriptedInput>();
    input->location = QPointF(100, 100);
    input->time = 10;
    QFNInputRecognizer recognizer(input, nullptr);
    // The recognizer has taken the start location at its creation; later changes to the input do
    // not alter it.
    EXPECT_EQ(recognizer.initialTouchLocation(), QPointF(100, 100));
    auto view = ui::View::make(QRectF(50, 50, 200, 200));
    input->previous = input->location;
    input->location = QPointF(130, 90);
    input->time = 10.5;
    view->setCenter(view->center() + QPointF(20, 0)); // the view moved meanwhile
    // Start and current point are both converted with the view as it stands now, so its shift of
    // 20 cancels out: 130 - 100 = 30. A start kept in the view's old coordinates, 50, against
    // today's 60 would give 10.
    EXPECT_EQ(recognizer.translationInView(view.get()), QPointF(30, -10));
    EXPECT_NEAR(recognizer.velocityInView(nullptr).x(), 30 / 10.5, 1e-9) << "before any update: the whole time stamp";
    // Marks time 10.5 as the last update. The next velocity is then 10 points over 0.5 seconds,
    // which is 20 points per second.
    recognizer.touchDidUpdate();
    input->previous = input->location;
    input->location = QPointF(140, 90);
    input->time = 11;
    EXPECT_EQ(recognizer.velocityInView(view.get()), QPointF(20, 0));
    recognizer.touchDidUpdate();
    // The update above was made at the input's present time, so the interval is 0 and the division
    // is avoided.
    EXPECT_EQ(recognizer.velocityInView(nullptr), QPointF()) << "a zero interval gives no speed";
    // This drops the last strong reference. The recognizer does not keep its input alive and must
    // answer without it.
    input.reset();
    EXPECT_EQ(recognizer.locationInView(nullptr), QPointF()) << "a gone input reads as zero";
}
