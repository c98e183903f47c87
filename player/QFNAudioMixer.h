#pragma once

// Sound effects and music. QFNAudioMixer plays effect players at one master
// volume; QFNMusicMixer, the process-wide music mixer, also keeps the music that
// plays, fades out and waits for the next cross-fade. Fades advance only on
// updateWithInterval(), once per rendered frame. Main thread only; mixers are
// held in a shared_ptr (they are their players' weak delegates).

#include <foundation/object.h>
#include <model/QFNFadingAudioPlayer.h>
#include <model/QFNSoundEffectAction.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <unordered_set>

using QFNFadingAudioPlayerSet = std::unordered_set<QFNFadingAudioPlayerRef>;

class QFNAudioMixer : public foundation::Object,
                      public QFNAudioFadeDelegate,
                      public media::AudioPlayerDelegate,
                      public QFNSoundEffectMixing {
    Q_OBJECT
public:
    // No active players, master volume 1.0.
    QFNAudioMixer();

    double volume() const { return volume_.load(); }
    // Lowers active players at once, never raises them; their maximum becomes the new volume.
    void setVolume(double volume);
    // Advances the fades of the active effect players.
    virtual void updateWithInterval(double interval);

    void audioPlayerDidBeginPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully);
    void audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully) override;
    void fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef& player, bool fadingIn) override;

    // A new prepared player at the master volume, not started and in no set; null
    // for an empty path or a file that cannot be read.
    QFNFadingAudioPlayerRef playerForPath(const QString& path, bool loops, bool meteringEnabled);
    // Starts a new effect player at full master volume (the same effect may overlap itself).
    QFNFadingAudioPlayerRef activatePlayerWithPath(const QString& path) override;
    virtual void stopPlayer(const QFNFadingAudioPlayerRef& player);
    virtual void stopAllPlayers();

    const QFNFadingAudioPlayerSet& activePlayers() const { return activePlayers_; }

protected:
    QFNFadingAudioPlayerSet activePlayers_;

private:
    std::atomic<double> volume_{1.0};
};

class QFNMusicMixer : public QFNAudioMixer {
    Q_OBJECT
public:
    QFNMusicMixer();
    static std::shared_ptr<QFNMusicMixer> mainInstance();

    // Effects, then the active music, then the music fading out.
    void updateWithInterval(double interval) override;
    void fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef& player, bool fadingIn) override;

    // Chooses the music for the next cross-fade: music fading out is rescued,
    // music playing is kept, other paths get new players. Entries that are not
    // text are skipped. Answers the queued players.
    QList<QFNFadingAudioPlayerRef> queueMusicWithPaths(const QVariantList& paths, bool looping = true);
    QList<QFNFadingAudioPlayerRef> queueMusicWithPaths(const QStringList& paths, bool looping = true);
    // Fades out the music not queued and fades in the queued music over duration seconds.
    void processMusicQueueWithDuration(double duration);
    // Effect players and active music.
    void stopPlayer(const QFNFadingAudioPlayerRef& player) override;
    // Music fading out is left to finish its fade.
    void stopAllPlayers() override;

    const QFNFadingAudioPlayerSet& activeMusicPlayers() const { return activeMusicPlayers_; }
    const QFNFadingAudioPlayerSet& fadingMusicPlayers() const { return fadingMusicPlayers_; }
    const QFNFadingAudioPlayerSet& queuedMusicPlayers() const { return queuedMusicPlayers_; }

private:
    QFNFadingAudioPlayerSet activeMusicPlayers_;
    QFNFadingAudioPlayerSet fadingMusicPlayers_;
    QFNFadingAudioPlayerSet queuedMusicPlayers_;
};
