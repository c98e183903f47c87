#pragma once

// Internal: an added animation flattened into arrays of timing nodes and typed
// keyframe data, so a frame walks plain memory without boxing or string lookups.

#include <animation/animation.h>
#include <animation/keypath.h>
#include <animation/value.h>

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
    QString keyPath;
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

struct Program {
    std::vector<Node> nodes;
    std::vector<Leaf> leaves;
    std::vector<double> data;
    std::vector<double> keyTimes;
    std::vector<TimingFunction> timings;
};

Program compile(const Animation& root);

// One animated key path of a target, and the value being composed for it this frame.
struct Channel {
    QString keyPath; // resolved
    KeyPathId id;
    ValueType type = ValueType::None;
    bool rotation = false;
    int users = 0;        // leaves of live runs bound to it
    bool showing = false; // the target holds a presentation value from us
    // Per evaluation:
    bool has = false;
    bool modelFetched = false;
    Value value;
    Value model;
};

struct EvalContext {
    const Animatable* target = nullptr;
    Channel* channels = nullptr;
    int only = -1; // evaluate only leaves of this channel (-1: all)
};

// Evaluates a run whose top node is at tActive seconds of its active time.
void evaluate(const Program& program, double tActive, EvalContext& ctx);

} // namespace animation::detail
