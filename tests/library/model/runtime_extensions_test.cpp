/*
 * Exercises the model library's free helpers: node ordering and unloading, layer geometry, the set
 * of load-managed objects, path and file lookup, bundle images and random choice. The node and
 * layer helpers run on small local structs, MiniNode and MiniLayer, so they depend on method names
 * and not on a base class. The file and image tests build a temporary directory first and then ask
 * the helpers about it. The main bundle path and the random source are process-wide, so the tests
 * that set them reset them at their end.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/random.h>
#include <library/model/QFNRuntimeExtensions.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {

// The smallest node with the scene graph's tree interface.
struct MiniNode : std::enable_shared_from_this<MiniNode> {
    QString name;
    // Weak because the parent owns its children; a strong reference back would form a cycle and
    // neither would be freed.
    std::weak_ptr<MiniNode> parent;
    std::vector<std::shared_ptr<MiniNode>> children;
    // Owned by the test and null when nothing is to be logged; it must outlive the nodes that
    // write to it.
    std::vector<QString>* unloaded = nullptr;

    explicit MiniNode(QString n, std::vector<QString>* log = nullptr) : name(std::move(n)), unloaded(log) {}
    std::shared_ptr<MiniNode> parentNode() const { return parent.lock(); }
    const std::vector<std::shared_ptr<MiniNode>>& childNodes() const { return children; }
    // The index is read before the child leaves its old place, so for a node already in this
    // parent it is one too high. In a,b,c, moving a to the end passes 3 while two children remain,
    // and insertChildNode clamps it to 2.
    void addChildNode(std::shared_ptr<MiniNode> child) { insertChildNode(std::move(child), children.size()); }
    void insertChildNode(std::shared_ptr<MiniNode> child, size_t index) {
        // Leaving the old parent first keeps a node in one list at a time, and lets the index
        // count the children that remain.
        child->removeFromParentNode();
        // Works only for a parent held by a shared_ptr; otherwise the weak reference would be
        // empty.
        child->parent = weak_from_this();
        children.insert(children.begin() + std::min(index, children.size()), std::move(child));
    }
    // Drops the parent's reference, so the caller must hold one of its own, or the node would be
    // destroyed before its parent link is reset.
    void removeFromParentNode() {
        if (auto p = parent.lock()) {
            auto& c = p->children;
            // Compares addresses, not names, so a sibling with the same name stays.
            c.erase(std::remove_if(c.begin(), c.end(), [this](const auto& x) { return x.get() == this; }), c.end());
        }
        parent.reset();
    }
    void unload() {
        // Logged before the shared helper runs, which puts a node ahead of its children in the
        // log.
        if (unloaded) unloaded->push_back(name);
        qfnUnloadNode(*this);
    }
};

// Nodes are made through make_shared because insertChildNode takes a weak reference to the parent.
std::shared_ptr<MiniNode> node(const QString& name, std::vector<QString>* log = nullptr) {
    return std::make_shared<MiniNode>(name, log);
}

QString order(const MiniNode& parent) {
    QStringList names;
    for (const auto& c : parent.childNodes()) names.append(c->name);
    return names.join(u',');
}

// Centre anchor and bounds of 100 by 50, so by default the origin lies 50 left of and 25 above the
// position.
struct MiniLayer {
    QPointF pos, anchor{0.5, 0.5};
    QRectF rect{0, 0, 100, 50};
    QPointF position() const { return pos; }
    void setPosition(const QPointF& p) { pos = p; }
    QRectF bounds() const { return rect; }
    QPointF anchorPoint() const { return anchor; }
    void setAnchorPoint(const QPointF& a) { anchor = a; }
};

class Unloadable : public foundation::Object {
public:
    int unloads = 0;
    void unload() override { ++unloads; }
};

} // namespace

TEST(NodeOrdering, InsertAboveAndBelow) {
    struct Case {
        const char* what;
        bool above;
        QString sibling; // empty: a node that is no child
        QString expected;
    };
    const std::vector<Case> cases{
        {"above the first", true, "a", "a,x,b,c"},         {"above the last appends after it", true, "c", "a,b,c,x"},
        {"above a stranger appends", true, "", "a,b,c,x"}, {"below the first", false, "a", "x,a,b,c"},
        {"below the last", false, "c", "a,b,x,c"},         {"below a stranger appends", false, "", "a,b,c,x"},
    };
    for (const Case& c : cases) {
        auto parent = node("p");
        for (const char* n : {"a", "b", "c"}) parent->addChildNode(node(n));
        // x starts out under another parent, so each case also shows that an insertion takes it
        // away from there.
        auto elsewhere = node("q");
        auto x = node("x");
        elsewhere->addChildNode(x);
        // Stays the sibling when the case names none: no child has an empty name, so the loop
        // below finds no match.
        std::shared_ptr<MiniNode> sibling = node("stranger");
        for (const auto& child : parent->childNodes())
            if (child->name == c.sibling) sibling = child;
        if (c.above)
            qfnInsertNodeAboveNode(*parent, x, sibling);
        else
            qfnInsertNodeBelowNode(*parent, x, sibling);
        EXPECT_EQ(order(*parent), c.expected) << c.what;
        EXPECT_TRUE(elsewhere->childNodes().empty()) << c.what;
        EXPECT_EQ(x->parentNode(), parent) << c.what;
    }
}

TEST(NodeOrdering, MovingAChildWithinItsParent) {
    auto parent = node("p");
    for (const char* n : {"a", "b", "c"}) parent->addChildNode(node(n));
    auto a = parent->childNodes()[0];
    // Once a is taken out, b stands at 0 and a belongs at 1. An index of 2, worked out while a was
    // still in front, would give b,c,a instead.
    qfnInsertNodeAboveNode(*parent, a, parent->childNodes()[1]); // above b, which is now first
    EXPECT_EQ(order(*parent), QStringLiteral("b,a,c"));
}

TEST(NodeOrdering, UnloadVisitsChildrenInOrderThenLeavesTheParent) {
    std::vector<QString> log;
    auto root = node("root", &log);
    auto middle = node("middle", &log);
    root->addChildNode(middle);
    middle->addChildNode(node("one", &log));
    middle->addChildNode(node("two", &log));
    // The test holds its own reference to middle, so the node survives leaving root and can be
    // inspected afterwards.
    middle->unload();
    EXPECT_EQ(log, (std::vector<QString>{"middle", "one", "two"}));
    EXPECT_TRUE(root->childNodes().empty());
    EXPECT_TRUE(middle->childNodes().empty());
}

TEST(LayerGeometry, DefaultOriginAndInplaceAnchor) {
    MiniLayer layer;
    layer.pos = {200, 100};
    // Origin is position less anchor times size: 200 - 0.5 * 100 = 150 and 100 - 0.5 * 50 = 75.
    EXPECT_EQ(qfnDefaultOrigin(layer), QPointF(150, 75));
    qfnSetDefaultOrigin(layer, {0, 0});
    EXPECT_EQ(layer.pos, QPointF(50, 25));
    const QPointF originBefore = qfnDefaultOrigin(layer);
    qfnSetInplaceAnchorPoint(layer, {0, 1});
    EXPECT_EQ(layer.anchor, QPointF(0, 1));
    // With the origin at (0, 0) and the anchor at (0, 1) the position becomes 0 + 0 * 100 = 0 and
    // 0 + 1 * 50 = 50.
    EXPECT_EQ(layer.pos, QPointF(0, 50));
    EXPECT_EQ(qfnDefaultOrigin(layer), originBefore); // it did not move
}

TEST(LoadManagedSet, CollectionsAreWrappedObjectsAddedThemselves) {
    foundation::ObjectSet set;
    const QVariant empty = QVariantList{};
    // The value comes back unchanged, so a caller can register it and use it in one expression;
    // the wrapper stays inside the set.
    EXPECT_EQ(qfnAddAndReturnLoadManagedObject(set, empty), empty);
    ASSERT_EQ(set.size(), 1);
    auto wrapper = std::dynamic_pointer_cast<QFNLoadManagedObjectWrapper>(set[0]);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->retainedObject(), empty);

    auto layer = std::make_shared<Unloadable>();
    qfnAddAndReturnLoadManagedObject(set, foundation::boxObject(layer));
    // An object goes in as itself and not in a wrapper, so the entry equals the layer's own
    // reference.
    EXPECT_EQ(set[1], layer);
    // Values that are neither objects nor collections are kept too, until unloaded.
    const QVariant values[] = {QVariant("text"), QVariant(3.5)};
    for (const QVariant& v : values) EXPECT_EQ(qfnAddAndReturnLoadManagedObject(set, v), v);
    // Watches without owning, so it shows whether the set alone keeps the integer alive once the
    // block ends.
    std::weak_ptr<int> watchHeld;
    {
        auto held = std::make_shared<int>(5);
        watchHeld = held;
        qfnAddAndReturnLoadManagedObject(set, QVariant::fromValue(held));
    }
    EXPECT_FALSE(watchHeld.expired()) << "the set keeps it";
    // Five entries: the wrapped list, the layer, the text, 3.5 and the shared integer.
    ASSERT_EQ(set.size(), 5);
    for (int i = 0; i < 2; ++i) {
        // Entries 0 and 1 are the list and the layer, so the two plain values start at 2.
        auto w = std::dynamic_pointer_cast<QFNLoadManagedObjectWrapper>(set[2 + i]);
        ASSERT_TRUE(w) << i;
        EXPECT_EQ(w->retainedObject(), values[i]) << i;
    }
    qfnAddAndReturnLoadManagedObject(set, QVariant());
    EXPECT_EQ(set.size(), 5) << "no object adds nothing";

    auto inner = std::make_shared<Unloadable>();
    // Wrapped by hand to show that unloading reaches through a wrapper to the object inside, which
    // the count for inner confirms.
    set.append(std::make_shared<QFNLoadManagedObjectWrapper>(foundation::boxObject(inner)));
    qfnUnloadAll(set);
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(watchHeld.expired()) << "until unloaded";
    EXPECT_EQ(layer->unloads, 1);
    EXPECT_EQ(inner->unloads, 1);
}

TEST(PathHelpers, RelativePaths) {
    struct Case {
        QString target, base, expected;
    };
    const std::vector<Case> cases{
        {"/a/c/d", "/a/b", "file://../c/d"},
        {"/a/b/c.png", "/a/b", "file://c.png"},
        {"/x/y", "/a/b", "file://../../x/y"},
        {"rel/file", "other/dir", "rel/file"},
        {"/a/b", "", "/a/b"},
        {"/a/b/c/d", "/a/b/e/f", "file://../../c/d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qfnRelativePathForBasePath(c.target, c.base), c.expected) << c.target.toStdString();
}

TEST(FileHelpers, FindsFilesAndDirectories) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("sub/forest.png"))); // a directory of that name is skipped
    // An ASSERT inside a lambda returns from the lambda alone, so a failed open is recorded but
    // the test goes on.
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(root.filePath(QStringLiteral("sub/deeper.png")));
    touch(root.filePath(QStringLiteral(".hidden.png")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("sub/inner")));
    touch(root.filePath(QStringLiteral("sub/inner/forest.png")));

    // The last argument asks for a search of subdirectories; without it forest.png is not found,
    // as none lies at the top.
    EXPECT_TRUE(qfnPathForFilename(QStringLiteral("forest.png"), dir.path(), false).isNull());
    EXPECT_EQ(qfnPathForFilename(QStringLiteral("forest.png"), dir.path(), true),
              root.filePath(QStringLiteral("sub/inner/forest.png")));
    // The hidden file does exist at the top, so the null result means such names are passed over.
    EXPECT_TRUE(qfnPathForFilename(QStringLiteral(".hidden.png"), dir.path(), true).isNull());
    // A link to a file is found like the file.
    ASSERT_TRUE(
        QFile::link(root.filePath(QStringLiteral("sub/deeper.png")), root.filePath(QStringLiteral("linked.png"))));
    EXPECT_EQ(qfnPathForFilename(QStringLiteral("linked.png"), dir.path(), false),
              root.filePath(QStringLiteral("linked.png")));
    EXPECT_TRUE(qfnPathForFilename(QString(), dir.path(), true).isNull());
    EXPECT_TRUE(qfnDirectoryExistsAtPath(root.filePath(QStringLiteral("sub"))));
    EXPECT_FALSE(qfnDirectoryExistsAtPath(root.filePath(QStringLiteral("sub/deeper.png"))));
    EXPECT_FALSE(qfnDirectoryExistsAtPath(root.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(qfnModificationDateForPath(root.filePath(QStringLiteral("sub/deeper.png"))).isValid());
    EXPECT_FALSE(qfnModificationDateForPath(root.filePath(QStringLiteral("missing"))).isValid());

    touch(root.filePath(QStringLiteral("tree@2x.png")));
    touch(root.filePath(QStringLiteral("tree.png")));
    touch(root.filePath(QStringLiteral("tree.gif")));
    foundation::Bundle bundle(dir.path());
    EXPECT_EQ(qfnScaleSpecificPathForResource(bundle, QStringLiteral("tree"), QStringLiteral("png"), 2.0),
              root.filePath(QStringLiteral("tree@2x.png")));
    EXPECT_EQ(qfnScaleSpecificPathForResource(bundle, QStringLiteral("tree"), QStringLiteral("png"), 3.0),
              root.filePath(QStringLiteral("tree.png")));
    EXPECT_EQ(qfnScaleSpecificPathForResource(bundle, QStringLiteral("tree"), QStringLiteral("gif"), 2.0),
              root.filePath(QStringLiteral("tree.gif")));
}

TEST(ResourceImages, LibraryBundlesInsideTheMainBundle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("QFNResources-iOS.bundle")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("BaseResources-iOS.bundle")));
    // The width marks the file: 4, 8, 12 and 6 pixels differ, so the width of a loaded image tells
    // which file it came from.
    auto save = [&](const QString& path, int width) {
        QImage image(width, 2, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(root.filePath(path)));
    };
    save(QStringLiteral("QFNResources-iOS.bundle/ui-cursor.png"), 4);
    save(QStringLiteral("QFNResources-iOS.bundle/ui-cursor@2x.png"), 8);
    save(QStringLiteral("QFNResources-iOS.bundle/ui-cursor-mask@3x.png"), 12);
    save(QStringLiteral("BaseResources-iOS.bundle/loading-mask.png"), 6);
    foundation::Bundle::setMainBundlePath(dir.path());
    foundation::DeviceProfile profile = foundation::DeviceProfile::tablet();
    // Makes @2x the preferred variant, so the 8 pixel file is expected below and not the 4 pixel
    // one.
    profile.screenScale = 2.0;
    foundation::Device::overrideForTesting(profile);

    EXPECT_EQ(qfnResourceImageNamed(QStringLiteral("ui-cursor")).pixelWidth(), 8); // the screen's scale first
    EXPECT_EQ(qfnResourceImageNamed(QStringLiteral("ui-cursor")).scale(), 2.0);
    EXPECT_EQ(qfnResourceImageNamed(QStringLiteral("ui-cursor.png")).pixelWidth(), 8);
    EXPECT_EQ(qfnResourceImageNamed(QStringLiteral("ui-cursor-mask")).pixelWidth(), 12); // any other scale next
    EXPECT_EQ(quillonBaseResourceImageNamed(QStringLiteral("loading-mask")).pixelWidth(), 6);
    // Each name is looked up in its own bundle only; missing names give no picture.
    EXPECT_TRUE(quillonBaseResourceImageNamed(QStringLiteral("ui-cursor")).isNull());
    EXPECT_TRUE(qfnResourceImageNamed(QStringLiteral("missing")).isNull());
    // The path would lead to a file that exists in the neighbouring bundle, yet the name finds
    // nothing.
    EXPECT_TRUE(qfnResourceImageNamed(QStringLiteral("../BaseResources-iOS.bundle/loading-mask")).isNull());

    foundation::Bundle::setMainBundlePath(QString());
}

TEST(Collections, RandomObject) {
    foundation::useSeededRandom(7);
    // An empty list has nothing to choose from and gives an invalid variant.
    EXPECT_FALSE(qfnRandomObject({}).isValid());
    const QVariantList list{1, 2, 3};
    QSet<int> seen;
    // Evenly drawn, 200 picks from three values miss one of them with a chance of about 3 *
    // (2/3)^200, far below one in 10^30; the seed also makes the sequence repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(qfnRandomObject(list).toInt());
    EXPECT_EQ(seen, (QSet<int>{1, 2, 3}));
    // Takes the seeded source away, so later tests do not go on drawing from its sequence.
    foundation::setRandomSource(nullptr);
}
