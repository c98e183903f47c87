#pragma once

// Helpers of the view tests: a manual clock and an empty main queue per test, and
// touches sent through a window.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/ui/window.h>

#include <gtest/gtest.h>

#include <tests/support/clockedtest.h>

#include <memory>

namespace uitest {

class UITest : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window = std::make_unique<ui::Window>(QSizeF(400, 300));
    }
    void TearDown() override {
        window.reset();
        ManualClockTest::TearDown();
    }
    void tap(const QPointF& p) {
        window->touchBegan(1, p);
        window->touchEnded(1, p);
    }
    std::unique_ptr<ui::Window> window;
};

inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace uitest
