#include <platform/foundation/framepacer.h>

#include <algorithm>

namespace foundation {

FramePacer::FramePacer() : clock_(std::make_shared<SystemClock>()) {}

void FramePacer::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
    next_ = -std::numeric_limits<double>::infinity();
}

double FramePacer::wait() const { return std::max(0.0, next_ - clock_->now()); }

bool FramePacer::start(double rate) {
    const double now = clock_->now();
    if (now < next_) return false;
    const double interval = 1.0 / rate;
    next_ = now < next_ + interval ? next_ + interval : now + interval;
    return true;
}

} // namespace foundation
