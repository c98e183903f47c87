#include <platform/foundation/clock.h>
#include <platform/animation/animatable.h>
#include <platform/scene/offscreen.h>
#include <platform/appkit/scenesnapshotwidget.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace appkit {

bool SceneSnapshotWidget::openGLWidgetsSupported() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("eglfs");
}

SceneSnapshotWidget::SceneSnapshotWidget(QWidget* parent) : QWidget(parent), due_(new QTimer(this)) {
    due_->setSingleShot(true);
    connect(due_, &QTimer::timeout, this, [this] { update(); });
    frameHost_ = foundation::addFrameHost([this] { update(); });
}

SceneSnapshotWidget::~SceneSnapshotWidget() {
    foundation::removeFrameHost(frameHost_);
    if (context_ && context_->makeCurrent()) renderer().releaseOwnObjects();
}

void SceneSnapshotWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!context_ && scene::OffscreenContext::isAvailable()) context_ = std::make_unique<scene::OffscreenContext>();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(width() * dpr), int(height() * dpr));
    QImage frame;
    bool more = false;
    if (context_ && context_->isValid() && context_->makeCurrent() && !pixels.isEmpty()) {
        renderer().setViewportSize(size());
        frame = renderer().snapshot(pixels, dpr);
        emit host_.frameRendered();
        const double now = foundation::clock().now();
        more = renderer().isPlaying() || animation::Animator::shared().nextChangeTime(now) <= now;
    }
    if (frame.isNull())
        p.fillRect(rect(), renderer().backgroundColor());
    else
        p.drawImage(rect(), frame);
    if (more) {
        update();
        return;
    }
    const double now = foundation::clock().now();
    const double next = animation::Animator::shared().nextChangeTime(now);
    if (std::isfinite(next) && next > now) due_->start(int(std::min(std::ceil((next - now) * 1000.0) + 1, 3.6e6)));
    foundation::armFrameRequests();
}

} // namespace appkit
