#pragma once

// A video player over one movie file. Its time runs on the foundation clock at
// its rate; a worker thread decodes frames ahead, and the current picture is
// served through scene::FrameSource so a material or a video node shows it.
// The movie's sound plays through the mixing output in step with the picture.
// The end of the item and a failure to play to the end are posted as
// notifications (object: the player) on the main queue. Transport calls come
// on the main thread; hold players in a shared_ptr.

#include <platform/foundation/error.h>
#include <platform/scene/framesource.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class AudioPlayer;

// Posted when the time reaches the end of the item.
extern const QString VideoPlayerItemDidPlayToEndNotification; // "VideoPlayerItemDidPlayToEnd"
// Posted (once) when the item cannot be played to its end; userInfo "error" holds the message.
extern const QString VideoPlayerItemFailedToPlayToEndNotification; // "VideoPlayerItemFailedToPlayToEnd"

class VideoPlayer : public scene::FrameSource, public std::enable_shared_from_this<VideoPlayer> {
public:
    enum ActionAtItemEnd { ActionAtItemEndPause = 1, ActionAtItemEndNone = 2 };
    enum class Status { ReadyToPlay, Failed };
    using RateObserver = std::function<void(float rate, float oldRate)>;

    // Opens the file; a file that cannot be read makes a failed player (status(), error()).
    explicit VideoPlayer(const QString& path);
    static std::shared_ptr<VideoPlayer> playerWithFile(const QString& path);
    ~VideoPlayer() override;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The first picture of a movie file, or a null image (with error) when it has none.
    static QImage firstFrameImage(const QString& path, foundation::Error* error = nullptr);

    QString path() const { return path_; }
    QUrl url() const;
    Status status() const;
    foundation::Error error() const;
    // Pixel size with the pixel aspect applied; (0, 0) without a video track.
    QSize naturalSize() const { return naturalSize_; }
    double duration() const { return duration_; }

    void play() { setRate(1.0f); }
    void pause() { setRate(0.0f); }
    float rate() const;
    // 0 pauses; negative rates read as 0 (no reverse play).
    void setRate(float rate);
    double currentTime() const;
    // Moves to the time (clamped to the item) and keeps the rate.
    void seek(double seconds);

    // Loudness of the movie's sound (which plays only at rate 1).
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool hasSound() const { return bool(soundtrack_); }

    int actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(int action) { actionAtItemEnd_ = action; }

    // Called on the main thread whenever the rate changes, after it changed.
    int addRateObserver(RateObserver observer);
    // False when the token names no observation.
    bool removeRateObserver(int token);

    // scene::FrameSource: the picture of the current time.
    QSizeF frameSize() const override { return QSizeF(naturalSize_); }
    uint64_t frameSerial() const override;
    QImage currentFrame() const override;
    // Paused, the picture changes only by seeking (which asks for a frame).
    bool isLive() const override { return rate() > 0; }

private:
    void setRateInternal(float rate);
    void scheduleEnd();
    void reachedEnd();
    void fail(const foundation::Error& error);
    void postLater(const QString& name, const QVariantMap& userInfo);
    void syncSoundtrack();

    struct Decoder;
    QString path_;
    QSize naturalSize_;
    double duration_ = 0.0;
    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<AudioPlayer> soundtrack_;
    float volume_ = 1.0f;
    // The time line, read by renderers on any thread.
    struct Timeline {
        float rate = 0.0f;
        double anchorTime = 0.0; // media time at anchorClock
        double anchorClock = 0.0;
    };
    Timeline timeline() const;
    void setTimeline(float rate, double anchorTime);
    mutable std::mutex timeMutex_;
    Timeline time_;
    int actionAtItemEnd_ = ActionAtItemEndPause;
    bool failureReported_ = false;
    foundation::Error openError_;
    unsigned long long endTimer_ = 0;
    std::vector<std::pair<int, RateObserver>> rateObservers_;
    int nextObserver_ = 1;
};

} // namespace media
