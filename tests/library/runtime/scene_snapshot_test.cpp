// A small scene document read from disk, built into layer nodes and drawn
// headless at two clock times: a still layer, a parallax layer and an animated one.

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <tests/support/mainqueuewait.h>

#include <chrono>
#include <thread>

#include "../../platform/scene/scenetest.h"

namespace {

using scenetest::near;

// Each pair differs by at least 100 in some channel, far more than the 6 given to near, so one
// picture cannot be taken for another.
const QColor kSun(255, 220, 0), kGrass(0, 160, 0), kEarth(120, 70, 20), kBird(220, 0, 0);

// The picture is linked by its name without the extension: "sun" stands for Assets/sun.png.
QFNSceneLayerModelRef pictureLayer(const QString& name, const QString& picture, QPointF location) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(name);
    layer->setLinkedType(QFNLinkedTypeImage);
    layer->setLinkedName(picture);
    layer->setScaledLocation(location);
    return layer;
}

// The right half takes what integer division leaves over, so an odd width is covered too: 41 gives
// 20 and 21 columns. The assertion leaves only this helper, and the calling test runs on after a
// failed save.
void savePicture(const QString& path, QSize size, const QColor& left, const QColor& right) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(left);
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    ASSERT_TRUE(image.save(path));
}

// First column of the row, from the left, showing the colour; -1 when none does.
int firstColumnOf(const QImage& image, int row, const QColor& colour) {
    // The scan runs from the left, so the result is the left edge of the coloured area on that
    // row.
    for (int x = 0; x < image.width(); ++x)
        if (near(image.pixelColor(x, row), colour, 6)) return x;
    return -1;
}

class SceneSnapshot : public scenetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base class returns only from the base SetUp, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        QFNRegisterRuntimeClasses();
        clock = foundation::useManualClock(50.0);
        // Drops blocks queued by an earlier test, which would otherwise run at this test's first
        // drain.
        foundation::MainQueue::main().cancelAll();
        ASSERT_TRUE(QDir(bundle.path()).mkpath("Assets"));
        foundation::Bundle::setMainBundlePath(bundle.path());
    }
    void TearDown() override {
        // The bundle path, the main queue and the clock are shared by the whole process. Without
        // this a later test would look for assets in a deleted folder and run on a clock that
        // stands still.
        foundation::Bundle::setMainBundlePath(QString());
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(std::make_shared<foundation::SystemClock>());
    }
    QString asset(const QString& name) const { return QDir(bundle.path()).filePath("Assets/" + name); }
    static bool runMainQueueUntil(const std::function<bool()>& done) { return testsupport::runMainQueueUntil(done); }
    // The order matters: the clock is set first, animations are then sampled at that time, blocks
    // they queued are run, and only then is the scene drawn.
    QImage frameAt(double seconds) {
        clock->set(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
        return render();
    }

    // The folder is deleted with the fixture object, which happens after TearDown has taken it out
    // of use as the main bundle.
    QTemporaryDir bundle;
    std::shared_ptr<foundation::ManualClock> clock;
};

} // namespace

TEST_F(SceneSnapshot, AHandMadeDocumentDrawsItsLayersAtTwoClockTimes) {
    savePicture(asset("sun.png"), {60, 60}, kSun, kSun);
    savePicture(asset("hill.png"), {300, 100}, kGrass, kEarth);
    savePicture(asset("bird.png"), {40, 40}, kBird, kBird);

    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Meadow"));
    auto sun = pictureLayer("Sun", "sun", {-300, 200});
    auto hill = pictureLayer("Hill", "hill", {0, -200});
    hill->setPointDepth(QFNParallaxDepthMake(0, 0, 100));
    hill->setPointDepthActive(true);
    auto bird = pictureLayer("Bird", "bird", {-200, 0});
    auto flight = std::make_shared<QFNAnimation>();
    flight->setAnimationType(QFNAnimationTypePosition);
    flight->addKeyframeWithPosition({0, 0}, {0, 0}, {0, 0}, 0, QFNTimingCurveLinear);
    // Linear over 2 s, so one second in the offset is 200 and the bird, placed at x = -200, is at
    // 0. The keyframes are offsets from the layer's own place.
    flight->addKeyframeWithPosition({400, 0}, {400, 0}, {400, 0}, 2, QFNTimingCurveLinear);
    bird->setActions(QFNActionSet{flight});
    scene->setSubmodels(QFNModelSet{sun, hill, bird});
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(scene), asset("meadow.aro")));

    auto assets = std::make_shared<QFNMobileAssetManager>();
    auto document = QFNSceneDocument::documentWithFileURL(assets->modelURLForID("meadow"));
    bool opened = false;
    document->openWithCompletionHandler([&](bool ok) { opened = ok; });
    // The flag is set from the completion handler, so the queue is run until it reports success;
    // the model is looked at only after that.
    runMainQueueUntil([&] { return opened; });
    ASSERT_TRUE(document->sceneModel());

    auto factory = std::make_shared<QFNNodeFactory>();
    factory->setAssetSource(assets);
    QFNNodeRef root;
    factory->createNodesFromModel(document->model(), {}, [&](const QFNNodeRef& node) { root = node; });
    ASSERT_TRUE(root);
    world->rootNode()->addChildNode(root);
    auto birdNode = std::dynamic_pointer_cast<QFNNode>(root->childNodeWithName("Bird", true));
    auto hillNode = std::dynamic_pointer_cast<QFNNode>(root->childNodeWithName("Hill", true));
    ASSERT_TRUE(birdNode && hillNode);

    // The page tilts the parallax layers and runs the layer's animation on its node.
    const QImage level = frameAt(50.0);
    const foundation::Vector3 tilt{0.2f, 0, 0};
    // Only direct children of the root are updated, and those that are not layer nodes are skipped
    // by the cast.
    for (const auto& layer : root->childNodes())
        if (auto node = std::dynamic_pointer_cast<QFNNode>(layer)) node->updateWithInterval(0.016, tilt, {0, 0, 0});
    auto played =
        std::dynamic_pointer_cast<QFNAnimation>(document->sceneModel()->modelNamed("Bird")->actions().first()->clone());
    ASSERT_TRUE(played);
    played->setTargets({birdNode});
    played->start();

    // The clock still stands at 50 from the first frame, so the animation starts there and this
    // frame shows its very beginning.
    const QImage start = frameAt(50.0);
    const QImage middle = frameAt(51.0);

    // The still layer where the document put it, in both frames.
    for (const QImage* frame : {&start, &middle}) {
        // The view's centre is pixel (512, 384) and image rows grow downwards, so the sun at
        // (-300, 200) is at column 212, row 184.
        EXPECT_TRUE(near(frame->pixelColor(512 - 300, 384 - 200), kSun, 6));
        // The sun is 60 wide, so 35 pixels from its centre is outside it and the frame must be
        // clear there.
        EXPECT_EQ(frame->pixelColor(512 - 300 - 35, 384 - 200).alpha(), 0);
    }
    // The bird flies 400 to the right in 2 s: at its start, then halfway.
    EXPECT_TRUE(near(start.pixelColor(512 - 200, 384), kBird, 6));
    EXPECT_EQ(start.pixelColor(512, 384).alpha(), 0);
    EXPECT_TRUE(near(middle.pixelColor(512, 384), kBird, 6));
    EXPECT_EQ(middle.pixelColor(512 - 200, 384).alpha(), 0);
    // The bird is 40 wide and centred on column 512 halfway, so its left edge is at 492.
    EXPECT_EQ(firstColumnOf(middle, 384, kBird), 512 - 20);

    // The hill shows each half where the node's parallax puts it.
    const int row = 384 + 200;
    const int restingEdge = firstColumnOf(level, row, kGrass);
    // The hill is 300 wide and centred, so at rest its grass starts at 512 - 150 = 362.
    EXPECT_EQ(restingEdge, 512 - 150);
    const QPointF centre(0, 0);
    // parallaxedPoint is taken at the origin, and the difference from it gives the horizontal
    // shift expected on screen.
    const double shift = centre.x() - hillNode->parallaxedPoint(centre).x();
    // The shift has to exceed the 1.5 pixels allowed below, or a hill that never moved would pass.
    ASSERT_GT(std::abs(shift), 2.0);
    for (const QImage* frame : {&start, &middle}) {
        EXPECT_NEAR(firstColumnOf(*frame, row, kGrass), restingEdge + shift, 1.5);
        // Earth fills the right half of the picture, so its first column is the hill's centre, 512
        // at rest, moved by the same shift.
        EXPECT_NEAR(firstColumnOf(*frame, row, kEarth), 512 + shift, 1.5);
    }
}
