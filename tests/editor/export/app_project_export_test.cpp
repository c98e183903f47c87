/*
 * Exercises the export of a project as an app project: a template folder is copied, filled with
 * the story's scenes, pictures and sounds, and placed where the author chose. The fixture pairs a
 * small project with a scripted dialog service, so panels are answered in advance and alerts can
 * be read afterwards. Most tests call exportProject, which asks for the folder and reports the
 * result; two call exportToFolder, which is given the folder and shows its errors through a
 * parameter. Results are judged by the files on disk, the outcome, the dialogs shown and whether
 * the project counts as edited.
 */
#include "smallproject.h"

#include <platform/foundation/dialogs.h>
#include <platform/foundation/propertylist.h>
#include <platform/media/audioconvert.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/project/QVEPackageTransaction.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>

#include <tests/support/scripteddialogservice.h>

namespace {

using QVEAppProjectExport::Outcome;

const QString kTemplate = QStringLiteral(QUILLON_EDITOR_RESOURCES_DIR "/Pagemill Publish Project");

// Every file below a folder with a digest of its bytes, by relative path.
QMap<QString, QByteArray> tree(const QString& root) {
    // Paths are relative so that they can be compared with a plain list of names. The map keeps
    // its keys sorted, so such a list must be sorted as well. Empty folders do not appear.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(root).relativeFilePath(f.fileName()),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

class AppProjectExport : public ::testing::Test {
protected:
    SmallProject project;
    std::shared_ptr<testsupport::ScriptedDialogService> dialogs =
        std::make_shared<testsupport::ScriptedDialogService>();
    // Built from the project's folder, so project must stay declared above it: members are
    // initialised in order of declaration.
    QString destination = project.dir.filePath(QStringLiteral("out/My Story"));
    // Counts the runs of the callback that exportProject is given; a failed or cancelled export
    // must leave it at 0.
    int exported = 0;

    // Makes the parent folder but not the destination, since a folder that already exists there is
    // refused. The edited mark is cleared so that a later one can only come from the test's own
    // steps.
    void SetUp() override {
        foundation::DialogService::setShared(dialogs);
        QDir().mkpath(project.dir.filePath(QStringLiteral("out")));
        project.document->clearEdited();
    }
    // The dialog service is shared by the whole process, so it is taken out again before the next
    // test.
    void TearDown() override { foundation::DialogService::setShared(nullptr); }

    // The panel's answer is queued first because exportProject asks for the folder during the
    // call.
    QVEAppProjectExport::Result exportTo(const QString& folder,
                                         QVEAppProjectExport::EditorResources resources = {kTemplate, {}}) {
        dialogs->answerPanel({QUrl::fromLocalFile(folder)});
        return QVEAppProjectExport::exportProject(*project.document, QStringLiteral("Acme Games"),
                                                  QStringLiteral("com.acme-games.my-story"), resources,
                                                  [this](const QUrl&) { ++exported; });
    }
};

} // namespace

// The template copied whole, the story, its pictures, icons, scenes and sound beside
// it, the app's names in Info.plist, and the confirmed names kept by the project.
TEST_F(AppProjectExport, FillsACopyOfTheTemplate) {
    // A sound kept already converted is exported as well.
    const QString wav = project.dir.filePath(QStringLiteral("in/chime.wav")), caf = project.dir.filePath("in/bell.caf");
    // The converted copy is imported in its own right, so the export has one sound that arrived as
    // .caf beside the small project's own. Both must end up as .caf files named by their IDs.
    ASSERT_TRUE(media::convertAudioFileToCaf(wav, caf, nullptr));
    const QString bell = project.document->assetManager()->addDialogueFromURL(QUrl::fromLocalFile(caf));
    ASSERT_FALSE(bell.isEmpty());
    const auto result = exportTo(destination);
    ASSERT_EQ(result.outcome, Outcome::Exported) << result.error.toString().toStdString();
    EXPECT_EQ(exported, 1);
    // One save panel and one closing alert, in that order.
    ASSERT_EQ(dialogs->shown().size(), 2);
    EXPECT_EQ(dialogs->shown()[0].panel.title, QStringLiteral("Export Xcode Project"));
    EXPECT_EQ(dialogs->shown()[0].panel.prompt, QStringLiteral("Export Project"));
    // The author is told where it went.
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, QStringLiteral("The project was exported."));
    EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains(destination));

    const QString s = QStringLiteral("Supporting Files/"), c = s + "Assets.xcassets/";
    // The list is compared whole, so a stray file fails the test just as a missing one does. The
    // project has no app icons, which is why the AppIcon set holds nothing but its Contents.json.
    QStringList expected{"CMakeLists.txt",
                         "main.cpp",
                         s + "Info.plist",
                         s + "ProjectConfig.config",
                         s + "Assets/" + project.soundID + ".caf",
                         s + "Assets/" + bell + ".caf",
                         c + "AppIcon.appiconset/Contents.json",
                         c + "minimal-clear-arrow-back.imageset/Contents.json",
                         c + "minimal-clear-arrow-next.imageset/Contents.json"};
    // The template's own loading screens and reading panel.
    for (const char* picture : {"loading-screen-one.png", "loading-screen-one@2x.png", "loading-screen-two.png",
                                "loading-screen-two@2x.png", "reading-interface-one.png"})
        expected << s + picture;
    for (const QFNSceneModelRef& scene : project.scenes) expected << s + "Assets/" + scene->documentID() + ".aro";
    // Three files for each picture: 2 pictures, for example, would add 6 paths.
    for (const QString& id : project.pictureIDs)
        for (const char* file : {"/Contents.json", "/iPadNonRetina.png", "/iPhone.png"})
            expected << c + id + ".imageset" + file;
    expected.sort();
    EXPECT_EQ(tree(destination).keys(), expected);

    // The name, version and identifier come from the project, while keys the export does not fill
    // keep the template's value.
    const QVariantMap info = foundation::PropertyList::readFile(destination + "/" + s + "Info.plist").toMap();
    EXPECT_EQ(info.value("CFBundleName").toString(), QStringLiteral("My Story"));
    EXPECT_EQ(info.value("CFBundleShortVersionString").toString(), QStringLiteral("2.1"));
    EXPECT_EQ(info.value("CFBundleIdentifier").toString(), QStringLiteral("com.acme-games.my-story"));
    EXPECT_EQ(info.value("CFBundleExecutable").toString(), QStringLiteral("quillon-player")) << "the template's own";
    foundation::Error error;
    // Read back with the library's own reader, which shows that the file can be loaded and that
    // the scenes kept their order.
    const auto story =
        QFNStoryParameters::parametersWithContentsOfFile(destination + "/" + s + "ProjectConfig.config", &error);
    ASSERT_TRUE(story) << error.toString().toStdString();
    EXPECT_EQ(story->orderedSceneParameters(),
              (QStringList{project.scenes[0]->documentID(), project.scenes[1]->documentID()}));

    EXPECT_EQ(project.document->companyName(), QStringLiteral("Acme Games"));
    EXPECT_EQ(project.document->bundleID(), QStringLiteral("com.acme-games.my-story"));
    // SetUp cleared the mark, so it is the newly stored company name and bundle identifier that
    // ask for a save.
    EXPECT_TRUE(project.document->isDocumentEdited());
}

// Whatever stops the road before a folder is chosen leaves the project as it was.
TEST_F(AppProjectExport, ACancelledSavePanelStoresNothing) {
    dialogs->cancelPanel();
    const auto result = QVEAppProjectExport::exportProject(*project.document, "Acme Games", "com.acme.tale",
                                                           {kTemplate, {}}, [this](const QUrl&) { ++exported; });
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_FALSE(project.document->companyName());
    EXPECT_FALSE(project.document->bundleID());
    EXPECT_FALSE(project.document->isDocumentEdited());
    EXPECT_TRUE(dialogs->alerts().isEmpty());
    EXPECT_EQ(exported, 0);
    // Hidden entries count too: not even a working folder may be made before a destination is
    // chosen.
    EXPECT_TRUE(QDir(project.dir.filePath("out")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Without a template there is nothing to offer: no panel at all.
    dialogs->clear();
    // With no template given at all the export ends quietly as Cancelled. A template path that
    // leads nowhere is different: it ends as Failed with an alert, as the next test shows.
    EXPECT_EQ(QVEAppProjectExport::exportProject(*project.document, "Acme Games", "com.acme.tale", {}).outcome,
              Outcome::Cancelled);
    EXPECT_TRUE(dialogs->shown().isEmpty());
}

// A failure is named in an alert, the "exported" step never runs, and no folder is
// left behind that would pass for an export; what was there before stays untouched.
TEST_F(AppProjectExport, FailuresAreNamedAndLeaveNoHalfExport) {
    // A complete export comes first, so that there is something on disk which the failures below
    // must not touch. Its dialogs and callback count are then cleared, so the cases start from
    // zero.
    ASSERT_EQ(exportTo(destination).outcome, Outcome::Exported);
    const auto first = tree(destination);
    dialogs->clear();
    exported = 0;

    // Each case is prepared just before its export. An empty "named" stands for the project's
    // sound ID, which is not known until the last case has run its prepare step.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString folder;
        QVEAppProjectExport::EditorResources resources;
        QString named; // a part of the alert's text
    };
    const QString fresh = project.dir.filePath(QStringLiteral("out/Again"));
    const QString missing = project.dir.filePath(QStringLiteral("no resources/Pagemill Publish Project"));
    const QList<Case> cases{
        {"the same folder again", [] {}, destination, {kTemplate, {}}, destination},
        {"no template", [] {}, fresh, {missing, {}}, QStringLiteral("Pagemill Publish Project")},
        {"a sound that cannot be converted",
         [&] {
             // The 13 bytes begin like a WAV file but hold no sound, so the import takes them and
             // the conversion fails. The broken sound stays in the project, so this case has to
             // come last; any case after it would fail for the same reason.
             const QString bad = project.addSound(QStringLiteral("broken.wav"), QByteArray("RIFF nonsense", 13));
             ASSERT_FALSE(bad.isEmpty());
             project.soundID = bad;
         },
         fresh,
         {kTemplate, {}},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        c.prepare();
        const auto result = exportTo(c.folder, c.resources);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        ASSERT_EQ(dialogs->alerts().size(), 1);
        // Chosen after prepare has run, because prepare may have replaced soundID.
        const QString named = c.named.isEmpty() ? project.soundID : c.named;
        EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains(named))
            << dialogs->alerts()[0].informativeText.toStdString();
        // Checked in each case, also the first, which aims at the existing destination: no failure
        // may leave a folder at the new place.
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(exported, 0);
    }
    // Digests are compared, so a file rewritten with other bytes would show as well.
    EXPECT_EQ(tree(destination), first);
}

// What the app would lack stops the export, named: its pages, a picture or linked object
// a layer shows, a sound's file. Without scenes no folder is even asked for.
TEST_F(AppProjectExport, WhatTheAppWouldLackStopsTheExportNamed) {
    const QString folder = project.dir.filePath(QStringLiteral("out/Lacking"));
    const auto manager = project.document->assetManager();
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
        QString named;
        bool asksForAFolder;
    };
    // Looked up once, while the file is in place, so that undo can move it back to the same path.
    const QString sound = manager->musicManager()->assetURLForID(project.soundID).toLocalFile();
    const QString picture = project.pictureIDs[0];
    const auto layer = project.scenes[0]->submodels().at(0);
    // Each case breaks one thing and undoes it, so the next alert can only be about its own lack.
    // The linked type decides what the layer's name refers to: 2 for a picture, 1 for a linked
    // object. The third case must therefore change both and restore both.
    const QList<Case> cases{
        {"a sound without its file", [&] { QFile::rename(sound, sound + ".away"); },
         [&] { QFile::rename(sound + ".away", sound); }, project.soundID, true},
        {"a picture the project lacks", [&] { layer->setLinkedName("404"); }, [&] { layer->setLinkedName(picture); },
         QStringLiteral("404"), true},
        {"a linked object the project lacks",
         [&] {
             layer->setLinkedType(1);
             layer->setLinkedName("505");
         },
         [&] {
             layer->setLinkedType(2);
             layer->setLinkedName(picture);
         },
         QStringLiteral("505"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        c.prepare();
        const auto result = exportTo(folder);
        // Undone before the checks, since a failing ASSERT leaves the test at once.
        c.undo();
        EXPECT_EQ(result.outcome, Outcome::Failed);
        ASSERT_EQ(dialogs->alerts().size(), 1);
        EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains(c.named))
            << dialogs->alerts()[0].informativeText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(exported, 0);
    }

    // A scene whose archive cannot be read, then no scenes at all: refused before the panel.
    ASSERT_FALSE(project.document->writeSafelyToURL(project.document->projectURL()));
    const QString archive = manager->scenesManager()->modelURL(project.scenes[1]).toLocalFile();
    auto reopened = QVEProjectDocument::make();
    QFile damaged(archive);
    // Truncating leaves only the few bytes written next. The file must be closed before the
    // project is read again, so that the reader meets the damaged archive.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("no archive");
    damaged.close();
    reopened->readFromURL(project.document->projectURL());
    auto empty = QVEProjectDocument::make();
    // An empty folder opens as a project without scenes.
    QDir().mkpath(project.dir.filePath("Empty.pmp"));
    empty->readFromURL(QUrl::fromLocalFile(project.dir.filePath("Empty.pmp")));
    // The damaged scene's ID is taken from the document still open, which read it while it was
    // whole.
    const QList<std::pair<std::shared_ptr<QVEProjectDocument>, QString>> refused{
        {reopened, project.scenes[1]->documentID()}, {empty, QStringLiteral("no scenes")}};
    for (const auto& [document, named] : refused) {
        SCOPED_TRACE(named.toStdString());
        dialogs->clear();
        // An answer is queued although no panel should appear. If one did, the count of dialogs
        // below would give it away.
        dialogs->answerPanel({QUrl::fromLocalFile(folder)});
        const auto result = QVEAppProjectExport::exportProject(*document, "Acme", "com.acme.tale", {kTemplate, {}});
        EXPECT_EQ(result.outcome, Outcome::Failed);
        ASSERT_EQ(dialogs->shown().size(), 1);
        EXPECT_EQ(dialogs->shown()[0].kind, testsupport::ScriptedDialogService::Kind::Alert);
        EXPECT_TRUE(dialogs->alerts()[0].informativeText.contains(named))
            << dialogs->alerts()[0].informativeText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

// Without a bundle identifier the app keeps none of the template's placeholder.
TEST_F(AppProjectExport, WithoutABundleIdentifierTheTemplatesPlaceholderGoes) {
    foundation::Error error;
    // The small project has no bundle identifier until exportProject stores one, and this call
    // goes around that step.
    ASSERT_TRUE(
        QVEAppProjectExport::exportToFolder(*project.document, kTemplate, QUrl::fromLocalFile(destination), {}, &error))
        << error.toString().toStdString();
    QFile info(destination + "/Supporting Files/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    // The key itself must be gone, not just its value. The file is searched as raw text, so a
    // leftover anywhere in it would be found. The story's name shows that the rest was still
    // filled in.
    EXPECT_FALSE(text.contains("CFBundleIdentifier"));
    EXPECT_FALSE(text.contains("com.company-name.app-name"));
    EXPECT_TRUE(text.contains("My Story"));
}

// An export stopped midway (the program killed) leaves no folder under the chosen name, and
// the next export into the same folder clears what it left, but not what another editor
// is writing.
TEST_F(AppProjectExport, AnExportStoppedMidwayLeavesNoAppProjectAndTheNextClearsWhatItLeft) {
    const QDir out(project.dir.filePath(QStringLiteral("out")));
    // Exports are put together in hidden folders beside the destination, so both the name pattern
    // and the Hidden filter are needed to see them.
    auto leftovers = [&] { return out.entryList({QStringLiteral(".pagemill-export-*")}, QDir::Dirs | QDir::Hidden); };
    // Returning true makes the export stop at the hook as if the program had died there, without
    // its usual tidying. The hook is reset right after, or the later exports would stop too.
    QVEAppProjectExport::setStopHookForTesting([] { return true; });
    EXPECT_FALSE(
        QVEAppProjectExport::exportToFolder(*project.document, kTemplate, QUrl::fromLocalFile(destination), {}));
    QVEAppProjectExport::setStopHookForTesting({});
    EXPECT_FALSE(QFileInfo::exists(destination));
    ASSERT_EQ(leftovers().size(), 1);
    // The template is already copied when the hook stops the export, so the folder left behind is
    // not an empty one.
    const QString killed = leftovers().first();
    EXPECT_FALSE(QDir(out.filePath(killed)).isEmpty()) << "the template was copied";

    const QString writing = out.filePath(QStringLiteral(".pagemill-export-abc123"));
    ASSERT_TRUE(QDir().mkdir(writing));
    // The shared lock marks the folder as in use by another editor; the folder of the stopped
    // export has no such lock. The lock has to live until the end of the test, because the last
    // check still expects this folder to be there.
    const QVEFolderLock other = QVEFolderLock::shared(writing);
    foundation::Error error;
    ASSERT_TRUE(
        QVEAppProjectExport::exportToFolder(*project.document, kTemplate, QUrl::fromLocalFile(destination), {}, &error))
        << error.toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(destination + "/Supporting Files/Info.plist"));
    // Two folders are gone: the one left by the stopped export, and the one this export worked in,
    // now standing at the destination.
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".pagemill-export-abc123")});
    // A folder's usual rights, not a temporary folder's.
    const QString plain = out.filePath(QStringLiteral("plain"));
    // A folder made the ordinary way in the same place supplies the rights to compare with, so the
    // test does not depend on the user's umask. A temporary folder would be open to its owner
    // only.
    ASSERT_TRUE(QDir().mkdir(plain));
    EXPECT_EQ(QFileInfo(destination).permissions(), QFileInfo(plain).permissions());

    // A failure names the place the author chose, never the hidden one.
    const QString broken = project.dir.filePath(QStringLiteral("broken template"));
    // QVECopyFolder returns an error, so false means that the copy succeeded.
    ASSERT_FALSE(QVECopyFolder(kTemplate, broken));
    // With Info.plist gone the copying still works and the export fails later, when its working
    // folder already exists.
    ASSERT_TRUE(QFile::remove(broken + "/Supporting Files/Info.plist"));
    const QString again = out.filePath(QStringLiteral("Again"));
    EXPECT_FALSE(
        QVEAppProjectExport::exportToFolder(*project.document, broken, QUrl::fromLocalFile(again), {}, &error));
    // The file was missed inside the hidden folder, so the path in the message has to be turned
    // into one below the chosen folder.
    EXPECT_TRUE(error.message().contains(again + "/Supporting Files/Info.plist")) << error.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(again));
    // Unlike a stopped export, one that fails removes its own working folder; only the locked one
    // remains.
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".pagemill-export-abc123")});
}
