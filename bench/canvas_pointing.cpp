// bench-deps: Quillon::editor_canvas Qt6::Widgets
// Pointing on the canvas over a 300-layer scene (60 layers with 4 sublayers each).
// Drag: one pointer move of a drag in move mode with 10 layers selected, their outlines
// following, and one frame, against setting the same nodes' positions and drawing one
// frame of the same scene by a bare renderer. Target: at most 1.3 times.
// Hit test: the layer under each of 40 points over the layers (every picture's left
// half transparent, so many points fall through), against a bare scan of the same masks in rendering
// order. Target: at most 1.5 times.
// Each side alternates with its floor in one run; frames and answers are compared; the
// ratios are taken from the minimums.

#include "canvas_scene.h"
#include "gui_main.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/scene/camera.h>
#include <platform/scene/offscreen.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/hub/canvas/QVESceneTitleView.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNGraphicsCardUtility.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <limits>

namespace {

using namespace canvasbench;

// kSelected also sets the stride through the top layers: 60 / 10 = 6 picks layers 0, 6, up to 54,
// so it must not exceed kTop or the stride becomes 0 and one layer is picked repeatedly.
constexpr int kRepetitions = 30, kSelected = 10, kPoints = 40;

// Needs a current OpenGL context while it lives, so both benchmarks declare the context first and
// it is destroyed last.
struct Setup {
    std::shared_ptr<Pictures> pictures = std::make_shared<Pictures>();
    QFNSceneModelRef model;
    Editor editor;
    std::unique_ptr<QVECanvasView> canvas;
    std::shared_ptr<foundation::ManualClock> clock;

    explicit Setup(bool holes) {
        QFNDesktopLibrary::install();
        QFNRegisterRuntimeClasses();
        QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
        // Mask work runs inline on the calling thread, so no timed pass competes with a mask still
        // being made elsewhere.
        QFNTexture::setAlphaMaskDispatcherForTesting([](std::function<void()> work) { work(); });
        // The manual clock does not affect the measurements: seconds() uses a QElapsedTimer.
        clock = foundation::useManualClock(10.0);
        model = makeScene(*pictures, holes);
        editor.root = model;
        canvas = std::make_unique<QVECanvasView>();
        canvas->resize(1200, 900);
        canvas->show();
        canvas->setOutletDataSource(&editor);
        canvas->nodeFactory()->setAssetSource(pictures);
        canvas->setWindowActivityForTesting([] { return true; });
        canvas->panelDidShowSection(QVEPanelSectionTypeLayers);
        canvas->redrawScene();
        // Steps just past the settle delay, so work waiting on it falls due here and not inside a
        // timed pass.
        foundation::MainQueue::main().advance(QVECanvasView::SettleDelay + 0.01);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
        canvas->updateMotion();
    }
    ~Setup() {
        // The canvas goes first, while the editor, dispatcher and clock it was built with are
        // still in place; the process-wide hooks are then cleared for the next benchmark.
        canvas.reset();
        QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
        foundation::setClock(nullptr);
    }
};

void BM_CanvasPointerDrag(benchmark::State& state) {
    scene::OffscreenContext context;
    if (!context.isValid() || !context.makeCurrent()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    Setup setup(false);
    QVECanvasView& canvas = *setup.canvas;
    canvas.titleView()->mouseFunctionControl()->setSelectedSegment(1);
    canvas.handleMouseFunctionControl(nullptr);
    QVEItemList selection;
    const QList<QFNModelRef> top = setup.model->submodels().toList();
    for (int i = 0; i < kSelected; ++i) selection << top.at(i * (kTop / kSelected));
    canvas.selectItems(selection, false);

    // The floor: the same scene built by the same factory, drawn by a bare renderer.
    auto factory = std::make_shared<QFNDesktopNodeFactory>();
    factory->setAssetSource(setup.pictures);
    BareView bareView;
    scene::Renderer& bare = bareView.renderer;
    const scene::SceneRef& world = bareView.world;
    QFNNodeRef root;
    // The callback must have run by the time this returns, since root is dereferenced just below.
    factory->createNodesFromModel(setup.model, canvas.drawParameters(), [&](const QFNNodeRef& node) { root = node; });
    int64_t order = 0;
    QHash<QString, scene::NodeRef> byName;
    // A copy, because the loop gives each child a new parent and must not walk a list that may
    // change under it.
    const std::vector<scene::NodeRef> layers = root->childNodes();
    for (const auto& child : layers) {
        world->rootNode()->addChildNode(child);
        byName.insert(child->name(), child);
        // Each layer starts numbering where the last one stopped. Without this, overlapping layers
        // could be drawn in another order and the frames would not match.
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) order = layer->updateRenderingOrder(order);
    }
    std::vector<scene::NodeRef> moved;
    // Finds the floor's own node for each selected model by name, which works because makeScene
    // gives every layer a distinct name.
    for (const auto& item : selection) moved.push_back(byName.value(std::dynamic_pointer_cast<QFNModel>(item)->name()));
    // Scene units and view points differ by this scale: at 0.5, the drag step (2, 1) becomes (4,
    // -2) in the scene, with y turned over.
    const double s = canvas.canvasScale().width();

    QVEClickView* view = canvas.interactableView();
    // One press serves all the repetitions and stays outside the timing; the moves add up, 30 of
    // them to (60, 30) view points.
    canvas.didMouseDownInView(view, {100, 100}, {0, 0}, 0, 0);
    double ours = std::numeric_limits<double>::max(), floor = ours;
    bool same = true;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            QImage a, b;
            ours = std::min(ours, seconds([&] {
                                canvas.didMouseDragInView(view, {100, 100}, {2, 1}, 0, 0);
                                a = frameOf(canvas.renderer());
                            }));
            floor = std::min(floor, seconds([&] {
                                 for (const auto& node : moved) {
                                     const scene::Vector3 p = node->position();
                                     // Starts from the node's present position, so the floor's
                                     // steps accumulate like the drag's and each pair of frames
                                     // can be compared.
                                     node->setPosition(scene::Vector3{float(p.x + 2 / s), float(p.y - 1 / s), 1});
                                 }
                                 b = frameOf(bare);
                             }));
            // Compared outside both timers, pixel for pixel; one mismatch keeps the flag false for
            // the rest of the run.
            same = same && a == b;
        }
    }
    canvas.didMouseUpInView(view, {100, 100}, {0, 0}, 0, 0);
    if (!same) state.SkipWithError("the drag and its floor drew different frames");
    state.counters["drag_ratio"] = ours / floor;
    report("pointer drag move vs moving the nodes", ours, floor, 1.3);
}
// One iteration is enough, as the body repeats and keeps its own minimums. The library's time
// covers both sides together, so read the ratio instead.
BENCHMARK(BM_CanvasPointerDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

// Depth first, parent before children, appending to out. A node without a material is left out but
// its children are still visited.
void collectPlanes(const scene::NodeRef& node, std::vector<QFNNodeRef>& out) {
    if (auto layer = std::dynamic_pointer_cast<QFNNode>(node); layer && layer->layerMaterial()) out.push_back(layer);
    for (const auto& child : node->childNodes()) collectPlanes(child, out);
}

void BM_CanvasAlphaHitTest(benchmark::State& state) {
    scene::OffscreenContext context;
    if (!context.isValid() || !context.makeCurrent()) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    Setup setup(true);
    QVECanvasView& canvas = *setup.canvas;
    const QSizeF size = canvas.renderView()->size();
    // Over the layers: half of them on a left, transparent half.
    QList<QPointF> points;
    // Projection depends on the viewport, so it must match the view whose coordinates the hit test
    // takes.
    canvas.renderer().setViewportSize(size);
    const QList<QFNNodeRef> tops = canvas.layerNodes();
    for (int i = 0; i < kPoints; ++i) {
        const QFNNodeRef layer = tops.at((i * 3) % tops.size());
        // Top pictures are 64 wide, so x = -16 lies midway in the transparent left half and 16
        // midway in the opaque right; y runs from 0 to 16, inside the picture.
        const scene::Vector3 at = layer->convertPosition({i % 2 ? 16.0f : -16.0f, float(i % 5) * 4, 0}, nullptr);
        const scene::Vector3 shown = canvas.renderer().projectPoint(at);
        points << QPointF(shown.x, shown.y);
    }
    // The floor: every picture's plane in rendering order, top first, asked for its mask.
    auto bareHit = [&](const QPointF& point) -> QFNNodeRef {
        canvas.renderer().setViewportSize(size);
        const scene::Vector3 world = canvas.renderer().unprojectPoint({float(point.x()), float(point.y()), 0});
        // Gathered and sorted afresh for each point, so that cost is part of the floor.
        std::vector<QFNNodeRef> planes;
        for (const auto& layer : canvas.layerNodes()) collectPlanes(layer, planes);
        // The highest order is drawn last and so lies on top; equal orders keep their tree order.
        std::stable_sort(planes.begin(), planes.end(), [](const QFNNodeRef& a, const QFNNodeRef& b) {
            return a->renderingOrder() > b->renderingOrder();
        });
        for (const QFNNodeRef& plane : planes)
            if (plane->pixelIsShownAtLocation(plane->convertPositionFrom(world, nullptr))) return plane;
        // A point that falls through every plane gives null, which must match the canvas's answer
        // too.
        return nullptr;
    };
    double ours = std::numeric_limits<double>::max(), floor = ours;
    bool same = true;
    int hits = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            QList<QFNNodeRef> a, b;
            ours = std::min(ours, seconds([&] {
                                // One timed pass covers all 40 points, so the reported
                                // milliseconds are per pass, not per point.
                                for (const QPointF& p : points) a << canvas.hitNodeAtLocation(p);
                            }));
            floor = std::min(floor, seconds([&] {
                                 for (const QPointF& p : points) b << bareHit(p);
                             }));
            // Compares node pointers, which works because the floor scans the canvas's own nodes
            // rather than a second tree.
            same = same && a == b;
            hits = int(std::count_if(a.cbegin(), a.cend(), [](const QFNNodeRef& n) { return n != nullptr; }));
        }
    }
    if (!same) state.SkipWithError("the hit test and its floor found different layers");
    // If both sides answered null everywhere they would still agree, so a run without hits is
    // rejected separately.
    if (hits == 0) state.SkipWithError("the points hit no layer");
    state.counters["hit_ratio"] = ours / floor;
    state.counters["hits"] = hits;
    // A ratio above the limit is printed as MISSED but does not fail the run.
    report("alpha hit test vs a bare scan of the masks", ours, floor, 1.5);
}
BENCHMARK(BM_CanvasAlphaHitTest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// The canvas is a widget, so it needs a QApplication rather than a QGuiApplication.
int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
