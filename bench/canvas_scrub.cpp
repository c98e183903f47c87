// bench-deps: Quillon::editor_animation Quillon::editor_canvas Quillon::editor_hub Qt6::Widgets
// Scrubbing the timeline over a position animation of one layer of the 300-layer scene,
// in an editor page of its own (canvas, and details with the timeline, on a project):
// each step is a drag step of the scrubber (the timeline tells the page, which runs
// frozen copies of the animation at the time on the canvas), the animation sampled and
// a frame drawn. The floor draws the same tree with a bare renderer after setting the
// layer's node where the scrubbed animation puts it; the frames are compared. Both
// alternate in one run; frames per second from the minimums are reported, and the CPU
// each side spends per frame (the rasteriser's threads included). Target: the canvas
// keeps at least 1/1.3 of the floor's frame rate.
//
// What the floor leaves out: sampling the two keyframes. It takes the layer's position
// from the scrubbed canvas, since working it out apart would make the frames differ by the
// curve's rounding rather than by the work; that leaves the floor less to do, so the ratio
// errs against ours.
//
// The page takes the project's asset store for its canvas, which does not hold this
// scene's pictures (made in memory): the canvas is given them after the project, or it
// draws the layers without pictures (white frames). The first scrub step takes the running
// animations off with a redraw after the settling delay; its frames wait for that draw, so
// the run settles it first.

#include "canvas_scene.h"
#include "gui_main.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/userdefaults.h>
#include <platform/animation/animatable.h>
#include <platform/scene/offscreen.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/project/QVEProjectDocument.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNDesktopNodeFactory.h>
#include <library/desktop/QFNGraphicsCardUtility.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using namespace canvasbench;

constexpr int kSteps = 40;

// Each side in a function of its own, so a profiler can count one at a time.
[[gnu::noinline]] QImage scrubbedFrame(QVEAnimationTimeline& timeline, QVECanvasView& canvas, double t) {
    timeline.moveScrubberToTime(t, true);
    animation::Animator::shared().sample();
    return frameOf(canvas.renderer());
}

[[gnu::noinline]] QImage bareFrame(BareView& view, scene::Node& moving, const scene::Vector3& at) {
    moving.setPosition(at);
    return frameOf(view.renderer);
}

void BM_ScrubbingAPositionAnimation(benchmark::State& state) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
    foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
    scene::OffscreenContext context;
    if (!context.isValid() || !context.makeCurrent()) return state.SkipWithError("no headless OpenGL context");
    auto clock = foundation::useManualClock(10.0);
    auto pictures = std::make_shared<Pictures>();
    const auto model = makeScene(*pictures);
    auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model->submodels().toList().at(kTop / 2));
    auto animation = std::make_shared<QFNAnimation>();
    animation->setName(QStringLiteral("Slide"));
    animation->setAffectedLayers({QFNElementMetaData::metaDataWithID(layer->documentID(), layer->name())});
    animation->addKeyframeWithValue(QVariant::fromValue(layer->scaledLocation()), 0);
    animation->addKeyframeWithValue(QVariant::fromValue(layer->scaledLocation() + QPointF(300, 120)), 2);

    model->setActions(QFNActionSet{animation});
    auto document = QVEProjectDocument::make();
    document->assetManager()->addScene(model);

    auto* canvas = new QVECanvasView;
    auto* timeline = new QVEAnimationTimeline;
    QVEDetailsView::DetailViews details;
    details.timeline = timeline;
    QVEEditorViewController page(
        QVEEditorViewController::ChildViews{canvas, new QVEDetailsView(details, nullptr), nullptr, nullptr}, nullptr);
    page.resize(1600, 1100);
    page.show();
    page.setProject(document);
    canvas->nodeFactory()->setAssetSource(pictures);
    auto settle = [&] {
        foundation::MainQueue::main().advance(QVECanvasView::SettleDelay + 0.01);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    };
    canvas->redrawScene();
    settle();
    timeline->selectItems({animation}, false);
    // The first step: the running animations come off with a redraw.
    timeline->moveScrubberToTime(0, true);
    settle();
    const QFNNodeRef moving = canvas->cachedNodeForID(layer->documentID());
    if (!moving) return state.SkipWithError("the canvas has no node for the layer");

    // The floor's tree: the same factory's nodes, built once as the canvas keeps its own.
    auto factory = std::make_shared<QFNDesktopNodeFactory>();
    factory->setAssetSource(pictures);
    BareView bareView;
    QFNNodeRef root;
    factory->createNodesFromModel(model, canvas->drawParameters(), [&](const QFNNodeRef& node) { root = node; });
    int64_t order = 0;
    scene::NodeRef bareMoving;
    const std::vector<scene::NodeRef> layers = root->childNodes();
    for (const auto& child : layers) {
        bareView.world->rootNode()->addChildNode(child);
        if (auto node = std::dynamic_pointer_cast<QFNNode>(child)) order = node->updateRenderingOrder(order);
        if (child->name() == layer->name()) bareMoving = child;
    }
    if (!bareMoving) return state.SkipWithError("the floor has no node for the layer");

    double ours = std::numeric_limits<double>::max(), floor = ours, oursCpu = ours, floorCpu = ours;
    bool same = true, moved = false;
    int step = 0;
    for (auto _ : state) {
        for (int r = 0; r < kSteps; ++r, ++step) {
            const double t = 2.0 * (step % kSteps) / kSteps;
            QImage mine, bare;
            const Cost mineCost = cost([&] { mine = scrubbedFrame(*timeline, *canvas, t); });
            ours = std::min(ours, mineCost.wall);
            oursCpu = std::min(oursCpu, mineCost.cpu);
            const scene::Vector3 at = moving->presentationPosition();
            moved = moved || at.x != float(layer->scaledLocation().x());
            const Cost bareCost = cost([&] { bare = bareFrame(bareView, *bareMoving, at); });
            floor = std::min(floor, bareCost.wall);
            floorCpu = std::min(floorCpu, bareCost.cpu);
            same = same && mine == bare;
        }
    }
    if (!moved) state.SkipWithError("scrubbing never moved the layer");
    if (!same) state.SkipWithError("the scrubbed canvas and the bare render drew different frames");
    state.counters["ours_fps"] = 1 / ours;
    state.counters["floor_fps"] = 1 / floor;
    state.counters["ratio"] = ours / floor;
    state.counters["cpu_ratio"] = oursCpu / floorCpu;
    std::printf("%-44s ours %6.1f fps  floor %6.1f fps  ratio %.2f (target <= 1.3) %s; CPU a frame ours %.2f ms, "
                "floor %.2f ms\n",
                "scrubbing a position animation", 1 / ours, 1 / floor, ours / floor,
                ours / floor <= 1.3 ? "ok" : "MISSED", oursCpu * 1e3, floorCpu * 1e3);
    foundation::setClock(nullptr);
}
BENCHMARK(BM_ScrubbingAPositionAnimation)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks<QApplication>(argc, argv); }
