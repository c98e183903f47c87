#include <platform/appkit/geometry.h>
#include <platform/appkit/view.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace appkit;

namespace {

class TestView : public View<QWidget> {
public:
    explicit TestView(QWidget* parent = nullptr, bool flipped = false) : View(parent), flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }
    void resizeSubviewsWithOldSize(const QSizeF& old) override {
        oldSizes.push_back(old);
        View::resizeSubviewsWithOldSize(old);
    }
    std::vector<QSizeF> oldSizes;

private:
    bool flipped_;
};

} // namespace

TEST(FrameMapping, FramesMapToQtGeometryByTheSuperviewsFlippedness) {
    struct Case {
        bool superFlipped;
        QRectF frame;
        QRect qt; // the resulting Qt geometry in a 200 x 100 superview
        QRectF readBack;
    } cases[] = {
        {false, {10, 20, 30, 40}, {10, 40, 30, 40}, {10, 20, 30, 40}},
        {true, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        // Origins round half away from zero.
        {false, {10.5, 20.5, 30, 40}, {11, 39, 30, 40}, {11, 21, 30, 40}},
        {true, {-10.5, 2.4, 30, 40}, {-11, 2, 30, 40}, {-11, 2, 30, 40}},
        {false, {0, 0, 200, 100}, {0, 0, 200, 100}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        TestView super(nullptr, c.superFlipped);
        super.resize(200, 100);
        TestView view(&super);
        setFrame(&view, c.frame);
        EXPECT_EQ(view.geometry(), c.qt) << c.frame.x() << "," << c.frame.y() << " flipped " << c.superFlipped;
        EXPECT_EQ(frame(&view), c.readBack);
    }
}

TEST(FrameMapping, NestedViewsConvertThroughEachLevel) {
    TestView window(nullptr, false);
    window.resize(400, 300);
    TestView flipped(&window, true);
    setFrame(&flipped, QRectF(50, 50, 200, 100)); // Qt y = 300 - 50 - 100 = 150
    TestView inner(&flipped, false);
    setFrame(&inner, QRectF(10, 10, 40, 20)); // flipped superview: Qt (10, 10)
    EXPECT_EQ(inner.mapTo(&window, QPoint(0, 0)), QPoint(60, 160));
    // The inner view's own origin (bottom left, unflipped) in window base coordinates:
    // Qt (60, 180) in the window, so y = 300 - 180 = 120.
    EXPECT_EQ(convertPoint(QPointF(0, 0), &inner, nullptr), QPointF(60, 120));
    // A point of the flipped view (y down) into the inner unflipped one.
    EXPECT_EQ(convertPoint(QPointF(15, 25), &flipped, &inner), QPointF(5, 5));
    EXPECT_EQ(convertRect(QRectF(0, 0, 40, 20), &inner, &flipped), QRectF(10, 10, 40, 20));
    // Plain Qt widgets count as flipped.
    QWidget plain;
    plain.resize(100, 100);
    TestView child(&plain);
    setFrame(&child, QRectF(5, 6, 10, 10));
    EXPECT_EQ(child.geometry(), QRect(5, 6, 10, 10));
}

TEST(FrameMapping, ResizeHooksGetTheOldSizeAndUnflippedChildrenKeepTheirFrames) {
    TestView super(nullptr, false);
    setFrame(&super, QRectF(0, 0, 200, 100));
    super.oldSizes.clear();
    TestView pinned(&super);
    setFrame(&pinned, QRectF(10, 10, 20, 20));
    TestView stretched(&super);
    setFrame(&stretched, QRectF(10, 40, 100, 20));
    stretched.setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    setFrame(&super, QRectF(0, 0, 300, 150));
    ASSERT_EQ(super.oldSizes.size(), 1u);
    EXPECT_EQ(super.oldSizes[0], QSizeF(200, 100));
    // No mask: the frame stays, measured from the bottom, so Qt's y moves down.
    EXPECT_EQ(frame(&pinned), QRectF(10, 10, 20, 20));
    EXPECT_EQ(pinned.geometry(), QRect(10, 120, 20, 20));
    // Width and bottom margin flexible: the extra width and height go there.
    EXPECT_EQ(frame(&stretched), QRectF(10, 90, 200, 20));
    // The same size again calls no hook.
    setFrame(&super, QRectF(5, 5, 300, 150));
    EXPECT_EQ(super.oldSizes.size(), 1u);
}

TEST(FrameMapping, QtResizesReachTheHooksToo) {
    TestView super(nullptr, false);
    super.resize(100, 100);
    super.show();
    super.oldSizes.clear();
    super.resize(120, 90);
    ASSERT_FALSE(super.oldSizes.empty());
    EXPECT_EQ(super.oldSizes.back(), QSizeF(100, 100));
}

TEST(FrameMapping, RoundingIsHalfAwayFromZero) {
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    EXPECT_EQ(roundHalfAway(95.5), 96);
    EXPECT_EQ(roundHalfAway(2.49), 2);
}

TEST(FrameMapping, AHiddenSuperviewResizedByQtPlacesSubviewsAgainstItsNewSize) {
    TestView super(nullptr, false); // a window starts at Qt's default size
    super.resize(200, 100);         // hidden: Qt sends no resize event yet
    TestView child(&super);
    setFrame(&child, QRectF(10, 10, 20, 20));
    EXPECT_EQ(child.geometry(), QRect(10, 70, 20, 20));
    super.show(); // the late resize event changes nothing
    EXPECT_EQ(frame(&child), QRectF(10, 10, 20, 20));
}

namespace {

// Growth goes to the flexible parts in proportion to their sizes; evenly only when all are 0.
TEST(FrameMapping, AutoresizingSharesGrowthBySize) {
    struct Case {
        unsigned mask;
        QRectF before, after; // superview 100 wide, grown to 200
    };
    for (const Case& c : {
             Case{ViewMinXMargin | ViewWidthSizable, {10, 0, 30, 10}, {35, 0, 105, 10}},
             Case{ViewMinXMargin | ViewMaxXMargin, {20, 0, 20, 10}, {45, 0, 20, 10}},
             Case{ViewWidthSizable | ViewMaxXMargin, {0, 0, 40, 10}, {0, 0, 80, 10}},
             Case{ViewMinXMargin | ViewWidthSizable | ViewMaxXMargin, {0, 0, 0, 10}, {0, 0, 0, 10}},
             Case{ViewMinXMargin | ViewWidthSizable, {0, 0, 0, 10}, {50, 0, 50, 10}},
         }) {
        TestView superview;
        superview.resize(100, 10);
        TestView view(&superview);
        view.setAutoresizingMask(c.mask);
        setFrame(&view, c.before);
        setFrameSize(&superview, {200, 10});
        EXPECT_EQ(frame(&view), c.after) << c.mask << " from " << c.before.x() << "," << c.before.width();
    }
}

} // namespace
