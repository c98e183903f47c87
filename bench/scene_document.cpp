// bench-deps: Quillon::runtime Quillon::scene
// Opening a story page: a scene document of image layers read from disk, built
// into layer nodes by the node factory with the bundle's asset source (pictures
// decoded from their files) and its textures uploaded, against the bare work of
// decoding the same archive with the keyed unarchiver and decoding the same pictures
// side by side (as ours does, on the global queue with the calling thread) and
// uploading them as GL textures. Both report wall time and the process's CPU time.
// Targets: 30 layers at most 1.5 times the bare work; the cost per layer at 300
// layers at most 1.3 times that at 30 (linear growth). Minimums of each side,
// measured alternately in one run.

#include "glbench.h"
#include "gui_main.h"
#include "story_page.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/dispatch.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

namespace {

using benchstory::Story;

struct Bench {
    scene::OffscreenContext context;
    scene::Renderer renderer;
    glbench::BareQuads bare;
    std::shared_ptr<QFNMobileAssetManager> assets = std::make_shared<QFNMobileAssetManager>();
    std::shared_ptr<QFNNodeFactory> factory = std::make_shared<QFNNodeFactory>();
    std::map<int, std::unique_ptr<Story>> stories;
    bool ok = false;

    Bench() {
        QFNRegisterRuntimeClasses();
        if (!context.isValid() || !context.makeCurrent()) {
            std::fprintf(stderr, "no headless GL context: %s\n", qPrintable(context.errorString()));
            return;
        }
        ok = bare.build();
        renderer.setScene(scene::Scene::scene());
        factory->setAssetSource(assets);
    }
    Story& story(int layers) {
        auto& s = stories[layers];
        if (!s) s = std::make_unique<Story>(layers);
        foundation::Bundle::setMainBundlePath(s->dir.path());
        return *s;
    }

    // Ours: what opening the page costs; answers the number of layer nodes made.
    size_t open(const Story& s) {
        const QFNModelRef model = QFNDocument::readModelFromFile(s.document);
        QFNNodeRef root;
        factory->createNodesFromModel(model, {}, [&](const QFNNodeRef& node) { root = node; });
        if (!root || !renderer.prepare(root)) return 0;
        glFinish();
        return root->childNodes().size();
    }
    // The floor: the same archive decoded, the same pictures decoded and uploaded.
    size_t bareOpen(const Story& s) {
        const QVariant root =
            foundation::KeyedUnarchiver::unarchivedObjectOfClassesFromFile(QFNModelArchiveClasses(), s.document);
        benchmark::DoNotOptimize(root);
        std::vector<QImage> images(size_t(s.pictures.size()));
        foundation::concurrentPerform(images.size(),
                                      [&](size_t i) { images[i] = QImage(s.pictures.at(qsizetype(i))); });
        for (const QImage& image : images) bare.upload(image);
        glFinish();
        const size_t made = bare.textures.size();
        glDeleteTextures(GLsizei(bare.textures.size()), bare.textures.data());
        bare.textures.clear();
        return made;
    }
};

// Wall and process CPU milliseconds of one call.
struct Cost {
    double wall = std::numeric_limits<double>::infinity(), cpu = wall;
    template <class F> void keepLeast(F&& f) {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        QElapsedTimer timer;
        timer.start();
        f();
        const double w = double(timer.nsecsElapsed()) / 1e6;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        wall = std::min(wall, w);
        cpu = std::min(cpu, double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
};

Bench& bench() {
    static Bench* b = new Bench; // lives until exit, with its context current
    return *b;
}

void BM_OpenSceneDocument(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const Story& s = b.story(int(state.range(0)));
    if (b.open(s) != size_t(state.range(0))) {
        state.SkipWithError("the page did not build");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(b.open(s));
}
BENCHMARK(BM_OpenSceneDocument)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ours and the floor alternately at 30 layers, then ours at 300: the two ratios.
void BM_OpenOverBare(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Story& small = b.story(30);
    Story& large = b.story(300);
    if (b.open(small) != b.bareOpen(small)) {
        state.SkipWithError("the floor made another number of textures");
        return;
    }
    Cost ours, bare, ours300;
    for (auto _ : state) {
        b.story(30);
        ours.keepLeast([&] { b.open(small); });
        bare.keepLeast([&] { b.bareOpen(small); });
        b.story(300);
        ours300.keepLeast([&] { b.open(large); });
    }
    state.counters["open30_ms"] = ours.wall;
    state.counters["bare30_ms"] = bare.wall;
    state.counters["ratio"] = ours.wall / bare.wall;
    state.counters["open30_cpu_ms"] = ours.cpu;
    state.counters["bare30_cpu_ms"] = bare.cpu;
    state.counters["cpu_ratio"] = ours.cpu / bare.cpu;
    state.counters["open300_ms"] = ours300.wall;
    state.counters["per_layer_300_over_30"] = (ours300.wall / 300) / (ours.wall / 30);
}
BENCHMARK(BM_OpenOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
