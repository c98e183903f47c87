/*
 * Sets the renderer's viewport to the view's bounds at construction and again before each point
 * conversion, so a conversion uses the current size after a resize.
 */
#include <player/page/QFNSceneView.h>

QFNSceneView::QFNSceneView(const QRectF& frame) : ui::SceneView(frame) { syncViewport(); }

void QFNSceneView::syncViewport() { renderer().setViewportSize(bounds().size()); }

scene::Vector3 QFNSceneView::unprojectPoint(const scene::Vector3& viewPoint) {
    syncViewport();
    return renderer().unprojectPoint(viewPoint);
}

scene::Vector3 QFNSceneView::projectPoint(const scene::Vector3& world) {
    syncViewport();
    return renderer().projectPoint(world);
}
