#pragma once

// Sound effects: QFNAudioMixer plays effect players at one master volume
// (QFNMusicMixer adds the music). Fades advance only on updateWithInterval(), once
// per rendered frame. Main thread only; mixers are held in a shared_ptr (they are
// their players' weak delegates).

#include <platform/foundation/object.h>
#include <library/model/QFNFadingAudioPlayer.h>
#include <library/model/QFNSoundEffectAction.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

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
    // The set's players, to go through while the set may change.
    static std::vector<QFNFadingAudioPlayerRef> copyOf(const QFNFadingAudioPlayerSet& set) {
        return {set.begin(), set.end()};
    }

    QFNFadingAudioPlayerSet activePlayers_;

private:
    std::atomic<double> volume_{1.0};
};
