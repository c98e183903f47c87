/*
 * Drives one media player and ties its end-of-item notifications to the owner's handler. play()
 * registers the handler under this object's address, and the owner passes what arrives to
 * finish(), which either rewinds or ends the observation.
 */
#include <library/runtime/QFNVideoTransport.h>

QFNVideoTransport::~QFNVideoTransport() { stopObserving(); }

void QFNVideoTransport::stopObserving() {
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserversOf(this, media::VideoPlayerItemDidPlayToEndNotification);
    center.removeObserversOf(this, media::VideoPlayerItemFailedToPlayToEndNotification);
}

void QFNVideoTransport::setPlayer(std::shared_ptr<media::VideoPlayer> player) {
    stopObserving();
    if (player_) player_->pause();
    player_ = std::move(player);
    // Repeat mode lives in the player, not here, so each new player starts out not repeating and
    // setRepeating() must follow this call.
    if (player_) player_->setActionAtItemEnd(media::VideoPlayer::ActionAtItemEndPause);
}

bool QFNVideoTransport::play(const EndHandler& handler) {
    if (isPlaying() || !player_) return false;
    // pause() and stop() leave the observers registered; without this, resuming would add a second
    // pair and report one end twice.
    stopObserving();
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player_.get(), handler, this);
    center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player_.get(), handler, this);
    player_->play();
    return true;
}

void QFNVideoTransport::pause() {
    if (player_) player_->pause();
}

void QFNVideoTransport::stop() {
    if (!player_) return;
    player_->pause();
    player_->seek(0);
}

bool QFNVideoTransport::isRepeating() const {
    return player_ && player_->actionAtItemEnd() == media::VideoPlayer::ActionAtItemEndNone;
}

void QFNVideoTransport::setRepeating(bool repeating) {
    if (player_)
        player_->setActionAtItemEnd(repeating ? media::VideoPlayer::ActionAtItemEndNone
                                              : media::VideoPlayer::ActionAtItemEndPause);
}

// Any nonzero rate counts, including a negative one.
bool QFNVideoTransport::isPlaying() const { return player_ && player_->rate() != 0; }

std::optional<bool> QFNVideoTransport::finish(const foundation::Notification& notification) {
    if (!player_ || !(notification.object == foundation::NotificationObject(player_.get()))) return std::nullopt;
    if (isRepeating()) {
        // The observers stay registered, so the next pass's end arrives here too.
        player_->seek(0);
        return std::nullopt;
    }
    stopObserving();
    // A failure notification yields false, which differs from the empty answer above.
    return notification.name == media::VideoPlayerItemDidPlayToEndNotification;
}
