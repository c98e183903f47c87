/*
 * Checks how a layer's material turns depths, tile coordinates, opacity and alpha into what is
 * drawn and what a touch hits. The LayerMaterial cases use a material alone: set the bounding
 * size, then the depths, flush, and read back the completed anchors and magnitudes. The
 * LayerDrawing cases put a node under the fixture's world, render it and compare pixels around the
 * picture's centre at (512, 384). The LayerTouch cases hold the alpha mask work in a local queue
 * and run it by hand before asking for hits; the dispatcher they replace is static, so they set it
 * back to null at the end.
 */
#include "node_test_support.h"

#include <library/runtime/QFNGradientNode.h>
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNNode.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>

#include "../../platform/scene/scenetest.h"

using nodetest::sheetImage;
using nodetest::tileColor;
using scenetest::near;

namespace {

// Used negated: a material with no depth set reports minus infinity. EXPECT_EQ can compare it
// exactly, since equal infinities compare equal.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Short form for the case tables: x and y are the anchor in fractions of the plane, m the
// magnitude at that anchor.
QFNParallaxDepth depth(double x, double y, double m) { return QFNParallaxDepthMake(x, y, m); }

} // namespace

TEST(LayerMaterial, ANewMaterialRestsEveryEffect) {
    auto m = QFNMaterial::material();
    // A plain material starts with two modifiers; a sized gradient node has three.
    EXPECT_EQ(m->shaderModifiers().size(), 2u);
    EXPECT_EQ(m->tileCoordinate(), QPointF(0, 0));
    EXPECT_EQ(m->lineMagnitudeDelta(), 0.0f);
    EXPECT_EQ(m->pointMagnitude(), 0.0f);
    EXPECT_EQ(m->amplitude(), (foundation::Vector3{0, 0, 0}));
    EXPECT_EQ(m->offset(), QPointF(0, 0));
    EXPECT_EQ(m->opacity(), 1.0f);
    EXPECT_TRUE(m->isDoubleSided());
    EXPECT_FALSE(m->readsFromDepthBuffer());
    EXPECT_FALSE(m->writesToDepthBuffer());
    EXPECT_TRUE(m->isTransparent());
    EXPECT_EQ(m->pointDepth(), QFNParallaxDepthInactive);
    EXPECT_EQ(m->lineDepth(), depth(0, 0, 0));
    // Before any depth is set the magnitude is the inactive point's.
    EXPECT_EQ(m->depthMagnitudeAtPoint(QPointF(3, 4)), -kInf);
}

// A line depth that is missing or shares the point's anchor is replaced by one 0.1 above the
// point. A plane depth that is missing or sits on the line's anchor becomes the offset from point
// to line, turned a quarter counterclockwise. Both take the point's magnitude. For the point (0.2,
// 0.3, 4) the line lands at (0.2, 0.4) and the plane at (0.1, 0.3), each with magnitude 4.
TEST(LayerMaterial, FlushCompletesMissingDepths) {
    const QFNParallaxDepth off = QFNParallaxDepthInactive;
    struct Case {
        const char* what;
        QFNParallaxDepth point, line, plane;
        QPointF lineAnchor; // as written: y negated
        float lineMagnitude;
        QPointF planeAnchor;
        float planeMagnitude;
    } cases[] = {
        {"nothing set", off, off, off, {0, -0.1}, 0, {-0.1, -4.371138828673793e-9}, 0},
        {"point only", depth(0.2, 0.3, 4), off, off, {0.2, -0.4}, 4, {0.1, -0.3}, 4},
        {"line at the point's anchor", depth(0.2, 0.3, 4), depth(0.2, 0.3, 9), off, {0.2, -0.4}, 4, {0.1, -0.3}, 4},
        {"plane at the line's anchor",
         depth(0, 0, 1),
         depth(0.5, 0, 3),
         depth(0.5, 0, 7),
         {0.5, 0},
         3,
         {-2.1855694143368964e-8, -0.5},
         1},
        {"all three", depth(0, 0, 1), depth(0.5, 0, 3), depth(0, 0.5, -1), {0.5, 0}, 3, {0, -0.5}, -1},
    };
    for (const Case& c : cases) {
        auto m = QFNMaterial::material();
        // The expected anchors stay fractions of the plane and do not scale with this size.
        m->setBoundingSize(QPointF(200, 100));
        m->setPointDepth(c.point);
        m->setLineDepth(c.line);
        m->setPlaneDepth(c.plane);
        // Flushed once all three depths are in, because a completed line depends on the point and
        // a completed plane on both.
        m->flushParallaxValues();
        EXPECT_NEAR(m->lineAnchor().x(), c.lineAnchor.x(), 1e-12) << c.what;
        EXPECT_NEAR(m->lineAnchor().y(), c.lineAnchor.y(), 1e-12) << c.what;
        // Magnitudes are carried over unchanged and compare exactly, while anchors go through
        // arithmetic. With nothing set the result is 0, not the inactive point's minus infinity.
        EXPECT_EQ(m->lineMagnitude(), c.lineMagnitude) << c.what;
        // The quarter turn uses the single-precision cosine, a few 1e-9 off 0.
        EXPECT_NEAR(m->planeAnchor().x(), c.planeAnchor.x(), 1e-8) << c.what;
        EXPECT_NEAR(m->planeAnchor().y(), c.planeAnchor.y(), 1e-8) << c.what;
        EXPECT_EQ(m->planeMagnitude(), c.planeMagnitude) << c.what;
        // The stored depths are the node's, not the completed ones.
        EXPECT_EQ(m->lineDepth(), c.line) << c.what;
    }
}

TEST(LayerMaterial, MagnitudeAtAPointIsTheLinearFunctionOfTheThreeDepths) {
    // Points run from the top-left corner with y down, anchors with y up, so the
    // depth at anchor (ax, ay) sits at the point (ax * w, -ay * h).
    struct Case {
        const char* what;
        QFNParallaxDepth line, plane;
        // In the three-depth case the anchors land on (0, 0), (100, 0) and (0, -50) with
        // magnitudes 1, 3 and -1, so bx = (3 - 1) / 100 = 0.02 and by = (-1 - 1) / -50 = 0.04. An
        // inactive plane is completed at a right angle to the line with the point's magnitude, so
        // that direction has no slope.
        double a, bx, by; // expected magnitude a + bx * x + by * y
    } cases[] = {
        {"along x", depth(0.5, 0, 3), QFNParallaxDepthInactive, 1, 2.0 / 100, 0},
        {"along y", depth(0, 0.25, 5), QFNParallaxDepthInactive, 1, 0, -4.0 / 25},
        {"three depths", depth(0.5, 0, 3), depth(0, 0.5, -1), 1, 0.02, 0.04},
        {"flat", depth(0.5, 0.5, 1), depth(-0.5, 0.5, 1), 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto m = QFNMaterial::material();
        m->setBoundingSize(QPointF(200, 100));
        m->setPointDepth(depth(0, 0, 1));
        m->setLineDepth(c.line);
        m->setPlaneDepth(c.plane);
        m->flushParallaxValues();
        // The first three points are the anchors of the three-depth case. The other two lie off
        // both axes, where a stray cross term or a clamp would show.
        for (QPointF p : {QPointF(0, 0), QPointF(100, 0), QPointF(0, -50), QPointF(37, 81), QPointF(-120, 12)})
            EXPECT_NEAR(m->depthMagnitudeAtPoint(p), c.a + c.bx * p.x() + c.by * p.y(), 1e-5)
                << c.what << " at " << p.x() << "," << p.y();
    }
    // A point depth alone: its magnitude everywhere, no line shear. (A new material's
    // line and plane depths are zeros, not inactive: the node always sets all three.)
    auto m = QFNMaterial::material();
    m->setBoundingSize(QPointF(200, 100));
    m->setPointDepth(depth(0.3, -0.2, 6));
    m->setLineDepth(QFNParallaxDepthInactive);
    m->setPlaneDepth(QFNParallaxDepthInactive);
    m->flushParallaxValues();
    EXPECT_EQ(m->lineMagnitudeDelta(), 0.0f);
    // The completed line and plane inherit the point's 6, so both slopes are zero and the value is
    // exact even away from the anchor.
    EXPECT_EQ(m->depthMagnitudeAtPoint(QPointF(55, -9)), 6);
}

TEST(LayerMaterial, HitsWithoutATextureCoverTheClosedUnitSquare) {
    auto m = QFNMaterial::material();
    m->setDiffuseColor(Qt::red);
    m->setBoundingSize(QPointF(50, 20));
    EXPECT_TRUE(m->pixelIsShownAtRef(QPointF(0, 0)));
    EXPECT_TRUE(m->pixelIsShownAtRef(QPointF(1, 1)));
    EXPECT_FALSE(m->pixelIsShownAtRef(QPointF(1.0001, 0.5)));
    // Points are divided by the bounding size: (50, 20) is the corner (1, 1), which still counts,
    // and (25, -1) is (0.5, -0.05), just outside.
    EXPECT_TRUE(m->pixelIsShownAtPoint(QPointF(50, 20)));
    EXPECT_FALSE(m->pixelIsShownAtPoint(QPointF(25, -1)));
}

// ---------------------------------------------------------------------------
// Drawn

class LayerDrawing : public scenetest::GLTest {
protected:
    // Renders anew at each call, so a change made to a node just before is in the colour returned.
    QColor centre() { return at(render(), 512, 384); }
    // Mind the argument order: the sheet image takes columns before rows, the node takes tiles,
    // rows, columns. A swap stays hidden on a square sheet but shows on 4 x 2 and 2 x 5.
    QFNNodeRef addSheet(int columns, int rows, int tile = 40) {
        auto node = QFNNode::node();
        node->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(columns, rows, tile)),
                                       uint64_t(columns * rows), uint64_t(rows), uint64_t(columns));
        node->updateWithInterval(0, {0, 0, 0}, {0, 0, 0});
        world->rootNode()->addChildNode(node);
        return node;
    }
};

TEST_F(LayerDrawing, SheetsShowTheTileOfTheirIndex) {
    for (auto [columns, rows] : {std::pair{4, 2}, std::pair{2, 5}}) {
        auto node = addSheet(columns, rows);
        // Preparing first gives a shader failure its own message instead of a wrong pixel further
        // down.
        ASSERT_TRUE(offscreen->renderer().prepare(world->rootNode()))
            << node->layerMaterial()->shaderError().toStdString();
        EXPECT_TRUE(near(centre(), tileColor(0))) << columns << "x" << rows << " at rest";
        for (int t = 0; t < columns * rows; ++t) {
            node->setTileIndex(uint64_t(t));
            EXPECT_TRUE(near(centre(), tileColor(t))) << columns << "x" << rows << " tile " << t;
        }
        // The material's own coordinate (1, 0) is the second tile of the bottom row.
        node->layerMaterial()->setTileCoordinate(QPointF(1, 0));
        // Coordinates count rows from the bottom, indexes from the top: (1, 0) is tile (2 - 1) * 4
        // + 1 = 5 of the 4 x 2 sheet and tile 9 of the 2 x 5 one.
        EXPECT_TRUE(near(centre(), tileColor((rows - 1) * columns + 1)));
        // Otherwise the next round's sheet would be drawn at the same spot together with this one.
        node->removeFromParentNode();
    }
}

TEST_F(LayerDrawing, OpacityIsClampedWhenDrawn) {
    auto node = QFNNode::node();
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image));
    world->rootNode()->addChildNode(node);
    struct Case {
        double opacity;
        QColor expected;
    } cases[] = {{-0.5, QColor(0, 0, 0, 0)}, {0.5, QColor(255, 0, 0, 128)}, {1, Qt::red}, {2, Qt::red}};
    for (const Case& c : cases) {
        node->setOpacity(c.opacity);
        // Half opacity keeps the red at 255 and lowers only alpha, to 0.5 * 255 = 127.5, about
        // 128; the tolerance takes up the rounding.
        EXPECT_TRUE(near(centre(), c.expected, 3)) << c.opacity;
    }
}

TEST_F(LayerDrawing, OscillationLandsWhereComputedAtAFixedSceneTime) {
    auto node = QFNNode::node();
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image));
    node->setAmplitude({100, 50, 0});
    node->setFrequency({0.25f, 0.5f, 0});
    node->setCycleOffset({0, 0.25f, 0});
    world->rootNode()->addChildNode(node);
    // A fixed time makes each offset a single number that can be worked out by hand.
    offscreen->renderer().setSceneTime(1.0);
    // x: 100 sin(2 pi 0.25) = 100; y: 50 sin(2 pi (0.5 + 0.25)) = -50.
    const QImage img = render();
    // Scene y runs up and picture rows run down, so a y of -50 is 50 rows below the centre. The
    // image reaches only 10 pixels from its middle, so its resting place must be clear.
    EXPECT_TRUE(near(at(img, 512 + 100, 384 + 50), Qt::green));
    EXPECT_EQ(at(img, 512, 384).alpha(), 0);
}

TEST_F(LayerDrawing, GradientRunsFromTopToBottom) {
    auto node =
        std::make_shared<QFNGradientNode>(QSizeF(200, 100), graphics::Color{1, 0, 0, 1}, graphics::Color{0, 0, 1, 1});
    world->rootNode()->addChildNode(node);
    ASSERT_TRUE(offscreen->renderer().prepare(world->rootNode())) << node->layerMaterial()->shaderError().toStdString();
    const QImage img = render();
    // One pixel inside the top edge of a plane 100 high is a hundredth of the way down: red is
    // about 255 * 0.99 = 252, within 6 of 250.
    EXPECT_TRUE(near(at(img, 512, 384 - 49), QColor(250, 0, 5), 6));
    EXPECT_TRUE(near(at(img, 512, 384 + 49), QColor(5, 0, 250), 6));
    EXPECT_TRUE(near(at(img, 512, 384), QColor(128, 0, 128), 6));
    // One colour renders flat; the size can change later and keeps the colours.
    node->setColor(graphics::Color{0, 1, 0, 1});
    node->setSize(QSizeF(400, 40));
    const QImage flat = render();
    // Samples near two opposite corners. The earlier plane reached only 100 pixels to each side,
    // so x = 190 is covered only if the new size took effect.
    EXPECT_TRUE(near(at(flat, 512 - 190, 384 - 15), Qt::green));
    EXPECT_TRUE(near(at(flat, 512 + 190, 384 + 15), Qt::green));
    EXPECT_EQ(node->boundingRect(), QRectF(-200, -20, 400, 40));
}

TEST(GradientNode, HasNoGeometryUntilSized) {
    auto node = std::make_shared<QFNGradientNode>();
    EXPECT_EQ(node->size(), QSizeF(0, 0));
    node->setTopColor(graphics::Color{1, 0, 0, 1});
    // The colour reads as empty until a size gives the node its geometry, even after one was set.
    EXPECT_FALSE(node->topColor());
    node->setSize(QSizeF(10, 20));
    ASSERT_TRUE(node->topColor());
    EXPECT_EQ(node->size(), QSizeF(10, 20));
    EXPECT_EQ(node->layerMaterial()->shaderModifiers().size(), 3u);
    node->setBottomColor(graphics::Color{0.25, 0.5, 0.75, 1});
    // These fractions are exact in binary, so the colour can be compared without a tolerance.
    EXPECT_EQ(*node->bottomColor(), (graphics::Color{0.25, 0.5, 0.75, 1}));
}

TEST(LayerTouch, ATransparentPixelLetsTheTouchThroughToTheLayerBelow) {
    std::deque<std::function<void()>> held;
    // The callback refers to the local queue, so it must be taken out again before the queue goes
    // out of scope.
    QFNTexture::setAlphaMaskDispatcherForTesting([&](std::function<void()> work) { held.push_back(std::move(work)); });
    // Top layer: a ring, clear in the middle; bottom layer: solid.
    QImage ring(64, 64, QImage::Format_ARGB32);
    ring.fill(Qt::blue);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) ring.setPixelColor(x, y, Qt::transparent);
    QImage solid(64, 64, QImage::Format_ARGB32);
    solid.fill(Qt::red);
    auto top = QFNNode::node();
    auto bottom = QFNNode::node();
    top->updateTextureWithTexture(QFNTexture::textureWithImage(ring));
    bottom->updateTextureWithTexture(QFNTexture::textureWithImage(solid));
    for (const auto& n : {top, bottom}) {
        n->setUsesAlphaTesting(true);
        n->updateWithInterval(0, {0, 0, 0}, {0, 0, 0});
    }
    while (!held.empty()) {
        // Run in place and popped afterwards: the work may queue more, and pushing at the end of a
        // deque leaves references to its elements valid.
        held.front()();
        held.pop_front();
    }
    foundation::MainQueue::main().drain(); // the refresh after the new image
    // Draining the main queue can hand over new mask work, so the held queue is emptied a second
    // time.
    while (!held.empty()) {
        held.front()();
        held.pop_front();
    }
    ASSERT_TRUE(top->texture()->doesUseAlphaTesting());
    // Which layer a touch reaches, top first.
    auto hit = [&](QPointF p) -> QFNNode* {
        for (QFNNode* n : {top.get(), bottom.get()})
            if (n->pixelIsShownAtPoint(p)) return n;
        return nullptr;
    };
    // The plane is 64 wide with its origin in the centre and y up. (0, 0) falls in the ring's
    // hole, (-28, 28) is about pixel (4, 4) in its opaque border, and (40, 0) lies beyond the half
    // width of 32.
    EXPECT_EQ(hit(QPointF(0, 0)), bottom.get());
    EXPECT_EQ(hit(QPointF(-28, 28)), top.get());
    EXPECT_EQ(hit(QPointF(40, 0)), nullptr);
    // Without alpha testing the whole plane takes the touch.
    top->setUsesAlphaTesting(false);
    EXPECT_EQ(hit(QPointF(0, 0)), top.get());
    QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
}

TEST(LayerTouch, SheetsAnswerForTheTileTheyShow) {
    std::deque<std::function<void()>> held;
    QFNTexture::setAlphaMaskDispatcherForTesting([&](std::function<void()> work) { held.push_back(std::move(work)); });
    // Tiles of 32 x 32 in reading order; each is opaque in one quarter only:
    // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    QImage sheet(64, 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int t = 0; t < 4; ++t) {
        // Column and row each add 32 for the tile and 16 for the quarter inside it. Tile 3 starts
        // at (48, 48), the bottom-right quarter of the bottom-right tile.
        const int x0 = (t % 2) * 32 + (t % 2) * 16, y0 = (t / 2) * 32 + (t / 2) * 16;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x) sheet.setPixelColor(x, y, Qt::black);
    }
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(sheet), 4, 2, 2);
    node->setUsesAlphaTesting(true);
    node->updateWithInterval(0, {0, 0, 0}, {0, 0, 0});
    foundation::MainQueue::main().drain();
    while (!held.empty()) {
        held.front()();
        held.pop_front();
    }
    ASSERT_TRUE(node->texture()->doesUseAlphaTesting());
    // Points of the node: centre origin, y up; the plane is one 32 x 32 tile.
    const QPointF quarters[4] = {{-8, 8}, {8, 8}, {-8, -8}, {8, -8}};
    for (uint64_t t = 0; t < 4; ++t) {
        node->setTileIndex(t);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(node->pixelIsShownAtPoint(quarters[q]), q == int(t)) << "tile " << t << " quarter " << q;
    }
    // The tile's half width is 16, so x = 20 is outside although the whole sheet is 64 wide.
    EXPECT_FALSE(node->pixelIsShownAtPoint(QPointF(20, -8)));
    QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
}
