#include <platform/foundation/problems.h>
#include <platform/media/audiostream_p.h>
#include <platform/media/ffmpeg_p.h>
#include <platform/media/samples_p.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace media::detail {

namespace {

constexpr int kBlockFrames = 4096;
// Kept once decoded: the start (loops and rewinds come back to it) ...
constexpr double kKeptSeconds = 30;
// ... and what is decoded ahead of where the sound plays.
constexpr double kAheadSeconds = 4;
// Files this small are decoded before opening returns.
constexpr qint64 kSmallFileBytes = 32 * 1024;
constexpr auto kSmallFileWait = std::chrono::milliseconds(2000);
// A decoded length this far short of the stated one: the file was cut short.
constexpr double kShortfallSeconds = 0.25;
constexpr double kShortfallFraction = 0.05;
constexpr double kSeekPreroll = 0.25;
// How much of a file's end is read at opening to find where its packets stop.
constexpr double kEndProbeSeconds = 1.0;
constexpr int kEndProbePackets = 400;
// Read errors in a row after which the rest of the file is given up.
constexpr int kReadFailures = 8;

struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

int64_t blocksFor(int64_t frames) { return (frames + kBlockFrames - 1) / kBlockFrames; }

double shortfallAllowed(double stated) { return std::max(kShortfallSeconds, kShortfallFraction * stated); }

// Whether the packets of the file's last seconds stop well before its stated length.
// Read through a second opening; false when the file cannot tell or the read was interrupted.
bool packetsEndEarly(const QString& path, int streamIndex, double stated, const AVIOInterruptCB& interrupt) {
    FormatPtr format = openInput(path, nullptr, false, &interrupt);
    if (!format || int(format->nb_streams) <= streamIndex) return false;
    const AVStream* st = format->streams[streamIndex];
    const double tb = av_q2d(st->time_base);
    if (!(tb > 0)) return false;
    const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    const double from = std::max(stated - kEndProbeSeconds, 0.0);
    if (from > 0 && av_seek_frame(format.get(), streamIndex, start + int64_t(from / tb), AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    PacketPtr packet(av_packet_alloc());
    double lastEnd = 0;
    for (int i = 0; i < kEndProbePackets; ++i) {
        if (const int rc = av_read_frame(format.get(), packet.get()); rc < 0) {
            if (rc == AVERROR_EXIT || interrupt.callback(interrupt.opaque)) return false;
            return lastEnd < stated - shortfallAllowed(stated);
        }
        if (packet->stream_index == streamIndex && packet->pts != AV_NOPTS_VALUE)
            lastEnd = std::max(lastEnd, double(packet->pts - start + std::max<int64_t>(packet->duration, 0)) * tb);
        av_packet_unref(packet.get());
    }
    return false;
}

// Containers whose header reading leaves the file at the first sample.
constexpr std::array<const char*, 4> kPcmFormats{"wav", "w64", "aiff", "caf"};

// Whether a PCM file holds fewer bytes after its header than its stated length needs.
bool pcmEndsEarly(AVFormatContext* format, const AVCodecParameters& par, double stated) {
    const int bits = av_get_exact_bits_per_sample(par.codec_id);
    const int channels = par.ch_layout.nb_channels;
    if (bits <= 0 || channels <= 0 || par.sample_rate <= 0 || !format->pb) return false;
    const int64_t bytes = avio_size(format->pb) - avio_tell(format->pb);
    if (bytes < 0) return false;
    const double held = double(bytes) * 8 / (double(bits) * channels * par.sample_rate);
    return held < stated - shortfallAllowed(stated);
}

// An MP4 file's sample table places every packet, so where the packets the file holds
// end is known without reading them: the packet that reaches past the file's end is
// the first one lost. Unknown (empty) when the table does not cover the stated length,
// as in a file of fragments, whose table grows as it is read.
std::optional<bool> indexEndsEarly(AVFormatContext* format, int streamIndex, double stated) {
    AVStream* st = format->streams[streamIndex];
    const double tb = av_q2d(st->time_base);
    const int count = avformat_index_get_entries_count(st);
    const int64_t size = format->pb ? avio_size(format->pb) : -1;
    if (count <= 0 || size <= 0 || !(tb > 0)) return std::nullopt;
    const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    const double allowed = stated - shortfallAllowed(stated);
    int64_t last = 0;
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* e = avformat_index_get_entry(st, i);
        if (!e || e->pos < 0 || e->size <= 0) return std::nullopt;
        if (e->pos + e->size > size) return double(e->timestamp - start) * tb < allowed;
        last = e->timestamp;
    }
    if (double(last - start) * tb < allowed) return std::nullopt;
    return false;
}

// The first frame of an MP3 file may be a Xing or Info header (encoders write one) that
// states the bytes of the whole stream: a file holding them all was not cut.
bool mp3HoldsStatedBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray tag = file.read(10);
    qint64 at = 0;
    if (tag.size() == 10 && tag.startsWith("ID3")) {
        const auto* h = reinterpret_cast<const unsigned char*>(tag.constData());
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return false;
        const qint64 footer = (h[5] & 0x10) ? 10 : 0;
        at = 10 + footer + ((qint64(h[6]) << 21) | (qint64(h[7]) << 14) | (qint64(h[8]) << 7) | qint64(h[9]));
    }
    if (!file.seek(at)) return false;
    const QByteArray head = file.read(64);
    if (head.size() < 64) return false;
    const auto* f = reinterpret_cast<const unsigned char*>(head.constData());
    // A layer III frame header; the side information before the tag depends on version and channels.
    if (f[0] != 0xFF || (f[1] & 0xE0) != 0xE0 || ((f[1] >> 1) & 3) != 1) return false;
    const bool mpeg1 = ((f[1] >> 3) & 3) == 3;
    const bool mono = (f[3] >> 6) == 3;
    const int name = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (std::memcmp(f + name, "Xing", 4) != 0 && std::memcmp(f + name, "Info", 4) != 0) return false;
    auto u32 = [&](int i) {
        return quint32(f[i]) << 24 | quint32(f[i + 1]) << 16 | quint32(f[i + 2]) << 8 | quint32(f[i + 3]);
    };
    const quint32 flags = u32(name + 4);
    if (!(flags & 2)) return false;
    const quint32 bytes = u32(name + 8 + ((flags & 1) ? 4 : 0));
    return bytes > 0 && file.size() - at >= qint64(bytes);
}

// An Ogg file's length is read from its last page, so a cut one states a shorter
// length; what gives it away is a last page that is incomplete or lacks the end mark.
bool oggEndsEarly(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    constexpr qint64 kLargestPage = 27 + 255 + 255 * 255;
    const qint64 from = std::max<qint64>(0, size - kLargestPage);
    if (!file.seek(from)) return false;
    const QByteArray tail = file.read(size - from);
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0; at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (tail.size() - at < 27) continue;
        const auto* page = reinterpret_cast<const unsigned char*>(tail.constData() + at);
        const int segments = page[26];
        if (tail.size() - at < 27 + segments) continue;
        qsizetype length = 27 + segments;
        for (int i = 0; i < segments; ++i) length += page[27 + i];
        // The page that ends where the file does is the last one.
        if (at + length == tail.size()) return (page[5] & 0x04) == 0;
    }
    return true;
}

// Grows a vector without zeroing what the resampler writes over at once.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace

struct AudioStream::Decoder {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};

    // The resampler is made for the first picture's real format (some decoders only
    // say what they give once they gave it).
    std::unique_ptr<SwrContext, SwrFree> swr;
    int inFormat = -1, inRate = 0, inChannels = 0;

    // Decoded samples not yet in a block; pendingStart is the frame of the first.
    std::vector<float, UninitializedAllocator<float>> pending;
    int64_t pendingStart = 0;
    bool positioned = true; // false after a seek until a frame tells where decoding is
    bool atEnd = false;
    bool damaged = false;
    int failures = 0;

    int64_t pendingEnd(int channels) const { return pendingStart + int64_t(pending.size()) / channels; }
};

std::shared_ptr<AudioStream> AudioStream::open(const QString& path, int sampleRate, foundation::Error* error) {
    auto fail = [&](qint64 code, const QString& what) {
        if (error) *error = mediaError(code, path, what);
        return nullptr;
    };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return fail(MediaErrorCannotOpen, QStringLiteral("a pipe or device, not a sound file"));
    auto decoder = std::make_unique<Decoder>();
    decoder->format = openInput(path, error, false);
    if (!decoder->format) return nullptr;
    AVFormatContext* format = decoder->format.get();
    // The header tells most formats' rate, channels and length; reading ahead to
    // find them costs a PCM file milliseconds, so only when it does not.
    auto headerSays = [&] {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index < 0) return false;
        const AVStream* st = format->streams[index];
        const bool pcm = av_get_exact_bits_per_sample(st->codecpar->codec_id) > 0;
        return st->codecpar->sample_rate > 0 && st->codecpar->ch_layout.nb_channels > 0 &&
               (pcm || st->duration > 0 || format->duration > 0);
    };
    if (!headerSays()) {
        const int rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0)
            return fail(MediaErrorCannotOpen,
                        QStringLiteral("unreadable stream information (%1)").arg(avErrorText(rc)));
    }
    // Where the header tells the rate and channels, the decoder is opened by the decoding
    // thread: a sound's start costs the main thread only the reading of its header.
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const bool told = best >= 0 && format->streams[best]->codecpar->sample_rate > 0 &&
                      format->streams[best]->codecpar->ch_layout.nb_channels > 0;
    decoder->codec = openDecoder(format, AVMEDIA_TYPE_AUDIO, &decoder->stream, path, error, 1, !told);
    if (!decoder->codec) return nullptr;
    const AVStream* st = format->streams[decoder->stream];
    const AVCodecParameters* par = st->codecpar;
    const int rate = par->sample_rate > 0 ? par->sample_rate : decoder->codec->sample_rate;
    const int channels =
        par->ch_layout.nb_channels > 0 ? par->ch_layout.nb_channels : decoder->codec->ch_layout.nb_channels;
    if (rate < kMinimumSampleRate || rate > kMaximumSampleRate)
        return fail(MediaErrorNoDecoder, QStringLiteral("sample rate %1 Hz is outside %2 to %3 Hz")
                                             .arg(rate)
                                             .arg(kMinimumSampleRate)
                                             .arg(kMaximumSampleRate));
    if (channels < 1 || channels > kMaximumChannels)
        return fail(MediaErrorNoDecoder,
                    QStringLiteral("%1 channels (at most %2 are played)").arg(channels).arg(kMaximumChannels));

    std::shared_ptr<AudioStream> stream(new AudioStream);
    stream->path_ = path;
    stream->channels_ = channels == 1 ? 1 : 2;
    stream->sampleRate_ = sampleRate;
    double seconds = 0;
    if (st->duration > 0 && st->duration != AV_NOPTS_VALUE && st->time_base.den > 0) {
        seconds = double(st->duration) * av_q2d(st->time_base);
        stream->statedIsExact_ = true;
    } else if (format->duration > 0) {
        seconds = double(format->duration) / AV_TIME_BASE;
        stream->statedIsExact_ = format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    } else if (const int bits = av_get_exact_bits_per_sample(par->codec_id); bits > 0 && format->pb) {
        const int64_t bytes = avio_size(format->pb) - avio_tell(format->pb);
        if (bytes > 0) seconds = double(bytes) * 8 / (double(bits) * channels * rate);
    }
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (seconds > kMaximumSeconds)
        return fail(MediaErrorTooLong, QStringLiteral("longer than %1 hours").arg(kMaximumSeconds / 3600));
    stream->statedFrames_ = int64_t(std::llround(seconds * sampleRate));
    // A file cut short is said when it opens, not only once playing reaches the cut. A PCM
    // file's size and an Ogg file's last page tell at once (reading a PCM file's packets tells
    // no more: its demuxer states no more than the file holds where its size is wrong); other
    // files are checked at their end by the decoding thread once the sound's start is decoded,
    // so that starting a sound never waits for it (a small file is decoded whole before it
    // opens: that tells).
    const QByteArrayList formats = QByteArray(format->iformat->name).split(',');
    const bool pcmFile =
        std::any_of(kPcmFormats.begin(), kPcmFormats.end(), [&](const char* f) { return formats.contains(f); }) &&
        av_get_exact_bits_per_sample(par->codec_id) > 0;
    const bool small = info.size() <= kSmallFileBytes;
    if (formats.contains("ogg"))
        stream->knownShort_ = oggEndsEarly(path);
    else if (pcmFile)
        stream->knownShort_ = stream->statedIsExact_ && seconds > 0 && pcmEndsEarly(format, *par, seconds);
    else
        stream->probeEnd_ = !small && stream->statedIsExact_ && seconds > 0;
    if (stream->knownShort_) stream->reportCutShort();
    stream->decoder_ = std::move(decoder);
    stream->worker_ = std::thread([s = stream.get()] { s->run(); });

    // What a tiny file holds is known at once; a file of unknown length waits for its first block.
    if (small || stream->statedFrames_ == 0) {
        std::unique_lock lock(stream->mutex_);
        stream->changed_.wait_for(lock, kSmallFileWait, [&] {
            return stream->complete_ || (!small && !stream->blocks_.empty() && stream->blocks_[0]);
        });
        if (stream->complete_ && stream->decodedFrames_ <= 0) {
            lock.unlock();
            return fail(MediaErrorDecode, QStringLiteral("holds no decodable audio"));
        }
    }
    return stream;
}

AudioStream::~AudioStream() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int64_t AudioStream::frames() const {
    std::lock_guard lock(mutex_);
    return decodedFrames_ >= 0 ? decodedFrames_ : statedFrames_;
}

bool AudioStream::isComplete() const {
    std::lock_guard lock(mutex_);
    return complete_;
}

bool AudioStream::isDamaged() const {
    std::lock_guard lock(mutex_);
    return damaged_;
}

template <class Take> int AudioStream::walk(int64_t from, int count, Take&& take) const {
    std::lock_guard lock(mutex_);
    int done = 0;
    while (done < count && from >= 0) {
        const int64_t b = from / kBlockFrames;
        if (b >= int64_t(blocks_.size()) || !blocks_[size_t(b)]) break;
        const std::vector<float>& block = *blocks_[size_t(b)];
        const int offset = int(from % kBlockFrames);
        const int n = std::min(count - done, int(block.size()) / channels_ - offset);
        if (n <= 0) break;
        take(block.data() + size_t(offset) * channels_, n, done);
        done += n;
        from += n;
    }
    return done;
}

int AudioStream::mixInto(int64_t from, int count, float gain, float* out) const {
    return walk(from, count, [&](const float* s, int n, int done) {
        float* o = out + size_t(done) * 2;
        if (gain == 0.0f) return;
        if (channels_ == 1)
            addMonoToStereo(s, gain, o, size_t(n));
        else
            addScaled(s, gain, o, size_t(n) * 2);
    });
}

int AudioStream::mixRampInto(int64_t from, int count, float gain, float step, float* out) const {
    return walk(from, count, [&](const float* s, int n, int done) {
        float* o = out + size_t(done) * 2;
        for (int k = 0; k < n; ++k, gain += step) {
            const float l = s[k * channels_] * gain;
            o[2 * k] += l;
            o[2 * k + 1] += channels_ == 1 ? l : s[k * channels_ + 1] * gain;
        }
    });
}

int AudioStream::read(int64_t from, int count, float* out) const {
    return walk(from, count, [&](const float* s, int n, int done) {
        std::copy_n(s, size_t(n) * channels_, out + size_t(done) * channels_);
    });
}

void AudioStream::setPlayhead(int64_t frame) {
    {
        std::lock_guard lock(mutex_);
        const bool sameBlock = frame / kBlockFrames == playhead_ / kBlockFrames;
        playhead_ = frame;
        // The decoder is woken only for work: once a sound is decoded, it waits through every block played.
        if (sameBlock || blockToDecode() < 0) return;
    }
    changed_.notify_all();
}

int64_t AudioStream::blockToDecode() const {
    const int64_t kept = blocksFor(int64_t(kKeptSeconds * sampleRate_));
    const int64_t ahead = blocksFor(int64_t(kAheadSeconds * sampleRate_));
    const int64_t total = complete_ ? blocksFor(decodedFrames_) : std::numeric_limits<int64_t>::max();
    auto missing = [&](int64_t b) { return b >= int64_t(blocks_.size()) || !blocks_[size_t(b)]; };
    // First what plays next, then the rest of the start.
    const int64_t head = playhead_ / kBlockFrames;
    for (int64_t b = head; b < head + ahead && b < total; ++b)
        if (missing(b)) return b;
    for (int64_t b = 0; b < kept && b < total; ++b)
        if (missing(b)) return b;
    return -1;
}

void AudioStream::waitFor(int64_t from, int64_t until, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] {
        if (stop_ || !decoding_) return true;
        // A decoded sound's blocks past its kept start are let go, and made again when wanted.
        const int64_t end = complete_ ? blocksFor(decodedFrames_) : std::numeric_limits<int64_t>::max();
        for (int64_t b = std::max<int64_t>(from, 0) / kBlockFrames; b < blocksFor(until) && b < end; ++b)
            if (b >= int64_t(blocks_.size()) || !blocks_[size_t(b)]) return false;
        return true;
    });
}

void AudioStream::run() {
    const auto ended = qScopeGuard([this] {
        {
            std::lock_guard lock(mutex_);
            decoding_ = false;
        }
        changed_.notify_all();
    });
    Decoder& d = *decoder_;
    if (!avcodec_is_open(d.codec.get())) {
        if (const int rc = avcodec_open2(d.codec.get(), d.codec->codec, nullptr); rc < 0) {
            {
                std::lock_guard lock(mutex_);
                complete_ = damaged_ = true;
                decodedFrames_ = 0;
            }
            changed_.notify_all();
            foundation::Problems::report(
                foundation::ProblemSeverity::Warning, QStringLiteral("sound ") + path_,
                QStringLiteral("the sound %1 cannot be decoded (%2)").arg(path_, avErrorText(rc)));
            return;
        }
    }
    const AVStream* st = d.format->streams[d.stream];
    const int64_t startTs = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    const int64_t kept = blocksFor(int64_t(kKeptSeconds * sampleRate_));
    const int64_t ahead = blocksFor(int64_t(kAheadSeconds * sampleRate_));
    bool corrupt = false;
    bool cutShort = false; // found at the end of decoding, said once the lock is let go

    // Output frames of the decoded frame into pending.
    auto convert = [&](const AVFrame* in) {
        if (in && !d.swr) {
            AVChannelLayout inLayout{};
            if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || in->ch_layout.nb_channels <= 0)
                av_channel_layout_default(&inLayout, std::max(1, in->ch_layout.nb_channels));
            else
                av_channel_layout_copy(&inLayout, &in->ch_layout);
            AVChannelLayout outLayout{};
            av_channel_layout_default(&outLayout, channels_);
            SwrContext* raw = nullptr;
            int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, sampleRate_, &inLayout,
                                         AVSampleFormat(in->format), in->sample_rate, 0, nullptr);
            d.swr.reset(raw);
            // A mix-down keeps each channel's level: the device output clips, as it would anyway.
            if (rc >= 0) av_opt_set_double(raw, "rematrix_maxval", 1e6, 0);
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_uninit(&outLayout);
            if (rc < 0 || swr_init(d.swr.get()) < 0) {
                d.swr.reset();
                d.damaged = true;
                return;
            }
            d.inFormat = in->format;
            d.inRate = in->sample_rate;
            d.inChannels = in->ch_layout.nb_channels;
        }
        if (!d.swr) return;
        if (in && (in->format != d.inFormat || in->sample_rate != d.inRate ||
                   in->ch_layout.nb_channels != d.inChannels || in->nb_samples <= 0 || !in->extended_data)) {
            // A stream that changes its format midway: the resampler is for the first.
            d.damaged = true;
            return;
        }
        const int inFrames = in ? in->nb_samples : 0;
        const int room = swr_get_out_samples(d.swr.get(), inFrames);
        if (room <= 0) return;
        const size_t at = d.pending.size();
        d.pending.resize(at + size_t(room) * channels_);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(d.pending.data() + at)};
        const int made = swr_convert(d.swr.get(), out, room,
                                     in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inFrames);
        d.pending.resize(at + size_t(std::max(made, 0)) * channels_);
        if (made < 0) d.damaged = true;
        limitDecoded(d.pending.data() + at, d.pending.size() - at);
    };
    auto receive = [&] {
        for (;;) {
            const int r = avcodec_receive_frame(d.codec.get(), d.frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) {
                d.damaged = true;
                return;
            }
            if (!d.positioned) {
                int64_t ts = d.frame->best_effort_timestamp;
                if (ts == AV_NOPTS_VALUE) ts = d.frame->pts;
                const double t = ts == AV_NOPTS_VALUE ? 0.0 : double(ts - startTs) * av_q2d(st->time_base);
                d.pendingStart = std::max<int64_t>(0, std::llround(t * sampleRate_));
                d.positioned = true;
            }
            convert(d.frame.get());
            av_frame_unref(d.frame.get());
        }
    };
    // Decodes one packet's worth (or the end) into pending.
    auto decodeMore = [&] {
        const int rc = av_read_frame(d.format.get(), d.packet.get());
        if (rc == AVERROR_EOF || (rc < 0 && (++d.failures > kReadFailures || rc == AVERROR(EIO)))) {
            if (rc != AVERROR_EOF) d.damaged = true;
            avcodec_send_packet(d.codec.get(), nullptr);
            receive();
            convert(nullptr);
            d.atEnd = true;
            return;
        }
        if (rc < 0) {
            d.damaged = true;
            return;
        }
        d.failures = 0;
        if (d.packet->stream_index == d.stream) {
            // A short read at the end of the file: the file was cut short.
            if (d.packet->flags & AV_PKT_FLAG_CORRUPT) corrupt = true;
            if (avcodec_send_packet(d.codec.get(), d.packet.get()) < 0) d.damaged = true;
            receive();
        }
        av_packet_unref(d.packet.get());
    };
    auto seekTo = [&](int64_t frame) {
        // Decoded from a little before, and that dropped: the first frames after a seek
        // lack what earlier ones carry over (an MP3's bit reservoir, a coder's overlap).
        const int64_t from = std::max<int64_t>(0, frame - int64_t(kSeekPreroll * sampleRate_));
        const int64_t ts = startTs + av_rescale_q(from, AVRational{1, sampleRate_}, st->time_base);
        if (av_seek_frame(d.format.get(), d.stream, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(d.format.get(), d.stream, startTs, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(d.codec.get());
        d.swr.reset();
        d.pending.clear();
        d.positioned = false;
        d.atEnd = false;
        d.failures = 0;
        return true;
    };

    for (;;) {
        int64_t want = -1;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                if (stop_) return true;
                want = blockToDecode();
                return want >= 0;
            });
            if (stop_) return;
        }
        const int64_t target = want * kBlockFrames;
        // Behind, or far ahead of, where decoding is: go there instead of decoding all between.
        const int64_t at = d.positioned ? d.pendingEnd(channels_) : -1;
        if (d.atEnd || at < 0 || target < d.pendingStart || target > at + int64_t(2 * sampleRate_)) {
            if (!seekTo(target)) {
                std::lock_guard lock(mutex_);
                complete_ = true;
                damaged_ = true;
                if (decodedFrames_ < 0) decodedFrames_ = 0;
                changed_.notify_all();
                return;
            }
        }
        while (!d.atEnd && (!d.positioned || d.pendingEnd(channels_) < target + kBlockFrames)) {
            decodeMore();
            if (stop_.load(std::memory_order_relaxed)) return;
        }
        // Line pending up with the block: drop what is before it, fill a gap after a seek with silence.
        if (d.pendingStart < target) {
            const size_t drop = std::min(d.pending.size(), size_t(target - d.pendingStart) * channels_);
            d.pending.erase(d.pending.begin(), d.pending.begin() + long(drop));
            d.pendingStart = target;
        } else if (d.pendingStart > target) {
            d.pending.insert(d.pending.begin(), size_t(d.pendingStart - target) * channels_, 0.0f);
            d.pendingStart = target;
        }
        std::vector<std::shared_ptr<const std::vector<float>>> made;
        const size_t blockSamples = size_t(kBlockFrames) * channels_;
        size_t used = 0;
        while (d.pending.size() - used >= blockSamples || (d.atEnd && used < d.pending.size())) {
            const size_t n = std::min(blockSamples, d.pending.size() - used);
            made.push_back(std::make_shared<const std::vector<float>>(d.pending.begin() + long(used),
                                                                      d.pending.begin() + long(used + n)));
            used += n;
        }
        d.pending.erase(d.pending.begin(), d.pending.begin() + long(used));
        const int64_t first = d.pendingStart / kBlockFrames;
        d.pendingStart += int64_t(used) / channels_;
        {
            std::lock_guard lock(mutex_);
            const int64_t end = first + int64_t(made.size());
            if (int64_t(blocks_.size()) < end) blocks_.resize(size_t(end));
            for (size_t i = 0; i < made.size(); ++i) blocks_[size_t(first) + i] = std::move(made[i]);
            // Past the kept start only the blocks about the playhead stay.
            const int64_t head = playhead_ / kBlockFrames;
            for (int64_t b = kept; b < int64_t(blocks_.size()); ++b)
                if (b < head - 1 || b > head + ahead) blocks_[size_t(b)].reset();
            if (d.atEnd && !complete_) {
                complete_ = true;
                decodedFrames_ = d.pendingStart;
                const double shortfall = double(statedFrames_ - decodedFrames_) / sampleRate_;
                const bool endsEarly =
                    statedIsExact_ && shortfall > shortfallAllowed(double(statedFrames_) / sampleRate_);
                damaged_ = d.damaged || corrupt || endsEarly || knownShort_;
                cutShort = damaged_ && !knownShort_;
            } else if (d.atEnd && d.pendingStart > decodedFrames_) {
                decodedFrames_ = d.pendingStart;
            }
            if (d.atEnd && d.damaged) damaged_ = true;
            // The end came before the block (a seek that landed short): the sound ends there.
            if (complete_ && (want >= int64_t(blocks_.size()) || !blocks_[size_t(want)]))
                decodedFrames_ = std::min(decodedFrames_, target);
        }
        changed_.notify_all();
        if (std::exchange(cutShort, false)) reportCutShort();
        // After the sound's first block, so that it starts without waiting for this.
        if (std::exchange(probeEnd_, false) && !isComplete()) probeEnd();
    }
}

void AudioStream::probeEnd() {
    AVFormatContext* format = decoder_->format.get();
    const QByteArrayList formats = QByteArray(format->iformat->name).split(',');
    const double stated = double(statedFrames_) / sampleRate_;
    // What the container states answers without reading the file again, where it can.
    std::optional<bool> cut = formats.contains("mp4") ? indexEndsEarly(format, decoder_->stream, stated) : std::nullopt;
    if (!cut && formats.contains("mp3") && mp3HoldsStatedBytes(path_)) cut = false;
    if (!cut) {
        const AVIOInterruptCB interrupt{
            [](void* self) { return int(static_cast<const AudioStream*>(self)->stop_.load()); }, this};
        cut = packetsEndEarly(path_, decoder_->stream, stated, interrupt);
    }
    if (!*cut) return;
    {
        std::lock_guard lock(mutex_);
        knownShort_ = true;
    }
    reportCutShort();
}

void AudioStream::reportCutShort() const {
    foundation::Problems::report(
        foundation::ProblemSeverity::Warning, QStringLiteral("sound ") + path_,
        QStringLiteral("the sound %1 ends early (cut short or damaged); it plays as far as it can be read").arg(path_));
}

} // namespace media::detail
