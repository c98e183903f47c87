#pragma once

// A fixture for view code that waits: a manual clock and an empty main queue per
// test; advance() steps time, runs what came due and samples the animations.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>

#include <gtest/gtest.h>

#include <memory>

class ClockedTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(0);
    }
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }
    void advance(double seconds) {
        foundation::MainQueue::main().advance(seconds);
        animation::Animator::shared().sample();
    }
    std::shared_ptr<foundation::ManualClock> clock;
};
