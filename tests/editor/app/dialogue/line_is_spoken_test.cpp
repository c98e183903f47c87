// A line for Pip made through the editor in the sample project, started by the sun, with
// a voice that espeak-ng speaks, saved, exported and built: in the exported app, once Pip
// has read the page, a tap on the sun plays the voice, and Pip's mouth moves while it plays.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <tests/support/exportedapp.h>
#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

namespace {

using namespace programrun;
using namespace exportedapp;

// Where the sun shines on the first page at 1024 x 768, and the part of the picture
// around Pip's mouth.
constexpr int kSunX = 840, kSunY = 135;
const QRect kPipMouth(555, 505, 90, 60);
constexpr double kTapTime = 17;

// How many pixels of the rectangle differ between two frames.
int changedPixels(const QImage& a, const QImage& b, const QRect& rect) {
    int changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed;
}

TEST(DialogueRoundTrip, ALineMadeInTheEditorIsSpokenByPipInTheExportedApp) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QTemporaryDir scratch;
    const QString prefix = scratch.filePath("prefix");
    const ProgramRun install = installBuild(prefix);
    ASSERT_TRUE(install.ok) << install.output.toStdString();

    const QString voice = scratch.filePath("pip-hello.wav");
    const ProgramRun speak = run("espeak-ng", {"-a", "200", "-w", voice, "Hello! I am Pip, and I love apples."});
    ASSERT_TRUE(speak.ok) << speak.output.toStdString();

    const QString package = scratch.filePath("Sample.pmp");
    ASSERT_FALSE(QVECopyFolder(QUILLON_SAMPLE_PROJECT, package));
    {
        const auto document = openProject(package);
        QVEEditorViewController editor(QVEEditorViewController::ChildViews{}, nullptr);
        editor.setUndoManager(std::make_shared<foundation::UndoManager>());
        editor.setProject(document);
        const QFNModelRef scene = editor.model();
        ASSERT_TRUE(scene);
        const QFNModelRef pip = scene->modelNamed("Pip"), sun = scene->modelNamed("Sun");
        ASSERT_TRUE(pip && sun);
        // What the New Line window hands the editor: started by the sun, spoken by Pip, with
        // the uploaded voice, in the first topic (the page stays in it).
        const QString voiceID = document->assetManager()->addDialogueFromURL(QUrl::fromLocalFile(voice));
        ASSERT_FALSE(voiceID.isEmpty());
        auto line = std::make_shared<QFNDiscourseLine>(1);
        line->setText(QStringLiteral("Hello! I am Pip, and I love apples."));
        line->setTriggerMetaData(QFNElementMetaData::metaDataWithID(sun->documentID(), sun->name()));
        QVEDiscourseModelEditing::setSpeakingID(*line, pip->documentID());
        line->setLinkedName(voiceID);
        line->setLinkedType(3);
        ASSERT_TRUE(editor.addDiscourseLine(line, 0));
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    }

    const auto saved = openProject(package);
    const QString build = exportAndBuild(*saved, prefix, scratch.path());
    ASSERT_FALSE(build.isEmpty());
    const auto [quiet, rate] = play(build, scratch.path(), "untapped", 230);
    const auto [tapped, tappedRate] = play(build, scratch.path(), "tapped", 230,
                                           {"--tap", QStringLiteral("%1,%2@%3").arg(kSunX).arg(kSunY).arg(kTapTime)});
    ASSERT_EQ(rate, tappedRate);
    ASSERT_GT(quiet.size(), size_t(rate) * 2 * 21);
    EXPECT_LT(difference(quiet, tapped, rate, 0, kTapTime - 0.1), 1e-4) << "the same run until the tap";
    EXPECT_GT(difference(quiet, tapped, rate, kTapTime, kTapTime + 2), 0.005) << "Pip's voice after it";

    // Pip's mouth follows the voice's loudness: open in some frames while it plays, where
    // the run without the tap shows it closed.
    int moving = 0;
    for (int frame = int(kTapTime * 10) + 2; frame < int(kTapTime * 10) + 20; ++frame) {
        const QString file = QStringLiteral("/frame-%1.png").arg(frame, 4, 10, QLatin1Char('0'));
        const QImage before(scratch.filePath("untapped") + file), after(scratch.filePath("tapped") + file);
        ASSERT_FALSE(before.isNull()) << file.toStdString();
        if (changedPixels(before, after, kPipMouth) > 50) ++moving;
    }
    EXPECT_GE(moving, 3);
}

} // namespace
