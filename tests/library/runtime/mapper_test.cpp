// The event decision tree: structure, answers in rule order, and agreement with
// testing every rule one by one.

#include "runtime_test_support.h"

#include <platform/foundation/registry.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNEventRule.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNEventMapper.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds rules and events by hand or at random, has a mapper turn the rules into one tree per
// event class, and compares its answers with the expected rules in their original order. Small
// helpers make rules on a trigger and tap events, while a plain scan over all rules serves as the
// reference for the random test. A mapper must be given its rules before it is asked, and given
// them again when they change. Two kinds of negative answer are kept apart: an empty list for a
// known class without a match, and no value for a class without a tree.
QFNEventRuleRef triggerRule(const QStringList& triggers, qint64 op = 0, bool withAction = true,
                            const QMetaObject* cls = &QFNTapEvent::staticMetaObject) {
    auto rule = std::make_shared<QFNEventRule>(cls);
    // Each trigger is stored as a deep copy, so two rules on "T1" hold equal strings in separate
    // storage and the mapper has to group them by value, not by address.
    for (const QString& t : triggers)
        rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, QString(t.data(), t.size())));
    // An operator of 0 is not written, which leaves the rule with its own default.
    if (op != 0) rule->setBooleanOperator(op, QFNEventTriggerIDKey);
    if (withAction) rule->setAction(std::make_shared<QFNAction>());
    return rule;
}

std::shared_ptr<QFNTapEvent> tapOn(const QString& trigger) {
    auto tap = std::make_shared<QFNTapEvent>();
    tap->setTriggerID(trigger);
    return tap;
}

QList<QFNActionRef> actionsOf(const QList<QFNEventRuleRef>& rules) {
    QList<QFNActionRef> out;
    // Keeps the rules' order and skips those without an action, which is how actionsForEvent is
    // expected to answer.
    for (const auto& rule : rules)
        if (rule->action()) out.append(rule->action());
    return out;
}

// What testing every rule of the event's class one by one answers.
QList<QFNEventRuleRef> oneByOne(const QList<QFNEventRuleRef>& rules, const foundation::Object& event) {
    QList<QFNEventRuleRef> out;
    // The class is compared by exact name, so a rule for a base class does not count for an event
    // of a subclass.
    const QString className = foundation::nameOfClass(event.metaObject());
    for (const auto& rule : rules)
        if (rule->eventClassName() == className && rule->appliesToEvent(event)) out.append(rule);
    return out;
}

} // namespace

TEST(RuntimeEventMapper, SplitsOnTheTriggerAndKeepsRuleOrderInLeaves) {
    QFNEventMapper mapper;
    const QList<QFNEventRuleRef> rules{triggerRule({"T1"}), triggerRule({"T2"}), triggerRule({"T1"})};
    mapper.generateEventMappingFromRules(rules);

    auto root =
        std::dynamic_pointer_cast<QFNDiscreteEventMapperNode>(mapper.eventTypeToMapperNode().value("QFNTapEvent"));
    // The cast gives null when the root is a plain leaf, so this also proves that the rules were
    // split.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->attributeKey(), QFNEventTriggerIDKey);
    ASSERT_EQ(root->attributeToChildNodes().size(), 2u);
    const auto t1 = root->attributeToChildNodes().at({QStringLiteral("T1")});
    // Rules 0 and 2 share a child in list order even though rule 1 stands between them. The child
    // has no key of its own, as nothing is left to split on.
    EXPECT_EQ(t1->rules(), QList<QFNEventRuleRef>({rules[0], rules[2]}));
    EXPECT_TRUE(t1->attributeKey().isNull());

    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T1")), actionsOf({rules[0], rules[2]}));
    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T2")), actionsOf({rules[1]}));
    // The comparison holds only if the optional has a value: a tap with an unknown trigger gets an
    // empty list, since its class does have a tree.
    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T3")), QList<QFNActionRef>());
    // No value under the split key reaches no child.
    EXPECT_EQ(mapper.actionsForEvent(*tapOn(QString())), QList<QFNActionRef>());
}

// Equal to every other token: only identity tells two apart.
class Token : public foundation::Object {
public:
    // The cast gives null for a null pointer or another type, and so false. With one constant hash
    // as well, a table that used isEqual or hash for its object keys would merge all tokens.
    bool isEqual(const foundation::Object* other) const override { return dynamic_cast<const Token*>(other); }
    size_t hash() const override { return 1; }
};

TEST(RuntimeEventMapper, ChildTablesKeyValuesByEqualityAndObjectsByIdentity) {
    auto a = std::make_shared<Token>(), b = std::make_shared<Token>();
    const struct {
        const char* name;
        QVariant first, second;
        // Says whether both values must land in one entry. The integer 2 and the double 2.0 do;
        // two distinct tokens do not, although they compare equal.
        bool sameKey;
    } cases[] = {
        {"equal text in two strings", QString("T1"), QString(QStringLiteral("T1").data(), 2), true},
        {"a number in two kinds", qint64(2), 2.0, true},
        {"different text", "T1", "T2", false},
        {"one object twice", foundation::boxObject(a), foundation::boxObject(a), true},
        {"two equal objects", foundation::boxObject(a), foundation::boxObject(b), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFNDiscreteEventMapperNode node;
        node.addEventNode(std::make_shared<QFNEventMapperNode>(), c.first);
        node.addEventNode(std::make_shared<QFNEventMapperNode>(), c.second);
        EXPECT_EQ(node.attributeToChildNodes().size(), c.sameKey ? 1u : 2u);
    }
    // The table does not keep its object keys alive.
    auto kept = std::make_shared<Token>();
    // Observes the token without owning it. The boxed copy passed to addEventNode is a temporary
    // that dies with that statement, so after the reset only the table could still hold the token.
    // The node is alive at the check, so expiry cannot come from its destruction.
    std::weak_ptr<Token> watch = kept;
    QFNDiscreteEventMapperNode node;
    node.addEventNode(std::make_shared<QFNEventMapperNode>(), foundation::boxObject(kept));
    kept.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(RuntimeEventMapper, RootsPerEventClassAndNoAnswerForOtherClasses) {
    QFNEventMapper mapper;
    const auto tap = triggerRule({"T1"});
    const auto shake = triggerRule({}, 0, true, &QFNShakeEvent::staticMetaObject);
    const auto base = triggerRule({}, 0, true, &QFNEvent::staticMetaObject);
    mapper.generateEventMappingFromRules({tap, shake, base});
    EXPECT_EQ(mapper.eventTypeToMapperNode().size(), 3);
    // The shake rule has no conditions, so an event with nothing set matches it.
    EXPECT_EQ(mapper.actionsForEvent(QFNShakeEvent()), actionsOf({shake}));
    // No rule names this class, so there is no tree and the optional stays empty, unlike an empty
    // list.
    EXPECT_FALSE(mapper.actionsForEvent(QFNPressEvent()).has_value());
    // A rule for the base class never answers a subclass's event.
    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T1")), actionsOf({tap}));

    // Each build replaces every tree.
    mapper.generateEventMappingFromRules({tap});
    // The earlier shake tree must be gone, not merely left without rules.
    EXPECT_FALSE(mapper.actionsForEvent(QFNShakeEvent()).has_value());
}

TEST(RuntimeEventMapper, RulesWithoutAnActionAreNeverReturned) {
    QFNEventMapper mapper;
    const auto silent = triggerRule({"T1"}, 0, false);
    const auto loud = triggerRule({"T1"});
    mapper.generateEventMappingFromRules({silent, loud});
    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T1")), actionsOf({loud}));
    // The rule without an action still takes part in the tree and in rulesForEvent; it drops out
    // only when actions are collected.
    EXPECT_EQ(mapper.rulesForEvent(*tapOn("T1")), QList<QFNEventRuleRef>({silent, loud}));
}

TEST(RuntimeEventMapper, UnsplittableSetsBecomeOneLeaf) {
    struct Case {
        const char* name;
        QList<QFNEventRuleRef> rules;
    };
    // Made without a class argument, yet expected in the QFNTapEvent tree, so the default class
    // has to be the tap event.
    auto second = std::make_shared<QFNEventRule>();
    second->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, QStringLiteral("T1")));
    // The first case offers a key, but splitting on it would give one group equal to the whole
    // set. In the second, the first rule has no condition to name a key.
    const Case cases[] = {
        {"one common value", {triggerRule({"T1"}), triggerRule({"T1"})}},
        {"only the second rule offers a key", {triggerRule({}), second}},
    };
    for (const Case& c : cases) {
        QFNEventMapper mapper;
        mapper.generateEventMappingFromRules(c.rules);
        const auto root = mapper.eventTypeToMapperNode().value("QFNTapEvent");
        ASSERT_TRUE(root) << c.name;
        // A null cast here is the wanted result: the root is a leaf that holds the rules in their
        // given order.
        EXPECT_FALSE(std::dynamic_pointer_cast<QFNDiscreteEventMapperNode>(root)) << c.name;
        EXPECT_EQ(root->rules(), c.rules) << c.name;
    }
}

TEST(RuntimeEventMapper, AGroupHoldingEveryRuleStillEnds) {
    // R1 answers T1 or T2, R2 answers T1: the T1 group holds the whole list.
    const auto r1 = triggerRule({"T1", "T2"}, 1);
    const auto r2 = triggerRule({"T1"});
    QFNEventMapper mapper;
    mapper.generateEventMappingFromRules({r1, r2});
    EXPECT_EQ(mapper.rulesForEvent(*tapOn("T1")), QList<QFNEventRuleRef>({r1, r2}));
    EXPECT_EQ(mapper.rulesForEvent(*tapOn("T2")), QList<QFNEventRuleRef>({r1}));

    // The same with a second key in play, so the group is split further.
    auto r3 = triggerRule({"T1"});
    r3->addCondition(std::make_shared<QFNConditionObject>(QStringLiteral("positionX"), 2.0));
    // r1 now also requires positionX 1, while r2 has no condition on that key. For a tap at 2, r1
    // drops out, r3 matches, and r2 has to survive any split on positionX. The rules changed in
    // place, so the mapping is generated again before it is asked.
    r1->addCondition(std::make_shared<QFNConditionObject>(QStringLiteral("positionX"), 1.0));
    mapper.generateEventMappingFromRules({r1, r2, r3});
    auto tap = tapOn("T1");
    tap->setPositionX(2);
    EXPECT_EQ(mapper.rulesForEvent(*tap), QList<QFNEventRuleRef>({r2, r3}));
}

TEST(RuntimeEventMapper, RulesWithoutAConditionOnTheSplitKeyAreStillAnswered) {
    const auto t1 = triggerRule({"T1"});
    auto anyTap = std::make_shared<QFNEventRule>();
    anyTap->setAction(std::make_shared<QFNAction>());
    auto farRight = std::make_shared<QFNEventRule>();
    farRight->addCondition(
        std::make_shared<QFNConditionPrimitive>(QStringLiteral("positionX"), QFNConditionRelationGreaterThan, 100));
    farRight->setAction(std::make_shared<QFNAction>());
    const auto t2 = triggerRule({"T2"});
    // The two rules without a trigger condition stand between the two that have one, so an answer
    // that simply appended them to a child's rules would come out in the wrong order.
    const QList<QFNEventRuleRef> rules{t1, anyTap, farRight, t2};
    QFNEventMapper mapper;
    mapper.generateEventMappingFromRules(rules);
    ASSERT_TRUE(
        std::dynamic_pointer_cast<QFNDiscreteEventMapperNode>(mapper.eventTypeToMapperNode().value("QFNTapEvent")));

    auto tap = tapOn("T2");
    tap->setPositionX(200);
    // At position 200 the rule for values above 100 matches too. The next two taps leave the
    // position unset and do not match it.
    EXPECT_EQ(mapper.actionsForEvent(*tap), actionsOf({anyTap, farRight, t2}));
    EXPECT_EQ(mapper.actionsForEvent(*tapOn("T1")), actionsOf({t1, anyTap}));
    // A tap without a trigger reaches no child of the split, yet the rule without conditions must
    // still answer.
    EXPECT_EQ(mapper.actionsForEvent(*tapOn(QString())), actionsOf({anyTap}));
}

// Random rule sets over a few keys, values and operators, checked against the
// one-by-one answer for random events. The seed is fixed so failures repeat.
TEST(RuntimeEventMapper, AnswersAsTestingEveryRuleOneByOne) {
    // The engine's number sequence is fixed by the C++ standard but the distribution's is not, so
    // another standard library may draw different sets from the same seed.
    std::mt19937 random(20240611);
    // Returns 0 to n - 1, so n must be at least 1. Used as a condition it is true n - 1 times out
    // of n: pick(4) holds three times in four. Adding or removing a call changes every draw after
    // it.
    auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    const QList<const QMetaObject*> classes{&QFNTapEvent::staticMetaObject, &QFNDragEndedEvent::staticMetaObject,
                                            &QFNTiltEvent::staticMetaObject};
    // The order matters, because randomRule draws the first three more often.
    const QStringList keys{QFNEventTriggerIDKey, QFNEventTargetIDKey, QStringLiteral("tiltOption"),
                           QStringLiteral("positionX"), QStringLiteral("speakingNodeIDs")};
    const QVariantList strings{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral(""),
                               QString()};
    // The integer 1 and the double 1.0 are the same number in two kinds, so trees must not
    // separate them.
    const QVariantList numbers{qint64(0), qint64(1), 1.0, 2.5, true, quint64(3)};
    auto valueFor = [&](const QString& key) -> QVariant {
        // One value in ten ignores the key's usual type, so a trigger condition may hold a number.
        if (pick(10) == 0)
            return pick(2) ? strings.at(pick(int(strings.size()))) : numbers.at(pick(int(numbers.size())));
        if (key == QFNEventTriggerIDKey || key == QFNEventTargetIDKey) return strings.at(pick(int(strings.size())));
        return numbers.at(pick(int(numbers.size())));
    };
    auto randomRule = [&] {
        auto rule = std::make_shared<QFNEventRule>(classes.at(pick(int(classes.size()))));
        const int keyCount = pick(4);
        for (int k = 0; k < keyCount; ++k) {
            // Two draws in three stay within the first three keys, so rules often share a key and
            // the sets split. A rule may draw the same key twice, and its conditions then pile up
            // under it.
            const QString key = keys.at(pick(3) ? pick(3) : pick(int(keys.size())));
            const int conditions = pick(4);
            for (int c = 0; c < conditions; ++c) {
                // Conditions now and then read another key than the one they are filed under.
                const QString conditionKey = pick(12) ? key : keys.at(pick(int(keys.size())));
                QFNConditionRef condition;
                if (pick(4)) {
                    condition = std::make_shared<QFNConditionObject>(conditionKey, valueFor(key));
                } else {
                    condition =
                        std::make_shared<QFNConditionPrimitive>(conditionKey, quint64(pick(7)), double(pick(5)) / 2.0);
                }
                // addCondition takes no separate filing key, so the table is copied, changed and
                // set back. That allows a condition to sit under one key while reading another.
                QFNEventRule::ConditionTable table = rule->keysToConditions();
                table[key].append(condition);
                rule->setKeysToConditions(table);
            }
            // A key that is present with an empty list is a different state from a missing key,
            // and both have to be answered alike by tree and scan.
            if (conditions == 0 && pick(2)) {
                QFNEventRule::ConditionTable table = rule->keysToConditions();
                table.insert(key, {});
                rule->setKeysToConditions(table);
            }
            const int op = pick(5);
            // Draws of 3 and 4 leave the operator unset, so two keys in five keep the default.
            if (op < 3) rule->setBooleanOperator(op, key);
        }
        if (pick(10)) rule->setAction(std::make_shared<QFNAction>());
        return rule;
    };
    auto randomEvent = [&]() -> std::shared_ptr<QFNEvent> {
        std::shared_ptr<QFNEvent> event;
        switch (pick(4)) {
        case 0: {
            auto tap = std::make_shared<QFNTapEvent>();
            // Positions run from 0 to 2 in steps of 0.5, the same values the primitive conditions
            // use, so exact matches and boundary cases come up often.
            tap->setPositionX(double(pick(5)) / 2.0);
            event = tap;
            break;
        }
        case 1: {
            auto drop = std::make_shared<QFNDragEndedEvent>();
            drop->setTargetID(strings.at(pick(int(strings.size()))).toString());
            event = drop;
            break;
        }
        case 2: {
            auto tilt = std::make_shared<QFNTiltEvent>();
            tilt->setTiltOption(pick(5));
            event = tilt;
            break;
        }
        default:
            // No random rule is made for this class, so these events exercise the answer for a
            // class without a tree.
            event = std::make_shared<QFNShakeEvent>();
            break;
        }
        event->setTriggerID(strings.at(pick(int(strings.size()))).toString());
        return event;
    };

    int discreteRoots = 0, nonEmptyAnswers = 0;
    for (int set = 0; set < 400; ++set) {
        QList<QFNEventRuleRef> rules;
        // From 0 to 29 rules, so empty sets occur too.
        const int count = pick(30);
        for (int i = 0; i < count; ++i) rules.append(randomRule());
        QFNEventMapper mapper;
        mapper.generateEventMappingFromRules(rules);
        for (const auto& root : mapper.eventTypeToMapperNode())
            if (std::dynamic_pointer_cast<QFNDiscreteEventMapperNode>(root)) ++discreteRoots;

        for (int e = 0; e < 40; ++e) {
            const auto event = randomEvent();
            const QList<QFNEventRuleRef> expected = oneByOne(rules, *event);
            const QList<QFNEventRuleRef> answered = mapper.rulesForEvent(*event);
            // Compares order as well as content. Stopping at the first mismatch leaves the set and
            // event numbers needed to find it again.
            ASSERT_EQ(answered, expected) << "rule set " << set << ", event " << e;
            const auto actions = mapper.actionsForEvent(*event);
            // A class without a tree gives no value, which counts as an empty list here because
            // the reference scan cannot tell the two apart.
            ASSERT_EQ(actions.value_or(QList<QFNActionRef>()), actionsOf(expected)) << "rule set " << set;
            if (!expected.isEmpty()) ++nonEmptyAnswers;
        }
    }
    // The sets really exercise split trees and matches, not only leaves and empty answers.
    EXPECT_GT(discreteRoots, 200);
    // Out of 400 * 40 = 16000 answers. Changes to the generators above move both counts, so these
    // limits have to be checked along with them.
    EXPECT_GT(nonEmptyAnswers, 2000);
}
