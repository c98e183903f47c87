/*
 * Drives the movie controller through play, stop, failure and unload, with advance() moving
 * playback time, and checks what reaches the delegate, the activity log and the view. The fixture
 * hands the same two recorders to the movies it makes; the tests then compare what was recorded
 * with the movie's own state. Recordings build up over a whole test, so tests that go through
 * several movies clear them before counting again. Pausing the inner video player directly stands
 * for a stop that the controller did not ask for.
 */
#include <library/runtime/QFNDiscourseTree.h>
#include <player/content/QFNMoviePlayerController.h>

#include <vector>

#include "../../platform/media/mediatest.h"

namespace {

// Keeps the calls in order with their player and flag, so a test can tell one finish from two and
// a normal end (true) from giving up or failing (false).
struct Finishes : QFNMoviePlayerDelegate {
    void moviePlayerDidFinishPlaying(QFNMoviePlayerController* player, bool ok) override {
        calls.push_back({player, ok});
    }
    std::vector<std::pair<QFNMoviePlayerController*, bool>> calls;
};

// Checks type, controller and group as events arrive, so a wrong event fails in whichever test
// caused it. Names pile up, but the properties are those of the latest event alone.
struct Events : QFNActivityLogger {
    void logEvent(quint64 type, const QString& name, const QString& controller, const QString& group,
                  const QVariantMap& properties) override {
        EXPECT_EQ(type, quint64(QFNActivityEventTypeMedia));
        EXPECT_TRUE(controller.isNull() && group.isNull());
        names << name;
        last = properties;
    }
    QStringList names;
    QVariantMap last;
};

} // namespace

class MoviePlayerTest : public MediaTest {
protected:
    // The default fixture lasts 2.0 seconds, which the positions in the tests are worked out from.
    // "Intro" becomes the prefix of the event names, as in "Intro Play".
    std::shared_ptr<QFNMoviePlayerController> make(const QString& file = mediaFixture("colours.mp4")) {
        auto movie = QFNMoviePlayerController::controllerWithContentURL(QUrl::fromLocalFile(file));
        movie->setDelegate(delegate);
        movie->setActivityLogger(events);
        movie->setTrackedName("Intro");
        return movie;
    }
    std::shared_ptr<Finishes> delegate = std::make_shared<Finishes>();
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(MoviePlayerTest, WithoutRepeatItPausesAtTheEndAndTellsTheDelegateOnce) {
    auto movie = make();
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_NEAR(movie->duration(), 2.0, 1e-3);
    EXPECT_FALSE(movie->isRepeat());
    ASSERT_TRUE(movie->layer());
    EXPECT_EQ(movie->layer()->contentMode(), ui::ContentMode::ScaleAspectFill);
    EXPECT_EQ(movie->layer()->frameSource(), std::static_pointer_cast<scene::FrameSource>(movie->videoPlayer()));

    movie->play();
    movie->play(); // already playing: nothing more
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_EQ(events->names, QStringList{"Intro Play"});
    advance(2.5);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(movie->currentPlaybackTime(), movie->duration());
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0], std::make_pair(movie.get(), true));
    // The pause at the end must not count as a stop from outside, or the automatic resume would
    // start the movie again and bring a second call.
    advance(5);
    EXPECT_EQ(delegate->calls.size(), 1u) << "no resume at the end";
}

TEST_F(MoviePlayerTest, WithRepeatItSeeksToTheStartAndTellsNoOne) {
    auto movie = make();
    movie->setRepeat(true);
    EXPECT_TRUE(movie->isRepeat());
    movie->play();
    advance(2.5);
    EXPECT_TRUE(movie->isPlaying());
    // 2.5 seconds of play in a 2.0 second movie is one full round and 0.5 seconds of the next.
    EXPECT_NEAR(movie->currentPlaybackTime(), 0.5, 1e-3);
    advance(4);
    EXPECT_TRUE(delegate->calls.empty());
    movie->setRepeat(false);
    // Four seconds were two whole rounds, so the movie stands at 0.5 again; with repeat off, the
    // 1.5 seconds left run out within these two.
    advance(2);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].second);
}

TEST_F(MoviePlayerTest, AStopBeforeTheEndResumesButStopAndUnloadAreNotUndone) {
    auto movie = make();
    movie->play();
    advance(0.5);
    movie->videoPlayer()->pause(); // from outside, mid-movie
    EXPECT_TRUE(movie->isPlaying()) << "resumed at once";
    // The first play logged one event; the outside pause and the resume together add one more.
    EXPECT_EQ(events->names.size(), 2);

    movie->stop();
    advance(1);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_NEAR(movie->currentPlaybackTime(), 0.5, 1e-3);

    movie->play();
    advance(0.5);
    auto view = std::make_shared<ui::View>();
    view->addSubview(movie->layer());
    movie->unload();
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_FALSE(movie->layer()->superview());
    EXPECT_EQ(events->names.last(), "Intro Ended");
    // Progress is a fraction of the length: play went on from 0.5 to 1.0 seconds, and 1.0 of 2.0
    // gives 0.5.
    EXPECT_NEAR(events->last.value(quillonLoggingDurationKey).toDouble(), 2.0, 1e-3);
    EXPECT_NEAR(events->last.value(quillonLoggingProgressKey).toDouble(), 0.5, 1e-3);
    advance(3);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(MoviePlayerTest, AutomaticResumeGivesUpOnAMovieThatKeepsStopping) {
    auto movie = make();
    movie->play();
    for (int i = 0; i < QFNMoviePlayerController::MaximumResumes; ++i) {
        advance(0.1);
        movie->videoPlayer()->pause();
        EXPECT_TRUE(movie->isPlaying()) << "resume " << i + 1;
    }
    // One pause more than the allowed resumes, all close together: the controller stays stopped
    // and reports false.
    advance(0.1);
    movie->videoPlayer()->pause();
    EXPECT_FALSE(movie->isPlaying());
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_FALSE(delegate->calls[0].second);

    // Stops spread out over time are each resumed.
    auto patient = make();
    patient->play();
    for (int i = 0; i < 2 * QFNMoviePlayerController::MaximumResumes; ++i) {
        advance(0.2);
        patient->videoPlayer()->pause();
        EXPECT_TRUE(patient->isPlaying());
        // Going back to 0.1 keeps the position from adding up over the passes, so the movie's end
        // does not get mixed up with the pauses under test.
        patient->videoPlayer()->seek(0.1);
        advance(QFNMoviePlayerController::ResumeWindow / 2);
    }
}

TEST_F(MoviePlayerTest, AFailedItemTellsTheDelegateNoOnce) {
    const QString files[] = {mediaCorpusDir() + "/text.mp4", mediaCorpusDir() + "/truncated-after-one-second.mp4",
                             mediaFixture("missing.mp4")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        delegate->calls.clear();
        auto movie = make(file);
        // With repeat on, a failure taken for a normal end would seek back and tell no one.
        movie->setRepeat(true);
        movie->play();
        advance(3);
        // Playing a failed item again must stay silent; the count below covers both attempts.
        movie->play();
        advance(3);
        ASSERT_EQ(delegate->calls.size(), 1u);
        EXPECT_FALSE(delegate->calls[0].second);
        EXPECT_FALSE(movie->isPlaying());
    }
    auto remote = QFNMoviePlayerController::controllerWithContentURL(QUrl("https://example.com/a.mp4"));
    remote->setDelegate(delegate);
    delegate->calls.clear();
    remote->play();
    advance(1);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_FALSE(delegate->calls[0].second);
}

TEST_F(MoviePlayerTest, UntrackedMoviesRecordNothing) {
    for (const QString& name : {QString(), QFNTrackingUntrackedName}) {
        events->names.clear();
        auto movie = make();
        movie->setTrackedName(name);
        movie->play();
        advance(0.5);
        movie->unload();
        EXPECT_TRUE(events->names.isEmpty());
    }
    // A movie without a length reports no progress rather than a division by zero.
    auto broken = make(mediaCorpusDir() + "/text.mp4");
    broken->unload();
    EXPECT_EQ(events->last.value(quillonLoggingProgressKey).toDouble(), 0.0);
}

TEST_F(MoviePlayerTest, PrerollShowsTheFirstPictureAndNotificationsOfAnEarlierItemAreIgnored) {
    auto movie = make();
    movie->prepareToPlay();
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_FALSE(movie->videoPlayer()->currentFrame().isNull());
    // Holding the old player keeps its address in use, so the new player cannot get the same one
    // and the comparison below means something.
    auto old = movie->videoPlayer();
    movie->play();
    movie->setContentURL(QUrl::fromLocalFile(mediaFixture("colours.mp4")));
    EXPECT_NE(movie->videoPlayer(), old);
    movie->play();
    // The old player is the sender. Were the sender not checked, this would end the new movie
    // while it plays.
    foundation::NotificationCenter::defaultCenter().post(media::VideoPlayerItemDidPlayToEndNotification, old.get());
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_TRUE(movie->isPlaying());
}

TEST_F(MoviePlayerTest, ItsViewShowsThePictureOfTheTimeFillingItsFrameOnBlack) {
    auto movie = make();
    auto layer = movie->layer();
    layer->setFrame(QRectF(0, 0, 80, 40)); // wider than the 4:3 movie: filled, cut at top and bottom
    movie->play();
    struct Shot {
        // Seconds to move on from the shot before, not a position: the second shot is taken at 0.5
        // + 1.0 = 1.5 seconds.
        double at;
        QColor colour;
    };
    for (const Shot& shot : {Shot{0.5, Qt::red}, Shot{1.0, Qt::blue}}) {
        advance(shot.at);
        const QImage image = layer->snapshot();
        ASSERT_EQ(image.size(), QSize(80, 40));
        // Two points near opposite corners and the centre: bars left by a picture that fits
        // instead of filling would show up at the corners.
        for (const QPoint p : {QPoint(1, 1), QPoint(78, 38), QPoint(40, 20)}) {
            const QColor c = image.pixelColor(p);
            // The margin of 40 leaves room for decoded colours that are not quite pure.
            EXPECT_NEAR(c.red(), shot.colour.red(), 40) << shot.at << " s at " << p.x() << "," << p.y();
            EXPECT_NEAR(c.blue(), shot.colour.blue(), 40) << shot.at << " s at " << p.x() << "," << p.y();
        }
    }
    movie->stop();
    // Before a picture exists the view is black.
    auto waiting = make(mediaCorpusDir() + "/text.mp4");
    waiting->layer()->setFrame(QRectF(0, 0, 8, 8));
    const QColor c = waiting->layer()->snapshot().pixelColor(4, 4);
    EXPECT_EQ(c, QColor(Qt::black));
}
