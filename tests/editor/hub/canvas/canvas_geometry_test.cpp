// Where the canvas puts things: authored points on each device, the fit of the render
// below the title bar, the device switch, the title bar's layout and handlers, and the
// tilt simulation's focal point, forces and rest.

#include "canvastest.h"

#include <platform/foundation/framerequests.h>
#include <platform/foundation/random.h>
#include <platform/scene/camera.h>
#include <editor/hub/canvas/QVESceneTitleView.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>

#include <QLabel>

#include <cmath>
#include <limits>
#include <numbers>

using canvastest::CanvasTest;
using canvastest::picture;

namespace {
// Infinity in both components of an offset stands for "no offset set".
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// With s as the device scale, a point maps to s times itself plus a shift that depends on the
// alignment. Centred shifts are half the spare room: (1136 - 1024) / 2 = 56 and (640 - 768) / 2 =
// -64 on the phone, (1920 - 2048) / 2 = -64 and (1080 - 1536) / 2 = -228 on the TV. So (10, 20) on
// the TV gives 20 - 64 = -44 and 40 - 228 = -188.
TEST_F(CanvasTest, DeviceSpecificPointsFollowTheDeviceAlignmentAndOffset) {
    struct Case {
        quint64 device, horizontal, vertical;
        QPointF offset, point, expected;
    };
    const Case cases[] = {
        // The tablet is the design space: every alignment leaves points alone.
        {0, 2, 2, {kInf, kInf}, {100, -50}, {100, -50}},
        {0, 3, 1, {kInf, kInf}, {100, -50}, {100, -50}},
        // Phone and TV, centred.
        {1, 2, 2, {kInf, kInf}, {0, 0}, {56, -64}},
        {2, 2, 2, {kInf, kInf}, {0, 0}, {-64, -228}},
        {2, 2, 2, {kInf, kInf}, {10, 20}, {-44, -188}},
        // Left / top give 0, right / bottom W - 1024 s and H - 768 s.
        {1, 1, 1, {kInf, kInf}, {5, 5}, {5, 5}},
        {1, 3, 3, {kInf, kInf}, {0, 0}, {112, -128}},
        {2, 3, 3, {kInf, kInf}, {0, 0}, {-128, -456}},
        // Custom (and unset) alignment: centred plus the offset times the scale...
        {1, 4, 4, {10, -20}, {0, 0}, {66, -84}},
        {2, 0, 0, {10, -20}, {0, 0}, {-44, -268}},
        // ... and with no offset (both components infinite) as if centred.
        {1, 4, 4, {kInf, kInf}, {0, 0}, {56, -64}},
        {2, 0, 4, {kInf, kInf}, {0, 0}, {-64, -228}},
    };
    // One canvas serves all rows, so each row sets all four properties and nothing is left over
    // from the row before.
    for (const Case& c : cases) {
        canvas->setDeviceSpecification(c.device);
        canvas->setHorizontalAlignment(c.horizontal);
        canvas->setVerticalAlignment(c.vertical);
        canvas->setOffset(c.offset);
        EXPECT_EQ(canvas->deviceSpecificPoint(c.point), c.expected)
            << "device " << c.device << " alignment " << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(CanvasTest, TheDeviceTableGivesSizesScalesAndAssetDevices) {
    struct Case {
        quint64 device;
        QSizeF size;
        double scale;
        int assetDevice;
    };
    // The asset device is a numbering of its own: devices 0, 1 and 2 map to 0, 2 and 3.
    const Case cases[] = {{0, {1024, 768}, 1.0, 0}, {1, {1136, 640}, 1.0, 2}, {2, {1920, 1080}, 2.0, 3}};
    for (const Case& c : cases) {
        canvas->setDeviceSpecification(c.device);
        EXPECT_EQ(canvas->deviceSize(), c.size);
        EXPECT_EQ(canvas->currentDeviceSize(), c.size);
        EXPECT_EQ(canvas->currentDeviceScale(), c.scale);
        EXPECT_EQ(QVECanvasView::deviceSpecificationToAssetManagerDeviceType(c.device), c.assetDevice);
        EXPECT_EQ(canvas->drawParameters().value(QFNNodeFactoryDeviceScale).toDouble(), c.scale);
    }
    // Outside the table the size stays and assets are the tablet's.
    canvas->setDeviceSpecification(7);
    // 1920 x 1080 is left from the loop's last row, so this expectation depends on the table
    // ending with device 2.
    EXPECT_EQ(canvas->deviceSize(), QSizeF(1920, 1080));
    EXPECT_EQ(QVECanvasView::deviceSpecificationToAssetManagerDeviceType(7), 0);
}

TEST_F(CanvasTest, TheRenderIsFittedCentredBelowTheTitleBarAndNeverEnlarged) {
    // Here the height decides: 738 / 768 = 0.9609375. In the third call the width does, with 568
    // of the 600 points usable. The second view has room to spare, and the factor stops at 1.
    EXPECT_DOUBLE_EQ(QVECanvasView::fitFactor({1200, 830}, 30, {1024, 768}), 0.9609375);
    EXPECT_DOUBLE_EQ(QVECanvasView::fitFactor({3000, 2000}, 30, {1024, 768}), 1.0);
    EXPECT_DOUBLE_EQ(QVECanvasView::fitFactor({600, 2000}, 30, {1024, 768}), 568.0 / 1024);

    sceneOf({picture("sky-1024x768")});
    drawNow();
    ASSERT_EQ(canvas->fullDrawCount(), 1);
    EXPECT_EQ(canvas->currentCanvasSize(), QSizeF(1024, 768));
    EXPECT_EQ(canvas->canvasScale(), QSizeF(0.9609375, 0.9609375));
    // Half the canvas height, 768 / 2, in canvas units; the fit factor does not enter into it.
    EXPECT_EQ(canvas->cameraNode()->camera()->orthographicScale(), 384);
    // 984 x 738 centred on (600, 30 + 400).
    EXPECT_EQ(canvas->renderView()->geometry(), QRect(108, 61, 984, 738));
    EXPECT_EQ(canvas->interactableView()->geometry(), QRect(0, 30, 1200, 800));
    // Canvas points: the canvas centre is the overlay's centre, y up.
    EXPECT_EQ(canvas->overlayTransform().map(QPointF(0, 0)), QPointF(600, 400));
    // The corner is scaled by the fit factor, 512 to 492 and 384 to 369, and y is subtracted
    // because widget coordinates grow downwards.
    EXPECT_EQ(canvas->overlayTransform().map(QPointF(512, 384)), QPointF(600 + 492, 400 - 369));

    canvas->resize(2000, 1500);
    EXPECT_EQ(canvas->canvasScale(), QSizeF(1, 1));
    // At full size the spare room is halved: (2000 - 1024) / 2 = 488 across and (1470 - 768) / 2 =
    // 351 below the 30-point bar.
    EXPECT_EQ(canvas->renderView()->geometry(), QRect(488, 30 + 351, 1024, 768));
    EXPECT_EQ(canvas->emptySceneTextField()->geometry().center(), canvas->renderView()->rect().center());
}

TEST_F(CanvasTest, AnEmptySceneSizesTheRenderToNothingAndLeavesTheViewsWhereTheyWere) {
    sceneOf({picture("sky-1024x768")});
    drawNow();
    // Kept from a draw with content, so that the empty draw has a geometry it could wrongly
    // change.
    const QRect before = canvas->renderView()->geometry();
    EXPECT_TRUE(canvas->emptySceneTextField()->isHidden());

    sceneOf({});
    drawNow();
    EXPECT_EQ(canvas->currentCanvasSize(), QSizeF(0, 0));
    EXPECT_EQ(canvas->cameraNode()->camera()->orthographicScale(), 0);
    EXPECT_EQ(canvas->renderView()->geometry(), before);
    EXPECT_FALSE(canvas->emptySceneTextField()->isHidden());
    // The label follows the render view, not the frame the canvas had when it was made.
    canvas->renderView()->resize(400, 300);
    canvas->resize(900, 700);
    EXPECT_EQ(canvas->emptySceneTextField()->geometry().center(), canvas->renderView()->rect().center());
}

TEST_F(CanvasTest, ChoosingThePhoneRedrawsAtItsSizeWithAnEmptyCache) {
    auto sky = picture("sky-1024x768");
    sceneOf({sky});
    drawNow();
    ASSERT_TRUE(canvas->cachedNodeForModel(sky));
    const int draws = canvas->fullDrawCount();

    // The segment is set first and the handler then called by hand with the control. Segment 1
    // becomes device 1.
    canvas->titleView()->deviceControl()->setSelectedSegment(1);
    canvas->handleDeviceControl(canvas->titleView()->deviceControl());
    EXPECT_EQ(canvas->deviceSpecification(), 1u);
    EXPECT_EQ(canvas->deviceSize(), QSizeF(1136, 640));
    EXPECT_FALSE(canvas->cachedNodeForModel(sky)) << "the cache is emptied";
    EXPECT_TRUE(canvas->isSceneDrawPending());
    // The cache went at once, but the draw waits for the settling delay; the extra 0.01 carries
    // the clock past its end.
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_EQ(canvas->fullDrawCount(), draws + 1);
    EXPECT_EQ(canvas->currentCanvasSize(), QSizeF(1136, 640));
    // Half the phone's height of 640, as the scale follows the device's canvas.
    EXPECT_EQ(canvas->cameraNode()->camera()->orthographicScale(), 320);

    canvas->titleView()->deviceControl()->setSelectedSegment(0);
    canvas->handleDeviceControl(canvas->titleView()->deviceControl());
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_EQ(canvas->currentCanvasSize(), QSizeF(1024, 768));
}

TEST_F(CanvasTest, TheTitleBarNamesTheModelRenamesItAndSetsTheMouseFunction) {
    auto scene = sceneOf({picture("sky-1024x768")});
    drawNow();
    auto* title = canvas->titleView()->textField();
    EXPECT_EQ(title->text(), "Untitled") << "a scene without a name";
    scene->setName("Meadow");
    // The new name is checked after another draw, the point at which the bar is known to follow
    // the model.
    drawNow();
    EXPECT_EQ(title->text(), "Meadow");
    title->setText("Orchard");
    canvas->handleSceneTitleUpdated(title);
    // The typed title reaches the editor as one rename request.
    EXPECT_EQ(editor.renames, QStringList{"Orchard"});

    auto* mouse = canvas->titleView()->mouseFunctionControl();
    for (int segment : {1, 2, 0}) {
        mouse->setSelectedSegment(segment);
        canvas->handleMouseFunctionControl(mouse);
        EXPECT_EQ(canvas->layersMouseControlMode(), quint64(segment));
    }
    // Only the Layers section offers the mouse functions.
    for (quint64 section : {2, 3, 4, 1}) {
        canvas->panelDidShowSection(section);
        EXPECT_EQ(mouse->isEnabled(), section == 1) << section;
        EXPECT_EQ(canvas->activePanelSection(), section);
    }
}

TEST_F(CanvasTest, ANarrowTitleBarPushesTheTitleRightOfTheDeviceControl) {
    QVESceneTitleView bar;
    bar.resize(1200, 30);
    bar.show();
    // QRect::right() is left + width - 1, so 1 is added to get the true edge. The value is taken
    // at full width and used again for the narrow bar, where the device control keeps its place.
    const int deviceRight = bar.deviceControl()->geometry().right() + 1;
    EXPECT_EQ(bar.centerParallaxButton()->geometry(), QRect(17, 3, 24, 24));
    EXPECT_EQ(bar.mouseFunctionControl()->geometry().left(), 17 + 24 + 12);
    EXPECT_EQ(bar.deviceControl()->geometry().left(), bar.mouseFunctionControl()->geometry().right() + 1 + 17);
    // Going through QRectF keeps the exact centre; QRect::center() works in whole pixels and would
    // be off by half a pixel for some widths.
    EXPECT_EQ(QRectF(bar.textField()->geometry()).center().x(), 600) << "centred while there is room";
    EXPECT_GE(bar.textField()->width(), 250);

    // Centred on 210, a title at least 250 wide would start at 85 or further left, so the device
    // control's right edge plus 17 sets its left edge instead. The title gives up its centring,
    // not its minimum width.
    bar.resize(420, 30);
    EXPECT_EQ(bar.textField()->geometry().left(), deviceRight + 17);
    EXPECT_GE(bar.textField()->width(), 250);
}

// Positions are divided by half the canvas, 512 x 384, and each axis is clamped to -1..1 by
// itself: (256, -192) gives (0.5, -0.5), while (-900, 5000) would be about (-1.76, 13.02) and
// becomes (-1, 1). The scene is drawn first to give the canvas that size.
TEST_F(CanvasTest, TheFocalPointIsClampedAndRecentred) {
    sceneOf({picture("sky-1024x768")});
    drawNow();
    struct Case {
        QPointF point, focal;
    };
    const Case cases[] = {{{256, -192}, {0.5, -0.5}}, {{512, 384}, {1, 1}}, {{-900, 5000}, {-1, 1}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        canvas->moveFocalPointToRenderPosition(c.point);
        EXPECT_EQ(canvas->focalPointRenderPosition(), c.focal);
    }
    // Well off centre, at about (0.59, 0.78), so that both the ignored sender and the recentring
    // show in the result.
    canvas->moveFocalPointToRenderPosition({300, 300});
    canvas->handleControlsButton(canvas->titleView()->textField());
    EXPECT_NE(canvas->focalPointRenderPosition(), QPointF(0, 0)) << "another sender is ignored";
    canvas->handleControlsButton(canvas->titleView()->centerParallaxButton());
    EXPECT_EQ(canvas->focalPointRenderPosition(), QPointF(0, 0));
}

// The angle is the focal point with a z of 1. The force holds that vector's length in x, so sqrt(1
// + 0 + 1) for (0, -1), and in y the direction atan2(x, y), measured from the upward axis towards
// the right: (1, 0) gives pi / 2 and (1, 1) gives pi / 4.
TEST_F(CanvasTest, TheFocalPointGivesTheParallaxAngleAndRotationForce) {
    struct Case {
        QPointF focal;
        float magnitude, direction;
    };
    // At the centre the force still has magnitude 1, which comes from the fixed z alone.
    const Case cases[] = {{{0, 0}, 1, 0},
                          {{1, 0}, std::sqrt(2.0f), std::numbers::pi_v<float> / 2},
                          {{0, -1}, std::sqrt(2.0f), std::numbers::pi_v<float>},
                          {{-1, 0}, std::sqrt(2.0f), -std::numbers::pi_v<float> / 2},
                          {{1, 1}, std::sqrt(3.0f), std::numbers::pi_v<float> / 4}};
    for (const Case& c : cases) {
        const foundation::Vector3 angle = QVECanvasView::parallaxAngleForFocalPoint(c.focal);
        EXPECT_EQ(angle, (foundation::Vector3{float(c.focal.x()), float(c.focal.y()), 1}));
        const foundation::Vector3 force = QVECanvasView::rotationForceForFocalPoint(c.focal);
        EXPECT_FLOAT_EQ(force.x, c.magnitude);
        EXPECT_FLOAT_EQ(force.y, c.direction) << c.focal.x() << "," << c.focal.y();
        EXPECT_EQ(force.z, 0);
    }
}

TEST_F(CanvasTest, TheSimulationStepsOnlyInAnActiveWindowAndRestsWhenNothingMoves) {
    auto deep = picture("cloud-100x50");
    // This layer has an active depth, so the tilt has something to move; without one the steps
    // below would have no effect to detect.
    deep->setPointDepthActive(true);
    deep->setPointDepth(QFNParallaxDepth{QPointF(0, 0), 40});
    sceneOf({deep, picture("sky-1024x768")});
    drawNow();
    const QFNNodeRef node = canvas->cachedNodeForModel(deep);
    ASSERT_TRUE(node);

    // Not in a window at all: no step.
    canvas->moveFocalPointToRenderPosition({512, 0});
    // The serial changes when a frame is requested, so comparing it before and after a step tells
    // whether the step asked for a redraw.
    uint64_t before = foundation::frameRequestSerial();
    EXPECT_FALSE(canvas->updateMotion());
    EXPECT_EQ(foundation::frameRequestSerial(), before);

    bool active = true;
    // The lambda captures by reference, so setting active to false further down reaches the canvas
    // without another call.
    canvas->setWindowActivityForTesting([&] { return active; });
    EXPECT_TRUE(canvas->updateMotion());
    EXPECT_NE(foundation::frameRequestSerial(), before) << "the tilt changes what a layer with depth shows";
    // Once the layers have settled, steps do nothing until something changes.
    int steps = 0;
    // Runs until a step reports that nothing moved. The cap of 600 turns a simulation that never
    // rests into a failed expectation instead of a hang.
    while (canvas->updateMotion() && ++steps < 600) {
    }
    EXPECT_LT(steps, 600) << "the step never comes to rest";
    EXPECT_FALSE(canvas->updateMotion());
    before = foundation::frameRequestSerial();
    canvas->moveFocalPointToRenderPosition({0, 0});
    EXPECT_TRUE(canvas->updateMotion()) << "a new focal point wakes it";
    EXPECT_NE(foundation::frameRequestSerial(), before);

    active = false;
    // Again a pending change, so the false result comes from the inactive window.
    canvas->moveFocalPointToRenderPosition({-512, 0});
    EXPECT_FALSE(canvas->updateMotion()) << "a window in the background does not step";
}

TEST_F(CanvasTest, ARotationPushStaysWithinTheLimitsAndSparesLayersWithoutInertia) {
    auto swinging = picture("sign-40x40");
    swinging->setMomentOfInertia(2);
    swinging->setAngleMinimum(-0.5);
    swinging->setAngleMaximum(0.25);
    auto still = picture("rock-40x40");
    sceneOf({swinging, still});
    drawNow();
    // A fixed seed makes the five pushes the same on every run.
    foundation::useSeededRandom(7);
    for (int i = 0; i < 5; ++i) {
        const QFNNodeRef node = canvas->cachedNodeForModel(swinging);
        ASSERT_TRUE(node);
        // Back to zero before each push, so that every push is judged from the same start and they
        // don't add up.
        node->setAngle(0);
        canvas->kickRotationOfNodeForModel(swinging);
        EXPECT_GE(node->angle(), -0.5);
        // The lower limit may be reached, the upper one may not: the range is -0.5 up to but not
        // including 0.25.
        EXPECT_LT(node->angle(), 0.25);
    }
    const QFNNodeRef rock = canvas->cachedNodeForModel(still);
    ASSERT_TRUE(rock);
    canvas->kickRotationOfNodeForModel(still);
    EXPECT_EQ(rock->angle(), 0);
    // Takes the seeded source away again, as the random source is shared by the whole process and
    // would reach later tests.
    foundation::setRandomSource(nullptr);
}
