/*
 * Builds node trees from layer models and checks their order, identifiers, scales, pictures and
 * movies. A test stores linked documents in a fake source, puts a scene together with the small
 * helpers and hands it to the factory, which calls back with the finished root. Without links the
 * callback comes before the call returns; with links, a build started on the main thread reads the
 * documents elsewhere and finishes through the main queue, so build() drains that queue until the
 * callback has run. The device profile and the main bundle path are global and have to be put back
 * after use.
 */
#include "node_test_support.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/problems.h>
#include <platform/media/videoplayer.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNMovieMaterial.h>
#include <library/runtime/QFNNodeFactory.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <tests/support/problemcapture.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// A layer whose identifier a test chooses.
class NamedLayer : public QFNSceneLayerModel {
public:
    using QFNModel::setDocumentID;
};

// A null identifier leaves the model's own in place, while an empty one that is not null is set as
// given. Children keep the order of the list, which the built tree then shows reversed.
QFNSceneLayerModelRef layer(const QString& name, const QString& id = QString(),
                            const QList<QFNModelRef>& children = {}) {
    auto l = std::make_shared<NamedLayer>();
    l->setName(name);
    if (!id.isNull()) l->setDocumentID(id);
    QFNModelSet set;
    for (const auto& c : children) set.append(c);
    l->setSubmodels(set);
    return l;
}

// Makes a layer that stands for another document: the linked name is the identifier the source is
// asked for, while name and id belong to the linking layer and win over the document's own.
QFNSceneLayerModelRef linking(const QString& name, const QString& id, const QString& document) {
    auto l = layer(name, id);
    l->setLinkedType(QFNLinkedTypeModel);
    l->setLinkedName(document);
    return l;
}

// The two scales belong to the layer; the factory multiplies them into the scale the picture is
// drawn at.
QFNSceneLayerModelRef image(const QString& name, const QString& picture, double sw = 1, double sh = 1) {
    auto l = layer(name);
    l->setLinkedType(QFNLinkedTypeImage);
    l->setLinkedName(picture);
    l->setScaleWidth(sw);
    l->setScaleHeight(sh);
    return l;
}

// Documents kept as archives (each read gives a fresh model) and pictures made on request.
class FakeSource : public QFNAssetSource {
public:
    // Archived at once, so later changes to the model do not reach the source.
    void addDocument(const QString& id, const QFNModelRef& root) {
        std::lock_guard lock(mutex_);
        documents_.insert(id, foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(root)));
    }
    // Counts every request for a document, including those that found nothing, which lets a test
    // prove that a cycle of links is not read again.
    int reads(const QString& id) const {
        std::lock_guard lock(mutex_);
        return reads_.value(id);
    }
    // Reader threads call this, so the tables are used under the lock. The bytes are copied out
    // and decoded after it is released, so one reader's decoding does not hold up another. An
    // unknown identifier is counted and gives null.
    QFNModelRef modelForID(const QString& id) const override {
        QByteArray data;
        {
            std::lock_guard lock(mutex_);
            ++reads_[id];
            data = documents_.value(id);
        }
        if (data.isEmpty()) return nullptr;
        return foundation::unboxObjectAs<QFNModel>(
            foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data));
    }
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override {
        // The same 40 x 20 red picture whatever the name and the scale asked for.
        QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        return QFNTexture::textureWithImage(picture);
    }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString& id) const override {
        // Three outcomes for the tests to choose from: a real movie, a URL whose file does not
        // exist, and an empty URL.
        if (id == QLatin1String("clip"))
            return QUrl::fromLocalFile(QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4"));
        if (id == QLatin1String("broken")) return QUrl::fromLocalFile(QStringLiteral("/no/such/movie.mp4"));
        return {};
    }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }

private:
    // Mutable because the lookups are const yet have to lock and count.
    mutable std::mutex mutex_;
    QHash<QString, QByteArray> documents_;
    mutable QHash<QString, int> reads_;
};

class NodeFactoryTest : public nodetest::ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        factory = std::make_shared<QFNNodeFactory>();
        source = std::make_shared<FakeSource>();
        factory->setAssetSource(source);
    }
    void TearDown() override {
        // The override is global, so a phone or TV profile set by a test would otherwise carry
        // over into the next.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        ClockedTest::TearDown();
    }
    // Builds and waits (running the main queue) until the block has been called.
    QFNNodeRef build(const QFNModelRef& model, const QVariantMap& parameters = {}, int* calls = nullptr) {
        QFNNodeRef root;
        int count = 0;
        factory->createNodesFromModel(model, parameters, [&](const QFNNodeRef& node) {
            root = node;
            ++count;
        });
        // The limit only ends a build that hangs. The count then stays 0 and the root is null,
        // which the callers' ASSERT_TRUE turns into a failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (count == 0 && std::chrono::steady_clock::now() < deadline) {
            // The finished build comes back through the main queue, which this thread has to run;
            // merely sleeping would wait until the deadline.
            drain();
            std::this_thread::yield();
        }
        for (int i = 0; i < 3; ++i) drain(); // a second call would show here
        if (calls) *calls = count;
        return root;
    }
    static QStringList childNames(const scene::Node& node) {
        QStringList names;
        for (const auto& child : node.childNodes()) names.append(child->name());
        return names;
    }
    // Searches the whole tree, not only direct children, so the names in a test need to be unique.
    // Null if there is no such node or it is not a QFNNode.
    static QFNNodeRef child(const scene::Node& node, const QString& name) {
        return std::dynamic_pointer_cast<QFNNode>(node.childNodeWithName(name, true));
    }

    QFNNodeFactoryRef factory;
    std::shared_ptr<FakeSource> source;
};

} // namespace

TEST_F(NodeFactoryTest, WithoutLinkedObjectsTheTreeIsFinishedBeforeTheCallReturns) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Scene"));
    scene->setSubmodels(QFNModelSet{layer("A"), layer("B", {}, {layer("B1"), layer("B2")}), layer("C")});
    QFNNodeRef root;
    // Called directly, since build() would wait for a late callback and hide it.
    factory->createNodesFromModel(scene, {}, [&](const QFNNodeRef& node) { root = node; });
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), QStringLiteral("Scene"));
    EXPECT_EQ(root->documentID(), scene->documentID());
    EXPECT_EQ(childNames(*root), (QStringList{"C", "B", "A"})); // last submodel first
    EXPECT_EQ(childNames(*child(*root, "B")), (QStringList{"B2", "B1"}));
    // Layers of the page itself, however deep, were reached through no link and have no heritage
    // identifier.
    EXPECT_TRUE(child(*root, "B1")->heritageID().isNull());
    factory->createNodesFromModel(scene, {}, nullptr); // no block: nothing to tell
}

TEST_F(NodeFactoryTest, ALinkedObjectIsReadOffTheMainThreadAndTakesItsPlaceholdersIndex) {
    auto linked = layer("Cart", "root-doc", {layer("Wheel", "w"), layer("Body", "b")});
    linked->setScaledLocation({500, 500});
    source->addDocument("cart", linked);
    auto link = linking("CartHere", "17", "cart");
    link->setScaledLocation({30, 40});
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{layer("Before"), link, layer("After")});

    bool called = false;
    factory->createNodesFromModel(scene, {}, [&](const QFNNodeRef&) { called = true; });
    EXPECT_FALSE(called); // the document is still being read
    int calls = 0;
    drain();
    QFNNodeRef root = build(scene, {}, &calls);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(root);
    // The linked node sits in the middle, where its placeholder stood. Appending it when its
    // document arrived would have put it last.
    EXPECT_EQ(childNames(*root), (QStringList{"After", "CartHere", "Before"}));
    auto cart = std::dynamic_pointer_cast<QFNNode>(root->childNodes()[1]);
    // The linking layer's settings win over the document's own.
    EXPECT_EQ(cart->documentID(), QStringLiteral("17"));
    EXPECT_EQ(QPointF(cart->position().x, cart->position().y), QPointF(30, 40));
    EXPECT_TRUE(cart->heritageID().isNull());
    EXPECT_EQ(childNames(*cart), (QStringList{"Body", "Wheel"}));
    // What lies inside the linked document carries the identifier of the link, 17, and the
    // absolute identifier puts that in front of the layer's own: 17 and w give 17w.
    EXPECT_EQ(child(*cart, "Wheel")->heritageID(), QStringLiteral("17"));
    EXPECT_EQ(child(*cart, "Wheel")->absoluteID(), QStringLiteral("17w"));
}

// Counts where its instances die: the build's last references belong to the main thread.
class CountedLink : public NamedLayer {
public:
    // The conditional selects one of the two counters and the increment applies to that one. They
    // are atomic because a reader thread could be the one to run this.
    ~CountedLink() override { ++(foundation::MainQueue::isMainThread() ? onMain : elsewhere); }
    static inline std::atomic<int> onMain{0}, elsewhere{0};
};

TEST_F(NodeFactoryTest, TheReaderOfALinkedObjectLeavesTheBuildToTheMainThread) {
    source->addDocument("cart", layer("Cart", "root-doc", {layer("Wheel", "w")}));
    // The counters are static and keep their values when the test is repeated in one process.
    CountedLink::onMain = 0;
    CountedLink::elsewhere = 0;
    // A reader that lets go too late does so only now and then, so a single round would prove
    // little.
    constexpr int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        auto link = std::make_shared<CountedLink>();
        link->setName(QStringLiteral("CartHere"));
        link->setLinkedType(QFNLinkedTypeModel);
        link->setLinkedName(QStringLiteral("cart"));
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setSubmodels(QFNModelSet{link});
        // From here the scene holds the only reference the test can reach the link by, so dropping
        // the scene must destroy the link.
        link.reset();
        ASSERT_TRUE(build(scene));
        // The root returned by build() was a temporary and is gone already, so this releases the
        // last thing the test holds.
        scene.reset();
        // Dropped here and now: no reader thread still holds a piece of the build.
        ASSERT_EQ(CountedLink::onMain + CountedLink::elsewhere, i + 1);
    }
    EXPECT_EQ(CountedLink::onMain, rounds);
    EXPECT_EQ(CountedLink::elsewhere, 0);
}

// Use is 17 on the page and Inner is 42 inside the outer document. One link down, Plain has 17;
// two links down, Leaf has 17 followed by 42. The parts are joined as text, not added.
TEST_F(NodeFactoryTest, LinkerIdentifiersGrowByOneIdentifierPerLevelOfLinks) {
    source->addDocument("outer", layer("Outer", "o", {layer("Plain", "p"), linking("Inner", "42", "inner")}));
    source->addDocument("inner", layer("InnerRoot", "i", {layer("Leaf", "leaf")}));
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{linking("Use", "17", "outer")});
    QFNNodeRef root = build(scene);
    ASSERT_TRUE(root);
    EXPECT_EQ(child(*root, "Plain")->heritageID(), QStringLiteral("17"));
    EXPECT_EQ(child(*root, "Leaf")->heritageID(), QStringLiteral("1742"));
    // A null and an empty QString compare equal, so this accepts either.
    EXPECT_EQ(child(*root, "Use")->heritageID(), QString());
    EXPECT_EQ(child(*root, "Inner")->heritageID(), QStringLiteral("1742")); // its identifier is 42, not 1742
}

TEST_F(NodeFactoryTest, SelfLinkingObjectsAreBuiltOnceAndTheCycleReported) {
    // A links itself; B links C which links B again.
    source->addDocument("A", layer("ARoot", "a", {linking("AgainA", "a2", "A")}));
    source->addDocument("B", layer("BRoot", "b", {linking("ToC", "c1", "C")}));
    source->addDocument("C", layer("CRoot", "c", {linking("BackToB", "b2", "B")}));
    auto scene = std::make_shared<QFNSceneModel>();
    // UseB reads B, ToC inside it reads C, and BackToB then asks for B while B is still being
    // built further up. That link is left empty instead of being followed, which is what ends the
    // recursion; AgainA does the same one level down.
    scene->setSubmodels(QFNModelSet{linking("UseA", "ua", "A"), linking("UseB", "ub", "B")});
    int calls = 0;
    QFNNodeRef root = build(scene, {}, &calls);
    ASSERT_TRUE(root);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(source->reads("A"), 1);
    EXPECT_EQ(source->reads("B"), 1);
    EXPECT_EQ(source->reads("C"), 1);
    // The link that closes the cycle stays a node of its own, with nothing read into it.
    auto again = child(*root, "AgainA");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->childNodes().empty());
    auto back = child(*root, "BackToB");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->childNodes().empty());
}

TEST_F(NodeFactoryTest, AMissingLinkedDocumentStillGivesTheLinkingLayersNode) {
    auto link = linking("Lost", "9", "nowhere");
    link->setScaledLocation({5, 6});
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{link});
    QFNNodeRef root = build(scene);
    ASSERT_TRUE(root);
    // The source returns null for this name, so the node is made from the linking layer alone and
    // keeps that layer's position and identifier.
    auto lost = child(*root, "Lost");
    ASSERT_TRUE(lost);
    EXPECT_EQ(QPointF(lost->position().x, lost->position().y), QPointF(5, 6));
    EXPECT_EQ(lost->documentID(), QStringLiteral("9"));
}

// The zoom belongs to the page's own layers: layers nested in them are built as they
// would be at the zoomed draw scale without it.
TEST_F(NodeFactoryTest, LayersNestedUnderThePagesLayersAreBuiltWithoutTheZoom) {
    // A new scene for each build, so that neither build can see anything the other left in the
    // models.
    auto scene = [] {
        auto s = std::make_shared<QFNSceneModel>();
        s->setSubmodels(QFNModelSet{layer("Group", "g", {image("Pic", "pic", 0.5, 0.5)})});
        return s;
    };
    const QFNNodeRef zoomed =
        build(scene(), {{QFNNodeFactoryDrawScaleKey, QSizeF(1, 1)}, {QFNNodeFactorySceneAutoplayZoomScale, 0.5}});
    const QFNNodeRef plain = build(scene(), {{QFNNodeFactoryDrawScaleKey, QSizeF(0.5, 0.5)}});
    ASSERT_TRUE(zoomed && plain);
    // A draw scale of 1 with zoom 0.5 and a draw scale of 0.5 without zoom give the same product,
    // so the drawn scales agree. The node's own scale and position must agree as well, which they
    // would not if the zoom were applied to Pic again.
    const QFNNodeRef inner = child(*zoomed, "Pic"), expected = child(*plain, "Pic");
    ASSERT_TRUE(inner && expected);
    EXPECT_EQ(inner->scale(), expected->scale());
    EXPECT_EQ(inner->position(), expected->position());
    EXPECT_EQ(inner->drawnScale(), expected->drawnScale());
}

TEST_F(NodeFactoryTest, DrawScalesMultiplyDownTheTreeCappedAtOne) {
    struct Case {
        const char* what;
        QVariantMap parameters;
        double sw, sh;
        // Each axis is the draw scale times the zoom times the layer's scale, by size and at most
        // 1. In the first case 2 * 0.5 * 0.5 = 0.5 and 2 * 0.5 * 3 = 3, cut to 1; in the second
        // 0.5 * 0.5 = 0.25 and 1 * 3 is cut to 1. A draw scale that is missing or of the wrong
        // type counts as 1.
        QSizeF expected;
    } cases[] = {
        {"root (2, 2) with zoom 0.5",
         {{QFNNodeFactoryDrawScaleKey, QSizeF(2, 2)}, {QFNNodeFactorySceneAutoplayZoomScale, 0.5}},
         0.5,
         3,
         {0.5, 1}},
        {"negative scales count by size", {{QFNNodeFactoryDrawScaleKey, QSizeF(-0.5, 1)}}, -0.5, -3, {0.25, 1}},
        {"no draw scale", {}, 0.25, 1, {0.25, 1}},
        {"a draw scale that is no size", {{QFNNodeFactoryDrawScaleKey, 0.1}}, 0.5, 0.5, {0.5, 0.5}},
        {"prevent redraw keeps images whole", {{QFNNodeFactoryPreventRedrawKey, true}}, 0.5, 0.5, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setSubmodels(QFNModelSet{image("Pic", "pic", c.sw, c.sh)});
        QFNNodeRef root = build(scene, c.parameters);
        ASSERT_TRUE(root);
        EXPECT_EQ(child(*root, "Pic")->drawnScale(), c.expected);
    }

    // Inside a linked object the key is dropped: its images load at the reduced scale.
    source->addDocument("doc", layer("DocRoot", "d", {image("Inner", "pic", 0.5, 0.5)}));
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{linking("Use", "u", "doc")});
    QFNNodeRef root = build(scene, {{QFNNodeFactoryPreventRedrawKey, true}});
    ASSERT_TRUE(root);
    EXPECT_EQ(child(*root, "Inner")->drawnScale(), QSizeF(0.5, 0.5));
}

TEST_F(NodeFactoryTest, SheetsTakeTheirCountsAndPaceFromTheLayer) {
    const struct {
        // Only a positive, finite interval is used as stored; the rest become 0.1. NaN needs its
        // own case: ordering comparisons with it are false, so a plain test for zero or less would
        // let it through.
        double stored, expected;
    } cases[] = {
        {0.25, 0.25}, {0, 0.1}, {-1, 0.1}, {std::nan(""), 0.1}, {std::numeric_limits<double>::infinity(), 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto sheet = image("Wings", "wings");
        sheet->setTiles(4);
        sheet->setRows(2);
        sheet->setColumns(2);
        sheet->setFrameInterval(c.stored);
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setSubmodels(QFNModelSet{sheet});
        QFNNodeRef root = build(scene);
        ASSERT_TRUE(root);
        const QFNNodeRef wings = child(*root, "Wings");
        EXPECT_EQ(wings->tileCount(), 4u);
        EXPECT_EQ(wings->columnCount(), 2u);
        EXPECT_EQ(wings->frameInterval(), c.expected);
    }
}

TEST_F(NodeFactoryTest, DeviceVariantsOfAssetsAreTakenWhenTheyExist) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("pics");
    // Only the existence of a file matters here, so the files stay empty.
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath("pics/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch("tree.png");
    touch("tree@2x~iphone.png");
    const QUrl tree = QUrl::fromLocalFile(dir.filePath("pics/tree.png"));
    const QUrl rock = QUrl::fromLocalFile(dir.filePath("pics/rock.png"));
    struct Case {
        QUrl url;
        quint64 device;
        const char* expected;
    } cases[] = {
        {tree, 1, "tree@2x~iphone.png"}, {rock, 1, "rock.png"}, {tree, 2, "tree@2x.png"}, {tree, 0, "tree.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo(QFNNodeFactory::assetURL(c.url, c.device).toLocalFile()).fileName(),
                  QString::fromLatin1(c.expected));
    EXPECT_EQ(QFNNodeFactory::assetModifierForDevice(0), QStringLiteral("~ipad"));
    EXPECT_EQ(QFNNodeFactory::fallbackAssetModifierForDevice(1), QStringLiteral(""));

    // These are the numbers passed as the device above: 1 for a phone, 2 for a TV and 0 for a
    // tablet.
    struct Idiom {
        foundation::DeviceProfile profile;
        quint64 expected;
    } idioms[] = {{foundation::DeviceProfile::phone(), 1},
                  {foundation::DeviceProfile::tv(), 2},
                  {foundation::DeviceProfile::tablet(), 0}};
    for (const Idiom& i : idioms) {
        foundation::Device::overrideForTesting(i.profile);
        EXPECT_EQ(QFNNodeFactory::defaultDeviceSpecification(), i.expected);
    }
}

// A story's pictures come through its asset source only: the program's own bundle
// holds a picture of the same name, which an open project's story must never show.
TEST_F(NodeFactoryTest, TheStorysAssetsBuildASceneAndTheProgramsBundleIsNotRead) {
    QTemporaryDir program, story;
    // The program's pictures are green and the story's is blue, so one pixel tells which bundle a
    // picture came from. The ground picture exists only in the program's bundle and therefore has
    // to stay missing.
    QImage own(4, 4, QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::green);
    ASSERT_TRUE(own.save(program.filePath("sky.png")));
    ASSERT_TRUE(own.save(program.filePath("ground.png")));
    foundation::Bundle::setMainBundlePath(program.path());
    QDir(story.path()).mkpath("Assets");
    QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(story.filePath("Assets/sky.png")));
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(
        foundation::boxObject(layer("Bird", "bird", {image("Wing", "sky")})), story.filePath("Assets/bird.aro")));
    auto assets = std::make_shared<QFNMobileAssetManager>(foundation::Bundle::bundleWithPath(story.path()));
    factory->setAssetSource(assets);

    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{image("Sky", "sky"), linking("Flock", "f", "bird"), image("Ground", "ground")});
    QFNNodeRef root = build(scene);
    ASSERT_TRUE(root);
    // Sky lies on the page and Wing inside the linked bird document. Both ask for the picture
    // named sky, so the story's source has to serve linked documents as well.
    for (const char* name : {"Sky", "Wing"}) {
        auto node = child(*root, name);
        ASSERT_TRUE(node && node->texture()) << name;
        EXPECT_EQ(node->texture()->image().pixelColor(0, 0), QColor(Qt::blue));
    }
    // A missing picture may leave no texture or one of empty size, and either counts as missing.
    EXPECT_FALSE(child(*root, "Ground")->texture() && !child(*root, "Ground")->texture()->size().isEmpty());

    // A source without an application of its own (the editor's project) gets no fallback either.
    struct ProjectSource : FakeSource {
        std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override {
            return nullptr;
        }
    };
    // This source knows no documents either, so Flock comes out as the bare node of its link; only
    // Ground is looked at here.
    factory->setAssetSource(std::make_shared<ProjectSource>());
    root = build(scene);
    foundation::Bundle::setMainBundlePath(QString());
    ASSERT_TRUE(root);
    EXPECT_FALSE(child(*root, "Ground")->texture() && !child(*root, "Ground")->texture()->size().isEmpty());
}

// The bundle's pictures are decoded side by side; each layer still gets a texture of its
// own, of its own picture, and a missing picture is named once over several builds.
TEST_F(NodeFactoryTest, APagesPicturesEachReachTheirOwnLayer) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Assets");
    // One colour per picture, so two decoded results that changed places would show as wrong
    // pixels.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    QFNModelSet layers;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colours.at(i));
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Assets/p%1.png").arg(i))));
        layers.append(image(QStringLiteral("L%1").arg(i), QStringLiteral("p%1").arg(i)));
    }
    // The same picture as L0 at half scale. It has to come back as 8 x 4 and must not be handed
    // L0's full 16 x 8 texture.
    layers.append(image("Again", "p0", 0.5, 0.5));
    layers.append(layer("Group", {}, {image("Inner", "p2"), image("Lost", "missing")}));
    // A name with a path in it is reported as not plain, once over both builds.
    layers.append(image("Outside", "../p1"));
    // A picture linked to a device is named for what it is.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("Assets/zero.png")));
    // Reading /dev/zero never reaches an end, so the link has to be recognised before any decoding
    // starts.
    layers.append(image("Zero", "zero"));
    foundation::Bundle::setMainBundlePath(dir.path());
    auto assets = std::make_shared<QFNMobileAssetManager>();
    factory->setAssetSource(assets);
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(layers);

    // Captures across both builds, so a count of 1 means that the second build did not repeat the
    // message.
    testsupport::ProblemCapture problems;
    const QFNNodeRef first = build(scene);
    const QFNNodeRef second = build(scene);
    // Put back before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the path set for later ones.
    foundation::Bundle::setMainBundlePath(QString());

    ASSERT_TRUE(first && second);
    // The order of the nodes must not depend on which picture was decoded first.
    EXPECT_EQ(childNames(*first), childNames(*second));
    for (qsizetype i = 0; i < colours.size(); ++i) {
        auto node = child(*first, QStringLiteral("L%1").arg(i));
        ASSERT_TRUE(node && node->texture()) << i;
        EXPECT_EQ(node->texture()->image().pixelColor(0, 0), colours.at(i)) << i;
    }
    const auto again = child(*first, "Again"), inner = child(*first, "Inner");
    ASSERT_TRUE(again && again->texture() && inner && inner->texture());
    EXPECT_EQ(again->texture()->size(), QSizeF(8, 4));
    EXPECT_EQ(again->texture()->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(inner->texture()->image().pixelColor(0, 0), QColor(Qt::blue));
    // Two layers with the same picture, and the same layer in two builds, each have a texture
    // object of their own, so changing one cannot alter another.
    EXPECT_NE(inner->texture(), child(*first, "L2")->texture());
    EXPECT_NE(child(*first, "L0")->texture(), child(*second, "L0")->texture());
    EXPECT_FALSE(child(*first, "Lost")->texture() && !child(*first, "Lost")->texture()->size().isEmpty());
    EXPECT_EQ(problems.count("picture missing is not in the story bundle"), 1)
        << problems.texts().join('\n').toStdString();
    EXPECT_EQ(problems.count("is not a plain name"), 1) << problems.texts().join('\n').toStdString();
    EXPECT_EQ(problems.count("picture zero is a device (/dev/zero), not a picture"), 1)
        << problems.texts().join('\n').toStdString();
}

TEST_F(NodeFactoryTest, CharactersBuildTheirPosesWithAFactoryOfTheirOwn) {
    // The assignment also checks at compile time that the factory's static function fits the type
    // the character node expects.
    const QFNCharacterNode::PoseNodeBuilder builder = &QFNNodeFactory::buildPoseNodes;
    auto pose = layer("Pose", "pose", {layer("Eye"), layer("Mouth")});
    QFNNodeRef built;
    // The pose has no links, so the callback has run when this returns and the main queue need not
    // be drained.
    builder(pose, {{QFNNodeFactoryDrawScaleKey, QSizeF(0.5, 0.5)}}, source, [&](QFNNodeRef node) { built = node; });
    ASSERT_TRUE(built);
    EXPECT_EQ(childNames(*built), (QStringList{"Mouth", "Eye"}));
    EXPECT_EQ(child(*built, "Eye")->drawnScale(), QSizeF(0.5, 0.5));
}

TEST_F(NodeFactoryTest, AModelTreeThatHoldsItselfIsBuiltWithoutEndlessRecursion) {
    auto loop = layer("Loop", "loop");
    auto inner = layer("Inner", "inner");
    inner->setSubmodels(QFNModelSet{loop});
    // This closes the loop: Loop holds Inner, which holds Loop again.
    loop->setSubmodels(QFNModelSet{inner});
    // Reading refuses such a tree; one made in memory can still hold itself.
    int calls = 0;
    QFNNodeRef root = build(loop, {}, &calls);
    ASSERT_TRUE(root);
    EXPECT_EQ(calls, 1);
    // The root is built with Inner below it, and the build ends although the models go round
    // without end.
    EXPECT_EQ(childNames(*root), QStringList{"Inner"});
    // Whether this loop counts depends on the second argument: with true it is found, without it
    // the same tree is not said to hold itself.
    EXPECT_TRUE(QFNModelTreeHoldsItself(*loop, true));
    EXPECT_FALSE(QFNModelTreeHoldsItself(*loop));
}

TEST_F(NodeFactoryTest, VideoLayersPlayTheirMovieOrShowItsFirstFrame) {
    auto video = [](const QString& name, const QString& clip) {
        auto l = layer(name);
        l->setLinkedType(QFNLinkedTypeVideo);
        l->setLinkedName(clip);
        return l;
    };
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{video("Clip", "clip"), video("Broken", "broken")});

    QFNNodeRef playing = build(scene);
    ASSERT_TRUE(playing);
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNMovieMaterial>(child(*playing, "Clip")->videoPlayer()));

    // With static content the movie's first frame becomes an ordinary texture and no player is
    // made.
    QFNNodeRef still = build(scene, {{QFNNodeFactoryUseStaticContentKey, true}});
    ASSERT_TRUE(still);
    auto clip = child(*still, "Clip");
    EXPECT_FALSE(clip->videoPlayer());
    ASSERT_TRUE(clip->texture());
    // Compared with a frame taken straight from the player, so the test does not depend on the
    // clip's dimensions.
    EXPECT_EQ(clip->texture()->image().size(),
              media::VideoPlayer::firstFrameImage(source->videoURLForID("clip").toLocalFile()).size());
    // A movie that cannot be read leaves its layer without a picture, and nothing else breaks.
    EXPECT_FALSE(child(*still, "Broken")->texture());
    EXPECT_FALSE(child(*still, "Broken")->videoPlayer());
}

TEST_F(NodeFactoryTest, OffTheMainThreadLinkedObjectsAreReadAtOnce) {
    source->addDocument("cart", layer("Cart", "c", {layer("Wheel")}));
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{linking("Use", "u", "cart")});
    QFNNodeRef root;
    // Off the main thread the factory reads the links itself and calls back before it returns.
    // Joining is thus the only wait needed, and it also makes the write to root visible here. The
    // test does not drain the main queue, so a build that relied on it would leave root empty.
    std::thread worker([&] { factory->createNodesFromModel(scene, {}, [&](const QFNNodeRef& node) { root = node; }); });
    worker.join();
    ASSERT_TRUE(root); // before the call returned on its thread
    EXPECT_TRUE(child(*root, "Wheel"));
}
