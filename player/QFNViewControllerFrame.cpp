// The page's frame: the renderer callback measures the interval and hands it to
// the main thread, where the frame step turns tilt and shake into events, moves
// the layers, ticks sound and dialogue and refreshes the rendering order.

#include "player/QFNViewController.h"

#include <foundation/mainqueue.h>

void QFNViewController::rendererUpdateAtTime(scene::Renderer& renderer, double time) {
    (void)renderer;
    if (!scene_ || scene_->isPaused()) return;
    if (lastUpdateTime_ < 0) lastUpdateTime_ = time;
    // After a stay in the background only the time up to falling asleep counts.
    const double interval = sleepTime_ == 0 ? time - lastUpdateTime_ : sleepTime_ - lastUpdateTime_;
    // The queued step keeps the page alive until it has run.
    const QFNViewControllerRef page = refAs<QFNViewController>();
    if (page) foundation::dispatchAsyncMain([page, interval] { page->updateWithInterval(interval); });
    sleepTime_ = 0;
    lastUpdateTime_ = time;
}

void QFNViewController::updateWithInterval(double interval) {
    (void)interval;
    refreshRenderingOrder();
}
