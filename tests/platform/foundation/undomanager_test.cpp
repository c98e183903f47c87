#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/undomanager.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

using foundation::NotificationCenter;
using foundation::UndoManager;

namespace {

// A value edited through the undo manager, registering its own reverse like the editor's setters.
struct Edited {
    UndoManager& undo;
    int value = 0;
    void set(int v) {
        const int old = value;
        value = v;
        undo.registerUndo(this, [this, old] { set(old); });
    }
};

// The notifications one undo manager posts, in order, with the grouping level at each.
struct Recorder {
    explicit Recorder(UndoManager& undo) : undo_(undo) {
        for (const QString& name :
             {foundation::UndoManagerDidCloseUndoGroupNotification, foundation::UndoManagerDidUndoChangeNotification,
              foundation::UndoManagerDidRedoChangeNotification})
            tokens_ << NotificationCenter::defaultCenter().addObserver(
                name, &undo, [this](const foundation::Notification& n) {
                    QString shortName = n.name;
                    shortName.remove(QStringLiteral("NSUndoManager")).remove(QStringLiteral("Notification"));
                    events << QStringLiteral("%1@%2").arg(shortName).arg(undo_.groupingLevel());
                });
    }
    ~Recorder() {
        for (auto token : tokens_) NotificationCenter::defaultCenter().removeObserver(token);
    }
    QStringList events;

private:
    UndoManager& undo_;
    QList<foundation::ObserverToken> tokens_;
};

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::MainQueue::main().cancelAll(); }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    UndoManager undo;
};

} // namespace

TEST_F(UndoManagerTest, UndoAndRedoWalkTheGroupsWithTheirTitles) {
    undo.setGroupsByEvent(false);
    Edited e{undo};
    for (int v : {1, 2, 3}) {
        undo.beginUndoGrouping();
        e.set(v);
        undo.endUndoGrouping();
        undo.setActionName(QStringLiteral("Set %1").arg(v));
    }
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Set 3"));
    EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo"));
    undo.undo();
    undo.undo();
    EXPECT_EQ(e.value, 1);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Set 1"));
    EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo Set 2"));
    EXPECT_EQ(undo.redoActionNames(), (QStringList{"Set 3", "Set 2"}));
    undo.redo();
    EXPECT_EQ(e.value, 2);
    EXPECT_EQ(undo.undoActionNames(), (QStringList{"Set 1", "Set 2"}));
    // A new change ends the redo history.
    undo.beginUndoGrouping();
    e.set(9);
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_EQ(e.value, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.undo(); // nothing left: no effect
    EXPECT_EQ(e.value, 0);
}

TEST_F(UndoManagerTest, AGroupUndoesItsRegistrationsNewestFirstAndNestedGroupsFoldIn) {
    undo.setGroupsByEvent(false);
    QStringList order;
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { order << "a"; });
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { order << "b"; });
    undo.endUndoGrouping();
    undo.registerUndo(nullptr, [&] { order << "c"; });
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(order, (QStringList{"c", "b", "a"}));
}

TEST_F(UndoManagerTest, ChangeNotificationsCarryTheLevelAfterTheClose) {
    undo.setGroupsByEvent(false);
    Recorder recorder(undo);
    Edited e{undo};
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    e.set(1);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    undo.undo();
    undo.redo();
    EXPECT_EQ(recorder.events,
              (QStringList{"DidCloseUndoGroup@1", "DidCloseUndoGroup@0", "DidUndoChange@0", "DidRedoChange@0"}));
}

TEST_F(UndoManagerTest, GroupingByEventClosesOnTheNextTurnAfterExplicitGroupsInside) {
    Recorder recorder(undo);
    Edited e{undo};
    e.set(1);
    undo.beginUndoGrouping();
    e.set(2);
    undo.endUndoGrouping();
    undo.setActionName(QStringLiteral("Drag"));
    EXPECT_EQ(undo.groupingLevel(), 1);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(recorder.events, (QStringList{"DidCloseUndoGroup@1", "DidCloseUndoGroup@0"}));
    EXPECT_EQ(undo.undoActionNames(), QStringList{"Drag"});

    // A group left open across turns (a drag from mouse-down to mouse-up) keeps the event's group open.
    undo.beginUndoGrouping();
    e.set(3);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 2);

    // Undo before the turn ends closes the event's group first.
    e.set(4);
    undo.undo();
    EXPECT_EQ(e.value, 3);
    EXPECT_EQ(undo.undoCount(), 2);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, RegistrationRulesLimitsAndRemoval) {
    undo.setGroupsByEvent(false);
    Edited e{undo};
    // Outside any group without event grouping, each registration is a change of its own.
    e.set(1);
    e.set(2);
    EXPECT_EQ(undo.undoCount(), 2);
    // Disabled registration records nothing, and nests.
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    e.set(3);
    undo.enableUndoRegistration();
    e.set(4);
    undo.enableUndoRegistration();
    EXPECT_EQ(undo.undoCount(), 2);
    // An empty group leaves nothing to undo.
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 2);
    // The oldest groups go beyond the limit.
    undo.setLevelsOfUndo(3);
    for (int v : {5, 6, 7}) e.set(v);
    EXPECT_EQ(undo.undoCount(), 3);
    // Removing a target's changes drops the groups that held only them.
    int other = 0;
    undo.registerUndo(&other, [&] { other = 1; });
    undo.removeAllActions(&e);
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(e.value, 7);
}

TEST_F(UndoManagerTest, UndoClosesAnOpenTopLevelGroupAndUndoesIt) {
    for (bool byEvent : {false, true}) {
        UndoManager manager;
        manager.setGroupsByEvent(byEvent);
        Edited e{manager};
        manager.beginUndoGrouping(); // a drag, left open across events
        e.set(1);
        e.set(2);
        EXPECT_TRUE(manager.canUndo()) << byEvent;
        manager.undo();
        EXPECT_EQ(e.value, 0) << byEvent;
        EXPECT_EQ(manager.groupingLevel(), 0) << byEvent;
        EXPECT_EQ(manager.redoCount(), 1) << byEvent;
        manager.redo();
        EXPECT_EQ(e.value, 2) << byEvent;
        foundation::MainQueue::main().drain();
    }
    // Deeper nesting is refused: nothing is undone and the groups stay open.
    undo.setGroupsByEvent(false);
    Edited e{undo};
    e.set(1);
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    e.set(2);
    undo.undo();
    EXPECT_EQ(e.value, 2);
    EXPECT_EQ(undo.groupingLevel(), 2);
}

TEST_F(UndoManagerTest, AStandAloneEditEndsTheRedoHistoryAndRegistrationCountsItsDisables) {
    undo.setGroupsByEvent(false);
    Edited e{undo};
    e.set(1);
    e.set(2);
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    e.set(5); // outside any group
    EXPECT_FALSE(undo.canRedo());
    // An enable without a disable is no credit for a later disable.
    undo.enableUndoRegistration();
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    e.set(6);
    undo.enableUndoRegistration();
    EXPECT_EQ(undo.undoCount(), 2);
}

TEST_F(UndoManagerTest, AHandlerThatEndsTheUndoManagerIsSafe) {
    auto owned = std::make_unique<UndoManager>();
    owned->setGroupsByEvent(false);
    owned->registerUndo(nullptr, [&] { owned.reset(); });
    owned->undo();
    EXPECT_EQ(owned, nullptr);
    // The event close scheduled by a manager that is gone does nothing.
    auto other = std::make_unique<UndoManager>();
    other->registerUndo(nullptr, [] {});
    other.reset();
    foundation::MainQueue::main().drain();
}

TEST(UndoManagerForWindow, EachWindowHasItsOwnForItsLifetime) {
    auto window = std::make_unique<QObject>();
    QObject other;
    const auto undo = UndoManager::forWindow(window.get());
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(UndoManager::forWindow(window.get()), undo);
    EXPECT_NE(UndoManager::forWindow(&other), undo);
    EXPECT_EQ(UndoManager::forWindow(nullptr), nullptr);
    const std::weak_ptr<UndoManager> weak = undo;
    window.reset();
    EXPECT_EQ(weak.use_count(), 1); // only the test's reference is left
}
