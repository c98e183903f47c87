// bench-deps: Quillon::player Quillon::ui Qt6::OpenGL
// The player's window on screen (run it under a virtual X server: xvfb-run -a), with
// the window's own count of frames drawn.
//
// Idle page: the sample story's first page, once loaded and settled, left alone for
// three seconds: frames drawn per second and the process's CPU seconds per second
// (all threads: the software rasteriser's too). Its only motion is a sprite loop,
// whose tiles change ten times a second. Targets: no more frames than the sprite loop
// needs, CPU per second at most a tenth of a window that draws continuously.
//
// Main-thread time per drawn frame on that page beside a bare GL loop in a window of
// the same size drawing one full-window textured quad per frame (the least a frame
// of the window does). Target: at most 1.2 times.

#include "glbench.h"

#include <platform/foundation/bundle.h>
#include <platform/ui/window.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/navigation/QFNRootViewController.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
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
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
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

void BM_IdlePageInTheWindow(benchmark::State& state) {
    if (!onScreen()) {
        state.SkipWithError("needs a display (run under xvfb-run -a)");
        return;
    }
    Span page, bare;
    for (auto _ : state) {
        {
            foundation::Bundle::setMainBundlePath(kStory);
            QFNRegisterPlayerClasses();
            const auto window = QFNApp::appWindowWithFrame(QRectF(0, 0, 1024, 768));
            ui::WindowHost host(*window);
            int frames = 0;
            QObject::connect(&host, &ui::WindowHost::frameRendered, [&] { ++frames; });
            host.resize(1024, 768);
            host.show();
            QFNApp::updateWithContentsOfConfig(kStory + "/ProjectConfig.config");
            bool onPage = false;
            page = measure(frames, [&] {
                const auto shown = QFNRootViewController::mainInstance()->activeContent();
                onPage = shown && !QFNRootViewController::mainInstance()->isWaitingForContent();
            });
            if (!onPage) {
                state.SkipWithError("the first page was not shown after settling");
                return;
            }
        }
        BareWindow window;
        window.resize(1024, 768);
        window.show();
        bare = measure(window.frames, [] {});
        state.SetIterationTime(page.wall + bare.wall);
    }
    state.counters["page_frames_per_s"] = page.frames / page.wall;
    state.counters["page_cpu_per_s"] = page.cpu / page.wall;
    state.counters["page_main_ms_per_frame"] = page.frames ? page.mainThread * 1e3 / page.frames : 0;
    state.counters["bare_frames_per_s"] = bare.frames / bare.wall;
    state.counters["bare_cpu_per_s"] = bare.cpu / bare.wall;
    state.counters["bare_main_ms_per_frame"] = bare.frames ? bare.mainThread * 1e3 / bare.frames : 0;
    state.counters["main_per_frame_ratio"] =
        page.frames && bare.frames ? (page.mainThread / page.frames) / (bare.mainThread / bare.frames) : 0;
}
BENCHMARK(BM_IdlePageInTheWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
