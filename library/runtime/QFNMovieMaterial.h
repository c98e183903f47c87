#pragma once

// The material of a video layer: a layer material (so parallax, oscillation, offset
// and opacity still apply) whose diffuse contents are a video player's frames. The
// layer node makes it for a video URL and sizes its plane to contentSize; the video
// action plays it and hears its end through the delegate, always on the main queue.

#include <platform/foundation/device.h>
#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>
#include <library/model/QFNVideoPlayable.h>
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNVideoTransport.h>

#include <QSizeF>
#include <QUrl>

#include <functional>
#include <memory>

class QFNMovieMaterial;
using QFNMovieMaterialRef = std::shared_ptr<QFNMovieMaterial>;

class QFNMovieMaterial : public QFNMaterial, public QFNVideoPlayable {
public:
    using SizeCallback = std::function<void(const QSizeF&)>;

    QFNMovieMaterial();
    ~QFNMovieMaterial() override;

    // A material playing the file of url (a file URL or a plain path). The size
    // callback is kept and never called.
    static QFNMovieMaterialRef materialWithContentURL(const QUrl& url, SizeCallback sizeCallback = nullptr);

    // Makes a new player for the URL, paused at its start, and shows its frames.
    void setContentURL(const QUrl& url);
    QUrl contentURL() const { return contentURL_; }
    const std::shared_ptr<media::VideoPlayer>& videoPlayer() const { return transport_.player(); }

    // The video's natural size times the device factor: 0.5 on a phone, 2 on a TV, 1 otherwise.
    QSizeF contentSize() const { return contentSize_; }
    static QSizeF contentSizeForNaturalSize(const QSizeF& naturalSize, foundation::DeviceIdiom idiom);

    // ---- QFNVideoPlayable ----
    // Nothing while playing (one observation of the end, not two) or without a player.
    void play() override;
    void pause() override;
    // Pauses and goes back to the start.
    void stop() override;
    std::shared_ptr<QFNVideoDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFNVideoDelegate> delegate) override { delegate_ = std::move(delegate); }
    // A repeating video jumps back to its start at the end and its delegate hears nothing.
    bool isRepeating() const override;
    void setRepeating(bool repeating) override;
    bool isPlaying() const override;
    bool wasPlaying() const { return wasPlaying_; }

    // The observer of the end notifications: only the current player's count.
    void playbackDidFinish(const foundation::Notification& notification);
    double currentPlaybackTime() const { return transport_.currentTime(); }
    double duration() const { return transport_.duration(); }

private:
    void tellDelegate(bool successfully);

    bool wasPlaying_ = false;
    std::weak_ptr<QFNVideoDelegate> delegate_;
    QUrl contentURL_;
    SizeCallback sizeUpdateBlock_;
    QFNVideoTransport transport_;
    QSizeF contentSize_{0, 0};
};
