// Writes the sample story bundle, and with a second path the same story as an editor
// project: quillon-sample-story <folder> [<project.pmp>]

#include "audio.h"
#include "story.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The voices first, while this is the only thread: drawing starts Qt's thread
    // pool, and a child started from a threaded process inherits its locks mid-use.
    if (argc == 2 || argc == 3) audio::prepareVoices(sampleStoryWords());
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        err << "usage: quillon-sample-story <bundle folder> [<project.pmp>]\n";
        return 2;
    }
    const StoryResult result = writeSampleStory(args[1], args.size() == 3 ? args[2] : QString());
    if (!result.ok) {
        err << "sample story: " << result.error << "\n";
        return 1;
    }
    if (!result.spokenBySynthesizer) err << "sample story: espeak-ng not found, the narration is hummed tones\n";
    return 0;
}
