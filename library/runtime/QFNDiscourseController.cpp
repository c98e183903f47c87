/*
 * Plays a list of dialogue lines through one active audio player at a time and keeps the speaking
 * nodes in step with it. playDiscourseLines fills discourseQueue_, and activateNextDiscourseLine
 * takes lines from it until one starts. When its player finishes, endLine reports the end and
 * starts the next line; a stop takes the same route with an unsuccessful report and does not
 * advance. Delegates may start other dialogue from inside a report, so the order of state changes
 * around those calls matters.
 */
#include <platform/foundation/problems.h>
#include <library/runtime/QFNDiscourseController.h>

#include <QDebug>

// Each player is inserted at the cache's default cost of 1, so the maximum cost is a number of
// players.
QFNDiscourseController::QFNDiscourseController() : cachedDiscoursePlayers_(MaximumCachedPlayers) {}

QFNDiscourseController::~QFNDiscourseController() {
    // Stops the player directly instead of through stopDiscourse, so no end report goes out from a
    // half-destroyed controller.
    if (activeDiscoursePlayer_) activeDiscoursePlayer_->stop();
}

// The returned pointers own nothing: they stay valid only while keepAlive holds the nodes, so the
// caller must keep that list until it is done with them.
QList<QFNDiscourseSpeaking*> QFNDiscourseController::speakersOf(const QFNDiscourseLineRef& line,
                                                                QList<foundation::ObjectRef>& keepAlive) {
    QList<QFNDiscourseSpeaking*> speakers;
    if (!line) return speakers;
    keepAlive = line->speakingNodes();
    for (const foundation::ObjectRef& node : keepAlive)
        if (auto* speaker = dynamic_cast<QFNDiscourseSpeaking*>(node.get())) speakers.append(speaker);
    return speakers;
}

void QFNDiscourseController::playDiscourseLine(const QFNDiscourseLineRef& line, const QString& triggerID) {
    QList<QFNDiscourseLineRef> lines;
    if (line) lines.append(line);
    playDiscourseLines(lines, triggerID);
}

void QFNDiscourseController::playDiscourseLines(const QList<QFNDiscourseLineRef>& lines, const QString& triggerID) {
    // The queue holds only lines not yet started. With A, B and C, a request during A or B stops
    // the list, but one during C finds the queue empty and is ignored by the check below.
    if (!discourseQueue_.isEmpty()) stopDiscourse();
    if (activeDiscoursePlayer_ && activeDiscoursePlayer_->isPlaying()) return;
    discourseQueue_.clear();
    for (const QFNDiscourseLineRef& line : lines)
        if (line) discourseQueue_.append(line);
    latestTrigger_ = triggerID;
    // Without this the first line's begin report would name a line of the earlier list as its
    // predecessor.
    latestLine_.reset();
    activateNextDiscourseLine();
}

void QFNDiscourseController::activateNextDiscourseLine() {
    QList<foundation::ObjectRef> keepAlive;
    while (!discourseQueue_.isEmpty()) {
        const QFNDiscourseLineRef line = discourseQueue_.takeFirst();
        // A line is spoken once per list: A, B, A plays as A, B.
        discourseQueue_.removeAll(line);

        for (QFNDiscourseSpeaking* speaker : speakersOf(line, keepAlive))
            speaker->prepareDiscourseTriggeredSpritesForLine(line);

        // Lines without phoneme times move their mouths by the loudness of their audio.
        const bool metering = line->discourseTimings() && line->discourseTimings()->isEmpty();
        // A line with no timings object at all is played unmetered.
        if (activateDiscourseWithPath(line->audioPath(), metering)) {
            const QFNDiscourseLineRef previous = latestLine_.lock();
            latestLine_ = line;
            // Sprites start from the player's actual position, since the audio is already running
            // by now.
            const double offset = activeDiscoursePlayer_ ? activeDiscoursePlayer_->currentTime() : 0.0;
            for (QFNDiscourseSpeaking* speaker : speakersOf(line, keepAlive))
                speaker->animateDiscourseTriggeredSpritesForLine(line, offset);
            if (auto delegate = delegate_.lock())
                delegate->discourseBeganFromTrigger(latestTrigger_, line, previous, true);
            return;
        }
        // A line whose audio cannot play is passed over, so the lines after it still play.
        for (QFNDiscourseSpeaking* speaker : speakersOf(line, keepAlive))
            speaker->stopDiscourseTriggeredSpritesAnimation();
        // Only a failure that empties the queue is reported. If A played, B fails and C starts, B
        // gets no report and C's begin report names A as the previous line.
        if (discourseQueue_.isEmpty()) {
            // Nothing more will start: a page waiting for the end of its lines hears it.
            const QString trigger = latestTrigger_;
            // State is cleared before the report, not after it, so that dialogue the delegate
            // starts from the report keeps its own line and trigger.
            latestLine_.reset();
            latestTrigger_.clear();
            const auto self = weak_from_this().lock();
            if (auto delegate = delegate_.lock()) delegate->discourseEndedFromTrigger(trigger, line, nullptr, false);
            return;
        }
    }
}

QFNFadingAudioPlayerRef QFNDiscourseController::cachedPlayerForPath(const QString& path) const {
    // Looking a player up also marks it as recently used, which delays its eviction.
    const QFNFadingAudioPlayerRef* cached = cachedDiscoursePlayers_.object(path);
    return cached ? *cached : nullptr;
}

bool QFNDiscourseController::activateDiscourseWithPath(const QString& path, bool metering) {
    if (path.isEmpty()) return false;
    QFNFadingAudioPlayerRef player = cachedPlayerForPath(path);
    if (!player) {
        foundation::Error error;
        player = QFNFadingAudioPlayer::playerWithContentsOfFile(path, &error);
        if (player) {
            // Weak delegates: the cached players must not keep the controller (and its
            // page) alive.
            auto self = std::static_pointer_cast<QFNDiscourseController>(weak_from_this().lock());
            player->setDelegate(std::weak_ptr<media::AudioPlayerDelegate>(self));
            player->setUpdateDelegate(std::weak_ptr<QFNFadingAudioPlayerUpdateDelegate>(self));
            player->setVolume(1.0f);
            player->setMaximumVolume(1.0);
            // The cache owns this heap-allocated reference, not the player itself, so evicting a
            // playing entry leaves the player alive through activeDiscoursePlayer_.
            cachedDiscoursePlayers_.insert(path, new QFNFadingAudioPlayerRef(player));
        } else {
            foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("sound ") + path,
                                         QStringLiteral("dialogue: cannot play %1 - %2").arg(path, error.message()));
        }
    }
    if (player) {
        player->prepareToPlay();
        // Set on every activation, because a cached player may have served a line with the other
        // setting.
        player->setMeteringEnabled(metering);
    }
    // A null player is passed on as well: it clears the active player and yields false.
    return activateDiscourseWithPlayer(player);
}

bool QFNDiscourseController::activateDiscourseWithPlayer(const QFNFadingAudioPlayerRef& player) {
    if (const QFNFadingAudioPlayerRef previous = activeDiscoursePlayer_) {
        // Read before stop(), because only a line that was cut short gets an end report here.
        const bool wasPlaying = previous->isPlaying();
        previous->stop();
        if (previous->isMeteringEnabled()) previous->updateMeters();
        // Cleared before the report, so a player found here afterwards must have been started by
        // the delegate.
        activeDiscoursePlayer_.reset();
        if (wasPlaying) {
            endLine(false);
            // The delegate started other dialogue from the end report.
            if (activeDiscoursePlayer_) return false;
        }
    }
    activeDiscoursePlayer_ = player;
    if (!player) return false;
    // A cached player may still stand where its last use left it.
    player->setCurrentTime(0);
    return player->play();
}

// The queue is left alone so that endLine can still name the line that would have followed;
// playDiscourseLines and unload clear it.
void QFNDiscourseController::stopDiscourse() { activateDiscourseWithPlayer(nullptr); }

void QFNDiscourseController::audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player,
                                                         bool successfully) {
    // A late notice from a replaced player must not end the line that is playing now.
    if (!activeDiscoursePlayer_ || player.get() != activeDiscoursePlayer_.get()) return;
    // The player ran to its end. A damaged file ends where it stops being readable (its
    // problem is reported as it is read); the line is over all the same, so the next one plays.
    (void)successfully;
    endLine(true);
}

void QFNDiscourseController::endLine(bool successfully) {
    activeDiscoursePlayer_.reset();
    const QFNDiscourseLineRef line = latestLine_.lock();
    QList<foundation::ObjectRef> keepAlive;
    for (QFNDiscourseSpeaking* speaker : speakersOf(line, keepAlive)) speaker->stopDiscourseTriggeredSpritesAnimation();
    const QFNDiscourseLineRef next = discourseQueue_.isEmpty() ? nullptr : discourseQueue_.first();
    // The delegate may free this controller with its page.
    const auto self = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) delegate->discourseEndedFromTrigger(latestTrigger_, line, next, successfully);
    // If the delegate started another line from the report, latestLine_ has changed, and advancing
    // here would cut that line off.
    if (successfully && latestLine_.lock() == line) activateNextDiscourseLine();
}

void QFNDiscourseController::updateWithInterval(double) {
    const QFNFadingAudioPlayerRef player = activeDiscoursePlayer_;
    if (!player || !player->isMeteringEnabled()) return;
    player->updateMeters();
    if (!player->isPlaying()) return;
    // For players made in activateDiscourseWithPath this delegate is the controller itself, so the
    // call arrives in fadingAudioPlayerDidUpdateMeter.
    if (auto delegate = player->updateDelegate().lock()) delegate->fadingAudioPlayerDidUpdateMeter(player);
}

void QFNDiscourseController::fadingAudioPlayerDidUpdateMeter(const QFNFadingAudioPlayerRef& player) {
    const QFNDiscourseLineRef line = latestLine_.lock();
    double power = 0.0;
    // Power stays 0.0 when the player's path is not that of the latest line.
    if (player && line && player->path() == line->audioPath()) power = player->averagePowerForChannel(0);
    QList<foundation::ObjectRef> keepAlive;
    for (QFNDiscourseSpeaking* speaker : speakersOf(line, keepAlive)) speaker->updateMeteredSpritesWithPower(power);
}

void QFNDiscourseController::unload() {
    // Emptied first, so the end report sent by stopDiscourse names no next line.
    discourseQueue_.clear();
    stopDiscourse();
    cachedDiscoursePlayers_.clear();
}
