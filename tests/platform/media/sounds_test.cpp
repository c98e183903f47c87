// Sounds of the shapes real ones come in (and damaged ones), written by FFmpeg's own
// encoders into a scratch folder and played through the audio player.

#include "mediatest.h"

#include <platform/media/audioplayer.h>
#include <platform/media/audiostream_p.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <tests/support/mediamaker.h>
#include <tests/support/problemcapture.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using media::AudioPlayer;

namespace {

// A WAV file of 16-bit silence whose header says what it is told to.
bool writeWav(const QString& path, quint32 rate, quint16 channels, int bytes) {
    // Fills in the header at fixed offsets with no check on rate or channels, so absurd values
    // reach the file unchanged.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray h(44, '\0');
    auto u32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    auto u16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    // The size counts what follows its own eight bytes: 36 of header and the data, so 4036 for
    // 4000 bytes.
    u32(4, quint32(36 + bytes));
    h.replace(8, 8, "WAVEfmt ");
    u32(16, 16);
    u16(20, 1);
    u16(22, channels);
    u32(24, rate);
    // Unsigned arithmetic, so an absurd rate wraps: 2,000,000,000 with 2 channels is stored as
    // 3,705,032,704.
    u32(28, rate * channels * 2);
    u16(32, quint16(channels * 2));
    u16(34, 16);
    h.replace(36, 4, "data");
    u32(40, quint32(bytes));
    // A short write of either part counts as a failure.
    return file.write(h) == 44 && file.write(QByteArray(bytes, '\0')) == bytes;
}

// The peaks of the two mixed channels while the clock moves.
struct Peaks {
    Peaks() {
        // The tap holds a pointer to this object, so the object must stay in place, and the
        // destructor takes the tap out before the fields go.
        media::AudioOutput::shared().setTap([this](const float* s, int frames) {
            // Samples are interleaved: frame i has its left sample at 2 * i and its right one at 2
            // * i + 1.
            for (int i = 0; i < frames; ++i) {
                left = std::max(left, std::abs(s[2 * i]));
                right = std::max(right, std::abs(s[2 * i + 1]));
            }
        });
    }
    ~Peaks() { media::AudioOutput::shared().setTap(nullptr); }
    void reset() { left = right = 0; }
    float left = 0, right = 0;
};

// With the defaults this is 16-bit stereo WAV at half of full scale on both channels.
mediamaker::Sound sound(double seconds, const char* codec = "pcm_s16le", const char* container = "wav",
                        int channels = 2, std::vector<double> levels = {0.5, 0.5}) {
    mediamaker::Sound s;
    s.seconds = seconds;
    s.codec = codec;
    s.container = container;
    s.channels = channels;
    s.levels = std::move(levels);
    return s;
}

} // namespace

class SoundsTest : public MediaTest {
protected:
    QString make(const QString& name, const mediamaker::Sound& s) {
        const QString path = dir.filePath(name);
        QString error;
        // A failed encoding is recorded here but does not stop the test; the path is returned all
        // the same, and the caller's own checks on opening it follow.
        EXPECT_TRUE(mediamaker::makeSound(path, s, &error)) << name.toStdString() << ": " << error.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SoundsTest, HeadersOutsideTheBoundsAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        quint32 rate;
        quint16 channels;
        const char* says;
    };
    const Case cases[] = {
        {"absurd-rate.wav", 2'000'000'000u, 2, "sample rate"},
        {"slow-rate.wav", 10, 1, "sample rate"},
        {"many-channels.wav", 44100, 200, "channels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        // The 4000 bytes of data are really there, so a refusal has to come from the rate or the
        // channel count in the header.
        ASSERT_TRUE(writeWav(path, c.rate, c.channels, 4000));
        foundation::Error error;
        EXPECT_FALSE(AudioPlayer::playerWithContentsOfFile(path, &error));
        // The message starts with the file's name and then says which value was out of bounds.
        EXPECT_TRUE(error.message().startsWith(c.name)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
    }
}

TEST_F(SoundsTest, FiveOneSourcesKeepEachChannelsLevel) {
    struct Case {
        const char* name;
        const char* codec;
        const char* container;
        std::vector<double> levels; // front left, front right, centre, LFE, back left, back right
        float left, right;
    };
    // A levels list shorter than six leaves the other channels silent. The centre goes to both
    // sides and the back left to the left side only, each weighted by about 0.707: 0.5 * 0.707 is
    // 0.354. The front channels keep their full level.
    const Case cases[] = {
        {"front-left.wav", "pcm_s16le", "wav", {0.5}, 0.5f, 0.0f},
        {"front-right.flac", "flac", "flac", {0, 0.5}, 0.0f, 0.5f},
        {"centre.flac", "flac", "flac", {0, 0, 0.5}, 0.354f, 0.354f},
        {"back-left.wav", "pcm_s16le", "wav", {0, 0, 0, 0, 0.5}, 0.354f, 0.0f},
    };
    Peaks peaks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = AudioPlayer::playerWithContentsOfFile(make(c.name, sound(1, c.codec, c.container, 6, c.levels)));
        ASSERT_TRUE(player);
        // The player reports the channels after mixing down, not the six in the file.
        EXPECT_EQ(player->numberOfChannels(), 2);
        player->play();
        advance(0.1);
        // Drops the peaks of the first 0.1 s, so the levels below come from the steady stretch
        // between 0.1 s and 0.6 s of a one-second sound.
        peaks.reset();
        advance(0.5);
        media::AudioOutput::shared().sync();
        EXPECT_NEAR(peaks.left, c.left, 0.01f);
        EXPECT_NEAR(peaks.right, c.right, 0.01f);
        player->stop();
        advance(0.01); // its fade-out
        media::AudioOutput::shared().sync();
    }
}

TEST_F(SoundsTest, ASoundCutShortFinishesUnsuccessfully) {
    struct Case {
        const char* name;
        const char* codec;
        const char* container;
    };
    const Case cases[] = {
        {"cut.wav", "pcm_s16le", "wav"}, {"cut.mp3", "libmp3lame", "mp3"}, {"cut.flac", "flac", "flac"},
        {"cut.caf", "pcm_s16le", "caf"}, {"cut.ogg", "libvorbis", "ogg"},
    };
    for (const auto& c : cases) {
        // The whole file is the control: a format that reported failure even when complete would
        // show up here.
        for (const double kept : {1.0, 0.6}) {
            SCOPED_TRACE(std::string(c.name) + (kept < 1 ? " cut" : " whole"));
            // The number keeps the two files apart, 1cut.wav and 0.6cut.wav, and leaves the
            // extension at the end.
            const QString path = make(QString::number(kept) + c.name, sound(3, c.codec, c.container));
            ASSERT_TRUE(mediamaker::truncateFile(path, kept));
            auto player = AudioPlayer::playerWithContentsOfFile(path);
            ASSERT_TRUE(player);
            std::vector<bool> finished;
            player->setFinishHandler([&](bool ok) { finished.push_back(ok); });
            player->play();
            // Longer than the 3 s a whole sound lasts, so both variants are over by now.
            advance(4);
            // Stops the test when the handler was not called, since finished[0] would then be out
            // of range.
            ASSERT_EQ(finished.size(), 1u);
            EXPECT_EQ(finished[0], kept == 1.0);
        }
    }
}

// Said as the sound starts, not once playing reaches the cut: a PCM file from its header, an
// MP4 from its sample table, an MP3 whose header states its size from that, others from their
// last packets, read while the start plays.
TEST_F(SoundsTest, ALongSoundCutShortIsNamedOnceAsItStarts) {
    struct Case {
        const char* name;
        const char* codec;
        const char* container;
        const char* options = nullptr;
    };
    const Case cases[] = {
        {"long.aiff", "pcm_s16be", "aiff"},
        {"long.mp3", "libmp3lame", "mp3"},
        {"long.flac", "flac", "flac"},
        {"long.m4a", "aac", "mp4", "movflags=+faststart"},
    };
    for (const auto& c : cases) {
        for (const double kept : {1.0, 0.6}) {
            SCOPED_TRACE(std::string(c.name) + (kept < 1 ? " cut" : " whole"));
            mediamaker::Sound s = sound(20, c.codec, c.container);
            // Null for the cases that name no option. The MP4 needs its sample table ahead of the
            // sound data: at the end of the file, the table would be lost in the cut and the sound
            // could not be opened.
            s.muxerOptions = c.options;
            const QString path = make(QString::number(kept) + c.name, s);
            ASSERT_GT(QFileInfo(path).size(), 64 * 1024) << "decoded whole at opening";
            ASSERT_TRUE(mediamaker::truncateFile(path, kept));
            // In place before the file is opened, so a problem reported during opening is counted
            // too.
            testsupport::ProblemCapture problems;
            auto player = AudioPlayer::playerWithContentsOfFile(path);
            ASSERT_TRUE(player);
            // Holds for the cut file as well, whose length is the one it states and not what is
            // left of it.
            EXPECT_NEAR(player->duration(), 20, 0.1) << "the stated length";
            player->play();
            // The mix waits for the start's blocks: the end was read before them.
            advance(0.5);
            media::AudioOutput::shared().sync();
            EXPECT_EQ(problems.count("ends early"), kept < 1 ? 1 : 0) << problems.texts().join('\n').toStdString();
            // With the 0.5 s above this runs past 20 s, so playing also reaches the cut, which
            // must not be reported a second time.
            advance(20);
            EXPECT_EQ(problems.count("ends early"), kept < 1 ? 1 : 0) << "named once";
        }
    }
}

TEST_F(SoundsTest, ALongSoundStreamsThroughSeeksAndLoops) {
    const QString path = make("long.mp3", sound(300, "libmp3lame", "mp3"));
    auto player = AudioPlayer::playerWithContentsOfFile(path);
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->duration(), 300, 0.1);
    Peaks peaks;
    struct Step {
        double seekTo; // < 0: no seek
        double play;
        double time; // afterwards
    };
    // The last seek comes after the whole sound was decoded: its middle, let go, is decoded again.
    const Step steps[] = {{-1, 0.5, 0.5}, {200, 0.5, 200.5}, {0.25, 0.5, 0.75},
                          {120, 1, 121},  {299.5, 1, 0.5},   {150, 0.5, 150.5}};
    // One loop means two passes. The step from 299.5 s plays on for 1 s, wraps at 300 and stands
    // at 0.5, which uses up the loop; the last seek to 150 s then plays within the second pass, so
    // the player is still playing at the end.
    player->setNumberOfLoops(1);
    player->play();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        if (s.seekTo >= 0) player->setCurrentTime(s.seekTo);
        advance(0.1);
        // The first 0.1 s after a seek does not count towards the peak, and the step's remaining
        // time is played after it.
        peaks.reset();
        advance(s.play - 0.1);
        media::AudioOutput::shared().sync();
        EXPECT_NEAR(player->currentTime(), s.time, 0.03);
        EXPECT_NEAR(peaks.left, 0.5f, 0.03f) << "the sound plays on without a gap";
    }
    EXPECT_TRUE(player->isPlaying());
}

// Its start decoded, a long sound's decoder rests until the playhead moves where there is work.
TEST_F(SoundsTest, ALongSoundsDecoderWakesForAPlayheadPastItsStart) {
    // Positions in the stream are counted in frames at this rate, so 30 * kRate is 30 s in.
    constexpr int64_t kRate = 44100;
    auto stream = media::detail::AudioStream::open(make("forty.wav", sound(40)), kRate, nullptr);
    ASSERT_TRUE(stream);
    // Room for 1024 frames of two channels.
    std::vector<float> samples(2 * 1024);
    // The clock of the fixture is not moved in this test; the stream is waited for, up to 10 s,
    // until the range is there.
    stream->waitFor(0, 30 * kRate, std::chrono::seconds(10));
    ASSERT_EQ(stream->read(29 * kRate, 1024, samples.data()), 1024) << "the kept start";
    EXPECT_EQ(stream->read(35 * kRate, 1024, samples.data()), 0) << "not decoded before it is wanted";
    // The read above asked for the same place and got nothing: moving the playhead, not reading,
    // is what sets the decoder to work.
    stream->setPlayhead(35 * kRate);
    stream->waitFor(35 * kRate, 36 * kRate, std::chrono::seconds(10));
    EXPECT_EQ(stream->read(35 * kRate, 1024, samples.data()), 1024);
}

TEST_F(SoundsTest, TheMixIsLimitedToFullScale) {
    Peaks peaks;
    const QString path = make("loud.wav", sound(1, "pcm_s16le", "wav", 2, {0.9, 0.9}));
    auto a = AudioPlayer::playerWithContentsOfFile(path);
    auto b = AudioPlayer::playerWithContentsOfFile(path);
    ASSERT_TRUE(a && b);
    // Even at a gain of 1 the two sounds would add up to 1.8, and at 4 to 7.2, so a peak of
    // exactly 1 means that the sum was limited.
    a->setVolume(4);
    b->setVolume(4);
    a->play();
    b->play();
    advance(0.5);
    media::AudioOutput::shared().sync();
    EXPECT_EQ(peaks.left, 1.0f);
    EXPECT_EQ(peaks.right, 1.0f);
}
