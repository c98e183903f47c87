/*
 * Tests the view tree through its window: geometry, hit testing, touch and press delivery,
 * controls, animations, navigation, repainting and gestures. The fixture gives each test a new
 * window of 400 x 300 and a manual clock. Input enters by the window's touch and press calls, time
 * moves by advance(), and renderFrame() returns a picture whose pixels are compared within a
 * tolerance. Helper views and controllers append words to a log, so the order of callbacks can be
 * compared as one list. Views that need touches or drawing hang below the window's root view;
 * layout and sibling order are tested on trees of their own.
 */
#include "uitest.h"

#include <platform/scene/overlay.h>
#include <platform/ui/control.h>
#include <platform/ui/gesture.h>
#include <platform/ui/imageview.h>
#include <platform/ui/label.h>
#include <platform/ui/sceneview.h>
#include <platform/ui/viewcontroller.h>

#include <QPainter>

#include <cmath>

using namespace ui;
using uitest::UITest;

namespace {

// Takes only the upper-left triangle of its bounds.
class DiagonalView : public View {
public:
    using View::View;
    // The base test comes first, so points outside the box stay outside whatever their sum. For a
    // 100 x 100 view (10, 10) adds up to 20 and is inside, while (90, 90) adds up to 180 and is
    // not.
    bool pointInside(const QPointF& p) const override {
        return View::pointInside(p) && p.x() + p.y() <= bounds().bottom();
    }
};

class Recording : public View {
public:
    using View::View;
    void touchesBegan(const Touches& t) override { log.push_back("began " + where(t)); }
    void touchesMoved(const Touches& t) override { log.push_back("moved " + where(t)); }
    void touchesEnded(const Touches& t) override { log.push_back("ended " + where(t)); }
    void touchesCancelled(const Touches&) override { log.push_back("cancelled"); }
    // Uses the first touch only and needs a list that is not empty. Rounding to whole numbers
    // keeps small errors of the coordinate conversion out of the compared strings.
    std::string where(const Touches& t) const {
        const QPointF p = t.front()->locationInView(this);
        return std::to_string(int(std::lround(p.x()))) + "," + std::to_string(int(std::lround(p.y())));
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(UITest, GeometryFollowsCenterBoundsAnchorAndTransform) {
    auto v = View::make(QRectF(10, 20, 100, 50));
    EXPECT_EQ(v->center(), QPointF(60, 45));
    EXPECT_EQ(v->bounds(), QRectF(0, 0, 100, 50));
    v->setTransform(QTransform().scale(2, 2));
    // The centre stays at (60, 45) while the size doubles to 200 x 100, so the left edge is 60 -
    // 100 = -40 and the top 45 - 50 = -5.
    EXPECT_EQ(v->frame(), QRectF(-40, -5, 200, 100)) << "scaled about the centre";
    v->setTransform(QTransform());
    v->setAnchorPointInPlace(QPointF(0, 0));
    EXPECT_EQ(v->frame(), QRectF(10, 20, 100, 50)) << "an in-place anchor change does not move the view";
    // The centre is the place of the anchor point in the superview. With the anchor at the
    // top-left corner it therefore equals the frame's origin.
    EXPECT_EQ(v->center(), QPointF(10, 20));
    auto child = View::make(QRectF(5, 5, 10, 10));
    v->addSubview(child);
    window->rootView()->addSubview(v);
    v->setBounds(QRectF(50, 0, 100, 50)); // scrolled by 50
    // A null target means window coordinates. The parent's origin 10 plus the child's 5 less the
    // scrolled 50 gives x = -35; y is 20 + 5 = 25. The next check takes the same point back.
    EXPECT_EQ(child->convertPointToView(QPointF(0, 0), nullptr), QPointF(10 + 5 - 50, 25));
    EXPECT_EQ(child->convertPointFromView(QPointF(-35, 25), nullptr), QPointF(0, 0));
}

TEST_F(UITest, HitTestingSeesTransformsOrderHiddenViewsAndPointInsideOverrides) {
    auto root = window->rootView();
    auto back = View::make(QRectF(0, 0, 200, 200));
    auto front = View::make(QRectF(0, 0, 100, 100));
    auto turned = View::make(QRectF(300, 100, 40, 20));
    turned->setTransform(QTransform().rotate(90)); // now 20 wide, 40 high about (320, 110)
    auto diagonal = std::make_shared<DiagonalView>(QRectF(200, 200, 100, 100));
    // Later subviews lie in front of earlier ones, so front covers back where the two overlap.
    for (auto& v : {back, front, turned}) root->addSubview(v);
    root->addSubview(diagonal);

    EXPECT_EQ(root->hitTest(QPointF(50, 50)), front) << "front-most wins";
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(QPointF(50, 50)), back) << "hidden views are passed over";
    // Shown again before interaction is switched off, so that the next result has only that one
    // cause.
    front->setHidden(false);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest(QPointF(50, 50)), back);
    // The point is 18 below the centre (320, 110): within the turned half-height of 20 but beyond
    // the unturned 10. The next point is 15 to the right of it, beyond the turned half-width of 10
    // but within the unturned 20. Together they show that the transform is applied to the test.
    EXPECT_EQ(root->hitTest(QPointF(320, 128)), turned) << "inside the turned box";
    EXPECT_EQ(root->hitTest(QPointF(335, 110)), root) << "outside the turned box, inside the unturned one";
    EXPECT_EQ(root->hitTest(QPointF(210, 210)), diagonal);
    EXPECT_EQ(root->hitTest(QPointF(290, 290)), root) << "below the diagonal";
}

TEST_F(UITest, TouchesReachTheHitViewWithLocationsAndTimestamps) {
    auto v = std::make_shared<Recording>(QRectF(100, 100, 50, 50));
    window->rootView()->addSubview(v);
    window->touchBegan(1, QPointF(110, 120));
    clock->advance(0.1);
    window->touchMoved(1, QPointF(300, 120));
    window->touchEnded(1, QPointF(300, 125));
    EXPECT_EQ(v->log, (std::vector<std::string>{"began 10,20", "moved 200,20", "ended 200,25"}))
        << "moves and ends go to the view the touch began on, even outside it";
}

// A node of the scene's overlay that takes touches (a reading button) gets the whole
// touch; touches beside it reach the page behind, and a running overlay action keeps
// the window drawing frames.
TEST_F(UITest, SceneViewOffersTouchesToItsOverlayFirst) {
    // The page is the superview of the scene view, so a touch that the overlay does not take can
    // travel up to it and be logged there.
    auto page = std::make_shared<Recording>(QRectF(0, 0, 400, 300));
    auto view = std::make_shared<SceneView>(QRectF(0, 0, 400, 300));
    page->addSubview(view);
    window->rootView()->addSubview(page);
    auto overlay = scene::OverlayScene::scene(QSizeF(400, 300));
    // Scene and view have the same size, which leaves only the flipped y axis between their
    // coordinates.
    overlay->setViewSize(QSizeF(400, 300));
    // Inside this test the name hides the Button control of the ui namespace.
    struct Button : scene::SpriteNode {
        using SpriteNode::SpriteNode;
        void touchesBegan(const std::vector<scene::Touch>&) override { log.push_back("began"); }
        void touchesMoved(const std::vector<scene::Touch>&) override { log.push_back("moved"); }
        void touchesEnded(const std::vector<scene::Touch>&) override { log.push_back("ended"); }
        std::vector<std::string> log;
    };
    auto button = std::make_shared<Button>(QColor(Qt::red), QSizeF(40, 40));
    button->setPosition(QPointF(360, 40)); // scene y up: near the lower-right corner of the view
    button->setUserInteractionEnabled(true);
    overlay->addChild(button);
    view->renderer().setOverlayScene(overlay);

    // The button's scene y of 40 is 300 - 40 = 260 in the view, so this touch lands on its
    // position.
    window->touchBegan(1, QPointF(360, 260));
    window->touchMoved(1, QPointF(365, 262));
    window->touchEnded(1, QPointF(365, 262));
    EXPECT_EQ(button->log, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(page->log.empty()) << "the overlay kept the touch to its end";

    tap(QPointF(100, 100));
    EXPECT_EQ(button->log.size(), 3u);
    EXPECT_EQ(page->log, (std::vector<std::string>{"began 100,100", "ended 100,100"}));

    // Drawing first clears what the set-up left to paint, so the request for a frame after
    // runAction can come only from the action.
    window->renderFrame();
    EXPECT_FALSE(window->needsFrame());
    button->runAction(scene::OverlayAction::fadeOut(1.0));
    EXPECT_TRUE(window->needsFrame()) << "the fade advances only on drawn frames";
}

TEST_F(UITest, ButtonHighlightsDuringTheTouchAndActsOnUpInsideOnly) {
    auto button = std::make_shared<Button>(QRectF(0, 0, 100, 40));
    window->rootView()->addSubview(button);
    int upInside = 0, down = 0, upOutside = 0;
    // The first argument is the key under which a target is stored; removeTarget(this) at the end
    // uses the same key to drop the handler.
    button->addTarget(this, TouchUpInside, [&](Control&) { ++upInside; });
    button->addTarget(this, TouchDown, [&](Control&) { ++down; });
    button->addTarget(this, TouchUpOutside, [&](Control&) { ++upOutside; });

    window->touchBegan(1, QPointF(10, 10));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), unsigned(StateHighlighted));
    // The point is 100 beyond the right edge. The highlight goes while the finger is still down,
    // and the lift there counts as up outside.
    window->touchMoved(1, QPointF(200, 10));
    EXPECT_FALSE(button->isHighlighted()) << "dragged out";
    window->touchEnded(1, QPointF(200, 10));
    EXPECT_EQ(upInside, 0);
    EXPECT_EQ(upOutside, 1);

    tap(QPointF(50, 20));
    EXPECT_EQ(upInside, 1);
    // One for the touch that was dragged out and one for the tap: touch down is reported wherever
    // the finger later lifts.
    EXPECT_EQ(down, 2);
    EXPECT_FALSE(button->isHighlighted());

    button->setEnabled(false);
    tap(QPointF(50, 20));
    EXPECT_EQ(down, 2) << "a disabled button takes no touches";
    button->setEnabled(true);
    button->removeTarget(this);
    tap(QPointF(50, 20));
    EXPECT_EQ(upInside, 1);
}

TEST_F(UITest, ButtonShowsPerStateContentWithFallbackToNormal) {
    // Both images share their pixels until the first fill, which gives the filled one its own
    // copy; the two colours do not overwrite each other.
    QImage normal(10, 10, QImage::Format_ARGB32_Premultiplied), selected = normal;
    normal.fill(Qt::red);
    selected.fill(Qt::blue);
    Button b(QRectF(0, 0, 40, 40));
    b.setImage(normal);
    b.setImage(selected, StateSelected);
    b.setTitle("Go");
    EXPECT_EQ(b.currentImage(), normal);
    b.setSelected(true);
    EXPECT_EQ(b.currentImage(), selected);
    // The state is now selected and highlighted together, for which no image was set. The lookup
    // has to try the selected image before the normal one, and the title, set for normal only,
    // falls through to that.
    b.setHighlighted(true);
    EXPECT_EQ(b.currentImage(), selected) << "selected and highlighted falls back to selected";
    EXPECT_EQ(b.currentTitle(), "Go");
}

TEST_F(UITest, AnimationsShowPresentationValuesMidwayAndCompleteOnce) {
    auto v = View::make(QRectF(0, 0, 10, 10));
    window->rootView()->addSubview(v);
    int completions = 0;
    bool finishedFlag = false;
    // One second long after a delay of half a second, so the animation runs from 0.5 to 1.5 on the
    // test's clock.
    View::animate(
        1.0, 0.5, {AnimationCurve::Linear, false, false},
        [&] {
            v->setAlpha(0);
            v->setCenter(QPointF(105, 5));
        },
        [&](bool finished) {
            ++completions;
            finishedFlag = finished;
        });
    EXPECT_EQ(v->alpha(), 0.0) << "the model value changes at once";
    advance(0.25);
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 1.0) << "still in the delay";
    // The clock now stands at 1.0, half a second into the movement: alpha is half-way from 1 to 0,
    // and the centre's x half-way from 5 to 105, which is 55.
    advance(0.75);
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    EXPECT_NEAR(v->presentationCenter().x(), 55, 1e-9);
    advance(1.0);
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 0.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finishedFlag);
    // More time after the end must not run the completion again.
    advance(1.0);
    EXPECT_EQ(completions, 1);

    // From the current state: a second animation starts where the first one is.
    View::animate(1.0, 0, {AnimationCurve::Linear, false, false}, [&] { v->setAlpha(1); });
    advance(0.5);
    View::animate(
        1.0, 0, {AnimationCurve::Linear, true, false}, [&] { v->setAlpha(0); }, [&](bool) { ++completions; });
    // The second animation starts from the shown 0.5 and not from the model value 1.
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    advance(0.5);
    // Half-way from 0.5 to 0. A start from the model value would give 0.5 here.
    EXPECT_NEAR(v->presentationAlpha(), 0.25, 1e-9);

    // No change inside the block: the completion still runs, once, on a later turn.
    int empty = 0;
    View::animate(
        1.0, [] {}, [&](bool) { ++empty; });
    // Still zero right after the call: the completion waits in the main queue and is not run
    // inside animate(), so a caller can finish its own work first.
    EXPECT_EQ(empty, 0);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(empty, 1);
}

TEST_F(UITest, ReplacedAnimationCompletesUnfinished) {
    auto v = View::make(QRectF(0, 0, 10, 10));
    std::vector<bool> results;
    View::animate(
        1.0, [&] { v->setAlpha(0); }, [&](bool f) { results.push_back(f); });
    advance(0.2);
    // Changes the same property of the same view while the first animation has 0.8 s to go. The
    // first completion gets false, then the second one true when its own time is over.
    View::animate(
        1.0, [&] { v->setAlpha(1); }, [&](bool f) { results.push_back(f); });
    advance(2.0);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

namespace {
// Both controllers write into one vector, so the log shows how their callbacks interleave. Loading
// the view only sets its colour and is not logged.
class LoggingController : public ViewController {
public:
    LoggingController(std::string name, std::vector<std::string>& log, QColor color)
        : name_(std::move(name)), log_(log), color_(color) {}
    void viewDidLoad() override { view()->setBackgroundColor(color_); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    // A reference to the caller's vector, which must be alive whenever an appearance callback
    // runs.
    std::vector<std::string>& log_;
    QColor color_;
};
} // namespace

TEST_F(UITest, NavigationPushCrossDissolvesAndCallsAppearanceInOrder) {
    std::vector<std::string> log;
    auto a = std::make_shared<LoggingController>("a", log, Qt::red);
    auto b = std::make_shared<LoggingController>("b", log, Qt::blue);
    auto nav = std::make_shared<NavigationController>(a);
    nav->setTransitionDuration(1.0);
    window->setRootViewController(nav);
    EXPECT_EQ(log, (std::vector<std::string>{"a willAppear", "a didAppear"}));
    log.clear();

    nav->pushViewController(b, true);
    // The two "will" calls come within the push itself, the two "did" calls only after the
    // dissolve has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"a willDisappear", "b willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    advance(0.5);
    QImage mid = window->renderFrame();
    const QColor c = mid.pixelColor(200, 150);
    // Even parts of red and blue would give about 128 each; the bound is loose because only the
    // presence of both pages matters.
    EXPECT_GT(c.red(), 60);
    EXPECT_GT(c.blue(), 60) << "half-way both pages show";
    // 1.1 s in all, just past the transition's length of 1.0 s.
    advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"a willDisappear", "b willAppear", "a didDisappear", "b didAppear"}));
    EXPECT_FALSE(a->view()->superview()) << "the old page leaves the stack's view";
    EXPECT_TRUE(uitest::near(window->renderFrame().pixelColor(200, 150), Qt::blue));

    log.clear();
    // Without animation all four callbacks have run by the time the call returns, in the same
    // order as for an animated push.
    EXPECT_EQ(nav->popViewController(false), b);
    EXPECT_EQ(log, (std::vector<std::string>{"b willDisappear", "a willAppear", "b didDisappear", "a didAppear"}));
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root stays";
}

TEST_F(UITest, FramesRepaintOnlyWhatChanged) {
    auto root = window->rootView();
    auto box = View::make(QRectF(10, 10, 20, 20));
    box->setBackgroundColor(QColor(Qt::green));
    root->addSubview(box);
    QImage first = window->renderFrame();
    EXPECT_TRUE(uitest::near(first.pixelColor(15, 15), Qt::green));
    EXPECT_TRUE(uitest::near(first.pixelColor(100, 100), Qt::black)) << "the window's background";
    // The frame just drawn used up every pending change, so this call finds nothing to do and
    // reports an area of zero.
    EXPECT_FALSE(window->paintViews()) << "nothing changed, nothing painted";
    EXPECT_EQ(window->lastPaintedArea(), 0);
    EXPECT_FALSE(window->needsFrame());

    box->setCenter(QPointF(50, 20));
    EXPECT_TRUE(window->needsFrame());
    QImage moved = window->renderFrame();
    // The box went from x 10..30 to x 40..60. The two places cover 800 pixels, and the limit of
    // 1200 allows some surplus while staying far below the window's 120000.
    EXPECT_LE(window->lastPaintedArea(), 40 * 20 + 20 * 20) << "old and new place only";
    EXPECT_TRUE(uitest::near(moved.pixelColor(15, 15), Qt::black)) << "the old place is cleared";
    EXPECT_TRUE(uitest::near(moved.pixelColor(50, 20), Qt::green));
}

// An idle window asks its host for a frame when a view needs display, and a changed
// rectangle reaching past the one box waiting for repaint is repainted whole.
TEST_F(UITest, AnIdleWindowAsksForAFrameAndKeepsEveryChangedRectangle) {
    auto box = View::make(QRectF(10, 10, 20, 20));
    window->rootView()->addSubview(box);
    // Starts from a window with nothing left to paint, so the one request counted below belongs to
    // setNeedsDisplay().
    window->renderFrame();
    ASSERT_FALSE(window->needsFrame());
    int requests = 0;
    window->setFrameRequestHandler([&] { ++requests; });
    box->setNeedsDisplay();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window->needsFrame());
    window->renderFrame();
    EXPECT_FALSE(window->needsFrame());

    const QRect first(10, 10, 20, 20), inside(12, 12, 5, 5), partlyOutside(20, 20, 30, 30);
    window->invalidate(first);
    window->invalidate(inside);
    // The second rectangle lies wholly in the first and adds nothing to the region.
    EXPECT_EQ(window->dirtyRegion(), QRegion(first));
    window->invalidate(partlyOutside);
    // The new rectangle covers pixels 20 to 49 and shares only 20 to 29 with the first. The
    // comparison is with the exact union, so neither a lost remainder nor a box around both would
    // pass.
    EXPECT_EQ(window->dirtyRegion(), QRegion(first).united(partlyOutside));
    window->invalidate(inside);
    EXPECT_EQ(window->dirtyRegion(), QRegion(first).united(partlyOutside));
}

TEST_F(UITest, PaintingHonoursAlphaClippingCornersAndMasks) {
    auto root = window->rootView();
    auto clip = View::make(QRectF(0, 0, 50, 50));
    clip->setClipsToBounds(true);
    auto wide = View::make(QRectF(0, 0, 200, 20));
    wide->setBackgroundColor(QColor(Qt::white));
    clip->addSubview(wide);
    auto half = View::make(QRectF(100, 100, 20, 20));
    half->setBackgroundColor(QColor(Qt::white));
    // White at half alpha over the black background gives about 128 in each channel.
    half->setAlpha(0.5);
    auto masked = View::make(QRectF(200, 100, 40, 40));
    masked->setBackgroundColor(QColor(Qt::red));
    QImage mask(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the mask must be cleared before its left half is
    // filled.
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask is handed to the view, since the image
        // must not be shared while it is still being painted.
        QPainter p(&mask);
        p.fillRect(0, 0, 20, 40, Qt::black);
    }
    masked->setMaskImage(mask);
    auto rounded = View::make(QRectF(300, 100, 40, 40));
    rounded->setBackgroundColor(QColor(Qt::blue));
    rounded->setCornerRadius(20);
    for (auto& v : {clip, half, masked, rounded}) root->addSubview(v);

    QImage f = window->renderFrame();
    EXPECT_TRUE(uitest::near(f.pixelColor(40, 10), Qt::white));
    EXPECT_TRUE(uitest::near(f.pixelColor(60, 10), Qt::black)) << "cut by the clipping superview";
    EXPECT_TRUE(uitest::near(f.pixelColor(110, 110), QColor(128, 128, 128), 4));
    // Column 5 of the mask is opaque and shows the view's own red: the mask gives coverage, not
    // colour. Column 35 is transparent and leaves the background.
    EXPECT_TRUE(uitest::near(f.pixelColor(205, 120), Qt::red));
    EXPECT_TRUE(uitest::near(f.pixelColor(235, 120), Qt::black)) << "outside the mask";
    EXPECT_TRUE(uitest::near(f.pixelColor(320, 120), Qt::blue));
    // A radius of 20 on a 40 x 40 view makes a circle, and this pixel is about 26 from its centre.
    EXPECT_TRUE(uitest::near(f.pixelColor(301, 101), Qt::black)) << "a rounded corner";
}

// A mask set on a view already shown takes away what stuck out of it, as a view does.
TEST_F(UITest, AMaskSetAfterAFrameCutsWhatStuckOut) {
    QImage opaque(40, 40, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(Qt::black);
    // The same outcome is required from both ways to set a mask, an image and a view.
    const std::function<void(View&)> masks[] = {
        [&](View& v) { v.setMaskImage(opaque); },
        [](View& v) {
            auto mask = View::make(QRectF(0, 0, 40, 40));
            mask->setBackgroundColor(QColor(Qt::black));
            v.setMaskView(mask);
        },
    };
    for (const auto& mask : masks) {
        // A new window for each round, so that the second mask also meets a view that has been
        // drawn without one.
        window = std::make_unique<Window>(QSizeF(400, 300));
        auto holder = View::make(QRectF(100, 100, 40, 40));
        auto wide = View::make(QRectF(0, 0, 120, 20));
        wide->setBackgroundColor(QColor(Qt::white));
        holder->addSubview(wide);
        window->rootView()->addSubview(holder);
        // The child spans x 100 to 220 and sticks out of its 40 wide holder. It must be seen at
        // 200 first, or the black found there later would prove nothing.
        ASSERT_TRUE(uitest::near(window->renderFrame().pixelColor(200, 110), Qt::white));
        mask(*holder);
        // The region to repaint has to reach beyond the holder's own box, to where the child was
        // drawn; otherwise the old white pixels would stay in the frame.
        const QImage f = window->renderFrame();
        EXPECT_TRUE(uitest::near(f.pixelColor(110, 110), Qt::white)) << "inside the mask";
        EXPECT_TRUE(uitest::near(f.pixelColor(200, 110), Qt::black)) << "outside the mask";
    }
}

TEST_F(UITest, LabelsSizeToTheirTextAndDrawIt) {
    auto label = std::make_shared<Label>("Hello, reader");
    label->setFont(QFont(label->font().family(), 20));
    label->setTextColor(Qt::white);
    label->sizeToFit();
    const QSizeF one = label->bounds().size();
    // The bounds are loose on purpose, as the exact size depends on the fonts of the machine.
    EXPECT_GT(one.width(), 40);
    EXPECT_GT(one.height(), 15);
    label->setNumberOfLines(0);
    // With no limit on lines, half the width forces a break. The zero height passed in does not
    // cap the result.
    const QSizeF wrapped = label->sizeThatFits(QSizeF(one.width() / 2, 0));
    EXPECT_GT(wrapped.height(), one.height() * 1.5) << "wraps onto more lines";
    window->rootView()->addSubview(label);
    QImage f = window->renderFrame();
    int lit = 0;
    // The text is white on a black background, so bright pixels within the one-line size can be
    // counted without knowing the shape of a glyph.
    for (int y = 0; y < int(one.height()); ++y)
        for (int x = 0; x < int(one.width()); ++x) lit += f.pixelColor(x, y).red() > 128;
    EXPECT_GT(lit, 20) << "glyphs drawn";
}

TEST_F(UITest, SnapshotsPaintTheViewAloneAndAnEmptyViewGivesNone) {
    auto v = View::make(QRectF(100, 100, 10, 10));
    v->setBackgroundColor(QColor(Qt::red));
    auto child = View::make(QRectF(5, 0, 5, 10));
    child->setBackgroundColor(QColor(Qt::blue));
    v->addSubview(child);
    QImage s = v->snapshot(2.0);
    // Two pixels to a point turn the 10 x 10 view into 20 x 20 pixels. The child starts at point 5
    // and so fills columns 10 to 19. The view's place at (100, 100) plays no part.
    ASSERT_EQ(s.size(), QSize(20, 20));
    EXPECT_TRUE(uitest::near(s.pixelColor(2, 10), Qt::red));
    EXPECT_TRUE(uitest::near(s.pixelColor(18, 10), Qt::blue));
    // A view without width has no pixels to paint, and the result is a null image.
    EXPECT_TRUE(View::make(QRectF(0, 0, 0, 10))->snapshot().isNull());
}

TEST_F(UITest, CrossDissolveTransitionFadesTheOldPictureOut) {
    auto v = View::make(QRectF(0, 0, 100, 100));
    v->setBackgroundColor(QColor(Qt::red));
    window->rootView()->addSubview(v);
    // Red has to be on screen before the change, so that there is an old picture to fade out.
    window->renderFrame();
    int done = 0;
    View::transition(
        v, 1.0, [&] { v->setBackgroundColor(QColor(Qt::blue)); }, [&](bool) { ++done; });
    advance(0.5);
    QColor mid = window->renderFrame().pixelColor(50, 50);
    EXPECT_GT(mid.red(), 80);
    EXPECT_GT(mid.blue(), 80);
    advance(0.6);
    EXPECT_TRUE(uitest::near(window->renderFrame().pixelColor(50, 50), Qt::blue));
    EXPECT_EQ(done, 1);

    // A frame that comes only after the whole dissolve (a stalled or slow host) shows the new picture.
    View::transition(
        v, 0.5, [&] { v->setBackgroundColor(QColor(Qt::green)); }, [&](bool) { ++done; });
    // Exactly the length of the dissolve, with no frame drawn in between.
    advance(0.5);
    EXPECT_TRUE(uitest::near(window->renderFrame().pixelColor(50, 50), Qt::green));
    EXPECT_EQ(done, 2);
}

TEST_F(UITest, ADissolveStartedDuringAnotherEndsTheFirstBeforeItsOwnChanges) {
    auto v = View::make(QRectF(0, 0, 100, 100));
    v->setBackgroundColor(QColor(Qt::red));
    window->rootView()->addSubview(v);
    window->renderFrame();
    std::vector<std::string> log;
    View::transition(
        v, 1.0, [&] { v->setBackgroundColor(QColor(Qt::blue)); },
        [&](bool finished) { log.push_back(finished ? "first finished" : "first interrupted"); });
    advance(0.3);
    window->renderFrame();
    View::transition(
        v, 1.0,
        [&] {
            log.push_back("second changes");
            v->setBackgroundColor(QColor(Qt::green));
        },
        [&](bool finished) { log.push_back(finished ? "second finished" : "second interrupted"); });
    // Checked without moving the clock: starting the second dissolve runs the first one's
    // completion with false, and only then the new changes. The new block therefore does not
    // overlap with the old transition.
    EXPECT_EQ(log, (std::vector<std::string>{"first interrupted", "second changes"}));
    advance(0.5);
    EXPECT_EQ(log.size(), 2u) << "the second dissolve is still running";
    // 1.1 s after the second dissolve began; its length counts from its own start, not from that
    // of the first.
    advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"first interrupted", "second changes", "second finished"}));
    EXPECT_TRUE(uitest::near(window->renderFrame().pixelColor(50, 50), Qt::green));
}

TEST_F(UITest, ProportionalLayoutFollowsTheSuperviewsSize) {
    auto parent = View::make(QRectF(0, 0, 200, 100));
    auto child = View::make();
    child->setProportions(View::Proportions{{}, 0.0, 0.5, 1.0, 0.5, {}});
    parent->addSubview(child);
    parent->layoutIfNeeded();
    // The child comes out half as wide as its parent, as high as it, and centred across: 200 wide
    // gives a width of 100 and a left edge of (200 - 100) / 2 = 50.
    EXPECT_EQ(child->frame(), QRectF(50, 0, 100, 100));
    parent->setFrame(QRectF(0, 0, 400, 50));
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), QRectF(100, 0, 200, 50));
}

TEST_F(UITest, TreeRefusesCyclesAndReordersSiblings) {
    auto a = View::make(), b = View::make(), c = View::make();
    a->addSubview(b);
    b->addSubview(c);
    // The chain is a, b, c from the top. Taking a in below c would close a loop, so the call
    // leaves the tree as it was.
    c->addSubview(a);
    EXPECT_EQ(a->superview(), nullptr) << "an ancestor cannot become a subview";
    // Adding a view that already has a superview moves it, and b is left without subviews. The
    // order in a is now b, c.
    a->addSubview(c);
    EXPECT_EQ(c->superview(), a.get());
    EXPECT_TRUE(b->subviews().empty());
    a->sendSubviewToBack(c.get());
    EXPECT_EQ(a->subviews().front(), c);
    // The order went from b, c to c, b, and this call makes it b, c again.
    a->insertSubviewAbove(c, b.get());
    EXPECT_EQ(a->subviews().back(), c);
    // Moved by a reference to its own slot: each sibling still there once.
    auto d = View::make();
    a->addSubview(d);
    // Adding d made the order b, c, d. Moving b, the first slot, to the end must shift the others
    // without losing or doubling one.
    a->bringSubviewToFront(b.get());
    EXPECT_EQ(a->subviews(), (std::vector<ViewRef>{c, d, b}));
    a->sendSubviewToBack(b.get());
    EXPECT_EQ(a->subviews(), (std::vector<ViewRef>{b, c, d}));
}

// ---- Gestures ----

TEST_F(UITest, TapRecognizerFiresOnTapAndCancelsTheViewsTouches) {
    auto v = std::make_shared<Recording>(QRectF(0, 0, 100, 100));
    window->rootView()->addSubview(v);
    auto tapRecognizer = std::make_shared<TapGestureRecognizer>();
    int taps = 0;
    // Other states add zero, so the counter stands for recognized taps alone.
    tapRecognizer->addTarget([&](GestureRecognizer& g) { taps += g.state() == GestureState::Recognized; });
    v->addGestureRecognizer(tapRecognizer);
    tap(QPointF(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(v->log.back(), "cancelled") << "a recognized tap cancels the view's touch";
    window->touchBegan(1, QPointF(10, 10));
    // A move of 50 is too much for a tap, so the recognizer gives up and the view receives the
    // normal end of its touch.
    window->touchMoved(1, QPointF(60, 10));
    window->touchEnded(1, QPointF(60, 10));
    EXPECT_EQ(taps, 1) << "moved too far for a tap";
    EXPECT_EQ(v->log.back(), "ended 60,10");
}

TEST_F(UITest, PanAndLongPressReportTheirStates) {
    auto v = View::make(QRectF(0, 0, 300, 300));
    window->rootView()->addSubview(v);
    auto pan = std::make_shared<PanGestureRecognizer>();
    std::vector<GestureState> states;
    QPointF translation, velocity;
    // Captures by reference: a copied shared pointer to the recognizer, stored in its own handler,
    // would keep it alive for good.
    pan->addTarget([&](GestureRecognizer& g) {
        states.push_back(g.state());
        translation = pan->translationInView(v.get());
        velocity = pan->velocityInView(v.get());
    });
    v->addGestureRecognizer(pan);
    window->touchBegan(1, QPointF(10, 10));
    clock->advance(0.1);
    window->touchMoved(1, QPointF(40, 10));
    clock->advance(0.1);
    window->touchMoved(1, QPointF(70, 10));
    window->touchEnded(1, QPointF(70, 10));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    // Measured from where the finger went down, 70 - 10, so the stretch moved before the gesture
    // began is included.
    EXPECT_EQ(translation, QPointF(60, 0));
    // The last 30 points took 0.1 s. The lift follows at the same clock time and leaves the speed
    // unchanged.
    EXPECT_NEAR(velocity.x(), 300, 1e-6);

    // Removed so that the states logged below come from the long press alone.
    v->removeGestureRecognizer(pan.get());
    auto press = std::make_shared<LongPressGestureRecognizer>();
    states.clear();
    press->addTarget([&](GestureRecognizer& g) { states.push_back(g.state()); });
    v->addGestureRecognizer(press);
    window->touchBegan(1, QPointF(10, 10));
    // The press must still be silent after 0.4 s and have begun by 0.6 s. No touch event arrives
    // in between, so the passing of time alone sets it off; the shift of 2 at the lift does not
    // spoil it.
    advance(0.4);
    EXPECT_TRUE(states.empty());
    advance(0.2);
    window->touchEnded(1, QPointF(12, 10));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
}

TEST_F(UITest, SwipeRecognizesOnlyItsDirection) {
    auto v = View::make(QRectF(0, 0, 300, 300));
    window->rootView()->addSubview(v);
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->direction = SwipeLeft;
    int swipes = 0;
    swipe->addTarget([&](GestureRecognizer& g) { swipes += g.state() == GestureState::Recognized; });
    v->addGestureRecognizer(swipe);
    // Two strokes of the same length and speed in opposite directions, so that only the direction
    // can account for the single swipe counted.
    for (double dx : {100.0, -100.0}) {
        window->touchBegan(1, QPointF(150, 150));
        clock->advance(0.1);
        window->touchMoved(1, QPointF(150 + dx, 150));
        window->touchEnded(1, QPointF(150 + dx, 150));
    }
    EXPECT_EQ(swipes, 1);
}

TEST_F(UITest, RemotePressesGoToTheFirstResponderThenUpTheChain) {
    struct Pressed : ViewController {
        std::vector<PressType> got;
        void pressesBegan(const std::vector<Press>& p) override { got.push_back(p.front().type); }
    };
    auto c = std::make_shared<Pressed>();
    window->setRootViewController(c);
    auto child = View::make(QRectF(0, 0, 10, 10));
    c->view()->addSubview(child);
    // No first responder has been set in this test yet, and the press reaches the root controller.
    window->pressBegan(PressType::Menu);
    // The child does not handle presses itself, so the next one climbs from it to the controller
    // that owns its superview.
    window->setFirstResponder(child.get());
    window->pressBegan(PressType::PlayPause);
    EXPECT_EQ(c->got, (std::vector<PressType>{PressType::Menu, PressType::PlayPause}));
}
