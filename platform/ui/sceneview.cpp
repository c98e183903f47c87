/*
 * Puts rendered pictures into the view tree: a scene's frames and a video source's current
 * picture. The scene view renders through its renderer, keeps the last frame for snapshots, and
 * splits incoming touches between the overlay scene and the responder chain by remembering the ids
 * the overlay took. The video view compares serials to learn of a new picture and fetches the
 * picture itself when it draws.
 */
#include <platform/scene/overlay.h>
#include <platform/ui/imageview.h>
#include <platform/ui/sceneview.h>
#include <platform/ui/window.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

// This flag makes View::paintContent skip draw in the window and call it in snapshots, beneath the
// background colour.
SceneView::SceneView() { drawsNothing_ = true; }
SceneView::SceneView(const QRectF& frame) : View(frame) { drawsNothing_ = true; }
SceneView::~SceneView() = default;

QImage SceneView::renderScene(double scale) {
    const QSizeF s = bounds().size();
    // Rounded to the nearest pixel: 100.4 points at scale 2 give 201. An empty size returns a null
    // image and leaves the last frame as it was.
    const QSize px(int(std::lround(s.width() * scale)), int(std::lround(s.height() * scale)));
    if (px.isEmpty()) return {};
    renderer_.setViewportSize(s);
    lastFrame_ = renderer_.snapshot(px, scale);
    return lastFrame_;
}

// Inside the window the scene layer shows the scene; a snapshot of the view tree
// (a cross-dissolve's old picture) shows its last rendered frame.
void SceneView::draw(QPainter& painter, const QRectF& rect) const {
    if (!lastFrame_.isNull()) painter.drawImage(rect, lastFrame_);
}

namespace {
scene::Touch overlayTouch(const Touch& touch, const View* view) {
    scene::Touch t;
    t.id = touch.identifier();
    t.location = touch.locationInView(view);
    t.timestamp = touch.timestamp();
    return t;
}
} // namespace

void SceneView::touchesBegan(const Touches& touches) {
    const auto& overlay = renderer_.overlayScene();
    Touches rest;
    for (const TouchRef& touch : touches) {
        // The overlay is asked once per touch, at its start; taking it records the id, which
        // decides where the later phases go.
        if (overlay && overlay->touchBegan(overlayTouch(*touch, this)))
            overlayTouches_.push_back(touch->identifier());
        else
            rest.push_back(touch);
    }
    if (!rest.empty()) View::touchesBegan(rest);
}

Touches SceneView::routeToOverlay(const Touches& touches, Phase phase) {
    const auto& overlay = renderer_.overlayScene();
    Touches rest;
    for (const TouchRef& touch : touches) {
        const auto owned = std::find(overlayTouches_.begin(), overlayTouches_.end(), touch->identifier());
        if (owned == overlayTouches_.end()) {
            rest.push_back(touch);
            continue;
        }
        // If the overlay scene has gone meanwhile, its touch is still held back here, so
        // responders don't get the end of a touch they never saw begin.
        if (overlay) {
            const scene::Touch t = overlayTouch(*touch, this);
            if (phase == Phase::Moved)
                overlay->touchMoved(t);
            else if (phase == Phase::Ended)
                overlay->touchEnded(t);
            else
                overlay->touchCancelled(t);
        }
        // A move keeps the ownership; an end or cancel drops the id, so a later touch with the
        // same id is offered afresh.
        if (phase != Phase::Moved) overlayTouches_.erase(owned);
    }
    return rest;
}

void SceneView::touchesMoved(const Touches& touches) {
    if (const Touches rest = routeToOverlay(touches, Phase::Moved); !rest.empty()) View::touchesMoved(rest);
}

void SceneView::touchesEnded(const Touches& touches) {
    if (const Touches rest = routeToOverlay(touches, Phase::Ended); !rest.empty()) View::touchesEnded(rest);
}

void SceneView::touchesCancelled(const Touches& touches) {
    if (const Touches rest = routeToOverlay(touches, Phase::Cancelled); !rest.empty()) View::touchesCancelled(rest);
}

VideoView::VideoView(scene::FrameSourceRef source) : source_(std::move(source)) {
    if (source_) setFrame(QRectF(QPointF(0, 0), source_->frameSize()));
}

void VideoView::setFrameSource(scene::FrameSourceRef source) {
    source_ = std::move(source);
    // Back to the starting value, so a source whose serial is not 0 counts as new at the next
    // check.
    shownSerial_ = 0;
    setNeedsDisplay();
}

void VideoView::didMoveToWindow() {
    // Also called on leaving a window, when window() is null and nothing is registered. The view
    // must be owned by a shared_ptr for shared_from_this.
    if (auto* w = window()) w->registerLiveView(std::static_pointer_cast<VideoView>(shared_from_this()));
}

bool VideoView::checkForNewFrame() {
    const uint64_t serial = source_ ? source_->frameSerial() : 0;
    // Compared for difference, not order, so a source starting over at a lower serial is noticed
    // too.
    if (serial == shownSerial_) return false;
    shownSerial_ = serial;
    setNeedsDisplay();
    return true;
}

void VideoView::draw(QPainter& painter, const QRectF& rect) const {
    if (!source_) return;
    const QImage frame = source_->currentFrame();
    if (frame.isNull()) return;
    QSizeF size = source_->frameSize();
    // A source that reports no size is placed by the picture's own size in points.
    if (size.isEmpty()) size = ImageView::pointSize(frame);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(ImageView::placement(size, rect, mode_), frame);
    painter.restore();
}

} // namespace ui
