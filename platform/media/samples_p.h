#pragma once

// The per-sample loops of decoding and mixing, compiled to vector code (see
// CMakeLists.txt): they run over every sample of every sound that plays.

#include <cstddef>

namespace media::detail {

// Full scale at most, as 16-bit samples hold; what is not a number (damaged data
// decodes to anything) becomes silence.
void limitDecoded(float* samples, size_t count);
// Clamps to full scale, as a device limits what it plays.
void clampToFullScale(float* samples, size_t count);
// out[i] += in[i] * gain for count samples.
void addScaled(const float* in, float gain, float* out, size_t count);
// One mono channel into both channels of interleaved stereo, frames frames.
void addMonoToStereo(const float* in, float gain, float* out, size_t frames);

} // namespace media::detail
