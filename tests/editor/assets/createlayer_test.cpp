/*
 * Checks how a file or a library asset becomes the link of a new scene layer, and the drop view
 * that can deliver such a file. A link is an asset id with a type, 2 for a picture and 4 for a
 * film, and it comes from a chosen URL, a drop or the asset window used as a picker. It is held by
 * the layer window until createLayer passes the finished layer to the completion given when the
 * window was shown.
 */
#include <editor/assets/QVEAssetManagerImagesViewController.h>
#include <editor/assets/QVECreateLayerWindow.h>
#include <editor/assets/QVEFileDropView.h>

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

#include <tests/editor/assets/asset_library_support.h>

namespace {

using testsupport::AssetLibraryTest;

// Keeps the delivered files and counts each kind of drag call separately, so a refused drag can be
// told from an accepted one.
struct DropRecorder : QVEFileDropViewDelegate {
    void didRecieveNewFileForView(QVEFileDropView*, const QUrl& url) override { files << url; }
    void fileDraggingEnteredForView(QVEFileDropView*) override { ++entered; }
    void fileDraggingExitedForView(QVEFileDropView*) override { ++exited; }
    void fileDraggingEndedForView(QVEFileDropView*) override { ++ended; }
    QList<QUrl> files;
    int entered = 0, exited = 0, ended = 0;
};

// The caller owns the result; the tests put it in a unique_ptr at once.
QMimeData* uriList(const QByteArray& text) {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), text);
    return mime;
}

TEST_F(AssetLibraryTest, TheDropViewDeliversTheLocalFileThatPassedAndSaysWhetherItDid) {
    QVEFileDropView view;
    auto recorder = std::make_shared<DropRecorder>();
    // The view gets only a weak reference, so the local shared pointer is what keeps the recorder
    // alive during the test.
    view.setDelegate(appkit::Weak<QVEFileDropViewDelegate>(recorder));
    view.setAllowedFileTypes({QStringLiteral("public.image")});
    const QUrl text = QUrl::fromLocalFile(file("notes.txt"));
    // The file has to exist, and neither its name nor its WAV bytes make it a picture.
    testsupport::writeWav(text.toLocalFile(), 0.01);
    const QUrl png = picture("sky.png");

    // A list of a text file and a picture: the picture is delivered, not the first path.
    std::unique_ptr<QMimeData> both(uriList(text.toEncoded() + "\r\n" + png.toEncoded() + "\r\n"));
    EXPECT_TRUE(view.draggingEntered(both.get()));
    EXPECT_TRUE(view.performDragOperation(both.get()));
    ASSERT_EQ(recorder->files, QList<QUrl>{png});

    struct Refused {
        const char* why;
        QByteArray list;
    };
    for (const Refused& r :
         {Refused{"no picture", text.toEncoded()}, Refused{"not a local file", "https://example.com/sky.png"},
          Refused{"a file-name list is not read", QByteArray()}}) {
        std::unique_ptr<QMimeData> mime(uriList(r.list));
        // An empty list stands for a drag with no URI list at all. The data is replaced by plain
        // text naming the good picture, which must still be refused because text is not read as
        // files.
        if (r.list.isEmpty()) {
            mime.reset(new QMimeData);
            mime->setText(QStringLiteral("<array><string>%1</string></array>").arg(png.toLocalFile()));
        }
        EXPECT_FALSE(view.draggingEntered(mime.get())) << r.why;
        EXPECT_FALSE(view.performDragOperation(mime.get())) << r.why;
    }
    EXPECT_EQ(recorder->entered, 1) << "refused drags are not highlighted";
    // Still the one file from the accepted drop, so none of the refused drops reached the
    // delegate.
    EXPECT_EQ(recorder->files.size(), 1);
    view.draggingExited();
    view.draggingEnded();
    EXPECT_EQ(recorder->exited, 1);
    EXPECT_EQ(recorder->ended, 1);
    // Without a delegate nothing is delivered, so nothing is claimed.
    view.setDelegate(nullptr);
    // The same data was accepted above, so the missing delegate is the only reason for the
    // refusal.
    EXPECT_FALSE(view.performDragOperation(both.get()));
}

class CreateLayer : public AssetLibraryTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the asset manager and the library window
        // handed over below.
        AssetLibraryTest::SetUp();
        layerWindow = std::make_unique<QVECreateLayerWindow>();
        layerWindow->setAssetManager(assets());
        // Handed over as a plain pointer. The layer window is a member of the derived fixture and
        // so is destroyed before the library window of the base.
        layerWindow->setAssetManagerWindow(window.get());
    }
    std::unique_ptr<QVECreateLayerWindow> layerWindow;
};

TEST_F(CreateLayer, ImportsLinkTheLayerAndAFailedOneLeavesNoLinkTypeBehind) {
    QFNSceneLayerModelRef made;
    layerWindow->showWindowWithCompletion([&](const QFNSceneLayerModelRef& layer) { made = layer; });
    // Created without touching anything: the default name is used and there is no link.
    layerWindow->createLayer();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "New Layer");
    EXPECT_TRUE(made->linkedName().isEmpty());
    EXPECT_EQ(made->linkedType(), 0u);

    layerWindow->showWindowWithCompletion([&](const QFNSceneLayerModelRef& layer) { made = layer; });
    // The import happens at once, so type and id are already set before the layer is created.
    layerWindow->didSelectAssetAtURL(picture("Forest.png"));
    EXPECT_EQ(layerWindow->linkedType(), 2u);
    const QString picture = layerWindow->linkedName();
    EXPECT_FALSE(picture.isEmpty());
    // A file that is neither picture nor film: the alert, and no link at all.
    const QString notes = file("notes.txt");
    testsupport::writeWav(notes, 0.01);
    // The picture from before is still linked at this point. A failed import clears it instead of
    // keeping the old link.
    layerWindow->didSelectAssetAtURL(QUrl::fromLocalFile(notes));
    EXPECT_EQ(dialogs->alerts().last().informativeText, "Could not import notes.txt");
    // An empty name is taken as it is; the default name does not come back.
    layerWindow->layerNameTextField()->setText(QString());
    layerWindow->createLayer();
    EXPECT_EQ(made->name(), "");
    EXPECT_TRUE(made->linkedName().isEmpty());
    EXPECT_EQ(made->linkedType(), 0u) << "no link type without a link";

    // A film dropped on the drop view.
    layerWindow->showWindowWithCompletion([&](const QFNSceneLayerModelRef& layer) { made = layer; });
    EXPECT_EQ(layerWindow->layerLinkingLabel()->text(), "Select File");
    // Calls the delegate method itself, as the drop view would after an accepted drop.
    layerWindow->didRecieveNewFileForView(
        layerWindow->dropView(), QUrl::fromLocalFile(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/movie.mp4"));
    layerWindow->createLayer();
    EXPECT_EQ(made->linkedType(), 4u);
    // The id has to be known to the asset manager as a video, so the layer links the imported
    // asset and not the path of the dropped file.
    EXPECT_TRUE(assets()->videoExistsForID(made->linkedName()));
}

TEST_F(CreateLayer, ThePickerLinksOnOkayClearsOnOkayWithNothingAndCancelKeeps) {
    const QString sky = assets()->addImageAtURL(picture("Sky.png"));
    window->sections()[0]->reloadData();
    layerWindow->showWindowWithCompletion([](const QFNSceneLayerModelRef&) {});
    layerWindow->openAssetCatalog();
    // Mask 7 allows sections 0, 1 and 2: Images, Videos and linked objects. Sounds cannot be
    // linked to a layer from here.
    EXPECT_EQ(window->assetSelectionType(), 7u);
    window->sections()[0]->selectRowAtIndex(0, false);
    window->okayPressed();
    EXPECT_EQ(layerWindow->linkedName(), sky);
    EXPECT_EQ(layerWindow->linkedType(), 2u);
    layerWindow->openAssetCatalog();
    // Cancelling reports no choice at all, so the picture linked before stays.
    window->cancelPressed();
    EXPECT_EQ(layerWindow->linkedName(), sky);
    layerWindow->openAssetCatalog();
    // Nothing is selected on this page, so okay confirms an empty id. That is how a user removes a
    // link, and it has to stay distinct from cancelling.
    window->updateToSectionAtIndex(QVEAssetManagerWindow::linkedObjectsIndex);
    window->okayPressed();
    EXPECT_TRUE(layerWindow->linkedName().isEmpty());
    EXPECT_FALSE(layerWindow->linkedType());
}

TEST_F(AssetLibraryTest, TheNewLayerWindowOpensCentredOverTheProjectWindow) {
    QWidget project;
    project.setGeometry(200, 150, 1000, 700);
    project.show();
    auto* layerWindow = new QVECreateLayerWindow(&project);
    layerWindow->showWindowWithCompletion([](const QFNSceneLayerModelRef&) {});
    // Compares the outer frames, title bars included. The two pixels leave room for rounding when
    // a frame has an odd width or height.
    EXPECT_LE((layerWindow->frameGeometry().center() - project.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
