/*
 * Connects the renderer to Qt. The window and the widget each own a SceneHost, and their paintGL()
 * hands it size, pixel ratio and framebuffer. paint() draws and answers whether something still
 * moves; a yes makes the host call update(), so the redraw loop feeds itself and rests after the
 * first no. Mouse events go to pointer(), where the press decides who gets the rest of the
 * gesture.
 */
#include <animation/animatable.h>
#include <scene/overlay.h>
#include <scene/sceneview.h>

#include <QMouseEvent>
#include <QSurfaceFormat>

namespace scene {

namespace {
// The renderer's programs are GLSL 3.30 core.
QSurfaceFormat sceneFormat() {
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    // Raises a default of 2.1 or 3.2 to 3.3 and leaves a higher one, such as 4.1, alone.
    if (f.majorVersion() < 3 || (f.majorVersion() == 3 && f.minorVersion() < 3)) f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setAlphaBufferSize(8);
    return f;
}

// Overlay actions (fades, moves) advance only when frames are drawn.
bool runsActions(const OverlayNode& node) {
    if (node.hasActions()) return true;
    for (const auto& child : node.children())
        if (runsActions(*child)) return true;
    return false;
}

} // namespace

bool SceneHost::paint(const QSize& logicalSize, qreal dpr, GLuint fbo) {
    renderer_.render(QSize(int(logicalSize.width() * dpr), int(logicalSize.height() * dpr)), fbo, dpr);
    emit frameRendered();
    const auto& overlay = renderer_.overlayScene();
    return renderer_.isPlaying() || animation::Animator::shared().isAnimating() || (overlay && runsActions(*overlay));
}

void SceneHost::pointer(QMouseEvent* event, PointerPhase phase) {
    const auto& overlay = renderer_.overlayScene();
    Touch t;
    t.id = 1; // one pointer
    t.location = event->position();
    // Qt stamps events in milliseconds: 2500 becomes 2.5 seconds.
    t.timestamp = double(event->timestamp()) / 1000.0;
    if (phase == PointerPhase::Press) {
        // Kept until the release, so a drag does not change receivers midway; if the overlay is
        // removed meanwhile, the remaining events go out as signals.
        overlayTouch_ = overlay && overlay->touchBegan(t);
        if (!overlayTouch_) emit pointerPressed(t.location);
    } else if (phase == PointerPhase::Move) {
        if (overlayTouch_ && overlay)
            overlay->touchMoved(t);
        else
            emit pointerMoved(t.location);
    } else {
        if (overlayTouch_ && overlay)
            overlay->touchEnded(t);
        else
            emit pointerReleased(t.location);
        overlayTouch_ = false;
    }
}

SceneWindow::SceneWindow(QWindow* parent) : QOpenGLWindow(NoPartialUpdate, parent) { setFormat(sceneFormat()); }

SceneWindow::~SceneWindow() {
    // The renderer can free its GL objects only while its context is current, and host_ still
    // exists here because members are destroyed after this body.
    makeCurrent();
    renderer().releaseOwnObjects();
    doneCurrent();
}

void SceneWindow::paintGL() {
    if (host_.paint(size(), devicePixelRatio(), defaultFramebufferObject())) update();
}

SceneWidget::SceneWidget(QWidget* parent) : QOpenGLWidget(parent) { setFormat(sceneFormat()); }

SceneWidget::~SceneWidget() {
    makeCurrent();
    renderer().releaseOwnObjects();
    doneCurrent();
}

void SceneWidget::paintGL() {
    if (host_.paint(size(), devicePixelRatioF(), defaultFramebufferObject())) update();
}

} // namespace scene
