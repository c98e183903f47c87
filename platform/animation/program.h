#pragma once

// Internal: an added animation flattened into arrays of timing nodes and typed
// keyframe data, so a frame walks plain memory without boxing or string lookups.

#include <animation/animation.h>
#include <animation/keypath.h>
#include <animation/value.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace animation {
class Animatable;
}

namespace animation::detail {

struct Timing {
    double begin = 0;
    double duration = 0;
    double speed = 1;
    double offset = 0;
    double active = 0; // activeDuration()
    double inverseDuration = 0;
    int timing = -1;   // index into Program::timings, -1 linear
    bool autoreverses = false;
    bool fillsBackwards = false;
    bool fillsForwards = false;
};

struct Node {
    Timing timing;
    uint32_t end = 0; // one past the last node of this subtree
    int leaf = -1;    // -1: a group
};

enum class End : uint8_t { Static, Model, ModelPlusBy, Zero };

struct Leaf {
    ValueType type = ValueType::None;
    bool additive = false;
    bool keyframe = false;
    CalculationMode mode = CalculationMode::Linear;
    End from = End::Static, to = End::Static; // basic animations
    int channel = -1;                         // target channel, -1: writes nothing
    uint32_t values = 0, count = 0;           // offset (doubles) into Program::data, number of values
    uint32_t keyTimes = 0, keyTimeCount = 0;  // into Program::keyTimes; no key times: evenly spaced
    uint32_t segmentTimings = 0, segmentTimingCount = 0; // into Program::timings
};

template <class T> struct Span {
    T* items = nullptr;
    uint32_t count = 0;
    T& operator[](size_t i) const { return items[i]; }
    T* begin() const { return items; }
    T* end() const { return items + count; }
    bool empty() const { return count == 0; }
};

// Memory for the state a frame reads (programs, run lists, channels): whole cache lines
// from large chunks, so the runs added one after another lie side by side.
std::byte* allocateBlock(size_t size);
void releaseBlock(std::byte* block, size_t size);

template <class T> struct RunAllocator {
    using value_type = T;
    RunAllocator() = default;
    template <class U> RunAllocator(const RunAllocator<U>&) {}
    T* allocate(size_t n) { return reinterpret_cast<T*>(allocateBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { releaseBlock(reinterpret_cast<std::byte*>(p), n * sizeof(T)); }
    template <class U> bool operator==(const RunAllocator<U>&) const { return true; }
};
template <class T> using RunVector = std::vector<T, RunAllocator<T>>;

// The arrays of one run, in one block laid out in the order a frame reads them; the
// block starts with their places, so a run holds nothing but the block.
struct ProgramView {
    Span<Node> nodes;
    Span<Leaf> leaves;
    Span<double> keyTimes;
    Span<TimingFunction> timings;
    Span<double> data;
};

class Program {
public:
    Program() = default;
    ~Program() { releaseBlock(block_, size_); }
    Program(Program&& o) noexcept : block_(o.block_), size_(o.size_) {
        o.block_ = nullptr;
        o.size_ = 0;
    }
    Program& operator=(Program&& o) noexcept {
        std::swap(block_, o.block_);
        std::swap(size_, o.size_);
        return *this;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ProgramView view() const;
    // Asks the processor to load the block ahead of its use.
    void prefetch() const {
        for (uint32_t at = 0; at < size_; at += 64) __builtin_prefetch(block_ + at);
    }

private:
    friend Program compile(const Animation& root, std::vector<QString>& keyPaths);
    std::byte* block_ = nullptr;
    uint32_t size_ = 0;
};

// keyPaths receives the key path of each leaf, as the animation names it.
Program compile(const Animation& root, std::vector<QString>& keyPaths);

// One animated key path of a target.
struct Channel {
    KeyPathId id;
    ValueType type = ValueType::None;
    bool rotation = false;
    bool showing = false; // the target holds a presentation value from us
    int users = 0;        // leaves of live runs bound to it
};

// The value being composed for a channel during one evaluation.
struct Accumulator {
    bool has = false;
    bool modelFetched = false;
    Value value;
    Value model;
};

struct EvalContext {
    const Animatable* target = nullptr;
    const Channel* channels = nullptr;
    Accumulator* accs = nullptr; // one per channel
    int only = -1;               // evaluate only leaves of this channel (-1: all)
};

// Evaluates a run whose top node is at tActive seconds of its active time.
void evaluate(const ProgramView& program, double tActive, EvalContext& ctx);

} // namespace animation::detail
