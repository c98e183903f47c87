#pragma once

// The view every page shows its scene in: a scene view of the view toolkit with the
// page's scene, camera and frame callback. It never takes the focus of
// remote-control navigation.

#include <platform/ui/sceneview.h>

#include <memory>

class QFNSceneView : public ui::SceneView {
public:
    explicit QFNSceneView(const QRectF& frame = QRectF());

    const scene::SceneRef& scene() const { return renderer().scene(); }
    void setScene(scene::SceneRef scene) { renderer().setScene(std::move(scene)); }
    void setPointOfView(scene::NodeRef node) { renderer().setPointOfView(std::move(node)); }
    void setDelegate(std::weak_ptr<scene::RendererDelegate> delegate) { renderer().setDelegate(std::move(delegate)); }

    bool isPlaying() const { return renderer().isPlaying(); }
    void setPlaying(bool playing) { renderer().setPlaying(playing); }

    // View point (x, y, depth) to scene (world) coordinates and back, at the view's size.
    scene::Vector3 unprojectPoint(const scene::Vector3& viewPoint);
    scene::Vector3 projectPoint(const scene::Vector3& world);

    // Uploads what the subtree will draw so its first frame does not stall; false
    // without a current GL context.
    bool prepareObject(const scene::NodeRef& node) { return renderer().prepare(node); }

    // Whether the view is shown in a window.
    bool isInWindow() const { return window() != nullptr || inWindow_; }
    // Hosts that show the view outside a window (headless frames) say so here.
    void setInWindow(bool inWindow) { inWindow_ = inWindow; }

    bool canBecomeFocused() const { return false; }

private:
    void syncViewport();
    bool inWindow_ = false;
};

using QFNSceneViewRef = std::shared_ptr<QFNSceneView>;
