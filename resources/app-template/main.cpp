// The host app of an exported story: opens the player's window and plays the
// story bundle given on the command line.

#include <player/app/QFNApp.h>
#include <player/app/QFNHost.h>

int main(int argc, char** argv) {
    QFNHost host(argc, argv);
    if (host.shouldExit()) return host.status();
    // Pages with reading text narrate themselves when they appear.
    QFNApp::setConfigurationHook(QFNApp::narratedPage);
    const auto window = QFNApp::appWindowWithFrame(host.frame());
    // On screen before the story loads: the first loading screen holds only in a window.
    host.show(*window);
    QFNApp::updateWithContentsOfConfig(host.configPath());
    return host.exec();
}
