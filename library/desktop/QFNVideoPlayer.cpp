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
    player_ = url.isEmpty() ? nullptr : QFNDelegatingPlayer::playerWithURL(url);
    if (player_) player_->setDelegate(weak_from_this());
    transport_.setPlayer(player_);
}

QUrl QFNVideoPlayer::contentURL() const { return player_ ? player_->url() : QUrl(); }

void QFNVideoPlayer::play() {
    std::weak_ptr<QFNVideoPlayer> weak = weak_from_this();
    transport_.play([weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->playbackDidFinish(n);
    });
}

void QFNVideoPlayer::pause() { transport_.pause(); }

void QFNVideoPlayer::stop() { transport_.stop(); }

bool QFNVideoPlayer::isRepeating() const { return transport_.isRepeating(); }

void QFNVideoPlayer::setRepeating(bool repeating) { transport_.setRepeating(repeating); }

bool QFNVideoPlayer::isPlaying() const { return transport_.isPlaying(); }

void QFNVideoPlayer::setCurrentPlaybackTime(double seconds) {
    if (player_) player_->seek(seekTimeForSeconds(seconds).seconds());
}

double QFNVideoPlayer::currentPlaybackTime() const { return transport_.currentTime(); }

double QFNVideoPlayer::duration() const { return transport_.duration(); }

void QFNVideoPlayer::playbackDidFinish(const foundation::Notification& notification) {
    const std::optional<bool> ended = transport_.finish(notification);
    if (!ended) return;
    if (auto d = delegate()) d->videoPlayerDidFinishPlaying(this, *ended);
}

void QFNVideoPlayer::playerDidChangeRate(QFNDelegatingPlayer*, float) {}
