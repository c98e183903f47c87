// Thumbnails drawn on the render thread: cached per model and size, one render for
// every size asked while it ran, a newer request cancelling the older, layers framed;
// the edited page's drawn from nodes kept for it.

#include "hubfixture.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/hub/QVESceneThumbnail.h>
#include <editor/hub/QVESnapshotGenerator.h>

#include <QDir>
#include <QTemporaryDir>

#include "../../platform/scene/scenetest.h"

namespace {

using hubtest::CountedLayer;

TEST(SnapshotFit, ALayerIsFramedByItsNodesAndAThumbnailKeepsTheAspect) {
    const auto fit = QVESnapshotGenerator::fitForBounds(QRectF(-50, 20, 300, 100));
    EXPECT_EQ(fit.viewSize, QSizeF(300, 100));
    EXPECT_EQ(fit.nodeOffset, QPointF(50, -20));
    EXPECT_DOUBLE_EQ(fit.cameraScale, 50);
    EXPECT_EQ(fit.cameraPosition, QPointF(150, 50));
    EXPECT_DOUBLE_EQ(QVESnapshotGenerator::fitForBounds(QRectF(0, 0, 1.5, 1)).cameraScale, 1.0);
    EXPECT_EQ(QVESnapshotGenerator::thumbnailSize(QSizeF(1024, 768), 200), QSizeF(200, 150));
    EXPECT_EQ(QVESnapshotGenerator::thumbnailSize(QSizeF(100, 300), 150), QSizeF(50, 150));
}

class SnapshotTest : public scenetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFNRegisterRuntimeClasses();
        ASSERT_TRUE(QDir(bundle.path()).mkpath("Assets"));
        foundation::Bundle::setMainBundlePath(bundle.path());
        QImage red(200, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QDir(bundle.path()).filePath("Assets/red.png")));
        scene = std::make_shared<QFNSceneModel>();
        layer = std::make_shared<QFNSceneLayerModel>();
        layer->setLinkedType(QFNLinkedTypeImage);
        layer->setLinkedName("red");
        scene->setSubmodels(QFNModelSet{layer});
        assets = std::make_shared<QFNMobileAssetManager>();
    }
    void TearDown() override {
        generator.waitUntilIdle();
        foundation::Bundle::setMainBundlePath(QString());
    }
    QTemporaryDir bundle;
    QFNSceneModelRef scene;
    QFNSceneLayerModelRef layer;
    std::shared_ptr<QFNMobileAssetManager> assets;
    QVESnapshotGenerator generator;
};

TEST_F(SnapshotTest, OneRenderServesEverySizeAskedAndTheCacheAnswersAtOnce) {
    QList<QImage> got100, got300;
    generator.generateSnapshotFromModel(scene, assets, 100, false, [&](const QImage& i) { got100 << i; });
    generator.generateSnapshotFromModel(scene, assets, 300, false, [&](const QImage& i) { got300 << i; });
    generator.generateSnapshotFromModel(scene, assets, 300, true, [&](const QImage& i) { got300 << i; });
    EXPECT_TRUE(got100.isEmpty()) << "an uncached thumbnail comes later, on the main queue";
    generator.waitUntilIdle();
    ASSERT_EQ(got100.size(), 1);
    ASSERT_EQ(got300.size(), 2);
    EXPECT_EQ(generator.renderCount(), 1) << "the newer requests cancelled the older render";
    EXPECT_EQ(got100[0].size(), QSize(100, 75));
    EXPECT_EQ(got300[0].size(), QSize(300, 225));
    EXPECT_EQ(got300[0], got300[1]);
    // The picture in the middle of the scene, nothing around it.
    EXPECT_TRUE(scenetest::near(got300[0].pixelColor(150, 112), Qt::red, 8));
    EXPECT_EQ(got300[0].pixelColor(10, 10).alpha(), 0);

    // Cached: answered before the call returns, whatever the opacity flag.
    QImage cached;
    generator.generateSnapshotFromModel(scene, assets, 100, true, [&](const QImage& i) { cached = i; });
    EXPECT_EQ(cached, got100[0]);
    EXPECT_EQ(generator.renderCount(), 1);

    generator.clearCacheForID(scene->documentID());
    EXPECT_FALSE(generator.hasCachedSnapshot(scene->documentID(), 100));
}

TEST_F(SnapshotTest, ALayerIsDrawnFittedToItsPicture) {
    QImage got;
    generator.generateSnapshotFromModel(layer, assets, 100, false, [&](const QImage& i) { got = i; });
    generator.waitUntilIdle();
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.size(), QSize(100, 50));
    EXPECT_TRUE(scenetest::near(got.pixelColor(2, 2), Qt::red, 8)) << "the picture fills the thumbnail";
    EXPECT_TRUE(scenetest::near(got.pixelColor(97, 47), Qt::red, 8));
}

TEST_F(SnapshotTest, AModelWithoutIdentifierOrCompletionIsIgnored) {
    generator.generateSnapshotFromModel(scene, assets, 100, false, {});
    generator.generateSnapshotFromModel(nullptr, assets, 100, false, [](const QImage&) { FAIL(); });
    generator.waitUntilIdle();
    EXPECT_EQ(generator.renderCount(), 0);
}

// The edited page's thumbnail from nodes kept for it: the same pixels as one drawn from a
// copy of the model, an edit refilling only its layer's node, renders coalesced while one
// runs, and the page or the generator going away mid-render.
class SceneThumbnailTest : public SnapshotTest {
protected:
    void SetUp() override {
        SnapshotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(QDir(bundle.path()).filePath("Assets/blue.png")));
        red = counted("red");
        blue = counted("blue");
        blue->setScaledLocation(QPointF(80, 40));
        scene->setSubmodels(QFNModelSet{red, blue});
        CountedLayer::copies = 0;
    }
    static QFNSceneLayerModelRef counted(const QString& name) {
        auto made = std::make_shared<CountedLayer>();
        made->setLinkedType(QFNLinkedTypeImage);
        made->setLinkedName(name);
        return made;
    }
    // What a thumbnail drawn from a copy of the model shows now.
    QImage fromCopy() {
        generator.clearCacheForID(scene->documentID());
        QImage got;
        generator.generateSnapshotFromModel(scene, assets, 300, false, [&](const QImage& i) { got = i; });
        generator.waitUntilIdle();
        return got;
    }
    QImage fromNodes(QVESceneThumbnail& thumbnail) {
        QImage got;
        thumbnail.render(300, [&](const QImage& i) { got = i; });
        EXPECT_TRUE(got.isNull()) << "answered on the main queue, after the render";
        generator.waitUntilIdle();
        return got;
    }
    QFNSceneLayerModelRef red, blue;
};

TEST_F(SceneThumbnailTest, AnEditRefillsOnlyItsLayersNodeAndShowsWhatACopyWouldShow) {
    const auto thumbnail = QVESceneThumbnail::make(scene, assets, &generator);
    const QImage first = fromNodes(*thumbnail);
    ASSERT_EQ(first.size(), QSize(300, 225));
    EXPECT_EQ(CountedLayer::copies, 0);
    EXPECT_TRUE(scenetest::near(first.pixelColor(150, 112), Qt::red, 8)) << "the first layer on top";
    EXPECT_TRUE(scenetest::near(first.pixelColor(194, 92), Qt::blue, 8));
    EXPECT_EQ(first, fromCopy());
    EXPECT_EQ(CountedLayer::copies, 2) << "the copy's layers are counted";

    // Soft edits (opacity, place, scale) are filled into the one node; the tree is not built again.
    blue->setAlpha(0.5);
    thumbnail->modelEdited(blue, QVENodeInfluenceNone);
    red->setScaledLocation(QPointF(-120, -60));
    red->setScaleWidth(0.5);
    thumbnail->modelEdited(red, QVENodeInfluenceAnimationReset);
    CountedLayer::copies = 0;
    const QImage edited = fromNodes(*thumbnail);
    EXPECT_EQ(CountedLayer::copies, 0) << "drawn without copying the scene";
    EXPECT_EQ(thumbnail->buildCount(), 1);
    EXPECT_NE(edited, first);
    EXPECT_EQ(edited, fromCopy());

    // A new layer, or an edit that needs a new build, builds every node once more.
    scene->setSubmodels(QFNModelSet{red, blue, counted("red")});
    thumbnail->invalidate();
    EXPECT_EQ(fromNodes(*thumbnail), fromCopy());
    blue->setLinkedName("red");
    thumbnail->modelEdited(blue, QVENodeInfluenceCacheInvalid);
    EXPECT_EQ(fromNodes(*thumbnail), fromCopy());
    EXPECT_EQ(thumbnail->buildCount(), 3);
    // An edit of a model without a node of its own (the scene) builds again too.
    thumbnail->modelEdited(scene, QVENodeInfluenceNone);
    EXPECT_EQ(fromNodes(*thumbnail), fromCopy());
    EXPECT_EQ(thumbnail->buildCount(), 4);
}

// While a render holds the nodes, edits wait: however many asks come, one render after it
// answers them all with the last edit.
TEST_F(SceneThumbnailTest, AsksDuringARenderMakeOneMoreRenderWithTheLastEdit) {
    const auto thumbnail = QVESceneThumbnail::make(scene, assets, &generator);
    QList<QImage> got;
    thumbnail->render(300, [&](const QImage& i) { got << i; });
    EXPECT_TRUE(thumbnail->isRendering());
    for (double alpha : {0.8, 0.6, 0.4, 0.2}) {
        blue->setAlpha(alpha);
        thumbnail->modelEdited(blue, QVENodeInfluenceNone);
        thumbnail->render(300, [&](const QImage& i) { got << i; });
    }
    generator.waitUntilIdle(); // the first render is delivered; the next one starts
    EXPECT_EQ(thumbnail->renderCount(), 2);
    generator.waitUntilIdle();
    EXPECT_FALSE(thumbnail->isRendering());
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(thumbnail->renderCount(), 2) << "one render for every ask made during the first";
    EXPECT_EQ(got[1], got[4]);
    EXPECT_NE(got[0], got[1]);
    EXPECT_EQ(got[4], fromCopy());
    EXPECT_EQ(thumbnail->buildCount(), 1);
}

TEST_F(SceneThumbnailTest, APageOrAGeneratorGoneMidRenderLeavesNothingBehind) {
    // The page lets its thumbnail and the scene go: the render under way still answers.
    QImage got;
    {
        auto thumbnail = QVESceneThumbnail::make(scene, assets, &generator);
        thumbnail->render(300, [&](const QImage& i) { got = i; });
    }
    scene.reset();
    red.reset();
    blue.reset();
    generator.waitUntilIdle();
    EXPECT_EQ(got.size(), QSize(300, 225));

    // A model already gone, or no assets: nothing is drawn and nothing answers.
    auto gone = std::make_shared<QFNSceneModel>();
    const auto orphan = QVESceneThumbnail::make(gone, assets, &generator);
    gone.reset();
    orphan->render(300, [](const QImage&) { FAIL(); });
    EXPECT_FALSE(orphan->isRendering());

    // Quit mid-render: the generator waits for the render, then lets it go undelivered.
    auto again = std::make_shared<QFNSceneModel>();
    again->setSubmodels(QFNModelSet{counted("red")});
    {
        QVESnapshotGenerator quitting;
        const auto thumbnail = QVESceneThumbnail::make(again, assets, &quitting);
        thumbnail->render(300, [](const QImage&) { FAIL(); });
    }
}

} // namespace
