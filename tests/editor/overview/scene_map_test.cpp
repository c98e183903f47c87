/*
 * Drives the overview's scene map through the calls its grid would make, then compares places that
 * must agree: the story in the document, the titles of the tiles and, after a save, the project
 * read back from disk. The fixture supplies the document with its scenes Meadow, Orchard and
 * Night, and also the host, the dialogs, the editor hub and the undo manager. The tests call
 * settle() between a change and a look at the tiles. The tile with the empty title at the end of
 * the grid is the one that adds a scene.
 */
#include "overview_fixture.h"

#include <platform/foundation/notifications.h>
#include <editor/overview/QVEOverviewSceneMapViewController.h>
#include <editor/project/QVEModelManager.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>

#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

#include <tests/support/openproject.h>

namespace {

using Map = QVEOverviewSceneMapViewController;

class SceneMap : public overviewtest::OverviewTest {
protected:
    Map* map = nullptr;
    void SetUp() override {
        OverviewTest::SetUp();
        map = show<Map>();
    }
    QVEOverviewCollectionView* grid() const { return map->scenesCollectionView(); }
    // Null when the item at that index is of another class. Look a tile up afresh after the story
    // changes instead of keeping the pointer, because the grid may have replaced it.
    QVESceneCollectionViewItem* tile(int i) const {
        return dynamic_cast<QVESceneCollectionViewItem*>(grid()->itemAtIndexPath({0, i}));
    }
    // Drags the scene at `from` (a drag selects it first) and drops it before tile `to`.
    bool move(int from, int to) {
        grid()->setSelectionIndexPaths({{0, from}});
        QMimeData mime;
        // False can come from three stages: nothing could be written for the drag, the drop was
        // not allowed, or it was not taken. The first two return without settle().
        if (!map->writeItem(grid(), {0, from}, &mime)) return false;
        appkit::IndexPath at{0, to};
        bool onItem = false;
        if (map->validateDrop(grid(), &mime, at, onItem) == Qt::IgnoreAction) return false;
        const bool accepted = map->acceptDrop(grid(), &mime, at, onItem);
        settle();
        return accepted;
    }
};

TEST_F(SceneMap, ShowsTheStoryAndANewSceneTileAndLookingEditsNothing) {
    // An empty name shows as "Untitled" on the tile but is not written back: the story read
    // further down still has "" in that place.
    scenes.at(1)->setName(QString());
    map->reloadData();
    settle();
    EXPECT_EQ(titles(grid()), QStringList({"Meadow", "Untitled", "Night", ""}));
    EXPECT_FALSE(tile(0)->image().isNull());
    EXPECT_TRUE(tile(1)->image().isNull());
    EXPECT_EQ(map->addItem(), tile(3));
    EXPECT_FALSE(map->shouldSelectItem(grid(), {0, 3}));
    EXPECT_FALSE(map->canDragItem(grid(), {0, 3}));
    EXPECT_TRUE(map->canDragItem(grid(), {0, 0}));
    map->viewControllerDidBecomeKey();
    settle();
    EXPECT_FALSE(document->isDocumentEdited());

    map->addSceneFromItem(tile(0)); // only the new-scene tile adds
    map->addSceneFromItem(map->addItem());
    settle();
    // Three scenes stand already, so the added one is called "Scene 4".
    EXPECT_EQ(story(), QStringList({"Meadow", "", "Night", "Scene 4"}));
    EXPECT_EQ(titles(grid()).size(), 5);
    // Two calls but one event: the call with an ordinary tile reports nothing.
    ASSERT_EQ(host.events.size(), 1);
    EXPECT_EQ(host.events.first().first, "Scene");
    EXPECT_EQ(host.events.first().second.value("Activity"), "Add");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(story().size(), 3);
}

TEST_F(SceneMap, DraggingMovesTheSelectedSceneAndTheOrderIsSaved) {
    struct Case {
        int from, to;
        QStringList order;
    };
    // The cases build on each other, each starting from the order the previous one left. The
    // target counts tiles before the dragged one is taken out: for {0, 2} Meadow leaves place 0,
    // so target 2 becomes place 1 and the order is Orchard, Meadow, Night.
    const std::vector<Case> cases = {
        {0, 2, {"Orchard", "Meadow", "Night"}}, // between the second and the third
        {1, 0, {"Meadow", "Orchard", "Night"}},
        {0, 3, {"Orchard", "Night", "Meadow"}},
        {2, 0, {"Meadow", "Orchard", "Night"}},
        {0, 9, {"Orchard", "Night", "Meadow"}}, // beyond the new-scene tile: just before it
        {1, 1, {"Orchard", "Night", "Meadow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_TRUE(move(c.from, c.to));
        EXPECT_EQ(story(), c.order);
        // The first three titles only, which leaves out the new-scene tile.
        EXPECT_EQ(titles(grid()).mid(0, 3), c.order);
    }
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
    QStringList reread;
    for (const QFNSceneModelRef& s : openProject(path())->orderedStoryScenes()) reread << s->name();
    EXPECT_EQ(reread, QStringList({"Orchard", "Night", "Meadow"}));
    // One undo takes back the {0, 9} move although {1, 1} came after it: a drop that changes
    // nothing is accepted but leaves no undo step. Saving in between does not empty the undo
    // history.
    undo->undo();
    EXPECT_EQ(story(), QStringList({"Meadow", "Orchard", "Night"}));
}

TEST_F(SceneMap, ASceneDroppedByIdentifierStandsTwiceAndAnUnknownOneIsRefused) {
    QMimeData mime;
    // This drag type carries a document identifier and inserts instead of moving, so Night stays
    // at the end and also appears in front.
    mime.setData(Map::AllSceneCollectionViewDragType, scenes.at(2)->documentID().toUtf8());
    EXPECT_TRUE(map->acceptDrop(grid(), &mime, {0, 0}, false));
    EXPECT_EQ(story(), QStringList({"Night", "Meadow", "Orchard", "Night"}));
    QMimeData stranger;
    stranger.setData(Map::AllSceneCollectionViewDragType, QByteArray("../../etc"));
    EXPECT_FALSE(map->acceptDrop(grid(), &stranger, {0, 0}, false));
    EXPECT_EQ(story().size(), 4);
}

TEST_F(SceneMap, DeletingAsksFirstAndIsUndoneWholeUntilTheSave) {
    const QString orchard = scenes.at(1)->documentID();
    const QString folderOfOrchard = path() + "/Scenes/" + orchard;
    grid()->setSelectionIndexPaths({{0, 1}});
    // The answer is queued before the deletion, since the alert is answered from it while the call
    // runs its course.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn); // "No"
    map->deleteStorySceneModelWithCollectionView(grid());
    settle();
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().alert.messageText, "Delete Scene");
    EXPECT_EQ(dialogs->shown().first().alert.informativeText, "Are you sure you want to delete Orchard?");
    EXPECT_EQ(story().size(), 3);

    dialogs->answerAlert(foundation::AlertSecondButtonReturn); // "Yes"
    map->deleteStorySceneModelWithCollectionView(grid());
    settle();
    EXPECT_EQ(story(), QStringList({"Meadow", "Night"}));
    EXPECT_EQ(titles(grid()), QStringList({"Meadow", "Night", ""}));
    EXPECT_EQ(hub->model(), scenes.first()) << "another scene than the edited one: the editor stays";
    // Deleting changes only the story in memory. The scene's folder has to outlive it until the
    // next save, so that undo can bring back the scene with its files.
    EXPECT_TRUE(QFileInfo::exists(folderOfOrchard));
    undo->undo();
    EXPECT_EQ(story(), QStringList({"Meadow", "Orchard", "Night"}));
    undo->redo();
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
    EXPECT_FALSE(QFileInfo::exists(folderOfOrchard));
    EXPECT_FALSE(openProject(path())->storySceneIDs().contains(orchard));
}

TEST_F(SceneMap, DeletingTheEditedSceneMovesTheEditorOnAndTheOverviewStays) {
    ASSERT_EQ(hub->model(), scenes.first());
    grid()->setSelectionIndexPaths({{0, 0}});
    dialogs->answerAlert(foundation::AlertSecondButtonReturn);
    map->deleteStorySceneModelWithCollectionView(grid());
    settle();
    // The scene after the deleted one takes over in the editor.
    EXPECT_EQ(hub->model(), scenes.at(1));
    EXPECT_EQ(host.dismissed, 0);
}

TEST_F(SceneMap, DeletingTheLastSceneLeavesOneUntitledScene) {
    for (int i = 0; i < 3; ++i) {
        // Index 0 each time, because the remaining scenes move up. The third deletion would empty
        // the story, and an untitled scene takes the place.
        grid()->setSelectionIndexPaths({{0, 0}});
        dialogs->answerAlert(foundation::AlertSecondButtonReturn);
        map->deleteStorySceneModelWithCollectionView(grid());
        settle();
    }
    EXPECT_EQ(titles(grid()), QStringList({"Untitled", ""}));
}

TEST_F(SceneMap, DuplicatingCopiesTheThumbnailAndRenamingReachesTheDisk) {
    std::unique_ptr<QMenu> menu(tile(0)->makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().at(0)->isEnabled());
    EXPECT_FALSE(map->addItem()->makeMenu(nullptr)->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger(); // "Duplicate"
    settle();
    EXPECT_EQ(story(), QStringList({"Meadow", "Orchard", "Night", "Meadow"}));
    // The copy goes to the end with the same name, so only the identifier tells it from the
    // original.
    const QFNSceneModelRef copy = document->orderedStoryScenes().last();
    EXPECT_NE(copy->documentID(), scenes.first()->documentID());
    EXPECT_FALSE(document->assetManager()->thumbnailForModelID(copy->documentID()).isNull());
    EXPECT_FALSE(tile(3)->image().isNull());

    menu.reset(tile(0)->makeMenu(nullptr)); // the grid made new tiles
    menu->actions().at(1)->trigger();       // "Rename"
    QVEDoubleClickEditTextField* field = tile(0)->textField();
    EXPECT_TRUE(field->isEditable());
    field->setText("Sunny Meadow");
    field->textDidEndEditing();
    EXPECT_EQ(scenes.first()->name(), "Sunny Meadow");
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
    // Read from disk into a new document, so names held in memory cannot satisfy the checks.
    const auto reread = openProject(path());
    EXPECT_EQ(reread->assetManager()->sceneForID(scenes.first()->documentID())->name(), "Sunny Meadow");
    EXPECT_TRUE(reread->assetManager()->sceneForID(copy->documentID()));
}

TEST_F(SceneMap, ADoubleClickOpensTheSceneInTheEditorAndLeaves) {
    // The argument is the click count: a single press stays in the overview, the second opens the
    // scene and dismisses it.
    tile(2)->mouseDown(1);
    EXPECT_EQ(host.dismissed, 0);
    tile(2)->mouseDown(2);
    EXPECT_EQ(host.dismissed, 1);
    EXPECT_EQ(hub->model(), scenes.at(2));
}

} // namespace
