#pragma once

// The view every page shows its scene in: a scene renderer with the page's scene,
// camera and frame callback, placed at a frame in window points. It never takes
// the focus of remote-control navigation.

#include <scene/renderer.h>

#include <QRectF>

#include <memory>

class QFNSceneView {
public:
    explicit QFNSceneView(const QRectF& frame = QRectF());
    virtual ~QFNSceneView() = default;

    QRectF frame() const { return frame_; }
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }

    scene::Renderer& renderer() { return renderer_; }
    const scene::Renderer& renderer() const { return renderer_; }
    const scene::SceneRef& scene() const { return renderer_.scene(); }
    void setScene(scene::SceneRef scene) { renderer_.setScene(std::move(scene)); }
    void setPointOfView(scene::NodeRef node) { renderer_.setPointOfView(std::move(node)); }
    void setDelegate(std::weak_ptr<scene::RendererDelegate> delegate) { renderer_.setDelegate(std::move(delegate)); }

    bool isPlaying() const { return renderer_.isPlaying(); }
    void setPlaying(bool playing) { renderer_.setPlaying(playing); }

    // View point (x, y, depth) to scene (world) coordinates.
    scene::Vector3 unprojectPoint(const scene::Vector3& viewPoint) const { return renderer_.unprojectPoint(viewPoint); }
    scene::Vector3 projectPoint(const scene::Vector3& world) const { return renderer_.projectPoint(world); }

    // Uploads what the subtree will draw so its first frame does not stall; false
    // without a current GL context.
    bool prepareObject(const scene::NodeRef& node) { return renderer_.prepare(node); }

    // Whether the view is shown in a window (set by whoever hosts it).
    bool isInWindow() const { return inWindow_; }
    void setInWindow(bool inWindow) { inWindow_ = inWindow; }

    virtual bool canBecomeFocused() const { return false; }

private:
    QRectF frame_;
    scene::Renderer renderer_;
    bool inWindow_ = false;
};

using QFNSceneViewRef = std::shared_ptr<QFNSceneView>;
