#pragma once

// Plays a sound file through the page's sound-effect mixer and finishes when it
// has played out. Without a mixer or a readable file it reports NO at once, so a
// sequence never stalls at a missing sound.

#include <library/model/QFNAction.h>
#include <library/model/QFNFadingAudioPlayer.h>

#include <memory>

// The mixer a sound effect plays through (the player's sound-effect mixer adopts it).
class QFNSoundEffectMixing {
public:
    virtual ~QFNSoundEffectMixing() = default;
    // A new started player for the file, or null when it cannot be read.
    virtual QFNFadingAudioPlayerRef activatePlayerWithPath(const QString& path) = 0;
};

class QFNSoundEffectAction : public QFNAction, public media::AudioPlayerDelegate {
    Q_OBJECT
    Q_PROPERTY(QString soundEffectID READ soundEffectID WRITE setSoundEffectID)
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath)
    // The mixer as a boxed object (set by the page when it opens the scene).
    Q_PROPERTY(QVariant audioMixer READ audioMixerObject WRITE setAudioMixerObject)
public:
    Q_INVOKABLE QFNSoundEffectAction() = default;

    QString soundEffectID() const { return soundEffectID_; }
    void setSoundEffectID(const QString& id) { soundEffectID_ = id; }
    QString filePath() const { return filePath_; }
    void setFilePath(const QString& path) { filePath_ = path; }
    std::shared_ptr<QFNSoundEffectMixing> audioMixer() const { return mixer_.lock(); }
    void setAudioMixer(const std::shared_ptr<QFNSoundEffectMixing>& mixer) { mixer_ = mixer; }
    QVariant audioMixerObject() const;
    void setAudioMixerObject(const QVariant& mixer);
    const QFNFadingAudioPlayerRef& player() const { return player_; }

    void start() override;
    // Stops the sound and reports NO, once.
    void stop() override;
    // Only the current player's end counts; the mixer hears it too.
    void audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully) override;

    void copyPropertiesIntoAction(QFNAction& action) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString soundEffectID_;
    QString filePath_;
    std::weak_ptr<QFNSoundEffectMixing> mixer_;
    // The mixer as an object, when it was given as one (key-value access).
    std::weak_ptr<foundation::Object> mixerObject_;
    QFNFadingAudioPlayerRef player_;
    std::weak_ptr<media::AudioPlayerDelegate> playerMixerDelegate_;
    bool running_ = false;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSoundEffectAction)
