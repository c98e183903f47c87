/*
 * Makes real edits on the undo manager of a window and checks that the history menu attached to
 * that window follows them. Each edit closes a named undo group and then drains the main queue,
 * and the tests read menu titles, name lists and the edited integer straight afterwards. The main
 * queue is shared by the whole process, so it is emptied before and after every test.
 */
#include <platform/foundation/mainqueue.h>
#include <editor/app/QVEUndoHistoryManager.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Hidden actions are skipped because the menu keeps a fixed number of actions however short the
// history is.
QStringList shown(QMenu& menu) {
    QStringList titles;
    for (QAction* a : menu.actions())
        if (a->isVisible()) titles << a->text();
    return titles;
}

class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::MainQueue::main().cancelAll(); }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    // One edit as the editor makes it: a named group that closes at the end of the event.
    // Sets the value and registers the reverse, which registers its own reverse (the redo).
    static void set(const std::shared_ptr<foundation::UndoManager>& undo, int* edited, int to) {
        // Read before the write, so going from 1 to 2 records 1 as the value to return to.
        const int old = *edited;
        *edited = to;
        // The handler is stored in the manager, so a shared pointer captured here would make the
        // manager keep itself alive.
        std::weak_ptr<foundation::UndoManager> weak = undo;
        undo->registerUndo(edited, [weak, edited, old] {
            if (auto manager = weak.lock()) set(manager, edited, old);
        });
    }
    void edit(QWidget& where, const QString& name, int* edited, int to) {
        auto undo = foundation::UndoManager::forWindow(&where);
        undo->beginUndoGrouping();
        set(undo, edited, to);
        undo->endUndoGrouping();
        undo->setActionName(name);
        foundation::MainQueue::main().drain();
    }
    QMenu menu;
    QWidget window, other;
    int value = 0;
};

} // namespace

TEST_F(UndoHistoryTest, TheMenuShowsTheNewestFirstAndAnEntryUndoesDownToIt) {
    QVEUndoHistoryManager history(&menu);
    history.setObservedWindow(&window);
    edit(window, "A", &value, 1);
    edit(window, "B", &value, 2);
    edit(window, "C", &value, 3);
    EXPECT_EQ(shown(menu), (QStringList{"Undo C", "Undo B", "Undo A"}));
    EXPECT_EQ(menu.actions().size(), QVEUndoHistoryManager::NumberOfVisibleUndoItems);
    // The third entry is "Undo A", so one click runs three undos and the value goes 3, 2, 1, 0.
    menu.actions().at(2)->trigger();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(shown(menu), QStringList{"Nothing to Undo"});
    EXPECT_FALSE(menu.actions().at(0)->isEnabled());
    // Choosing an entry never undoes more than there is.
    foundation::UndoManager::forWindow(&window)->redo();
    // The redo has set the value back to 1, and the click follows without a drain in between.
    menu.actions().at(0)->trigger();
    EXPECT_EQ(value, 0);
}

TEST_F(UndoHistoryTest, ANewEditEndsTheRedoHistoryAndNestedGroupsCountOnce) {
    QVEUndoHistoryManager history(&menu);
    history.setObservedWindow(&window);
    edit(window, "A", &value, 1);
    edit(window, "B", &value, 2);
    edit(window, "C", &value, 3);
    foundation::UndoManager::forWindow(&window)->undo();
    EXPECT_EQ(history.redoActionNames(), QStringList{"Undo C"});
    // The undo left the value at 2, so D replaces C on top of A and B.
    edit(window, "D", &value, 4);
    EXPECT_TRUE(history.redoActionNames().isEmpty());
    EXPECT_EQ(shown(menu), (QStringList{"Undo D", "Undo B", "Undo A"}));

    auto undo = foundation::UndoManager::forWindow(&window);
    undo->beginUndoGrouping();
    undo->beginUndoGrouping();
    undo->registerUndo(&value, [] {});
    undo->endUndoGrouping();
    undo->endUndoGrouping();
    undo->setActionName("Drag");
    foundation::MainQueue::main().drain();
    // The name list runs oldest first, the reverse of the menu. The two nested groups add a single
    // "Undo Drag".
    EXPECT_EQ(history.undoActionNames(), (QStringList{"Undo A", "Undo B", "Undo D", "Undo Drag"}));
}

TEST_F(UndoHistoryTest, WindowsKeepApartAndDroppedActionsLeaveTheMenu) {
    QMenu otherMenu;
    QVEUndoHistoryManager first(&menu), second(&otherMenu);
    first.setObservedWindow(&window);
    second.setObservedWindow(&other);
    int otherValue = 0;
    edit(window, "A", &value, 1);
    edit(other, "X", &otherValue, 1);
    EXPECT_EQ(first.undoActionNames(), QStringList{"Undo A"});
    EXPECT_EQ(second.undoActionNames(), QStringList{"Undo X"});

    // With two levels, A falls off when C arrives and its reverse is gone, so the value can go
    // back to 1 but not to 0.
    foundation::UndoManager::forWindow(&window)->setLevelsOfUndo(2);
    edit(window, "B", &value, 2);
    edit(window, "C", &value, 3);
    EXPECT_EQ(first.undoActionNames(), (QStringList{"Undo B", "Undo C"}));
    menu.actions().at(1)->trigger();
    EXPECT_EQ(value, 1); // two undos, as many as there are
    EXPECT_EQ(shown(menu), QStringList{"Nothing to Undo"});
}
