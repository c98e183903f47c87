// An exported project is a working app: a small project exported, the exported folder
// built against the installed story library alone, and its program plays the story
// headless with the same frames as a plain story bundle of the same scenes and pictures.

#include "smallproject.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <tests/support/framediff.h>
#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

namespace {

using namespace programrun;

constexpr int kFrames = 90;

// The second page asked for at `next` seconds, so both pages' pictures are shown.
QList<QImage> play(const QString& program, const QString& bundle, const QString& out, int count = kFrames,
                   double next = 1.5) {
    const ProgramRun run = programrun::run(
        program, {bundle, "--frames", QString::number(count), "--next@" + QString::number(next), "--out", out},
        headlessEnvironment());
    EXPECT_TRUE(run.ok) << run.output.toStdString();
    QList<QImage> frames;
    for (const QString& name : QDir(out).entryList({"frame-*.png"}, QDir::Files, QDir::Name))
        frames << QImage(out + "/" + name).convertToFormat(QImage::Format_RGB32);
    return frames;
}

// The library installed once for the suite.
class ExportRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Projects are exported by the editor, with its form of the library.
        QFNDesktopLibrary::install();
        installed_ = new QTemporaryDir;
        const ProgramRun install = installBuild(prefix());
        ASSERT_TRUE(install.ok) << install.output.toStdString();
    }
    static void TearDownTestSuite() {
        QFNLibraryVariant::install(nullptr);
        delete installed_;
        installed_ = nullptr;
    }
    static QString prefix() { return installed_->filePath("prefix"); }

    // Exports the project with the installed editor's resources into the scratch folder
    // and builds it; the program's path.
    QString exportAndBuild(QVEProjectDocument& document) {
        // A ";" in the path must reach the build as part of one name.
        const QString exported = scratch.filePath("My; Story"), build = scratch.filePath("build");
        const QString installedResources = prefix() + "/share/pagemill";
        const auto resources = QVEAppProjectExport::EditorResources::forResourcesFolder(installedResources);
        EXPECT_EQ(resources.templateFolder, QDir(installedResources).filePath(QVEAppProjectExport::TemplateFolderName));
        foundation::Error error;
        EXPECT_TRUE(QVEAppProjectExport::exportToFolder(document, resources.templateFolder,
                                                        QUrl::fromLocalFile(exported), resources.imagesFolder, &error))
            << error.toString().toStdString();
        const ProgramRun compile = buildAppProject(exported, build, prefix());
        EXPECT_TRUE(compile.ok) << compile.output.toStdString();
        return build + "/quillon-player";
    }

    QTemporaryDir scratch;
    static inline QTemporaryDir* installed_ = nullptr;
};

} // namespace

TEST_F(ExportRoundTrip, TheExportedProjectBuildsAndPlaysLikeItsStory) {
    SmallProject project;
    const QString program = exportAndBuild(*project.document);
    ASSERT_FALSE(HasFailure());
    const QString build = QFileInfo(program).path();
    foundation::Error error;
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
    ASSERT_TRUE(copyTree(prefix() + "/share/QuillonFabuloniOS", plain));
    // The interface pictures as plain files too: the template's loading screen and
    // reading panel, the editor's page buttons.
    const QString installed = prefix() + "/share/pagemill";
    const QDir support(QDir(installed).filePath(QVEAppProjectExport::TemplateFolderName + "/Supporting Files"));
    for (const QString& picture : support.entryList({"*.png"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(support.filePath(picture), plain + "/" + picture)) << picture.toStdString();
    const foundation::Bundle exportedStory(build + "/Story");
    for (const QString& button : {project.document->backButtonImageName(), project.document->nextButtonImageName()}) {
        ASSERT_TRUE(QFile::copy(installed + "/editor/images/" + button + "~ipad.png", plain + "/" + button + ".png"))
            << button.toStdString();
        for (const auto idiom : {foundation::DeviceIdiom::Tablet, foundation::DeviceIdiom::Phone})
            EXPECT_FALSE(exportedStory.pathForCatalogImage(button, idiom, 2).isEmpty()) << button.toStdString();
    }

    const QList<QImage> ours = play(program, build + "/Story", scratch.filePath("ours"));
    const QList<QImage> theirs = play(program, plain, scratch.filePath("plain-frames"));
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

// Whether a frame shows the editor's white loading screen (the sample bundle's own is
// in its colours; the project can only choose between white and black).
bool isLoadingScreen(const QImage& frame) {
    int white = 0, all = 0;
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8, ++all)
            if (qGray(frame.pixel(x, y)) > 245) ++white;
    return white > all * 9 / 10;
}

// The texts the sample's first page narrates, in order: its manifest's lines, read
// from the page's strings table.
QStringList firstPageNarration(const QString& bundle) {
    QFile manifestFile(bundle + "/SampleStory.json");
    if (!manifestFile.open(QIODevice::ReadOnly)) return {};
    const QJsonObject page = QJsonDocument::fromJson(manifestFile.readAll())["pages"][0].toObject();
    const QString stringFile = page["stringFile"].toString();
    QFile strings(bundle + "/Base.lproj/" + stringFile + ".strings");
    if (!strings.open(QIODevice::ReadOnly)) return {};
    QHash<QString, QString> texts;
    static const QRegularExpression entry("^\"([^\"]*)\" = \"([^\"]*)\";$");
    for (const QString& line : QString::fromUtf8(strings.readAll()).split('\n'))
        if (const auto match = entry.match(line); match.hasMatch()) texts.insert(match.captured(1), match.captured(2));
    QStringList narration;
    for (const QJsonValue& name : page["lines"].toArray())
        narration << texts.value((stringFile + "-" + name.toString()).toLower().replace(' ', '-'));
    return narration;
}

// The sample project exported plays the sample story: the same pages with the same
// pictures, page buttons and reading panel at the same times as the sample bundle.
TEST_F(ExportRoundTrip, TheSampleProjectPlaysLikeTheSampleBundle) {
    QFNRegisterRuntimeClasses();
    const QString package = scratch.filePath("Sample.pmp");
    ASSERT_FALSE(QVECopyFolder(QUILLON_SAMPLE_PROJECT, package));
    const auto document = openProject(package);
    // Its sounds are kept as a project keeps any, in WAV; the export converts them.
    const QVEDesktopAssetManager& assets = *document->assetManager();
    for (const auto& store : {assets.musicManager(), assets.soundEffectManager(), assets.dialogueManager()})
        for (const QFNElementMetaDataRef& info : store->assetInfos())
            EXPECT_FALSE(store->assetURLForID(info->documentID()).isEmpty()) << info->documentID().toStdString();
    const QString program = exportAndBuild(*document);
    ASSERT_FALSE(HasFailure());

    const QString bundle = scratch.filePath("bundle");
    ASSERT_TRUE(copyTree(QUILLON_SAMPLE_STORY_DIR, bundle));
    constexpr int frames = 150, settle = 12; // a cross-dissolve takes fewer frames than that
    const QList<QImage> ours =
        play(program, QFileInfo(program).path() + "/Story", scratch.filePath("ours"), frames, 2.5);
    const QList<QImage> theirs = play(program, bundle, scratch.filePath("theirs"), frames, 2.5);
    ASSERT_EQ(ours.size(), frames);
    ASSERT_EQ(theirs.size(), frames);
    QList<bool> loading;
    for (const QImage& frame : ours) loading << isLoadingScreen(frame);
    int pages = 0;
    for (int i = 0; i < frames; ++i) {
        // Only pages at rest: no loading screen dissolving in or out around them.
        bool settled = true;
        for (int k = std::max(0, i - settle); k <= std::min(frames - 1, i + settle); ++k)
            settled = settled && !loading[k];
        if (!settled) continue;
        SCOPED_TRACE(i);
        ++pages;
        // Low enough that a missing page button shows.
        EXPECT_LT(framediff::difference(ours[i], theirs[i], QSize(256, 192)), 0.25);
    }
    EXPECT_GT(pages, frames / 3) << "both pages are shown for a while";

    // The first page narrates itself as it appears, line by line as the sample's manifest
    // has it, and then the narrator (the fox in the middle of the page) tapped reads
    // again: the exported scenes bring the sample's own narration to the player.
    const ProgramRun tapped = programrun::run(program,
                                              {QFileInfo(program).path() + "/Story", "--frames", "150", "--fps", "10",
                                               "--tap", "600,480@12.5", "--trace", "--out", scratch.filePath("tapped")},
                                              headlessEnvironment());
    ASSERT_TRUE(tapped.ok) << tapped.output.toStdString();
    QStringList read;
    for (const QString& line : tapped.output.split('\n'))
        if (line.startsWith("read ") && !line.section(' ', 3).trimmed().isEmpty() &&
            (read.isEmpty() || read.last() != line.section(' ', 3)))
            read << line.section(' ', 3);
    const QStringList narration = firstPageNarration(bundle);
    ASSERT_FALSE(narration.isEmpty());
    EXPECT_EQ(read.mid(0, narration.size() + 1).join('\n').toStdString(),
              (narration + narration.mid(0, 1)).join('\n').toStdString())
        << tapped.output.toStdString();

    // The fox, the lines' speaker, moves its mouth with the voice while the page
    // narrates itself (before the tap): it opens and closes again and again.
    QImage previous;
    int changes = 0;
    for (int i = 10; i < 100; ++i) {
        const QImage frame(scratch.filePath(QStringLiteral("tapped/frame-%1.png").arg(i, 4, 10, QChar('0'))));
        ASSERT_FALSE(frame.isNull()) << i;
        const double scale = frame.width() / 1024.0;
        const QImage mouth = frame.copy(QRectF(570 * scale, 510 * scale, 60 * scale, 36 * scale).toRect());
        if (!previous.isNull() && mouth != previous) ++changes;
        previous = mouth;
    }
    EXPECT_GE(changes, 6);
}
