/*
 * Checks that a video preview forwards playback to its player, answers drags without taking drops,
 * and shows the right picture for a short film. The forwarding test swaps in a recording player,
 * so no media is opened. The film tests use the real player with a manual clock and a null audio
 * output, and time passes only when a test advances the main queue. Order matters for the view's
 * callers: setting a content URL brings in a new player, so settings such as repeating have to
 * follow it.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>
#include <editor/widgets/wells/QVEVideoPreviewView.h>

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QMimeData>

#include <tests/editor/widgets/test_input.h>

namespace {

// The path is built from the source directory, so the test doesn't depend on the working
// directory.
QUrl film() {
    return QUrl::fromLocalFile(QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4"));
}

// Records the transport calls that reach it.
struct RecordingPlayer : QFNVideoPlayer {
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void setRepeating(bool on) override {
        // The flag is formatted as a number, hence "repeat 1" in the expected list.
        calls << QStringLiteral("repeat %1").arg(on);
        repeating = on;
    }
    bool isRepeating() const override { return repeating; }
    // True whatever was called before, so when the view reports playing after a stop, the answer
    // can only have come from the player.
    bool isPlaying() const override { return true; }
    QStringList calls;
    bool repeating = false;
};

// Keeps one flag per finished playback, so a test can check both how often the end was told and
// whether it was a success.
struct EndRecorder : QFNVideoDelegate {
    void videoPlayerDidFinishPlaying(QFNVideoPlayable*, bool ok) override { ends.push_back(ok); }
    std::vector<bool> ends;
};

TEST(VideoPreview, EveryPlaybackCallGoesToItsPlayer) {
    auto player = std::make_shared<RecordingPlayer>();
    QVEVideoPreviewView view(player);
    EXPECT_EQ(view.player(), player);
    view.play();
    view.pause();
    view.stop();
    view.setRepeating(true);
    // The whole list is compared, so an extra, missing or reordered call fails too.
    EXPECT_EQ(player->calls, (QStringList{"play", "pause", "stop", "repeat 1"}));
    EXPECT_TRUE(view.isRepeating());
    EXPECT_TRUE(view.isPlaying());
    auto delegate = std::make_shared<EndRecorder>();
    view.setDelegate(delegate);
    // The delegate is handed on to the player, and the view's getter returns that same delegate.
    EXPECT_EQ(player->delegate(), delegate);
    EXPECT_EQ(view.delegate(), delegate);
    EXPECT_TRUE(view.contentURL().isEmpty());
}

TEST(VideoPreview, DragsEnterAndNothingIsTaken) {
    QVEVideoPreviewView view;
    // QApplication offers a drag only to widgets that accept drops, so without this the view's
    // handler would not run.
    view.setAcceptDrops(true); // the view registers nothing itself; its screen does
    QMimeData mime;
    mime.setText(QStringLiteral("anything"));
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The enter has to come before the drop, because Qt delivers a drop to the widget that
    // accepted the drag.
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // Accepting the enter commits the view to nothing: the same data is refused when it is
    // dropped.
    EXPECT_FALSE(drop.isAccepted());
}

// The real media layer on a two-second film (red, then blue), on a manual clock.
class VideoPreviewFilm : public ::testing::Test {
protected:
    // The main queue is shared by the whole process, so work left by an earlier test is cancelled
    // before the manual clock takes over. The null output keeps the test independent of a sound
    // device.
    void SetUp() override {
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(50.0);
        media::AudioOutput::useNullOutput();
    }
    // Drops work still queued, so it can't run during a later test after this one's view is gone.
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
    std::shared_ptr<foundation::ManualClock> clock;
};

TEST_F(VideoPreviewFilm, RepeatingMustFollowTheURLAndStopGoesBackToTheStart) {
    QVEVideoPreviewView view;
    auto delegate = std::make_shared<EndRecorder>();
    view.setDelegate(delegate);
    view.setRepeating(true);
    view.setContentURL(film());
    EXPECT_EQ(view.contentURL(), film());
    EXPECT_FALSE(view.isRepeating()) << "set before the URL, it is lost";
    EXPECT_DOUBLE_EQ(view.duration(), 2.0);

    view.setRepeating(true);
    view.play();
    // 2.3 seconds run past the end of the 2.0-second film, so still playing means that a second
    // pass has begun.
    advance(2.3);
    EXPECT_TRUE(view.isPlaying()) << "loops";
    EXPECT_TRUE(delegate->ends.empty()) << "and the end is not told";
    // Unlike pause, stop also rewinds, so the position reads 0.
    view.stop();
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(view.currentPlaybackTime(), 0.0);

    view.setRepeating(false);
    view.setCurrentPlaybackTime(1.5);
    EXPECT_DOUBLE_EQ(view.currentPlaybackTime(), 1.5);
    view.play();
    // From 1.5, another 0.7 seconds reaches 2.2 and passes the end once; without repeating that
    // gives exactly one report.
    advance(0.7);
    ASSERT_EQ(delegate->ends.size(), 1u);
    EXPECT_TRUE(delegate->ends[0]);
}

TEST_F(VideoPreviewFilm, TheLayerShowsThePictureWholeAndFollowsNewFilms) {
    QVEVideoPreviewView view;
    // Twice as wide as the picture's shape needs. At the full height of 48 the picture is 64 wide,
    // which leaves (128 - 64) / 2 = 32 on each side.
    view.resize(128, 48);
    view.setContentURL(film());
    EXPECT_FALSE(view.layerPlayer()) << "no layer, no picture; playback still works";
    view.play();
    EXPECT_TRUE(view.isPlaying());
    view.pause();

    view.setWantsLayer(true);
    ASSERT_TRUE(view.layerPlayer());
    EXPECT_EQ(view.layerPlayer(), view.player()->player());
    EXPECT_EQ(view.videoRect(), QRectF(32, 0, 64, 48)) << "letterboxed, aspect kept";
    // Moves the clock so that queued media work can run before the view is drawn.
    advance(0.2);
    QImage img = test_input::render(view);
    // (64, 24) is the centre of the picture, while x = 10 falls in the empty band to the left of
    // 32.
    EXPECT_GT(img.pixelColor(64, 24).red(), 200) << "the red first second";
    EXPECT_EQ(img.pixelColor(10, 24).alpha(), 0) << "beside the picture";

    const auto first = view.layerPlayer();
    view.setContentURL(film());
    EXPECT_NE(view.layerPlayer(), first) << "the layer follows the new player";
    // 1.5 lies in the second half of the film, so a blue pixel shows that the seek reached the new
    // player and its layer.
    view.setCurrentPlaybackTime(1.5);
    advance(0.2);
    img = test_input::render(view);
    EXPECT_GT(img.pixelColor(64, 24).blue(), 200) << "the blue second";

    // An empty URL clears the picture: the layer lets go of its player and the centre becomes
    // transparent.
    view.setContentURL(QUrl());
    EXPECT_FALSE(view.layerPlayer()) << "attached to a player without a video";
    EXPECT_EQ(test_input::render(view).pixelColor(64, 24).alpha(), 0);
}

} // namespace
