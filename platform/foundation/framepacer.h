#pragma once

// Frames no faster than a display shows them, on a steady beat: a frame asked for before
// its turn waits, a timer that fires late does not lower the rate, and after a rest (or a
// slow frame) the beat starts again from then. Paced on a clock of its own (the system's
// by default), whatever asks for the frames.

#include <platform/foundation/clock.h>

#include <limits>
#include <memory>

namespace foundation {

class FramePacer {
public:
    FramePacer();
    // Null: the system's clock. The beat starts again.
    void setClock(std::shared_ptr<Clock> clock);
    // Seconds until the next frame may start; 0 when it may start now.
    double wait() const;
    // Starts a frame at no more than rate frames a second; false when it is not its turn.
    bool start(double rate);
    // The pacing clock's time before which no frame starts.
    double nextFrameAt() const { return next_; }
    // A display's refresh rate as frames a second: 60 where it tells none (or nonsense).
    static double rateOf(double refreshRate) { return refreshRate >= 1 && refreshRate <= 1000 ? refreshRate : 60.0; }

private:
    std::shared_ptr<Clock> clock_;
    double next_ = -std::numeric_limits<double>::infinity();
};

} // namespace foundation
