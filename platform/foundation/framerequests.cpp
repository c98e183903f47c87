#include <platform/foundation/framerequests.h>
#include <platform/foundation/mainqueue.h>

#include <map>
#include <mutex>
#include <vector>

namespace foundation {

namespace detail {

std::atomic<bool> frameRequestsArmed{false};
std::atomic<uint64_t> frameRequestSerial{0};

namespace {
std::mutex& hostsMutex() {
    static std::mutex m;
    return m;
}
std::map<FrameHostId, std::function<void()>>& hosts() {
    static auto* h = new std::map<FrameHostId, std::function<void()>>; // outlives windows closed at exit
    return *h;
}

void wakeOnMain() {
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(hostsMutex());
        for (const auto& [id, wake] : hosts()) wakes.push_back(wake);
    }
    for (const auto& wake : wakes) wake();
}
} // namespace

void wakeFrameHosts() {
    // Only the first request after arming wakes anyone.
    if (!frameRequestsArmed.exchange(false)) return;
    if (MainQueue::isMainThread())
        wakeOnMain();
    else
        MainQueue::main().async(wakeOnMain);
}

} // namespace detail

void armFrameRequests() { detail::frameRequestsArmed.store(true); }
bool frameRequestsArmed() { return detail::frameRequestsArmed.load(); }

FrameHostId addFrameHost(std::function<void()> wake) {
    static FrameHostId next = 0;
    std::lock_guard lock(detail::hostsMutex());
    const FrameHostId id = ++next;
    detail::hosts()[id] = std::move(wake);
    return id;
}

void removeFrameHost(FrameHostId id) {
    std::lock_guard lock(detail::hostsMutex());
    detail::hosts().erase(id);
}

} // namespace foundation
