#pragma once

// What the mixer and a player share: the sound, the play position and the
// settings the mix reads. Guarded by the output's mutex.

#include <platform/media/audiostream_p.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace media::detail {

// A change of volume reaches its new gain over this time, one step per sample, so
// fades stepped once a video frame glide instead of clicking at every step.
constexpr double kGainRampSeconds = 1.0 / 30.0;
// A voice that stops or pauses fades out over this time instead of being cut.
constexpr double kStopFadeSeconds = 0.006;

struct Voice {
    std::shared_ptr<AudioStream> stream;
    int64_t position = 0; // next frame to play
    float volume = 1.0f;  // the gain asked for
    float gain = 1.0f;    // the gain of the next frame, moving toward volume
    float rampStep = 0;   // change of gain per frame while ramping
    int rampLeft = 0;     // frames until gain is volume
    // The fading copy of a stopped voice: it leaves the mix when its ramp ends.
    bool endsWhenSilent = false;
    int loopsLeft = 0; // negative: for ever
    bool playing = false;
    // Called on the mixing thread, output lock held, when the sound has played out.
    std::function<void()> onFinish;

    int framesFor(double seconds) const { return std::max(1, int(seconds * (stream ? stream->sampleRate() : 44100))); }
    // Moves the gain to target over frames (at once when frames is 0 or less).
    void rampTo(float target, int frames) {
        volume = target;
        if (frames <= 0 || gain == target) {
            gain = target;
            rampLeft = 0;
            return;
        }
        rampStep = (target - gain) / float(frames);
        rampLeft = frames;
    }
};

} // namespace media::detail
