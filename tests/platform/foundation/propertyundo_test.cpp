// The property-undo helper: one step per change, or one for a run of changes of one key.

#include "kvc_test_classes.h"

#include <platform/foundation/mainqueue.h>
#include <platform/foundation/propertyundo.h>

#include <gtest/gtest.h>

namespace {

using foundation::PropertyUndo;

// Event grouping closes a group through a task on the shared main queue, so both hooks cancel what
// is pending there; otherwise a close left by one test could run inside the next.
class PropertyUndoTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::MainQueue::main().cancelAll(); }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }
    std::shared_ptr<KvcB> layer = std::make_shared<KvcB>();
    foundation::UndoManager undo;
};

TEST_F(PropertyUndoTest, UndoAndRedoGiveTheKeyItsValuesBack) {
    // With event grouping off, a change outside a group is a step of its own, so the two writes
    // count as 2 without draining the queue.
    undo.setGroupsByEvent(false);
    layer->setAlpha(0.25);
    PropertyUndo::setValue(undo, layer, "alpha", 0.5);
    PropertyUndo::setValue(undo, layer, "alpha", 0.75);
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_DOUBLE_EQ(layer->alpha(), 0.5);
    undo.undo();
    EXPECT_DOUBLE_EQ(layer->alpha(), 0.25);
    undo.redo();
    undo.redo();
    EXPECT_DOUBLE_EQ(layer->alpha(), 0.75);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(PropertyUndoTest, CoalescedChangesOfOneKeyAreOneStepAcrossEvents) {
    layer->setAlpha(0.1);
    for (double a : {0.2, 0.3, 0.4}) {
        // The last argument asks for merging. The steps 0.2, 0.3 and 0.4 share one undo, which
        // leads back to 0.1, the value before the run.
        PropertyUndo::setValue(undo, layer, "alpha", a, true);
        foundation::MainQueue::main().drain(); // each drag step is an event of its own
    }
    EXPECT_EQ(undo.undoCount(), 1);
    // Another key, or the same key after an undo, starts a new step.
    PropertyUndo::setValue(undo, layer, "scale", 2.0, true);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    undo.undo();
    EXPECT_DOUBLE_EQ(layer->alpha(), 0.1);
    // Both steps are undone by now, so this write can't join the earlier alpha run. It counts as
    // one new step and ends the redo history.
    PropertyUndo::setValue(undo, layer, "alpha", 0.9, true);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(PropertyUndoTest, AnApplyOfTheCallerRunsInsteadOfTheKeyWrite) {
    undo.setGroupsByEvent(false);
    QList<QVariant> applied;
    PropertyUndo::registerChange(undo, layer, "name", QStringLiteral("old"), [&](const QVariant& v) { applied << v; });
    undo.undo();
    EXPECT_EQ(applied, QList<QVariant>{QStringLiteral("old")});
    EXPECT_TRUE(layer->name().isEmpty());
}

} // namespace
