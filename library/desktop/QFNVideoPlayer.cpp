#include <library/desktop/QFNVideoPlayer.h>

#include <cmath>
#include <limits>

QFNDelegatingPlayer::QFNDelegatingPlayer(const QString& path) : media::VideoPlayer(path) {
    // The observer belongs to this player, so it never outlives it.
    addRateObserver([this](float, float oldRate) {
        if (auto d = delegate()) d->playerDidChangeRate(this, oldRate);
    });
}

std::shared_ptr<QFNDelegatingPlayer> QFNDelegatingPlayer::playerWithURL(const QUrl& url) {
    return std::make_shared<QFNDelegatingPlayer>(url.isLocalFile() ? url.toLocalFile() : url.path());
}

QFNVideoPlayer::~QFNVideoPlayer() { foundation::NotificationCenter::defaultCenter().removeObserversOf(this); }

QStringList QFNVideoPlayer::supportedTypes() {
    static const QStringList types{QStringLiteral("com.apple.m4v-video"), QStringLiteral("com.apple.quicktime-movie"),
                                   QStringLiteral("public.mpeg-4")};
    return types;
}

QFNMediaTime QFNVideoPlayer::seekTimeForSeconds(double seconds) {
    if (!std::isfinite(seconds)) return {0, SeekTimescale};
    const double units = std::round(seconds * SeekTimescale);
    constexpr double limit = double(std::numeric_limits<int64_t>::max() / 2);
    return {int64_t(std::clamp(units, -limit, limit)), SeekTimescale};
}

void QFNVideoPlayer::setContentURL(const QUrl& url) {
    stopObserving();
    if (player_) player_->pause();
    player_.reset();
    if (url.isEmpty()) return;
    player_ = QFNDelegatingPlayer::playerWithURL(url);
    player_->setDelegate(weak_from_this());
    player_->setActionAtItemEnd(media::VideoPlayer::ActionAtItemEndPause);
}

QUrl QFNVideoPlayer::contentURL() const { return player_ ? player_->url() : QUrl(); }

void QFNVideoPlayer::stopObserving() {
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserversOf(this, media::VideoPlayerItemDidPlayToEndNotification);
    center.removeObserversOf(this, media::VideoPlayerItemFailedToPlayToEndNotification);
}

void QFNVideoPlayer::play() {
    if (isPlaying() || !player_) return;
    stopObserving();
    std::weak_ptr<QFNVideoPlayer> weak = weak_from_this();
    auto handler = [weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->playbackDidFinish(n);
    };
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player_.get(), handler, this);
    center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player_.get(), handler, this);
    player_->play();
}

void QFNVideoPlayer::pause() {
    if (player_) player_->pause();
}

void QFNVideoPlayer::stop() {
    if (!player_) return;
    player_->pause();
    player_->seek(0);
}

bool QFNVideoPlayer::isRepeating() const {
    return player_ && player_->actionAtItemEnd() == media::VideoPlayer::ActionAtItemEndNone;
}

void QFNVideoPlayer::setRepeating(bool repeating) {
    if (player_)
        player_->setActionAtItemEnd(repeating ? media::VideoPlayer::ActionAtItemEndNone
                                              : media::VideoPlayer::ActionAtItemEndPause);
}

bool QFNVideoPlayer::isPlaying() const { return player_ && player_->rate() != 0; }

void QFNVideoPlayer::setCurrentPlaybackTime(double seconds) {
    if (player_) player_->seek(seekTimeForSeconds(seconds).seconds());
}

double QFNVideoPlayer::currentPlaybackTime() const { return player_ ? player_->currentTime() : 0.0; }

double QFNVideoPlayer::duration() const { return player_ ? player_->duration() : 0.0; }

void QFNVideoPlayer::playbackDidFinish(const foundation::Notification& notification) {
    if (!player_ || !(notification.object == foundation::NotificationObject(player_.get()))) return;
    if (isRepeating()) {
        player_->seek(0);
        return;
    }
    stopObserving();
    if (auto d = delegate())
        d->videoPlayerDidFinishPlaying(this, notification.name == media::VideoPlayerItemDidPlayToEndNotification);
}

void QFNVideoPlayer::playerDidChangeRate(QFNDelegatingPlayer*, float) {}
