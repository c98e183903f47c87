#pragma once

// Rewrites a sound file as uncompressed CAF: 44.1 kHz, stereo, 16-bit little-endian
// signed integers, interleaved, with a stereo channel layout.

#include <platform/foundation/error.h>

#include <QString>

#include <memory>

namespace media {

struct AudioSourceCheck {
    bool readable = false; // the file opens and holds a decodable audio stream
    foundation::Error error;
};

// Whether the file can be converted at all; cheap (opens the container and the decoder only).
AudioSourceCheck checkAudioSource(const QString& path);

// A source opened and checked once, to be converted later on any one thread.
struct OpenedAudio;
std::shared_ptr<OpenedAudio> openAudioSource(const QString& path, foundation::Error* error);
// Converts an opened source once; it cannot be converted again.
bool convertOpenedAudioToCaf(OpenedAudio& source, const QString& destination, foundation::Error* error);

// Decodes the whole of source and writes destination. The file at destination is
// replaced only when the conversion succeeds: it is written beside it under another
// name and renamed, so a failed conversion leaves an earlier output as it was.
// A read error part of the way through ends the sound there, as its end would.
bool convertAudioFileToCaf(const QString& source, const QString& destination, foundation::Error* error);

} // namespace media
