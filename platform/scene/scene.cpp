/*
 * Gives each scene a root node and looks for a camera from there down.
 */
#include <platform/scene/scene.h>

namespace scene {

Scene::Scene() : root_(Node::node()) { root_->setName(QStringLiteral("root")); }

NodeRef Scene::firstCameraNode() const {
    // The root's own camera wins over those below it.
    if (root_->camera()) return root_;
    NodeRef found;
    root_->enumerateHierarchy([&](const NodeRef& n) {
        if (n->camera()) found = n;
        return !found;
    });
    return found;
}

} // namespace scene
