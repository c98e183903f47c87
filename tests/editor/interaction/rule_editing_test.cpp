// The editor's keys on library rules: what each reads and writes, and that the rules
// they leave behind fire for the events the author meant.

#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNWaitAction.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using Keys = QVEEventRuleEditing;

// Makes a new rule for one event class, with no conditions added. The rule is given the address of
// the meta object, so callers pass static ones, which outlive it.
QFNEventRuleRef ruleOf(const QMetaObject& cls) { return std::make_shared<QFNEventRule>(&cls); }

// Asks the rule itself whether it fires, by putting the angle into a swipe event as its threshold.
// The angle checks can then judge behaviour without knowing how the bounds are stored.
bool firesForAngle(const QFNEventRule& rule, double angle) {
    QFNSwipeEvent event;
    event.setThreshold(angle);
    return rule.appliesToEvent(event);
}

QList<double> sampleAngles() {
    QList<double> angles;
    for (int i = -36; i <= 36; ++i) angles << i * std::numbers::pi / 36 * 0.999;
    return angles;
}

TEST(RuleEditing, TriggerAndTarget) {
    QFNRegisterRuntimeClasses();
    auto tap = ruleOf(QFNTapEvent::staticMetaObject);
    EXPECT_EQ(Keys::triggerID(*tap), std::nullopt);
    Keys::setValueForKey(*tap, QString("pip"), "triggerID");
    // A second write to the same key must replace the condition, not add another one. That is why
    // one condition is left below and an event from "pip" no longer fires the rule.
    Keys::setValueForKey(*tap, QString("basket"), "triggerID");
    EXPECT_EQ(Keys::valueForKey(*tap, "triggerID"), QVariant("basket"));
    EXPECT_EQ(tap->conditionsForKey("triggerID").size(), 1);
    QFNTapEvent event;
    event.setTriggerID("basket");
    EXPECT_TRUE(tap->appliesToEvent(event));
    event.setTriggerID("pip");
    EXPECT_FALSE(tap->appliesToEvent(event));
    // An absent target still leaves one condition, with nothing to match.
    Keys::setTargetID(*tap, std::nullopt);
    ASSERT_EQ(tap->conditionsForKey("targetID").size(), 1);
    EXPECT_FALSE(tap->conditionsForKey("targetID").first()->attributeValue().isValid());

    // Device rules have no trigger of their own, whatever their conditions say.
    for (const QMetaObject* cls :
         {&QFNTiltEvent::staticMetaObject, &QFNShakeEvent::staticMetaObject, &QFNEvent::staticMetaObject}) {
        // The condition is added directly to the rule, past the accessors, so that both directions
        // show: reading still answers "Device", and writing "sun" leaves the stored "pip" as it
        // was.
        auto rule = ruleOf(*cls);
        rule->addCondition(std::make_shared<QFNConditionObject>("triggerID", QString("pip")));
        Keys::setTriggerID(*rule, QString("sun"));
        EXPECT_EQ(Keys::triggerID(*rule), "Device");
        EXPECT_EQ(rule->conditionsForKey("triggerID").first()->attributeValue(), QVariant("pip"));
    }
}

TEST(RuleEditing, ThresholdReadsNumbersOnly) {
    auto swipe = ruleOf(QFNSwipeEvent::staticMetaObject);
    // With no condition the result is an invalid QVariant, not 0, because 0 would be an angle like
    // any other.
    EXPECT_FALSE(Keys::valueForKey(*swipe, "threshold").isValid());
    // The value is written under one key and read under another: boundedThreshold ends up as a
    // threshold condition. It acts as a lower bound, so with 0.5 a swipe at 0.6 fires and one at
    // 0.4 doesn't.
    Keys::setValueForKey(*swipe, 0.5, "boundedThreshold");
    EXPECT_EQ(Keys::threshold(*swipe), 0.5);
    EXPECT_TRUE(firesForAngle(*swipe, 0.6));
    EXPECT_FALSE(firesForAngle(*swipe, 0.4));
    swipe->removeConditionsForKey("threshold");
    // This condition has the right key but holds text. Reading must give nothing, not a number
    // made from "up".
    swipe->addCondition(std::make_shared<QFNConditionObject>("threshold", QString("up")));
    EXPECT_EQ(Keys::threshold(*swipe), std::nullopt);
}

TEST(RuleEditing, AngleRangesFireForTheSameAnglesAfterARoundTrip) {
    // Each pair is a centre and a full width in radians, not two bounds. The second, third and
    // fourth cross the seam at ±π; the fourth, for example, runs from π/4 to 5π/4. The first and
    // last stay clear of it.
    const QList<QList<double>> ranges{{0, std::numbers::pi},
                                      {std::numbers::pi, std::numbers::pi / 2},
                                      {-std::numbers::pi + 0.2, 1.0},
                                      {3 * std::numbers::pi / 4, std::numbers::pi},
                                      {0.3, 0.4}};
    for (const QList<double>& range : ranges) {
        SCOPED_TRACE(QString("%1 %2").arg(range[0]).arg(range[1]).toStdString());
        auto rule = ruleOf(QFNSwipeEvent::staticMetaObject);
        Keys::setValueForKey(*rule, QVariantList{range[0], range[1]}, "angleRange");
        QList<bool> fired;
        for (double angle : sampleAngles()) {
            // Inside the range, measured the short way round from its centre.
            const double off = std::remainder(angle - range[0], 2 * std::numbers::pi);
            // Samples within 1e-6 of a bound are not judged, since rounding could put them on
            // either side. For centre π and width π/2, an angle of -3.0 is about 0.14 from the
            // centre once wrapped, inside the half width of about 0.79, so it must fire.
            if (std::abs(std::abs(off) - range[1] / 2) > 1e-6) {
                EXPECT_EQ(firesForAngle(*rule, angle), std::abs(off) <= range[1] / 2) << angle;
            }
            fired << firesForAngle(*rule, angle);
        }
        const QVariantList read = Keys::valueForKey(*rule, "angleRange").toList();
        ASSERT_EQ(read.size(), 2);
        // Only the width is compared with the input. The centre is tested by its effect: the pair
        // just read is written back and must fire for the same samples as before.
        EXPECT_NEAR(read[1].toDouble(), range[1], 1e-9);
        Keys::setValueForKey(*rule, read, "angleRange");
        QList<bool> again;
        for (double angle : sampleAngles()) again << firesForAngle(*rule, angle);
        EXPECT_EQ(again, fired);
    }

    auto rule = ruleOf(QFNSwipeEvent::staticMetaObject);
    Keys::setAngleRange(*rule, QVariantList{0, std::numbers::pi});
    const auto bounds = rule->conditionsForKey("threshold");
    ASSERT_EQ(bounds.size(), 2);
    // The lower bound, 0 - π/2, is expected first. The cast is unchecked, so these lines depend on
    // setAngleRange storing both bounds as primitive conditions.
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<QFNConditionPrimitive>(bounds[0])->value(), -std::numbers::pi / 2);
    EXPECT_EQ(std::static_pointer_cast<QFNConditionPrimitive>(bounds[0])->relation(), 3u);
    EXPECT_EQ(std::static_pointer_cast<QFNConditionPrimitive>(bounds[1])->relation(), 5u);
    EXPECT_EQ(rule->booleanOperatorForKey("threshold"), 0);
    Keys::setAngleRange(*rule, QVariantList{std::numbers::pi, std::numbers::pi / 2});
    // This range runs from 3π/4 to 5π/4 and crosses the seam. Angles above 3π/4 must fire and so
    // must angles below -3π/4, but no single angle is both, so the two bounds have to be joined
    // differently than for the range round 0.
    EXPECT_EQ(rule->booleanOperatorForKey("threshold"), 1);
    // One number, or three bounds, is no range.
    Keys::setAngleRange(*rule, QVariantList{1.0});
    // A list of the wrong length doesn't leave the earlier range in place. Both old bounds are
    // gone, and a rule without bounds reads as {0, 0}.
    EXPECT_TRUE(rule->conditionsForKey("threshold").isEmpty());
    EXPECT_EQ(Keys::angleRange(*rule), (QList<double>{0, 0}));
    for (int i = 0; i < 3; ++i) rule->addCondition(std::make_shared<QFNConditionPrimitive>("threshold", 3, 0.1));
    EXPECT_EQ(Keys::angleRange(*rule), (QList<double>{0, 0}));
}

TEST(RuleEditing, TiltStateAndDeviceMotion) {
    auto tilt = ruleOf(QFNTiltEvent::staticMetaObject);
    // Lower case is accepted for this key and reads back as "Left". The motion and start or end
    // states further down are stricter about case.
    Keys::setValueForKey(*tilt, QString("left"), "tiltOption");
    EXPECT_EQ(Keys::valueForKey(*tilt, "tiltOption"), QVariant("Left"));
    QFNTiltEvent event;
    event.setTiltOption(QFNTiltOptionLeft);
    EXPECT_TRUE(tilt->appliesToEvent(event));
    event.setTiltOption(QFNTiltOptionUp);
    EXPECT_FALSE(tilt->appliesToEvent(event));
    EXPECT_EQ(Keys::deviceMotionState(*tilt), "Tilted");
    Keys::setDeviceMotionState(*tilt, QString("Shaken"));
    EXPECT_EQ(tilt->eventClass(), &QFNShakeEvent::staticMetaObject);
    Keys::setDeviceMotionState(*tilt, QString("Tilted"));
    // Going to "Shaken" and back loses the direction: the earlier "Left" doesn't return with the
    // tilt class.
    EXPECT_EQ(Keys::tiltOption(*tilt), std::nullopt);
    // The lower-case state is not recognised, so the call changes nothing and the rule keeps its
    // tilt class.
    Keys::setDeviceMotionState(*tilt, QString("shaken"));
    EXPECT_EQ(tilt->eventClass(), &QFNTiltEvent::staticMetaObject);

    // Each row holds the class before, the state written and the class expected after. Began and
    // ended classes swap within their own pair. A spelling such as "ends", or a class without such
    // a pair, such as tap, leaves the rule unchanged.
    const QList<std::tuple<const QMetaObject*, QString, const QMetaObject*>> states{
        {&QFNActionBeganEvent::staticMetaObject, "Ends", &QFNActionEndedEvent::staticMetaObject},
        {&QFNVideoEndedEvent::staticMetaObject, "Starts", &QFNVideoBeganEvent::staticMetaObject},
        {&QFNDiscourseBeganEvent::staticMetaObject, "Ends", &QFNDiscourseEndedEvent::staticMetaObject},
        {&QFNActionBeganEvent::staticMetaObject, "ends", &QFNActionBeganEvent::staticMetaObject},
        {&QFNTapEvent::staticMetaObject, "Ends", &QFNTapEvent::staticMetaObject},
        // A scene start rule stays one.
        {&QFNEvent::staticMetaObject, "Starts", &QFNEvent::staticMetaObject},
    };
    for (const auto& [from, state, to] : states) {
        auto rule = ruleOf(*from);
        Keys::setValueForKey(*rule, state, "state");
        EXPECT_EQ(rule->eventClass(), to) << from->className() << " " << state.toStdString();
    }
    EXPECT_EQ(Keys::state(*ruleOf(QFNVideoBeganEvent::staticMetaObject)), "Starts");
    EXPECT_EQ(Keys::state(*ruleOf(QFNTapEvent::staticMetaObject)), std::nullopt);
}

TEST(RuleEditing, PressEffectsWaitAndKeepTheirDuration) {
    auto press = ruleOf(QFNPressEvent::staticMetaObject);
    // A press rule wraps its effect: the outer group holds an inner group of two, a wait and then
    // the effect. Readers hide this, so actions() gives one description and the wait appears as
    // the press duration, 1.0 by default.
    Keys::setValueForKey(*press, true, "addAction");
    const auto group = std::dynamic_pointer_cast<QFNActionGroup>(press->action());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->actions().size(), 1);
    const auto sub = std::dynamic_pointer_cast<QFNActionGroup>(group->actions().first());
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNWaitAction>(sub->actions()[0]));
    EXPECT_EQ(Keys::actions(*press).size(), 1);
    EXPECT_EQ(Keys::pressDuration(*press), 1.0);

    // Duration and run order are set before the list is replaced, so the checks after setActions
    // show that both carry over. The second effect is new, and its wait must get the 2.5 too.
    Keys::setValueForKey(*press, 2.5, "pressDuration");
    group->setRunOrder(1);
    auto descriptions = Keys::actions(*press);
    descriptions.first()->setType(QVEActionType::soundEffect);
    descriptions.first()->setTargetID("sound-chime");
    descriptions << std::make_shared<QVEEventActionDescription>();
    Keys::setActions(*press, descriptions);
    EXPECT_EQ(Keys::pressDuration(*press), 2.5);
    EXPECT_EQ(group->runOrder(), 1u);
    for (const QFNActionRef& child : group->actions()) {
        const auto wrapped = std::dynamic_pointer_cast<QFNActionGroup>(child);
        ASSERT_TRUE(wrapped);
        // The wait has to stay the first child of each wrapper, because this cast doesn't check
        // what it gets.
        EXPECT_EQ(std::static_pointer_cast<QFNWaitAction>(wrapped->actions()[0])->waitTime(), 2.5);
    }
    const auto read = Keys::actions(*press);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->type(), QVEActionType::soundEffect);
    EXPECT_EQ(read[0]->targetID(), "sound-chime");
}

TEST(RuleEditing, EffectsTheEditorDoesNotDescribeSurviveAnEdit) {
    auto tap = ruleOf(QFNTapEvent::staticMetaObject);
    auto wait = QFNWaitAction::actionWithDelay(3);
    auto nested = std::make_shared<QFNActionGroup>();
    QFNActionGroupEditing::addAction(nested, std::make_shared<QFNSoundEffectAction>());
    auto sound = std::make_shared<QFNSoundEffectAction>();
    for (const QFNActionRef& action : QList<QFNActionRef>{wait, nested, sound}) Keys::addNewAction(*tap, action);
    auto descriptions = Keys::actions(*tap);
    // The bare wait and the nested group get a description as well, so positions in the list match
    // positions in the group. The edit below relies on this when it picks index 2 for the sound.
    ASSERT_EQ(descriptions.size(), 3);
    descriptions[2]->setTargetID("sound-pop");
    // All three descriptions go back boxed in one list, though just the third was changed. The
    // first two stand for effects that must come through untouched.
    Keys::setValueForKey(*tap,
                         QVariantList{foundation::boxObject(descriptions[0]), foundation::boxObject(descriptions[1]),
                                      foundation::boxObject(descriptions[2])},
                         "actions");
    const auto group = std::static_pointer_cast<QFNActionGroup>(tap->action());
    ASSERT_EQ(group->actions().size(), 3);
    // Pointers are compared here, so the same wait and nested group objects must still be in the
    // group, not rebuilt ones. The sound is checked by its identifier instead, so a new object
    // would do there.
    EXPECT_EQ(group->actions()[0], wait);
    EXPECT_EQ(group->actions()[1], nested);
    EXPECT_EQ(std::static_pointer_cast<QFNSoundEffectAction>(group->actions()[2])->soundEffectID(), "sound-pop");
    EXPECT_EQ(group->runOrder(), 0u);
    // An action that is not a group becomes the first effect of one.
    auto single = ruleOf(QFNTapEvent::staticMetaObject);
    single->setAction(sound);
    Keys::addAction(*single);
    EXPECT_EQ(std::static_pointer_cast<QFNActionGroup>(single->action())->actions().first(), sound);
}

TEST(RuleEditing, NewRulesByTypeNameAndLimitedKinds) {
    // These are short words, not display names, followed through to the event class. Drag, Action
    // and Video give the ended class, while Dialogue gives the began class.
    const QList<std::pair<QString, const QMetaObject*>> names{
        {"Tap", &QFNTapEvent::staticMetaObject},
        {"Press", &QFNPressEvent::staticMetaObject},
        {"Drag", &QFNDragEndedEvent::staticMetaObject},
        {"Swipe", &QFNSwipeEvent::staticMetaObject},
        {"Dialogue", &QFNDiscourseBeganEvent::staticMetaObject},
        {"Action", &QFNActionEndedEvent::staticMetaObject},
        {"Video", &QFNVideoEndedEvent::staticMetaObject},
        {"Scene", &QFNEvent::staticMetaObject},
        {"Motion", &QFNTiltEvent::staticMetaObject},
        {"Shake", &QFNShakeEvent::staticMetaObject},
    };
    for (const auto& [name, cls] : names) {
        const QFNEventRuleRef rule = Keys::ruleForTypeDescription(name);
        ASSERT_TRUE(rule) << name.toStdString();
        EXPECT_EQ(rule->eventClass(), cls);
        // A new rule has no effects and no bounds, yet the readers still answer with defaults. A
        // duration of 1.0 is expected for every kind here, not just for Press.
        EXPECT_TRUE(Keys::actions(*rule).isEmpty());
        EXPECT_EQ(Keys::pressDuration(*rule), 1.0);
        EXPECT_EQ(Keys::angleRange(*rule), (QList<double>{0, 0}));
    }
    // A word that isn't accepted, or a null string, gives a null rule. Callers have to test the
    // result before using it, as the loop above does.
    EXPECT_FALSE(Keys::ruleForTypeDescription("Drag Ended"));
    EXPECT_FALSE(Keys::ruleForTypeDescription(QString()));
    const QFNEventRuleRef scene = Keys::ruleForTypeDescription("Scene");
    // The description is the kind's display name, not the word "Scene" from which the rule was
    // made.
    EXPECT_EQ(Keys::typeDescription(*scene), "Scene Start");
    EXPECT_EQ(Keys::triggerID(*scene), "Device");
    EXPECT_TRUE(Keys::ruleHasLimitedType(*scene));
    EXPECT_EQ(Keys::state(*Keys::ruleForTypeDescription("Action")), "Ends");
    // The order is that of QVEEventType::limitedTypes, with each kind given by its display name.
    EXPECT_EQ(Keys::limitedTypesDescriptions(), (QStringList{"Tap", "Shake", "Action Began", "Action Ended",
                                                             "Video Began", "Video Ended", "Scene Start"}));
    for (const QMetaObject* cls :
         {&QFNTapEvent::staticMetaObject, &QFNShakeEvent::staticMetaObject, &QFNVideoBeganEvent::staticMetaObject})
        EXPECT_TRUE(Keys::ruleHasLimitedType(*ruleOf(*cls)));
    // The limit goes by the single kind and not by its group: Shake is limited, while Tilt, the
    // other half of Motion, isn't.
    for (const QMetaObject* cls : {&QFNPressEvent::staticMetaObject, &QFNTiltEvent::staticMetaObject})
        EXPECT_FALSE(Keys::ruleHasLimitedType(*ruleOf(*cls)));
}

} // namespace
