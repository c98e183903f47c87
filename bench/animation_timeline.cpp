// bench-deps: Quillon::editor_animation Qt6::Widgets
// Reloading the animation timeline for 50 animations of 20 keyframes each, all selected:
// the rows (filler rows down to the view's bottom included), the selection box, the
// marker places, the bars between them and the ruler's ticks, against building the same
// geometry in a plain loop into reused lists. Both run alternately in one loop on the
// same heap, minimums reported, and both must give the same rows, boxes, markers, bars
// and ticks (counts and a checksum of their geometry). The timeline stands alone: on a
// page it asks the page which groups are listed only when an animation is in a group,
// and none of these is, so a page's reload does the same work.
// Target: at most 1.5 times.

#include "gui_main.h"

#include <library/model/QFNAnimation.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/animation/QVEAnimationTimelineLayout.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

using Layout = QVEAnimationTimelineLayout;

constexpr int kWidth = 1200, kHeight = 1600;

struct Geometry {
    int rows = 0, boxes = 0, markers = 0, bars = 0, ticks = 0;
    double checksum = 0;
};

// What the timeline shows after a reload, read the way its drawing reads it (with the
// bar list its drawing reuses from row to row).
[[gnu::noinline]] Geometry oursReload(QVEAnimationTimeline& timeline) {
    timeline.reloadData();
    Geometry g;
    const double length = timeline.timelineLength();
    static QList<Layout::Bar> bars;
    const Layout::Plan& plan = timeline.plan();
    for (const auto& row : plan.rows) {
        ++g.rows;
        g.checksum += row.y + row.titleIndent;
        if (!row.animation) continue;
        for (const auto& k : row.animation->sortedKeyframes()) {
            g.checksum += Layout::xForTime(k->keyTime()) + row.y;
            ++g.markers;
        }
        timeline.barsOfRow(row, length, bars);
        for (const auto& bar : bars) g.checksum += bar.x2 - bar.x1, ++g.bars;
    }
    for (const QRectF& box : plan.selectionBoxes) g.checksum += box.y() + box.width() + box.height(), ++g.boxes;
    for (const auto& tick : Layout::rulerTicks(length)) g.checksum += tick.x + tick.height, ++g.ticks;
    return g;
}

// The floor: rows of an animation, its y and title indent (fillers below), one box over
// the selected rows, an x per keyframe, a bar per pair and the ticks, kept in reused
// lists as ours keeps them. It leaves out looking up groups and the selection: none of
// these animations is in a group and all are selected, which the loop takes as given.
[[gnu::noinline]] Geometry plainReload(const QList<QFNAnimationRef>& animations) {
    struct PlainRow {
        const QFNAnimation* animation;
        double y, indent;
    };
    struct PlainBar {
        double x1, x2;
    };
    struct PlainTick {
        double x, height;
    };
    static std::vector<PlainRow> rows;
    static std::vector<PlainBar> bars;
    static std::vector<PlainTick> ticks;
    rows.clear();
    double y = Layout::RulerHeight, longest = 0;
    for (const QFNAnimationRef& animation : animations) {
        rows.push_back({animation.get(), y, 20});
        y += Layout::RowHeight;
        longest = std::max(longest, animation->sortedKeyframes().last()->keyTime());
    }
    const QRectF box(0, Layout::RulerHeight, kWidth, y - Layout::RulerHeight);
    for (; y < kHeight; y += Layout::RowHeight) rows.push_back({nullptr, y, 20});
    const double length = std::max(double(kWidth), longest * 100 + 170);
    Geometry g;
    for (const PlainRow& row : rows) {
        ++g.rows;
        g.checksum += row.y + row.indent;
        if (!row.animation) continue;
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
    g.checksum += box.y() + box.width() + box.height(), ++g.boxes;
    ticks.clear();
    for (double b = 150; b < length; b += 100)
        for (int quarter = 0; quarter < 4; ++quarter) ticks.push_back({b + 25 * quarter, quarter == 0 ? 14.0 : 12.0});
    for (const PlainTick& tick : ticks) g.checksum += tick.x + tick.height, ++g.ticks;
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
    timeline.resize(kWidth, kHeight);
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
    if (ours.rows != plain.rows || ours.boxes != plain.boxes || ours.markers != plain.markers ||
        ours.bars != plain.bars || ours.ticks != plain.ticks || ours.rows != 53 || ours.ticks != 44 ||
        std::abs(ours.checksum - plain.checksum) > 1e-6 * std::abs(plain.checksum))
        state.SkipWithError("the timeline and the plain loop give different geometry");
    state.counters["ours_min_us"] = oursMin;
    state.counters["plain_min_us"] = plainMin;
    state.counters["ratio"] = oursMin / plainMin;
}

} // namespace

BENCHMARK(BM_TimelineReload)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
