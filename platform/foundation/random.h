#pragma once

// The process's source of random numbers. Programs draw from the system
// generator; tests install a seeded source so every run draws the same numbers.

#include <QtGlobal>

#include <memory>

namespace foundation {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform over the full 32-bit range.
    virtual quint32 next32() = 0;

    // Uniform in [0, n), without modulo bias; 0 when n is 0 or 1.
    quint32 uniform(quint32 n);
    // Uniform in [0, 1).
    double unit();
};

class SystemRandom final : public RandomSource {
public:
    quint32 next32() override;
};

// Deterministic for a seed; safe to share between threads.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(quint64 seed = 0);
    quint32 next32() override;
    void reseed(quint64 seed);

private:
    struct State;
    std::shared_ptr<State> state_;
};

RandomSource& randomSource();
void setRandomSource(std::shared_ptr<RandomSource> source); // null: back to the system generator
std::shared_ptr<SeededRandom> useSeededRandom(quint64 seed);

// Shorthands on the process source (named apart from the C library's random()).
inline quint32 random32() { return randomSource().next32(); }
inline quint32 randomUniform(quint32 n) { return randomSource().uniform(n); }

} // namespace foundation
