// bench-deps: Quillon::editor_animation Qt6::Widgets
// Reloading the animation timeline for 50 animations of 20 keyframes each (the rows,
// their marker places and the bars between them), against building the same geometry
// in a plain loop: a list of rows with their offsets, an x per keyframe, a bar per pair
// of keyframes kept in a list. Both run alternately in one loop on the same heap,
// minimums reported, and both must give the same numbers of rows, markers and bars.
// Target: at most 1.5 times.

#include "gui_main.h"

#include <library/model/QFNAnimation.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/animation/QVEAnimationTimelineLayout.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <limits>
#include <vector>

namespace {

using Layout = QVEAnimationTimelineLayout;

struct Geometry {
    int rows = 0, markers = 0, bars = 0;
    double checksum = 0;
};

// What the timeline shows after a reload, read the way its drawing reads it (with the
// lists its drawing reuses).
[[gnu::noinline]] Geometry oursReload(QVEAnimationTimeline& timeline) {
    timeline.reloadData();
    Geometry g;
    const double length = timeline.timelineLength();
    static QList<double> times;
    static QList<Layout::Bar> bars;
    for (const auto& row : timeline.plan().rows) {
        if (!row.animation) continue;
        ++g.rows;
        times.clear();
        bars.clear();
        for (const auto& k : row.animation->sortedKeyframes()) {
            times << k->keyTime();
            g.checksum += Layout::xForTime(k->keyTime()) + row.y;
            ++g.markers;
        }
        Layout::appendBars(times, row.animation->repeatForever(), row.animation->repeatCount(),
                           row.animation->autoreverses(), length, bars);
        for (const auto& bar : bars) g.checksum += bar.x2 - bar.x1, ++g.bars;
    }
    return g;
}

// The floor: a list of rows, one per animation (what a drawing walks later), an x per
// keyframe and a bar per pair kept in a reused list, as ours keeps them; nothing else
// (no grouping, selection boxes or filler rows: none of these animations has them).
[[gnu::noinline]] Geometry plainReload(const QList<QFNAnimationRef>& animations) {
    struct PlainRow {
        const QFNAnimation* animation;
        double y;
    };
    struct PlainBar {
        double x1, x2;
    };
    static std::vector<PlainRow> rows;
    static std::vector<PlainBar> bars;
    rows.clear();
    double y = Layout::RulerHeight;
    for (const QFNAnimationRef& animation : animations) {
        rows.push_back({animation.get(), y});
        y += Layout::RowHeight;
    }
    Geometry g;
    for (const PlainRow& row : rows) {
        ++g.rows;
        bars.clear();
        const auto& keyframes = row.animation->sortedKeyframes();
        for (qsizetype i = 0; i < keyframes.size(); ++i) {
            const double x = keyframes[i]->keyTime() * 100 + 150;
            g.checksum += x + row.y;
            ++g.markers;
            if (i > 0) bars.push_back({keyframes[i - 1]->keyTime() * 100 + 150, x});
        }
        for (const PlainBar& bar : bars) g.checksum += bar.x2 - bar.x1, ++g.bars;
    }
    return g;
}

void BM_TimelineReload(benchmark::State& state) {
    QList<QFNAnimationRef> animations;
    QVEItemList items;
    for (int a = 0; a < 50; ++a) {
        auto animation = std::make_shared<QFNAnimation>();
        animation->setName(QStringLiteral("Animation %1").arg(a));
        for (int k = 0; k < 20; ++k)
            animation->addKeyframeWithValue(QVariant::fromValue(QPointF(k * 10, a)), k * 0.25 + a * 0.01);
        animations << animation;
        items << animation;
    }
    QVEAnimationTimeline timeline;
    timeline.resize(1200, 1600);
    timeline.selectItems(items, false);
    using Clock = std::chrono::steady_clock;
    double oursMin = std::numeric_limits<double>::max(), plainMin = oursMin;
    Geometry ours, plain;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours = oursReload(timeline);
        auto t1 = Clock::now();
        plain = plainReload(animations);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.checksum + plain.checksum);
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        plainMin = std::min(plainMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    if (ours.rows != plain.rows || ours.markers != plain.markers || ours.bars != plain.bars ||
        std::abs(ours.checksum - plain.checksum) > 1e-6 * std::abs(plain.checksum))
        state.SkipWithError("the timeline and the plain loop give different geometry");
    state.counters["ours_min_us"] = oursMin;
    state.counters["plain_min_us"] = plainMin;
    state.counters["ratio"] = oursMin / plainMin;
}

} // namespace

BENCHMARK(BM_TimelineReload)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
