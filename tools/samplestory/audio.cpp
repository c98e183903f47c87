/*
 * Produces mono 16-bit clips in memory, from speech or from formulas, and writes them out as CAF
 * files. narrate() takes each word's samples from the cache that prepareVoices() fills, else from
 * a synthesizer process, else from a hum, and reads the word times off the number of samples
 * collected so far. Music and effects go through fromFunction(), which samples a function of the
 * time in seconds. The voice cache is the one piece of state kept between calls, so
 * prepareVoices() has to run before narrate() to be of use.
 */
#include "audio.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QtEndian>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

// Seconds of silence after every word, the last one included. A word's end time is taken before
// the gap, so the gap belongs to no word.
constexpr double kGap = 0.07;

// The samples of a 16-bit mono WAV, resampled to kSampleRate when needed.
std::vector<int16_t> wavSamples(const QByteArray& wav) {
    std::vector<int16_t> out;
    // 44 bytes is the RIFF header (12), a plain "fmt " chunk (8 + 16) and a "data" header (8). The
    // empty result makes narrate() hum the word.
    if (wav.size() < 44 || !wav.startsWith("RIFF")) return out;
    int rate = kSampleRate, channels = 1, bits = 16;
    // The chunks start after "RIFF", the file size and "WAVE".
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        // These values only count when "fmt " comes before "data", since the data branch returns
        // at once.
        if (id == "fmt " && body + 16 <= wav.size()) {
            channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
        } else if (id == "data") {
            // Piped output leaves the size unknown.
            if (size == 0 || size == 0xffffffffu || body + qsizetype(size) > wav.size())
                size = quint32(wav.size() - body);
            // Other sample formats give an empty result rather than noise.
            if (bits != 16 || channels < 1 || rate <= 0) return out;
            // A frame holds one sample per channel. The division drops a cut-off last frame, and
            // the loop below keeps the first channel only.
            const qsizetype frames = qsizetype(size) / (2 * channels);
            std::vector<int16_t> raw(static_cast<size_t>(frames));
            for (qsizetype i = 0; i < frames; ++i)
                raw[size_t(i)] = qFromLittleEndian<qint16>(wav.constData() + body + i * 2 * channels);
            if (rate == kSampleRate) return raw;
            // Linear interpolation between neighbouring samples. From 44100 Hz the output has half
            // as many samples and output i reads input 2i; from 16000 Hz output 1 falls at 0.726,
            // between inputs 0 and 1.
            const size_t n = size_t(double(frames) * kSampleRate / rate);
            out.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const double src = double(i) * rate / kSampleRate;
                const size_t j = size_t(src);
                const double f = src - double(j);
                // Both indexes stop at the last sample, because j + 1 can run past the end. With
                // no frames n is 0 too, so raw.size() - 1 is not reached on an empty vector.
                const double a = raw[std::min(j, raw.size() - 1)], b = raw[std::min(j + 1, raw.size() - 1)];
                out[i] = int16_t(a + (b - a) * f);
            }
            return out;
        }
        // RIFF pads chunks to an even length: a chunk of 5 bytes is followed by one filler byte.
        at = body + qsizetype(size) + (size & 1);
    }
    return out;
}

// Leading and trailing quiet cut off.
std::vector<int16_t> trimmed(const std::vector<int16_t>& in) {
    const int threshold = 400;
    size_t begin = 0, end = in.size();
    while (begin < end && std::abs(in[begin]) < threshold) ++begin;
    while (end > begin && std::abs(in[end - 1]) < threshold) --end;
    // Puts back 120 samples (about 5 ms) before the sound and 200 (about 9 ms) after it, so soft
    // consonants aren't clipped. Empty input stays empty, which narrate() takes as no speech.
    begin = begin > 120 ? begin - 120 : 0;
    end = std::min(in.size(), end + 200);
    return {in.begin() + qsizetype(begin), in.begin() + qsizetype(end)};
}

// Empty when the program isn't on the search path; callers test for that before they spawn
// anything.
QString synthesizer() { return QStandardPaths::findExecutable(QStringLiteral("espeak-ng")); }

// The synthesizer's WAV of one word, or nothing. Spawned, not forked, and read
// through a pipe: no Qt machinery, so it also runs before the application exists.
QByteArray synthesize(const QString& program, const QString& word) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes as its
    // standard output doesn't carry the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QList<QByteArray> args{
        QFile::encodeName(program), "-v", "en-us+f3", "-s", "135", "-p", "62", "--stdout", word.toUtf8()};
    // argv points into the byte arrays of args, so args must stay alive and unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. On failure there is no child, so both the
    // reading and the waiting are skipped.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    QByteArray wav;
    if (spawned == 0) {
        char buffer[1 << 16];
        // read() gives 0 once every write end is closed. The parent's own copy was closed above;
        // left open, this loop would never end.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                wav.append(buffer, n);
            else if (errno != EINTR)
                break;
        }
    }
    ::close(out[0]);
    // The read end is closed before the wait, so a child that is still writing after a failed read
    // gets a broken pipe instead of blocking on a full one.
    int status = 0;
    if (spawned == 0)
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    // Output of a child that failed or was killed is dropped, even if some bytes arrived.
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wav : QByteArray();
}

// Trimmed samples by word text. The static lives inside the function, so it is built on first use.
QHash<QString, std::vector<int16_t>>& voices() {
    static QHash<QString, std::vector<int16_t>> spoken;
    return spoken;
}

// Only looks in the cache and doesn't fill it: a word that wasn't prepared is synthesized again on
// each call.
std::vector<int16_t> speakWord(const QString& program, const QString& word) {
    if (auto it = voices().constFind(word); it != voices().constEnd()) return *it;
    return trimmed(wavSamples(synthesize(program, word)));
}

// Without a synthesizer: a soft voiced hum per syllable, rising and falling like speech.
std::vector<int16_t> hummedWord(const Word& word) {
    // About two phonemes make a syllable: "HH AH L OW" gives 2, and a lone "AH" gives 0, raised to
    // 1.
    const int syllables = std::max<int>(1, int(word.phonemes.split(' ', Qt::SkipEmptyParts).size() / 2));
    std::vector<int16_t> out;
    for (int s = 0; s < syllables; ++s) {
        const double length = 0.18;
        const int n = int(length * kSampleRate);
        // Steps of 0, 3, 1, 4 and 2 semitones above 220 Hz, then from the start again.
        const double pitch = 220 * std::pow(2.0, ((s * 3) % 5) / 12.0);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kSampleRate;
            // Half a sine wave, zero at the start and close to it at the end, so syllables join
            // without clicks.
            const double env = std::sin(std::numbers::pi * i / n);
            const double v = std::sin(2 * std::numbers::pi * pitch * t) * 0.6 +
                             std::sin(4 * std::numbers::pi * pitch * t) * 0.25 +
                             std::sin(6 * std::numbers::pi * pitch * t) * 0.1;
            // The three partials add up to at most 0.95, so the peak stays under 8550.
            out.push_back(int16_t(v * env * 9000));
        }
    }
    return out;
}

// The sample count is rounded down: 0.07 seconds is 1543 samples.
void appendSilence(std::vector<int16_t>& out, double seconds) {
    out.insert(out.end(), size_t(seconds * kSampleRate), int16_t(0));
}

// Rounds to milliseconds, the precision of the timing lists.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Calls f once per sample in rising order of time, which swish() relies on for its running state.
// Values outside -1 to 1 are clamped, since converting an oversized value to int16_t would not be
// defined.
Clip fromFunction(double seconds, const std::function<double(double)>& f) {
    Clip clip;
    const size_t n = size_t(seconds * kSampleRate);
    clip.samples.resize(n);
    for (size_t i = 0; i < n; ++i) clip.samples[i] = int16_t(std::clamp(f(double(i) / kSampleRate), -1.0, 1.0) * 30000);
    return clip;
}

} // namespace

// Keys must equal the Word::text that narrate() gets later. A word that failed is stored empty, so
// it isn't tried again and narrate() hums it.
void prepareVoices(const QStringList& words) {
    const QString program = synthesizer();
    if (program.isEmpty()) return;
    for (const QString& word : words)
        if (!voices().contains(word)) voices().insert(word, speakWord(program, word));
}

Clip narrate(const QList<Word>& words, LineTimings* timings, bool* spoken) {
    const QString program = synthesizer();
    // Tells whether the program was found, not whether each word was really spoken by it.
    if (spoken) *spoken = !program.isEmpty();
    Clip clip;
    LineTimings t;
    for (const Word& word : words) {
        std::vector<int16_t> sound = program.isEmpty() ? std::vector<int16_t>() : speakWord(program, word.text);
        if (sound.empty()) sound = hummedWord(word);
        // Taken from the samples so far, not from the rounded times, so rounding errors don't add
        // up along the line.
        const double start = clip.duration();
        const double length = double(sound.size()) / kSampleRate;
        t.wordStart.append(round3(start));
        t.wordEnd.append(round3(start + length));
        const QStringList phonemes = word.phonemes.split(' ', Qt::SkipEmptyParts);
        // With a start of 1.0, a length of 0.4 and four phonemes, the second runs from 1.1 to 1.2.
        // Each end equals the next start.
        for (qsizetype k = 0; k < phonemes.size(); ++k) {
            t.phonemes.append(phonemes[k]);
            t.phonemeStart.append(round3(start + length * double(k) / double(phonemes.size())));
            t.phonemeEnd.append(round3(start + length * double(k + 1) / double(phonemes.size())));
        }
        clip.samples.insert(clip.samples.end(), sound.begin(), sound.end());
        appendSilence(clip.samples, kGap);
    }
    appendSilence(clip.samples, 0.25);
    if (timings) *timings = t;
    return clip;
}

// An empty note list gives a length of 0, so the function below isn't called and notes[index] is
// never read.
Clip melody(const QList<int>& notes, double beat, double brightness) {
    const double total = beat * notes.size();
    return fromFunction(total, [&](double t) {
        // The upper limit guards against rounding in t / beat at the very end.
        const int index = std::min<int>(int(t / beat), int(notes.size()) - 1);
        const double local = t - index * beat;
        double v = 0;
        // The melody, a plucked tone with a soft decay.
        if (notes[index] > -100) {
            // Twelve semitones double the pitch: 0 is 220 Hz, 12 is 440 Hz.
            const double f = 220.0 * std::pow(2.0, notes[index] / 12.0);
            const double env = std::min(1.0, local / 0.01) * std::exp(-local * 3.0);
            v += env *
                 (std::sin(2 * std::numbers::pi * f * t) + brightness * 0.3 * std::sin(4 * std::numbers::pi * f * t) +
                  brightness * 0.1 * std::sin(6 * std::numbers::pi * f * t)) *
                 0.08; // well under the narrator
        }
        // A quiet bass on every second beat, a fifth under the bar's first note.
        const int bar = index / 4 * 4;
        // bar is the index of the first note in a group of four: index 6 gives 4. A rest there
        // silences the bass for the whole bar.
        if (notes[bar] > -100) {
            // The remainder folds high notes into one octave (12 becomes 0) and keeps the sign of
            // negative ones; dividing by 1.5 lowers the result by a fifth.
            const double f = 110.0 * std::pow(2.0, (notes[bar] % 12) / 12.0) / 1.5;
            const double barLocal = t - bar * beat;
            v += std::sin(2 * std::numbers::pi * f * t) * 0.03 * std::exp(-std::fmod(barLocal, 2 * beat) * 1.5);
        }
        // Fade the ends so the loop joins without a click.
        const double edge = std::min({1.0, t / 0.05, (total - t) / 0.05});
        return v * edge;
    });
}

// f is 1900 at the end, but since it also multiplies t, the pitch heard climbs twice as fast, from
// 500 to 3300 Hz.
Clip pop() {
    return fromFunction(0.18, [](double t) {
        const double f = 500 + 1400 * t / 0.18;
        return std::sin(2 * std::numbers::pi * f * t) * std::exp(-t * 28) * 0.8;
    });
}

// The notes enter 0.12 seconds apart and ring on over each other. Using t - start lets each begin
// at zero without a click, and three times 0.3 stays below the clamp.
Clip chime() {
    return fromFunction(1.2, [](double t) {
        double v = 0;
        const double notes[] = {880, 1108.7, 1318.5};
        for (int i = 0; i < 3; ++i) {
            const double start = i * 0.12;
            if (t >= start)
                v += std::sin(2 * std::numbers::pi * notes[i] * (t - start)) * std::exp(-(t - start) * 4) * 0.3;
        }
        return v;
    });
}

Clip swish() {
    // A fixed seed, so each run gives the same noise. The unsigned product wraps around by design
    // of the type.
    quint32 seed = 12345;
    double low = 0;
    return fromFunction(0.35, [&](double t) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1 << 24)) * 2 - 1;
        // A low-pass filter that opens as time goes on: the weight of new noise rises from 0.05 to
        // 0.45, so the sound gets brighter.
        low += (noise - low) * (0.05 + 0.4 * t / 0.35);
        return low * std::sin(std::numbers::pi * t / 0.35) * 0.9;
    });
}

bool writeCaf(const Clip& clip, const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    AVFormatContext* context = nullptr;
    const QByteArray file = path.toUtf8();
    if (avformat_alloc_output_context2(&context, nullptr, "caf", file.constData()) < 0 || !context)
        return fail(QStringLiteral("no CAF muxer"));
    AVStream* stream = avformat_new_stream(context, nullptr);
    // Each later step runs only while ok holds, and the cleanup at the end is reached either way.
    bool ok = stream != nullptr;
    if (ok) {
        stream->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        stream->codecpar->codec_id = AV_CODEC_ID_PCM_S16BE;
        stream->codecpar->sample_rate = kSampleRate;
        av_channel_layout_default(&stream->codecpar->ch_layout, 1);
        stream->codecpar->bits_per_coded_sample = 16;
        stream->codecpar->block_align = 2;
        // One tick is one sample, so packet times are plain sample indexes: the second packet
        // starts at 4096.
        stream->time_base = AVRational{1, kSampleRate};
        ok = avio_open(&context->pb, file.constData(), AVIO_FLAG_WRITE) >= 0;
    }
    ok = ok && avformat_write_header(context, nullptr) >= 0;
    const size_t chunk = 4096;
    for (size_t at = 0; ok && at < clip.samples.size(); at += chunk) {
        const size_t n = std::min(chunk, clip.samples.size() - at);
        AVPacket* packet = av_packet_alloc();
        ok = packet && av_new_packet(packet, int(n * 2)) >= 0;
        if (ok) {
            // The byte order has to match the PCM_S16BE codec set above.
            for (size_t i = 0; i < n; ++i) qToBigEndian<qint16>(clip.samples[at + i], packet->data + 2 * i);
            packet->stream_index = stream->index;
            packet->pts = packet->dts = qint64(at);
            packet->duration = qint64(n);
            ok = av_interleaved_write_frame(context, packet) >= 0;
        }
        // Frees the packet on both paths; the call accepts a null packet.
        av_packet_free(&packet);
    }
    ok = ok && av_write_trailer(context) >= 0;
    // pb is still null when the file couldn't be opened.
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
    return ok ? true : fail(QStringLiteral("writing %1 failed").arg(path));
}

} // namespace audio
