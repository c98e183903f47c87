/*
 * Supplies classes whose properties cover the value types that the key-value code has to convert:
 * scalars and a string in the two lower classes, and objects, structs, a collection and an enum in
 * `KvcC`. The tests compare key lists literally, so the order of the `Q_PROPERTY` lines matters
 * and a new property also needs an entry there. `KvcC` adds a field outside the property system,
 * which is reached through its undefined-key hooks once `registerFields()` has run.
 */
#pragma once

// Small class hierarchy for the key-value and introspection suites: A <- B <- C.

#include <platform/foundation/kvc.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/foundation/typecodes.h>
#include <platform/foundation/values.h>

#include <QPointF>
#include <QStringList>

// Base of the chain, and the class at which the tests usually stop their walk up the hierarchy.
class KvcA : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(quint64 linkedType READ linkedType WRITE setLinkedType)
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    int count() const { return count_; }
    void setCount(int v) { count_ = v; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    quint64 linkedType() const { return linkedType_; }
    void setLinkedType(quint64 v) { linkedType_ = v; }
    QString name() const { return name_; }
    void setName(const QString& v) { name_ = v; }

private:
    int count_ = 0;
    bool enabled_ = false;
    quint64 linkedType_ = 0;
    QString name_;
};
FOUNDATION_DECLARE_OBJECT_TYPE(KvcA)

class KvcB : public KvcA {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(float scale READ scale WRITE setScale)
    Q_PROPERTY(qint8 tiny READ tiny WRITE setTiny)
    Q_PROPERTY(quint8 utiny READ utiny WRITE setUtiny)
    Q_PROPERTY(short shortValue READ shortValue WRITE setShortValue)
    Q_PROPERTY(ushort ushortValue READ ushortValue WRITE setUshortValue)
    Q_PROPERTY(uint uintValue READ uintValue WRITE setUintValue)
    Q_PROPERTY(qint64 big READ big WRITE setBig)
public:
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    float scale() const { return scale_; }
    void setScale(float v) { scale_ = v; }
    qint8 tiny() const { return tiny_; }
    void setTiny(qint8 v) { tiny_ = v; }
    quint8 utiny() const { return utiny_; }
    void setUtiny(quint8 v) { utiny_ = v; }
    short shortValue() const { return short_; }
    void setShortValue(short v) { short_ = v; }
    ushort ushortValue() const { return ushort_; }
    void setUshortValue(ushort v) { ushort_ = v; }
    uint uintValue() const { return uint_; }
    void setUintValue(uint v) { uint_ = v; }
    qint64 big() const { return big_; }
    void setBig(qint64 v) { big_ = v; }

private:
    double alpha_ = 1;
    float scale_ = 1;
    qint8 tiny_ = 0;
    quint8 utiny_ = 0;
    short short_ = 0;
    ushort ushort_ = 0;
    uint uint_ = 0;
    qint64 big_ = 0;
};
FOUNDATION_DECLARE_OBJECT_TYPE(KvcB)

class KvcOther : public foundation::Object {
    Q_OBJECT
};

// Holds the properties that are not plain numbers, and logs each key that reaches an undefined-key
// hook.
class KvcC : public KvcB {
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<KvcA> target READ target WRITE setTarget)
    Q_PROPERTY(foundation::Vector3 position READ position WRITE setPosition)
    Q_PROPERTY(QPointF anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(foundation::ObjectSet children READ children WRITE setChildren)
    Q_PROPERTY(foundation::ObjectRef anything READ anything WRITE setAnything)
    Q_PROPERTY(KvcB* raw READ raw WRITE setRaw)
    Q_PROPERTY(QString identifier READ identifier)
    Q_PROPERTY(Mode mode READ mode WRITE setMode)
public:
    // The fixed qint64 base gives the property its type code "q"; `On` is 1, which is what the
    // number and text writes in the tests rely on.
    enum class Mode : qint64 { Off, On };
    Q_ENUM(Mode)

    std::shared_ptr<KvcA> target() const { return target_; }
    void setTarget(std::shared_ptr<KvcA> v) { target_ = std::move(v); }
    foundation::Vector3 position() const { return position_; }
    void setPosition(foundation::Vector3 v) { position_ = v; }
    QPointF anchor() const { return anchor_; }
    void setAnchor(QPointF v) { anchor_ = v; }
    // The property is declared as `ObjectSet`, so this typed set must convert to it when it is
    // read by key.
    foundation::OrderedSet<std::shared_ptr<KvcA>> children() const { return children_; }
    // Takes the untyped set that the property system delivers and narrows it to `KvcA` members.
    void setChildren(const foundation::ObjectSet& v) { children_ = foundation::typedSet<KvcA>(v); }
    foundation::ObjectRef anything() const { return anything_; }
    void setAnything(foundation::ObjectRef v) { anything_ = std::move(v); }
    KvcB* raw() const { return raw_.get(); }
    // The caller passes a bare pointer, but `ref()` supplies a shared owner, so the object stays
    // alive while it is set here. Null clears the property.
    void setRaw(KvcB* v) { raw_ = v ? std::dynamic_pointer_cast<KvcB>(v->ref()) : nullptr; }
    // Without a WRITE accessor, a write by key cannot reach this value and lands in
    // `undefinedWrites`.
    QString identifier() const { return QStringLiteral("fixed"); }
    Mode mode() const { return mode_; }
    void setMode(Mode m) { mode_ = m; }

    // Deliberately has no `Q_PROPERTY`: a key lookup misses it and falls through to the hooks
    // below. It is public so that tests can compare it directly.
    foundation::Vector3 rotation_;

    // Call this before using "rotation" as a key; until then the field table has no entry for it.
    static void registerFields() { foundation::registerVector3Field<KvcC>("rotation", &KvcC::rotation_); }

    // Undefined keys fall back to the field table and are recorded.
    QVariant valueForUndefinedKey(const QString& key) const override {
        // Recorded before the field lookup, so reads of registered fields appear in the log too,
        // not only failed ones.
        undefinedReads.append(key);
        return foundation::readField(*this, key);
    }
    void setValueForUndefinedKey(const QVariant& value, const QString& key) override {
        undefinedWrites.append(key);
        foundation::writeField(*this, key, value);
    }
    // Mutable because the read hook is const but still has to append.
    mutable QStringList undefinedReads;
    QStringList undefinedWrites;

private:
    std::shared_ptr<KvcA> target_;
    foundation::Vector3 position_;
    QPointF anchor_;
    foundation::OrderedSet<std::shared_ptr<KvcA>> children_;
    foundation::ObjectRef anything_;
    std::shared_ptr<KvcB> raw_;
    Mode mode_ = Mode::Off;
};
FOUNDATION_DECLARE_OBJECT_TYPE(KvcC)
