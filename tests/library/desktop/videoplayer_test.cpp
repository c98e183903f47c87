/*
 * Plays a short real film through QFNVideoPlayer and checks what it reports, how it seeks and
 * which notification observers it holds. The fixture installs a manual clock and a null audio
 * output, then makes a player whose delegate is a Recorder. Tests set content, call play() and
 * step the main queue with advance(); finishes then show up in recorder->calls. Observer counts
 * are measured against a baseline taken before the player exists, so leftover registrations show
 * as a non-zero difference.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/media/audiooutput.h>
#include <library/desktop/QFNVideoPlayer.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// The macro must expand to a string literal, because the path is joined to it by literal
// concatenation at compile time.
QString film() { return QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4"); }

struct Recorder : QFNVideoDelegate {
    void videoPlayerDidFinishPlaying(QFNVideoPlayable* player, bool successfully) override {
        // The player is kept as a raw pointer, used for comparing identity and not for ownership.
        calls.push_back({player, successfully});
    }
    std::vector<std::pair<QFNVideoPlayable*, bool>> calls;
};

} // namespace

// A two-second film on a manual clock: time is stepped by hand.
class DesktopVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main queue is shared by the whole process, so work left by an earlier test would
        // otherwise run inside this one.
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(100.0);
        media::AudioOutput::useNullOutput();
        player = std::make_shared<QFNVideoPlayer>();
        recorder = std::make_shared<Recorder>();
        player->setDelegate(recorder);
    }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
    int endObservers() const { return foundation::NotificationCenter::defaultCenter().observerCount() - baseline; }

    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<QFNVideoPlayer> player;
    std::shared_ptr<Recorder> recorder;
    // Initialised while the fixture is constructed, before SetUp() makes the player, so anything
    // the player registers counts as a difference.
    int baseline = foundation::NotificationCenter::defaultCenter().observerCount();
};

TEST_F(DesktopVideoPlayerTest, WithoutContentNothingPlays) {
    EXPECT_FALSE(player->player());
    player->play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(endObservers(), 0);
    EXPECT_EQ(player->currentPlaybackTime(), 0.0);
    EXPECT_EQ(player->duration(), 0.0);
    EXPECT_TRUE(player->contentURL().isEmpty());
}

TEST_F(DesktopVideoPlayerTest, ContentMakesANewPausedPlayerEachTime) {
    const QUrl url = QUrl::fromLocalFile(film());
    player->setContentURL(url);
    // Holding the first player keeps it alive after it is replaced. Its rate can still be read,
    // and its address cannot be reused by the new player.
    const auto first = player->player();
    ASSERT_TRUE(first);
    EXPECT_EQ(player->contentURL(), url);
    EXPECT_FALSE(player->isRepeating());
    EXPECT_DOUBLE_EQ(player->duration(), 2.0);
    player->play();
    player->setContentURL(url);
    EXPECT_NE(player->player(), first);
    EXPECT_EQ(first->rate(), 0.0f) << "the old player is paused";
    EXPECT_EQ(endObservers(), 0) << "the old item is no longer observed";
}

TEST_F(DesktopVideoPlayerTest, PlaysToTheEndOnceAndTellsTheDelegate) {
    player->setContentURL(QUrl::fromLocalFile(film()));
    player->play();
    const int observing = endObservers();
    EXPECT_EQ(observing, 2);
    // Playing while already playing must not add observers, or one end of the film would be
    // reported twice.
    player->play();
    EXPECT_EQ(endObservers(), observing) << "a second play registers nothing";
    EXPECT_TRUE(player->isPlaying());
    advance(2.1);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].first, player.get());
    EXPECT_TRUE(recorder->calls[0].second);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(endObservers(), 0);
    // Three more seconds is longer than the whole film, so a second report from a restarted or
    // still observed item would appear here.
    advance(3);
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(DesktopVideoPlayerTest, ARepeatingFilmGoesBackToItsStartSilently) {
    player->setContentURL(QUrl::fromLocalFile(film()));
    player->setRepeating(true);
    EXPECT_TRUE(player->isRepeating());
    player->play();
    // The end at 2.0 is passed by 0.05 seconds, so a film that went back to its start is still
    // near zero.
    advance(2.05);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->currentPlaybackTime(), 0.5);
    player->setRepeating(false);
    // About 1.95 seconds of the second pass remain, so this step reaches the next end, now with
    // repeating off.
    advance(2.1);
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(DesktopVideoPlayerTest, AFilmThatCannotPlayEndsUnsuccessfully) {
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.mp4"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no film here");
    broken.close();
    player->setContentURL(QUrl::fromLocalFile(broken.fileName()));
    player->play();
    advance(0.1);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_FALSE(recorder->calls[0].second);
}

TEST_F(DesktopVideoPlayerTest, AnotherItemsEndIsIgnored) {
    player->setContentURL(QUrl::fromLocalFile(film()));
    player->play();
    auto other = media::VideoPlayer::playerWithFile(film());
    // The other player has the same file, so the sender is what tells the two ends apart; matching
    // by URL would wrongly finish this one.
    foundation::NotificationCenter::defaultCenter().post(media::VideoPlayerItemDidPlayToEndNotification, other.get());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(DesktopVideoPlayerTest, SeeksAtTheTimescaleAndStopsAtTheStart) {
    // Seconds are multiplied by the timescale of 600: 1.5 * 600 = 900.
    EXPECT_EQ(QFNVideoPlayer::seekTimeForSeconds(1.5), (QFNMediaTime{900, 600}));
    player->setContentURL(QUrl::fromLocalFile(film()));
    player->setCurrentPlaybackTime(1.5);
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 1.5);
    player->play();
    // Playback gets to about 1.75, short of the end at 2.0, so it is stop() that ends it, and
    // stop() also rewinds.
    advance(0.25);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentPlaybackTime(), 0.0);
}

TEST_F(DesktopVideoPlayerTest, RateChangesReachThePlayersDelegate) {
    struct Rates : QFNInternalVideoDelegate {
        void playerDidChangeRate(QFNDelegatingPlayer*, float oldValue) override { olds.push_back(oldValue); }
        std::vector<float> olds;
    };
    player->setContentURL(QUrl::fromLocalFile(film()));
    auto rates = std::make_shared<Rates>();
    player->player()->setDelegate(rates);
    player->play();
    player->pause();
    // The callback receives the rate before the change: play() goes from 0 to 1 and pause() from 1
    // to 0, giving 0 and then 1.
    EXPECT_EQ(rates->olds, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(QFNVideoPlayer::supportedTypes(),
              (QStringList{"com.apple.m4v-video", "com.apple.quicktime-movie", "public.mpeg-4"}));
}
