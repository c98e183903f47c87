// A page of the sample story built by the library's node factory and drawn
// headless: the layers land where the story put them, in front of each other as
// the story orders them.

#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <QDir>

#include "../platform/scene/scenetest.h"

namespace {

const QString kBundle = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);

// Adds the sample bundle to the GL fixture, whose world, camera and offscreen renderer the tests
// draw with. Each call of drawPage adds its page to the current world and leaves it there.
class SampleStoryRender : public scenetest::GLTest {
protected:
    void SetUp() override {
        scenetest::GLTest::SetUp();
        // Without a usable GL context there is nothing to prepare. previousBundle_ then stays
        // null, and TearDown takes that as the sign that the bundle was not changed.
        if (IsSkipped() || HasFatalFailure()) return;
        QFNRegisterRuntimeClasses();
        previousBundle_ = foundation::Bundle::mainBundle()->bundlePath();
        foundation::Bundle::setMainBundlePath(kBundle);
    }
    void TearDown() override {
        if (!previousBundle_.isNull()) foundation::Bundle::setMainBundlePath(previousBundle_);
    }

    // The page's node tree as the player builds it, one frame stepped so the depths reach the materials.
    QImage drawPage(int index) {
        // A step that fails gives a null image, after a recorded failure for the model, the root
        // or the render, so callers assert on the image before they read pixels.
        auto story = QFNStoryParameters::parametersWithContentsOfFile(kBundle + "/ProjectConfig.config");
        if (!story || story->sceneParameters().size() <= index) return {};
        const QString id = story->sceneParameters().at(index)->identifier();
        foundation::Error error;
        auto model = QFNDocument::readModelFromFile(kBundle + "/Assets/" + id + ".aro", &error);
        EXPECT_TRUE(model) << error.message().toStdString();
        if (!model) return {};
        auto source = std::make_shared<QFNMobileAssetManager>();
        auto factory = std::make_shared<QFNNodeFactory>();
        factory->setAssetSource(source);
        QFNNodeRef root;
        // The root arrives through the callback, which writes to a local variable. The queue is
        // drained before root is read, so a node delivered through the main queue is there in
        // time.
        factory->createNodesFromModel(model, {}, [&](const QFNNodeRef& node) { root = node; });
        foundation::MainQueue::main().drain();
        EXPECT_TRUE(root);
        if (!root) return {};
        world->rootNode()->addChildNode(root);
        // Numbers the tree before the frame step below, which is what carries the depths to the
        // materials.
        root->updateRenderingOrder(0);
        for (const auto& child : root->childNodes())
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(child))
                layer->updateWithInterval(1.0 / 60, foundation::Vector3{0, 0, 0}, QFNRotationForceInactive);
        const QImage image = render();
        EXPECT_FALSE(image.isNull());
        return image;
    }

    QString previousBundle_;
};

// Pixel of the design canvas at a document point (y up from the centre).
QColor canvasAt(const QImage& image, double x, double y) { return image.pixelColor(int(512 + x), int(384 - y)); }

// Each channel is compared on its own and the limit is included: with the default tolerance an
// expected red of 92 accepts 52 to 132. Alpha is not compared.
bool looksLike(const QColor& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

} // namespace

TEST_F(SampleStoryRender, TheMeadowDrawsSkySunHillsGrassAndPip) {
    const QImage page = drawPage(0);
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(QUILLON_TEST_OUTPUT_DIR);
    // The picture is for looking at; whether it could be saved does not decide the test.
    page.save(QStringLiteral(QUILLON_TEST_OUTPUT_DIR "/sample-story-page-1.png"));

    struct Spot {
        const char* what;
        double x, y;
        int r, g, b;
    };
    // Positions are document points from the centre of the canvas: (-480, 370) reads pixel (32,
    // 14) near the top left, and (15, -100) reads pixel (527, 484). A layer that moves in the
    // story needs its spot moved here too.
    const Spot spots[] = {
        {"sky at the top", -480, 370, 92, 170, 235},
        {"the sun's face", 300, 290, 255, 215, 70},
        {"the grass in front", -450, -360, 85, 155, 65},
        {"Pip's fur", 15, -100, 235, 125, 45},
        {"Pip's scarf", 90, -190, 80, 170, 110},
        {"Pip's pupil, from the eye sheet on her face", 58, -88, 40, 25, 20},
    };
    for (const Spot& s : spots) {
        const QColor c = canvasAt(page, s.x, s.y);
        EXPECT_TRUE(looksLike(c, s.r, s.g, s.b)) << s.what << ": " << c.name().toStdString();
    }
}

TEST_F(SampleStoryRender, TheOtherPagesDrawTheirOwnSkies) {
    struct Case {
        int page;
        double x, y;
        int r, g, b;
        const char* what;
    };
    // Pages count from 0, so 1 is the second page. Each row draws its page anew, even when the row
    // before used the same one.
    const Case cases[] = {
        {1, -480, 370, 70, 150, 230, "the noon sky"},
        {1, -130, -205, 225, 70, 65, "the apple on the hill"},
        {2, -480, 370, 40, 36, 100, "the evening sky"},
        {2, -375, 250, 255, 246, 200, "the moon"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each page.
        world = scene::Scene::scene();
        // The camera and the renderer still belong to the previous scene. Both are moved to the
        // new one before drawPage, which adds the page to world and renders at once.
        camera = scenetest::addDesignCamera(world);
        offscreen->renderer().setScene(world);
        const QImage page = drawPage(c.page);
        ASSERT_FALSE(page.isNull()) << c.what;
        // The file number counts from 1, so page 1 is written as sample-story-page-2.png; two rows
        // for one page write the same file.
        page.save(QStringLiteral(QUILLON_TEST_OUTPUT_DIR "/sample-story-page-%1.png").arg(c.page + 1));
        const QColor color = canvasAt(page, c.x, c.y);
        EXPECT_TRUE(looksLike(color, c.r, c.g, c.b)) << c.what << ": " << color.name().toStdString();
    }
}
