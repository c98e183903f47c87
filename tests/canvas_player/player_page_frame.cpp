// The player's page of a story's first scene, shown and stepped once, held level, on a stopped clock,
// its scene drawn headless without the reading overlay above it, written as a PNG.
//     player_page_frame BUNDLE OUT.png

#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/media/audiooutput.h>
#include <platform/scene/offscreen.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/page/QFNViewController.h>

#include <QGuiApplication>
#include <QTextStream>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// The animator is sampled first, so anything that sampling puts on the main queue is run by the
// drain after it. main calls this once before the frame is drawn and once more after the page is
// removed.
void settle() {
    animation::Animator::shared().sample();
    foundation::MainQueue::main().drain();
}

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QGuiApplication is constructed, so the variable must be
    // set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: player_page_frame BUNDLE OUT.png\n";
        return 2;
    }
    const QString bundle = QString::fromLocal8Bit(argv[1]);
    scene::OffscreenContext context;
    if (!context.isValid() || !context.makeCurrent()) {
        err << "no headless OpenGL context: " << context.errorString() << "\n";
        return 3;
    }
    // The silent audio output, the stopped clock, the tablet profile and both class registrations
    // come before the story is read, so that the page is created and loaded under them.
    media::AudioOutput::useNullOutput();
    auto clock = foundation::useManualClock(50.0);
    foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    QFNRegisterRuntimeClasses();
    QFNRegisterPlayerClasses();
    foundation::Bundle::setMainBundlePath(bundle);

    auto story = QFNStoryParameters::parametersWithContentsOfFile(bundle + "/ProjectConfig.config");
    if (!story || story->sceneParameters().isEmpty()) {
        err << "no story in " << bundle << "\n";
        return 1;
    }
    auto source = std::make_shared<QFNMobileAssetManager>();
    const auto storyPage = contentConfigurationFromAssetCatalog(*story->sceneParameters().first(), source);
    auto configuration =
        QFNContentConfiguration::configurationWithClassName("QFNViewController", storyPage->configuredParameters());
    auto page = configuration->initializeConfiguredObjectAs<QFNViewController>();
    if (!page) return 1;
    std::optional<bool> loaded;
    page->loadWithCompletion([&](bool success) { loaded = success; });
    // The limit of 120 seconds is measured on the steady clock, because the manual clock stands
    // still at 50.0 and would never reach a deadline. Each pass drains the main queue so that work
    // the load posts there can run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        foundation::MainQueue::main().drain();
        std::this_thread::yield();
    }
    // An empty optional means the time ran out, false means the load reported a failure. Both end
    // with exit code 1.
    if (!loaded || !*loaded) {
        err << "the page did not load\n";
        return 1;
    }
    page->willShowPage();
    page->viewWillAppear(false);
    page->didShowPage();
    // One frame of the layers held level: the tilt the canvas shows with its focal point centred.
    for (const QFNNodeRef& layer : page->childNodes())
        layer->updateWithInterval(1.0 / 60.0, foundation::Vector3{0, 0, 1}, foundation::Vector3{1, 0, 0});
    settle();
    context.makeCurrent();
    const QImage frame = page->view()->renderScene(1.0);
    page->willRemovePage();
    page->didRemovePage();
    settle();
    // The condition groups as (frame not null and saved) ? 0 : 1, so a null frame is never saved.
    // Wrong usage exits with 2, a missing OpenGL context with 3 and the other failures with 1.
    return !frame.isNull() && frame.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
