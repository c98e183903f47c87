/*
 * Gives the editor a flat set of named properties over an event rule, whose data sits in three
 * places: the event class, the conditions listed by key, and the effect action. valueForKey and
 * setValueForKey route each name to a getter or setter and pass unknown names to the rule itself.
 * Nothing is cached, so each read works from the rule as it stands. Press rules are the special
 * case: each of their effects is wrapped in a sequential sub-group behind a wait, which the
 * helpers here add and take off.
 */
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNWaitAction.h>
#include <library/runtime/QFNEvent.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <library/desktop/QFNActionGroupEditing.h>

#include <QHash>

#include <cmath>
#include <numbers>

namespace {

// Relation codes of QFNConditionPrimitive. angleRange tells the lower bound from the upper by
// them, so reading and writing must use the same ones.
constexpr quint64 kGreaterOrEqual = 3;
constexpr quint64 kLessOrEqual = 5;
constexpr quint64 kEqual = 0;
constexpr double kDefaultPressDuration = 1.0;

// These four are also the keys under which the rule stores its conditions, so changing one cuts
// off the conditions already stored.
const QString kTrigger = QStringLiteral("triggerID");
const QString kTarget = QStringLiteral("targetID");
const QString kThreshold = QStringLiteral("threshold");
const QString kTiltOption = QStringLiteral("tiltOption");

// These names have no conditions of their own: their values are worked out from the event class,
// the effects or the threshold conditions.
const QString kTypeDescriptionKey = QStringLiteral("typeDescription");
const QString kBoundedThresholdKey = QStringLiteral("boundedThreshold");
const QString kPressDurationKey = QStringLiteral("pressDuration");
const QString kAngleRangeKey = QStringLiteral("angleRange");
const QString kStateKey = QStringLiteral("state");
const QString kDeviceMotionStateKey = QStringLiteral("deviceMotionState");
const QString kActionsKey = QStringLiteral("actions");
const QString kAddActionKey = QStringLiteral("addAction");

std::optional<QString> stringOf(const QVariant& value) {
    // Nothing is converted: a number where a string belongs counts as absent.
    if (value.typeId() == QMetaType::QString) return value.toString();
    return std::nullopt;
}

bool isNumber(const QVariant& value) {
    // The type itself is checked because QVariant would also convert text such as "12" to a
    // number. A bool is accepted and counts as 0 or 1.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

std::optional<double> numberOf(const QVariant& value) {
    if (isNumber(value)) return value.toDouble();
    return std::nullopt;
}

QVariant boxed(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

std::optional<QString> objectCondition(const QFNEventRule& rule, const QString& key) {
    // Only the first condition under the key is read; the setter below leaves exactly one.
    const QFNEventRule::ConditionList conditions = rule.conditionsForKey(key);
    if (conditions.isEmpty() || !conditions.first()) return std::nullopt;
    return stringOf(conditions.first()->attributeValue());
}

void replaceObjectCondition(QFNEventRule& rule, const QString& key, const std::optional<QString>& value) {
    rule.removeConditionsForKey(key);
    // An absent value still leaves a condition under the key, holding an invalid QVariant, rather
    // than none.
    rule.addCondition(std::make_shared<QFNConditionObject>(key, boxed(value)));
}

// Into -π..π, by whole turns.
double wrapped(double angle) {
    while (angle > std::numbers::pi) angle -= (2 * std::numbers::pi);
    while (angle < -std::numbers::pi) angle += (2 * std::numbers::pi);
    return angle;
}

// Null both when the rule has no action and when its action is not a group.
QFNActionGroupRef effectGroup(const QFNEventRule& rule) {
    return std::dynamic_pointer_cast<QFNActionGroup>(rule.action());
}

QFNActionGroupRef ensureEffectGroup(QFNEventRule& rule) {
    if (QFNActionGroupRef group = effectGroup(rule)) return group;
    auto group = std::make_shared<QFNActionGroup>();
    // A lone effect becomes the first member of the new group, so it isn't lost when the group
    // takes its place.
    if (QFNActionRef old = rule.action()) QFNActionGroupEditing::addAction(group, old);
    rule.setAction(group);
    return group;
}

// A press rule's effect: the sub-group's effect after its wait.
QFNActionRef unwrapped(const QFNActionRef& child) {
    auto sub = std::dynamic_pointer_cast<QFNActionGroup>(child);
    if (!sub) return child;
    const QList<QFNActionRef> members = sub->actions();
    if (members.isEmpty()) return nullptr;
    // A sub-group holding only its wait has no second member, and value(1) then gives null instead
    // of failing.
    if (std::dynamic_pointer_cast<QFNWaitAction>(members.first())) return members.value(1);
    return members.first();
}

QList<QFNActionRef> effects(const QFNEventRule& rule) {
    const QFNActionGroupRef group = effectGroup(rule);
    if (!group) return {};
    // For other rules the members are the effects as they stand, nested groups included.
    if (!QVEEventRuleEditing::isPressRule(rule)) return group->actions();
    QList<QFNActionRef> out;
    for (const QFNActionRef& child : group->actions()) {
        const QFNActionRef effect = unwrapped(child);
        // Empty sub-groups and bare waits are no effects, so they don't show up as rows in the
        // editor.
        if (effect && !std::dynamic_pointer_cast<QFNWaitAction>(effect)) out << effect;
    }
    return out;
}

QFNActionGroupRef pressSubGroup(const QFNActionRef& effect, double duration) {
    auto sub = std::make_shared<QFNActionGroup>();
    // The members must run one after the other, or the effect would not be held back by the wait
    // in front of it.
    sub->setRunOrder(QFNActionGroupRunOrderSequential);
    QFNActionGroupEditing::addAction(sub, QFNWaitAction::actionWithDelay(duration));
    QFNActionGroupEditing::addAction(sub, effect);
    return sub;
}

} // namespace

QVEEventType QVEEventRuleEditing::type(const QFNEventRule& rule) {
    return QVEEventType::fromEventClass(rule.eventClass());
}

bool QVEEventRuleEditing::hasDeviceType(const QFNEventRule& rule) {
    const QVEEventType kind = type(rule);
    // A scene start has no view that triggers it either, so it is treated like the motion events.
    return QVEEventType::motion().contains(kind) || kind.rawValue() == QVEEventType::SceneStart;
}

std::optional<QString> QVEEventRuleEditing::triggerID(const QFNEventRule& rule) {
    // The answer is fixed for device rules, whatever conditions they hold; setTriggerID ignores
    // them in the same way.
    if (hasDeviceType(rule)) return deviceTrigger();
    return objectCondition(rule, kTrigger);
}

void QVEEventRuleEditing::setTriggerID(QFNEventRule& rule, const std::optional<QString>& trigger) {
    if (hasDeviceType(rule)) return;
    replaceObjectCondition(rule, kTrigger, trigger);
}

std::optional<QString> QVEEventRuleEditing::targetID(const QFNEventRule& rule) {
    return objectCondition(rule, kTarget);
}

void QVEEventRuleEditing::setTargetID(QFNEventRule& rule, const std::optional<QString>& target) {
    replaceObjectCondition(rule, kTarget, target);
}

std::optional<double> QVEEventRuleEditing::threshold(const QFNEventRule& rule) {
    const QFNEventRule::ConditionList conditions = rule.conditionsForKey(kThreshold);
    if (conditions.isEmpty() || !conditions.first()) return std::nullopt;
    // The relation is not looked at, so on a rule with an angle range this gives the bound that is
    // stored first.
    return numberOf(conditions.first()->attributeValue());
}

void QVEEventRuleEditing::setThreshold(QFNEventRule& rule, const std::optional<double>& value) {
    rule.removeConditionsForKey(kThreshold);
    // An absent threshold is stored as 0, so it reads back as 0 and not as absent.
    rule.addCondition(std::make_shared<QFNConditionPrimitive>(kThreshold, kGreaterOrEqual, value.value_or(0)));
}

QList<double> QVEEventRuleEditing::angleRange(const QFNEventRule& rule) {
    const QFNEventRule::ConditionList conditions = rule.conditionsForKey(kThreshold);
    // A range is exactly two bounds under the threshold key. A single threshold, or a pair lacking
    // one of the relations, reads as {0, 0}.
    if (conditions.size() != 2) return {0, 0};
    std::optional<double> lower, upper;
    for (const QFNConditionRef& condition : conditions) {
        auto primitive = std::dynamic_pointer_cast<QFNConditionPrimitive>(condition);
        if (!primitive) return {0, 0};
        if (primitive->relation() == kGreaterOrEqual) lower = primitive->value();
        if (primitive->relation() == kLessOrEqual) upper = primitive->value();
    }
    if (!lower || !upper) return {0, 0};
    // The operator tells whether the range crosses ±π. Bounds of 135 and -135 degrees joined by Or
    // have their middle at 0, so half a turn is added to reach the true centre, 180; the width of
    // -270 becomes 90. The centre can come back a whole turn from the one set: -170 with a width
    // of 40 reads as 190.
    const bool across = rule.booleanOperatorForKey(kThreshold) == QFNEventRuleBooleanOperatorOr;
    const double centre = (*lower + *upper) * 0.5 + (across ? std::numbers::pi : 0);
    double width = *upper - *lower;
    // A range across ±π has its upper bound a turn below: give the turn back.
    if (width < 0) width += (2 * std::numbers::pi);
    return {centre, width};
}

void QVEEventRuleEditing::setAngleRange(QFNEventRule& rule, const QVariant& range) {
    // The old bounds go before the new value is checked, so an unusable value clears the range,
    // and angleRange then gives {0, 0}.
    rule.removeConditionsForKey(kThreshold);
    const QVariantList list = range.toList();
    if (range.typeId() != QMetaType::QVariantList || list.size() != 2 || !isNumber(list[0]) || !isNumber(list[1]))
        return;
    double centre = list[0].toDouble(), width = list[1].toDouble();
    // Infinite numbers must stop here: the loops that add or take off whole turns would never end
    // on them.
    if (!std::isfinite(centre) || !std::isfinite(width)) return;
    // Any centre and width name the same angles as a centre within ±π and a width
    // of at most one turn; then at most one bound leaves ±π.
    while (width < 0) width += (2 * std::numbers::pi);
    width = std::min(width, (2 * std::numbers::pi));
    if (centre > std::numbers::pi || centre < -std::numbers::pi) centre = wrapped(centre);
    double lower = centre - width * 0.5, upper = centre + width * 0.5;
    // Past ±π one bound wraps and the range falls into two pieces. A centre of 170 degrees with a
    // width of 40 gives a lower bound of 150 and an upper one of -170; 175 passes the first and
    // -175 the second. No angle passes both, hence Or.
    if (lower < -std::numbers::pi || upper > std::numbers::pi) {
        lower = wrapped(lower), upper = wrapped(upper);
        rule.setBooleanOperator(QFNEventRuleBooleanOperatorOr, kThreshold);
    } else {
        // Written in this case too, so that an Or from an earlier range cannot carry over.
        rule.setBooleanOperator(QFNEventRuleBooleanOperatorAnd, kThreshold);
    }
    rule.addCondition(std::make_shared<QFNConditionPrimitive>(kThreshold, kGreaterOrEqual, lower));
    rule.addCondition(std::make_shared<QFNConditionPrimitive>(kThreshold, kLessOrEqual, upper));
}

std::optional<QString> QVEEventRuleEditing::tiltOption(const QFNEventRule& rule) {
    const QFNEventRule::ConditionList conditions = rule.conditionsForKey(kTiltOption);
    // A rule without a tilt condition reads as code 0. A code that has no name gives an absent
    // option.
    qint64 code = 0;
    if (!conditions.isEmpty() && conditions.first())
        if (const auto number = numberOf(conditions.first()->attributeValue())) code = qint64(*number);
    const QString name = QFNTiltEvent::tiltEventToString(code);
    return name.isNull() ? std::nullopt : std::optional<QString>(name);
}

void QVEEventRuleEditing::setTiltOption(QFNEventRule& rule, const std::optional<QString>& option) {
    rule.removeConditionsForKey(kTiltOption);
    // The direction is stored as a number to be compared for equality, and tiltOption turns it
    // back into its name.
    const double code = double(QFNTiltEvent::directionFromString(option.value_or(QString())));
    rule.addCondition(std::make_shared<QFNConditionPrimitive>(kTiltOption, kEqual, code));
}

std::optional<QString> QVEEventRuleEditing::state(const QFNEventRule& rule) {
    // The state isn't stored anywhere; it follows from the event class alone.
    switch (type(rule).rawValue()) {
    case QVEEventType::DialogueBegan:
    case QVEEventType::ActionBegan:
    case QVEEventType::VideoBegan:
        return QStringLiteral("Starts");
    case QVEEventType::DialogueEnded:
    case QVEEventType::ActionEnded:
    case QVEEventType::VideoEnded:
        return QStringLiteral("Ends");
    default:
        return std::nullopt;
    }
}

void QVEEventRuleEditing::setState(QFNEventRule& rule, const std::optional<QString>& value) {
    if (!value) return;
    const bool starts = *value == QLatin1String("Starts");
    // Other words are ignored, and so is a rule outside the three families below.
    if (!starts && *value != QLatin1String("Ends")) return;
    const QVEEventType kind = type(rule);
    // Changing the state swaps the event class within its own family, so a dialogue rule stays a
    // dialogue rule.
    if (QVEEventType::dialogue().contains(kind))
        rule.setEventClass(starts ? &QFNDiscourseBeganEvent::staticMetaObject
                                  : &QFNDiscourseEndedEvent::staticMetaObject);
    else if (QVEEventType::action().contains(kind))
        rule.setEventClass(starts ? &QFNActionBeganEvent::staticMetaObject : &QFNActionEndedEvent::staticMetaObject);
    else if (QVEEventType::video().contains(kind))
        rule.setEventClass(starts ? &QFNVideoBeganEvent::staticMetaObject : &QFNVideoEndedEvent::staticMetaObject);
}

std::optional<QString> QVEEventRuleEditing::deviceMotionState(const QFNEventRule& rule) {
    const qint64 kind = type(rule).rawValue();
    if (kind == QVEEventType::Tilt) return QStringLiteral("Tilted");
    if (kind == QVEEventType::Shake) return QStringLiteral("Shaken");
    return std::nullopt;
}

void QVEEventRuleEditing::setDeviceMotionState(QFNEventRule& rule, const std::optional<QString>& value) {
    // Only device rules may change here; a scene start is one of them and can become a tilt or a
    // shake.
    if (!value || !hasDeviceType(rule)) return;
    if (*value == QLatin1String("Tilted")) {
        rule.setEventClass(&QFNTiltEvent::staticMetaObject);
    } else if (*value == QLatin1String("Shaken")) {
        rule.setEventClass(&QFNShakeEvent::staticMetaObject);
        // A shake has no direction, so a tilt condition left behind would be one that its events
        // can't answer.
        rule.removeConditionsForKey(kTiltOption);
    }
}

double QVEEventRuleEditing::pressDuration(const QFNEventRule& rule) {
    const QFNActionGroupRef group = effectGroup(rule);
    if (!group || group->actions().isEmpty()) return kDefaultPressDuration;
    auto sub = std::dynamic_pointer_cast<QFNActionGroup>(group->actions().first());
    if (!sub || sub->actions().isEmpty()) return kDefaultPressDuration;
    // The first sub-group speaks for all of them, since setPressDuration gives each the same wait.
    // Any other structure reads as the default of one second.
    if (auto wait = std::dynamic_pointer_cast<QFNWaitAction>(sub->actions().first())) return wait->waitTime();
    return kDefaultPressDuration;
}

void QVEEventRuleEditing::setPressDuration(QFNEventRule& rule, const std::optional<double>& seconds) {
    const double duration = seconds.value_or(kDefaultPressDuration);
    const QFNActionGroupRef group = ensureEffectGroup(rule);
    // The members are copied before the group is emptied, and a bare effect has thus left the
    // group before it joins a sub-group of its own. With 2 seconds, [A, [wait 1, B]] becomes
    // [[wait 2, A], [wait 2, B]].
    const QList<QFNActionRef> children = group->actions();
    QFNActionGroupEditing::setActions(group, {});
    QList<QFNActionRef> subs;
    for (const QFNActionRef& child : children) {
        auto sub = std::dynamic_pointer_cast<QFNActionGroup>(child);
        if (!sub) {
            sub = std::make_shared<QFNActionGroup>();
            QFNActionGroupEditing::addAction(sub, child);
        }
        auto head =
            sub->actions().isEmpty() ? nullptr : std::dynamic_pointer_cast<QFNWaitAction>(sub->actions().first());
        if (!head) {
            head = QFNWaitAction::actionWithDelay(duration);
            // The wait has to be at the front, where pressDuration and unwrapped look for it.
            QFNActionGroupEditing::insertAction(sub, head, 0);
        }
        head->setWaitTime(duration);
        subs << sub;
    }
    QFNActionGroupEditing::setActions(group, subs);
}

QList<QVEEventActionDescriptionRef> QVEEventRuleEditing::actions(const QFNEventRule& rule) {
    QList<QVEEventActionDescriptionRef> out;
    // Each call makes new descriptions, so editing one leaves the rule alone until the list is
    // handed to setActions.
    for (const QFNActionRef& effect : effects(rule)) out << std::make_shared<QVEEventActionDescription>(effect);
    return out;
}

void QVEEventRuleEditing::setActions(QFNEventRule& rule, const QList<QVEEventActionDescriptionRef>& descriptions) {
    const bool press = isPressRule(rule);
    // The duration and the old effects must be read before the group is emptied below; afterwards
    // the duration would always read as the default.
    const double duration = pressDuration(rule);
    // Old effects by ID, for those a description can't express. An effect without an ID can't be
    // found again.
    QHash<QString, QFNActionRef> kept;
    for (const QFNActionRef& effect : effects(rule))
        if (effect && !effect->documentID().isEmpty()) kept.insert(effect->documentID(), effect);
    const QFNActionGroupRef group = ensureEffectGroup(rule);
    QFNActionGroupEditing::setActions(group, {});
    for (const QVEEventActionDescriptionRef& description : descriptions) {
        if (!description) continue;
        QFNActionRef action;
        // Only an unspecified description brings back the original action. The known kinds are
        // built anew, since their strings may have been edited, and an unspecified one without a
        // match becomes a plain QFNAction.
        if (description->type() == QVEActionType::unspecified && description->actionID())
            action = kept.value(*description->actionID());
        if (!action) action = description->asAction();
        if (!action) continue;
        // The descriptions carry no wait, so for a press rule each effect is wrapped again with
        // the duration read above.
        QFNActionGroupEditing::addAction(group, press ? pressSubGroup(action, duration) : action);
    }
}

void QVEEventRuleEditing::addNewAction(QFNEventRule& rule, const QFNActionRef& action) {
    // Returning before ensureEffectGroup keeps a null action from turning the rule's lone effect
    // into a group.
    if (!action) return;
    const QFNActionGroupRef group = ensureEffectGroup(rule);
    QFNActionGroupEditing::addAction(group, isPressRule(rule) ? pressSubGroup(action, kDefaultPressDuration) : action);
}

QFNEventRuleRef QVEEventRuleEditing::ruleForTypeDescription(const QString& name) {
    if (name.isNull()) return nullptr;
    const std::optional<QVEEventType> kind = QVEEventType::fromName(name);
    // An unknown name gives a null rule, so the result must be checked before use.
    if (!kind) return nullptr;
    return std::make_shared<QFNEventRule>(kind->eventClass());
}

QStringList QVEEventRuleEditing::limitedTypesDescriptions() {
    QStringList names;
    for (const QVEEventType& kind : QVEEventType::limitedTypes()) names << kind.name();
    return names;
}

bool QVEEventRuleEditing::ruleHasLimitedType(const QFNEventRule& rule) {
    return QVEEventType::limitedTypes().contains(type(rule));
}

bool QVEEventRuleEditing::isRuleKey(const QString& key) {
    // This list has to stay in step with valueForKey and setValueForKey, which treat these same
    // names specially.
    static const QStringList keys{kTypeDescriptionKey, kTrigger,       kTarget,     kThreshold, kBoundedThresholdKey,
                                  kPressDurationKey,   kAngleRangeKey, kTiltOption, kStateKey,  kDeviceMotionStateKey,
                                  kActionsKey,         kAddActionKey};
    return keys.contains(key);
}

QVariant QVEEventRuleEditing::valueForKey(const QFNEventRule& rule, const QString& key) {
    if (key == kTypeDescriptionKey) return typeDescription(rule);
    if (key == kTrigger) return boxed(triggerID(rule));
    if (key == kTarget) return boxed(targetID(rule));
    // Two names for one stored value: writing either changes what both read.
    if (key == kThreshold || key == kBoundedThresholdKey) {
        const auto value = threshold(rule);
        return value ? QVariant(*value) : QVariant();
    }
    if (key == kPressDurationKey) return pressDuration(rule);
    if (key == kAngleRangeKey) {
        const QList<double> range = angleRange(rule);
        // angleRange gives two numbers in every case, so the indexes are in range even on a rule
        // without a range.
        return QVariantList{range[0], range[1]};
    }
    if (key == kTiltOption) return boxed(tiltOption(rule));
    if (key == kStateKey) return boxed(state(rule));
    if (key == kDeviceMotionStateKey) return boxed(deviceMotionState(rule));
    if (key == kActionsKey) {
        QVariantList list;
        for (const QVEEventActionDescriptionRef& description : actions(rule))
            list << foundation::boxObject(description);
        return list;
    }
    // Adding is a command and not a value: it reads as nothing, and writing anything to it adds an
    // effect.
    if (key == kAddActionKey) return {};
    return rule.valueForKey(key);
}

void QVEEventRuleEditing::setValueForKey(QFNEventRule& rule, const QVariant& value, const QString& key) {
    // The type can be read but not set here; a rule of another type is made by
    // ruleForTypeDescription.
    if (key == kTypeDescriptionKey) return;
    if (key == kTrigger) return setTriggerID(rule, stringOf(value));
    if (key == kTarget) return setTargetID(rule, stringOf(value));
    // A value of the wrong type reaches the setters as absent, and each decides what that means: a
    // threshold becomes 0, a press duration one second, and a state stays as it was.
    if (key == kThreshold || key == kBoundedThresholdKey) return setThreshold(rule, numberOf(value));
    if (key == kPressDurationKey) return setPressDuration(rule, numberOf(value));
    if (key == kAngleRangeKey) return setAngleRange(rule, value);
    if (key == kTiltOption) return setTiltOption(rule, stringOf(value));
    if (key == kStateKey) return setState(rule, stringOf(value));
    if (key == kDeviceMotionStateKey) return setDeviceMotionState(rule, stringOf(value));
    if (key == kActionsKey) {
        QList<QVEEventActionDescriptionRef> descriptions;
        // Entries that aren't descriptions are dropped. A value that isn't a list gives an empty
        // one, which removes all effects from the rule.
        for (const QVariant& entry : value.toList())
            if (auto description = foundation::unboxObjectAs<QVEEventActionDescription>(entry))
                descriptions << description;
        return setActions(rule, descriptions);
    }
    if (key == kAddActionKey) return addAction(rule);
    rule.setValueForKey(value, key);
}
