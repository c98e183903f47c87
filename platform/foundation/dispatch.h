#pragma once

// Work queues off the main thread: serial queues with a label, concurrent queues,
// the global queues (a shared thread pool at default and high priority), barriers
// and one-time initialisation. The main thread's queue is foundation/mainqueue.h.

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace foundation {

using DispatchTask = std::function<void()>;

// A handle; copies refer to the same queue. Pending work keeps running after the
// last handle goes away.
class DispatchQueue {
public:
    // Higher priorities start first when the pool is busy.
    enum class Priority { Background, Utility, Default, High };

    // Runs one task at a time, in submission order.
    static DispatchQueue serial(const QString& label, Priority priority = Priority::Default);
    // Runs tasks side by side; barriers still order them.
    static DispatchQueue concurrent(const QString& label, Priority priority = Priority::Default);
    // The process-wide concurrent queues. Barriers on them act as plain tasks.
    static DispatchQueue global(Priority priority = Priority::Default);

    QString label() const;
    bool isSerial() const;

    // Queues the task and returns at once.
    void async(DispatchTask task) const;
    // Runs the task on the calling thread once it is its turn, and returns after it.
    // Called from a task of this same queue, it runs the task at once instead of
    // waiting for itself forever.
    void sync(DispatchTask task) const;
    // A barrier runs alone: after everything submitted before it has finished and
    // before anything submitted after it starts.
    void barrierAsync(DispatchTask task) const;
    void barrierSync(DispatchTask task) const;

    // Whether the calling thread is running a task of this queue.
    bool isCurrent() const;
    // Label of the queue whose task the calling thread runs; empty elsewhere.
    static QString currentLabel();

    bool operator==(const DispatchQueue& other) const { return state_ == other.state_; }

    struct State;

private:
    explicit DispatchQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// One-time initialisation, safe against concurrent first calls.
// Runs work(0) .. work(count - 1) on the global queue and the calling thread together
// and returns when all have finished. The caller takes items itself too, so a busy
// pool only slows it down and never leaves it waiting for a task that has not started.
void concurrentPerform(size_t count, const std::function<void(size_t)>& work);

using OnceFlag = std::once_flag;
template <class F> void once(OnceFlag& flag, F&& fn) { std::call_once(flag, std::forward<F>(fn)); }

} // namespace foundation
