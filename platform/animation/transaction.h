#pragma once

// Transactions group property changes: with actions disabled they take effect at once;
// with an animation duration a change inside becomes a short implicit animation.
// Nested transactions inherit what they do not set; the setters act on the innermost
// open transaction and do nothing when none is open. Main thread only.

#include <platform/animation/timingfunction.h>

#include <functional>
#include <optional>

namespace animation {

class Transaction {
public:
    static void begin();
    // Closes the innermost transaction; ignored when none is open.
    static void commit();
    static int depth();

    // Seconds of implicit animations (0, the default outside any setting: none).
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    // Curve of implicit animations; none is linear.
    static std::optional<TimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<TimingFunction> function);
    static bool disableActions();
    static void setDisableActions(bool disable);
    // Runs on the main queue once every animation added inside this transaction (and
    // its nested ones) has stopped; at once (on a later turn) when there was none.
    static void setCompletionBlock(std::function<void()> block);
};

// begin() on construction, commit() on destruction.
class ScopedTransaction {
public:
    ScopedTransaction() { Transaction::begin(); }
    ~ScopedTransaction() { Transaction::commit(); }
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;
};

} // namespace animation
