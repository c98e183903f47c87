#pragma once

// A scene: the root of a node tree, a background and a paused flag.

#include <platform/foundation/framerequests.h>
#include <platform/scene/node.h>

#include <QColor>

#include <memory>
#include <optional>

namespace scene {

class Scene;
using SceneRef = std::shared_ptr<Scene>;

class Scene {
public:
    Scene();
    static SceneRef scene() { return std::make_shared<Scene>(); }

    const NodeRef& rootNode() const { return root_; }

    // A paused scene still draws, but its scene time stands still.
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { foundation::storeShown(paused_, paused); }

    // Fills the view behind the nodes; none leaves the renderer's background colour.
    std::optional<QColor> background() const { return background_; }
    void setBackground(std::optional<QColor> color) { foundation::storeShown(background_, color); }

    // The first node with a camera, depth first (null when none).
    NodeRef firstCameraNode() const;

private:
    NodeRef root_;
    bool paused_ = false;
    std::optional<QColor> background_;
};

} // namespace scene
