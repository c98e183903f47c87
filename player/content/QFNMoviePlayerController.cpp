/*
 * Wraps a platform video player with end detection, automatic resumption and usage logging. play()
 * registers end and rate observers on the current player; the end notifications lead to a loop or
 * to the delegate, while a rate of zero before the end leads back into play(). Both kinds of
 * observer capture a raw pointer to the controller, so they are dropped before the player is
 * replaced and when the controller is destroyed. Pausing on purpose needs the rate observer gone
 * first, or the pause looks like a stall.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <player/content/QFNMoviePlayerController.h>

#include <cmath>

QFNMoviePlayerController::QFNMoviePlayerController() = default;

QFNMoviePlayerController::QFNMoviePlayerController(const QUrl& url) { setContentURL(url); }

QFNMoviePlayerController::~QFNMoviePlayerController() {
    stopObservingRate();
    stopObservingEnds();
}

std::shared_ptr<QFNMoviePlayerController> QFNMoviePlayerController::controllerWithContentURL(const QUrl& url) {
    return std::make_shared<QFNMoviePlayerController>(url);
}

void QFNMoviePlayerController::setContentURL(const QUrl& url) {
    // The rate token belongs to the old player, so it must be handed back before player_ is
    // replaced.
    stopObservingRate();
    stopObservingEnds();
    contentURL_ = url;
    // Only local files play; anything else makes a failed item.
    player_ = media::VideoPlayer::playerWithFile(url.isLocalFile() ? url.toLocalFile() : QString());
    // Each new player starts out pausing at its end, so setRepeat has to be called after the URL
    // is set; without a player it has no effect.
    player_->setActionAtItemEnd(media::VideoPlayer::ActionAtItemEndPause);
    layer_ = std::make_shared<ui::VideoView>(player_);
    layer_->setContentMode(ui::ContentMode::ScaleAspectFill);
    layer_->setBackgroundColor(QColor(Qt::black));
    // The resume history and the reported failure belong to one movie; a new one starts with a
    // clean count.
    resumes_.clear();
    failureReported_ = false;
}

void QFNMoviePlayerController::play() {
    FOUNDATION_ASSERT_MAIN_THREAD();
    if (!player_ || isPlaying()) return;
    // Cleared before registering again, otherwise a second play() would add another pair of
    // observers and each end would be handled twice.
    stopObservingEnds();
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const QString& name :
         {media::VideoPlayerItemDidPlayToEndNotification, media::VideoPlayerItemFailedToPlayToEndNotification}) {
        endObservers_.push_back(
            center.observe(name, player_, [this](const foundation::Notification& n) { playbackDidFinish(n); }));
    }
    _logPlay();
    stopObservingRate();
    observeRate();
    player_->play();
}

void QFNMoviePlayerController::prepareToPlay() {
    if (!player_) return;
    // Talks to the player directly, not through play(), so no Play event is logged and no
    // observers are added.
    player_->play();
    player_->pause();
}

void QFNMoviePlayerController::stop() {
    // Must precede the pause: rateChanged() would take the zero rate for a stall and start the
    // movie again.
    stopObservingRate();
    if (player_) player_->pause();
}

void QFNMoviePlayerController::setRepeat(bool repeat) {
    if (player_)
        player_->setActionAtItemEnd(repeat ? media::VideoPlayer::ActionAtItemEndNone
                                           : media::VideoPlayer::ActionAtItemEndPause);
}

bool QFNMoviePlayerController::isRepeat() const {
    return player_ && player_->actionAtItemEnd() == media::VideoPlayer::ActionAtItemEndNone;
}

bool QFNMoviePlayerController::isPlaying() const { return player_ && player_->rate() != 0.0f; }

double QFNMoviePlayerController::currentPlaybackTime() const { return player_ ? player_->currentTime() : 0.0; }

double QFNMoviePlayerController::duration() const { return player_ ? player_->duration() : 0.0; }

void QFNMoviePlayerController::playbackDidFinish(const foundation::Notification& notification) {
    // Ends of other players, or of one replaced since, are ignored.
    if (!player_ || !(notification.object == foundation::NotificationObject(player_))) return;
    const bool failed = notification.name == media::VideoPlayerItemFailedToPlayToEndNotification;
    // A repeating movie loops; one that failed cannot, and says so once.
    if (isRepeat() && !failed) {
        player_->seek(0);
        return;
    }
    stopObservingEnds();
    finish(!failed);
}

void QFNMoviePlayerController::finish(bool successfully) {
    if (!successfully) {
        // A failure can arrive from the end notification and from the resume limit; the delegate
        // hears of it once per content URL. Successful ends are not limited this way.
        if (failureReported_) return;
        failureReported_ = true;
    }
    if (auto d = delegate_.lock()) d->moviePlayerDidFinishPlaying(this, successfully);
}

void QFNMoviePlayerController::unload() {
    foundation::Object::unload();
    stopObservingEnds();
    foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
    // Logged while the player still holds its position, since the event carries the duration and
    // the progress reached.
    _logEnd();
    stopObservingRate();
    if (player_) player_->pause();
    if (layer_) layer_->removeFromSuperview();
}

void QFNMoviePlayerController::observeRate() {
    rateToken_ = player_->addRateObserver([this](float rate, float) { rateChanged(rate); });
}

void QFNMoviePlayerController::stopObservingRate() {
    if (player_ && rateToken_) player_->removeRateObserver(rateToken_);
    rateToken_ = 0;
}

void QFNMoviePlayerController::stopObservingEnds() { endObservers_.clear(); }

void QFNMoviePlayerController::rateChanged(float rate) {
    // A zero rate with the position at the duration is the normal pause at the end, which the end
    // notification handles.
    if (rate != 0.0f || duration() == currentPlaybackTime()) return;
    // A failed item stops for good; its failure is reported by the end notification.
    if (player_->status() == media::VideoPlayer::Status::Failed) return;
    // A movie that keeps stalling is not restarted for ever.
    const double now = foundation::clock().now();
    while (!resumes_.isEmpty() && now - resumes_.first() > ResumeWindow) resumes_.removeFirst();
    // With stalls at 0, 0.5 and 1.0 seconds, a fourth at 1.5 finds three resumes inside the window
    // and gives up. A fourth at 2.6 has already dropped the first two, finds one and resumes.
    if (resumes_.size() >= MaximumResumes) {
        stopObservingRate();
        stopObservingEnds();
        finish(false);
        return;
    }
    resumes_ << now;
    // Going through play() renews both kinds of observer and logs another Play event for a tracked
    // movie.
    play();
}

bool QFNMoviePlayerController::isTracked() const {
    // A name that was never set is null and logs nothing; so does the reserved untracked name.
    return !trackedName_.isNull() && trackedName_ != QFNTrackingUntrackedName;
}

std::shared_ptr<QFNActivityLogger> QFNMoviePlayerController::logger() const {
    return logger_ ? logger_ : QFNActivityLogger::mainInstance();
}

void QFNMoviePlayerController::_logPlay() {
    if (!isTracked()) return;
    logger()->logEvent(QFNActivityEventTypeMedia, QStringLiteral("%1 Play").arg(trackedName_), QString(), QString());
}

void QFNMoviePlayerController::_logEnd() {
    if (!isTracked()) return;
    const double length = duration();
    // A movie without a length has made no progress (not a division by zero).
    const double progress = length > 0 ? currentPlaybackTime() / length : 0.0;
    logger()->logEvent(QFNActivityEventTypeMedia, QStringLiteral("%1 Ended").arg(trackedName_), QString(), QString(),
                       {{quillonLoggingDurationKey, length}, {quillonLoggingProgressKey, progress}});
}
