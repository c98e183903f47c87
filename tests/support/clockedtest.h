#pragma once

// The manual-clock fixture of the suites whose code waits: a manual clock and an empty
// main queue per test, so time is stepped by hand and nothing sleeps.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class ManualClockTest : public ::testing::Test {
protected:
    explicit ManualClockTest(double startTime = 100.0) : startTime_(startTime) {}
    void SetUp() override {
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(startTime_);
    }
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }
    // Steps time through the main queue (timers and posted work run at their own
    // times), then samples the animations and runs what that posted.
    void advance(double seconds) {
        foundation::MainQueue::main().advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }
    // Moves the clock at once, samples the animations and runs what became due.
    void step(double seconds) {
        clock->advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }
    static int drain() { return foundation::MainQueue::main().drain(); }

    std::shared_ptr<foundation::ManualClock> clock;

private:
    double startTime_;
};

} // namespace testsupport
