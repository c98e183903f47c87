#include <platform/animation/animatable.h>
#include <platform/animation/program.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>

namespace animation::detail {

namespace {

struct Builder {
    std::vector<Node> nodes;
    std::vector<Leaf> leaves;
    std::vector<QString> keyPaths;
    std::vector<double> data;
    std::vector<double> keyTimes;
    std::vector<TimingFunction> timings;
};

double finiteOr(double v, double fallback, const char* what) {
    if (std::isfinite(v)) return v;
    qWarning("animation: %s %f is not a finite number; %f used", what, v, fallback);
    return fallback;
}

Timing timingOf(const Animation& a, Builder& p) {
    Timing t;
    t.begin = finiteOr(a.beginTime(), 0.0, "begin time");
    t.duration = a.duration() > 0 ? a.duration() : 0.0;
    t.inverseDuration = t.duration > 0 ? 1.0 / t.duration : 0.0;
    t.speed = finiteOr(a.speed(), 1.0, "speed");
    t.offset = finiteOr(a.timeOffset(), 0.0, "time offset");
    t.active = a.activeDuration();
    t.autoreverses = a.autoreverses();
    t.fillsBackwards = a.fillMode() == FillMode::Backwards || a.fillMode() == FillMode::Both;
    t.fillsForwards = a.fillMode() == FillMode::Forwards || a.fillMode() == FillMode::Both;
    if (a.timingFunction() && !a.timingFunction()->isLinear()) {
        t.timing = int(p.timings.size());
        p.timings.push_back(*a.timingFunction());
    }
    return t;
}

void pushValue(Builder& p, const Value& v) { p.data.insert(p.data.end(), v.c.begin(), v.c.begin() + v.count()); }

// Reads a list of boxed values as one type; false when one cannot take that type.
bool readValues(const QVariantList& in, std::vector<Value>& out, ValueType& type) {
    type = ValueType::None;
    out.clear();
    out.reserve(size_t(in.size()));
    for (const QVariant& v : in) {
        Value value = Value::fromVariant(v);
        if (!value.isValid()) return false;
        if (type == ValueType::None) type = value.type;
        if (!convertValue(value, type)) return false;
        out.push_back(value);
    }
    return true;
}

bool validKeyTimes(const QVector<double>& kt, qsizetype n, bool discrete) {
    if (kt.size() != n && !(discrete && kt.size() == n + 1)) return false;
    double last = 0.0;
    for (double t : kt) {
        if (!(t >= last) || t > 1.0) return false;
        last = t;
    }
    return true;
}

void compileKeyframe(const KeyframeAnimation& a, Leaf& leaf, Builder& p) {
    leaf.keyframe = true;
    leaf.mode = a.calculationMode();
    std::vector<Value> values;
    if (!readValues(a.values(), values, leaf.type)) {
        qWarning("animation: keyframe values on \"%s\" are not of one animatable type; ignored",
                 qPrintable(a.keyPath()));
        leaf.count = 0;
        return;
    }
    leaf.values = uint32_t(p.data.size());
    leaf.count = uint32_t(values.size());
    for (const Value& v : values) pushValue(p, v);
    const qsizetype n = qsizetype(values.size());
    if (leaf.mode == CalculationMode::Paced) {
        // Even speed: each value's key time is its share of the path length so far.
        double total = 0;
        std::vector<double> cum(values.size(), 0.0);
        for (size_t i = 1; i < values.size(); ++i) {
            total += distance(values[i - 1], values[i]);
            cum[i] = total;
        }
        if (total > 0) {
            leaf.keyTimes = uint32_t(p.keyTimes.size());
            leaf.keyTimeCount = uint32_t(n);
            for (double c : cum) p.keyTimes.push_back(c / total);
        }
        return;
    }
    if (!a.keyTimes().isEmpty()) {
        if (validKeyTimes(a.keyTimes(), n, leaf.mode == CalculationMode::Discrete)) {
            leaf.keyTimes = uint32_t(p.keyTimes.size());
            leaf.keyTimeCount = uint32_t(a.keyTimes().size());
            p.keyTimes.insert(p.keyTimes.end(), a.keyTimes().begin(), a.keyTimes().end());
        } else {
            qWarning("animation: key times on \"%s\" do not match the values; spaced evenly", qPrintable(a.keyPath()));
        }
    }
    if (leaf.mode == CalculationMode::Linear && !a.timingFunctions().isEmpty()) {
        leaf.segmentTimings = uint32_t(p.timings.size());
        leaf.segmentTimingCount = uint32_t(a.timingFunctions().size());
        p.timings.insert(p.timings.end(), a.timingFunctions().begin(), a.timingFunctions().end());
    }
}

Value difference(const Value& a, const Value& b) {
    Value r = a;
    for (int i = 0; i < a.count(); ++i) r.c[i] = a.c[i] - b.c[i];
    return r;
}

void compileBasic(const BasicAnimation& a, Leaf& leaf, Builder& p) {
    QVariantList given;
    const bool hasFrom = a.fromValue().isValid(), hasTo = a.toValue().isValid(), hasBy = a.byValue().isValid();
    for (const QVariant* v : {&a.fromValue(), &a.toValue(), &a.byValue()})
        if (v->isValid()) given.push_back(*v);
    std::vector<Value> values;
    if (!readValues(given, values, leaf.type)) {
        qWarning("animation: from/to/by values on \"%s\" are not of one animatable type; ignored",
                 qPrintable(a.keyPath()));
        leaf.count = 0;
        return;
    }
    size_t k = 0;
    const Value from = hasFrom ? values[k++] : Value();
    const Value to = hasTo ? values[k++] : Value();
    const Value by = hasBy ? values[k++] : Value();
    Value v0, v1;
    const End missing = leaf.additive ? End::Zero : End::Model;
    if (hasFrom && hasTo) {
        v0 = from;
        v1 = to;
    } else if (hasFrom && hasBy) {
        v0 = from;
        v1 = from;
        compose(v1, by, false);
    } else if (hasBy && hasTo) {
        v0 = difference(to, by);
        v1 = to;
    } else if (hasFrom) {
        v0 = from;
        leaf.to = missing;
    } else if (hasTo) {
        leaf.from = missing;
        v1 = to;
    } else if (hasBy) {
        if (leaf.additive) {
            leaf.from = End::Zero;
            v1 = by;
        } else {
            leaf.from = End::Model;
            leaf.to = End::ModelPlusBy;
            v1 = by;
        }
    } else {
        leaf.from = leaf.to = missing;
    }
    leaf.values = uint32_t(p.data.size());
    leaf.count = 2;
    const Value zero = Value::zero(leaf.type);
    pushValue(p, v0.isValid() ? v0 : zero);
    pushValue(p, v1.isValid() ? v1 : zero);
}

void addNode(const Animation& a, Builder& p) {
    const size_t index = p.nodes.size();
    p.nodes.push_back(Node{timingOf(a, p), 0, -1});
    if (auto g = dynamic_cast<const AnimationGroup*>(&a)) {
        for (const AnimationRef& child : g->animations())
            if (child) addNode(*child, p);
    } else if (auto pa = dynamic_cast<const PropertyAnimation*>(&a)) {
        Leaf leaf;
        leaf.additive = pa->isAdditive();
        if (auto k = dynamic_cast<const KeyframeAnimation*>(&a))
            compileKeyframe(*k, leaf, p);
        else if (auto b = dynamic_cast<const BasicAnimation*>(&a))
            compileBasic(*b, leaf, p);
        p.nodes[index].leaf = int(p.leaves.size());
        p.leaves.push_back(leaf);
        p.keyPaths.push_back(pa->keyPath());
    }
    p.nodes[index].end = uint32_t(p.nodes.size());
}

// The fraction of one pass shown at tActive seconds of the active time; false when the
// node shows nothing then.
// T: Timing or CompactGroup.
template <class T> bool passFraction(const T& t, const TimingFunction* curve, double tActive, double& fraction) {
    const double A = t.active;
    if (tActive < 0) {
        if (!t.fillsBackwards) return false;
        tActive = 0;
    } else if (tActive > A) {
        if (!t.fillsForwards) return false;
        tActive = A;
    }
    double u;
    if (t.speed == 0) {
        // Frozen: it shows the moment at its offset, within its span (scrubbing).
        u = std::clamp(t.offset, 0.0, A);
    } else {
        u = tActive + t.offset;
        if (t.offset != 0 && std::isfinite(A) && A > 0 && (u > A || u < 0)) {
            u = std::fmod(u, A);
            if (u < 0) u += A;
            if (u == 0 && tActive > 0) u = A;
        }
    }
    const double d = t.duration;
    if (d <= 0) {
        fraction = 1.0;
    } else {
        const double cycle = t.autoreverses ? 2 * d : d;
        double c = u < cycle ? u : std::fmod(u, cycle);
        if (c == 0 && u > 0 && u >= A) c = cycle; // the very end: the end of the last pass
        if (t.autoreverses && c > d) c = 2 * d - c;
        fraction = std::min(c * t.inverseDuration, 1.0);
    }
    if (curve) fraction = curve->evaluate(fraction);
    return true;
}

const TimingFunction* curveOf(const Timing& t, const Span<TimingFunction>& timings) {
    return t.timing >= 0 ? &timings[size_t(t.timing)] : nullptr;
}

const Value& modelOf(EvalContext& ctx, int channel) {
    Accumulator& acc = ctx.accs[channel];
    if (!acc.modelFetched) {
        acc.modelFetched = true;
        const Channel& ch = ctx.channels[channel];
        if (!ctx.target->readModelValue(ch.id, acc.model) || !convertValue(acc.model, ch.type))
            acc.model = Value::zero(ch.type);
    }
    return acc.model;
}

void load(const ProgramView& p, const Leaf& leaf, uint32_t index, Value& out) {
    const int n = componentCount(leaf.type);
    const double* src = p.data.items + leaf.values + size_t(index) * size_t(n);
    out.type = leaf.type;
    std::copy(src, src + n, out.c.begin());
}

void lerpValues(const ProgramView& p, const Leaf& leaf, uint32_t i, double f, Value& out) {
    const int n = componentCount(leaf.type);
    const double* a = p.data.items + leaf.values + size_t(i) * size_t(n);
    const double* b = a + n;
    out.type = leaf.type;
    for (int k = 0; k < n; ++k) out.c[size_t(k)] = a[k] + (b[k] - a[k]) * f;
}

// A keyframe value waiting for its segment's curve (see PendingSegments).
struct PendingSegment {
    const TimingFunction* curve; // null: linear
    double x;
    const double* a;
    double* out;
    int components;
};

// Linear keyframes at fraction f: n values of `components` doubles at the key times kt
// (null: evenly spaced), the first curveCount segments shaped by their curves. Writes a
// key's own value to out and answers false, or answers the segment to interpolate.
[[gnu::always_inline]] inline bool locateSegment(const double* values, uint32_t n, int components, const double* kt,
                                                 const TimingFunction* curves, uint32_t curveCount, double f,
                                                 double* out, PendingSegment& seg) {
    if (!(f >= 0.0))
        f = 0.0; // also NaN
    else if (f > 1.0)
        f = 1.0;
    auto copy = [&](uint32_t i) {
        std::copy(values + size_t(i) * components, values + size_t(i + 1) * components, out);
        return false;
    };
    if (n == 1) return copy(0);
    uint32_t i;
    double local;
    if (kt) {
        if (f <= kt[0]) return copy(0);
        if (f >= kt[n - 1]) return copy(n - 1);
        // The last key time at or before f, at most the start of the last segment: the
        // inner key times at or before f (few keys: counted without branches, which the
        // segments of many targets would mispredict; more: a scan).
        i = 0;
        if (n <= 8)
            for (uint32_t k = 1; k + 1 < n; ++k) i += kt[k] <= f;
        else
            while (i + 2 < n && kt[i + 1] <= f) ++i;
        const double span = kt[i + 1] - kt[i];
        local = span > 0 ? (f - kt[i]) / span : 1.0;
    } else {
        const double s = f * double(n - 1);
        i = std::min(uint32_t(s), n - 2);
        local = s - double(i);
    }
    seg = {i < curveCount ? curves + i : nullptr, local, values + size_t(i) * components, out, components};
    return true;
}

// The segment's value at local, its curve already applied.
inline void finishSegment(const PendingSegment& s, double local) {
    const double* a = s.a;
    const double* b = a + s.components;
    for (int k = 0; k < s.components; ++k) s.out[k] = a[k] + (b[k] - a[k]) * local;
}

inline void finishSegment(const PendingSegment& s) { finishSegment(s, s.curve ? s.curve->evaluate(s.x) : s.x); }

void linearKeyframes(const double* values, uint32_t n, int components, const double* kt, const TimingFunction* curves,
                     uint32_t curveCount, double f, double* out) {
    PendingSegment seg;
    if (locateSegment(values, n, components, kt, curves, curveCount, f, out, seg)) finishSegment(seg);
}

void keyframeValue(const ProgramView& p, const Leaf& leaf, double f, Value& out) {
    const uint32_t n = leaf.count;
    if (!(f >= 0.0))
        f = 0.0; // also NaN
    else if (f > 1.0)
        f = 1.0;
    if (n == 1) return load(p, leaf, 0, out);
    const double* kt = leaf.keyTimeCount ? p.keyTimes.items + leaf.keyTimes : nullptr;
    if (leaf.mode == CalculationMode::Discrete) {
        uint32_t i;
        if (kt) {
            i = uint32_t(std::upper_bound(kt, kt + n, f) - kt);
            i = i == 0 ? 0 : i - 1;
        } else {
            i = std::min(uint32_t(f * n), n - 1);
        }
        return load(p, leaf, i, out);
    }
    out.type = leaf.type;
    linearKeyframes(p.data.items + leaf.values, n, componentCount(leaf.type), kt, p.timings.items + leaf.segmentTimings,
                    leaf.segmentTimingCount, f, out.c.data());
}

void basicValue(const ProgramView& p, const Leaf& leaf, double f, EvalContext& ctx, Value& out) {
    if (std::isnan(f)) f = 0.0; // beyond [0, 1] is kept: an overshooting curve overshoots
    if (leaf.from == End::Static && leaf.to == End::Static) return lerpValues(p, leaf, 0, f, out);
    Value a, b;
    auto end = [&](End kind, uint32_t index, Value& v) {
        switch (kind) {
        case End::Static:
            load(p, leaf, index, v);
            break;
        case End::Zero:
            v = Value::zero(leaf.type);
            break;
        case End::Model:
            v = modelOf(ctx, leaf.channel);
            break;
        case End::ModelPlusBy: {
            Value by;
            load(p, leaf, index, by);
            v = modelOf(ctx, leaf.channel);
            compose(v, by, ctx.channels[leaf.channel].rotation);
            break;
        }
        }
    };
    end(leaf.from, 0, a);
    end(leaf.to, 1, b);
    interpolate(a, b, f, out);
}

void evaluateLeaf(const ProgramView& p, const Leaf& leaf, double f, EvalContext& ctx) {
    if (leaf.channel < 0 || leaf.count == 0) return;
    if (ctx.only >= 0 && leaf.channel != ctx.only) return;
    Accumulator& acc = ctx.accs[leaf.channel];
    if (!leaf.additive) {
        if (leaf.keyframe)
            keyframeValue(p, leaf, f, acc.value);
        else
            basicValue(p, leaf, f, ctx, acc.value);
        acc.has = true;
        return;
    }
    Value v;
    if (leaf.keyframe)
        keyframeValue(p, leaf, f, v);
    else
        basicValue(p, leaf, f, ctx, v);
    if (!acc.has) {
        acc.value = modelOf(ctx, leaf.channel);
        acc.has = true;
    }
    compose(acc.value, v, ctx.channels[leaf.channel].rotation);
}

void evaluateNode(const ProgramView& p, uint32_t index, double tActive, EvalContext& ctx) {
    const Node& node = p.nodes[index];
    double f;
    if (!passFraction(node.timing, curveOf(node.timing, p.timings), tActive, f)) return;
    if (node.leaf >= 0) return evaluateLeaf(p, p.leaves[size_t(node.leaf)], f, ctx);
    const double local = f * node.timing.duration;
    for (uint32_t child = index + 1; child < node.end; child = p.nodes[child].end) {
        const Timing& ct = p.nodes[child].timing;
        evaluateNode(p, child, (local - ct.begin) * ct.speed, ctx);
    }
}

// Whether the compiled tree is a group of plain keyframe children (see CompactGroup).
bool compactShape(const Builder& b) {
    if (b.nodes.size() < 2 || b.nodes.size() > 0xFFFF) return false;
    const Timing& group = b.nodes[0].timing;
    if (b.nodes[0].leaf >= 0 || !(group.duration > 0)) return false;
    for (size_t i = 1; i < b.nodes.size(); ++i) {
        const Node& node = b.nodes[i];
        if (node.leaf < 0 || node.end != i + 1) return false;
        const Leaf& leaf = b.leaves[size_t(node.leaf)];
        const Timing& t = node.timing;
        if (!leaf.keyframe || leaf.additive || leaf.mode != CalculationMode::Linear || leaf.count == 0 ||
            leaf.count > 0xFF || leaf.segmentTimingCount > 0xFF ||
            (leaf.keyTimeCount && leaf.keyTimeCount != leaf.count))
            return false;
        if (t.begin != 0 || t.speed != 1 || t.offset != 0 || t.timing >= 0 || t.autoreverses ||
            t.duration != group.duration || t.active != t.duration)
            return false;
    }
    return true;
}

// Whether a leaf shows one value for as long as it shows any.
bool holdsOneValue(const ProgramView& p, const Leaf& leaf) {
    if (leaf.channel < 0 || leaf.count == 0) return true; // writes nothing
    if (leaf.additive || (!leaf.keyframe && (leaf.from != End::Static || leaf.to != End::Static))) return false;
    const int n = componentCount(leaf.type);
    const double* v = p.data.items + leaf.values;
    for (uint32_t i = 1; i < leaf.count; ++i)
        if (!std::equal(v, v + n, v + size_t(i) * size_t(n))) return false;
    return true;
}

double nextChangeOf(const ProgramView& p, uint32_t index, double tActive) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const Node& node = p.nodes[index];
    const Timing& t = node.timing;
    const double A = t.active;
    if (!(tActive >= 0)) return tActive < 0 ? 0.0 : tActive; // starts then (NaN: now)
    if (tActive > A || (tActive == A && t.fillsForwards)) return kNever;
    if (tActive == A) return tActive; // it stops showing next
    const double end = t.fillsForwards ? kNever : A;
    if (node.leaf >= 0) return holdsOneValue(p, p.leaves[size_t(node.leaf)]) ? end : tActive;
    // A group: only a linear, forward-running one is followed into its children.
    const double d = t.duration;
    if (t.speed == 0) return kNever; // frozen
    if (t.timing >= 0 || t.autoreverses || !(d > 0)) return tActive;
    double u = tActive + t.offset;
    double wrap = kNever; // active time at which an offset run starts over
    if (t.offset != 0 && std::isfinite(A) && A > 0) {
        if (u > A || u < 0) {
            u = std::fmod(u, A);
            if (u < 0) u += A;
        }
        wrap = tActive + (A - u);
    }
    const double local = u < d ? u : std::fmod(u, d);
    double nextLocal = d; // the next pass starts the children over
    for (uint32_t child = index + 1; child < node.end; child = p.nodes[child].end) {
        const Timing& ct = p.nodes[child].timing;
        if (!(ct.speed > 0)) return tActive;
        const double childTime = (local - ct.begin) * ct.speed;
        const double next = nextChangeOf(p, child, childTime);
        if (!(next > childTime)) return tActive;
        nextLocal = std::min(nextLocal, ct.begin + next / ct.speed);
    }
    const double next = std::min({tActive + (nextLocal - local), wrap, end});
    return next > tActive ? next : tActive;
}

} // namespace

double nextChange(const ProgramView& program, double tActive) {
    return program.nodes.empty() ? std::numeric_limits<double>::infinity() : nextChangeOf(program, 0, tActive);
}

// A plain child's time is the group's, and its duration too: within one pass it never
// ends early, and its fraction is the one the full form computes for it. Calls
// leaf(record, fraction) for each compact leaf bound to a channel; false when the group
// shows nothing at tActive.
template <class F> bool forCompactLeaves(const CompactGroup& group, double tActive, F&& leaf) {
    double f;
    if (!passFraction(group, group.curved ? &group.curve : nullptr, tActive, f)) return false;
    const double childFraction = std::min(f * group.duration * group.inverseDuration, 1.0);
    const std::byte* at = reinterpret_cast<const std::byte*>(&group + 1);
    for (uint32_t k = 0; k < group.children; ++k) {
        const CompactLeaf& record = *reinterpret_cast<const CompactLeaf*>(at);
        at += record.bytes();
        if (record.channel >= 0) leaf(record, childFraction);
    }
    return true;
}

void evaluateCompact(const CompactGroup& group, double tActive, EvalContext& ctx) {
    forCompactLeaves(group, tActive, [&](const CompactLeaf& leaf, double f) {
        Accumulator& acc = ctx.accs[leaf.channel];
        acc.value.type = ctx.channels[leaf.channel].type;
        linearKeyframes(leaf.valueData(), leaf.keys, leaf.components, leaf.keyTimes ? leaf.keyTimeData() : nullptr,
                        leaf.curveData(), leaf.curves, f, acc.value.c.data());
        acc.has = true;
    });
}

namespace {

void push(PendingSegments& pending, const PendingSegment& seg) {
    const size_t i = pending.count++;
    pending.curves[i] = seg.curve;
    pending.x[i] = seg.x;
    pending.a[i] = seg.a;
    pending.out[i] = seg.out;
    pending.components[i] = uint8_t(seg.components);
}

// One leaf's value at fraction f into out, or its segment into pending when curved.
// values, keyTimes (null: evenly spaced) and curves: the leaf's data.
[[gnu::always_inline]] inline void gatherLeaf(const double* values, const CompactLeaf& leaf, const double* keyTimes,
                                              const TimingFunction* curves, double f, double* out,
                                              PendingSegments& pending) {
    PendingSegment seg;
    if (locateSegment(values, leaf.keys, leaf.components, keyTimes, curves, leaf.curves, f, out, seg)) {
        if (seg.curve)
            push(pending, seg);
        else
            finishSegment(seg);
    }
}

} // namespace

void gatherCompact(const CompactGroup& group, double tActive, Value* values, bool* has, PendingSegments& pending) {
    forCompactLeaves(group, tActive, [&](const CompactLeaf& leaf, double f) {
        has[leaf.channel] = true;
        gatherLeaf(leaf.valueData(), leaf, leaf.keyTimes ? leaf.keyTimeData() : nullptr, leaf.curveData(), f,
                   values[leaf.channel].c.data(), pending);
    });
}

void finishSegments(PendingSegments& p) {
    double y[PendingSegments::kCapacity];
    TimingFunction::evaluateMany(p.curves, p.x, y, p.count);
    for (size_t i = 0; i < p.count; ++i) {
        const double* a = p.a[i];
        const double* b = a + p.components[i];
        double* out = p.out[i];
        for (int k = 0; k < p.components[i]; ++k) out[k] = a[k] + (b[k] - a[k]) * y[i];
    }
    p.count = 0;
}

void PackedRuns::clear() {
    stream_.clear();
    timings_.clear();
    keyTimes_.clear();
    curves_.clear();
    index_.clear();
}

template <class T> uint32_t PackedRuns::share(std::vector<T>& table, const T* items, size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::string_view bytes(reinterpret_cast<const char*>(items), count * sizeof(T));
    const size_t hash = std::hash<std::string_view>{}(bytes) ^ sizeof(T); // the tables differ in item size
    const auto [it, added] = index_.try_emplace(hash, uint32_t(table.size()));
    const uint32_t at = it->second;
    if (!added && at + count <= table.size() && std::memcmp(table.data() + at, items, bytes.size()) == 0) return at;
    // New, or other items with the same hash (kept apart).
    const uint32_t end = uint32_t(table.size());
    table.insert(table.end(), items, items + count);
    return end;
}

bool PackedRuns::append(const CompactGroup& group, double startWall, double activeAtStart, uint32_t target,
                        double* const* places, size_t channels) {
    if (channels > 0xFF || timings_.size() + curves_.size() + keyTimes_.size() > 0xFFFFFF00u) return false;
    PackedTiming timing;
    std::memset(static_cast<void*>(&timing), 0, sizeof timing); // compared by its bytes, padding too
    timing.speed = group.speed;
    timing.active = group.active;
    timing.offset = group.offset;
    timing.duration = group.duration;
    timing.inverseDuration = group.inverseDuration;
    timing.curve = group.curve;
    timing.curved = group.curved;
    timing.autoreverses = group.autoreverses;
    timing.fillsBackwards = group.fillsBackwards;
    timing.fillsForwards = group.fillsForwards;
    PackedRun r{};
    r.startWall = startWall;
    r.activeAtStart = activeAtStart;
    r.target = target;
    r.timing = share(timings_, &timing, 1);
    r.channels = uint8_t(channels);
    r.staged = std::any_of(places, places + channels, [](const double* p) { return !p; });
    const size_t start = stream_.size();
    auto put = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const std::byte*>(data);
        stream_.insert(stream_.end(), bytes, bytes + size);
    };
    put(&r, sizeof r);
    put(places, channels * sizeof(double*));
    const std::byte* at = reinterpret_cast<const std::byte*>(&group + 1);
    for (uint32_t k = 0; k < group.children; ++k) {
        const CompactLeaf& leaf = *reinterpret_cast<const CompactLeaf*>(at);
        at += leaf.bytes();
        if (leaf.channel < 0) continue;
        PackedLeaf p{leaf, 0, 0};
        if (leaf.keyTimes) p.keyTimes = share(keyTimes_, leaf.keyTimeData(), leaf.keys);
        if (leaf.curves) p.curves = share(curves_, leaf.curveData(), leaf.curves);
        put(&p, sizeof p);
        put(leaf.valueData(), size_t(leaf.keys) * leaf.components * sizeof(double));
    }
    const size_t bytes = stream_.size() - start;
    if (bytes > 0xFFFF) {
        stream_.resize(start);
        return false;
    }
    r.bytes = uint16_t(bytes);
    std::memcpy(stream_.data() + start, &r, sizeof r);
    return true;
}

void PackedRuns::gather(const PackedRun& run, double tActive, Value* staged, PendingSegments& pending) const {
    // As forCompactLeaves, on the shared copy of the group's timing.
    const PackedTiming& timing = timings_[run.timing];
    double f;
    if (!passFraction(timing, timing.curved ? &timing.curve : nullptr, tActive, f)) return;
    const double childFraction = std::min(f * timing.duration * timing.inverseDuration, 1.0);
    double* const* places = run.places();
    const std::byte* at = reinterpret_cast<const std::byte*>(places + run.channels);
    const std::byte* end = reinterpret_cast<const std::byte*>(&run) + run.bytes;
    while (at < end) {
        const PackedLeaf& p = *reinterpret_cast<const PackedLeaf*>(at);
        at += p.bytes();
        const CompactLeaf& leaf = p.leaf;
        double* out = places[leaf.channel];
        gatherLeaf(p.valueData(), leaf, leaf.keyTimes ? keyTimes_.data() + p.keyTimes : nullptr,
                   curves_.data() + p.curves, childFraction, out ? out : staged[leaf.channel].c.data(), pending);
    }
}

namespace {

size_t alignUp(size_t n, size_t a) { return (n + a - 1) / a * a; }

// The compact form of a tree of compactShape, written at block (when given); its size.
size_t writeCompact(const Builder& b, std::byte* block) {
    const Node& root = b.nodes[0];
    size_t offset = sizeof(CompactGroup);
    if (block) {
        const Timing& t = root.timing;
        CompactGroup g;
        g.active = t.active;
        g.speed = t.speed;
        g.offset = t.offset;
        g.duration = t.duration;
        g.inverseDuration = t.inverseDuration;
        g.curved = t.timing >= 0;
        if (g.curved) g.curve = b.timings[size_t(t.timing)];
        g.autoreverses = t.autoreverses;
        g.fillsBackwards = t.fillsBackwards;
        g.fillsForwards = t.fillsForwards;
        g.children = uint32_t(b.nodes.size() - 1);
        std::memcpy(block, &g, sizeof g);
    }
    for (size_t i = 1; i < b.nodes.size(); ++i) {
        const Leaf& leaf = b.leaves[size_t(b.nodes[i].leaf)];
        const int components = componentCount(leaf.type);
        CompactLeaf r;
        r.leaf = uint16_t(b.nodes[i].leaf);
        r.components = uint8_t(components);
        r.keys = uint8_t(leaf.count);
        r.curves = uint8_t(leaf.segmentTimingCount);
        r.keyTimes = leaf.keyTimeCount != 0;
        const size_t keyTimeBytes = r.keyTimes ? leaf.count * sizeof(double) : 0;
        const size_t valueBytes = size_t(leaf.count) * size_t(components) * sizeof(double);
        const size_t curveBytes = leaf.segmentTimingCount * sizeof(TimingFunction);
        if (block) {
            std::byte* at = block + offset;
            std::memcpy(at, &r, sizeof r);
            at += sizeof r;
            if (keyTimeBytes) std::memcpy(at, b.keyTimes.data() + leaf.keyTimes, keyTimeBytes);
            at += keyTimeBytes;
            std::memcpy(at, b.data.data() + leaf.values, valueBytes);
            at += valueBytes;
            if (curveBytes) std::memcpy(at, b.timings.data() + leaf.segmentTimings, curveBytes);
        }
        offset += r.bytes();
    }
    return offset;
}

// Blocks of whole cache lines carved from large chunks, with a free list per size: the
// runs added one after another lie side by side, so a frame reads them as a stream
// instead of hopping between the heap blocks of animation descriptions.
class BlockPool {
public:
    static constexpr size_t kLine = 64;
    static constexpr size_t kClasses = 64; // up to 4 KiB; larger blocks come from the heap
    static constexpr size_t kChunk = 256 * 1024;

    std::byte* allocate(size_t size) {
        const size_t lines = std::max<size_t>(1, (size + kLine - 1) / kLine);
        if (lines > kClasses) return static_cast<std::byte*>(::operator new(size, std::align_val_t(kLine)));
        std::lock_guard lock(mutex_);
        auto& list = free_[lines - 1];
        if (!list.empty()) {
            std::byte* b = list.back();
            list.pop_back();
            return b;
        }
        const size_t bytes = lines * kLine;
        if (left_ < bytes) {
            cursor_ = static_cast<std::byte*>(::operator new(kChunk, std::align_val_t(kLine)));
            left_ = kChunk;
        }
        std::byte* b = cursor_;
        cursor_ += bytes;
        left_ -= bytes;
        return b;
    }
    void release(std::byte* b, size_t size) {
        if (!b) return;
        const size_t lines = std::max<size_t>(1, (size + kLine - 1) / kLine);
        if (lines > kClasses) return ::operator delete(b, std::align_val_t(kLine));
        std::lock_guard lock(mutex_);
        free_[lines - 1].push_back(b);
    }

private:
    std::mutex mutex_;
    std::vector<std::byte*> free_[kClasses];
    std::byte* cursor_ = nullptr;
    size_t left_ = 0;
};

BlockPool& pool() {
    static BlockPool* p = new BlockPool; // never destroyed: programs may outlive statics
    return *p;
}

struct Header {
    uint32_t offsets[5];
    uint32_t counts[5];
};

template <class T> void place(int slot, const std::vector<T>& from, Header& h, std::byte* block, size_t& offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    offset = alignUp(offset, alignof(T));
    h.offsets[slot] = uint32_t(offset);
    h.counts[slot] = uint32_t(from.size());
    if (block && !from.empty()) std::memcpy(block + offset, from.data(), from.size() * sizeof(T));
    offset += from.size() * sizeof(T);
}

size_t layout(const Builder& b, Header& h, std::byte* block) {
    size_t offset = sizeof(Header);
    place(0, b.nodes, h, block, offset);
    place(1, b.leaves, h, block, offset);
    place(2, b.keyTimes, h, block, offset);
    place(3, b.timings, h, block, offset);
    place(4, b.data, h, block, offset);
    return offset;
}

template <class T> Span<T> at(std::byte* block, const Header& h, int slot) {
    return {reinterpret_cast<T*>(block + h.offsets[slot]), h.counts[slot]};
}

} // namespace

Program compile(const Animation& root, std::vector<QString>& keyPaths) {
    Builder b;
    addNode(root, b);
    Header h{};
    size_t size = layout(b, h, nullptr);
    // The compact form on a line of its own, so a frame reads whole lines of it only.
    const bool compact = compactShape(b);
    const size_t compactAt = alignUp(size, 64);
    if (compact) size = compactAt + writeCompact(b, nullptr);
    Program p;
    p.block_ = pool().allocate(size);
    p.size_ = uint32_t(size);
    layout(b, h, p.block_);
    std::memcpy(p.block_, &h, sizeof h);
    if (compact) {
        writeCompact(b, p.block_ + compactAt);
        p.compact_ = uint32_t(compactAt);
    }
    keyPaths = std::move(b.keyPaths);
    return p;
}

ProgramView Program::view() const {
    if (!block_) return {};
    Header h;
    std::memcpy(&h, block_, sizeof h);
    return {at<Node>(block_, h, 0), at<Leaf>(block_, h, 1), at<double>(block_, h, 2), at<TimingFunction>(block_, h, 3),
            at<double>(block_, h, 4)};
}

void Program::bindCompact() {
    if (!compact_) return;
    const ProgramView full = view();
    const CompactGroup& group = *compact();
    std::byte* at = block_ + compact_ + sizeof(CompactGroup);
    for (uint32_t k = 0; k < group.children; ++k) {
        CompactLeaf& r = *reinterpret_cast<CompactLeaf*>(at);
        at += r.bytes();
        const Leaf& leaf = full.leaves[r.leaf];
        if (leaf.channel > INT16_MAX || (leaf.channel >= 0 && componentCount(leaf.type) != r.components)) {
            compact_ = 0; // bound to a channel of another shape: the full form handles it
            return;
        }
        r.channel = int16_t(leaf.channel);
    }
}

std::byte* allocateBlock(size_t size) { return pool().allocate(size); }
void releaseBlock(std::byte* block, size_t size) { pool().release(block, size); }

void evaluate(const ProgramView& program, double tActive, EvalContext& ctx) {
    if (!program.nodes.empty()) evaluateNode(program, 0, tActive, ctx);
}

} // namespace animation::detail
