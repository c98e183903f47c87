#pragma once

// Views that show what is not painted by views: a scene (its renderer's 3D pass and
// overlay scene, drawn by the window's scene layer under the view tree) and video
// (the current picture of a frame source, repainted when its serial changes).

#include <platform/scene/framesource.h>
#include <platform/scene/renderer.h>
#include <platform/ui/view.h>

#include <vector>

namespace ui {

class SceneView : public View {
public:
    SceneView();
    explicit SceneView(const QRectF& frame);
    ~SceneView() override;

    scene::Renderer& renderer() { return renderer_; }
    const scene::Renderer& renderer() const { return renderer_; }
    // Renders a frame of the scene at the view's size (a GL context must be current).
    QImage renderScene(double scale);
    // The last picture renderScene made (shown by View::snapshot of an ancestor).
    const QImage& lastFrame() const { return lastFrame_; }
    // The picture a host showed of the scene when it drew the scene itself.
    void setLastFrame(const QImage& frame) { lastFrame_ = frame; }

    void draw(QPainter& painter, const QRectF& rect) const override;

    // The overlay scene is offered every touch first: a touch one of its nodes takes
    // stays with the overlay to its end; the others go on to the next responder.
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
    enum class Phase { Moved, Ended, Cancelled };
    // The touches the overlay does not own, after handing it the ones it does.
    Touches routeToOverlay(const Touches& touches, Phase phase);

    scene::Renderer renderer_;
    QImage lastFrame_;
    std::vector<int> overlayTouches_;
};

class VideoView : public View {
public:
    explicit VideoView(scene::FrameSourceRef source = nullptr);
    const scene::FrameSourceRef& frameSource() const { return source_; }
    void setFrameSource(scene::FrameSourceRef source);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode) {
        mode_ = mode;
        setNeedsDisplay();
    }
    // Marks the view for repainting when the source has a new picture; the window
    // asks once per frame. True when it had one.
    bool checkForNewFrame();
    void draw(QPainter& painter, const QRectF& rect) const override;
    void didMoveToWindow() override;

private:
    scene::FrameSourceRef source_;
    uint64_t shownSerial_ = 0;
    ContentMode mode_ = ContentMode::ScaleAspectFit;
};

} // namespace ui
