// Layers from dropped files: CSV configurations create and overwrite layers with the
// author's scripted answers, take only plain layer settings and look for pictures only
// inside their own folder; dropped pictures ask before clashing names and never
// overwrite on "Keep Both"; other files are never opened.

#include "hubfixture.h"

#include <platform/foundation/dialogs.h>
#include <platform/foundation/problems.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

namespace {

// Adds scripted answers and a folder for dropped files to the hub fixture. The hub is made in
// SetUp, so each test starts with the scene open, holding Tree and Fox, and an empty call log.
class Import : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        dialogs = std::make_shared<foundation::ScriptedDialogService>();
        // The dialog service is shared by the whole process. Alerts take the answers queued with
        // answerAlert, and TearDown removes the service again so that no later test meets these
        // answers.
        foundation::DialogService::setShared(dialogs);
        makeHub();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override {
        foundation::DialogService::setShared(nullptr);
        HubTest::TearDown();
    }
    // The name may contain folders, which are created first. The file closes when it goes out of
    // scope, so the text is on disk before the caller can drop the returned path.
    QString write(const QString& name, const QByteArray& text) {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Saves a real picture that can be decoded, in the format given by the name's extension. Tests
    // about files that merely look like pictures use write instead.
    QString picture(const QString& name) {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Without a target the layers land directly in the open scene, and index 0 puts them before
    // those already there.
    void drop(const QStringList& paths, const QFNModelRef& to = nullptr, qsizetype index = 0) {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        hub->uploadLayerURLs(urls, to, index);
    }
    // Direct children only, in their order; Apple, which lies inside Tree, never appears in the
    // scene's list.
    QStringList names(const QFNModelRef& parent) const {
        QStringList out;
        for (const QFNModelRef& m : parent->submodels()) out << m->name();
        return out;
    }

    std::shared_ptr<foundation::ScriptedDialogService> dialogs;
    QTemporaryDir files;
};

TEST_F(Import, ConfigurationLinesBecomeLayersInFileOrderAtTheDropIndexAndUndoAsOne) {
    const QString csv = write("cfg/layers.csv", "name,centerX,alpha\nA,10,1\nB,20,0.5\nC,30,0.25\n");
    // Index 1 lies between Tree at 0 and Fox at 1, so both the position and the order of the lines
    // can be seen.
    drop({csv}, nullptr, 1);
    EXPECT_EQ(names(scene), (QStringList{"Tree", "A", "B", "C", "Fox"}));
    const auto b = std::dynamic_pointer_cast<QFNSceneLayerModel>(scene->modelNamed("B"));
    ASSERT_TRUE(b);
    // The column "centerX" ends up in the layer's scaled location, so the names in a configuration
    // need not be those of the model.
    EXPECT_EQ(b->scaledLocationX(), 20);
    EXPECT_EQ(b->linkedType(), QFNLinkedTypeImage);
    EXPECT_TRUE(b->linkedName().isEmpty()) << "no picture lies beside the file";
    EXPECT_EQ(undo->undoActionName(), "Import Layers");
    // One undo takes all three layers out, and one redo brings them back in the same places.
    undo->undo();
    EXPECT_EQ(names(scene), (QStringList{"Tree", "Fox"}));
    undo->redo();
    EXPECT_EQ(names(scene), (QStringList{"Tree", "A", "B", "C", "Fox"}));
}

TEST_F(Import, ASecondDropAsksLastLineFirstAndApplyToAllOverwritesOnlyTheColumnsGiven) {
    const QString first = write("cfg/a.csv", "name,centerX,centerY\nA,10,11\nB,20,21\nC,30,31\n");
    // The first drop finds no names in use and asks nothing; it only sets the stage with A, B and
    // C before Tree and Fox, five layers in all.
    drop({first}, nullptr, 0);
    ASSERT_EQ(scene->submodels().size(), 5);
    const QString second = write("cfg/b.csv", "name,centerX\nA,100\nB,200\nC,300\nD,400\n");
    // D is new (never asked); C asks first, "Yes, overwrite." with "Apply to all".
    dialogs->answerAlert(foundation::AlertFirstButtonReturn, true);
    drop({second}, nullptr, 0);
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts().first().messageText, "Overwrite layer C?");
    EXPECT_EQ(dialogs->alerts().first().suppressionButtonTitle, "Apply to all");
    // Just D is inserted, at index 0. The overwritten layers keep their places instead of moving
    // to the drop index.
    EXPECT_EQ(names(scene), (QStringList{"D", "A", "B", "C", "Tree", "Fox"}));
    const auto a = std::dynamic_pointer_cast<QFNSceneLayerModel>(scene->modelNamed("A"));
    EXPECT_EQ(a->scaledLocationX(), 100);
    EXPECT_EQ(a->scaledLocationY(), 11) << "a column not given keeps its value";
    // Overwriting and inserting form one step: the same undo returns A from 100 to 10 and takes D
    // away.
    undo->undo();
    EXPECT_EQ(a->scaledLocationX(), 10);
    EXPECT_EQ(names(scene), (QStringList{"A", "B", "C", "Tree", "Fox"}));

    // "No, create new." without "Apply to all" asks again for each match.
    dialogs->clear();
    // The first file is dropped again and its three lines match A, B and C. Each answer holds for
    // one line, so three are queued, and three new layers join the five present to make 8.
    for (int i = 0; i < 3; ++i) dialogs->answerAlert(foundation::AlertSecondButtonReturn, false);
    drop({first}, nullptr, 0);
    EXPECT_EQ(dialogs->alerts().size(), 3);
    EXPECT_EQ(scene->submodels().size(), 8);
}

TEST_F(Import, IdentityAndStructureColumnsAreIgnoredAndToldOnce) {
    // Collects the problems reported while it exists, so it is made before the drop.
    foundation::ProblemCapture problems;
    const QString before = fox->documentID();
    const QString csv =
        write("cfg/evil.csv", "name,documentID,submodels,parentModel,alpha\nFox,X1,a,b,0.5\nNew,X2,c,d,0.25\n");
    // The answer is for Fox, which already exists and is overwritten; "New" matches nothing and is
    // created without a question.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn, true);
    drop({csv});
    EXPECT_EQ(fox->documentID(), before);
    EXPECT_DOUBLE_EQ(fox->alpha(), 0.5);
    EXPECT_TRUE(scene->modelNamed("New"));
    EXPECT_FALSE(scene->modelWithID("X2"));
    QStringList told;
    for (const auto& problem : problems.problems()) told << problem.text;
    // Two lines of the file carry the column, yet it is told once, for the file and not for each
    // layer.
    EXPECT_EQ(told.filter("documentID").size(), 1) << told.join('\n').toStdString();
    EXPECT_EQ(told.filter("submodels").size(), 1);
    EXPECT_EQ(told.filter("parentModel").size(), 1);
    EXPECT_TRUE(told.filter("alpha").isEmpty());
}

TEST_F(Import, NamesThatAreNoPlainFileNameLookForNoPictureAndSubfoldersAreSearched) {
    picture("cfg/art/Leaf.png");
    // This picture and the next lie beside the "cfg" folder, not in it. With "secret.png" really
    // there, "../secret" would find a file if names were followed as paths, so an empty link shows
    // that the name was refused and not that the file was absent.
    picture("secret.png");
    picture("Outside.png");
    // The link lies inside "cfg" and has a plain name, so only a look at where it leads tells it
    // from a picture of the folder.
    QFile::link(files.filePath("Outside.png"), files.filePath("cfg/Outside.png"));
    const QString csv =
        write("cfg/names.csv", "name,linkedUTI\n../secret,public.png\n/etc/passwd,public.png\na/b,public.png\n"
                               "Leaf,public.png\nOutside,public.png\n");
    drop({csv});
    for (const char* name : {"../secret", "/etc/passwd", "a/b"}) {
        const QFNModelRef layer = scene->modelNamed(name);
        // A refused name costs the picture and not the layer, which is still created under the
        // name as written.
        ASSERT_TRUE(layer) << name;
        EXPECT_TRUE(layer->linkedName().isEmpty()) << name;
    }
    const QFNModelRef leaf = scene->modelNamed("Leaf");
    ASSERT_TRUE(leaf);
    EXPECT_FALSE(leaf->linkedName().isEmpty()) << "found in a subfolder";
    EXPECT_TRUE(document->assetManager()->imageExistsForID(leaf->linkedName()));
    EXPECT_TRUE(scene->modelNamed("Outside")->linkedName().isEmpty()) << "a link out of the folder is not followed";
    // Counting the images also catches a picture that was taken into the project without any layer
    // linking to it.
    EXPECT_EQ(document->assetManager()->numberOfImages(), 1) << "nothing from outside the folder";
}

TEST_F(Import, RaggedOrEmptyConfigurationsChangeNothing) {
    const QStringList before = names(scene);
    // The line "B" lacks a field, and that turns down the whole file, including the well-formed
    // line "A,1". The second file has a header and no lines.
    drop({write("ragged.csv", "name,alpha\nA,1\nB\n"), write("empty.csv", "name,alpha\n")});
    EXPECT_EQ(names(scene), before);
    EXPECT_TRUE(dialogs->alerts().isEmpty());
}

TEST_F(Import, DroppedPicturesAreNamedFromTheFileAndAskBeforeAClash) {
    const QString arm = picture("hero-left-arm.png");
    drop({arm});
    const QFNModelRef first = scene->submodels().first();
    // The extension goes and dashes become spaces for the layer, while the asset keeps the file's
    // name with its dashes, as the lookups further down show.
    EXPECT_EQ(first->name(), "hero left arm");
    EXPECT_EQ(first->linkedType(), QFNLinkedTypeImage);
    const QString firstID = first->linkedName();
    ASSERT_FALSE(firstID.isEmpty());
    EXPECT_EQ(undo->undoActionName(), "Import File");
    EXPECT_TRUE(dialogs->alerts().isEmpty());

    // "Keep Both" twice: " copy", then " copy copy"; the first asset is never overwritten.
    for (int i = 0; i < 2; ++i) {
        // Each drop asks once about the file's own name. On the second drop "hero-left-arm copy"
        // is taken as well, but the next free name is found without another alert, so there are 2
        // and not 3.
        dialogs->answerAlert(foundation::AlertSecondButtonReturn);
        drop({arm});
    }
    ASSERT_EQ(dialogs->alerts().size(), 2);
    EXPECT_EQ(dialogs->alerts().first().buttons, (QStringList{"Replace", "Keep Both"}));
    QSet<QString> linked;
    for (const QFNModelRef& layer : scene->submodels())
        if (!layer->linkedName().isEmpty()) linked.insert(layer->linkedName());
    const auto& images = document->assetManager()->imagesManager();
    const QSet<QString> named = {images->assetIDForName("hero-left-arm"), images->assetIDForName("hero-left-arm copy"),
                                 images->assetIDForName("hero-left-arm copy copy")};
    EXPECT_EQ(linked, named);
    // The size matters beside the comparison: if the three names led to the same ID, both sets
    // would shrink alike and still be equal.
    EXPECT_EQ(linked.size(), 3);
    EXPECT_TRUE(document->assetManager()->imageExistsForID(firstID));
}

TEST_F(Import, ThreePicturesAtIndexZeroStandInReverseAndUndoInOneStep) {
    drop({picture("a.png"), picture("b.png"), picture("c.png")}, nullptr, 0);
    // Each picture goes in at index 0 and pushes the earlier ones down: a, then b a, then c b a.
    // The lines of a configuration, by contrast, keep their order.
    EXPECT_EQ(names(scene), (QStringList{"c", "b", "a", "Tree", "Fox"}));
    undo->undo();
    EXPECT_EQ(names(scene), (QStringList{"Tree", "Fox"}));
}

TEST_F(Import, FilesThatAreNoPicturesAreNeverOpened) {
    // A project package, an archive and a text with a picture's name: nothing comes of them.
    QDir().mkpath(files.filePath("Other.pmp/Assets"));
    write("Other.pmp/Story.plist", "<plist/>");
    write("scene.qfnscene", "bplist00garbage");
    // The extension says picture but the content cannot be decoded, so the name alone must not be
    // enough to create a layer.
    write("fake.png", "this is no picture");
    drop({files.filePath("Other.pmp"), files.filePath("scene.qfnscene"), files.filePath("fake.png")});
    EXPECT_EQ(names(scene), (QStringList{"Tree", "Fox"}));
    EXPECT_TRUE(dialogs->alerts().isEmpty());
}

} // namespace
