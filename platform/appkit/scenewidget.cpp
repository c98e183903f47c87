/*
 * Runs a scene host inside a Qt OpenGL widget, repainting at once while the host wants frames and
 * otherwise sleeping on a single-shot timer. The timer and the registered frame host both wake it
 * through update(), which leads back to paintGL.
 */
#include <platform/foundation/clock.h>
#include <platform/animation/animatable.h>
#include <platform/appkit/scenewidget.h>

#include <QSurfaceFormat>
#include <QTimer>

#include <cmath>

namespace appkit {

namespace {
// The renderer's programs are GLSL 3.30 core.
QSurfaceFormat sceneFormat() {
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    // Only raises the version: a default of 3.2 becomes 3.3, while 4.1 stays.
    if (f.majorVersion() < 3 || (f.majorVersion() == 3 && f.minorVersion() < 3)) f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setAlphaBufferSize(8);
    return f;
}
} // namespace

SceneWidget::SceneWidget(QWidget* parent) : QOpenGLWidget(parent), due_(new QTimer(this)) {
    setFormat(sceneFormat());
    due_->setSingleShot(true);
    connect(due_, &QTimer::timeout, this, [this] { update(); });
    frameHost_ = foundation::addFrameHost([this] { update(); });
}

SceneWidget::~SceneWidget() {
    foundation::removeFrameHost(frameHost_);
    // Releasing GL objects needs their context current, so this comes before releaseOwnObjects.
    makeCurrent();
    renderer().releaseOwnObjects();
    doneCurrent();
}

void SceneWidget::paintGL() {
    if (host_.paint(size(), devicePixelRatioF(), defaultFramebufferObject())) {
        update();
        return;
    }
    // Nothing shown changes before the next animation step: rest until then, or until
    // something asks for a frame.
    const double now = foundation::clock().now();
    const double next = animation::Animator::shared().nextChangeTime(now);
    // Rounded up plus 1 ms so the timer does not fire before the change: 16.4 ms waits 18. The cap
    // of an hour keeps the value within int; waking early just computes the wait again.
    if (std::isfinite(next) && next > now) due_->start(int(std::min(std::ceil((next - now) * 1000.0) + 1, 3.6e6)));
    foundation::armFrameRequests();
}

} // namespace appkit
