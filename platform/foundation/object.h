#pragma once

// Root object type of the system: identity, description, equality, the unload
// release hook and key-value coding over declared (Q_PROPERTY) properties.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

namespace foundation {

class Object;
class KeyedArchiver;
class KeyedUnarchiver;

using ObjectRef = std::shared_ptr<Object>;
using WeakObjectRef = std::weak_ptr<Object>;

} // namespace foundation

// A reference is two plain pointers and moves as its bytes: a boxed object then lives
// inside its QVariant instead of in a block of its own, one allocation less per object
// read or handed around.
Q_DECLARE_TYPEINFO(foundation::ObjectRef, Q_RELOCATABLE_TYPE);

namespace foundation {

// An Object lives in a shared_ptr and never has a QObject parent: the parent would
// delete it under its owners' feet. Widgets are owned by their QObject parent and hold
// models weakly (std::weak_ptr, appkit::Weak). So setParent is not offered here, and an
// Object deleted while shared_ptrs still hold it (through a parent reached by a QObject
// pointer, or deleteLater) stops the program at once instead of corrupting the heap.
class Object : public QObject, public std::enable_shared_from_this<Object> {
    Q_OBJECT
public:
    Object();
    ~Object() override;
    void setParent(QObject*) = delete;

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
    // Whether initWithCoder may be given an object still being decoded that holds this
    // one (a child naming its parent, or itself). Only a class that keeps such a
    // reference weakly or drops it says yes; otherwise the decode fails, for an object
    // its own members hold strongly is never freed and a walk of it never ends.
    virtual bool acceptsAncestorReference(const Object& ancestor) const;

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

// Registers the platform's value, object and collection metatypes and their
// converters. Runs once; Object's constructor calls it, so code that makes any
// object never needs to.
void registerFoundationTypes();

// Object-typed properties.
//
// A property that holds an object of a known class is declared with the type
// std::shared_ptr<T>, and T is declared as an object type once, in T's header,
// after the class and outside any namespace:
//
//     class Connector : public foundation::Object {
//         Q_OBJECT
//         Q_PROPERTY(std::shared_ptr<Shape> target READ target WRITE setTarget)
//     ...
//     };
//     FOUNDATION_DECLARE_OBJECT_TYPE(Connector)
//
// The declaration records T's class (the property's type code is @"Connector",
// propertyReturnsKindOfClass sees it) and lets key-value access box such values
// as ObjectRef and write an ObjectRef of the right class back. It runs lazily,
// when Qt first registers the metatype, so it needs no call and survives static
// linking; registerClass<T>() (registry.h) does the same explicitly. Include T's
// header (not a forward declaration) wherever such a property is declared.
// Raw T* properties (QObject pointers) work as well and box via shared_from_this.
namespace detail {
// Records type as holding objects of class cls and, the first time, runs
// registerConverters before anyone can see the record; true the first time.
bool recordObjectType(QMetaType type, const QMetaObject* cls, void (*registerConverters)());

template <class T> int registerObjectType() {
    static_assert(std::is_base_of_v<Object, T>, "object types derive from foundation::Object");
    const QMetaType type = QMetaType::fromType<std::shared_ptr<T>>();
    const int id = type.id();
    recordObjectType(type, &T::staticMetaObject, [] {
        QMetaType::registerConverter<std::shared_ptr<T>, ObjectRef>(
            [](const std::shared_ptr<T>& p) { return ObjectRef(p); });
        QMetaType::registerConverter<ObjectRef, std::shared_ptr<T>>(
            [](const ObjectRef& p) { return std::dynamic_pointer_cast<T>(p); });
    });
    return id;
}
} // namespace detail

// The class of the objects a property type holds: std::shared_ptr<T> of a declared
// object type, or a QObject pointer type; null for any other type (ObjectRef too).
const QMetaObject* objectClassForType(QMetaType type);
// True for ObjectRef, declared std::shared_ptr<T> types and QObject pointer types.
bool isObjectType(QMetaType type);

} // namespace foundation

Q_DECLARE_METATYPE(foundation::ObjectRef)

#define FOUNDATION_DECLARE_OBJECT_TYPE(TYPE)                                                                           \
    template <> struct QMetaTypeId<std::shared_ptr<TYPE>> {                                                            \
        enum { Defined = 1 };                                                                                          \
        static int qt_metatype_id() {                                                                                  \
            Q_CONSTINIT static QBasicAtomicInt metatype_id = Q_BASIC_ATOMIC_INITIALIZER(0);                            \
            if (const int id = metatype_id.loadAcquire()) return id;                                                   \
            const int newId = ::foundation::detail::registerObjectType<TYPE>();                                        \
            metatype_id.storeRelease(newId);                                                                           \
            return newId;                                                                                              \
        }                                                                                                              \
    };
