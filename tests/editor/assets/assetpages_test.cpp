/*
 * Exercises the pages of the asset library window by calling the handlers that their buttons,
 * wells and rows lead to. Results are checked in several places at once: the rows and wells of the
 * page, the store behind it, the files in the package, the scripted alerts and the collected usage
 * events. Alerts are answered in advance, so an answer has to be set before the call that asks. In
 * the store calls, devices are numbers: 0 and 1 for the two iPad pictures, 2 for iPhone and 3 for
 * TV.
 */
#include <platform/foundation/notifications.h>
#include <editor/assets/QVEAssetManagerAppIconViewController.h>
#include <editor/assets/QVEAssetManagerAssetTableCellView.h>
#include <editor/assets/QVEAssetManagerImagesViewController.h>
#include <editor/assets/QVEAssetManagerLinkedObjectsViewController.h>
#include <editor/assets/QVEAssetManagerSoundEffectViewController.h>
#include <editor/assets/QVEAssetManagerUIElementsViewController.h>
#include <editor/export/QVEAppIcons.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/wells/QVEDragAppIconView.h>
#include <editor/widgets/wells/QVEUploadDeleteImageView.h>

#include <QListWidget>

#include <tests/editor/assets/asset_library_support.h>

namespace {

using testsupport::AssetLibraryTest;

// Gives null when the section at that index is of another class, so a wrong index shows up as a
// failed cast and not as a bad pointer.
template <class Page> Page* page(QVEAssetManagerWindow& window, int index) {
    return dynamic_cast<Page*>(window.sections()[size_t(index)]);
}

QStringList rowNames(const QVEAssetManagerAssetSelectionViewController& page) {
    QStringList names;
    for (int row = 0; row < page.numberOfRows(); ++row) names << page.assetMetaDataForRow(row)->displayName();
    return names;
}

TEST_F(AssetLibraryTest, UploadingSeveralFilesSelectsTheFirstNewAssetAndDeletingAsksFirst) {
    auto* effects = page<QVEAssetManagerSoundEffectViewController>(*window, QVEAssetManagerWindow::soundEffectIndex);
    ASSERT_TRUE(effects);
    window->updateToSectionAtIndex(QVEAssetManagerWindow::soundEffectIndex);
    // The last path is never written to disk. It adds no row but still produces an event, the
    // third one, marked as not successful.
    effects->uploadChosenFiles({sound("b-Wind.wav"), sound("a-Rain.wav"), QUrl::fromLocalFile(file("none.wav"))});
    EXPECT_EQ(rowNames(*effects), (QStringList{"a-Rain.wav", "b-Wind.wav"}));
    // Rows are in name order, so b-Wind, given first, sits in row 1 below a-Rain.
    EXPECT_EQ(effects->selectedRow(), 1) << "the first file given, not the first row";
    EXPECT_EQ(window->selectedAssetID(), assets()->soundEffectManager()->assetIDForName("b-Wind.wav"));
    // One event per file, naming the page's own kind.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].second.value("Asset Type"), "Sound Effect");
    EXPECT_EQ(events[2].second.value("Successful"), false);
    EXPECT_TRUE(document->isDocumentEdited());

    // "No" keeps the asset; "Yes" removes it.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    // The first alert button is "No" and the second is "Yes", so this press leaves both rows in
    // place.
    effects->cellForRow(0)->deleteButtonPressed(nullptr);
    ASSERT_EQ(dialogs->alerts().size(), 1);
    EXPECT_EQ(dialogs->alerts()[0].messageText, "Delete a-Rain.wav");
    EXPECT_EQ(dialogs->alerts()[0].informativeText, "Are you sure you want to delete \"a-Rain.wav\".");
    EXPECT_EQ(effects->numberOfRows(), 2);
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    effects->cellForRow(0)->deleteButtonPressed(nullptr);
    EXPECT_EQ(rowNames(*effects), (QStringList{"b-Wind.wav"}));
}

TEST_F(AssetLibraryTest, AnAudioAssetWhoseSoundFileIsMissingCanStillBeDeleted) {
    auto* effects = page<QVEAssetManagerSoundEffectViewController>(*window, QVEAssetManagerWindow::soundEffectIndex);
    const QString id = assets()->addSoundEffectFromURL(sound("Lost.wav"));
    ASSERT_FALSE(id.isEmpty());
    // Taken while the sound file still exists, to check at the end that deleting the asset removes
    // its whole folder.
    const QString folder = QFileInfo(assets()->soundEffectURLForID(id).toLocalFile()).path();
    ASSERT_TRUE(QFile::remove(assets()->soundEffectURLForID(id).toLocalFile()));
    // The reload must still list the asset although its sound file is gone, otherwise there would
    // be no row to delete it from.
    effects->reloadData();
    ASSERT_EQ(effects->numberOfRows(), 1);
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    effects->cellForRow(0)->deleteButtonPressed(nullptr);
    EXPECT_EQ(effects->numberOfRows(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(AssetLibraryTest, ADeletionReachesThePackageOnlyWhenTheProjectIsSaved) {
    auto* effects = page<QVEAssetManagerSoundEffectViewController>(*window, QVEAssetManagerWindow::soundEffectIndex);
    effects->uploadChosenFiles({sound("Bell.wav")});
    // A false result means that the save succeeded; the sound has to be in the package before its
    // deletion can be tested.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    // Cleared so that the edited flag checked further down can come only from the deletion.
    document->clearEdited();
    const QString id = assets()->soundEffectManager()->assetIDForName("Bell.wav");
    const QString stored = package + "/Assets/Sound Effect/" + id;
    ASSERT_TRUE(QFileInfo::exists(stored + "/Content.wav"));
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    effects->cellForRow(0)->deleteButtonPressed(nullptr);
    EXPECT_EQ(effects->numberOfRows(), 0);
    EXPECT_TRUE(QFileInfo::exists(stored)) << "closing without saving keeps it";
    EXPECT_TRUE(document->isDocumentEdited());
    // The second save is what takes the folder out of the package.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_FALSE(QFileInfo::exists(stored));
}

TEST_F(AssetLibraryTest, RowsAskOnlyATargetThatStillExists) {
    QVEAssetManagerAssetTableCellView row;
    int asked = 0;
    row.setDeleteAction([&](QVEAssetManagerAssetTableCellView*) { ++asked; });
    row.deleteButtonPressed(nullptr);
    EXPECT_EQ(asked, 0) << "no target";
    {
        // The target dies at the closing brace while the row keeps its action. Of the three
        // presses, only the one inside this block is counted.
        QObject target;
        row.setDeleteTarget(&target);
        row.deleteButtonPressed(nullptr);
    }
    row.deleteButtonPressed(nullptr);
    EXPECT_EQ(asked, 1);
}

TEST_F(AssetLibraryTest, ImageFileNamesChooseTheAssetAndDeviceAndWellsChooseTheDevice) {
    auto* images = page<QVEAssetManagerImagesViewController>(*window, QVEAssetManagerWindow::imagesIndex);
    // The ids come back in the order of the files given. Three names reduce to "hero" once suffix
    // and extension are dropped, so they share one id, and "apple" gets its own.
    const QStringList ids = images->requestUploadForAssetsAtURLs(
        {picture("hero@2x~ipad.png"), picture("hero~iphone.jpg"), picture("hero.png"), picture("apple~tv.png")});
    ASSERT_EQ(ids.size(), 4);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0], ids[2]);
    EXPECT_EQ(rowNames(*images), (QStringList{"apple", "hero"}));
    const auto store = assets()->imagesManager();
    struct Variant {
        int device;
        const char* file;
    };
    // The stored name comes from the device, but the extension comes from the imported file, as
    // the JPEG for iPhone shows.
    for (const Variant& v :
         {Variant{1, "iPadRetinaImage.png"}, Variant{2, "iPhoneImage.jpg"}, Variant{0, "iPadNonRetinaImage.png"}})
        EXPECT_EQ(QFileInfo(store->imageURL(ids[0], v.device).toLocalFile()).fileName(), v.file);
    EXPECT_EQ(QFileInfo(store->imageURL(ids[3], 3).toLocalFile()).fileName(), "TVImage.png");

    // A file on the TV well of the selected asset is its TV picture, whatever its name says.
    images->selectRowAtIndex(1, false);
    ASSERT_EQ(images->currentAssetID(), ids[0]);
    EXPECT_TRUE(images->iPadRetinaImageWell()->image());
    EXPECT_FALSE(images->tvImageWell()->image());
    // The well decides here: the name says "other" and iPad retina, yet the picture lands in
    // device 3 of "hero". The last argument marks a drop, which the event reports as its method.
    images->didRecieveNewFileForImageView(images->tvImageWell(), picture("other@2x~ipad.png"), true);
    EXPECT_FALSE(store->imageURL(ids[0], 3).isEmpty());
    EXPECT_EQ(rowNames(*images), (QStringList{"apple", "hero"})) << "the asset keeps its name";
    EXPECT_EQ(events.last().second.value("Method"), "Drag & Drop");
    // Only the iPhone picture goes, after asking.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    images->didDeleteImageForImageView(images->iPhoneImageWell());
    EXPECT_EQ(dialogs->alerts().last().informativeText, "Are you sure you want to delete \"hero\" for iPhone.");
    // Device 2 is emptied while device 1 keeps its picture, so the asset itself stays.
    EXPECT_TRUE(store->imageURL(ids[0], 2).isEmpty());
    EXPECT_FALSE(store->imageURL(ids[0], 1).isEmpty());
    EXPECT_FALSE(images->iPhoneImageWell()->image());
    // A file that is no picture is refused with the file's name.
    const QString text = file("notes.png");
    // Sound data under a picture name, so the extension alone would let it through and only
    // reading the content can refuse it.
    testsupport::writeWav(text, 0.01);
    images->requestUploadForAssetsAtURLs({QUrl::fromLocalFile(text)});
    EXPECT_EQ(dialogs->alerts().last().messageText, "Unable to Import");
    EXPECT_EQ(dialogs->alerts().last().informativeText, "Could not import notes.png");
}

TEST_F(AssetLibraryTest, AppIconGroupsCheckExactPixelSizes) {
    auto* icons = page<QVEAssetManagerAppIconViewController>(*window, QVEAssetManagerWindow::appIconIndex);
    using Status = QVEAssetManagerAppIconViewController::GroupStatus;
    // Status is kept per group of slots and not per slot, so the checks below go through the group
    // of an icon type.
    const int app = QVEAssetManagerAppIconViewController::groupForIconType(iPhoneApp2x);
    const int spotlight = QVEAssetManagerAppIconViewController::groupForIconType(iPhoneSpotlight3x);
    // Twice the size: stored in the 120 pixel file that two slots share, both groups wrong.
    icons->didRecieveNewFileForIconView(icons->slotForIconType(iPhoneApp2x), picture("big.png", {240, 240}), true);
    EXPECT_TRUE(icons->slotForIconType(iPhoneSpotlight3x)->image());
    EXPECT_EQ(icons->groupStatus(app), Status::Wrong);
    EXPECT_EQ(icons->groupStatus(spotlight), Status::Wrong);
    EXPECT_TRUE(icons->statusIcon(app)->toolTip().contains("120 x 120"));
    EXPECT_EQ(events.last().second.value("Asset Type"), "App Icon");
    // The right sizes: one of two filled leaves no status, both make the check mark.
    icons->didRecieveNewFileForIconView(icons->slotForIconType(iPhoneApp2x), picture("120.png", {120, 120}), false);
    // The 120 pixel picture replaces the 240 pixel one, which clears the error, but the 3x slot is
    // still empty, so there is no check mark yet.
    EXPECT_EQ(icons->groupStatus(app), Status::None);
    EXPECT_EQ(events.last().second.value("Method"), "Upload");
    icons->didRecieveNewFileForIconView(icons->slotForIconType(iPhoneApp3x), picture("180.png", {180, 180}), true);
    EXPECT_EQ(icons->groupStatus(app), Status::Right);
    // Removing one slot of a shared size empties the other, without asking.
    icons->didRecieveNewFileForIconView(icons->slotForIconType(iPadSettings2x), picture("58.png", {58, 58}), true);
    // Filling the iPad slot also fills the iPhone one, because both use the same 58 pixel file.
    EXPECT_TRUE(icons->slotForIconType(iPhoneSettings2x)->image());
    icons->deleteAction(icons->slotForIconType(iPadSettings2x));
    EXPECT_FALSE(icons->slotForIconType(iPhoneSettings2x)->image());
    EXPECT_TRUE(dialogs->alerts().isEmpty());
    const int pro = QVEAssetManagerAppIconViewController::groupForIconType(iPadProApp2x);
    icons->didRecieveNewFileForIconView(icons->slotForIconType(iPadProApp2x), picture("167.png", {167, 167}), true);
    // One picture completes this group, whereas the iPhone app group needed two.
    EXPECT_EQ(icons->groupStatus(pro), Status::Right);
}

TEST_F(AssetLibraryTest, OnlyInterfaceElementsTakePictures) {
    auto* elements = page<QVEAssetManagerUIElementsViewController>(*window, QVEAssetManagerWindow::uiElementIndex);
    // The element rows are read only after the reload and any scans it starts have finished.
    elements->reloadData();
    settle();
    const auto names = rowNames(*elements);
    const int back = int(names.indexOf("Back Button"));
    // A missing name gives -1, which must not be passed on as a row number.
    ASSERT_GE(back, 0);
    // Before anything is shown a file is ignored without an event.
    elements->didRecieveNewFileForImageView(elements->iPhoneImageWell(), picture("b.png"), true);
    EXPECT_TRUE(events.isEmpty());
    elements->selectRowAtIndex(back, false);
    // The same call as before, now with a row selected: the picture is stored and an event is
    // sent. The element is looked up by its name, which serves as its id.
    elements->didRecieveNewFileForImageView(elements->iPhoneImageWell(), picture("b.png"), true);
    EXPECT_FALSE(assets()->uiElementManager()->imageURL("Back Button", 2).isEmpty());
    EXPECT_EQ(events.last().second.value("Asset Type"), "UI");
    EXPECT_EQ(events.last().second.value("Successful"), true);
    EXPECT_FALSE(elements->rowForAssetID("Back Button")) << "a picker never returns an element";
}

TEST_F(AssetLibraryTest, NewSmartObjectsGetTheirOwnNamesAndEditOpensTheSelectedOne) {
    auto* objects =
        page<QVEAssetManagerLinkedObjectsViewController>(*window, QVEAssetManagerWindow::linkedObjectsIndex);
    objects->newLinkedObject();
    objects->newLinkedObject();
    objects->newLinkedObject();
    // The first object takes the plain name and later ones get a counter starting at 1.
    EXPECT_EQ(rowNames(*objects), (QStringList{"New Smart Object", "New Smart Object-1", "New Smart Object-2"}));
    EXPECT_EQ(events.last().first, "Smart Object");
    // The lowest free number is used: with the plain name and "-2" taken, the result is "-1" and
    // not "-3".
    EXPECT_EQ(QVEAssetManagerLinkedObjectsViewController::uniqueName({"New Smart Object", "New Smart Object-2"}),
              "New Smart Object-1");

    window->updateToSectionAtIndex(QVEAssetManagerWindow::linkedObjectsIndex);
    objects->selectRowAtIndex(1, false);
    // Kept because the id is needed after the row has been deleted.
    const QString chosen = objects->currentAssetID();
    EXPECT_EQ(window->selectedAssetID(), chosen);
    EXPECT_EQ(window->selectedAssetType(), 1u);
    QString opened;
    auto observer = foundation::NotificationCenter::defaultCenter().observe(
        QVEUpdateEditedModelNotification, {}, [&](const foundation::Notification& n) {
            // The cast gives null for an object of another kind, which leaves the string empty and
            // makes the comparison below fail.
            if (auto* model = n.object.as<QFNModel>()) opened = model->documentID();
        });
    // Shown first, so that the hidden window afterwards is the effect of opening the object.
    window->show();
    objects->editLinkedObject();
    EXPECT_EQ(opened, chosen);
    EXPECT_FALSE(window->isVisible());

    // Deleting drops it from the list at once; its folder goes with the next save.
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    // Row 1 is the object that was just opened, so the middle name disappears and the other two
    // keep theirs without renumbering.
    objects->cellForRow(1)->deleteButtonPressed(nullptr);
    EXPECT_EQ(rowNames(*objects), (QStringList{"New Smart Object", "New Smart Object-2"}));
    EXPECT_FALSE(assets()->linkedObjectExistsForID(chosen));
}

} // namespace
