#pragma once

#include <player/audio/QFNAudioMixer.h>

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The process-wide music mixer: effects as its base plays them, and the music that
// plays, fades out and waits for the next cross-fade.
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
    // Stops every player, music fading out too, and forgets the queue: the mixer is as
    // at the start of the process.
    void removeAllPlayers();

    const QFNFadingAudioPlayerSet& activeMusicPlayers() const { return activeMusicPlayers_; }
    const QFNFadingAudioPlayerSet& fadingMusicPlayers() const { return fadingMusicPlayers_; }
    const QFNFadingAudioPlayerSet& queuedMusicPlayers() const { return queuedMusicPlayers_; }

private:
    QFNFadingAudioPlayerSet activeMusicPlayers_;
    QFNFadingAudioPlayerSet fadingMusicPlayers_;
    QFNFadingAudioPlayerSet queuedMusicPlayers_;
};
