/*
 * Exercises animations and their keyframes from construction through editing, archiving, copying
 * and duplication. The tests build animations in memory, change them through the public calls and
 * read the results back from the keyframe list, the motion path or a decoded copy. A default
 * animation holds positions, so tests of other kinds set the type before adding keyframes. The
 * random source is shared by the process, and the test that seeds it also resets it.
 */
#include "action_test_support.h"

#include <platform/foundation/random.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

using foundation::Point;
using foundation::Transform3D;
using foundation::Vector3;

namespace {

// Keeps the stored order, so one list comparison checks both the key times and their sorting.
QList<double> keyTimes(const QFNAnimation& animation) {
    QList<double> times;
    for (const auto& k : animation.keyframes()) times.append(k->keyTime());
    return times;
}

// The keyframe belongs to no animation until a test adds it.
std::shared_ptr<QFNAnimationAlphaKeyframe> alphaAt(double time, double alpha = 1.0) {
    auto k = std::make_shared<QFNAnimationAlphaKeyframe>();
    k->setKeyTime(time);
    k->setAlpha(alpha);
    return k;
}

} // namespace

TEST(AnimationModel, EachAnimationDrawsItsOwnKey) {
    auto a = std::make_shared<QFNAnimation>();
    auto b = std::make_shared<QFNAnimation>();
    // The pattern is anchored at both ends, so a longer key fails as well as a shorter one.
    EXPECT_TRUE(QRegularExpression("^[a-zA-Z0-9]{20}$").match(a->animationKey()).hasMatch());
    EXPECT_NE(a->animationKey(), b->animationKey());

    // Keys come from the process random source.
    foundation::useSeededRandom(7);
    const QString first = QFNAnimation().animationKey();
    // Seeding again restarts the sequence; without it the second animation would draw the next key
    // rather than repeat the first.
    foundation::useSeededRandom(7);
    EXPECT_EQ(QFNAnimation().animationKey(), first);
    // The seeded source would otherwise stay in place for tests that run later in this process.
    foundation::setRandomSource(nullptr);
}

TEST(AnimationModel, KeyframesStaySorted) {
    auto animation = std::make_shared<QFNAnimation>();
    // Set first, because alpha keyframes added to a position animation would be converted.
    animation->setAnimationType(QFNAnimationTypeAlpha);
    animation->addKeyframes({alphaAt(2.0), alphaAt(0.0), alphaAt(1.0)});
    EXPECT_EQ(keyTimes(*animation), (QList<double>{0.0, 1.0, 2.0}));
    // The new keyframe goes 0.1 after the last one, 2.0 + 0.1, and joins the list as the fourth.
    EXPECT_DOUBLE_EQ(animation->createKeyframe()->keyTime(), 2.1);

    // An insertion index does not outlast the sort; a keyframe is never added twice.
    auto early = alphaAt(0.5);
    // The four key times are 0, 1, 2 and 2.1, so 0.5 settles at index 1 although index 4 was asked
    // for.
    animation->insertKeyframe(early, 4);
    animation->addKeyframe(early);
    EXPECT_EQ(animation->indexOfKeyframe(early), 1);
    // Three added together, one from createKeyframe and one for the early keyframe, whose second
    // add changes nothing.
    EXPECT_EQ(animation->keyframes().size(), 5);

    // A key time changed from outside is sorted in when the change is reported.
    early->setKeyTime(3.0);
    // An alpha change does not sort, so the keyframe stays at index 1 although its key time is
    // already 3.0.
    animation->keyframeUpdated(early, QFNAnimationKeyframeAlphaKey);
    EXPECT_EQ(animation->indexOfKeyframe(early), 1);
    // Reporting the key time does sort: after 0, 1, 2 and 2.1, the time 3.0 comes last, at index
    // 4.
    animation->keyframeUpdated(early, QFNAnimationKeyframeKeyTimeKey);
    EXPECT_EQ(animation->indexOfKeyframe(early), 4);
    // A keyframe that was never added gives -1.
    EXPECT_EQ(animation->indexOfKeyframe(alphaAt(9)), -1);
}

TEST(AnimationModel, KeyframesOfAnotherKindAreConverted) {
    auto animation = std::make_shared<QFNAnimation>();
    auto alpha = alphaAt(0.7, 0.2);
    alpha->setTimingCurve(QFNTimingCurveEaseOut);
    // The returned keyframe is the one the animation holds. The alpha keyframe passed in is only
    // the source of the conversion, so a caller must go on with the result.
    auto added = animation->addKeyframe(alpha);
    auto position = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(added);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->keyTime(), 0.7);
    EXPECT_EQ(position->timingCurve(), QFNTimingCurveEaseOut);
    // Key time and curve carry over, but an alpha of 0.2 says nothing about a place, so the
    // position starts at the origin.
    EXPECT_EQ(position->position(), Point(0, 0));
    EXPECT_EQ(position->animation(), animation);

    // Changing the type converts every keyframe and keeps the key times.
    animation->addKeyframeWithValue(QVariant::fromValue(Point(5, 5)), 1.0);
    animation->addKeyframeWithValue(QVariant::fromValue(Point(9, 9)), 2.0);
    // This replaces the keyframe objects themselves; pointers taken earlier, such as position, now
    // refer to keyframes outside the animation.
    animation->setAnimationType(QFNAnimationTypeAlpha);
    ASSERT_EQ(animation->keyframes().size(), 3);
    for (const auto& k : animation->keyframes()) {
        auto a = std::dynamic_pointer_cast<QFNAnimationAlphaKeyframe>(k);
        ASSERT_TRUE(a);
        // The first keyframe began with alpha 0.2, but that was lost when it became a position, so
        // it comes back as 1.0 like the others.
        EXPECT_EQ(a->alpha(), 1.0);
        EXPECT_EQ(a->animation(), animation);
    }
    EXPECT_EQ(keyTimes(*animation), (QList<double>{0.7, 1.0, 2.0}));
    EXPECT_FALSE(position->animation()); // the replaced keyframe no longer claims the animation
}

TEST(AnimationModel, ValuesOnlyOfTheTypesKind) {
    Transform3D turned;
    // Elements 0 and 5 are the x and y entries of the diagonal, so the matrix scales both axes by
    // 2.
    turned.m[0] = 2;
    turned.m[5] = 2;
    const QVariant point = QVariant::fromValue(Point(3, 4));
    const QVariant matrix = QVariant::fromValue(turned);
    const QVariant number = QVariant(0.5);
    const QVariant vector = QVariant::fromValue(Vector3{1, 2, 3});
    // Each row pairs a type with the one value kind it takes and some it must turn away. A pairing
    // that no row lists, such as a matrix for the scale type, is left unclaimed.
    const struct {
        quint64 type;
        QVariant accepted;
        QList<QVariant> refused;
    } cases[] = {
        {QFNAnimationTypePosition, point, {number, matrix, vector}},
        {QFNAnimationTypeTransform, matrix, {point, number}},
        {QFNAnimationTypeAlpha, number, {point, vector}},
        {QFNAnimationTypeRotation, number, {point, matrix}},
        {QFNAnimationTypeScale, vector, {point, number}},
    };
    for (const auto& c : cases) {
        // Names the type in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.type);
        QFNAnimation animation;
        animation.setAnimationType(c.type);
        // A refused value adds no keyframe. The count is checked before the accepted value goes
        // in, so the later count of 1 can only come from that value.
        for (const auto& value : c.refused) animation.addKeyframeWithValue(value, 1.0);
        EXPECT_EQ(animation.keyframes().size(), 0);
        animation.addKeyframeWithValue(c.accepted, 1.0, QFNTimingCurveLinear);
        ASSERT_EQ(animation.keyframes().size(), 1);
        EXPECT_EQ(animation.keyframes().first()->timingCurve(), QFNTimingCurveLinear);
    }

    // The value lands where the type keeps it; a position has no handles.
    QFNAnimation moves;
    // No type is set here, so the point meets the default position type.
    moves.addKeyframeWithValue(point, 0);
    auto p = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(moves.keyframes().first());
    // Both control points lie on the position itself, which is how a position without handles is
    // kept.
    EXPECT_EQ(p->nextControlPoint(), Point(3, 4));
    EXPECT_EQ(p->previousControlPoint(), Point(3, 4));
    QFNAnimation turns;
    turns.setAnimationType(QFNAnimationTypeRotation);
    turns.addKeyframeWithValue(1.25, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<QFNAnimationRotationKeyframe>(turns.keyframes().first())->angle(), 1.25);
    QFNAnimation grows;
    grows.setAnimationType(QFNAnimationTypeTransform);
    grows.addKeyframeWithValue(matrix, 0);
    // The scale is read back out of the matrix, 2 from each of the two diagonal entries set above.
    EXPECT_EQ(std::dynamic_pointer_cast<QFNAnimationTransformKeyframe>(grows.keyframes().first())->scale(),
              QSizeF(2, 2));
}

TEST(AnimationModel, MotionPath) {
    QFNAnimation animation;
    EXPECT_FALSE(animation.path());
    animation.addKeyframeWithValue(QVariant::fromValue(Point(0, 0)), 0);
    animation.addKeyframeWithValue(QVariant::fromValue(Point(100, 0)), 1);
    ASSERT_TRUE(animation.path());
    // The reference is used only until the next edit; the checks after that ask the animation for
    // its path again.
    const QPainterPath& path = animation.path()->qpath();
    ASSERT_EQ(path.elementCount(), 4); // a move and one cubic
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    // A cubic takes three elements: the start's next control point, the end's previous control
    // point and the end. With no handles these fall on the end points, which gives a straight
    // line.
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(0, 0));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(100, 0));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(100, 0));

    // Handles shape the curve; a removal is reflected too.
    animation.addKeyframeWithPosition({200, 0}, {150, 50}, {250, 0}, 2);
    // One more cubic adds three elements to the four.
    EXPECT_EQ(animation.path()->qpath().elementCount(), 7);
    // Elements 4 to 6 are the second cubic, so element 5 is the incoming handle of the new
    // keyframe, the second argument of the call above.
    EXPECT_EQ(QPointF(animation.path()->qpath().elementAt(5)), QPointF(150, 50));
    animation.removeKeyframe(animation.keyframes().last());
    EXPECT_EQ(animation.path()->qpath().elementCount(), 4);

    animation.setAnimationType(QFNAnimationTypeAlpha);
    // The keyframes are still there as alpha keyframes, but these describe no motion.
    EXPECT_FALSE(animation.path());
}

TEST(AnimationModel, DecodedAnimationKeepsItsIdentifierAndDrawsAKey) {
    // The archive holds nothing but the identifier, so the lists must come out empty and the key
    // must be drawn while decoding.
    auto decoded =
        actiontest::decode<QFNAnimation>(actiontest::archiveAs("QFNAnimation", {{"documentID", QString("55")}}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->documentID(), "55");
    EXPECT_TRUE(decoded->affectedLayers().isEmpty());
    EXPECT_TRUE(decoded->keyframes().isEmpty());
    EXPECT_EQ(decoded->animationKey().size(), 20);
}

TEST(AnimationModel, ArchiveRoundTrip) {
    auto animation = std::make_shared<QFNAnimation>();
    animation->setName("Fade");
    animation->setAnimationType(QFNAnimationTypeAlpha);
    // Added latest first, so the order checked after decoding is the sorted one and not the order
    // of these calls.
    animation->addKeyframe(alphaAt(1.0, 0.0));
    animation->addKeyframe(alphaAt(0.0, 1.0));
    animation->setRepeatCount(2.5);
    animation->setRepeatForever(true);
    animation->setOffset(0.25);
    animation->setAutoreverses(true);
    animation->setResets(true);
    animation->setAdditive(false);
    // Speed and replacement are moved off their defaults so that finding the defaults after
    // decoding shows they were not stored.
    animation->setSpeed(3.0);
    animation->setReplaceExisting(true);
    animation->setAffectedLayers({QFNElementMetaData::metaDataWithID("77", "Tree")});

    auto back = actiontest::roundTrip(animation);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "Fade");
    EXPECT_EQ(back->documentID(), animation->documentID());
    EXPECT_EQ(back->animationType(), QFNAnimationTypeAlpha);
    EXPECT_EQ(keyTimes(*back), (QList<double>{0.0, 1.0}));
    // The link from keyframe to animation must lead to the decoded animation, not the source.
    EXPECT_EQ(back->keyframes().first()->animation(), back);
    EXPECT_EQ(back->repeatCount(), 2.5);
    EXPECT_TRUE(back->repeatForever());
    EXPECT_EQ(back->offset(), 0.25);
    EXPECT_TRUE(back->autoreverses());
    EXPECT_TRUE(back->doesReset());
    EXPECT_FALSE(back->additive());
    ASSERT_EQ(back->affectedLayers().size(), 1);
    EXPECT_EQ(back->affectedLayers().first()->documentID(), "77");
    // Not archived: speed, replacement and the key.
    EXPECT_EQ(back->speed(), 1.0);
    EXPECT_FALSE(back->replaceExisting());
    EXPECT_NE(back->animationKey(), animation->animationKey());
}

TEST(AnimationModel, CopiesShareTheKeyOnlyWhenReplacing) {
    auto animation = std::make_shared<QFNAnimation>();
    animation->addKeyframeWithValue(QVariant::fromValue(Point(1, 1)), 0.5);
    animation->setSpeed(2.0);
    animation->setTargets({std::make_shared<foundation::Object>()});

    auto copy = std::dynamic_pointer_cast<QFNAnimation>(animation->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->animationKey(), animation->animationKey());
    EXPECT_EQ(copy->speed(), 2.0);
    // Targets are carried over to the copy, while the keyframes are made anew and point to the
    // copy.
    EXPECT_EQ(copy->targets(), animation->targets());
    ASSERT_EQ(copy->keyframes().size(), 1);
    EXPECT_NE(copy->keyframes().first(), animation->keyframes().first());
    EXPECT_EQ(copy->keyframes().first()->animation(), copy);

    animation->setReplaceExisting(true);
    auto replacing = std::dynamic_pointer_cast<QFNAnimation>(animation->clone());
    // An animation that replaces an existing one keeps its key when cloned, unlike the copy made
    // before the flag was set.
    EXPECT_EQ(replacing->animationKey(), animation->animationKey());
    EXPECT_EQ(replacing->documentID(), animation->documentID());
}

TEST(AnimationModel, AffectedLayersFollowDuplicatedLayers) {
    auto tree = std::make_shared<QFNModel>();
    tree->setName("Tree");
    auto animation = std::make_shared<QFNAnimation>();
    // The reference names the layer by identifier, which is what duplication has to rewrite.
    auto inside = QFNElementMetaData::metaDataWithID(tree->documentID(), "Tree");
    inside->setParentNames({"Scene"});
    auto outside = QFNElementMetaData::metaDataWithID("999", "Sky");
    animation->setAffectedLayers({inside, outside});

    // One duplication: the layer first, then the animation, through the same record.
    QFNDuplicationRecord record;
    auto treeCopy = tree->duplicateWithRecord(&record);
    auto animationCopy = std::dynamic_pointer_cast<QFNAnimation>(animation->duplicateWithRecord(&record));
    ASSERT_TRUE(animationCopy);
    // The record maps a source's identifier to its copy, which is how the animation finds the
    // layer copied before it.
    EXPECT_EQ(record.value(animation->documentID()), animationCopy);
    const auto layers = animationCopy->affectedLayers();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[0]->documentID(), treeCopy->documentID());
    EXPECT_NE(layers[0]->documentID(), tree->documentID());
    EXPECT_EQ(layers[0]->name(), "Tree");
    EXPECT_EQ(layers[0]->parentNames(), QStringList{"Scene"});
    // The layer with identifier 999 was not duplicated, so the copy keeps the very same reference
    // object.
    EXPECT_EQ(layers[1], outside);
    EXPECT_EQ(animation->affectedLayers().first(), inside); // the source keeps its reference
}
