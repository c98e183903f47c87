/*
 * Turns a sound file into PCM in a CAF container by running it through a demuxer, decoder,
 * resampler, encoder and muxer in one pass. openSource() prepares the first two stages, and
 * convertOpenedAudioToCaf() builds the rest and pumps the data: packets go to the decoder,
 * receive() collects frames, pushFrame() resamples them and drainEncoder() writes the result.
 * These steps share written, the count of output frames, and writeFailed, which stops the pump. At
 * the end the stages must be flushed in the order the data flows, before the trailer is written
 * and the partial file is renamed.
 */
#include <platform/media/audioconvert.h>
#include <platform/media/ffmpeg_p.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace media {

using namespace detail;

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// Five hours of sound: a bound on the output, far past any story's music.
constexpr int64_t kMaximumOutputFrames = int64_t(5) * 3600 * kOutputRate;

// swr_free() wants the address of a pointer; here it gets that of the parameter, the deleter's own
// copy.
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (!c) return;
        // avformat_free_context() does not close the file behind pb, so this is done first, while
        // the context still holds it.
        if (c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

} // namespace

struct OpenedAudio {
    QString path;
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
};

namespace {

using Source = OpenedAudio;

// On failure the returned source is empty, so callers need to test just the codec.
Source openSource(const QString& path, foundation::Error* error) {
    Source source;
    source.path = path;
    source.format = openInput(path, error);
    if (!source.format) return {};
    source.codec = openDecoder(source.format.get(), AVMEDIA_TYPE_AUDIO, &source.stream, path, error);
    if (!source.codec || source.codec->sample_rate <= 0) {
        // Without a codec, the error is left as openDecoder() reported it. The rate is checked
        // here because the resampler cannot be set up without one.
        if (source.codec && error)
            *error = mediaError(MediaErrorNoDecoder, path, QStringLiteral("states no sample rate"));
        return {};
    }
    return source;
}

} // namespace

AudioSourceCheck checkAudioSource(const QString& path) {
    AudioSourceCheck check;
    // The opened source is a temporary and is closed again at the end of this statement.
    check.readable = bool(openSource(path, &check.error).codec);
    return check;
}

std::shared_ptr<OpenedAudio> openAudioSource(const QString& path, foundation::Error* error) {
    auto source = std::make_shared<OpenedAudio>(openSource(path, error));
    return source->codec ? source : nullptr;
}

bool convertAudioFileToCaf(const QString& sourcePath, const QString& destination, foundation::Error* error) {
    Source source = openSource(sourcePath, error);
    return source.codec && convertOpenedAudioToCaf(source, destination, error);
}

// Uses the source up: once past the first check, even a failure before any packet is read, such as
// a folder that cannot be made, leaves it closed. A new attempt has to open the file again.
bool convertOpenedAudioToCaf(OpenedAudio& source, const QString& destination, foundation::Error* error) {
    // A missing codec is the mark that the Close guard below leaves behind.
    if (!source.codec) {
        if (error) *error = mediaError(MediaErrorCannotOpen, source.path, QStringLiteral("already converted"));
        return false;
    }
    const QString sourcePath = source.path;
    // Read to its end: closed on every way out, so it is not converted twice.
    struct Close {
        OpenedAudio& source;
        ~Close() {
            // The decoder goes before the container it was opened from.
            source.codec.reset();
            source.format.reset();
        }
    } close{source};
    AVCodecContext* decoder = source.codec.get();
    // Errors reported through here name the destination; the one for a source without sound is
    // built separately, to name the source.
    auto fail = [&](qint64 code, const QString& what) {
        if (error) *error = mediaError(code, destination, what);
        return false;
    };

    // A source may give a channel count without saying which speakers are meant. It then gets the
    // default layout for that count, so 2 becomes stereo, and a count of 0 is taken as mono.
    AVChannelLayout inLayout{};
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoder->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, std::max(1, decoder->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &decoder->ch_layout);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* rawSwr = nullptr;
    int rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, kOutputRate, &inLayout, decoder->sample_fmt,
                                 decoder->sample_rate, 0, nullptr);
    std::unique_ptr<SwrContext, SwrFree> swr(rawSwr);
    // Kept because the layout is released on the next line, while the matrix choice and the frame
    // check in receive() still need the count.
    const int inChannels = inLayout.nb_channels;
    av_channel_layout_uninit(&inLayout);
    // The resampler scales a downmix so that its loudest row sums to one, which makes
    // a 5.1 source several decibels quieter than its stereo mix; keep each channel's
    // level and let the conversion to 16 bits clip instead.
    if (rc >= 0) av_opt_set_double(swr.get(), "rematrix_maxval", 1000.0, 0);
    // A mono sound plays at its full level on both sides, not as a centre channel 3 dB down.
    const double monoToStereo[2] = {1.0, 1.0};
    // The matrix has one row per output and one column per input, hence a stride of 1: the first
    // entry feeds the left side, the second the right. It must be set before swr_init(), which
    // fixes the mixing.
    if (rc >= 0 && inChannels == 1) swr_set_matrix(swr.get(), monoToStereo, 1);
    if (rc < 0 || swr_init(swr.get()) < 0) return fail(MediaErrorNoDecoder, QStringLiteral("unsupported audio format"));

    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(MediaErrorCannotOpen, QStringLiteral("its folder cannot be made"));
    // Placed in the target's own folder because rename() cannot move a file across file systems.
    // For a.caf the name is a.caf.partial.
    const QString partial = target.absoluteFilePath() + QStringLiteral(".partial");
    QFile::remove(partial);

    AVFormatContext* rawOutput = nullptr;
    const QByteArray partialName = QFile::encodeName(partial);
    // The format is named outright, since it cannot be guessed from a name that ends in .partial.
    if (avformat_alloc_output_context2(&rawOutput, nullptr, "caf", partialName.constData()) < 0 || !rawOutput)
        return fail(MediaErrorCannotOpen, QStringLiteral("no CAF writer"));
    std::unique_ptr<AVFormatContext, OutputCloser> output(rawOutput);
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    CodecPtr encoder(pcm ? avcodec_alloc_context3(pcm) : nullptr);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!encoder || !stream) return fail(MediaErrorNoDecoder, QStringLiteral("no PCM encoder"));
    encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    encoder->sample_rate = kOutputRate;
    // One tick is one output frame, so the running frame count serves directly as the timestamp.
    encoder->time_base = AVRational{1, kOutputRate};
    av_channel_layout_copy(&encoder->ch_layout, &outLayout);
    if (avcodec_open2(encoder.get(), pcm, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return fail(MediaErrorNoDecoder, QStringLiteral("the PCM encoder does not open"));
    stream->time_base = encoder->time_base;
    if (avio_open(&output->pb, partialName.constData(), AVIO_FLAG_WRITE) < 0)
        return fail(MediaErrorCannotOpen, QStringLiteral("cannot be written"));
    if (avformat_write_header(output.get(), nullptr) < 0) {
        QFile::remove(partial);
        return fail(MediaErrorCannotOpen, QStringLiteral("the CAF header cannot be written"));
    }

    PacketPtr packet(av_packet_alloc());
    PacketPtr encoded(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr converted(av_frame_alloc());
    int64_t written = 0;
    bool writeFailed = false;
    // Takes packets until the encoder has none ready. The write call takes over the packet's data,
    // so encoded can be reused without an unref here.
    auto drainEncoder = [&] {
        while (avcodec_receive_packet(encoder.get(), encoded.get()) == 0) {
            encoded->stream_index = stream->index;
            // The muxer may have replaced the stream's time base when it wrote the header, so the
            // two need not be equal.
            av_packet_rescale_ts(encoded.get(), encoder->time_base, stream->time_base);
            if (av_interleaved_write_frame(output.get(), encoded.get()) < 0) writeFailed = true;
        }
    };
    // Resamples one frame and passes it on; a null frame brings out what the resampler still holds
    // back.
    auto pushFrame = [&](const AVFrame* in) {
        const int inFrames = in ? in->nb_samples : 0;
        // An upper bound that includes samples held from earlier calls. A 1024-sample frame at
        // 22050 Hz gives about 2048 frames at 44100 Hz.
        const int room = swr_get_out_samples(swr.get(), inFrames);
        if (room <= 0) return;
        // The encoder may still hold a reference to the previous buffer, so a new one is
        // allocated. The unref also clears the fields, which is why they are set again.
        av_frame_unref(converted.get());
        converted->format = AV_SAMPLE_FMT_S16;
        converted->sample_rate = kOutputRate;
        av_channel_layout_copy(&converted->ch_layout, &outLayout);
        converted->nb_samples = room;
        if (av_frame_get_buffer(converted.get(), 0) < 0) {
            writeFailed = true;
            return;
        }
        const int made = swr_convert(swr.get(), converted->data, room,
                                     in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inFrames);
        if (made <= 0) return;
        // Cut from the room reserved to what was really made, or the unused tail would be encoded
        // too.
        converted->nb_samples = made;
        // If the first frame yields 2048, it is stamped 0 and the next one 2048.
        converted->pts = written;
        written += made;
        if (avcodec_send_frame(encoder.get(), converted.get()) < 0) writeFailed = true;
        drainEncoder();
    };
    auto receive = [&] {
        while (!writeFailed && written < kMaximumOutputFrames) {
            const int r = avcodec_receive_frame(decoder, frame.get());
            if (r < 0) return; // EAGAIN, end, or an error, which ends the sound as its end would
            // The resampler was set up for one sample format and channel count. A frame that
            // differs is skipped, as its planes would be misread.
            if (frame->format == decoder->sample_fmt && frame->ch_layout.nb_channels == inChannels &&
                frame->nb_samples > 0 && frame->extended_data)
                pushFrame(frame.get());
            av_frame_unref(frame.get());
        }
    };

    int failures = 0;
    // The cap is 793,800,000 frames. Reaching it ends the reading but is no failure: what was
    // written is finished and kept.
    while (!writeFailed && written < kMaximumOutputFrames) {
        rc = av_read_frame(source.format.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            // Nine failed reads in a row end the sound, an I/O error at once; a good read resets
            // the count.
            if (++failures > 8 || rc == AVERROR(EIO)) break;
            continue;
        }
        failures = 0;
        if (packet->stream_index == source.stream) {
            // The result is not checked: a packet the decoder rejects adds no sound, and the next
            // one is tried.
            avcodec_send_packet(decoder, packet.get());
            receive();
        }
        av_packet_unref(packet.get());
    }
    // A null packet makes the decoder give up its delayed frames. The resampler and then the
    // encoder follow, each after its last input has arrived.
    avcodec_send_packet(decoder, nullptr);
    receive();
    pushFrame(nullptr);
    avcodec_send_frame(encoder.get(), nullptr);
    drainEncoder();
    const bool trailer = av_write_trailer(output.get()) >= 0;
    // Closes the file, so its buffered data is written out before the rename.
    output.reset();
    if (writeFailed || !trailer) {
        QFile::remove(partial);
        return fail(MediaErrorCannotOpen, QStringLiteral("the converted sound cannot be written"));
    }
    if (written == 0) {
        QFile::remove(partial);
        if (error) *error = mediaError(MediaErrorDecode, sourcePath, QStringLiteral("holds no decodable audio"));
        return false;
    }
    // rename() replaces atomically; QFile::rename refuses an existing target.
    if (std::rename(partialName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(partial);
        return fail(MediaErrorCannotOpen, QStringLiteral("cannot be replaced"));
    }
    return true;
}

} // namespace media
