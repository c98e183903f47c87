#pragma once

// Plays dialogue lines one after another: each line's voice through a cached
// fading audio player, the mouths of its speaking nodes started and stopped with
// it, the audio power fed to them for lines without phoneme timings, and the
// delegate told when each line begins and ends.

#include <platform/foundation/object.h>
#include <library/model/QFNFadingAudioPlayer.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <QCache>
#include <QList>
#include <QString>

#include <memory>

// What a speaking node (a talking character) answers while it speaks a line.
class QFNDiscourseSpeaking {
public:
    virtual ~QFNDiscourseSpeaking() = default;
    virtual void prepareDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line) = 0;
    // offset: seconds into the line's audio.
    virtual void animateDiscourseTriggeredSpritesForLine(const QFNDiscourseLineRef& line, double offset) = 0;
    virtual void stopDiscourseTriggeredSpritesAnimation() = 0;
    // Decibels of the line's audio now, once a frame while a metered line plays.
    virtual void updateMeteredSpritesWithPower(double power) = 0;
};

class QFNDiscourseControllerDelegate {
public:
    virtual ~QFNDiscourseControllerDelegate() = default;
    // After the line's audio started; successfully is always true.
    virtual void discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                           const QFNDiscourseLineRef& previousLine, bool successfully) = 0;
    // successfully: the line played to its end, as far as its audio could be read (false when
    // stopped, or for the last line of a list when its audio cannot play).
    virtual void discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                           const QFNDiscourseLineRef& nextLine, bool successfully) = 0;
};

class QFNDiscourseController;
using QFNDiscourseControllerRef = std::shared_ptr<QFNDiscourseController>;

class QFNDiscourseController : public foundation::Object,
                               public media::AudioPlayerDelegate,
                               public QFNFadingAudioPlayerUpdateDelegate {
    Q_OBJECT
public:
    // Players reach the controller through weak delegates, so it lives in a shared_ptr.
    static QFNDiscourseControllerRef controller() { return std::make_shared<QFNDiscourseController>(); }
    QFNDiscourseController();
    ~QFNDiscourseController() override;

    // No line: an empty list.
    void playDiscourseLine(const QFNDiscourseLineRef& line, const QString& triggerID);
    // A list still queued is stopped first; while a line is playing the new lines are ignored.
    void playDiscourseLines(const QList<QFNDiscourseLineRef>& lines, const QString& triggerID);
    // Ends the playing line with an unsuccessful report; nothing more starts.
    void stopDiscourse();
    // Once a frame: refreshes the meters of a metered line and passes its power on.
    void updateWithInterval(double interval);

    void audioPlayerDidBeginPlaying(const std::shared_ptr<media::AudioPlayer>&, bool) {}
    void audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully) override;
    void fadingAudioPlayerDidUpdateMeter(const QFNFadingAudioPlayerRef& player) override;

    QFNDiscourseLineRef latestLine() const { return latestLine_.lock(); }
    QString latestTrigger() const { return latestTrigger_; }
    const QFNFadingAudioPlayerRef& activeDiscoursePlayer() const { return activeDiscoursePlayer_; }
    const QList<QFNDiscourseLineRef>& discourseQueue() const { return discourseQueue_; }
    std::weak_ptr<QFNDiscourseControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<QFNDiscourseControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The cached player of an audio path, or none.
    QFNFadingAudioPlayerRef cachedPlayerForPath(const QString& path) const;
    // Players kept at most; the least recently used go first.
    static constexpr int MaximumCachedPlayers = 32;

    // Stops the line, forgets the queue and the cached players.
    void unload() override;

private:
    void activateNextDiscourseLine();
    bool activateDiscourseWithPath(const QString& path, bool metering);
    bool activateDiscourseWithPlayer(const QFNFadingAudioPlayerRef& player);
    void endLine(bool successfully);
    static QList<QFNDiscourseSpeaking*> speakersOf(const QFNDiscourseLineRef& line,
                                                   QList<foundation::ObjectRef>& keepAlive);

    QCache<QString, QFNFadingAudioPlayerRef> cachedDiscoursePlayers_;
    QList<QFNDiscourseLineRef> discourseQueue_;
    std::weak_ptr<QFNDiscourseLine> latestLine_;
    QString latestTrigger_;
    QFNFadingAudioPlayerRef activeDiscoursePlayer_;
    std::weak_ptr<QFNDiscourseControllerDelegate> delegate_;
};
