#include <platform/foundation/clock.h>
#include <platform/foundation/replaceable_p.h>

#include <atomic>
#include <chrono>

namespace foundation {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct ManualClock::State {
    std::atomic<double> now{0.0};
};

ManualClock::ManualClock(double start) : state_(std::make_shared<State>()) { state_->now.store(start); }

double ManualClock::now() const { return state_->now.load(); }

void ManualClock::set(double seconds) { state_->now.store(seconds); }

void ManualClock::advance(double seconds) {
    double current = state_->now.load();
    while (!state_->now.compare_exchange_weak(current, current + seconds)) {
    }
}

namespace {

detail::Replaceable<Clock>& slot() {
    // Never destroyed: read during static teardown.
    static auto* s = new detail::Replaceable<Clock>(std::make_shared<SystemClock>());
    return *s;
}

} // namespace

Clock& clock() { return slot().get(); }

void setClock(std::shared_ptr<Clock> c) { slot().set(c ? std::move(c) : std::make_shared<SystemClock>()); }

std::shared_ptr<ManualClock> useManualClock(double start) {
    auto manual = std::make_shared<ManualClock>(start);
    setClock(manual);
    return manual;
}

} // namespace foundation
