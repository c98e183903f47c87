#include "archive_support.h"
#include "model_test_support.h"

#include <platform/foundation/userdefaults.h>
#include <library/model/QFNFileLinker.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>

#include <gtest/gtest.h>

#include <cmath>

using foundation::KeyedArchiver;
using modeltest::makeModel;

namespace {

// Returns the concrete type rather than a base pointer, so callers can go on to use subclass
// setters such as setAlpha.
template <class T> std::shared_ptr<T> makeNamed(const QString& name) {
    auto object = std::make_shared<T>();
    object->setName(name);
    return object;
}

// A group for lookups: its members are what it reports.
class TestGroup : public QFNAction {
public:
    // May hold the group itself: the lookup test does this on purpose. The references are shared
    // pointers, so such a cycle has to be undone by hand or the group is never freed.
    QList<QFNActionRef> members;
    QList<QFNActionRef> memberActions() const override { return members; }
};

// Notes the record it migrates through.
class RecordingAction : public QFNAction {
    Q_OBJECT
public:
    // Q_INVOKABLE exposes the constructor to QMetaObject::newInstance, so an instance can be made
    // from the meta-object alone. Q_OBJECT in a source file also needs the moc include at the end
    // of the file.
    Q_INVOKABLE RecordingAction() = default;
    // The list sits behind a shared pointer so that an action and its copies write to one place. A
    // test that holds only the original can then read what a copy recorded.
    std::shared_ptr<QStringList> seen = std::make_shared<QStringList>();
    void copyPropertiesIntoAction(QFNAction& a) const override {
        // qobject_cast gives null for any other action type, which is then left untouched. Sharing
        // the pointer, not the list's contents, is what links copy and original.
        if (auto* r = qobject_cast<RecordingAction*>(&a)) r->seen = seen;
    }
    // Replaces the list instead of appending, so it holds the keys of the latest migration only.
    void migrateReferencedIDs(const QFNDuplicationRecord& r) override { *seen = r.keys(); }
};

// One object takes both roles, so a single updateNodeProperties call can be seen to reach the
// plain node setters and the tracked name as well. Each setter just stores its argument for later
// comparison.
struct TestNode : QFNModelNode, QFNTracking {
    QString name, tracked, documentID;
    foundation::Transform3D transform;
    void setName(const QString& n) override { name = n; }
    void updateDocumentIdentifierFromModel(const QFNModel& m) override { documentID = m.documentID(); }
    void setTransform(const foundation::Transform3D& t) override { transform = t; }
    QString trackedName() const override { return tracked; }
    void setTrackedName(const QString& n) override { tracked = n; }
};

class ModelTest : public ::testing::Test {
protected:
    // Runs anew before each TEST_F, so a setting written by one test cannot reach the next.
    // Replacing the standard defaults is a process-wide change, not one limited to the fixture
    // object.
    void SetUp() override {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNRegisterModelClasses();
    }
};

} // namespace

TEST_F(ModelTest, NewModelDefaults) {
    QFNModel model;
    EXPECT_FALSE(model.documentID().isEmpty());
    // isNull is stricter than comparing with QString(), because Qt's == treats a null string and
    // an empty one as equal. A new model must have no name at all, not a blank one.
    EXPECT_TRUE(model.name().isNull());
    EXPECT_EQ(model.documentVersion(), 2.0001);
    EXPECT_EQ(model.linkedType(), 0u);
    // A model that stands alone, outside any tree, reports its own identifier as the absolute one.
    EXPECT_EQ(model.absoluteID(), model.documentID());
    EXPECT_EQ(model.nodeClass(), QStringLiteral("QFNNode"));
    // The parentheses around the braced list are required: the preprocessor splits macro arguments
    // at commas that only braces enclose.
    EXPECT_EQ(QFNModel::linkedKeys(), (QStringList{QStringLiteral("linkedUTI"), QStringLiteral("linkedName")}));
}

TEST_F(ModelTest, KeyValueWritesConvertStringsForBooleanAndUnsignedProperties) {
    QFNSceneLayerModel layer;
    layer.setValueForKey(QStringLiteral("YES"), QStringLiteral("interactable"));
    EXPECT_TRUE(layer.interactable());
    layer.setValueForKey(QStringLiteral("no"), QStringLiteral("interactable"));
    EXPECT_FALSE(layer.interactable());
    // Leading spaces, a plus sign and zeros do not decide the result. In "  +0012" the first
    // telling character is 1, so the flag becomes true.
    layer.setValueForKey(QStringLiteral("  +0012"), QStringLiteral("hiddenActive"));
    EXPECT_TRUE(layer.hiddenActive());

    layer.setValueForKey(QStringLiteral("12"), QStringLiteral("linkedType"));
    EXPECT_EQ(layer.linkedType(), 12u);
    // The text is converted to the property's own type: "7" arrives as unsigned 7 here, and "0.25"
    // as a floating-point value for alpha below.
    layer.setValueForKey(QStringLiteral("7"), QStringLiteral("tiles"));
    EXPECT_EQ(layer.tiles(), 7u);
    layer.setValueForKey(QStringLiteral("0.25"), QStringLiteral("alpha"));
    EXPECT_EQ(layer.alpha(), 0.25);
}

TEST_F(ModelTest, UndefinedKeysReadNothingAndWriteNothing) {
    QFNSceneLayerModel layer;
    EXPECT_FALSE(layer.valueForKey(QStringLiteral("noSuchKey")).isValid());
    layer.setValueForKey(5, QStringLiteral("noSuchKey")); // no error, no effect
    EXPECT_FALSE(layer.valueForKey(QStringLiteral("noSuchKey")).isValid());
    // Only declared properties are reachable, never other members.
    EXPECT_FALSE(layer.valueForKey(QStringLiteral("objectName")).isValid());
    EXPECT_FALSE(layer.valueForKey(QStringLiteral("deleteLater")).isValid());
}

TEST_F(ModelTest, RetiredKeysWriteTheirReplacements) {
    QFNSceneLayerModel layer;
    layer.setValueForKey(40.0, QStringLiteral("centerX"));
    // Each retired key changes one coordinate and keeps the other. Writing 40 to centerX and then
    // "-3" to centerY gives (40, -3), so the second write must not reset x. Text is accepted here
    // too.
    layer.setValueForKey(QStringLiteral("-3"), QStringLiteral("centerY"));
    EXPECT_EQ(layer.scaledLocation(), QPointF(40, -3));
    layer.setValueForKey(QPointF(1, 2), QStringLiteral("center"));
    EXPECT_EQ(layer.scaledLocation(), QPointF(1, 2));
    // Reading a retired key is not redirected.
    EXPECT_FALSE(layer.valueForKey(QStringLiteral("centerX")).isValid());
}

TEST_F(ModelTest, KeyedSubscriptPaths) {
    auto tree = makeNamed<QFNSceneLayerModel>(QStringLiteral("Tree"));
    tree->setAlpha(0.5);
    auto root = std::make_shared<QFNSceneLayerModel>();
    // The root's alpha differs from the child's so that a path which wrongly fell back to the root
    // would show up as 0.75.
    root->setAlpha(0.75);
    root->setSubmodels(QFNModelSet{tree});

    // The path reads as collection key, colon, member name, then '>' and the next key. Here
    // submodels is searched for the member named Tree, and alpha is read from it, giving 0.5.
    // Without the '>' part the result is the member itself, boxed in a variant.
    EXPECT_EQ(root->objectForKeyedSubscript(QStringLiteral("submodels:Tree>alpha")).toDouble(), 0.5);
    EXPECT_EQ(foundation::unboxObject(root->objectForKeyedSubscript(QStringLiteral("submodels:Tree"))), tree);
    EXPECT_EQ(root->objectForKeyedSubscript(QStringLiteral("alpha")).toDouble(), 0.75);
    // A missing member, an unknown collection and a null path all give an invalid variant, so
    // callers can tell "not found" from a real value such as 0.
    EXPECT_FALSE(root->objectForKeyedSubscript(QStringLiteral("submodels:Missing>alpha")).isValid());
    EXPECT_FALSE(root->objectForKeyedSubscript(QStringLiteral("nothing:Tree>alpha")).isValid());
    EXPECT_FALSE(root->objectForKeyedSubscript(QString()).isValid());

    root->setObjectForKeyedSubscript(0.1, QStringLiteral("submodels:Tree>alpha"));
    EXPECT_EQ(tree->alpha(), 0.1);
    // A write whose path breaks off midway is dropped. The next two checks show that it lands
    // neither on the sibling that does exist nor on the root.
    root->setObjectForKeyedSubscript(0.9, QStringLiteral("submodels:Missing>alpha"));
    EXPECT_EQ(tree->alpha(), 0.1);
    EXPECT_EQ(root->alpha(), 0.75);
    root->setObjectForKeyedSubscript(QStringLiteral("YES"), QStringLiteral("submodels:Tree>interactable"));
    EXPECT_TRUE(tree->interactable());
}

TEST_F(ModelTest, TreeLookups) {
    // A: B (D (G), E), C (F)
    auto g = makeModel(QStringLiteral("G"));
    auto d = makeModel(QStringLiteral("D"), {g});
    auto e = makeModel(QStringLiteral("E"));
    auto b = makeModel(QStringLiteral("B"), {d, e});
    auto f = makeModel(QStringLiteral("F"));
    auto c = makeModel(QStringLiteral("C"), {f});
    auto unnamed = makeModel(QString());
    auto a = makeModel(QStringLiteral("A"), {b, c, unnamed});

    QStringList order;
    // The unnamed model is shown as "-", since a null name would leave only an easily missed gap
    // between two commas.
    for (const auto& m : a->allSubmodels()) order.append(m->name().isNull() ? QStringLiteral("-") : m->name());
    // This is not strictly level by level. A lists its direct children B, C and "-" first, then
    // B's whole result D, E, G, then C's result F. A pure breadth-first walk would put F before G.
    // The starting model is not part of the list.
    EXPECT_EQ(order.join(u','), QStringLiteral("B,C,-,D,E,G,F"));

    EXPECT_EQ(a->modelNamed(QStringLiteral("G")), g);
    // Unlike allSubmodels, the search by name includes the model it starts from.
    EXPECT_EQ(a->modelNamed(QStringLiteral("A")), a);
    EXPECT_EQ(a->modelNamed(QStringLiteral("Z")), nullptr);
    EXPECT_EQ(a->modelNamed(QString()), nullptr); // an absent name never matches
    EXPECT_EQ(a->modelWithID(f->documentID()), f);
    EXPECT_EQ(a->modelWithID(QStringLiteral("nope")), nullptr);

    // A model that is found but has no name gives "Unnamed", while an unknown identifier gives a
    // null string, so the two cases stay distinct.
    EXPECT_EQ(a->displayNameForID(unnamed->documentID()), QStringLiteral("Unnamed"));
    EXPECT_EQ(a->displayNameForID(e->documentID()), QStringLiteral("E"));
    EXPECT_TRUE(a->displayNameForID(QStringLiteral("nope")).isNull());
}

TEST_F(ModelTest, ActionLookupsAreBreadthFirstOverOwnActions) {
    auto model = std::make_shared<QFNModel>();
    auto inner = std::make_shared<TestGroup>();
    auto deep = makeNamed<QFNAction>(QStringLiteral("deep"));
    inner->members = {deep};
    auto outer = std::make_shared<TestGroup>();
    auto sibling = makeNamed<QFNAction>(QStringLiteral("sibling"));
    outer->members = {inner, sibling};
    auto plain = std::make_shared<QFNAction>();
    // The deep action lies two groups down: outer holds inner, and inner holds deep. Finding it
    // takes more than one step into memberActions.
    model->setActions(QFNActionSet{outer, plain});

    EXPECT_EQ(model->actionWithID(deep->documentID()), deep);
    EXPECT_EQ(model->actionWithID(sibling->documentID()), sibling);
    EXPECT_EQ(model->actionWithID(QStringLiteral("nope")), nullptr);
    // A group that holds itself ends the search instead of looping.
    inner->members = {deep, inner};
    EXPECT_EQ(model->actionWithID(QStringLiteral("nope")), nullptr);
    inner->members = {deep}; // break the test's own cycle so the group is freed

    EXPECT_EQ(model->displayNameForID(sibling->documentID()), QString()); // top level only
    EXPECT_EQ(model->displayNameForID(plain->documentID()), QStringLiteral("Unnamed"));

    auto child = makeModel(QStringLiteral("child"));
    auto childAction = std::make_shared<QFNAction>();
    child->setActions(QFNActionSet{childAction});
    auto root = makeModel(QStringLiteral("root"), {child});
    root->setActions(QFNActionSet{plain});
    // The model's own actions come first, then those of its submodels. This walk does go down the
    // model tree, unlike actionWithID, which is checked on the next line.
    EXPECT_EQ(root->allActions(), (QList<QFNActionRef>{plain, childAction}));
    EXPECT_EQ(root->actionWithID(childAction->documentID()), nullptr); // own actions only
}

TEST_F(ModelTest, DuplicationGivesFreshIdentifiersAndFillsTheRecord) {
    auto first = makeModel(QStringLiteral("first"));
    auto second = makeModel(QStringLiteral("second"));
    auto root = makeModel(QStringLiteral("root"), {first, second});
    root->setLinkedType(1);
    root->setLinkedName(QStringLiteral("linked"));
    root->setHeritageID(QStringLiteral("99"));
    // The version is set to an old value so the check below proves that a copy gets the current
    // version instead of inheriting 1.0.
    root->setDocumentVersion(1.0);

    QFNDuplicationRecord record;
    auto copy = root->duplicateWithRecord(&record);
    ASSERT_TRUE(copy);
    // The record maps each original identifier to its copy. Three entries stand for the root and
    // its two submodels.
    EXPECT_EQ(record.size(), 3);
    EXPECT_EQ(record.value(root->documentID()), copy);
    // Must stop the test on failure, because the lines below index positions 0 and 1.
    ASSERT_EQ(copy->submodels().size(), 2);
    EXPECT_EQ(record.value(first->documentID()), copy->submodels()[0]);
    EXPECT_EQ(record.value(second->documentID()), copy->submodels()[1]);
    EXPECT_EQ(copy->submodels()[1]->name(), QStringLiteral("second"));
    QSet<QString> ids{root->documentID(),
                      first->documentID(),
                      second->documentID(),
                      copy->documentID(),
                      copy->submodels()[0]->documentID(),
                      copy->submodels()[1]->documentID()};
    // A set drops duplicates, so a size of 6 proves that all three originals and all three copies
    // have different identifiers.
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(copy->linkedType(), 1u);
    EXPECT_EQ(copy->linkedName(), QStringLiteral("linked"));
    // The link type and name are carried over to a copy, but the heritage identifier is not.
    EXPECT_TRUE(copy->heritageID().isNull());
    EXPECT_EQ(copy->documentVersion(), 2.0001);

    // Actions see the copies of the whole subtree in the record.
    auto recorder = std::make_shared<RecordingAction>();
    root->setActions(QFNActionSet{recorder});
    auto second_copy = root->copy(); // no record given: a fresh one is used
    // The count is read through the original action, which works because the list is shared with
    // the copy. Three keys, root, first and second, show that migration runs only after the whole
    // subtree is recorded. With migration during the walk, fewer keys could be seen.
    EXPECT_EQ(recorder->seen->size(), 3);
    EXPECT_EQ(second_copy->actions().size(), 1);
}

TEST_F(ModelTest, NodeHookFillsNameIdentifiersTransformAndTrackedName) {
    QFNModel model;
    model.setName(QStringLiteral("Moon"));
    TestNode node;
    // Moves the transform off identity first, so the identity check below passes only if the
    // update really writes it.
    node.transform.m[3] = 5;
    model.updateNodeProperties(&node, {});
    EXPECT_EQ(node.name, QStringLiteral("Moon"));
    EXPECT_EQ(node.tracked, QStringLiteral("Moon"));
    EXPECT_EQ(node.documentID, model.documentID());
    EXPECT_TRUE(node.transform.isIdentity());
    model.updateNodeProperties(nullptr, {}); // no node: nothing happens
}

TEST_F(ModelTest, ArchiveRoundTripReadsVersionThroughSinglePrecision) {
    auto child = makeNamed<QFNSceneLayerModel>(QStringLiteral("child"));
    auto root = makeModel(QStringLiteral("root"), {child});
    root->setLinkedType(4);
    root->setLinkedName(QStringLiteral("movie"));
    auto action = makeNamed<QFNAction>(QStringLiteral("act"));
    root->setActions(QFNActionSet{action});
    auto rule = makeNamed<QFNEventRule>(QStringLiteral("rule"));
    root->setEventRules(QFNEventRuleSet{rule});

    auto back = roundTrip(root);
    ASSERT_TRUE(back);
    // The version passes through a float: 2.0001 narrowed and widened again is 2.0000998973846436.
    // It is therefore slightly below the value a new model carries, and an exact comparison of a
    // reloaded version with 2.0001 would fail.
    EXPECT_EQ(back->documentVersion(), 2.0000998973846436);
    EXPECT_EQ(back->documentVersion(), double(float(2.0001)));
    EXPECT_EQ(back->name(), QStringLiteral("root"));
    EXPECT_EQ(back->documentID(), root->documentID());
    EXPECT_EQ(back->linkedType(), 4u);
    EXPECT_EQ(back->linkedName(), QStringLiteral("movie"));
    ASSERT_EQ(back->submodels().size(), 1);
    // The cast tests that the stored class survives: a child read back as a plain model would give
    // null here.
    auto backChild = std::dynamic_pointer_cast<QFNSceneLayerModel>(back->submodels()[0]);
    ASSERT_TRUE(backChild);
    EXPECT_EQ(backChild->documentID(), child->documentID());
    ASSERT_EQ(back->actions().size(), 1);
    EXPECT_EQ(back->actions()[0]->documentID(), action->documentID());
    EXPECT_EQ(back->actions()[0]->name(), QStringLiteral("act"));
    ASSERT_EQ(back->eventRules().size(), 1);
}

TEST_F(ModelTest, ArchiveWithoutVersionReadsAsOneAndTakesItsLinkFromTheOldKeys) {
    // Each case writes only the keys that matter to it. The loop below adds the common ones, and
    // the what text names the failing case, since all cases share the same assertions.
    struct Case {
        const char* what;
        std::function<void(KeyedArchiver&)> write;
        QString expectedName;
    };
    const std::vector<Case> cases{
        {"asset file name without an asset bookmark is not the one read",
         [](KeyedArchiver& a) { a.encodeObject(QStringLiteral("forest.png"), QStringLiteral("lastKnownFilename")); },
         QString()},
        {"document file name",
         [](KeyedArchiver& a) {
             a.encodeObject(QStringLiteral("Castle.vbd"), QStringLiteral("lastKnownDocumentFilename"));
         },
         QStringLiteral("Castle")},
        {"assetName wins",
         [](KeyedArchiver& a) {
             a.encodeObject(QStringLiteral("forest.png"), QStringLiteral("lastKnownFilename"));
             // The order of preference is assetName before documentName, and documentName before
             // the document's file name, as the next case shows.
             a.encodeObject(QStringLiteral("named"), QStringLiteral("assetName"));
             a.encodeObject(QStringLiteral("doc"), QStringLiteral("documentName"));
         },
         QStringLiteral("named")},
        {"documentName over the file name",
         [](KeyedArchiver& a) {
             a.encodeObject(QStringLiteral("Castle.vbd"), QStringLiteral("lastKnownDocumentFilename"));
             a.encodeObject(QStringLiteral("doc"), QStringLiteral("documentName"));
         },
         QStringLiteral("doc")},
        {"asset bookmark picks the asset file name",
         [](KeyedArchiver& a) {
             // These bytes yield no path, so the recorded file name is used. The presence of the
             // bookmark still matters: it selects lastKnownFilename over
             // lastKnownDocumentFilename, and dropping the extension turns "tree.jpg" into "tree".
             a.encodeObject(QByteArray("opaque"), QStringLiteral("assetBookmark"));
             a.encodeObject(QStringLiteral("tree.jpg"), QStringLiteral("lastKnownFilename"));
             a.encodeObject(QStringLiteral("other.vbd"), QStringLiteral("lastKnownDocumentFilename"));
         },
         QStringLiteral("tree")},
        {"path recorded in the bookmark",
         [](KeyedArchiver& a) {
             // Here the bookmark bytes do yield a path, and it beats the recorded file name: the
             // last component "river.png" gives "river", not "old".
             a.encodeObject(QByteArray("/Users/someone/Art/river.png"), QStringLiteral("assetBookmark"));
             a.encodeObject(QStringLiteral("old.png"), QStringLiteral("lastKnownFilename"));
         },
         QStringLiteral("river")},
        {"nothing", [](KeyedArchiver&) {}, QString()},
    };
    for (const Case& c : cases) {
        // Leaves out documentVersion on purpose. Its absence makes the model read as 1.0, which in
        // turn sends link reading to the older keys.
        auto model = readArchive<QFNModel>(archiveAs(QStringLiteral("QFNModel"), [&](KeyedArchiver& a) {
            a.encodeObject(QStringLiteral("legacy"), QStringLiteral("name"));
            a.encodeObject(QStringLiteral("123"), QStringLiteral("documentID"));
            a.encodeObject(QStringLiteral("image"), QStringLiteral("linkedName")); // ignored below 2.0
            c.write(a);
        }));
        ASSERT_TRUE(model) << c.what;
        EXPECT_EQ(model->documentVersion(), 1.0) << c.what;
        EXPECT_EQ(model->documentID(), QStringLiteral("123")) << c.what;
        EXPECT_EQ(model->linkedName(), c.expectedName) << c.what;
        EXPECT_EQ(model->linkedType(), 0u) << c.what;
    }
}

TEST_F(ModelTest, VersionThatIsNotANumberStaysCurrentAndAbsentIdentifierStaysDrawn) {
    auto model = readArchive<QFNModel>(archiveAs(QStringLiteral("QFNModel"), [](KeyedArchiver& a) {
        // The value is text, not a number, so it is ignored even though "2.0" could be parsed. The
        // model then keeps the 2.0001 set at construction. This differs from a missing key, which
        // reads as 1.0.
        a.encodeObject(QStringLiteral("2.0"), QStringLiteral("documentVersion"));
        a.encodeObject(QStringLiteral("x"), QStringLiteral("submodels")); // wrong kind: no submodels
    }));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->documentVersion(), 2.0001);
    // No documentID was written, so the identifier made at construction must survive decoding and
    // not be overwritten with an empty one.
    EXPECT_FALSE(model->documentID().isEmpty());
    EXPECT_TRUE(model->submodels().isEmpty());
}

TEST_F(ModelTest, LinkReading) {
    struct Case {
        const char* what;
        std::function<void(KeyedArchiver&)> write;
        uint64_t expectedType;
        QString expectedName;
    };
    const std::vector<Case> cases{
        {"image UTI alone",
         [](KeyedArchiver& a) { a.encodeObject(QStringLiteral("public.png"), QStringLiteral("linkedUTI")); }, 2,
         QString()},
        {"image UTI and linkedType 1",
         [](KeyedArchiver& a) {
             a.encodeObject(QStringLiteral("public.png"), QStringLiteral("linkedUTI"));
             // A stored linkedType takes precedence over the type derived from the UTI: the same
             // "public.png" gives 2 alone, but 1 here.
             a.encodeInteger(1, QStringLiteral("linkedType"));
         },
         1, QString()},
        {"audio UTI",
         [](KeyedArchiver& a) { a.encodeObject(QStringLiteral("public.mp3"), QStringLiteral("linkedUTI")); }, 3,
         QString()},
        {"other UTI",
         [](KeyedArchiver& a) { a.encodeObject(QStringLiteral("public.movie"), QStringLiteral("linkedUTI")); }, 0,
         QString()},
        {"last known file name only",
         [](KeyedArchiver& a) {
             // From version 2.0 on the file name is kept whole, so "forest.png" stays as it is.
             // The older keys tested above lose their extension.
             a.encodeObject(QStringLiteral("forest.png"), QStringLiteral("lastKnownLinkedFilename"));
         },
         0, QStringLiteral("forest.png")},
        {"linkedName wins",
         [](KeyedArchiver& a) {
             a.encodeObject(QStringLiteral("forest.png"), QStringLiteral("lastKnownLinkedFilename"));
             a.encodeObject(QStringLiteral("1234"), QStringLiteral("linkedName"));
         },
         0, QStringLiteral("1234")},
        {"unreadable bookmark keeps the file name",
         [](KeyedArchiver& a) {
             a.encodeObject(QByteArray("book\x01\x02", 6), QStringLiteral("linkedBookmark"));
             a.encodeObject(QStringLiteral("forest.png"), QStringLiteral("lastKnownLinkedFilename"));
         },
         0, QStringLiteral("forest.png")},
    };
    for (const Case& c : cases) {
        auto model = readArchive<QFNModel>(archiveAs(QStringLiteral("QFNModel"), [&](KeyedArchiver& a) {
            // Version 2.0 is the lowest at which the linked keys are honoured, so every case here
            // takes the newer reading route.
            a.encodeObject(QVariant(2.0), QStringLiteral("documentVersion"));
            c.write(a);
        }));
        ASSERT_TRUE(model) << c.what;
        EXPECT_EQ(model->linkedType(), c.expectedType) << c.what;
        EXPECT_EQ(model->linkedName(), c.expectedName) << c.what;
    }
}

namespace {
// A "book" bookmark holding only the path components of /Users/me/forest.png.
QByteArray bookmarkWithPath(const QStringList& components) {
    QByteArray data;
    auto u32 = [](QByteArray& b, quint32 v) {
        // Writes the low byte first whatever the host's byte order, so 0x1004 becomes 04 10 00 00.
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    QByteArray body; // offsets are relative to the body's start
    u32(body, 0);    // offset of the first table, patched below
    QList<quint32> offsets;
    for (const QString& c : components) {
        // Must be taken before the item is written, since the array further down refers to the
        // start of each string's length field.
        offsets.append(quint32(body.size()));
        const QByteArray utf8 = c.toUtf8();
        u32(body, quint32(utf8.size()));
        u32(body, 0x0101);
        // The length written above counts the text only. Zero bytes then fill up to a multiple of
        // four: "Users" takes 4 to 17 and is padded to 20, where the next item starts.
        body.append(utf8);
        while (body.size() % 4) body.append('\0');
    }
    const quint32 arrayOffset = quint32(body.size());
    // The length is in bytes, not items: three offsets of four bytes give 12.
    u32(body, quint32(offsets.size() * 4));
    u32(body, 0x0601);
    for (quint32 o : offsets) u32(body, o);
    const quint32 tocOffset = quint32(body.size());
    // The table takes five 32-bit header fields, 20 bytes, plus one entry of three fields, 12
    // bytes.
    u32(body, 20 + 12);
    u32(body, 0xfffffffe);
    u32(body, 1);
    u32(body, 0); // no next table
    u32(body, 1); // one entry
    u32(body, 0x1004);
    // The single entry leads to the path: it points at the array, whose offsets in turn point at
    // the component strings.
    u32(body, arrayOffset);
    u32(body, 0);
    // Fills in the placeholder at the start, possible only now that the table's position is known.
    // It overwrites four bytes in place, so no offset already recorded shifts.
    for (int i = 0; i < 4; ++i) body[i] = char((tocOffset >> (8 * i)) & 0xff);

    data.append("book");
    // Total length including the header: 4 bytes of tag, three 32-bit fields and 32 zero bytes
    // make 48. The field two lines below gives that same 48 as the place where the body starts.
    u32(data, quint32(48 + body.size()));
    u32(data, 0x10040000);
    u32(data, 48);
    data.append(QByteArray(32, '\0'));
    data.append(body);
    return data;
}
} // namespace

// The components are joined with slashes and a leading one is added. The cuts at 5 and 20 fall
// inside the 48-byte header, 60 leaves 12 bytes of body, and size minus 9 leaves only 3 bytes of
// the table's last 12-byte entry. Each must give a null path, not a partial one.
TEST_F(ModelTest, BookmarkPathIsReadWithoutResolving) {
    const QByteArray bookmark =
        bookmarkWithPath({QStringLiteral("Users"), QStringLiteral("me"), QStringLiteral("forest.png")});
    EXPECT_EQ(qfnPathRecordedInBookmark(bookmark), QStringLiteral("/Users/me/forest.png"));
    // Damaged or cut-off data gives no path and no crash.
    for (int cut : {5, 20, 60, int(bookmark.size()) - 9})
        EXPECT_TRUE(qfnPathRecordedInBookmark(bookmark.left(cut)).isNull()) << cut;
    QByteArray loop = bookmark;
    loop[48 + 12 + 0] = loop[48]; // a table whose next-table link points at itself is not followed forever
    qfnPathRecordedInBookmark(loop);
    // The explicit length is needed: the first byte is zero, so without it the array would be
    // empty and the test would cover a different input.
    EXPECT_TRUE(qfnPathRecordedInBookmark(QByteArray("\x00\x01", 2)).isNull());

    auto model = readArchive<QFNModel>(archiveAs(QStringLiteral("QFNModel"), [&](KeyedArchiver& a) {
        a.encodeObject(QVariant(2.0), QStringLiteral("documentVersion"));
        a.encodeObject(bookmark, QStringLiteral("linkedBookmark"));
        a.encodeObject(QStringLiteral("stale.png"), QStringLiteral("lastKnownLinkedFilename"));
    }));
    ASSERT_TRUE(model);
    // The path inside the bookmark wins over the recorded file name, and its last component keeps
    // the extension.
    EXPECT_EQ(model->linkedName(), QStringLiteral("forest.png"));
}

TEST_F(ModelTest, PathHelpers) {
    EXPECT_EQ(qfnLastPathComponent(QStringLiteral("/a/b/c.png")), QStringLiteral("c.png"));
    // A trailing slash is skipped, so the result is the last real component and not an empty
    // string.
    EXPECT_EQ(qfnLastPathComponent(QStringLiteral("/a/b/")), QStringLiteral("b"));
    EXPECT_EQ(qfnLastPathComponent(QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_EQ(qfnDeletingPathExtension(QStringLiteral("forest.png")), QStringLiteral("forest"));
    // Only the last extension goes, and a leading dot, as in ".hidden" below, does not start one.
    EXPECT_EQ(qfnDeletingPathExtension(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
    EXPECT_EQ(qfnDeletingPathExtension(QStringLiteral(".hidden")), QStringLiteral(".hidden"));
    EXPECT_EQ(qfnDeletingPathExtension(QStringLiteral("plain")), QStringLiteral("plain"));
}

// Each flag alone, so a flag copied from its neighbour's field shows.
TEST(SceneDuplicate, ACopyKeepsEveryFieldOfTheScene) {
    using Setter = void (QFNSceneModel::*)(bool);
    using Getter = bool (QFNSceneModel::*)() const;
    // Pairs each setter with its getter, so one loop can set a flag by index and read all of them
    // back. A new flag on the scene needs a row here to be covered.
    const std::pair<Setter, Getter> flags[] = {
        {&QFNSceneModel::setCustomOffsetPhoneXActive, &QFNSceneModel::customOffsetPhoneXActive},
        {&QFNSceneModel::setCustomOffsetPhoneYActive, &QFNSceneModel::customOffsetPhoneYActive},
        {&QFNSceneModel::setCustomOffsetTVXActive, &QFNSceneModel::customOffsetTVXActive},
        {&QFNSceneModel::setCustomOffsetTVYActive, &QFNSceneModel::customOffsetTVYActive},
    };
    for (size_t on = 0; on < std::size(flags); ++on) {
        // Adds the index of the flag being set to failure messages, which would otherwise look
        // alike in all four rounds.
        SCOPED_TRACE(on);
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setHorizontalAlignmentName("right");
        scene->setVerticalAlignmentName("bottom");
        // All six coordinates differ, so a copy that mixes up two offsets, or x and y, cannot pass
        // by chance.
        scene->setCustomOffset(QPointF(1, 2));
        scene->setCustomOffsetPhone(QPointF(3, 4));
        scene->setCustomOffsetTV(QPointF(5, 6));
        ((*scene).*flags[on].first)(true);
        // The record is optional: null is accepted. The result comes back as a base type, so the
        // cast also checks that the copy is still a scene.
        const auto copy = std::dynamic_pointer_cast<QFNSceneModel>(scene->duplicateWithRecord(nullptr));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->horizontalAlignmentName(), "right");
        EXPECT_EQ(copy->verticalAlignmentName(), "bottom");
        EXPECT_EQ(copy->customOffset(), QPointF(1, 2));
        EXPECT_EQ(copy->customOffsetPhone(), QPointF(3, 4));
        EXPECT_EQ(copy->customOffsetTV(), QPointF(5, 6));
        // Checks the flags that must stay off as well as the one set. If the copy took phone Y
        // from phone X, the round with on = 0 would find flag 1 true and fail, whereas setting all
        // flags at once would hide it.
        for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(((*copy).*flags[i].second)(), i == on) << i;
    }
}

#include "model_test.moc"
