/*
 * Plays small movies on the manual clock and reads back their picture, time, rate, notifications
 * and sound. Pictures are judged by the colour of the middle pixel: the two-second clip is still
 * red at 0.9 s and is blue by 1.5 s, so the colour tells which part is on show. Notifications go
 * to a Watch that is made before playing starts, and sound is measured through a tap on the shared
 * output.
 */
#include "mediatest.h"

#include <platform/foundation/notifications.h>
#include <platform/media/videoplayer.h>

#include <QDir>

#include <vector>

using media::VideoPlayer;

namespace {

// Counts a player's end and failure notifications and its rate changes.
struct Watch {
    explicit Watch(const std::shared_ptr<VideoPlayer>& player) {
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Passing the player ties the observer to that player's notifications, so the counts are
        // its own.
        tokens.push_back(center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player,
                                            [this](const foundation::Notification&) { ++ended; }));
        tokens.push_back(center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player,
                                            [this](const foundation::Notification& n) {
                                                ++failed;
                                                // The reason for the failure travels in the
                                                // notification under the key "error".
                                                failure = n.userInfo.value("error").toString();
                                            }));
        player->addRateObserver([this](float rate, float old) { rates.push_back({rate, old}); });
    }
    // The notification handlers write to this object's fields, so they are removed before those
    // go.
    ~Watch() {
        for (auto t : tokens) foundation::NotificationCenter::defaultCenter().removeObserver(t);
    }
    int ended = 0;
    int failed = 0;
    QString failure;
    // The new rate comes first and the old one second: a pause from normal speed is {0, 1}.
    std::vector<std::pair<float, float>> rates;
    std::vector<foundation::ObserverToken> tokens;
};

enum class Colour { Red, Blue, Other, None };

Colour colourOf(const QImage& image) {
    // Checked first, since a null image has no middle pixel to read.
    if (image.isNull()) return Colour::None;
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    // The wide margins allow for lossy video coding, which does not keep pure red or blue exact.
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return Colour::Red;
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60) return Colour::Blue;
    return Colour::Other;
}

} // namespace

class VideoPlayerTest : public MediaTest {
protected:
    std::shared_ptr<VideoPlayer> colours() {
        auto player = VideoPlayer::playerWithFile(mediaFixture("colours.mp4"));
        // Does not stop the test: the player is returned even if it is not ready.
        EXPECT_EQ(player->status(), VideoPlayer::Status::ReadyToPlay) << player->error().toString().toStdString();
        return player;
    }
};

TEST_F(VideoPlayerTest, OpensWithItsSizeLengthAndFirstPicture) {
    auto player = colours();
    EXPECT_EQ(player->naturalSize(), QSize(64, 48));
    EXPECT_EQ(player->frameSize(), QSizeF(64, 48));
    EXPECT_NEAR(player->duration(), 2.0, 1e-3);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_EQ(player->actionAtItemEnd(), VideoPlayer::ActionAtItemEndPause);
    EXPECT_EQ(colourOf(player->currentFrame()), Colour::Red) << "a player that has not started shows its first picture";

    const QImage first = VideoPlayer::firstFrameImage(mediaFixture("colours.mp4"));
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_EQ(colourOf(first), Colour::Red);
    foundation::Error error;
    // A file that cannot be opened gives a null image and an error that starts with the file's
    // name.
    EXPECT_TRUE(VideoPlayer::firstFrameImage(mediaCorpusDir() + "/text.mp4", &error).isNull());
    EXPECT_TRUE(error.message().startsWith("text.mp4")) << error.message().toStdString();
    // This one is a sound in an MP4 container: with no picture track to show, the error speaks of
    // video.
    EXPECT_TRUE(VideoPlayer::firstFrameImage(mediaFixture("tone.m4a"), &error).isNull());
    EXPECT_TRUE(error.message().contains("video")) << error.message().toStdString();
}

TEST_F(VideoPlayerTest, FramesFollowTheClockAtTheRate) {
    struct Step {
        double advanceBy; // after setting the rate
        float rate;
        double time;
        Colour colour;
    };
    // The steps build on each other: 0.5 s and 1.0 s at normal speed make 1.5, and the 3.2 s at
    // rate 0 add nothing.
    const Step steps[] = {
        {0.5, 1.0f, 0.5, Colour::Red},
        {1.0, 1.0f, 1.5, Colour::Blue},
        {0.2, 0.0f, 1.5, Colour::Blue},
        {3.0, 0.0f, 1.5, Colour::Blue},
    };
    auto player = colours();
    uint64_t serial = player->frameSerial();
    // The first picture already has a serial above 0, before anything is played.
    EXPECT_GT(serial, 0u);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        player->setRate(s.rate);
        advance(s.advanceBy);
        EXPECT_NEAR(player->currentTime(), s.time, 1e-6);
        EXPECT_EQ(colourOf(player->currentFrame()), s.colour);
    }
    // Paused: the picture and its serial stay.
    serial = player->frameSerial();
    advance(1.0);
    EXPECT_EQ(player->frameSerial(), serial);

    // The player is still paused: a seek alone must change both the picture and its serial.
    player->seek(0.25);
    EXPECT_EQ(colourOf(player->currentFrame()), Colour::Red);
    EXPECT_NE(player->frameSerial(), serial);
    player->seek(1.5);
    EXPECT_EQ(colourOf(player->currentFrame()), Colour::Blue);

    player->seek(0);
    player->setRate(2.0f);
    // 0.75 s at double speed from the start makes 1.5.
    advance(0.75);
    EXPECT_NEAR(player->currentTime(), 1.5, 1e-6);
    EXPECT_EQ(colourOf(player->currentFrame()), Colour::Blue);
    player->setRate(-1.0f);
    EXPECT_EQ(player->rate(), 0.0f) << "no reverse play";
}

TEST_F(VideoPlayerTest, TheEndPausesOrLeavesTheRateAndIsPostedOnce) {
    for (int action : {int(VideoPlayer::ActionAtItemEndPause), int(VideoPlayer::ActionAtItemEndNone)}) {
        SCOPED_TRACE(action);
        auto player = colours();
        Watch watch(player);
        player->setActionAtItemEnd(action);
        player->play();
        // Just short of the clip's 2 s, so the end falls within the next advance of 0.2 s and not
        // earlier.
        advance(1.9);
        EXPECT_EQ(watch.ended, 0);
        advance(0.2);
        EXPECT_EQ(watch.ended, 1);
        EXPECT_EQ(watch.failed, 0);
        EXPECT_EQ(player->currentTime(), player->duration()) << "the time stops at the end";
        EXPECT_EQ(colourOf(player->currentFrame()), Colour::Blue);
        if (action == VideoPlayer::ActionAtItemEndPause) {
            EXPECT_EQ(player->rate(), 0.0f);
            // The first entry is the start, {1, 0}, and the second the pause at the end. Asserted
            // because rates[1] is read next.
            ASSERT_EQ(watch.rates.size(), 2u);
            EXPECT_EQ(watch.rates[1], std::make_pair(0.0f, 1.0f));
        } else {
            // Time stands at the end although the rate stays 1, and with no change of rate the
            // observers hear only the start.
            EXPECT_EQ(player->rate(), 1.0f);
            EXPECT_EQ(watch.rates.size(), 1u);
            // Sent back to the start it plays on and ends again.
            player->seek(0);
            advance(0.9);
            EXPECT_EQ(colourOf(player->currentFrame()), Colour::Red);
            // 0.9 s and 1.2 s make 2.1 s from the start, past the end again, which is posted once
            // each time it is reached.
            advance(1.2);
            EXPECT_EQ(watch.ended, 2);
        }
        // However long the clock runs on, nothing more is posted.
        advance(5);
        EXPECT_EQ(watch.ended, action == VideoPlayer::ActionAtItemEndPause ? 1 : 2);
    }
}

TEST_F(VideoPlayerTest, RateObserversHearEveryChangeUntilRemoved) {
    auto player = colours();
    std::vector<std::pair<float, float>> heard;
    const int token = player->addRateObserver([&](float r, float o) { heard.push_back({r, o}); });
    player->play();
    // The rate is already 1, so this call is not heard: four calls give three entries.
    player->play();
    player->setRate(0.5f);
    player->pause();
    EXPECT_EQ(heard, (std::vector<std::pair<float, float>>{{1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}}));
    EXPECT_TRUE(player->removeRateObserver(token));
    // A token is used up by its first removal.
    EXPECT_FALSE(player->removeRateObserver(token));
    player->play();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(VideoPlayerTest, DamagedFilesGiveAFailedItemOnceOrPlayToTheirEnd) {
    QStringList files = QDir(mediaCorpusDir()).entryList(QDir::Files, QDir::Name);
    // Names are resolved against the corpus folder, so these two add a sound without pictures and
    // a file that does not exist.
    files << "../fixtures/tone.m4a"
          << "../fixtures/missing.mp4";
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        auto player = VideoPlayer::playerWithFile(mediaCorpusDir() + "/" + name);
        // Made after opening, yet it still hears about a file that could not be opened, because
        // that failure is posted only once the player is told to play.
        Watch watch(player);
        // Noted before playing, as a file that opens well may still turn to Failed on the way.
        const bool openable = player->status() == VideoPlayer::Status::ReadyToPlay;
        if (!openable) {
            EXPECT_FALSE(player->error().isNull());
        }
        player->play();
        // Three seconds in steps of 0.1 s, with a picture asked for at each, so damage in the
        // middle of a file is met too.
        for (int i = 0; i < 30; ++i) {
            advance(0.1);
            (void)player->currentFrame();
        }
        EXPECT_EQ(watch.ended + watch.failed, 1) << "ended " << watch.ended << ", failed " << watch.failed;
        // Played again, a failed item stays failed without saying so again.
        player->play();
        advance(1);
        // Only failures are held to one here; the second play may bring a film that opened well to
        // its end again.
        EXPECT_LE(watch.failed, 1);
        if (watch.failed) {
            EXPECT_FALSE(watch.failure.isEmpty());
            EXPECT_EQ(player->status(), VideoPlayer::Status::Failed);
            EXPECT_EQ(player->rate(), 0.0f);
        }
        if (!openable) {
            EXPECT_EQ(watch.failed, 1);
        }
    }
}

// Found when the file opens, so a page can name the film as it loads.
TEST_F(VideoPlayerTest, APlayerCutShortFailsInsteadOfEnding) {
    auto player = VideoPlayer::playerWithFile(mediaCorpusDir() + "/truncated-after-one-second.mp4");
    EXPECT_EQ(player->status(), VideoPlayer::Status::Failed);
    EXPECT_TRUE(player->error().message().contains("ends early")) << player->error().toString().toStdString();
    // The status is Failed before this watch exists; the notification follows when play is called.
    Watch watch(player);
    player->play();
    advance(2.5);
    EXPECT_EQ(watch.failed, 1);
    EXPECT_EQ(watch.ended, 0);
    EXPECT_TRUE(watch.failure.contains("ends early")) << watch.failure.toStdString();
}

TEST_F(VideoPlayerTest, AMoviesSoundPlaysInStepWithItsPictureAtNormalSpeedOnly) {
    float peak = 0;
    media::AudioOutput::shared().setTap([&](const float* s, int frames) {
        // Only the left sample of each frame is looked at.
        for (int i = 0; i < frames; ++i) peak = std::max(peak, std::abs(s[2 * i]));
    });
    // Returns the loudest left sample of just the time it advances over; sync comes before peak is
    // read, so that the mix for that time is in it.
    auto listen = [&](double seconds) {
        peak = 0;
        advance(seconds);
        media::AudioOutput::shared().sync();
        return peak;
    };
    auto player = VideoPlayer::playerWithFile(mediaFixture("movie.mp4"));
    ASSERT_TRUE(player->hasSound());
    EXPECT_FALSE(colours()->hasSound());
    EXPECT_EQ(listen(0.2), 0.0f) << "not started";
    player->play();
    listen(0.1); // past the coder's start-up
    EXPECT_NEAR(listen(0.2), 0.5f, 0.03f) << "the tone peaks at -6 dBFS";
    player->setVolume(0.5f);
    listen(0.05); // the gain glides to its new level
    EXPECT_NEAR(listen(0.2), 0.25f, 0.02f);
    player->setRate(2.0f);
    listen(0.01); // the sound fades out
    EXPECT_EQ(listen(0.1), 0.0f) << "no sound at other speeds";
    player->pause();
    EXPECT_EQ(listen(0.2), 0.0f);
    player->seek(0.5);
    // After the pause, play sets the rate to 1 again and the sound comes back, still at half
    // volume: 0.5 * 0.5 is 0.25.
    player->play();
    EXPECT_NEAR(listen(0.3), 0.25f, 0.02f);
    // From 0.5 s, the 0.3 s above and this 0.3 s lead to 1.1 s, past the end of the one-second
    // sound.
    listen(0.3);
    EXPECT_EQ(listen(0.3), 0.0f) << "the sound ends after its second";
    player->seek(0.1);
    EXPECT_GT(listen(0.2), 0.2f) << "sent back, the sound plays again";
    // The tap refers to a local variable of this test, so it must not stay behind.
    media::AudioOutput::shared().setTap(nullptr);
}
