#pragma once

// What the mixer and a player share: the sound, the play position and the
// settings the mix reads. Guarded by the output's mutex.

#include <platform/media/audiostream_p.h>

#include <functional>
#include <memory>

namespace media::detail {

struct Voice {
    std::shared_ptr<AudioStream> stream;
    int64_t position = 0; // next frame to play
    float volume = 1.0f;
    int loopsLeft = 0; // negative: for ever
    bool playing = false;
    // Called on the mixing thread, output lock held, when the sound has played out.
    std::function<void()> onFinish;
};

} // namespace media::detail
