#pragma once

// Compiles a scene's event rules into one decision tree per event class, so an
// event reaches the few rules that can match it. The tree is an index: for every
// event it answers exactly the rules of the event's class that apply to it, in
// rule order, as testing each rule one by one would.
//
// An inner node splits on one event property (the key whose equality conditions
// separate the rules best). A rule goes down to the child of every value it
// requires under that key; a rule that requires no particular value there (no
// condition on the key, number conditions, an "any" list with other tests) stays
// at the node and is tested at every event that passes it. A key is split on at
// most once per path, so building always ends.

#include <platform/foundation/object.h>
#include <library/model/QFNEventRule.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QFNEventMapperNode;
using QFNEventMapperNodeRef = std::shared_ptr<QFNEventMapperNode>;

// A child-table key. Values that copy as keys (strings, numbers, lists, ...) compare
// and hash as boxed values do: numbers across kinds, strings by text. Objects, which
// cannot be copied as keys, compare by identity, and the key does not keep them alive.
struct QFNEventMapperValueKey {
    QFNEventMapperValueKey(const QVariant& v);
    QVariant value;                 // none for an object
    const void* identity = nullptr; // the object, for an object
    bool operator==(const QFNEventMapperValueKey& other) const;
};

template <> struct std::hash<QFNEventMapperValueKey> {
    size_t operator()(const QFNEventMapperValueKey& key) const noexcept;
};

class QFNEventMapperNode : public foundation::Object {
    Q_OBJECT
public:
    QFNEventMapperNode() = default;

    // The property this node splits on; null for a leaf.
    QString attributeKey() const { return attributeKey_; }
    void setAttributeKey(const QString& key) { attributeKey_ = key; }
    // The rules this node tests itself, in rule order.
    const QList<QFNEventRuleRef>& rules() const { return rules_; }
    // Rules with their positions in the compiled list (positions keep answers in rule order).
    void setRules(const QList<QFNEventRuleRef>& rules, const QList<int>& positions = {});

    // The actions of the matching rules on the event's path, in rule order.
    QList<QFNActionRef> actionsForEvent(const foundation::Object& event) const;
    // The matching rules on the event's path (with or without an action), in rule order.
    QList<QFNEventRuleRef> rulesForEvent(const foundation::Object& event) const;
    virtual QFNEventMapperNodeRef nextNodeForEvent(const foundation::Object& event) const;

private:
    void collectMatches(const foundation::Object& event, std::vector<std::pair<int, QFNEventRuleRef>>& out) const;

    QString attributeKey_;
    QList<QFNEventRuleRef> rules_;
    QList<int> positions_;
};

class QFNDiscreteEventMapperNode : public QFNEventMapperNode {
    Q_OBJECT
public:
    using ChildTable = std::unordered_map<QFNEventMapperValueKey, QFNEventMapperNodeRef>;

    QFNDiscreteEventMapperNode() = default;

    const ChildTable& attributeToChildNodes() const { return children_; }
    // Replaces a child stored under an equal value.
    void addEventNode(const QFNEventMapperNodeRef& node, const QVariant& value);
    // The child under the event's value for attributeKey; none when the event has
    // no such property or no value there.
    QFNEventMapperNodeRef nextNodeForEvent(const foundation::Object& event) const override;

private:
    ChildTable children_;
};

// For number-valued splits; never built, since rules offer no continuous keys.
class QFNContinuousEventMapperNode : public QFNEventMapperNode {
    Q_OBJECT
public:
    QFNContinuousEventMapperNode() = default;
};

class QFNEventMapper : public foundation::Object {
    Q_OBJECT
public:
    QFNEventMapper() = default;

    // Replaces every tree by trees built from the rules (rules without an event class are skipped).
    void generateEventMappingFromRules(const QList<QFNEventRuleRef>& rules);
    // The actions of the matching rules in rule order; nullopt when no rule of the
    // event's class exists.
    std::optional<QList<QFNActionRef>> actionsForEvent(const foundation::Object& event) const;
    // The matching rules in rule order (empty when none, or no tree for the class).
    QList<QFNEventRuleRef> rulesForEvent(const foundation::Object& event) const;

    const QHash<QString, QFNEventMapperNodeRef>& eventTypeToMapperNode() const { return roots_; }

    // Building steps, exposed for tests. A rule and its position in the compiled list.
    struct IndexedRule {
        int position = 0;
        QFNEventRuleRef rule;
    };
    static QFNEventMapperNodeRef nodeTreeForRules(const std::vector<IndexedRule>& rules,
                                                  const QStringList& usedKeys = {});
    static QFNEventMapperNodeRef createLeafNodeForRules(const std::vector<IndexedRule>& rules);
    // The candidate key (of the first rule, not yet used on the path) with the highest
    // entropy; a null string when there is none.
    static QString attributeKeyForHighestAttributeEntropyInRules(const std::vector<IndexedRule>& rules,
                                                                 const QStringList& usedKeys = {});
    static double entropyForRules(const std::vector<IndexedRule>& rules, const QString& key);
    // The values a rule requires under key (the event's value must equal one of
    // them for the rule to apply); nullopt when the rule requires no particular value.
    static std::optional<QVariantList> requiredValuesForKey(const QFNEventRule& rule, const QString& key);

private:
    QHash<QString, QFNEventMapperNodeRef> roots_;
};
