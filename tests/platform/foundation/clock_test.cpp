/*
 * Checks that copies of a manual clock share one time and that references to a replaced process
 * clock stay usable.
 */
#include <platform/foundation/clock.h>

#include <gtest/gtest.h>

using namespace foundation;

TEST(Clock, ManualClockSetsAndAdvancesAndSharesStateWithCopies) {
    ManualClock c(5.0);
    ManualClock copy = c;
    c.advance(0.25);
    EXPECT_DOUBLE_EQ(copy.now(), 5.25);
    copy.set(1.0);
    EXPECT_DOUBLE_EQ(c.now(), 1.0);
}

TEST(Clock, ProcessClockCanBeSwappedWithoutInvalidatingHeldReferences) {
    auto first = useManualClock(10.0);
    Clock& held = foundation::clock();
    EXPECT_DOUBLE_EQ(held.now(), 10.0);
    auto second = useManualClock(20.0);
    EXPECT_DOUBLE_EQ(foundation::clock().now(), 20.0);
    EXPECT_DOUBLE_EQ(held.now(), 10.0); // the old clock is still alive
    // The reference must survive even after the test drops its own handle.
    first.reset();
    EXPECT_DOUBLE_EQ(held.now(), 10.0);

    setClock(nullptr); // falls back to the system clock
    EXPECT_EQ(dynamic_cast<ManualClock*>(&foundation::clock()), nullptr);
    // Two reads may fall on the same tick, so equal times are accepted.
    const double a = foundation::clock().now();
    EXPECT_GE(foundation::clock().now(), a);
}
