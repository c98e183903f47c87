/*
 * Damages media fixtures at random, writes each result to a scratch folder and opens it through
 * the audio or the video player. One generator per test supplies the draws in order, so a mutant
 * depends on all the draws made before it. The manual clock of the base fixture then moves playing
 * along, and a counter fed by the finish handler or by the end notifications must stand at exactly
 * one.
 */
#include "mediatest.h"

#include <platform/foundation/notifications.h>
#include <platform/media/audioplayer.h>
#include <platform/media/videoplayer.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

// Fixtures with bytes overwritten or cut at random (a fixed seed, so every run
// replays the same files): each one opens with a clear error or plays to an end.
class MediaMutationTest : public MediaTest {
protected:
    // Works on its own copy, so the caller's original stays whole for the next mutant. The data
    // must not be empty, because all three kinds of damage draw a position or length from 0 to
    // size - 1.
    QByteArray mutate(QByteArray data, std::mt19937& rng) {
        std::uniform_int_distribution<int> kind(0, 2);
        const int size = int(data.size());
        switch (kind(rng)) {
        case 0: { // a few bytes anywhere
            const int n = std::uniform_int_distribution<int>(1, 16)(rng);
            // Positions may repeat and a new byte may equal the old one, so n is the most bytes
            // that change, not the exact number.
            for (int i = 0; i < n; ++i) data[std::uniform_int_distribution<int>(0, size - 1)(rng)] = char(rng());
            break;
        }
        case 1: // cut short
            // At least one byte is lost, and a draw of 0 leaves an empty file.
            data.truncate(std::uniform_int_distribution<int>(0, size - 1)(rng));
            break;
        default: { // a run of garbage
            const int at = std::uniform_int_distribution<int>(0, size - 1)(rng);
            // The run stops at the end of the data: with 1000 bytes and a start at 900, a draw of
            // 256 becomes 100.
            const int n = std::min(size - at, std::uniform_int_distribution<int>(1, 256)(rng));
            for (int i = 0; i < n; ++i) data[at + i] = char(rng());
        }
        }
        return data;
    }
    QString write(const QByteArray& data, const QString& name) {
        const QString path = dir.filePath(name);
        // Closes as it leaves scope, so the bytes are written out before a player opens the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        return path;
    }
    // QUILLON_MUTATION_SEED and QUILLON_MUTATION_SCALE run other or more mutants by hand.
    static unsigned seed() {
        bool ok = false;
        // An unset variable or one that is not a number clears ok; a plain 0 is a valid seed.
        const unsigned s = qEnvironmentVariable("QUILLON_MUTATION_SEED").toUInt(&ok);
        return ok ? s : 14u;
    }
    static int count(int n) {
        bool ok = false;
        const int scale = qEnvironmentVariableIntValue("QUILLON_MUTATION_SCALE", &ok);
        // 100 with a scale of 3 gives 300; a scale of 0, -1 or no number leaves 100.
        return ok && scale > 0 ? n * scale : n;
    }
    QTemporaryDir dir;
};

TEST_F(MediaMutationTest, MutatedSoundsFailClearlyOrPlayOut) {
    std::mt19937 rng(seed());
    for (const char* name : {"tone.wav", "tone.m4a", "tone.mp3", "tone.caf", "tone.aiff"}) {
        QFile f(mediaFixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        // More mutants of one sound shift the draws for the next, so finding a mutant again takes
        // the same scale as well as the seed.
        for (int i = 0; i < count(100); ++i) {
            SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(i));
            // The fixture's name comes last, so the file keeps its real extension.
            const QString path = write(mutate(original, rng), QString("m%1-%2").arg(i).arg(name));
            foundation::Error error;
            auto player = media::AudioPlayer::playerWithContentsOfFile(path, &error);
            if (!player) {
                EXPECT_FALSE(error.message().isEmpty());
                continue;
            }
            int finished = 0;
            player->setFinishHandler([&](bool) { ++finished; });
            player->setMeteringEnabled(true);
            // The stated length decides how far the clock is moved below, so a damaged header must
            // not get through with a huge one.
            ASSERT_LT(player->duration(), 60.0);
            player->play();
            advance(player->duration() / 2);
            player->updateMeters();
            // A NaN peak fails this comparison too.
            EXPECT_LE(player->peakPowerForChannel(0), 0.1f);
            // One and a half lengths in all, so the end is well behind.
            advance(player->duration());
            EXPECT_EQ(finished, 1);
        }
    }
}

TEST_F(MediaMutationTest, MutatedMoviesFailOnceOrEndOnce) {
    std::mt19937 rng(seed());
    for (const char* name : {"colours.mp4", "movie.mp4"}) {
        QFile f(mediaFixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        for (int i = 0; i < count(60); ++i) {
            SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(i));
            const QString path = write(mutate(original, rng), QString("m%1-%2").arg(i).arg(name));
            auto player = media::VideoPlayer::playerWithFile(path);
            // Ends and failures share one counter: either outcome will do, but not both and not
            // neither.
            int ends = 0;
            auto& center = foundation::NotificationCenter::defaultCenter();
            const auto a = center.addObserver(media::VideoPlayerItemDidPlayToEndNotification, player,
                                              [&](const foundation::Notification&) { ++ends; });
            const auto b = center.addObserver(media::VideoPlayerItemFailedToPlayToEndNotification, player,
                                              [&](const foundation::Notification&) { ++ends; });
            // A damaged header may claim any length; the pictures in it last 2 s at most.
            const double span = std::clamp(player->duration(), 0.1, 2.0);
            player->play();
            // Twelve tenths go a little past the span, 2.4 s for a span of 2, with a picture asked
            // for at each step.
            for (int step = 0; step < 12; ++step) {
                advance(span / 10);
                (void)player->currentFrame();
            }
            // A player that reached its end is paused by now, so this seek does not set it going
            // to end a second time; one still playing has the 4 s below to finish.
            player->seek(span / 3);
            (void)player->frameSerial();
            advance(4);
            EXPECT_EQ(ends, 1);
            // The handlers refer to this round's counter, so they go before it does.
            center.removeObserver(a);
            center.removeObserver(b);
        }
    }
}
