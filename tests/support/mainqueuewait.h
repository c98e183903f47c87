#pragma once

// Waiting for work that other threads hand to the main queue.

#include <platform/foundation/mainqueue.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Runs the main queue until done() says so, without sleeping; whether it did. The
// deadline only ends a wait that would never finish (a sanitized build is slow).
inline bool runMainQueueUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        foundation::MainQueue::main().drain();
        std::this_thread::yield();
    }
    return true;
}

// The same, also handling Qt's events (sockets, timers of Qt's own) between drains.
inline bool runEventsUntil(const std::function<bool()>& done) {
    return runMainQueueUntil([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

} // namespace testsupport
