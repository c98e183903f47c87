#pragma once

// The main queue: work that runs on the main thread on a later turn of its loop.
// In programs it is pumped by Qt's event loop; tests pump it by hand with drain()
// and step time with advance(), so nothing sleeps.

#include <QString>

#include <functional>

namespace foundation {

using Task = std::function<void()>;
using TaskId = unsigned long long;

class MainQueue {
public:
    static MainQueue& main();

    // Runs task on a later turn, never inside the caller. Callable from any thread.
    TaskId async(Task task);
    // Runs task once clock().now() has passed now + delay (delay <= 0: next turn).
    TaskId after(double delaySeconds, Task task);
    void cancel(TaskId id);

    // Delayed performs keyed by target and selector, cancellable as a group.
    TaskId performAfterDelay(const void* target, const QString& selector, double delaySeconds, Task task);
    // Cancels the target's pending performs of that selector; an empty selector cancels all of the target's.
    void cancelPreviousPerformRequests(const void* target, const QString& selector = QString());

    // Runs every task due at the clock's now, including tasks those tasks post
    // for the next turn, until none is due. Returns how many ran. Main thread only.
    int drain();
    // Steps a manual clock forward by seconds, running each timer at its own due time in order.
    int advance(double seconds);
    // Number of tasks not yet run (due or not).
    int pendingCount() const;
    // Drops every pending task (test set-up and tear-down).
    void cancelAll();

    static bool isMainThread();
    // Aborts, naming the caller, off the main thread (FOUNDATION_ASSERT_MAIN_THREAD in debug builds).
    static void assertMainThread(const char* caller);

private:
    MainQueue();
    struct Impl;
    Impl* d;
};

// Stops a debug build where code kept to the main thread runs on another one.
#ifdef NDEBUG
#define FOUNDATION_ASSERT_MAIN_THREAD() static_cast<void>(0)
#else
#define FOUNDATION_ASSERT_MAIN_THREAD() ::foundation::MainQueue::assertMainThread(Q_FUNC_INFO)
#endif

// Shorthands.
inline TaskId dispatchAsyncMain(Task task) { return MainQueue::main().async(std::move(task)); }
inline TaskId dispatchAfter(double delaySeconds, Task task) {
    return MainQueue::main().after(delaySeconds, std::move(task));
}

} // namespace foundation
