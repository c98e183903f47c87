#pragma once

// The window: the root of a view tree, its touch and press delivery, and its frames.
//
// A frame is the scene layer at the bottom (every shown SceneView's renderer, 3D pass
// and overlay scene, at its place and opacity) with the view tree painted over it into
// one image. That image is repainted only where views changed, so a frame in which
// nothing changed paints nothing. Headless, renderFrame() gives the whole frame as an
// image (scenes rendered through the offscreen EGL context); on screen a WindowHost
// (a Qt window drawn with OpenGL) shows it and turns mouse, touch and keys into touches and
// remote presses.

#include <platform/foundation/export.h>
#include <platform/foundation/framepacer.h>
#include <platform/ui/view.h>

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSizeF>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>

class QOpenGLContext;

namespace foundation {
class Clock;
}

namespace ui {

class ViewController;
class SceneView;
class VideoView;

// Posted (no object) when the application returns to the foreground.
extern const QString ApplicationWillEnterForegroundNotification;
using ViewControllerRef = std::shared_ptr<ViewController>;

class Window {
public:
    // size in points; scale: pixels per point of the frames.
    explicit Window(const QSizeF& size = QSizeF(1024, 768), double scale = 1.0);
    QUILLON_EXPORT ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    QSizeF size() const { return size_; }
    void setSize(const QSizeF& size);
    double scale() const { return scale_; }
    void setScale(double scale);
    QRectF bounds() const { return QRectF(QPointF(0, 0), size_); }

    // Fills the window; the root controller's view is its subview.
    const ViewRef& rootView() const { return root_; }
    const ViewControllerRef& rootViewController() const { return rootController_; }
    void setRootViewController(ViewControllerRef controller);
    // Shown behind the scene layer (black by default).
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& c) {
        background_ = c;
        invalidate(bounds());
    }

    // ---- Input (window points; timestamps from the foundation clock) ----
    void touchBegan(int id, const QPointF& point);
    void touchMoved(int id, const QPointF& point);
    void touchEnded(int id, const QPointF& point);
    void touchCancelled(int id);
    void pressBegan(PressType type);
    void pressEnded(PressType type);
    // Receives presses first; default: the root view controller.
    Responder* firstResponder() const;
    void setFirstResponder(Responder* responder) { firstResponder_ = responder; }

    // ---- Frames ----
    // Animations sampled, layout pass, live views (video) checked.
    void prepareFrame();
    // Repaints the changed region of the view image; false when nothing had changed.
    bool paintViews();
    // The view tree image (premultiplied ARGB, size x scale pixels).
    const QImage& viewImage() const { return image_; }
    // Changes whenever viewImage() was repainted.
    uint64_t viewImageSerial() const { return serial_; }
    // prepareFrame + paintViews + the scene layer composited under the views.
    QImage renderFrame();
    // The shown scene views, back to front.
    std::vector<SceneView*> sceneViews() const;
    // Whether another frame would show something new (running animations, dirty views,
    // live video, playing scenes whose picture or delegate moves with time).
    bool needsFrame() const;
    // When a frame may next show something new: now (or earlier) at once, infinity when
    // only a change (which asks for a frame) would; between them an animation's next
    // step (a sprite's next tile), so a host rests until then.
    double nextFrameTime(double now) const;
    // Told when something changed that needs a frame (hosts schedule one).
    void setFrameRequestHandler(std::function<void()> handler) { frameRequest_ = std::move(handler); }
    // Gives the shown scene views at or under the view the picture the last frame showed
    // of them, so a snapshot of the view tree shows the scenes as they were on screen.
    // Headless frames keep those pictures; a host that keeps a scene on the GPU reads it here.
    void updateSceneFrames(const View& under);
    using SceneFrameRenderer = std::function<void(const std::vector<SceneView*>& scenes)>;
    void setSceneFrameRenderer(SceneFrameRenderer renderer) { sceneFrameRenderer_ = std::move(renderer); }

    // ---- Repaint bookkeeping (used by views) ----
    void invalidate(const QRectF& windowRect);
    QRegion dirtyRegion() const { return dirty_.isEmpty() ? QRegion(dirtyBox_) : dirty_; }
    // Video views ask each frame whether their source has a new picture.
    void registerLiveView(const std::shared_ptr<VideoView>& view);
    // Pixels the last paintViews() repainted.
    qint64 lastPaintedArea() const { return lastPainted_; }
    // The view image's pixels repainted since the last call (all of it after a resize),
    // for a host that keeps a copy of the image to bring up to date.
    QRegion takeRepaintedPixels() { return std::exchange(repainted_, QRegion()); }

private:
    friend class View;
    void deliverTouches(const TouchRef& touch, TouchPhase phase);
    void requestFrame();

    QSizeF size_;
    double scale_;
    ViewRef root_;
    ViewControllerRef rootController_;
    QColor background_ = Qt::black;
    Responder* firstResponder_ = nullptr;
    QImage image_;
    uint64_t serial_ = 0;
    // What waits for repainting: one box, kept without a region's allocation, until a
    // second box that it does not hold arrives.
    QRect dirtyBox_;
    QRegion dirty_;
    qint64 lastPainted_ = 0;
    QRegion repainted_;
    std::function<void()> frameRequest_;
    SceneFrameRenderer sceneFrameRenderer_;
    struct TouchState {
        TouchRef touch;
        std::vector<GestureRecognizerRef> recognizers;
        bool viewCancelled = false;
    };
    std::map<int, TouchState> touches_;
    std::vector<std::weak_ptr<VideoView>> liveViews_;
    double lastTapTime_ = -1;
    QPointF lastTapPoint_;
    int tapCount_ = 0;
};

// A Qt window showing a ui::Window: frames drawn with OpenGL, mouse and touch as
// touches, keys as remote presses (Escape / Backspace: menu, Space: play-pause,
// Return: select, arrows). Frames are drawn straight into the window's back buffer;
// where the platform can show a part of it while keeping it, only what changed is
// drawn and shown, otherwise every frame is drawn whole and swapped. Where Qt allows GL
// on another thread the main thread makes each frame and a thread of the host's own
// draws and shows it (QUILLON_DRAW_THREAD=0: all on the main thread).
class WindowHost : public QWindow {
    Q_OBJECT
public:
    explicit WindowHost(ui::Window& window, QWindow* parent = nullptr);
    ~WindowHost() override;
    ui::Window& uiWindow() { return window_; }
    // Asks for a frame.
    void update() { requestUpdate(); }
    // Whether the GL context is made and set up.
    bool isValid() const;
    // The context for GL work on the main thread: the window's own, or with a drawing
    // thread one sharing its objects, current on a surface of its own.
    QOpenGLContext* context() const;
    void makeCurrent();
    void doneCurrent();
    // The last frame drawn, read back (while frameRendered is emitted: the new frame).
    QImage grabFramebuffer();
    // Frames a second at most: the display's refresh rate, 60 when it tells none.
    double frameRate() const;
    // Frames are paced on this clock (the system's by default), whatever asks for them.
    void setPacingClock(std::shared_ptr<foundation::Clock> clock);
    // The pacing clock's time before which no frame starts.
    double nextFrameAt() const { return pacer_.nextFrameAt(); }
    // Where the last frame drew, in the window's pixels (top-left origin): all of it when it
    // was drawn whole.
    const QRegion& lastDrawn() const { return lastDrawn_; }

signals:
    void frameRendered();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool ensureContext();
    void renderNow();
    void paintFrame(QRegion& shown);
    void present(const QRegion& shown);
    ui::Window& window_;
    struct GLState;
    std::unique_ptr<GLState> gl_;
    bool mouseDown_ = false;
    // Resting: the next due change, if any; any request for a frame wakes it sooner.
    QTimer* due_ = nullptr;
    int frameHost_ = 0;
    foundation::FramePacer pacer_;
    QRegion lastDrawn_;
};

} // namespace ui
