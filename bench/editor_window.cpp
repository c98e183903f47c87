// bench-deps: Quillon::editor_app Qt6::Widgets
// Edits through the project window as the program builds it (the same child views,
// stacks and start-up), shown on the platform the suite runs on: a project of one scene
// of 300 layers (60 with 4 sublayers each), every layer linked to one of 60 pictures on
// disk. One round: an opacity edit of the selected layer (as its inspector slider makes
// it), then of a layer that is not selected (as a script or an undo makes it), each run
// until the window is idle, paint included.
// The floor, in the same window and run: the model value with its undo step, the node's
// update, and a redraw of what shows the change: the canvas, the one Layers row and, for
// the selected layer, the inspector's opacity field. It leaves out the action's name, the
// document's edited mark and the scene thumbnail (made later, off the main thread).
// Both sides leave the same opacities and the same node opacity (compared).
// Targets: ratio (ours over floor, both edits) <= 1.5 and unselected_over_selected
// (ours) <= 1.5. Ours and floor alternate in one run on a used heap; minimums. Wall time
// on a shared machine is noisy: count instructions with
//   valgrind --tool=callgrind --toggle-collect='*oursEdit*' --toggle-collect='*floorEdit*'

#include "gui_main.h"
#include "project_window.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <platform/appkit/scenehost.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNode.h>
#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEEditorParts.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/app/QVEWindowController.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/inspector/QVEControlsView.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/panel/QVESceneLayersSection.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNModelEditing.h>

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int kTop = 60, kSub = 4;
const QString kAlpha = QStringLiteral("alpha");

// Counts what the event loop hands out, so that a pass that handed out nothing is idle.
struct EventCounter : QObject {
    int events = 0;
    bool eventFilter(QObject*, QEvent*) override {
        ++events;

        return false;
    }
};
EventCounter* counter = nullptr;

// Until a turn of the loop finds nothing to do: posted events, the main queue, paints.
void runUntilIdle() {
    for (int pass = 0; pass < 200; ++pass) {
        const int before = counter->events;
        const int tasks = foundation::MainQueue::main().drain();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (tasks == 0 && counter->events == before) return;
    }
}

// The project: 60 pictures, one scene of 300 layers linked to them, written as the editor writes.
QString writeProject(const QString& folder) {
    const QString package = folder + QStringLiteral("/Bench.pmp");
    auto document = QVEProjectDocument::make();
    if (document->writeSafelyToURL(QUrl::fromLocalFile(package))) return {};
    QStringList pictures;
    for (int t = 0; t < kTop; ++t) {
        QImage picture(320, 240, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter paint(&picture);
        paint.setBrush(QColor::fromHsv(t * 37 % 360, 160, 220));
        paint.drawEllipse(QRect(10, 10, 300, 220));
        paint.end();
        const QString file = folder + QStringLiteral("/picture%1.png").arg(t);
        picture.save(file);
        pictures << document->assetManager()->addImageAtURL(QUrl::fromLocalFile(file));
    }
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Busy scene"));
    for (int t = 0; t < kTop; ++t) {
        auto top = std::make_shared<QFNSceneLayerModel>();
        top->setName(QStringLiteral("layer %1").arg(t));
        top->setLinkedType(QFNLinkedTypeImage);
        top->setLinkedName(pictures[t]);
        top->setScaledLocation(QPointF(t * 12 - 360, t * 5 - 150));
        QFNModelEditing::addModel(scene, top);
        for (int s = 0; s < kSub; ++s) {
            auto sub = std::make_shared<QFNSceneLayerModel>();
            sub->setName(QStringLiteral("layer %1.%2").arg(t).arg(s));
            sub->setLinkedType(QFNLinkedTypeImage);
            sub->setLinkedName(pictures[(t + s + 1) % kTop]);
            sub->setScaledLocation(QPointF(s * 20, s * 10));
            QFNModelEditing::addModel(top, sub);
        }
    }
    document->assetManager()->addScene(scene);
    document->setOrderedStoryScenes({scene});
    if (document->writeSafelyToURL(QUrl::fromLocalFile(package))) return {};
    while (QVEPendingScans() > 0) {
        foundation::MainQueue::main().drain();
        QThread::msleep(1);
    }
    return package;
}

double seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Window {
    QVEEditorViewController* hub = nullptr;
    QVECanvasView* canvas = nullptr;
    QVEControlsView* controls = nullptr;
    QVESceneLayersSection* layers = nullptr;
    QWidget* renderView = nullptr;
    QWidget* alphaField = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
};

// As the inspector's slider or a script hands an edit to the page.
[[gnu::noinline]] void oursEdit(Window& w, QVEEditorChildView* sender, const QFNModelRef& layer, double value) {
    w.hub->editorChildViewUpdatedValue(sender, value, kAlpha, layer);
    runUntilIdle();
}

// The least that shows the edit: value and undo step, the node, the views that show it.
[[gnu::noinline]] void floorEdit(Window& w, const QFNModelRef& layer, bool selected, double value) {
    const QVariant old = layer->valueForKey(kAlpha);
    w.undo->registerUndo(layer.get(), [layer, old] { layer->setValueForKey(old, kAlpha); });
    layer->setValueForKey(value, kAlpha);
    if (const QFNNodeRef node = w.canvas->cachedNodeForModel(layer)) layer->updateNodeProperties(node.get(), {});
    w.renderView->update();
    QVEOutlineView* outline = w.layers->outlineView();
    outline->viewport()->update(outline->rectOfRow(outline->rowForItem(QVESceneLayersSection::itemFor(layer))));
    if (selected && w.alphaField) w.alphaField->update();
    runUntilIdle();
}

void BM_EditThroughWindow(benchmark::State& state) {
    QTemporaryDir scratch;
    const QString package = writeProject(scratch.path());
    if (package.isEmpty()) return state.SkipWithError("cannot write the project");

    QVEAppDelegate delegate(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    QVEWindowController* window = benchwindow::openProjectWindow(delegate, package);
    if (!window) return state.SkipWithError("the project does not open");
    window->resize(1440, 900);
    for (int i = 0; i < 100 && !window->isVisible(); ++i) runUntilIdle();
    Window w;
    w.hub = window->editorViewController();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!w.hub->model() || w.hub->model()->allSubmodels().size() != kTop * (kSub + 1)) &&
           std::chrono::steady_clock::now() < deadline) {
        runUntilIdle();
        QThread::msleep(2);
    }
    const QFNModelRef scene = w.hub->model();
    if (!scene || scene->allSubmodels().size() != kTop * (kSub + 1))
        return state.SkipWithError("the window does not edit the 300-layer scene");
    w.canvas = qobject_cast<QVECanvasView*>(w.hub->canvasView());
    w.controls = qobject_cast<QVEControlsView*>(w.hub->controlsView());
    auto* panel = qobject_cast<QVEPanelView*>(w.hub->panelView());
    if (!w.canvas || !w.controls || !panel) return state.SkipWithError("the window lacks the program's views");
    w.layers = panel->layersList();
    w.renderView = w.canvas->findChild<QWidget*>(QStringLiteral("renderView"));
    // The canvas draws at most at the display's rate: each edit here comes a beat after the
    // last, so its frame is drawn as the edit's own work rather than waited for.
    const auto pacing = std::make_shared<foundation::ManualClock>(0.0);
    if (auto* shown = qobject_cast<appkit::SceneSnapshotWidget*>(w.renderView)) shown->setPacingClock(pacing);
    w.undo = w.hub->undoManager();
    int frames = 0;
    QObject::connect(&w.canvas->host(), &appkit::SceneHost::frameRendered, [&] { ++frames; });

    const QFNModelSet tops = scene->submodels();
    const QFNModelRef selected = tops.at(2), other = tops.at(5);
    w.hub->editorChildViewDidSelect(nullptr, {selected}, false);
    // The canvas builds its nodes after a settling delay, and the thumbnails follow.
    const auto drawnBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!w.canvas->cachedNodeForModel(selected) || !w.canvas->cachedNodeForModel(other)) &&
           std::chrono::steady_clock::now() < drawnBy) {
        runUntilIdle();
        QThread::msleep(5);
    }
    for (const auto rest = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < rest;) {
        runUntilIdle();
        QThread::msleep(5);
    }
    if (QVEControlStackView* stack = w.controls->stack())
        if (QVEObservableControl* control = stack->keptKeyedReceivers().value(kAlpha))
            w.alphaField = control->controlView();
    if (!w.alphaField) return state.SkipWithError("the inspector shows no opacity control");

    double oursSel = std::numeric_limits<double>::max(), oursOther = oursSel, floorSel = oursSel, floorOther = oursSel;
    int round = 0;
    bool same = true, drawn = true;
    // Fewer rounds under a profiler: QUILLON_BENCH_ROUNDS=3.
    const int rounds = qEnvironmentVariableIntValue("QUILLON_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("QUILLON_BENCH_ROUNDS")
                           : 20;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r, ++round) {
            // Four disjoint ranges: no side ever sets the value a layer already has.
            const double step = 0.01 * (round % 20), a = 0.1 + step, b = 0.3 + step, c = 0.5 + step, d = 0.7 + step;
            // Each edit shows on the canvas before the window rests.
            const auto drawnEdit = [&](double& best, const std::function<void()>& edit) {
                // A frame asked for since the last edit's (the thumbnail's nodes filled
                // once the author paused, say) waits for a beat of the pacing clock, on a
                // real timer an idle loop does not wait for: let it come first, or it lands
                // after this edit's timing and takes this edit's changes with it.
                pacing->advance(1.0);
                for (auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(30),
                          limit = quiet + std::chrono::seconds(1);
                     std::chrono::steady_clock::now() < std::min(quiet, limit);) {
                    const int seen = frames;
                    runUntilIdle();
                    QThread::msleep(1);
                    if (frames != seen) quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
                }
                pacing->advance(1.0);
                const int before = frames;
                best = std::min(best, seconds(edit));
                drawn = drawn && frames > before;
            };
            drawnEdit(oursSel, [&] { oursEdit(w, w.controls, selected, a); });
            drawnEdit(oursOther, [&] { oursEdit(w, nullptr, other, b); });
            const QFNNodeRef node = w.canvas->cachedNodeForModel(other);
            const bool oursShown = selected->valueForKey(kAlpha).toDouble() == a &&
                                   other->valueForKey(kAlpha).toDouble() == b && node &&
                                   qFuzzyCompare(float(node->opacity()), float(b));
            drawnEdit(floorSel, [&] { floorEdit(w, selected, true, c); });
            drawnEdit(floorOther, [&] { floorEdit(w, other, false, d); });
            const bool floorShown = selected->valueForKey(kAlpha).toDouble() == c &&
                                    other->valueForKey(kAlpha).toDouble() == d && node &&
                                    qFuzzyCompare(float(node->opacity()), float(d));
            same = same && oursShown && floorShown;
        }
    }
    if (!same) state.SkipWithError("the two sides leave different opacities");
    if (!drawn) state.SkipWithError("an edit was not drawn on the canvas before the window rested");
    state.counters["ours_selected_us"] = oursSel * 1e6;
    state.counters["ours_unselected_us"] = oursOther * 1e6;
    state.counters["floor_selected_us"] = floorSel * 1e6;
    state.counters["floor_unselected_us"] = floorOther * 1e6;
    state.counters["ratio"] = (oursSel + oursOther) / (floorSel + floorOther);
    state.counters["unselected_over_selected"] = oursOther / oursSel;
    std::printf("opacity edit, selected:     ours %8.1f us  floor %8.1f us\n"
                "opacity edit, not selected: ours %8.1f us  floor %8.1f us\n"
                "ratio %.2f (target <= 1.5), unselected over selected %.2f (target <= 1.5)\n",
                oursSel * 1e6, floorSel * 1e6, oursOther * 1e6, floorOther * 1e6,
                (oursSel + oursOther) / (floorSel + floorOther), oursOther / oursSel);
    for (const auto& document : delegate.documentController()->documents())
        delegate.documentController()->removeDocument(document);
    runUntilIdle();
}
BENCHMARK(BM_EditThroughWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// bench_editor_window --write-project FOLDER: only writes the project (to try it in the program).
int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--write-project") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        // The project's saves take whole paths.
        const QString written = writeProject(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
        std::printf("%s\n", written.isEmpty() ? "cannot write the project" : qPrintable(written));
        return written.isEmpty() ? 1 : 0;
    }
    return benchmain::runGuiBenchmarks<QApplication>(argc, argv, [] {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        counter = new EventCounter;
        qApp->installEventFilter(counter);
        QVEInstallEditorParts();
    });
}
