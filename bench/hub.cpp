// bench-deps: Quillon::editor_hub
// The editor page of a 300-layer scene (60 layers with 4 sublayers each, every one a
// picture). Edit: one "alpha" edit of each layer through the editor's edit path (undo
// registration, action name, root marked changed, refreshes, canvas influence), against
// the bare work of reading the old value, registering one undo block and setting the
// value by key; both leave the same alphas. The editor's action names are read as the
// application reads them, so each edit names its step ("Change Opacity"). Undo and redo
// of 1,000 and of 10,000 edits: the time per edit stays the same. Thumbnail: the scene rendered to 300 px by the
// thumbnail renderer against a bare offscreen render of the same nodes with the same
// renderer on the calling thread, resized the same way; the pixels are compared.
// Thumbnail after an edit: one layer's opacity set, then the page's thumbnail from the nodes it
// keeps (that one node refilled, drawn on the render thread) against refilling the same node
// of a kept tree and drawing it on the calling thread; pixels compared. Beside it, the main
// thread's share of ours (main_us: until the render is handed over) and of a thumbnail drawn
// from a copy of the scene (copy_main_us: the copy); first_build_us: the main thread's
// build of every node for the page's first thumbnail.
// Targets: edit and thumbnail at most 1.3 times their floors, undo/redo per edit at
// 10,000 at most 1.3 times that at 1,000. Ours and floor alternate in one run; minimums.

#include "gui_main.h"

#include <platform/foundation/mainqueue.h>
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/scene.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNTexture.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/QVESceneThumbnail.h>
#include <editor/hub/QVESnapshotGenerator.h>
#include <editor/project/QVEProjectDocument.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>

#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int kTop = 60, kSub = 4;

struct Pictures : QFNAssetSource {
    QImage picture;
    Pictures() : picture(64, 64, QImage::Format_ARGB32_Premultiplied) { picture.fill(Qt::darkCyan); }
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override {
        return QFNTexture::textureWithImage(picture);
    }
    bool answersTexturesOnAnyThread() const override { return true; }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString&) const override { return nullptr; }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }
};

QFNSceneModelRef makeScene(QList<QFNModelRef>& layers) {
    auto scene = std::make_shared<QFNSceneModel>();
    for (int t = 0; t < kTop; ++t) {
        auto top = std::make_shared<QFNSceneLayerModel>();
        top->setName(QStringLiteral("layer %1").arg(t));
        top->setLinkedType(QFNLinkedTypeImage);
        top->setLinkedName(QStringLiteral("picture%1").arg(t));
        top->setScaledLocation(QPointF(t * 12 - 360, t * 5 - 150));
        QFNModelEditing::addModel(scene, top);
        layers << top;
        for (int s = 0; s < kSub; ++s) {
            auto sub = std::make_shared<QFNSceneLayerModel>();
            sub->setName(QStringLiteral("layer %1.%2").arg(t).arg(s));
            sub->setLinkedType(QFNLinkedTypeImage);
            sub->setLinkedName(QStringLiteral("picture%1_%2").arg(t).arg(s));
            sub->setScaledLocation(QPointF(s * 20, s * 10));
            QFNModelEditing::addModel(top, sub);
            layers << sub;
        }
    }
    return scene;
}

double seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void report(const char* name, double ours, double floor, double limit) {
    const double ratio = ours / floor;
    std::printf("%-40s ours %9.3f ms  floor %9.3f ms  ratio %.2f (target <= %.1f) %s\n", name, ours * 1e3, floor * 1e3,
                ratio, limit, ratio <= limit ? "ok" : "MISSED");
}

// The two sides as functions of their own, so that a profiler can count each
// (valgrind --tool=callgrind --toggle-collect='*editEach*').
// A control holds its key: neither side builds it per edit.
const QString kAlpha = QStringLiteral("alpha");

[[gnu::noinline]] void editEach(QVEEditorViewController& hub, const QList<QFNModelRef>& layers, double value) {
    for (const QFNModelRef& layer : layers) hub.editorChildViewUpdatedValue(nullptr, value, kAlpha, layer);
}

[[gnu::noinline]] void bareEditEach(foundation::UndoManager& undo, const QList<QFNModelRef>& layers, double value) {
    for (const QFNModelRef& layer : layers) {
        const QVariant old = layer->valueForKey(kAlpha);
        undo.registerUndo(layer.get(), [layer, old] { layer->setValueForKey(old, kAlpha); });
        layer->setValueForKey(value, kAlpha);
    }
}

// Every step of a stack of `Edits` undone, then redone; one function per size, so that a
// profiler counts each (--toggle-collect='*undoRedoAll<10000>*').
// Whether there were as many steps each way as edits.
template <int Edits> [[gnu::noinline]] bool undoRedoAll(foundation::UndoManager& undo) {
    int undone = 0, redone = 0;
    for (; undo.canUndo(); ++undone) undo.undo();
    for (; undo.canRedo(); ++redone) undo.redo();
    return undone == Edits && redone == Edits;
}

void BM_EditOfEveryLayer(benchmark::State& state) {
    QList<QFNModelRef> layers;
    auto scene = makeScene(layers);
    auto document = QVEProjectDocument::make();
    document->assetManager()->addScene(scene);
    // Views that do nothing: their own work is theirs, not the edit path's.
    QVEEditorViewController hub(QVEEditorViewController::ChildViews{new QVECanvasViewBase, nullptr, nullptr, nullptr},
                                nullptr);
    auto undo = std::make_shared<foundation::UndoManager>();
    undo->setGroupsByEvent(false);
    hub.setUndoManager(undo);
    foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
    QVEEditPipeline::setEditorResourcesFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    if (QVEEditPipeline::actionNameForKey(kAlpha, 0.5).isEmpty())
        return state.SkipWithError("the editor's action names are not there");
    hub.setProject(document); // every edit marks the scene changed in its store
    if (hub.model() != scene) return state.SkipWithError("the page edits another model");
    foundation::UndoManager floorUndo;
    floorUndo.setGroupsByEvent(false);

    double ours = std::numeric_limits<double>::max(), floor = ours;
    QList<double> oursAlphas, floorAlphas;
    int round = 0;
    for (auto _ : state) {
        // Many short alternations: on a loaded machine a minimum needs quiet moments to land in.
        for (int r = 0; r < 40; ++r, ++round) {
            const double value = 0.2 + 0.05 * (round % 10);
            ours = std::min(ours, seconds([&] { editEach(hub, layers, value); }));
            oursAlphas.clear();
            for (const QFNModelRef& layer : layers) oursAlphas << layer->valueForKey("alpha").toDouble();
            ++round;
            const double next = 0.2 + 0.05 * (round % 10);
            floor = std::min(floor, seconds([&] { bareEditEach(floorUndo, layers, next); }));
            floorAlphas.clear();
            for (const QFNModelRef& layer : layers) floorAlphas << layer->valueForKey("alpha").toDouble();
            if (floorAlphas != QList<double>(layers.size(), next) || oursAlphas != QList<double>(layers.size(), value))
                state.SkipWithError("the two sides set different values");
        }
    }
    state.counters["ratio"] = ours / floor;
    report("alpha edit of each of 300 layers", ours, floor, 1.3);

    // Undo and redo: the cost of one edit's step does not grow with the stack. The two
    // stack sizes alternate, like the two sides above.
    const auto perEdit = [&]<int Edits>() {
        undo->removeAllActions();
        for (int i = 0; i < Edits; ++i)
            hub.editorChildViewUpdatedValue(nullptr, 0.1 + 0.8 * ((i % 7) / 7.0), "alpha", layers[i % layers.size()]);
        bool all = false;
        const double time = seconds([&] { all = undoRedoAll<Edits>(*undo); }) / Edits;
        if (!all) state.SkipWithError("a step of undo or redo is missing");
        return time;
    };
    double small = std::numeric_limits<double>::max(), large = small;
    for (int r = 0; r < 8; ++r) {
        small = std::min(small, perEdit.operator()<1000>());
        large = std::min(large, perEdit.operator()<10000>());
    }
    state.counters["undo_growth"] = large / small;
    report("undo+redo per edit, 10,000 vs 1,000 edits", large, small, 1.3);
    std::printf("%-40s %9.3f us\n", "undo+redo of one edit at 1,000", small * 1e6);
}
BENCHMARK(BM_EditOfEveryLayer)->Iterations(1)->Unit(benchmark::kMillisecond);

// The world's top nodes drawn through the camera at the design size, on this thread, and resized.
QImage bareDraw(const std::shared_ptr<scene::Scene>& world, const scene::NodeRef& cameraNode,
                scene::OffscreenRenderer& gl) {
    int64_t order = 0;
    for (const scene::NodeRef& child : world->rootNode()->childNodes())
        if (auto node = std::dynamic_pointer_cast<QFNNode>(child)) order = node->updateRenderingOrder(order);
    gl.context().makeCurrent();
    gl.renderer().setScene(world);
    gl.renderer().setPointOfView(cameraNode);
    gl.renderer().prepare(world->rootNode());
    const QImage full = gl.snapshot(QSize(1024, 768));
    gl.renderer().setScene(nullptr);
    gl.renderer().setPointOfView(nullptr);
    return full.scaled(QVESnapshotGenerator::thumbnailSize(full.size(), 300).toSize(), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

// The floor: the same nodes, built, framed as the renderer frames a scene, drawn once and resized.
QImage bareThumbnail(const QFNSceneModelRef& scene, const std::shared_ptr<Pictures>& pictures,
                     scene::OffscreenRenderer& gl) {
    auto factory = std::make_shared<QFNNodeFactory>();
    factory->setAssetSource(pictures);
    QFNNodeRef root;
    factory->createNodesFromModel(scene,
                                  {{QFNNodeFactoryUseStaticContentKey, true}, {QFNNodeFactoryUseOpaqueLayers, false}},
                                  [&](const QFNNodeRef& node) { root = node; });
    auto world = scene::Scene::scene();
    const scene::NodeRef cameraNode = QVESnapshotGenerator::addCamera(*world);
    const std::vector<scene::NodeRef> children = root->childNodes();
    for (const scene::NodeRef& child : children) world->rootNode()->addChildNode(child);
    return bareDraw(world, cameraNode, gl);
}

// What both thumbnail cases draw with: the scene, its pictures, a render thread and a context here.
struct Thumbnailing {
    QList<QFNModelRef> layers;
    QFNSceneModelRef scene = makeScene(layers);
    std::shared_ptr<Pictures> pictures = std::make_shared<Pictures>();
    QVESnapshotGenerator generator;
    scene::OffscreenRenderer gl;
};

void BM_ThumbnailOfA300LayerScene(benchmark::State& state) {
    if (!scene::OffscreenContext::isAvailable()) return state.SkipWithError("no headless OpenGL here");
    Thumbnailing setup;
    auto& [layers, scene, pictures, generator, gl] = setup;
    double ours = std::numeric_limits<double>::max(), floor = ours, cached = ours;
    for (auto _ : state) {
        for (int r = 0; r < 8; ++r) {
            QImage mine, bare;
            generator.clearAllCache();
            ours = std::min(ours, seconds([&] {
                                generator.generateSnapshotFromModel(scene, pictures, 300, false,
                                                                    [&](const QImage& i) { mine = i; });
                                generator.waitUntilIdle();
                            }));
            floor = std::min(floor, seconds([&] { bare = bareThumbnail(scene, pictures, gl); }));
            if (mine.isNull() ||
                mine.convertToFormat(QImage::Format_ARGB32) != bare.convertToFormat(QImage::Format_ARGB32))
                state.SkipWithError("the thumbnail differs from the bare render");
            QImage again;
            cached = std::min(cached, seconds([&] {
                                  generator.generateSnapshotFromModel(scene, pictures, 300, false,
                                                                      [&](const QImage& i) { again = i; });
                              }));
            if (again.isNull()) state.SkipWithError("a cached thumbnail did not answer at once");
        }
    }
    state.counters["ratio"] = ours / floor;
    state.counters["cached_us"] = cached * 1e6;
    report("thumbnail of a 300-layer scene at 300 px", ours, floor, 1.3);
    std::printf("%-40s %9.3f us\n", "cached thumbnail answer", cached * 1e6);
}
BENCHMARK(BM_ThumbnailOfA300LayerScene)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor's kept tree: built once, each layer's node with the parameters it was filled with.
struct KeptNodes {
    std::shared_ptr<scene::Scene> world = scene::Scene::scene();
    scene::NodeRef camera;
    QHash<const QFNModel*, QPair<QFNNodeRef, QVariantMap>> nodes;
};

KeptNodes keepNodes(const QFNSceneModelRef& scene, const std::shared_ptr<Pictures>& pictures) {
    KeptNodes kept;
    auto factory = std::make_shared<QFNNodeFactory>();
    factory->setAssetSource(pictures);
    factory->setLevelObserver([&](const QFNModelRef& model, const QFNNodeRef& node, const QVariantMap& parameters) {
        kept.nodes.insert(model.get(), {node, parameters});
    });
    QFNNodeRef root;
    factory->createNodesFromModel(scene,
                                  {{QFNNodeFactoryUseStaticContentKey, true}, {QFNNodeFactoryUseOpaqueLayers, false}},
                                  [&](const QFNNodeRef& node) { root = node; });
    kept.camera = QVESnapshotGenerator::addCamera(*kept.world);
    const std::vector<scene::NodeRef> children = root->childNodes();
    for (const scene::NodeRef& child : children) kept.world->rootNode()->addChildNode(child);
    return kept;
}

[[gnu::noinline]] QImage bareEditedThumbnail(const QFNModelRef& layer, KeptNodes& kept, scene::OffscreenRenderer& gl) {
    const auto& [node, parameters] = kept.nodes[layer.get()];
    layer->updateNodeProperties(node.get(), parameters);
    return bareDraw(kept.world, kept.camera, gl);
}

void BM_ThumbnailAfterAnEdit(benchmark::State& state) {
    if (!scene::OffscreenContext::isAvailable()) return state.SkipWithError("no headless OpenGL here");
    Thumbnailing setup;
    auto& [layers, scene, pictures, generator, gl] = setup;
    const auto thumbnail = QVESceneThumbnail::make(scene, pictures, &generator);
    KeptNodes kept = keepNodes(scene, pictures);
    // The first thumbnail builds every node, on the main thread: once per page shown.
    QImage first;
    const double build = seconds([&] { thumbnail->render(300, [&](const QImage& i) { first = i; }); });
    generator.waitUntilIdle();
    double ours = std::numeric_limits<double>::max(), floor = ours, main = ours, copyMain = ours;
    int round = 0;
    for (auto _ : state) {
        for (int r = 0; r < 8; ++r, ++round) {
            const auto layer = std::static_pointer_cast<QFNSceneLayerModel>(layers.at((round * 37) % layers.size()));
            layer->setAlpha(0.2 + 0.1 * (round % 7));
            QImage mine, bare;
            ours = std::min(ours, seconds([&] {
                                main = std::min(main, seconds([&] {
                                                    thumbnail->modelEdited(layer, 0);
                                                    thumbnail->render(300, [&](const QImage& i) { mine = i; });
                                                }));
                                generator.waitUntilIdle();
                            }));
            floor = std::min(floor, seconds([&] { bare = bareEditedThumbnail(layer, kept, gl); }));
            if (mine.isNull() ||
                mine.convertToFormat(QImage::Format_ARGB32) != bare.convertToFormat(QImage::Format_ARGB32))
                state.SkipWithError("the thumbnail differs from the bare render");
            // What the main thread paid when the thumbnail came from a copy of the scene.
            generator.clearAllCache();
            QImage copied;
            copyMain = std::min(copyMain, seconds([&] {
                                    generator.generateSnapshotFromModel(scene, pictures, 300, false,
                                                                        [&](const QImage& i) { copied = i; });
                                }));
            generator.waitUntilIdle();
            if (copied.convertToFormat(QImage::Format_ARGB32) != mine.convertToFormat(QImage::Format_ARGB32))
                state.SkipWithError("the thumbnail differs from one drawn from a copy");
        }
    }
    if (thumbnail->buildCount() != 1) state.SkipWithError("an opacity edit built every node again");
    state.counters["ratio"] = ours / floor;
    state.counters["main_us"] = main * 1e6;
    state.counters["copy_main_us"] = copyMain * 1e6;
    state.counters["first_build_us"] = build * 1e6;
    report("thumbnail after one edit, 300 layers", ours, floor, 1.3);
    std::printf("%-40s %9.3f us (from a copy: %.3f us)\n", "main thread of it", main * 1e6, copyMain * 1e6);
}
BENCHMARK(BM_ThumbnailAfterAnEdit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchmain::runGuiBenchmarks<QApplication>(argc, argv, [] { QFNRegisterRuntimeClasses(); });
}
