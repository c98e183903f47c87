// The page's frame: the renderer callback measures the interval and hands it to
// the main thread, where the frame step turns tilt and shake into events, moves
// the layers, ticks sound and dialogue and refreshes the rendering order.

#include <platform/foundation/framerequests.h>
#include <platform/foundation/mainqueue.h>
#include <player/audio/QFNMusicMixer.h>
#include <player/page/QFNViewController.h>

#include <algorithm>

namespace {
constexpr double kRestedInterval = 1.0 / 60.0;
}

void QFNViewController::rendererUpdateAtTime(scene::Renderer& renderer, double time) {
    (void)renderer;
    if (!scene_ || scene_->isPaused()) return;
    if (lastUpdateTime_ < 0) lastUpdateTime_ = time;
    // After a stay in the background only the time up to falling asleep counts.
    double interval = sleepTime_ == 0 ? time - lastUpdateTime_ : sleepTime_ - lastUpdateTime_;
    // After a rest the window drew nothing for a while; nothing moved by itself then.
    if (lastStepQuiet_ && !stepsAdvanceSomething()) interval = std::min(interval, kRestedInterval);
    // The queued step keeps the page alive until it has run.
    const QFNViewControllerRef page = refAs<QFNViewController>();
    if (page)
        foundation::dispatchAsyncMain([page, interval] {
            const uint64_t before = foundation::frameRequestSerial();
            page->updateWithInterval(interval);
            page->lastStepQuiet_ = foundation::frameRequestSerial() == before;
        });
    sleepTime_ = 0;
    lastUpdateTime_ = time;
}

bool QFNViewController::rendererNeedsUpdates(const scene::Renderer&) const {
    return !lastStepQuiet_ || stepsAdvanceSomething();
}

bool QFNViewController::stepsAdvanceSomething() const {
    if (shakeStateCooldownTicks_ != 0) return true;
    auto fading = [](const QFNFadingAudioPlayerSet& players) {
        return std::any_of(players.begin(), players.end(), [](const QFNFadingAudioPlayerRef& p) {
            return p && p->isPlaying() &&
                   (p->fadeStatus() == QFNAudioFadeStatusFadingIn || p->fadeStatus() == QFNAudioFadeStatusFadingOut);
        });
    };
    if (const auto mixer = soundEffectMixer(); mixer && fading(mixer->activePlayers())) return true;
    if (const auto music = QFNMusicMixer::mainInstance();
        music &&
        (fading(music->activePlayers()) || fading(music->activeMusicPlayers()) || fading(music->fadingMusicPlayers())))
        return true;
    // A narration moves the mouths and the reading text along.
    const auto controller = discourseController();
    return controller && controller->activeDiscoursePlayer() && controller->activeDiscoursePlayer()->isPlaying();
}

void QFNViewController::updateWithInterval(double interval) {
    FOUNDATION_ASSERT_MAIN_THREAD();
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
