#pragma once

// A process-wide service that tests may replace while other code holds a
// reference to the current one: every instance ever installed stays alive, so a
// reference handed out earlier never dangles. Reads are lock-free.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace foundation::detail {

template <class T> class Replaceable {
public:
    explicit Replaceable(std::shared_ptr<T> initial) { set(std::move(initial)); }

    T& get() const { return *current_.load(std::memory_order_acquire); }

    void set(std::shared_ptr<T> next) {
        std::lock_guard lock(mutex_);
        installed_.push_back(next);
        current_.store(next.get(), std::memory_order_release);
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<T>> installed_;
    std::atomic<T*> current_{nullptr};
};

} // namespace foundation::detail
