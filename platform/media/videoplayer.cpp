#include <platform/foundation/clock.h>
#include <platform/foundation/framerequests.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/media/audioplayer.h>
#include <platform/media/ffmpeg_p.h>
#include <platform/media/videoplayer.h>

#include <QTransform>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

const QString VideoPlayerItemDidPlayToEndNotification = QStringLiteral("VideoPlayerItemDidPlayToEnd");
const QString VideoPlayerItemFailedToPlayToEndNotification = QStringLiteral("VideoPlayerItemFailedToPlayToEnd");

using namespace detail;

namespace {

constexpr int kMaximumDimension = 8192;
// A little more than 4K: each picture ahead costs width x height x 4 bytes.
constexpr int64_t kMaximumArea = int64_t(4096) * 2304;
constexpr size_t kFramesAhead = 3;
// How much of a film's end is read at opening to find where its last picture ends.
constexpr double kEndProbeSeconds = 2.0;
constexpr int kEndProbePackets = 600;
// How long a caller waits at most for the worker to reach a time: a guard
// against a stuck decoder, far above the time any frame takes.
constexpr auto kSettleLimit = std::chrono::milliseconds(3000);
// On the real clock a renderer rather shows the last picture than stalls for a
// slow decoder; on a stepped clock time stands still while it waits, so it waits.
constexpr auto kLiveSettleLimit = std::chrono::milliseconds(25);

std::chrono::milliseconds pictureWait() {
    return dynamic_cast<const foundation::ManualClock*>(&foundation::clock()) ? kSettleLimit : kLiveSettleLimit;
}
// A file whose pictures stop this far before its stated end was cut short.
constexpr double kTruncationSlack = 0.5;
// Seconds of playback between looks at whether the pictures ran out.
constexpr double kCheckInterval = 1.0;

// Why pictures of the size cannot be shown, or empty when they can.
QString pictureSizeProblem(int width, int height) {
    if (width <= 0 || height <= 0) return QStringLiteral("bad picture size");
    if (width > kMaximumDimension || height > kMaximumDimension || int64_t(width) * height > kMaximumArea)
        return QStringLiteral("pictures too large (%1 x %2; at most %3 pixels a side and %4 in all)")
            .arg(width)
            .arg(height)
            .arg(kMaximumDimension)
            .arg(kMaximumArea);
    return {};
}

// The stream's display matrix as a turn by quarters and a mirror of whole pictures;
// other matrices (and none) show the pictures as stored.
QTransform displayTransform(const AVStream* stream) {
    size_t size = 0;
    const auto* m = reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!m || size < 9 * sizeof(int32_t)) return {};
    double unit[4] = {m[0] / 65536.0, m[1] / 65536.0, m[3] / 65536.0, m[4] / 65536.0};
    for (double& u : unit) {
        const double snapped = std::round(u);
        if (std::abs(u - snapped) > 0.01 || std::abs(snapped) > 1) return {};
        u = snapped;
    }
    // x' = m0 x + m3 y, y' = m1 x + m4 y, in picture coordinates (y down).
    const QTransform t(unit[0], unit[1], unit[2], unit[3], 0, 0);
    const bool quarterTurns =
        (unit[0] == 0) == (unit[3] == 0) && (unit[1] == 0) == (unit[2] == 0) && (unit[0] == 0) != (unit[1] == 0);
    return quarterTurns ? t : QTransform();
}

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Converts decoded pictures to upright RGBA images. The scaler's vector code writes
// whole blocks past the end of a row, so pictures live in buffers laid out the way
// FFmpeg lays out its own frames (rows aligned, spare bytes past the last one), and
// the image hands its buffer back to the pool when its last copy goes: a fresh
// 1 MB picture per frame would cost the system its pages every time.
class Converter {
public:
    explicit Converter(const QTransform& turn = {}) : turn_(turn) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // The pool itself goes once the last picture handed out is gone.
    ~Converter() { av_buffer_pool_uninit(&pool_); }

    QImage convert(const AVFrame* frame) {
        if (!pictureSizeProblem(frame->width, frame->height).isEmpty()) return {};
        sws_.reset(sws_getCachedContext(sws_.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr));
        if (!sws_) return {};
        const int stride = (frame->width * 4 + RowAlignment - 1) / RowAlignment * RowAlignment;
        const size_t size = size_t(stride) * size_t(frame->height) + AV_INPUT_BUFFER_PADDING_SIZE + RowAlignment;
        if (!pool_ || size != poolSize_) {
            av_buffer_pool_uninit(&pool_);
            pool_ = av_buffer_pool_init(size, av_buffer_alloc);
            poolSize_ = size;
        }
        AVBufferRef* buffer = pool_ ? av_buffer_pool_get(pool_) : nullptr;
        if (!buffer) return {};
        uint8_t* dst[4] = {buffer->data, nullptr, nullptr, nullptr};
        int dstStride[4] = {stride, 0, 0, 0};
        if (sws_scale(sws_.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride) != frame->height) {
            av_buffer_unref(&buffer);
            return {};
        }
        QImage image(
            buffer->data, frame->width, frame->height, stride, QImage::Format_RGBA8888_Premultiplied,
            [](void* ref) {
                auto* b = static_cast<AVBufferRef*>(ref);
                av_buffer_unref(&b);
            },
            buffer);
        if (turn_.isIdentity()) return image;
        QImage turned = image.transformed(turn_);
        if (turned.format() != image.format()) turned.convertTo(image.format());
        return turned;
    }

private:
    static constexpr int RowAlignment = 64;
    QTransform turn_;
    std::unique_ptr<SwsContext, SwsFree> sws_;
    AVBufferPool* pool_ = nullptr;
    size_t poolSize_ = 0;
};

// Reads packets of one stream into a decoder and hands out its frames.
class FrameReader {
public:
    // Pictures an edit list drops that start inside [0, length) are shown all the same.
    FrameReader(AVFormatContext* format, AVCodecContext* codec, int stream,
                double length = std::numeric_limits<double>::infinity())
        : format_(format), codec_(codec), stream_(stream), length_(length), packet_(av_packet_alloc()) {}

    enum Result { Frame, End, Error };
    // A frame into frame, the end of the stream, or a read error.
    Result next(AVFrame* frame) {
        for (;;) {
            int rc = avcodec_receive_frame(codec_, frame);
            if (rc == 0) return Frame;
            if (rc == AVERROR_EOF) return End;
            if (rc != AVERROR(EAGAIN)) {
                // A broken picture: skip it, but a decoder that only fails is broken.
                if (++badFrames_ > 64) return Error;
                continue;
            }
            if (draining_) return End;
            rc = av_read_frame(format_, packet_.get());
            if (rc == AVERROR_EOF) {
                avcodec_send_packet(codec_, nullptr);
                draining_ = true;
                continue;
            }
            if (rc < 0) {
                if (++readErrors_ > 8) {
                    error = QStringLiteral("unreadable data (%1)").arg(avErrorText(rc));
                    return Error;
                }
                continue;
            }
            readErrors_ = 0;
            if (packet_->stream_index == stream_) {
                if (packet_->flags & AV_PKT_FLAG_DISCARD) keepIfInside(packet_.get());
                if (avcodec_send_packet(codec_, packet_.get()) < 0) ++badFrames_;
            }
            av_packet_unref(packet_.get());
        }
    }
    void restart() {
        draining_ = false;
        badFrames_ = 0;
        readErrors_ = 0;
    }
    QString error;

private:
    // An edit list that ends where the last picture starts would drop it.
    void keepIfInside(AVPacket* packet) const {
        if (packet->pts == AV_NOPTS_VALUE) return;
        const AVStream* st = format_->streams[stream_];
        const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        const double t = double(packet->pts - start) * av_q2d(st->time_base);
        if (t >= 0 && t < length_) packet->flags &= ~AV_PKT_FLAG_DISCARD;
    }

    AVFormatContext* format_;
    AVCodecContext* codec_;
    int stream_;
    double length_;
    PacketPtr packet_;
    bool draining_ = false;
    int badFrames_ = 0;
    int readErrors_ = 0;
};

double frameTime(const AVFrame* frame, const AVStream* stream) {
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    if (ts == AV_NOPTS_VALUE) return -1;
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return double(ts - start) * av_q2d(stream->time_base);
}

// The start and end of the film's last picture, from the packets of its last
// seconds (an end the file does not give counts one frame); false when the file
// cannot tell. Read through a second opening, so the player's own starts where it was.
// *ranOut tells whether the file's packets ended before the probe's packet limit.
bool lastPicture(const QString& path, const AVStream* stream, double stated, double frameDuration, double* lastStart,
                 double* lastEnd, bool* ranOut) {
    *ranOut = false;
    FormatPtr format = openInput(path, nullptr, false);
    if (!format || (format->iformat->flags & AVFMT_NOTIMESTAMPS) || int(format->nb_streams) <= stream->index)
        return false;
    const AVStream* st = format->streams[stream->index];
    if (st->codecpar->codec_id != stream->codecpar->codec_id || av_cmp_q(st->time_base, stream->time_base) != 0)
        return false;
    const double tb = av_q2d(st->time_base);
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const double from = std::max(stated - kEndProbeSeconds, 0.0);
    if (from > 0 && av_seek_frame(format.get(), st->index, start + int64_t(from / tb), AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    *lastStart = -1;
    PacketPtr packet(av_packet_alloc());
    for (int i = 0; i < kEndProbePackets; ++i) {
        if (av_read_frame(format.get(), packet.get()) < 0) {
            *ranOut = true;
            break;
        }
        if (packet->stream_index == st->index && packet->pts != AV_NOPTS_VALUE) {
            const double t = double(packet->pts - start) * tb;
            if (t >= *lastStart) {
                *lastStart = t;
                *lastEnd = t + (packet->duration > 0 ? double(packet->duration) * tb : frameDuration);
            }
        }
        av_packet_unref(packet.get());
    }
    return *lastStart >= 0 || *ranOut;
}

} // namespace

struct VideoPlayer::Decoder {
    struct Picture {
        double time;
        QImage image;
    };

    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    double frameDuration = 0.04;
    double length = 0;
    QTransform turn;

    std::thread worker;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Guarded by mutex:
    std::deque<Picture> ahead;
    Picture shown{-1, {}};
    uint64_t serial = 0;
    bool quit = false;
    bool seekPending = false;
    double seekTarget = 0;
    bool atEnd = false;   // no more pictures until a seek
    double lastTime = -1; // time of the last picture decoded
    QString failure;      // the stream broke

    ~Decoder() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        if (worker.joinable()) worker.join();
    }

    void start() {
        worker = std::thread([this] { run(); });
    }

    void requestSeek(double t) {
        {
            std::lock_guard lock(mutex);
            seekPending = true;
            seekTarget = t;
            ahead.clear();
            atEnd = false;
        }
        changed.notify_all();
    }

    void run() {
        FrameReader reader(format.get(), codec.get(), stream, length);
        Converter converter(turn);
        FramePtr frame(av_frame_alloc());
        FramePtr held(av_frame_alloc()); // the latest picture before a seek target
        bool holding = false;
        double skipUntil = -1;
        const AVStream* st = format->streams[stream];
        for (;;) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return quit || seekPending || (!atEnd && ahead.size() < kFramesAhead); });
                if (quit) return;
                if (seekPending) {
                    seekPending = false;
                    skipUntil = seekTarget;
                    const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
                    const int64_t ts = start + int64_t(seekTarget / av_q2d(st->time_base));
                    lock.unlock();
                    av_seek_frame(format.get(), stream, ts, AVSEEK_FLAG_BACKWARD);
                    avcodec_flush_buffers(codec.get());
                    reader.restart();
                    holding = false;
                    continue;
                }
            }
            auto push = [&](const AVFrame* f, double t) {
                QImage image = converter.convert(f);
                std::lock_guard lock(mutex);
                if (seekPending) return;
                if (image.isNull()) {
                    if (failure.isEmpty()) failure = QStringLiteral("a picture could not be converted");
                    return;
                }
                ahead.push_back({t, std::move(image)});
                lastTime = std::max(lastTime, t);
            };
            const auto result = reader.next(frame.get());
            if (result == FrameReader::Frame) {
                const double t = frameTime(frame.get(), st);
                if (t < 0) {
                    av_frame_unref(frame.get());
                    continue;
                }
                if (skipUntil >= 0 && t <= skipUntil + 1e-6) {
                    av_frame_unref(held.get());
                    av_frame_move_ref(held.get(), frame.get());
                    holding = true;
                    continue;
                }
                if (holding) {
                    push(held.get(), std::max(frameTime(held.get(), st), 0.0));
                    av_frame_unref(held.get());
                    holding = false;
                }
                skipUntil = -1;
                push(frame.get(), t);
                av_frame_unref(frame.get());
            } else {
                if (holding) {
                    push(held.get(), std::max(frameTime(held.get(), st), 0.0));
                    av_frame_unref(held.get());
                    holding = false;
                }
                std::lock_guard lock(mutex);
                if (!seekPending) {
                    atEnd = true;
                    if (result == FrameReader::Error && failure.isEmpty())
                        failure = reader.error.isEmpty() ? QStringLiteral("undecodable pictures") : reader.error;
                }
            }
            changed.notify_all();
        }
    }

    // Waits (bounded) until the worker has decoded past time t or can go no further.
    // Lock held by the caller.
    void settle(std::unique_lock<std::mutex>& lock, double t, std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        changed.wait_until(lock, deadline, [&] {
            return !seekPending &&
                   (atEnd || (!ahead.empty() && ahead.back().time > t + 1e-6) || ahead.size() >= kFramesAhead);
        });
    }

    // Moves the shown picture up to time t. Lock held by the caller.
    void showAt(std::unique_lock<std::mutex>& lock, double t, std::chrono::milliseconds limit) {
        for (;;) {
            settle(lock, t, limit);
            bool moved = false;
            while (!ahead.empty() && ahead.front().time <= t + 1e-6) {
                shown = std::move(ahead.front());
                ahead.pop_front();
                ++serial;
                moved = true;
            }
            if (moved) changed.notify_all();
            // Frames ahead were full of earlier pictures: let the worker go on.
            if (!moved || !ahead.empty() || atEnd || seekPending) return;
        }
    }
};

VideoPlayer::VideoPlayer(const QString& path) : path_(path) {
    auto decoder = std::make_unique<Decoder>();
    decoder->format = openInput(path, &openError_);
    if (decoder->format)
        decoder->codec = openDecoder(decoder->format.get(), AVMEDIA_TYPE_VIDEO, &decoder->stream, path, &openError_, 2);
    if (!decoder->codec) return;
    const AVStream* st = decoder->format->streams[decoder->stream];
    const AVCodecParameters* par = st->codecpar;
    if (const QString problem = pictureSizeProblem(par->width, par->height); !problem.isEmpty()) {
        openError_ = mediaError(MediaErrorNoStream, path, problem);
        return;
    }
    AVRational sar = av_guess_sample_aspect_ratio(decoder->format.get(), const_cast<AVStream*>(st), nullptr);
    const double aspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
    decoder->turn = displayTransform(st);
    naturalSize_ =
        decoder->turn
            .mapRect(QRect(0, 0, std::clamp(int(std::lround(par->width * aspect)), 1, kMaximumDimension), par->height))
            .size();
    if (st->duration > 0 && st->duration != AV_NOPTS_VALUE)
        duration_ = double(st->duration) * av_q2d(st->time_base);
    else if (decoder->format->duration > 0)
        duration_ = double(decoder->format->duration) / AV_TIME_BASE;
    const AVRational fps = av_guess_frame_rate(decoder->format.get(), const_cast<AVStream*>(st), nullptr);
    if (fps.num > 0 && fps.den > 0) decoder->frameDuration = 1.0 / av_q2d(fps);
    if (!std::isfinite(duration_)) duration_ = 0;
    // A stated length that ends where the last picture starts (variable-rate files,
    // single pictures) would drop that picture; a length that ends well before the
    // pictures do is an edit, and stays.
    double lastStart = -1, lastEnd = 0;
    bool ranOut = false;
    const bool probed = lastPicture(path, st, duration_, decoder->frameDuration, &lastStart, &lastEnd, &ranOut);
    if (probed && lastStart >= duration_ - 1e-3 && lastStart < duration_ + 2 * decoder->frameDuration)
        duration_ = std::max(duration_, lastEnd);
    if (!(duration_ > 0)) {
        openError_ = mediaError(MediaErrorDecode, path, QStringLiteral("no length"));
        return;
    }
    // Packets that stop well before the stated length: the file was cut short. Said at
    // opening, so a page names the film when it loads instead of midway. A length
    // guessed from the bit rate is no statement.
    if (probed && ranOut && lastEnd < duration_ - kTruncationSlack &&
        decoder->format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
        openError_ = mediaError(MediaErrorDecode, path, QStringLiteral("ends early (cut short or damaged)"));
        return;
    }
    decoder->length = duration_;
    const bool hasAudio = av_find_best_stream(decoder->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    decoder_ = std::move(decoder);
    decoder_->start();
    // A movie without sound (or with unreadable sound) plays silently.
    auto soundtrack = std::make_shared<AudioPlayer>();
    if (hasAudio && soundtrack->open(path)) soundtrack_ = std::move(soundtrack);
}

std::shared_ptr<VideoPlayer> VideoPlayer::playerWithFile(const QString& path) {
    return std::make_shared<VideoPlayer>(path);
}

VideoPlayer::~VideoPlayer() {
    if (endTimer_) foundation::MainQueue::main().cancel(endTimer_);
}

void VideoPlayer::setVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
    if (soundtrack_) soundtrack_->setVolume(volume_);
}

// Sound follows the picture at normal speed; other rates play silently.
void VideoPlayer::syncSoundtrack() {
    if (!soundtrack_) return;
    const double t = currentTime();
    if (rate() == 1.0f && t < duration_ && t < soundtrack_->duration()) {
        soundtrack_->setCurrentTime(t);
        soundtrack_->play();
    } else {
        soundtrack_->pause();
    }
}

QImage VideoPlayer::firstFrameImage(const QString& path, foundation::Error* error) {
    FormatPtr format = openInput(path, error);
    if (!format) return {};
    int stream = -1;
    CodecPtr codec = openDecoder(format.get(), AVMEDIA_TYPE_VIDEO, &stream, path, error);
    if (!codec) return {};
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    if (const QString problem = pictureSizeProblem(par->width, par->height); !problem.isEmpty()) {
        if (error) *error = mediaError(MediaErrorNoStream, path, problem);
        return {};
    }
    FrameReader reader(format.get(), codec.get(), stream);
    FramePtr frame(av_frame_alloc());
    if (reader.next(frame.get()) == FrameReader::Frame) {
        QImage image = Converter(displayTransform(format->streams[stream])).convert(frame.get());
        if (!image.isNull()) return image;
    }
    if (error) *error = mediaError(MediaErrorDecode, path, QStringLiteral("holds no decodable picture"));
    return {};
}

QUrl VideoPlayer::url() const { return path_.isEmpty() ? QUrl() : QUrl::fromLocalFile(path_); }

VideoPlayer::Status VideoPlayer::status() const {
    if (!decoder_) return Status::Failed;
    std::lock_guard lock(decoder_->mutex);
    return failureReported_ ? Status::Failed : Status::ReadyToPlay;
}

foundation::Error VideoPlayer::error() const {
    if (!openError_.isNull() || !decoder_) return openError_;
    std::lock_guard lock(decoder_->mutex);
    if (!failureReported_) return {};
    return mediaError(MediaErrorDecode, path_,
                      decoder_->failure.isEmpty() ? QStringLiteral("ends early") : decoder_->failure);
}

VideoPlayer::Timeline VideoPlayer::timeline() const {
    std::lock_guard lock(timeMutex_);
    return time_;
}

void VideoPlayer::setTimeline(float rate, double anchorTime) {
    const double now = foundation::clock().now();
    std::lock_guard lock(timeMutex_);
    time_ = {rate, anchorTime, now};
}

float VideoPlayer::rate() const { return timeline().rate; }

double VideoPlayer::currentTime() const {
    const Timeline tl = timeline();
    double t = tl.anchorTime;
    if (tl.rate > 0) t += (foundation::clock().now() - tl.anchorClock) * tl.rate;
    return std::clamp(t, 0.0, duration_);
}

void VideoPlayer::setRate(float rate) {
    if (!(rate > 0)) rate = 0.0f;
    if (rate > 0 && (!decoder_ || failureReported_)) {
        // A failed item does not play; it says so once.
        if (!failureReported_) fail(openError_);
        return;
    }
    setRateInternal(rate);
}

void VideoPlayer::setRateInternal(float rate) {
    const float old = this->rate();
    if (rate == old) return;
    setTimeline(rate, currentTime());
    scheduleEnd();
    syncSoundtrack();
    foundation::requestFrame();
    const auto observers = rateObservers_;
    for (const auto& [token, observer] : observers) {
        // An observer removed by an earlier one hears nothing more.
        // Captured by copy: clang 14 cannot capture a structured binding by reference.
        if (std::any_of(rateObservers_.begin(), rateObservers_.end(),
                        [t = token](const auto& o) { return o.first == t; }))
            observer(rate, old);
    }
}

void VideoPlayer::seek(double seconds) {
    if (!decoder_) return;
    const double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration_) : 0.0;
    setTimeline(rate(), t);
    decoder_->requestSeek(t);
    scheduleEnd();
    syncSoundtrack();
    foundation::requestFrame();
}

void VideoPlayer::scheduleEnd() {
    auto& queue = foundation::MainQueue::main();
    if (endTimer_) queue.cancel(endTimer_);
    endTimer_ = 0;
    const float r = rate();
    if (!(r > 0) || !decoder_) return;
    // Look in at least once a second, so a file whose pictures stop long before
    // the length it claims fails when they do.
    const double left = std::min(std::max(duration_ - currentTime(), 0.0) / r, kCheckInterval);
    endTimer_ = queue.after(left, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->endTimer_ = 0;
            self->reachedEnd();
        }
    });
}

void VideoPlayer::reachedEnd() {
    if (!(rate() > 0)) return;
    // Within a microsecond is the end: rounding may leave the time a hair short,
    // and a timer for what is left could not move the clock any more.
    const double now = currentTime();
    const bool atItemEnd = now >= duration_ - 1e-6;
    const double t = atItemEnd ? duration_ : now;
    QString broken;
    {
        std::unique_lock lock(decoder_->mutex);
        // The end is decided once, so it waits for the decoder as long as it must.
        decoder_->showAt(lock, t, atItemEnd ? kSettleLimit : pictureWait());
        // Pictures that ran out well before the time (or the end) mean a broken file.
        const double lastShown = decoder_->lastTime + decoder_->frameDuration;
        const bool ranOut = decoder_->atEnd && lastShown < std::min(t, duration_ - kTruncationSlack) &&
                            (atItemEnd || lastShown + kTruncationSlack < t);
        if (ranOut || (atItemEnd && !decoder_->failure.isEmpty())) {
            broken = !decoder_->failure.isEmpty() ? decoder_->failure
                     : decoder_->lastTime < 0     ? QStringLiteral("holds no decodable picture")
                                                  : QStringLiteral("ends early (cut short or damaged)");
            decoder_->failure = broken;
        }
    }
    if (broken.isEmpty() && !atItemEnd) {
        scheduleEnd();
        return;
    }
    if (!broken.isEmpty()) {
        fail(mediaError(MediaErrorDecode, path_, broken));
        return;
    }
    setTimeline(rate(), duration_);
    if (actionAtItemEnd_ == ActionAtItemEndPause) setRateInternal(0.0f);
    syncSoundtrack();
    foundation::NotificationCenter::defaultCenter().post(VideoPlayerItemDidPlayToEndNotification, this);
}

void VideoPlayer::fail(const foundation::Error& error) {
    if (failureReported_) return;
    if (decoder_) {
        std::lock_guard lock(decoder_->mutex);
        failureReported_ = true;
    } else {
        failureReported_ = true;
    }
    setRateInternal(0.0f);
    postLater(VideoPlayerItemFailedToPlayToEndNotification, {{QStringLiteral("error"), error.message()}});
}

void VideoPlayer::postLater(const QString& name, const QVariantMap& userInfo) {
    foundation::dispatchAsyncMain([weak = weak_from_this(), name, userInfo] {
        if (auto self = weak.lock()) foundation::NotificationCenter::defaultCenter().post(name, self.get(), userInfo);
    });
}

int VideoPlayer::addRateObserver(RateObserver observer) {
    const int token = nextObserver_++;
    rateObservers_.emplace_back(token, std::move(observer));
    return token;
}

bool VideoPlayer::removeRateObserver(int token) {
    return std::erase_if(rateObservers_, [&](const auto& o) { return o.first == token; }) > 0;
}

uint64_t VideoPlayer::frameSerial() const {
    if (!decoder_) return 0;
    const double t = currentTime();
    std::unique_lock lock(decoder_->mutex);
    decoder_->showAt(lock, t, pictureWait());
    return decoder_->serial;
}

QImage VideoPlayer::currentFrame() const {
    if (!decoder_) return {};
    const double t = currentTime();
    std::unique_lock lock(decoder_->mutex);
    decoder_->showAt(lock, t, pictureWait());
    return decoder_->shown.image;
}

} // namespace media
