// Events, conditions and event rules: matching, archive form, duplication, relinking.

#include "runtime_test_support.h"

#include <library/model/QFNActionGroup.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNWaitAction.h>
#include <library/runtime/QFNEvent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Each call makes a new object. Tests that depend on which object is in a rule, and not only on
// its content, must therefore keep the pointer they get here.
std::shared_ptr<QFNConditionObject> objectCondition(const QString& key, const QVariant& object) {
    return std::make_shared<QFNConditionObject>(key, object);
}

// The relation is passed through as a plain number, so a caller can also hand in one outside the
// named relations, as the table below does with 9.
std::shared_ptr<QFNConditionPrimitive> primitiveCondition(const QString& key, quint64 relation, double value) {
    return std::make_shared<QFNConditionPrimitive>(key, relation, value);
}

// Accepts any meta-object, not just those of event classes. The last row of the table below needs
// this to build a rule on QFNModel.
QFNEventRuleRef ruleOf(const QMetaObject* cls) { return std::make_shared<QFNEventRule>(cls); }

} // namespace

// Reading and writing are not symmetric: unknown text reads as 0, but 0 has no text of its own and
// writes as a null string.
TEST(RuntimeEvents, TiltDirectionsReadInAnyCaseAndWriteOnlyKnownValues) {
    EXPECT_EQ(QFNTiltEvent::directionFromString(QStringLiteral("uP")), 1);
    EXPECT_EQ(QFNTiltEvent::directionFromString(QStringLiteral("DOWN")), 2);
    EXPECT_EQ(QFNTiltEvent::directionFromString(QStringLiteral("left")), 3);
    EXPECT_EQ(QFNTiltEvent::directionFromString(QStringLiteral("Right")), 4);
    // The whole word has to match. "Upward" begins with "up" and would read as 1 if a prefix were
    // enough.
    EXPECT_EQ(QFNTiltEvent::directionFromString(QStringLiteral("Upward")), 0);
    EXPECT_EQ(QFNTiltEvent::directionFromString(QString()), 0);
    EXPECT_EQ(QFNTiltEvent::tiltEventToString(3), QStringLiteral("Left"));
    // 0 is the value for unknown text, 5 lies just past the last direction and -1 below the first.
    // Each must give a null string, not the name of a neighbouring direction.
    for (qint64 option : {qint64(0), qint64(5), qint64(-1)})
        EXPECT_TRUE(QFNTiltEvent::tiltEventToString(option).isNull());
}

// The named keys and the position are two views of one value: writing positionX as 7 turns (3, 4)
// into (7, 4) and leaves y as it was.
TEST(RuntimeEvents, TapCoordinatesAreReadableAndWritableByName) {
    QFNTapEvent tap;
    tap.setPosition({3, 4});
    tap.setValueForKey(7.0, QStringLiteral("positionX"));
    EXPECT_EQ(tap.position(), QPointF(7, 4));
    EXPECT_DOUBLE_EQ(tap.valueForKey(QStringLiteral("positionY")).toDouble(), 4.0);
    QFNPressEvent press;
    // A key the event does not have gives an empty optional, which a caller can tell apart from a
    // coordinate that is 0.
    EXPECT_FALSE(qfnEventValueForKey(press, QStringLiteral("positionX")).has_value());
}

// ---------------------------------------------------------------------------

struct AppliesCase {
    // Printed when a row fails, since all rows share one expectation in the loop.
    const char* name;
    // Rule and event are stored as factories, so nothing is built until the loop reaches the row,
    // and no row can change an object another row uses.
    std::function<QFNEventRuleRef()> rule;
    std::function<std::shared_ptr<QFNEvent>()> event;
    bool applies;
};

TEST(RuntimeEventRules, AppliesToEvent) {
    // Returns a factory, not an event. The trigger is captured by value because the inner lambda
    // is called long after this call has returned. The x of 3 is what the "positionX on a tap" row
    // compares with 1.
    auto tapOn = [](const QString& trigger) {
        return [trigger] {
            auto tap = std::make_shared<QFNTapEvent>();
            tap->setTriggerID(trigger);
            tap->setPosition({3, 4});
            return std::static_pointer_cast<QFNEvent>(tap);
        };
    };
    auto swipeWith = [](double threshold) {
        return [threshold] {
            auto swipe = std::make_shared<QFNSwipeEvent>();
            swipe->setThreshold(threshold);
            return std::static_pointer_cast<QFNEvent>(swipe);
        };
    };
    auto press = [] { return std::static_pointer_cast<QFNEvent>(std::make_shared<QFNPressEvent>()); };
    // The rule is bound to the swipe class and the events come from swipeWith, so the class
    // matches in each threshold row and the result depends on the comparison alone.
    auto thresholdRule = [](quint64 relation, double value) {
        return [relation, value] {
            auto rule = ruleOf(&QFNSwipeEvent::staticMetaObject);
            rule->addCondition(primitiveCondition(QStringLiteral("threshold"), relation, value));
            return rule;
        };
    };
    // All conditions go under the one trigger key, so the operator decides how they combine: 0
    // asks for all of them, 1 for at least one, and 2 lets the rule apply even when none matches.
    auto triggerRule = [](QVariantList objects, qint64 op) {
        return [objects, op] {
            auto rule = std::make_shared<QFNEventRule>();
            for (const QVariant& object : objects) rule->addCondition(objectCondition(QFNEventTriggerIDKey, object));
            rule->setBooleanOperator(op, QFNEventTriggerIDKey);
            return rule;
        };
    };
    // Empties two keys in two ways: the trigger key in one call, the target key by removing its
    // only condition. The operator is set on the target key. Because operator 1 then makes the
    // rule fail, an emptied key still counts: "any of" nothing is false, "all of" nothing is true.
    // This differs from a rule that never had conditions, which applies.
    auto emptyListRule = [](qint64 op) {
        return [op] {
            auto rule = std::make_shared<QFNEventRule>();
            rule->addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("T1")));
            rule->removeConditionsForKey(QFNEventTriggerIDKey);
            rule->addCondition(objectCondition(QFNEventTargetIDKey, QStringLiteral("X")));
            rule->removeCondition(rule->conditionsForKey(QFNEventTargetIDKey).first());
            rule->setBooleanOperator(op, QFNEventTargetIDKey);
            return rule;
        };
    };
    // Not-a-number is unequal to every number, so the equal row expects false and the not-equal
    // row true.
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Rows with the same event differ in one input, so a failure points at one rule. With triggers
    // T1 and T2 and a tap on T2, operator 1 gives true because T2 matches, while operator 0 gives
    // false because T1 does not. In the row without a trigger both sides are null strings, and
    // still the rule must not apply: a missing trigger matches nothing.
    const AppliesCase cases[] = {
        {"no conditions", [] { return std::make_shared<QFNEventRule>(); }, tapOn("T1"), true},
        {"operator 1, empty list", emptyListRule(1), tapOn("T1"), false},
        {"operator 0, empty list", emptyListRule(0), tapOn("T1"), true},
        {"operator 2 demands nothing", triggerRule({QStringLiteral("T9")}, 2), tapOn("T1"), true},
        {"positionX on a tap",
         [] {
             // No event class is given, so the rule is open to a tap, and the condition holds
             // because 3 > 1.
             auto rule = std::make_shared<QFNEventRule>();
             rule->addCondition(primitiveCondition(QStringLiteral("positionX"), QFNConditionRelationGreaterThan, 1.0));
             return rule;
         },
         tapOn("T1"), true},
        {"positionX on a press",
         [] {
             // The rule's class matches the press, so the expected false can only come from the
             // key that a press does not have.
             auto rule = ruleOf(&QFNPressEvent::staticMetaObject);
             rule->addCondition(primitiveCondition(QStringLiteral("positionX"), QFNConditionRelationGreaterThan, 1.0));
             return rule;
         },
         press, false},
        {"number condition against a string",
         [] {
             // "T1" is not the number 0, yet "not equal" must fail here: a value that is not a
             // number fails the condition instead of counting as different.
             auto rule = std::make_shared<QFNEventRule>();
             rule->addCondition(primitiveCondition(QFNEventTriggerIDKey, QFNConditionRelationNotEqual, 0));
             return rule;
         },
         tapOn("T1"), false},
        {"threshold >= 0.3", thresholdRule(QFNConditionRelationGreaterThanOrEqual, 0.3), swipeWith(0.3), true},
        {"threshold == 0.3", thresholdRule(QFNConditionRelationEqual, 0.3), swipeWith(0.3), true},
        {"threshold != 0.3", thresholdRule(QFNConditionRelationNotEqual, 0.3), swipeWith(0.3), false},
        {"threshold > 0.3", thresholdRule(QFNConditionRelationGreaterThan, 0.3), swipeWith(0.3), false},
        {"threshold <= 0.3", thresholdRule(QFNConditionRelationLessThanOrEqual, 0.3), swipeWith(0.3), true},
        {"threshold < 0.5", thresholdRule(QFNConditionRelationLessThan, 0.5), swipeWith(0.3), true},
        {"relation out of range", thresholdRule(9, 0.3), swipeWith(0.3), false},
        {"not-a-number, equal", thresholdRule(QFNConditionRelationEqual, 0.3), swipeWith(nan), false},
        {"not-a-number, not equal", thresholdRule(QFNConditionRelationNotEqual, 0.3), swipeWith(nan), true},
        {"trigger equal", triggerRule({QStringLiteral("T1")}, 0), tapOn("T1"), true},
        {"trigger differs", triggerRule({QStringLiteral("T2")}, 0), tapOn("T1"), false},
        {"event without a trigger", triggerRule({QString()}, 0), tapOn(QString()), false},
        {"any of two triggers", triggerRule({QStringLiteral("T1"), QStringLiteral("T2")}, 1), tapOn("T2"), true},
        {"all of two triggers", triggerRule({QStringLiteral("T1"), QStringLiteral("T2")}, 0), tapOn("T2"), false},
        {"a rule of a class name that is no event class", [] { return ruleOf(&QFNModel::staticMetaObject); },
         tapOn("T1"), false},
    };
    for (const AppliesCase& c : cases) {
        const QFNEventRuleRef rule = c.rule();
        // The event is a temporary that lives until the end of this statement, which is long
        // enough for the call. Keeping a reference to it beyond this line would leave it dangling.
        EXPECT_EQ(rule->appliesToEvent(*c.event()), c.applies) << c.name;
    }
}

// The opposite is the logical negation, so the limit itself changes sides: the opposite of
// "greater than" is "less than or equal", not "less than".
TEST(RuntimeEventRules, OppositeRelationHoldsExactlyWhereTheRelationDoesNot) {
    const struct {
        quint64 relation, opposite;
    } cases[] = {
        {QFNConditionRelationEqual, QFNConditionRelationNotEqual},
        {QFNConditionRelationNotEqual, QFNConditionRelationEqual},
        {QFNConditionRelationGreaterThan, QFNConditionRelationLessThanOrEqual},
        {QFNConditionRelationGreaterThanOrEqual, QFNConditionRelationLessThan},
        {QFNConditionRelationLessThan, QFNConditionRelationGreaterThanOrEqual},
        {QFNConditionRelationLessThanOrEqual, QFNConditionRelationGreaterThan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        EXPECT_EQ(QFNConditionPrimitive::oppositeOfConditionRelation(c.relation), c.opposite);
        const QFNConditionPrimitive condition(QStringLiteral("x"), c.relation, 0.5);
        const QFNConditionPrimitive opposite(QStringLiteral("x"), c.opposite, 0.5);
        // One value below the limit, one at it and one above. For "greater than 0.5" the answers
        // are false, false, true, and for its opposite true, true, false. Only the middle value
        // would expose a pair that both include or both exclude the limit. All three are exact in
        // binary, so rounding plays no part.
        for (double v : {0.25, 0.5, 0.75}) EXPECT_NE(condition.appliesToValue(v), opposite.appliesToValue(v)) << v;
    }
}

TEST(RuntimeEventRules, ConditionsCompareByIdentityAndByContentSeparately) {
    auto a = objectCondition(QFNEventTriggerIDKey, QStringLiteral("T1"));
    auto b = objectCondition(QFNEventTargetIDKey, QStringLiteral("T1"));
    // Two separate objects are unequal here whatever they hold; isEqualToCondition is the call
    // that looks at the content.
    EXPECT_FALSE(a->isEqual(b.get()));
    EXPECT_TRUE(a->isEqualToCondition(b.get())); // the key is not compared
    // The hash has to agree with the content comparison: the two conditions count as equal there,
    // so a hash that took in the key would break the pairing.
    EXPECT_EQ(a->hash(), b->hash());

    // removeCondition takes out exactly the object given, every occurrence of it.
    QFNEventRule rule;
    rule.addCondition(a);
    rule.addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("T1")));
    // The same object is added a second time on purpose: the list keeps duplicates, and removal
    // has to find both.
    rule.addCondition(a);
    rule.removeCondition(a);
    // Three were added and two of them were a, so one is left. It has the same key and value as a,
    // which shows that removal goes by object and not by content.
    ASSERT_EQ(rule.conditionsForKey(QFNEventTriggerIDKey).size(), 1);
    EXPECT_NE(rule.conditionsForKey(QFNEventTriggerIDKey).first(), a);

    auto p = primitiveCondition(QStringLiteral("threshold"), 0, 1.0);
    // A string is ignored even when it reads as a number, and the earlier value stays.
    p->setAttributeValue(QStringLiteral("2"));
    EXPECT_EQ(p->value(), 1.0);
    p->setAttributeValue(0.3);
    // The value passes through single precision on this path, so 0.3 comes back as about
    // 0.30000001 and a comparison with the double 0.3 would fail.
    EXPECT_EQ(p->value(), double(0.3f));
}

// ---------------------------------------------------------------------------

TEST(RuntimeEventRules, ArchiveWritesTheFixedKeysAndReadsBack) {
    auto rule = ruleOf(&QFNSwipeEvent::staticMetaObject);
    rule->setName(QStringLiteral("Swipe the door"));
    // Name, action, both kinds of condition and an operator are all filled in, so that the key
    // lists checked below are complete.
    rule->setAction(QFNActionGroup::actionWithActions({QFNWaitAction::actionWithDelay(1.5)}));
    rule->addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("T1")));
    rule->addCondition(primitiveCondition(QStringLiteral("threshold"), QFNConditionRelationGreaterThan, 0.25));
    rule->setBooleanOperator(1, QFNEventTriggerIDKey);

    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(rule));
    // These spellings, including the capitals and the space in "Related By", are the stored
    // format. Renaming one changes what is written and what older archives can be read with.
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNEventRule")),
              QStringList({"action", "booleanOperators", "conditions", "eventClass", "ruleName"}));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNConditionObject")),
              QStringList({"Equals", "Key", "Object"}));
    EXPECT_EQ(archivedKeysOfClass(data, QStringLiteral("QFNConditionPrimitive")),
              QStringList({"Key", "Primitive", "Related By"}));

    const auto read = archiveRoundTrip(rule);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->eventClass(), &QFNSwipeEvent::staticMetaObject);
    EXPECT_EQ(read->name(), rule->name());
    EXPECT_EQ(read->booleanOperatorForKey(QFNEventTriggerIDKey), 1);
    ASSERT_EQ(read->conditionsForKey(QFNEventTriggerIDKey).size(), 1);
    // Reading creates new condition objects, so they are compared by content; a comparison by
    // identity would fail even after a perfect round trip.
    EXPECT_TRUE(read->conditionsForKey(QFNEventTriggerIDKey)
                    .first()
                    ->isEqualToCondition(rule->conditionsForKey(QFNEventTriggerIDKey).first().get()));
    ASSERT_EQ(read->conditionsForKey(QStringLiteral("threshold")).size(), 1);
    EXPECT_TRUE(read->conditionsForKey(QStringLiteral("threshold"))
                    .first()
                    ->isEqualToCondition(rule->conditionsForKey(QStringLiteral("threshold")).first().get()));
    // The rule hands out its action as a general action. The cast checks that the group came back
    // as a group, and the assertion stops the test before a null pointer is used.
    auto group = std::dynamic_pointer_cast<QFNActionGroup>(read->action());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->actions().size(), 1);
}

// The old names are accepted when conditions are added and are gone after one trip through the
// archive. Conditions and operators are both filed by key, so both have to move.
TEST(RuntimeEventRules, ArchiveRenamesLegacyTriggerAndTargetKeys) {
    auto rule = ruleOf(&QFNDragEndedEvent::staticMetaObject);
    rule->addCondition(objectCondition(QFNEventLegacyTriggerKey, QStringLiteral("T1")));
    rule->addCondition(objectCondition(QFNEventLegacyTargetKey, QStringLiteral("L2")));
    // The legacy entry replaces a current one.
    rule->addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("stale")));

    const auto read = archiveRoundTrip(rule);
    ASSERT_TRUE(read);
    // Exactly the two current keys remain; a legacy key left beside them would show up here.
    EXPECT_EQ(read->keysToConditions().keys(), QStringList({QFNEventTargetIDKey, QFNEventTriggerIDKey}));
    const auto trigger = read->conditionsForKey(QFNEventTriggerIDKey);
    ASSERT_EQ(trigger.size(), 1);
    // The key is held twice, once as the map entry and once inside the condition, and both must
    // carry the new name.
    EXPECT_EQ(trigger.first()->key(), QFNEventTriggerIDKey);
    EXPECT_EQ(trigger.first()->attributeValue().toString(), QStringLiteral("T1"));
    const auto target = read->conditionsForKey(QFNEventTargetIDKey);
    ASSERT_EQ(target.size(), 1);
    EXPECT_EQ(target.first()->key(), QFNEventTargetIDKey);

    // The renamed rule must also work: this event carries T1 and L2 under the current names, and
    // would be refused if "stale" had survived or a legacy key were still looked up.
    QFNDragEndedEvent drop;
    drop.setTriggerID(QStringLiteral("T1"));
    drop.setTargetID(QStringLiteral("L2"));
    EXPECT_TRUE(read->appliesToEvent(drop));

    // An "any of" operator filed under the legacy name follows its list.
    auto either = ruleOf(&QFNTapEvent::staticMetaObject);
    either->addCondition(objectCondition(QFNEventLegacyTriggerKey, QStringLiteral("T1")));
    either->addCondition(objectCondition(QFNEventLegacyTriggerKey, QStringLiteral("T2")));
    either->setBooleanOperator(QFNEventRuleBooleanOperatorOr, QFNEventLegacyTriggerKey);
    const auto readEither = archiveRoundTrip(either);
    ASSERT_TRUE(readEither);
    EXPECT_EQ(readEither->keysToBooleanOperators().keys(), QStringList({QFNEventTriggerIDKey}));
    QFNTapEvent tap;
    // T2 satisfies only the second condition. If the operator were lost in the renaming and all
    // conditions were required, T1 would fail and the rule would not apply.
    tap.setTriggerID(QStringLiteral("T2"));
    EXPECT_TRUE(readEither->appliesToEvent(tap));
}

TEST(RuntimeEventRules, ArchivedClassNamesResolveOnlyToEventClasses) {
    auto rule = ruleOf(&QFNShakeEvent::staticMetaObject);
    foundation::KeyedArchiver archiver;
    // In XML the class name is plain text and can be swapped for one of another length by a simple
    // replace.
    archiver.setOutputFormat(foundation::PropertyList::Format::Xml);
    archiver.encodeRootObject(foundation::boxObject(rule));
    const QByteArray xml = archiver.encodedData();
    // Without this check a missing name would make the replace below do nothing, and the cases
    // would test the unedited archive.
    ASSERT_TRUE(xml.contains("QFNShakeEvent"));

    struct Case {
        const char* name;
        const QMetaObject* expected;
    };
    // One real event class, one existing class that is not an event, one unknown name and an empty
    // one. Only the first may resolve.
    const Case cases[] = {{"QFNTiltEvent", &QFNTiltEvent::staticMetaObject},
                          {"QFNModel", nullptr},
                          {"QFNNoSuchEvent", nullptr},
                          {"", nullptr}};
    QList<const QMetaObject*> classes = QFNModelArchiveClasses();
    for (const Case& c : cases) {
        QByteArray edited = xml;
        edited.replace("QFNShakeEvent", c.name);
        foundation::Error error;
        auto read = foundation::unboxObjectAs<QFNEventRule>(
            foundation::KeyedUnarchiver::unarchivedObjectOfClasses(classes, edited, &error));
        // A name that does not resolve is not a decoding error: the rule is still read, only
        // without a class.
        ASSERT_TRUE(read) << c.name << ": " << error.message().toStdString();
        EXPECT_EQ(read->eventClass(), c.expected) << c.name;
        if (c.expected) continue;
        EXPECT_TRUE(read->eventClassName().isNull()) << c.name;
        // An unresolved class must not turn into "any event". A rule built without a class applies
        // to a tap in the table above, while this one refuses even the shake event it was first
        // written for.
        EXPECT_FALSE(read->appliesToEvent(QFNShakeEvent())) << c.name;
        // The name read is kept, so writing the rule back loses nothing.
        foundation::KeyedArchiver again;
        again.setOutputFormat(foundation::PropertyList::Format::Xml);
        again.encodeRootObject(foundation::boxObject(read));
        if (*c.name) {
            EXPECT_TRUE(again.encodedData().contains(QByteArray("<string>") + c.name + "</string>")) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------

TEST(RuntimeEventRules, DuplicationRewritesReferencesThroughTheRecord) {
    // T1 appears under three keys and T3 is not in the record, so the test separates what gets
    // rewritten by key from what gets rewritten by value.
    auto rule = ruleOf(&QFNDragEndedEvent::staticMetaObject);
    rule->setName(QStringLiteral("drop"));
    rule->addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("T1")));
    rule->addCondition(objectCondition(QFNEventTriggerIDKey, QStringLiteral("T3")));
    rule->addCondition(objectCondition(QFNEventTargetIDKey, QStringLiteral("T1")));
    rule->addCondition(objectCondition(QStringLiteral("other"), QStringLiteral("T1")));
    rule->setBooleanOperator(1, QFNEventTriggerIDKey);

    auto copyOfT1 = std::make_shared<QFNModel>();
    QFNDuplicationRecord record;
    // The record leads from an old ID to the new object, and the new reference is that object's
    // documentID.
    record.insert(QStringLiteral("T1"), copyOfT1);
    const QFNEventRuleRef copy = rule->duplicateWithRecord(&record);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->eventClass(), rule->eventClass());
    EXPECT_EQ(copy->name(), QStringLiteral("drop"));

    auto values = [](const QFNEventRule& r, const QString& key) {
        QStringList out;
        for (const auto& c : r.conditionsForKey(key)) out.append(c->attributeValue().toString());
        return out;
    };
    // Only T1 has an entry, so T3 keeps pointing at the original, and the order of the list is
    // kept.
    EXPECT_EQ(values(*copy, QFNEventTriggerIDKey), QStringList({copyOfT1->documentID(), QStringLiteral("T3")}));
    EXPECT_EQ(values(*copy, QFNEventTargetIDKey), QStringList({copyOfT1->documentID()}));
    // The value is the same T1, but only trigger and target keys hold references, so under another
    // key it is left as ordinary data.
    EXPECT_EQ(values(*copy, QStringLiteral("other")), QStringList({QStringLiteral("T1")}));
    // The original keeps its conditions and operators.
    EXPECT_EQ(values(*rule, QFNEventTriggerIDKey), QStringList({QStringLiteral("T1"), QStringLiteral("T3")}));
    // Changing the copy must not reach the original, which would happen if both shared one set of
    // operators.
    copy->setBooleanOperator(0, QFNEventTriggerIDKey);
    EXPECT_EQ(rule->booleanOperatorForKey(QFNEventTriggerIDKey), 1);
    // Even a condition whose value did not change is duplicated, so a later edit to one rule
    // cannot alter the other.
    EXPECT_NE(copy->conditionsForKey(QStringLiteral("other")).first(),
              rule->conditionsForKey(QStringLiteral("other")).first());
    // Copies are new objects, so the rules are not equal as rules either.
    EXPECT_FALSE(copy->isEqualToEventRule(rule.get()));
    EXPECT_TRUE(rule->isEqualToEventRule(rule.get()));
}

TEST(RuntimeEventRules, RelinkingReplacesProxiesAndDropsUnknownOnes) {
    auto x = QFNWaitAction::actionWithDelay(1);
    auto wait = QFNWaitAction::actionWithDelay(2);
    auto inner = QFNActionGroup::actionWithActions({std::make_shared<QFNProxyAction>(QStringLiteral("Y"))});
    // The outer group holds a proxy that can be resolved, an ordinary action and a nested group
    // whose proxy Y has no entry in the dictionary.
    auto outer =
        QFNActionGroup::actionWithActions({std::make_shared<QFNProxyAction>(QStringLiteral("X")), wait, inner});
    QFNEventRule rule;
    rule.setAction(outer);

    // Works in place: the group objects stay the same and only their lists change. [proxy X, wait,
    // inner] becomes [x, wait, inner], with the order kept.
    rule.relinkToModelFromDictionary({{QStringLiteral("X"), x}});
    ASSERT_EQ(outer->actions().size(), 3);
    EXPECT_EQ(outer->actions().at(0), x);
    EXPECT_EQ(outer->actions().at(1), wait);
    EXPECT_EQ(outer->actions().at(2), inner);
    // The nested group is visited too. Y is unknown, so its proxy is removed, while the emptied
    // group keeps its place in the outer list.
    EXPECT_TRUE(inner->actions().isEmpty());

    // An action that is not a group is left alone.
    QFNEventRule plain;
    auto proxy = std::make_shared<QFNProxyAction>(QStringLiteral("X"));
    plain.setAction(proxy);
    // X is in the dictionary, yet the proxy stays, because replacement happens only in the lists
    // of groups and not in the rule's own action.
    plain.relinkToModelFromDictionary({{QStringLiteral("X"), x}});
    EXPECT_EQ(plain.action(), proxy);
}

// Reads a rule nested in a model using only the classes from QFNModelArchiveClasses, so that list
// must cover the rule and both kinds of condition.
TEST(RuntimeEventRules, ModelsReadTheirRulesWithTheModelsAllowList) {
    auto model = std::make_shared<QFNModel>();
    auto rule = ruleOf(&QFNTapEvent::staticMetaObject);
    rule->addCondition(objectCondition(QFNEventTriggerIDKey, model->documentID()));
    rule->addCondition(primitiveCondition(QStringLiteral("positionX"), QFNConditionRelationLessThan, 10));
    model->setEventRules(QFNEventRuleSet{rule});

    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(model), &error);
    const auto read = foundation::unboxObjectAs<QFNModel>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
    ASSERT_TRUE(read) << error.message().toStdString();
    // Stops the test if the rule was lost in reading, since first() must not be called on an empty
    // list.
    ASSERT_EQ(read->eventRules().size(), 1);
    const QFNEventRuleRef readRule = read->eventRules().first();
    EXPECT_EQ(readRule->conditionsForKey(QFNEventTriggerIDKey).size(), 1);
    EXPECT_EQ(readRule->conditionsForKey(QStringLiteral("positionX")).size(), 1);
    QFNTapEvent tap;
    // The condition stores the ID as a value, so the ID of the original model matches the rule
    // that was read back. The other condition holds as 5 < 10.
    tap.setTriggerID(model->documentID());
    tap.setPositionX(5);
    EXPECT_TRUE(readRule->appliesToEvent(tap));
}
