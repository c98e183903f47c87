/*
 * Feeds generated WAV data, and sources that cannot be converted, to QVEAudioConverter and checks
 * both the callback and the CAF file that results. Tests write their sources into a temporary
 * folder, Conversion turns the callback interface into a blocking call, and readCaf decodes the
 * output on its own so that header fields and samples can be compared with expected values. The
 * last test works one layer lower, with media::openAudioSource and media::convertOpenedAudioToCaf,
 * where a source must be opened before it is converted.
 */
#include "sine_wav.h"

#include <platform/media/audioconvert.h>
#include <editor/export/QVEAudioConverter.h>

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Holds what readCaf found. A field whose chunk is absent keeps its zero or empty default, so an
// expectation on it fails. Samples stay interleaved: 44100 stereo frames give 88200 entries, which
// is why the tests halve the count.
struct Caf {
    double sampleRate = 0;
    QByteArray format;
    quint32 flags = 0, bytesPerPacket = 0, framesPerPacket = 0, channels = 0, bits = 0;
    quint32 layoutTag = 0;
    std::vector<qint16> samples;
};

// Reads the chunks we need of a CAF file (all numbers big-endian, samples as the format says).
std::optional<Caf> readCaf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 8 || bytes.left(4) != "caff") return std::nullopt;
    Caf caf;
    // Chunks start after the 8-byte file header, and each has a 12-byte header of its own: a
    // 4-byte type and a signed 64-bit size.
    qsizetype at = 8;
    auto u32 = [&](qsizetype p) { return qFromBigEndian<quint32>(bytes.constData() + p); };
    while (at + 12 <= bytes.size()) {
        const QByteArray type = bytes.mid(at, 4);
        qint64 size = qFromBigEndian<qint64>(bytes.constData() + at + 4);
        const qsizetype body = at + 12;
        if (size < 0) size = bytes.size() - body; // data chunk of unknown size runs to the end
        if (type == "desc") {
            quint64 rateBits = qFromBigEndian<quint64>(bytes.constData() + body);
            // The rate is byte-swapped as an integer and then copied bit for bit into the double;
            // a numeric cast would convert the value instead.
            std::memcpy(&caf.sampleRate, &rateBits, 8);
            caf.format = bytes.mid(body + 8, 4);
            caf.flags = u32(body + 12);
            caf.bytesPerPacket = u32(body + 16);
            caf.framesPerPacket = u32(body + 20);
            caf.channels = u32(body + 24);
            caf.bits = u32(body + 28);
        } else if (type == "chan") {
            caf.layoutTag = u32(body);
        } else if (type == "data") {
            // The data body opens with a 4-byte edit count that is not sound, so a body of 12
            // bytes holds (12 - 4) / 2 = 4 samples. They are decoded as 16-bit little-endian
            // whatever the desc chunk says; flags and bits are kept for the tests to check
            // separately.
            for (qsizetype p = body + 4; p + 2 <= body + size; p += 2)
                caf.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + p));
        }
        // Chunks of other types are stepped over by their size. After a data chunk of unknown size
        // this lands on the end of the file and stops the loop.
        at = body + size;
    }
    return caf;
}

// Runs one conversion and waits for its single completion.
struct Conversion {
    // Guards the fields below, since the callback may run on another thread than the one waiting
    // in run.
    std::mutex mutex;
    std::condition_variable done;
    int calls = 0;
    QUrl result;
    bool onCallingThread = false;

    void run(const QString& source, const QString& name, const QString& directory) {
        QThread* caller = QThread::currentThread();
        QVEAudioConverter::convertWavAtURL(QUrl::fromLocalFile(source), name, QUrl::fromLocalFile(directory),
                                           [this, caller](const QUrl& url) {
                                               std::lock_guard lock(mutex);
                                               ++calls;
                                               result = url;
                                               onCallingThread = QThread::currentThread() == caller;
                                               // Notifying with the lock still held keeps run from
                                               // returning, and the Conversion from being
                                               // destroyed, until notify_all is over.
                                               done.notify_all();
                                           });
        // The lock is taken only after the converter returns: a failure may call back on this very
        // thread before that, and locking a std::mutex the thread already holds would deadlock. In
        // that case calls is already 1 and the wait ends at once. With no callback in 60 seconds
        // the wait gives up and calls stays 0, which a check for exactly one call then reports.
        std::unique_lock lock(mutex);
        done.wait_for(lock, std::chrono::seconds(60), [this] { return calls > 0; });
    }
};

// Root mean square of one channel, as a fraction of 16-bit full scale. The step of 2 assumes
// interleaved stereo, so channel must be 0 (left) or 1 (right). No samples give 0 instead of a
// division by zero.
double rms(const std::vector<qint16>& samples, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < samples.size(); i += 2, ++n) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
}

} // namespace

// Sources of other rates, channel counts and sample types all become 44.1 kHz stereo
// 16-bit little-endian interleaved CAF, at the source's level.
TEST(AudioConverter, WritesStereo44kSixteenBitCafFromAnySource) {
    struct Case {
        const char* name;
        int rate, channels;
        bool floats;
    };
    for (const Case& c : {Case{"mono22k", 22050, 1, false}, Case{"float48k", 48000, 2, true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("in.wav"));
        write(source, sineWav(c.rate, c.channels, c.floats));
        Conversion conversion;
        // Neither out nor out/Assets exists yet, so the conversion has to create the whole path.
        conversion.run(source, QStringLiteral("Music"), dir.filePath(QStringLiteral("out/Assets")));
        ASSERT_EQ(conversion.calls, 1);
        ASSERT_EQ(conversion.result, QUrl::fromLocalFile(dir.filePath(QStringLiteral("out/Assets/Music.caf"))));
        const auto caf = readCaf(conversion.result.toLocalFile());
        ASSERT_TRUE(caf);
        EXPECT_EQ(caf->sampleRate, 44100.0);
        EXPECT_EQ(caf->format, QByteArray("lpcm"));
        EXPECT_EQ(caf->flags & 2u, 2u) << "little-endian";
        EXPECT_EQ(caf->flags & 1u, 0u) << "integers";
        EXPECT_EQ(caf->channels, 2u);
        EXPECT_EQ(caf->bits, 16u);
        // One packet is one frame: 2 channels of 2 bytes each make 4 bytes.
        EXPECT_EQ(caf->bytesPerPacket, 4u);
        EXPECT_EQ(caf->framesPerPacket, 1u);
        EXPECT_EQ(caf->layoutTag, (101u << 16) | 2u);
        // One second of sound at the source's level (a sine of amplitude 0.5 has RMS 0.354).
        EXPECT_NEAR(double(caf->samples.size()) / 2, 44100, 100);
        EXPECT_NEAR(rms(caf->samples, 0), 0.3536, 0.01);
        EXPECT_NEAR(rms(caf->samples, 1), 0.3536, 0.01);
    }
}

// Failures end in exactly one call with no URL; what an earlier conversion wrote stays.
TEST(AudioConverter, FailuresCallBackOnceWithNothingAndKeepTheEarlierOutput) {
    QTemporaryDir dir;
    // This is the very path a conversion named "Voice" would write, so a failure that truncates or
    // removes its target shows up below.
    const QString earlier = dir.filePath(QStringLiteral("Voice.caf"));
    write(earlier, "earlier output");
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    write(text, "this is no sound at all");
    const QString video = QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4");

    for (const QString& source : {text, dir.filePath(QStringLiteral("missing.wav")), video}) {
        SCOPED_TRACE(source.toStdString());
        Conversion conversion;
        conversion.run(source, QStringLiteral("Voice"), dir.path());
        EXPECT_EQ(conversion.calls, 1);
        EXPECT_TRUE(conversion.result.isEmpty());
        EXPECT_TRUE(conversion.onCallingThread) << "a source that cannot be opened fails before the call returns";
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier output"));
    }
    // A name that would leave the folder is refused the same way.
    const QString wav = dir.filePath(QStringLiteral("in.wav"));
    write(wav, sineWav(22050, 1, false));
    Conversion escaping;
    // Joined to the sub folder, this name would resolve to outside.caf in the temporary folder
    // itself, which is the path checked below.
    escaping.run(wav, QStringLiteral("../outside"), dir.filePath(QStringLiteral("sub")));
    EXPECT_TRUE(escaping.result.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outside.caf"))));
}

// A sound file that opens but holds no audio converts to nothing: no empty CAF file.
TEST(AudioConverter, ASoundWithoutAudioIsAFailureNotAnEmptyFile) {
    QTemporaryDir dir;
    const QString silent = dir.filePath(QStringLiteral("silent.wav"));
    // Zero seconds give a well-formed WAV of just its 44 header bytes, with a data chunk of size
    // 0.
    write(silent, sineWav(22050, 1, false, 0));
    Conversion conversion;
    conversion.run(silent, QStringLiteral("Silent"), dir.path());
    EXPECT_EQ(conversion.calls, 1);
    EXPECT_TRUE(conversion.result.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Silent.caf"))));
}

// Converting again to the same name replaces the first output whole.
TEST(AudioConverter, ASecondConversionReplacesTheFirst) {
    QTemporaryDir dir;
    const QString oneSecond = dir.filePath(QStringLiteral("one.wav"));
    const QString threeSeconds = dir.filePath(QStringLiteral("three.wav"));
    write(oneSecond, sineWav(8000, 1, false, 1));
    write(threeSeconds, sineWav(16000, 1, false, 3));
    Conversion first, second;
    // The longer sound goes first: anything left of its roughly 132300 frames would push the
    // second result well past the expected 44100.
    first.run(threeSeconds, QStringLiteral("Sound"), dir.path());
    second.run(oneSecond, QStringLiteral("Sound"), dir.path());
    ASSERT_FALSE(second.result.isEmpty());
    ASSERT_EQ(second.result, first.result);
    const auto caf = readCaf(second.result.toLocalFile());
    ASSERT_TRUE(caf);
    EXPECT_NEAR(double(caf->samples.size()) / 2, 44100, 100);
    // No ".partial" file may stay beside the finished output.
    EXPECT_FALSE(QFile::exists(second.result.toLocalFile() + QStringLiteral(".partial")));
}

// A source opened once converts once: a second attempt fails and leaves the first output whole.
TEST(AudioConverter, AnOpenedSourceConvertsOnce) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("in.wav")), out = dir.filePath(QStringLiteral("out.caf"));
    write(wav, sineWav(22050, 1, false));
    EXPECT_FALSE(media::openAudioSource(dir.filePath(QStringLiteral("missing.wav")), nullptr));
    const auto opened = media::openAudioSource(wav, nullptr);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(media::convertOpenedAudioToCaf(*opened, out, nullptr));
    const auto first = readCaf(out);
    ASSERT_TRUE(first);
    foundation::Error error;
    // The same opened source is used again with the same output path, so this also shows that the
    // failing call does not touch the existing file. Comparing decoded samples with the first
    // reading proves it.
    EXPECT_FALSE(media::convertOpenedAudioToCaf(*opened, out, &error));
    EXPECT_TRUE(error);
    const auto again = readCaf(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, first->samples);
}
