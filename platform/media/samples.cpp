#include <platform/media/samples_p.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media::detail {

// Written without branches on the sample so that each loop becomes vector code; the
// compiler makes no min and max instructions of the clamps (their NaN rules differ),
// so those are spelt out where the processor has them.

void limitDecoded(float* __restrict samples, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), largest = _mm_set1_ps(FLT_MAX);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    for (; i + 4 <= count; i += 4) {
        const __m128 x = _mm_loadu_ps(samples + i);
        const __m128 finite = _mm_cmple_ps(_mm_and_ps(x, magnitude), largest);
        _mm_storeu_ps(samples + i, _mm_and_ps(_mm_min_ps(_mm_max_ps(x, low), high), finite));
    }
#endif
    for (; i < count; ++i) {
        const float x = samples[i];
        // False for NaN and both infinities.
        samples[i] = std::fabs(x) <= FLT_MAX ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    }
}

void clampToFullScale(float* __restrict samples, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f);
    // In this operand order a NaN stays NaN, as std::clamp leaves it.
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(samples + i, _mm_min_ps(high, _mm_max_ps(low, _mm_loadu_ps(samples + i))));
#endif
    for (; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

void addScaled(const float* __restrict in, float gain, float* __restrict out, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] += in[i] * gain;
}

void addMonoToStereo(const float* __restrict in, float gain, float* __restrict out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const float s = in[i] * gain;
        out[2 * i] += s;
        out[2 * i + 1] += s;
    }
}

} // namespace media::detail
