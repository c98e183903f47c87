/*
 * Checks the scene layer model and its expression descriptors: what setters clamp or clear, how
 * names are linked to layers, and how archives are written, migrated, repaired and duplicated.
 * Archive tests either write single entries through readLayer or send a whole layer through
 * roundTrip, then compare the layer that comes back. The fixture replaces the standard user
 * defaults and registers the model classes before each test, which reading by class name depends
 * on. Larger tests run over tables whose rows carry an input, the expected result and often a
 * label for the failure message.
 */
#include "archive_support.h"
#include "model_test_support.h"

#include <platform/foundation/problems.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/typecodes.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNSceneLayerModel.h>

#include <gtest/gtest.h>

#include <tests/support/problemcapture.h>

#include <cmath>
#include <limits>
#include <numbers>

using foundation::KeyedArchiver;
using foundation::Vector3;

namespace {

// Serves two purposes below: as a damaged value, and as part of the mark of an inactive depth,
// whose magnitude is minus infinity.
const double kInf = std::numeric_limits<double>::infinity();

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Defaults held in memory keep the tests from reading or changing the settings of the user
        // who runs them, and give each test an empty start.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNRegisterModelClasses();
    }
};

QFNSceneLayerModelRef namedLayer(const QString& name, const QList<QFNModelRef>& children = {}) {
    return modeltest::makeModel<QFNSceneLayerModel>(name, children);
}

// A layer archive of the given version holding the extra entries.
QFNSceneLayerModelRef readLayer(std::optional<double> version, std::function<void(KeyedArchiver&)> write) {
    // The entries pass through a real archive, so that the layer is built by its ordinary
    // decoding.
    return readArchive<QFNSceneLayerModel>(archiveAs(QStringLiteral("QFNSceneLayerModel"), [&](KeyedArchiver& a) {
        // Without a version no entry is written at all, which the reader takes as the 1.0 layout.
        if (version) a.encodeObject(QVariant(*version), QStringLiteral("documentVersion"));
        write(a);
    }));
}

// Keeps the order of the list, so comparing names also checks the order of the models.
QStringList namesOf(const QList<QFNModelRef>& models) {
    QStringList names;
    for (const auto& m : models) names.append(m->name());
    return names;
}

} // namespace

TEST_F(LayerTest, ComponentSetters) {
    QFNSceneLayerModel layer;
    // A layer has at least one tile, row and column: each zero is raised to 1, which makes the sum
    // 3.
    layer.setTiles(0);
    layer.setRows(0);
    layer.setColumns(0);
    EXPECT_EQ(layer.tiles() + layer.rows() + layer.columns(), 3u);

    layer.setAmplitude(Vector3{0, 3, 5});
    // Setting x keeps y but clears z: (0, 3, 5) becomes (2, 3, 0).
    layer.setAmplitudeX(2);
    EXPECT_EQ(layer.amplitude(), (Vector3{2, 3, 0}));
    layer.setRotationForceOverride(Vector3{1, 2, 3});
    // The angle is the y component of the force, and z is cleared here as well. The component is a
    // float, so 0.1 reads back as the double nearest to 0.1f, not as 0.1.
    layer.setRotationForceOverrideAngle(0.1);
    EXPECT_EQ(layer.rotationForceOverride(), (Vector3{1, 0.1f, 0}));
    EXPECT_EQ(layer.rotationForceOverrideAngle(), double(0.1f));

    layer.setScaledLocation(QPointF(3, 4));
    layer.setScaledLocationY(-7);
    EXPECT_EQ(layer.scaledLocation(), QPointF(3, -7));
    layer.setAnchorPointX(0.5);
    EXPECT_EQ(layer.anchorPoint(), QPointF(0.5, 0));

    layer.setPointDepth(QFNParallaxDepthMake(0.1, 0.2, 3));
    layer.setPointDepthMagnitude(9);
    // Anchor and magnitude are changed one at a time, and the anchor's x of 0.1 survives both
    // changes.
    layer.setPointDepthAnchorY(-0.5);
    EXPECT_EQ(layer.pointDepth(), QFNParallaxDepthMake(0.1, -0.5, 9));
    // Placing the anchor of an inactive depth leaves its magnitude at minus infinity.
    layer.setLineDepthAnchor(QPointF(1, 2));
    EXPECT_EQ(layer.lineDepth().anchor, QPointF(1, 2));
    EXPECT_EQ(layer.lineDepthMagnitude(), -kInf);

    // Kept to compare the pointers: a change of one control value puts a new curve in place and
    // does not alter the old one. Duplicated layers share a curve object, so altering it would
    // change them all.
    auto before = layer.timingFunction();
    layer.setTimingFunctionEndControlPointY(0.7);
    EXPECT_NE(layer.timingFunction(), before);
    EXPECT_EQ(layer.timingFunctionEndControlPointY(), double(0.7f));
    EXPECT_EQ(layer.timingFunctionStartControlPointX(), double(0.42f));
}

TEST_F(LayerTest, DepthActivationStartingValues) {
    struct Case {
        const char* what;
        std::optional<QFNParallaxDepth> point, line; // none: inactive
        const char* activate;                        // "point", "line", "plane"
        // In the line rows with an active point, an x on the left or right edge goes to the
        // opposite edge and any other x is kept. The y is -0.5, unless the point is there already,
        // in which case it is 0.5. So (0.5, 0.2) gives (-0.5, -0.5), and (0.1, -0.5) gives (0.1,
        // 0.5).
        QPointF expectedAnchor;
    };
    // The magnitude of 4 differs from the expected 0, so a depth copied from its neighbour would
    // be noticed.
    auto d = [](double x, double y) { return QFNParallaxDepthMake(x, y, 4); };
    // In the plane rows with both other depths active, the new anchor lies off the line through
    // their two anchors. With equal y of 0.3 it keeps the point's x and moves to y 0; with
    // different y it keeps the point's y and moves x, as from (0.2, 0.1) to (0.5, 0.1). If either
    // depth is inactive, the result is (0.5, 0).
    const std::vector<Case> cases{
        {"point on a new layer", {}, {}, "point", {0, 0}},
        {"line, point inactive", {}, {}, "line", {0, -0.5}},
        {"line, point on the right edge", d(0.5, 0.2), {}, "line", {-0.5, -0.5}},
        {"line, point on the bottom edge", d(0.1, -0.5), {}, "line", {0.1, 0.5}},
        {"line, point at the top", d(-0.5, 0.5), {}, "line", {0.5, -0.5}},
        {"plane, same y", d(0.2, 0.5), d(0.3, 0.5), "plane", {0.2, -0.5}},
        {"plane, same y at the centre line", d(0.2, 0.0), d(0.3, 0.0), "plane", {0.2, -0.5}},
        {"plane, same y elsewhere", d(0.2, 0.3), d(0.1, 0.3), "plane", {0.2, 0.0}},
        {"plane, different y", d(0.5, 0.1), d(0.5, 0.3), "plane", {-0.5, 0.1}},
        {"plane, different y, middle x", d(0.2, 0.1), d(0.5, 0.3), "plane", {0.5, 0.1}},
        {"plane, line inactive", d(0.2, 0.1), {}, "plane", {0.5, 0}},
        {"plane, point inactive", {}, d(0.2, 0.1), "plane", {0.5, 0}},
    };
    for (const Case& c : cases) {
        QFNSceneLayerModel layer;
        // Only the depth is set, not its flag: the starting values go by whether the other depths
        // hold a position.
        if (c.point) layer.setPointDepth(*c.point);
        if (c.line) layer.setLineDepth(*c.line);
        // A std::string makes the comparisons below compare text; two char pointers would be
        // compared by address.
        const std::string which = c.activate;
        QFNParallaxDepth result;
        if (which == "point") {
            layer.setPointDepthActive(true);
            result = layer.pointDepth();
        } else if (which == "line") {
            layer.setLineDepthActive(true);
            result = layer.lineDepth();
        } else {
            layer.setPlaneDepthActive(true);
            result = layer.planeDepth();
        }
        EXPECT_EQ(result.anchor, c.expectedAnchor) << c.what;
        EXPECT_EQ(result.magnitude, 0.0) << c.what;
    }

    // Activating a depth the author already placed, or switching it off, keeps it.
    QFNSceneLayerModel layer;
    layer.setPointDepthActive(true);
    layer.setPointDepth(QFNParallaxDepthMake(0.3, 0.3, 2));
    // The flag and the depth are separate. Switching off leaves (0.3, 0.3, 2) in place, so
    // switching on again finds a depth that has a position and applies no starting value.
    layer.setPointDepthActive(false);
    layer.setPointDepthActive(true);
    EXPECT_EQ(layer.pointDepth(), QFNParallaxDepthMake(0.3, 0.3, 2));
    EXPECT_TRUE(layer.pointDepthActive());
}

TEST_F(LayerTest, BehaviourTables) {
    EXPECT_EQ(QFNSceneLayerModel::motionPaneBoundingRectExitingBehaviorNames(),
              (QStringList{"CAP", "CAP WITH MASS CENTER INSIDE", "REFLECT", "REFLECT WITH MASS CENTER INSIDE"}));
    EXPECT_EQ(QFNSceneLayerModel::motionPaneAngleLimitExceedingBehaviorNames(), (QStringList{"CAP", "REFLECT"}));
    QFNSceneLayerModel layer;
    EXPECT_EQ(layer.motionPaneAngleLimitExceedingBehaviorForName(QStringLiteral("REFLECT")), 2u);
    // The lookup is case-sensitive, and a name not in the table gives 0, as does a null string.
    EXPECT_EQ(layer.motionPaneAngleLimitExceedingBehaviorForName(QStringLiteral("reflect")), 0u);
    EXPECT_EQ(layer.motionPaneAngleLimitExceedingBehaviorForName(QString()), 0u);
    EXPECT_EQ(layer.motionPaneBoundingRectExitingBehaviorForName(QStringLiteral("CAP WITH MASS CENTER INSIDE")), 1u);
    // The values are not positions in the list: REFLECT is third here but stands for 4, and the
    // same name stands for 2 in the angle table. A name must therefore be looked up in the table
    // it belongs to.
    EXPECT_EQ(layer.motionPaneBoundingRectExitingBehaviorForName(QStringLiteral("REFLECT")), 4u);
}

TEST_F(LayerTest, RelinkingFindsEveryListedLayerChildrenFirst) {
    // Shares its name with a layer one level higher, so the search has to go on after its first
    // match and look at every level.
    auto deepEye = namedLayer(QStringLiteral("Eye"));
    auto mouth = namedLayer(QStringLiteral("Mouth"));
    auto head = namedLayer(QStringLiteral("Head"), {deepEye, mouth});
    auto eye = namedLayer(QStringLiteral("Eye"));
    auto character = namedLayer(QStringLiteral("Face"), {head, eye});

    QFNExpressionDescriptor descriptor;
    // Face is the root of the search itself, which has to be matched as well as the layers below
    // it.
    descriptor.setEyeNames({QStringLiteral("Eye"), QStringLiteral("Face")});
    descriptor.setMouthNames({QStringLiteral("Mouth"), QStringLiteral("Face")});
    descriptor.relinkWithModel(character);
    // Children come before their parent and siblings keep their order: the Eye inside Head, then
    // the Eye beside Head, and Face last.
    EXPECT_EQ(descriptor.eyeModels(), (QList<QFNModelRef>{deepEye, eye, character}));
    EXPECT_EQ(descriptor.mouthModels(), (QList<QFNModelRef>{mouth, character}));
}

// A tree that reaches back to itself, or shares layers at every level, is walked a
// model once, and a model met again is not listed again.
TEST_F(LayerTest, RelinkingVisitsEachLayerOnceInAnyTree) {
    auto character = namedLayer(QStringLiteral("Face"));
    auto eye = namedLayer(QStringLiteral("Eye"), {character});
    // Closes the loop: Face holds Eye, and Eye holds Face.
    character->setSubmodels(QFNModelSet{eye});
    QFNExpressionDescriptor looped;
    looped.setEyeNames({QStringLiteral("Eye"), QStringLiteral("Face")});
    looped.relinkWithModel(character);
    // Eye is listed before Face although each is below the other, because the walk starts at Face
    // and does not enter it a second time.
    EXPECT_EQ(looped.eyeModels(), (QList<QFNModelRef>{eye, character}));
    // The two layers own each other through shared pointers; the loop has to be opened by hand or
    // neither would be freed.
    eye->setSubmodels({});

    // Two layers a level, each holding both of the level below: 2^64 paths to the bottom.
    auto bottom = namedLayer(QStringLiteral("Eye"));
    QFNModelSet level{bottom};
    for (int i = 0; i < 64; ++i)
        level = QFNModelSet{namedLayer(QStringLiteral("a"), level.toList()),
                            namedLayer(QStringLiteral("b"), level.toList())};
    // Only the bottom layer is called Eye, so a correct walk lists one model however many paths
    // lead to it.
    QFNExpressionDescriptor shared;
    shared.setEyeNames({QStringLiteral("Eye")});
    const auto face = namedLayer(QStringLiteral("Face"), level.toList());
    // A walk that kept no record of the layers it had met would not finish here in any useful
    // time.
    shared.relinkWithModel(face);
    EXPECT_EQ(shared.eyeModels(), (QList<QFNModelRef>{bottom}));
    // A descriptor that two layers of an archive share is relinked by each: once listed.
    shared.relinkWithModel(face);
    EXPECT_EQ(shared.eyeModels(), (QList<QFNModelRef>{bottom}));
}

// Only a damaged archive gives one descriptor to two layers; each reads with its own,
// listing its own layers, and the tree is freed once let go.
TEST_F(LayerTest, ADescriptorTwoLayersShareReadsAsOneEach) {
    auto eye = namedLayer(QStringLiteral("Eye"));
    auto mask = namedLayer(QStringLiteral("Mask"), {eye});
    auto face = namedLayer(QStringLiteral("Face"), {mask});
    auto descriptor = std::make_shared<QFNExpressionDescriptor>();
    descriptor->setName(QStringLiteral("Wink"));
    descriptor->setEyeModels({eye});
    // Both layers are given the same descriptor object, which the archive then stores as one
    // object with two references.
    mask->setCharacterExpressions(QFNExpressionDescriptorSet{descriptor});
    face->setCharacterExpressions(QFNExpressionDescriptorSet{descriptor});

    // Declared outside the block, so it can be asked after everything read from the archive has
    // gone out of scope.
    std::weak_ptr<QFNModel> watch;
    {
        auto back = roundTrip(face);
        ASSERT_TRUE(back);
        auto maskBack = std::dynamic_pointer_cast<QFNSceneLayerModel>(back->submodels().first());
        ASSERT_TRUE(maskBack);
        ASSERT_EQ(back->characterExpressions().size(), 1);
        ASSERT_EQ(maskBack->characterExpressions().size(), 1);
        const auto outer = back->characterExpressions().first(), inner = maskBack->characterExpressions().first();
        // Compares pointers: the shared descriptor has become two objects.
        EXPECT_NE(outer, inner);
        EXPECT_EQ(outer->name(), QStringLiteral("Wink"));
        const QList<QFNModelRef> eyes{maskBack->submodels().first()};
        // Eye lies below Mask and so also below Face, which is why both descriptors list it. Both
        // must point at the layer that was read, not at the one built above.
        EXPECT_EQ(inner->eyeModels(), eyes);
        EXPECT_EQ(outer->eyeModels(), eyes);
        watch = maskBack;
    }
    // All strong references taken by the test ended with the block. A Mask still alive here would
    // be held by a loop of ownership in the tree itself.
    EXPECT_TRUE(watch.expired());
}

// A layer tree as the platform's archiver stores it: each ordered set of submodels
// holds its members under "NS.object.0", "NS.object.1", ...
TEST_F(LayerTest, NestedChildrenReadFromThePlatformsForm) {
    // References in this format are indexes into the "$objects" list below, so its order must not
    // be changed without changing the numbers.
    const auto ref = [](quint64 v) { return QVariant::fromValue(foundation::PlistUid{v}); };
    const QVariant version(QFNModelCurrentDocumentVersion);
    // Entry 0 stands for null. Entry 1 is Face, whose submodels are entry 3 with Head (5) and Eye
    // (6); Head's submodels are entry 7 with Mouth (8) and Brow (9). Entries 2 and 4 describe the
    // layer class and the ordered set class, and each is used by several objects.
    const QVariantList objects{
        "$null",
        QVariantMap{{"$class", ref(2)}, {"name", "Face"}, {"documentVersion", version}, {"submodels", ref(3)}},
        QVariantMap{{"$classname", "QFNSceneLayerModel"},
                    {"$classes", QStringList{"QFNSceneLayerModel", "QFNModel", "NSObject"}}},
        QVariantMap{{"$class", ref(4)}, {"NS.object.1", ref(6)}, {"NS.object.0", ref(5)}},
        QVariantMap{{"$classname", "NSMutableOrderedSet"},
                    {"$classes", QStringList{"NSMutableOrderedSet", "NSOrderedSet", "NSObject"}}},
        QVariantMap{{"$class", ref(2)}, {"name", "Head"}, {"documentVersion", version}, {"submodels", ref(7)}},
        QVariantMap{{"$class", ref(2)}, {"name", "Eye"}, {"documentVersion", version}},
        QVariantMap{{"$class", ref(4)}, {"NS.object.0", ref(8)}, {"NS.object.1", ref(9)}},
        QVariantMap{{"$class", ref(2)}, {"name", "Mouth"}, {"documentVersion", version}},
        QVariantMap{{"$class", ref(2)}, {"name", "Brow"}, {"documentVersion", version}},
    };
    // The "root" entry points at index 1, so reading starts at Face.
    const QByteArray data = foundation::PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                                                        {"$version", 100000},
                                                                        {"$top", QVariantMap{{"root", ref(1)}}},
                                                                        {"$objects", objects}});
    foundation::Error error;
    auto face = readArchive<QFNSceneLayerModel>(data, &error);
    ASSERT_TRUE(face) << error.toString().toStdString();
    // The order follows the numbers in the keys: "NS.object.0" refers to Head, "NS.object.1" to
    // Eye.
    EXPECT_EQ(namesOf(face->submodels().toList()), (QStringList{"Head", "Eye"}));
    ASSERT_EQ(face->submodels().size(), 2);
    EXPECT_EQ(namesOf(face->submodels()[0]->submodels().toList()), (QStringList{"Mouth", "Brow"}));

    // Written back in the same form, and read again.
    const QVariantMap written = foundation::PropertyList::read(
                                    foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(face)))
                                    .toMap();
    const QVariantList out = written.value("$objects").toList();
    // Expects the root object at index 1, directly after the null entry, and follows its reference
    // to the set of submodels.
    const QVariantMap root = out.value(1).toMap();
    const QVariantMap children =
        out.value(qsizetype(root.value("submodels").value<foundation::PlistUid>().value)).toMap();
    // The set must use one numbered key for each member and must not contain the single
    // "NS.objects" list.
    EXPECT_TRUE(children.contains("NS.object.0") && children.contains("NS.object.1") &&
                !children.contains("NS.objects"));
    auto again = roundTrip(face);
    ASSERT_TRUE(again);
    EXPECT_EQ(namesOf(again->submodels()[0]->submodels().toList()), (QStringList{"Mouth", "Brow"}));
}

TEST_F(LayerTest, DescriptorWritesTheNamesOfItsModels) {
    auto descriptor = std::make_shared<QFNExpressionDescriptor>();
    descriptor->setName(QStringLiteral("Happy"));
    // No eye model goes with this name. Writing takes the names from the models, so the name is
    // gone after the round trip, while Smile appears without ever having been set as a name.
    descriptor->setEyeNames({QStringLiteral("stale")});
    descriptor->setMouthModels({namedLayer(QStringLiteral("Smile"))});
    auto back = roundTrip(descriptor);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), QStringLiteral("Happy"));
    EXPECT_TRUE(back->eyeNames().isEmpty());
    EXPECT_EQ(back->mouthNames(), QStringList{QStringLiteral("Smile")});
    EXPECT_TRUE(back->mouthModels().isEmpty()); // filled by relinking only
}

TEST_F(LayerTest, CharacterListingItselfIsReleased) {
    std::weak_ptr<QFNSceneLayerModel> watch;
    {
        auto character = namedLayer(QStringLiteral("Face"));
        auto descriptor = std::make_shared<QFNExpressionDescriptor>();
        character->setCharacterExpressions(QFNExpressionDescriptorSet{descriptor});
        descriptor->setEyeNames({QStringLiteral("Face")});
        // The character holds the descriptor, and from here on the descriptor also lists the
        // character.
        descriptor->relinkWithModel(character);
        EXPECT_EQ(descriptor->eyeModels(), (QList<QFNModelRef>{character}));
        watch = character;
    }
    // The character can only be gone if its entry in the descriptor does not own it; two owning
    // links would keep both alive.
    EXPECT_TRUE(watch.expired());
}

// Gives the fields values that differ from those of a new layer, so that one lost in the archive
// does not match by chance.
TEST_F(LayerTest, RoundTripKeepsEveryField) {
    auto eye = namedLayer(QStringLiteral("Eye"));
    auto layer = namedLayer(QStringLiteral("Face"), {eye});
    layer->setInteractable(true);
    layer->setAlphaHitTesting(true);
    layer->setHiddenActive(true);
    layer->setAlpha(0.3);
    layer->setScaledLocation({10, -20});
    layer->setScaledLocationPhone({1.5, 2.5});
    layer->setScaledLocationPhoneXActive(true);
    layer->setScaledLocationTV({-3, 4});
    layer->setScaledLocationTVYActive(true);
    layer->setReferencePoint({-0.5, 0.5});
    layer->setAnchorPoint({0.25, -0.25});
    layer->setTiles(6);
    layer->setRows(2);
    layer->setColumns(3);
    layer->setFrameInterval(0.05);
    layer->setDefaultRotation(1.25);
    layer->setScaleWidth(-1);
    layer->setScaleHeight(2);
    layer->setPointDepth(QFNParallaxDepthMake(0.1, 0.2, 3));
    layer->setPointDepthActive(true);
    // The line depth is not set anywhere in this test; it has to come back inactive, which is
    // checked near the end.
    layer->setPlaneDepthActive(false);
    layer->setCharacterActive(true);
    auto descriptor = std::make_shared<QFNExpressionDescriptor>();
    descriptor->setName(QStringLiteral("Wink"));
    // Only the model is given, not its name. The name is expected to be written from the model,
    // and the model to be found again by that name.
    descriptor->setEyeModels({eye});
    layer->setCharacterExpressions(QFNExpressionDescriptorSet{descriptor});
    layer->setDuration(4);
    layer->setTimeOffsetMultiple(0.5);
    layer->setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.3f, 0.4f));
    layer->setOpacityAnimation(0.5);
    layer->setTranslateXAnimation(12);
    layer->setTranslateYAnimation(-12);
    layer->setScaleWidthAnimation(1.5);
    layer->setScaleHeightAnimation(0.5);
    layer->setRotateAngleAnimation(0.3);
    layer->setBoundingRectExitingBehaviorName(QStringLiteral("REFLECT"));
    layer->setAmplitude({1, 2, 0});
    layer->setFrequency({0.5f, 0.25f, 0});
    layer->setCycleOffset({0.1f, 0.2f, 0});
    layer->setAngleMinimum(-1);
    layer->setAngleMaximum(1);
    layer->setMomentOfInertia(3);
    layer->setDampingCoefficient(0.9);
    layer->setRotationForceOverride({2, 1, 0});
    layer->setRotationForceOverrideActive(true);
    layer->setRotationForceSupplement({0.5f, -1, 0});
    layer->setAngleLimitExceedingBehaviorName(QStringLiteral("CAP"));
    layer->setTimeOffset(7);
    layer->setExpressionName(QStringLiteral("Wink"));
    layer->setLinkedType(2);
    layer->setLinkedName(QStringLiteral("face-image"));

    auto back = roundTrip(layer);
    ASSERT_TRUE(back);
    // This is 2.0001 after passing through a float, which is why it is not compared with the short
    // number.
    EXPECT_EQ(back->documentVersion(), 2.0000998973846436);
    // Every declared property compares equal, except those holding objects.
    const QStringList keys =
        foundation::propertyKeysDescendingFromSuperclass(&QFNSceneLayerModel::staticMetaObject, nullptr).value();
    // Guards the loop below: with an empty or shortened list of keys it would pass without
    // checking much.
    ASSERT_GT(keys.size(), 80);
    for (const QString& key : keys) {
        // The objects are new ones after reading and would not compare equal as pointers; the
        // expressions and the curve have their own checks below. The version has its own check
        // above.
        if (key == QStringLiteral("submodels") || key == QStringLiteral("characterExpressions") ||
            key == QStringLiteral("timingFunction") || key == QStringLiteral("actions") ||
            key == QStringLiteral("eventRules") || key == QStringLiteral("documentVersion"))
            continue;
        const QVariant a = back->valueForKey(key), b = layer->valueForKey(key);
        if (a.metaType() == QMetaType::fromType<QPointF>()) {
            // Exactly, infinities included (QPointF's own comparison is fuzzy).
            EXPECT_TRUE(a.toPointF().x() == b.toPointF().x() && a.toPointF().y() == b.toPointF().y())
                << key.toStdString();
        } else {
            EXPECT_EQ(a, b) << key.toStdString();
        }
    }
    EXPECT_TRUE(QFNParallaxDepthIsInactive(back->lineDepth()));
    // Compares the control values, because the curve read back is a different object.
    EXPECT_TRUE(back->timingFunction()->isEqual(layer->timingFunction().get()));
    ASSERT_EQ(back->characterExpressions().size(), 1);
    auto backDescriptor = back->characterExpressions()[0];
    EXPECT_EQ(backDescriptor->name(), QStringLiteral("Wink"));
    EXPECT_EQ(backDescriptor->eyeNames(), QStringList{QStringLiteral("Eye")});
    ASSERT_EQ(backDescriptor->eyeModels().size(), 1);
    EXPECT_EQ(backDescriptor->eyeModels()[0], back->submodels()[0]); // relinked to the read child
}

TEST_F(LayerTest, ArchiveKeysAndValueForms) {
    // The stored forms other programs read: counts as doubles, points as "{x, y}",
    // vectors as three numbers, depths as [point, number].
    QFNSceneLayerModel layer;
    layer.setTiles(4);
    layer.setScaledLocation({1, 2});
    QVariant tiles, location, frequency, depth, hidden, version;
    // Writes the layer directly with encodeWithCoder and looks at the raw entries, so the stored
    // form is tested apart from the layer's own decoding.
    probeArchive([&](KeyedArchiver& a) { layer.encodeWithCoder(a); },
                 [&](foundation::KeyedUnarchiver& u) {
                     tiles = u.decodeObjectForKey(QStringLiteral("tiles"));
                     location = u.decodeCGPointForKey(QStringLiteral("scaledLocation"));
                     frequency = u.decodeObjectForKey(QStringLiteral("frequency"));
                     depth = u.decodeObjectForKey(QStringLiteral("pointDepth"));
                     // Asks only whether the key is there: the flag was not set on this layer, and
                     // it is written all the same.
                     hidden = u.containsValueForKey(QStringLiteral("hiddenActive"));
                     version = u.decodeObjectForKey(QStringLiteral("documentVersion"));
                 });
    // The count is an integer in the model but has to be stored as a double.
    EXPECT_EQ(tiles.metaType().id(), QMetaType::Double);
    EXPECT_EQ(tiles.toDouble(), 4.0);
    EXPECT_EQ(location.toPointF(), QPointF(1, 2));
    EXPECT_EQ(frequency.toList().size(), 3);
    // The depth was left inactive and is still written as a pair.
    EXPECT_EQ(depth.toList().size(), 2);
    EXPECT_TRUE(hidden.toBool());
    // The archive holds the exact double, unlike the value that a layer returns once it has been
    // read.
    EXPECT_EQ(version.toDouble(), 2.0001);
}

TEST_F(LayerTest, MigrationOfOlderLayouts) {
    struct Case {
        const char* what;
        std::optional<double> version;
        std::function<void(KeyedArchiver&)> write;
        // Each row checks only what its own entries affect, so a row can be read by itself.
        std::function<void(const QFNSceneLayerModel&)> check;
    };
    const std::vector<Case> cases{
        {"1.0 tablet location from the bottom-left corner", std::nullopt,
         [](KeyedArchiver& a) {
             // The missing version counts as 1.0. The old origin is a corner and the new one the
             // centre, with y turned over: 512 - 512 = 0 and 384 - 384 = 0.
             a.encodeCGPoint({512, 384}, QStringLiteral("scaledLocation"));
         },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.scaledLocation(), QPointF(0, 0)); }},
        {"1.0 tablet location elsewhere", 1.0,
         [](KeyedArchiver& a) {
             // The same rule away from the centre: 600 - 512 = 88 and 384 - 100 = 284.
             a.encodeCGPoint({600, 100}, QStringLiteral("scaledLocation"));
         },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.scaledLocation(), QPointF(88, 284)); }},
        {"1.0 phone and TV y differ from the tablet's", 1.0,
         [](KeyedArchiver& a) {
             // Here x follows the tablet rule, but y comes out 768 higher: 1152 - 384 = 768, and
             // for the TV 1152 - 100 = 1052.
             a.encodeCGPoint({512, 384}, QStringLiteral("scaledLocationPhone"));
             a.encodeCGPoint({600, 100}, QStringLiteral("scaledLocationTV"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_EQ(l.scaledLocationPhone(), QPointF(0, 768));
             EXPECT_EQ(l.scaledLocationTV(), QPointF(88, 1052));
         }},
        {"1.0 pivot anchor replaces the anchor point", 1.0,
         [](KeyedArchiver& a) {
             // Old anchors run from 0 to 1 and new ones from -0.5 to 0.5 with y turned over, so
             // (0, 0) becomes (0 - 0.5, 0.5 - 0) = (-0.5, 0.5). The anchor point of 0.9 is not
             // used when both are present.
             a.encodeCGPoint({0, 0}, QStringLiteral("pivotAnchor"));
             a.encodeCGPoint({0.9, 0.9}, QStringLiteral("anchorPoint"));
         },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.anchorPoint(), QPointF(-0.5, 0.5)); }},
        {"1.0 without pivot anchor converts the anchor point", 1.0,
         [](KeyedArchiver& a) {
             // Converted by the same rule: 1 - 0.5 = 0.5 and 0.5 - 0 = 0.5.
             a.encodeCGPoint({1, 0}, QStringLiteral("anchorPoint"));
         },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.anchorPoint(), QPointF(0.5, 0.5)); }},
        {"2.0 unit points, depths kept", 2.0,
         [](KeyedArchiver& a) {
             // Version 2.0 still has anchor and reference points from 0 to 1, so (0, 1) becomes
             // (-0.5, -0.5), but its depths are already based on the centre. Converting those as
             // well would move (0.5, 0.5) to (0, 0).
             a.encodeCGPoint({0.5, 0.5}, QStringLiteral("anchorPoint"));
             a.encodeCGPoint({0, 1}, QStringLiteral("referencePoint"));
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthMake(0.5, 0.5, 2), QStringLiteral("pointDepth"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_EQ(l.anchorPoint(), QPointF(0, 0));
             EXPECT_EQ(l.referencePoint(), QPointF(-0.5, -0.5));
             EXPECT_EQ(l.pointDepth(), QFNParallaxDepthMake(0.5, 0.5, 2));
             EXPECT_EQ(l.scaledLocation(), QPointF(0, 0));
         }},
        {"current version read as is", QFNModelCurrentDocumentVersion,
         [](KeyedArchiver& a) {
             // The numbers are those of older rows, where they are converted. At the current
             // version they must come back untouched.
             a.encodeCGPoint({0.5, 0.5}, QStringLiteral("anchorPoint"));
             a.encodeCGPoint({512, 384}, QStringLiteral("scaledLocation"));
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthMake(0.5, 0.5, 2), QStringLiteral("pointDepth"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_EQ(l.anchorPoint(), QPointF(0.5, 0.5));
             EXPECT_EQ(l.scaledLocation(), QPointF(512, 384));
             EXPECT_EQ(l.pointDepth(), QFNParallaxDepthMake(0.5, 0.5, 2));
         }},
        {"pre-2.0 depths move to centre-based anchors", 1.5,
         [](KeyedArchiver& a) {
             // Before 2.0 the anchor of a depth was converted too, (1, 0) to (0.5, 0.5), while the
             // magnitude of 2 is kept.
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthMake(1, 0, 2), QStringLiteral("lineDepth"));
         },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.lineDepth(), QFNParallaxDepthMake(0.5, 0.5, 2)); }},
        {"pre-2.0 inactive depth with its flag set", 1.5,
         [](KeyedArchiver& a) {
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthInactive, QStringLiteral("pointDepth"));
             a.encodeBool(true, QStringLiteral("pointDepthActive"));
         },
         [](const QFNSceneLayerModel& l) {
             // This equals the starting depth (0, 0, 0) of a point that is switched on, put
             // through the same conversion: 0 - 0.5 and 0.5 - 0.
             EXPECT_EQ(l.pointDepth(), QFNParallaxDepthMake(-0.5, 0.5, 0));
             EXPECT_TRUE(l.pointDepthActive());
         }},
        {"pre-2.0 inactive depth that is off", 1.5, [](KeyedArchiver&) {},
         [](const QFNSceneLayerModel& l) {
             // The inactive mark goes through the conversion as well: minus infinity less 0.5
             // stays as it is, while 0.5 less minus infinity turns into plus infinity.
             EXPECT_EQ(l.lineDepth(), QFNParallaxDepthMake(-kInf, kInf, -kInf));
             QFNSceneLayerModel copy;
             copy.setLineDepth(l.lineDepth());
             copy.setLineDepthActive(true); // not "inactive" any more, so it is left alone
             EXPECT_EQ(copy.lineDepth(), QFNParallaxDepthMake(-kInf, kInf, -kInf));
         }},
    };
    for (const Case& c : cases) {
        auto layer = readLayer(c.version, c.write);
        // Has to be an ASSERT, because the check below dereferences the layer.
        ASSERT_TRUE(layer) << c.what;
        SCOPED_TRACE(c.what);
        c.check(*layer);
    }
}

TEST_F(LayerTest, SpriteCountRepair) {
    struct Case {
        std::optional<double> tiles, rows, columns;
        quint64 expectedTiles, expectedRows, expectedColumns;
    };
    // Columns grow until the tiles fit: 10 tiles in 3 rows need 4 columns, since 3 x 3 holds only
    // 9, while 2 x 5 is left alone. Fractions are cut off, so 2.9 gives 2 tiles. Zero, negative,
    // missing and NaN counts become 1, and 7 tiles with no usable rows or columns give 1 row of 7.
    const std::vector<Case> cases{
        {10, 3, 3, 10, 3, 4},  {10, 2, 5, 10, 2, 5}, {2.9, {}, {}, 2, 1, 2},         {-3, {}, {}, 1, 1, 1},
        {{}, {}, {}, 1, 1, 1}, {7, 0, 0, 7, 1, 7},   {std::nan(""), 2, {}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        auto layer = readLayer(QFNModelCurrentDocumentVersion, [&](KeyedArchiver& a) {
            // An empty optional leaves the key out, so that a missing entry is tested as well as a
            // zero.
            if (c.tiles) a.encodeDouble(*c.tiles, QStringLiteral("tiles"));
            if (c.rows) a.encodeDouble(*c.rows, QStringLiteral("rows"));
            if (c.columns) a.encodeDouble(*c.columns, QStringLiteral("columns"));
        });
        ASSERT_TRUE(layer);
        // The input is shown with a failure to identify the row, and -99 stands for a count that
        // was not stored.
        EXPECT_EQ(layer->tiles(), c.expectedTiles) << c.tiles.value_or(-99);
        EXPECT_EQ(layer->rows(), c.expectedRows) << c.tiles.value_or(-99);
        EXPECT_EQ(layer->columns(), c.expectedColumns) << c.tiles.value_or(-99);
    }
}

TEST_F(LayerTest, DamagedValuesKeepDefaults) {
    auto layer = readLayer(QFNModelCurrentDocumentVersion, [](KeyedArchiver& a) {
        // Each entry has the wrong type for its key. None of them may stop the layer from being
        // read.
        a.encodeObject(QStringLiteral("not a curve"), QStringLiteral("timingFunction"));
        a.encodeObject(QVariantList{1, QStringLiteral("x"), 3}, QStringLiteral("frequency"));
        a.encodeObject(QStringLiteral("x"), QStringLiteral("characterExpressions"));
        a.encodeObject(QVariant(5), QStringLiteral("expressionName"));
    });
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->timingFunction());
    // The string is no curve, so the layer keeps the default one, whose second handle has an x of
    // 0.58.
    EXPECT_EQ(layer->timingFunctionEndControlPointX(), double(0.58f));
    EXPECT_EQ(layer->frequency(), (Vector3{0, 0, 0})); // present but malformed: the zero vector
    EXPECT_TRUE(layer->characterExpressions().isEmpty());
    // A number is not turned into text; the name stays null, as on a layer without one.
    EXPECT_TRUE(layer->expressionName().isNull());
}

TEST_F(LayerTest, TimingCurveWithoutControlValuesKeepsTheDefault) {
    // A curve entry whose control values this reader does not find must not turn
    // the ambient animation linear.
    struct SilentCurve : QFNMediaTimingFunction {
        // The control values are those of a straight line, so a reader that accepted this curve
        // would be noticed: the default eases in and out.
        SilentCurve() : QFNMediaTimingFunction(0.0f, 0.0f, 1.0f, 1.0f) {}
        // Writes nothing, which leaves an entry in the archive that is there but has no control
        // values.
        void encodeWithCoder(KeyedArchiver&) const override {}
    };
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setTimingFunction(std::make_shared<SilentCurve>());
    auto back = roundTrip(layer);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->timingFunction());
    EXPECT_EQ(back->timingFunctionStartControlPointX(), double(0.42f));
    EXPECT_EQ(back->timingFunctionEndControlPointX(), double(0.58f));
    // The curve used for the calculation has to agree with the control values, not just the
    // numbers that the layer reports.
    EXPECT_EQ(back->timingFunction()->curve(), animation::TimingFunction(0.42f, 0.0f, 0.58f, 1.0f));
}

TEST_F(LayerTest, DuplicationCopiesFieldsAndMakesNewDescriptors) {
    auto eye = namedLayer(QStringLiteral("Eye"));
    auto layer = namedLayer(QStringLiteral("Face"), {eye});
    layer->setCharacterActive(true);
    layer->setAlpha(0.4);
    layer->setTiles(9);
    layer->setFrequency({2, 3, 0});
    layer->setBoundingRectExitingBehaviorName(QStringLiteral("CAP"));
    layer->setPlaneDepthActive(true); // with point and line inactive: (0.5, 0)
    layer->setLineDepth(QFNParallaxDepthInactive);
    auto happy = std::make_shared<QFNExpressionDescriptor>();
    // Happy gets both names and models and Sad gets neither, so the copying of full and empty
    // descriptors is covered.
    happy->setName(QStringLiteral("Happy"));
    happy->setEyeNames({QStringLiteral("Eye")});
    happy->setEyeModels({eye});
    auto sad = std::make_shared<QFNExpressionDescriptor>();
    sad->setName(QStringLiteral("Sad"));
    layer->setCharacterExpressions(QFNExpressionDescriptorSet{happy, sad});

    QFNDuplicationRecord record;
    // Duplication returns the general model type, so the cast also checks that the copy is a layer
    // again.
    auto copy = std::dynamic_pointer_cast<QFNSceneLayerModel>(layer->duplicateWithRecord(&record));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->documentID(), layer->documentID());
    // One entry for Face and one for its child Eye; the two descriptors add none.
    EXPECT_EQ(record.size(), 2);
    EXPECT_EQ(copy->alpha(), 0.4);
    EXPECT_EQ(copy->tiles(), 9u);
    EXPECT_EQ(copy->frequency(), (Vector3{2, 3, 0}));
    EXPECT_EQ(copy->boundingRectExitingBehaviorName(), QStringLiteral("CAP"));
    EXPECT_EQ(copy->planeDepth(), layer->planeDepth());
    EXPECT_TRUE(copy->planeDepthActive());
    // Sharing works because changing a control value gives the layer a new curve and leaves the
    // shared one alone.
    EXPECT_EQ(copy->timingFunction(), layer->timingFunction()); // the same curve object
    ASSERT_EQ(copy->characterExpressions().size(), 2);
    auto copiedHappy = copy->characterExpressions()[0];
    EXPECT_NE(copiedHappy, happy);
    EXPECT_EQ(copiedHappy->name(), QStringLiteral("Happy"));
    EXPECT_EQ(copiedHappy->eyeNames(), happy->eyeNames());
    EXPECT_EQ(copiedHappy->eyeModels(), happy->eyeModels()); // the source's layers
    // Emptying the copy's list must not reach the source, so the two descriptors may not share it.
    copiedHappy->setEyeModels({});
    EXPECT_EQ(happy->eyeModels().size(), 1);
    EXPECT_EQ(namesOf(copy->submodels().toList()), QStringList{QStringLiteral("Eye")});
}

TEST_F(LayerTest, SpriteSheetsOutOfBoundsAreReadWithinThemAndNamedOnce) {
    struct Case {
        const char* name;
        double tiles, interval;
        quint64 expectedTiles;
        double expectedInterval;
        bool named;
    };
    // Tiles are limited to 4096. A frame interval that is far too long, negative or NaN is
    // replaced by 0.1, while the sound one of 0.05 is kept.
    const Case cases[] = {
        {"Huge", 1e308, 0.2, 4096, 0.2, true},        {"Endless", 4, 1e308, 4, 0.1, true},
        {"Undefined", 4, std::nan(""), 4, 0.1, true}, {"Backwards", 4, -1, 4, 0.1, true},
        {"Sound", 12, 0.05, 12, 0.05, false},
    };
    // Set up before the first reading, because it has to see the messages from all of them.
    testsupport::ProblemCapture problems;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each archive is read twice, to show that a repeated reading does not repeat the message.
        for (int reading = 0; reading < 2; ++reading) {
            auto layer = readLayer(QFNModelCurrentDocumentVersion, [&](KeyedArchiver& a) {
                a.encodeObject(QString::fromUtf8(c.name), QStringLiteral("name"));
                a.encodeDouble(c.tiles, QStringLiteral("tiles"));
                a.encodeDouble(c.interval, QStringLiteral("frameInterval"));
            });
            ASSERT_TRUE(layer);
            EXPECT_EQ(layer->tiles(), c.expectedTiles);
            // No columns are stored, so they are worked out from the tiles. With the limit applied
            // first, 1e308 tiles cannot lead to an endless row.
            EXPECT_LE(layer->columns(), 4096u);
            EXPECT_EQ(layer->frameInterval(), c.expectedInterval);
        }
        // Looks for the quoted layer name, so messages about the other rows are not counted.
        EXPECT_EQ(problems.count(QStringLiteral("the layer \"%1\"").arg(c.name)), c.named ? 1 : 0)
            << problems.texts().join('\n').toStdString();
    }
}

// NaN or an infinity in a layer's geometry would blank the page: every such value is
// read as a new layer's, and the layer is named once with all its damaged keys.
TEST_F(LayerTest, NonFiniteValuesAreRefusedWithOneMessageNamingTheLayer) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::function<void(KeyedArchiver&)> write;
        std::function<void(const QFNSceneLayerModel&)> check;
        // The keys that the message has to mention; an empty list means that no message is
        // expected.
        QStringList refused;
    };
    const Case cases[] = {
        {"Lost",
         [&](KeyedArchiver& a) {
             // One bad component refuses the whole point: the sound y of 3 is dropped too, and the
             // location is (0, 0).
             QFNCoding::encodePoint(a, QPointF(nan, 3), QStringLiteral("scaledLocation"));
             a.encodeDouble(kInf, QStringLiteral("scaleWidth"));
             a.encodeDouble(0.5, QStringLiteral("alpha"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_EQ(l.scaledLocation(), QPointF(0, 0));
             EXPECT_EQ(l.scaleWidth(), 1.0);
             EXPECT_EQ(l.alpha(), 0.5) << "sound values are kept";
         },
         {"scaledLocation", "scaleWidth"}},
        {"Deep",
         [&](KeyedArchiver& a) {
             // The anchor is sound and only the magnitude is NaN, yet the whole depth goes back to
             // inactive.
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthMake(0, 0, nan), QStringLiteral("pointDepth"));
             // The components are floats; the cast is written out, and minus infinity stays
             // infinite in it.
             QFNCoding::encodeVector3(a, Vector3{1, float(-kInf), 0}, QStringLiteral("amplitude"));
             a.encodeDouble(-kInf, QStringLiteral("translateXAnimation"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_TRUE(QFNParallaxDepthIsInactive(l.pointDepth()));
             EXPECT_EQ(l.amplitude(), (Vector3{0, 0, 0}));
             EXPECT_EQ(l.translateXAnimation(), 0.0);
         },
         {"pointDepth", "amplitude", "translateXAnimation"}},
        // A depth switched on keeps what switching it on gives, as a save and reopen would.
        {"Switched on",
         [&](KeyedArchiver& a) {
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthMake(kInf, 0, 1), QStringLiteral("pointDepth"));
             a.encodeBool(true, QStringLiteral("pointDepthActive"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_TRUE(l.pointDepthActive());
             // The damaged anchor is refused together with the magnitude of 1. Because the flag is
             // set, the depth then gets the starting value of a point, (0, 0, 0), and not the
             // inactive mark.
             EXPECT_EQ(l.pointDepth(), QFNParallaxDepthMake(0, 0, 0));
         },
         {"pointDepth"}},
        // Infinite limits mean no limit and the inactive depth mark is no damage; NaN is.
        {"Free",
         [&](KeyedArchiver& a) {
             a.encodeDouble(-kInf, QStringLiteral("angleMinimum"));
             a.encodeDouble(nan, QStringLiteral("angleMaximum"));
             QFNCoding::encodeParallaxDepth(a, QFNParallaxDepthInactive, QStringLiteral("lineDepth"));
         },
         [](const QFNSceneLayerModel& l) {
             EXPECT_EQ(l.angleMinimum(), -kInf);
             // The refused NaN leaves the upper limit of a new layer, which is pi.
             EXPECT_NEAR(l.angleMaximum(), std::numbers::pi, 1e-12);
             EXPECT_TRUE(QFNParallaxDepthIsInactive(l.lineDepth()));
         },
         {"angleMaximum"}},
        {"Sound",
         [](KeyedArchiver& a) { a.encodeDouble(1e6, QStringLiteral("scaleHeight")); },
         [](const QFNSceneLayerModel& l) { EXPECT_EQ(l.scaleHeight(), 1e6); },
         {}},
    };
    testsupport::ProblemCapture problems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = readLayer(QFNModelCurrentDocumentVersion, [&](KeyedArchiver& a) {
            // The name is stored in each archive because the messages are told apart by it.
            a.encodeObject(QString::fromUtf8(c.name), QStringLiteral("name"));
            c.write(a);
        });
        ASSERT_TRUE(layer);
        c.check(*layer);
        const QStringList told = problems.texts().filter(QStringLiteral("the layer \"%1\"").arg(c.name));
        // One message has to cover all the refused keys of a layer. This is an ASSERT because the
        // next line takes the first message; with no refused keys that loop does not run, so an
        // empty list is not touched.
        ASSERT_EQ(told.size(), c.refused.isEmpty() ? 0 : 1) << problems.texts().join('\n').toStdString();
        for (const QString& key : c.refused) EXPECT_TRUE(told.first().contains(key)) << key.toStdString();
    }
}
