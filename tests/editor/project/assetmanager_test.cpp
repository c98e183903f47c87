/*
 * Runs a desktop asset manager against real package folders in a test directory and judges it both
 * by its answers and by what is then on disk. The fixture starts each test with an unbound
 * manager; a test writes archives, configs and pictures with the support helpers and binds the
 * manager to the package, and files that the binding itself must find have to be there first.
 * Edits and imports then reach the package through a save, either writeToURL or the steps of
 * staging, committing and finishing done by hand. Several tests put links, damaged archives or odd
 * identifiers in the way and check that files outside the package stay as they were.
 */
#include "project_test_support.h"

#include <platform/foundation/problems.h>
#include <library/model/QFNDocument.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEPackageTransaction.h>

#include <tests/support/problemcapture.h>

using namespace testsupport;

namespace {

// The manager is made in SetUp but bound only when a test calls bind(), because the copy test
// needs it unbound first and other tests must lay out the package before it is read.
class AssetManagerTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        manager = std::make_shared<QVEDesktopAssetManager>();
    }
    // Binding alone is not enough: listings go on after updateWithContentsOfURL returns, so
    // settle() has to run before a test can rely on counts and lookups.
    void bind() {
        manager->updateWithContentsOfURL(QUrl::fromLocalFile(package));
        settle();
    }
    // Lets the listings started by binding merge.
    void settle() {
        // The dialogue request is expected to answer twice, and done turns true on the second
        // answer. The assertion below leaves only this helper when it fails, so the calling test
        // goes on and shows its own failures too.
        bool done = false;
        int calls = 0;
        manager->requestDialogueInfoWithUpdateCompletion([&](const auto&, bool) { done = ++calls == 2; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // The dialogue listing is just one of those started, so the main queue is drained for at
        // least another 100 ms (50 rounds of 2 ms) to let the results of the others be delivered.
        for (int i = 0; i < 50; ++i) {
            foundation::MainQueue::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Held by pointer so that a test can reset it and see what closing the package leaves on disk.
    std::shared_ptr<QVEDesktopAssetManager> manager;
};

// A package as the editor writes it: two scenes, a linked object, an image, a sound of
// each kind, a film, a scene-select thumbnail, an interface image and an app icon.
void writeOriginalPackage(const QString& package) {
    // The identifiers differ by kind, so a lookup that reaches into the wrong store finds nothing.
    // The exception is 100, which also names the scene-select thumbnail, since those are stored
    // under the identifier of their scene.
    writeModel(package + "/Scenes", scene("100", "Forest"));
    writeModel(package + "/Scenes", scene("101", "River"));
    writeFile(package + "/Scenes/100/Thumbnail.jpg", QByteArray());
    // The 4 by 3 size is what the opening test looks for when it asks for this thumbnail.
    writeImage(package + "/Scenes/100/Thumbnail.jpg", Qt::gray, {4, 3}, "JPG");
    writeModel(package + "/Assets/Linked Objects", layer("200", "Owl"));
    writeConfig(package + "/Assets/Images/300", "{\n    \"name\": \"tree\"\n}\n");
    writeImage(package + "/Assets/Images/300/iPadNonRetinaImage.png");
    // Image 300 has pictures for device index 0 (the non-retina one) and index 1 (the retina one),
    // and none for other indexes.
    writeImage(package + "/Assets/Images/300/iPadRetinaImage.png", Qt::red, {8, 8});
    writeConfig(package + "/Assets/Videos/400", R"({"name": "Intro.mov"})");
    writeFile(package + "/Assets/Videos/400/Content.mov", "moov");
    writeConfig(package + "/Assets/Music/500", R"({"name": "Theme.wav"})");
    writeFile(package + "/Assets/Music/500/Content.wav", "RIFF");
    writeConfig(package + "/Assets/Sound Effect/600", R"({"name": "Splash.wav"})");
    writeFile(package + "/Assets/Sound Effect/600/Content.wav", "RIFF");
    writeConfig(package + "/Assets/Dialogue/700", R"({"name": "Hello.wav"})");
    writeFile(package + "/Assets/Dialogue/700/Content.wav", "RIFF");
    writeConfig(package + "/Assets/Scene Select Thumbnails/100", R"({"name": "forest"})");
    writeImage(package + "/Assets/Scene Select Thumbnails/100/iPadNonRetinaImage.png");
    writeConfig(package + "/Assets/UI Elements/Back Button", R"({"name": "Back Button"})");
    writeImage(package + "/Assets/UI Elements/Back Button/iPadNonRetinaImage.png");
    writeImage(package + "/Assets/App Icons/76x76.png");
}

} // namespace

TEST_F(AssetManagerTest, APackageInTheEditorsFormOpensWithEveryModelAndAsset) {
    writeOriginalPackage(package);
    bind();
    EXPECT_EQ(manager->sceneForID("100")->name(), QStringLiteral("Forest"));
    EXPECT_EQ(manager->localScenes().size(), 2);
    EXPECT_EQ(manager->linkedObjectForID("200")->name(), QStringLiteral("Owl"));
    EXPECT_EQ(manager->modelForID("100"), nullptr); // only linked objects
    EXPECT_EQ(manager->anyModelForID("100")->name(), QStringLiteral("Forest"));
    EXPECT_EQ(manager->modelURLForID("200").toLocalFile(), path("Assets/Linked Objects/200/Contents.aro"));
    EXPECT_EQ(manager->thumbnailForModelID("100").size(), QSize(4, 3));
    EXPECT_EQ(manager->numberOfImages(), 1);
    EXPECT_TRUE(manager->imageExistsForName("tree", 1));
    EXPECT_EQ(manager->videoURLForID("400").toLocalFile(), path("Assets/Videos/400/Content.mov"));
    EXPECT_EQ(manager->audioURLForID("500").toLocalFile(), path("Assets/Music/500/Content.wav"));
    EXPECT_EQ(manager->audioURLForID("700").toLocalFile(), path("Assets/Dialogue/700/Content.wav"));
    EXPECT_EQ(manager->soundEffectInfoForID("600")->name(), QStringLiteral("Splash.wav"));
    EXPECT_EQ(manager->numberOfMusicFiles(), 1);
    EXPECT_FALSE(manager->sceneSelectImageForSceneID("100").isNull());
    EXPECT_FALSE(manager->imageURLForID("Back Button", 0, 1.0).isEmpty()); // interface images stand in
}

TEST_F(AssetManagerTest, SavingAfterOneEditWritesOneArchive) {
    writeOriginalPackage(package);
    bind();
    const auto river = manager->sceneForID("101");
    // The edit is made on the object the manager handed out, and didChangeModel then reports it.
    // Of two scenes and one linked object only 101 is reported, so the save must count exactly one
    // archive written.
    river->setName("Stream");
    manager->didChangeModel(river);
    EXPECT_TRUE(manager->isModelModifiedForID("101"));
    const auto result = manager->writeToURL(QUrl::fromLocalFile(package));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.written, 1);
    // A successful save clears the modified mark; if it stayed, the next save would take the scene
    // for changed again.
    EXPECT_FALSE(manager->isModelModifiedForID("101"));
    manager->didChangeModel(std::make_shared<QFNModel>()); // neither kind: nothing
}

TEST_F(AssetManagerTest, CopyToANewPackage) {
    // Unbound: yes, and nothing written.
    const QString other = dir.filePath("Copy.pmp");
    EXPECT_TRUE(manager->copyToURL(QUrl::fromLocalFile(other)));
    EXPECT_FALSE(QFileInfo::exists(other));

    writeOriginalPackage(package);
    // This has to happen before binding, so that the manager meets a package that never had a
    // video folder.
    QDir(path("Assets/Videos")).removeRecursively(); // nothing of that kind: skipped
    bind();
    // The destination already holds a scene the source lacks. If the copy merged folders instead
    // of replacing them, 999 would survive among the copied scenes.
    writeFile(other + "/Scenes/999/Contents.aro", "written before the copy");
    foundation::Error error;
    ASSERT_TRUE(manager->copyToURL(QUrl::fromLocalFile(other), &error)) << error.toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(other + "/Scenes/999")); // the folder there was replaced
    EXPECT_TRUE(QFileInfo::exists(other + "/Scenes/100/Contents.aro"));
    EXPECT_TRUE(QFileInfo::exists(other + "/Assets/Linked Objects/200/Contents.aro"));
    EXPECT_TRUE(QFileInfo::exists(other + "/Assets/App Icons/76x76.png"));
    EXPECT_TRUE(QFileInfo::exists(other + "/Assets/UI Elements/Back Button/Config.json"));
    EXPECT_FALSE(QFileInfo::exists(other + "/Assets/Videos"));

    // The first failure stops it with its error: a file where the destination's "Assets" should be.
    const QString blocked = dir.filePath("Blocked.pmp");
    writeFile(blocked + "/Assets", "in the way");
    EXPECT_FALSE(manager->copyToURL(QUrl::fromLocalFile(blocked), &error));
    EXPECT_TRUE(error);
    // A failed copy is not rolled back: what was copied before the failure stays at the
    // destination, so a caller that gets false may still find part of a package there.
    EXPECT_TRUE(QFileInfo::exists(blocked + "/Scenes/100/Contents.aro")); // scenes came first
    EXPECT_FALSE(QFileInfo::exists(blocked + "/Assets/Images"));
}

TEST_F(AssetManagerTest, AssetExistenceByLinkingType) {
    writeOriginalPackage(package);
    bind();
    // Each row is an identifier, a linking type and the expected answer. Type 1 finds linked
    // objects, 2 images, 3 sounds of all three kinds and 4 videos. Type 9 still finds image 300,
    // as type 2 does, while type 0 finds nothing. The pair 500 with type 4 shows that a music
    // identifier does not pass for a video.
    const std::tuple<const char*, quint64, bool> cases[] = {
        {"300", 0, false}, {"200", 1, true}, {"300", 1, false}, {"300", 2, true},  {"300", 9, true},  {"500", 3, true},
        {"600", 3, true},  {"700", 3, true}, {"400", 4, true},  {"500", 4, false}, {"999", 2, false},
    };
    for (const auto& [id, type, exists] : cases)
        EXPECT_EQ(manager->assetExistsForName(id, type), exists) << id << " " << type;
}

TEST_F(AssetManagerTest, NameLookupsByLinkingType) {
    writeOriginalPackage(package);
    bind();
    const auto reported = [&](const QString& id, quint64 type) {
        QStringList got;
        manager->requestNameFromID(id, type, [&](const QString& n) { got << (n.isNull() ? "<none>" : n); });
        for (int i = 0; i < 200; ++i) {
            foundation::MainQueue::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    };
    // Types 0 and 4 hand the identifier straight back, once, and type 5 gives no answer at all.
    // Types 1 and 2 answer twice. Type 3 answers three times, and for music 500 the middle answer
    // is null, so a receiver must not take a null for the final word.
    EXPECT_EQ(reported("300", 0), QStringList{"300"});
    EXPECT_EQ(reported("picture.png", 4), QStringList{"picture.png"});
    EXPECT_EQ(reported("300", 5), QStringList{});
    EXPECT_EQ(reported("200", 1), (QStringList{"Owl", "Owl"}));
    EXPECT_EQ(reported("300", 2), (QStringList{"tree", "tree"}));
    EXPECT_EQ(reported("999", 2), (QStringList{"<none>", "<none>"}));
    EXPECT_EQ(reported("500", 3), (QStringList{"Theme.wav", "<none>", "Theme.wav"}));
    // No queue is drained here: a null identifier must be answered once, before requestNameFromID
    // returns.
    QStringList none;
    manager->requestNameFromID(QString(), 2, [&](const QString& n) { none << (n.isNull() ? "<none>" : n); });
    EXPECT_EQ(none, QStringList{"<none>"});
}

TEST_F(AssetManagerTest, ASceneSelectPictureNamedForTheRetinaIpadIsFound) {
    bind();
    // The "@2x" in the file name decides which device picture this becomes: it is stored as
    // iPadRetinaImage.png and found at index 1.
    writeImage(dir.filePath("thumb@2x.png"), Qt::green, {6, 6});
    manager->addSceneSelectImageFromURL(QUrl::fromLocalFile(dir.filePath("thumb@2x.png")), "100");
    EXPECT_EQ(QFileInfo(manager->sceneSelectThumbnailManager()->imageURL("100", 1).toLocalFile()).fileName(),
              QStringLiteral("iPadRetinaImage.png"));
    // No non-retina picture was added, so getting 6 by 6 back shows that the lookup by scene also
    // accepts the retina one.
    EXPECT_EQ(manager->sceneSelectImageForSceneID("100").size(), QSize(6, 6));
    manager->removeSceneSelectImageForSceneID("100");
    EXPECT_TRUE(manager->sceneSelectImageForSceneID("100").isNull());
    manager->removeSceneSelectImageForSceneID("101"); // none there: nothing happens
}

TEST_F(AssetManagerTest, IdentifiersThatAreNoPlainNumberNeverBecomePaths) {
    writeOriginalPackage(package);
    // Things a hostile package or caller might name, each with something to lose outside.
    const QString outside = dir.filePath("outside");
    // The last argument names the folder, so this archive lies in outside/x.
    writeModel(outside, scene("1", "outside"), "x");
    // Seen from the Scenes folder, "../x" is this very place: a lookup that joined the identifier
    // to the path unchecked would open this archive.
    writeFile(path("x/Contents.aro"), archive(scene("2", "beside the stores")));
    // Here the folder name, 150, is a plain number and the identifier stored in the archive is
    // not, so checking folder names alone would let the scene in.
    writeModel(path("Scenes"), scene("../x", "climbs out"), "150");
    writeFile(path("Scenes/160/Contents.aro"), "damaged");
    // Must exist before bind(), because the refused and the damaged scene are reported while the
    // package is being read.
    testsupport::ProblemCapture problems;
    bind();
    for (const QString& id :
         {QStringLiteral("../x"), QStringLiteral("a/b"), QString(""), QStringLiteral(".."), QStringLiteral("1\n2")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(manager->sceneForID(id), nullptr);
        EXPECT_EQ(manager->linkedObjectForID(id), nullptr);
        EXPECT_FALSE(manager->assetExistsForName(id, 2));
        // These calls are judged after the loop by the files that must still exist. Joined to a
        // store's path, ".." would name the folder that holds the store, and a removal there would
        // take the other stores along.
        manager->removeSceneSelectImageForSceneID(id);
        manager->removeVideoForID(id);
        manager->removeMusicForID(id);
        manager->scenesManager()->writeThumbnail(QImage(2, 2, QImage::Format_ARGB32), id, true);
    }
    // The scene that calls itself "../x" is refused and named, the damaged one named; the rest opened.
    EXPECT_EQ(manager->localScenes().size(), 2);
    EXPECT_GE(problems.count("../x"), 1);
    EXPECT_EQ(problems.count("Scenes/160/Contents.aro\" cannot be read"), 1);
    // The same identifier now comes in through the interface instead of from disk, so the save
    // path has to hold as well as the loading path.
    auto hostile = scene("../x");
    manager->addScene(hostile);
    manager->didChangeModel(hostile);
    // The save may report either outcome here; what counts is that nothing named x appears beside
    // the package.
    EXPECT_FALSE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded() && QFileInfo::exists(dir.filePath("x")));
    EXPECT_TRUE(QFileInfo::exists(outside + "/x/Contents.aro"));
    EXPECT_TRUE(QFileInfo::exists(path("x/Contents.aro")));
    EXPECT_TRUE(QFileInfo::exists(path("Assets/Scene Select Thumbnails/100")));
    EXPECT_TRUE(QFileInfo::exists(path("Assets/Videos/400")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
}

TEST_F(AssetManagerTest, AStoreFolderLinkedOutsideThePackageIsLeftAlone) {
    const QString outside = dir.filePath("elsewhere");
    writeConfig(outside + "/300", R"({"name": "foreign"})");
    writeImage(outside + "/300/iPadNonRetinaImage.png");
    writeModel(outside + "/scenes", scene("100", "foreign scene"));
    // The Assets folder has to exist before a link can be made inside it.
    QDir().mkpath(path("Assets"));
    ASSERT_TRUE(QFile::link(outside, path("Assets/Images")));
    ASSERT_TRUE(QFile::link(outside + "/scenes", path("Scenes")));
    testsupport::ProblemCapture problems;
    bind();
    // The linked folder holds a well-formed image 300, so a count of zero means the link itself
    // was turned down, not its contents.
    EXPECT_EQ(manager->numberOfImages(), 0);
    EXPECT_TRUE(manager->urlForImageID("300", 0, true).isEmpty());
    EXPECT_EQ(manager->sceneForID("100"), nullptr);
    EXPECT_TRUE(manager->sceneIDs().isEmpty());
    writeImage(dir.filePath("leaf.png"));
    // An empty identifier is how a refused import is told to the caller.
    EXPECT_TRUE(manager->addImageAtURL(QUrl::fromLocalFile(dir.filePath("leaf.png"))).isEmpty());
    manager->imagesManager()->removeImage("300");
    auto scene100 = scene("100", "ours");
    manager->addScene(scene100);
    manager->didChangeModel(scene100);
    // A save of models fails when the Scenes folder is a link, unlike the app icons folder, where
    // a save replaces the link.
    EXPECT_FALSE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded());
    EXPECT_TRUE(QFileInfo::exists(outside + "/300/iPadNonRetinaImage.png"));
    // The two entries are 300 and scenes. A third would mean that the import of leaf.png had been
    // written through the link.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(QFNDocument::readModelFromFile(outside + "/scenes/100/Contents.aro")->name(),
              QStringLiteral("foreign scene"));
    EXPECT_GE(problems.count("outside the project"), 1);
}

TEST_F(AssetManagerTest, AnImportWhoseIdentifierIsTakenComesInUnderANewOne) {
    writeModel(path("Scenes"), scene("100", "Forest"));
    bind();
    auto imported = scene("100", "Forest again");
    // The caller must go on with the returned model, not the one passed in, since its identifier
    // may differ. Here 100 is taken by a scene in the package, so the import gets another and the
    // existing scene keeps both its name and its archive.
    const QFNModelRef added = manager->importModel(imported);
    ASSERT_TRUE(added);
    EXPECT_NE(added->documentID(), QStringLiteral("100"));
    EXPECT_EQ(added->name(), QStringLiteral("Forest again"));
    EXPECT_EQ(manager->sceneForID("100")->name(), QStringLiteral("Forest"));
    manager->didChangeModel(added);
    ASSERT_TRUE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded());
    EXPECT_EQ(QFNDocument::readModelFromFile(path("Scenes/100/Contents.aro"))->name(), QStringLiteral("Forest"));
    EXPECT_TRUE(QFileInfo::exists(path("Scenes/" + added->documentID() + "/Contents.aro")));
    // A free identifier is kept.
    auto fresh = layer("900");
    // With no clash there is nothing to renumber, and the very object passed in comes back.
    EXPECT_EQ(manager->importModel(fresh), fresh);
}

TEST_F(AssetManagerTest, AnExtensionInCapitalsIsKeptAndFoundAgain) {
    bind();
    const QString source = dir.filePath("Rain.WAV");
    writeFile(source, "RIFF....WAVE");
    const QString id = manager->addSoundEffectFromURL(QUrl::fromLocalFile(source));
    ASSERT_FALSE(id.isEmpty());
    // The stored name keeps the capitals of the source's extension, giving Content.WAV. Where file
    // names are case-sensitive, a lookup that tried only Content.wav would miss it.
    const QUrl found = manager->soundEffectURLForID(id);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(QFileInfo(found.toLocalFile()).fileName(), QStringLiteral("Content.WAV"));
    EXPECT_EQ(manager->audioURLForID(id), found);
}

TEST_F(AssetManagerTest, InterfaceElementsFallBackToTheEditorsPicturesOnlyByURL) {
    bind();
    const QString editorImages = dir.filePath("editor");
    // The suffix of an editor picture says which device index it serves: "@2x~iphone" is found at
    // index 2, and "~ipad" belongs to the iPad.
    writeImage(editorImages + "/Next Button@2x~iphone.png", Qt::green);
    writeImage(editorImages + "/Loading Image~ipad.png", Qt::green);
    // Written after binding, and still found below without binding again.
    writeImage(path("Assets/UI Elements/Back Button/iPadNonRetinaImage.png"), Qt::red);
    manager->setEditorImagesFolder(editorImages);

    EXPECT_EQ(QFileInfo(manager->getUIElementURLForAssetID("Next Button", 2).toLocalFile()).fileName(),
              QStringLiteral("Next Button@2x~iphone.png"));
    // There is an editor picture for index 2 only, and another device's picture is not offered in
    // its place.
    EXPECT_TRUE(manager->getUIElementURLForAssetID("Next Button", 0).isEmpty());
    // The asset source's image URL: the project's picture, else the element's.
    EXPECT_EQ(manager->imageURLForID("Next Button", 1, 2.0), manager->getUIElementURLForAssetID("Next Button", 2));
    EXPECT_EQ(manager->getUIElementForAssetType(QVEDesktopAssetManagerUIElementTypeBackButton, 0).pixelColor(0, 0),
              QColor(Qt::red));
    EXPECT_TRUE(manager->getUIElementForAssetType(QVEDesktopAssetManagerUIElementTypeHomeButton, 0).isNull());
    // The same element and index gave a URL above, but asking for the picture itself looks only at
    // what the project stores, so the result is null.
    EXPECT_TRUE(manager->getUIElementForAssetType(QVEDesktopAssetManagerUIElementTypeNextButton, 2).isNull());
    EXPECT_EQ(manager->numberOfUIElements(), 2); // Back Button stored, Loading Image the editor's

    writeModel(path("Scenes"), scene("100", "Forest"));
    writeModel(path("Scenes"), scene("101", ""));
    // Of these three, 101 has an empty name and 102 does not exist, so one thumbnail entry
    // remains. With the three interface elements that makes the four names awaited below.
    manager->setSceneSelectIDs({"100", "101", "102"});
    // Scans run in the background; the names can be relied on only once none is pending.
    ASSERT_TRUE(waitUntil([] { return QVEPendingScans() == 0; }));
    // Held by the completion: a later answer may come after this test's end.
    auto names = std::make_shared<QStringList>();
    manager->requestUIElementsInfoWithUpdateCompletion([names](const QList<QFNElementMetaDataRef>& infos, bool) {
        // The completion can run more than once with a full list each time, so the earlier answer
        // is dropped instead of added to.
        names->clear();
        for (const auto& info : infos) *names << info->displayName();
    });
    // A scene without a name, or gone, is left out.
    ASSERT_TRUE(waitUntil([&] { return names->size() == 4; }));
    EXPECT_EQ(*names, (QStringList{"Forest Thumbnail", "Back Button", "Next Button", "Loading Image"}));
}

TEST_F(AssetManagerTest, AppIconsCopyWholeAndNeverGoThroughALink) {
    bind();
    foundation::Error error;
    // A package without app icons is no error: the copy succeeds and does not even create the
    // destination folder.
    EXPECT_TRUE(manager->copyAppIconsToURL(QUrl::fromLocalFile(dir.filePath("none")), &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none")));
    writeImage(path("Assets/App Icons/76x76.png"));
    // An icon already at the destination must go, or the copy would mix two sets.
    writeFile(dir.filePath("copy/old.png"), "old");
    ASSERT_TRUE(manager->copyAppIconsToURL(QUrl::fromLocalFile(dir.filePath("copy")), &error))
        << error.message().toStdString();
    EXPECT_EQ(QDir(dir.filePath("copy")).entryList(QDir::Files), QStringList{"76x76.png"});

    const QString outside = dir.filePath("outside");
    writeFile(outside + "/mine.png", "mine");
    // The real folder has to go first, as a link cannot be made under a name that is in use.
    QDir(path("Assets/App Icons")).removeRecursively();
    ASSERT_TRUE(QFile::link(outside, path("Assets/App Icons")));
    testsupport::ProblemCapture problems;
    // A linked folder is never read; icon changes wait beside the package and a save puts
    // a folder of the project's own in the link's place.
    EXPECT_TRUE(manager->appIconsFolder().isEmpty());
    EXPECT_GE(problems.count("link"), 1);
    const QString staged = manager->appIconsWriteFolder();
    ASSERT_FALSE(staged.isEmpty());
    EXPECT_FALSE(QVEPathIsInside(package, staged));
    // The staging folder starts out empty: the linked folder's mine.png is not carried over into
    // it.
    EXPECT_TRUE(QDir(staged).isEmpty());
    writeImage(staged + "/120x120.png");
    EXPECT_TRUE(manager->hasUnsavedImports());
    QVEPackageTransaction transaction;
    // Unlike writeToURL, stageAssets and commit return an error, so false means success. The order
    // matters: stage into the transaction, commit it, then call finishAssets, after which no
    // import counts as unsaved.
    ASSERT_FALSE(manager->stageAssets(QUrl::fromLocalFile(package), transaction));
    ASSERT_FALSE(transaction.commit());
    manager->finishAssets();
    EXPECT_FALSE(manager->hasUnsavedImports());
    EXPECT_FALSE(QFileInfo(path("Assets/App Icons")).isSymLink());
    EXPECT_EQ(QDir(path("Assets/App Icons")).entryList(QDir::Files), QStringList{"120x120.png"});
    // Replacing the link removes the link alone; the folder it pointed at keeps its file.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"mine.png"});
    EXPECT_EQ(manager->appIconsFolder(), path("Assets/App Icons"));
}

// Scenes' thumbnails are JPEG and linked objects' PNG, whatever the picture was.
TEST_F(AssetManagerTest, SceneThumbnailsAreWrittenAsJpegAndLinkedObjectsAsPng) {
    writeModel(path("Scenes"), scene("100"));
    writeModel(path("Assets/Linked Objects"), layer("200"));
    bind();
    ASSERT_TRUE(waitUntil([&] { return manager->sceneForID("100") && manager->linkedObjectForID("200"); }));
    QImage picture(8, 6, QImage::Format_ARGB32);
    // Half transparent on purpose: PNG can keep the alpha, while JPEG has none, so the scene's
    // thumbnail has to be converted and not just renamed.
    picture.fill(QColor(0, 255, 0, 128));
    manager->updateThumbnail(picture, "100");
    manager->updateThumbnail(picture, "200");
    // Neither model was reported as changed, so a new thumbnail is by itself enough to be written
    // by a save.
    ASSERT_TRUE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded());
    // The first bytes are compared because an extension alone would not prove the format.
    EXPECT_TRUE(readFile(path("Scenes/100/Thumbnail.jpg")).startsWith("\xFF\xD8\xFF"));
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/100/Thumbnail.png")));
    EXPECT_TRUE(readFile(path("Assets/Linked Objects/200/Thumbnail.png")).startsWith("\x89PNG\r\n\x1A\n"));
    EXPECT_EQ(manager->thumbnailForModelID("100").size(), QSize(8, 6));
}

// A thumbnail is shown at once but reaches the package with its scene's save: closing
// without saving leaves the package as it was, and a failed save writes none of it.
TEST_F(AssetManagerTest, AThumbnailReachesThePackageOnlyWithItsSave) {
    writeModel(path("Scenes"), scene("100"));
    bind();
    ASSERT_TRUE(waitUntil([&] { return manager->sceneForID("100") != nullptr; }));
    // Two cases side by side: 100 already has a folder in the package, while 101 exists only in
    // memory and must get no folder merely because it has a thumbnail.
    auto imported = scene("101", "Imported");
    manager->addScene(imported);
    manager->didChangeModel(imported);
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    manager->updateThumbnail(picture, "100");
    manager->updateThumbnail(picture, "101");
    EXPECT_EQ(manager->thumbnailForModelID("101").size(), QSize(8, 6));
    EXPECT_EQ(manager->thumbnailForModelID("100").size(), QSize(8, 6));
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/101")));
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/100/Thumbnail.jpg")));

    // A save that fails writes neither the archive nor the thumbnail, which still waits.
    QVEPackageTransaction::setWriteFailureForTesting(
        [](const QString& where) { return where.contains("Contents.aro") ? ENOSPC : 0; });
    // The hook answers per path: ENOSPC for an archive, 0 to let a write go on. Only 101 has a
    // changed archive, yet the thumbnail of 100 must not appear either, since the whole save
    // stands or falls together.
    EXPECT_FALSE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded());
    // The hook is set on the class, not on one transaction, so if it were left in place later
    // saves would fail as well.
    QVEPackageTransaction::setWriteFailureForTesting({});
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/101")));
    EXPECT_FALSE(QFileInfo::exists(path("Scenes/100/Thumbnail.jpg")));
    EXPECT_EQ(manager->thumbnailForModelID("101").size(), QSize(8, 6));

    // updateThumbnail is not called again: the pictures kept from the failed save are the ones
    // written now.
    ASSERT_TRUE(manager->writeToURL(QUrl::fromLocalFile(package)).succeeded());
    EXPECT_EQ(QImage(path("Scenes/101/Thumbnail.jpg")).size(), QSize(8, 6));
    EXPECT_EQ(QImage(path("Scenes/100/Thumbnail.jpg")).size(), QSize(8, 6));
    EXPECT_EQ(manager->thumbnailURLForModelID("101").toLocalFile(), path("Scenes/101/Thumbnail.jpg"));

    // Closed without saving: the package keeps its thumbnail, and nothing is left beside it.
    QImage other(4, 4, QImage::Format_ARGB32);
    other.fill(Qt::red);
    manager->updateThumbnail(other, "101");
    manager.reset();
    EXPECT_EQ(QImage(path("Scenes/101/Thumbnail.jpg")).size(), QSize(8, 6));
    // Hidden entries are listed too, so a leftover whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(".unsaved"),
              QStringList());
}

// A device picture or a thumbnail that is a link is never read: it counts as missing and
// is reported, and what is written next takes the link's place, never what it points at.
TEST_F(AssetManagerTest, PicturesAndThumbnailsThatAreLinksAreNeverReadThrough) {
    const QString outside = dir.filePath("outside.png");
    writeImage(outside, Qt::blue);
    writeModel(path("Scenes"), scene("100"));
    writeConfig(path("Assets/Images/300"), R"({"name": "tree"})");
    writeImage(path("Assets/Images/300/iPadRetinaImage.png"), Qt::red, {8, 8});
    ASSERT_TRUE(QFile::link(outside, path("Assets/Images/300/iPadNonRetinaImage.png")));
    ASSERT_TRUE(QFile::link(outside, path("Scenes/100/Thumbnail.jpg")));
    testsupport::ProblemCapture problems;
    bind();
    ASSERT_TRUE(waitUntil([&] { return manager->sceneForID("100") != nullptr; }));
    EXPECT_TRUE(manager->urlForImageID("300", 0, false).isEmpty());
    EXPECT_TRUE(manager->getImageForAssetID("300", 0).isNull());
    // Existence is asked per device: "tree" is missing at index 0, where the picture is a link,
    // although the image has a plain retina file.
    EXPECT_FALSE(manager->imageExistsForName("tree", 0));
    EXPECT_FALSE(manager->urlForImageID("300", 1, false).isEmpty()) << "the plain file beside it is read";
    EXPECT_FALSE(manager->thumbnailExistsForModelID("100"));
    EXPECT_TRUE(manager->thumbnailForModelID("100").isNull());
    EXPECT_GE(problems.count("iPadNonRetinaImage.png\" is a link"), 1);
    EXPECT_GE(problems.count("Thumbnail.jpg\" is a link"), 1);

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    manager->updateThumbnail(picture, "100");
    // The file's base name matches the stored name "tree", so the import returns the existing
    // identifier 300 and fills its non-retina picture instead of making a second image.
    writeImage(dir.filePath("sources/tree.png"), Qt::green);
    EXPECT_EQ(manager->addImageAtURL(QUrl::fromLocalFile(dir.filePath("sources/tree.png"))), QStringLiteral("300"));
    // Models and assets go into one transaction and are committed together. The two finish calls
    // come after the commit, once the new files are in place.
    QVEPackageTransaction transaction;
    ASSERT_TRUE(manager->stageModels(QUrl::fromLocalFile(package), nullptr, transaction).succeeded());
    ASSERT_FALSE(manager->stageAssets(QUrl::fromLocalFile(package), transaction));
    ASSERT_FALSE(transaction.commit());
    manager->finishModels();
    manager->finishAssets();
    EXPECT_FALSE(QFileInfo(path("Scenes/100/Thumbnail.jpg")).isSymLink());
    EXPECT_EQ(QImage(path("Scenes/100/Thumbnail.jpg")).size(), QSize(4, 4));
    EXPECT_FALSE(QFileInfo(path("Assets/Images/300/iPadNonRetinaImage.png")).isSymLink());
    EXPECT_EQ(manager->getImageForAssetID("300", 0).pixelColor(0, 0), QColor(Qt::green));
    // Still blue: had the save written through either link, this file would now be green.
    EXPECT_EQ(QImage(outside).pixelColor(0, 0), QColor(Qt::blue));
}
