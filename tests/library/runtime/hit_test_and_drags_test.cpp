// The hit tester and the drag controller on a bare scene (no page, no view): what a
// page and an editing canvas share.

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/runtime/QFNDragController.h>
#include <library/runtime/QFNHitTester.h>
#include <library/runtime/QFNTexture.h>

#include <gtest/gtest.h>

#include <tests/support/redlayer.h>

namespace {

// With halfClear the left half does not take hits, as the first test shows: at x = 50 the layer is
// hit, at x = -50 it is not.
QFNNodeRef layer(int w, int h, bool halfClear = false) { return redLayer(w, h, halfClear); }

class SceneSpace : public ::testing::Test {
protected:
    // Alpha masks are computed at once, not on a worker.
    void SetUp() override {
        // The dispatcher is static, so it applies to all textures. Running the work in place means
        // the masks are ready when a step returns, with no waiting in the tests.
        QFNTexture::setAlphaMaskDispatcherForTesting([](std::function<void()> work) { work(); });
    }
    // Undoes the static setting, so that later tests in the same process do not inherit it.
    void TearDown() override { QFNTexture::setAlphaMaskDispatcherForTesting(nullptr); }
    // View points are world points shifted by the offset, as a camera looking elsewhere would make them.
    QPointF offset{100, 0};
    scene::NodeRef root = scene::Node::node();
    // Builds a new tester on each call with a copy of the offset, so a tester already made does
    // not follow later changes to it. The function maps view to world: at(50, 0) is (150, 0) in
    // the view and comes back as (50, 0).
    QFNHitTester tester() const {
        return QFNHitTester(
            [o = offset](const scene::Vector3& p) {
                return scene::Vector3{p.x - float(o.x()), p.y - float(o.y()), p.z};
            },
            root);
    }
    QPointF at(double x, double y) const { return QPointF(x, y) + offset; }
    // One frame step of the layers, which makes their pixels ready for hit tests.
    void step() {
        // Goes through the direct children of the root only, and skips those that are not QFNNode.
        for (const scene::NodeRef& child : root->childNodes())
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) layer->updateWithInterval(1.0 / 60, {}, {});
    }
};

TEST_F(SceneSpace, HitsFollowPixelsTopmostFirstAndDeferringNodesCountOnce) {
    const QFNNodeRef below = layer(200, 200), above = layer(200, 200, true), target = layer(40, 40);
    const QFNNodeRef deferring = layer(200, 200);
    // The 40 wide target spans x from 380 to 420, and the deferring layer around it spans 300 to
    // 500.
    target->setPosition({400, 0, 0});
    deferring->setPosition({400, 0, 0});
    deferring->setDeferredHitNode(target);
    for (const QFNNodeRef& n : {below, above, target, deferring}) root->addChildNode(n);
    // Has to come before the hit tests, since they look at pixels.
    step();
    const QFNHitTester hits = tester();
    // The nodes share one depth, so the one added later lies in front and is listed first.
    EXPECT_EQ(hits.hitNodesAtLocation(at(50, 0)), (QList<QFNNodeRef>{above, below}));
    EXPECT_EQ(hits.hitNodeAtLocation(at(-50, 0)), below);
    EXPECT_EQ(hits.hitNodesAtLocation(at(400, 0)), QList<QFNNodeRef>{target}) << "the deferring node and its target";
    EXPECT_EQ(hits.hitNodesAtLocation(at(470, 0)), QList<QFNNodeRef>{target})
        << "outside the target, inside the deferring";
    EXPECT_TRUE(hits.hitNodesAtLocation(at(1000, 0)).isEmpty());
    EXPECT_TRUE(QFNHitTester(nullptr, nullptr).hitNodesAtLocation(at(0, 0)).isEmpty()) << "no scene, no hits";
}

TEST_F(SceneSpace, PointsConvertIntoANodesSpaceAtItsDepth) {
    const QFNNodeRef parent = layer(10, 10), child = layer(10, 10);
    parent->setPosition({50, 20, 0});
    child->setPosition({5, 5, 7});
    parent->addChildNode(child);
    root->addChildNode(parent);
    // Subtracting both positions gives x = 60 - 50 - 5 = 5 and y = 30 - 20 - 5 = 5. The result's z
    // is the child's own 7, not 0.
    const foundation::Vector3 p = tester().convertPoint(at(60, 30), child);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 7);
    EXPECT_EQ(tester().interactableNodes(), (QList<QFNNodeRef>{parent, child}));
}

// Drags with recording hooks: the return animation is handed over, not run.
class Drags : public SceneSpace {
protected:
    // Read through the hook at each call, so a test can change it between drags.
    quint64 style = QFNDragEndStyleAnimateBack;
    QList<QFNActionRef> ran, stopped;
    QList<QFNNodeRef> returned;
    // The hooks are, in order: end style, return position, return finished, run an action, stop an
    // action. This member comes last, so it is destroyed first, while the lists its hooks write to
    // still exist.
    QFNDragController drags{{[this](const QFNNodeRef&) { return style; },
                             [](const QFNNodeRef& node) { return node->lastDragBeginPosition(); },
                             [this](const QFNNodeRef& node) { returned << node; },
                             [this](const QFNActionRef& action, const scene::NodeRef&) { ran << action; },
                             [this](const QFNActionRef& action) { stopped << action; }}};

    QFNNodeRef dragged() {
        const QFNNodeRef node = layer(100, 100);
        node->setDragNode(node);
        root->addChildNode(node);
        return node;
    }
    // Ends the handed-over return as the action controller would: its last step runs.
    void finishReturn(const QFNActionRef& action) {
        // The return is a group whose last action is the block that reports the end. Only that
        // block runs here, so the node's flight itself is skipped.
        auto group = std::dynamic_pointer_cast<QFNActionGroup>(action);
        ASSERT_TRUE(group);
        auto done = std::dynamic_pointer_cast<QFNBlockAction>(group->actions().last());
        ASSERT_TRUE(done);
        done->block()();
    }
};

TEST_F(Drags, ADroppedNodeFliesBackAndIsReportedOnce) {
    const QFNNodeRef node = dragged();
    // The negative height makes the rectangle run from y = 384 down to -384, and x goes from -512
    // to 512. The move to (200, 100) stays inside, so it is not cut off.
    drags.beginDrag(tester(), node, at(0, 0), QRectF(-512, 384, 1024, -768));
    EXPECT_NE(node->dragBoundingRect(), QFNDragBoundsUnset) << "unset bounds become the given ones";
    drags.updateDrag(tester(), node, at(200, 100));
    EXPECT_FLOAT_EQ(node->position().x, 200);
    EXPECT_FLOAT_EQ(node->position().y, 100);
    drags.endDrag(node);
    ASSERT_EQ(ran.size(), 1);
    // Handing over the action does not end the return; the node counts as returning until the last
    // step has run.
    EXPECT_TRUE(drags.isReturning(node));
    finishReturn(ran.first());
    EXPECT_EQ(returned, QList<QFNNodeRef>{node});
    EXPECT_FALSE(drags.isReturning(node));
}

TEST_F(Drags, ReturnStylesJumpOrStayWithoutAnimation) {
    for (quint64 s : {quint64(QFNDragEndStyleJumpBack), quint64(QFNDragEndStyleStay)}) {
        SCOPED_TRACE(s);
        style = s;
        // Each pass uses a new node, because the first one stays in the scene with its drag state.
        const QFNNodeRef node = dragged();
        drags.beginDrag(tester(), node, at(0, 0), QRectF(-512, 384, 1024, -768));
        drags.updateDrag(tester(), node, at(150, 0));
        drags.endDrag(node);
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_FALSE(drags.isReturning(node));
        // Jumping back restores the position from the start of the drag, 0, while staying keeps
        // the last dragged one, 150.
        EXPECT_FLOAT_EQ(node->position().x, s == QFNDragEndStyleJumpBack ? 0.0f : 150.0f);
    }
}

TEST_F(Drags, CatchingAReturningNodeStopsItsReturnAndAGoneControllerIgnoresItsEnd) {
    const QFNNodeRef node = dragged();
    drags.beginDrag(tester(), node, at(0, 0), QRectF(-512, 384, 1024, -768));
    drags.updateDrag(tester(), node, at(300, 0));
    drags.endDrag(node);
    ASSERT_EQ(ran.size(), 1);
    drags.beginDrag(tester(), node, at(250, 0), QRectF());
    // The stop hook gets the very action that the run hook got, so the receiver can find it.
    EXPECT_EQ(stopped, ran);
    EXPECT_FALSE(drags.isReturning(node));

    // A return that ends after its controller is gone touches nothing.
    QFNActionRef orphan;
    {
        // The end style, return position and stop hooks are null. Without a style the drag still
        // ends with an animated return, which is what fills orphan.
        QFNDragController shortLived{{nullptr, nullptr, [this](const QFNNodeRef& n) { returned << n; },
                                      [&orphan](const QFNActionRef& a, const scene::NodeRef&) { orphan = a; },
                                      nullptr}};
        shortLived.beginDrag(tester(), node, at(0, 0), QRectF());
        shortLived.updateDrag(tester(), node, at(100, 0));
        shortLived.endDrag(node);
    }
    ASSERT_TRUE(orphan);
    // The controller was destroyed at the end of the block above, but the action outlives it. Its
    // last step has to notice this and skip the report.
    finishReturn(orphan);
    // Also covers the first return: it was stopped, so it did not report an end either.
    EXPECT_TRUE(returned.isEmpty());
}

} // namespace
