// bench-deps: animation
// One frame step of many running animation groups (a position and an opacity keyframe
// animation each, with timing curves per segment) against a bare loop that evaluates the
// same curves and interpolates the same values into a flat array.

#include <animation/animatable.h>

#include <foundation/clock.h>
#include <foundation/mainqueue.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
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
        if (id == kPosition) out = Value::point({x, y});
        else if (id == kOpacity) out = Value::scalar(opacity);
        else return false;
        return true;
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

void BM_AnimatorSample(benchmark::State& state) {
    ensureApp();
    auto clock = foundation::useManualClock(0.0);
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<BenchNode>> nodes;
    nodes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto node = std::make_unique<BenchNode>();
        node->addAnimation(makeGroup(makeRecipe(i)), "walk");
        nodes.push_back(std::move(node));
    }
    Animator::shared().sample(); // first frame: start reports
    foundation::MainQueue::main().drain();
    for (auto _ : state) {
        clock->advance(1.0 / 60.0);
        Animator::shared().sample();
    }
    benchmark::DoNotOptimize(nodes.back()->px);
    state.counters["ns_per_animation"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    nodes.clear();
    foundation::MainQueue::main().drain();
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

void BM_BareLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<Recipe> recipes;
    recipes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) recipes.push_back(makeRecipe(i));
    std::vector<double> out(size_t(n) * 3);
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        for (int i = 0; i < n; ++i) {
            const Recipe& s = recipes[size_t(i)];
            const double f = std::fmod(now - s.start, kDuration) / kDuration;
            int seg;
            const double lp = segmentValue(s.posTimes, kPositionKeys, s.posCurves, f, seg);
            out[size_t(i) * 3] = s.pos[seg][0] + (s.pos[seg + 1][0] - s.pos[seg][0]) * lp;
            out[size_t(i) * 3 + 1] = s.pos[seg][1] + (s.pos[seg + 1][1] - s.pos[seg][1]) * lp;
            const double lo = segmentValue(s.opTimes, kOpacityKeys, s.opCurves, f, seg);
            out[size_t(i) * 3 + 2] = s.op[seg] + (s.op[seg + 1] - s.op[seg]) * lo;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    state.counters["ns_per_animation"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// The machine is shared; the fastest of several runs is the steadiest figure.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_AnimatorSample)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
