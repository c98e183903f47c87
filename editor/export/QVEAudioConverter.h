#pragma once

// Rewrites one audio file of the project as the CAF file the exported app plays:
// 44.1 kHz stereo, 16-bit little-endian, interleaved.

#include <QUrl>

#include <functional>

class QVEAudioConverter {
public:
    using Completion = std::function<void(const QUrl& output)>;

    // Returns at once. The completion runs exactly once: with directory/name.caf on
    // success, with an empty URL on any failure. A source that cannot be opened fails
    // on the calling thread before this returns; otherwise the conversion runs on its
    // own serial queue "mediaInputQueue" and the completion runs there, so callers
    // must not assume the main thread. A failed conversion leaves an earlier output of
    // that name as it was.
    static void convertWavAtURL(const QUrl& source, const QString& name, const QUrl& directory, Completion completion);
};
