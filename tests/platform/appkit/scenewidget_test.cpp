// The widget host draws the renderer on screen. It needs an OpenGL context from Qt's
// platform: under the offscreen platform that takes an X display (run the suite under
// xvfb-run to include it); without one the check is skipped. The host's frames and
// input need only the headless context.

#include <platform/foundation/clock.h>
#include <platform/scene/overlay.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <platform/appkit/scenewidget.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QThread>

#include <functional>

#include "../scene/scenetest.h"

using namespace appkit;
using namespace scene;

namespace {

scene::SceneRef redScene() {
    auto world = Scene::scene();
    scenetest::addDesignCamera(world);
    scenetest::addPlane(world, 2000, 2000, scenetest::colorMaterial(Qt::red));
    return world;
}

} // namespace

// Only the run on a window system (xcb) must have a context; others skip.
#define SKIP_WITHOUT_QT_GL()                                                                                           \
    do {                                                                                                               \
        if (QGuiApplication::platformName() == QLatin1String("xcb"))                                                   \
            QUILLON_SKIP_WITHOUT_GL("the window system offers no OpenGL context");                                     \
        GTEST_SKIP() << "Qt's platform plugin offers no OpenGL context here";                                          \
    } while (false)

TEST(SceneWidgetOnScreen, DrawsTheRenderersScene) {
    // Widgets need a widget application; a suite on a plain GUI application skips them.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "no QApplication: the widget host is not checked";
    QOpenGLContext probe;
    if (!probe.create()) SKIP_WITHOUT_QT_GL();
    int frames = 0;
    SceneWidget widget;
    widget.resize(64, 48);
    widget.renderer().setScene(redScene());
    QObject::connect(&widget.host(), &SceneHost::frameRendered, [&] { ++frames; });
    QImage img = widget.grabFramebuffer(); // draws a frame itself
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(scenetest::near(img.pixelColor(32, 24), QColor(255, 0, 0)));
}

class HostFrames : public scenetest::GLTest {};

TEST_F(HostFrames, HostsAskForTheNextFrameWhileOverlayActionsRun) {
    auto clock = foundation::useManualClock(0.0);
    SceneHost host;
    auto overlay = OverlayScene::scene(QSizeF(100, 100));
    auto sprite = SpriteNode::withColor(Qt::red, QSizeF(10, 10));
    auto parent = OverlayNode::node();
    parent->addChild(sprite);
    overlay->addChild(parent);
    host.renderer().setOverlayScene(overlay);
    EXPECT_FALSE(host.paint(QSize(32, 32), 1.0, 0));
    sprite->runAction(OverlayAction::fadeOut(1.0));
    EXPECT_TRUE(host.paint(QSize(32, 32), 1.0, 0)) << "a fade halfway would stand still";
    clock->advance(2.0);
    EXPECT_FALSE(host.paint(QSize(32, 32), 1.0, 0));
    EXPECT_EQ(sprite->alpha(), 0.0);
    foundation::setClock(nullptr);
}

namespace {
class Pressable : public SpriteNode {
public:
    Pressable() : SpriteNode(Qt::red, QSizeF(100, 100)) { setUserInteractionEnabled(true); }
    void touchesBegan(const std::vector<Touch>&) override { ++presses; }
    int presses = 0;
};
} // namespace

TEST(SceneHostInput, MouseGoesToTheOverlayFirstThenOutAsSignals) {
    SceneHost host;
    auto overlay = OverlayScene::scene(QSizeF(400, 300));
    overlay->setViewSize(QSizeF(400, 300));
    auto button = std::make_shared<Pressable>();
    button->setPosition(QPointF(50, 50)); // view (0..100, 200..300)
    overlay->addChild(button);
    host.renderer().setOverlayScene(overlay);
    QList<QPointF> pressed, released;
    QObject::connect(&host, &SceneHost::pointerPressed, [&](QPointF p) { pressed << p; });
    QObject::connect(&host, &SceneHost::pointerReleased, [&](QPointF p) { released << p; });
    using Phase = SceneHost::PointerPhase;
    auto send = [&](QEvent::Type type, QPointF at, Phase phase) {
        QMouseEvent e(type, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        host.pointer(&e, phase);
    };
    send(QEvent::MouseButtonPress, QPointF(20, 280), Phase::Press);
    send(QEvent::MouseButtonRelease, QPointF(20, 280), Phase::Release);
    EXPECT_EQ(button->presses, 1);
    EXPECT_TRUE(pressed.isEmpty() && released.isEmpty());
    send(QEvent::MouseButtonPress, QPointF(300, 20), Phase::Press);
    send(QEvent::MouseButtonRelease, QPointF(310, 25), Phase::Release);
    EXPECT_EQ(pressed, QList<QPointF>{QPointF(300, 20)});
    EXPECT_EQ(released, QList<QPointF>{QPointF(310, 25)});
    EXPECT_EQ(button->presses, 1);
}

namespace {
// Frames of a snapshot host paced on a clock the test steps: each step passes the beat,
// so a frame asked for from then on may come at once.
struct Frames {
    std::shared_ptr<foundation::ManualClock> pacing = std::make_shared<foundation::ManualClock>(0.0);
    int count = 0;
    explicit Frames(SceneSnapshotWidget& widget) {
        widget.setPacingClock(pacing);
        QObject::connect(&widget.host(), &SceneHost::frameRendered, [this] { ++count; });
    }
    // A frame is due: the loop runs until it is drawn (its timer may still be running).
    int expectOne() {
        const int before = count;
        pacing->advance(1.0);
        for (int i = 0; i < 50 && count == before; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return count - before;
    }
    // What is ready runs; answers the frames drawn.
    int ready() {
        const int before = count;
        pacing->advance(1.0);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return count - before;
    }
};

scene::SceneRef sceneWith(scene::NodeRef& moving) {
    auto world = Scene::scene();
    scenetest::addDesignCamera(world);
    scenetest::addPlane(world, 2000, 2000, scenetest::colorMaterial(Qt::red));
    // The design camera shows 1024 x 768 units in 256 x 192 pixels: this plane is 10 pixels wide.
    moving = scenetest::addPlane(world, 40, 40, scenetest::colorMaterial(Qt::green), {-200, 100, 1});
    return world;
}

// Counts its paints.
struct Tab : QWidget {
    using QWidget::QWidget;
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A snapshot host in a tab of a window, 256 x 192.
struct ShownHost {
    QWidget top;
    Tab* tab = new Tab(&top);
    SceneSnapshotWidget* view = new SceneSnapshotWidget(tab);
    Frames frames{*view};
    scene::NodeRef moving;
    ShownHost() {
        top.resize(256, 192);
        tab->resize(256, 192);
        view->resize(256, 192);
        view->renderer().setScene(sceneWith(moving));
        view->renderer().setBackgroundColor(Qt::white);
    }
    QColor at(QPoint p) const { return view->grab().toImage().pixelColor(p); }
};
} // namespace

// The snapshot host shows the renderer's frame, then rests: only a change of what it
// shows draws the next one.
TEST_F(HostFrames, TheSnapshotHostDrawsHeadlessAndRestsUntilSomethingShownChanges) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no QApplication";
    SceneSnapshotWidget widget;
    widget.resize(64, 48);
    auto shownScene = redScene();
    widget.renderer().setScene(shownScene);
    int frames = 0;
    QObject::connect(&widget.host(), &SceneHost::frameRendered, [&] { ++frames; });
    const QImage shown = widget.grab().toImage();
    EXPECT_TRUE(scenetest::near(shown.pixelColor(32, 24), QColor(255, 0, 0)));
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(foundation::frameRequestsArmed()) << "it rests after a frame with nothing moving";
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1);

    ShownHost host;
    host.top.show();
    EXPECT_EQ(host.frames.expectOne(), 1) << "shown: the first frame";
    EXPECT_EQ(host.frames.ready(), 0) << "a still scene draws no frames";
    host.moving->geometry()->firstMaterial()->setDiffuseColor(Qt::blue);
    EXPECT_EQ(host.frames.expectOne(), 1) << "a change wakes it for one frame";
    EXPECT_EQ(host.frames.ready(), 0);
    EXPECT_TRUE(scenetest::near(host.at({128 - 50, 96 - 25}), QColor(0, 0, 255)));
    offscreen->context().makeCurrent();
}

// A moving scene's frame redraws, reads back and repaints only around what moved, and
// no faster than the display's rate.
TEST_F(HostFrames, TheSnapshotHostRedrawsOnlyWhereTheFrameChangedAtTheDisplaysRate) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no QApplication";
    ShownHost host;
    host.top.show();
    ASSERT_EQ(host.frames.expectOne(), 1);
    EXPECT_EQ(host.view->lastDrawn(), QRegion(host.view->rect())) << "the first frame: all";

    // Asked for before the beat, the frame waits for the pacing clock, however often its timer fires.
    const int tabPaints = host.tab->paints;
    host.moving->setPosition({200, -100, 1});
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(host.frames.count, 1) << "the next frame waits for its turn";
    EXPECT_EQ(host.frames.expectOne(), 1);
    const QRegion drawn = host.view->lastDrawn();
    EXPECT_TRUE(drawn.contains(QPoint(128 - 50, 96 - 25))) << "where it was";
    EXPECT_TRUE(drawn.contains(QPoint(128 + 50, 96 + 25))) << "where it is";
    qint64 pixels = 0;
    for (const QRect& r : drawn) pixels += qint64(r.width()) * r.height();
    EXPECT_LT(pixels, 256 * 192 / 20);
    EXPECT_EQ(host.frames.ready(), 0) << "the window repaints what the frame drew";
    EXPECT_EQ(host.tab->paints, tabPaints) << "an opaque frame hides what lies under it: that is not painted";
    EXPECT_TRUE(scenetest::near(host.at({128 + 50, 96 + 25}), QColor(0, 255, 0)));
    EXPECT_TRUE(scenetest::near(host.at({128 - 50, 96 - 25}), QColor(255, 0, 0))) << "no trail";
    offscreen->context().makeCurrent();
}

// While frames go on (a playing scene), a change made once the pacing clock has passed the
// beat is drawn at once, not at the timer the last frame set on the clock it read then.
TEST_F(HostFrames, AChangeWhileFramesGoOnIsDrawnWhenItsTurnHasCome) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no QApplication";
    ShownHost host;
    host.view->renderer().setPlaying(true);
    host.top.show();
    ASSERT_EQ(host.frames.expectOne(), 1);
    // The next frame's timer fires, and waits again for the pacing clock, which stands still.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(host.frames.count, 1);
    host.frames.pacing->advance(1.0);
    host.moving->setPosition({200, -100, 1});
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(host.frames.count, 2);
    host.view->renderer().setPlaying(false);
    offscreen->context().makeCurrent();
}

// What cannot be seen draws nothing, whatever changes; seen again, it catches up.
TEST_F(HostFrames, TheSnapshotHostDrawsNothingWhileItCannotBeSeen) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no QApplication";
    const struct {
        const char* what;
        std::function<void(ShownHost&)> hide, show;
    } cases[] = {
        {"hidden", [](ShownHost& h) { h.view->hide(); }, [](ShownHost& h) { h.view->show(); }},
        {"in a tab not shown", [](ShownHost& h) { h.tab->hide(); }, [](ShownHost& h) { h.tab->show(); }},
        {"its window minimised", [](ShownHost& h) { h.top.showMinimized(); }, [](ShownHost& h) { h.top.showNormal(); }},
        {"covered by a sibling",
         [](ShownHost& h) {
             auto* cover = new QWidget(h.tab);
             cover->setObjectName(QStringLiteral("cover"));
             cover->setGeometry(h.tab->rect());
             cover->setAutoFillBackground(true);
             cover->show();
         },
         [](ShownHost& h) { delete h.tab->findChild<QWidget*>(QStringLiteral("cover")); }},
    };
    for (const auto& c : cases) {
        ShownHost host;
        host.top.show();
        ASSERT_EQ(host.frames.expectOne(), 1) << c.what;
        c.hide(host);
        EXPECT_FALSE(host.view->isShowing()) << c.what;
        host.moving->setPosition({200, -100, 1});
        EXPECT_EQ(host.frames.ready(), 0) << c.what << ": no frame";
        c.show(host);
        EXPECT_EQ(host.frames.expectOne(), 1) << c.what << ": seen again, the change is drawn";
        EXPECT_TRUE(scenetest::near(host.at({128 + 50, 96 + 25}), QColor(0, 255, 0))) << c.what;
    }
    offscreen->context().makeCurrent();
}

// On a window system a window that another covers whole stays exposed; the snapshot host
// still draws nothing there until it is uncovered.
class CoveredOnScreen : public scenetest::GLTest {};

TEST_F(CoveredOnScreen, ASnapshotHostWhollyCoveredByAnotherWindowDrawsNothing) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X window system";
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "no QApplication";
    ShownHost host;
    host.top.show();
    ASSERT_EQ(host.frames.expectOne(), 1);
    // Polls until the X server's events have arrived (bounded: a server that never tells fails).
    auto runUntil = [](const std::function<bool()>& done) {
        const QDeadlineTimer bound(30000);
        while (!done() && !bound.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
        return done();
    };
    auto cover = std::make_unique<QWidget>();
    cover->setGeometry(host.top.geometry().adjusted(-50, -50, 50, 50));
    cover->show();
    ASSERT_TRUE(runUntil([&] { return !host.view->isShowing(); })) << "the covered window is told so";
    host.moving->setPosition({200, -100, 1});
    EXPECT_EQ(host.frames.ready(), 0) << "covered: no frame";
    const int covered = host.frames.count;
    cover.reset();
    EXPECT_TRUE(runUntil([&] { return host.frames.count > covered; })) << "uncovered: the change is drawn";
    EXPECT_TRUE(scenetest::near(host.at({128 + 50, 96 + 25}), QColor(0, 255, 0)));
    offscreen->context().makeCurrent();
}
