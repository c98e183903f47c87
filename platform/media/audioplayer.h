#pragma once

// An audio player over one sound file: its header read when opened, decoded on a
// thread of its own as it plays, and mixed into the shared output. Main thread only; hold players in a shared_ptr
// (the finish callback reaches only players that still exist).

#include <platform/foundation/error.h>

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace media {

namespace detail {
struct Voice;
} // namespace detail

class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The sound played out (successfully false: its file was damaged part of the way).
    // Not called for stop() or pause(). Posted on the main queue.
    virtual void audioPlayerDidFinishPlaying(const std::shared_ptr<AudioPlayer>& player, bool successfully) = 0;
};

// Metering levels for silence.
constexpr float SilencePower = -160.0f;

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    AudioPlayer();
    virtual ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Reads the file (wav, aiff, caf, mp3, m4a/aac, anything FFmpeg decodes).
    // False with a clear error when it holds no readable audio.
    bool open(const QString& path, foundation::Error* error = nullptr);
    static std::shared_ptr<AudioPlayer> playerWithContentsOfFile(const QString& path,
                                                                 foundation::Error* error = nullptr);
    // Length of a sound file in seconds, 0 when it cannot be read.
    static double durationOfFile(const QString& path);

    bool isOpen() const;
    QString path() const { return path_; }
    QUrl url() const;
    double duration() const;
    int numberOfChannels() const;

    // Joins the output; true when the player can play.
    bool prepareToPlay();
    // Starts or resumes from currentTime(). False without a sound.
    bool play();
    // Keeps the position.
    void pause();
    // Stops playing; the position stays where it is (rewind with setCurrentTime(0)).
    void stop();
    bool isPlaying() const;

    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const;
    void setVolume(float volume);
    // 0: play once; n: n more times; negative: for ever.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);

    bool isMeteringEnabled() const { return metering_; }
    void setMeteringEnabled(bool enabled);
    // Measures the last 50 ms played (before volume).
    void updateMeters();
    // Decibels of full scale: 0 at full scale, SilencePower for silence.
    float averagePowerForChannel(int channel) const;
    float peakPowerForChannel(int channel) const;

    std::weak_ptr<AudioPlayerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Also called when the sound has played out, after the delegate.
    void setFinishHandler(std::function<void(bool successfully)> handler) { finishHandler_ = std::move(handler); }

protected:
    // Subclasses hear the end of playback here first (main queue).
    virtual void didFinishPlaying(bool successfully);

private:
    void finished(bool successfully);

    QString path_;
    std::shared_ptr<detail::Voice> voice_;
    std::weak_ptr<AudioPlayerDelegate> delegate_;
    std::function<void(bool)> finishHandler_;
    bool metering_ = false;
    std::vector<float> average_;
    std::vector<float> peak_;
    std::vector<float> meterScratch_;
};

} // namespace media
