// The widget host draws the renderer on screen. It needs an OpenGL context from Qt's
// platform: under the offscreen platform that takes an X display (run the suite under
// xvfb-run to include it); without one the check is skipped. The host's frames and
// input need only the headless context.

#include <platform/foundation/clock.h>
#include <platform/scene/overlay.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <platform/appkit/scenewidget.h>

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>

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

// Where widgets get no OpenGL, the snapshot host shows the renderer's frame, then rests:
// only a change of what it shows draws the next one.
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

    widget.show();
    QCoreApplication::processEvents();
    const int shownFrames = frames;
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, shownFrames) << "a still scene draws no frames";
    shownScene->setBackground(QColor(Qt::blue));
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, shownFrames + 1) << "a change wakes it for one frame";
    offscreen->context().makeCurrent();
}
