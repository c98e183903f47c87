#include <platform/foundation/mainqueue.h>
#include <library/runtime/QFNMovieMaterial.h>

namespace {

QString pathOf(const QUrl& url) {
    if (url.isLocalFile()) return url.toLocalFile();
    if (url.scheme().isEmpty()) return url.path();
    return url.toString();
}

} // namespace

QFNMovieMaterial::QFNMovieMaterial() = default;

QFNMovieMaterial::~QFNMovieMaterial() {
    foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (player_) player_->pause();
    player_.reset();
    sizeUpdateBlock_ = nullptr;
}

QFNMovieMaterialRef QFNMovieMaterial::materialWithContentURL(const QUrl& url, SizeCallback sizeCallback) {
    auto material = std::make_shared<QFNMovieMaterial>();
    material->sizeUpdateBlock_ = std::move(sizeCallback);
    material->setContentURL(url);
    return material;
}

QSizeF QFNMovieMaterial::contentSizeForNaturalSize(const QSizeF& naturalSize, foundation::DeviceIdiom idiom) {
    double factor = 1.0;
    switch (idiom) {
    case foundation::DeviceIdiom::Phone:
        factor = 0.5;
        break;
    case foundation::DeviceIdiom::TV:
        factor = 2.0;
        break;
    case foundation::DeviceIdiom::Tablet:
        factor = 1.0;
        break;
    }
    return {naturalSize.width() * factor, naturalSize.height() * factor};
}

void QFNMovieMaterial::setContentURL(const QUrl& url) {
    stopObserving();
    if (player_) player_->pause();
    player_ = media::VideoPlayer::playerWithFile(pathOf(url));
    contentURL_ = url;
    wasPlaying_ = false;
    player_->setActionAtItemEnd(media::VideoPlayer::ActionAtItemEndPause);
    // Without a readable video track the layer has no size.
    const QSize natural = player_->naturalSize();
    const QSizeF size = natural.isValid() && !natural.isEmpty() ? QSizeF(natural) : QSizeF(0, 0);
    contentSize_ = contentSizeForNaturalSize(size, foundation::Device::idiom());
    setDiffuseFrameSource(player_);
}

void QFNMovieMaterial::stopObserving() {
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserversOf(this, media::VideoPlayerItemDidPlayToEndNotification);
    center.removeObserversOf(this, media::VideoPlayerItemFailedToPlayToEndNotification);
}

void QFNMovieMaterial::play() {
    if (isPlaying() || !player_ || player_->status() != media::VideoPlayer::Status::ReadyToPlay) return;
    stopObserving();
    std::weak_ptr<scene::Material> weak = weak_from_this();
    // The material and its delegates are main-thread objects: a notification posted
    // elsewhere is handled on the main queue.
    auto handler = [this, weak](const foundation::Notification& n) {
        if (foundation::MainQueue::isMainThread()) {
            if (auto alive = weak.lock()) playbackDidFinish(n);
            return;
        }
        foundation::dispatchAsyncMain([this, weak, n] {
            if (auto alive = weak.lock()) playbackDidFinish(n);
        });
    };
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player_.get(), handler, this);
    center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player_.get(), handler, this);
    player_->play();
    wasPlaying_ = true;
}

void QFNMovieMaterial::pause() {
    wasPlaying_ = false;
    if (player_) player_->pause();
}

void QFNMovieMaterial::stop() {
    wasPlaying_ = false;
    if (!player_) return;
    player_->pause();
    player_->seek(0);
}

bool QFNMovieMaterial::isRepeating() const {
    return player_ && player_->actionAtItemEnd() == media::VideoPlayer::ActionAtItemEndNone;
}

void QFNMovieMaterial::setRepeating(bool repeating) {
    if (player_)
        player_->setActionAtItemEnd(repeating ? media::VideoPlayer::ActionAtItemEndNone
                                              : media::VideoPlayer::ActionAtItemEndPause);
}

bool QFNMovieMaterial::isPlaying() const { return player_ && player_->rate() != 0; }

void QFNMovieMaterial::playbackDidFinish(const foundation::Notification& notification) {
    if (!player_ || notification.object.identity() != static_cast<const void*>(player_.get())) return;
    if (isRepeating()) {
        player_->seek(0);
        return;
    }
    wasPlaying_ = false;
    stopObserving();
    tellDelegate(notification.name == media::VideoPlayerItemDidPlayToEndNotification);
}

void QFNMovieMaterial::tellDelegate(bool successfully) {
    if (auto d = delegate()) d->videoPlayerDidFinishPlaying(this, successfully);
}

double QFNMovieMaterial::currentPlaybackTime() const { return player_ ? player_->currentTime() : 0.0; }

double QFNMovieMaterial::duration() const { return player_ ? player_->duration() : 0.0; }
