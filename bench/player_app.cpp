// bench-deps: Quillon::player Quillon::runtime Quillon::scene
// The player program's costs on the sample story, on the stepped clock (so the
// loading screen's hold and the cross-fades cost no waiting, only their work).
//
// Start: a root controller in a window given the story's book goes to its first
// page behind the app loading screen, up to the page's first drawn frame and the
// window's first paint of its views and their upload. Every start begins as a fresh
// process does: the process-wide music mixer holds no player, so page 1's music is
// decoded each time. Page turn: "next" from page 1 to page 2's first drawn frame.
// Each against opening the same page's document as the scene layer's benchmark
// does (read, build, upload, and its first frame drawn, as the player must draw
// it, and one window-sized view picture uploaded). Target: each at most 1.5 times.
// Minimums of each side, measured alternately in one run; the first (cold) start
// and scene opening are reported too.

#include "glbench.h"
#include "gui_main.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/media/audiooutput.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/renderer.h>
#include <platform/ui/window.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNNodeFactory.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/audio/QFNMusicMixer.h>
#include <player/content/QFNContentGroup.h>
#include <player/navigation/QFNRootViewController.h>

#include <benchmark/benchmark.h>

#include <QThread>

#include <limits>

namespace {

const QString kStory = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);

struct PlayerBench {
    scene::OffscreenContext context;
    scene::Renderer renderer;
    scene::SceneRef world = scene::Scene::scene();
    std::shared_ptr<QFNMobileAssetManager> assets = std::make_shared<QFNMobileAssetManager>();
    std::shared_ptr<QFNNodeFactory> factory = std::make_shared<QFNNodeFactory>();
    glbench::Framebuffer framebuffer;
    GLuint viewTexture = 0;
    QFNContentGroupRef book;
    QStringList documents;
    bool ok = false;

    PlayerBench() {
        if (!context.isValid() || !context.makeCurrent()) return;
        QFNRegisterPlayerClasses();
        media::AudioOutput::useNullOutput();
        foundation::useManualClock(0);
        foundation::Bundle::setMainBundlePath(kStory);
        const auto story = QFNStoryParameters::parametersWithContentsOfFile(kStory + "/ProjectConfig.config");
        if (!story) return;
        for (const auto& scene : story->sceneParameters())
            documents << assets->modelURLForID(scene->identifier()).toLocalFile();
        // The book exactly as the entry point makes it.
        QFNApp::updateWithContentsOfConfig(kStory + "/ProjectConfig.config");
        book = QFNRootViewController::mainInstance()->contentGroupAtIndex(0);
        world->rootNode()->addChildNode(glbench::orthographicCamera(768));
        renderer.setScene(world);
        renderer.setBackgroundColor(Qt::white); // as pages draw
        factory->setAssetSource(assets);
        framebuffer.create(1024, 768);
        glGenTextures(1, &viewTexture);
        ok = book && book->contentConfigurations().size() >= 2;
    }

    // The window's picture of its views into a texture, as its host shows it.
    void uploadViews(const QImage& image) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        glBindTexture(GL_TEXTURE_2D, viewTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.constBits());
    }

    // The scene layer's opening of a document: read, build, upload, first frame.
    bool sceneOpen(const QString& document) {
        const QFNModelRef model = QFNDocument::readModelFromFile(document);
        QFNNodeRef root;
        factory->createNodesFromModel(model, {}, [&](const QFNNodeRef& node) { root = node; });
        if (!root || !renderer.prepare(root)) return false;
        world->rootNode()->addChildNode(root);
        renderer.render(QSize(1024, 768), framebuffer.fbo);
        QImage views(1024, 768, QImage::Format_ARGB32_Premultiplied);
        views.fill(Qt::transparent);
        uploadViews(views);
        glFinish();
        root->removeFromParentNode();
        return true;
    }

    // Steps the virtual clock until the root shows the page of the configuration, then draws its first
    // frame: the page's scene and the window's views.
    bool stepToPage(ui::Window& window, QFNRootViewController& root, const QFNContentConfigurationRef& configuration) {
        auto& queue = foundation::MainQueue::main();
        for (int step = 0; step < 6000; ++step) {
            queue.drain();
            while (root.isWaitingForContent()) {
                if (queue.drain() == 0) QThread::yieldCurrentThread();
            }
            const auto page = root.activeContent();
            if (page && page->initializingConfiguration() == configuration) {
                page->view()->renderer().render(QSize(1024, 768), framebuffer.fbo);
                window.prepareFrame();
                window.paintViews();
                uploadViews(window.viewImage());
                glFinish();
                return true;
            }
            queue.advance(1.0 / 60);
            animation::Animator::shared().sample();
        }
        return false;
    }

    struct Shown {
        std::unique_ptr<ui::Window> window;
        std::shared_ptr<QFNRootViewController> root;
    };
    // A fresh process's start: a new root controller in a window, the book, the default content.
    Shown start(bool* reached) {
        QFNRootViewController::resetForTesting();
        QFNMusicMixer::mainInstance()->removeAllPlayers();
        Shown s{std::make_unique<ui::Window>(QSizeF(1024, 768)), std::make_shared<QFNRootViewController>()};
        s.window->setRootViewController(s.root);
        s.root->setContentGroups(foundation::OrderedSet<QFNContentGroupRef>{book});
        s.root->transitionToDefault();
        *reached = stepToPage(*s.window, *s.root, book->contentConfigurationAtIndex(0));
        return s;
    }
    static void close(Shown& s) {
        s.window->setRootViewController(nullptr);
        foundation::MainQueue::main().drain();
    }
};

PlayerBench* bench() {
    static PlayerBench* b = new PlayerBench; // keeps its context current until exit
    return b;
}

void BM_StartToFirstFrameOverSceneOpen(benchmark::State& state) {
    PlayerBench* b = bench();
    if (!b->ok) {
        state.SkipWithError("no headless GL context or no sample story");
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    double startMin = inf, sceneMin = inf, startCold = 0, sceneCold = 0;
    for (auto _ : state) {
        bool reached = false;
        PlayerBench::Shown shown;
        const double start = glbench::millisecondsOf([&] { shown = b->start(&reached); });
        PlayerBench::close(shown);
        if (!reached) {
            state.SkipWithError("the first page never showed");
            return;
        }
        const double scene = glbench::millisecondsOf([&] { b->sceneOpen(b->documents.at(0)); });
        if (startMin == inf) {
            startCold = start;
            sceneCold = scene;
        }
        startMin = std::min(startMin, start);
        sceneMin = std::min(sceneMin, scene);
    }
    state.counters["start_ms"] = startMin;
    state.counters["scene_open_ms"] = sceneMin;
    state.counters["ratio"] = startMin / sceneMin;
    state.counters["cold_start_ms"] = startCold;
    state.counters["cold_scene_open_ms"] = sceneCold;
    state.counters["cold_ratio"] = startCold / sceneCold;
}
BENCHMARK(BM_StartToFirstFrameOverSceneOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

void BM_PageTurnOverSceneOpen(benchmark::State& state) {
    PlayerBench* b = bench();
    if (!b->ok) {
        state.SkipWithError("no headless GL context or no sample story");
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    double turnMin = inf, sceneMin = inf;
    for (auto _ : state) {
        bool reached = false;
        PlayerBench::Shown shown = b->start(&reached);
        if (!reached) {
            state.SkipWithError("the first page never showed");
            return;
        }
        turnMin = std::min(turnMin, glbench::millisecondsOf([&] {
                               shown.root->transitionToNext();
                               reached =
                                   b->stepToPage(*shown.window, *shown.root, b->book->contentConfigurationAtIndex(1));
                           }));
        PlayerBench::close(shown);
        if (!reached) {
            state.SkipWithError("the second page never showed");
            return;
        }
        sceneMin = std::min(sceneMin, glbench::millisecondsOf([&] { b->sceneOpen(b->documents.at(1)); }));
    }
    state.counters["turn_ms"] = turnMin;
    state.counters["scene_open_ms"] = sceneMin;
    state.counters["ratio"] = turnMin / sceneMin;
}
BENCHMARK(BM_PageTurnOverSceneOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
