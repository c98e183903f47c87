#pragma once

// An audio player whose volume fades in and out at a set speed. It has no clock
// of its own: the owner advances fades with updateWithInterval() once a frame.

#include <platform/media/audioplayer.h>

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>

class QFNFadingAudioPlayer;
using QFNFadingAudioPlayerRef = std::shared_ptr<QFNFadingAudioPlayer>;

class QFNAudioFadeDelegate {
public:
    virtual ~QFNAudioFadeDelegate() = default;
    // fadingIn: true when a fade in ended, false when a fade out ended.
    virtual void fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef& player, bool fadingIn) = 0;
};

class QFNFadingAudioPlayerUpdateDelegate {
public:
    virtual ~QFNFadingAudioPlayerUpdateDelegate() = default;
    virtual void fadingAudioPlayerDidUpdateMeter(const QFNFadingAudioPlayerRef& player) = 0;
};

enum QFNAudioFadeStatus : uint64_t {
    QFNAudioFadeStatusFull = 0,      // plays at its volume, no fade running
    QFNAudioFadeStatusSilent = 1,    // volume 0
    QFNAudioFadeStatusFadingIn = 2,  // towards maximumVolume
    QFNAudioFadeStatusFadingOut = 3, // towards 0
};

class QFNFadingAudioPlayer : public media::AudioPlayer {
public:
    // Silent, maximum volume 1.0.
    QFNFadingAudioPlayer();

    // A player of the file at url, or null with error when it cannot be read. The
    // type hint is not needed: the content says what it is.
    static QFNFadingAudioPlayerRef playerWithContentsOfURL(const QUrl& url, const QString& fileTypeHint = QString(),
                                                           foundation::Error* error = nullptr);
    static QFNFadingAudioPlayerRef playerWithContentsOfFile(const QString& path, foundation::Error* error = nullptr);

    uint64_t fadeStatus() const { return fadeStatus_; }
    // Fade in and full start a stopped player; silent mutes without stopping.
    void setFadeStatus(uint64_t status);
    // Advances a running fade by dt seconds; a player that is not playing does not fade.
    void updateWithInterval(double dt);

    double fadeValue() const { return fadeValue_; }
    void setFadeValue(double volumePerSecond) { fadeValue_ = volumePerSecond; }
    double maximumVolume() const { return maximumVolume_; }
    void setMaximumVolume(double volume) { maximumVolume_ = volume; }

    // Both delegates are weak: the dialogue controller caches its players and is their delegate.
    std::weak_ptr<QFNAudioFadeDelegate> fadeDelegate() const { return fadeDelegate_; }
    void setFadeDelegate(std::weak_ptr<QFNAudioFadeDelegate> delegate) { fadeDelegate_ = std::move(delegate); }
    std::weak_ptr<QFNFadingAudioPlayerUpdateDelegate> updateDelegate() const { return updateDelegate_; }
    void setUpdateDelegate(std::weak_ptr<QFNFadingAudioPlayerUpdateDelegate> delegate) {
        updateDelegate_ = std::move(delegate);
    }

private:
    QFNFadingAudioPlayerRef self();
    void tellFadeDelegate(bool fadingIn);

    uint64_t fadeStatus_ = QFNAudioFadeStatusSilent;
    double fadeValue_ = 0.0;
    double maximumVolume_ = 1.0;
    std::weak_ptr<QFNAudioFadeDelegate> fadeDelegate_;
    std::weak_ptr<QFNFadingAudioPlayerUpdateDelegate> updateDelegate_;
};
