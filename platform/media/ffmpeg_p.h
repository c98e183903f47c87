#pragma once

// Owning wrappers and the one safe way to open a media file with libavformat.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <platform/foundation/error.h>

#include <QString>

#include <memory>

namespace media::detail {

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

inline const QString MediaErrorDomain = QStringLiteral("media");

enum MediaErrorCode : qint64 {
    MediaErrorCannotOpen = 1,
    MediaErrorNoStream = 2,
    MediaErrorNoDecoder = 3,
    MediaErrorDecode = 4,
    MediaErrorTooLong = 5,
};

QString avErrorText(int code);
foundation::Error mediaError(qint64 code, const QString& path, const QString& what);

// Opens a local file with only the file protocol and the container formats we
// play, so a path cannot reach the network or pull other files in (playlists,
// concatenation). Fills error and answers null when the file cannot be read.
// Without streamInfo only the container's header is read. An interrupt, when given,
// ends a long read early (it fails as a read error).
FormatPtr openInput(const QString& path, foundation::Error* error, bool streamInfo = true,
                    const AVIOInterruptCB* interrupt = nullptr);

// The best stream of the type and an opened decoder for it; null with error otherwise.
// Without open the decoder is set up for the stream but left for avcodec_open2().
CodecPtr openDecoder(AVFormatContext* format, AVMediaType type, int* streamIndex, const QString& path,
                     foundation::Error* error, int threads = 1, bool open = true);

} // namespace media::detail
