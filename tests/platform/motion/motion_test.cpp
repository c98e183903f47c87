/*
 * Drives two motion sources by hand, one fed with gravity samples and one steered by pointer, keys
 * and a shake, and checks the motion they report. Neither test reads from it before updates are
 * started, except to show that there is none.
 */
#include <platform/foundation/clock.h>
#include <platform/motion/motion.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace motion;

TEST(Motion, SamplesShowOnlyWhileUpdatesRun) {
    ScriptedMotionSource source;
    // Pushed before the start, this sample is kept but hidden, and it is the current one as soon
    // as updates run.
    source.pushGravity({0, -1, 0});
    EXPECT_FALSE(source.deviceMotion()) << "not started";
    source.startDeviceMotionUpdates();
    ASSERT_TRUE(source.deviceMotion());
    EXPECT_EQ(source.deviceMotion()->gravity, (Vector{0, -1, 0}));
    source.pushGravity({0.5, 0, -0.5});
    EXPECT_EQ(source.deviceMotion()->gravity, (Vector{0.5, 0, -0.5})) << "the latest sample is current";
    source.stopDeviceMotionUpdates();
    EXPECT_FALSE(source.deviceMotion());
}

TEST(Motion, SimulatedTiltFollowsThePointerAndKeys) {
    auto clock = foundation::useManualClock(5.0);
    SimulatedMotionSource source;
    source.startDeviceMotionUpdates();
    source.pointerMoved(QPointF(50, 50), QSizeF(100, 100));
    auto m = *source.deviceMotion();
    EXPECT_NEAR(m.gravity.x, -0.5350779, 1e-4);
    EXPECT_NEAR(m.gravity.y, 0, 1e-12);
    EXPECT_NEAR(m.gravity.z, -0.8448027, 1e-4) << "centre: held at the usual reading angle";
    clock->advance(1);
    source.pointerMoved(QPointF(100, 50), QSizeF(100, 100));
    m = *source.deviceMotion();
    EXPECT_NEAR(m.gravity.y, -std::sin(source.maxTilt), 1e-12) << "the right edge tilts along the screen's x";
    // The clock started at 5 and moved by 1: samples take their time from it.
    EXPECT_EQ(m.timestamp, 6.0);
    const double len = std::sqrt(m.gravity.x * m.gravity.x + m.gravity.y * m.gravity.y + m.gravity.z * m.gravity.z);
    EXPECT_NEAR(len, 1, 1e-12) << "gravity stays one g";
    // Far more presses than needed, so the tilt runs into its limit.
    for (int i = 0; i < 100; ++i) source.keyPressed(SimulatedMotionSource::Key::Right);
    EXPECT_EQ(source.pitch(), source.maxTilt) << "keys stop at the largest tilt";
    source.shake();
    EXPECT_GT(std::abs(source.deviceMotion()->userAcceleration.x), 1.3);
    // The clock is shared by the whole process, so the manual one must not stay set for later
    // tests.
    foundation::setClock(nullptr);
}
