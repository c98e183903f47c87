/*
 * Keeps the renderer's viewport as large as the view's frame, from construction on.
 */
#include "player/QFNSceneView.h"

QFNSceneView::QFNSceneView(const QRectF& frame) { setFrame(frame); }

void QFNSceneView::setFrame(const QRectF& frame) {
    frame_ = frame;
    renderer_.setViewportSize(frame.size());
}
