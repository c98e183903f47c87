#pragma once

// Writes films and sounds of given shapes with FFmpeg's own encoders and muxers, so
// suites and benchmarks play real-world-shaped files without checking them in.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
}

#include <QColor>
#include <QFile>
#include <QString>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace mediamaker {

// The four quadrant colours of every film picture: top left, top right, bottom left, bottom right.
inline const QColor kQuadrants[4] = {QColor(230, 30, 30), QColor(30, 200, 30), QColor(30, 30, 230),
                                     QColor(240, 240, 240)};

struct Film {
    int width = 64;
    int height = 48;
    const char* codec = "mpeg4";   // encoder
    const char* container = "mp4"; // muxer
    int frames = 10;
    int fps = 10;
    // Stored in the display matrix: the pictures are shown turned clockwise by this many
    // degrees (as av_display_rotation_set writes it), then mirrored left to right.
    double rotation = 0;
    bool flip = false;
    // Picture times in seconds (a variable frame rate) instead of frames at fps.
    std::vector<double> times;
    // The last picture shows the quadrants in reverse order.
    bool markLast = false;
};

namespace detail {

inline bool fail(QString* error, const QString& what) {
    if (error) *error = what;
    return false;
}

// Sends one frame (null: drains) and writes what the encoder hands back.
inline bool encode(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    for (;;) {
        const int rc = avcodec_receive_packet(codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
        if (rc < 0) {
            ok = false;
            break;
        }
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

// A muxer with one stream of an opened encoder; setup fills the encoder's settings.
struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Writer() {
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
        avcodec_free_context(&codec);
    }
    bool open(const QString& path, const char* container, const char* encoder,
              const std::function<void(AVCodecContext*)>& setup, QString* error) {
        av_log_set_level(AV_LOG_ERROR);
        const QByteArray file = QFile::encodeName(path);
        if (avformat_alloc_output_context2(&out, nullptr, container, file.constData()) < 0 || !out)
            return fail(error, QStringLiteral("no muxer %1").arg(container));
        const AVCodec* found = avcodec_find_encoder_by_name(encoder);
        if (!found) return fail(error, QStringLiteral("no encoder %1").arg(encoder));
        codec = avcodec_alloc_context3(found);
        stream = avformat_new_stream(out, nullptr);
        setup(codec);
        if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec, found, nullptr) < 0) return fail(error, QStringLiteral("%1 refused").arg(encoder));
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        return true;
    }
    // options: the muxer's, as "key=value:key=value".
    bool start(QString* error, const char* options = nullptr) {
        const QByteArray file = QFile::encodeName(QString::fromUtf8(out->url));
        AVDictionary* dict = nullptr;
        if (options) av_dict_parse_string(&dict, options, "=", ":", 0);
        const bool ok = avio_open(&out->pb, out->url, AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, &dict) >= 0;
        av_dict_free(&dict);
        if (!ok) return fail(error, QStringLiteral("cannot write %1").arg(QString::fromUtf8(file)));
        return true;
    }
    bool finish(QString* error) {
        if (!encode(out, codec, stream, nullptr) || av_write_trailer(out) < 0)
            return fail(error, QStringLiteral("cannot finish the file"));
        return true;
    }
};

} // namespace detail

// A film of the quadrant picture, 4:2:0.
inline bool makeFilm(const QString& path, const Film& film, QString* error = nullptr) {
    const bool vfr = !film.times.empty();
    detail::Writer writer;
    const bool opened = writer.open(
        path, film.container, film.codec,
        [&](AVCodecContext* c) {
            c->width = film.width;
            c->height = film.height;
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            c->time_base = vfr ? AVRational{1, 1000} : AVRational{1, film.fps};
            c->framerate = AVRational{film.fps, 1};
            c->gop_size = 5;
            c->max_b_frames = 0;
            c->bit_rate = 2'000'000;
        },
        error);
    if (!opened) return false;
    if (film.rotation != 0 || film.flip) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(writer.stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (!matrix) return detail::fail(error, QStringLiteral("no display matrix"));
        av_display_rotation_set(matrix, film.rotation);
        if (film.flip) av_display_matrix_flip(matrix, 1, 0);
    }
    if (!writer.start(error)) return false;

    AVFrame* frame = av_frame_alloc();
    frame->width = film.width;
    frame->height = film.height;
    frame->format = AV_PIX_FMT_YUV420P;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    // The quadrants straight in limited-range BT.601, so films of any size cost no picture of their own.
    bool reversed = false;
    auto quadrant = [&](int x, int y) {
        const int q = (y >= film.height / 2 ? 2 : 0) + (x >= film.width / 2);
        return kQuadrants[reversed ? 3 - q : q];
    };
    auto paint = [&] {
        for (int y = 0; ok && y < film.height; ++y) {
            for (int x = 0; x < film.width; ++x) {
                const QColor c = quadrant(x, y);
                frame->data[0][y * frame->linesize[0] + x] =
                    uint8_t(std::lround(16 + (65.481 * c.red() + 128.553 * c.green() + 24.966 * c.blue()) / 255));
            }
        }
        for (int y = 0; ok && y < (film.height + 1) / 2; ++y) {
            for (int x = 0; x < (film.width + 1) / 2; ++x) {
                const QColor c = quadrant(2 * x, 2 * y);
                frame->data[1][y * frame->linesize[1] + x] =
                    uint8_t(std::lround(128 + (-37.797 * c.red() - 74.203 * c.green() + 112.0 * c.blue()) / 255));
                frame->data[2][y * frame->linesize[2] + x] =
                    uint8_t(std::lround(128 + (112.0 * c.red() - 93.786 * c.green() - 18.214 * c.blue()) / 255));
            }
        }
    };
    paint();
    const int count = vfr ? int(film.times.size()) : film.frames;
    for (int i = 0; ok && i < count; ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        if (ok && film.markLast && i == count - 1) {
            reversed = true;
            paint();
        }
        frame->pts = vfr ? std::llround(film.times[size_t(i)] * 1000) : i;
        ok = ok && detail::encode(writer.out, writer.codec, writer.stream, frame);
    }
    av_frame_free(&frame);
    if (!ok) return detail::fail(error, QStringLiteral("cannot encode %1").arg(path));
    return writer.finish(error);
}

struct Sound {
    int rate = 44100;
    int channels = 2; // FFmpeg's default layout of the count (6: 5.1)
    double seconds = 1;
    const char* codec = "pcm_s16le";    // encoder
    const char* container = "wav";      // muxer
    const char* muxerOptions = nullptr; // e.g. "movflags=+faststart": an MP4's sample table first
    // Peak level of a sine on each channel (missing channels are silent).
    std::vector<double> levels = {0.5, 0.5};
    double frequency = 440;
};

// A sine per channel; the encoder's own sample format and frame size.
inline bool makeSound(const QString& path, const Sound& sound, QString* error = nullptr) {
    detail::Writer writer;
    const bool opened = writer.open(
        path, sound.container, sound.codec,
        [&](AVCodecContext* c) {
            c->sample_rate = sound.rate;
            av_channel_layout_default(&c->ch_layout, sound.channels);
            const AVSampleFormat* formats = c->codec->sample_fmts;
            c->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_S16;
            for (const AVSampleFormat* f = formats; f && *f != AV_SAMPLE_FMT_NONE; ++f)
                if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_S16) c->sample_fmt = *f;
            c->time_base = AVRational{1, sound.rate};
            c->bit_rate = 128'000;
        },
        error);
    if (!opened || !writer.start(error, sound.muxerOptions)) return false;
    AVCodecContext* c = writer.codec;
    const int perFrame = c->frame_size > 0 ? c->frame_size : 1024;
    const int64_t total = std::llround(sound.seconds * sound.rate);
    const bool fixedBlocks = c->frame_size > 0 && !(c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    AVFrame* frame = av_frame_alloc();
    bool ok = true;
    for (int64_t at = 0; ok && at < total; at += perFrame) {
        av_frame_unref(frame);
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        // The last block of a fixed-size coder is padded with more of the sine.
        frame->nb_samples = fixedBlocks ? perFrame : int(std::min<int64_t>(perFrame, total - at));
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int i = 0; ok && i < frame->nb_samples; ++i) {
            const double phase = 2 * std::numbers::pi * sound.frequency * double(at + i) / sound.rate;
            for (int ch = 0; ch < sound.channels; ++ch) {
                const double level = size_t(ch) < sound.levels.size() ? sound.levels[size_t(ch)] : 0.0;
                const double x = level * std::sin(phase);
                if (c->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->extended_data[ch])[i] = float(x);
                else if (c->sample_fmt == AV_SAMPLE_FMT_S16)
                    reinterpret_cast<int16_t*>(frame->data[0])[i * sound.channels + ch] =
                        int16_t(std::lrint(x * 32767));
                else if (c->sample_fmt == AV_SAMPLE_FMT_S16P)
                    reinterpret_cast<int16_t*>(frame->extended_data[ch])[i] = int16_t(std::lrint(x * 32767));
                else if (c->sample_fmt == AV_SAMPLE_FMT_S32P)
                    reinterpret_cast<int32_t*>(frame->extended_data[ch])[i] = int32_t(std::lrint(x * 2147483647.0));
                else if (c->sample_fmt == AV_SAMPLE_FMT_S32)
                    reinterpret_cast<int32_t*>(frame->data[0])[i * sound.channels + ch] =
                        int32_t(std::lrint(x * 2147483647.0));
                else
                    ok = false;
            }
        }
        frame->pts = at;
        ok = ok && detail::encode(writer.out, c, writer.stream, frame);
    }
    av_frame_free(&frame);
    if (!ok) return detail::fail(error, QStringLiteral("cannot encode %1").arg(path));
    return writer.finish(error);
}

// Cuts a file to a fraction of its length.
inline bool truncateFile(const QString& path, double fraction) {
    QFile file(path);
    return file.resize(qint64(double(file.size()) * fraction));
}

} // namespace mediamaker
