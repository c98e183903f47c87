/*
 * Drives a horizontally scrolling view with timed touches and checks where its content comes to
 * rest and which delegate calls it makes. The view is 100 wide over content 500 wide, so the
 * offset at rest lies between 0 and 400 and a page is 100. Touches enter through the window while
 * drag() moves the clock between them; the speed at the lift decides whether the content stops or
 * runs on. After that, advance() lets the movement play out, and a delegate shared with the
 * fixture holds the record that the tests compare.
 */
#include "uitest.h"

#include <platform/ui/scrollview.h>

using namespace ui;
using uitest::UITest;

namespace {
// Scroll reports are counted apart from the other events because their number depends on how many
// steps a movement takes; the remaining events can then be compared as an exact list.
struct Log : ScrollViewDelegate {
    std::vector<std::string> events;
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView&, bool d) override { events.push_back(d ? "end+decelerate" : "end"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("stopped"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("animated"); }
};
} // namespace

class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        scroll = std::make_shared<ScrollView>(QRectF(0, 0, 100, 100));
        scroll->setContentSize(QSizeF(500, 100));
        scroll->setDelegate(log);
        window->rootView()->addSubview(scroll);
    }
    // A drag by dx over the given seconds in five moves, then lifted (after holding still, when slow).
    void drag(double dx, double seconds) {
        // The moves are evenly spaced in place and time: drag(-60, 0.05) makes steps of 12 points
        // every 0.01 s, or 1200 points per second. A negative dx pulls the content left and so
        // raises the offset.
        window->touchBegan(1, QPointF(50, 50));
        for (int i = 1; i <= 5; ++i) {
            clock->advance(seconds / 5);
            window->touchMoved(1, QPointF(50 + dx * i / 5, 50));
        }
        // Time passes here without a move, so the speed of the drag has died away by the lift.
        if (seconds >= 1) clock->advance(0.2);
        window->touchEnded(1, QPointF(50 + dx, 50));
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(ScrollTest, ADragMovesTheContentAndAFlickDeceleratesToRestInsideIt) {
    drag(-40, 2.0); // slow: no speed left
    EXPECT_EQ(scroll->contentOffset(), QPointF(40, 0));
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "end"}));
    log->events.clear();
    drag(-60, 0.05); // fast
    EXPECT_TRUE(scroll->isDecelerating());
    const double before = scroll->contentOffset().x();
    advance(0.1);
    EXPECT_GT(scroll->contentOffset().x(), before) << "keeps moving after the lift";
    advance(5.0);
    EXPECT_FALSE(scroll->isDecelerating());
    // The second drag takes the offset from 40 to 100 and the remaining speed carries it on; 400
    // is the content width less the view width.
    EXPECT_EQ(scroll->contentOffset(), QPointF(400, 0)) << "comes to rest at the end of the content";
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "end+decelerate", "stopped"}));
}

TEST_F(ScrollTest, PagingSettlesOnAPageBoundary) {
    scroll->setPagingEnabled(true);
    drag(-30, 2.0); // slow and short: back to page 0
    advance(1.0);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    // An offset of 70 is past the middle of the first page, where the 30 before it was not. The
    // flick further down moves only 20, to 120, yet its speed takes it on to 200.
    drag(-70, 2.0); // slow but past half: page 1
    advance(1.0);
    EXPECT_EQ(scroll->contentOffset(), QPointF(100, 0));
    drag(-20, 0.05); // a flick: the next page
    advance(0.15);
    EXPECT_GT(scroll->contentOffset().x(), 120);
    EXPECT_LT(scroll->contentOffset().x(), 200) << "still settling";
    advance(1.0);
    EXPECT_EQ(scroll->contentOffset(), QPointF(200, 0));
    EXPECT_GT(log->scrolls, 10);
}

TEST_F(ScrollTest, AnimatedOffsetChangesEaseThereAndReport) {
    scroll->setContentOffset(QPointF(300, 0), true);
    // More than half of the way must be done after 0.15 s, and all of it after 0.45 s. Only the
    // animation's own event is logged, since no finger was involved.
    advance(0.15);
    EXPECT_GT(scroll->contentOffset().x(), 150) << "eases out";
    advance(0.3);
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 0));
    EXPECT_EQ(log->events, (std::vector<std::string>{"animated"}));
}

TEST_F(ScrollTest, WithoutBouncesADragStopsAtTheEdgeWhileTheFingerIsDown) {
    for (const bool bounces : {false, true}) {
        SCOPED_TRACE(bounces);
        scroll->setBounces(bounces);
        // Both rounds start from the leading edge. The finger then moves right by 40 in all, which
        // asks for a negative offset.
        scroll->setContentOffset(QPointF(0, 0));
        window->touchBegan(1, QPointF(50, 50));
        for (int i = 1; i <= 5; ++i) {
            clock->advance(0.1);
            window->touchMoved(1, QPointF(50 + 8 * i, 50));
        }
        if (bounces)
            EXPECT_LT(scroll->contentOffset().x(), 0) << "past the leading edge";
        else
            EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
        window->touchEnded(1, QPointF(90, 50));
        advance(3.0);
        EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0)) << "comes back inside";
    }
}
