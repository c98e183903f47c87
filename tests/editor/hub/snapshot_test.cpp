// Thumbnails drawn on the render thread: cached per model and size, one render for
// every size asked while it ran, a newer request cancelling the older, layers framed.

#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVESnapshotGenerator.h>

#include <QDir>
#include <QTemporaryDir>

#include "../../platform/scene/scenetest.h"

namespace {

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

} // namespace
