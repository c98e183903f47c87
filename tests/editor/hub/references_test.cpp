// Full document identifiers through link layers, the pick lists built on them, the
// refused self-showing link, and the rewrite after layers move into a linked object.

#include "hubfixture.h"

#include <platform/foundation/problems.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>

#include <tests/support/problemcapture.h>

namespace {

using namespace hubtest;

// The links exist before makeHub, so the tables it builds already hold both paths. Behind a link,
// a full identifier is the link layer's identifier followed by the one inside the linked object,
// so the single wing has two.
TEST_F(HubTest, TwoLinksToOneLinkedObjectNameItsLayersTwice) {
    auto first = linkTo(scene, "Owl A", owl);
    auto second = linkTo(scene, "Owl B", owl);
    makeHub();
    const QString s = scene->documentID(), w = wing->documentID(), r = owl->documentID();
    EXPECT_EQ(hub->documentIDToFullDocumentID().value(w),
              (QStringList{first->documentID() + w, second->documentID() + w}));
    EXPECT_EQ(hub->modelForFullDocumentID(first->documentID() + r), owl);
    // The scene is reached through no link, so its full identifier is its plain one.
    EXPECT_EQ(hub->modelForFullDocumentID(s), scene);
    EXPECT_EQ(hub->smartObjectRootModels(), QList<QFNModelRef>{owl});
    EXPECT_EQ(hub->actions().keys().size(), 2) << "the scene under \"\" and the linked object";

    const QStringList once = hub->fullDocumentIDs();
    // A rebuild has to replace the tables: adding to them would list both paths to the wing a
    // second time.
    hub->updateModelReferenceCache();
    EXPECT_EQ(hub->fullDocumentIDs(), once) << "a rebuild gives the same tables";

    // The picker: link layers stand for their linked object's root, which is not listed itself.
    const auto picks = hub->allSubmodelsAndConnectedModelsForModel(scene, QString());
    // The identifier that modelForFullDocumentID resolved to the owl above stands for the link
    // layer in the pick list.
    EXPECT_EQ(picks.value(first->documentID() + r), first);
    EXPECT_EQ(picks.value(first->documentID() + w), wing);
    EXPECT_EQ(picks.value(second->documentID() + w), wing);
    EXPECT_EQ(picks.value(apple->documentID()), apple);
    EXPECT_FALSE(picks.contains(r));
    QList<QFNElementMetaDataRef> items;
    // The list is read right after the call, so the callback has to run before the request
    // returns.
    hub->requestItemMetadataOfType(0, QString(), {}, [&](const auto& list) { items = list; });
    EXPECT_EQ(items.size(), picks.size());

    // A plain identifier of a layer inside the linked object resolves through its full ones.
    foundation::ObjectRef found;
    hub->requestItemWithID(w, 1, [&](const foundation::ObjectRef& item) { found = item; });
    EXPECT_EQ(found, wing);
}

// Following the link inside the owl would lead back into the owl without end. The owl is entered
// once, through the scene's link, so the wing and the inner link layer get one full identifier
// apiece.
TEST_F(HubTest, ALinkedObjectThatShowsItselfIsFollowedOnceAndNamed) {
    linkTo(scene, "Owl", owl);
    auto loop = linkTo(owl, "Owl again", owl);
    // Capturing starts before makeHub, so a problem raised while the tables are built is counted
    // too.
    testsupport::ProblemCapture problems;
    makeHub();
    EXPECT_EQ(hub->documentIDToFullDocumentID().value(wing->documentID()).size(), 1);
    EXPECT_EQ(hub->documentIDToFullDocumentID().value(loop->documentID()).size(), 1);
    hub->allSubmodelsAndConnectedModelsForModel(scene, QString());
    // One problem in all, although the pick list is asked for after the tables were built over the
    // same loop. ASSERT also keeps first() off an empty list.
    ASSERT_EQ(problems.problems().size(), 1);
    EXPECT_TRUE(problems.problems().first().text.contains("Owl again"));
}

// The named layers get the link's prefix and go to the end in their old order, while X keeps its
// plain identifier: Tree, X, Apple becomes X, L+Tree, L+Apple.
TEST_F(HubTest, LayersMovedIntoALinkedObjectAreReferencedThroughTheirLink) {
    auto x = layer("X");
    QFNModelEditing::addModel(scene, x);
    auto move = std::make_shared<QFNAnimation>();
    move->setAffectedLayers({QFNElementMetaData::metaDataWithID(tree->documentID(), "Tree"),
                             QFNElementMetaData::metaDataWithID(x->documentID(), "X"),
                             QFNElementMetaData::metaDataWithID(apple->documentID(), "Apple")});
    scene->setActions(QFNActionSet{QFNActionGroup::actionWithActions({move})});
    makeHub();
    hub->updateRootModelIdentifierReferencesForIdentifiers({tree->documentID(), apple->documentID()}, "L");
    // Read back from the scene, so the check holds whether the action was changed in place or
    // replaced.
    const auto group = std::dynamic_pointer_cast<QFNActionGroup>(scene->actions().first());
    const auto moved = std::dynamic_pointer_cast<QFNAnimation>(group->actions().first());
    QStringList ids;
    for (const auto& entry : moved->affectedLayers()) ids << entry->documentID();
    EXPECT_EQ(ids, (QStringList{x->documentID(), "L" + tree->documentID(), "L" + apple->documentID()}));
}

// g holds h and x, and h holds y. Level by level this gives h, x, y; going depth first would give
// h, y, x. g is not part of its own list.
TEST_F(HubTest, NestedActionsAreListedBreadthFirst) {
    auto y = std::make_shared<QFNAnimation>(), x = std::make_shared<QFNAnimation>();
    auto h = QFNActionGroup::actionWithActions({y});
    auto g = QFNActionGroup::actionWithActions({h, x});
    scene->setActions(QFNActionSet{g});
    makeHub();
    EXPECT_EQ(hub->allSubactionsForAction(g), (QList<QFNActionRef>{h, x, y}));
    foundation::ObjectRef found;
    hub->requestItemWithID(y->documentID(), 2, [&](const foundation::ObjectRef& item) { found = item; });
    EXPECT_EQ(found, y);
}

TEST_F(HubTest, AnEditedLinkedObjectsGroupsNestAsAScenesAndTheirKeyframeEditsUndo) {
    auto flap = std::make_shared<QFNAnimation>();
    auto start = flap->createKeyframe(), end = flap->createKeyframe();
    end->setKeyTime(1);
    auto inner = QFNActionGroup::actionWithActions({flap});
    auto outer = QFNActionGroup::actionWithActions({inner});
    owl->setActions(QFNActionSet{outer});
    makeHub();
    // From here the owl is the edited model, and outer must unfold as a scene's group does: inner
    // first, then flap one level down.
    hub->setModel(owl);
    EXPECT_EQ(hub->allSubactionsForAction(outer), (QList<QFNActionRef>{inner, flap}));
    QStringList picks;
    hub->requestItemMetadataOfType(2, QString(), {}, [&](const auto& list) {
        for (const auto& item : list) picks << item->documentID();
    });
    EXPECT_TRUE(picks.contains(flap->documentID())) << "a grouped action is in the pick list";

    end->setKeyTime(2.5); // the keyframe inspector changes the keyframe, then reports it
    // The keyframe already reads 2.5 here, so the time 1 that undo brings back has to come from
    // what was known before this report.
    hub->editorChildViewUpdatedValue(controls, foundation::boxObject(end), "keyframeUpdated", flap);
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_DOUBLE_EQ(end->keyTime(), 1);
    undo->redo();
    EXPECT_DOUBLE_EQ(end->keyTime(), 2.5);
    (void)start;
}

} // namespace
