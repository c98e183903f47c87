// bench-deps: Quillon::player Quillon::ui Qt6::OpenGL
// The player's window on screen (run it under a virtual X server: xvfb-run -a), with
// the window's own count of frames drawn.
//
// The sample story's first page, once loaded and settled, left alone for three seconds
// in each of three states: as it is (clouds drift, the sun and a tree sway, the
// butterfly bobs: motion in every frame), with that ambient motion stopped so that only
// its sprite sheets loop (the butterfly's wings), and with the sheets stopped too, at
// rest. Each reports frames drawn per second and the process's CPU seconds per second
// (all threads: the software rasteriser's too). Targets: at rest no frames and next to
// no CPU; with only the sheets, no more frames than their tiles change and CPU per
// second at most a tenth of the moving page's (a frame is drawn only where it changed:
// around the wings).
//
// Main-thread time per drawn frame on the moving page beside a bare GL loop in a window
// of the same size drawing one full-window textured quad per frame (the least a frame
// of the window does), taking turns, the least of each. Target: at most 1.2 times.

#include "glbench.h"

#include <platform/foundation/bundle.h>
#include <platform/ui/window.h>
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNNode.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/page/QFNViewController.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QOpenGLWindow>
#include <QTimer>

#include <sys/resource.h>

#include <ctime>
#include <memory>

namespace {

const QString kStory = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);
constexpr int kSettleMs = 2000, kMeasureMs = 3000;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double mainThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Frames, process CPU and main-thread CPU over a span of the event loop.
struct Span {
    int frames = 0;
    double wall = 0, cpu = 0, mainThread = 0;
};

template <class StartCounting> Span measure(int& frameCounter, StartCounting&& started) {
    Span span;
    // A loop of its own: the application's quit() would close the windows.
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, [&] {
        frameCounter = 0;
        span.cpu = processCpuSeconds();
        span.mainThread = mainThreadCpuSeconds();
        started();
        QTimer::singleShot(kMeasureMs, [&] {
            span.frames = frameCounter;
            span.cpu = processCpuSeconds() - span.cpu;
            span.mainThread = mainThreadCpuSeconds() - span.mainThread;
            span.wall = kMeasureMs / 1000.0;
            loop.quit();
        });
    });
    loop.exec();
    return span;
}

// The least a window's frame does: one full-window textured quad, drawn continuously.
class BareWindow : public QOpenGLWindow {
public:
    int frames = 0;
    glbench::BareQuads quads;
    GLuint texture = 0;

protected:
    void initializeGL() override {
        quads.build();
        QImage picture(1024, 768, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(40, 120, 200));
        texture = quads.upload(picture);
    }
    void paintGL() override {
        QMatrix4x4 mvp;
        mvp.scale(2, 2);
        quads.begin(defaultFramebufferObject(), width(), height());
        quads.draw(texture, mvp, 1);
        quads.end();
        ++frames;
        update();
    }
};

bool onScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Stops the page's own motion (layer animations, oscillation); with sheets, the sprite
// sheets' tile loops too.
void stopMotion(QFNViewController& page, bool sheets) {
    if (!page.scene()) return;
    page.scene()->rootNode()->enumerateHierarchy([&](const scene::NodeRef& node) {
        if (auto* layer = dynamic_cast<QFNNode*>(node.get())) {
            if (sheets)
                layer->stopAnimation();
            else
                layer->removeAllAnimations();
            if (const QFNMaterialRef material = layer->layerMaterial()) material->setAmplitude({0, 0, 0});
        }
        return true;
    });
}

void BM_PageInTheWindow(benchmark::State& state) {
    if (!onScreen()) {
        state.SkipWithError("needs a display (run under xvfb-run -a)");
        return;
    }
    // The page is process-wide, so one run: the moving page and the floor take turns (the
    // other window hidden), and of each the least main-thread time per frame counts.
    constexpr int kTurns = 3;
    Span moving, sheets, rest, bare;
    double movingMain = 0, bareMain = 0;
    auto perFrame = [](const Span& s) { return s.frames ? s.mainThread * 1e3 / s.frames : 0.0; };
    for (auto _ : state) {
        foundation::Bundle::setMainBundlePath(kStory);
        QFNRegisterPlayerClasses();
        const auto window = QFNApp::appWindowWithFrame(QRectF(0, 0, 1024, 768));
        ui::WindowHost host(*window);
        int frames = 0;
        QObject::connect(&host, &ui::WindowHost::frameRendered, [&] { ++frames; });
        host.resize(1024, 768);
        host.show();
        QFNApp::updateWithContentsOfConfig(kStory + "/ProjectConfig.config");
        BareWindow floor;
        floor.resize(1024, 768);
        std::shared_ptr<QFNViewController> page;
        double wall = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            const Span ours = measure(frames, [&] {
                const auto root = QFNRootViewController::mainInstance();
                if (!root->isWaitingForContent()) page = root->activeContent();
            });
            host.hide();
            floor.show();
            const Span least = measure(floor.frames, [] {});
            floor.hide();
            host.show();
            wall += ours.wall + least.wall;
            if (turn == 0 || perFrame(ours) < movingMain) movingMain = perFrame(ours), moving = ours;
            if (turn == 0 || perFrame(least) < bareMain) bareMain = perFrame(least), bare = least;
        }
        if (!page) {
            state.SkipWithError("the first page was not shown after settling");
            return;
        }
        // Stopped from inside the event loop, as a story stops things.
        QTimer::singleShot(0, [&] { stopMotion(*page, false); });
        sheets = measure(frames, [] {});
        QTimer::singleShot(0, [&] { stopMotion(*page, true); });
        rest = measure(frames, [] {});
        state.SetIterationTime(wall + sheets.wall + rest.wall);
    }
    auto report = [&](const char* name, const Span& span) {
        state.counters[std::string(name) + "_frames_per_s"] = span.frames / span.wall;
        state.counters[std::string(name) + "_cpu_per_s"] = span.cpu / span.wall;
    };
    report("moving", moving);
    report("sheets", sheets);
    report("rest", rest);
    report("bare", bare);
    state.counters["sheets_cpu_over_moving"] = moving.cpu > 0 ? sheets.cpu / moving.cpu : 0;
    state.counters["moving_main_ms_per_frame"] = movingMain;
    state.counters["bare_main_ms_per_frame"] = bareMain;
    state.counters["main_per_frame_ratio"] = bareMain > 0 ? movingMain / bareMain : 0;
}
BENCHMARK(BM_PageInTheWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
