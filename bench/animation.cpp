// bench-deps: Quillon::animation
// One frame step of many running animation groups (a position and an opacity keyframe
// animation each, with timing curves per segment) against a bare loop that evaluates the
// same curves and interpolates the same values into the same nodes' presentation fields,
// visiting them in the order the animator does, solving the curves side by side as ours
// does (checked to write our values bit for bit). They alternate in short rounds within
// one run; each case reports both in nanoseconds per animation, what ours takes above the
// floor, and their ratio.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace animation;

namespace {

const KeyPathId kPosition = keyPathId("position");
const KeyPathId kOpacity = keyPathId("opacity");

class BenchNode : public Animatable {
public:
    double x = 0, y = 0, opacity = 1;    // model
    double px = 0, py = 0, popacity = 1; // presentation

    QVariant modelValueForKeyPath(const QString& keyPath) const override {
        if (keyPath == QLatin1String("position")) return QPointF(x, y);
        if (keyPath == QLatin1String("opacity")) return opacity;
        return {};
    }
    void applyPresentationValue(const QString&, const QVariant&) override {}
    bool readModelValue(KeyPathId id, Value& out) const override {
        if (id == kPosition)
            out = Value::point({x, y});
        else if (id == kOpacity)
            out = Value::scalar(opacity);
        else
            return false;
        return true;
    }
    double* presentationSlot(KeyPathId id, int components) override {
        if (id == kPosition && components == 2) return &px; // px, py side by side
        if (id == kOpacity && components == 1) return &popacity;
        return nullptr;
    }
    void applyTypedPresentationValue(KeyPathId id, const Value& v) override {
        if (id == kPosition) {
            px = v.c[0];
            py = v.c[1];
        } else if (id == kOpacity) {
            popacity = v.c[0];
        }
    }
};

constexpr double kDuration = 4.0;
constexpr int kPositionKeys = 4;
constexpr int kOpacityKeys = 3;

// The data of animation i, shared by both sides.
struct Recipe {
    double pos[kPositionKeys][2];
    double posTimes[kPositionKeys];
    TimingFunction posCurves[kPositionKeys - 1];
    double op[kOpacityKeys];
    double opTimes[kOpacityKeys];
    TimingFunction opCurves[kOpacityKeys - 1];
    double start;
};

Recipe makeRecipe(int i) {
    Recipe s;
    const float k = float(i % 97) / 97.0f;
    for (int j = 0; j < kPositionKeys; ++j) {
        s.pos[j][0] = i + 10.0 * j;
        s.pos[j][1] = -i + 25.0 * j * j;
    }
    const double pt[kPositionKeys] = {0.0, 0.2, 0.7, 1.0};
    std::copy(pt, pt + kPositionKeys, s.posTimes);
    for (int j = 0; j < kPositionKeys - 1; ++j) s.posCurves[j] = TimingFunction(0.1f + 0.3f * k, 0.1f * j, 0.58f, 1.0f);
    const double op[kOpacityKeys] = {1.0, 0.2, 0.8};
    std::copy(op, op + kOpacityKeys, s.op);
    const double ot[kOpacityKeys] = {0.0, 0.5, 1.0};
    std::copy(ot, ot + kOpacityKeys, s.opTimes);
    s.opCurves[0] = TimingFunction::named(TimingFunctionName::EaseInEaseOut);
    s.opCurves[1] = TimingFunction(0.25f, 0.1f + 0.2f * k, 0.25f, 1.0f);
    s.start = -0.001 * i; // spread over the cycle
    return s;
}

AnimationRef makeGroup(const Recipe& s) {
    auto position = KeyframeAnimation::animationWithKeyPath("position");
    QVariantList values;
    QVector<double> times;
    QVector<TimingFunction> curves;
    for (int j = 0; j < kPositionKeys; ++j) {
        values << QPointF(s.pos[j][0], s.pos[j][1]);
        times << s.posTimes[j];
    }
    for (int j = 0; j < kPositionKeys - 1; ++j) curves << s.posCurves[j];
    position->setValues(values);
    position->setKeyTimes(times);
    position->setTimingFunctions(curves);
    position->setDuration(kDuration);
    auto opacity = KeyframeAnimation::animationWithKeyPath("opacity");
    values.clear();
    times.clear();
    curves.clear();
    for (int j = 0; j < kOpacityKeys; ++j) {
        values << s.op[j];
        times << s.opTimes[j];
    }
    for (int j = 0; j < kOpacityKeys - 1; ++j) curves << s.opCurves[j];
    opacity->setValues(values);
    opacity->setKeyTimes(times);
    opacity->setTimingFunctions(curves);
    opacity->setDuration(kDuration);
    auto group = AnimationGroup::animation();
    group->setAnimations({position, opacity});
    group->setDuration(kDuration);
    group->setRepeatCount(kRepeatForever);
    group->setBeginTime(s.start);
    return group;
}

void ensureApp() {
    static int argc = 1;
    static char name[] = "bench_animation";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// What a frame minimally does: per animation, the phase in its repeating cycle, then per
// channel the segment, its curve and the interpolation, written to a flat array.
double segmentValue(const double* times, int count, const TimingFunction* curves, double f, int& seg) {
    int i = int(std::upper_bound(times, times + count, f) - times) - 1;
    i = std::clamp(i, 0, count - 2);
    const double span = times[i + 1] - times[i];
    seg = i;
    return curves[i].evaluate(span > 0 ? (f - times[i]) / span : 1.0);
}

// The nodes with their running groups, built once per case, and the bare loop's flat
// data. On a shuffled heap the nodes, their animations and the garbage between them
// come from a heap whose free blocks were handed back in random order, and the groups
// are added in random order, as on a heap after a long session of editing and playing.
struct Fixture {
    int n = 0;
    bool shuffled = false;
    std::shared_ptr<foundation::ManualClock> clock;
    std::vector<std::unique_ptr<BenchNode>> nodes;
    // The bare loop's data, in the order the animator samples the nodes.
    std::vector<Recipe> recipes;
    std::vector<BenchNode*> bareNodes;
    double bareNow = 0;

    Fixture(int count, bool shuffle) : n(count), shuffled(shuffle) {
        ensureApp();
        clock = foundation::useManualClock(0.0);
        std::mt19937 rng(12345);
        std::vector<std::unique_ptr<char[]>> junk;
        auto litter = [&](int blocks) {
            for (int i = 0; i < blocks; ++i) junk.emplace_back(new char[16 + rng() % 496]);
        };
        if (shuffled) {
            litter(4 * n);
            std::shuffle(junk.begin(), junk.end(), rng);
            junk.resize(junk.size() / 2); // the other half goes back to the heap, scattered
        }
        nodes.reserve(size_t(n));
        std::vector<AnimationRef> groups;
        groups.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            nodes.push_back(std::make_unique<BenchNode>());
            groups.push_back(makeGroup(makeRecipe(i)));
            if (shuffled) litter(2);
        }
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        if (shuffled) std::shuffle(order.begin(), order.end(), rng);
        for (int i : order) {
            nodes[size_t(i)]->addAnimation(groups[size_t(i)], "walk");
            if (shuffled) litter(1);
        }
        groups.clear();
        if (shuffled) std::shuffle(junk.begin(), junk.end(), rng);
        junk.clear();
        Animator::shared().sample(); // first frame: start reports
        foundation::MainQueue::main().drain();

        recipes.reserve(size_t(n));
        bareNodes.reserve(size_t(n));
        for (int i : order) {
            recipes.push_back(makeRecipe(i));
            bareNodes.push_back(nodes[size_t(i)].get());
        }
    }
    ~Fixture() {
        nodes.clear();
        foundation::MainQueue::main().drain();
    }

    void ourFrame() {
        clock->advance(1.0 / 60.0);
        Animator::shared().sample();
    }

    void bareFrame() {
        bareNow += 1.0 / 60.0;
        for (int i = 0; i < n; ++i) {
            const Recipe& s = recipes[size_t(i)];
            const double f = std::fmod(bareNow - s.start, kDuration) / kDuration;
            BenchNode& node = *bareNodes[size_t(i)];
            int seg;
            const double lp = segmentValue(s.posTimes, kPositionKeys, s.posCurves, f, seg);
            node.px = s.pos[seg][0] + (s.pos[seg + 1][0] - s.pos[seg][0]) * lp;
            node.py = s.pos[seg][1] + (s.pos[seg + 1][1] - s.pos[seg][1]) * lp;
            const double lo = segmentValue(s.opTimes, kOpacityKeys, s.opCurves, f, seg);
            node.popacity = s.op[seg] + (s.op[seg + 1] - s.op[seg]) * lo;
        }
        benchmark::ClobberMemory();
    }

    // The bare loop with its curves solved side by side, as our step solves them: the
    // floor of that way of working, reported beside the plain one.
    void bareSideBySideFrame() {
        bareNow += 1.0 / 60.0;
        bareSideBySideFrameAt(bareNow);
    }
    void bareSideBySideFrameAt(double now) {
        constexpr int kChunk = 32;
        const TimingFunction* curves[2 * kChunk];
        double x[2 * kChunk], y[2 * kChunk];
        int seg[2 * kChunk];
        auto locate = [](const double* times, int count, const TimingFunction* c, double f, int& s,
                         const TimingFunction*& curve, double& local) {
            int i = int(std::upper_bound(times, times + count, f) - times) - 1;
            i = std::clamp(i, 0, count - 2);
            const double span = times[i + 1] - times[i];
            s = i;
            curve = c + i;
            local = span > 0 ? (f - times[i]) / span : 1.0;
        };
        for (int first = 0; first < n; first += kChunk) {
            const int m = std::min(kChunk, n - first);
            for (int k = 0; k < m; ++k) {
                const Recipe& s = recipes[size_t(first + k)];
                const double f = std::fmod(now - s.start, kDuration) / kDuration;
                locate(s.posTimes, kPositionKeys, s.posCurves, f, seg[2 * k], curves[2 * k], x[2 * k]);
                locate(s.opTimes, kOpacityKeys, s.opCurves, f, seg[2 * k + 1], curves[2 * k + 1], x[2 * k + 1]);
            }
            TimingFunction::evaluateMany(curves, x, y, size_t(2 * m));
            for (int k = 0; k < m; ++k) {
                const Recipe& s = recipes[size_t(first + k)];
                BenchNode& node = *bareNodes[size_t(first + k)];
                const int p = seg[2 * k], o = seg[2 * k + 1];
                node.px = s.pos[p][0] + (s.pos[p + 1][0] - s.pos[p][0]) * y[2 * k];
                node.py = s.pos[p][1] + (s.pos[p + 1][1] - s.pos[p][1]) * y[2 * k];
                node.popacity = s.op[o] + (s.op[o + 1] - s.op[o]) * y[2 * k + 1];
            }
        }
        benchmark::ClobberMemory();
    }
};

// Whether the floor writes what our step wrote, bit for bit, at the same time.
bool floorWritesOurValues(Fixture& f) {
    f.ourFrame();
    std::vector<double> ours;
    for (const BenchNode* node : f.bareNodes) ours.insert(ours.end(), {node->px, node->py, node->popacity});
    f.bareSideBySideFrameAt(f.clock->now());
    size_t i = 0;
    for (const BenchNode* node : f.bareNodes)
        for (double v : {node->px, node->py, node->popacity})
            if (std::memcmp(&v, &ours[i++], sizeof v) != 0) return false;
    return true;
}

// One case at a time: the animator samples every node that exists.
Fixture& fixture(int n, bool shuffled) {
    static std::unique_ptr<Fixture> current;
    if (!current || current->n != n || current->shuffled != shuffled) {
        current.reset();
        current = std::make_unique<Fixture>(n, shuffled);
    }
    return *current;
}

template <class F> double nanosecondsOf(int frames, F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Our frame step and the bare loop alternately in short rounds, so machine load and
// frequency changes fall on both alike; the fastest round of each is its figure.
void BM_AnimatorOverBareLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    Fixture& f = fixture(n, state.range(1) != 0);
    const int frames = std::max(1, 2000000 / (n * 100)); // about 2 ms a side
    if (!floorWritesOurValues(f)) {
        state.SkipWithError("the floor does not write our values");
        return;
    }
    f.bareFrame();
    f.bareSideBySideFrame();
    double ours = std::numeric_limits<double>::infinity(), bare = ours, sideBySide = ours;
    for (auto _ : state) {
        const double o = nanosecondsOf(frames, [&] { f.ourFrame(); });
        const double b = nanosecondsOf(frames, [&] { f.bareFrame(); });
        const double s = nanosecondsOf(frames, [&] { f.bareSideBySideFrame(); });
        ours = std::min(ours, o);
        bare = std::min(bare, b);
        sideBySide = std::min(sideBySide, s);
        state.SetIterationTime((o + b + s) * frames * 1e-9);
    }
    benchmark::DoNotOptimize(f.nodes.back()->px);
    // The floor is the bare loop solving its curves side by side, as ours does; the plain
    // bare loop, one curve at a time, is reported beside it.
    state.counters["ours_ns"] = ours / n;
    state.counters["floor_ns"] = sideBySide / n;
    state.counters["above_floor_ns"] = (ours - sideBySide) / n;
    state.counters["ratio"] = ours / sideBySide;
    state.counters["plain_bare_ns"] = bare / n;
}

} // namespace

// Animations: 1,000, 10,000 and 100,000; heap: fresh (0) or shuffled (1). Target: ratio
// to the side-by-side floor at most 1.5 at every count, on either heap.
BENCHMARK(BM_AnimatorOverBareLoop)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"animations", "shuffled"})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
