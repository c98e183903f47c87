/*
 * Splits the rules by event class name, builds a tree of nodes for each class, and answers an
 * event by walking one path of that tree. Building recurses: nodeTreeForRules picks the key that
 * scores the highest entropy, groupRules sorts the rules by the values they need under it, and
 * each group becomes a child. A lookup collects the applying rules from every node on the path,
 * then sorts them by the list position each rule has carried since generateEventMappingFromRules.
 * Building and lookup meet in QFNEventMapperValueKey, so its equality and hash decide which child
 * an event reaches.
 */
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <library/runtime/QFNEventMapper.h>

#include <algorithm>
#include <cmath>

QFNEventMapperValueKey::QFNEventMapperValueKey(const QVariant& v) {
    // Only the address of an object is stored; value then stays an invalid variant, and comparison
    // and hashing must not look at it.
    if (foundation::isBoxedObject(v))
        identity = foundation::unboxObject(v).get();
    else
        value = v;
}

bool QFNEventMapperValueKey::operator==(const QFNEventMapperValueKey& other) const {
    // If just one side is an object, its address is compared with null, so an object never equals
    // a plain value.
    if (identity || other.identity) return identity == other.identity;
    return foundation::variantsEqual(value, other.value);
}

size_t std::hash<QFNEventMapperValueKey>::operator()(const QFNEventMapperValueKey& key) const noexcept {
    // Takes the same branch as operator==: equal keys either share an address or both have none,
    // so they hash alike, as the child table requires.
    return key.identity ? std::hash<const void*>()(key.identity) : foundation::variantHash(key.value);
}

namespace {

using IndexedRule = QFNEventMapper::IndexedRule;

// Rules grouped by the values they require under one key, groups in order of
// first appearance; rules that require no particular value stay apart.
struct Grouping {
    // Each variant is the first value seen for its group; later values that compare equal join
    // that group instead of opening another.
    std::vector<std::pair<QVariant, std::vector<IndexedRule>>> groups;
    std::vector<IndexedRule> unindexed;
};

// If rule 0 needs A, rule 1 needs A or B and rule 2 needs nothing under the key, the groups are A
// with rules 0 and 1, and B with rule 1, while rule 2 is unindexed. Within a group the rules keep
// their input order.
Grouping groupRules(const std::vector<IndexedRule>& rules, const QString& key) {
    Grouping grouping;
    std::unordered_map<QFNEventMapperValueKey, size_t> indexOfValue;
    for (const IndexedRule& entry : rules) {
        const auto values = QFNEventMapper::requiredValuesForKey(*entry.rule, key);
        if (!values) {
            grouping.unindexed.push_back(entry);
            continue;
        }
        std::vector<size_t> joined;
        for (const QVariant& value : *values) {
            // The size is read before the new group is appended, so it is the index that group
            // will get. Indexes stay valid while the vector grows, where pointers into it would
            // not.
            auto [it, inserted] = indexOfValue.try_emplace(QFNEventMapperValueKey{value}, grouping.groups.size());
            if (inserted) grouping.groups.emplace_back(value, std::vector<IndexedRule>{});
            // A rule naming one value twice joins its group once.
            if (std::find(joined.begin(), joined.end(), it->second) != joined.end()) continue;
            joined.push_back(it->second);
            grouping.groups[it->second].second.push_back(entry);
        }
    }
    return grouping;
}

QList<QFNEventRuleRef> rulesOf(const std::vector<IndexedRule>& rules) {
    QList<QFNEventRuleRef> out;
    out.reserve(qsizetype(rules.size()));
    for (const IndexedRule& entry : rules) out.append(entry.rule);
    return out;
}

QList<int> positionsOf(const std::vector<IndexedRule>& rules) {
    QList<int> out;
    out.reserve(qsizetype(rules.size()));
    for (const IndexedRule& entry : rules) out.append(entry.position);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Nodes

void QFNEventMapperNode::setRules(const QList<QFNEventRuleRef>& rules, const QList<int>& positions) {
    rules_ = rules;
    positions_ = positions;
    // collectMatches reads both lists with one index, so their sizes must agree. When positions
    // are left out or do not fit, list order stands in: three rules get 0, 1 and 2.
    if (positions_.size() != rules_.size()) {
        positions_.clear();
        for (qsizetype i = 0; i < rules_.size(); ++i) positions_.append(int(i));
    }
}

QFNEventMapperNodeRef QFNEventMapperNode::nextNodeForEvent(const foundation::Object&) const { return nullptr; }

void QFNEventMapperNode::collectMatches(const foundation::Object& event,
                                        std::vector<std::pair<int, QFNEventRuleRef>>& out) const {
    // A rule sits at most once on any path, so the path's matches have no repeats.
    for (const QFNEventMapperNode* node = this; node;) {
        for (qsizetype i = 0; i < node->rules_.size(); ++i) {
            const QFNEventRuleRef& rule = node->rules_.at(i);
            // Reaching a node only narrows the choice. The rule is still tested in full, because
            // its other conditions have not been looked at yet.
            if (rule && rule->appliesToEvent(event)) out.emplace_back(node->positions_.at(i), rule);
        }
        const QFNEventMapperNodeRef next = node->nextNodeForEvent(event);
        if (!next) break;
        node = next.get();
        // Children are owned by their parent, which this walk keeps alive.
    }
    // Rules kept at an upper node may come later in the list than rules further down: a path
    // yielding positions 2, 0, 1 must be answered as 0, 1, 2.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

QList<QFNEventRuleRef> QFNEventMapperNode::rulesForEvent(const foundation::Object& event) const {
    std::vector<std::pair<int, QFNEventRuleRef>> matches;
    collectMatches(event, matches);
    QList<QFNEventRuleRef> out;
    for (const auto& match : matches) out.append(match.second);
    return out;
}

QList<QFNActionRef> QFNEventMapperNode::actionsForEvent(const foundation::Object& event) const {
    QList<QFNActionRef> out;
    for (const QFNEventRuleRef& rule : rulesForEvent(event))
        if (QFNActionRef action = rule->action()) out.append(action);
    return out;
}

void QFNDiscreteEventMapperNode::addEventNode(const QFNEventMapperNodeRef& node, const QVariant& value) {
    children_.insert_or_assign(QFNEventMapperValueKey{value}, node);
}

QFNEventMapperNodeRef QFNDiscreteEventMapperNode::nextNodeForEvent(const foundation::Object& event) const {
    if (attributeKey().isEmpty()) return nullptr;
    const auto value = qfnEventValueForKey(event, attributeKey());
    // requiredValuesForKey lets only present values through, so no child of a built tree stands
    // for an absent one and the walk can end here.
    if (!value || !qfnIsPresentValue(*value)) return nullptr;
    const auto it = children_.find(QFNEventMapperValueKey{*value});
    return it == children_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Mapper

void QFNEventMapper::generateEventMappingFromRules(const QList<QFNEventRuleRef>& rules) {
    roots_.clear();
    QList<QString> classOrder;
    QHash<QString, std::vector<IndexedRule>> byClass;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QFNEventRuleRef& rule = rules.at(i);
        if (!rule) continue;
        const QString className = rule->eventClassName();
        if (className.isEmpty()) continue; // no event class: applies to nothing
        if (!byClass.contains(className)) classOrder.append(className);
        // The position counts skipped rules too. Gaps do no harm, since positions are only
        // compared with each other.
        byClass[className].push_back({int(i), rule});
    }
    for (const QString& className : classOrder) roots_.insert(className, nodeTreeForRules(byClass.value(className)));
}

std::optional<QList<QFNActionRef>> QFNEventMapper::actionsForEvent(const foundation::Object& event) const {
    // The lookup uses the event's own class name alone; rules registered for a base class are not
    // consulted.
    const QFNEventMapperNodeRef root = roots_.value(foundation::nameOfClass(event.metaObject()));
    if (!root) return std::nullopt;
    return root->actionsForEvent(event);
}

QList<QFNEventRuleRef> QFNEventMapper::rulesForEvent(const foundation::Object& event) const {
    const QFNEventMapperNodeRef root = roots_.value(foundation::nameOfClass(event.metaObject()));
    return root ? root->rulesForEvent(event) : QList<QFNEventRuleRef>();
}

QFNEventMapperNodeRef QFNEventMapper::createLeafNodeForRules(const std::vector<IndexedRule>& rules) {
    auto leaf = std::make_shared<QFNEventMapperNode>();
    leaf->setRules(rulesOf(rules), positionsOf(rules));
    return leaf;
}

QFNEventMapperNodeRef QFNEventMapper::nodeTreeForRules(const std::vector<IndexedRule>& rules,
                                                       const QStringList& usedKeys) {
    if (rules.size() <= 1) return createLeafNodeForRules(rules);
    const QString key = attributeKeyForHighestAttributeEntropyInRules(rules, usedKeys);
    if (key.isEmpty()) return createLeafNodeForRules(rules);

    Grouping grouping = groupRules(rules, key);
    // With fewer than two groups the split would separate nothing, so all the rules stay together
    // in a leaf and no other key is tried.
    if (grouping.groups.size() < 2) return createLeafNodeForRules(rules);

    auto node = std::make_shared<QFNDiscreteEventMapperNode>();
    node->setAttributeKey(key);
    // Unindexed rules are kept here and not copied into the children, so they are tested once
    // whichever child the event takes, even when no child fits.
    node->setRules(rulesOf(grouping.unindexed), positionsOf(grouping.unindexed));
    // Below this node every event has one known value under key, so the key is spent;
    // that also ends building when a group holds every rule of the list.
    QStringList childKeys = usedKeys;
    childKeys.append(key);
    // A rule that needs A or B is built into both subtrees. An event follows only one of them, so
    // it still meets the rule once.
    for (const auto& [value, group] : grouping.groups) node->addEventNode(nodeTreeForRules(group, childKeys), value);
    return node;
}

QString QFNEventMapper::attributeKeyForHighestAttributeEntropyInRules(const std::vector<IndexedRule>& rules,
                                                                      const QStringList& usedKeys) {
    if (rules.empty() || !rules.front().rule) return {};
    QString best;
    float bestScore = -1.0f;
    // Only the first rule's keys are candidates, so a key that appears solely in later rules is
    // not considered at this level.
    for (const QString& key : rules.front().rule->discreteConditionsKeys()) {
        if (usedKeys.contains(key)) continue;
        const float score = float(entropyForRules(rules, key));
        // The strict comparison keeps the earlier key on a tie, and starting from -1 lets a key
        // that scores 0 still win over no key.
        if (score > bestScore) {
            bestScore = score;
            best = key;
        }
    }
    return best;
}

// Four rules in two groups of two give 0.5 + 0.5 = 1; all four in one group give 0. Unindexed
// rules count in the total but add no term, and a rule in several groups counts in each, so the
// shares need not sum to 1.
double QFNEventMapper::entropyForRules(const std::vector<IndexedRule>& rules, const QString& key) {
    const Grouping grouping = groupRules(rules, key);
    const double total = double(rules.size());
    double entropy = 0;
    for (const auto& group : grouping.groups) {
        const double p = double(group.second.size()) / total;
        entropy -= p * std::log2(p);
    }
    return entropy;
}

std::optional<QVariantList> QFNEventMapper::requiredValuesForKey(const QFNEventRule& rule, const QString& key) {
    const QFNEventRule::ConditionList conditions = rule.conditionsForKey(key);
    const qint64 op = rule.booleanOperatorForKey(key);
    // An object condition pins the value only when it reads this very key and names a value.
    auto pinnedValue = [&key](const QFNConditionRef& condition) -> std::optional<QVariant> {
        auto object = std::dynamic_pointer_cast<QFNConditionObject>(condition);
        // The cast also turns away null and other kinds of condition.
        if (!object || object->key() != key || !qfnIsPresentValue(object->object())) return std::nullopt;
        return object->object();
    };
    QVariantList values;
    // Two pinned values, A and B, are both returned, so the rule joins both groups; appliesToEvent
    // later decides whether it really holds.
    if (op == QFNEventRuleBooleanOperatorAnd) {
        // Every condition must apply, so any one pinned value is required.
        for (const QFNConditionRef& condition : conditions)
            if (const auto value = pinnedValue(condition)) values.append(*value);
        if (values.isEmpty()) return std::nullopt;
        return values;
    }
    if (op == QFNEventRuleBooleanOperatorOr && !conditions.isEmpty()) {
        // One condition must apply: only a list of pinned values pins the event's value.
        for (const QFNConditionRef& condition : conditions) {
            const auto value = pinnedValue(condition);
            // One open alternative is enough to let the rule apply at some other value. Filing it
            // under the pinned values alone would hide it from those events.
            if (!value) return std::nullopt;
            values.append(*value);
        }
        return values;
    }
    return std::nullopt;
}
