/*
 * These tests cover what a layer node is made of and how it shows sprite sheets: its defaults and
 * identity, the tiles of a sheet, tile animations and loops, and the placement of anchors, groups
 * and rendering order. A sheet node gets its texture together with tile, row and column counts,
 * and these decide the plane's size and the tile coordinate on the material. Animation tests step
 * a clock by hand and compare the presentation value, which is what is on screen, with the tile
 * expected at that time. The resting tile is the material's own value, so the two can differ while
 * an animation runs. Starts and stops are counted through a delegate.
 */
#include "node_test_support.h"

#include <platform/foundation/registry.h>
#include <platform/animation/animation.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/runtime/QFNNode.h>

#include <cmath>
#include <limits>

using nodetest::ClockedTest;
using nodetest::sheetImage;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A negative tile count stands for a full grid. The helper takes columns before rows, but the
// texture call takes the tile count, then rows, then columns, so the last two are swapped here on
// purpose.
QFNNodeRef sheetNode(int columns, int rows, int tiles = -1, int tile = 10) {
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(columns, rows, tile)),
                                   uint64_t(tiles < 0 ? columns * rows : tiles), uint64_t(rows), uint64_t(columns));
    return node;
}

// This reads the value set on the material, the tile the node rests on. The function below it
// reads the animated value, which follows a running animation and falls back to the resting tile
// afterwards.
QPointF tileOf(const QFNNodeRef& node) { return node->layerMaterial()->tileCoordinate(); }
QPointF shownTileOf(const QFNNodeRef& node) {
    return node->layerMaterial()->presentationUniform(QStringLiteral("tileCoordinate")).toVec2().toPointF();
}

// Each stop is stored with its flag: true for an animation that ran to its end, false for one that
// was cut short.
struct RecordingDelegate : QFNNodeAnimationDelegate {
    int starts = 0;
    std::vector<bool> stops;
    void nodeAnimationDidStart(QFNNode*) override { ++starts; }
    void nodeAnimationDidStop(QFNNode*, bool successfully) override { stops.push_back(successfully); }
};

} // namespace

TEST(LayerNode, NewNodeDefaults) {
    auto node = QFNNode::node();
    EXPECT_EQ(node->opacity(), 1.0);
    EXPECT_EQ(node->frameInterval(), 0.1);
    EXPECT_EQ(node->dragSource(), 1u);
    EXPECT_EQ(node->speedLimit(), kInf);
    EXPECT_EQ(node->pointDepth(), QFNParallaxDepthInactive);
    EXPECT_EQ(node->lineDepth(), QFNParallaxDepthInactive);
    EXPECT_EQ(node->planeDepth(), QFNParallaxDepthInactive);
    EXPECT_FALSE(node->geometry());
    EXPECT_EQ(node->size(), QSizeF(0, 0));
    node->setPosition({30, -20, 0});
    // Without geometry the bounds are an empty rectangle at the node's position, so the position
    // still counts.
    EXPECT_EQ(node->boundingRect(), QRectF(30, -20, 0, 0));
    EXPECT_EQ(node->choreography(), QFNNode::defaultSpriteChoreography());
    EXPECT_EQ(node->choreography()->name(), QStringLiteral("Sequential"));
    EXPECT_FALSE(node->documentID().isEmpty());
    EXPECT_NE(node->documentID(), QFNNode::node()->documentID());
    EXPECT_EQ(node->dragBoundingRect().x(), -kInf);
    EXPECT_EQ(node->dragBoundingRect().height(), -kInf);
    EXPECT_FALSE(node->isInteractable());
    EXPECT_EQ(node->drawnScale(), QSizeF(1, 1));
    // The node's own scene opacity is never the layer's.
    node->setOpacity(0.25);
    EXPECT_EQ(node->opacity(), 0.25);
    EXPECT_EQ(node->sceneOpacity(), 1.0);
}

TEST(LayerNode, IdentityComesFromTheModelAndTheHeritage) {
    // The classes are registered first because the node is made from its class name further down.
    QFNRegisterRuntimeClasses();
    auto model = std::make_shared<QFNSceneLayerModel>();
    model->setName(QStringLiteral("Tree"));
    auto node = foundation::makeObjectAs<QFNNode>(QStringLiteral("QFNNode"));
    ASSERT_TRUE(node);
    model->updateNodeProperties(node.get(), {});
    EXPECT_EQ(node->documentID(), model->documentID());
    EXPECT_EQ(node->name(), QStringLiteral("Tree"));
    EXPECT_EQ(node->trackedName(), QStringLiteral("Tree"));
    EXPECT_EQ(node->absoluteID(), model->documentID());
    // The absolute ID is the heritage ID followed by the document ID. With no heritage it equals
    // the document ID, as the check above shows.
    node->setHeritageID(QStringLiteral("42"));
    EXPECT_EQ(node->absoluteID(), QStringLiteral("42") + model->documentID());
}

TEST(LayerNode, SheetsShowOneTileOnAPlaneOfItsSize) {
    auto row = sheetNode(6, 1, 6, 10);
    EXPECT_EQ(row->tileCount(), 6u);
    EXPECT_EQ(row->rowCount(), 1u);
    EXPECT_EQ(row->columnCount(), 6u);
    EXPECT_EQ(row->size(), QSizeF(10, 10));
    ASSERT_TRUE(row->texture());
    EXPECT_EQ(row->texture()->size(), QSizeF(10, 10));
    // Tiles are truncated to whole units: 100 / 6 = 16.
    auto odd = QFNNode::node();
    // Only the tile count is given, so the sheet is taken as a single row of six tiles: the width
    // is divided by 6 and the height stays 100.
    odd->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(1, 1, 100)), 6);
    EXPECT_EQ(odd->size(), QSizeF(16, 100));
    // No texture: an invisible plane of size (0, 0).
    auto none = QFNNode::node();
    none->updateTextureWithTexture(nullptr);
    ASSERT_TRUE(none->plane());
    EXPECT_EQ(none->size(), QSizeF(0, 0));
    EXPECT_FALSE(none->texture());
}

// Row 0 of the coordinate is the last row in reading order. In a sheet of 4 columns and 2 rows,
// tile 5 is at (5 mod 4, 1 - 1) = (1, 0). The sheet of 2 columns and 5 rows is there to catch rows
// and columns being mixed up.
TEST(LayerNode, TileIndexCountsInReadingOrderForTheIndexAndTheAnimation) {
    // The same convention for both: tile t at (t mod c, (rows - 1) - t div c).
    struct Case {
        int columns, rows;
        uint64_t index;
        QPointF coordinate;
    } cases[] = {
        {4, 2, 0, {0, 1}}, {4, 2, 3, {3, 1}}, {4, 2, 5, {1, 0}}, {4, 2, 7, {3, 0}},
        {2, 5, 0, {0, 4}}, {2, 5, 1, {1, 4}}, {2, 5, 4, {0, 2}}, {2, 5, 9, {1, 0}},
    };
    for (const Case& c : cases) {
        auto node = sheetNode(c.columns, c.rows);
        node->setTileIndex(c.index);
        EXPECT_EQ(tileOf(node), c.coordinate) << c.columns << "x" << c.rows << " tile " << c.index;
        EXPECT_EQ(node->tileCoordinateForIndex(c.index), c.coordinate);
    }
    // A new sheet rests on its first tile; out of range indices change nothing.
    auto node = sheetNode(4, 2);
    EXPECT_EQ(tileOf(node), QPointF(0, 1));
    node->setTileIndex(3);
    // Eight is the first index past the end of eight tiles, so this checks the exact boundary,
    // while 100 is far outside. Both leave tile 3 in place.
    node->setTileIndex(8);
    node->setTileIndex(100);
    EXPECT_EQ(tileOf(node), QPointF(3, 1));
    node->setDefaultTileIndex(8);
    EXPECT_EQ(node->defaultTileIndex(), 0u);
    node->setDefaultTileIndex(7);
    EXPECT_EQ(node->defaultTileIndex(), 7u);
    // A new image with fewer tiles resets the default.
    node->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(2, 1)), 2);
    EXPECT_EQ(node->defaultTileIndex(), 0u);
}

TEST(LayerNode, ACopiedSheetRestsOnItsFirstTile) {
    // Because tile 0 sits in the top row, its coordinate depends on the row count: (0, 1) for two
    // rows and (0, 4) for five. A copy that took the pixels but not the layout would rest on the
    // wrong tile.
    for (auto [columns, rows] : {std::pair{4, 2}, std::pair{2, 5}, std::pair{3, 1}}) {
        auto source = sheetNode(columns, rows);
        auto copy = QFNNode::node();
        copy->copyTextureFromNode(*source);
        EXPECT_EQ(copy->size(), source->size());
        EXPECT_EQ(copy->rowCount(), uint64_t(rows));
        EXPECT_EQ(tileOf(copy), source->tileCoordinateForIndex(0)) << columns << "x" << rows;
        copy->setTileIndex(1);
        EXPECT_EQ(tileOf(copy), source->tileCoordinateForIndex(1));
    }
}

class TileAnimation : public ClockedTest {};

TEST_F(TileAnimation, PlaysEveryTileInTurnAndRestsOnTheDefaultTile) {
    for (auto [columns, rows] : {std::pair{4, 2}, std::pair{2, 5}}) {
        auto node = sheetNode(columns, rows);
        auto delegate = std::make_shared<RecordingDelegate>();
        node->setAnimationDelegate(delegate);
        node->setDefaultTileIndex(2);
        node->setFrameInterval(0.5);
        node->startAnimationWithLoopCount(1);
        ASSERT_TRUE(node->isAnimating());
        const int tiles = columns * rows;
        for (int t = 0; t < tiles; ++t) {
            // The first step is half a frame, so the samples fall in the middle of the frames, at
            // 0.25, 0.75, 1.25 and so on, and rounding at a frame boundary cannot change the
            // result.
            step(t == 0 ? 0.25 : 0.5);
            EXPECT_EQ(shownTileOf(node), node->tileCoordinateForIndex(uint64_t(t)))
                << columns << "x" << rows << " " << t;
        }
        EXPECT_EQ(delegate->starts, 1);
        step(0.5);
        // The extra step of no time gives the end of the animation a chance to be handled before
        // the delegate and the resting tile are checked.
        step(0);
        EXPECT_FALSE(node->isAnimating());
        ASSERT_EQ(delegate->stops.size(), 1u);
        EXPECT_TRUE(delegate->stops[0]);
        EXPECT_EQ(tileOf(node), node->tileCoordinateForIndex(2));
        EXPECT_EQ(shownTileOf(node), node->tileCoordinateForIndex(2));
    }
}

TEST_F(TileAnimation, StartsOnceStopsAndRestarts) {
    auto node = sheetNode(3, 1);
    auto delegate = std::make_shared<RecordingDelegate>();
    node->setAnimationDelegate(delegate);
    node->startAnimation();
    step(0.15);
    EXPECT_EQ(shownTileOf(node), QPointF(1, 0));
    // Already animating: not restarted.
    node->startAnimation();
    step(0.1);
    // With the default interval of 0.1, 0.25 seconds after the first start is in the third frame.
    // Had the second call restarted the animation, only 0.1 seconds would have passed and tile 2
    // could not be showing.
    EXPECT_EQ(shownTileOf(node), QPointF(2, 0));
    node->stopAnimation();
    step(0);
    EXPECT_FALSE(node->isAnimating());
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_FALSE(delegate->stops[0]);
    EXPECT_EQ(shownTileOf(node), QPointF(0, 0));
    node->startAnimation();
    EXPECT_TRUE(node->isAnimating());
    step(0.05);
    EXPECT_EQ(shownTileOf(node), QPointF(0, 0));
    // A damaged tile count still starts promptly, with a bounded number of frames.
    auto damaged = QFNNode::node();
    damaged->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(2, 1)), uint64_t(1) << 40, 1, 2);
    damaged->startAnimation();
    EXPECT_TRUE(damaged->isAnimating());
    damaged->stopAnimation();
    // A single tile never animates.
    auto single = sheetNode(1, 1);
    single->startAnimation();
    EXPECT_FALSE(single->isAnimating());
}

TEST_F(TileAnimation, TimedChoreographiesAndSubnodeOffsets) {
    auto node = sheetNode(4, 1);
    auto child = sheetNode(1, 1);
    auto grandchild = sheetNode(1, 1);
    node->addChildNode(child);
    child->addChildNode(grandchild);
    auto delegate = std::make_shared<RecordingDelegate>();
    node->setAnimationDelegate(delegate);
    // Tiles 3, 1, 3 shown from 0, 0.2 and 0.26 s; the cycle ends at the last timing.
    node->setChoreography(QFNSpriteChoreography::choreographyWithIndices({3, 1, 3}, {0.0, 0.2, 0.26}));
    // Offsets are looked up by tile, not by position in the choreography: while tile 3 shows, the
    // offset is (30, 3). Child and grandchild get the same offset, so it is not added up down the
    // tree.
    node->setSubnodeOffsets({{0, 0}, {10, 1}, {20, 2}, {30, 3}});
    node->startAnimationWithLoopCount(1);
    step(0.1);
    EXPECT_EQ(shownTileOf(node), QPointF(3, 0));
    EXPECT_EQ(grandchild->layerMaterial()->presentationUniform(QStringLiteral("offset")).toVec2().toPointF(),
              QPointF(30, 3));
    step(0.13);
    EXPECT_EQ(shownTileOf(node), QPointF(1, 0));
    EXPECT_EQ(child->layerMaterial()->presentationUniform(QStringLiteral("offset")).toVec2().toPointF(),
              QPointF(10, 1));
    step(0.1);
    step(0);
    EXPECT_FALSE(node->isAnimating());
    // One start and stop for the tiles, one more for each animated descendant.
    EXPECT_EQ(delegate->starts, 3);
    EXPECT_EQ(delegate->stops.size(), 3u);
    EXPECT_EQ(tileOf(node), QPointF(0, 0));
}

TEST_F(TileAnimation, AutoreversingWithoutTimingsPlaysInOrder) {
    auto node = sheetNode(3, 1);
    node->setChoreography(QFNSpriteChoreography::choreographyWithName(QStringLiteral("Autoreversing")));
    node->startAnimationWithLoopCount(1);
    // Sampled in mid-frame at 0.05, 0.15 and 0.25, the tiles come in the order 0, 1, 2.
    for (int t = 0; t < 3; ++t) {
        step(t == 0 ? 0.05 : 0.1);
        EXPECT_EQ(shownTileOf(node), QPointF(t, 0));
    }
}

TEST_F(TileAnimation, TheTileLoopPlaysEveryTileAtTheFrameIntervalForEver) {
    auto node = sheetNode(2, 2);
    node->setFrameInterval(0.25);
    node->setDefaultTileIndex(3);
    step(7); // the loop begins when it is started, not when the node was made
    node->startTileLoop();
    EXPECT_TRUE(node->isPlayingTileLoop());
    // Ten frames over four tiles run through the sheet two and a half times, which shows that the
    // loop wraps from the last tile to the first. The default tile 3 has no influence on where the
    // loop starts.
    for (int frame = 0; frame < 10; ++frame) {
        step(frame == 0 ? 0.1 : 0.25);
        EXPECT_EQ(shownTileOf(node), node->tileCoordinateForIndex(uint64_t(frame % 4))) << frame;
    }
    // Started again while playing: it keeps its pace.
    node->startTileLoop();
    step(0.25);
    // The loop is now at 2.6 seconds, in its eleventh frame, and 10 mod 4 = 2. A restart would
    // have put it only 0.25 seconds in, too early for tile 2.
    EXPECT_EQ(shownTileOf(node), node->tileCoordinateForIndex(2));
    node->stopAnimation();
    step(0);
    EXPECT_FALSE(node->isAnimating());
    EXPECT_EQ(shownTileOf(node), node->tileCoordinateForIndex(3));

    // No loop for one tile or a pace that is not a positive number.
    for (double interval : {0.0, -1.0, std::nan(""), kInf}) {
        auto paced = sheetNode(2, 1);
        paced->setFrameInterval(interval);
        paced->startTileLoop();
        EXPECT_FALSE(paced->isAnimating()) << interval;
    }
    auto single = sheetNode(1, 1);
    single->startTileLoop();
    EXPECT_FALSE(single->isAnimating());
}

TEST_F(TileAnimation, WhatTheStoryGivesASheetTakesThePlaceOfItsLoop) {
    // A tile set by the story holds, even after the loop's stop is reported.
    auto held = sheetNode(4, 1);
    held->setDefaultTileIndex(1);
    held->startTileLoop();
    step(0.05);
    held->setTileIndex(2);
    EXPECT_FALSE(held->isAnimating());
    // Had the loop gone on, it would be 0.35 seconds in and showing tile 3. Both the material's
    // value and the shown one are checked, so neither a leftover animation nor a late reset to
    // default tile 1 goes unnoticed.
    step(0.3);
    EXPECT_EQ(tileOf(held), QPointF(2, 0));
    EXPECT_EQ(shownTileOf(held), QPointF(2, 0));

    // So does an animation of its own: it plays, then rests on the default tile.
    auto played = sheetNode(4, 1);
    auto delegate = std::make_shared<RecordingDelegate>();
    played->setAnimationDelegate(delegate);
    played->setDefaultTileIndex(1);
    played->startTileLoop();
    step(0.15);
    // There is one timing more than there are tiles, and the last one is the end: tile 3 shows
    // from 0 to 0.2 and tile 2 from 0.2 to 0.4. The samples fall at 0.1, 0.3 and 0.5 after the
    // start.
    played->setChoreography(QFNSpriteChoreography::choreographyWithIndices({3, 2}, {0.0, 0.2, 0.4}));
    played->startAnimationWithLoopCount(1);
    EXPECT_TRUE(played->isAnimating());
    EXPECT_FALSE(played->isPlayingTileLoop());
    step(0.1);
    EXPECT_EQ(shownTileOf(played), QPointF(3, 0));
    step(0.2);
    EXPECT_EQ(shownTileOf(played), QPointF(2, 0));
    step(0.2);
    step(0);
    EXPECT_FALSE(played->isAnimating());
    EXPECT_EQ(shownTileOf(played), QPointF(1, 0));
    // The loop's end and the animation's end, the latter finished.
    EXPECT_EQ(delegate->stops, (std::vector<bool>{false, true}));
    // An animation of the story is never taken for the loop.
    played->startAnimation();
    // The node is already animating, so this call does not begin a loop, and the running animation
    // is not reported as one.
    played->startTileLoop();
    EXPECT_FALSE(played->isPlayingTileLoop());
}

TEST_F(TileAnimation, AnOpacityAnimationOfTheNodeAnimatesItsMaterial) {
    auto node = sheetNode(1, 1);
    auto fade = animation::BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    fade->setDuration(1.0);
    node->addAnimation(fade, QStringLiteral("fade"));
    // Adding the animation rewrites its key path on the same object, so that it drives the
    // material's opacity. The node's own presentation opacity stays 1, and the fade shows only in
    // the material.
    EXPECT_EQ(fade->keyPath(), QStringLiteral("geometry.firstMaterial.opacity"));
    step(0.5);
    EXPECT_NEAR(node->layerMaterial()->presentationUniform(QStringLiteral("opacity")).toFloat(), 0.5, 1e-3);
    EXPECT_EQ(node->presentationOpacity(), 1.0);
}

TEST(LayerNodePlacement, AnchorPointKeepsTheImageInPlace) {
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(QImage(100, 50, QImage::Format_ARGB32)));
    const QRectF before = node->boundingRect();
    // The anchor is a fraction of the size measured from the centre. Moving it to (0.5, 0.5)
    // shifts the position by 100 * 0.5 = 50 and 50 * 0.5 = 25, and the content is shifted back by
    // the same amount, so the bounds do not change.
    node->setAnchorPoint(QPointF(0.5, 0.5));
    EXPECT_EQ(node->boundingRect(), before);
    EXPECT_EQ(node->anchorPoint(), QPointF(0.5, 0.5));
    EXPECT_EQ(node->position().x, 50);
    EXPECT_EQ(node->position().y, 25);
    // The world position of the plane's centre has not moved.
    const auto centre = node->convertPosition({0, 0, 0}, nullptr);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    // Reference points are fractions of the bounds from their centre.
    node->setScaledLocation(QPointF(10, 20), QPointF(-0.5, 0.5));
    EXPECT_EQ(node->boundingRect().topLeft(), QPointF(10, 20 - 50));
    EXPECT_EQ(node->scaledLocationForReferencePoint(QPointF(-0.5, 0.5)), QPointF(10, 20));
}

TEST(LayerNodePlacement, GroupsCoverTheirChildren) {
    auto group = QFNNode::node();
    group->setPosition({100, 0, 0});
    auto a = QFNNode::node();
    auto b = QFNNode::node();
    group->addChildNode(a);
    group->addChildNode(b);
    EXPECT_EQ(group->boundingRect(), QRectF(100, 0, 0, 0));
    a->updateTextureWithTexture(QFNTexture::textureWithImage(QImage(20, 10, QImage::Format_ARGB32)));
    b->updateTextureWithTexture(QFNTexture::textureWithImage(QImage(20, 10, QImage::Format_ARGB32)));
    b->setPosition({40, 0, 0});
    // The children cover x from -10 to 10 and from 30 to 50, together -10 to 50. With the group at
    // 100 this gives 90 and a width of 60.
    EXPECT_EQ(group->boundingRect(), QRectF(90, -5, 60, 10));
    // Scaled as drawn: about the node's origin (its pivot), not about the children's centre.
    group->setScale({2, 2, 1});
    // Scaling about the origin turns -10 to 50 into -20 to 100, so the rectangle starts at 80.
    // Scaling about the children's centre at 20 would start it at 60.
    EXPECT_EQ(group->boundingRect(), QRectF(80, -10, 120, 20));
    group->setAnchorPoint(QPointF(0.5, 0));
    EXPECT_EQ(group->boundingRect(), QRectF(80, -10, 120, 20));
    EXPECT_EQ(group->anchorPoint(), QPointF(0.5, 0));
}

TEST(LayerNodePlacement, RenderingOrderNumbersLayerNodesDepthFirst) {
    auto root = QFNNode::node();
    auto first = QFNNode::node();
    auto second = QFNNode::node();
    auto plain = scene::Node::node();
    plain->setRenderingOrder(-7);
    root->addChildNode(first);
    root->addChildNode(plain);
    root->addChildNode(second);
    // The return value is the next free number, which lets a caller continue the count after this
    // subtree. The plain scene node takes no number and keeps its own order.
    EXPECT_EQ(root->updateRenderingOrder(0), 3);
    EXPECT_EQ(root->renderingOrder(), 0);
    EXPECT_EQ(first->renderingOrder(), 1);
    EXPECT_EQ(second->renderingOrder(), 2);
    EXPECT_EQ(plain->renderingOrder(), -7);
    auto grandchild = QFNNode::node();
    first->addChildNode(grandchild);
    // A node comes before its children and a whole subtree before the next sibling: root 10, first
    // 11, grandchild 12, second 13, and 14 is returned. The numbers are assigned by this call, so
    // it is made again after the tree has changed.
    EXPECT_EQ(root->updateRenderingOrder(10), 14);
    EXPECT_EQ(grandchild->renderingOrder(), 12);
    EXPECT_EQ(second->renderingOrder(), 13);
}
