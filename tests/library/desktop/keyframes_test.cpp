/*
 * Checks how a position keyframe combines a tablet position with phone and TV overrides, and how
 * action groups keep their member lists and back links in step. The keyframe from perDevice serves
 * the first three tests: a device number picks the override, a flag for each axis switches it on,
 * and the device scale is applied when the position is read. Copies and archives are shown to keep
 * the stored positions and flags but not the selected device. The later tests look at lists held
 * by an owner: an animation's sorted keyframes and a group's actions.
 */
#include "archives.h"

#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNModelClasses.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <gtest/gtest.h>

using foundation::Point;

namespace {

// Tablet (100, 200), phone (50, 60) with only the phone's x switched on.
std::shared_ptr<QFNAnimationPositionKeyframe> perDevice() {
    auto k = std::make_shared<QFNAnimationPositionKeyframe>();
    k->setStandardizedPosition({100, 200});
    k->setPositionPhone({50, 60});
    // The TV position is stored while both of its axes are off, so device 2 shows the tablet's
    // point until a test sets a TV flag.
    k->setPositionTV({7, 8});
    k->setPositionPhoneXActive(true);
    return k;
}

// Archives the object and reads it back as T, registering the model classes first. The error is
// not reported from here, so a caller has to test the returned pointer before using it.
template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object) {
    QFNRegisterModelClasses();
    foundation::Error error;
    const QByteArray data =
        foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(object), &error);
    return foundation::unboxObjectAs<T>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
}

} // namespace

TEST(PerDeviceKeyframes, ResolveForTheDeviceAndScaleSetOnThem) {
    struct Case {
        quint64 device;
        double scale;
        Point position;
    };
    // The axes fall back independently. Device 1 at scale 0.5 takes x 50 from the phone and y 200
    // from the tablet, then halves both to (25, 100). Device 2 has no axis switched on and halves
    // the tablet's (100, 200).
    const Case cases[] = {{0, 1.0, {100, 200}}, {1, 1.0, {50, 200}}, {1, 0.5, {25, 100}}, {2, 0.5, {50, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device * 10 + c.scale);
        auto k = perDevice();
        k->setDeviceSpecification(c.device);
        k->setDeviceScale(c.scale);
        EXPECT_EQ(k->position(), c.position);
        EXPECT_EQ(k->standardizedPosition(), Point(100, 200)) << "nothing is folded into the tablet position";
        // Handles start at (-20, -20) and (20, 20) and scale with the device.
        EXPECT_EQ(k->previousControlPoint(), c.position + Point(-20, -20) * c.scale);
        EXPECT_EQ(k->nextControlPoint(), c.position + Point(20, 20) * c.scale);
    }

    auto scaled = std::make_shared<QFNAnimationPositionKeyframe>();
    scaled->setStandardizedPosition({10, 10});
    scaled->setDeviceScale(2);
    // The scale reaches both the point and the handle: 10 * 2 - 20 * 2 = -20, and 10 * 2 + 20 * 2
    // = 60.
    EXPECT_EQ(scaled->previousControlPoint(), Point(-20, -20));
    EXPECT_EQ(scaled->nextControlPoint(), Point(60, 60));
}

TEST(PerDeviceKeyframes, SettersGoToTheDevicesOverrideAndHandlesAreOffsets) {
    auto k = perDevice();
    k->setDeviceSpecification(1);
    k->setDeviceScale(0.5);
    // x has an active phone override and is written there; y has none, so 30 lands in the tablet
    // position although the phone is selected.
    k->setPositionX(10);
    k->setPositionY(30);
    EXPECT_EQ(k->positionPhone(), Point(10, 60)) << "the phone's x, undivided by the scale";
    EXPECT_EQ(k->standardizedPosition(), Point(100, 30));
    k->setDeviceSpecification(0);
    k->setPositionX(11);
    EXPECT_EQ(k->standardizedPosition(), Point(11, 30));

    auto handles = std::make_shared<QFNAnimationPositionKeyframe>();
    handles->setStandardizedPosition({10, 10});
    // A handle is given as a point but kept as a distance from the keyframe: (30, 40) - (10, 10) =
    // (20, 30).
    handles->setNextControlPoint({30, 40});
    EXPECT_EQ(handles->nextControlPointOffset(), Point(20, 30));
    // Only y changes; x keeps its default offset, 10 - 20 = -10.
    handles->setPreviousControlPointY(4);
    EXPECT_EQ(handles->previousControlPoint(), Point(-10, 4));
    // Measured from the stored tablet position, whatever the device shows.
    auto phone = perDevice();
    phone->setDeviceSpecification(1);
    // The phone shows (50, 200), yet the stored offset is (60, 210) - (100, 200) = (-40, 10).
    phone->setPreviousControlPoint({60, 210});
    EXPECT_EQ(phone->previousControlPointOffset(), Point(-40, 10));
}

TEST(PerDeviceKeyframes, CopiesAndArchivesKeepEveryDevice) {
    auto k = perDevice();
    k->setPositionTVYActive(true);
    // Device 2 and scale 3 differ from the defaults 0 and 1, so the checks on the copy can tell a
    // reset from a copied value.
    k->setDeviceSpecification(2);
    k->setDeviceScale(3);
    k->setNextControlPointOffset({1, 2});

    const auto copy = std::static_pointer_cast<QFNAnimationPositionKeyframe>(k->copy());
    EXPECT_EQ(copy->deviceSpecification(), 0u);
    EXPECT_EQ(copy->deviceScale(), 1.0);
    EXPECT_EQ(copy->standardizedPosition(), Point(100, 200));
    EXPECT_EQ(copy->positionTV(), Point(7, 8));
    EXPECT_TRUE(copy->positionPhoneXActive());
    EXPECT_TRUE(copy->positionTVYActive());
    EXPECT_EQ(copy->nextControlPointOffset(), Point(1, 2));

    // A keyframe made from another takes its resolved position as tablet position.
    auto made = std::make_shared<QFNAnimationPositionKeyframe>();
    // For the TV, k resolves to (100, 8) because its y override is on, and scale 3 makes that
    // (300, 24). The override is already folded in, so the new keyframe has the TV flag off; the
    // stored phone point is still carried over.
    made->initWithKeyframe(*k);
    EXPECT_EQ(made->standardizedPosition(), Point(100 * 3, 8 * 3));
    EXPECT_FALSE(made->positionTVYActive());
    EXPECT_EQ(made->positionPhone(), Point(50, 60));

    const auto read = roundTrip(k);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->standardizedPosition(), Point(100, 200));
    EXPECT_EQ(read->positionPhone(), Point(50, 60));
    EXPECT_EQ(read->positionTV(), Point(7, 8));
    EXPECT_TRUE(read->positionPhoneXActive());
    EXPECT_TRUE(read->positionTVYActive());
    EXPECT_FALSE(read->positionPhoneYActive());
    EXPECT_EQ(read->deviceSpecification(), 0u);
}

TEST(PerDeviceKeyframes, ChangesByKeyReachTheAnimation) {
    auto animation = std::make_shared<QFNAnimation>();
    auto early = std::make_shared<QFNAnimationPositionKeyframe>();
    auto late = std::make_shared<QFNAnimationPositionKeyframe>();
    early->setKeyTime(0.1);
    late->setKeyTime(0.9);
    animation->addKeyframe(early);
    animation->addKeyframe(late);
    // The change goes through the key, not through setKeyTime: early moves from 0.1 to 1.0 and so
    // falls behind late at 0.9.
    early->setValueForKey(1.0, QFNAnimationKeyframeKeyTimeKey);
    ASSERT_EQ(animation->sortedKeyframes().size(), 2);
    EXPECT_EQ(animation->sortedKeyframes().first(), late) << "a new key time re-sorts";
    late->setValueForKey(40.0, QFNAnimationKeyframePositionXKey);
    EXPECT_EQ(late->positionX(), 40.0);
    EXPECT_EQ(animation->sortedKeyframes().first(), late);
}

TEST(ActionGroupEditing, MembersPointBackToTheOneGroupThatHoldsThem) {
    auto first = std::make_shared<QFNActionGroup>();
    auto second = std::make_shared<QFNActionGroup>();
    auto a = std::make_shared<QFNAction>();
    auto b = std::make_shared<QFNAnimation>();
    QFNActionGroupEditing::setActions(first, {a, b});
    EXPECT_EQ(a->actionGroup().lock(), first);
    EXPECT_EQ(QFNActionGroupEditing::animations(*first), (QList<std::shared_ptr<QFNAnimation>>{b}));

    // Joining second also takes a out of first's list, so it is not left listed in both groups.
    QFNActionGroupEditing::addAction(second, a);
    EXPECT_EQ(first->actions(), (QList<QFNActionRef>{b}));
    EXPECT_EQ(a->actionGroup().lock(), second);

    QFNActionGroupEditing::insertAction(first, a, 0);
    EXPECT_EQ(first->actions(), (QList<QFNActionRef>{a, b}));
    EXPECT_TRUE(second->actions().isEmpty());
    QFNActionGroupEditing::addAction(first, a);
    EXPECT_EQ(first->actions(), (QList<QFNActionRef>{b, a})) << "a member moves to the end";

    auto stranger = std::make_shared<QFNAction>();
    // The link names second, so a removal from first has to look at membership before it clears
    // anything.
    stranger->setActionGroup(second);
    QFNActionGroupEditing::removeAction(first, stranger);
    EXPECT_EQ(stranger->actionGroup().lock(), second) << "a non-member keeps its link";

    // Emptying the list must also clear the back links of the members that drop out.
    QFNActionGroupEditing::setActions(first, {});
    EXPECT_FALSE(a->actionGroup().lock());
    EXPECT_FALSE(b->actionGroup().lock());
    QFNActionGroupEditing::addAction(first, first);
    EXPECT_TRUE(first->actions().isEmpty()) << "a group never holds itself";
}
