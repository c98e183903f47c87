// The player program of this tree: the app template's host, plus the sample story's
// manifest, which exported apps do not carry.

#include "manifest.h"

#include <player/app/QFNApp.h>
#include <player/app/QFNHost.h>

int main(int argc, char** argv) {
    QFNHost host(argc, argv);
    if (host.shouldExit()) return host.status();
    // Pages with reading text narrate themselves when they appear.
    QFNApp::setConfigurationHook(QFNApp::narratedPage);
    applySampleStoryManifest(host.options().bundlePath);
    const auto window = QFNApp::appWindowWithFrame(host.frame());
    // On screen before the story loads: the first loading screen holds only in a window.
    host.show(*window);
    QFNApp::updateWithContentsOfConfig(host.configPath());
    return host.exec();
}
