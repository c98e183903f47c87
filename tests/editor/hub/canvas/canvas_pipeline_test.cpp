// How edits reach the canvas's nodes on the manual clock: in place at once, or as one
// settled full draw per burst; ambient animations stopped and restarted around an
// update; the node cache reused by image date; smart objects re-centred without undo.

#include "canvastest.h"

#include <platform/foundation/undomanager.h>
#include <library/model/QFNActionController.h>

#include <QDateTime>

using canvastest::CanvasTest;
using canvastest::picture;

namespace {

// A picture layer with a duration and a sideways drift, which together give its node an ambient
// animation to stop and restart.
QFNSceneLayerModelRef drifting(const QString& name) {
    auto layer = picture(name);
    layer->setDuration(2);
    layer->setTranslateXAnimation(30);
    return layer;
}

} // namespace

TEST_F(CanvasTest, AFullDrawWaitsForTheSettlingDelayAndShowsTheScene) {
    auto sun = picture("sun-80x80", {100, 200});
    auto sky = picture("sky-1024x768");
    sceneOf({sun, sky});
    canvas->redrawScene();
    EXPECT_TRUE(canvas->isSceneDrawPending());
    // The two advances add up to 0.31 and bracket the settling delay: nothing is drawn at 0.29,
    // and the draw is done after the second.
    advance(0.29);
    EXPECT_EQ(canvas->fullDrawCount(), 0) << "still settling";
    advance(0.02);
    EXPECT_EQ(canvas->fullDrawCount(), 1);
    EXPECT_FALSE(canvas->isSceneDrawPending());
    EXPECT_FALSE(canvas->isSceneDrawInProgress());
    EXPECT_EQ(editor.willBegin, 1);
    EXPECT_EQ(editor.didFinish, 1);

    // The first submodel is the topmost layer: drawn last.
    const QList<QFNNodeRef> layers = canvas->layerNodes();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.at(0), canvas->cachedNodeForModel(sky));
    EXPECT_EQ(layers.at(1), canvas->cachedNodeForModel(sun));
    EXPECT_EQ(layers.at(1)->position().x, 100);
    EXPECT_EQ(layers.at(1)->position().y, 200);
    // Layers are drawn in ascending rendering order, so the sun, first in the scene and last in
    // this list, needs the higher value to end up on top of the sky.
    EXPECT_LT(layers.at(0)->renderingOrder(), layers.at(1)->renderingOrder());
    EXPECT_FALSE(canvas->cachedNodeForID(editor.root->documentID())) << "the root is never cached";
}

// The edits fall at 0, 0.05, 0.10, 0.15 and 0.20, and the loop ends at 0.25. The draw is done by
// 0.35, so the delay runs from the first edit. If each edit restarted it, the draw would come only
// after 0.50.
TEST_F(CanvasTest, FiveStructuralEditsWithinTheDelayGiveOneDrawShowingAllFive) {
    auto scene = sceneOf({picture("sky-1024x768")});
    drawNow();
    const int draws = canvas->fullDrawCount();
    QList<QFNSceneLayerModelRef> added;
    for (int i = 0; i < 5; ++i) {
        added << picture(QStringLiteral("bird%1-10x10").arg(i));
        QFNModelEditing::addModel(scene, added.last());
        canvas->updatedNodeForModel(added.last(), QVENodeInfluenceFullRedraw);
        advance(0.05);
    }
    EXPECT_EQ(canvas->fullDrawCount(), draws) << "the first edit's delay has not ended";
    advance(0.1);
    EXPECT_EQ(canvas->fullDrawCount(), draws + 1);
    // Long enough for any further draw left over from the later edits to show up.
    advance(1);
    EXPECT_EQ(canvas->fullDrawCount(), draws + 1) << "one draw for the burst";
    for (const auto& layer : added) EXPECT_TRUE(canvas->cachedNodeForModel(layer)) << layer->name().toStdString();
    EXPECT_EQ(canvas->layerNodes().size(), 6);
}

TEST_F(CanvasTest, AnEditOfNodePropertiesUpdatesTheNodeInPlaceWithoutABuild) {
    auto sun = picture("sun-80x80", {100, 200});
    sceneOf({sun, picture("sky-1024x768")});
    drawNow();
    const QFNNodeRef node = canvas->cachedNodeForModel(sun);
    ASSERT_TRUE(node);
    // Later checks compare with these counts, because the first full draw has already reported a
    // begin and a finish.
    const int draws = canvas->fullDrawCount(), begins = editor.willBegin, finishes = editor.didFinish;

    sun->setScaledLocation({-50, 10});
    // No influence flags means that only the node's own properties changed. The existing node is
    // then updated within this call, with no settling delay.
    canvas->updatedNodeForModel(sun, QVENodeInfluenceNone);
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 1) << "at once, without waiting";
    EXPECT_EQ(node->position().x, -50);
    EXPECT_EQ(node->position().y, 10);
    advance(1);
    EXPECT_EQ(canvas->fullDrawCount(), draws) << "no rebuild";
    EXPECT_EQ(canvas->cachedNodeForModel(sun), node);
    // An in-place update reports its begin and finish to the editor just as a full draw does.
    EXPECT_EQ(editor.willBegin, begins + 1);
    EXPECT_EQ(editor.didFinish, finishes + 1);
}

TEST_F(CanvasTest, ALayerWithoutANodeTurnsAnInPlaceEditIntoAFullDraw) {
    auto scene = sceneOf({picture("sky-1024x768")});
    drawNow();
    auto late = picture("moon-20x20");
    QFNModelEditing::addModel(scene, late);
    // The edit asks for an in-place update, but this layer joined the scene after the last draw
    // and has no node to update, so a full draw is scheduled instead.
    canvas->updatedNodeForModel(late, QVENodeInfluenceNone);
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 0);
    EXPECT_TRUE(canvas->isSceneDrawPending());
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_TRUE(canvas->cachedNodeForModel(late));
    // A hidden layer without a node is passed over.
    auto hidden = picture("ghost-20x20");
    QFNModelEditing::addModel(scene, hidden);
    editor.hidden << hidden.get();
    canvas->updatedNodeForModel(hidden, QVENodeInfluenceNone);
    // The update counts as carried out though its only layer was skipped. Without the hidden
    // check, the missing node would have led to another full draw, as it did for the moon.
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 1);
    EXPECT_FALSE(canvas->isSceneDrawPending());
}

// The update has two halves. The call only asks the running drift to stop and leaves the node
// alone; once the action controller reports the stop, the node is updated in place and given a new
// ambient action, which is started.
TEST_F(CanvasTest, AnAnimationResetStopsTheAmbientMotionWaitsForItThenUpdatesAndRestartsIt) {
    auto cloud = drifting("cloud-100x50");
    sceneOf({cloud, picture("sky-1024x768")});
    drawNow();
    const QFNNodeRef node = canvas->cachedNodeForModel(cloud);
    ASSERT_TRUE(node);
    const QFNActionRef ambient = node->ambientAnimationAction();
    ASSERT_TRUE(ambient);
    ASSERT_TRUE(canvas->actionController()->containsAction(ambient)) << "the drift runs after the draw";

    cloud->setTranslateXAnimation(60);
    canvas->updatedNodeForModel(cloud, QVENodeInfluenceAnimationReset);
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 0) << "waits for the drift to stop";
    EXPECT_TRUE(canvas->areActionsStopping());
    // Moves no time forward; it only lets the controller run once and deliver its report of the
    // stop.
    step(0);
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 1) << "the stop's report resumes the update";
    EXPECT_FALSE(canvas->areActionsStopping());
    EXPECT_EQ(canvas->cachedNodeForModel(cloud), node);
    const QFNActionRef renewed = node->ambientAnimationAction();
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, ambient) << "the node carries the edited drift";
    EXPECT_TRUE(canvas->actionController()->containsAction(renewed)) << "and runs it again";
    // Still just the first draw: the reset went through the existing node and built nothing.
    EXPECT_EQ(canvas->fullDrawCount(), 1);
}

// A scrubbed preview belongs to the Actions section: another section shows the scene at rest.
TEST_F(CanvasTest, LeavingTheActionsSectionTakesThePreviewOff) {
    auto sun = picture("sun-80x80");
    sceneOf({sun, picture("sky-1024x768")});
    drawNow();
    const QFNNodeRef node = canvas->cachedNodeForModel(sun);
    ASSERT_TRUE(node);
    const auto rest = node->position();
    auto move = std::make_shared<QFNAnimation>();
    move->addKeyframeWithPosition({0, 0}, {0, 0}, {0, 0}, 0);
    move->addKeyframeWithPosition({300, 0}, {300, 0}, {300, 0}, 1);
    move->setAffectedLayers({QFNElementMetaData::metaDataWithID(sun->documentID(), sun->name())});
    // Speed 0 keeps the animation from advancing by itself, and the offset of 0.5 holds it halfway
    // between the keyframes at 0 and 1. This is how a scrubbed preview is shown.
    move->setSpeed(0);
    move->setOffset(0.5);
    canvas->panelDidShowSection(QVEPanelSectionTypeActions);
    canvas->runAnimations({move});
    step(0.05);
    // The presentation position includes a running animation, whereas position() is the value the
    // node rests at.
    ASSERT_NE(node->presentationPosition().x, rest.x) << "the preview shows the scrubbed time";
    canvas->panelDidShowSection(QVEPanelSectionTypeInteractions);
    drawNow();
    step(0.05);
    EXPECT_FALSE(canvas->currentPlayedAnimationAction());
    // Looked up again because the draw in between may have replaced the node.
    const QFNNodeRef shown = canvas->cachedNodeForModel(sun);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->presentationPosition().x, rest.x);
}

TEST_F(CanvasTest, CacheInvalidationRebuildsTheLayerAndARedrawMayReuseIt) {
    // The cache answers only while the image keeps its date; the test's dates are fixed.
    auto sky = picture("sky-1024x768");
    auto sun = picture("sun-80x80");
    sceneOf({sun, sky});
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1700000000);
    // No asset manager: give the canvas's cache a date source of its own through the factory.
    auto cache = std::dynamic_pointer_cast<QVECanvasNodeCache>(canvas->nodeFactory()->cachingDataSource());
    ASSERT_TRUE(cache);
    // Set before the first draw. With one fixed date for every image, no entry can go stale by
    // date, and a lost entry must come from the invalidation below.
    cache->setDateSource([&](const QString&) { return std::optional<QDateTime>(date); });
    drawNow();
    const QFNNodeRef skyNode = canvas->cachedNodeForModel(sky), sunNode = canvas->cachedNodeForModel(sun);
    ASSERT_TRUE(skyNode && sunNode);

    // A full redraw alone still asks the cache, so both layers come back as the same nodes.
    canvas->updatedNodeForModel(sun, QVENodeInfluenceFullRedraw);
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_EQ(canvas->cachedNodeForModel(sky), skyNode);
    EXPECT_EQ(canvas->cachedNodeForModel(sun), sunNode) << "a structural edit keeps the entry";

    canvas->updatedNodeForModel(sun, QVENodeInfluenceCacheInvalid);
    EXPECT_FALSE(canvas->cachedNodeForModel(sun)) << "dropped at once";
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_TRUE(canvas->cachedNodeForModel(sun));
    // The test still holds sunNode, so the old node is alive and a new one can't have the same
    // address by chance.
    EXPECT_NE(canvas->cachedNodeForModel(sun), sunNode);
    EXPECT_EQ(canvas->cachedNodeForModel(sky), skyNode);
}

// The cache has two kinds of lookup. With an ID and an asset name, it returns a node for reuse
// only if the asset's current date equals the one stored with the entry. With an ID alone, it just
// finds the node and looks at no date.
TEST(CanvasNodeCache, ReusesANodeOnlyWhileItsImageKeepsItsDate) {
    QHash<QString, QDateTime> dates{{"sky", QDateTime::fromSecsSinceEpoch(100)}};
    QVECanvasNodeCache cache;
    // Reads the map by reference, so the changed and removed dates below take effect at the next
    // lookup.
    cache.setDateSource([&](const QString& asset) {
        return dates.contains(asset) ? std::optional<QDateTime>(dates.value(asset)) : std::nullopt;
    });
    cache.setRootID("root");
    // These references keep the nodes alive; the cache itself would not.
    const QFNNodeRef image = QFNNode::node(), text = QFNNode::node(), root = QFNNode::node();
    cache.updateNode(image, "1", "sky");
    cache.updateNode(text, "2", QString());
    cache.updateNode(root, "root", QString());

    EXPECT_EQ(cache.cachedNodeForID("1", "sky"), image);
    EXPECT_FALSE(cache.cachedNodeForID("2", QString())) << "a layer without an image is never reused";
    EXPECT_EQ(cache.cachedNodeForID("2"), text) << "but it is found";
    EXPECT_FALSE(cache.cachedNodeForID("root")) << "the root is never stored";
    EXPECT_FALSE(cache.cachedNodeForID("root", QString()));
    EXPECT_FALSE(cache.cachedNodeForID("", "sky"));

    dates["sky"] = QDateTime::fromSecsSinceEpoch(200);
    EXPECT_FALSE(cache.cachedNodeForID("1", "sky")) << "a changed image is built again";
    dates.remove("sky");
    EXPECT_FALSE(cache.cachedNodeForID("1", "sky")) << "a removed image is built again";

    // A linked object's node stands under the layer's identifier and its link.
    auto link = std::make_shared<QFNSceneLayerModel>();
    link->setLinkedType(QFNLinkedTypeModel);
    link->setLinkedName("L9");
    const QFNNodeRef linked = QFNNode::node();
    // The key is the layer's document ID followed by the link name, which is also what the lookup
    // by model puts together for a linked layer.
    cache.updateNode(linked, link->documentID() + "L9", "L9");
    EXPECT_EQ(cache.cachedNodeForModel(link), linked);
    // Clearing by model does not reach the combined key, so a linked object's node goes only when
    // the whole cache is cleared.
    cache.clearCachedNodeForModel(link);
    EXPECT_EQ(cache.cachedNodeForModel(link), linked) << "prefixed entries stay";
    cache.clearCachedNodes();
    EXPECT_FALSE(cache.cachedNodeForModel(link));

    // Nodes are held weakly.
    {
        // This is the only owning reference, so the node ends with the block and the entry left
        // behind finds nothing.
        auto passing = QFNNode::node();
        cache.updateNode(passing, "3", QString());
    }
    EXPECT_FALSE(cache.cachedNodeForID("3"));
}

TEST_F(CanvasTest, ARedrawAskedForDuringADrawGivesExactlyOneMore) {
    sceneOf({picture("sky-1024x768")});
    int asks = 0;
    editor.onWillBegin = [&] {
        // Asks once, and only from inside a draw. Without the counter each draw would ask for the
        // next and they would never end.
        if (asks++ == 0 && canvas->isSceneDrawInProgress()) canvas->redrawScene();
    };
    drawNow();
    EXPECT_EQ(canvas->fullDrawCount(), 2) << "the draw, then one more right after its swap";
    advance(1);
    // The request made during the draw was used up by the second one, so no third follows after a
    // further second.
    EXPECT_EQ(canvas->fullDrawCount(), 2);
    EXPECT_FALSE(canvas->isSceneRedrawRequested());
    EXPECT_FALSE(canvas->isSceneDrawPending());
}

TEST_F(CanvasTest, EditsWhileRegistrationIsOffChangeNothing) {
    auto sun = picture("sun-80x80", {1, 1});
    sceneOf({sun});
    drawNow();
    // The switch is static and applies to every canvas, so it has to be turned on again before the
    // test ends or later tests would draw nothing.
    QVECanvasView::disableReloadSceneRegistration();
    sun->setScaledLocation({300, 300});
    canvas->updatedNodeForModel(sun, QVENodeInfluenceNone);
    canvas->updatedNodeForModel(sun, QVENodeInfluenceFullRedraw | QVENodeInfluenceCacheInvalid);
    QVECanvasView::enableReloadSceneRegistration();
    // Edits made while the switch is off are dropped and not kept for later: turning it on again
    // brings neither an update nor a draw, and the node stays at its old x of 1.
    EXPECT_EQ(canvas->inPlaceUpdateCount(), 0);
    EXPECT_FALSE(canvas->isSceneDrawPending());
    EXPECT_TRUE(canvas->cachedNodeForModel(sun));
    EXPECT_EQ(canvas->cachedNodeForModel(sun)->position().x, 1);
}

TEST_F(CanvasTest, TwoCanvasesDrawTheirOwnScenesWhenEditedAtOnce) {
    // The second canvas is wired by hand the way the first needs it, with an editor of its own as
    // data source, delegate and outlet source. Only the picture source is shared.
    auto other = std::make_unique<QVECanvasView>();
    canvastest::Editor otherEditor;
    other->resize(1200, 830);
    other->setCanvasDataSource(&otherEditor);
    other->setCanvasDelegate(&otherEditor);
    other->setOutletDataSource(&otherEditor);
    other->nodeFactory()->setAssetSource(pictures);
    auto mine = picture("sun-80x80"), theirs = picture("moon-20x20");
    auto scene = sceneOf({mine});
    auto otherScene = std::make_shared<QFNSceneModel>();
    QFNModelEditing::addModel(otherScene, theirs);
    otherEditor.root = otherScene;
    drawNow();
    other->redrawScene();
    advance(QVECanvasView::SettleDelay + 0.01);

    // Structural edits in both windows within one settling delay: each draws its own.
    auto added = picture("bird-10x10"), otherAdded = picture("owl-10x10");
    QFNModelEditing::addModel(scene, added);
    canvas->updatedNodeForModel(added, QVENodeInfluenceFullRedraw);
    QFNModelEditing::addModel(otherScene, otherAdded);
    other->updatedNodeForModel(otherAdded, QVENodeInfluenceFullRedraw);
    EXPECT_TRUE(canvas->isSceneDrawPending());
    EXPECT_TRUE(other->isSceneDrawPending());
    advance(QVECanvasView::SettleDelay + 0.01);
    // One draw for each canvas at the start and one for its own edit. The other window's edit adds
    // none.
    EXPECT_EQ(canvas->fullDrawCount(), 2);
    EXPECT_EQ(other->fullDrawCount(), 2);
    EXPECT_TRUE(canvas->cachedNodeForModel(added));
    EXPECT_FALSE(canvas->cachedNodeForModel(otherAdded));
    EXPECT_TRUE(other->cachedNodeForModel(otherAdded));
    EXPECT_FALSE(other->cachedNodeForModel(added));
}

// The centre is rounded before it is used, so positions shift by whole numbers and keep their
// fractions: 0.4 - 10 = -9.6 and -3.6 + 4 = 0.4.
TEST_F(CanvasTest, ASmartObjectIsRecentredOnItsOriginWithoutUndo) {
    // Content centred at (10.4, -3.6): every submodel shifts by (-10, 4).
    auto root = std::make_shared<QFNSceneLayerModel>();
    root->setName("Lantern");
    auto left = picture("glass-20x20", {0.4, -3.6});
    auto right = picture("frame-20x20", {20.4, -3.6});
    // Only x has a phone position of its own, so only x shifts there: 50 becomes 40 and y stays at
    // 60.
    right->setScaledLocationPhoneXActive(true);
    right->setScaledLocationPhone({50, 60});
    QFNModelEditing::addModel(root, left);
    QFNModelEditing::addModel(root, right);
    editor.root = root;
    editor.undo = std::make_shared<foundation::UndoManager>();
    canvas->setUndoManager(editor.undo);
    drawNow();

    EXPECT_EQ(left->scaledLocation(), QPointF(-9.6, 0.4));
    EXPECT_EQ(right->scaledLocation(), QPointF(10.4, 0.4));
    EXPECT_EQ(right->scaledLocationPhone(), QPointF(40, 60));
    // Both submodels' locations and the right one's phone location. The left one has no active
    // phone position and so gets no edit for it.
    ASSERT_EQ(editor.edits.size(), 3);
    for (const auto& edit : editor.edits) EXPECT_FALSE(edit.undoRegistration) << edit.key.toStdString();
    // Both switches must stand enabled after the shifts, or the user's next edits would be neither
    // undoable nor drawn.
    EXPECT_TRUE(editor.undo->isUndoRegistrationEnabled());
    EXPECT_TRUE(QVECanvasView::isReloadSceneRegistrationEnabled());
    EXPECT_EQ(canvas->fullDrawCount(), 1) << "the shifts draw nothing of their own";

    // Centred content is left alone.
    editor.edits.clear();
    // The centre is now at (0.4, 0.4), which rounds to zero. The leftover fraction therefore
    // causes no new shift, and repeated draws don't make the content creep.
    EXPECT_EQ(canvas->centerSubmodelsAroundModel(root), QPointF(0, 0));
    EXPECT_TRUE(editor.edits.isEmpty());
}
