#pragma once

// The editor's video player: play, pause, stop, looping and a delegate told when
// the film ends, over the media layer's player. Its platform player is a
// QFNDelegatingPlayer, replaced whenever the content changes; the video preview
// shows that player's frames. Main-thread objects; hold them in a shared_ptr.

#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>
#include <library/model/QFNVideoPlayable.h>
#include <library/runtime/QFNVideoTransport.h>

#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>

class QFNDelegatingPlayer;

// Told of every rate change of a delegating player.
class QFNInternalVideoDelegate {
public:
    virtual ~QFNInternalVideoDelegate() = default;
    virtual void playerDidChangeRate(QFNDelegatingPlayer* player, float oldValue) = 0;
};

// A media player that reports its rate changes (play, pause, the pause at the end)
// to its delegate, after the change.
class QFNDelegatingPlayer : public media::VideoPlayer {
public:
    explicit QFNDelegatingPlayer(const QString& path);
    static std::shared_ptr<QFNDelegatingPlayer> playerWithURL(const QUrl& url);

    // Held weakly.
    std::shared_ptr<QFNInternalVideoDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFNInternalVideoDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::weak_ptr<QFNInternalVideoDelegate> delegate_;
};

// A time as a count of units of a timescale.
struct QFNMediaTime {
    int64_t value = 0;
    int32_t timescale = 0;
    bool operator==(const QFNMediaTime&) const = default;
    double seconds() const { return timescale > 0 ? double(value) / double(timescale) : 0.0; }
};

class QFNVideoPlayer : public QFNVideoPlayable,
                       public QFNInternalVideoDelegate,
                       public std::enable_shared_from_this<QFNVideoPlayer> {
public:
    // Seeks are made at this timescale.
    static constexpr int32_t SeekTimescale = 600;

    QFNVideoPlayer() = default;
    ~QFNVideoPlayer() override = default;
    QFNVideoPlayer(const QFNVideoPlayer&) = delete;
    QFNVideoPlayer& operator=(const QFNVideoPlayer&) = delete;

    // "com.apple.m4v-video", "com.apple.quicktime-movie", "public.mpeg-4".
    static QStringList supportedTypes();
    // Seconds at the seek timescale, rounded to the nearest unit.
    static QFNMediaTime seekTimeForSeconds(double seconds);

    // None until content is set.
    const std::shared_ptr<QFNDelegatingPlayer>& player() const { return player_; }
    // Pauses the current player and makes a new one for the file (none for an empty
    // URL), paused at its end.
    void setContentURL(const QUrl& url);
    QUrl contentURL() const;

    // ---- QFNVideoPlayable ----
    // Nothing while playing or without a player; otherwise the end of this player's
    // item is observed (once) and it starts.
    void play() override;
    void pause() override;
    // Pauses and goes back to the start.
    void stop() override;
    std::shared_ptr<QFNVideoDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFNVideoDelegate> delegate) override { delegate_ = std::move(delegate); }
    // A repeating film goes back to its start at the end and plays on; its delegate hears nothing.
    bool isRepeating() const override;
    void setRepeating(bool repeating) override;
    bool isPlaying() const override;

    void setCurrentPlaybackTime(double seconds);
    // 0 without a player.
    double currentPlaybackTime() const;
    double duration() const;

    // The end (or failure) of the current player's item; others are ignored.
    void playbackDidFinish(const foundation::Notification& notification);
    void playerDidChangeRate(QFNDelegatingPlayer* player, float oldValue) override;

private:
    QFNVideoTransport transport_;
    std::shared_ptr<QFNDelegatingPlayer> player_;
    std::weak_ptr<QFNVideoDelegate> delegate_;
};

using QFNVideoPlayerRef = std::shared_ptr<QFNVideoPlayer>;
