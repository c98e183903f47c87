#pragma once

// Frames on demand. Whatever changes what a window shows (a node moved, a uniform set, an
// animation added) calls requestFrame(). A host that has nothing to draw arms the requests
// and rests; the next request wakes every registered host once. Callable from any thread;
// hosts are woken on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace foundation {

namespace detail {
extern std::atomic<bool> frameRequestsArmed;
extern std::atomic<uint64_t> frameRequestSerial;
void wakeFrameHosts();
} // namespace detail

inline void requestFrame() {
    detail::frameRequestSerial.fetch_add(1, std::memory_order_relaxed);
    if (detail::frameRequestsArmed.load(std::memory_order_relaxed)) detail::wakeFrameHosts();
}

// Counts requests, so a step can tell whether it changed anything.
inline uint64_t frameRequestSerial() { return detail::frameRequestSerial.load(std::memory_order_relaxed); }

// Stores value and asks for a frame when it differs from what was there.
template <class T, class U> void storeShown(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    requestFrame();
}

// A host about to rest: the next request wakes it (and every other registered host).
void armFrameRequests();
bool frameRequestsArmed();

using FrameHostId = int;
// wake runs on the main thread.
FrameHostId addFrameHost(std::function<void()> wake);
void removeFrameHost(FrameHostId id);

} // namespace foundation
