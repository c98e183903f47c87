#include <platform/foundation/clock.h>
#include <platform/animation/animatable.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/scene.h>
#include <platform/appkit/scenesnapshotwidget.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

// After Qt: the X headers' names clash with Qt's.
#include <xcb/xcb.h>

namespace appkit {

namespace {
int milliseconds(double seconds) { return int(std::min(std::ceil(seconds * 1000.0), 3.6e6)); }

// The X windows that others wholly cover. Qt keeps such a window exposed; the server tells
// of it only in visibility events, which Qt does not ask for, so the watched windows ask.
class CoveredWindows : public QAbstractNativeEventFilter {
public:
    // Null off X.
    static CoveredWindows* onX() {
        static CoveredWindows* shared = [] {
            auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            if (!x11 || !x11->connection()) return static_cast<CoveredWindows*>(nullptr);
            auto* covered = new CoveredWindows(x11->connection()); // as long as the application's filters
            qApp->installNativeEventFilter(covered);
            return covered;
        }();
        return shared;
    }
    // uncovered runs (on the main queue, while owner lives) whenever the window stops being wholly covered.
    void watch(WId window, QObject* owner, std::function<void()> uncovered) {
        watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(), [](const Watcher& w) { return !w.owner; }),
                        watchers_.end());
        watchers_.push_back({window, owner, std::move(uncovered)});
        if (!watched_.insert(window).second) return;
        const auto id = xcb_window_t(window);
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr);
        if (!reply) return;
        // Added to what Qt asked for.
        const uint32_t mask = reply->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        std::free(reply);
        xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    bool isCovered(WId window) const { return covered_.count(window) > 0; }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        if (visibility->state == XCB_VISIBILITY_FULLY_OBSCURED) {
            covered_.insert(visibility->window);
        } else if (covered_.erase(visibility->window)) {
            // The expose that comes with it may have come first, while the window still read as covered.
            for (const Watcher& w : watchers_)
                if (w.window == visibility->window && w.owner) QTimer::singleShot(0, w.owner, w.uncovered);
        }
        return false;
    }

private:
    explicit CoveredWindows(xcb_connection_t* connection) : connection_(connection) {}
    xcb_connection_t* connection_;
    struct Watcher {
        WId window;
        QPointer<QObject> owner;
        std::function<void()> uncovered;
    };
    // Main thread only.
    std::set<WId> watched_, covered_;
    std::vector<Watcher> watchers_;
};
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
    if (!handle || !handle->isExposed() || visibleRegion().isEmpty()) return false;
    const CoveredWindows* covered = CoveredWindows::onX();
    return !covered || !covered->isCovered(handle->winId());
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
        foundation::armFrameRequests();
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
        // A change asked for before that timer fires brings the frame forward if its turn has come.
        foundation::armFrameRequests();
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
    if (!handle) return;
    handle->installEventFilter(this);
    if (CoveredWindows* covered = CoveredWindows::onX())
        covered->watch(handle->winId(), this, [this] {
            if (wanted_) scheduleFrame();
        });
}

bool SceneSnapshotWidget::eventFilter(QObject* watched, QEvent* event) {
    // Uncovered or restored: what was asked for meanwhile is drawn now.
    if (watched == watched_ && wanted_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange))
        QTimer::singleShot(0, this, [this] { scheduleFrame(); });
    return QWidget::eventFilter(watched, event);
}

} // namespace appkit
