// A trigger tile dropped on the canvas makes a rule of its kind for the layer under it.

#include "canvastest.h"

#include <library/runtime/QFNEvent.h>
#include <editor/interaction/QVEEventRuleEditing.h>

#include <gtest/gtest.h>

namespace {

using namespace canvastest;

struct Formation : QVEEventRuleFormationDelegate {
    QList<QFNEventRuleRef> added;
    void addNewEventRule(const QFNEventRuleRef& rule) override { added << rule; }
    void removeEventRule(const QFNEventRuleRef&) override {}
};

TEST_F(CanvasTest, ATriggerDroppedOnALayerMakesARuleForThatLayer) {
    auto sun = picture("sun-80x80", {100, 200});
    auto sky = picture("sky-1024x768");
    sceneOf({sun, sky});
    drawNow();
    Formation formation;
    canvas->setEventRuleFormationDelegate(&formation);
    // Canvas points (origin at the centre, y up) to the canvas widget's own.
    const auto at = [&](QPointF p) {
        return QPointF(canvas->interactableView()->mapTo(canvas.get(), canvas->overlayTransform().map(p).toPoint()));
    };
    EXPECT_TRUE(canvas->dropTriggerNamed("Tap", at({100, 200})));
    EXPECT_TRUE(canvas->dropTriggerNamed("Drag", at({-300, -200})));
    EXPECT_FALSE(canvas->dropTriggerNamed("Tap", QPointF(2, 2))) << "over no layer";
    EXPECT_FALSE(canvas->dropTriggerNamed("Drag Ended", at({100, 200})));
    ASSERT_EQ(formation.added.size(), 2);
    EXPECT_EQ(formation.added[0]->eventClass(), &QFNTapEvent::staticMetaObject);
    EXPECT_EQ(QVEEventRuleEditing::triggerID(*formation.added[0]), canvas->cachedNodeForModel(sun)->absoluteID());
    EXPECT_EQ(formation.added[1]->eventClass(), &QFNDragEndedEvent::staticMetaObject);
    EXPECT_EQ(QVEEventRuleEditing::triggerID(*formation.added[1]), canvas->cachedNodeForModel(sky)->absoluteID());
}

} // namespace
