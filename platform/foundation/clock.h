#pragma once

// The one clock that everything that waits reads (delayed performs, animations,
// fades, dialogue, media). Programs use the system clock; tests install a manual
// clock and step it.

#include <memory>

namespace foundation {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic time line.
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    double now() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0);
    double now() const override;
    void set(double seconds);
    void advance(double seconds);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The process clock. Thread-safe to read; replace it only while nothing waits.
Clock& clock();
void setClock(std::shared_ptr<Clock> clock);
// Installs a new manual clock as the process clock and returns it (tests).
std::shared_ptr<ManualClock> useManualClock(double start = 0.0);

} // namespace foundation
