#include <ui/imageview.h>
#include <ui/sceneview.h>
#include <ui/window.h>

#include <QPainter>

#include <cmath>

namespace ui {

SceneView::SceneView() { drawsNothing_ = true; }
SceneView::SceneView(const QRectF& frame) : View(frame) { drawsNothing_ = true; }
SceneView::~SceneView() = default;

QImage SceneView::renderScene(double scale) {
    const QSizeF s = bounds().size();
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

VideoView::VideoView(scene::FrameSourceRef source) : source_(std::move(source)) {
    if (source_) setFrame(QRectF(QPointF(0, 0), source_->frameSize()));
}

void VideoView::setFrameSource(scene::FrameSourceRef source) {
    source_ = std::move(source);
    shownSerial_ = 0;
    setNeedsDisplay();
}

void VideoView::didMoveToWindow() {
    if (auto* w = window()) w->registerLiveView(std::static_pointer_cast<VideoView>(shared_from_this()));
}

bool VideoView::checkForNewFrame() {
    const uint64_t serial = source_ ? source_->frameSerial() : 0;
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
    if (size.isEmpty()) size = ImageView::pointSize(frame);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(ImageView::placement(size, rect, mode_), frame);
    painter.restore();
}

} // namespace ui
