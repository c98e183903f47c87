/*
 * Turns a path into an open FFmpeg demuxer and, from that, a decoder context for its best audio or
 * video stream. A caller runs openInput first and hands the resulting context to openDecoder,
 * which reads the stream's parameters from it. Both report failure by returning an empty pointer
 * and, if the caller passed an error, filling it with a message built here.
 */
#include <platform/media/ffmpeg_p.h>

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace media::detail {

QString avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The message shows just the file name, while the full path travels as an attribute: "/a/b.wav"
// gives "b.wav: no such file". Both arguments go into one arg() call, so a "%2" inside a file name
// stays as it is.
foundation::Error mediaError(qint64 code, const QString& path, const QString& what) {
    return foundation::Error(MediaErrorDomain, code, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what),
                             {{QStringLiteral("path"), path}});
}

FormatPtr openInput(const QString& path, foundation::Error* error, bool streamInfo, const AVIOInterruptCB* interrupt) {
    auto fail = [&](const QString& what) {
        if (error) *error = mediaError(MediaErrorCannotOpen, path, what);
        return FormatPtr();
    };
    QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return fail(QStringLiteral("no such file"));
    if (!info.isReadable()) return fail(QStringLiteral("not readable"));

    // Process-wide, so set once (opens run on several decoding threads). Nothing is
    // logged; a demuxer's trace lines would still reach the default callback, which costs
    // a long file's opening a good part of its time.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        av_log_set_level(AV_LOG_QUIET);
        av_log_set_callback([](void*, int, const char*, va_list) {});
    });
    AVDictionary* options = nullptr;
    // Also holds for whatever a demuxer opens itself, as when a file refers to another.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist",
                "wav,w64,aiff,caf,mp3,aac,flac,ogg,mov,mp4,m4a,3gp,matroska,webm,avi,mpeg,mpegts,h264,hevc", 0);
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) return fail(QStringLiteral("out of memory"));
    // The callback struct is copied, but its opaque pointer must stay valid as long as the context
    // is in use.
    if (interrupt) raw->interrupt_callback = *interrupt;
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    // On failure FFmpeg frees the context and nulls raw, so FormatPtr takes ownership only after
    // success. The dictionary comes back holding the unused options and is freed on either
    // outcome.
    int rc = avformat_open_input(&raw, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return fail(QStringLiteral("not a media file we can read (%1)").arg(avErrorText(rc)));
    FormatPtr format(raw);
    // Without the probing below, which reads packets, opening is quicker but stream details absent
    // from the header stay unset.
    if (!streamInfo) return format;
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) return fail(QStringLiteral("unreadable stream information (%1)").arg(avErrorText(rc)));
    return format;
}

CodecPtr openDecoder(AVFormatContext* format, AVMediaType type, int* streamIndex, const QString& path,
                     foundation::Error* error, int threads, bool open) {
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    const QString kind = type == AVMEDIA_TYPE_AUDIO ? QStringLiteral("audio") : QStringLiteral("video");
    if (index < 0) {
        if (error) *error = mediaError(MediaErrorNoStream, path, QStringLiteral("holds no %1").arg(kind));
        return {};
    }
    if (!codec) {
        if (error) *error = mediaError(MediaErrorNoDecoder, path, QStringLiteral("no decoder for its %1").arg(kind));
        return {};
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), format->streams[index]->codecpar) < 0) {
        if (error) *error = mediaError(MediaErrorNoDecoder, path, QStringLiteral("bad %1 parameters").arg(kind));
        return {};
    }
    // Must be set before avcodec_open2, which creates the threads.
    context->thread_count = threads;
    context->pkt_timebase = format->streams[index]->time_base;
    // The context is configured but not opened; the caller has to call avcodec_open2 before
    // decoding.
    if (!open) {
        if (streamIndex) *streamIndex = index;
        return context;
    }
    int rc = avcodec_open2(context.get(), codec, nullptr);
    if (rc < 0) {
        if (error)
            *error = mediaError(MediaErrorNoDecoder, path,
                                QStringLiteral("cannot decode its %1 (%2)").arg(kind, avErrorText(rc)));
        return {};
    }
    // Written only on success, so a failed call leaves the caller's index untouched.
    if (streamIndex) *streamIndex = index;
    return context;
}

} // namespace media::detail
