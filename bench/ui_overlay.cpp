// bench-deps: Quillon::ui
// A 1024x768 overlay of 40 views (plain, image, label and button views) in which one
// button changes state every frame, against a bare QPainter loop repainting the same
// region with the same picture; and a frame in which nothing changed (it must paint
// nothing). Both sides run alternately in one loop; the minimum of each is reported.

#include "gui_main.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/ui/control.h>
#include <platform/ui/window.h>

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace {

QImage solid(const QSize& size, const QColor& c) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// The constructor lays the views out and paints them once, so that a benchmark's first timed frame
// carries only the change it makes itself. The two button pictures are members because the bare
// loop draws them too, which keeps both sides on the same pixels.
struct Overlay {
    ui::Window window{QSizeF(1024, 768)};
    std::shared_ptr<ui::Button> toggled;
    QImage normal = solid(QSize(100, 60), QColor(200, 40, 40));
    QImage selected = solid(QSize(100, 60), QColor(40, 40, 200));

    Overlay() {
        const QImage picture = solid(QSize(100, 60), QColor(30, 160, 60, 200));
        for (int i = 0; i < 40; ++i) {
            // Eight columns and five rows, with gaps so that no two frames overlap: the last view,
            // i = 39, is at x = 12 + 7 * 126 = 894 and y = 20 + 4 * 150 = 620, so it ends at 994
            // by 680, inside the window.
            const QRectF frame(12 + (i % 8) * 126, 20 + (i / 8) * 150, 100, 60);
            ui::ViewRef v;
            switch (i % 4) {
            case 0: {
                v = ui::View::make(frame);
                v->setBackgroundColor(QColor(90, 90, 90, 180));
                v->setCornerRadius(8);
                break;
            }
            case 1:
                v = std::make_shared<ui::ImageView>(picture);
                v->setFrame(frame);
                break;
            case 2: {
                auto l = std::make_shared<ui::Label>(QStringLiteral("Page %1").arg(i));
                l->setTextColor(Qt::white);
                l->setFrame(frame);
                v = l;
                break;
            }
            default: {
                auto b = std::make_shared<ui::Button>(frame);
                b->setImage(normal);
                b->setImage(selected, ui::StateSelected);
                // Keeps the first button, i = 3, whose frame is 100 by 60 at (390, 20).
                if (!toggled) toggled = b;
                v = b;
                break;
            }
            }
            window.rootView()->addSubview(v);
        }
        window.prepareFrame();
        window.paintViews();
    }
};

using Clock = std::chrono::steady_clock;

// Each iteration times one frame of the window and then one bare repaint, on consecutive clock
// readings.
void BM_ButtonStateFrame(benchmark::State& state) {
    Overlay overlay;
    QImage bare(1024, 768, QImage::Format_ARGB32_Premultiplied);
    bare.fill(Qt::transparent);
    const QRect region = overlay.toggled->frame().toAlignedRect();
    double oursMin = std::numeric_limits<double>::infinity(), bareMin = oursMin;
    double changeMin = oursMin, prepareMin = oursMin, paintMin = oursMin;
    bool on = false;
    for (auto _ : state) {
        // Flipped before the timing starts, so no iteration repeats the state of the one before
        // it.
        on = !on;
        auto t0 = Clock::now();
        overlay.toggled->setSelected(on);
        auto ta = Clock::now();
        overlay.window.prepareFrame();
        auto tb = Clock::now();
        overlay.window.paintViews();
        auto t1 = Clock::now();
        // The phases keep their minima separately, possibly from different iterations, so they
        // need not add up to ours_min_us: phases of 1, 2, 5 and then 2, 1, 6 give minima summing
        // to 7, while the fastest whole frame took 8.
        changeMin = std::min(changeMin, std::chrono::duration<double, std::micro>(ta - t0).count());
        prepareMin = std::min(prepareMin, std::chrono::duration<double, std::micro>(tb - ta).count());
        paintMin = std::min(paintMin, std::chrono::duration<double, std::micro>(t1 - tb).count());
        {
            // The inner scope destroys the painter before t2 is read, so finishing the painting
            // counts towards the bare time.
            QPainter p(&bare);
            p.setClipRect(region);
            // Source mode replaces the old pixels with transparent ones; under SourceOver a
            // transparent fill would leave the previous picture in place.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(region, Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(region), on ? overlay.selected : overlay.normal);
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(bare.constBits());
        oursMin = std::min(oursMin, std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareMin = std::min(bareMin, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Checked once after the loop, so it judges the last frame, and exactly: 100 * 60 = 6000
    // pixels.
    if (overlay.window.lastPaintedArea() != qint64(region.width()) * region.height())
        state.SkipWithError("the frame painted more than the changed button");
    state.counters["ours_min_us"] = oursMin;
    state.counters["bare_min_us"] = bareMin;
    // Above 1 the window is slower than the bare loop: 30 against 20 microseconds gives 1.5.
    state.counters["ratio"] = oursMin / bareMin;
    // Where our time goes: the state change, the layout pass, the painting.
    state.counters["change_min_us"] = changeMin;
    state.counters["layout_min_us"] = prepareMin;
    state.counters["paint_min_us"] = paintMin;
}

void BM_UnchangedFrame(benchmark::State& state) {
    Overlay overlay;
    qint64 painted = 0;
    for (auto _ : state) {
        overlay.window.prepareFrame();
        benchmark::DoNotOptimize(overlay.window.paintViews());
        // Summed over all iterations, so a single frame that paints is enough to fail the run.
        painted += overlay.window.lastPaintedArea();
    }
    state.counters["pixels_painted"] = double(painted);
    if (painted != 0) state.SkipWithError("a frame without changes painted");
}

} // namespace

// Every repetition calls the function anew with a fresh overlay, and the counters are aggregated
// as well: the figures shown are statistics over five runs' minima.
BENCHMARK(BM_ButtonStateFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Qt picks its platform plugin when the application object is constructed, so the variable has to
// be set before that; it replaces any value from the caller's environment.
int main(int argc, char** argv) {
    // Painting is measured on the offscreen platform only.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchmain::runGuiBenchmarks(argc, argv, [] { foundation::useManualClock(0); });
}
