// The remote's cursor: its idle fade, press state and shine.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <player/overlay/QFNCursor.h>

#include <gtest/gtest.h>

#include "../clockedtest.h"

namespace {

class CursorTest : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        // The middle of this view is (960, 540), the point from which the shine test offsets the
        // cursor.
        screen = ui::View::make(QRectF(0, 0, 1920, 1080));
        cursor = std::make_shared<QFNCursor>();
        cursor->setBounds(QRectF(0, 0, 60, 60));
        screen->addSubview(cursor);
    }
    void TearDown() override {
        cursor.reset();
        ClockedTest::TearDown();
    }
    ui::ViewRef screen;
    std::shared_ptr<QFNCursor> cursor;
};

} // namespace

TEST_F(CursorTest, ShowsOnMoveAndDimsAfterTheIdleDelay) {
    EXPECT_EQ(cursor->alpha(), 0);
    cursor->setCenter(QPointF(500, 500));
    EXPECT_EQ(cursor->presentationAlpha(), 1);
    advance(2.4);
    EXPECT_EQ(cursor->presentationAlpha(), 1);
    // 2.4 + 0.35 = 2.75 s since the move, so the fade began at 2.5 s.
    advance(0.35); // 0.25 s into the fade
    EXPECT_LT(cursor->presentationAlpha(), 1);
    EXPECT_GT(cursor->presentationAlpha(), 0.7);
    advance(0.5);
    EXPECT_DOUBLE_EQ(cursor->presentationAlpha(), 0.7);
    EXPECT_FALSE(cursor->wasRecentlyActive());
}

TEST_F(CursorTest, AMoveRestartsTheDelayAndAPressStopsIt) {
    cursor->setCenter(QPointF(500, 500));
    advance(2.0);
    cursor->setCenter(QPointF(510, 500));
    // Without the restart the fade would have begun 2.5 s after the first move and would already
    // show here.
    advance(2.0);
    EXPECT_EQ(cursor->presentationAlpha(), 1) << "4 s after the first move, 2 s after the last";
    advance(1.2);
    EXPECT_DOUBLE_EQ(cursor->presentationAlpha(), 0.7);

    cursor->setState(1);
    EXPECT_EQ(cursor->presentationAlpha(), 1);
    advance(10);
    EXPECT_EQ(cursor->presentationAlpha(), 1) << "never fades while pressed";
    cursor->setState(0);
    // The fade starts after 2.5 s, so it has to be finished within another 0.6 s.
    advance(3.1);
    EXPECT_DOUBLE_EQ(cursor->presentationAlpha(), 0.7) << "the release starts the delay";
}

TEST_F(CursorTest, PressRecordsPlaceAndTime) {
    EXPECT_EQ(cursor->timestamp(), 0) << "never pressed";
    cursor->setCenter(QPointF(100, 100));
    cursor->setState(1);
    advance(0.5);
    // Half a second after the press this reads 0.5, so it tells the time since the press.
    EXPECT_DOUBLE_EQ(cursor->timestamp(), 0.5);
    cursor->setCenter(QPointF(200, 100));
    EXPECT_EQ(cursor->originalLocationInView(nullptr), QPointF(100, 100)) << "while pressed: the press";
    EXPECT_EQ(cursor->previousLocationInView(nullptr), QPointF(100, 100));
    cursor->setState(0);
    // Once released, the original location follows the cursor again instead of the press.
    EXPECT_EQ(cursor->originalLocationInView(nullptr), QPointF(200, 100));
    auto inner = ui::View::make(QRectF(50, 50, 10, 10));
    screen->addSubview(inner);
    // The result is in the other view's coordinates: (200, 100) less its origin (50, 50).
    EXPECT_EQ(cursor->locationInView(inner.get()), QPointF(150, 50));
}

TEST_F(CursorTest, ShineMovesAgainstThePlaceOnScreen) {
    cursor->setCenter(QPointF(960 + 100, 540));
    // The cursor is 100 of 960 points right of the middle, so the shine shifts left by the same
    // share of the 30-point half-width: 30 - 30 * 100 / 960 = 26.875. Vertically the cursor is at
    // the middle, so y stays 30.
    EXPECT_DOUBLE_EQ(cursor->shine()->center().x(), 26.875);
    EXPECT_DOUBLE_EQ(cursor->shine()->center().y(), 30);
}

TEST_F(CursorTest, TypesChangeTheGlobeOnce) {
    cursor->setCursorType(1);
    EXPECT_TRUE(cursor->refraction()->isHidden());
    cursor->setCursorType(2);
    EXPECT_TRUE(cursor->globe()->image().isNull());
    // It is still hidden from type 1; type 2 only clears the globe's image, and it takes type 0 to
    // bring the refraction back.
    EXPECT_TRUE(cursor->refraction()->isHidden()) << "other types leave the refraction";
    cursor->setCursorType(0);
    EXPECT_FALSE(cursor->refraction()->isHidden());
    EXPECT_EQ(cursor->cursorType(), 0u);
}
