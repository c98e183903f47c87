/*
 * Drives the asset library window from outside and checks which sections it offers, which asset it
 * hands back and how it ends. A selection type limits the sections, a preset or clicked row
 * supplies the asset, and okayPressed or cancelPressed reports through a stored completion, while
 * a sheet reports through its own callback. Assets added straight to the manager need a reloadData
 * on the pages before rows are selected. A preset takes effect only in the order selection type,
 * asset id, updateSelection.
 */
#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/widgets/chrome/QVESectionHeader.h>
#include <editor/widgets/sections/QVESectionButton.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <tests/editor/assets/asset_library_support.h>

namespace {

using testsupport::AssetLibraryTest;

// Asks isHidden rather than isVisible because a child of a window that is not on screen is never
// visible. The hidden flag tells what the window decided, whether it is shown or not.
QSet<int> shownButtons(const QVEAssetManagerWindow& window) {
    QSet<int> shown;
    const auto buttons = window.menuButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (!buttons.at(i)->isHidden()) shown.insert(i);
    return shown;
}

// One row of the table: the selection mask, the section open before it is applied, and what must
// be shown afterwards. The mask's bits do not follow the section order: 5 has bits 0 and 2 set,
// yet it allows sections 0 and 1.
struct SelectionCase {
    quint64 type;
    int shownBefore;
    QSet<int> buttons;
    int shownAfter;
    bool visual, audio, interface;
};

class SelectionTypes : public AssetLibraryTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTypes, ShowTheAllowedSectionsAndMoveOffADisallowedOne) {
    const SelectionCase& c = GetParam();
    // The old section is opened before the mask is set, since the case is about whether the mask
    // moves the window off it.
    window->updateToSectionAtIndex(c.shownBefore);
    window->setAssetSelectionType(c.type);
    EXPECT_EQ(shownButtons(*window), c.buttons);
    EXPECT_EQ(window->selectedSectionIndex(), c.shownAfter);
    EXPECT_EQ(!window->visualSectionHeader()->isHidden(), c.visual);
    EXPECT_EQ(!window->audioSectionHeader()->isHidden(), c.audio);
    EXPECT_EQ(!window->uiSectionHeader()->isHidden(), c.interface);
    // The static rule is held to the same set as the buttons, so the two cannot drift apart.
    EXPECT_EQ(QVEAssetManagerWindow::validSectionIndexesForSelectionType(c.type), c.buttons);
}

// An allowed section stays open, otherwise the lowest allowed one is taken: mask 5 with section 2
// open goes to 0, and mask 0xC0 with section 0 open goes to 6. With nothing allowed the index
// falls back to 0 although no button is shown. A header stays only while a section of its group
// does, so 32 leaves just the audio header.
INSTANTIATE_TEST_SUITE_P(Table, SelectionTypes,
                         ::testing::Values(SelectionCase{255, 3, {0, 1, 2, 3, 4, 5, 6, 7}, 3, true, true, true},
                                           SelectionCase{0, 4, {}, 0, false, false, false},
                                           SelectionCase{
                                               0x100, 4, {}, 0, false, false, false}, // only the low eight bits count
                                           SelectionCase{32, 0, {5}, 5, false, true, false},
                                           SelectionCase{7, 1, {0, 1, 2}, 1, true, false, false}, // Videos stays
                                           SelectionCase{5, 2, {0, 1}, 0, true, false, false},
                                           SelectionCase{16, 0, {4}, 4, false, true, false},
                                           SelectionCase{0xC0, 0, {6, 7}, 6, false, false, true}));

TEST_F(AssetLibraryTest, APresetAssetIsShownInItsSectionOnlyWhenTheCallerAllowsIt) {
    const QString picture = assets()->addImageAtURL(this->picture("Sky.png"));
    const QString film =
        assets()->addVideoFromURL(QUrl::fromLocalFile(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/movie.mp4"));
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_FALSE(film.isEmpty());
    for (auto* page : window->sections()) page->reloadData();

    // Both pictures and films are allowed here, so it is the preset film alone that decides for
    // the Videos section.
    window->setAssetSelectionType(QVEAssetSelectionImages | QVEAssetSelectionVideos);
    window->setSelectedAssetID(film);
    window->updateSelection();
    EXPECT_EQ(window->selectedSectionIndex(), QVEAssetManagerWindow::videosIndex);
    EXPECT_EQ(window->selectedAssetID(), film);
    EXPECT_EQ(window->selectedAssetType(), 4u);

    // A dialogue picker never shows (or hands back) the picture it was given.
    bool confirmed = false;
    // The picture's section is not allowed now. Okay still confirms with true, but with an empty
    // id and type 0, so a caller has to read that pair as nothing chosen.
    window->setAssetSelectionType(QVEAssetSelectionDialogue);
    window->setSelectedAssetID(picture);
    window->setCompletion([&](bool okay) { confirmed = okay; });
    window->updateSelection();
    EXPECT_EQ(window->selectedSectionIndex(), QVEAssetManagerWindow::dialogueIndex);
    window->okayPressed();
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(window->selectedAssetID().isEmpty());
    EXPECT_EQ(window->selectedAssetType(), 0u);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AssetLibraryTest, OkayAndCancelCallTheCompletionOnceAndASheetEndsWithItsCode) {
    const QString picture = assets()->addImageAtURL(this->picture("Sky.png"));
    window->sections()[0]->reloadData();
    int calls = 0;
    bool last = false;
    window->setAssetSelectionType(QVEAssetSelectionAll);
    window->setSelectedAssetID(picture);
    window->setCompletion([&](bool okay) {
        ++calls;
        last = okay;
    });
    window->updateSelection();
    EXPECT_TRUE(window->isVisible());
    window->okayPressed();
    // The second press must not reach the completion again, so calls stays at 1.
    window->okayPressed();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);
    EXPECT_EQ(window->selectedAssetID(), picture);
    EXPECT_EQ(window->selectedAssetType(), 2u);

    // As a sheet: a double click on a row ends it with 1; the stored completion is untouched.
    window->setCompletion([&](bool) { ++calls; });
    // Starts at -1 because 0 and 1 are both real results; a callback that never ran would be
    // noticed.
    int code = -1;
    window->beginSheet(nullptr, [&](int c) { code = c; });
    window->sections()[0]->tableViewDidDoubleClick();
    EXPECT_EQ(code, 1);
    // Had the sheet used the completion stored just before, calls would be 2 here.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(window->completion());
    window->beginSheet(nullptr, [&](int c) { code = c; });
    window->cancelPressed();
    EXPECT_EQ(code, 0);
    // Outside a sheet a double click does nothing.
    window->sections()[0]->tableViewDidDoubleClick();
    // A completion is still stored at this point, so the unchanged count shows that the double
    // click did not confirm anything.
    EXPECT_EQ(calls, 1);
}

// Closed, the library gives the focus back to the window it was opened from.
TEST_F(AssetLibraryTest, ClosingGivesTheFocusBackToTheWindowItWasOpenedFrom) {
    QWidget project;
    project.show();
    project.activateWindow();
    // Activation is carried out through events, so they are processed after each change before the
    // active window is read. The two ASSERTs make sure the focus really went from the project to
    // the library before its return is tested.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &project);
    window->showAsChildOf(&project);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    window->cancelPressed();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &project);
}

TEST_F(AssetLibraryTest, OnlyTheShownPageReportsTheResultAndSwitchingSectionsTakesItsAsset) {
    const QString picture = assets()->addImageAtURL(this->picture("Sky.png"));
    const QString effect = assets()->addSoundEffectFromURL(sound("Bell.wav"));
    for (auto* page : window->sections()) page->reloadData();
    window->updateToSectionAtIndex(QVEAssetManagerWindow::imagesIndex);
    window->sections()[0]->selectRowAtIndex(0, false);
    EXPECT_EQ(window->selectedAssetID(), picture);
    // The hidden page does keep this row selected. That is why opening its section further down
    // yields the effect without another selection.
    window->sections()[QVEAssetManagerWindow::soundEffectIndex]->selectRowAtIndex(0, false);
    EXPECT_EQ(window->selectedAssetID(), picture) << "a hidden page's report is ignored";
    window->selectSection(window->menuButtons()[QVEAssetManagerWindow::soundEffectIndex]);
    EXPECT_EQ(window->selectedAssetID(), effect);
    EXPECT_EQ(window->selectedAssetType(), 3u);
    EXPECT_TRUE(window->menuButtons()[QVEAssetManagerWindow::soundEffectIndex]->isSelected());
    EXPECT_FALSE(window->menuButtons()[0]->isSelected());
    window->selectSection(window->menuButtons()[QVEAssetManagerWindow::musicIndex]);
    // isNull asks for more than isEmpty: the id has to be a null string, not merely one without
    // characters.
    EXPECT_TRUE(window->selectedAssetID().isNull()) << "the Music page has nothing selected";
}

} // namespace

namespace {

// sendEvent delivers to exactly the widget it is given, without looking for a child under the
// point. The child is therefore looked up here and the position mapped into its coordinates, so
// that widgets placed on a row get the click as they would from a real mouse.
void click(QWidget* viewport, QPoint at) {
    QWidget* target = viewport->childAt(at) ? viewport->childAt(at) : viewport;
    const QPoint local = target->mapFrom(viewport, at);
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The last button argument is the state after the event, so it is NoButton for a release
    // although the left button caused it.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(AssetLibraryTest, ClickingARowMakesItsAssetTheResult) {
    assets()->addImageAtURL(picture("Apple.png"));
    const QString balloon = assets()->addImageAtURL(picture("Balloon.png"));
    window->show();
    // Row 0 is selected first so that the click on row 1 has to change both the selection and the
    // result.
    window->sections()[0]->selectRowAtIndex(0, false);
    QListWidget* table = window->sections()[0]->tableView();
    click(table->viewport(), table->visualItemRect(table->item(1)).center());
    EXPECT_EQ(window->sections()[0]->selectedRow(), 1);
    EXPECT_EQ(window->selectedAssetID(), balloon);
    window->hide();
}

} // namespace
