/*
 * Decodes a whole sound file into one growing vector of interleaved 16-bit samples. Packets go to
 * the decoder, receive() collects its frames, and convert() resamples them onto the end of the
 * vector. Errors along the way set the damaged flag and decoding goes on where it can, so a partly
 * readable file still gives a result. Null is returned when the file cannot be opened or set up,
 * runs past the length limit or yields no sound.
 */
#include <platform/media/audiodecode_p.h>
#include <platform/media/ffmpeg_p.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace media::detail {

namespace {

struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

} // namespace

std::shared_ptr<const Pcm> decodeAudioFile(const QString& path, int sampleRate, foundation::Error* error) {
    FormatPtr format = openInput(path, error);
    if (!format) return nullptr;
    int stream = -1;
    CodecPtr codec = openDecoder(format.get(), AVMEDIA_TYPE_AUDIO, &stream, path, error);
    if (!codec) return nullptr;

    AVChannelLayout inLayout{}; // copy() frees what the target held first
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, std::max(1, codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &codec->ch_layout);
    auto pcm = std::make_shared<Pcm>();
    // A 5.1 source with 6 channels gives 2 here, and the resampler does the mixing.
    pcm->channels = inLayout.nb_channels == 1 ? 1 : 2;
    pcm->sampleRate = sampleRate;
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, pcm->channels);

    const int inFormat = codec->sample_fmt;
    const int inRate = codec->sample_rate;
    const int inChannels = inLayout.nb_channels;
    SwrContext* rawSwr = nullptr;
    int rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &inLayout, codec->sample_fmt,
                                 codec->sample_rate, 0, nullptr);
    std::unique_ptr<SwrContext, SwrFree> swr(rawSwr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // rc is tested first, so swr_init() is not reached when the context could not be made.
    if (rc < 0 || codec->sample_rate <= 0 || swr_init(swr.get()) < 0) {
        if (error) *error = mediaError(MediaErrorNoDecoder, path, QStringLiteral("unsupported audio format"));
        return nullptr;
    }

    // At 48000 Hz the limit of 1200 seconds is 57,600,000 frames.
    const int64_t maximumFrames = int64_t(kMaximumDecodedSeconds * sampleRate);
    const AVStream* st = format->streams[stream];
    // The container's stated length may be missing or wrong, so it serves just to reserve memory.
    // Ten seconds at 48000 Hz in stereo reserve (480000 + 4096) * 2 = 968,192 samples; the extra
    // 4096 frames leave space for convert() to overshoot. A length at or beyond the limit reserves
    // nothing.
    if (st->duration > 0 && st->time_base.den > 0) {
        const double seconds = st->duration * av_q2d(st->time_base);
        if (seconds > 0 && seconds < kMaximumDecodedSeconds)
            pcm->samples.reserve(size_t((seconds * sampleRate + 4096) * pcm->channels));
    }

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    bool tooLong = false;
    // Grows the vector by the most the resampler could return, then cuts it to what came. With
    // 2000 samples held, stereo, room for 1100 and 1024 made, the size goes to 4200 and back to
    // 4048. A null frame flushes the resampler.
    auto convert = [&](const AVFrame* in) {
        const int inFrames = in ? in->nb_samples : 0;
        const int room = swr_get_out_samples(swr.get(), inFrames);
        if (room <= 0) return;
        const size_t start = pcm->samples.size();
        pcm->samples.resize(start + size_t(room) * pcm->channels);
        // Taken after the resize, which may move the samples. Interleaved output has a single
        // plane, hence one pointer.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm->samples.data() + start)};
        const int made =
            swr_convert(swr.get(), out, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inFrames);
        pcm->samples.resize(start + size_t(std::max(made, 0)) * pcm->channels);
        if (made < 0) pcm->damaged = true;
        // Tested after appending, so the vector can pass the limit by the output of one call
        // before decoding stops.
        if (int64_t(pcm->samples.size() / pcm->channels) > maximumFrames) tooLong = true;
    };
    auto receive = [&] {
        while (!tooLong) {
            int r = avcodec_receive_frame(codec.get(), frame.get());
            // Neither is an error: the decoder wants another packet, or has been fully drained.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) {
                pcm->damaged = true;
                return;
            }
            if (frame->format != inFormat || frame->sample_rate != inRate ||
                frame->ch_layout.nb_channels != inChannels || frame->nb_samples <= 0 || !frame->extended_data) {
                // A stream that changes its format midway (the decoder then changes its
                // own settings too, so compare with those the resampler was made for).
                pcm->damaged = true;
                av_frame_unref(frame.get());
                continue;
            }
            convert(frame.get());
            av_frame_unref(frame.get());
        }
    };

    int failures = 0;
    while (!tooLong) {
        rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            // Read errors past a damaged spot: give up after a few in a row.
            pcm->damaged = true;
            // The ninth failure in a row ends the reading, an I/O error does so at once. What was
            // decoded up to there is kept.
            if (++failures > 8 || rc == AVERROR(EIO)) break;
            continue;
        }
        failures = 0;
        if (packet->stream_index == stream) {
            // Frames are collected even after a rejected packet, since earlier ones may still be
            // waiting in the decoder.
            if (avcodec_send_packet(codec.get(), packet.get()) < 0) pcm->damaged = true;
            receive();
        }
        av_packet_unref(packet.get());
    }
    // The decoder is emptied before the resampler, because its last frames still have to pass
    // through it.
    if (!tooLong) {
        avcodec_send_packet(codec.get(), nullptr);
        receive();
        convert(nullptr);
    }
    // Tested after the flush, which can itself cross the limit. The sound is then given up whole,
    // not cut short.
    if (tooLong) {
        if (error)
            *error = mediaError(MediaErrorTooLong, path,
                                QStringLiteral("longer than %1 minutes").arg(kMaximumDecodedSeconds / 60));
        return nullptr;
    }
    pcm->frames = int64_t(pcm->samples.size() / pcm->channels);
    if (pcm->frames == 0) {
        if (error) *error = mediaError(MediaErrorDecode, path, QStringLiteral("holds no decodable audio"));
        return nullptr;
    }
    // Unused capacity is given back only above an eighth of the size, because shrinking may copy
    // the samples: 1,000,000 samples may keep a capacity of 1,125,000.
    if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
    return pcm;
}

} // namespace media::detail
