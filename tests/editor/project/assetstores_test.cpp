/*
 * Runs the asset stores against real folders and checks their answers against the disk. The
 * fixture binds one audio store and one image store to their folders in the package. Tests either
 * write asset folders by hand, as if another program had done it, or go through the store's own
 * add, import and remove calls. A listing answers twice, so a test that lists goes through a
 * helper that waits for both answers. The later tests open a desktop asset manager on the same
 * package to check how a picture is chosen for a device and what happens when it cannot be
 * decoded.
 */
#include "project_test_support.h"

#include <library/runtime/QFNTexture.h>
#include <editor/project/QVEAudioAssetFileManager.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/project/QVEVideoAssetFileManager.h>

#include <tests/support/problemcapture.h>

using namespace testsupport;

namespace {

// Both stores are bound to folders that need not exist yet. The test for imports before the first
// save depends on that: it asserts that Assets/Images is still absent after an import.
class AssetStoreTest : public PackageTest {
protected:
    // The base goes first because the package that both stores are bound to belongs to it.
    void SetUp() override {
        PackageTest::SetUp();
        audio = std::make_shared<QVEAudioAssetFileManager>();
        audio->setManagingDirectory(url("Assets/Music"), package);
        images = std::make_shared<QVEImageAssetFileManager>();
        images->setManagingDirectory(url("Assets/Images"), package);
    }
    // The two answers of one listing: (record count, updated) each.
    QList<std::pair<int, bool>> list(QVEAssetFileManager& store) {
        // The first answer is given from what the store already knows, the second after the folder
        // was scanned. So at(0) shows the state before the scan and at(1) the state after it, and
        // the vector can be compared as a whole.
        QList<std::pair<int, bool>> calls;
        store.requestAssetInfos([&](const QList<QFNElementMetaDataRef>& infos, bool updated) {
            calls.append({int(infos.size()), updated});
        });
        EXPECT_TRUE(waitUntil([&] { return calls.size() == 2; }));
        return calls;
    }
    // Makes a file to import, in a folder apart from the stores. The default bytes are a
    // placeholder: nothing here decodes audio, the content is just compared byte for byte after
    // the copy.
    QString source(const QString& name, const QByteArray& bytes = "RIFF....WAVE") {
        const QString p = dir.filePath("sources/" + name);
        writeFile(p, bytes);
        return p;
    }
    // Leaves out the config so that the result lists the content files alone. The sort puts the
    // names in the order in which the expected lists are written.
    QStringList filesOf(const QString& assetFolder) {
        QStringList names = QDir(assetFolder).entryList(QDir::Files);
        names.removeAll("Config.json");
        names.sort();
        return names;
    }
    std::shared_ptr<QVEAudioAssetFileManager> audio;
    std::shared_ptr<QVEImageAssetFileManager> images;
};

} // namespace

TEST_F(AssetStoreTest, ListingTakesOnlyFoldersWithANamedConfigAndDropsWhatWasDeleted) {
    writeConfig(path("Assets/Music/11"), R"({"name": "Rain.wav", "other": 1})");
    // The next folders each fail in another way: a name that is a number, an array instead of an
    // object, text that is not JSON, and a folder with no config at all. The stray file is no
    // folder. That leaves 11 as the one asset.
    writeConfig(path("Assets/Music/12"), R"({"name": 5})");
    writeConfig(path("Assets/Music/13"), R"(["name", "x"])");
    writeConfig(path("Assets/Music/14"), "not json");
    QDir().mkpath(path("Assets/Music/15"));
    writeFile(path("Assets/Music/stray.txt"), "x");
    // Nothing is known before the scan, so the first count is 0. The scan then finds folder 11,
    // which makes the second answer (1, true).
    EXPECT_EQ(list(*audio), (QList<std::pair<int, bool>>{{0, true}, {1, true}}));
    ASSERT_NE(audio->assetInfoForID("11"), nullptr);
    EXPECT_EQ(audio->assetInfoForID("11")->name(), QStringLiteral("Rain.wav"));
    EXPECT_EQ(audio->assetIDForName("Rain.wav"), QStringLiteral("11"));
    // An empty folder with nothing to drop has no news.
    auto empty = std::make_shared<QVEAudioAssetFileManager>();
    QDir().mkpath(path("Assets/Dialogue"));
    empty->setManagingDirectory(url("Assets/Dialogue"), package);
    // The flag of the second answer tells whether the scan changed the records. Here there was
    // nothing before and nothing after, hence false.
    EXPECT_EQ(list(*empty).at(1), std::make_pair(0, false));
    // Deleted from outside: dropped, and that is news.
    QDir(path("Assets/Music/11")).removeRecursively();
    // The first answer still counts the deleted asset because it is given before the folder is
    // looked at. The scan then drops the record, and the name index must lose its entry with it,
    // or the name would lead to an ID without a folder.
    EXPECT_EQ(list(*audio), (QList<std::pair<int, bool>>{{1, true}, {0, true}}));
    EXPECT_TRUE(audio->assetIDForName("Rain.wav").isEmpty());
}

// A new project has no picture folder yet: what its imports wait with stays listed.
TEST_F(AssetStoreTest, ImportsWaitingForTheFirstSaveStayListed) {
    // With no Assets/Images in the package, an imported picture is kept in this folder. It must be
    // set before addImage so that the import has a place to go.
    images->setStagingDirectory(dir.filePath("staged/Images"));
    writeImage(dir.filePath("sources/tree.png"));
    // The second argument is the name the asset gets, which is the one looked up at the end of the
    // test.
    const QString tree = images->addImage(QUrl::fromLocalFile(dir.filePath("sources/tree.png")), "tree");
    ASSERT_FALSE(tree.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(path("Assets/Images")));
    // The second answer matters here: the scan finds no folder in the package, and a store that
    // took this for a deletion would drop the waiting import.
    EXPECT_EQ(list(*images).at(1).first, 1) << "after the listing too";
    EXPECT_EQ(images->assetIDForName("tree"), tree);
}

TEST_F(AssetStoreTest, AddingAFileTwiceMakesTwoAssetsAndTheNameIndexKeepsTheLater) {
    const QString rain = source("Rain.wav");
    const QString first = audio->addAsset(QUrl::fromLocalFile(rain));
    // Adding does not look for an existing asset of that name, so the same source gets a second ID
    // and a second folder. The name index holds one ID per name, and the later one wins.
    const QString second = audio->addAsset(QUrl::fromLocalFile(rain));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->assetIDForName("Rain.wav"), second);
    EXPECT_EQ(audio->numberOfAssets(), 2);
    // The copy is named Content with the extension of its source, so the original file name
    // survives in the config alone.
    EXPECT_EQ(readFile(path("Assets/Music/" + first + "/Content.wav")), readFile(rain));
    const QJsonDocument config = QJsonDocument::fromJson(readFile(path("Assets/Music/" + first + "/Config.json")));
    // The whole object is compared, so a further key in the config would fail the test as well.
    EXPECT_EQ(config.object(), (QJsonObject{{"name", "Rain.wav"}}));
    EXPECT_EQ(audio->assetURLForID(first).toLocalFile(), path("Assets/Music/" + first + "/Content.wav"));
    // Only "wav" is looked for.
    const QString song = audio->addAsset(QUrl::fromLocalFile(source("Song.mp3")));
    EXPECT_TRUE(audio->assetURLForID(song).isEmpty());
    // The name now belongs to the second asset. Removing the first must delete its folder without
    // clearing the index entry, since that entry points to another ID.
    audio->removeAsset(first);
    EXPECT_FALSE(QFileInfo::exists(path("Assets/Music/" + first)));
    EXPECT_EQ(audio->assetIDForName("Rain.wav"), second); // the other asset of that name keeps it
}

TEST_F(AssetStoreTest, AFailedCopyAddsNothing) {
    // A source that is no file, and a store whose asset folder cannot be made.
    EXPECT_TRUE(audio->addAsset(QUrl::fromLocalFile(dir.filePath("missing.wav"))).isEmpty());
    // A plain file in the place of the store folder makes creating a folder below it fail for any
    // user, which a permission change would not do for the superuser.
    writeFile(path("Assets/Music"), "a file where the store folder should be");
    EXPECT_TRUE(audio->addAsset(QUrl::fromLocalFile(source("Rain.wav"))).isEmpty());
    EXPECT_TRUE(audio->lastError());
    // Neither failure may leave a record or a name behind, otherwise the store would list an asset
    // that has no content.
    EXPECT_EQ(audio->numberOfAssets(), 0);
    EXPECT_TRUE(audio->assetIDForName("Rain.wav").isEmpty());
    // A store without a managing directory has nowhere to copy to, so adding gives an empty ID and
    // no asset exists in it.
    QVEAudioAssetFileManager unbound;
    EXPECT_TRUE(unbound.addAsset(QUrl::fromLocalFile(source("Rain.wav"))).isEmpty());
    EXPECT_FALSE(unbound.assetExistsForID("1"));
}

TEST_F(AssetStoreTest, RemovingAMediaAssetWithoutContent) {
    // The folder holds a config but no content file, and the store has not listed it. The audio
    // store leaves such a folder in place, while the video store below deletes it.
    writeConfig(path("Assets/Music/21"), R"({"name": "Lost.wav"})");
    audio->removeAsset("21");
    EXPECT_TRUE(QFileInfo::exists(path("Assets/Music/21"))); // no content file: left alone
    QVEVideoAssetFileManager videos;
    videos.setManagingDirectory(url("Assets/Videos"), package);
    writeConfig(path("Assets/Videos/22"), R"({"name": "Film.mov"})");
    videos.removeVideo("22");
    EXPECT_FALSE(QFileInfo::exists(path("Assets/Videos/22")));
}

TEST(DeviceType, FromFilename) {
    // Devices are 0 for the plain iPad, 1 for the Retina iPad, 2 for the iPhone and 3 for the TV.
    // A name without a device suffix counts as iPad, and there @2x selects Retina while @3x does
    // not. With ~iphone the scale plays no part, so icon@3x~iphone gives 2. If both suffixes
    // occur, ~ipad wins in either order. Suffixes are matched by case, so x~TV.png falls to 0.
    const std::pair<const char*, int> cases[] = {
        {"tree~ipad@2x.png", 1},   {"tree@2x~ipad.png", 1}, {"tree~ipad.png", 0},     {"tree@3x.png", 0},
        {"icon@3x~iphone.png", 2}, {"x~tv.png", 3},         {"x~ipad~iphone.png", 0}, {"x~iphone~ipad@2x.png", 1},
        {"tree.png", 0},           {"tree@2x.png", 1},      {"x~TV.png", 0},
    };
    for (const auto& [name, device] : cases)
        EXPECT_EQ(QVEDesktopAssetManager::deviceTypeFromFilename(name), device) << name;
    // One device suffix and one scale suffix are removed: ~ipad goes, then one @2x, and the other
    // @2x remains as part of the name.
    EXPECT_EQ(QVEAssetNameByRemovingDeviceSuffixes("bg@2x@2x~ipad"), QStringLiteral("bg@2x"));
    EXPECT_EQ(QVEDesktopAssetManager::deviceTypeToString(3), QStringLiteral("TV"));
    // A number that stands for no device is named like the plain iPad instead of giving an empty
    // text.
    EXPECT_EQ(QVEDesktopAssetManager::deviceTypeToString(9), QStringLiteral("iPad Non-Retina"));
}

TEST_F(AssetStoreTest, ImportsCollectTheDevicesOfOnePictureInOneAsset) {
    const QString a = images->addImage(QUrl::fromLocalFile(dir.filePath("bg@2x~ipad.png")));
    EXPECT_TRUE(a.isEmpty()); // nothing there yet
    writeImage(dir.filePath("bg@2x~ipad.png"));
    writeImage(dir.filePath("bg~iphone.png"));
    writeImage(dir.filePath("bg.png"));
    QStringList ids;
    // Without their suffixes the three files share the name bg, so the later ones find the asset
    // the first one made. Their devices are 1, 2 and 0, so none replaces another.
    for (const char* name : {"bg@2x~ipad.png", "bg~iphone.png", "bg.png"})
        ids << images->addImage(QUrl::fromLocalFile(dir.filePath(name)));
    ASSERT_FALSE(ids.first().isEmpty());
    // Three equal IDs mean that one asset was made, whichever device came first.
    EXPECT_EQ(ids, QStringList(3, ids.first()));
    EXPECT_EQ(filesOf(path("Assets/Images/" + ids.first())),
              (QStringList{"iPadNonRetinaImage.png", "iPadRetinaImage.png", "iPhoneImage.png"}));
    // The config gets the name without device suffix, scale or extension. The next import of a
    // variant depends on this to find the asset.
    EXPECT_EQ(QJsonDocument::fromJson(readFile(path("Assets/Images/" + ids.first() + "/Config.json")))
                  .object()
                  .value("name")
                  .toString(),
              QStringLiteral("bg"));
}

TEST_F(AssetStoreTest, ImportsReencodeAndAJpegReplacesTheDevicesPng) {
    // Both files hold JPEG data and both names reduce to photo, so they differ just in the
    // spelling of the extension.
    writeImage(dir.filePath("photo.JPG"), Qt::blue, {4, 4}, "JPG");
    writeImage(dir.filePath("photo.jpeg"), Qt::blue, {4, 4}, "JPG");
    const QString upper = images->addImage(QUrl::fromLocalFile(dir.filePath("photo.JPG")));
    // The upper-case extension is not taken as a JPEG one, so the picture is written anew as a
    // PNG.
    EXPECT_EQ(filesOf(path("Assets/Images/" + upper)), QStringList{"iPadNonRetinaImage.png"});
    const QString lower = images->addImage(QUrl::fromLocalFile(dir.filePath("photo.jpeg")));
    EXPECT_EQ(lower, upper);
    // The second import belongs to the same device. The PNG written before has to go when the JPEG
    // arrives, so that the device is left with one picture.
    EXPECT_EQ(filesOf(path("Assets/Images/" + upper)), QStringList{"iPadNonRetinaImage.jpg"});
    EXPECT_EQ(QImage(path("Assets/Images/" + upper + "/iPadNonRetinaImage.jpg")).size(), QSize(4, 4));
    // Not a picture: nothing.
    writeFile(dir.filePath("notes.png"), "text");
    // The extension says PNG but the bytes do not decode. The import must decode before it makes
    // an asset, and the empty ID shows that it did not accept the file.
    EXPECT_TRUE(images->addImage(QUrl::fromLocalFile(dir.filePath("notes.png"))).isEmpty());
}

// Every picture of a project truncated gave a blank canvas and no word of why.
TEST_F(AssetStoreTest, APictureThatDoesNotDecodeIsNamedOnceAndShowsNothing) {
    auto manager = std::make_shared<QVEDesktopAssetManager>();
    manager->updateWithContentsOfURL(QUrl::fromLocalFile(package));
    const struct {
        const char* id;
        const char* file;
        const char* format;
    } pictures[] = {{"41", "iPadNonRetinaImage.png", "PNG"}, {"42", "iPadNonRetinaImage.jpg", "JPG"}};
    // Has to exist before the pictures are asked for, since it collects the problems reported from
    // then on. It covers both formats, which is why the expected message is counted with the
    // file's path in it.
    testsupport::ProblemCapture problems;
    for (const auto& p : pictures) {
        const QString file = path(QStringLiteral("Assets/Images/%1/%2").arg(p.id, p.file));
        writeConfig(path(QStringLiteral("Assets/Images/") + p.id), R"({"name": "cut"})");
        writeImage(file, Qt::red, {64, 64}, p.format);
        // Half of a valid file still begins like a picture of its format, so this reaches the
        // failure during decoding, unlike a text file under a picture's name.
        const QByteArray whole = readFile(file);
        writeFile(file, whole.left(whole.size() / 2));
        // The store has to know the asset by its name before the read fails, because the message
        // calls the picture by that name and not by its ID.
        list(*manager->imagesManager());
        EXPECT_EQ(manager->textureWithImageNamed(p.id, 0, 1.0), nullptr) << p.file;
        // Asked a second time on purpose, and once more as an image below: the failure must give
        // nothing each time, yet be reported once per file.
        EXPECT_EQ(manager->textureWithImageNamed(p.id, 0, 1.0), nullptr) << p.file;
        EXPECT_TRUE(manager->getImageForAssetID(p.id, 2).isNull()) << p.file;
        // Named as the Asset Library shows it, with the file beside.
        EXPECT_EQ(problems.count(QStringLiteral("The picture \"cut\" (%1) cannot be read").arg(file)), 1)
            << problems.texts().join("\n").toStdString();
    }
}

TEST_F(AssetStoreTest, ImageUrlsAndTexturesFallBackFromPhoneAndTv) {
    auto manager = std::make_shared<QVEDesktopAssetManager>();
    manager->updateWithContentsOfURL(QUrl::fromLocalFile(package));
    // Asset 31 has both iPad pictures and nothing for phone or TV. Asset 32 has a phone picture
    // alone, which shows that the fallback goes from phone and TV to iPad and not back.
    writeConfig(path("Assets/Images/31"), R"({"name": "both"})");
    writeImage(path("Assets/Images/31/iPadNonRetinaImage.png"), Qt::red, {4, 4});
    writeImage(path("Assets/Images/31/iPadRetinaImage.jpg"), Qt::blue, {8, 8}, "JPG");
    writeConfig(path("Assets/Images/32"), R"({"name": "phone only"})");
    writeImage(path("Assets/Images/32/iPhoneImage.png"), Qt::green, {2, 2});
    struct Case {
        const char* id;
        int device;
        bool fallback;
        const char* file; // "" for none
    } cases[] = {
        {"31", 2, true, "iPadNonRetinaImage.png"},
        {"31", 3, true, "iPadRetinaImage.jpg"},
        {"31", 3, false, ""},
        {"32", 1, true, ""},
        {"32", 0, true, ""},
        {"32", 2, false, "iPhoneImage.png"},
    };
    // With fallback, the phone (2) takes the plain iPad picture and the TV (3) the Retina one.
    // Without it, a device gets its own picture or none, so 31 for the TV is empty while 32 for
    // the phone is found.
    for (const Case& c : cases) {
        const QUrl found = manager->urlForImageID(c.id, c.device, c.fallback);
        EXPECT_EQ(QFileInfo(found.toLocalFile()).fileName(), QString::fromLatin1(c.file))
            << c.id << " device " << c.device << " fallback " << c.fallback;
    }
    // Textures: phone (device specification 1) of 31 falls back to the plain iPad; TV (specification 2) to the Retina
    // one.
    const std::tuple<quint64, double, int> textures[] = {{1, 1.0, 4}, {2, 1.0, 8}, {0, 2.0, 8}, {0, 1.0, 4}};
    // The width tells which file was used: 4 is the plain picture, 8 the Retina one. Specification
    // 0 is the iPad, where the scale decides, so 1.0 gives width 4 and 2.0 gives width 8.
    for (const auto& [specification, scale, width] : textures) {
        const auto texture = manager->textureWithImageNamed("31", specification, scale);
        ASSERT_NE(texture, nullptr) << specification << " " << scale;
        EXPECT_EQ(texture->image().width(), width);
    }
    // The message goes to standard output, so the capture has to start before the two calls.
    // Neither scale 3.0 on the iPad nor specification 7 maps to a device, and each prints its own
    // line.
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager->textureWithImageNamed("31", 0, 3.0), nullptr);
    EXPECT_EQ(manager->textureWithImageNamed("31", 7, 1.0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: No device type found\nError: No device type found\n");
    // Here the device is valid but the asset has no picture for it. This also gives no texture, as
    // a phone picture is not used for an iPad.
    EXPECT_EQ(manager->textureWithImageNamed("32", 0, 1.0), nullptr);
}
