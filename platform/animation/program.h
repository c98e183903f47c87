#pragma once

// Internal: an added animation flattened into arrays of timing nodes and typed
// keyframe data, so a frame walks plain memory without boxing or string lookups.

#include <platform/animation/animation.h>
#include <platform/animation/keypath.h>
#include <platform/animation/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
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
    int timing = -1; // index into Program::timings, -1 linear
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
    End from = End::Static, to = End::Static;            // basic animations
    int channel = -1;                                    // target channel, -1: writes nothing
    uint32_t values = 0, count = 0;                      // offset (doubles) into Program::data, number of values
    uint32_t keyTimes = 0, keyTimeCount = 0;             // into Program::keyTimes; no key times: evenly spaced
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

// The common shape, a group of plain keyframe animations, also in a compact form a
// frame reads as one stream: the group's timing, then per child its record with the
// key times, values and segment curves inline. Plain children start with the group,
// run at its speed for its duration, once, without curve, and replace their value.
// One cache line: the group's timing (as in Timing) and its curve.
struct CompactGroup {
    double active = 0, speed = 1, offset = 0, duration = 0, inverseDuration = 0;
    TimingFunction curve;
    uint32_t children = 0;
    bool curved = false; // else linear
    bool autoreverses = false, fillsBackwards = false, fillsForwards = false;
};

struct CompactLeaf {
    int16_t channel = -1; // as bound; -1 writes nothing
    uint16_t leaf = 0;    // the leaf in the full form
    uint8_t components = 0, keys = 0, curves = 0;
    bool keyTimes = false; // else evenly spaced
    // Followed by: keys key times (when given), keys * components values, curves curves.
    const double* keyTimeData() const { return reinterpret_cast<const double*>(this + 1); }
    const double* valueData() const { return keyTimeData() + (keyTimes ? keys : 0); }
    const TimingFunction* curveData() const {
        return reinterpret_cast<const TimingFunction*>(valueData() + size_t(keys) * components);
    }
    size_t bytes() const {
        return sizeof(CompactLeaf) + ((keyTimes ? keys : 0) + size_t(keys) * components) * sizeof(double) +
               size_t(curves) * sizeof(TimingFunction);
    }
};
static_assert(sizeof(CompactGroup) == 64 && sizeof(CompactLeaf) == 8);

class Program {
public:
    Program() = default;
    ~Program() { releaseBlock(block_, size_); }
    Program(Program&& o) noexcept : block_(o.block_), size_(o.size_), compact_(o.compact_) {
        o.block_ = nullptr;
        o.size_ = 0;
        o.compact_ = 0;
    }
    Program& operator=(Program&& o) noexcept {
        std::swap(block_, o.block_);
        std::swap(size_, o.size_);
        std::swap(compact_, o.compact_);
        return *this;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ProgramView view() const;
    // The compact form, when the run has that shape (null otherwise).
    const CompactGroup* compact() const {
        return compact_ ? reinterpret_cast<const CompactGroup*>(block_ + compact_) : nullptr;
    }
    size_t compactBytes() const { return compact_ ? size_ - compact_ : 0; }
    // Sets the compact leaves' channels from the bound full form; drops the compact form
    // when binding changed what a leaf holds.
    void bindCompact();
    // Asks the processor to load what a frame reads (the compact form, else the block).
    void prefetch() const {
        for (uint32_t at = compact_; at < size_; at += 64) __builtin_prefetch(block_ + at);
    }

private:
    friend Program compile(const Animation& root, std::vector<QString>& keyPaths);
    std::byte* block_ = nullptr;
    uint32_t size_ = 0;
    uint32_t compact_ = 0; // offset of the compact form, 0: none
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

// The first active time at or after tActive at which the run may show another value
// (tActive itself while its values change continuously; infinity when they never will).
// Constant stretches are found where a group's children hold fixed values (sprite tiles).
double nextChange(const ProgramView& program, double tActive);

// Evaluates a run whose top node is at tActive seconds of its active time.
void evaluate(const ProgramView& program, double tActive, EvalContext& ctx);
// The same for a run in compact form (all of its leaves, none additive).
void evaluateCompact(const CompactGroup& group, double tActive, EvalContext& ctx);

// Keyframe values waiting for their segments' curves: out = a + (b - a) * curve(x), with
// b the key after a. Frames solve the curves of many targets in one tight loop, where
// the processor overlaps them as it cannot when each waits between two targets' work.
// Kept as arrays, which the solver reads as they are.
struct PendingSegments {
    static constexpr size_t kCapacity = 256;
    const TimingFunction* curves[kCapacity];
    double x[kCapacity];
    const double* a[kCapacity];
    double* out[kCapacity];
    uint8_t components[kCapacity];
    size_t count = 0;
    bool fits(size_t more) const { return count + more <= kCapacity; }
};

// The compact form's values at tActive into values (one per channel, as evaluateCompact
// writes its accumulators; has marks those written), those on a curved segment left in
// pending for finishSegments. pending: room for one segment per child at least.
void gatherCompact(const CompactGroup& group, double tActive, Value* values, bool* has, PendingSegments& pending);
// Solves and writes the pending segments; empties pending.
void finishSegments(PendingSegments& pending);

// A compact group's timing, as the packed runs of a frame share it (see PackedRuns).
struct PackedTiming {
    double speed, active, offset, duration, inverseDuration;
    TimingFunction curve;
    bool curved, autoreverses, fillsBackwards, fillsForwards;
};

// What a frame reads of a target whose frame is one compact run that reports nothing,
// in one record of a stream made for the frame: the run's clock, its group's timing, the
// places of the channels' values and the leaves bound to them, each a PackedLeaf and its
// values. Timings, key times and curves lie in tables, each once: many runs share them.
struct PackedRun {
    double startWall, activeAtStart; // as the run's entry
    uint32_t target;                 // its index in the sampler's list
    uint32_t timing;                 // into PackedRuns' timings
    uint16_t bytes;                  // the whole record
    uint8_t channels;
    bool staged; // some channel has no place: its value is handed over by a call

    // Null where the channel's value is handed over (from the values gatherPacked writes).
    double* const* places() const { return reinterpret_cast<double* const*>(this + 1); }
    const PackedRun* next() const {
        return reinterpret_cast<const PackedRun*>(reinterpret_cast<const std::byte*>(this) + bytes);
    }
};
static_assert(sizeof(PackedRun) == 32);

struct PackedLeaf {
    CompactLeaf leaf;          // its channel, counts and whether it has key times
    uint32_t keyTimes, curves; // into PackedRuns' tables
    // Followed by keys * components values.
    const double* valueData() const { return reinterpret_cast<const double*>(this + 1); }
    size_t bytes() const { return sizeof(PackedLeaf) + size_t(leaf.keys) * leaf.components * sizeof(double); }
};
static_assert(sizeof(PackedLeaf) == 16);

class PackedRuns {
public:
    void clear();
    // Appends the record of a run in compact form that starts at startWall with
    // activeAtStart, for target; places: one per channel. False (and nothing appended)
    // when the record would not fit its fields.
    bool append(const CompactGroup& group, double startWall, double activeAtStart, uint32_t target,
                double* const* places, size_t channels);
    const PackedRun* begin() const { return reinterpret_cast<const PackedRun*>(stream_.data()); }
    const PackedRun* end() const { return reinterpret_cast<const PackedRun*>(stream_.data() + stream_.size()); }
    const PackedTiming& timing(const PackedRun& run) const { return timings_[run.timing]; }
    // The record's values at tActive: straight into the places, or into staged (one per
    // channel) where a channel has none; those on a curved segment left in pending.
    // pending: room for one segment per channel at least.
    void gather(const PackedRun& run, double tActive, Value* staged, PendingSegments& pending) const;

private:
    // The offset of items in table, added when new.
    template <class T> uint32_t share(std::vector<T>& table, const T* items, size_t count);
    std::vector<std::byte> stream_;
    std::vector<PackedTiming> timings_;
    std::vector<double> keyTimes_;
    std::vector<TimingFunction> curves_;
    std::unordered_map<size_t, uint32_t> index_; // by the hash of the items' bytes
};

} // namespace animation::detail
