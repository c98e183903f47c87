#include <platform/foundation/clock.h>
#include <platform/foundation/framerequests.h>
#include <platform/animation/animatable.h>
#include <platform/scene/damage.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/overlay.h>
#include <platform/ui/gesture.h>
#include <platform/ui/glxpresent.h>
#include <platform/ui/sceneview.h>
#include <platform/ui/viewcontroller.h>
#include <platform/ui/window.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QOpenGLTextureBlitter>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace ui {

const QString ApplicationWillEnterForegroundNotification = QStringLiteral("ApplicationWillEnterForegroundNotification");

Window::Window(const QSizeF& size, double scale) : size_(size), scale_(scale > 0 ? scale : 1.0) {
    root_ = View::make(bounds());
    root_->setWindowRoot(this);
    invalidate(bounds());
}

Window::~Window() { root_->setWindowRoot(nullptr); }

void Window::setSize(const QSizeF& size) {
    if (size == size_) return;
    size_ = size;
    root_->setFrame(bounds());
    invalidate(bounds());
}

void Window::setScale(double scale) {
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    invalidate(bounds());
}

void Window::setRootViewController(ViewControllerRef controller) {
    if (controller == rootController_) return;
    ViewControllerRef old = rootController_;
    if (old) {
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
    }
    rootController_ = std::move(controller);
    if (rootController_) {
        const ViewRef& v = rootController_->view();
        v->setFrame(bounds());
        v->setProportions(View::Proportions{0.0, 0.0, 1.0, 1.0, {}, {}});
        rootController_->beginAppearanceTransition(true, false);
        root_->addSubview(v);
    }
    if (old) old->endAppearanceTransition();
    if (rootController_) rootController_->endAppearanceTransition();
}

Responder* Window::firstResponder() const {
    if (firstResponder_) return firstResponder_;
    return rootController_.get();
}

// ---- Touches ----

namespace {
void collectRecognizers(View* v, std::vector<GestureRecognizerRef>& out) {
    for (; v; v = v->superview())
        for (auto& g : v->gestureRecognizers())
            if (g->isEnabled()) out.push_back(g);
}
} // namespace

void Window::deliverTouches(const TouchRef& touch, TouchPhase phase) {
    auto it = touches_.find(touch->identifier());
    if (it == touches_.end()) return;
    TouchState& st = it->second;
    const Touches list{touch};
    bool cancelView = false;
    for (auto& g : std::vector<GestureRecognizerRef>(st.recognizers)) {
        const GestureState before = g->state();
        if (before == GestureState::Failed || before == GestureState::Cancelled) continue;
        if (before == GestureState::Ended && phase != TouchPhase::Began) continue;
        switch (phase) {
        case TouchPhase::Began:
            g->touchesBegan(list);
            break;
        case TouchPhase::Moved:
            g->touchesMoved(list);
            break;
        case TouchPhase::Ended:
            g->touchesEnded(list);
            break;
        case TouchPhase::Cancelled:
            g->touchesCancelled(list);
            break;
        default:
            break;
        }
        const GestureState after = g->state();
        if (g->cancelsTouchesInView() && after != before &&
            (after == GestureState::Began || after == GestureState::Ended))
            cancelView = true;
    }
    ViewRef view = touch->view();
    if (!st.viewCancelled && view) {
        if (cancelView && phase != TouchPhase::Began) {
            st.viewCancelled = true;
            view->touchesCancelled(list);
        } else {
            switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(list);
                break;
            case TouchPhase::Moved:
                view->touchesMoved(list);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(list);
                break;
            case TouchPhase::Cancelled:
                view->touchesCancelled(list);
                break;
            default:
                break;
            }
            if (cancelView) st.viewCancelled = true;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        auto recognizers = std::move(st.recognizers);
        touches_.erase(it);
        // A recognizer starts over once no remaining touch feeds it.
        for (auto& g : recognizers) {
            bool inUse = false;
            for (auto& [id, other] : touches_)
                inUse = inUse ||
                        std::find(other.recognizers.begin(), other.recognizers.end(), g) != other.recognizers.end();
            if (!inUse) g->reset();
        }
    }
}

void Window::touchBegan(int id, const QPointF& point) {
    if (touches_.count(id)) touchCancelled(id);
    const double now = foundation::clock().now();
    auto touch = std::make_shared<Touch>(id, this, point, now);
    prepareFrame(); // hit tests see the current layout
    ViewRef hit = root_->hitTest(point);
    touch->setView(hit);
    // Taps in quick succession at one place count up.
    if (lastTapTime_ >= 0 && now - lastTapTime_ < 0.35 && QLineF(point, lastTapPoint_).length() < 30)
        ++tapCount_;
    else
        tapCount_ = 1;
    touch->setTapCount(tapCount_);
    TouchState st;
    st.touch = touch;
    collectRecognizers(hit.get(), st.recognizers);
    touches_[id] = std::move(st);
    deliverTouches(touch, TouchPhase::Began);
    requestFrame();
}

void Window::touchMoved(int id, const QPointF& point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    TouchRef touch = it->second.touch;
    touch->update(TouchPhase::Moved, point, foundation::clock().now());
    deliverTouches(touch, TouchPhase::Moved);
    requestFrame();
}

void Window::touchEnded(int id, const QPointF& point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    TouchRef touch = it->second.touch;
    touch->update(TouchPhase::Ended, point, foundation::clock().now());
    lastTapTime_ = touch->timestamp();
    lastTapPoint_ = point;
    deliverTouches(touch, TouchPhase::Ended);
    requestFrame();
}

void Window::touchCancelled(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    TouchRef touch = it->second.touch;
    touch->update(TouchPhase::Cancelled, touch->windowLocation(), foundation::clock().now());
    deliverTouches(touch, TouchPhase::Cancelled);
    requestFrame();
}

void Window::pressBegan(PressType type) {
    if (auto* r = firstResponder()) r->pressesBegan({Press{type, foundation::clock().now()}});
    requestFrame();
}

void Window::pressEnded(PressType type) {
    if (auto* r = firstResponder()) r->pressesEnded({Press{type, foundation::clock().now()}});
    requestFrame();
}

// ---- Frames ----

void Window::invalidate(const QRectF& windowRect) {
    const QRectF r = windowRect.intersected(bounds());
    if (r.isEmpty()) return;
    const QRect aligned = r.toAlignedRect();
    if (dirty_.isEmpty()) {
        if (dirtyBox_.isEmpty()) {
            dirtyBox_ = aligned;
            requestFrame();
            return;
        }
        if (dirtyBox_.contains(aligned)) return;
        dirty_ = QRegion(dirtyBox_);
        dirtyBox_ = QRect();
    } else if (dirty_.rectCount() == 1 && dirty_.boundingRect().contains(aligned)) {
        // QRegion::contains(QRect) only tells overlap; a rect inside the one dirty box is
        // the common repeat worth skipping.
        return;
    }
    dirty_ += aligned;
}

void Window::registerLiveView(const std::shared_ptr<VideoView>& view) {
    for (auto& w : liveViews_)
        if (w.lock() == view) return;
    liveViews_.push_back(view);
}

void Window::requestFrame() {
    if (frameRequest_) frameRequest_();
}

namespace {
template <typename F> void forEachShown(View& v, F&& f) {
    if (v.isHidden()) return;
    f(v);
    for (auto& s : v.subviews()) forEachShown(*s, f);
}
} // namespace

void Window::prepareFrame() {
    animation::Animator::shared().sample();
    root_->layoutIfNeeded();
    // Only the video views in this window, registered as they arrive.
    for (size_t i = 0; i < liveViews_.size();) {
        auto video = liveViews_[i].lock();
        if (!video || video->window() != this) {
            liveViews_.erase(liveViews_.begin() + qsizetype(i));
            continue;
        }
        if (!video->isHidden()) video->checkForNewFrame();
        ++i;
    }
}

bool Window::paintViews() {
    const QSize px(int(std::lround(size_.width() * scale_)), int(std::lround(size_.height() * scale_)));
    if (image_.size() != px) {
        image_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        dirty_ = QRegion();
        dirtyBox_ = bounds().toAlignedRect();
        repainted_ = QRect(QPoint(0, 0), px);
    }
    lastPainted_ = 0;
    if ((dirty_.isEmpty() && dirtyBox_.isEmpty()) || px.isEmpty()) return false;
    QRegion region;
    std::swap(region, dirty_);
    const QRect box = std::exchange(dirtyBox_, QRect());
    auto toDevice = [this](const QRect& r) {
        if (scale_ == 1) return r;
        return QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_).toAlignedRect();
    };
    // A plain rectangle clips and fills faster than a region.
    QRect deviceBox;
    QRegion device;
    if (region.isEmpty()) {
        deviceBox = toDevice(box);
    } else {
        for (const QRect& r : region) device += toDevice(r);
        if (device.rectCount() == 1) deviceBox = device.boundingRect();
    }
    QPainter p(&image_);
    if (!deviceBox.isEmpty()) {
        repainted_ += deviceBox;
        lastPainted_ = qint64(deviceBox.width()) * deviceBox.height();
        p.setClipRect(deviceBox);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(deviceBox, Qt::transparent);
    } else {
        repainted_ += device;
        for (const QRect& d : device) lastPainted_ += qint64(d.width()) * d.height();
        p.setClipRegion(device);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : device) p.fillRect(r, Qt::transparent);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (scale_ != 1) p.scale(scale_, scale_);
    const QRectF clip = deviceBox.isEmpty() ? QRectF(device.boundingRect()) : QRectF(deviceBox);
    const QTransform base = p.worldTransform();
    root_->paintSubviews(p, scale_, &clip, base, 1.0);
    ++serial_;
    return true;
}

std::vector<SceneView*> Window::sceneViews() const {
    std::vector<SceneView*> out;
    forEachShown(*root_, [&](View& v) {
        if (auto* s = dynamic_cast<SceneView*>(&v)) out.push_back(s);
    });
    return out;
}

void Window::updateSceneFrames(const View& under) {
    if (!sceneFrameRenderer_ || under.window() != this) return;
    std::vector<SceneView*> scenes;
    // Only the scene views' last frames change; the views themselves are the window's own.
    forEachShown(const_cast<View&>(under), [&](View& v) {
        if (auto* s = dynamic_cast<SceneView*>(&v)) scenes.push_back(s);
    });
    if (!scenes.empty()) sceneFrameRenderer_(scenes);
}

bool Window::needsFrame() const {
    const double now = foundation::clock().now();
    return nextFrameTime(now) <= now;
}

double Window::nextFrameTime(double now) const {
    if (!dirty_.isEmpty() || !dirtyBox_.isEmpty()) return now;
    for (const auto& weak : liveViews_)
        if (const auto video = weak.lock(); video && video->window() == this && !video->isHidden()) return now;
    for (SceneView* s : sceneViews()) {
        const scene::Renderer& r = s->renderer();
        if (r.isPlaying()) {
            if (r.drewChangesWithTime()) return now;
            if (const auto delegate = r.delegate(); delegate && delegate->rendererNeedsUpdates(r)) return now;
        }
        // Overlay actions (fades, moves) advance only when frames are drawn.
        const auto& overlay = r.overlayScene();
        if (overlay && overlay->subtreeChangesWithTime()) return now;
    }
    return animation::Animator::shared().nextChangeTime(now);
}

namespace {
double accumulatedAlpha(const View& v) {
    double a = 1;
    for (const View* p = &v; p; p = p->superview()) a *= p->presentationAlpha();
    return a;
}
} // namespace

QImage Window::renderFrame() {
    prepareFrame();
    paintViews();
    QImage frame(image_.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(background_);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto scenes = sceneViews();
    if (!scenes.empty()) {
        // One headless context per thread renders every window's scenes.
        static thread_local std::unique_ptr<scene::OffscreenContext> context;
        if (!context && scene::OffscreenContext::isAvailable()) context = std::make_unique<scene::OffscreenContext>();
        if (context && context->isValid() && context->makeCurrent()) {
            for (SceneView* s : scenes) {
                const QImage picture = s->renderScene(scale_);
                if (picture.isNull()) continue;
                p.save();
                p.scale(scale_, scale_);
                p.setWorldTransform(s->transformToWindow(true) * p.worldTransform());
                p.setOpacity(accumulatedAlpha(*s));
                p.drawImage(s->presentationBounds(), picture);
                p.restore();
            }
        }
    }
    p.drawImage(0, 0, image_);
    p.end();
    return frame;
}

// ---- On screen ----

namespace {
// Runs the host's GL work that draws into the window and shows it, in order, on a
// thread of its own: the main thread only makes the frame.
class DrawingThread : public QThread {
public:
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        changed_.notify_all();
    }
    // Until every job posted has run.
    void finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        wait();
        // Qt's join is unseen by race checkers: the thread's last unlock orders its end before ours.
        std::lock_guard lock(mutex_);
    }

protected:
    void run() override {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
};

// Software GL draws on the caller's thread; a GL of its own thread keeps that off the
// main thread. QUILLON_DRAW_THREAD=0 draws on the main thread.
bool drawsOnAThreadOfItsOwn() {
    return qgetenv("QUILLON_DRAW_THREAD") != "0" && QOpenGLContext::supportsThreadedOpenGL();
}
} // namespace

// The host's GL objects. The window's context draws and shows the frames (on the drawing
// thread when there is one); the main thread makes them in a context sharing its objects.
struct WindowHost::GLState {
    std::unique_ptr<QOpenGLTextureBlitter> blitter; // the window context's
    std::unique_ptr<QOpenGLTexture> viewTexture;
    std::vector<std::unique_ptr<QOpenGLTexture>> sceneTextures; // pictures of the other scenes
    // The full-window scene at the bottom, drawn straight into the frame; held until drawn.
    std::weak_ptr<View> sceneFrameView;
    std::shared_ptr<View> drawing;
    // What the last frame was made of: a frame made the same way is drawn again only where it changed.
    struct Layer {
        const void* view;
        QRectF frame;
        double alpha;
        bool fullWindow;
        bool operator==(const Layer&) const = default;
    };
    std::vector<Layer> layers;
    QSize frameSize;
    GLuint frameBuffer = 0;
    QColor background;
    bool frameValid = false;
    std::unique_ptr<QOpenGLContext> context;
    // With a drawing thread: the main thread's context and its surface; without, the window's.
    std::unique_ptr<QOpenGLContext> mainContext;
    std::unique_ptr<QOffscreenSurface> mainSurface;
    std::unique_ptr<DrawingThread> thread;
    // The window context's unit quad for the scene's draws.
    GLuint quadArray = 0, quadBuffer = 0;
    GLuint windowFramebuffer = 0;
    bool initialized = false;
    // Shows a part of the back buffer and keeps the buffer (null: only whole swaps).
    CopySubBuffer copySubBuffer;
    // The window was uncovered or first shown: the whole frame goes out again.
    bool showAll = true;

    QOpenGLContext* main() const { return mainContext ? mainContext.get() : context.get(); }
    // Runs job where the window's context is current: queued on the drawing thread, or now.
    void draw(std::function<void()> job) {
        if (thread)
            thread->post(std::move(job));
        else
            job();
    }
    // The drawing thread idle: the main thread may touch what the frames use.
    void finishDrawing() {
        if (thread) thread->finish();
        drawing.reset();
    }
};

WindowHost::WindowHost(ui::Window& window, QWindow* parent)
    : QWindow(parent), window_(window), gl_(std::make_unique<GLState>()) {
    setSurfaceType(QSurface::OpenGLSurface);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    setFormat(format);
    resize(QSize(int(window.size().width()), int(window.size().height())));
    window_.setFrameRequestHandler([this] { update(); });
    due_ = new QTimer(this);
    due_->setSingleShot(true);
    due_->setTimerType(Qt::PreciseTimer);
    // Straight to the frame: a request would wait a little more.
    connect(due_, &QTimer::timeout, this, [this] { renderNow(); });
    frameHost_ = foundation::addFrameHost([this] { update(); });
    // The full-window scene is drawn into the frame; its renderer draws its last frame
    // again for a picture. The others keep their pictures.
    window_.setSceneFrameRenderer([this](const std::vector<SceneView*>& scenes) {
        GLState& g = *gl_;
        const std::shared_ptr<View> shown = g.sceneFrameView.lock();
        if (!g.initialized || !shown) return;
        for (SceneView* s : scenes) {
            if (s != shown.get()) continue;
            const bool wasCurrent = QOpenGLContext::currentContext() == context();
            if (!wasCurrent) makeCurrent();
            g.finishDrawing();
            QImage picture = s->renderer().lastFrameSnapshot();
            if (!picture.isNull()) s->setLastFrame(picture);
            if (!wasCurrent) doneCurrent();
        }
    });
}

WindowHost::~WindowHost() {
    foundation::removeFrameHost(frameHost_);
    window_.setFrameRequestHandler(nullptr);
    window_.setSceneFrameRenderer(nullptr);
    GLState& g = *gl_;
    if (g.thread) {
        g.finishDrawing();
        g.draw([&g] {
            if (g.blitter) g.blitter->destroy();
            g.blitter.reset();
            scene::Renderer::releaseUnitQuadArray(g.quadArray, g.quadBuffer);
            g.context->doneCurrent();
            g.context.reset(); // on the thread it lives on
        });
        g.thread->stop();
    }
    if (g.main() && g.initialized && g.main()->makeCurrent(g.mainSurface ? (QSurface*)g.mainSurface.get() : this)) {
        for (SceneView* s : window_.sceneViews()) s->renderer().releaseResources();
        g.viewTexture.reset();
        g.sceneTextures.clear();
        if (!g.thread) {
            scene::Renderer::releaseUnitQuadArray(g.quadArray, g.quadBuffer);
            if (g.blitter) g.blitter->destroy();
            g.blitter.reset();
        }
        g.main()->doneCurrent();
    }
}

bool WindowHost::isValid() const { return gl_->initialized; }

QOpenGLContext* WindowHost::context() const { return gl_->main(); }

void WindowHost::makeCurrent() {
    GLState& g = *gl_;
    if (!g.main()) return;
    if (g.mainSurface)
        g.main()->makeCurrent(g.mainSurface.get());
    else
        g.main()->makeCurrent(this);
}

void WindowHost::doneCurrent() {
    if (gl_->main()) gl_->main()->doneCurrent();
}

bool WindowHost::ensureContext() {
    GLState& g = *gl_;
    if (g.initialized) {
        makeCurrent();
        return QOpenGLContext::currentContext() == g.main();
    }
    if (g.context) return false; // failed once; said so then
    g.context = std::make_unique<QOpenGLContext>();
    g.context->setFormat(requestedFormat());
    if (!g.context->create() || !g.context->makeCurrent(this)) {
        qWarning("WindowHost: no OpenGL context for the window; nothing is drawn");
        return false;
    }
    // Sets up the window's context where it is current.
    bool ready = false;
    const auto windowId = (unsigned long long)winId();
    auto setUp = [&] {
        g.blitter = std::make_unique<QOpenGLTextureBlitter>();
        g.blitter->create();
        g.quadArray = scene::Renderer::makeUnitQuadArray(g.quadBuffer);
        g.windowFramebuffer = g.context->defaultFramebufferObject();
        // Showing only the changed part needs the back buffer kept: a copy of a part of it
        // keeps it by definition, where a swap may leave it undefined.
        g.copySubBuffer = copySubBufferFor(windowId);
        ready = g.blitter->isCreated();
    };
    if (drawsOnAThreadOfItsOwn()) {
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(g.context->format());
        surface->create();
        auto shared = std::make_unique<QOpenGLContext>();
        shared->setFormat(g.context->format());
        shared->setShareContext(g.context.get());
        if (surface->isValid() && shared->create() && shared->shareContext() == g.context.get()) {
            g.mainSurface = std::move(surface);
            g.mainContext = std::move(shared);
            g.context->doneCurrent();
            g.thread = std::make_unique<DrawingThread>();
            g.thread->setObjectName(QStringLiteral("window drawing"));
            g.context->moveToThread(g.thread.get());
            g.thread->start();
            g.draw([&] {
                if (g.context->makeCurrent(this)) setUp();
            });
            g.thread->finish();
            if (!ready) {
                qWarning("WindowHost: the window's context does not draw on a thread of its own; nothing is drawn");
                return false;
            }
        }
    }
    if (!g.thread) setUp();
    g.initialized = ready;
    if (!ready) return false;
    makeCurrent();
    return QOpenGLContext::currentContext() == g.main();
}

bool WindowHost::event(QEvent* e) {
    if (e->type() == QEvent::UpdateRequest) {
        renderNow();
        return true;
    }
    return QWindow::event(e);
}

void WindowHost::exposeEvent(QExposeEvent*) {
    if (!isExposed()) return;
    gl_->showAll = true;
    renderNow();
}

double WindowHost::frameRate() const {
    const QScreen* shownOn = screen();
    return foundation::FramePacer::rateOf(shownOn ? shownOn->refreshRate() : 0);
}

void WindowHost::setPacingClock(std::shared_ptr<foundation::Clock> clock) { pacer_.setClock(std::move(clock)); }

void WindowHost::renderNow() {
    if (!isExposed() || !ensureContext()) return;
    // No faster than the display shows: however soon the last frame was drawn, the next
    // waits for its turn.
    if (!pacer_.start(frameRate())) {
        due_->start(int(std::ceil(pacer_.wait() * 1000.0)));
        return;
    }
    QRegion shown;
    paintFrame(shown);
    lastDrawn_ = shown;
    emit frameRendered();
    present(shown);
    const double now = foundation::clock().now();
    const double next = window_.nextFrameTime(now);
    if (next <= now) {
        const double wait = pacer_.wait();
        if (wait > 0)
            due_->start(int(std::ceil(wait * 1000.0)));
        else
            update();
        return;
    }
    // Nothing shown changes before next: rest, woken by the first change asked for.
    if (std::isfinite(next)) due_->start(int(std::min(std::ceil((next - now) * 1000.0) + 1, 3.6e6)));
    foundation::armFrameRequests();
}

void WindowHost::present(const QRegion& shown) {
    GLState& g = *gl_;
    const QSize px = g.frameSize;
    if (!g.copySubBuffer) {
        g.draw([&g, this] { g.context->swapBuffers(this); });
        g.frameValid = false; // the back buffer is undefined after a swap
        return;
    }
    const QRegion out = std::exchange(g.showAll, false) ? QRegion(0, 0, px.width(), px.height()) : shown;
    if (out.isEmpty()) return;
    // One copy of the box: each copy waits on the rasteriser and goes to the server.
    const QRect r = out.boundingRect();
    g.draw(
        [&g, r, height = px.height()] { g.copySubBuffer(r.x(), height - r.y() - r.height(), r.width(), r.height()); });
}

QImage WindowHost::grabFramebuffer() {
    GLState& g = *gl_;
    if (!g.initialized || g.frameSize.isEmpty()) return {};
    QImage image(g.frameSize, QImage::Format_RGBA8888_Premultiplied);
    bool read = false;
    g.draw([&] {
        if (QOpenGLContext::currentContext() != g.context.get() && !g.context->makeCurrent(this)) return;
        auto* f = g.context->functions();
        f->glBindFramebuffer(GL_FRAMEBUFFER, g.windowFramebuffer);
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        read = true;
    });
    g.finishDrawing();
    if (!read) return {};
    return image.mirrored().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {
std::unique_ptr<QOpenGLTexture> makeTexture(const QSize& size) {
    auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture->setSize(size.width(), size.height());
    texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    texture->allocateStorage();
    return texture;
}

// Premultiplied ARGB rows as they lie in memory (BGRA bytes), into a part of the texture.
void uploadPart(QOpenGLFunctions& f, QOpenGLTexture& texture, const QImage& image, const QRect& part) {
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    texture.bind();
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
    f.glTexSubImage2D(GL_TEXTURE_2D, 0, part.x(), part.y(), part.width(), part.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                      image.constScanLine(part.y()) + part.x() * 4);
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    texture.release();
}

void upload(QOpenGLFunctions& f, std::unique_ptr<QOpenGLTexture>& texture, const QImage& image) {
    if (!texture || texture->width() != image.width() || texture->height() != image.height())
        texture = makeTexture(image.size());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uploadPart(f, *texture, argb, argb.rect());
}
} // namespace

void WindowHost::paintFrame(QRegion& shown) {
    due_->stop();
    GLState& g = *gl_;
    // What the last frame's drawing used is free again.
    g.finishDrawing();
    auto* f = g.main()->functions();
    window_.setScale(devicePixelRatio());
    window_.setSize(QSizeF(size()));
    window_.prepareFrame();
    window_.paintViews();
    const QSize px(int(std::lround(width() * devicePixelRatio())), int(std::lround(height() * devicePixelRatio())));
    const QRect target(QPoint(0, 0), px);
    const GLuint frameBuffer = g.windowFramebuffer;

    // What the frame is made of, back to front.
    const std::vector<SceneView*> scenes = window_.sceneViews();
    std::vector<GLState::Layer> layers;
    layers.reserve(scenes.size());
    for (SceneView* s : scenes) {
        const QRectF frame = s->convertRectToView(s->bounds(), nullptr);
        double alpha = 1;
        for (const View* v = s; v; v = v->superview()) alpha *= v->presentationAlpha();
        // The common case: a full-window scene at the bottom renders straight into the frame,
        // with no read-back; the others go through pictures.
        const bool full =
            layers.empty() && frame == window_.bounds() && alpha >= 1 && s->presentationTransform().isIdentity();
        layers.push_back({s, frame, alpha, full});
    }
    const bool sameMakeUp = g.frameValid && g.frameSize == px && g.frameBuffer == frameBuffer &&
                            g.background == window_.backgroundColor() && g.layers == layers;
    QRegion damage = sameMakeUp ? QRegion() : QRegion(target);
    g.sceneFrameView.reset();

    // Pictures of the scenes that do not fill the window, back to front.
    struct Picture {
        GLuint texture;
        QRect to;
        double alpha;
    };
    std::vector<Picture> pictures;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (layers[i].fullWindow) continue;
        // Drawn through a picture of its own, uploaded: changes anywhere in it.
        const QImage picture = scenes[i]->renderScene(window_.scale());
        damage = target;
        if (picture.isNull()) continue;
        if (g.sceneTextures.size() <= pictures.size()) g.sceneTextures.resize(pictures.size() + 1);
        std::unique_ptr<QOpenGLTexture>& texture = g.sceneTextures[pictures.size()];
        upload(*f, texture, picture);
        const QRectF frame = layers[i].frame;
        const QRect to =
            QRectF(frame.topLeft() * devicePixelRatio(), frame.size() * devicePixelRatio()).toAlignedRect();
        pictures.push_back({texture->textureId(), to, layers[i].alpha});
    }

    // The view image: only what was repainted goes up.
    const QImage& views = window_.viewImage();
    const QRegion repainted = window_.takeRepaintedPixels() & views.rect();
    if (!g.viewTexture || g.viewTexture->width() != views.width() || g.viewTexture->height() != views.height()) {
        upload(*f, g.viewTexture, views);
        damage = target;
    } else {
        for (const QRect& r : repainted) uploadPart(*f, *g.viewTexture, views, r);
        damage += repainted;
    }
    damage &= target;

    const QColor bg = window_.backgroundColor();
    const bool direct = !scenes.empty() && layers[0].fullWindow;
    scene::Renderer* sceneRenderer = nullptr;
    if (direct) {
        // The scene first, over the window's background: where it changed, and again
        // wherever something over it changed.
        SceneView* s = scenes[0];
        s->renderer().setViewportSize(window_.size());
        damage += s->renderer().collectChanges(px, frameBuffer, devicePixelRatio(), damage, bg);
        g.sceneFrameView = s->shared_from_this();
        g.drawing = s->shared_from_this();
        sceneRenderer = &s->renderer();
    }

    // What the main thread did in its context is done before the window's context uses it.
    GLsync made = nullptr;
    if (g.thread) {
        made = g.main()->extraFunctions()->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        f->glFlush();
    }
    const bool resized = g.frameSize != px;
    if (resized) g.showAll = true;
    g.draw([&g, this, resized, made, sceneRenderer, damage, direct, pictures = std::move(pictures), px,
            views = g.viewTexture->textureId(), bg, frameBuffer, target] {
        if (resized) {
            // Mesa's software driver reads the window's size again only after a swap; until
            // then it draws into a buffer of the old size. What the swap shows is the last
            // frame, which the window shows already.
            g.context->swapBuffers(this);
        }
        auto* gl = g.context->extraFunctions();
        if (made) {
            gl->glWaitSync(made, 0, GL_TIMEOUT_IGNORED);
            gl->glDeleteSync(made);
        }
        if (sceneRenderer) sceneRenderer->drawCollected(g.quadArray);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        gl->glViewport(0, 0, px.width(), px.height());
        if (damage.isEmpty()) return;
        const bool whole = damage.rectCount() == 1 && damage.boundingRect() == target;
        // Over a scene drawn straight in, the views go exactly where it was redrawn (once more
        // elsewhere they would be blended twice); otherwise each box is drawn afresh, so a few
        // boxes cost fewer passes.
        const std::vector<QRect> pieces =
            direct ? std::vector<QRect>(damage.begin(), damage.end()) : scene::Damage::pieces(damage);
        gl->glClearColor(bg.redF(), bg.greenF(), bg.blueF(), bg.alphaF());
        if (!whole) gl->glEnable(GL_SCISSOR_TEST);
        // Premultiplied pictures over what the window shows so far.
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        g.blitter->bind();
        for (const QRect& r : pieces) {
            // GL rows run bottom-up.
            if (!whole) gl->glScissor(r.x(), px.height() - r.y() - r.height(), r.width(), r.height());
            if (!direct) gl->glClear(GL_COLOR_BUFFER_BIT);
            for (const Picture& p : pictures) {
                g.blitter->setOpacity(float(p.alpha));
                g.blitter->blit(p.texture, QOpenGLTextureBlitter::targetTransform(p.to, target),
                                QOpenGLTextureBlitter::OriginTopLeft);
            }
            g.blitter->setOpacity(1);
            g.blitter->blit(views, QOpenGLTextureBlitter::targetTransform(target, target),
                            QOpenGLTextureBlitter::OriginTopLeft);
            if (whole) break;
        }
        g.blitter->release();
        gl->glDisable(GL_SCISSOR_TEST);
    });
    g.layers = std::move(layers);
    g.frameSize = px;
    g.frameBuffer = frameBuffer;
    g.background = window_.backgroundColor();
    g.frameValid = true;
    shown = damage;
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
    mouseDown_ = true;
    window_.touchBegan(0, e->position());
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
    update(); // the pointer tilts the simulated device
    if (mouseDown_) window_.touchMoved(0, e->position());
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    window_.touchEnded(0, e->position());
}

void WindowHost::touchEvent(QTouchEvent* e) {
    for (const auto& pt : e->points()) {
        const int id = 1000 + pt.id();
        switch (pt.state()) {
        case QEventPoint::Pressed:
            window_.touchBegan(id, pt.position());
            break;
        case QEventPoint::Updated:
            window_.touchMoved(id, pt.position());
            break;
        case QEventPoint::Released:
            window_.touchEnded(id, pt.position());
            break;
        default:
            break;
        }
    }
    if (e->type() == QEvent::TouchCancel)
        for (const auto& pt : e->points()) window_.touchCancelled(1000 + pt.id());
    e->accept();
}

namespace {
std::optional<PressType> pressForKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return PressType::Menu;
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        return PressType::PlayPause;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PressType::Select;
    case Qt::Key_Up:
        return PressType::UpArrow;
    case Qt::Key_Down:
        return PressType::DownArrow;
    case Qt::Key_Left:
        return PressType::LeftArrow;
    case Qt::Key_Right:
        return PressType::RightArrow;
    default:
        return std::nullopt;
    }
}
} // namespace

void WindowHost::keyPressEvent(QKeyEvent* e) {
    update(); // keys may tilt the simulated device too
    if (e->isAutoRepeat()) return;
    if (auto p = pressForKey(e->key()))
        window_.pressBegan(*p);
    else
        QWindow::keyPressEvent(e);
}

void WindowHost::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    if (auto p = pressForKey(e->key()))
        window_.pressEnded(*p);
    else
        QWindow::keyReleaseEvent(e);
}

} // namespace ui
