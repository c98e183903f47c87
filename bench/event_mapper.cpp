// bench-deps: Quillon::runtime
// The event decision tree over a scene-sized rule set (about 2,000 rules, most of them
// tap rules on one of 1,000 triggers, some drag, action and tilt rules, a few "any of"
// trigger lists, position tests and rules without a trigger) beside testing every rule
// of the event's class one by one. Target: the tree answers a tap at least 20x faster.

#include <platform/foundation/registry.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNEventRule.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNEventMapper.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <benchmark/benchmark.h>

#include <QHash>

#include <random>

namespace {

// With about 1,720 trigger mentions among the tap rules, a trigger has fewer than two tap rules on
// average, so few rules match any one tap.
constexpr int kTriggerCount = 1000;

// Pads the number to six digits, so 7 gives "4F1C000007-node": the names have equal length and
// differ only in the middle.
QString triggerName(int n) { return QStringLiteral("4F1C%1-node").arg(n, 6, 10, QLatin1Char('0')); }

// An empty trigger list leaves the rule without a trigger condition. Callers may add further
// conditions to the returned rule.
QFNEventRuleRef ruleFor(const QMetaObject* cls, const QStringList& triggers) {
    auto rule = std::make_shared<QFNEventRule>(cls);
    for (const QString& trigger : triggers)
        rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, trigger));
    // The operator is set for the trigger key alone, so a list of three triggers means any one of
    // them.
    if (triggers.size() > 1) rule->setBooleanOperator(QFNEventRuleBooleanOperatorOr, QFNEventTriggerIDKey);
    // Each rule gets an action of its own, so comparing lists of actions shows which rules
    // answered and not only how many.
    rule->setAction(std::make_shared<QFNAction>());
    return rule;
}

QList<QFNEventRuleRef> sceneRules() {
    QFNRegisterRuntimeClasses();
    // The fixed seed gives the same rules in every run with one standard library. Adding, removing
    // or reordering a draw below changes the rules that follow it.
    std::mt19937 random(7);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QList<QFNEventRuleRef> rules;
    for (int i = 0; i < 2000; ++i) {
        // Ranges of 0 to 99 serve as percentages: 70, for instance, falls in the second branch,
        // which covers 66 to 70 and so takes about 5% of the rules.
        const int kind = pick(100);
        const QString trigger = triggerName(pick(kTriggerCount));
        if (kind < 66) {
            rules.append(ruleFor(&QFNTapEvent::staticMetaObject, {trigger}));
        } else if (kind < 71) {
            // The three draws are independent, so a trigger may occur twice in one list. A braced
            // list is evaluated left to right, which keeps the order of the draws fixed.
            rules.append(ruleFor(&QFNTapEvent::staticMetaObject,
                                 {trigger, triggerName(pick(kTriggerCount)), triggerName(pick(kTriggerCount))}));
        } else if (kind < 76) {
            auto rule = ruleFor(&QFNTapEvent::staticMetaObject, {trigger});
            // Thresholds run from 0 to 399 and taps from 0 to 500, so a matching trigger alone
            // does not decide these rules.
            rule->addCondition(std::make_shared<QFNConditionPrimitive>(
                QStringLiteral("positionX"), QFNConditionRelationGreaterThan, double(pick(400))));
            rules.append(rule);
        } else if (kind < 86) {
            auto rule = ruleFor(&QFNDragEndedEvent::staticMetaObject, {trigger});
            rule->addCondition(
                std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, triggerName(pick(kTriggerCount))));
            rules.append(rule);
        } else if (kind < 96) {
            rules.append(ruleFor(&QFNActionEndedEvent::staticMetaObject, {trigger}));
        } else if (kind < 99) {
            auto rule = ruleFor(&QFNTiltEvent::staticMetaObject, {});
            rule->addCondition(std::make_shared<QFNConditionPrimitive>(QStringLiteral("tiltOption"),
                                                                       QFNConditionRelationEqual, pick(5)));
            rules.append(rule);
        } else {
            // A tap anywhere, or anywhere to the right.
            auto rule = ruleFor(&QFNTapEvent::staticMetaObject, {});
            // About half of these rules get the position test. It is strict: a tap at 300 fails
            // and one at 301 passes.
            if (pick(2))
                rule->addCondition(std::make_shared<QFNConditionPrimitive>(QStringLiteral("positionX"),
                                                                           QFNConditionRelationGreaterThan, 300.0));
            rules.append(rule);
        }
    }
    return rules;
}

// Built on the first call and then shared, so the tree and the one-by-one test work on the same
// rule and action objects.
const QList<QFNEventRuleRef>& rules() {
    static const QList<QFNEventRuleRef> r = sceneRules();
    return r;
}

QList<std::shared_ptr<QFNTapEvent>> taps() {
    std::mt19937 random(11);
    QList<std::shared_ptr<QFNTapEvent>> out;
    // The count must stay a power of two that matches the "& 255" in the timed loops.
    for (int i = 0; i < 256; ++i) {
        auto tap = std::make_shared<QFNTapEvent>();
        tap->setTriggerID(triggerName(std::uniform_int_distribution<int>(0, kTriggerCount - 1)(random)));
        tap->setPosition({double(std::uniform_int_distribution<int>(0, 500)(random)), 10.0});
        out.append(tap);
    }
    return out;
}

// The actions of every rule of the event's class that applies, in rule order.
QList<QFNActionRef> oneByOne(const QHash<QString, QList<QFNEventRuleRef>>& byClass, const QFNEvent& event) {
    QList<QFNActionRef> actions;
    // A class without rules yields an empty list, and so no actions.
    for (const auto& rule : byClass.value(foundation::nameOfClass(event.metaObject())))
        if (rule->action() && rule->appliesToEvent(event)) actions.append(rule->action());
    return actions;
}

QHash<QString, QList<QFNEventRuleRef>> rulesByClass() {
    QHash<QString, QList<QFNEventRuleRef>> byClass;
    // Appending keeps the rule order within each class, which the comparison of action lists
    // relies on.
    for (const auto& rule : rules()) byClass[rule->eventClassName()].append(rule);
    return byClass;
}

void BM_TreeAnswersTap(benchmark::State& state) {
    QFNEventMapper mapper;
    mapper.generateEventMappingFromRules(rules());
    const auto events = taps();
    const auto byClass = rulesByClass();
    // Checked for every tap before timing starts. No answer from the tree counts as an empty list,
    // and the order of the actions must agree too.
    for (const auto& event : events)
        if (mapper.actionsForEvent(*event).value_or(QList<QFNActionRef>()) != oneByOne(byClass, *event)) {
            state.SkipWithError("the tree answers otherwise than testing every rule");
            return;
        }
    qsizetype i = 0, matched = 0;
    for (auto _ : state) {
        // The mask wraps the index: call 256 takes event 0 again.
        const auto actions = mapper.actionsForEvent(*events.at(i++ & 255));
        matched += actions ? actions->size() : 0;
        benchmark::DoNotOptimize(actions);
    }
    // An average over the taps used: 1,000 iterations make three full rounds of 256 and then the
    // first 232 taps again.
    state.counters["matches/event"] = benchmark::Counter(double(matched) / double(state.iterations()));
}
BENCHMARK(BM_TreeAnswersTap);

// Every rule of the event's class, tested in order (the classes grouped beforehand).
void BM_EveryRuleOneByOne(benchmark::State& state) {
    // Grouped outside the loop, so only the lookup of the class and the tests are timed.
    const auto byClass = rulesByClass();
    const auto events = taps();
    qsizetype i = 0, matched = 0;
    for (auto _ : state) {
        const QList<QFNActionRef> actions = oneByOne(byClass, *events.at(i++ & 255));
        matched += actions.size();
        benchmark::DoNotOptimize(actions);
    }
    state.counters["matches/event"] = benchmark::Counter(double(matched) / double(state.iterations()));
}
BENCHMARK(BM_EveryRuleOneByOne);

void BM_BuildTree(benchmark::State& state) {
    for (auto _ : state) {
        // A new mapper for each iteration, so its destruction is timed along with the build.
        QFNEventMapper mapper;
        mapper.generateEventMappingFromRules(rules());
        benchmark::DoNotOptimize(mapper.eventTypeToMapperNode().size());
    }
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
