/*
 * Saves and reads project packages through QVEProjectDocument, using real files in a temporary
 * folder. The usual path is to make or open a document, change it, save it with writeSafelyToURL,
 * then check the bytes on disk, the reread settings and the edited flag. A save returns an error
 * that converts to true on failure, so ASSERT_FALSE around it means that it succeeded. Opening a
 * package starts background scans that deliver through the main queue, so tests that depend on
 * their results run waitUntil first. Stories in the platform's own form are built by hand with the
 * helpers below.
 */
#include "project_test_support.h"

#include <platform/foundation/problems.h>
#include <library/model/QFNDocument.h>
#include <editor/project/QVEArchivedColor.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectDocument.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <tests/support/problemcapture.h>

using namespace testsupport;

namespace {

// A colour archived the way the platform's own colour class writes it: the keys given.
class PlatformColor : public foundation::Object {
    Q_OBJECT
public:
    // The value's type picks the encoding: a QByteArray is stored as bytes, anything else as an
    // integer. Text must therefore be given as a QByteArray, not a QString.
    QVariantMap keys;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (it.value().typeId() == QMetaType::QByteArray)
                coder.encodeBytes(it.value().toByteArray(), it.key());
            else
                coder.encodeInteger(it.value().toLongLong(), it.key());
        }
    }
};

// Archives a story as the platform would. The class name mapping makes each PlatformColor appear
// in the archive as NSColor, so the document has to decode that name and its keys rather than a
// class of this test.
QByteArray platformArchive(const QVariantMap& root) {
    foundation::KeyedArchiver archiver;
    archiver.setClassName(QStringLiteral("NSColor"), &PlatformColor::staticMetaObject);
    archiver.encodeRootObject(root);
    return archiver.encodedData();
}

// Boxes the colour in a QVariant so that it can sit in the story map beside plain values and be
// archived with them.
QVariant platformColor(const QVariantMap& keys) {
    auto c = std::make_shared<PlatformColor>();
    c->keys = keys;
    return foundation::boxObject(c);
}

class ProjectDocumentTest : public PackageTest {
protected:
    // Decodes the saved Story without going through QVEProjectDocument, so a test sees the keys
    // really written and not defaults a document would fill in. The colour class is registered
    // first because the story holds archived colours.
    QVariantMap storyOnDisk(const QString& folder) {
        QVEArchivedColor::registerClass();
        return foundation::KeyedUnarchiver::unarchivedObjectOfClassesFromFile({&QVEArchivedColor::staticMetaObject},
                                                                              folder + "/Story")
            .toMap();
    }
    // The outcome of the read is not checked here: a damaged Story still yields a document, with
    // its defaults, and some tests rely on that.
    std::shared_ptr<QVEProjectDocument> open(const QString& folder) {
        auto document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(folder));
        return document;
    }
};

} // namespace

TEST_F(ProjectDocumentTest, ANewProjectSavedAtOnceWritesTheDefaults) {
    auto document = QVEProjectDocument::make();
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_FALSE(document->isDocumentEdited());
    const QVariantMap story = storyOnDisk(package);
    // Of the 26 keys a story can hold, Company Name and Bundle ID are absent until they are set.
    // That gives 24 here and 26 after both are set below.
    EXPECT_EQ(story.size(), 24);
    EXPECT_EQ(story.value("Text Area Width").toLongLong(), 400);
    EXPECT_EQ(story.value("Text Area Height").toLongLong(), 200);
    EXPECT_EQ(story.value("Font Size").toLongLong(), 12);
    EXPECT_EQ(story.value("Font Name").toString(), QStringLiteral("Arial"));
    EXPECT_EQ(story.value("App Name Key").toString(), QStringLiteral("App Name"));
    EXPECT_EQ(story.value("App Version Key").toString(), QStringLiteral("1.0"));
    EXPECT_EQ(story.value("Loading Image").toString(), QStringLiteral("loading-screen-one"));
    // The stored type matters as well as the value: a reader that finds a number under this key
    // ignores it and keeps the default.
    EXPECT_EQ(story.value("Back Button Active").typeId(), QMetaType::Bool);
    EXPECT_EQ(foundation::unboxObjectAs<QVEArchivedColor>(story.value("Font Highlight Color"))->color(),
              QColor::fromRgbF(0, 0, 1));
    EXPECT_EQ(document->projectURL(), QUrl::fromLocalFile(package));
    document->setCompanyName(QStringLiteral("Owl Press"));
    document->setBundleID(QStringLiteral("com.owlpress.forest"));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(storyOnDisk(package).size(), 26);
}

// Nearly every setting is moved off its default, so a key lost on the way to disk and back would
// show as a difference.
TEST_F(ProjectDocumentTest, SettingsRoundTripAndAReadDocumentIsClean) {
    auto document = QVEProjectDocument::make();
    document->setBackButtonActive(false);
    document->setNextButtonActive(false);
    document->setTextInterfaceEnabled(false);
    document->setSceneSelectEnabled(false);
    document->setHomeButtonEnabled(false);
    document->setTextInterfaceFontName("Futura");
    // These three sizes fit together and so come back unchanged: a font of 20 needs a width of at
    // least 7 × 20 = 140 and a height of at least 20, and both 600 and 300 stay below the limit of
    // 800.
    document->setTextInterfaceFontSize(20);
    document->setTextInterfaceWidth(600);
    document->setTextInterfaceHeight(300);
    document->setTextInterfaceFontColor(QColor::fromRgbF(0.25, 0.5, 0.75, 0.5));
    document->setTextInterfaceHighlightFontColor(Qt::red);
    document->setAppName("Forest");
    document->setAppVersion("2.1");
    document->setCompanyName(QStringLiteral("Owl Press"));
    document->setBundleID(QStringLiteral("com.owlpress.forest"));
    document->setBackButtonImageName("b");
    document->setNextButtonImageName("n");
    document->setHomeButtonImageName("h");
    document->setLoadingScreenImageName(QVEProjectDocument::loadingScreenTwoKey);
    document->setTextInterfaceImageName("t");
    // The order is deliberately not sorted, so a save that sorted the scenes would be noticed.
    document->setOrderedStoryScenes({scene("2"), scene("1")});
    // The button was switched off for the whole project above. The list of scenes that use it is
    // kept separately, so scene 1 is still recorded and is found again after the reread.
    document->setBackButtonWithEnabled(true, "1");
    document->setNextButtonWithEnabled(true, "2");
    document->enableTextInterface(true, "1");
    document->enableSceneSelect(true, "2");
    document->setMusicID("77", "1");
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    auto reread = open(package);
    // Takes out the two colours, leaving values that the map comparison can compare directly. The
    // colours are checked through their getters further down.
    auto plain = [](QVariantMap d) {
        d.remove("Font Color");
        d.remove("Font Highlight Color");
        return d;
    };
    EXPECT_EQ(plain(reread->storyDictionary()), plain(document->storyDictionary()));
    EXPECT_EQ(reread->textInterfaceHighlightFontColor(), QColor(Qt::red));
    EXPECT_EQ(reread->textInterfaceFontColor(), QColor::fromRgbF(0.25, 0.5, 0.75, 0.5));
    EXPECT_EQ(reread->musicIDForSceneID("1"), QStringLiteral("77"));
    EXPECT_TRUE(reread->usesBackButtonForModelID("1"));
    EXPECT_FALSE(reread->usesBackButtonForModelID("2"));
    EXPECT_EQ(reread->companyName(), std::optional<QString>("Owl Press"));
    EXPECT_EQ(reread->textInterfaceHeight(), 300);
    // Reading fills the same settings the setters do, yet must leave the document unedited, or
    // each opened project would ask to be saved.
    EXPECT_FALSE(reread->isDocumentEdited());
}

// The document's own reader could share a mistake with its writer and hide it. Here a Python
// script decodes the Story and prints it as JSON, which is then compared with what was set.
TEST_F(ProjectDocumentTest, AnIndependentReaderReadsOurStory) {
    auto document = QVEProjectDocument::make();
    document->setTextInterfaceFontColor(QColor::fromRgbF(0.25, 0.5, 0.75, 0.5));
    document->setOrderedStoryScenes({scene("2"), scene("1")});
    document->enableSceneSelect(true, "2");
    document->enableSceneSelect(true, "1");
    document->setMusicID("77", "1");
    document->setBundleID(QStringLiteral("com.owlpress.forest"));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));

    const QString python = QStandardPaths::findExecutable("python3");
    // Without python3 on the search path the test fails; it does not skip.
    ASSERT_FALSE(python.isEmpty());
    QProcess reader;
    reader.start(python, {QStringLiteral(QUILLON_SOURCE_DIR "/tests/editor/project/read_story.py"), path("Story")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject story = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // The 24 keys of a new project and Bundle ID; the company name was not set.
    EXPECT_EQ(story.size(), 25);
    EXPECT_EQ(story.value("Story IDs").toArray(), (QJsonArray{"2", "1"}));
    // Scene 2 was enabled before scene 1, but the list comes out as 1, 2. The story order above
    // keeps 2, 1, because there the order carries meaning.
    EXPECT_EQ(story.value("Scene Select IDs").toArray(), (QJsonArray{"1", "2"}));
    EXPECT_EQ(story.value("Music IDs").toObject(), (QJsonObject{{"1", "77"}}));
    auto components = [&](const char* key) {
        // Rounds to three decimals, since a QColor holds its components in limited precision: 0.25
        // may come back as 0.2500038, which becomes 250 / 1000 = 0.25 again.
        QList<double> out;
        for (const QJsonValue& c : story.value(key).toArray()) out << std::round(c.toDouble() * 1000) / 1000;
        return out;
    };
    EXPECT_EQ(components("Font Color"), (QList<double>{0.25, 0.5, 0.75, 0.5}));
    EXPECT_EQ(components("Font Highlight Color"), (QList<double>{0, 0, 1, 1}));
    EXPECT_EQ(story.value("Text Area Width").toInt(), 400);
    EXPECT_EQ(story.value("Back Button Active").toBool(), true);
    EXPECT_EQ(story.value("Bundle ID").toString(), "com.owlpress.forest");
    // A set with no scenes is still written, as an empty array; the key is not left out.
    EXPECT_EQ(story.value("Back Button IDs").toArray(), QJsonArray());
}

// Each case calls one setter on a new document and checks all three sizes, since a change of font
// can move the width too. The font is held to 5 to 80, the width to between 7 times the font and
// 800, and the height to between the font and 800.
TEST_F(ProjectDocumentTest, TheTextAreaFitsItsFont) {
    struct Case {
        const char* what;
        std::function<void(QVEProjectDocument&)> set;
        qint64 font, width, height;
    } cases[] = {
        {"font 100", [](auto& d) { d.setTextInterfaceFontSize(100); }, 80, 560, 200},
        {"font 2", [](auto& d) { d.setTextInterfaceFontSize(2); }, 5, 400, 200},
        {"width 50", [](auto& d) { d.setTextInterfaceWidth(50); }, 12, 84, 200},
        {"width 1000", [](auto& d) { d.setTextInterfaceWidth(1000); }, 12, 800, 200},
        {"height 3", [](auto& d) { d.setTextInterfaceHeight(3); }, 12, 400, 12},
        {"height 200", [](auto& d) { d.setTextInterfaceHeight(200); }, 12, 400, 200},
        {"height 900", [](auto& d) { d.setTextInterfaceHeight(900); }, 12, 400, 800},
    };
    // For "font 100" the font stops at 80, the default width of 400 is below 7 × 80 = 560 and
    // grows to it, and the height of 200 already exceeds 80 and stays. For "width 50" the lower
    // limit is 7 × 12 = 84.
    for (const Case& c : cases) {
        QVEProjectDocument document;
        c.set(document);
        EXPECT_EQ(document.textInterfaceFontSize(), c.font) << c.what;
        EXPECT_EQ(document.textInterfaceWidth(), c.width) << c.what;
        EXPECT_EQ(document.textInterfaceHeight(), c.height) << c.what;
        // Holds for "height 200" as well: setting the value a document already has still counts as
        // an edit.
        EXPECT_TRUE(document.isDocumentEdited());
    }
}

TEST_F(ProjectDocumentTest, AStoryInThePlatformsFormReadsEveryColourAndKeepsDefaultsForWrongTypes) {
    // Some of the colour texts end in a zero byte and some do not, and both must be read. The byte
    // is appended separately because building a QByteArray from a C string stops at the first
    // zero.
    const QByteArray nul(1, '\0');
    QVariantMap root;
    // Three components and no alpha: the colour is opaque.
    root.insert("Font Color", platformColor({{"NSColorSpace", 1}, {"NSRGB", QByteArray("1 0.5 0") + nul}}));
    // White and alpha: 0.5 goes to red, green and blue alike, and 0.25 is the opacity.
    root.insert("Font Highlight Color", platformColor({{"NSColorSpace", 3}, {"NSWhite", QByteArray("0.5 0.25")}}));
    root.insert("Font Size", QStringLiteral("14")); // a string: ignored
    root.insert("Text Area Height", qint64(200));
    root.insert("Back Button Active", qint64(0));   // a number, not a Boolean: ignored
    root.insert("Story IDs", QVariantList{"3", 4}); // not all strings: ignored
    root.insert("App Name Key", QStringLiteral("Forest"));
    writeFile(path("Story"), platformArchive(root));
    auto document = open(package);
    EXPECT_EQ(document->textInterfaceFontColor(), QColor::fromRgbF(1, 0.5, 0));
    EXPECT_EQ(document->textInterfaceHighlightFontColor(), QColor::fromRgbF(0.5, 0.5, 0.5, 0.25));
    EXPECT_EQ(document->textInterfaceFontSize(), 12);
    EXPECT_EQ(document->textInterfaceHeight(), 200);
    EXPECT_TRUE(document->backButtonActive());
    EXPECT_TRUE(document->storySceneIDs().isEmpty());
    EXPECT_EQ(document->appName(), QStringLiteral("Forest"));
    // Falling back to a default for a value of the wrong type is not an edit, so opening such a
    // story does not ask for a save.
    EXPECT_FALSE(document->isDocumentEdited());

    // The newer form, with components beside the text.
    root.insert("Font Color", platformColor({{"NSColorSpace", 2},
                                             {"NSRGB", QByteArray("0 0 1 1") + nul},
                                             {"NSComponents", QByteArray("0 0 1 1")},
                                             {"NSCustomColorSpace", 7}}));
    // The file is replaced under the first document, so a second one is opened to read the new
    // form.
    writeFile(path("Story"), platformArchive(root));
    EXPECT_EQ(open(package)->textInterfaceFontColor(), QColor::fromRgbF(0, 0, 1));
}

TEST_F(ProjectDocumentTest, AnUnreadableStoryIsNamedAndKeptBesideTheNewOne) {
    writeFile(path("Story"), "not an archive");
    testsupport::ProblemCapture problems;
    auto document = open(package);
    // The unreadable file is reported exactly once, and the document opens with its defaults and
    // unedited.
    EXPECT_EQ(problems.count("cannot be read"), 1);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->textInterfaceWidth(), 400);
    // The save writes a new Story although nothing was edited. The unreadable bytes are first kept
    // under another name, so that whatever they held is not lost.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(readFile(path("Story (unreadable)")), QByteArray("not an archive"));
    EXPECT_EQ(storyOnDisk(package).size(), 24);
}

TEST_F(ProjectDocumentTest, TheStoryOrderIsRepairedAndOnlyARepairIsAnEdit) {
    for (const char* id : {"1", "2", "3"}) writeModel(path("Scenes"), scene(id));
    QVariantMap root;
    // Scene 9 has no folder and scene 3 is not listed. The repair drops the first and appends the
    // second, keeping the order of the rest: 2, 1, 9 becomes 2, 1, 3.
    root.insert("Story IDs", QVariantList{"2", "1", "9"});
    writeFile(path("Story"), platformArchive(root));
    auto document = open(package);
    // The scenes come from a background scan. The order is asked for only once all three have
    // arrived, since the repair compares the list with the scenes that are there.
    waitUntil([&] { return document->assetManager()->localScenes().size() == 3; });
    QStringList ids;
    // Asking for the ordered scenes is what carries out the repair: the stored identifiers and the
    // edited flag change with this call.
    for (const auto& s : document->orderedStoryScenes()) ids << s->documentID();
    EXPECT_EQ(ids, (QStringList{"2", "1", "3"}));
    EXPECT_EQ(document->storySceneIDs(), ids);
    EXPECT_TRUE(document->isDocumentEdited());
    // With the flag cleared, a second call shows that a repaired order is left alone. Otherwise
    // each look at the scenes would mark the document as edited again.
    document->clearEdited();
    document->orderedStoryScenes();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->firstSceneModel()->documentID(), QStringLiteral("2"));

    auto empty = QVEProjectDocument::make();
    const auto first = empty->firstSceneModel();
    EXPECT_EQ(first->name(), QStringLiteral("Scene 1"));
    // An empty project gets its first scene when it is asked for one, and the second call returns
    // that same object instead of adding another scene.
    EXPECT_EQ(empty->firstSceneModel(), first);
}

// Without a readable order, a package whose scenes the background scan has not read yet
// still opens on one of its own scenes, never on a new empty one.
TEST_F(ProjectDocumentTest, TheFirstSceneIsThePackagesOwnBeforeTheScanHasReadIt) {
    // As text the folders sort 12, 30, 7, and passing over the damaged 12 would give "Thirty". The
    // expected "Seven" therefore shows that identifiers are ordered as numbers.
    writeFile(path("Scenes/12/Contents.aro"), "damaged");
    writeModel(path("Scenes"), scene("30", "Thirty"));
    writeModel(path("Scenes"), scene("7", "Seven"));
    auto document = QVEProjectDocument::make();
    // Bound without a scan: as when the scan is slower than the window.
    document->assetManager()->scenesManager()->setManagingDirectory(url("Scenes"), package);
    // Guards the premise: if a scene had been loaded already, the test would pass without reaching
    // the case it is for.
    ASSERT_TRUE(document->assetManager()->localScenes().isEmpty());
    const auto first = document->firstSceneModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Seven");
    EXPECT_EQ(document->storySceneIDs(), QStringList{"7"});
    // The scene read early is registered with the asset manager, so a lookup by identifier gives
    // the same object and edits do not split between two copies.
    EXPECT_EQ(document->assetManager()->sceneForID("7"), first);
}

// The document remembers a scene's choice while the project's switch is off, but hands the asset
// manager an empty set. Turning the switch on passes the remembered scenes on, with no need to
// enable them again.
TEST_F(ProjectDocumentTest, SceneSelectReachesTheAssetManagerOnlyWhileOn) {
    QVEProjectDocument document;
    document.setSceneSelectEnabled(false);
    document.enableSceneSelect(true, "5");
    EXPECT_TRUE(document.sceneSelectEnabledForSceneID("5"));
    EXPECT_TRUE(document.assetManager()->sceneSelectIDs().isEmpty());
    document.setSceneSelectEnabled(true);
    EXPECT_EQ(document.assetManager()->sceneSelectIDs(), QSet<QString>{"5"});
}

TEST_F(ProjectDocumentTest, SavingInPlaceCopiesNothingAndSaveAsHoldsExactlyTheProject) {
    auto document = QVEProjectDocument::make();
    auto forest = scene("1", "Forest");
    document->assetManager()->addScene(forest);
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_TRUE(QFileInfo::exists(path("Scenes/1/Contents.aro")));
    // In place: no copy, only the modified model is written.
    writeFile(path("Assets/Music/5/Content.wav"), "RIFF");
    forest->setName("Woods");
    // The document is told of a change to a model through this call; it marks both the document
    // and that model as modified, and the next save writes the model.
    document->didChangeModel(forest);
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_FALSE(document->isDocumentEdited());

    // Onto another project's package: its folders of other kinds do not survive.
    const QString other = dir.filePath("Other.pmp");
    writeFile(other + "/Assets/Videos/8/Content.mov", "moov");
    writeFile(other + "/Scenes/8/Contents.aro", archive(scene("8", "foreign")));
    // Saving to another package replaces what is there. The folder of videos and the foreign scene
    // 8 must go, or they would turn up as part of this project when it is next opened.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(other)));
    EXPECT_FALSE(QFileInfo::exists(other + "/Assets/Videos"));
    EXPECT_FALSE(QFileInfo::exists(other + "/Scenes/8"));
    // The sound file was put straight into the old package and not imported through the document,
    // so Save As has to carry over files found on disk as well as loaded models.
    EXPECT_TRUE(QFileInfo::exists(other + "/Assets/Music/5/Content.wav"));
    EXPECT_EQ(QFNDocument::readModelFromFile(other + "/Scenes/1/Contents.aro")->name(), QStringLiteral("Woods"));
    // From here on the document belongs to the new package.
    EXPECT_EQ(document->projectURL(), QUrl::fromLocalFile(other));
    EXPECT_TRUE(QFileInfo::exists(path("Scenes/1/Contents.aro"))); // the old package stays
}

TEST_F(ProjectDocumentTest, AFailedWriteKeepsTheDocumentEditedAndNamesTheFile) {
    auto document = QVEProjectDocument::make();
    auto forest = scene("1", "Forest");
    document->assetManager()->addScene(forest);
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    forest->setName("Woods");
    document->didChangeModel(forest);
    // With a plain file in place of the scene's folder, Contents.aro cannot be created inside it.
    // The failure is real and comes from the file system, not from the test hook used further
    // down.
    QDir(path("Scenes/1")).removeRecursively();
    writeFile(path("Scenes/1"), "a file where the scene's folder was");
    const foundation::Error error = document->writeSafelyToURL(QUrl::fromLocalFile(package));
    EXPECT_TRUE(error);
    EXPECT_TRUE(error.message().contains(path("Scenes/1"))) << error.message().toStdString();
    // The flag must survive a failed save, or the project could be closed without a question and
    // the new name lost.
    EXPECT_TRUE(document->isDocumentEdited());
}

// Every file of the package, hidden ones too, with its bytes.
QMap<QString, QByteArray> packageFiles(const QString& root) {
    // Maps each relative path to its bytes, so comparing two maps finds files added, removed or
    // changed. Folders are not listed, so an empty one left behind does not show.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(root).relativeFilePath(it.filePath()), readFile(it.filePath()));
    }
    return files;
}

// Makes writes fail for paths with the given ending while the object lives. The hook is static and
// shared by all saves in the process, so the destructor has to clear it, even when an assertion
// leaves the test early.
struct FullDisk {
    explicit FullDisk(const QString& suffix) {
        // The suffix is captured by value because the stored function is called after the
        // constructor has returned. It gives an errno value to fail with, or 0 to let the write go
        // on.
        QVEPackageTransaction::setWriteFailureForTesting(
            [suffix](const QString& path) { return path.endsWith(suffix) ? ENOSPC : 0; });
    }
    ~FullDisk() { QVEPackageTransaction::setWriteFailureForTesting({}); }
};

// The failing file is in turn the story, a scene and a linked object. Whichever it is, the other
// changed files must stay as they were too: a save takes effect as a whole or not at all.
TEST_F(ProjectDocumentTest, ASaveThatCannotWriteEveryFileChangesNoneAndNamesTheFile) {
    for (const char* failing : {"/Story", "/Scenes/2/Contents.aro", "/Linked Objects/3/Contents.aro"}) {
        SCOPED_TRACE(failing);
        // Each round gets a package of its own, so no round begins with the files of the one
        // before.
        const QString root = dir.filePath(QStringLiteral("Full%1.pmp").arg(QString::number(qHash(failing))));
        auto document = QVEProjectDocument::make();
        auto one = scene("1", "One"), two = scene("2", "Two");
        auto three = layer("3", "Three");
        document->assetManager()->addScene(one);
        document->assetManager()->addScene(two);
        document->assetManager()->addLinkedObject(three);
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(root)));
        const auto before = packageFiles(root);
        // The Story, two scenes and one linked object.
        ASSERT_EQ(before.size(), 4);

        document->setAppName("Renamed");
        // All three models and the story are changed, so a save that stopped halfway would leave a
        // mix of old and new files that the comparison below can see.
        for (const QFNModelRef& model : QList<QFNModelRef>{one, two, three}) {
            model->setName(model->name() + " edited");
            document->didChangeModel(model);
        }
        {
            // The inner block ends the simulated failure, so the same document can then be saved
            // again normally.
            FullDisk full(failing);
            const foundation::Error error = document->writeSafelyToURL(QUrl::fromLocalFile(root));
            ASSERT_TRUE(error);
            // The leading slash is cut off, so "/Story" is looked for as "Story" in the message.
            EXPECT_TRUE(error.message().contains(QString(failing).mid(1))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
            EXPECT_TRUE(error.userInfo().value("path").toString().endsWith(failing));
        }
        // Not one file changed, nothing left behind, and the edits are still to be saved.
        EXPECT_EQ(packageFiles(root), before);
        EXPECT_TRUE(document->isDocumentEdited());
        // Each model stays marked, including those whose own file could have been written. The
        // retry below relies on this to write them all.
        for (const char* id : {"1", "2", "3"}) EXPECT_TRUE(document->assetManager()->isModelModifiedForID(id)) << id;

        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(root)));
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_EQ(storyOnDisk(root).value("App Name Key").toString(), QStringLiteral("Renamed"));
        EXPECT_EQ(QFNDocument::readModelFromFile(root + "/Scenes/2/Contents.aro")->name(),
                  QStringLiteral("Two edited"));
        // Still four files: neither the failed save nor the successful one leaves a temporary file
        // in the package.
        EXPECT_EQ(packageFiles(root).size(), 4);
    }
}

TEST_F(ProjectDocumentTest, AnOpenFileUpdatedQuestionKeepsTheDocumentEditedUntilItsAnswerIsCarriedOut) {
    QObject window;
    // Holds each sheet open instead of answering it at once, which lets the test look at the
    // document while the question is pending.
    dialogs->setHoldsSheets(true);
    writeModel(path("Scenes"), scene("1", "mine"));
    auto document = open(package);
    document->setWindowForSheet(&window);
    // The model has to be loaded before the file is replaced, so that the document knows the
    // earlier date. The new file is then dated 30 seconds ahead and counts as changed by someone
    // else.
    auto model = document->assetManager()->sceneForID("1");
    ASSERT_TRUE(model);
    writeModel(path("Scenes"), scene("1", "theirs"));
    touch(path("Scenes/1/Contents.aro"), 30);
    model->setName("edited");
    document->didChangeModel(model);
    int answered = 0;
    document->setConflictsAnsweredHandler([&](const foundation::Error& error) {
        EXPECT_FALSE(error);
        ++answered;
    });

    // No error comes back although the scene was not written: the question is answered later. A
    // caller has to look at hasUnansweredConflicts, or wait for the handler, to know whether the
    // save is complete.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_TRUE(document->hasUnansweredConflicts());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->assetManager()->isModelModifiedForID("1"));
    // Saving again while the question is open asks nothing more and writes nothing.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(dialogs->heldSheetCount(), 1);
    EXPECT_EQ(QFNDocument::readModelFromFile(path("Scenes/1/Contents.aro"))->name(), QStringLiteral("theirs"));

    // The answer is queued first and then given to the held sheet. The second button here keeps
    // the document's version, as the file holding "edited" at the end shows.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    dialogs->answerHeldSheets();
    // The handler runs once although two saves met the conflict, because they share one question.
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(document->hasUnansweredConflicts());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(QFNDocument::readModelFromFile(path("Scenes/1/Contents.aro"))->name(), QStringLiteral("edited"));
}

TEST_F(ProjectDocumentTest, TheUnreadableStoryIsSetAsideOnceAndNeverAGoodOne) {
    writeFile(path("Story"), "not an archive");
    auto document = open(package);
    // The first save moves the unreadable file aside and writes a good Story. The next two find
    // that good one and must neither set it aside nor overwrite the kept bytes.
    for (int save = 0; save < 3; ++save) {
        document->setAppName(QStringLiteral("Save %1").arg(save));
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    }
    EXPECT_EQ(readFile(path("Story (unreadable)")), QByteArray("not an archive"));
    EXPECT_FALSE(QFileInfo::exists(path("Story (unreadable) 2")));
    EXPECT_EQ(storyOnDisk(package).value("App Name Key").toString(), QStringLiteral("Save 2"));
}

// Pins the names of the keys, not just their number, so a renamed key is caught even though the
// count stays the same.
TEST_F(ProjectDocumentTest, TheStoryIsSavedWithExactlyItsKeys) {
    const QStringList keys = {"Story IDs",
                              "Back Button IDs",
                              "Next Button IDs",
                              "Back Button Active",
                              "Next Button Active",
                              "Music IDs",
                              "Text Active",
                              "Text Area Width",
                              "Text Area Height",
                              "Font Name",
                              "Font Size",
                              "Font Color",
                              "Font Highlight Color",
                              "Text Interface IDs",
                              "Scene Select IDs",
                              "Scene Select Enabled",
                              "Home Button Enabled",
                              "App Name Key",
                              "App Version Key",
                              "Company Name",
                              "Bundle ID",
                              "Back Button",
                              "Next Button",
                              "Home Button",
                              "Loading Image",
                              "Text Interface Background"};
    auto document = QVEProjectDocument::make();
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    // Leaves the two optional keys out of the first comparison; the second one, after both are
    // set, uses the whole list.
    QStringList without = keys;
    without.removeAll("Company Name");
    without.removeAll("Bundle ID");
    QStringList saved = storyOnDisk(package).keys();
    saved.sort();
    // Lists compare position by position and the one above is not alphabetical, so both sides are
    // sorted before they are compared.
    without.sort();
    EXPECT_EQ(saved, without);
    document->setCompanyName(QStringLiteral("Acme"));
    document->setBundleID(QStringLiteral("com.acme.story"));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    saved = storyOnDisk(package).keys();
    saved.sort();
    QStringList all = keys;
    all.sort();
    EXPECT_EQ(saved, all);
}

TEST_F(ProjectDocumentTest, SaveAsKeepsDatesAndTheSamePackageThroughALinkLosesNothing) {
    writeModel(path("Scenes"), scene("1", "Forest"));
    writeFile(path("Assets/Music/5/Content.wav"), "RIFF");
    writeConfig(path("Assets/Music/5"), R"({"name": "Rain.wav"})");
    // An hour in the past, so that a copy stamped with the current time would differ clearly from
    // the original.
    touch(path("Scenes/1/Contents.aro"), -3600);
    auto document = open(package);
    auto forest = document->assetManager()->sceneForID("1");
    ASSERT_TRUE(forest);

    // The same package by a linked path: a save in place.
    const QString linked = dir.filePath("Linked.pmp");
    ASSERT_TRUE(QFile::link(package, linked));
    // The link and the package are one folder under two paths. Treated as a Save As, this would
    // replace the very folder it copies from, so the scene and the sound must still be there
    // afterwards.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(linked)));
    EXPECT_TRUE(QFileInfo::exists(path("Scenes/1/Contents.aro")));
    EXPECT_TRUE(QFileInfo::exists(path("Assets/Music/5/Content.wav")));

    // A new place: the copies keep their dates, so an edit read from disk saves without a question.
    const QString other = dir.filePath("Copy.pmp");
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(other)));
    // The date is how the document notices that a file was changed elsewhere. A copy with a new
    // date would look like such a change when the scene is next saved.
    EXPECT_EQ(QFileInfo(other + "/Scenes/1/Contents.aro").lastModified(),
              QFileInfo(path("Scenes/1/Contents.aro")).lastModified());
    forest->setName("Woods");
    document->didChangeModel(forest);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->assetManager()->isModelModifiedForID("1"));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(other)));
    // No dialog was shown, so the edited scene was written to the copy without a conflict
    // question.
    EXPECT_EQ(dialogs->shown().size(), 0);
    EXPECT_EQ(QFNDocument::readModelFromFile(other + "/Scenes/1/Contents.aro")->name(), QStringLiteral("Woods"));
}

TEST_F(ProjectDocumentTest, LinksInThePackageAreNeverReadOrWrittenThrough) {
    const QString outside = dir.filePath("outside");
    writeFile(outside, "precious");
    // The link points to a file outside the package, which an ordinary open for writing would
    // follow and overwrite.
    ASSERT_TRUE(QFile::link(outside, path("Story")));
    testsupport::ProblemCapture problems;
    auto document = open(package);
    EXPECT_EQ(document->appName(), QStringLiteral("App Name"));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(readFile(outside), QByteArray("precious"));
    // The save replaces the link itself with a regular file and leaves its target alone.
    EXPECT_FALSE(QFileInfo(path("Story")).isSymLink());
    EXPECT_EQ(storyOnDisk(package).size(), 24);
    EXPECT_GE(problems.count("link"), 1);

    // A dangling link: nothing is made where it points.
    QFile::remove(path("Story"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path("Story")));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    // Writing through a dangling link would create its target, so the target's absence shows that
    // the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

TEST_F(ProjectDocumentTest, ADamagedSceneKeepsItsPlaceInTheStoryAndIsReported) {
    // Damaged bytes, and a folder where the archive belongs: neither is dropped silently.
    const std::function<void()> damage[] = {[&] { writeFile(path("Scenes/2/Contents.aro"), "damaged"); },
                                            [&] { QDir().mkpath(path("Scenes/2/Contents.aro/inner")); }};
    for (const auto& damageScene : damage) {
        // Clears what the previous round left, as the two kinds of damage put a file and a folder
        // at the same path.
        QDir(path("Scenes")).removeRecursively();
        writeModel(path("Scenes"), scene("1"));
        writeModel(path("Scenes"), scene("3"));
        damageScene();
        QVariantMap root;
        root.insert("Story IDs", QVariantList{"3", "2", "1"});
        writeFile(path("Story"), platformArchive(root));
        testsupport::ProblemCapture problems;
        auto document = open(package);
        waitUntil([&] { return QVEPendingScans() == 0; });
        QStringList ids;
        for (const auto& s : document->orderedStoryScenes()) ids << s->documentID();
        // Scene 2 cannot be shown, so the ordered scenes leave it out, while the identifiers below
        // still list it between 3 and 1.
        EXPECT_EQ(ids, (QStringList{"3", "1"}));
        EXPECT_EQ(document->storySceneIDs(), (QStringList{"3", "2", "1"}));
        // Unlike an identifier with no folder at all, which the repair removes, a scene that
        // exists but cannot be read is kept. Nothing was repaired, so nothing counts as edited.
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_GE(problems.count("Scenes/2/Contents.aro"), 1);
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
        EXPECT_EQ(storyOnDisk(package).value("Story IDs").toStringList(), (QStringList{"3", "2", "1"}));
    }
    // The last round put a folder where the archive belongs; the save must not have removed it or
    // what is inside.
    EXPECT_TRUE(QFileInfo(path("Scenes/2/Contents.aro/inner")).isDir());
}

// A Story listing one scene a million times made the editor build a tile for each: the
// order keeps its bound (repeats included, as the author may place a scene twice), and
// so does each set.
TEST_F(ProjectDocumentTest, AStoryListsNoMoreThanItsBound) {
    // Builds n identifiers: either "1" repeated, for the order, which may repeat a scene, or 1 to
    // n, for a set, where repeats would collapse and the bound would not be reached.
    auto ids = [](qsizetype n, bool same) {
        QVariantList list;
        for (qsizetype i = 1; i <= n; ++i) list << QString::number(same ? 1 : i);
        return list;
    };
    // The order and the sets have separate bounds. The cases lie well below, exactly at and one
    // past each of them; exactly at the bound nothing is dropped or reported.
    constexpr qsizetype scenes = QVEProjectDocument::MaxStoryScenes, entries = QVEProjectDocument::MaxStoryEntries;
    const struct {
        QVariantList order, set;
        qsizetype orderKept, setKept;
        int problems;
    } cases[] = {
        {{"2", "1", "2"}, {"2", "1"}, 3, 2, 0},
        {ids(scenes, true), ids(entries, false), scenes, entries, 0},
        {ids(scenes + 1, true), ids(entries + 1, false), scenes, entries, 2},
    };
    for (const auto& c : cases) {
        QVariantMap root;
        root.insert("Story IDs", c.order);
        // Scene selection is stored as a set and not as a list, so it is wrapped to be archived as
        // one.
        root.insert("Scene Select IDs", QVariant::fromValue(foundation::VariantSet{c.set}));
        writeFile(path("Story"), platformArchive(root));
        testsupport::ProblemCapture problems;
        auto document = open(package);
        EXPECT_EQ(document->storySceneIDs().size(), c.orderKept);
        // The start of the list is kept and the excess is cut from its end.
        EXPECT_EQ(document->storySceneIDs().first(), c.order.first().toString());
        EXPECT_EQ(document->sceneSelectIDs().size(), c.setKept);
        EXPECT_FALSE(document->isDocumentEdited());
        // One past each bound gives two reports, one for the order and one for the set, each
        // naming a single entry left out.
        EXPECT_EQ(problems.count("the 1 past them were left out"), c.problems)
            << problems.texts().join("\n").toStdString();
    }
}

TEST_F(ProjectDocumentTest, AnUnchangedColourIsSavedWithTheTextItWasReadWith) {
    const QByteArray nul(1, '\0');
    QVariantMap root;
    // As a float, 0.2 is printed in full as 0.200000003. Rewriting the colour from its components
    // would alter the text on each save, so the original text has to be kept with the colour.
    root.insert("Font Color", platformColor({{"NSColorSpace", 2}, {"NSRGB", QByteArray("0.2 0.4 0.6") + nul}}));
    root.insert("Font Highlight Color", platformColor({{"NSColorSpace", 4}, {"NSWhite", QByteArray("0.3") + nul}}));
    writeFile(path("Story"), platformArchive(root));
    auto document = open(package);
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    QByteArray saved = readFile(path("Story"));
    // Searches the raw bytes of the archive, where the component text appears as written. Decoding
    // the colour would hide a change in its spelling.
    EXPECT_TRUE(saved.contains("0.2 0.4 0.6")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("0.3" + nul));
    EXPECT_FALSE(saved.contains("0.200000003"));
    EXPECT_EQ(open(package)->textInterfaceFontColor(), QColor::fromRgbF(0.2f, 0.4f, 0.6f));

    // Setting a colour gives up its kept text. The highlight colour is not touched, so its "0.3"
    // must still be there after this save.
    document->setTextInterfaceFontColor(QColor::fromRgbF(1, 0, 0));
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    saved = readFile(path("Story"));
    EXPECT_FALSE(saved.contains("0.2 0.4 0.6"));
    EXPECT_TRUE(saved.contains("0.3" + nul));
    EXPECT_EQ(open(package)->textInterfaceFontColor(), QColor::fromRgbF(1, 0, 0));
}

TEST_F(ProjectDocumentTest, ImportsReachThePackageOnlyWhenTheProjectIsSaved) {
    writeConfig(path("Assets/Images/300"), R"({"name": "tree"})");
    writeImage(path("Assets/Images/300/iPadNonRetinaImage.png"), Qt::red);
    writeConfig(path("Assets/Music/500"), R"({"name": "Theme.wav"})");
    writeFile(path("Assets/Music/500/Content.wav"), "RIFF");
    // Every check before the save compares with this picture of the package, so a changed byte or
    // an added file would be noticed.
    const auto before = packageFiles(package);
    const QString sources = dir.filePath("sources");
    writeImage(sources + "/tree.png", Qt::blue);
    writeFile(sources + "/Rain.wav", "RIFF....WAVE");
    // Imported, replaced and removed, then closed without saving: the package is as it was.
    {
        auto document = open(package);
        waitUntil([] { return QVEPendingScans() == 0; });
        auto assets = document->assetManager();
        // The package already has an image named "tree", so importing tree.png replaces that one
        // and returns its identifier, 300, instead of making a new one.
        EXPECT_EQ(assets->addImageAtURL(QUrl::fromLocalFile(sources + "/tree.png")), QStringLiteral("300"));
        const QString rain = assets->addSoundEffectFromURL(QUrl::fromLocalFile(sources + "/Rain.wav"));
        ASSERT_FALSE(rain.isEmpty());
        assets->removeMusicForID("500");
        // Lookups already see the unsaved state: the new blue picture, the added sound and the
        // missing music, although the package on disk still holds the old files.
        EXPECT_EQ(QImage(assets->urlForImageID("300", 0, false).toLocalFile()).pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_FALSE(assets->soundEffectURLForID(rain).isEmpty());
        EXPECT_TRUE(assets->musicURLForID("500").isEmpty());
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(packageFiles(package), before);
    }
    EXPECT_EQ(packageFiles(package), before);
    // Looks beside the package, hidden folders included: once the document is gone, no folder with
    // "unsaved" in its name may remain there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter("unsaved").size(), 0);

    // Saved: all of it is there.
    auto document = open(package);
    // The scans finish first, so the import below meets the assets the package already holds.
    waitUntil([] { return QVEPendingScans() == 0; });
    auto assets = document->assetManager();
    assets->addImageAtURL(QUrl::fromLocalFile(sources + "/tree.png"));
    const QString rain = assets->addSoundEffectFromURL(QUrl::fromLocalFile(sources + "/Rain.wav"));
    assets->removeMusicForID("500");
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(QImage(path("Assets/Images/300/iPadNonRetinaImage.png")).pixelColor(0, 0), QColor(Qt::blue));
    // The new sound's folder is named by the identifier returned at import, and its file is stored
    // as Content.wav whatever the source was called.
    EXPECT_EQ(readFile(path("Assets/Sound Effect/" + rain + "/Content.wav")), QByteArray("RIFF....WAVE"));
    EXPECT_FALSE(QFileInfo::exists(path("Assets/Music/500")));
    // "Config.json" is written once, never again by a later import.
    EXPECT_EQ(readFile(path("Assets/Images/300/Config.json")), QByteArray(R"({"name": "tree"})"));
}

#include "projectdocument_test.moc"
