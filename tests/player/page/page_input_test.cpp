// Scripted touches and the remote's cursor on a page: tap, press, drag, swipe and
// drop events, recognizers per input and node, cursor pick-up and drop.

#include "page_test_support.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/ui/view.h>
#include <library/model/QFNWaitAction.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNTexture.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <numbers>

namespace {

// The cursor stands where the test puts it.
class ScriptedCursor : public ui::ScreenInput {
public:
    // The points are given as they stand for any view, so no conversion enters these tests.
    QPointF at, before;
    double time = 0;
    QPointF locationInView(const ui::View*) const override { return at; }
    QPointF previousLocationInView(const ui::View*) const override { return before; }
    double timestamp() const override { return time; }
    // The old position becomes the previous one before it is overwritten. The time is passed in,
    // as the cursor does not follow the manual clock.
    void moveTo(QPointF p, double t) {
        before = at;
        at = p;
        time = t;
    }
};

class InputPage : public QFNViewController {
public:
    QStringList hooks;
    // The beginning is also passed to the base class, while the two hooks below only record. The
    // names in the list show the order in which the nodes were reached.
    void inputBegan(const QFNInputRecognizerRef& r) override {
        hooks << "began " + r->node()->name();
        QFNViewController::inputBegan(r);
    }
    void inputChanged(const QFNInputRecognizerRef& r) override { hooks << "changed " + r->node()->name(); }
    void inputEnded(const QFNInputRecognizerRef& r) override { hooks << "ended " + r->node()->name(); }
};

class InputTest : public SteppedPageTest<InputPage> {
protected:
    // Names the node for the hook log and places it in scene coordinates. Later calls lie on top
    // of earlier ones.
    QFNNodeRef add(const QFNNodeRef& node, const QString& name, QPointF position = {}) {
        node->setName(name);
        node->setPosition({float(position.x()), float(position.y()), 0});
        page->addChildNode(node);
        return node;
    }
    // The step comes first so that nodes added or moved since the last frame are up to date when
    // the touch is hit tested. A fresh ID keeps two fingers apart.
    ui::TouchRef down(QPointF scenePoint) {
        page->updateWithInterval(1.0 / 60);
        auto touch = std::make_shared<ui::Touch>(++ids_, nullptr, at(scenePoint.x(), scenePoint.y()), clock_->now());
        page->touchesBegan({touch});
        return touch;
    }
    void move(const ui::TouchRef& touch, QPointF scenePoint, double seconds) {
        // The clock moves before the touch takes its time stamp, so the speed of the move is its
        // distance divided by these seconds.
        clock_->advance(seconds);
        touch->update(ui::TouchPhase::Moved, at(scenePoint.x(), scenePoint.y()), clock_->now());
        page->touchesMoved({touch});
    }
    // Lifts the finger where it last was, so the release adds no movement of its own.
    void up(const ui::TouchRef& touch) {
        touch->update(ui::TouchPhase::Ended, touch->windowLocation(), clock_->now());
        page->touchesEnded({touch});
    }

    int ids_ = 0;
};

} // namespace

TEST_F(InputTest, ATapFiresItsRuleOnceAndClearPixelsReachTheLayerBelow) {
    const QFNNodeRef below = add(layer(300, 300), "below");
    const QFNNodeRef above = add(layer(300, 300, true), "above");
    EventLog log;
    page->eventMapper()->generateEventMappingFromRules(
        {log.ruleFor(&QFNTapEvent::staticMetaObject, below->absoluteID(), "below"),
         log.ruleFor(&QFNTapEvent::staticMetaObject, above->absoluteID(), "above")});
    // The upper layer is clear on its left side, so this touch reaches the lower one alone.
    const ui::TouchRef left = down({-60, 0});
    EXPECT_EQ(log.ids, QStringList{"below"}) << "the tap is raised on touch-down";
    up(left);
    log.ids.clear();
    up(down({60, 0}));
    EXPECT_EQ(log.ids, QStringList({"above", "below"}));
    // Both nodes ask in hit order, topmost first, and the later request replaces the earlier,
    // which leaves the lower node's ID.
    EXPECT_EQ(page->currentDiscourseTriggerID(), below->absoluteID()) << "each hit node asks for its dialogue";
}

TEST_F(InputTest, PressActionsRunWhileTheTouchIsDownAndStopAtItsEnd) {
    const QFNNodeRef button = add(layer(100, 100), "button");
    // The delay is far longer than the test, so the action cannot finish by itself: a count of 0
    // after the release means that it was stopped.
    auto wait = QFNWaitAction::actionWithDelay(100);
    auto rule = std::make_shared<QFNEventRule>(&QFNPressEvent::staticMetaObject);
    rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, button->absoluteID()));
    rule->setAction(QFNActionGroup::actionWithActions({wait}));
    page->eventMapper()->generateEventMappingFromRules({rule});
    const ui::TouchRef touch = down({0, 0});
    ASSERT_TRUE(page->actionController());
    EXPECT_EQ(page->actionController()->count(), 1);
    up(touch);
    // The count is read after the main queue has run, so that work queued by the release is done.
    foundation::MainQueue::main().drain();
    EXPECT_EQ(page->actionController()->count(), 0);
}

TEST_F(InputTest, ASecondFingerOnAHeldNodeGetsNothing) {
    const QFNNodeRef node = add(layer(100, 100), "held");
    EventLog log;
    page->eventMapper()->generateEventMappingFromRules(
        {log.ruleFor(&QFNTapEvent::staticMetaObject, node->absoluteID())});
    const ui::TouchRef first = down({0, 0});
    // Ten points from the first finger is still inside the same node. The node already has its
    // recognizer, so no second tap is raised and this finger gets none.
    const ui::TouchRef second = down({10, 0});
    EXPECT_EQ(log.ids.size(), 1);
    EXPECT_TRUE(page->recognizersForInput(second.get()).isEmpty());
    up(second);
    up(first);
    EXPECT_TRUE(page->recognizersForInput(first.get()).isEmpty());
}

TEST_F(InputTest, AFastMoveSwipesOnceWithItsDirection) {
    const QFNNodeRef node = add(layer(400, 400), "pad");
    EventLog log;
    // This rule asks for the direction -pi/2, while the one below takes a swipe in any direction.
    // Both firing shows that the move was read as going right.
    auto right = log.ruleFor(&QFNSwipeEvent::staticMetaObject, node->absoluteID(), "right");
    right->addCondition(
        std::make_shared<QFNConditionPrimitive>("threshold", QFNConditionRelationEqual, -std::numbers::pi / 2));
    auto any = log.ruleFor(&QFNSwipeEvent::staticMetaObject, node->absoluteID(), "swipe");
    page->eventMapper()->generateEventMappingFromRules({right, any});
    const ui::TouchRef touch = down({0, 0});
    move(touch, {5, 0}, 0.05); // 100 points per second: no swipe
    EXPECT_TRUE(log.ids.isEmpty());
    move(touch, {105, 0}, 0.05); // 2000 points per second to the right
    EXPECT_EQ(log.ids, QStringList({"right", "swipe"}));
    // This is 205 points in 0.05 seconds, faster than the swipe before, yet the same recognizer
    // has already spent its one swipe.
    move(touch, {-100, 0}, 0.05);
    EXPECT_EQ(log.ids.size(), 2) << "one swipe per recognizer";
    up(touch);
}

TEST_F(InputTest, ADragEndsOnTheNodesBelowAndFliesBack) {
    const QFNNodeRef basket = add(layer(200, 200), "basket", {300, 0});
    const QFNNodeRef apple = add(layer(60, 60), "apple");
    apple->setDragNode(apple);
    apple->setDragBoundingRect(QRectF(-200, 100, 400, -200)); // x -200...200, y -100...100
    EventLog log;
    auto onBasket = log.ruleFor(&QFNDragEndedEvent::staticMetaObject, apple->absoluteID(), "basket");
    onBasket->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, basket->absoluteID()));
    // The apple can be its own drop target, because it is still under the finger when the drop is
    // hit tested.
    auto onItself = log.ruleFor(&QFNDragEndedEvent::staticMetaObject, apple->absoluteID(), "itself");
    onItself->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, apple->absoluteID()));
    auto moved = log.ruleFor(&QFNDragMovedEvent::staticMetaObject, apple->absoluteID(), "moved");
    page->eventMapper()->generateEventMappingFromRules({onBasket, onItself, moved});

    const ui::TouchRef touch = down({0, 0});
    // The finger goes to 220 but the bounds stop the apple at 200. The apple then covers x 170 to
    // 230 and the basket 200 to 400, so both lie under the finger.
    move(touch, {220, 0}, 0.5);
    EXPECT_FLOAT_EQ(apple->position().x, 200) << "held inside its bounds";
    EXPECT_EQ(log.ids, QStringList{"moved"});
    log.ids.clear();
    page->updateWithInterval(1.0 / 60);
    up(touch);
    EXPECT_EQ(log.ids, QStringList({"itself", "basket"})) << "one drop event per node under the finger, topmost first";
    EXPECT_TRUE(page->isReturningDraggedNode(apple));
    for (int i = 0; i < 40 && page->isReturningDraggedNode(apple); ++i) step(0.05);
    EXPECT_FALSE(page->isReturningDraggedNode(apple));
}

TEST_F(InputTest, ANodeThatJumpsBackIsHomeBeforeItsDropIsHitTested) {
    const QFNNodeRef basket = add(layer(200, 200), "basket", {300, 0});
    const QFNNodeRef apple = add(layer(60, 60), "apple");
    apple->setDragNode(apple);
    // With style 1 the apple is back at x 0, covering -30 to 30, before the drop at 300 is hit
    // tested. The basket is the only target, unlike in the test above, where the apple was still
    // under the finger.
    apple->setPreferredDragEndStyle(1);
    EventLog log;
    auto onBasket = log.ruleFor(&QFNDragEndedEvent::staticMetaObject, apple->absoluteID(), "basket");
    onBasket->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, basket->absoluteID()));
    auto onItself = log.ruleFor(&QFNDragEndedEvent::staticMetaObject, apple->absoluteID(), "itself");
    onItself->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, apple->absoluteID()));
    page->eventMapper()->generateEventMappingFromRules({onBasket, onItself});
    const ui::TouchRef touch = down({0, 0});
    move(touch, {300, 0}, 0.5);
    page->updateWithInterval(1.0 / 60);
    up(touch);
    EXPECT_EQ(log.ids, QStringList{"basket"});
    EXPECT_FLOAT_EQ(apple->position().x, 0) << "home at once";
    EXPECT_FALSE(page->isReturningDraggedNode(apple));
}

TEST_F(InputTest, TheCursorPicksANodeUpWithOnePressAndDropsItWithTheNext) {
    const QFNNodeRef token = add(layer(60, 60), "token");
    token->setDragNode(token);
    // Style 2 leaves the token where it is dropped. It ends at x 50, covers 20 to 80, and is out
    // of the way of the press at 200.
    token->setPreferredDragEndStyle(2);
    const QFNNodeRef sign = add(layer(60, 60), "sign", {200, 0});
    auto cursor = std::make_shared<ScriptedCursor>();
    page->updateWithInterval(1.0 / 60);

    cursor->moveTo(at(0, 0), 1);
    page->cursorInputBegan(cursor);
    // Unlike a finger's release, this does not end the drag: the token's recognizer stays with the
    // cursor, so the move below carries it along.
    page->cursorInputEnded(cursor); // the token stays picked up
    cursor->moveTo(at(50, 40), 2);
    page->cursorInputMoved(cursor);
    EXPECT_FLOAT_EQ(token->position().x, 50);
    EXPECT_FLOAT_EQ(token->position().y, 40);
    // The second press ends the drag and starts nothing new, although the token is under the
    // cursor. The release that follows has no recognizer left to end.
    page->cursorInputBegan(cursor); // drops it
    EXPECT_TRUE(page->recognizersForInput(cursor.get()).isEmpty());
    page->cursorInputEnded(cursor);

    cursor->moveTo(at(200, 0), 3);
    // The sign has no drag node, so its input begins with the press and ends with the release,
    // with no picking up in between.
    page->cursorInputBegan(cursor);
    page->cursorInputEnded(cursor);
    EXPECT_EQ(page->hooks, QStringList({"began token", "changed token", "changed token", "ended token", "began sign",
                                        "ended sign"}));
    EXPECT_TRUE(page->recognizersForInput(cursor.get()).isEmpty());
}

TEST_F(InputTest, LockedDialogueIsNotRequestedByTouches) {
    class LockedPage : public QFNViewController {
    public:
        bool discourseIsLocked() const override { return true; }
    };
    auto locked = std::make_shared<LockedPage>();
    const QFNNodeRef node = layer(100, 100);
    locked->addChildNode(node);
    locked->updateWithInterval(0);
    auto touch = std::make_shared<ui::Touch>(1, nullptr, at(0, 0), 0.0);
    locked->touchesBegan({touch});
    EXPECT_TRUE(locked->currentDiscourseTriggerID().isNull());
    // The lock holds back the dialogue request alone; the touch is still followed by a recognizer.
    EXPECT_EQ(locked->recognizersForInput(touch.get()).size(), 1);
}

TEST_F(InputTest, TheToolkitsControllerShowsThePageAndHandsItsTouchesOn) {
    const QFNNodeRef node = add(layer(100, 100), "node");
    EventLog log;
    page->eventMapper()->generateEventMappingFromRules(
        {log.ruleFor(&QFNTapEvent::staticMetaObject, node->absoluteID())});
    page->updateWithInterval(0);
    const auto& controller = page->platformViewController();
    // The controller hosts the page's own view, not a copy, so the comparison is between pointers.
    EXPECT_EQ(controller->view(), std::static_pointer_cast<ui::View>(page->view()));
    EXPECT_EQ(controller->page(), page);
    auto touch = std::make_shared<ui::Touch>(9, nullptr, at(0, 0), clock_->now());
    // Passed through the controller, the touch has the same effect as one given to the page: one
    // tap, and no recognizer left after the end.
    controller->touchesBegan({touch});
    controller->touchesEnded({touch});
    EXPECT_EQ(log.ids.size(), 1);
    EXPECT_TRUE(page->recognizersForInput(touch.get()).isEmpty());
}
