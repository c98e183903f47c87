// The player's side of bench_canvas_motion (the player's and the editor's libraries never
// link together, so it is a program of its own): the sample story's first page in the
// player's window on screen (1024 x 768 unless told), settled, then measured as the canvas is. Prints
// "frames cpu_seconds pixels wall_seconds width height": the frames drawn, the process's CPU
// (all threads: the drawing thread's and the software rasteriser's too), the window pixels
// those frames drew, and the window's size in pixels, which the bench compares with the
// canvas's. With BENCH_FRAME_PNG set it then writes its last frame there, after measuring,
// for the bench to compare with the canvas's picture. It does all a player's page does on
// screen; what it has not is the canvas's own: the read-back of each frame into the
// editor's widgets and the overlays drawn over it, editing work that no player does.
// Usage: bench_canvas_motion_player STORY_FOLDER SETTLE_MS MEASURE_MS [WIDTH HEIGHT]

#include <platform/foundation/bundle.h>
#include <platform/ui/window.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/navigation/QFNRootViewController.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    QGuiApplication app(argc, argv);
    const int width = argc == 6 ? QByteArray(argv[4]).toInt() : 1024,
              height = argc == 6 ? QByteArray(argv[5]).toInt() : 768;
    if ((argc != 4 && argc != 6) || width <= 0 || height <= 0 ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "usage (on a display): %s STORY_FOLDER SETTLE_MS MEASURE_MS [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const QString story = QString::fromLocal8Bit(argv[1]);
    const int settleMs = QByteArray(argv[2]).toInt(), measureMs = QByteArray(argv[3]).toInt();
    foundation::Bundle::setMainBundlePath(story);
    QFNRegisterPlayerClasses();
    const auto window = QFNApp::appWindowWithFrame(QRectF(0, 0, width, height));
    ui::WindowHost host(*window);
    long frames = 0;
    double pixels = 0;
    QObject::connect(&host, &ui::WindowHost::frameRendered, [&] {
        ++frames;
        for (const QRect& r : host.lastDrawn()) pixels += double(r.width()) * r.height();
    });
    host.resize(width, height);
    host.show();
    QFNApp::updateWithContentsOfConfig(story + "/ProjectConfig.config");
    double cpu = 0;
    bool shown = false;
    QEventLoop loop;
    QTimer::singleShot(settleMs, [&] {
        shown = !QFNRootViewController::mainInstance()->isWaitingForContent();
        frames = 0;
        pixels = 0;
        cpu = processCpuSeconds();
        QTimer::singleShot(measureMs, [&] {
            cpu = processCpuSeconds() - cpu;
            loop.quit();
        });
    });
    loop.exec();
    if (!shown) {
        std::fprintf(stderr, "the first page was not shown after settling\n");
        return 1;
    }
    if (const QString png = qEnvironmentVariable("BENCH_FRAME_PNG");
        !png.isEmpty() && !host.grabFramebuffer().save(png)) {
        std::fprintf(stderr, "the last frame could not be written to %s\n", qPrintable(png));
        return 1;
    }
    const qreal ratio = host.devicePixelRatio();
    std::printf("%ld %.6f %.0f %.3f %ld %ld\n", frames, cpu, pixels, measureMs / 1000.0,
                std::lround(host.width() * ratio), std::lround(host.height() * ratio));
    return 0;
}
