// bench-deps: Quillon::player
// Starting a 5-minute sound: the main thread's work in the frame a page starts it
// (the effect mixer's activatePlayerWithPath, then the frame's fade step), against
// a bare floor that opens the same file with libavformat, opens its decoder and
// decodes one block of it, the least a player must do before it can play. Both
// report the sound's length, compared. Each repetition starts a fresh player.
// The target holds for every frame, so the median and the worst repetition are
// reported beside the least: median at most 1 ms, worst at most 4 ms. Beside the wall
// times, the main thread's CPU time of the same repetitions: on a loaded machine the
// wall's worst also holds waits for a core. The floor's minimum is for reference (the
// target is absolute); the first repetition pays the process's first start of a decoder.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>
#include <player/audio/QFNAudioMixer.h>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <tests/support/mediamaker.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU seconds of the calling thread: wall time on a loaded machine also holds the waits
// for a core, which are not the start's work.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Cost {
    double wall = 0, cpu = 0;
};

// Ours: the length of the sound the mixer started, and the main thread's time.
[[gnu::noinline]] Cost ourStart(const QString& path, double* length) {
    auto mixer = std::make_shared<QFNAudioMixer>();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    auto player = mixer->activatePlayerWithPath(path);
    mixer->updateWithInterval(1.0 / 60);
    const Cost cost{seconds(start), threadCpuSeconds() - cpu};
    *length = player ? player->duration() : -1;
    mixer->stopAllPlayers();
    return cost;
}

// Floor: open, find the stream, open its decoder, decode one block.
[[gnu::noinline]] double bareStart(const QString& path, double* length) {
    const auto start = std::chrono::steady_clock::now();
    AVFormatContext* format = nullptr;
    const QByteArray file = path.toLocal8Bit();
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0) return -1;
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0) {
        // A header that does not tell the rate and channels (an MP3's) is read on.
        avformat_find_stream_info(format, nullptr);
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    }
    if (stream < 0) return -1;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0;
    while (decoded < 4096 && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0) {
            while (avcodec_receive_frame(context, frame) == 0) decoded += frame->nb_samples;
        }
        av_packet_unref(packet);
    }
    const double t = seconds(start);
    const AVStream* st = format->streams[stream];
    *length = st->duration > 0 ? double(st->duration) * av_q2d(st->time_base) : double(format->duration) / AV_TIME_BASE;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return t;
}

void BM_StartingAFiveMinuteSound(benchmark::State& state, const char* codec, const char* container, const char* name) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(name));
    mediamaker::Sound sound;
    sound.seconds = 300;
    sound.codec = codec;
    sound.container = container;
    QString error;
    if (!mediamaker::makeSound(path, sound, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const auto clock = foundation::useManualClock(0.0);
    media::AudioOutput::useNullOutput();
    double bare = 1e9;
    std::vector<double> ours, oursCpu;
    for (auto _ : state) {
        double ourLength = 0, bareLength = 0;
        const Cost cost = ourStart(path, &ourLength);
        ours.push_back(cost.wall);
        oursCpu.push_back(cost.cpu);
        // The stopped sound's fade plays out and its player goes, as between a page's sounds.
        clock->advance(0.1);
        media::AudioOutput::shared().sync();
        const double b = bareStart(path, &bareLength);
        if (b < 0) {
            state.SkipWithError("the floor cannot open the sound");
            return;
        }
        bare = std::min(bare, b);
        if (std::abs(ourLength - bareLength) > 0.1) {
            state.SkipWithError("the two starts disagree on the sound's length");
            return;
        }
    }
    foundation::MainQueue::main().cancelAll();
    std::sort(ours.begin(), ours.end());
    std::sort(oursCpu.begin(), oursCpu.end());
    state.counters["ours_ms"] = ours.front() * 1e3;
    state.counters["ours_median_ms"] = ours[ours.size() / 2] * 1e3;
    state.counters["ours_worst_ms"] = ours.back() * 1e3;
    state.counters["ours_cpu_median_ms"] = oursCpu[oursCpu.size() / 2] * 1e3;
    state.counters["ours_cpu_worst_ms"] = oursCpu.back() * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["target_median_ms"] = 1.0;
    state.counters["target_worst_ms"] = 4.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_StartingAFiveMinuteSound, mp3, "libmp3lame", "mp3", "long.mp3")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartingAFiveMinuteSound, wav, "pcm_s16le", "wav", "long.wav")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartingAFiveMinuteSound, m4a, "aac", "ipod", "long.m4a")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
