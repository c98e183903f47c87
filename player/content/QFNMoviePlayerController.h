#pragma once

// Plays one movie file into a video view: repeats it or pauses at its end,
// resumes by itself when playback stops before the end, tells its delegate when
// the movie has finished and records play and end events under a tracked name.
// Main thread only.

#include <platform/foundation/notifications.h>
#include <platform/foundation/object.h>
#include <platform/media/videoplayer.h>
#include <platform/ui/sceneview.h>
#include <library/model/QFNActivityLogger.h>
#include <library/model/QFNNodeInterfaces.h>

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class QFNMoviePlayerController;

class QFNMoviePlayerDelegate {
public:
    virtual ~QFNMoviePlayerDelegate() = default;
    // successfully: the movie played to its end (false: it failed or could not go on).
    virtual void moviePlayerDidFinishPlaying(QFNMoviePlayerController* player, bool successfully) {
        Q_UNUSED(player);
        Q_UNUSED(successfully);
    }
};

class QFNMoviePlayerController : public foundation::Object, public QFNTracking {
    Q_OBJECT
    Q_PROPERTY(QString trackedName READ trackedName WRITE setTrackedName)
public:
    // Automatic resumes allowed within ResumeWindow seconds before it gives up.
    static constexpr int MaximumResumes = 3;
    static constexpr double ResumeWindow = 2.0;

    QFNMoviePlayerController();
    explicit QFNMoviePlayerController(const QUrl& url);
    ~QFNMoviePlayerController() override;
    static std::shared_ptr<QFNMoviePlayerController> controllerWithContentURL(const QUrl& url);

    // A new player (pausing at the end) and a new view showing it.
    void setContentURL(const QUrl& url);
    QUrl contentURL() const { return contentURL_; }
    void play();
    // Starts and pauses at once, so the first picture is ready.
    void prepareToPlay();
    void stop();
    void setRepeat(bool repeat);
    bool isRepeat() const;
    bool isPlaying() const;
    double currentPlaybackTime() const;
    double duration() const;

    void playbackDidFinish(const foundation::Notification& notification);
    void unload() override;

    // The view that shows the movie: fills its frame (aspect fill) on black.
    std::shared_ptr<ui::VideoView> layer() const { return layer_; }
    // The platform player of the current movie.
    std::shared_ptr<media::VideoPlayer> videoPlayer() const { return player_; }

    std::weak_ptr<QFNMoviePlayerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<QFNMoviePlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    QString trackedName() const override { return trackedName_; }
    void setTrackedName(const QString& name) override { trackedName_ = name; }
    // Where usage records go (the main logger unless set).
    void setActivityLogger(std::shared_ptr<QFNActivityLogger> logger) { logger_ = std::move(logger); }

    void _logPlay();
    void _logEnd();

private:
    void observeRate();
    void stopObservingRate();
    void stopObservingEnds();
    void rateChanged(float rate);
    void finish(bool successfully);
    bool isTracked() const;
    std::shared_ptr<QFNActivityLogger> logger() const;

    QUrl contentURL_;
    std::shared_ptr<media::VideoPlayer> player_;
    std::shared_ptr<ui::VideoView> layer_;
    std::weak_ptr<QFNMoviePlayerDelegate> delegate_;
    QString trackedName_;
    std::shared_ptr<QFNActivityLogger> logger_;
    int rateToken_ = 0;
    std::vector<foundation::ObserverHandle> endObservers_;
    QList<double> resumes_;
    bool failureReported_ = false;
};
