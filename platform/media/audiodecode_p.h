#pragma once

// Whole-file audio decoding into 16-bit samples at the mixing rate.

#include <platform/foundation/error.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media::detail {

struct Pcm {
    int channels = 0;   // 1 or 2: mono stays mono, more channels are mixed down to stereo
    int sampleRate = 0; // frames per second
    int64_t frames = 0;
    std::vector<int16_t> samples; // interleaved; 16 bits hold what we play and halve the memory of float
    bool damaged = false;         // decoding met errors part of the way through
};

// The longest sound we hold in memory.
constexpr double kMaximumDecodedSeconds = 20 * 60;

// Decodes and resamples the file's best audio stream; null with error when it holds no readable audio.
std::shared_ptr<const Pcm> decodeAudioFile(const QString& path, int sampleRate, foundation::Error* error);

} // namespace media::detail
