/*
 * Exercises the animation keyframe classes: timing curves, names taken from the owning animation,
 * handles kept as offsets from a position, per-device positions, matrix conversion, copying and
 * archiving. Tests make a keyframe directly or through an animation, change it by setter or by
 * key, and compare what the getters return. The archive tests send it through the actiontest
 * helpers and examine the keyframe that comes back. The device profile is shared by the whole
 * process, so the one test that overrides it puts the tablet profile back when it ends.
 */
#include "action_test_support.h"

#include <platform/foundation/device.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>

#include <gtest/gtest.h>

#include <QMetaProperty>

#include <cmath>
#include <numbers>

using foundation::Point;
using foundation::Size;
using foundation::Transform3D;
using foundation::Vector3;
using foundation::Vector4;

namespace {

// Boxes both points in a list, the form in which timing control points are passed in and handed
// out.
QVariantList pair(Point a, Point b) { return {QVariant::fromValue(a), QVariant::fromValue(b)}; }

// The reset sits in a destructor because a failed ASSERT returns from the test early. It sets the
// tablet profile whatever was active before, so later tests start from that profile.
struct DeviceGuard {
    ~DeviceGuard() { foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet()); }
};

} // namespace

TEST(Keyframes, TimingControlPoints) {
    auto lone = std::make_shared<QFNAnimationAlphaKeyframe>();
    // A keyframe that belongs to no animation still reports a curve, here the default one with
    // handles (0.25, 0.1) and (0.25, 1.0).
    EXPECT_EQ(lone->timingControlPoints(), QVariant(pair({0.25, 0.1}, {0.25, 1.0})));

    // Only a list of exactly two entries is used, and only its boxed points.
    const struct {
        QVariant input;
        // Each handle falls back on its own: with the string "x" first and (0.5, 0.6) second, the
        // start stays at the default (0.25, 0.1) and the end becomes (0.5, 0.6). A list of one, a
        // bare point and an invalid variant give the whole default curve.
        QFNTimingCurve expected;
    } cases[] = {
        {pair({0.1, 0.2}, {0.3, 0.4}), {{0.1, 0.2}, {0.3, 0.4}}},
        {QVariantList{QString("x"), QVariant::fromValue(Point(0.5, 0.6))}, {{0.25, 0.1}, {0.5, 0.6}}},
        {QVariantList{QVariant::fromValue(Point(0.9, 0.9))}, QFNTimingCurveDefault},
        {QVariant::fromValue(Point(0.9, 0.9)), QFNTimingCurveDefault},
        {QVariant(), QFNTimingCurveDefault},
    };
    for (const auto& c : cases) {
        auto k = std::make_shared<QFNAnimationAlphaKeyframe>();
        k->setTimingControlPoints(c.input);
        EXPECT_EQ(k->timingCurve(), c.expected) << c.input.toString().toStdString();
    }

    // The last keyframe of an animation shapes no segment.
    auto animation = std::make_shared<QFNAnimation>();
    // The type is chosen before any keyframe is made, since createKeyframe picks the kind of
    // keyframe from it.
    animation->setAnimationType(QFNAnimationTypeAlpha);
    auto first = animation->createKeyframe();
    auto last = animation->createKeyframe();
    // A curve other than the default is needed here: the check on fromLast below could not
    // otherwise tell a copied curve from the fallback.
    last->setTimingCurve(QFNTimingCurveLinear);
    EXPECT_TRUE(first->timingControlPoints().isValid());
    EXPECT_FALSE(last->timingControlPoints().isValid());
    auto fromLast = std::make_shared<QFNAnimationScaleKeyframe>();
    // The source is of another class, so only the common part can be taken over. The key time
    // arrives, while the curve is the default because the last keyframe offers no control points.
    fromLast->initWithKeyframe(*last);
    EXPECT_EQ(fromLast->timingCurve(), QFNTimingCurveDefault);
    EXPECT_DOUBLE_EQ(fromLast->keyTime(), last->keyTime());

    // Component accessors keep the other component, by key as well.
    first->setValueForKey(0.7, QFNAnimationKeyframeEndTimingControlPointXKey);
    // Only x was written, so the end handle goes from (0.25, 1.0) to (0.7, 1.0), and the start
    // handle's y is still 0.1.
    EXPECT_EQ(first->endTimingControlPoint(), Point(0.7, 1.0));
    EXPECT_DOUBLE_EQ(first->valueForKey(QFNAnimationKeyframeStartTimingControlPointYKey).toDouble(), 0.1);
}

TEST(Keyframes, NamesFollowTheAnimation) {
    auto animation = std::make_shared<QFNAnimation>();
    animation->setName("Hop");
    auto a = animation->createKeyframe();
    auto b = animation->createKeyframe();
    // The number is the keyframe's place in the animation, counted from one.
    EXPECT_EQ(a->name(), "Hop Keyframe 1");
    EXPECT_EQ(b->valueForKey(QFNAnimationKeyframeNameKey).toString(), "Hop Keyframe 2");
    // Removal cuts the link to the animation, so a loses its name, and b moves up from number 2 to
    // number 1 without being touched itself.
    animation->removeKeyframe(a);
    EXPECT_TRUE(a->name().isNull());
    EXPECT_EQ(b->name(), "Hop Keyframe 1");
    EXPECT_TRUE(std::make_shared<QFNAnimationAlphaKeyframe>()->name().isNull());
}

TEST(Keyframes, ControlPointsAreOffsetsFromThePosition) {
    QFNAnimationPositionKeyframe k;
    // The handles are set while the position is still (0, 0), so the points given equal the
    // offsets kept. Moving to (10, 5) then carries them along: (3, 3) becomes (13, 8) and (-2, 1)
    // becomes (8, 6).
    k.setNextControlPoint({3, 3});
    k.setPreviousControlPoint({-2, 1});
    k.setPosition({10, 5});
    EXPECT_EQ(k.nextControlPoint(), Point(13, 8));
    EXPECT_EQ(k.previousControlPoint(), Point(8, 6));
    EXPECT_EQ(k.nextControlPointOffset(), Point(3, 3));

    // Moving x alone shifts only the handle's x, to 20 + 3 = 23; its y stays 5 + 3 = 8.
    k.setValueForKey(20.0, QFNAnimationKeyframePositionXKey);
    EXPECT_EQ(k.nextControlPoint(), Point(23, 8));
    // The key takes an absolute coordinate, so the offset is worked out again: 30 - 5 = 25.
    k.setValueForKey(30.0, QFNAnimationKeyframeNextControlPointYKey);
    EXPECT_EQ(k.nextControlPoint(), Point(23, 30));
    EXPECT_EQ(k.nextControlPointOffset(), Point(3, 25));
}

TEST(Keyframes, PositionsResolvePerDeviceWhenDecoded) {
    // Declared before the first override, so that each way out of the test resets the profile.
    DeviceGuard guard;
    // One archive serves all three devices, because the choice between the positions is made on
    // reading. Each axis has its own flag, and the phone's y flag is left out on purpose.
    const QByteArray data =
        actiontest::archiveAs("QFNAnimationPositionKeyframe", {{"position", QVariant::fromValue(Point(100, 100))},
                                                               {"positionPhone", QVariant::fromValue(Point(50, 70))},
                                                               {"positionTV", QVariant::fromValue(Point(300, 400))},
                                                               {"nextControlPoint", QVariant::fromValue(Point(5, 0))},
                                                               {"positionPhoneXActive", true},
                                                               {"positionTVXActive", true},
                                                               {"positionTVYActive", true}});

    const struct {
        foundation::DeviceProfile profile;
        // On the phone only x is active, so x is 50 from positionPhone and y stays 100 from
        // position. The TV has both flags and takes (300, 400) whole.
        Point position;
    } cases[] = {
        {foundation::DeviceProfile::phone(), {50, 100}},
        {foundation::DeviceProfile::tablet(), {100, 100}},
        {foundation::DeviceProfile::tv(), {300, 400}},
    };
    for (const auto& c : cases) {
        // The profile must be in place before decode, which resolves the position there and then.
        foundation::Device::overrideForTesting(c.profile);
        auto k = actiontest::decode<QFNAnimationPositionKeyframe>(data);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->position(), c.position);
        // The handle is an offset, so it follows the resolved position.
        EXPECT_EQ(k->nextControlPoint(), c.position + Point(5, 0));
        // Written back, the keyframe keeps the resolved position.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        // Under the tablet profile neither the phone nor the TV position is applied, so an equal
        // result has to come from the position that was written.
        EXPECT_EQ(actiontest::roundTrip(k)->position(), c.position);
    }
}

TEST(Keyframes, ArchiveRoundTripKeepsEveryClassValue) {
    auto alpha = std::make_shared<QFNAnimationAlphaKeyframe>();
    alpha->setAlpha(0.25);
    alpha->setKeyTime(1.5);
    alpha->setTimingCurve(QFNTimingCurveEaseIn);
    auto a = actiontest::roundTrip(alpha);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->alpha(), 0.25);
    EXPECT_EQ(a->keyTime(), 1.5);
    EXPECT_EQ(a->timingCurve(), QFNTimingCurveEaseIn);

    auto position = std::make_shared<QFNAnimationPositionKeyframe>();
    position->setPosition({1, 2});
    position->setPositionPhone({3, 4});
    position->setPositionTV({5, 6});
    // The handles are set after the position because they are given as absolute points: with (1,
    // 2) in place, the offsets kept are (-1, -2) and (6, 7). A later change of position would
    // shift both.
    position->setPreviousControlPoint({0, 0});
    position->setNextControlPoint({7, 9});
    // Only one of the flags is set, so that a mix-up of x and y in the archive would show.
    position->setPositionPhoneYActive(true);
    auto p = actiontest::roundTrip(position);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->position(), Point(1, 2));
    EXPECT_EQ(p->positionPhone(), Point(3, 4));
    EXPECT_EQ(p->positionTV(), Point(5, 6));
    EXPECT_EQ(p->previousControlPoint(), Point(0, 0));
    EXPECT_EQ(p->nextControlPoint(), Point(7, 9));
    EXPECT_TRUE(p->positionPhoneYActive());
    EXPECT_FALSE(p->positionPhoneXActive());

    auto rotation = std::make_shared<QFNAnimationRotationKeyframe>();
    rotation->setRotation({1, 0, 0, 0.5f});
    // The extra parentheses keep the commas of the braced value from splitting the macro's
    // arguments.
    EXPECT_EQ(actiontest::roundTrip(rotation)->rotation(), (Vector4{1, 0, 0, 0.5f}));

    auto scale = std::make_shared<QFNAnimationScaleKeyframe>();
    scale->setScale({2, 3, 4});
    EXPECT_EQ(actiontest::roundTrip(scale)->scale(), (Vector3{2, 3, 4}));

    auto transform = std::make_shared<QFNAnimationTransformKeyframe>();
    transform->setRotation(45);
    transform->setScale({2, 0.5});
    auto t = actiontest::roundTrip(transform);
    ASSERT_TRUE(t);
    // The degrees are converted to radians and kept by an inner rotation keyframe, so the value
    // comes back close to 45 rather than exactly.
    EXPECT_NEAR(t->rotation(), 45, 1e-4);
    EXPECT_EQ(t->scale(), Size(2, 0.5));
}

TEST(Keyframes, RotationAndScaleAccessors) {
    QFNAnimationRotationKeyframe r;
    r.setRotation({1, 0, 0, 1});
    // Setting the angle also replaces the axis: (1, 0, 0) gives way to (0, 0, 1), a turn in the
    // plane of the screen.
    r.setAngle(0.5);
    EXPECT_EQ(r.rotation(), (Vector4{0, 0, 1, 0.5f}));
    r.setAngleAsDegrees(90);
    EXPECT_FLOAT_EQ(r.rotation().w, float(std::numbers::pi / 2));
    EXPECT_NEAR(r.angleAsDegrees(), 90, 1e-5);

    QFNAnimationScaleKeyframe s;
    s.setScale({1, 2, 3});
    // The two-dimensional setter writes x and y and leaves z at 3.
    s.setScale2D({4, 5});
    EXPECT_EQ(s.scale(), (Vector3{4, 5, 3}));
    s.setScaleY(7);
    EXPECT_EQ(s.scale(), (Vector3{4, 7, 3}));

    QFNAnimationTransformKeyframe t;
    t.setScale({2, 3});
    t.setScaleWidth(5);
    EXPECT_EQ(t.scale(), Size(5, 3));
    t.setRotation(180);
    // The transform keyframe takes degrees, while its inner rotation keyframe holds radians: 180
    // becomes pi.
    EXPECT_NEAR(t.rotationKeyFrame()->angle(), std::numbers::pi, 1e-6);
}

TEST(Keyframes, MatrixConversions) {
    QFNAnimationTransformKeyframe t;
    t.setTransform(Transform3D::identity());
    EXPECT_EQ(t.rotation(), 0.0);
    EXPECT_EQ(t.scale(), Size(1, 1));

    t.setRotation(0);
    t.setScale({2, 3});
    // Without a turn, the matrix differs from a default-constructed one only in the entries for
    // the x scale and the y scale.
    Transform3D diagonal;
    diagonal.m[0] = 2;
    diagonal.m[5] = 3;
    EXPECT_EQ(t.transform(), diagonal);

    // Turn and uniform scale survive a round trip through the matrix.
    const struct {
        // The signs and sizes of the angles matter: an arctangent of the plain ratio would read
        // -120 as 60, because both have the same tangent. The uneven scale is tried with a quarter
        // turn only.
        double degrees;
        Size scale;
    } cases[] = {{30, {2, 2}}, {-120, {0.5, 0.5}}, {90, {2, 3}}, {-90, {1.5, 1.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        QFNAnimationTransformKeyframe source;
        source.setRotation(c.degrees);
        source.setScale(c.scale);
        QFNAnimationTransformKeyframe back;
        back.setTransform(source.transform());
        EXPECT_NEAR(back.rotation(), c.degrees, 1e-4);
        EXPECT_NEAR(back.scaleWidth(), c.scale.width(), 1e-5);
        EXPECT_NEAR(back.scaleHeight(), c.scale.height(), 1e-5);
    }
}

TEST(Keyframes, CopiesKeepValuesButNoAnimation) {
    auto animation = std::make_shared<QFNAnimation>();
    // No type was set, so the cast relies on a new animation making position keyframes. A static
    // cast does not check this.
    auto k = std::static_pointer_cast<QFNAnimationPositionKeyframe>(animation->createKeyframe());
    k->setPosition({4, 4});
    k->setNextControlPoint({6, 4});
    k->setPositionTVXActive(true);
    k->setKeyTime(3);
    auto copy = k->copyAs<QFNAnimationPositionKeyframe>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, k);
    EXPECT_EQ(copy->nextControlPoint(), Point(6, 4));
    EXPECT_TRUE(copy->positionTVXActive());
    EXPECT_EQ(copy->keyTime(), 3.0);
    EXPECT_FALSE(copy->animation());

    // Every field of a position keyframe, each set to its own value, survives a copy.
    QFNAnimationPositionKeyframe full;
    const QMetaObject* meta = full.metaObject();
    int n = 0;
    // Starts at the properties this class declares itself. Inherited ones are not written here,
    // which is why the key time is set separately below.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // The running number makes the values differ: a point that comes third gets (3, 3.5), so
        // swapped fields are noticed. Flags can only alternate, true for odd numbers.
        ++n;
        if (p.metaType().id() == QMetaType::QPointF) {
            ASSERT_TRUE(p.write(&full, QPointF(n, n + 0.5)));
        } else if (p.metaType().id() == QMetaType::Bool) {
            ASSERT_TRUE(p.write(&full, n % 2 == 1));
        }
    }
    full.setKeyTime(7.25);
    auto fullCopy = full.copyAs<QFNAnimationPositionKeyframe>();
    ASSERT_TRUE(fullCopy);
    // The comparison starts at 0 and so takes in the inherited properties too.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        EXPECT_EQ(p.read(fullCopy.get()), p.read(&full)) << p.name();
    }
    EXPECT_EQ(fullCopy->keyTime(), 7.25);

    // Taking over another keyframe copies positions but not the device flags.
    QFNAnimationPositionKeyframe taken;
    taken.initWithKeyframe(*k);
    EXPECT_EQ(taken.nextControlPoint(), Point(6, 4));
    EXPECT_FALSE(taken.positionTVXActive());

    auto transform = std::make_shared<QFNAnimationTransformKeyframe>();
    transform->setScale({2, 2});
    auto transformCopy = transform->copyAs<QFNAnimationTransformKeyframe>();
    // The copy needs a scale keyframe of its own; with a shared one, rescaling the copy would
    // rescale the source.
    EXPECT_NE(transformCopy->scaleKeyFrame(), transform->scaleKeyFrame());
    EXPECT_EQ(transformCopy->scale(), Size(2, 2));
}

// Keyframes holding values that are not finite numbers are left out on reading; the
// others keep their order, also those after the first one left out.
TEST(Keyframes, DamagedKeyframesAreLeftOutOfADecodedAnimation) {
    auto animation = QFNAction::action<QFNAnimation>();
    animation->setAnimationType(QFNAnimationTypeAlpha);
    // Gives alphas 0 to 0.4 in steps of 0.1, at the times 0, 0.25, 0.5, 0.75 and 1.
    for (int k = 0; k < 5; ++k) animation->addKeyframeWithValue(QVariant(0.1 * k), 0.25 * k);
    const auto& made = animation->sortedKeyframes();
    ASSERT_EQ(made.size(), 5);
    // The keyframes are shared pointers, so this changes the ones the animation holds. The second
    // and fourth are spoiled, not two neighbours, so that a sound one follows each gap.
    std::static_pointer_cast<QFNAnimationAlphaKeyframe>(made[1])->setAlpha(std::nan(""));
    std::static_pointer_cast<QFNAnimationAlphaKeyframe>(made[3])->setAlpha(INFINITY);
    const auto read = actiontest::roundTrip(animation);
    ASSERT_TRUE(read);
    QList<double> times;
    for (const auto& k : read->sortedKeyframes()) times << k->keyTime();
    // Multiples of 0.25 are exact in binary, so the times can be compared without a tolerance.
    EXPECT_EQ(times, (QList<double>{0, 0.5, 1}));
}
