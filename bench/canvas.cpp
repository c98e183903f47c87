// bench-deps: Quillon::editor_canvas Qt6::Widgets
// The canvas redrawing a 300-layer scene (60 layers with 4 sublayers each, every one a
// picture) on a stepped clock, so the 0.3 s settling delay costs no time.
// Full draw: one structural edit, the settled draw and one frame, against a bare build
// of the same model by the same node factory put into a scene and drawn by the same
// renderer; five edits within the delay must give one draw. Target: at most 1.3 times.
// In place: one layer's position edited (influence 0) and one frame, against setting
// the node's position and drawing one frame. Target: at most 1.3 times.
// Each side alternates with its floor in one run; the frames are compared; the ratios
// are taken from the minimums. At rest: the canvas in an active window with nothing
// moving spends under 2 % of one core and draws no frame.

#include "canvas_scene.h"
#include "gui_main.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/scene/camera.h>
#include <platform/scene/offscreen.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNGraphicsCardUtility.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using namespace canvasbench;

constexpr int kRepetitions = 60;

void BM_CanvasRedraws300Layers(benchmark::State& state) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
    scene::OffscreenContext context;
    if (!context.isValid() || !context.makeCurrent()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto clock = foundation::useManualClock(10.0);
    auto pictures = std::make_shared<Pictures>();
    const auto model = makeScene(*pictures);
    Editor editor;
    editor.root = model;

    QVECanvasView canvas;
    canvas.resize(1200, 900);
    canvas.show();
    canvas.setOutletDataSource(&editor);
    canvas.nodeFactory()->setAssetSource(pictures);
    // Every picture keeps its date, as unchanged files do.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    std::dynamic_pointer_cast<QVECanvasNodeCache>(canvas.nodeFactory()->cachingDataSource())
        ->setDateSource([date](const QString&) { return std::optional<QDateTime>(date); });
    auto settle = [&] {
        foundation::MainQueue::main().advance(QVECanvasView::SettleDelay + 0.01);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    };
    canvas.redrawScene();
    settle();

    // The floor: the same factory and renderer, nothing kept between builds.
    auto factory = std::make_shared<QFNDesktopNodeFactory>();
    factory->setAssetSource(pictures);
    BareView bareView;
    scene::Renderer& bare = bareView.renderer;
    const scene::SceneRef& world = bareView.world;
    auto floorDraw = [&] {
        QFNNodeRef root;
        factory->createNodesFromModel(model, canvas.drawParameters(), [&](const QFNNodeRef& node) { root = node; });
        const std::vector<scene::NodeRef> old = world->rootNode()->childNodes();
        for (const auto& child : old)
            if (std::dynamic_pointer_cast<QFNNode>(child)) child->removeFromParentNode();
        int64_t order = 0;
        const std::vector<scene::NodeRef> layers = root->childNodes();
        for (const auto& child : layers) {
            world->rootNode()->addChildNode(child);
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) order = layer->updateRenderingOrder(order);
        }
        return frameOf(bare);
    };

    auto edited = std::dynamic_pointer_cast<QFNSceneLayerModel>(model->submodels().toList().at(kTop / 2));
    double full = std::numeric_limits<double>::max(), fullFloor = full, inPlace = full, inPlaceFloor = full;
    bool same = true, sameFull = true, oneDraw = true;
    int step = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            ++step;
            QImage ours, floor;
            edited->setScaledLocation(QPointF(step % 7, step % 5));
            full = std::min(full, seconds([&] {
                                canvas.updatedNodeForModel(edited, QVENodeInfluenceFullRedraw);
                                settle();
                                ours = frameOf(canvas.renderer());
                            }));
            fullFloor = std::min(fullFloor, seconds([&] { floor = floorDraw(); }));
            sameFull = sameFull && ours == floor;

            // A burst of five edits within the delay is one draw.
            const int draws = canvas.fullDrawCount();
            for (int e = 0; e < 5; ++e) {
                canvas.updatedNodeForModel(edited, QVENodeInfluenceFullRedraw);
                foundation::MainQueue::main().advance(0.05);
            }
            settle();
            oneDraw = oneDraw && canvas.fullDrawCount() == draws + 1;

            edited->setScaledLocation(QPointF(20 + step % 7, 10));
            inPlace = std::min(inPlace, seconds([&] {
                                   canvas.updatedNodeForModel(edited, QVENodeInfluenceNone);
                                   ours = frameOf(canvas.renderer());
                               }));
            // The same layer's node in the floor's last tree.
            scene::NodeRef node;
            for (const auto& child : world->rootNode()->childNodes())
                if (child->name() == edited->name()) node = child;
            inPlaceFloor = std::min(inPlaceFloor, seconds([&] {
                                        node->setPosition(scene::Vector3{float(20 + step % 7), 10, 0});
                                        floor = frameOf(bare);
                                    }));
            same = same && ours == floor;
        }
    }
    if (!sameFull) state.SkipWithError("the full draw and its floor drew different frames");
    if (!same) state.SkipWithError("the in-place update and its floor drew different frames");
    if (!oneDraw) state.SkipWithError("five edits within the settling delay gave more than one draw");
    state.counters["full_ratio"] = full / fullFloor;
    state.counters["in_place_ratio"] = inPlace / inPlaceFloor;
    report("settled full draw vs bare build and render", full, fullFloor, 1.3);
    report("in-place update vs setting the node", inPlace, inPlaceFloor, 1.3);
    foundation::setClock(nullptr);
}
BENCHMARK(BM_CanvasRedraws300Layers)->Iterations(1)->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A window at rest: the canvas shows the still 300-layer scene in an active window with
// the pointer still, on the real clock, for two seconds of its event loop; the process
// must spend under 2 % of one core and draw no frame.
void BM_CanvasAtRest(benchmark::State& state) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
    foundation::setClock(nullptr);
    auto pictures = std::make_shared<Pictures>();
    Editor editor;
    editor.root = makeScene(*pictures);
    QVECanvasView canvas;
    canvas.resize(1200, 900);
    canvas.setOutletDataSource(&editor);
    canvas.nodeFactory()->setAssetSource(pictures);
    canvas.setWindowActivityForTesting([] { return true; });
    canvas.show();
    canvas.redrawScene();
    int frames = 0;
    QObject::connect(&canvas.host(), &appkit::SceneHost::frameRendered, &canvas, [&] { ++frames; });
    // Until the first frames are drawn (a software rasteriser takes its time) and a whole second passes without one.
    QElapsedTimer settling, quiet;
    settling.start();
    quiet.start();
    int seen = 0;
    while (settling.elapsed() < 30000 && (frames == 0 || quiet.elapsed() < 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        foundation::MainQueue::main().drain();
        if (frames != seen) {
            seen = frames;
            quiet.restart();
        }
    }
    if (canvas.fullDrawCount() != 1 || frames == 0) state.SkipWithError("the scene was not drawn");
    frames = 0;
    double share = 0;
    for (auto _ : state) {
        const double cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        share = (processCpuSeconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["core_share"] = share;
    state.counters["frames"] = frames;
    std::printf("%-44s %5.2f %% of one core, %d frames (target < 2 %%, no frames) %s\n", "canvas at rest", share * 100,
                frames, share < 0.02 && frames == 0 ? "ok" : "MISSED");
}
BENCHMARK(BM_CanvasAtRest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
