/*
 * Matches events against a rule and edits, relinks, compares, duplicates and archives that rule.
 * Conditions and operators sit in two tables that share the event property name as key; matching
 * walks the condition table and looks up the operator for each key, taking a missing one as AND.
 * Loading has two stages: initWithCoder fills the fields, and relinkToModelFromDictionary
 * afterwards swaps the proxies in the action group for real actions. Duplication copies the
 * conditions first and only then rewrites identifiers in the copies, so the source rule keeps its
 * own.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNInstantiation.h>
#include <library/model/QFNProxyAction.h>

const QString QFNEventRuleBaseEventClassName = QStringLiteral("QFNEvent");
const QString QFNEventRuleDefaultEventClassName = QStringLiteral("QFNTapEvent");

namespace {
const QString kEventClassKey = QStringLiteral("eventClass");
const QString kActionKey = QStringLiteral("action");
const QString kRuleNameKey = QStringLiteral("ruleName");
const QString kConditionsKey = QStringLiteral("conditions");
const QString kBooleanOperatorsKey = QStringLiteral("booleanOperators");

// The decoded value under key, with the condition classes allowed while reading it.
QVariant decodeWithConditionClasses(foundation::KeyedUnarchiver& coder, const QString& key) {
    // The caller's class list is put back after the read, so the condition classes are admitted
    // for this one key and later values are decoded under the old list.
    QFNRegisterConditionClasses();
    const QList<const QMetaObject*> saved = coder.allowedClasses();
    QList<const QMetaObject*> allowed = saved;
    allowed.append(&QFNCondition::staticMetaObject);
    coder.setAllowedClasses(allowed);
    const QVariant value = QFNCoding::decodeObjectForKey(coder, key);
    coder.setAllowedClasses(saved);
    return value;
}

// Operators are small integers; anything else reads as an operator that demands nothing.
qint64 operatorFromNumber(const foundation::Number& n) {
    switch (n.kind) {
    case foundation::Number::Kind::Signed:
        return n.i;
    case foundation::Number::Kind::Unsigned:
        // A value above INT64_MAX has no qint64 counterpart. It becomes -1, which is neither AND
        // nor OR, so appliesToEvent skips the group.
        return n.u > quint64(INT64_MAX) ? -1 : qint64(n.u);
    case foundation::Number::Kind::Floating:
        // The bounds keep the cast defined, because converting an out-of-range double to an
        // integer is undefined. NaN fails both comparisons and gives -1 too. Fractions are cut
        // toward zero: 1.9 reads as 1 (OR), 0.5 as 0 (AND).
        return n.d >= -1e18 && n.d <= 1e18 ? qint64(n.d) : -1;
    }
    return -1;
}

// Moves the entry under a legacy key to the current key, replacing what is there.
template <class Table> void moveEntry(Table& table, const QString& from, const QString& to) {
    auto it = table.find(from);
    if (it == table.end()) return;
    // The value is copied out before the erase, which invalidates the iterator. With lists under
    // both the old and the current key, the old key's list wins and two entries become one.
    const auto value = it.value();
    table.erase(it);
    table.insert(to, value);
}
} // namespace

QFNEventRule::QFNEventRule() : QFNEventRule(eventClassNamed(QFNEventRuleDefaultEventClassName)) {
    // Keeps the tap class by name even before the runtime's classes are registered.
    if (!eventClass_) archivedEventClassName_ = QFNEventRuleDefaultEventClassName;
}

QFNEventRule::QFNEventRule(const QMetaObject* eventClass) { setEventClass(eventClass); }

// Climbs the superclass chain and compares names, so the model needs no reference to the runtime's
// own meta-object. A null class skips the loop and gives false.
bool QFNEventRule::isEventClass(const QMetaObject* cls) {
    for (; cls; cls = cls->superClass())
        if (QLatin1StringView(cls->className()) == QFNEventRuleBaseEventClassName) return true;
    return false;
}

const QMetaObject* QFNEventRule::eventClassNamed(const QString& name) {
    if (name.isEmpty()) return nullptr;
    const QMetaObject* cls = foundation::classNamed(name);
    // A registered class outside the event hierarchy is refused just like an unknown name.
    return isEventClass(cls) ? cls : nullptr;
}

// Class and archived name change together, so clearing the class also forgets an unresolved name
// that was kept from an archive.
void QFNEventRule::setEventClass(const QMetaObject* cls) {
    eventClass_ = isEventClass(cls) ? cls : nullptr;
    archivedEventClassName_ = eventClass_ ? foundation::nameOfClass(eventClass_) : QString();
}

// Reports the resolved class only; archivedEventClassName_ may still hold a name that resolved to
// nothing.
QString QFNEventRule::eventClassName() const { return eventClass_ ? foundation::nameOfClass(eventClass_) : QString(); }

void QFNEventRule::setKeysToConditions(const ConditionTable& table) {
    conditions_ = table;
    // Records that a table was set, even an empty one, so that encodeWithCoder writes an empty
    // table instead of leaving the key out.
    hasConditions_ = true;
}

void QFNEventRule::setKeysToBooleanOperators(const OperatorTable& table) {
    operators_ = table;
    hasOperators_ = true;
}

QStringList QFNEventRule::discreteConditionsKeys() const {
    // Only the first condition of a list decides. The emptiness check has to come before first(),
    // which must not be called on an empty list.
    QStringList keys;
    for (auto it = conditions_.cbegin(); it != conditions_.cend(); ++it)
        if (!it.value().isEmpty() && qobject_cast<const QFNConditionObject*>(it.value().first().get()))
            keys.append(it.key());
    return keys;
}

bool QFNEventRule::appliesToEvent(const foundation::Object& event) const {
    // A rule without a resolved class is inert. Past this point only property values are tested;
    // the event's own class is not compared with eventClass_.
    if (!eventClass_) return false;
    for (auto it = conditions_.cbegin(); it != conditions_.cend(); ++it) {
        const qint64 op = booleanOperatorForKey(it.key());
        // An operator such as -1 or 5 makes its group demand nothing, whatever conditions it
        // holds.
        if (op != QFNEventRuleBooleanOperatorAnd && op != QFNEventRuleBooleanOperatorOr) continue;
        bool anyApplies = false;
        for (const QFNConditionRef& condition : it.value()) {
            // A null condition, or one whose property the event does not have, counts as not
            // applying: it fails an AND group, but leaves an OR group to its other conditions.
            bool applies = false;
            if (condition)
                if (const auto value = qfnEventValueForKey(event, condition->key()))
                    applies = condition->appliesToValue(*value);
            // For results true, false the AND group rejects the event at the second condition,
            // while an OR group is already settled by the first and leaves the loop.
            if (op == QFNEventRuleBooleanOperatorAnd && !applies) return false;
            if (op == QFNEventRuleBooleanOperatorOr && applies) {
                anyApplies = true;
                break;
            }
        }
        // An empty list fails here under OR, since nothing applied, but passes under AND. This
        // matters after removeCondition, which can leave an empty list behind.
        if (op == QFNEventRuleBooleanOperatorOr && !anyApplies) return false;
    }
    return true;
}

void QFNEventRule::addCondition(const QFNConditionRef& condition) {
    if (!condition) return;
    hasConditions_ = true;
    // The list is created on first use. Nothing filters duplicates, so adding the same condition
    // twice stores it twice.
    conditions_[condition->key()].append(condition);
}

void QFNEventRule::removeCondition(const QFNConditionRef& condition) {
    if (!condition) return;
    // Uses find instead of the subscript operator, which would create an empty list for an unknown
    // key and, under OR, stop the rule from matching.
    auto it = conditions_.find(condition->key());
    if (it != conditions_.end()) it.value().removeAll(condition);
}

// The key's operator stays in its table and governs again if a condition is later added under the
// same key.
void QFNEventRule::removeConditionsForKey(const QString& key) { conditions_.remove(key); }

QFNEventRule::ConditionList QFNEventRule::conditionsForKey(const QString& key) const { return conditions_.value(key); }

void QFNEventRule::setBooleanOperator(qint64 op, const QString& key) {
    hasOperators_ = true;
    operators_.insert(key, op);
}

// The fallback 0 is the AND operator, so a key without an entry requires all its conditions.
qint64 QFNEventRule::booleanOperatorForKey(const QString& key) const { return operators_.value(key, 0); }

// ---------------------------------------------------------------------------
// Relinking

void QFNEventRule::relinkToModelFromDictionary(const ActionDictionary& actions) {
    // An action that is not a group is left as it is, and a null action fails the cast and is
    // skipped.
    if (auto group = std::dynamic_pointer_cast<QFNActionGroup>(action_)) relinkActionGroup(*group, actions);
}

// Builds a new list in the old order. Proxies with no action in the dictionary are dropped, as are
// null entries: proxy a, action X, proxy b with only a known becomes the action for a, then X.
void QFNEventRule::relinkActionGroup(QFNActionGroup& group, const ActionDictionary& actions) {
    QList<QFNActionRef> relinked;
    for (const QFNActionRef& action : group.actions()) {
        if (auto proxy = std::dynamic_pointer_cast<QFNProxyAction>(action)) {
            if (QFNActionRef target = actions.value(proxy->documentID())) relinked.append(target);
            // Skips the append below, which would otherwise put the proxy itself back into the
            // list.
            continue;
        }
        // A nested group is relinked in place and stays the same object. An action taken from the
        // dictionary is not descended into.
        if (auto nested = std::dynamic_pointer_cast<QFNActionGroup>(action)) relinkActionGroup(*nested, actions);
        if (action) relinked.append(action);
    }
    group.setActions(relinked);
}

// ---------------------------------------------------------------------------
// Comparison

bool QFNEventRule::isEqualToEventRule(const QFNEventRule* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (other->eventClass_ != eventClass_) return false;
    // Past this check both actions exist or neither does, so the next line needs to test only one
    // of them.
    if (bool(action_) != bool(other->action_)) return false;
    if (action_ && !action_->isEqual(other->action_.get())) return false;
    if (name_ != other->name_) return false;
    // Conditions compare as their objects do: by identity.
    return conditions_ == other->conditions_ && operators_ == other->operators_;
}

// Only the table sizes enter the hash, so rules with different conditions may collide. The value
// changes with the name, action, class or table sizes, so a rule must not be edited while it is a
// key in a hashed container.
size_t QFNEventRule::hash() const {
    return std::hash<const void*>{}(eventClass_) ^ (action_ ? action_->hash() : 0) ^ qHash(name_) ^
           size_t(conditions_.size()) ^ size_t(operators_.size());
}

// ---------------------------------------------------------------------------
// Duplication

QFNEventRuleRef QFNEventRule::duplicateWithRecord(QFNDuplicationRecord* record) const {
    auto copy = qfnNewInstanceLike(*this);
    if (!copy) return nullptr;
    copy->setName(name_);
    if (action_) copy->setAction(action_->duplicateWithRecord(record));
    copyPropertiesIntoRule(*copy);
    // Must come after the properties are copied, because it edits the conditions in the copy's own
    // table.
    if (record) copy->migrateReferencedIDs(*record);
    return copy;
}

void QFNEventRule::copyPropertiesIntoRule(QFNEventRule& rule) const {
    // Assigned directly, since setEventClass would wipe the name of a class that did not resolve.
    rule.eventClass_ = eventClass_;
    rule.archivedEventClassName_ = archivedEventClassName_;
    ConditionTable conditions;
    for (auto it = conditions_.cbegin(); it != conditions_.cend(); ++it) {
        ConditionList copies;
        for (const QFNConditionRef& condition : it.value())
            if (condition) copies.append(condition->copy());
        conditions.insert(it.key(), copies);
    }
    // Both setters raise their flags, so the copy archives two tables even when the source had
    // none.
    rule.setKeysToConditions(conditions);
    rule.setKeysToBooleanOperators(operators_);
}

void QFNEventRule::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    for (const QString& key : {QFNEventTriggerIDKey, QFNEventTargetIDKey}) {
        // The list is a temporary copy, but its entries are shared pointers, so the change below
        // reaches the rule's own conditions.
        for (const QFNConditionRef& condition : conditions_.value(key)) {
            if (!condition) continue;
            const QVariant value = condition->attributeValue();
            if (value.metaType().id() != QMetaType::QString) continue;
            const foundation::ObjectRef copy = record.value(value.toString());
            // An element that was not duplicated has no entry in the record, and the condition
            // goes on naming the original.
            if (!copy) continue;
            if (auto identifiable = dynamic_cast<const QFNDocumentIdentifiable*>(copy.get()))
                condition->setAttributeValue(identifiable->documentID());
            else
                condition->setAttributeValue(copy->valueForKey(QStringLiteral("documentID")));
        }
    }
}

// ---------------------------------------------------------------------------
// Archive

void QFNEventRule::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    // Writes the stored name rather than the resolved class, so a name unknown here survives being
    // loaded and saved again.
    QFNCoding::encodeString(coder, archivedEventClassName_, kEventClassKey);
    QFNCoding::encodeObject(coder, foundation::boxObject(action_), kActionKey);
    QFNCoding::encodeString(coder, name_, kRuleNameKey);
    if (hasConditions_) {
        QVariantMap table;
        for (auto it = conditions_.cbegin(); it != conditions_.cend(); ++it) {
            QVariantList list;
            for (const QFNConditionRef& condition : it.value()) list.append(foundation::boxObject(condition));
            table.insert(it.key(), list);
        }
        QFNCoding::encodeObject(coder, table, kConditionsKey);
    }
    if (hasOperators_) {
        QVariantMap table;
        for (auto it = operators_.cbegin(); it != operators_.cend(); ++it) table.insert(it.key(), it.value());
        QFNCoding::encodeObject(coder, table, kBooleanOperatorsKey);
    }
}

bool QFNEventRule::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // Without this key the class chosen by the constructor stays, which is the tap class for a
    // default-made rule.
    if (QFNCoding::containsValueForKey(coder, kEventClassKey)) {
        const QString name = QFNCoding::decodeStringForKey(coder, kEventClassKey);
        eventClass_ = eventClassNamed(name);
        // A value that is no string keeps the rule inert as an empty name, which is
        // written and read back alike (a null name would be left out and read as a tap).
        archivedEventClassName_ = eventClass_     ? foundation::nameOfClass(eventClass_)
                                  : name.isNull() ? QString::fromLatin1("")
                                                  : name;
    }
    if (QFNCoding::containsValueForKey(coder, kActionKey))
        action_ = foundation::unboxObjectAs<QFNAction>(QFNCoding::decodeObjectForKey(coder, kActionKey));
    name_ = QFNCoding::decodeStringForKey(coder, kRuleNameKey, name_);

    if (QFNCoding::containsValueForKey(coder, kConditionsKey)) {
        const QVariant stored = decodeWithConditionClasses(coder, kConditionsKey);
        // A stored value that is not a map leaves both the table and its flag untouched.
        if (stored.metaType().id() == QMetaType::QVariantMap) {
            ConditionTable table;
            const QVariantMap map = stored.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                table.insert(it.key(), qfnDecodedObjectsOf<QFNCondition>(it.value()));
            moveEntry(table, QFNEventLegacyTriggerKey, QFNEventTriggerIDKey);
            moveEntry(table, QFNEventLegacyTargetKey, QFNEventTargetIDKey);
            setKeysToConditions(table);
        }
    }
    if (QFNCoding::containsValueForKey(coder, kBooleanOperatorsKey)) {
        const QVariant stored = QFNCoding::decodeObjectForKey(coder, kBooleanOperatorsKey);
        if (stored.metaType().id() == QMetaType::QVariantMap) {
            // Entries that are not numbers are left out, and their keys then fall back to AND.
            OperatorTable table;
            const QVariantMap map = stored.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (const auto number = foundation::numberFromVariant(it.value()))
                    table.insert(it.key(), operatorFromNumber(*number));
            // An operator governs the list under its key, so it follows that list's rename:
            // an old "any of these triggers" rule stays one.
            moveEntry(table, QFNEventLegacyTriggerKey, QFNEventTriggerIDKey);
            moveEntry(table, QFNEventLegacyTargetKey, QFNEventTargetIDKey);
            setKeysToBooleanOperators(table);
        }
    }
    // Malformed parts are skipped one by one and do not fail the whole read.
    return true;
}
