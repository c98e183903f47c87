/*
 * Runs the hub's structural edits on layers, actions, interactions, scenes and music, and checks
 * what they leave in the models, on the undo stack and in the saved package. The links, rules and
 * actions a test starts from are set before makeHub, and the edits follow. Small helpers join
 * names with commas, so one string shows both content and order. Edits share one undo stack, so
 * their order decides what the next undo takes back. The disk checks save to one path and open the
 * package as a new project, which compares with what was written and not with the objects in
 * memory.
 */
#include "hubfixture.h"

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNElementMetaData.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/desktop/QFNActionGroupEditing.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <tests/support/openproject.h>

namespace {

using hubtest::layer;

QString names(const QFNModelRef& model) {
    QStringList out;
    for (const QFNModelRef& child : model->submodels()) out << child->name();
    return out.join(',');
}

// Takes a plain list, so a scene's action set (through toList()) and a group's actions can both be
// passed. Actions nested in a group do not appear; the group stands there under its own name.
QString actionNames(const QList<QFNActionRef>& actions) {
    QStringList out;
    for (const QFNActionRef& action : actions) out << action->name();
    return out.join(',');
}

// The trigger is stored as a condition under QFNEventTriggerIDKey. It can be a layer's own
// identifier or a full one through a link, as for the wing in the deletion test.
QFNEventRuleRef rule(const QMetaObject& event, const QString& trigger, const QString& name) {
    auto made = std::make_shared<QFNEventRule>(&event);
    made->setName(name);
    made->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, trigger));
    return made;
}

QString ruleNames(const QFNModelRef& model) {
    QStringList out;
    for (const QFNEventRuleRef& r : model->eventRules()) out << r->name();
    return out.join(',');
}

std::shared_ptr<QFNAnimation> animation(const QString& name) {
    auto made = std::make_shared<QFNAnimation>();
    made->setName(name);
    return made;
}

class Structure : public hubtest::HubTest {
protected:
    void SetUp() override {
        // Both registrations come before the base SetUp, so whatever the base builds finds them
        // done.
        QFNDesktopLibrary::install();
        QFNRegisterRuntimeClasses();
        HubTest::SetUp();
    }
    QString path() const { return folder.filePath("Book.pmp"); }
    // Saved, read back from disk as the editor reads it.
    QFNSceneModelRef reopenedScene() {
        // A true result counts as a failed write. ASSERT would need a function returning void, so
        // EXPECT is used and the read goes ahead even after a failure.
        EXPECT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
        auto reread = openProject(path());
        // Looked up by the live scene's identifier, which therefore has to survive saving and
        // reading.
        return reread->assetManager()->sceneForID(scene->documentID());
    }
};

// A new layer goes in at index 0, before its siblings, and one addition is one undo step: a single
// undo drops Second and leaves First.
TEST_F(Structure, AddedLayersStackAndUndoAndRedoThem) {
    makeHub();
    auto first = layer("First"), second = layer("Second");
    hub->addNewLayer(first);
    hub->addNewLayer(second);
    EXPECT_EQ(names(scene), "Second,First,Tree,Fox");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(names(scene), "First,Tree,Fox");
    undo->redo();
    EXPECT_EQ(names(scene), "Second,First,Tree,Fox");
    EXPECT_TRUE(log.calls.contains("canvas updatedNode Second 4"));
}

// The target index counts places before the layer is taken out. Fox going from 1 to 3 leaves a gap
// that shifts L3 from 3 to 2, so Fox lands at 2, just before L3. Tree going to 5, one past the
// last of five layers, ends at 4.
TEST_F(Structure, MovesCountTheIndexBeforeTheMoveAndUndoRestores) {
    for (const char* name : {"L2", "L3", "L4"}) QFNModelEditing::addModel(scene, layer(name));
    makeHub();
    struct Case {
        const char* name;
        QString moved;
        qsizetype index;
        QString after;
    };
    // Tree, Fox, L2, L3, L4 to start with.
    const std::vector<Case> cases = {
        {"down within the parent: 1 to 3 lands at 2", "Fox", 3, "Tree,L2,Fox,L3,L4"},
        {"a negative index is the first place", "L3", -4, "L3,Tree,Fox,L2,L4"},
        {"to the end", "Tree", 5, "Fox,L2,L3,L4,Tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the edited mark of an earlier move would satisfy the check below.
        document->clearEdited();
        hub->moveLayer(scene->modelNamed(c.moved), nullptr, c.index);
        EXPECT_EQ(names(scene), c.after);
        EXPECT_TRUE(document->isDocumentEdited());
        undo->undo();
        EXPECT_EQ(names(scene), "Tree,Fox,L2,L3,L4");
        undo->redo();
        EXPECT_EQ(names(scene), c.after);
        // Restores the starting order, which the next case counts from.
        undo->undo();
    }
    // Into another layer and back, the position converted both ways.
    fox->setValueForKey(QPointF(40, 30), "scaledLocation");
    // Tree gets an offset so that a location counted in the tree differs from one counted in the
    // scene.
    tree->setValueForKey(QPointF(10, 10), "scaledLocation");
    const QPointF before = fox->valueForKey("scaledLocation").toPointF();
    hub->moveLayer(fox, tree, 0);
    EXPECT_EQ(names(tree), "Fox,Apple");
    undo->undo();
    EXPECT_EQ(names(scene), "Tree,Fox,L2,L3,L4");
    EXPECT_EQ(fox->valueForKey("scaledLocation").toPointF(), before);
    // Never into its own subtree.
    const int steps = undo->undoCount();
    hub->moveLayer(tree, apple, 0);
    EXPECT_EQ(names(scene), "Tree,Fox,L2,L3,L4");
    EXPECT_EQ(undo->undoCount(), steps);
}

// The triggers of tree and apple lie within the deleted layer, and so does the wing's, which is
// reached through the link under Tree. The wing belongs to the owl and not to Tree's own children,
// so looking at submodels alone would leave its rule behind.
TEST_F(Structure, DeletingALayerTakesTheRulesOfItsWholeSubtreeAlong) {
    auto link = linkTo(tree, "Owl link", owl);
    scene->setEventRules(QFNEventRuleSet{
        rule(QFNTapEvent::staticMetaObject, tree->documentID(), "tap tree"),
        rule(QFNPressEvent::staticMetaObject, fox->documentID(), "press fox"),
        rule(QFNTapEvent::staticMetaObject, apple->documentID(), "tap apple"),
        rule(QFNTapEvent::staticMetaObject, link->documentID() + wing->documentID(), "tap wing"),
    });
    makeHub();
    hub->removeLayer(tree);
    EXPECT_EQ(names(scene), "Fox");
    EXPECT_EQ(ruleNames(scene), "press fox");
    EXPECT_EQ(undo->undoActionName(), "Delete Layer");
    EXPECT_TRUE(log.calls.contains("panel reloadEventsList"));
    undo->undo();
    EXPECT_EQ(names(scene), "Tree,Fox");
    // Layer and rules come back in one step, and the rules return to their old places: press fox
    // is second again, not first.
    EXPECT_EQ(ruleNames(scene), "tap tree,press fox,tap apple,tap wing");
    undo->redo();
    EXPECT_EQ(ruleNames(scene), "press fox");
    // The edited model itself is never deleted.
    hub->removeLayer(scene);
    EXPECT_EQ(names(scene), "Fox");
}

// Tree stays in the scene as the link layer, its children move under the root of a new linked
// object, and linkedName then holds that object's identifier.
TEST_F(Structure, ConvertingToASmartObjectMovesTheContentAndRewritesReferences) {
    auto moves = animation("Sway");
    moves->setAffectedLayers({QFNElementMetaData::metaDataWithID(tree->documentID(), "Tree")});
    scene->setActions(QFNActionSet{moves});
    makeHub();
    document->clearEdited();
    hub->convertLayerToSmartObject(tree);
    EXPECT_TRUE(tree->submodels().isEmpty());
    EXPECT_EQ(tree->linkedType(), 1u);
    const QString object = tree->linkedName();
    ASSERT_FALSE(object.isEmpty());
    auto root = document->assetManager()->linkedObjectForID(object);
    ASSERT_TRUE(root);
    EXPECT_EQ(names(root), "Apple");
    // The animation names the new object as reached through the layer.
    const QString through = moves->affectedLayers().first()->documentID();
    // The reference was Tree's plain identifier and is now Tree's followed by the object's. The
    // hub resolves it at once, so its tables have to be current when the conversion returns.
    EXPECT_EQ(through, tree->documentID() + object);
    EXPECT_EQ(hub->modelForFullDocumentID(through), root);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Structure, ActionsMoveWithinListsAndGroupsAndComeBack) {
    auto a = animation("A"), b = animation("B"), c = animation("C");
    auto group = std::make_shared<QFNActionGroup>();
    group->setName("G");
    QFNActionGroupEditing::setActions(group, {animation("G1")});
    scene->setActions(QFNActionSet{a, b, c, group});
    makeHub();
    // The index counts places before the move, as for layers: A going from 0 to 2 lands at 1,
    // between B and C.
    hub->moveAction(a, nullptr, 2, nullptr);
    EXPECT_EQ(actionNames(scene->actions().toList()), "B,A,C,G");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(actionNames(scene->actions().toList()), "A,B,C,G");
    // For a group, -1 means the end, whereas moveLayer takes a negative index as the first place.
    // B leaves one list and joins the other in a single step, so one undo restores both.
    hub->moveAction(b, group, -1, nullptr);
    EXPECT_EQ(actionNames(scene->actions().toList()), "A,C,G");
    EXPECT_EQ(actionNames(group->actions()), "G1,B");
    undo->undo();
    EXPECT_EQ(actionNames(scene->actions().toList()), "A,B,C,G");
    EXPECT_TRUE(group->actions().size() == 1);
    undo->redo();
    EXPECT_EQ(actionNames(group->actions()), "G1,B");
    // A group never goes into itself.
    hub->moveAction(group, group, 0, nullptr);
    EXPECT_EQ(actionNames(scene->actions().toList()), "A,C,G");

    auto fresh = animation("New");
    hub->addNewAction(fresh, nullptr);
    EXPECT_EQ(actionNames(scene->actions().toList()), "New,A,C,G");
    hub->removeAction(c, nullptr);
    EXPECT_EQ(actionNames(scene->actions().toList()), "New,A,G");
    EXPECT_EQ(undo->undoActionName(), "Delete Animation");
    // The steps come off in reverse: first the deletion of C, then the addition of New. The two
    // redos below play them forward again.
    undo->undo();
    EXPECT_EQ(actionNames(scene->actions().toList()), "New,A,C,G");
    undo->undo();
    EXPECT_EQ(actionNames(scene->actions().toList()), "A,C,G");
    undo->redo();
    undo->redo();
    EXPECT_EQ(actionNames(scene->actions().toList()), "New,A,G");
}

TEST_F(Structure, ALinkedObjectsActionsAreEditedInTheirOwnRoot) {
    auto flap = animation("Flap");
    owl->setActions(QFNActionSet{animation("Blink"), flap});
    linkTo(scene, "Owl link", owl);
    makeHub();
    // Flap is held by the owl and not by the edited scene. The deletion below has to change the
    // list of the root found here.
    ASSERT_EQ(hub->rootModelFor(flap), owl);
    hub->removeAction(flap, nullptr);
    EXPECT_EQ(actionNames(owl->actions().toList()), "Blink");
    undo->undo();
    EXPECT_EQ(actionNames(owl->actions().toList()), "Blink,Flap");
    // An action nobody holds is left alone, and so is its undo stack.
    const int steps = undo->undoCount();
    hub->removeAction(animation("Stray"), nullptr);
    EXPECT_EQ(undo->undoCount(), steps);
}

// A null rule is ignored. A second tap on the same layer is refused and the first one stays, while
// a second press is accepted, so the limit depends on the event type.
TEST_F(Structure, InteractionsAreAddedOnceForLimitedTypesAndDeletedUndoably) {
    makeHub();
    hub->addNewEventRule(nullptr);
    EXPECT_TRUE(scene->eventRules().isEmpty());
    hub->addNewEventRule(rule(QFNTapEvent::staticMetaObject, fox->documentID(), "tap"));
    hub->addNewEventRule(rule(QFNTapEvent::staticMetaObject, fox->documentID(), "tap again"));
    hub->addNewEventRule(rule(QFNPressEvent::staticMetaObject, fox->documentID(), "press"));
    hub->addNewEventRule(rule(QFNPressEvent::staticMetaObject, fox->documentID(), "press again"));
    EXPECT_EQ(ruleNames(scene), "tap,press,press again");
    // Both press rules have the same type and trigger, so the deletion has to go by the object
    // passed in. Undo puts it back at index 1, before "press again".
    const QFNEventRuleRef press = scene->eventRules().at(1);
    hub->removeEventRule(press);
    EXPECT_EQ(ruleNames(scene), "tap,press again");
    EXPECT_EQ(undo->undoActionName(), "Delete Interaction");
    undo->undo();
    EXPECT_EQ(ruleNames(scene), "tap,press,press again");
    undo->redo();
    EXPECT_EQ(ruleNames(scene), "tap,press again");
}

TEST_F(Structure, ASmartObjectsRuleIsRenamedAndDeletedInItsOwnRoot) {
    const QFNEventRuleRef hoot = rule(QFNTapEvent::staticMetaObject, "owl-eye", "hoot");
    owl->setEventRules(QFNEventRuleSet{hoot});
    scene->setEventRules(QFNEventRuleSet{rule(QFNTapEvent::staticMetaObject, fox->documentID(), "tap")});
    linkTo(scene, "Owl link", owl);
    makeHub();
    // Renamed, it is saved with the object that holds it.
    hub->editorChildViewUpdatedValue(panel, QStringLiteral("hoot twice"), QStringLiteral("name"), hoot);
    EXPECT_EQ(hoot->name(), "hoot twice");
    EXPECT_TRUE(document->assetManager()->isModelModifiedForID(owl->documentID()));
    // The call does not say which root holds the rule; the hub has to find the owl by itself and
    // leave the scene's tap rule alone.
    hub->removeEventRule(hoot);
    EXPECT_TRUE(owl->eventRules().isEmpty());
    EXPECT_EQ(ruleNames(scene), "tap");
    undo->undo();
    // This undo takes back the deletion alone, so the rule returns under its new name.
    EXPECT_EQ(ruleNames(owl), "hoot twice");
    EXPECT_EQ(ruleNames(scene), "tap");
}

TEST_F(Structure, EveryEditIsOnDiskAfterSaving) {
    scene->setActions(QFNActionSet{animation("A"), animation("B")});
    scene->setEventRules(QFNEventRuleSet{rule(QFNTapEvent::staticMetaObject, fox->documentID(), "tap fox")});
    // Saved once before the hub exists, so the edits below are written over a package that is
    // already there.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
    makeHub();
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool(const QFNSceneModelRef&)> onDisk;
    };
    // The cases run in order on one scene, each starting from what the last one left. The lambdas
    // capture by reference, so actions().at(0) is looked up when its case runs. The actions go
    // from A,B to New,A,B, then to A,B,New (index 3 is the end before the move), then to B,New.
    // Deleting Fox takes its tap rule along, which is why "press tree" later stands alone.
    const std::vector<Case> cases = {
        {"add a layer", [&] { hub->addNewLayer(layer("Cloud")); },
         [](const QFNSceneModelRef& s) { return names(s) == "Cloud,Tree,Fox"; }},
        {"move a layer", [&] { hub->moveLayer(fox, nullptr, 0); },
         [](const QFNSceneModelRef& s) { return names(s) == "Fox,Cloud,Tree"; }},
        {"delete a layer", [&] { hub->removeLayer(fox); },
         [](const QFNSceneModelRef& s) { return names(s) == "Cloud,Tree" && s->eventRules().isEmpty(); }},
        {"convert a layer", [&] { hub->convertLayerToSmartObject(tree); },
         [](const QFNSceneModelRef& s) {
             const QFNModelRef t = s->modelNamed("Tree");
             return t && t->submodels().isEmpty() && t->linkedType() == 1;
         }},
        {"add an action", [&] { hub->addNewAction(animation("New"), nullptr); },
         [](const QFNSceneModelRef& s) { return actionNames(s->actions().toList()) == "New,A,B"; }},
        {"move an action", [&] { hub->moveAction(scene->actions().at(0), nullptr, 3, nullptr); },
         [](const QFNSceneModelRef& s) { return actionNames(s->actions().toList()) == "A,B,New"; }},
        {"delete an action", [&] { hub->removeAction(scene->actions().at(0), nullptr); },
         [](const QFNSceneModelRef& s) { return actionNames(s->actions().toList()) == "B,New"; }},
        {"add an interaction",
         [&] { hub->addNewEventRule(rule(QFNPressEvent::staticMetaObject, tree->documentID(), "press tree")); },
         [](const QFNSceneModelRef& s) { return ruleNames(s) == "press tree"; }},
        {"delete an interaction", [&] { hub->removeEventRule(scene->eventRules().at(0)); },
         [](const QFNSceneModelRef& s) { return s->eventRules().isEmpty(); }},
        {"undo the deletion", [&] { undo->undo(); },
         [](const QFNSceneModelRef& s) { return ruleNames(s) == "press tree"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        const QFNSceneModelRef reread = reopenedScene();
        // Stops here on a null scene, because the onDisk checks dereference it.
        ASSERT_TRUE(reread);
        EXPECT_TRUE(c.onDisk(reread));
    }
}

// Scenes and music of the story: each edit one undo step, and the package after a save
// shows exactly what the story holds then.
TEST_F(Structure, StoryEditsUndoAndReachTheDiskOnlyWhenSaved) {
    makeHub();
    const auto& manager = document->assetManager();
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    manager->updateThumbnail(picture, scene->documentID());
    // This asks the disk, while story below asks the open document; where the two differ, a change
    // is waiting for the save.
    const auto folderOf = [&](const QString& id) { return QFileInfo::exists(path() + "/Scenes/" + id); };
    const auto story = [&] {
        QStringList out;
        for (const QFNSceneModelRef& s : document->orderedStoryScenes()) out << s->name();
        return out.join(',');
    };
    // ASSERT returns from the lambda alone: a failed save marks the test as failed, but the lines
    // after the call still run.
    const auto save = [&] { ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path()))); };

    auto second = std::make_shared<QFNSceneModel>();
    second->setName("Scene 2");
    hub->addStoryScene(second, "Add Scene");
    EXPECT_EQ(story(), "Meadow,Scene 2");
    EXPECT_TRUE(document->isDocumentEdited());
    // The copy has its own identifier but the same name, so it is renamed below to tell the two
    // apart in the joined string.
    const QFNSceneModelRef copy = hub->duplicateStoryScene(scene);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->documentID(), scene->documentID());
    EXPECT_EQ(story(), "Meadow,Scene 2,Meadow");
    EXPECT_FALSE(manager->thumbnailForModelID(copy->documentID()).isNull());
    copy->setName("Copy");
    // The order is a list of entries, and one scene may stand in it twice.
    hub->setStoryOrder({second, scene, copy, second}, "Move Scene");
    save();
    EXPECT_EQ(openProject(path())->storySceneIDs(),
              QStringList({second->documentID(), scene->documentID(), copy->documentID(), second->documentID()}));

    // A scene standing twice loses both entries; its folder stays until the save.
    hub->deleteStoryScene(second);
    EXPECT_EQ(story(), "Meadow,Copy");
    EXPECT_TRUE(folderOf(second->documentID()));
    undo->undo();
    // One undo returns both entries to their places, first and last.
    EXPECT_EQ(story(), "Scene 2,Meadow,Copy,Scene 2");
    undo->redo();
    save();
    EXPECT_FALSE(folderOf(second->documentID()));
    EXPECT_EQ(openProject(path())->storySceneIDs(), QStringList({scene->documentID(), copy->documentID()}));

    // Undone after the save: it comes back and is written again.
    undo->undo();
    // The last save removed the folder, so the scene has to be written anew from memory. The story
    // has four entries again because Scene 2 counts twice.
    save();
    EXPECT_TRUE(folderOf(second->documentID()));
    EXPECT_EQ(openProject(path())->orderedStoryScenes().size(), 4);

    // The last scene gone: a new unnamed one takes its place.
    for (const QFNSceneModelRef& s : QList<QFNSceneModelRef>{second, copy, scene}) hub->deleteStoryScene(s);
    const QList<QFNSceneModelRef> left = document->orderedStoryScenes();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first()->name().isEmpty());
    // The replacement scene belongs to the same step as the deletion: one undo takes it out and
    // puts Meadow back.
    undo->undo();
    EXPECT_EQ(story(), "Meadow");
}

TEST_F(Structure, DeletedMusicComesBackByUndoAndLeavesTheDiskAtTheSave) {
    makeHub();
    const auto& manager = document->assetManager();
    QFile wav(folder.filePath("Theme.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    // Four bytes are enough, since the test follows the file and its identifier and plays nothing.
    wav.write("RIFF");
    wav.close();
    const QString saved = manager->addMusicFromURL(QUrl::fromLocalFile(wav.fileName()));
    const auto save = [&] { ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path()))); };
    save();
    // The same file gets a second identifier. Added after the save, this music is not in the
    // package yet.
    const QString fresh = manager->addMusicFromURL(QUrl::fromLocalFile(wav.fileName()));
    // With an empty identifier, the path checks below would look at the music folder itself.
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(fresh.isEmpty());
    const QString musicFolder = path() + "/Assets/Music/";

    // The order decides the undos: fresh is deleted last, so the first undo brings back fresh and
    // the second brings back saved.
    hub->deleteMusicAsset(saved);
    hub->deleteMusicAsset(fresh);
    EXPECT_FALSE(manager->musicExistsForID(saved));
    EXPECT_FALSE(manager->musicExistsForID(fresh));
    EXPECT_TRUE(QFileInfo::exists(musicFolder + saved)); // until the save
    undo->undo();
    EXPECT_TRUE(manager->musicExistsForID(fresh));
    // This save does two things: it removes the folder of the music still deleted and writes the
    // restored one for the first time.
    save();
    EXPECT_FALSE(QFileInfo::exists(musicFolder + saved));
    EXPECT_TRUE(QFileInfo::exists(musicFolder + fresh + "/Content.wav"));
    // Undone after the save that removed it: back, and written again by the next save.
    undo->undo();
    EXPECT_TRUE(manager->musicExistsForID(saved));
    save();
    EXPECT_TRUE(QFileInfo::exists(musicFolder + saved + "/Content.wav"));
}

} // namespace
