// The recycling scroll view: finite and endless placement, recentring and fall-off.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/ui/window.h>
#include <player/overlay/QFNInfiniteScrollView.h>

#include <gtest/gtest.h>

#include "../clockedtest.h"

namespace {

class InfiniteScrollTest : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        window = std::make_unique<ui::Window>(QSizeF(1000, 300));
        stage = ui::View::make(QRectF(0, 0, 1000, 300));
        window->rootView()->addSubview(stage);
        scroll = std::make_shared<QFNInfiniteScrollView>(0u);
        // Pages are as wide as this frame, so one page is a step of 400 in the content offset.
        scroll->setFrame(QRectF(0, 0, 400, 300));
        stage->addSubview(scroll);
    }
    void TearDown() override {
        // The window and its views go first, while what the base class set up is still in place.
        window.reset();
        ClockedTest::TearDown();
    }
    std::vector<ui::ViewRef> addPages(int n) {
        std::vector<ui::ViewRef> pages;
        for (int i = 0; i < n; ++i) {
            pages.push_back(ui::View::make(QRectF(0, 0, 400, 300)));
            // The tag keeps the page's index, which lets pageAtCentre name a page wherever layout
            // has put it.
            pages.back()->setTag(i);
            scroll->appendView(pages.back());
        }
        // Every page starts with the same frame; the layout pass spreads them out, so it must run
        // before a test reads centres.
        scroll->layoutIfNeeded();
        return pages;
    }
    // The page whose centre is under the middle of the scroll view.
    int pageAtCentre() const {
        // One point of tolerance absorbs rounding; -1 means that no page is centred, for example
        // between two pages.
        for (auto& v : scroll->visibleViews())
            if (std::abs(v->center().x() - scroll->viewCenterCoordinate()) < 1) return v->tag();
        return -1;
    }
    std::unique_ptr<ui::Window> window;
    ui::ViewRef stage;
    std::shared_ptr<QFNInfiniteScrollView> scroll;
};

} // namespace

TEST_F(InfiniteScrollTest, CentredInItsSuperviewAndFiniteWithFewPages) {
    // The frame set in SetUp has its centre at (200, 150); the view has moved itself to the middle
    // of the 1000 x 300 stage.
    EXPECT_EQ(scroll->center(), QPointF(500, 150));
    EXPECT_EQ(scroll->minimumInfiniteScrollingViewCount(), 4);
    auto pages = addPages(3);
    EXPECT_FALSE(scroll->isInfiniteScrolling());
    EXPECT_EQ(scroll->contentSize(), QSizeF(1200, 0));
    EXPECT_EQ(scroll->viewContentOffsetCenterCoordinate(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[size_t(i)]->center(), QPointF(200 + 400 * i, 150));
    EXPECT_EQ(pages[0]->transform(), QTransform::fromScale(1, 1)) << "at the centre";
    EXPECT_EQ(pages[2]->transform(), QTransform::fromScale(0.8, 0.8)) << "R or more away";
    // The scale falls linearly from 1 to 0.8 over R = 500 points. This page is 400 away, giving 1
    // - 0.2 * 400 / 500 = 0.84; the last one is 800 away and stays at the 0.8 floor.
    EXPECT_NEAR(pages[1]->transform().m11(), 1 - 0.2 * 400 / 500, 1e-12);
}

TEST_F(InfiniteScrollTest, EndlessWithEnoughPagesPlacesOnlyTheVisibleSpan) {
    addPages(4);
    EXPECT_TRUE(scroll->isInfiniteScrolling());
    EXPECT_EQ(scroll->contentSize(), QSizeF(2000, 0)) << "an odd number of pages' worth";
    // Four pages give five pages' worth of content, 5 * 400 = 2000. An odd number leaves one page
    // exactly in the middle, at offset (2000 - 400) / 2 = 800.
    EXPECT_EQ(scroll->viewContentOffsetCenterCoordinate(), 800);
    for (auto& v : scroll->visibleViews()) {
        // 200 is half a page, so these two checks ask that each placed page overlaps the visible
        // span.
        EXPECT_LE(v->center().x() - 200, scroll->viewVisibleTrailingEdge());
        EXPECT_GE(v->center().x() + 200, scroll->viewVisibleLeadingEdge());
        EXPECT_EQ(v->superview(), scroll.get());
    }
}

TEST_F(InfiniteScrollTest, RecentringJumpsWithoutAVisibleChangeAndRecyclesPages) {
    auto pages = addPages(5);
    scroll->setContentOffset(QPointF(800, 0));
    scroll->layoutIfNeeded();
    const int before = pageAtCentre();
    // The sums below need a real index; -1 would make them meaningless.
    ASSERT_GE(before, 0);
    // Paging backwards twice settles on 0: far enough from the middle to recentre.
    scroll->setContentOffset(QPointF(400, 0));
    scroll->layoutIfNeeded();
    const int oneBack = pageAtCentre();
    scroll->setContentOffset(QPointF(0, 0));
    // The jump happens inside setContentOffset, before the next layout pass.
    EXPECT_EQ(scroll->contentOffset(), QPointF(800, 0)) << "back at the middle";
    scroll->layoutIfNeeded();
    const int twoBack = pageAtCentre();
    // Adding 3 modulo 5 is two steps back without going negative: from page 0 it gives page 3, and
    // one step back gives page 4.
    EXPECT_EQ(twoBack, (before + 3) % 5);
    EXPECT_EQ(oneBack, (before + 4) % 5);
    EXPECT_LE(scroll->subviews().size(), 5u) << "pages are reused, never more than there are";
    // Mid-drag offsets are left alone.
    scroll->setContentOffset(QPointF(123, 0));
    // 123 lies between two pages and stays as set, although it is 677 away from the middle.
    EXPECT_EQ(scroll->contentOffset(), QPointF(123, 0));
}

TEST_F(InfiniteScrollTest, ScrollToViewPagesUntilItShows) {
    auto pages = addPages(3);
    scroll->scrollToView(pages[2]);
    // Three pages scroll finitely, so the third sits at 2 * 400 = 800.
    EXPECT_EQ(scroll->contentOffset(), QPointF(800, 0));
    scroll->scrollToView(pages[0]);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    scroll->scrollToView(ui::View::make()); // not a page: nothing
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

TEST_F(InfiniteScrollTest, ResizingViewFillsItsSuperviewWhenEnteringAWindow) {
    auto holder = ui::View::make(QRectF(10, 10, 300, 200));
    auto resizing = std::make_shared<_QFNResizingView>();
    holder->addSubview(resizing);
    EXPECT_EQ(resizing->frame(), QRectF()) << "no window yet";
    stage->addSubview(holder);
    // The frame is in the holder's coordinates, so it starts at (0, 0) and not at the holder's own
    // (10, 10).
    EXPECT_EQ(resizing->frame(), QRectF(0, 0, 300, 200));
    EXPECT_FALSE(resizing->isUserInteractionEnabled());
    // A frame unlike the holder's size, so that a resize on leaving the window would show.
    resizing->setFrame(QRectF(0, 0, 5, 5));
    holder->removeFromSuperview();
    EXPECT_EQ(resizing->frame(), QRectF(0, 0, 5, 5)) << "leaving the window changes nothing";
}
