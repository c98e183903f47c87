#pragma once

// Root object type of the system: identity, description, equality, the unload
// release hook and key-value coding over declared (Q_PROPERTY) properties.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace foundation {

class Object;
class KeyedArchiver;
class KeyedUnarchiver;

using ObjectRef = std::shared_ptr<Object>;
using WeakObjectRef = std::weak_ptr<Object>;

class Object : public QObject, public std::enable_shared_from_this<Object> {
    Q_OBJECT
public:
    Object();
    ~Object() override;

    // Identity and equality. The defaults compare identity.
    virtual QString description() const;
    virtual size_t hash() const;
    virtual bool isEqual(const Object* other) const;

    // Release hook for heavy objects (players, textures, nodes). Default: nothing.
    virtual void unload();

    QString className() const;
    bool isKindOfClass(const QMetaObject* cls) const;
    template <class T> bool isKindOf() const { return isKindOfClass(&T::staticMetaObject); }

    // Key-value coding: only declared properties are reachable by key.
    virtual QVariant valueForKey(const QString& key) const;
    virtual void setValueForKey(const QVariant& value, const QString& key);
    virtual QVariant valueForUndefinedKey(const QString& key) const;
    virtual void setValueForUndefinedKey(const QVariant& value, const QString& key);
    // Dotted key path ("a.b.c"), each step through valueForKey.
    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

    // Keyed archiving. Classes that archive override both; decoding creates the
    // object through the class registry (its constructor is "init") and then
    // calls initWithCoder. Returning false makes the decode of this object fail.
    virtual void encodeWithCoder(KeyedArchiver& coder) const;
    virtual bool initWithCoder(KeyedUnarchiver& coder);

    // A shared reference to this object, or null when it is not owned by a shared_ptr.
    ObjectRef ref();
    std::shared_ptr<const Object> ref() const;
    template <class T> std::shared_ptr<T> refAs() { return std::dynamic_pointer_cast<T>(ref()); }
};

// "A message to a missing object does nothing": call fn on obj when obj is set.
template <class P, class F> inline void ifSet(const P& obj, F&& fn) {
    if (obj) fn(*obj);
}

// Boxing object references in QVariant. References are always stored as ObjectRef.
QVariant boxObject(const ObjectRef& obj);
ObjectRef unboxObject(const QVariant& value);
template <class T> std::shared_ptr<T> unboxObjectAs(const QVariant& value) {
    return std::dynamic_pointer_cast<T>(unboxObject(value));
}
bool isBoxedObject(const QVariant& value);

} // namespace foundation

Q_DECLARE_METATYPE(foundation::ObjectRef)
