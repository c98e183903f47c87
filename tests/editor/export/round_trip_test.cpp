// An exported project is a working app: a small project exported, the exported folder
// built against the installed story library alone, and its program plays the story
// headless with the same frames as a plain story bundle of the same scenes and pictures.

#include "smallproject.h"

#include <platform/foundation/archiver.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/export/QVEStoryExport.h>

#include <gtest/gtest.h>

#include <tests/support/framediff.h>
#include <tests/support/programrun.h>

namespace {

using namespace programrun;

constexpr int kFrames = 90;

QList<QImage> play(const QString& program, const QString& bundle, const QString& out) {
    // The second page from 1.5 seconds on, so both pages' pictures are shown.
    const ProgramRun run = programrun::run(
        program, {bundle, "--frames", QString::number(kFrames), "--next@1.5", "--out", out}, headlessEnvironment());
    EXPECT_TRUE(run.ok) << run.output.toStdString();
    QList<QImage> frames;
    for (const QString& name : QDir(out).entryList({"frame-*.png"}, QDir::Files, QDir::Name))
        frames << QImage(out + "/" + name).convertToFormat(QImage::Format_RGB32);
    return frames;
}

} // namespace

TEST(ExportRoundTrip, TheExportedProjectBuildsAndPlaysLikeItsStory) {
    SmallProject project;
    QTemporaryDir scratch;
    const QString exported = scratch.filePath("My Story"), prefix = scratch.filePath("prefix");
    foundation::Error error;
    ASSERT_TRUE(QVEAppProjectExport::exportToFolder(
        *project.document, QDir(QUILLON_EDITOR_RESOURCES_DIR).filePath(QVEAppProjectExport::TemplateFolderName),
        QUrl::fromLocalFile(exported), {}, &error))
        << error.toString().toStdString();

    const ProgramRun install = installBuild(prefix);
    ASSERT_TRUE(install.ok) << install.output.toStdString();
    const QString build = scratch.filePath("build");
    const ProgramRun compile = buildAppProject(exported, build, prefix);
    ASSERT_TRUE(compile.ok) << compile.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(build + "/Story/Assets/" + project.soundID + ".caf"));

    // The same story as a plain bundle: its pictures as files, no image sets.
    const QString plain = scratch.filePath("plain");
    ASSERT_TRUE(QDir().mkpath(plain + "/Assets"));
    ASSERT_TRUE(QVEStoryExport::mobileProjectParameters(*project.document)
                    ->writeToFile(plain + "/" + QVEStoryExport::ProjectConfigFileName, &error))
        << error.toString().toStdString();
    for (const QFNSceneModelRef& scene : project.scenes)
        ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(
            foundation::boxObject(scene), plain + "/Assets/" + scene->documentID() + ".aro", &error));
    for (int i = 0; i < project.pictureIDs.size(); ++i)
        ASSERT_TRUE(QFile::copy(project.dir.filePath(QStringLiteral("in/page-%1.png").arg(i + 1)),
                                plain + "/Assets/" + project.pictureIDs[i] + ".png"));
    ASSERT_TRUE(copyTree(prefix + "/share/QuillonFabuloniOS", plain));

    const QList<QImage> ours = play(build + "/quillon-player", build + "/Story", scratch.filePath("ours"));
    const QList<QImage> theirs = play(build + "/quillon-player", plain, scratch.filePath("plain-frames"));
    ASSERT_EQ(ours.size(), kFrames);
    ASSERT_EQ(theirs.size(), kFrames);
    for (int i = 0; i < kFrames; i += 5) {
        SCOPED_TRACE(i);
        EXPECT_LT(framediff::difference(ours[i], theirs[i], QSize(256, 192)), 2.0);
    }
    // Both pages were really shown: the first in its red, the second in its blue.
    const QColor first = ours[40].pixelColor(100, 300), second = ours.last().pixelColor(100, 300);
    EXPECT_GT(first.red(), first.blue()) << first.name().toStdString();
    EXPECT_GT(second.blue(), second.red()) << second.name().toStdString();
}
