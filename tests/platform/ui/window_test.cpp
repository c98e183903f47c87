// The window's frames with a scene underneath: headless through the offscreen EGL
// context, and on screen in a Qt window (run under xvfb-run; skipped without a display).

#include "uitest.h"

#include <platform/ui/control.h>
#include <platform/ui/sceneview.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <optional>

#include "../scene/scenetest.h"

using namespace ui;

namespace {

scene::SceneRef colourScene(const QColor& colour) {
    auto world = scene::Scene::scene();
    scenetest::addDesignCamera(world);
    scenetest::addPlane(world, 4000, 4000, scenetest::colorMaterial(colour));
    return world;
}

scene::SceneRef redScene() { return colourScene(Qt::red); }

QImage solid(const QSize& size, const QColor& c) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// A scene view filling the window (in parent, else in the root view) and a white button over it.
std::shared_ptr<Button> buildSceneWithButton(Window& window, const ViewRef& parent = nullptr) {
    auto sceneView = std::make_shared<SceneView>(window.bounds());
    sceneView->renderer().setScene(redScene());
    (parent ? parent : window.rootView())->addSubview(sceneView);
    auto button = std::make_shared<Button>(QRectF(20, 20, 60, 30));
    button->setBackgroundImage(solid(QSize(60, 30), Qt::white));
    sceneView->addSubview(button);
    return button;
}

class FakeFrames : public scene::FrameSource {
public:
    QSizeF frameSize() const override { return {40, 40}; }
    uint64_t frameSerial() const override { return serial; }
    QImage currentFrame() const override { return frame; }
    uint64_t serial = 0;
    QImage frame;
};

} // namespace

class WindowFrames : public uitest::UITest {
protected:
    void SetUp() override {
        QString why;
        if (!scene::OffscreenContext::isAvailable(&why)) GTEST_SKIP() << "no headless OpenGL: " << why.toStdString();
        UITest::SetUp();
    }
};

TEST_F(WindowFrames, TheSceneLiesUnderTheViewsAndFollowsItsViewsOpacity) {
    auto button = buildSceneWithButton(*window);
    QImage frame = window->renderFrame();
    ASSERT_EQ(frame.size(), QSize(400, 300));
    EXPECT_TRUE(uitest::near(frame.pixelColor(200, 200), Qt::red)) << "the scene at the bottom";
    EXPECT_TRUE(uitest::near(frame.pixelColor(50, 35), Qt::white)) << "the button over it";
    window->rootView()->subviews().front()->setAlpha(0.5);
    frame = window->renderFrame();
    EXPECT_TRUE(uitest::near(frame.pixelColor(200, 200), QColor(128, 0, 0), 4));
}

TEST_F(WindowFrames, HighResolutionFramesScaleEverything) {
    window->setScale(2.0);
    buildSceneWithButton(*window);
    QImage frame = window->renderFrame();
    ASSERT_EQ(frame.size(), QSize(800, 600));
    EXPECT_TRUE(uitest::near(frame.pixelColor(100, 70), Qt::white));
    EXPECT_TRUE(uitest::near(frame.pixelColor(400, 400), Qt::red));
}

TEST_F(WindowFrames, VideoViewRepaintsWhenTheSourceHasANewPicture) {
    auto source = std::make_shared<FakeFrames>();
    auto video = std::make_shared<VideoView>(source);
    EXPECT_EQ(video->frame(), QRectF(0, 0, 40, 40));
    window->rootView()->addSubview(video);
    window->renderFrame();
    EXPECT_FALSE(window->paintViews());
    source->frame = solid(QSize(40, 40), Qt::green);
    source->serial = 1;
    QImage frame = window->renderFrame();
    EXPECT_GT(window->lastPaintedArea(), 0);
    EXPECT_TRUE(uitest::near(frame.pixelColor(20, 20), Qt::green));
    window->renderFrame();
    EXPECT_EQ(window->lastPaintedArea(), 0) << "the same picture is not painted again";
}

// A view that leaves, hides or fades out must give its pixels back to the scene, also
// when a small region overlapping it was already waiting to be repainted (as a view
// animating every frame keeps one waiting).
TEST_F(WindowFrames, TheSceneShowsAgainWhereAViewLeftWhileAnOverlappingRegionWaited) {
    struct Case {
        const char* name;
        std::function<void(const ViewRef& holder, const ViewRef& box)> change;
    };
    const Case cases[] = {
        {"removed", [](const ViewRef&, const ViewRef& box) { box->removeFromSuperview(); }},
        {"hidden", [](const ViewRef&, const ViewRef& box) { box->setHidden(true); }},
        {"alpha set to 0", [](const ViewRef&, const ViewRef& box) { box->setAlpha(0); }},
        {"faded out", [](const ViewRef&, const ViewRef& box) { View::animate(0.5, 0, {}, [&] { box->setAlpha(0); }); }},
        {"dissolved away",
         [](const ViewRef& holder, const ViewRef& box) {
             View::transition(holder, 0.5, [&] { box->removeFromSuperview(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<Window>(QSizeF(400, 300));
        auto sceneView = std::make_shared<SceneView>(window->bounds());
        sceneView->renderer().setScene(redScene());
        window->rootView()->addSubview(sceneView);
        auto holder = View::make(window->bounds());
        sceneView->addSubview(holder);
        auto box = View::make(QRectF(100, 100, 120, 80));
        box->setBackgroundColor(QColor(Qt::white));
        holder->addSubview(box);
        // Draws nothing, but marks its small box every frame.
        auto ticker = View::make(QRectF(150, 130, 20, 10));
        window->rootView()->addSubview(ticker);
        QImage frame = window->renderFrame();
        ASSERT_TRUE(uitest::near(frame.pixelColor(110, 110), Qt::white));

        ticker->setNeedsDisplay();
        c.change(holder, box);
        for (int i = 0; i < 5; ++i) {
            frame = window->renderFrame();
            ticker->setNeedsDisplay();
            advance(0.25);
        }
        frame = window->renderFrame();
        for (const QPoint& p : {QPoint(110, 110), QPoint(210, 170), QPoint(160, 135)})
            EXPECT_TRUE(uitest::near(frame.pixelColor(p), Qt::red))
                << "at " << p.x() << "," << p.y() << ": " << frame.pixelColor(p).name().toStdString();
    }
}

// The old picture of a cross-dissolve is what the window showed, scene included, so a
// page with a scene dissolves into what replaces it instead of vanishing at once.
TEST_F(WindowFrames, ADissolveAwayFromASceneStartsFromWhatWasShown) {
    struct Case {
        const char* name;
        std::optional<QColor> sceneViewBackground;
        QColor shown; // over the scene, as the window shows it
    };
    const Case cases[] = {
        {"the scene", std::nullopt, Qt::red},
        {"an opaque background over the scene", QColor(Qt::green), Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<Window>(QSizeF(400, 300));
        auto holder = View::make(window->bounds());
        window->rootView()->addSubview(holder);
        auto sceneView = std::make_shared<SceneView>(window->bounds());
        sceneView->renderer().setScene(redScene());
        sceneView->setBackgroundColor(c.sceneViewBackground);
        holder->addSubview(sceneView);
        QImage frame = window->renderFrame();
        ASSERT_TRUE(uitest::near(frame.pixelColor(200, 150), c.shown));

        auto cover = View::make(window->bounds());
        cover->setBackgroundColor(QColor(Qt::blue));
        View::transition(holder, 1.0, [&] {
            sceneView->removeFromSuperview();
            holder->addSubview(cover);
        });
        frame = window->renderFrame();
        EXPECT_TRUE(uitest::near(frame.pixelColor(200, 150), c.shown, 30))
            << "the first frame: " << frame.pixelColor(200, 150).name().toStdString();
        advance(0.5);
        frame = window->renderFrame();
        const QColor half = frame.pixelColor(200, 150);
        EXPECT_NEAR(half.red(), c.shown.red() / 2, 20) << half.name().toStdString();
        EXPECT_NEAR(half.green(), c.shown.green() / 2, 20) << half.name().toStdString();
        EXPECT_NEAR(half.blue(), 128, 20) << half.name().toStdString();
        advance(0.6);
        frame = window->renderFrame();
        EXPECT_TRUE(uitest::near(frame.pixelColor(200, 150), Qt::blue));
    }
}

namespace {
// Shows the host and waits for the X server's exposure (bounded), never for time.
bool exposeOnScreen(WindowHost& host) {
    host.show();
    for (int i = 0; i < 100 && !(host.isExposed() && host.isValid()); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return host.isExposed();
}

// A new frame of the host, read back as it is drawn, at the window's size.
QImage drawnFrame(WindowHost& host) {
    QImage shot;
    const auto reader = QObject::connect(&host, &WindowHost::frameRendered, [&] { shot = host.grabFramebuffer(); });
    host.update();
    for (int i = 0; i < 100 && shot.isNull(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(reader);
    return shot.scaled(host.uiWindow().size().toSize());
}
} // namespace

TEST(WindowOnScreen, ShowsTheSceneWithAButtonOverIt) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    Window window(QSizeF(200, 150));
    auto button = buildSceneWithButton(window);
    int taps = 0;
    button->addTarget(nullptr, TouchUpInside, [&](Control&) { ++taps; });
    WindowHost host(window);
    ASSERT_TRUE(exposeOnScreen(host));
    const QImage shot = drawnFrame(host);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(uitest::near(shot.pixelColor(150, 120), Qt::red, 6));
    EXPECT_TRUE(uitest::near(shot.pixelColor(50, 35), Qt::white, 6));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 35), QPointF(50, 35), QPointF(50, 35), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 35), QPointF(50, 35), QPointF(50, 35), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&host, &press);
    QCoreApplication::sendEvent(&host, &release);
    EXPECT_EQ(taps, 1) << "mouse clicks arrive as touches";
}

TEST(WindowOnScreen, ADissolveAwayFromAFullWindowSceneStartsFromThatScene) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    foundation::MainQueue::main().cancelAll();
    foundation::useManualClock(50.0);
    {
        Window window(QSizeF(200, 150));
        // A page's scene, as the player's root controller shows it.
        auto pages = View::make(window.bounds());
        window.rootView()->addSubview(pages);
        auto* shown = dynamic_cast<SceneView*>(buildSceneWithButton(window, pages)->superview());
        WindowHost host(window);
        ASSERT_TRUE(exposeOnScreen(host));
        ASSERT_TRUE(uitest::near(drawnFrame(host).pixelColor(150, 120), Qt::red, 6));
        // What changes after the last frame was never on screen: the dissolve starts from that frame.
        shown->renderer().setScene(colourScene(Qt::green));
        auto next = View::make(window.bounds());
        next->setBackgroundColor(QColor(Qt::blue));
        View::transition(pages, 1.0, [&] {
            pages->subviews().front()->removeFromSuperview();
            pages->addSubview(next);
        });
        const QImage start = drawnFrame(host);
        EXPECT_TRUE(uitest::near(start.pixelColor(150, 120), Qt::red, 6)) << "the old scene as the dissolve starts";
        EXPECT_TRUE(uitest::near(start.pixelColor(50, 35), Qt::white, 6)) << "with its button";
        foundation::MainQueue::main().advance(0.5);
        const QColor middle = drawnFrame(host).pixelColor(150, 120);
        EXPECT_TRUE(uitest::near(middle, QColor(128, 0, 128), 12)) << "half way";
        foundation::MainQueue::main().advance(0.6);
        EXPECT_TRUE(uitest::near(drawnFrame(host).pixelColor(150, 120), Qt::blue, 6));
    }
    foundation::MainQueue::main().cancelAll();
    foundation::setClock(nullptr);
}

TEST(WindowOnScreen, AFrameDrawnOnlyWhereItChangedIsTheWholeFrame) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    Window window(QSizeF(200, 150));
    auto button = buildSceneWithButton(window);
    auto* shown = dynamic_cast<SceneView*>(button->superview());
    const scene::SceneRef world = shown->renderer().scene();
    auto glass = scenetest::addPlane(world, 200, 100, scenetest::colorMaterial(QColor(0, 0, 255, 128)), {-300, 200, 1});
    // Small planes far apart at heights that overlap in part, under a half-clear view:
    // drawn in pieces, with the views over exactly what was redrawn.
    std::vector<scene::NodeRef> flecks;
    for (const scene::Vector3& at : {scene::Vector3{-400, 300, 1}, scene::Vector3{400, 330, 1}, scene::Vector3{0, 0, 1},
                                     scene::Vector3{-400, -300, 1}, scene::Vector3{400, -270, 1}})
        flecks.push_back(scenetest::addPlane(world, 100, 80, scenetest::colorMaterial(Qt::yellow), at));
    auto veil = std::make_shared<Button>(QRectF(60, 45, 80, 60));
    veil->setBackgroundImage(solid(QSize(80, 60), QColor(0, 0, 0, 100)));
    shown->addSubview(veil);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a blended plane moved, partly out of the window",
         [&] {
             glass->setPosition({-480, 330, 1});
         }},
        {"a button moved over the scene", [&] { button->setFrame(QRectF(90, 60, 60, 30)); }},
        {"planes far apart moved, one under a half-clear view",
         [&] {
             for (const auto& fleck : flecks) {
                 const scene::Vector3 at = fleck->position();
                 fleck->setPosition({at.x + 30, at.y - 20, at.z});
             }
         }},
        {"both, and a plane hidden",
         [&] {
             glass->setPosition({100, -100, 1});
             button->setFrame(QRectF(120, 100, 60, 30));
             glass->setHidden(true);
         }},
    };
    for (const auto& c : cases) {
        QImage kept, whole;
        {
            WindowHost host(window);
            ASSERT_TRUE(exposeOnScreen(host));
            drawnFrame(host);
            c.change();
            kept = drawnFrame(host);
        }
        {
            // A new host knows nothing of earlier frames: it draws all.
            WindowHost host(window);
            ASSERT_TRUE(exposeOnScreen(host));
            whole = drawnFrame(host);
        }
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(kept, whole) << c.what;
    }
}

namespace {
// Runs the event loop for a span and counts the frames drawn in it.
int framesDrawnOver(WindowHost& host, int milliseconds) {
    int frames = 0;
    const auto counter = QObject::connect(&host, &WindowHost::frameRendered, [&] { ++frames; });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counter);
    return frames;
}
} // namespace

TEST(WindowOnScreen, AWindowAtRestDrawsNothingUntilWhatItShowsChanges) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    Window window(QSizeF(200, 150));
    auto* shown = dynamic_cast<SceneView*>(buildSceneWithButton(window)->superview());
    shown->renderer().setPlaying(true);
    const scene::NodeRef plane = shown->renderer().scene()->rootNode()->childNodes().back();
    WindowHost host(window);
    ASSERT_TRUE(exposeOnScreen(host));
    framesDrawnOver(host, 300); // the first frames settle
    EXPECT_EQ(framesDrawnOver(host, 400), 0) << "a playing scene where nothing changes";
    plane->setPosition({5, 0, 0});
    const int afterMove = framesDrawnOver(host, 300);
    EXPECT_GE(afterMove, 1) << "a moved node is drawn";
    EXPECT_LE(afterMove, 2);
    plane->setPosition({5, 0, 0});
    EXPECT_EQ(framesDrawnOver(host, 300), 0) << "the same position again changes nothing";
    auto fade = animation::KeyframeAnimation::animationWithKeyPath("opacity");
    fade->setValues({1.0, 0.5});
    fade->setDuration(60);
    plane->addAnimation(fade, "fade");
    EXPECT_GT(framesDrawnOver(host, 400), 3) << "a running animation is drawn frame by frame";
    plane->removeAnimationForKey("fade");
    framesDrawnOver(host, 300);
    EXPECT_EQ(framesDrawnOver(host, 400), 0);
}

namespace {
// What the X server shows of the host once its frames are out.
QImage shownOnScreen(WindowHost& host) {
    host.grabFramebuffer(); // waits for the drawing
    return host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Resizes the host and waits for the X server's answer (bounded), never for time.
bool resizeOnScreen(WindowHost& host, const QSize& size) {
    host.resize(size);
    for (int i = 0; i < 100 && host.size() != size; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return host.size() == size;
}
} // namespace

// A window resized while it shows, larger and smaller, draws each next frame as a window
// started at that size would: whole, in its place, nothing of the old size left.
TEST(WindowOnScreen, AResizedWindowDrawsAsAFreshStartAtItsNewSize) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    foundation::MainQueue::main().cancelAll();
    foundation::useManualClock(10.0);
    // A scene filling the window, a button and a tinted plane over part of it; moving: the
    // plane fades while the clock stands, so frames keep coming and each shows one moment.
    const auto build = [](Window& window, bool moving) {
        auto* shown = dynamic_cast<SceneView*>(buildSceneWithButton(window)->superview());
        shown->setProportions(View::Proportions{0.0, 0.0, 1.0, 1.0, {}, {}});
        const scene::NodeRef glass = scenetest::addPlane(shown->renderer().scene(), 300, 200,
                                                         scenetest::colorMaterial(QColor(0, 0, 255, 128)), {0, 0, 1});
        if (!moving) return;
        shown->renderer().setPlaying(true);
        auto fade = animation::KeyframeAnimation::animationWithKeyPath("opacity");
        fade->setValues({1.0, 0.4});
        fade->setDuration(1000);
        glass->addAnimation(fade, "fade");
    };
    const QSize sizes[] = {{480, 270}, {200, 300}, {320, 240}, {256, 144}};
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "a moving scene" : "a still scene");
        Window window(QSizeF(320, 240));
        build(window, moving);
        WindowHost host(window);
        ASSERT_TRUE(exposeOnScreen(host));
        drawnFrame(host);
        for (const QSize& size : sizes) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            ASSERT_TRUE(resizeOnScreen(host, size));
            const QImage kept = drawnFrame(host);
            const QImage onScreen = shownOnScreen(host);
            Window other{QSizeF(size)};
            build(other, moving);
            WindowHost start(other);
            ASSERT_TRUE(exposeOnScreen(start));
            const QImage fresh = drawnFrame(start);
            ASSERT_EQ(kept.size(), size);
            EXPECT_EQ(kept, fresh);
            EXPECT_EQ(onScreen, shownOnScreen(start)) << "what the window shows";
        }
    }
    foundation::MainQueue::main().cancelAll();
    foundation::setClock(nullptr);
}

// However soon a frame is drawn, a moving scene's next one waits for the display's next
// beat; a clock slower than the beat still gets a frame at each step.
TEST(WindowOnScreen, AMovingSceneDrawsAtMostAtTheDisplaysRate) {
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";
    Window window(QSizeF(200, 150));
    auto* shown = dynamic_cast<SceneView*>(buildSceneWithButton(window)->superview());
    shown->renderer().setPlaying(true);
    auto fade = animation::KeyframeAnimation::animationWithKeyPath("opacity");
    fade->setValues({1.0, 0.5});
    fade->setDuration(1e6);
    shown->renderer().scene()->rootNode()->childNodes().back()->addAnimation(fade, "fade");
    WindowHost host(window);
    const auto pacing = std::make_shared<foundation::ManualClock>(100.0);
    host.setPacingClock(pacing);
    ASSERT_TRUE(exposeOnScreen(host));
    const double rate = host.frameRate();
    EXPECT_GE(rate, 1.0);
    int frames = 0;
    const auto counter = QObject::connect(&host, &WindowHost::frameRendered, [&] { ++frames; });
    // Steps the pacing clock through one second; the frames drawn in it.
    const auto framesInASecond = [&](int steps) {
        const int before = frames;
        for (int i = 0; i < steps; ++i) {
            pacing->advance(1.0 / steps);
            const int drawn = frames;
            // A frame that is due comes; one that is not is waited for on the clock.
            for (int j = 0; j < 100 && frames == drawn && pacing->now() >= host.nextFrameAt(); ++j)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return frames - before;
    };
    framesInASecond(10); // the first frames settle
    const int fast = framesInASecond(int(rate * 4));
    EXPECT_LE(fast, rate * 1.1) << "steps four times the display's rate";
    EXPECT_GE(fast, rate * 0.9);
    const int slow = int(rate / 2);
    EXPECT_GE(framesInASecond(slow), slow - 1) << "steps at half the display's rate";
    QObject::disconnect(counter);
}
