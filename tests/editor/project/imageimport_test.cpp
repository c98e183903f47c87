/*
 * Checks the import that searches a folder for a picture name and puts the device variants it
 * finds into the project's image store. Each test writes one-coloured pictures to a source folder,
 * queues the answers for the alerts it expects, and then imports through the document. The colours
 * later tell which file ended up in which asset. Several tests build on one another's state within
 * their body, so the source folder is emptied between imports to keep old pictures from being
 * found again. A separate test covers the cache that decoded pictures are read through.
 */
#include "project_test_support.h"

#include <editor/project/QVEOSXConstants.h>
#include <editor/project/QVEProjectDocument.h>

using namespace testsupport;

namespace {

// Works on a whole project document instead of a bare store, because the search, the alerts and
// the batch state belong to the document.
class ImageImportTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        source = dir.filePath("import");
        document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(package));
        // Opening the project starts scans that finish later. Waiting for them keeps a late scan
        // result from changing the store in the middle of a test.
        waitUntil([] { return QVEPendingScans() == 0; });
    }
    // Searches the entire source folder, so anything left there from an earlier import takes part
    // again. The result is the asset's ID, or empty when nothing matched.
    QString import(const QString& name, const QString& extension = "png") {
        return document->searchAndImportWithImageName(name, extension, QUrl::fromLocalFile(source));
    }
    // The relative path may contain folders, which lets a test place two files of the same name
    // side by side.
    void picture(const QString& relative, QColor color = Qt::red) { writeImage(source + "/" + relative, color); }
    // The asset's pictures where the store finds them (beside the package until saved).
    QStringList filesOf(const QString& id) {
        // Asks the store for each device from 0 to 3 instead of listing a folder, so it works
        // wherever the store keeps the pictures and also proves that they can be looked up.
        QStringList names;
        for (int device = 0; device < 4; ++device) {
            const QUrl url = images()->imageURL(id, device);
            if (!url.isEmpty()) names << QFileInfo(url.toLocalFile()).fileName();
        }
        names.sort();
        return names;
    }
    const QVEImageAssetFileManagerRef& images() { return document->assetManager()->imagesManager(); }
    // One pixel is enough because the test pictures have a single colour, and PNG keeps it
    // exactly.
    QColor colorOf(const QString& id, int device) {
        return QImage(images()->imageURL(id, device).toLocalFile()).pixelColor(0, 0);
    }

    QString source;
    std::shared_ptr<QVEProjectDocument> document;
};

} // namespace

TEST(ImportConstants, TheClashAlertNamesTheFile) {
    EXPECT_EQ(QVEOSXConstants::replaceImagesMessageTextForFilename("sky.png"),
              "The asset \"sky.png\" already exists. Do you want to replace it or keep both?");
}

// Edits ask for the same pictures again and again: a file is decoded once, and again
// only when it changes (a replaced picture of the same size and inode included).
TEST(PictureReads, AFileIsDecodedOnceUntilItChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    const QUrl url = QUrl::fromLocalFile(path);
    writeImage(path, Qt::red);
    // The counter is shared by all reads in the process, so the test compares with the value found
    // here and not with zero.
    const int before = QVEImageAssetFileManager::decodedImageCount();
    EXPECT_EQ(QVEImageAssetFileManager::readImage(url).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QVEImageAssetFileManager::readImage(url).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QVEImageAssetFileManager::decodedImageCount(), before + 1);

    // Size and path stay equal across the rewrite, which leaves the modification date as the sign
    // of change. The assertion below guards this premise, since red and blue could compress to
    // different lengths.
    const qint64 size = QFileInfo(path).size();
    writeImage(path, Qt::blue); // rewritten in place: same file, same length
    ASSERT_EQ(QFileInfo(path).size(), size);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The rewrite can fall into the same clock tick as the first write. Moving the date five
        // seconds ahead makes sure it differs from the one seen before.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(QVEImageAssetFileManager::readImage(url).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(QVEImageAssetFileManager::decodedImageCount(), before + 2);

    // A picture that was decoded before must not be answered once its file is gone. A folder in
    // place of a file gives no picture either.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(QVEImageAssetFileManager::readImage(url).isNull());
    EXPECT_TRUE(QVEImageAssetFileManager::readImage(QUrl::fromLocalFile(dir.path())).isNull());
}

TEST_F(ImageImportTest, TheDeviceVariantsOfOneNameBecomeOneAsset) {
    // The first three match, one of them in a subfolder. The others differ in the case of the
    // name, the case of the extension or one more letter, or are hidden as a folder or as a file.
    // Had a hidden one been taken, a TV picture would appear in the result.
    for (const char* name : {"tree.png", "sub/tree@2x.png", "tree~iphone.png", "Tree.png", "tree.PNG", "trees.png",
                             ".hidden/tree~tv.png", ".tree~tv.png"})
        picture(name);
    const QString id = import("tree");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(filesOf(id), (QStringList{"iPadNonRetinaImage.png", "iPadRetinaImage.png", "iPhoneImage.png"}));
    EXPECT_EQ(images()->numberOfAssets(), 1);
    // Three files went into one asset without a question, because a clash needs the same device
    // and not merely the same name.
    EXPECT_TRUE(dialogs->shown().isEmpty());
}

TEST_F(ImageImportTest, SpacesMatchDashesAndNothingElseMatches) {
    picture("big tree.png");
    // A space in the asked name stands for a dash in the file name. So "big tree" does not find
    // big tree.png, but finds big-tree.png written below.
    EXPECT_TRUE(import("big tree").isEmpty());
    picture("big-tree.png");
    EXPECT_FALSE(import("big tree").isEmpty());
    // The extension takes part in the match, and a source folder that does not exist counts as one
    // without matches.
    EXPECT_TRUE(import("tree", "jpg").isEmpty());
    EXPECT_TRUE(
        document->searchAndImportWithImageName("tree", "png", QUrl::fromLocalFile(dir.filePath("nowhere"))).isEmpty());
}

TEST_F(ImageImportTest, AClashAsksAndReplaceOverwrites) {
    picture("tree.png", Qt::red);
    const QString first = import("tree");
    picture("tree.png", Qt::blue);
    // Answers are queued before the import, because the alert takes its answer while the import is
    // running.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    EXPECT_EQ(import("tree"), first);
    ASSERT_EQ(dialogs->alerts().size(), 1);
    const foundation::Alert alert = dialogs->alerts().first();
    // The alert gets the asset's name, without the extension of the file that caused the clash.
    EXPECT_EQ(alert.messageText, QVEOSXConstants::replaceImagesMessageTextForFilename("tree"));
    EXPECT_EQ(alert.buttons, (QStringList{"Replace", "Keep Both"}));
    EXPECT_TRUE(alert.showsSuppressionButton);
    EXPECT_EQ(alert.suppressionButtonTitle, "Apply to all");
    EXPECT_EQ(colorOf(first, 0), QColor(Qt::blue));
}

TEST_F(ImageImportTest, KeepBothNeverOverwrites) {
    // "tree" and "tree copy" both hold the device: the third name is free.
    picture("a/tree.png", Qt::red);
    import("tree");
    // Emptied so that the next import finds the new picture alone. With a/tree.png still there,
    // two files would clash and one queued answer would not match them.
    QDir(source).removeRecursively();
    picture("b/tree.png", Qt::green);
    // The second button is Keep Both, as the list of buttons in the test above shows.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    const QString copy = import("tree");
    QDir(source).removeRecursively();
    picture("c/tree.png", Qt::blue);
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    const QString copyCopy = import("tree");
    EXPECT_EQ(images()->assetIDForName("tree copy"), copy);
    EXPECT_EQ(images()->assetIDForName("tree copy copy"), copyCopy);
    // The original and the first copy must keep their colours, red and green, after the third
    // picture came in.
    EXPECT_EQ(colorOf(images()->assetIDForName("tree"), 0), QColor(Qt::red));
    EXPECT_EQ(colorOf(copy, 0), QColor(Qt::green));

    // An asset without a non-Retina picture still keeps its Retina one.
    QDir(source).removeRecursively();
    // This asset has a picture for device 1 and none for device 0. A check for a clash that looked
    // at device 0 alone would find it free and overwrite the Retina picture.
    picture("leaf@2x.png", Qt::red);
    const QString leaf = import("leaf");
    picture("leaf@2x.png", Qt::blue);
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    EXPECT_NE(import("leaf"), leaf);
    EXPECT_EQ(colorOf(leaf, 1), QColor(Qt::red));
}

TEST_F(ImageImportTest, KeepBothMakesANewAssetForEveryDeviceFileWhateverTheFolderOrder) {
    // An iPad and an iPhone picture of "tree" are there; the folder brings both again, in the
    // file system's order. Answers: Keep Both for all, then Replace once and Keep Both once.
    struct Case {
        std::vector<int> answers;
        bool applyToAll;
    };
    for (const Case& c : {Case{{foundation::AlertSecondButtonReturn}, true},
                          Case{{foundation::AlertFirstButtonReturn, foundation::AlertSecondButtonReturn}, false}}) {
        SCOPED_TRACE(c.answers.size());
        // Each case needs a project without assets, so the package is deleted and the fixture set
        // up again by hand, which also makes a new document.
        QDir(package).removeRecursively();
        QDir(source).removeRecursively();
        SetUp();
        picture("tree.png", Qt::red);
        picture("tree~iphone.png", Qt::red);
        const QString tree = import("tree");
        QDir(source).removeRecursively();
        picture("tree~iphone.png", Qt::blue);
        picture("tree.png", Qt::blue);
        // With "apply to all" one answer serves both clashing files. Without it each clash takes
        // the next answer, so there must be two.
        for (int answer : c.answers) dialogs->answerAlert(answer, c.applyToAll);
        import("tree");
        const QString copy = images()->assetIDForName("tree copy");
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_NE(copy, tree);
        int replaced = 0, kept = 0;
        for (int device : {0, 2}) {
            // The old pictures are red and the new ones blue, so blue marks the place a new file
            // went to. If it is in both assets or in neither, the comparison below fails.
            const bool treeBlue = colorOf(tree, device) == QColor(Qt::blue);
            const bool copyBlue = colorOf(copy, device) == QColor(Qt::blue);
            // Every new file went to exactly one place: replaced in "tree", or kept in the copy.
            EXPECT_NE(treeBlue, copyBlue) << device;
            replaced += treeBlue;
            kept += copyBlue;
        }
        // Keep Both for all sends both files to the copy: 0 replaced, 2 kept. One Replace and one
        // Keep Both give 1 and 1, whichever file came first.
        EXPECT_EQ(replaced, c.applyToAll ? 0 : 1);
        EXPECT_EQ(kept, c.applyToAll ? 2 : 1);
        document->endImportGroup();
    }
}

TEST_F(ImageImportTest, ABatchReplacesWhatItImportedAndApplyToAllAnswersLaterClashes) {
    picture("tree.png");
    // Same name and same device as the file above, so the two clash with each other within a
    // single import.
    picture("x/tree.png", Qt::blue);
    document->beginImportGroup();
    import("tree");
    EXPECT_TRUE(dialogs->shown().isEmpty());
    // Names imported during a batch are recorded, once per file, and may be overwritten without a
    // question. After the batch ends there is no list at all, which is different from an empty
    // one.
    EXPECT_EQ(document->overwritableFilenames(), QStringList({"tree", "tree"}));
    document->endImportGroup();
    EXPECT_FALSE(document->overwritableFilenames());

    // Outside a batch the same folder asks; "Apply to all" answers the rest.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn, true);
    import("tree");
    import("tree");
    // One alert for two imports of a folder with two clashing files: the first answer was kept
    // beyond the import it was given in. Keep Both goes on making new names, hence the second
    // copy.
    EXPECT_EQ(dialogs->alerts().size(), 1);
    EXPECT_FALSE(images()->assetIDForName("tree copy copy").isEmpty());

    // A new batch forgets the decision.
    document->beginImportGroup();
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    import("tree");
    // One alert more than before shows that the batch asked again. The folder's second file adds
    // none, as a name already imported in the batch may be overwritten.
    EXPECT_EQ(dialogs->alerts().size(), 2);
    document->endImportGroup();
}
