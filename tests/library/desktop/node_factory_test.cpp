/*
 * Builds node trees from small scene models and checks their order, cache keys, textures and the
 * thread the images are loaded on. The fixture gives the factory a Source that answers by name and
 * records its loads; some tests add a Cache that records keys, offers nodes for reuse and hides
 * layers. Completion arrives through a block, so build pumps the main queue until that block has
 * run, and only then do the tests read the records. The graphics card list is replaced as well,
 * because it decides whether images are drawn on the main thread.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/scene/geometry.h>
#include <platform/scene/material.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <library/desktop/QFNDesktopNodeFactory.h>
#include <library/desktop/QFNGraphicsCardUtility.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Pictures of 200 x 300 points; linked objects by name; a film that is no film.
struct Source : QFNAssetSource {
    // One lock covers both appends, so entry i of loads and entry i of onMainThread describe the
    // same call, even when the factory asks from another thread.
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64, double) const override {
        std::lock_guard guard(lock);
        loads.append(name);
        onMainThread.append(foundation::MainQueue::isMainThread());
        QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return QFNTexture::textureWithImage(image);
    }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return QUrl::fromLocalFile(notAFilm); }
    // An unknown name gives a null model, as QHash::value returns a default-constructed pointer.
    QFNModelRef modelForID(const QString& id) const override { return linked.value(id); }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }

    // The asset methods are const, so the lock and the two records have to be mutable to be
    // changed in them.
    mutable std::mutex lock;
    mutable QStringList loads;
    mutable QList<bool> onMainThread;
    QHash<QString, QFNModelRef> linked;
    QString notAFilm;
};

struct Cache : QFNDesktopNodeCache {
    QFNNodeRef cachedNodeForID(const QString& key, const QString&) override { return cached.value(key); }
    // Only the key is recorded. The node is not put into cached, so a later build finds just what
    // a test inserted itself.
    void updateNode(const QFNNodeRef&, const QString& key, const QString&) override { keys.append(key); }
    bool isModelVisible(const QFNModelRef& model) override { return !hidden.contains(model->name()); }
    QHash<QString, QFNNodeRef> cached;
    QStringList keys;
    QStringList hidden;
};

QFNSceneLayerModelRef imageLayer(const QString& name) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(name);
    layer->setLinkedType(QFNLinkedTypeImage);
    // The image name follows from the layer name, which lets a test tell from loads which layers
    // fetched a picture.
    layer->setLinkedName(name + ".png");
    return layer;
}

QFNSceneLayerModelRef linkTo(const QString& name, const QString& object) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(name);
    layer->setLinkedType(QFNLinkedTypeModel);
    // The object name is the key under which the test has to enter the model in Source::linked.
    layer->setLinkedName(object);
    return layer;
}

QStringList childNames(const QFNNodeRef& node) {
    QStringList out;
    for (const auto& child : node->childNodes())
        if (auto n = std::dynamic_pointer_cast<QFNNode>(child)) out << n->name();
    return out;
}

class DesktopNodeFactoryTest : public ::testing::Test {
protected:
    // The main queue is shared by the whole process, so blocks left from earlier work are dropped
    // first. An empty card list counts as safe, which keeps the results independent of the
    // machine's own hardware. The film file really exists but holds plain text, so it can be found
    // and still not be read as a video.
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        foundation::MainQueue::main().cancelAll();
        QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList(); });
        QFNGraphicsCardUtility::resetForTesting();
        factory = std::make_shared<QFNDesktopNodeFactory>();
        source = std::make_shared<Source>();
        source->notAFilm = dir.filePath("film.mp4");
        QFile film(source->notAFilm);
        film.open(QIODevice::WriteOnly);
        film.write("no film");
        film.close();
        factory->setAssetSource(source);
    }
    // Puts back the real card source and drops its held answer, so that the fixture's empty list
    // does not reach other tests.
    void TearDown() override {
        QFNGraphicsCardUtility::setModelSourceForTesting(nullptr);
        QFNGraphicsCardUtility::resetForTesting();
        foundation::MainQueue::main().cancelAll();
    }
    // Builds on this (the main) thread and pumps the main queue until the block ran.
    QFNNodeRef build(const QFNModelRef& model, const QVariantMap& parameters = {}, int* calls = nullptr) {
        std::atomic<int> count{0};
        QFNNodeRef root;
        // The block refers to root and count, which are locals, so build must not return before it
        // has run.
        factory->createNodesFromModel(model, parameters, [&](const QFNNodeRef& node) {
            root = node;
            ++count;
        });
        // The main queue is drained inside the condition because this thread is the one that would
        // run the queued blocks; merely waiting for count would leave them undone.
        QFNDesktopNodeFactory::waitOnMainThread([&] {
            foundation::MainQueue::main().drain();
            return count.load() > 0;
        });
        // A second drain runs what is still queued, so that a repeated call of the block shows up
        // in calls.
        foundation::MainQueue::main().drain();
        if (calls) *calls = count.load();
        return root;
    }

    // Members are destroyed in reverse order, so the directory is removed after the fixture has
    // let go of factory and source.
    QTemporaryDir dir;
    std::shared_ptr<QFNDesktopNodeFactory> factory;
    std::shared_ptr<Source> source;
};

} // namespace

TEST_F(DesktopNodeFactoryTest, KeysNameTheEnclosingLinksOutermostFirst) {
    auto inner = std::make_shared<QFNSceneLayerModel>();
    auto deepest = imageLayer("deepest");
    QFNModelEditing::addModel(inner, deepest);
    auto outer = std::make_shared<QFNSceneLayerModel>();
    auto innerLink = linkTo("innerLink", "inner");
    QFNModelEditing::addModel(outer, innerLink);
    // The links nest two deep: the scene's outerLink leads to outer, whose innerLink leads to
    // inner, which holds deepest. The key of deepest is therefore the three document IDs joined in
    // that order.
    source->linked = {{"inner", inner}, {"outer", outer}};
    auto scene = std::make_shared<QFNSceneModel>();
    auto outerLink = linkTo("outerLink", "outer");
    auto plain = imageLayer("plain");
    QFNModelEditing::addModel(scene, outerLink);
    QFNModelEditing::addModel(scene, plain);
    auto cache = std::make_shared<Cache>();
    factory->setCachingDataSource(cache);

    int calls = 0;
    const QFNNodeRef root = build(scene, {}, &calls);
    ASSERT_TRUE(root);
    EXPECT_EQ(calls, 1) << "the block runs once, after the linked objects arrived";
    EXPECT_TRUE(cache->keys.contains(plain->documentID()));
    EXPECT_TRUE(cache->keys.contains(outerLink->documentID() + innerLink->documentID() + deepest->documentID()));
    // The last submodel's node comes first.
    EXPECT_EQ(childNames(root), (QStringList{"plain", "outerLink"}));
}

TEST_F(DesktopNodeFactoryTest, ACachedNodeLoadsNoImageAndHiddenLayersAreLeftOut) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto kept = imageLayer("kept");
    auto shown = imageLayer("shown");
    auto hidden = imageLayer("hidden");
    for (const auto& l : {kept, shown, hidden}) QFNModelEditing::addModel(scene, l);
    // The layer under a cached one is still built and attached to the reused node; only the
    // picture of kept itself is skipped.
    QFNModelEditing::addModel(kept, imageLayer("under"));
    auto cache = std::make_shared<Cache>();
    auto reused = std::make_shared<QFNNode>();
    // This old child has no name, so if it survived it would appear as an extra empty entry in
    // childNames(reused).
    reused->addChildNode(std::make_shared<QFNNode>());
    cache->cached.insert(kept->documentID(), reused);
    cache->hidden = {"hidden"};
    factory->setCachingDataSource(cache);

    const QFNNodeRef root = build(scene);
    ASSERT_TRUE(root);
    EXPECT_EQ(childNames(root), (QStringList{"shown", "kept"})) << "no placeholder for the hidden layer";
    EXPECT_FALSE(source->loads.contains("kept.png"));
    EXPECT_TRUE(source->loads.contains("shown.png"));
    EXPECT_EQ(childNames(reused), QStringList{"under"}) << "the reused node's old children are gone";

    // Inside a linked object every layer is built.
    auto object = std::make_shared<QFNSceneLayerModel>();
    // This layer has the very name the cache hides. It must be built all the same, because it is
    // reached through a link.
    QFNModelEditing::addModel(object, imageLayer("hidden"));
    source->linked = {{"object", object}};
    auto other = std::make_shared<QFNSceneModel>();
    auto link = linkTo("link", "object");
    QFNModelEditing::addModel(other, link);
    const QFNNodeRef linked = build(other);
    ASSERT_EQ(linked->childNodes().size(), 1u);
    EXPECT_EQ(childNames(std::dynamic_pointer_cast<QFNNode>(linked->childNodes().front())), QStringList{"hidden"});
}

TEST_F(DesktopNodeFactoryTest, LinkedNodesCarryTheLinkerAsHeritage) {
    auto object = std::make_shared<QFNSceneLayerModel>();
    auto part = imageLayer("part");
    QFNModelEditing::addModel(object, part);
    source->linked = {{"object", object}};
    auto scene = std::make_shared<QFNSceneModel>();
    auto link = linkTo("link", "object");
    QFNModelEditing::addModel(scene, link);
    const QFNNodeRef root = build(scene);
    const auto linkNode = std::dynamic_pointer_cast<QFNNode>(root->childNodes().front());
    const auto partNode = std::dynamic_pointer_cast<QFNNode>(linkNode->childNodes().front());
    // The heritage is the ID of the layer that links, not of the linked object; the root was
    // reached through no link and has none.
    EXPECT_EQ(partNode->heritageID(), link->documentID());
    EXPECT_TRUE(root->heritageID().isEmpty());
}

TEST_F(DesktopNodeFactoryTest, ASpriteSheetShowsOneTileOfTheWholeImage) {
    QImage sheet(200, 300, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::blue);
    QFNNode node;
    // The sheet has 3 rows and 2 columns, so a tile of the 200 x 300 image measures 200 / 2 = 100
    // by 300 / 3 = 100. The texture keeps the whole image and shows a part 1/2 wide and 1/3 high,
    // with its lower edge at 1 - 1/3 = 2/3.
    QFNDesktopNodeFactory::updateTextureWithTexture(node, QFNTexture::textureWithImage(sheet), 6, 3, 2);
    auto plane = std::dynamic_pointer_cast<scene::Plane>(node.geometry());
    ASSERT_TRUE(plane);
    EXPECT_DOUBLE_EQ(plane->width(), 100);
    EXPECT_DOUBLE_EQ(plane->height(), 100);
    const auto shown = plane->firstMaterial()->diffuseTexture();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->textureRect().width(), 0.5);
    EXPECT_DOUBLE_EQ(shown->textureRect().height(), 1.0 / 3.0);
    // The top-left tile (unit coordinates run up from the bottom).
    EXPECT_EQ(shown->textureRect().topLeft(), QPointF(0, 2.0 / 3.0));

    QFNNode empty;
    // A null image still gives the node a plane, but the material's diffuse texture stays unset.
    QFNDesktopNodeFactory::updateTextureWithTexture(empty, QFNTexture::textureWithImage(QImage()), 1, 1, 1);
    auto none = std::dynamic_pointer_cast<scene::Plane>(empty.geometry());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->firstMaterial()->diffuseTexture());
}

TEST_F(DesktopNodeFactoryTest, AStaticFrameThatCannotBeReadGivesNoTexture) {
    auto scene = std::make_shared<QFNSceneModel>();
    auto video = std::make_shared<QFNSceneLayerModel>();
    video->setLinkedType(QFNLinkedTypeVideo);
    video->setLinkedName("film");
    QFNModelEditing::addModel(scene, video);
    // With static content asked for, the factory tries a still frame of the film. When that fails
    // the node is still made, with neither a texture nor a player.
    const QFNNodeRef root = build(scene, {{QFNNodeFactoryUseStaticContentKey, true}});
    const auto node = std::dynamic_pointer_cast<QFNNode>(root->childNodes().front());
    EXPECT_FALSE(node->texture());
    EXPECT_FALSE(node->videoPlayer());
}

TEST_F(DesktopNodeFactoryTest, UnsafeCardsDrawOnTheMainThreadWithoutDeadlock) {
    QFNGraphicsCardUtility::setModelSourceForTesting([] { return QStringList{"NVIDIA GeForce GT 640"}; });
    // SetUp has already reset the utility with an empty list; another reset makes sure the GT 640
    // is the card that is seen.
    QFNGraphicsCardUtility::resetForTesting();
    auto scene = std::make_shared<QFNSceneModel>();
    QFNModelEditing::addModel(scene, imageLayer("a"));
    QFNModelEditing::addModel(scene, imageLayer("b"));
    std::atomic<bool> done{false};
    QFNNodeRef root;
    // A building thread while the main thread waits for it.
    std::thread builder([&] {
        factory->createNodesFromModel(scene, {}, [&](const QFNNodeRef& node) {
            // root is written before done is set, so the main thread finds it complete once it has
            // seen done.
            root = node;
            done = true;
        });
    });
    // The condition does not drain anything here, so waitOnMainThread itself has to run the
    // drawing handed over by the builder. A plain wait would leave both threads waiting for each
    // other.
    QFNDesktopNodeFactory::waitOnMainThread([&] { return done.load(); });
    // The thread must be joined before its std::thread is destroyed, since destroying a joinable
    // one ends the program.
    builder.join();
    ASSERT_TRUE(root);
    EXPECT_EQ(source->onMainThread, (QList<bool>{true, true}));
    // On the main thread itself the work runs at once.
    build(scene);
    EXPECT_EQ(source->onMainThread.size(), 4);
}
