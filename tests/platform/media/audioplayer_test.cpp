/*
 * Plays short fixture sounds through media::AudioPlayer and checks what the player reports, what
 * its callbacks say and what media::AudioOutput really mixes. The tests drive time with advance()
 * and compare positions and finish times with that clock, so tolerances can be far below a
 * millisecond or two of real scheduling. Those that examine the sound itself set a tap on the
 * shared output, which receives interleaved stereo frames, then call advance() and sync() before
 * reading what it gathered. The tap belongs to the shared output and writes to a test's locals, so
 * it must not stay set once they are gone.
 */
#include "mediatest.h"

#include <platform/foundation/problems.h>
#include <platform/media/audioplayer.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <tests/support/problemcapture.h>

#include <cmath>
#include <vector>

using media::AudioPlayer;

namespace {

// One fixture and how far its decoded sound may stray. With 0.06 and 0.5, tone.mp3 may last from
// 0.94 to 1.06 s and read 0.5 dB off, while the uncompressed files get 1 ms and 0.1 dB.
struct FormatCase {
    const char* file;
    double durationTolerance;
    double levelTolerance; // dB
    float silentChannelBelow;
};

// Lossy coders smear a little energy into the silent channel and pad the start.
const FormatCase kFormats[] = {
    {"tone.wav", 1e-3, 0.1, media::SilencePower},
    {"tone.caf", 1e-3, 0.1, media::SilencePower},
    {"tone.aiff", 1e-3, 0.1, media::SilencePower},
    {"tone.m4a", 0.06, 0.5, -50.0f},
    {"tone.mp3", 0.06, 0.5, -50.0f},
};

// Notes each finish in the order it is reported. The player is kept as a raw pointer for comparing
// identities, so an entry does not keep its player alive and must not be followed after that
// player is gone.
class Recorder : public media::AudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(const std::shared_ptr<AudioPlayer>& player, bool ok) override {
        finished.push_back({player.get(), ok, foundation::clock().now()});
    }
    struct Entry {
        AudioPlayer* player;
        bool successfully;
        double at;
    };
    std::vector<Entry> finished;
};

} // namespace

class AudioPlayerTest : public MediaTest {};

TEST_F(AudioPlayerTest, EachFormatOpensWithItsLengthAndMetersItsToneAndSilence) {
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.file);
        foundation::Error error;
        auto player = AudioPlayer::playerWithContentsOfFile(mediaFixture(c.file), &error);
        ASSERT_TRUE(player) << error.toString().toStdString();
        EXPECT_NEAR(player->duration(), 1.0, c.durationTolerance);
        EXPECT_EQ(player->numberOfChannels(), 2);

        // Metering is switched on before any sound is played, so the first reading must be exactly
        // the floor value, not a leftover or an unset number.
        player->setMeteringEnabled(true);
        player->updateMeters();
        EXPECT_EQ(player->averagePowerForChannel(0), media::SilencePower) << "nothing played yet";

        ASSERT_TRUE(player->prepareToPlay());
        ASSERT_TRUE(player->play());
        advance(0.5);
        player->updateMeters();
        // A sine peaking at -6 dBFS has an RMS level 3 dB lower.
        EXPECT_NEAR(player->averagePowerForChannel(0), -9.03, c.levelTolerance);
        // A peak at half of full scale is 20 * log10(0.5) = -6.02 dB, and a sine's RMS lies 3.01
        // dB under its peak, which gives the -9.03 above.
        EXPECT_NEAR(player->peakPowerForChannel(0), -6.02, c.levelTolerance);
        EXPECT_LE(player->averagePowerForChannel(1), c.silentChannelBelow);
        EXPECT_LE(player->peakPowerForChannel(1), c.silentChannelBelow);
        // The fixtures have channels 0 and 1, so 2 is the first index past the end. It must read
        // as silence rather than reach outside the meters.
        EXPECT_EQ(player->averagePowerForChannel(2), media::SilencePower) << "no such channel";

        player->pause();
        player->updateMeters();
        EXPECT_EQ(player->averagePowerForChannel(0), media::SilencePower) << "a paused player sounds nothing";
    }
}

// Walks one player through a single history, so each expected position depends on the steps before
// it.
TEST_F(AudioPlayerTest, CurrentTimeFollowsTheClockAndPauseStopAndSeekKeepOrMoveIt) {
    auto player = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
    ASSERT_TRUE(player);
    player->play();
    advance(0.25);
    EXPECT_NEAR(player->currentTime(), 0.25, 1e-4);
    EXPECT_TRUE(player->isPlaying());

    player->pause();
    advance(0.5);
    EXPECT_NEAR(player->currentTime(), 0.25, 1e-4) << "paused time stands still";
    EXPECT_FALSE(player->isPlaying());

    player->play();
    advance(0.25);
    // 0.25 s before the pause and 0.25 s after it. The half second spent paused is left out, or
    // this would read 1.0.
    EXPECT_NEAR(player->currentTime(), 0.5, 1e-4);

    player->stop();
    EXPECT_NEAR(player->currentTime(), 0.5, 1e-4) << "stop keeps the position";
    player->setCurrentTime(0.1);
    EXPECT_NEAR(player->currentTime(), 0.1, 1e-4);
    // Positions out of range are brought into it: a negative one and NaN land on 0, and 50 lands
    // somewhere below the sound's length of 1 s.
    player->setCurrentTime(-3);
    EXPECT_EQ(player->currentTime(), 0.0);
    player->setCurrentTime(std::nan(""));
    EXPECT_EQ(player->currentTime(), 0.0);
    player->setCurrentTime(50);
    EXPECT_LT(player->currentTime(), 1.0);
}

TEST_F(AudioPlayerTest, LoopsWrapAndTheFinishCallbackComesOnceAtTheEnd) {
    // The loop count is the number of repeats after the first pass. With 3 loops the one-second
    // tone sounds four times and ends at 4.0; at 3.25 s it is in its fourth pass, at 0.25. A count
    // of -1 repeats without end, so 7.75 s reads as 0.75.
    struct Case {
        int loops;
        double checkAt;        // seconds after play
        double expectedTime;   // currentTime then
        double expectedFinish; // seconds after play; < 0: never within 10 s
    };
    const Case cases[] = {
        {0, 0.6, 0.6, 1.0},
        {1, 1.5, 0.5, 2.0},
        {3, 3.25, 0.25, 4.0},
        {-1, 7.75, 0.75, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        auto recorder = std::make_shared<Recorder>();
        auto player = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
        ASSERT_TRUE(player);
        player->setNumberOfLoops(c.loops);
        player->setDelegate(recorder);
        int handled = 0;
        // The handler is set beside the delegate, and both must hear the same end, once each.
        player->setFinishHandler([&](bool ok) {
            EXPECT_TRUE(ok);
            ++handled;
        });
        const double start = clock->now();
        player->play();
        advance(c.checkAt);
        EXPECT_NEAR(player->currentTime(), c.expectedTime, 1e-4);
        EXPECT_TRUE(player->isPlaying());
        // Brings every case to ten seconds after play. The longest finite one ends at 4.0, which
        // leaves ample time for a wrongly repeated callback to show up.
        advance(10.0 - c.checkAt);
        if (c.expectedFinish < 0) {
            EXPECT_TRUE(player->isPlaying());
            EXPECT_TRUE(recorder->finished.empty());
            // An endless sound has no finish to check, so it is stopped here and the remaining
            // checks are passed over.
            player->stop();
            continue;
        }
        ASSERT_EQ(recorder->finished.size(), 1u);
        EXPECT_EQ(handled, 1);
        EXPECT_TRUE(recorder->finished[0].successfully);
        EXPECT_NEAR(recorder->finished[0].at - start, c.expectedFinish, 1e-3);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->currentTime(), 0.0) << "a sound that played out is rewound";
    }
}

// The player started last ends first. The second starts at clock time 100.0 and runs its full
// second to 101.0; the first starts 0.3 s later but skips to 0.5, so it has half a second left and
// ends at 100.8. Callbacks given in starting order would fail.
TEST_F(AudioPlayerTest, FinishCallbacksComeInTheOrderTheSoundsEnd) {
    auto recorder = std::make_shared<Recorder>();
    auto first = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
    auto second = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.caf"));
    ASSERT_TRUE(first && second);
    first->setDelegate(recorder);
    second->setDelegate(recorder);
    second->play();
    advance(0.3);
    first->play();
    first->setCurrentTime(0.5);
    advance(2);
    ASSERT_EQ(recorder->finished.size(), 2u);
    EXPECT_EQ(recorder->finished[0].player, first.get());
    EXPECT_NEAR(recorder->finished[0].at - 100.0, 0.8, 1e-3);
    EXPECT_EQ(recorder->finished[1].player, second.get());
    EXPECT_NEAR(recorder->finished[1].at - 100.0, 1.0, 1e-3);

    // Stopping is not finishing, and a player gone before its turn hears nothing.
    recorder->finished.clear();
    first->play();
    first->stop();
    second->play();
    advance(0.5);
    // Half of its second is still to come when the player is dropped, and the two seconds that
    // follow run well past the moment it would have finished.
    second.reset();
    advance(2);
    EXPECT_TRUE(recorder->finished.empty());
}

TEST_F(AudioPlayerTest, TheOutputMixesEveryPlayingPlayerAtItsVolume) {
    float leftPeak = 0, rightPeak = 0;
    // Each frame is a left and a right sample side by side, so frame i lies at 2 * i and 2 * i +
    // 1. The peaks only grow until the test sets them back to 0.
    media::AudioOutput::shared().setTap([&](const float* s, int frames) {
        for (int i = 0; i < frames; ++i) {
            leftPeak = std::max(leftPeak, std::abs(s[2 * i]));
            rightPeak = std::max(rightPeak, std::abs(s[2 * i + 1]));
        }
    });
    auto a = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
    auto b = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
    ASSERT_TRUE(a && b);
    // The tone peaks at 0.5, so the expected left peak is 0.5 times the sum of the volumes
    // playing. At 0.5 and 0.5 that is 0.5; at 0 and 0.25 it is 0.125. A volume of -2 counts as 0
    // and must not turn the tone over.
    struct Step {
        float volumeA, volumeB;
        bool playB;
        float expectedLeft;
    };
    // The two tones are in phase, so their peaks add.
    const Step steps[] = {{1.0f, 1.0f, false, 0.5f},
                          {0.5f, 1.0f, false, 0.25f},
                          {0.5f, 0.5f, true, 0.5f},
                          {0.0f, 0.25f, true, 0.125f},
                          {-2.0f, 0.0f, true, 0.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.expectedLeft);
        // Both go back to the start before each step; only from equal positions are the tones in
        // phase, so that their peaks add exactly.
        a->setCurrentTime(0);
        b->setCurrentTime(0);
        a->setVolume(s.volumeA);
        b->setVolume(s.volumeB);
        a->play();
        if (s.playB) b->play();
        leftPeak = rightPeak = 0;
        advance(0.2);
        media::AudioOutput::shared().sync();
        EXPECT_NEAR(leftPeak, s.expectedLeft, 2e-3);
        EXPECT_EQ(rightPeak, 0.0f);
        // The fade-outs have to be over before the next step clears the peaks, or the tail of this
        // step would be measured as part of the next one.
        a->stop();
        b->stop();
        advance(0.01); // their fade-outs
        media::AudioOutput::shared().sync();
    }
    EXPECT_EQ(a->volume(), 0.0f) << "a negative volume reads as 0";

    // A player that goes away while playing leaves the mix.
    b->setVolume(1.0f);
    // At full volume this player alone would peak at 0.5, so a peak of 0 shows that its voice went
    // with it. The other player is already stopped.
    b->play();
    b.reset();
    leftPeak = 0;
    advance(0.2);
    media::AudioOutput::shared().sync();
    EXPECT_EQ(leftPeak, 0.0f);
    EXPECT_EQ(media::AudioOutput::shared().activeVoiceCount(), 0);
    media::AudioOutput::shared().setTap(nullptr);
}

namespace {

// A mono 16-bit file of one constant level at the output's rate: the mix then shows
// the gain itself, sample by sample.
QString writeLevelFile(const QString& path, double seconds, int16_t level) {
    // One frame is one 16-bit sample, hence two bytes: 2.0 s make 88200 frames and 176400 bytes.
    const quint32 rate = 44100, frames = quint32(seconds * rate), bytes = frames * 2;
    QFile file(path);
    // A file that can't be opened gives an empty path instead of a test failure here; the caller
    // notices when no player comes of it.
    if (!file.open(QIODevice::WriteOnly)) return {};
    auto u32 = [&](quint32 v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk,
    // 8 of the data chunk's header, then the samples.
    u32(36 + bytes);
    file.write("WAVEfmt ");
    u32(16);
    // The format chunk's fields follow in their fixed order: PCM, one channel, the rate, bytes per
    // second, bytes per frame and bits per sample. The last three must agree with the 16-bit mono
    // samples written below.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    file.write("data");
    u32(bytes);
    const std::vector<int16_t> samples(frames, level);
    file.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return path;
}

// The largest change between two neighbouring samples of the left channel.
float largestStep(const std::vector<float>& left) {
    // Fewer than two samples give 0, which would pass any upper bound, so a small result means
    // something only once samples are known to have arrived.
    float step = 0;
    for (size_t i = 1; i < left.size(); ++i) step = std::max(step, std::abs(left[i] - left[i - 1]));
    return step;
}

} // namespace

TEST_F(AudioPlayerTest, VolumeChangesAndStopsGlideInsteadOfJumping) {
    QTemporaryDir dir;
    // 16384 of 32768 is a level of 0.5, so a sample divided by 0.5 is the gain. Two seconds
    // outlast the 0.85 s played below, so the sound's own end never disturbs the measurements.
    const QString path = writeLevelFile(dir.filePath("level.wav"), 2.0, 16384);
    std::vector<float> left;
    media::AudioOutput::shared().setTap([&](const float* s, int frames) {
        for (int i = 0; i < frames; ++i) left.push_back(s[2 * i]);
    });
    auto listen = [&](double seconds) {
        advance(seconds);
        media::AudioOutput::shared().sync();
    };
    auto player = AudioPlayer::playerWithContentsOfFile(path);
    ASSERT_TRUE(player);
    ASSERT_EQ(media::AudioOutput::shared().sampleRate(), 44100);
    player->play();
    listen(0.1);
    ASSERT_FALSE(left.empty());
    EXPECT_FLOAT_EQ(left.front(), 0.5f) << "a sound from its start begins at its level";

    // A fade stepped once a video frame, as the music mixers step theirs.
    for (int i = 1; i <= 15; ++i) {
        // Fifteen steps of 1/30 s take the volume to 0 in half a second. Each changes the level by
        // 0.5 / 15 = 0.033 and lasts 1470 samples; the bound checked afterwards would still allow
        // that change to be spread over as few as 100.
        player->setVolume(1.0f - float(i) / 15.0f);
        listen(1.0 / 30.0);
    }
    listen(0.1);
    EXPECT_NEAR(left.back(), 0.0f, 1e-6) << "the fade reaches its end";
    // Each frame's step of 1/15 spread over a frame's samples, not in one jump.
    EXPECT_LT(largestStep(left), 0.5f / 15.0f / 100.0f);

    // A sudden change still takes a few milliseconds.
    left.clear();
    player->setVolume(1.0f);
    listen(0.1);
    EXPECT_FLOAT_EQ(left.back(), 0.5f);
    // From 0 to 0.5 with no step of 0.01 or more, so the rise needs more than 50 samples, a little
    // over a millisecond.
    EXPECT_LT(largestStep(left), 0.5f / 50.0f);

    // A stop fades out over a few milliseconds; the player keeps its position.
    const double before = player->currentTime();
    left.clear();
    player->stop();
    // No time has passed since the stop, and the fade still to be heard must not move the position
    // the player reports.
    EXPECT_DOUBLE_EQ(player->currentTime(), before);
    listen(0.05);
    ASSERT_GT(left.size(), 44u);
    EXPECT_LT(largestStep(left), 0.5f / 100.0f);
    // Counts the samples before the first exact zero. A millisecond is 44.1 samples, so 45 to 440
    // are accepted. A fade that never reached zero would count the whole 50 ms, about 2205
    // samples, and fail.
    size_t sounding = 0;
    while (sounding < left.size() && left[sounding] != 0.0f) ++sounding;
    EXPECT_GT(sounding, 44u) << "longer than a millisecond";
    EXPECT_LT(sounding, 441u) << "shorter than ten milliseconds";
    EXPECT_EQ(media::AudioOutput::shared().activeVoiceCount(), 0);

    // Resumed in the middle, it fades in from silence.
    left.clear();
    player->play();
    listen(0.05);
    ASSERT_FALSE(left.empty());
    // Unlike the start from position 0, which was at full level with its first sample, a start in
    // the middle of the sound must begin near zero to avoid a click.
    EXPECT_LT(std::abs(left.front()), 0.5f / 50.0f);
    EXPECT_LT(largestStep(left), 0.5f / 100.0f);
    EXPECT_FLOAT_EQ(left.back(), 0.5f);
    media::AudioOutput::shared().setTap(nullptr);
}

TEST_F(AudioPlayerTest, APlayerWithoutASoundDoesNothing) {
    // Built directly, with no file behind it: every call must be harmless and report nothing
    // playing, no length and silence.
    AudioPlayer player;
    EXPECT_FALSE(player.prepareToPlay());
    EXPECT_FALSE(player.play());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.duration(), 0.0);
    EXPECT_EQ(player.currentTime(), 0.0);
    player.updateMeters();
    EXPECT_EQ(player.averagePowerForChannel(0), media::SilencePower);

    foundation::Error error;
    EXPECT_FALSE(AudioPlayer::playerWithContentsOfFile(mediaFixture("missing.wav"), &error));
    // The message has to name the file, so that a failed load can be traced from its text alone.
    EXPECT_TRUE(error.message().contains("missing.wav")) << error.message().toStdString();
    EXPECT_FALSE(AudioPlayer::playerWithContentsOfFile(QString(), &error));
    EXPECT_EQ(AudioPlayer::durationOfFile(mediaFixture("missing.wav")), 0.0);
    EXPECT_NEAR(AudioPlayer::durationOfFile(mediaFixture("tone.caf")), 1.0, 1e-3);
}

TEST_F(AudioPlayerTest, DamagedFilesFailClearlyOrPlayToAnEnd) {
    const QStringList files = QDir(mediaCorpusDir()).entryList(QDir::Files, QDir::Name);
    // A missing or empty folder lists no files, and the loop would then pass without testing
    // anything.
    ASSERT_GE(files.size(), 10);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        foundation::Error error;
        auto player = AudioPlayer::playerWithContentsOfFile(mediaCorpusDir() + "/" + name, &error);
        if (!player) {
            // A refused file must say why, with its bare name in front and not the whole path.
            EXPECT_FALSE(error.isNull());
            EXPECT_TRUE(error.message().startsWith(name)) << error.message().toStdString();
            continue;
        }
        // Whatever decoded plays to its end and reports it.
        int finished = 0;
        // The flag is ignored: a damaged sound may end well or badly, but it must end exactly
        // once.
        player->setFinishHandler([&](bool) { ++finished; });
        EXPECT_GT(player->duration(), 0.0);
        EXPECT_LT(player->duration(), 5.0);
        player->play();
        advance(player->duration() + 0.1);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(AudioPlayerTest, TheOutputIsChosenFromTheEnvironment) {
    // Kept to be put back at the end, as the cases overwrite it for the whole process.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    struct Case {
        const char* audio;
        const char* platform;
        bool mustBeNull;
    };
    // Without a sound device (as on servers) "device" falls back to the null output too.
    const Case cases[] = {{"null", "xcb", true}, {"", "offscreen", true}, {"device", "offscreen", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.audio);
        qputenv("QUILLON_AUDIO", c.audio);
        qputenv("QT_QPA_PLATFORM", c.platform);
        // The variables have to be set before this call, since the output is chosen from them.
        media::AudioOutput::useDefaultOutput();
        auto& output = media::AudioOutput::shared();
        // For "device" either kind of output is right, depending on the machine. The checks that
        // follow hold for both.
        if (c.mustBeNull) {
            EXPECT_TRUE(output.isNull());
        }
        EXPECT_GT(output.sampleRate(), 0);
        auto player = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->play());
        player->stop();
        EXPECT_FALSE(player->isPlaying());
    }
    qunsetenv("QUILLON_AUDIO");
    qputenv("QT_QPA_PLATFORM", platform);
}

TEST_F(AudioPlayerTest, ATapHearsTheQuietBetweenSoundsOnTheClockFromWhenItIsSet) {
    auto& output = media::AudioOutput::shared();
    auto tone = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
    ASSERT_TRUE(tone);
    advance(3.0); // before the tap: not recorded
    int64_t frames = 0, firstLoud = -1;
    output.setTap([&](const float* s, int n) {
        // frames holds the count from earlier calls, so frames + i is the position since the tap
        // was set; it may be raised only after this loop. Once a loud frame is found, the
        // condition keeps later ones from replacing it.
        for (int i = 0; i < n && firstLoud < 0; ++i)
            if (s[2 * i] != 0.0f) firstLoud = frames + i;
        frames += n;
    });
    advance(1.0);
    tone->play();
    advance(0.1);
    tone->stop();
    advance(1.5);
    output.sync();
    output.setTap(nullptr);
    const int rate = output.sampleRate();
    // 1.0 s of quiet, 0.1 s of tone and 1.5 s of quiet make 2.6 s, or 114660 frames at 44100 Hz.
    // Had the three seconds before the tap been counted, both numbers would be far off.
    EXPECT_NEAR(double(frames), 2.6 * rate, 2.0);
    EXPECT_NEAR(double(firstLoud), 1.0 * rate, 2.0);
}

// The other fixtures have a silent right channel, so only a mono sound shows where its one channel goes.
TEST_F(AudioPlayerTest, AMonoSoundPlaysAtItsFullLevelOnBothSides) {
    float leftPeak = 0, rightPeak = 0, difference = 0;
    media::AudioOutput::shared().setTap([&](const float* s, int frames) {
        for (int i = 0; i < frames; ++i) {
            leftPeak = std::max(leftPeak, std::abs(s[2 * i]));
            rightPeak = std::max(rightPeak, std::abs(s[2 * i + 1]));
            // Equal peaks could still come from different samples, so the two sides are also
            // compared frame by frame.
            difference = std::max(difference, std::abs(s[2 * i] - s[2 * i + 1]));
        }
    });
    auto mono = AudioPlayer::playerWithContentsOfFile(mediaFixture("tone-mono.wav"));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->numberOfChannels(), 1);
    mono->play();
    advance(0.2);
    media::AudioOutput::shared().sync();
    media::AudioOutput::shared().setTap(nullptr);
    EXPECT_NEAR(leftPeak, 0.5f, 2e-3);
    EXPECT_NEAR(rightPeak, 0.5f, 2e-3);
    EXPECT_EQ(difference, 0.0f);
}

TEST_F(AudioPlayerTest, SoundWantedWithoutADeviceIsSaidToBeOffOnce) {
    // Runs on every way out, including the skip inside the loop, so later tests don't inherit the
    // setting.
    const auto restore = qScopeGuard([] { qunsetenv("QUILLON_AUDIO"); });
    testsupport::ProblemCapture capture;
    qputenv("QUILLON_AUDIO", "null");
    media::AudioOutput::useDefaultOutput();
    media::AudioOutput::shared();
    EXPECT_EQ(capture.count("sound is off"), 0) << "silence asked for is no problem";
    qputenv("QUILLON_AUDIO", "device");
    // The output is chosen anew twice, yet the capture may hold one message: repeating the choice
    // must not repeat the report.
    for (int i = 0; i < 2; ++i) {
        media::AudioOutput::useDefaultOutput();
        if (!media::AudioOutput::shared().isNull()) GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_EQ(capture.count("sound is off"), 1);
}
