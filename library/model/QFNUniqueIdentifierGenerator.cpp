#include <platform/foundation/random.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>

#include <QDateTime>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

const QString QFNUniqueMachineAddressKey = QStringLiteral("QFN Unique Machine Address Key");

namespace {

struct GeneratorState {
    std::mutex setupLock;
    std::atomic<bool> ready{false};
    std::atomic<uint32_t> counter{0};
    uint32_t machine = 0;
    int32_t process = 0;
    std::mutex timeLock;
    std::function<double()> timeSource;
};

GeneratorState& state() {
    static GeneratorState s;
    return s;
}

// Uniform in [0, 2^31 - 1).
uint32_t drawRandom() { return foundation::randomUniform(0x7fffffffu); }

void setUpIfNeeded() {
    GeneratorState& s = state();
    if (s.ready.load(std::memory_order_acquire)) return;
    std::lock_guard lock(s.setupLock);
    if (s.ready.load(std::memory_order_relaxed)) return;
    s.counter.store(drawRandom(), std::memory_order_relaxed);
    uint32_t machine = uint32_t(foundation::UserDefaults::standard().integerForKey(QFNUniqueMachineAddressKey));
    if (machine == 0) {
        machine = drawRandom();
        foundation::UserDefaults::standard().setInteger(machine, QFNUniqueMachineAddressKey);
    }
    s.machine = machine;
    s.process = int32_t(::getpid());
    s.ready.store(true, std::memory_order_release);
}

uint32_t currentSeconds() {
    GeneratorState& s = state();
    double seconds;
    {
        std::lock_guard lock(s.timeLock);
        seconds = s.timeSource ? s.timeSource() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    }
    // Truncate toward zero into a signed 32-bit number, saturating, then print it unsigned.
    int32_t whole;
    if (std::isnan(seconds))
        whole = 0;
    else if (seconds >= double(std::numeric_limits<int32_t>::max()))
        whole = std::numeric_limits<int32_t>::max();
    else if (seconds <= double(std::numeric_limits<int32_t>::min()))
        whole = std::numeric_limits<int32_t>::min();
    else
        whole = int32_t(std::trunc(seconds));
    return uint32_t(whole);
}

} // namespace

QString QFNUniqueIdentifierGenerator::generateUniqueIdentifier() {
    setUpIfNeeded();
    GeneratorState& s = state();
    // Increase and read in one step so no two calls share a counter value.
    const uint32_t count = s.counter.fetch_add(1, std::memory_order_relaxed) + 1u;
    return QStringLiteral("%1%2%3%4").arg(currentSeconds()).arg(s.machine).arg(uint32_t(s.process)).arg(count);
}

uint32_t QFNUniqueIdentifierGenerator::machineIdentifier() {
    setUpIfNeeded();
    return state().machine;
}

int32_t QFNUniqueIdentifierGenerator::processIdentifier() {
    setUpIfNeeded();
    return state().process;
}

void QFNUniqueIdentifierGenerator::setTimeSourceForTesting(std::function<double()> secondsSince1970) {
    std::lock_guard lock(state().timeLock);
    state().timeSource = std::move(secondsSince1970);
}

void QFNUniqueIdentifierGenerator::resetForTesting() {
    std::lock_guard lock(state().setupLock);
    state().ready.store(false, std::memory_order_release);
}
