// Saves that stop midway (the program killed, a rename refused), what the next open makes
// of what they left, and the leftovers of editors that are gone.

#include "project_test_support.h"

#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectDocument.h>

#include <QDirIterator>

#include <tests/support/problemcapture.h>

#include <cerrno>

using namespace testsupport;

namespace {

// Every file and folder of a tree, hidden ones too, with the bytes of the files.
QMap<QString, QByteArray> treeOf(const QString& root) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        entries.insert(relative, it.fileInfo().isDir() ? QByteArray("<folder>") : readFile(it.filePath()));
    }
    return entries;
}

QStringList leftoversIn(const QString& root) {
    QStringList found;
    for (const QString& entry : treeOf(root).keys())
        for (const QString& part : entry.split('/'))
            if (QVEIsSaveLeftover(part)) found << entry;
    return found;
}

struct RenameHook {
    explicit RenameHook(std::function<int(int, const QString&)> hook) {
        QVEPackageTransaction::setRenameHookForTesting(std::move(hook));
    }
    ~RenameHook() { QVEPackageTransaction::setRenameHookForTesting({}); }
};

class UnfinishedSaveTest : public PackageTest {
protected:
    std::shared_ptr<QVEProjectDocument> open(const QString& folder) {
        auto document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(folder));
        return document;
    }
    QString picture(const QString& name, QColor color) {
        const QString file = dir.filePath("sources/" + name);
        writeImage(file, color);
        return file;
    }
    // A saved project: "Old" with scenes 1 and 3 and a red picture 300.
    void makeOldProject(const QString& root) {
        auto document = QVEProjectDocument::make();
        document->setAppName("Old");
        document->assetManager()->addScene(scene("1", "One"));
        document->assetManager()->addScene(scene("3", "Three"));
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(root)));
        writeConfig(root + "/Assets/Images/300", R"({"name": "tree"})");
        writeImage(root + "/Assets/Images/300/iPadNonRetinaImage.png", Qt::red);
    }
    // Renamed, scene 1 edited, scene 2 added, scene 3 removed, picture 300 made blue.
    void edit(QVEProjectDocument& document) {
        QVEDesktopAssetManager& assets = *document.assetManager();
        document.setAppName("New");
        auto one = assets.sceneForID("1");
        ASSERT_TRUE(one);
        one->setName("One new");
        document.didChangeModel(one);
        auto two = scene("2", "Two");
        assets.addScene(two);
        document.didChangeModel(two);
        assets.removeScene(assets.sceneForID("3"));
        ASSERT_EQ(
            assets.imagesManager()->addImage(QUrl::fromLocalFile(picture("blue.png", Qt::blue)), QString(), "300", 0),
            QStringLiteral("300"));
    }
};

// Wherever a save stops (the program killed at a rename) each place holds a whole item,
// old or new, and the next open puts back what was not in place yet and names it; a rename
// that fails puts every earlier one back, so nothing of the package changed.
TEST_F(UnfinishedSaveTest, ASaveStoppedOrRefusedAtAnyRenameLeavesAWholeProject) {
    const QString original = dir.filePath("Original.pmp");
    makeOldProject(original);
    int renames = 0;
    {
        const QString root = dir.filePath("Counted.pmp");
        ASSERT_FALSE(QVECopyFolder(original, root));
        auto document = open(root);
        edit(*document);
        RenameHook count([&](int, const QString&) {
            ++renames;
            return 0;
        });
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(root)));
    }
    ASSERT_EQ(renames, 5) << "Story, two scenes, a removal and a picture";

    for (const int failure : {int(QVEPackageTransaction::KilledForTesting), EIO}) {
        for (int stop = 0; stop < renames; ++stop) {
            SCOPED_TRACE(QStringLiteral("%1 at rename %2").arg(failure).arg(stop).toStdString());
            const QString root = dir.filePath(QStringLiteral("Case%1-%2.pmp").arg(failure).arg(stop));
            ASSERT_FALSE(QVECopyFolder(original, root));
            const auto before = treeOf(root);
            bool sceneTwoInPlace = false;
            {
                auto document = open(root);
                edit(*document);
                RenameHook hook([&](int index, const QString&) { return index == stop ? failure : 0; });
                EXPECT_TRUE(document->writeSafelyToURL(QUrl::fromLocalFile(root)));
                sceneTwoInPlace = QFileInfo::exists(root + "/Scenes/2/Contents.aro");
                // Each item was replaced by one rename: its place was never empty.
                for (const char* place : {"/Story", "/Scenes/1/Contents.aro", "/Assets/Images/300/Config.json"})
                    EXPECT_TRUE(QFileInfo::exists(root + place)) << place;
                if (failure == EIO) {
                    EXPECT_EQ(treeOf(root), before) << "every file put back, nothing left";
                    EXPECT_TRUE(document->isDocumentEdited());
                }
            }
            ProblemCapture problems;
            auto reopened = open(root);
            QVEDesktopAssetManager& assets = *reopened->assetManager();
            const bool killed = failure == QVEPackageTransaction::KilledForTesting;
            EXPECT_EQ(leftoversIn(root), QStringList());
            if (killed) {
                EXPECT_TRUE(reopened->appName() == "Old" || reopened->appName() == "New")
                    << reopened->appName().toStdString();
                auto one = assets.sceneForID("1");
                ASSERT_TRUE(one);
                EXPECT_TRUE(one->name() == "One" || one->name() == "One new") << one->name().toStdString();
                auto two = assets.sceneForID("2");
                ASSERT_TRUE(two) << "its whole archive waited beside its place";
                EXPECT_EQ(two->name(), "Two");
                EXPECT_EQ(problems.count("Scenes/2/Contents.aro\" was missing after a save that did not finish"),
                          sceneTwoInPlace ? 0 : 1);
                const QColor colour = assets.getImageForAssetID("300", 0).pixelColor(0, 0);
                EXPECT_TRUE(colour == QColor(Qt::red) || colour == QColor(Qt::blue));
            } else {
                EXPECT_EQ(reopened->appName(), "Old");
                EXPECT_EQ(assets.sceneForID("1")->name(), "One");
                EXPECT_FALSE(assets.sceneForID("2"));
                EXPECT_TRUE(assets.sceneForID("3"));
                EXPECT_EQ(assets.getImageForAssetID("300", 0).pixelColor(0, 0), QColor(Qt::red));
            }
        }
    }
}

// A save of an earlier version that was killed between moving the old file aside and the
// new one in left the place empty: the whole copy beside it comes back (the new one before
// the old) and is named; a half-written one never does.
TEST_F(UnfinishedSaveTest, AnEmptyPlaceGetsItsWholeCopyBackAndIsNamed) {
    struct Case {
        const char* name;
        QStringList beside; // what the torn save left: "kind:settings" per leftover of "Story"
        const char* appName;
        bool named;
    };
    const QList<Case> cases{
        {"old copy only", {"old:Old"}, "Old", true},
        {"new and old", {"old:Old", "new:New"}, "New", true},
        {"half-written only", {"part:New"}, "App Name", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = dir.filePath(QStringLiteral("%1.pmp").arg(c.name));
        auto maker = QVEProjectDocument::make();
        maker->assetManager()->addScene(scene("5", "Five"));
        maker->orderedStoryScenes();
        ASSERT_FALSE(maker->writeSafelyToURL(QUrl::fromLocalFile(root)));
        for (const QString& entry : c.beside) {
            const QString kind = entry.section(':', 0, 0), name = entry.section(':', 1);
            maker->setAppName(name);
            ASSERT_FALSE(maker->writeSafelyToURL(QUrl::fromLocalFile(root)));
            ASSERT_TRUE(QFile::rename(root + "/Story", root + "/.Story." + kind + "-1a2b3c4d" + kind.left(1)));
        }
        // The scene's archive was moved aside too: the scene keeps its place in the story.
        ASSERT_TRUE(QFile::rename(root + "/Scenes/5/Contents.aro", root + "/Scenes/5/.Contents.aro.old-x"));
        maker.reset();

        ProblemCapture problems;
        auto document = open(root);
        EXPECT_EQ(document->appName(), c.appName);
        EXPECT_EQ(problems.count("\"Story\" was missing after a save that did not finish"), c.named ? 1 : 0);
        EXPECT_EQ(problems.count("\"Scenes/5/Contents.aro\" was missing"), 1);
        // Without the settings the order comes from the scan.
        waitUntil([&] { return !document->assetManager()->localScenes().isEmpty(); });
        const auto scenes = document->orderedStoryScenes();
        ASSERT_EQ(scenes.size(), 1);
        EXPECT_EQ(scenes.first()->name(), "Five");
        EXPECT_EQ(document->storySceneIDs(), QStringList{"5"});
        EXPECT_EQ(leftoversIn(root), QStringList());
    }
}

// The next open removes what killed saves and editors left, but never what a running one
// holds: the files of a save under way, or another open editor's staging folder.
TEST_F(UnfinishedSaveTest, LeftoversGoAtTheNextOpenUnlessAnEditorHoldsThem) {
    auto maker = QVEProjectDocument::make();
    maker->assetManager()->addScene(scene("1", "One"));
    ASSERT_FALSE(maker->writeSafelyToURL(QUrl::fromLocalFile(package)));
    maker.reset();
    const QByteArray story = readFile(path("Story"));
    writeFile(path(".Story.new-1a2b3c4d"), "a whole new story");
    writeFile(path("Scenes/1/Thumbnail.jpg"), "jpeg");
    writeFile(path("Scenes/1/.Thumbnail.jpg.new-00000001"), "another jpeg");
    writeFile(path("Assets/Images/.300.part-0000abcd/iPadRetinaImage.png"), "half");
    const QString abandoned = dir.filePath(".Story.pmp.unsaved-00000000000000aa");
    writeFile(abandoned + "/Assets/Images/7/iPadRetinaImage.png", "an import nobody saved");
    writeFile(dir.filePath(".Other.pmp.unsaved-00000000000000bb/x"), "another package's");

    auto first = open(package);
    EXPECT_EQ(leftoversIn(package), QStringList());
    EXPECT_EQ(readFile(path("Story")), story);
    EXPECT_EQ(readFile(path("Scenes/1/Thumbnail.jpg")), "jpeg");
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(".Other.pmp.unsaved-00000000000000bb/x")));
    ASSERT_FALSE(first->assetManager()->addImageAtURL(QUrl::fromLocalFile(picture("tree.png", Qt::red))).isEmpty());
    const QStringList held = QDir(dir.path()).entryList({".Story.pmp.unsaved-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(held.size(), 1) << "the open editor's own, made by its import";

    // A second editor on the package, while a save of the first is under way.
    QVEPackageTransaction running(package);
    ASSERT_FALSE(running.addFile(path("Story"), "saved by the first"));
    const QStringList waiting = leftoversIn(package);
    ASSERT_EQ(waiting.size(), 1);
    auto second = open(package);
    EXPECT_EQ(leftoversIn(package), waiting);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(held.first())));
    ASSERT_FALSE(running.commit());
    EXPECT_EQ(readFile(path("Story")), "saved by the first");
    EXPECT_EQ(leftoversIn(package), QStringList());
}

// A picture whose copy cannot be made fails the whole save, which changes nothing; a picture
// imported again after its asset was removed starts from nothing, not from the removed files.
TEST_F(UnfinishedSaveTest, PicturesJoinTheSaveWholeOrFailIt) {
    makeOldProject(package);
    writeImage(path("Assets/Images/300/iPhoneImage.png"), Qt::yellow);
    const auto before = treeOf(package);
    auto document = open(package);
    auto images = document->assetManager()->imagesManager();
    images->removeImage("300");
    ASSERT_EQ(images->addImage(QUrl::fromLocalFile(picture("green.png", Qt::green)), "tree", "300", 0), "300");
    EXPECT_TRUE(images->imageURL("300", 2).isEmpty()) << "the removed asset's phone picture stays gone";

    QVEPackageTransaction::setWriteFailureForTesting(
        [](const QString& where) { return where.contains("/Assets/Images/300/") ? ENOSPC : 0; });
    const foundation::Error error = document->writeSafelyToURL(QUrl::fromLocalFile(package));
    QVEPackageTransaction::setWriteFailureForTesting({});
    ASSERT_TRUE(error);
    EXPECT_TRUE(error.message().contains("Assets/Images/300")) << error.message().toStdString();
    EXPECT_EQ(treeOf(package), before);
    EXPECT_TRUE(document->isDocumentEdited());

    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(QImage(path("Assets/Images/300/iPadNonRetinaImage.png")).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(QFileInfo::exists(path("Assets/Images/300/iPhoneImage.png")));
}

// A copy into a transaction never goes through a link, also one that leads to a folder,
// and leaves nothing beside the place.
TEST_F(UnfinishedSaveTest, ACopyOfALinkIsRefused) {
    writeFile(dir.filePath("outside/secret.png"), "secret");
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("folder-link")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside/secret.png"), dir.filePath("file-link")));
    for (const char* link : {"folder-link", "file-link"}) {
        SCOPED_TRACE(link);
        QVEPackageTransaction transaction(package);
        const foundation::Error error = transaction.addCopy(dir.filePath(link), path("Assets/App Icons"));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error.message().contains(link)) << error.message().toStdString();
        EXPECT_TRUE(transaction.isEmpty());
        EXPECT_EQ(treeOf(package), (QMap<QString, QByteArray>{}));
    }
}

} // namespace
