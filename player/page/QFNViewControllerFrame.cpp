// The page's frame: the renderer callback measures the interval and hands it to
// the main thread, where the frame step turns tilt and shake into events, moves
// the layers, ticks sound and dialogue and refreshes the rendering order.

#include <platform/foundation/mainqueue.h>
#include <player/page/QFNViewController.h>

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
    // 1. Tilt: one event whenever the direction changes, also back to level.
    const foundation::Vector3 raw = rawParallaxAngle();
    qint64 direction = QFNTiltOptionNone;
    if (double(raw.y) < -0.8)
        direction = QFNTiltOptionDown;
    else if (double(raw.y) > 0.3)
        direction = QFNTiltOptionUp;
    else if (raw.x < -0.5f)
        direction = QFNTiltOptionLeft;
    else if (raw.x > 0.5f)
        direction = QFNTiltOptionRight;
    if (direction != lastDirection_) {
        QFNTiltEvent tilt;
        tilt.setTiltOption(direction);
        lastDirection_ = direction;
        _runActionsFromEvent(tilt);
    }

    // 2. Layers.
    const foundation::Vector3 angle = parallaxAngle();
    const foundation::Vector3 force = rotationForce();
    for (const QFNNodeRef& layer : childNodes()) layer->updateWithInterval(interval, angle, force);

    // 3. Shake, counted only after the cooldown has run out without shaking.
    const quint64 shaking = shakeState();
    if (shakeStateCooldownTicks_ != 0) {
        if (shaking == 0) --shakeStateCooldownTicks_;
    } else if (shaking != 0) {
        handleShake();
        shakeStateCooldownTicks_ = 30;
    }

    // 4. Sound and dialogue.
    updateAudioAndDialogue(interval);

    // 5.
    refreshRenderingOrder();
}

void QFNViewController::handleShake() {
    QFNShakeEvent shake;
    _runActionsFromEvent(shake);
}
