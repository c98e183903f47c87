/*
 * Plays a video as the contents of a layer, by handing a player both to a transport, which runs
 * playback, and to the material as its frame source. Setting the URL replaces the player and works
 * out the layer size; play() then registers a handler that brings the end of playback to the main
 * thread, where the transport judges it and the delegate is told.
 */
#include <platform/foundation/mainqueue.h>
#include <library/runtime/QFNMovieMaterial.h>

namespace {

QString pathOf(const QUrl& url) {
    if (url.isLocalFile()) return url.toLocalFile();
    // A URL without a scheme is treated as a plain path, so clips/a.mp4 passes through as it
    // stands; other schemes keep their full text.
    if (url.scheme().isEmpty()) return url.path();
    return url.toString();
}

} // namespace

QFNMovieMaterial::QFNMovieMaterial() = default;

QFNMovieMaterial::~QFNMovieMaterial() {
    transport_.setPlayer(nullptr);
    sizeUpdateBlock_ = nullptr;
}

QFNMovieMaterialRef QFNMovieMaterial::materialWithContentURL(const QUrl& url, SizeCallback sizeCallback) {
    // Shared ownership is required: play() relies on weak_from_this(), and without a shared owner
    // the finish handler would find nothing alive and drop the notification.
    auto material = std::make_shared<QFNMovieMaterial>();
    material->sizeUpdateBlock_ = std::move(sizeCallback);
    material->setContentURL(url);
    return material;
}

QSizeF QFNMovieMaterial::contentSizeForNaturalSize(const QSizeF& naturalSize, foundation::DeviceIdiom idiom) {
    // A natural size of 1920 by 1080 becomes 960 by 540 on a phone and 3840 by 2160 on a TV; an
    // idiom without a case keeps factor 1.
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
    transport_.setPlayer(media::VideoPlayer::playerWithFile(pathOf(url)));
    const auto& player = transport_.player();
    contentURL_ = url;
    wasPlaying_ = false;
    // Without a readable video track the layer has no size.
    const QSize natural = player->naturalSize();
    const QSizeF size = natural.isValid() && !natural.isEmpty() ? QSizeF(natural) : QSizeF(0, 0);
    contentSize_ = contentSizeForNaturalSize(size, foundation::Device::idiom());
    setDiffuseFrameSource(player);
}

void QFNMovieMaterial::play() {
    const auto& player = transport_.player();
    // A player that is not ready makes this a silent no-op; the request is not remembered, so the
    // caller has to try again.
    if (isPlaying() || !player || player->status() != media::VideoPlayer::Status::ReadyToPlay) return;
    std::weak_ptr<scene::Material> weak = weak_from_this();
    // The material and its delegates are main-thread objects: a notification posted
    // elsewhere is handled on the main queue.
    auto handler = [this, weak](const foundation::Notification& n) {
        // The raw this is used only after the weak reference has been locked, which also keeps the
        // material alive during the call. The queued block locks again, since the material may go
        // away before it runs.
        if (foundation::MainQueue::isMainThread()) {
            if (auto alive = weak.lock()) playbackDidFinish(n);
            return;
        }
        foundation::dispatchAsyncMain([this, weak, n] {
            if (auto alive = weak.lock()) playbackDidFinish(n);
        });
    };
    wasPlaying_ = transport_.play(handler);
}

void QFNMovieMaterial::pause() {
    wasPlaying_ = false;
    transport_.pause();
}

void QFNMovieMaterial::stop() {
    wasPlaying_ = false;
    transport_.stop();
}

bool QFNMovieMaterial::isRepeating() const { return transport_.isRepeating(); }

void QFNMovieMaterial::setRepeating(bool repeating) { transport_.setRepeating(repeating); }

bool QFNMovieMaterial::isPlaying() const { return transport_.isPlaying(); }

void QFNMovieMaterial::playbackDidFinish(const foundation::Notification& notification) {
    const std::optional<bool> ended = transport_.finish(notification);
    // No value means the transport did not take the notification as an end of playback, so state
    // and delegate are left alone.
    if (!ended) return;
    // Cleared before the delegate is told, so that a delegate calling play() from its callback
    // does not have the new state overwritten.
    wasPlaying_ = false;
    tellDelegate(*ended);
}

void QFNMovieMaterial::tellDelegate(bool successfully) {
    if (auto d = delegate()) d->videoPlayerDidFinishPlaying(this, successfully);
}
