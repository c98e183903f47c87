/*
 * Drives a renderer frame by frame and routes each pointer gesture either to the overlay scene or
 * out as signals. paint draws, announces the frame and answers from wantsNextFrame, so a host can
 * repaint until nothing moves.
 */
#include <platform/foundation/clock.h>
#include <platform/animation/animatable.h>
#include <platform/scene/overlay.h>
#include <platform/appkit/scenehost.h>

#include <QMouseEvent>

namespace appkit {

bool SceneHost::paint(const QSize& logicalSize, qreal dpr, std::uint32_t fbo) {
    renderer_.render(QSize(int(logicalSize.width() * dpr), int(logicalSize.height() * dpr)), fbo, dpr);
    emit frameRendered();
    return wantsNextFrame();
}

bool SceneHost::wantsNextFrame() const {
    const auto& overlay = renderer_.overlayScene();
    const double now = foundation::clock().now();
    // An animation whose next change lies later than now does not count, so the host can sleep
    // until that time.
    return renderer_.isPlaying() || animation::Animator::shared().nextChangeTime(now) <= now ||
           (overlay && overlay->subtreeHasActions());
}

void SceneHost::pointer(QMouseEvent* event, PointerPhase phase) {
    const auto& overlay = renderer_.overlayScene();
    scene::Touch t;
    t.id = 1; // one pointer
    t.location = event->position();
    t.timestamp = double(event->timestamp()) / 1000.0;
    if (phase == PointerPhase::Press) {
        // The press decides who owns the gesture: moves and the release follow this flag, not a
        // new hit test. Moves with no press before them come out as signals.
        overlayTouch_ = overlay && overlay->touchBegan(t);
        if (!overlayTouch_) emit pointerPressed(t.location);
    } else if (phase == PointerPhase::Move) {
        if (overlayTouch_ && overlay)
            overlay->touchMoved(t);
        else
            emit pointerMoved(t.location);
    } else {
        if (overlayTouch_ && overlay)
            overlay->touchEnded(t);
        else
            emit pointerReleased(t.location);
        overlayTouch_ = false;
    }
}

} // namespace appkit
