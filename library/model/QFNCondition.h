#pragma once

// Tests of one event property that event rules are made of: equality with a
// stored object, or a relation to a stored number.

#include <platform/foundation/object.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QFNCondition;
using QFNConditionRef = std::shared_ptr<QFNCondition>;

// Relation codes of a number condition.
enum QFNConditionRelation : quint64 {
    QFNConditionRelationEqual = 0,
    QFNConditionRelationNotEqual = 1,
    QFNConditionRelationGreaterThan = 2,
    QFNConditionRelationGreaterThanOrEqual = 3,
    QFNConditionRelationLessThan = 4,
    QFNConditionRelationLessThanOrEqual = 5,
};

// Event property names that conditions and rules refer to, and the names older
// archives used for the trigger and the target.
extern const QString QFNEventTriggerIDKey;     // "triggerID"
extern const QString QFNEventTargetIDKey;      // "targetID"
extern const QString QFNEventLegacyTriggerKey; // "nodeID"
extern const QString QFNEventLegacyTargetKey;  // "endNodeID"

// The value an event holds under key, read by name: nullopt when the event declares
// no such property. Conditions and the decision tree read events only through this.
std::optional<QVariant> qfnEventValueForKey(const foundation::Object& event, const QString& key);
// False for no value: an invalid variant, a null string or a null object.
bool qfnIsPresentValue(const QVariant& value);

class QFNCondition : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
public:
    Q_INVOKABLE QFNCondition() = default;

    QString key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }

    virtual void setAttributeValue(const QVariant& value);
    virtual QVariant attributeValue() const;
    virtual bool appliesToValue(const QVariant& value) const;

    // Content comparison; the key is not compared. isEqual stays identity.
    virtual bool isEqualToCondition(const QFNCondition* other) const;

    // A new condition of the same class with the same key and test.
    QFNConditionRef copy() const;
    virtual void copyPropertiesIntoCondition(QFNCondition& condition) const;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString key_;
};

// The property equals a stored object (in practice an identifier string).
class QFNConditionObject : public QFNCondition {
    Q_OBJECT
    Q_PROPERTY(bool equals READ equals WRITE setEquals)
    Q_PROPERTY(QVariant object READ object WRITE setObject)
public:
    Q_INVOKABLE QFNConditionObject() = default;
    QFNConditionObject(const QString& key, const QVariant& object);

    // Stored and copied; the test has no not-equal form.
    bool equals() const { return equals_; }
    void setEquals(bool equals) { equals_ = equals; }
    QVariant object() const { return object_; }
    void setObject(const QVariant& object) { object_ = object; }

    void setAttributeValue(const QVariant& value) override { object_ = value; }
    QVariant attributeValue() const override { return object_; }
    bool appliesToValue(const QVariant& value) const override;
    bool isEqualToCondition(const QFNCondition* other) const override;
    size_t hash() const override;

    void copyPropertiesIntoCondition(QFNCondition& condition) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    bool equals_ = false;
    QVariant object_;
};

// The property, a number, stands in a relation to a stored number.
class QFNConditionPrimitive : public QFNCondition {
    Q_OBJECT
    Q_PROPERTY(quint64 relation READ relation WRITE setRelation)
    Q_PROPERTY(double value READ value WRITE setValue)
public:
    Q_INVOKABLE QFNConditionPrimitive() = default;
    QFNConditionPrimitive(const QString& key, quint64 relation, double value);

    // The negated relation; a code outside 0 to 5 comes back unchanged.
    static quint64 oppositeOfConditionRelation(quint64 relation);

    quint64 relation() const { return relation_; }
    void setRelation(quint64 relation) { relation_ = relation; }
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }

    // Takes boxed numbers only, stored in single precision.
    void setAttributeValue(const QVariant& value) override;
    QVariant attributeValue() const override { return value_; }
    // Events hold single-precision numbers, so both sides are compared in single
    // precision: an event value of 0.3 equals a stored 0.3.
    bool appliesToValue(const QVariant& value) const override;
    bool isEqualToCondition(const QFNCondition* other) const override;
    size_t hash() const override;

    void copyPropertiesIntoCondition(QFNCondition& condition) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    quint64 relation_ = QFNConditionRelationEqual;
    double value_ = 0;
};

// Registers the condition classes (idempotent).
void QFNRegisterConditionClasses();

FOUNDATION_DECLARE_OBJECT_TYPE(QFNCondition)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNConditionObject)
FOUNDATION_DECLARE_OBJECT_TYPE(QFNConditionPrimitive)
