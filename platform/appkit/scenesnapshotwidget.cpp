#include <platform/foundation/clock.h>
#include <platform/animation/animatable.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/scene.h>
#include <platform/appkit/scenesnapshotwidget.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace appkit {

namespace {
int milliseconds(double seconds) { return int(std::min(std::ceil(seconds * 1000.0), 3.6e6)); }
} // namespace

bool SceneSnapshotWidget::openGLWidgetsSupported() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("eglfs");
}

SceneSnapshotWidget::SceneSnapshotWidget(QWidget* parent) : QWidget(parent), due_(new QTimer(this)) {
    due_->setSingleShot(true);
    due_->setTimerType(Qt::PreciseTimer);
    connect(due_, &QTimer::timeout, this, [this] { frameDue(); });
    frameHost_ = foundation::addFrameHost([this] { scheduleFrame(); });
}

SceneSnapshotWidget::~SceneSnapshotWidget() {
    foundation::removeFrameHost(frameHost_);
    if (context_ && context_->makeCurrent()) renderer().releaseOwnObjects();
}

double SceneSnapshotWidget::frameRate() const {
    const QScreen* shownOn = screen();
    return foundation::FramePacer::rateOf(shownOn ? shownOn->refreshRate() : 0);
}

bool SceneSnapshotWidget::isShowing() const {
    if (!isVisible()) return false;
    const QWidget* top = window();
    if (top->isMinimized()) return false;
    const QWindow* handle = top->windowHandle();
    return handle && handle->isExposed() && !visibleRegion().isEmpty();
}

void SceneSnapshotWidget::scheduleFrame() {
    if (!isShowing()) {
        wanted_ = true;
        return;
    }
    wanted_ = false;
    const int ms = milliseconds(pacer_.wait());
    if (!due_->isActive() || due_->remainingTime() > ms) due_->start(ms);
}

void SceneSnapshotWidget::frameDue() {
    if (!isShowing()) {
        wanted_ = true;
        return;
    }
    if (!pacer_.start(frameRate())) {
        due_->start(milliseconds(pacer_.wait()));
        return;
    }
    const QRegion drawn = drawFrame();
    if (!drawn.isEmpty()) {
        const qreal dpr = devicePixelRatioF();
        QRegion shown;
        for (const QRect& r : drawn)
            shown += QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
        update(shown);
    }
    scheduleAfterFrame();
}

QRegion SceneSnapshotWidget::drawFrame() {
    if (!context_ && scene::OffscreenContext::isAvailable()) context_ = std::make_unique<scene::OffscreenContext>();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    if (!context_ || !context_->isValid() || !context_->makeCurrent() || pixels.isEmpty()) return {};
    renderer().setViewportSize(size());
    lastDrawn_ = renderer().renderChangesInto(picture_, pixels, dpr);
    // Over an opaque background the picture hides what lies under it: nothing under the
    // widget is painted for its frames.
    const scene::SceneRef& shown = renderer().scene();
    const QColor background = shown && shown->background() ? *shown->background() : renderer().backgroundColor();
    setAttribute(Qt::WA_OpaquePaintEvent, background.alpha() == 255);
    // A frame in which nothing changed drew nothing.
    if (!lastDrawn_.isEmpty()) emit host_.frameRendered();
    return lastDrawn_;
}

void SceneSnapshotWidget::scheduleAfterFrame() {
    if (host_.wantsNextFrame()) {
        due_->start(milliseconds(pacer_.wait()));
        return;
    }
    // Nothing shown changes before the next animation step: rest until then, or until
    // something asks for a frame.
    const double now = foundation::clock().now();
    const double next = animation::Animator::shared().nextChangeTime(now);
    if (std::isfinite(next) && next > now)
        due_->start(std::max(milliseconds(next - now) + 1, milliseconds(pacer_.wait())));
    foundation::armFrameRequests();
}

void SceneSnapshotWidget::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    // Never drawn at this size (first shown, resized, or grabbed unshown): drawn now, whole.
    if (picture_.size() != pixels) {
        pacer_.start(frameRate());
        drawFrame();
        scheduleAfterFrame();
    }
    // Uncovered by what lay over it: what was asked for meanwhile follows.
    if (wanted_) QTimer::singleShot(0, this, [this] { scheduleFrame(); });
    QPainter p(this);
    if (picture_.size() != pixels) {
        p.fillRect(rect(), renderer().backgroundColor());
        return;
    }
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), picture_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

void SceneSnapshotWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
    scheduleFrame();
}

void SceneSnapshotWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    due_->stop();
    wanted_ = true;
}

void SceneSnapshotWidget::watchWindow() {
    QWindow* handle = window()->windowHandle();
    if (handle == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = handle;
    if (handle) handle->installEventFilter(this);
}

bool SceneSnapshotWidget::eventFilter(QObject* watched, QEvent* event) {
    // Uncovered or restored: what was asked for meanwhile is drawn now.
    if (watched == watched_ && wanted_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange))
        QTimer::singleShot(0, this, [this] { scheduleFrame(); });
    return QWidget::eventFilter(watched, event);
}

} // namespace appkit
