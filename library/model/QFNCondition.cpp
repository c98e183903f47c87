/*
 * Tests one event value against a stored object or a stored number, and copies, compares, saves
 * and loads those tests. The caller fetches the value from the event and hands it to
 * appliesToValue, whose base form matches nothing. The subclasses extend copying and archiving by
 * calling the base first, so the key travels along with their own fields. Their comparisons and
 * hashes leave the key out, so tests on two different properties can count as equal.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/kvc.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNInstantiation.h>

#include <cmath>
#include <mutex>

const QString QFNEventTriggerIDKey = QStringLiteral("triggerID");
const QString QFNEventTargetIDKey = QStringLiteral("targetID");
const QString QFNEventLegacyTriggerKey = QStringLiteral("nodeID");
const QString QFNEventLegacyTargetKey = QStringLiteral("endNodeID");

namespace {
const QString kKeyKey = QStringLiteral("Key");
const QString kObjectKey = QStringLiteral("Object");
const QString kEqualsKey = QStringLiteral("Equals");
const QString kPrimitiveKey = QStringLiteral("Primitive");
const QString kRelatedByKey = QStringLiteral("Related By");
} // namespace

std::optional<QVariant> qfnEventValueForKey(const foundation::Object& event, const QString& key) {
    return foundation::readProperty(event, key);
}

// Zero, false and an empty but non-null string all count as present. A valid variant that boxes a
// null object does not, so checking isValid alone would not be enough.
bool qfnIsPresentValue(const QVariant& value) {
    if (!value.isValid()) return false;
    if (value.metaType().id() == QMetaType::QString) return !value.toString().isNull();
    if (foundation::isBoxedObject(value)) return foundation::unboxObject(value) != nullptr;
    return true;
}

// ---------------------------------------------------------------------------

void QFNCondition::setAttributeValue(const QVariant&) {}
QVariant QFNCondition::attributeValue() const { return {}; }
bool QFNCondition::appliesToValue(const QVariant&) const { return false; }
bool QFNCondition::isEqualToCondition(const QFNCondition* other) const { return other == this; }

// The instance is made from the runtime class, so a copy taken through a base pointer keeps its
// subclass, and the virtual copyPropertiesIntoCondition then fills it. The result is null when no
// instance could be made.
QFNConditionRef QFNCondition::copy() const {
    auto condition = qfnNewInstanceLike(*this);
    if (condition) copyPropertiesIntoCondition(*condition);
    return condition;
}

void QFNCondition::copyPropertiesIntoCondition(QFNCondition& condition) const { condition.setKey(key_); }

void QFNCondition::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, key_, kKeyKey);
}

bool QFNCondition::initWithCoder(foundation::KeyedUnarchiver& coder) {
    key_ = QFNCoding::decodeStringForKey(coder, kKeyKey);
    // Keys of older archives are renamed while loading: "nodeID" becomes "triggerID" and
    // "endNodeID" becomes "targetID". Encoding writes key_ as it stands, so saving again stores
    // the newer name.
    if (key_ == QFNEventLegacyTriggerKey)
        key_ = QFNEventTriggerIDKey;
    else if (key_ == QFNEventLegacyTargetKey)
        key_ = QFNEventTargetIDKey;
    return true;
}

// ---------------------------------------------------------------------------

QFNConditionObject::QFNConditionObject(const QString& key, const QVariant& object) : object_(object) { setKey(key); }

bool QFNConditionObject::appliesToValue(const QVariant& value) const {
    // The presence test comes first so that an absent event value matches nothing, even when
    // object_ is itself empty.
    return qfnIsPresentValue(value) && foundation::variantsEqual(value, object_);
}

bool QFNConditionObject::isEqualToCondition(const QFNCondition* other) const {
    auto o = qobject_cast<const QFNConditionObject*>(other);
    return o && o->equals_ == equals_ && foundation::variantsEqual(object_, o->object_);
}

// Built from the two fields isEqualToCondition compares; a field added to one has to be considered
// in the other, or equal conditions could hash differently.
size_t QFNConditionObject::hash() const { return foundation::variantHash(object_) ^ size_t(equals_ ? 1 : 0); }

void QFNConditionObject::copyPropertiesIntoCondition(QFNCondition& condition) const {
    QFNCondition::copyPropertiesIntoCondition(condition);
    // A target of another class gets the key and nothing more.
    if (auto o = qobject_cast<QFNConditionObject*>(&condition)) {
        o->equals_ = equals_;
        o->object_ = object_;
    }
}

void QFNConditionObject::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCondition::encodeWithCoder(coder);
    QFNCoding::encodeObject(coder, object_, kObjectKey);
    QFNCoding::encodeBool(coder, equals_, kEqualsKey);
}

bool QFNConditionObject::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNCondition::initWithCoder(coder);
    object_ = QFNCoding::decodeObjectForKey(coder, kObjectKey);
    equals_ = QFNCoding::decodeBoolForKey(coder, kEqualsKey, false);
    return true;
}

// ---------------------------------------------------------------------------

QFNConditionPrimitive::QFNConditionPrimitive(const QString& key, quint64 relation, double value)
    : relation_(relation), value_(value) {
    setKey(key);
}

// Each pair swaps both the direction and the boundary. For a stored 5 and an event value of 5,
// "greater than" is false and its opposite "less than or equal" is true. Applying the function
// twice gives back the code it started with.
quint64 QFNConditionPrimitive::oppositeOfConditionRelation(quint64 relation) {
    switch (relation) {
    case QFNConditionRelationEqual:
        return QFNConditionRelationNotEqual;
    case QFNConditionRelationNotEqual:
        return QFNConditionRelationEqual;
    case QFNConditionRelationGreaterThan:
        return QFNConditionRelationLessThanOrEqual;
    case QFNConditionRelationGreaterThanOrEqual:
        return QFNConditionRelationLessThan;
    case QFNConditionRelationLessThan:
        return QFNConditionRelationGreaterThanOrEqual;
    case QFNConditionRelationLessThanOrEqual:
        return QFNConditionRelationGreaterThan;
    default:
        return relation;
    }
}

void QFNConditionPrimitive::setAttributeValue(const QVariant& value) {
    // A value that is no number leaves the stored one untouched. Rounding through float stores 0.1
    // as about 0.1000000015, while the constructor and setValue keep the double they are given.
    if (const auto number = foundation::numberFromVariant(value)) value_ = double(float(number->toDouble()));
}

bool QFNConditionPrimitive::appliesToValue(const QVariant& value) const {
    const auto number = foundation::numberFromVariant(value);
    if (!number) return false;
    // Narrowing also merges large whole numbers: above 16777216 (2^24) a float cannot hold each
    // integer, so 16777217 equals 16777216 here.
    const float a = float(number->toDouble());
    const float b = float(value_);
    switch (relation_) {
    case QFNConditionRelationEqual:
        return a == b;
    case QFNConditionRelationNotEqual:
        return a != b;
    case QFNConditionRelationGreaterThan:
        return a > b;
    case QFNConditionRelationGreaterThanOrEqual:
        return a >= b;
    case QFNConditionRelationLessThan:
        return a < b;
    case QFNConditionRelationLessThanOrEqual:
        return a <= b;
    // Decoding does not check the range of the code, so an archive can bring in an unknown one;
    // such a condition matches nothing.
    default:
        return false;
    }
}

bool QFNConditionPrimitive::isEqualToCondition(const QFNCondition* other) const {
    auto o = qobject_cast<const QFNConditionPrimitive*>(other);
    // Compares the full doubles, unlike appliesToValue. A 0.1 given to the constructor and a 0.1
    // given to setAttributeValue differ here, yet both match the same event values.
    return o && o->value_ == value_ && o->relation_ == relation_;
}

size_t QFNConditionPrimitive::hash() const { return foundation::variantHash(QVariant(value_)) ^ size_t(relation_); }

void QFNConditionPrimitive::copyPropertiesIntoCondition(QFNCondition& condition) const {
    QFNCondition::copyPropertiesIntoCondition(condition);
    if (auto o = qobject_cast<QFNConditionPrimitive*>(&condition)) {
        o->relation_ = relation_;
        o->value_ = value_;
    }
}

void QFNConditionPrimitive::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCondition::encodeWithCoder(coder);
    QFNCoding::encodeDouble(coder, value_, kPrimitiveKey);
    QFNCoding::encodeInteger(coder, qint64(relation_), kRelatedByKey);
}

bool QFNConditionPrimitive::initWithCoder(foundation::KeyedUnarchiver& coder) {
    QFNCondition::initWithCoder(coder);
    value_ = QFNCoding::decodeDoubleForKey(coder, kPrimitiveKey, 0.0);
    // Missing entries fall back to relation 0 (equal) and value 0.0, the same as a
    // default-constructed condition.
    relation_ = quint64(QFNCoding::decodeIntegerForKey(coder, kRelatedByKey, 0));
    return true;
}

void QFNRegisterConditionClasses() {
    static std::once_flag once;
    // A second thread calling at the same time waits until the first has finished, so the classes
    // are registered whenever this function returns.
    std::call_once(once, [] {
        foundation::registerClass<QFNCondition>();
        foundation::registerClass<QFNConditionObject>();
        foundation::registerClass<QFNConditionPrimitive>();
    });
}
