// bench-deps: Quillon::media
// Audio: eight 10-second 44.1 kHz stereo streams opened by our players and mixed
// through the output, against a bare floor that decodes and resamples the same files
// side by side and adds them into one buffer (the two mixes' loudness compared); wall and CPU time. Video: a 640x480
// clip decoded into frames for the frame source, against a bare libavcodec + libswscale loop. Each iteration runs both
// sides in turn; the figures are the fastest of each side, and ratio = ours / bare. Targets: audio ratio and cpu_ratio
// at most 1.3, video ratio at most 1.2.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>
#include <platform/media/audioplayer.h>
#include <platform/media/videoplayer.h>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kDir = QStringLiteral(QUILLON_SOURCE_DIR "/bench/media/");
constexpr int kStreams = 8;
constexpr double kSeconds = 10.0;
constexpr int kRate = 44100;

void ensureApp() {
    static int argc = 1;
    static char name[] = "bench_media";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

QString streamFile(int i) { return kDir + (i % 2 ? "stream.mp3" : "stream.m4a"); }

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Ours: open and play eight players, then let the clocked output mix 10 s into out.
[[gnu::noinline]] double ourAudio(const std::shared_ptr<foundation::ManualClock>& clock, std::vector<float>& out) {
    out.clear();
    out.reserve(size_t(kSeconds * kRate + 8192) * 2);
    media::AudioOutput::useNullOutput(kRate);
    media::AudioOutput::shared().setTap(
        [&](const float* s, int frames) { out.insert(out.end(), s, s + ptrdiff_t(frames) * 2); });
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<media::AudioPlayer>> players;
    for (int i = 0; i < kStreams; ++i) {
        auto p = media::AudioPlayer::playerWithContentsOfFile(streamFile(i));
        if (!p) return -1;
        p->setVolume(0.125f);
        p->play();
        players.push_back(p);
    }
    clock->advance(kSeconds);
    media::AudioOutput::shared().sync();
    const double t = seconds(start);
    players.clear();
    foundation::MainQueue::main().cancelAll();
    return t;
}

// The floor: open a file with libavformat and hand every decoded frame of its best
// stream of the type to onFrame. False when it cannot be opened.
template <class OnFrame> bool decodeAll(const QString& file, AVMediaType type, int threads, OnFrame&& onFrame) {
    const QByteArray path = file.toLocal8Bit();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(fmt, type, -1, -1, &codec, 0);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
    ctx->thread_count = threads;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto take = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) onFrame(ctx, frame);
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) take();
        av_packet_unref(pkt);
    }
    avcodec_send_packet(ctx, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return true;
}

// Bare: each file decoded and resampled to float stereo on its own thread, as our
// players decode side by side, then added into one buffer. It leaves out the output's
// clocked pull and per-player volume ramps, which only ours must offer a page.
[[gnu::noinline]] double bareAudio(std::vector<float>& mix) {
    const auto start = std::chrono::steady_clock::now();
    const size_t length = size_t(kSeconds * kRate + 8192) * 2;
    std::vector<std::vector<float>> decoded(kStreams);
    std::vector<char> ok(kStreams, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kStreams; ++i)
        threads.emplace_back([&, i] {
            std::vector<float>& out = decoded[size_t(i)];
            out.reserve(length);
            std::vector<float> chunk;
            SwrContext* swr = nullptr;
            ok[size_t(i)] = decodeAll(streamFile(i), AVMEDIA_TYPE_AUDIO, 1, [&](AVCodecContext* ctx, AVFrame* frame) {
                if (!swr) {
                    AVChannelLayout layout;
                    av_channel_layout_default(&layout, 2);
                    swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, kRate, &ctx->ch_layout, ctx->sample_fmt,
                                        ctx->sample_rate, 0, nullptr);
                    swr_init(swr);
                }
                const int room = swr_get_out_samples(swr, frame->nb_samples);
                chunk.resize(size_t(room) * 2);
                uint8_t* o[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
                const int n =
                    swr_convert(swr, o, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                const size_t take = std::min(size_t(2 * n), length - std::min(length, out.size()));
                out.insert(out.end(), chunk.begin(), chunk.begin() + qsizetype(take));
            });
            swr_free(&swr);
        });
    for (std::thread& t : threads) t.join();
    mix.assign(length, 0.0f);
    for (int i = 0; i < kStreams; ++i) {
        if (!ok[size_t(i)]) return -1;
        const std::vector<float>& d = decoded[size_t(i)];
        for (size_t k = 0; k < d.size(); ++k) mix[k] += d[k] * 0.125f;
    }
    return seconds(start);
}

// The largest difference of loudness (RMS of 10 ms blocks, both channels) over the first
// 10 s, as a share of the loudest block: the two mixes hold the same sound.
double loudnessDifference(const std::vector<float>& a, const std::vector<float>& b) {
    constexpr size_t kBlock = kRate / 100 * 2;
    const size_t n = std::min({a.size(), b.size(), size_t(kSeconds * kRate) * 2}) / kBlock * kBlock;
    if (n == 0) return 1;
    double worst = 0, loudest = 0;
    for (size_t k = 0; k < n; k += kBlock) {
        double x = 0, y = 0;
        for (size_t i = k; i < k + kBlock; ++i) {
            x += double(a[i]) * a[i];
            y += double(b[i]) * b[i];
        }
        x = std::sqrt(x / kBlock);
        y = std::sqrt(y / kBlock);
        worst = std::max(worst, std::abs(x - y));
        loudest = std::max({loudest, x, y});
    }
    return loudest > 0 ? worst / loudest : 1;
}

// Process CPU seconds.
double cpuSeconds() {
    timespec c{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
    return double(c.tv_sec) + double(c.tv_nsec) / 1e9;
}

void BM_AudioStreamsMixed(benchmark::State& state) {
    ensureApp();
    auto clock = foundation::useManualClock(0.0);
    double ours = 1e9, bare = 1e9, oursCpu = 1e9, bareCpu = 1e9, difference = 0, loudest = 0;
    std::vector<float> ourMix, bareMix;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const double o = ourAudio(clock, ourMix);
        const double c1 = cpuSeconds();
        const double b = bareAudio(bareMix);
        const double c2 = cpuSeconds();
        if (o < 0 || b < 0) {
            state.SkipWithError("bench/media streams missing");
            return;
        }
        ours = std::min(ours, o);
        bare = std::min(bare, b);
        oursCpu = std::min(oursCpu, c1 - c0);
        bareCpu = std::min(bareCpu, c2 - c1);
        difference = std::max(difference, loudnessDifference(ourMix, bareMix));
        loudest = 0;
        for (size_t k = 0; k < std::min(ourMix.size(), size_t(kSeconds * kRate) * 2); ++k)
            loudest = std::max(loudest, double(std::abs(ourMix[k])));
    }
    if (difference > 0.02 || loudest == 0) state.SkipWithError("the two mixes differ");
    state.counters["peak"] = loudest;
    state.counters["loudness_difference"] = difference;
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["ratio"] = ours / bare;
    state.counters["ours_cpu_ms"] = oursCpu * 1e3;
    state.counters["bare_cpu_ms"] = bareCpu * 1e3;
    state.counters["cpu_ratio"] = oursCpu / bareCpu;
}

const QString kClip = kDir + "clip640.mp4";

// Ours: play the clip on a stepped clock and take every frame from the frame source.
double ourVideo(const std::shared_ptr<foundation::ManualClock>& clock, int& frames) {
    const auto start = std::chrono::steady_clock::now();
    auto player = media::VideoPlayer::playerWithFile(kClip);
    if (player->status() != media::VideoPlayer::Status::ReadyToPlay) return -1;
    player->play();
    uint64_t serial = 0;
    const double step = 1.0 / 25.0;
    for (double t = 0; t <= player->duration(); t += step) {
        const uint64_t s = player->frameSerial();
        if (s != serial) {
            serial = s;
            frames += player->currentFrame().width() > 0;
        }
        clock->advance(step);
    }
    player.reset();
    foundation::MainQueue::main().cancelAll();
    return seconds(start);
}

// Bare: decode every frame and convert it to RGBA into one buffer.
double bareVideo(int& frames) {
    const auto start = std::chrono::steady_clock::now();
    SwsContext* sws = nullptr;
    std::vector<uint8_t> rgba;
    const bool ok = decodeAll(kClip, AVMEDIA_TYPE_VIDEO, 2, [&](AVCodecContext*, AVFrame* frame) {
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                   frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        rgba.resize(size_t(frame->width) * frame->height * 4);
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
        ++frames;
    });
    sws_freeContext(sws);
    if (!ok) return -1;
    return seconds(start);
}

void BM_VideoFramesForTheFrameSource(benchmark::State& state) {
    ensureApp();
    auto clock = foundation::useManualClock(0.0);
    double ours = 1e9, bare = 1e9;
    int ourFrames = 0, bareFrames = 0;
    for (auto _ : state) {
        ourFrames = bareFrames = 0;
        const double o = ourVideo(clock, ourFrames);
        const double b = bareVideo(bareFrames);
        if (o < 0 || b < 0) {
            state.SkipWithError("bench/media clip missing");
            return;
        }
        ours = std::min(ours, o);
        bare = std::min(bare, b);
    }
    state.counters["frames"] = ourFrames;
    state.counters["bare_frames"] = bareFrames;
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["ratio"] = ours / bare;
}

} // namespace

BENCHMARK(BM_AudioStreamsMixed)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_VideoFramesForTheFrameSource)->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
