// bench-deps: Quillon::editor_app Qt6::Widgets
// The editor's canvas with motion beside the player's page, on screen (run it under a
// virtual X server with a screen the size of a desktop's:
//   xvfb-run -a -s '-screen 0 1600x1000x24' build/bench/bench_canvas_motion).
// Ours: the sample project in the project window as the program builds it, at the
// program's own window size; the canvas shows the first scene with its ambient motion
// (clouds drift, the sun and trees sway, the butterfly bobs). The player's page: the
// sample story's first page in the player's window, in a program of its own
// (bench_canvas_motion_player; the two sides' libraries never link together), once at the
// size of the canvas's render view and once at 1024 x 768. All are measured the same way,
// taking turns, the other sides' windows hidden: after settling, three seconds of frames
// drawn, the process's CPU (all threads: the software rasteriser's too) and the pixels
// those frames drew (the canvas's render view, the player's window); of each the turn with
// the least CPU per pixel counts. Compared: the player's window at the canvas's size has
// the render view's pixels, draws about as many a frame (within a quarter), and shows the
// same picture: the first turn's last frames, read back after measuring, differ by a
// median of at most 4 (of 255) over 8 x 8 cells. Not pixel for pixel, since the motion runs
// on each side's own clock and the player draws its reading panel and page arrow too, work
// the canvas has not (canvas_player_test compares the page at rest, pixel by pixel within a tolerance).
// Target: the canvas's CPU per pixel drawn at most the player's page drawn at the same size
// (canvas_over_player_cpu_per_pixel <= 1). A page drawn smaller costs more per pixel, in
// the player as on the canvas: each draw and each of the rasteriser's tiles costs the same
// over fewer pixels, and a picture drawn smaller is read sparser. So the 1024 x 768 page is
// reported beside (canvas_over_full_player_cpu_per_pixel), not held as the target.

#include "gui_main.h"
#include "project_window.h"

#include <platform/foundation/userdefaults.h>
#include <platform/appkit/scenehost.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEEditorParts.h>
#include <editor/app/QVEWelcomeScreen.h>
#include <editor/app/QVEWindowController.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/project/QVEProjectFiles.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr int kSettleMs = 2000, kMeasureMs = 3000, kTurns = 3;
// The median channel difference (of 255) the canvas's picture may have from the player's page.
// The same page gives 0 or 1; shifted 40 pixels or mirrored, 9 to 11.
constexpr double kMostPictureDifference = 4;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Span {
    double frames = 0, cpu = 0, pixels = 0, wall = 0;
    QSize drawnSize; // the window or view, in pixels
    double cpuPerPixel() const { return pixels > 0 ? cpu / pixels : std::numeric_limits<double>::infinity(); }
};

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The player's page, measured in its own program; with a path, its last frame is written there.
bool playerTurn(const QSize& size, Span& span, const QString& framePng = QString()) {
    QProcess player;
    if (!framePng.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_FRAME_PNG"), framePng);
        player.setProcessEnvironment(env);
    }
    player.start(QStringLiteral(QUILLON_CANVAS_MOTION_PLAYER),
                 {QStringLiteral(QUILLON_SAMPLE_STORY_DIR), QString::number(kSettleMs), QString::number(kMeasureMs),
                  QString::number(size.width()), QString::number(size.height())});
    if (!player.waitForFinished(60000) || player.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", player.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> fields = player.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 6) return false;
    span = {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(),
            QSize(fields[4].toInt(), fields[5].toInt())};
    return true;
}

// The median difference of two pictures' channels (0 to 255) over cells of 8 x 8 pixels.
// The median, since the same page differs in places: where its motion has moved on, each
// side on its own clock, and where the player shows its reading panel and page arrow.
double medianCellDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.width() < 8 || a.height() < 8) return 255;
    const auto cells = [size = a.size() / 8](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage x = cells(a), y = cells(b);
    std::vector<double> differences;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            differences.push_back(
                (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0);
        }
    const auto middle = differences.begin() + std::ptrdiff_t(differences.size() / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    return *middle;
}

void BM_CanvasBesidePlayer(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a display (run under xvfb-run -a -s '-screen 0 1600x1000x24')");
        return;
    }
    QTemporaryDir scratch;
    const QString package = scratch.filePath(QStringLiteral("Sample.pmp"));
    if (QVECopyFolder(QStringLiteral(QUILLON_SAMPLE_PROJECT), package)) return state.SkipWithError("no sample project");
    QVEAppDelegate delegate(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    QVEWindowController* window = benchwindow::openProjectWindow(delegate, package);
    if (!window) return state.SkipWithError("the project does not open");
    runFor(kSettleMs);
    auto* canvas = qobject_cast<QVECanvasView*>(window->editorViewController()->canvasView());
    if (!canvas || canvas->layerNodes().isEmpty()) return state.SkipWithError("the canvas shows no scene");
    QWidget* renderView = canvas->renderView();
    auto* snapshots = qobject_cast<appkit::SceneSnapshotWidget*>(renderView);
    double frames = 0, pixels = 0;
    QObject::connect(&canvas->host(), &appkit::SceneHost::frameRendered, [&] {
        ++frames;
        if (!snapshots) {
            // An OpenGL widget draws itself whole.
            const double ratio = renderView->devicePixelRatioF();
            pixels += renderView->width() * ratio * renderView->height() * ratio;
            return;
        }
        for (const QRect& r : snapshots->lastDrawn()) pixels += double(r.width()) * r.height();
    });
    // The player's window at the render view's size in pixels, as the canvas draws it.
    const qreal dpr = renderView->devicePixelRatioF();
    const QSize viewSize(int(std::lround(renderView->width() * dpr)), int(std::lround(renderView->height() * dpr)));
    Span canvasBest, playerBest, fullBest;
    bool measured = true;
    QImage canvasPicture;
    const QString playerPicturePath = scratch.filePath(QStringLiteral("player.png"));
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns && measured; ++turn) {
            window->show();
            runFor(kSettleMs);
            frames = pixels = 0;
            QElapsedTimer wall;
            wall.start();
            const double cpu = processCpuSeconds();
            runFor(kMeasureMs);
            const Span ours{frames, processCpuSeconds() - cpu, pixels, wall.elapsed() / 1000.0, viewSize};
            // Read back after measuring, on the first turn only: the picture is compared, not timed.
            if (turn == 0) canvasPicture = renderView->grab().toImage();
            window->hide();
            runFor(200);
            Span player, full;
            measured = playerTurn(viewSize, player, turn == 0 ? playerPicturePath : QString()) &&
                       playerTurn(QSize(1024, 768), full);
            if (turn == 0 || ours.cpuPerPixel() < canvasBest.cpuPerPixel()) canvasBest = ours;
            if (turn == 0 || player.cpuPerPixel() < playerBest.cpuPerPixel()) playerBest = player;
            if (turn == 0 || full.cpuPerPixel() < fullBest.cpuPerPixel()) fullBest = full;
        }
    }
    if (!measured) return state.SkipWithError("the player's page was not measured");
    if (canvasBest.frames == 0) return state.SkipWithError("the canvas drew no frames: nothing moved");
    // The same page at the same size: the same window pixels, and about as many drawn a frame.
    const double drawnRatio = (playerBest.pixels / playerBest.frames) / (canvasBest.pixels / canvasBest.frames);
    if (playerBest.drawnSize != viewSize || drawnRatio < 0.8 || drawnRatio > 1.25)
        return state.SkipWithError("the player's page and the canvas did not draw the same page at the same size");
    state.counters["player_over_canvas_pixels_per_frame"] = drawnRatio;
    // And the same picture, up to where each side's motion has got to.
    const double difference = medianCellDifference(canvasPicture, QImage(playerPicturePath));
    state.counters["canvas_player_picture_difference"] = difference;
    if (difference > kMostPictureDifference)
        return state.SkipWithError("the canvas's picture is not the player's page");
    auto report = [&](const char* name, const Span& s) {
        const std::string n(name);
        state.counters[n + "_frames_per_s"] = s.frames / s.wall;
        state.counters[n + "_cpu_per_s"] = s.cpu / s.wall;
        state.counters[n + "_cpu_ms_per_frame"] = s.frames > 0 ? s.cpu * 1e3 / s.frames : 0;
        state.counters[n + "_pixels_per_frame"] = s.frames > 0 ? s.pixels / s.frames : 0;
        state.counters[n + "_cpu_ns_per_pixel"] = s.cpu * 1e9 / s.pixels;
    };
    report("canvas", canvasBest);
    report("player", playerBest);
    report("full_player", fullBest);
    const double ratio = canvasBest.cpuPerPixel() / playerBest.cpuPerPixel();
    state.counters["canvas_over_player_cpu_per_pixel"] = ratio;
    state.counters["canvas_over_full_player_cpu_per_pixel"] = canvasBest.cpuPerPixel() / fullBest.cpuPerPixel();
    state.counters["canvas_view_width"] = viewSize.width();
    state.counters["canvas_view_height"] = viewSize.height();
    auto line = [](const char* name, const QSize& size, const Span& s) {
        std::printf("%-7s %4d x %-4d %.1f frames/s, %.2f cores, %.2f ms CPU a frame, %.0f pixels a frame, "
                    "%.1f ns a pixel\n",
                    name, size.width(), size.height(), s.frames / s.wall, s.cpu / s.wall,
                    s.frames > 0 ? s.cpu * 1e3 / s.frames : 0, s.frames > 0 ? s.pixels / s.frames : 0,
                    s.cpu * 1e9 / s.pixels);
    };
    line("canvas", viewSize, canvasBest);
    line("player", viewSize, playerBest);
    line("player", QSize(1024, 768), fullBest);
    std::printf("canvas over player at its size, CPU per pixel drawn: %.2f (target <= 1); over the 1024 x 768 "
                "page: %.2f\n",
                ratio, canvasBest.cpuPerPixel() / fullBest.cpuPerPixel());
    for (const auto& document : delegate.documentController()->documents())
        delegate.documentController()->removeDocument(document);
}
BENCHMARK(BM_CanvasBesidePlayer)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    // On the display the run is given: the canvas is measured on screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    return benchmain::runGuiBenchmarks<QApplication>(argc, argv, [] {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QVEInstallEditorParts();
    });
}
