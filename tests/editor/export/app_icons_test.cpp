/*
 * Exercises how app icons and picture assets are kept for a project and written out as
 * asset-catalog sets, folders of pictures with a Contents.json. The fixture gives each test its
 * own temporary folder with an empty Story.pmp package and an asset manager pointed at it. Tests
 * draw one-colour squares, store them, export to an out folder and read the JSON back. The save
 * test goes through a project document instead, since there the edits must stay outside the
 * package until it is written.
 */
#include <editor/export/QVEAppIcons.h>
#include <editor/export/QVEAssetExport.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectDocument.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>

namespace {

class ExportedAssetsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QVEDesktopAssetManagerRef manager = std::make_shared<QVEDesktopAssetManager>();

    void SetUp() override {
        QDir().mkpath(dir.filePath("Story.pmp"));
        manager->updateWithContentsOfURL(QUrl::fromLocalFile(dir.filePath("Story.pmp")));
    }
    // Writes a square PNG of one colour, so that pixel (0, 0) is enough to tell which picture was
    // stored. Calling it again with the same name overwrites the earlier source file.
    QUrl picture(const QString& name, int size, QColor colour = Qt::red) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dir.filePath("in/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path);
        return QUrl::fromLocalFile(path);
    }
    // Icon files are named by pixel size, such as 152x152.png. An empty name gives the icon folder
    // itself.
    QString iconFile(const QString& name) const { return dir.filePath("Story.pmp/Assets/App Icons/" + name); }
    // An absent or unreadable Contents.json gives an empty array, the same as a set without
    // entries, so a test that expects none must check for the file separately.
    static QJsonArray images(const QString& set) {
        QFile f(set + "/Contents.json");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object().value("images").toArray();
    }
};

} // namespace

// Types of one pixel size share one file; the source is stored at its own size.
TEST_F(ExportedAssetsTest, IconsOfOneSizeShareTheirFile) {
    using namespace QVEAppIcons;
    // 83.5 points at 2x make 167 pixels. Types run from 0 to 12, so 13 is the first number past
    // the end: its dimension is 0 and adding an icon for it is refused.
    EXPECT_EQ(getDimensionForIconType(iPadProApp2x), 167);
    EXPECT_EQ(getDimensionForIconType(13), 0);
    EXPECT_FALSE(addAppIconFromURL(*manager, picture("a.png", 120), 13));

    ASSERT_TRUE(addAppIconFromURL(*manager, picture("a.png", 120, Qt::red), iPhoneApp2x));
    // 60 points at 2x and 40 points at 3x both come to 120 pixels, so this second add overwrites
    // the red 120x120.png with blue.
    ASSERT_TRUE(addAppIconFromURL(*manager, picture("b.png", 120, Qt::blue), iPhoneSpotlight3x));
    EXPECT_EQ(getAppIconForIconType(*manager, iPhoneApp2x).pixelColor(0, 0), QColor(Qt::blue))
        << "its twin replaced it";
    // The count is of files, not of types served: two types have an icon here, yet the answer is
    // 1.
    EXPECT_EQ(numberOfAppIcons(*manager), 1);
    ASSERT_TRUE(addAppIconFromURL(*manager, picture("big.png", 1024), iPadApp1x));
    EXPECT_EQ(getAppIconForIconType(*manager, iPadApp1x).size(), QSize(1024, 1024));
    // Removing through one type takes the shared file from its twin as well. The 1024-pixel iPad
    // icon is then the one left to count.
    removeIconForIconType(*manager, iPhoneSpotlight3x);
    EXPECT_TRUE(getAppIconForIconType(*manager, iPhoneApp2x).isNull());
    EXPECT_EQ(numberOfAppIcons(*manager), 1);

    // A source that holds no picture stores nothing, rather than an empty file.
    QFile text(dir.filePath("in/notes.png"));
    // The name ends in .png, so only the content can give the file away. It is closed before the
    // import so that the text has reached the disk.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(addAppIconFromURL(*manager, QUrl::fromLocalFile(text.fileName()), iPadApp2x));
    EXPECT_FALSE(QFile::exists(iconFile("152x152.png")));
}

TEST_F(ExportedAssetsTest, TheAppIconSetListsThirteenEntries) {
    using namespace QVEAppIcons;
    const QString set = dir.filePath("out/AppIcon.appiconset");
    foundation::Error error;
    // The export fills a set folder that already exists and does not create one, so it fails here
    // and succeeds once the folder is made.
    EXPECT_FALSE(exportAppIconsToURL(*manager, QUrl::fromLocalFile(set), &error)) << "the template's set is missing";
    EXPECT_TRUE(error);
    QDir().mkpath(set);
    ASSERT_TRUE(exportAppIconsToURL(*manager, QUrl::fromLocalFile(set)));
    QJsonArray entries = images(set);
    ASSERT_EQ(entries.size(), 13);
    // A type without an icon still has its place as an empty object. That keeps an entry's index
    // equal to its type, which the lookups below rely on.
    for (const auto& e : entries) EXPECT_TRUE(e.toObject().isEmpty());

    ASSERT_TRUE(addAppIconFromURL(*manager, picture("a.png", 80), iPadSpotlight2x));
    ASSERT_TRUE(exportAppIconsToURL(*manager, QUrl::fromLocalFile(set)));
    entries = images(set);
    // Only the iPad type was given an icon, but 40 points at 2x is 80 pixels for the iPhone too,
    // so both entries are filled from one file and differ in idiom.
    EXPECT_EQ(entries[iPhoneSpotlight2x].toObject(),
              (QJsonObject{{"filename", "80x80.png"}, {"idiom", "iphone"}, {"size", "40x40"}, {"scale", "2x"}}));
    EXPECT_EQ(entries[iPadSpotlight2x].toObject().value("idiom").toString(), "ipad");
    EXPECT_TRUE(entries[iPadApp1x].toObject().isEmpty());
    EXPECT_TRUE(QFile::exists(set + "/80x80.png"));
}

// With every icon stored, each of the thirteen entries says its file, idiom, size and scale.
TEST_F(ExportedAssetsTest, EveryAppIconEntryNamesItsFileIdiomSizeAndScale) {
    using namespace QVEAppIcons;
    // Listed in order of type. Points times scale give the file's side, as in 29 x 3 = 87. Sizes
    // 120, 80 and 58 occur twice, so thirteen entries share ten files.
    const QStringList expected{
        "120x120.png iphone 60x60 2x",  "180x180.png iphone 60x60 3x", "80x80.png iphone 40x40 2x",
        "120x120.png iphone 40x40 3x",  "58x58.png iphone 29x29 2x",   "87x87.png iphone 29x29 3x",
        "76x76.png ipad 76x76 1x",      "152x152.png ipad 76x76 2x",   "40x40.png ipad 40x40 1x",
        "80x80.png ipad 40x40 2x",      "29x29.png ipad 29x29 1x",     "58x58.png ipad 29x29 2x",
        "167x167.png ipad 83.5x83.5 2x"};
    for (int type = 0; type < IconTypeCount; ++type)
        ASSERT_TRUE(addAppIconFromURL(*manager, picture("icon.png", getDimensionForIconType(type)), type)) << type;
    const QString set = dir.filePath("out/AppIcon.appiconset");
    QDir().mkpath(set);
    ASSERT_TRUE(exportAppIconsToURL(*manager, QUrl::fromLocalFile(set)));
    QStringList entries;
    for (const auto& e : images(set)) {
        const QJsonObject o = e.toObject();
        EXPECT_EQ(o.size(), 4);
        entries << QStringList{o.value("filename").toString(), o.value("idiom").toString(), o.value("size").toString(),
                               o.value("scale").toString()}
                       .join(' ');
        // The part before the x is the promised width: 167x167.png must be 167 pixels wide. A
        // missing file loads as a null image of width 0 and fails too.
        EXPECT_EQ(QImage(set + "/" + o.value("filename").toString()).width(),
                  o.value("filename").toString().section('x', 0, 0).toInt());
    }
    EXPECT_EQ(entries, expected);
}

// Icon changes wait beside the package as every import does: closing without saving
// leaves the package as it was, and a save puts all of them in or, failing, none.
TEST_F(ExportedAssetsTest, AppIconsReachThePackageOnlyWhenTheProjectIsSaved) {
    using namespace QVEAppIcons;
    const QString package = dir.filePath("Story.pmp");
    // Maps each file's path to its bytes, hidden files included, so comparing two snapshots shows
    // added, removed and changed files alike.
    auto files = [&] {
        QMap<QString, QByteArray> all;
        for (QDirIterator it(package, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            all.insert(it.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return all;
    };
    // Looks beside the package, not in it, for folders with "unsaved" in their name, where pending
    // changes wait.
    auto unsavedFolders = [&] {
        return QDir(dir.path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter("unsaved");
    };
    // Reads the package on disk directly, bypassing the asset manager, which already answers with
    // unsaved icons.
    auto colourOf = [&](const QString& name) { return QImage(iconFile(name)).pixelColor(0, 0); };
    // The red icon is in the package from the start, so the edits below cover both a replaced file
    // (76x76) and a new one (120x120).
    QImage old(76, 76, QImage::Format_ARGB32);
    old.fill(Qt::red);
    QDir().mkpath(iconFile(""));
    ASSERT_TRUE(old.save(iconFile("76x76.png")));
    const QUrl green = picture("green.png", 76, Qt::green);
    const QUrl blue = picture("blue.png", 120, Qt::blue);
    const auto before = files();
    // Uses the document's own asset manager, not the fixture's. An ASSERT that fails in here
    // leaves only the lambda, and the test carries on.
    auto edit = [&](QVEProjectDocument& document) {
        QVEDesktopAssetManager& assets = *document.assetManager();
        ASSERT_TRUE(addAppIconFromURL(assets, green, iPadApp1x));
        ASSERT_TRUE(addAppIconFromURL(assets, blue, iPhoneApp2x));
        EXPECT_EQ(getAppIconForIconType(assets, iPadApp1x).pixelColor(0, 0), QColor(Qt::green));
        EXPECT_EQ(numberOfAppIcons(assets), 2);
        EXPECT_TRUE(document.isDocumentEdited());
    };
    {
        // The enclosing block ends this document's life without a save, which must also clear away
        // its waiting changes.
        auto document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(package));
        edit(*document);
        EXPECT_EQ(files(), before);
    }
    EXPECT_EQ(files(), before) << "closed without saving";
    EXPECT_TRUE(unsavedFolders().isEmpty());

    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(package));
    edit(*document);
    // The hook gives an error number for each path written, 0 meaning no failure. Only the blue
    // icon runs out of space, so the green one must not get in alone. The hook is static and is
    // cleared right after the save.
    QVEPackageTransaction::setWriteFailureForTesting(
        [](const QString& path) { return path.endsWith("120x120.png") ? ENOSPC : 0; });
    // A true result is an error here, so EXPECT_TRUE expects the save to fail and ASSERT_FALSE
    // further down requires it to succeed.
    EXPECT_TRUE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    QVEPackageTransaction::setWriteFailureForTesting({});
    EXPECT_EQ(colourOf("76x76.png"), QColor(Qt::red)) << "a failed save changes no icon";
    EXPECT_FALSE(QFile::exists(iconFile("120x120.png")));
    EXPECT_TRUE(document->isDocumentEdited());

    // Nothing is added again: the failed save kept the pending icons, and this one writes both.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(colourOf("76x76.png"), QColor(Qt::green));
    EXPECT_EQ(colourOf("120x120.png"), QColor(Qt::blue));
    EXPECT_FALSE(document->isDocumentEdited());
    removeIconForIconType(*document->assetManager(), iPadApp1x);
    EXPECT_TRUE(QFile::exists(iconFile("76x76.png"))) << "a removal too waits for the save";
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_FALSE(QFile::exists(iconFile("76x76.png")));
    document.reset();
    EXPECT_TRUE(unsavedFolders().isEmpty());
}

// Each picture asset becomes an image set of its iPad and iPhone pictures.
TEST_F(ExportedAssetsTest, EveryPictureAssetBecomesAnImageSet) {
    ASSERT_FALSE(manager->addImageAtURL(picture("tree.png", 8)).isEmpty());
    const QString phoneOnly = manager->imagesManager()->addImage(picture("bush~iphone.png", 8), "bush");
    const QString tvOnly = manager->imagesManager()->addImage(picture("sky~tv.png", 8), "sky");
    ASSERT_FALSE(phoneOnly.isEmpty());
    ASSERT_FALSE(tvOnly.isEmpty());
    const QString tree = manager->imagesManager()->assetIDForName("tree");
    const QString catalog = dir.filePath("out/Assets.xcassets");
    foundation::Error error;
    // Unlike the app icon export, this one makes the catalog folder itself.
    ASSERT_TRUE(QVEAssetExport::makeImageSets(QUrl::fromLocalFile(catalog), *manager->imagesManager(), &error))
        << error.toString().toStdString();
    auto names = [&](const QString& id) {
        QStringList out;
        for (const auto& e : images(catalog + "/" + id + ".imageset"))
            out << e.toObject().value("filename").toString() + " " + e.toObject().value("idiom").toString() + " " +
                       e.toObject().value("scale").toString();
        return out;
    };
    // A picture with no device suffix serves both idioms, one with ~iphone only the iPhone, and
    // one with ~tv neither.
    EXPECT_EQ(names(tree), (QStringList{"iPadNonRetina.png ipad 1x", "iPhone.png iphone 2x"}));
    EXPECT_EQ(names(phoneOnly), (QStringList{"iPhone.png iphone 2x"}));
    EXPECT_EQ(names(tvOnly), QStringList());
    // An empty list above could also mean that no set was written, so the file itself is checked.
    EXPECT_TRUE(QFile::exists(catalog + "/" + tvOnly + ".imageset/Contents.json"));
}
