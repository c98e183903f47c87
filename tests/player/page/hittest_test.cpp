// Hit testing of a page's layer nodes and dragging them.

#include "page_test_support.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/runtime/QFNTexture.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

class RecordingDragPage : public QFNViewController {
public:
    QList<QFNNodeRef> returned;
    // Notes the node and does not call the base class; the tests read the list to learn that a
    // flight home has finished.
    void draggedNodeDidAnimateReturn(const QFNNodeRef& node) override { returned << node; }
};

class HitTest : public SteppedPageTest<RecordingDragPage> {
protected:
};

} // namespace

TEST_F(HitTest, TopmostNodeComesFirstAndClearPixelsLetTouchesThrough) {
    // The third argument gives the upper layer a clear part: at x 50 both layers are hit, topmost
    // first, while at x -50 the touch passes through to the lower one.
    const QFNNodeRef below = layer(200, 200), above = layer(200, 200, true);
    page->addChildNode(below);
    page->addChildNode(above);
    // The step numbers the nodes' rendering order before the first hit test.
    page->updateWithInterval(1.0 / 60);
    EXPECT_EQ(page->hitNodesAtLocation(at(50, 0)), (QList<QFNNodeRef>{above, below}));
    EXPECT_EQ(page->hitNodeAtLocation(at(50, 0)), above);
    EXPECT_EQ(page->hitNodesAtLocation(at(-50, 0)), QList<QFNNodeRef>{below});
    // The layers are 200 wide around 0 and so end at x 100, which leaves a touch at 300 with
    // nothing to hit.
    EXPECT_TRUE(page->hitNodesAtLocation(at(300, 0)).isEmpty());
    EXPECT_FALSE(page->hitNodeAtLocation(at(300, 0)));
}

TEST_F(HitTest, HiddenFlatAndNonInteractableNodesAreNeverHit) {
    struct Case {
        const char* name;
        std::function<void(QFNNode&)> change;
    };
    // Each case spoils one property of a node that would otherwise be hit at its centre. A scale
    // of 0 on either axis leaves the node no area, even though the other axes are still 1.
    const Case cases[] = {
        {"hidden", [](QFNNode& n) { n.setHidden(true); }},
        {"not interactable", [](QFNNode& n) { n.setInteractable(false); }},
        {"x scale 0",
         [](QFNNode& n) {
             n.setScale({0, 1, 1});
         }},
        {"y scale 0",
         [](QFNNode& n) {
             n.setScale({1, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case keeps the nodes of earlier cases out of the hit test.
        auto fresh = std::make_shared<QFNViewController>();
        const QFNNodeRef node = layer(100, 100);
        c.change(*node);
        fresh->addChildNode(node);
        fresh->updateWithInterval(1.0 / 60);
        EXPECT_TRUE(fresh->hitNodesAtLocation(at(0, 0)).isEmpty());
    }
}

TEST_F(HitTest, DeferringNodesGiveTheirHitsToOneNodeOnce) {
    const QFNNodeRef target = layer(50, 50), first = layer(200, 200), second = layer(200, 200);
    // The target covers x 275 to 325, so a touch at 0 cannot reach it directly. It is found
    // through the two layers that defer to it, and appears once although both are hit.
    target->setPosition({300, 0, 0});
    first->setDeferredHitNode(target);
    second->setDeferredHitNode(target);
    page->addChildNode(target);
    page->addChildNode(first);
    page->addChildNode(second);
    page->updateWithInterval(1.0 / 60);
    EXPECT_EQ(page->hitNodesAtLocation(at(0, 0)), QList<QFNNodeRef>{target});
}

TEST_F(HitTest, InteractableNodesAreListedDepthFirst) {
    const QFNNodeRef parent = layer(10, 10), child = layer(10, 10), plain = layer(10, 10);
    plain->setInteractable(false);
    parent->addChildNode(child);
    page->addChildNode(parent);
    page->addChildNode(plain);
    // The child follows its parent, and the plain node is left out. Asked about a leaf, the static
    // method returns nothing, so a node is not listed among its own children.
    EXPECT_EQ(page->interactableNodes(), (QList<QFNNodeRef>{parent, child}));
    EXPECT_TRUE(QFNViewController::interactableChildNodesOfNode(child).isEmpty());
}

TEST_F(HitTest, DroppedNodeFliesBackAndReportsTheReturn) {
    const QFNNodeRef node = layer(100, 100);
    // The node is its own drag node: touching it moves the node itself.
    node->setDragNode(node);
    page->addChildNode(node);
    page->willShowPage();
    page->beginDragOfNode(node, at(0, 0));
    EXPECT_NE(node->dragBoundingRect(), QFNDragBoundsUnset) << "unset bounds become the screen";
    // The drag began at the node's centre, so the node's position equals the finger's.
    page->updateDragOfNode(node, at(200, 100));
    EXPECT_FLOAT_EQ(node->position().x, 200);
    EXPECT_FLOAT_EQ(node->position().y, 100);
    page->endDragOfNode(node);
    EXPECT_TRUE(page->isReturningDraggedNode(node));
    // Steps until the page reports the return, with a limit of 40 steps, or 2 seconds, so that a
    // return that does not end fails the test instead of hanging it.
    for (int i = 0; i < 40 && page->returned.isEmpty(); ++i) step(0.05);
    EXPECT_EQ(page->returned, QList<QFNNodeRef>{node});
    EXPECT_FALSE(page->isReturningDraggedNode(node));
    EXPECT_NEAR(node->presentationPosition().x, 0, 1e-3);
}

TEST_F(HitTest, ReturnStylesJumpOrStay) {
    // Style 1 puts the node back at 0 at once and style 2 leaves it where it was dropped, at 150.
    // Neither starts a flight, so no steps are needed before the checks.
    for (quint64 style : {quint64(1), quint64(2)}) {
        SCOPED_TRACE(style);
        const QFNNodeRef node = layer(100, 100);
        node->setDragNode(node);
        node->setPreferredDragEndStyle(style);
        // The first pass's node stays on the page during the second. The drag calls name their
        // node, so the two do not mix.
        page->addChildNode(node);
        page->beginDragOfNode(node, at(0, 0));
        page->updateDragOfNode(node, at(150, 0));
        page->endDragOfNode(node);
        EXPECT_FALSE(page->isReturningDraggedNode(node));
        EXPECT_FLOAT_EQ(node->position().x, style == 1 ? 0.0f : 150.0f);
    }
}

TEST_F(HitTest, CatchingAReturningNodeStopsItsReturn) {
    const QFNNodeRef node = layer(100, 100);
    node->setDragNode(node);
    page->addChildNode(node);
    page->beginDragOfNode(node, at(0, 0));
    page->updateDragOfNode(node, at(300, 0));
    page->endDragOfNode(node);
    ASSERT_TRUE(page->isReturningDraggedNode(node));
    // A short step leaves the node on its way home when it is caught again.
    step(0.02);
    page->beginDragOfNode(node, at(250, 0));
    EXPECT_FALSE(page->isReturningDraggedNode(node));
    // A whole second gives a return that was still running the time to report itself; the empty
    // list shows that the catch ended it without a report.
    step(1.0);
    EXPECT_TRUE(page->returned.isEmpty());
}
