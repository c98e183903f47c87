/*
 * Fades a sound in or out in small steps. setFadeStatus chooses the phase and starts playback
 * where needed; the caller then has to call updateWithInterval repeatedly with the elapsed time.
 * That method moves the volume and, at the end of the fade, sets the final status and tells the
 * delegate.
 */
#include <library/model/QFNFadingAudioPlayer.h>

#include <algorithm>
#include <cmath>

QFNFadingAudioPlayer::QFNFadingAudioPlayer() = default;

QFNFadingAudioPlayerRef QFNFadingAudioPlayer::playerWithContentsOfURL(const QUrl& url, const QString& fileTypeHint,
                                                                      foundation::Error* error) {
    Q_UNUSED(fileTypeHint);
    if (!url.isLocalFile()) {
        if (error)
            *error = foundation::Error(foundation::FileErrorDomain, foundation::FileNotLocal,
                                       QStringLiteral("%1: not a local file").arg(url.toString()));
        return nullptr;
    }
    return playerWithContentsOfFile(url.toLocalFile(), error);
}

QFNFadingAudioPlayerRef QFNFadingAudioPlayer::playerWithContentsOfFile(const QString& path, foundation::Error* error) {
    auto player = std::make_shared<QFNFadingAudioPlayer>();
    if (!player->open(path, error)) return nullptr;
    return player;
}

QFNFadingAudioPlayerRef QFNFadingAudioPlayer::self() {
    // Gives null when no shared pointer owns the player, where shared_from_this would throw.
    return std::static_pointer_cast<QFNFadingAudioPlayer>(weak_from_this().lock());
}

void QFNFadingAudioPlayer::setFadeStatus(uint64_t status) {
    // Repeating the current status changes nothing, so a running fade is not restarted.
    if (status == fadeStatus_) return;
    fadeStatus_ = status;
    switch (status) {
    case QFNAudioFadeStatusFadingIn:
        // A player that is already sounding keeps its volume, so reversing a fade-out at 0.4 rises
        // from 0.4 without dropping to 0.
        if (!isPlaying()) {
            setVolume(0.0f);
            play();
        }
        break;
    case QFNAudioFadeStatusSilent:
        setVolume(0.0f);
        break;
    case QFNAudioFadeStatusFull:
        if (!isPlaying()) {
            setVolume(float(maximumVolume_));
            play();
        }
        break;
    default:
        break;
    }
}

void QFNFadingAudioPlayer::updateWithInterval(double dt) {
    if (!isPlaying()) return;
    double step = fadeValue_ * dt;
    // An endless speed over no time is no step (not NaN, which would read as 0).
    if (std::isnan(step)) step = 0.0;
    if (fadeStatus_ == QFNAudioFadeStatusFadingOut) {
        // Clamped at 0: with a speed of 0.5 and an interval of 0.1 the step is 0.05, so 0.03
        // becomes 0, not -0.02.
        setVolume(float(std::max(double(volume()) - step, 0.0)));
        if (volume() <= 0.0f) {
            // The status changes before the delegate is told, so a new fade started from the
            // callback is not overwritten.
            setFadeStatus(QFNAudioFadeStatusSilent);
            tellFadeDelegate(false);
        }
    } else if (fadeStatus_ == QFNAudioFadeStatusFadingIn) {
        const float target = float(maximumVolume_);
        setVolume(float(std::min(double(volume()) + step, maximumVolume_)));
        // Compared in the volume's own precision: a maximum such as 0.7 rounds down
        // as a float, and the fade would otherwise never end.
        if (volume() >= target) {
            setFadeStatus(QFNAudioFadeStatusFull);
            tellFadeDelegate(true);
        }
    }
}

void QFNFadingAudioPlayer::tellFadeDelegate(bool fadingIn) {
    // Locking keeps the delegate alive during the call; one that is already gone is skipped.
    if (auto d = fadeDelegate_.lock()) d->fadingAudioPlayerDidFinishFade(self(), fadingIn);
}
