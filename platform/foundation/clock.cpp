#include "foundation/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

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

struct ClockSlot {
    std::mutex mutex;
    // Every clock ever installed stays alive, so a reference handed out by clock()
    // never dangles even when a test swaps the clock while something still holds it.
    std::vector<std::shared_ptr<Clock>> installed;
    std::atomic<Clock*> current{nullptr};

    ClockSlot() {
        installed.push_back(std::make_shared<SystemClock>());
        current.store(installed.back().get());
    }
};

ClockSlot& slot() {
    static ClockSlot* s = new ClockSlot; // never destroyed: read during static teardown
    return *s;
}

} // namespace

Clock& clock() { return *slot().current.load(std::memory_order_acquire); }

void setClock(std::shared_ptr<Clock> c) {
    if (!c) c = std::make_shared<SystemClock>();
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.installed.push_back(c);
    s.current.store(c.get(), std::memory_order_release);
}

std::shared_ptr<ManualClock> useManualClock(double start) {
    auto manual = std::make_shared<ManualClock>(start);
    setClock(manual);
    return manual;
}

} // namespace foundation
