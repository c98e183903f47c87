#pragma once

// One interaction of a story: when an event of the rule's class happens and its
// properties satisfy the rule's conditions, the rule's action group runs.
// Conditions are grouped by the event property they test; each group has its own
// operator (0: all must apply, 1: at least one), and the groups are joined by AND.
//
// Event classes live in the runtime; a rule knows them through the class
// registry, so the runtime's classes must be registered before rules are made
// or read (an unregistered or non-event class name gives a rule without an
// event class, which applies to nothing).

#include <platform/foundation/object.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNProtocols.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class QFNActionGroup;

// Name of the base event class and of a new rule's event class.
extern const QString QFNEventRuleBaseEventClassName;    // "QFNEvent"
extern const QString QFNEventRuleDefaultEventClassName; // "QFNTapEvent"

enum QFNEventRuleBooleanOperator : qint64 {
    QFNEventRuleBooleanOperatorAnd = 0,
    QFNEventRuleBooleanOperatorOr = 1,
};

class QFNEventRule : public foundation::Object, public QFNNamed {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(std::shared_ptr<QFNAction> action READ action WRITE setAction)
    Q_PROPERTY(QString eventClassName READ eventClassName)
public:
    using Ref = std::shared_ptr<QFNEventRule>;
    using ConditionList = QList<QFNConditionRef>;
    // Keyed by event property name, walked in key order.
    using ConditionTable = QMap<QString, ConditionList>;
    using OperatorTable = QMap<QString, qint64>;
    // Document identifier -> action, for replacing proxies.
    using ActionDictionary = QHash<QString, QFNActionRef>;

    // A tap rule.
    Q_INVOKABLE QFNEventRule();
    // A rule of that class (none when cls is not an event class); no name, action or tables.
    explicit QFNEventRule(const QMetaObject* eventClass);

    // True for QFNEvent and its subclasses.
    static bool isEventClass(const QMetaObject* cls);
    // The registered event class of that name, or null.
    static const QMetaObject* eventClassNamed(const QString& name);

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    QFNActionRef action() const { return action_; }
    void setAction(const QFNActionRef& action) { action_ = action; }
    const QMetaObject* eventClass() const { return eventClass_; }
    // Anything but an event class leaves the rule without one.
    void setEventClass(const QMetaObject* cls);
    // The registered name of the event class; a null string without one.
    QString eventClassName() const;

    bool hasConditionTable() const { return hasConditions_; }
    bool hasBooleanOperatorTable() const { return hasOperators_; }
    const ConditionTable& keysToConditions() const { return conditions_; }
    const OperatorTable& keysToBooleanOperators() const { return operators_; }
    void setKeysToConditions(const ConditionTable& table);
    void setKeysToBooleanOperators(const OperatorTable& table);

    // Keys whose condition list begins with an object condition, in key order.
    QStringList discreteConditionsKeys() const;
    QStringList continuousConditionsKeys() const { return {}; }

    bool appliesToEvent(const foundation::Object& event) const;

    // Files the condition under its own key.
    void addCondition(const QFNConditionRef& condition);
    // Removes every occurrence of that very object; the list stays.
    void removeCondition(const QFNConditionRef& condition);
    void removeConditionsForKey(const QString& key);
    ConditionList conditionsForKey(const QString& key) const;
    void setBooleanOperator(qint64 op, const QString& key);
    qint64 booleanOperatorForKey(const QString& key) const;

    // Replaces the proxies of the rule's group by the actions they stand for.
    void relinkToModelFromDictionary(const ActionDictionary& actions);
    static void relinkActionGroup(QFNActionGroup& group, const ActionDictionary& actions);

    // Content comparison; isEqual stays identity.
    bool isEqualToEventRule(const QFNEventRule* other) const;
    size_t hash() const override;

    // A new rule of this class with the same name, the action duplicated through
    // the record, then references migrated when a record is given.
    virtual Ref duplicateWithRecord(QFNDuplicationRecord* record) const;
    Ref copy() const { return duplicateWithRecord(nullptr); }
    // Copies event class, conditions (as copies) and operators; subclasses add their fields.
    virtual void copyPropertiesIntoRule(QFNEventRule& rule) const;
    // Trigger and target conditions naming a duplicated element name its copy.
    virtual void migrateReferencedIDs(const QFNDuplicationRecord& record);

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString name_;
    QFNActionRef action_;
    const QMetaObject* eventClass_ = nullptr;
    // As set or read; written back even when it names no known event class.
    QString archivedEventClassName_;
    ConditionTable conditions_;
    OperatorTable operators_;
    bool hasConditions_ = false;
    bool hasOperators_ = false;
};

using QFNEventRuleRef = QFNEventRule::Ref;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNEventRule)
