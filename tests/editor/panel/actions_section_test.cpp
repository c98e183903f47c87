/*
 * Runs the panel's Actions section on a real editor hub and checks what it lists and how it edits.
 * A scene holds its own actions, while linked objects, called smart objects here, hold theirs in
 * separate lists; the outline shows both, and drops, grouping, duplicating and deleting must
 * change the right list. Tests set up the model, call the section as the outline or its buttons
 * would, and compare the result as short strings. The section is reloaded after the model is
 * changed directly. Undo is checked by count as well as by result, so an edit that touches two
 * lists still has to be one step.
 */
#include "panel_fixture.h"

#include <platform/foundation/userdefaults.h>
#include <platform/appkit/pasteboard.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNWaitAction.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/panel/QVEAnimationTableCellView.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/project/QVEProjectDocument.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

using namespace panel_fixture;

namespace {

QFNAnimationRef animation(const QString& name, quint64 type = QFNAnimationTypePosition) {
    auto made = std::make_shared<QFNAnimation>();
    made->setName(name);
    made->setAnimationType(type);
    return made;
}

QFNActionGroupRef group(const QString& name, const QList<QFNActionRef>& actions) {
    auto made = std::make_shared<QFNActionGroup>();
    made->setName(name);
    QFNActionGroupEditing::setActions(made, actions);
    return made;
}

// "A,G(B,C)": the names of a list, a group's members in brackets.
QString names(const QList<QFNActionRef>& actions) {
    QStringList parts;
    for (const QFNActionRef& action : actions) {
        // The cast is null for anything but a group, and that ends the recursion.
        auto g = std::dynamic_pointer_cast<QFNActionGroup>(action);
        parts << (g ? action->name() + "(" + names(g->actions()) + ")" : action->name());
    }
    return parts.join(',');
}
std::string shape(const QList<QFNActionRef>& actions) { return names(actions).toStdString(); }

// The Actions section on a real editor page: a scene with a link layer showing the
// linked objects "Owl" and "Bat", each with its own actions.
struct Actions : ::testing::Test {
    QFNSceneModelRef scene = panel_fixture::scene({layer("Pip"), layer("Tree", {layer("Leaf")})});
    QFNSceneLayerModelRef owl = layer("Owl", {layer("Wing")});
    // The nameless object tests the title and the sorting of a row without a name; the next one
    // has no actions and must not be listed at all.
    QFNSceneLayerModelRef bat = layer("", {layer("Ear")});
    QFNSceneLayerModelRef empty = layer("Empty", {layer("Nothing")});
    std::shared_ptr<QVEProjectDocument> document = QVEProjectDocument::make();
    QTemporaryDir folder;
    QVEEditorViewController* hub = nullptr;
    QVEPanelView* panel = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;

    Actions() {
        // Settings live in memory for the length of a test, so an opened section or a stored
        // choice does not carry over into the next one.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        document->assetManager()->addScene(scene);
        // Each object is registered as an asset and then referred to from the scene by a link
        // layer that holds its identifier. Without that layer the scene would have no tie to the
        // object's actions.
        for (const auto& linked : {owl, bat, empty}) {
            document->assetManager()->addLinkedObject(linked);
            auto link = layer("link");
            link->setLinkedType(QFNLinkedTypeModel);
            link->setLinkedName(linked->documentID());
            QFNModelEditing::addModel(scene, link);
        }
        owl->setActions(QFNActionSet{animation("Flap"), animation("Hoot")});
        bat->setActions(QFNActionSet{animation("Dive")});
        // Linked objects are found in the saved project.
        EXPECT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(folder.filePath("Book.pmp"))));
        // The factory captures this and is shared by all hubs, so it is set only around the
        // constructor and cleared right after. Left in place, it would let a later hub call into a
        // destroyed fixture.
        QVEEditorViewController::setChildViewFactory([this](QWidget* page) {
            QVEEditorViewController::ChildViews views;
            views.panel = panel = QVEPanelView::forEditor(page);
            return views;
        });
        hub = new QVEEditorViewController;
        QVEEditorViewController::setChildViewFactory({});
        undo = foundation::UndoManager::forWindow(hub->window());
        // Steps are not joined merely because they fall into the same turn of the event loop, so
        // undoCount() shows what each edit groups by itself.
        undo->setGroupsByEvent(false);
        hub->resize(1000, 700);
        hub->show();
        hub->setProject(document);
        // The Actions section open, as the author has it.
        panel->panelHeaderDidClick(section());
        QApplication::processEvents();
        // Last, since the setup above edits the document; a later check for an edited document
        // then speaks only of what the test did.
        document->clearEdited();
    }
    // The hub is deleted by hand while the in-memory settings are still installed. The document
    // and the folder are members and are destroyed only after this body, so they outlive it too.
    ~Actions() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
    }
    QVEAnimationsSection* section() { return panel->animationsList(); }
    QVEOutlineView* outline() { return section()->outlineView(); }
    // The rows as one string, joined by "|", with one "-" for each level: Owl opened gives
    // "Owl|-Flap|-Hoot". It reloads the section first, so it shows the present model, and "?"
    // stands for a row with another kind of cell.
    std::string shown() {
        section()->reloadData();
        QApplication::processEvents();
        QStringList out;
        for (int row = 0; row < outline()->numberOfRows(); ++row) {
            auto* cell = dynamic_cast<QVETableCellView*>(outline()->viewAtRow(row));
            out << QString(outline()->levelForRow(row), '-') + (cell ? cell->title() : QStringLiteral("?"));
        }
        return out.join('|').toStdString();
    }
    // The action of that name in the model's list or its groups.
    static QFNActionRef find(const QList<QFNActionRef>& actions, const QString& name) {
        // Depth first, and the first match wins, with a group tested before its members. Names
        // therefore have to be unique within the list searched; null means not found.
        for (const QFNActionRef& action : actions) {
            if (action->name() == name) return action;
            if (auto g = std::dynamic_pointer_cast<QFNActionGroup>(action))
                if (QFNActionRef found = find(g->actions(), name)) return found;
        }
        return nullptr;
    }
    // Searches the scene unless another model is given. Actions of a linked object are not found
    // through the scene: "Flap" needs owl as the second argument.
    QFNActionRef named(const QString& name, const QFNModelRef& in = nullptr) {
        return find((in ? in : QFNModelRef(scene))->actions().toList(), name);
    }
    void rightClick(int r) {
        const QPoint p = outline()->rectOfRow(r).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, outline()->viewport()->mapToGlobal(p), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(outline()->viewport(), &press);
    }
    // Replaces the whole list, so actions fetched before the call are no longer part of the scene.
    void setRoot(const QList<QFNActionRef>& actions) {
        scene->setActions(QFNActionSet(actions.begin(), actions.end()));
        section()->reloadData();
    }
    // Drags the actions and drops them on the item at the child index; the drop's answer.
    bool drag(const QList<QFNActionRef>& actions, const QVariant& target, qsizetype index) {
        // An invalid target means the top level and index -1 means onto the item itself. The
        // result is false both when the rows cannot be written and when the drop is refused.
        QVariantList items;
        for (const auto& action : actions) items << QVEAnimationsSection::itemFor(action);
        QMimeData mime;
        auto pasteboard = appkit::Pasteboard::forMimeData(&mime);
        if (!section()->writeItems(outline(), items, *pasteboard)) return false;
        return section()->acceptDrop(*pasteboard, target, index);
    }
    static QVariant item(const foundation::ObjectRef& object) { return QVEAnimationsSection::itemFor(object); }
};

TEST_F(Actions, RootActionsComeFirstThenSmartObjectsByName) {
    auto wait = std::make_shared<QFNWaitAction>();
    setRoot({animation("Hop"), group("Both", {animation("Spin", QFNAnimationTypeRotation)}), wait});
    shown();
    // With Owl closed its actions stay out of the list. In the expected string the first
    // "Untitled" is the wait action and the last one is the nameless object.
    outline()->collapseItem(item(owl));
    // The nameless linked object sorts as "Unnamed", after "Owl"; one without actions is left out.
    EXPECT_EQ(shown(), "Hop|Both|Untitled|Owl|Untitled");
    outline()->expandItem(item(named("Both")));
    EXPECT_EQ(shown(), "Hop|Both|-Spin|Untitled|Owl|Untitled");
    // "none" marks a row whose cell is not an animation cell, which keeps it apart from an action
    // cell that has an empty icon name.
    auto icon = [&](int row) {
        auto* cell = dynamic_cast<QVEAnimationTableCellView*>(outline()->viewAtRow(row));
        return cell ? QVEAnimationTableCellView::iconNameForAction(cell->action()) : QStringLiteral("none");
    };
    EXPECT_EQ(icon(0), "QVEActionPositionIcon");
    EXPECT_EQ(icon(1), "");
    EXPECT_EQ(icon(2), "QVEActionRotationIcon");
    EXPECT_EQ(icon(3), ""); // a wait

    // A smart-object row proposes its first action, and opens.
    const int owlRow = outline()->rowForItem(item(owl));
    // The rows are Hop 0, Both 1, Spin 2, the wait 3 and Owl 4, so the answer is row 5, Flap. Owl
    // was closed until now, which means the call itself has to open it before that row exists.
    EXPECT_EQ(section()->selectionIndexesForProposedSelection({owlRow}), QList<int>{owlRow + 1});
    EXPECT_NE(shown().find("Owl|-Flap|-Hoot"), std::string::npos);
}

TEST_F(Actions, SelectingFromTheEditorOpensTheGroupsAbove) {
    auto inner = group("Inner", {animation("Deep")});
    setRoot({group("Outer", {inner}), animation("Top")});
    section()->willSelectItems({item(inner->actions().first())});
    // rfind with position 0 tests only the beginning of the string, so the rows after Deep do not
    // matter. Both groups had to open for Deep to have a row.
    EXPECT_EQ(shown().rfind("Outer|-Inner|--Deep", 0), 0u);
    section()->willSelectItems({item(named("Hoot", owl))});
    EXPECT_TRUE(outline()->isItemExpanded(item(owl)));
}

TEST_F(Actions, DropsMoveActionsAndEachIsOneUndoStep) {
    struct Case {
        const char* what;
        QStringList dragged;
        QString target; // "" the top level, "=Name" the smart object, else an action
        qsizetype index;
        std::string root, owlList;
    };
    // Indexes count rows before the dragged action leaves. Moving A to 3 in A,B,C,G takes A out
    // first, so it lands at place 2: B,C,A,G. Flap dropped at 1 comes from another list, so
    // nothing shifts and it lands at 1. Index 99 is brought back to the end. A drop onto an
    // animation wraps both in a group, the target first, and that group goes to the end instead of
    // the target's place.
    const QList<Case> cases = {
        {"reorder in one list", {"A"}, "", 3, "B,C,A,G(G1)", "Flap,Hoot"},
        {"onto a group", {"A"}, "G", -1, "B,C,G(G1,A)", "Flap,Hoot"},
        {"between a group's rows", {"C"}, "G", 0, "A,B,G(C,G1)", "Flap,Hoot"},
        {"into a smart object", {"B"}, "=Owl", 1, "A,C,G(G1)", "Flap,B,Hoot"},
        {"out of a smart object", {"Flap"}, "", 1, "A,Flap,B,C,G(G1)", "Hoot"},
        {"onto an animation: a group at the end", {"A"}, "C", -1, "B,G(G1),New Action Group(C,A)", "Flap,Hoot"},
        {"past the end", {"A"}, "", 99, "B,C,G(G1),A", "Flap,Hoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are rebuilt for each case, so no case depends on the one before.
        const auto g = group("G", {animation("G1")});
        setRoot({animation("A"), animation("B"), animation("C"), g});
        owl->setActions(QFNActionSet{animation("Flap"), animation("Hoot")});
        section()->reloadData();
        // Clears what the setup may have recorded; otherwise the count of one below would not be
        // the drop's alone.
        undo->removeAllActions();
        QList<QFNActionRef> dragged;
        // Looks in the scene first and falls back to Owl, which is how "Flap" is found.
        for (const QString& name : c.dragged) dragged << (named(name) ? named(name) : named(name, owl));
        QVariant target;
        if (c.target == "=Owl")
            target = item(owl);
        else if (!c.target.isEmpty())
            target = item(named(c.target));
        ASSERT_TRUE(drag(dragged, target, c.index));
        EXPECT_EQ(shape(scene->actions().toList()), c.root);
        EXPECT_EQ(shape(owl->actions().toList()), c.owlList);
        // One step even where an action leaves one list and enters another; two steps would let a
        // single undo lose it or show it twice.
        EXPECT_EQ(undo->undoCount(), 1);
        undo->undo();
        EXPECT_EQ(shape(scene->actions().toList()), "A,B,C,G(G1)");
        EXPECT_EQ(shape(owl->actions().toList()), "Flap,Hoot");
        EXPECT_FALSE(section()->draggingItems());
    }
}

TEST_F(Actions, AGroupNeverDropsIntoItselfNorADragFromElsewhere) {
    const auto inner = group("Inner", {animation("I1")});
    const auto outer = group("Outer", {animation("O1"), inner});
    setRoot({animation("A"), outer});
    // Three ways into itself: onto the group, between the rows of a group inside it, and onto an
    // animation deeper down, which would wrap the outer group in a new group within itself.
    EXPECT_FALSE(drag({outer}, item(outer), -1));
    EXPECT_FALSE(drag({outer}, item(inner), 0));
    EXPECT_FALSE(drag({outer}, item(inner->actions().first()), -1));
    EXPECT_EQ(shape(scene->actions().toList()), "A,Outer(O1,Inner(I1))");

    // Rows written by another section are refused, and the drag is over.
    QVEAnimationsSection other;
    QMimeData otherMime, ownMime;
    auto pasteboard = appkit::Pasteboard::forMimeData(&otherMime);
    ASSERT_TRUE(other.writeItems(other.outlineView(), {item(named("A"))}, *pasteboard));
    // Starts a drag of this section's own as well, so the later check that no items are being
    // dragged has something to clear.
    section()->writeItems(outline(), {item(named("A"))}, *appkit::Pasteboard::forMimeData(&ownMime));
    EXPECT_FALSE(section()->acceptDrop(*pasteboard, QVariant(), 0));
    EXPECT_FALSE(section()->draggingItems());
    // Smart-object rows are not dragged.
    EXPECT_FALSE(section()->writeItems(outline(), {item(owl)}, *pasteboard));
}

TEST_F(Actions, GroupingAndDuplicatingKeepTheActionsPlace) {
    setRoot({animation("W"), animation("X"), animation("Y"), animation("Z")});
    // The new group takes the place of the first of its actions, here index 1 between W and Z, and
    // becomes the selection.
    section()->groupWithActions({named("X"), named("Y")});
    EXPECT_EQ(shape(scene->actions().toList()), "W,New Action Group(X,Y),Z");
    EXPECT_EQ(section()->selectedItems(), QVariantList{item(named("New Action Group"))});
    const auto made = std::dynamic_pointer_cast<QFNActionGroup>(named("New Action Group"));
    EXPECT_EQ(made->runOrder(), quint64(QFNActionGroupRunOrderParallel));

    setRoot({group("P", {animation("A"), animation("B"), animation("C")})});
    const auto p = std::dynamic_pointer_cast<QFNActionGroup>(named("P"));
    // The new group is made inside P, in the list that holds the actions, not at the top level.
    section()->groupWithActions({p->actions().at(1), p->actions().at(2)});
    EXPECT_EQ(shape(scene->actions().toList()), "P(A,New Action Group(B,C))");

    // A top-level first action leaves the actions inside groups alone.
    setRoot({animation("T"), group("Q", {animation("Q1")})});
    const auto q = std::dynamic_pointer_cast<QFNActionGroup>(named("Q"));
    // The first action decides which list is worked on. T is at the top level, so Q1 is passed
    // over and the new group holds T alone.
    section()->groupWithActions({named("T"), q->actions().first()});
    EXPECT_EQ(shape(scene->actions().toList()), "New Action Group(T),Q(Q1)");

    // Grouping in a smart object stays in its list.
    section()->reloadData();
    section()->groupWithActions({named("Flap", owl), named("Hoot", owl)});
    EXPECT_EQ(shape(owl->actions().toList()), "New Action Group(Flap,Hoot)");
    EXPECT_EQ(shape(scene->actions().toList()), "New Action Group(T),Q(Q1)");

    setRoot({animation("A"), animation("B"), animation("")});
    undo->removeAllActions();
    // A menu opened on a selected row works on the whole selection.
    shown();
    outline()->selectRowIndexes({0, 1, 2}, false);
    rightClick(0);
    section()->duplicateAction();
    // Each copy follows its original. The nameless third action gives an empty entry and then "
    // copy", hence the two commas in a row. All three copies are a single undo step.
    EXPECT_EQ(shape(scene->actions().toList()), "A,A copy,B,B copy,, copy");
    EXPECT_EQ(undo->undoCount(), 1);
    undo->undo();
    EXPECT_EQ(shape(scene->actions().toList()), "A,B,");
}

TEST_F(Actions, DeletingASmartObjectsActionTakesItFromItsList) {
    shown();
    // The delete button acts on the selection, so the action is selected through the section
    // first. The list it is removed from is Owl's, not the scene's.
    section()->selectItems({item(named("Flap", owl))}, false);
    section()->deleteButtonPressed(nullptr);
    EXPECT_EQ(shape(owl->actions().toList()), "Hoot");
    undo->undo();
    EXPECT_EQ(shape(owl->actions().toList()), "Flap,Hoot");
}

TEST_F(Actions, ANewPositionAnimationArrivesBentAndFirst) {
    setRoot({animation("One"), animation("Two"), animation("Three")});
    section()->addButtonPressed(nullptr);
    // New actions go to the front of the list, which is why the first one is examined.
    const auto made = std::dynamic_pointer_cast<QFNAnimation>(scene->actions().first());
    ASSERT_TRUE(made);
    // Three actions are present before the button is pressed, and the new one is numbered 4.
    EXPECT_EQ(made->name(), "Animation 4");
    ASSERT_EQ(made->keyframes().size(), 2);
    const auto a = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(made->keyframes().at(0));
    const auto b = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(made->keyframes().at(1));
    EXPECT_DOUBLE_EQ(b->keyTime() - a->keyTime(), 0.1);
    EXPECT_EQ(a->position(), QPointF(0, 0));
    EXPECT_EQ(a->nextControlPoint(), QPointF(100, 100));
    // Both control points lie off the straight line between the keyframes, which bends the path.
    // The second keyframe's point reads back in the same coordinates as its position: (300, 30)
    // plus (-100, -100) gives (200, -70).
    EXPECT_EQ(b->position(), QPointF(300, 30));
    // Control points are kept relative to their keyframe.
    EXPECT_EQ(b->previousControlPoint(), b->position() + QPointF(-100, -100));
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(scene->actions().size(), 3);
}

} // namespace
