#include <platform/foundation/random.h>
#include <platform/foundation/replaceable_p.h>

#include <QRandomGenerator>

#include <mutex>
#include <random>

namespace foundation {

quint32 RandomSource::uniform(quint32 n) {
    if (n <= 1) return 0;
    // Reject the low values that would make some results more likely than others.
    const quint32 threshold = quint32(-n) % n;
    for (;;) {
        const quint32 r = next32();
        if (r >= threshold) return r % n;
    }
}

double RandomSource::unit() {
    // 53 random bits from two draws.
    const quint64 hi = next32() >> 5, lo = next32() >> 6;
    return double((hi << 26) | lo) / double(quint64(1) << 53);
}

quint32 SystemRandom::next32() { return QRandomGenerator::global()->generate(); }

struct SeededRandom::State {
    std::mutex mutex;
    std::mt19937 engine;
};

SeededRandom::SeededRandom(quint64 seed) : state_(std::make_shared<State>()) { reseed(seed); }

quint32 SeededRandom::next32() {
    std::lock_guard lock(state_->mutex);
    return quint32(state_->engine());
}

void SeededRandom::reseed(quint64 seed) {
    std::lock_guard lock(state_->mutex);
    std::seed_seq seq{quint32(seed), quint32(seed >> 32)};
    state_->engine.seed(seq);
}

namespace {

detail::Replaceable<RandomSource>& slot() {
    static auto* s = new detail::Replaceable<RandomSource>(std::make_shared<SystemRandom>()); // never destroyed
    return *s;
}

} // namespace

RandomSource& randomSource() { return slot().get(); }

void setRandomSource(std::shared_ptr<RandomSource> source) {
    slot().set(source ? std::move(source) : std::make_shared<SystemRandom>());
}

std::shared_ptr<SeededRandom> useSeededRandom(quint64 seed) {
    auto seeded = std::make_shared<SeededRandom>(seed);
    setRandomSource(seeded);
    return seeded;
}

} // namespace foundation
