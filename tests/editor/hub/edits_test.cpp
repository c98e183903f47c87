// The edit path: one undoable step per changed value, named from "ActionNames", the
// root model marked changed, and the refreshes and canvas influence of the key.

#include "hubfixture.h"

#include <platform/foundation/bundle.h>
#include <library/model/QFNAnimation.h>
#include <editor/hub/QVEModelKeySets.h>

#include <QDir>
#include <QFile>

namespace {

using namespace hubtest;

// The same key is judged by the class of the model it is asked for: "alpha" gives 0 on a layer but
// 4 on the scene, so each case asks both and compares them separately.
TEST_F(HubTest, InfluenceOfAKeyFollowsTheKeySetsOfTheModelsClass) {
    struct Case {
        const char* key;
        quint64 layerInfluence;
    };
    for (const Case& c : {Case{"alpha", 0}, Case{"scaledLocation", 1}, Case{"scaledLocationPhoneX", 5},
                          Case{"tiles", 6}, Case{"expressionName", 6}, Case{"linkedName", 6}, Case{"name", 4}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QVEEditPipeline::influenceForKey(tree, c.key), c.layerInfluence);
        // On the scene a key that means something special to a layer, such as "tiles", still gives
        // the same 4 as "name"; among these keys only "linkedName" stands out.
        const quint64 sceneInfluence = QString(c.key) == "linkedName" ? 6 : 4;
        EXPECT_EQ(QVEEditPipeline::influenceForKey(scene, c.key), sceneInfluence);
    }
}

TEST_F(HubTest, AnEditIsOneUndoStepThatMarksTheRootChangedAndRefreshes) {
    makeHub();
    // The layer's alpha already is 1.0, so the edit finds old and new value equal and stops before
    // registering. This has to come before the first real edit, while the undo count is still 0
    // and the document unedited.
    hub->editorChildViewUpdatedValue(controls, 1.0, "alpha", apple);
    EXPECT_EQ(undo->undoCount(), 0) << "the current value again registers nothing";
    EXPECT_FALSE(document->isDocumentEdited());

    hub->editorChildViewUpdatedValue(controls, 0.5, "alpha", apple);
    EXPECT_DOUBLE_EQ(apple->alpha(), 0.5);
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->assetManager()->isModelModifiedForID(scene->documentID()));
    // The whole list is compared, so both the order and the absence of further refreshes count:
    // the panel's row first, then the canvas. The closing 0 is the influence that "alpha" has on a
    // layer.
    EXPECT_EQ(log.calls, (QStringList{"panel reloadLayerRows Apple 1", "canvas updatedNode Apple 0"}));
    EXPECT_TRUE(hub->thumbnailRegenerateRequested());

    // Cleared so that what follows shows the calls of the undo alone, not those of the edit before
    // it.
    log.clear();
    undo->undo();
    EXPECT_DOUBLE_EQ(apple->alpha(), 1.0);
    // Undoing refreshes more than editing did: the canvas gets a redraw as its last call, after
    // the node update, and the controls reload because their shown value was changed from
    // elsewhere.
    EXPECT_EQ(log.with("canvas").last(), "canvas redrawScene");
    EXPECT_EQ(log.with("controls"), QStringList{"controls reloadData"});
    EXPECT_TRUE(log.calls.contains("canvas updatedNode Apple 0"));
    undo->redo();
    EXPECT_DOUBLE_EQ(apple->alpha(), 0.5);
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(HubTest, SpecialKeysOfTheEditPath) {
    makeHub();
    // The moment of inertia is stored negated, and the layer's rotation is shown again.
    hub->editorChildViewUpdatedValue(controls, 3, "momentOfInertia", fox);
    EXPECT_DOUBLE_EQ(fox->momentOfInertia(), -3.0);
    EXPECT_TRUE(log.calls.contains("canvas updatedNode Fox 4"));
    // The edit only queues the layer for a rotation preview. The canvas has to report a finished
    // update before the preview is kicked off, and that report also empties the queue, so the
    // preview does not repeat on later updates.
    EXPECT_EQ(hub->modelsNeedingRotationPreview(), QList<QFNModelRef>{fox});
    log.clear();
    hub->canvasViewDidFinishUpdate(canvas);
    EXPECT_TRUE(log.calls.contains("canvas kickRotation Fox"));
    EXPECT_TRUE(hub->modelsNeedingRotationPreview().isEmpty());

    // A name reloads the actions list; a first ambient duration is one usage event.
    QStringList events;
    hub->setUsageEventSink(
        [&](const QString& e, const QVariantMap& p) { events << e + "/" + p.value("Activity").toString(); });
    log.clear();
    hub->editorChildViewUpdatedValue(panel, QStringLiteral("Oak"), "name", tree);
    EXPECT_EQ(log.calls.first(), "panel reloadActionsList");
    // Three duration writes over two layers leave a single entry in the list, so the event is
    // counted neither per edit nor per layer.
    hub->editorChildViewUpdatedValue(controls, 0.0, "duration", tree);
    hub->editorChildViewUpdatedValue(controls, 2.0, "duration", tree);
    hub->editorChildViewUpdatedValue(controls, 3.0, "duration", fox);
    EXPECT_EQ(events, QStringList{"Layer/Ambient"});

    // "addKeyframe" sets nothing.
    log.clear();
    hub->editorChildViewUpdatedValue(details, true, "addKeyframe", tree);
    // The exact list shows that the key takes a way of its own: no row reload and no node update,
    // just the animation on the canvas and the timeline.
    EXPECT_EQ(log.calls, (QStringList{"canvas updateCurrentAnimation", "details reloadAnimationTimeline"}));
    hub->editorChildViewUpdatedValue(details, 1, "alpha", nullptr); // no item: nothing
}

TEST_F(HubTest, ActionNamesComeFromTheTableKeyAndValueFirst) {
    // A temporary folder plays the main bundle, so the test decides which names the table holds.
    QTemporaryDir bundle;
    QFile table(QDir(bundle.path()).filePath("ActionNames.strings"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("\"characterActive-1\" = \"Make Character\";\n\"characterActive\" = \"Character\";\n"
                "\"alpha\" = \"Opacity\";\n\"tiles\" = \"tiles\";\n");
    // Closing writes out the buffered text; the table must be on disk before the bundle path
    // points to it and the first name is looked up.
    table.close();
    foundation::Bundle::setMainBundlePath(bundle.path());
    // With true the entry "characterActive-1" is found first. With false the table has no entry
    // for the value, so the plain "characterActive" answers.
    EXPECT_EQ(QVEEditPipeline::actionNameForKey("characterActive", true), "Make Character");
    EXPECT_EQ(QVEEditPipeline::actionNameForKey("characterActive", false), "Character");
    EXPECT_EQ(QVEEditPipeline::actionNameForKey("tiles", 3), "") << "a name equal to its key is no name";
    EXPECT_EQ(QVEEditPipeline::actionNameForKey("rows", 3), "");

    makeHub();
    hub->editorChildViewUpdatedValue(controls, 0.5, "alpha", tree);
    EXPECT_EQ(undo->undoActionName(), "Opacity");
    undo->undo();
    EXPECT_EQ(undo->redoActionName(), "Opacity") << "undoing names nothing anew";

    // A name kept from the last edit gives way to a table read since.
    QTemporaryDir other;
    QFile renamed(QDir(other.path()).filePath("ActionNames.strings"));
    ASSERT_TRUE(renamed.open(QIODevice::WriteOnly));
    renamed.write("\"alpha\" = \"Fade\";\n");
    renamed.close();
    // The path changes while the same hub lives on and has already named an "alpha" edit
    // "Opacity", so a name remembered per key without regard to the table would show up here.
    foundation::Bundle::setMainBundlePath(other.path());
    hub->editorChildViewUpdatedValue(controls, 0.25, "alpha", tree);
    EXPECT_EQ(undo->undoActionName(), "Fade");
    // The bundle path is static and outlives the test, while the temporary folders are removed at
    // its end, so it is set back for the tests that follow.
    foundation::Bundle::setMainBundlePath(QString());
}

// Runs of one key of one class and then another: each edit takes its own key's way.
TEST_F(HubTest, EditsOfOneClassByTurnsOfKeysEachTakeTheirOwnWay) {
    makeHub();
    // The starting values are read rather than assumed, to compare with them once every step is
    // undone.
    const quint64 tiles = apple->tiles();
    const double moment = apple->momentOfInertia();
    // The order is deliberate: a stored key, an adapter key, a stored key on another object of the
    // same class, then a key with special handling. If the way of the previous key were reused for
    // the class, one of these values would end up wrong.
    hub->editorChildViewUpdatedValue(controls, 0.5, "alpha", apple);
    hub->editorChildViewUpdatedValue(controls, QVariantList{10, 3}, "spriteTiles", apple);
    hub->editorChildViewUpdatedValue(controls, 0.25, "alpha", fox);
    hub->editorChildViewUpdatedValue(controls, 3, "momentOfInertia", apple);
    EXPECT_EQ(apple->tiles(), 10u);
    // Ten tiles in 3 rows need 10 / 3 rounded up, so 4 columns.
    EXPECT_EQ(apple->columns(), 4u) << "the sprite sheet goes through its adapter";
    EXPECT_DOUBLE_EQ(fox->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(apple->momentOfInertia(), -3.0);
    hub->editorChildViewUpdatedValue(controls, QVariantList{10, 3}, "spriteTiles", apple);
    // The count is the four edits above. The repeated pair must be compared with what the adapter
    // reads, as the layer has no single stored value to hold against it.
    EXPECT_EQ(undo->undoCount(), 4) << "an unchanged sprite sheet reads back equal through its adapter";
    while (undo->canUndo()) undo->undo();
    EXPECT_DOUBLE_EQ(apple->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(fox->alpha(), 1.0);
    EXPECT_EQ(apple->tiles(), tiles);
    EXPECT_DOUBLE_EQ(apple->momentOfInertia(), moment);
}

TEST_F(HubTest, ActionKeysUndoWhatTheyDid) {
    makeHub();
    // An added expression goes away again.
    hub->editorChildViewUpdatedValue(controls, true, "addExpression", fox);
    ASSERT_EQ(fox->characterExpressions().size(), 1);
    undo->undo();
    EXPECT_EQ(fox->characterExpressions().size(), 0);
    undo->redo();
    EXPECT_EQ(fox->characterExpressions().size(), 1);

    // A flip is undone by flipping back.
    fox->setScaleHeight(2);
    // The false is not used: the height changes sign whatever is sent. The scale of 2 was set
    // directly on the model and is no undo step, so one undo leads from -2 back to 2.
    hub->editorChildViewUpdatedValue(controls, false, "flipVertical", fox);
    EXPECT_DOUBLE_EQ(fox->scaleHeight(), -2);
    undo->undo();
    EXPECT_DOUBLE_EQ(fox->scaleHeight(), 2);

    // A deleted keyframe comes back at its place; a changed one gets its values back.
    auto move = std::make_shared<QFNAnimation>();
    scene->setActions(QFNActionSet{move});
    // Three keyframes, so that the deleted one has a neighbour on each side and coming back at the
    // end would be noticed.
    auto first = move->createKeyframe(), second = move->createKeyframe(), third = move->createKeyframe();
    // The keyframes were made after makeHub had opened the scene, so the hub goes to another model
    // and back to take note of them.
    hub->setModel(owl);
    hub->setModel(scene); // keyframes are seen when the model is opened
    hub->editorChildViewUpdatedValue(details, foundation::boxObject(second), "keyframeDeleted", move);
    EXPECT_EQ(move->keyframes().size(), 2);
    undo->undo();
    ASSERT_EQ(move->keyframes().size(), 3);
    // The pointers are compared: the same keyframe object returns, not a copy of it.
    EXPECT_EQ(move->keyframes()[1], second);
    undo->redo();
    EXPECT_EQ(move->keyframes().size(), 2);

    const double before = third->keyTime();
    // By the time of the report the old time is gone from the keyframe, so undo can restore it
    // only from what was noted when the scene was opened.
    third->setKeyTime(5.0); // the keyframe inspector changes the keyframe, then reports it
    hub->editorChildViewUpdatedValue(controls, foundation::boxObject(third), "keyframeUpdated", move);
    undo->undo();
    EXPECT_DOUBLE_EQ(third->keyTime(), before);
    undo->redo();
    EXPECT_DOUBLE_EQ(third->keyTime(), 5.0);
    (void)first;
}

TEST_F(HubTest, VisibilityTogglesTheHiddenSetAndUndoTogglesItBack) {
    makeHub();
    // The Layers section reports whether the layer is now hidden.
    hub->editorChildViewUpdatedValue(panel, true, QVEVisibilityKey, fox);
    EXPECT_FALSE(hub->canvasViewShouldRenderModel(canvas, fox));
    // The step can be undone even so: registering an undo and marking the document changed are
    // separate matters.
    EXPECT_FALSE(document->isDocumentEdited()) << "hiding a layer while editing is not a change of the scene";
    EXPECT_TRUE(log.calls.contains("canvas redrawScene"));
    undo->undo();
    EXPECT_TRUE(hub->canvasViewShouldRenderModel(canvas, fox));
    undo->redo();
    EXPECT_FALSE(hub->canvasViewShouldRenderModel(canvas, fox));
}

TEST_F(HubTest, RenamingTheSceneAndLinkingAnAssetAreUndoableEdits) {
    makeHub();
    hub->canvasViewDidRenameSceneToName(canvas, QStringLiteral("Field"));
    EXPECT_EQ(scene->name(), "Field");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(scene->name(), "Meadow");

    // Stands in for the asset window: it notes what the hub asks for and keeps the completion, so
    // that the test can answer later as the user would. Its answer is fixed to the image "sky".
    struct Chooser : QVEAssetChooser {
        quint64 type = 0;
        QString preset;
        std::function<void(bool)> done;
        void setAssetSelectionType(quint64 t) override { type = t; }
        void setSelectedAssetID(const QString& id) override { preset = id; }
        void setCompletion(const std::function<void(bool)>& c) override { done = c; }
        void updateSelection() override {}
        QString selectedAssetID() const override { return "sky"; }
        quint64 selectedAssetType() const override { return QFNLinkedTypeImage; }
    } chooser;
    hub->setAssetManagerWindow(&chooser);
    struct Case {
        QFNModelRef item;
        quint64 sections;
    };
    // An edit of "linkedName" without a value opens the chooser instead of writing. The sections
    // offered depend on the item. Apple has to come last, because its completion replaces Tree's
    // and is the one called below.
    for (const Case& c : {Case{tree, 5}, Case{apple, 7}}) {
        hub->editorChildViewUpdatedValue(controls, {}, "linkedName", c.item);
        EXPECT_EQ(chooser.type, c.sections);
    }
    chooser.done(false);
    EXPECT_TRUE(apple->linkedName().isEmpty()) << "cancelled";
    log.clear();
    chooser.done(true);
    EXPECT_EQ(apple->linkedName(), "sky");
    EXPECT_EQ(apple->linkedType(), quint64(QFNLinkedTypeImage));
    EXPECT_TRUE(log.calls.contains("canvas updatedNode Apple 2"));
    // Name and type were set together and must go back in one step; a type left without its name
    // would point to nothing.
    undo->undo();
    EXPECT_TRUE(apple->linkedName().isEmpty());
    EXPECT_EQ(apple->linkedType(), 0u);
}

} // namespace
