#pragma once

// Classes by name: archives and class-name settings name a class, the registry
// makes a default-constructed object of it. Thread-safe.
//
// Registration is explicit, so static linking cannot drop it: each library has a
// registration function that its entry points (and its tests) call once,
//
//     void registerDrawingClasses() {
//         foundation::registerClass<Shape>();
//         foundation::registerClass<Circle>();
//         foundation::setClassAlias("OldCircle", "Circle");
//     }
//
// registerClass is idempotent. A class is registered under its meta-object class
// name unless another name is given; abstract classes register without a factory
// (known by name, never made). Registering also declares std::shared_ptr<T> as an
// object type (see object.h).

#include <platform/foundation/object.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace foundation {

using ClassFactory = std::function<ObjectRef()>;

void registerClass(const QMetaObject* cls, ClassFactory factory, const QString& name = {});

template <class T> void registerClass(const QString& name = {}) {
    static_assert(std::is_base_of_v<Object, T>, "registered classes derive from foundation::Object");
    detail::registerObjectType<T>();
    ClassFactory factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        factory = [] { return ObjectRef(std::make_shared<T>()); };
    registerClass(&T::staticMetaObject, std::move(factory), name);
}

// Old class names that read as current ones (archives written before a rename).
// An alias never shadows a registered name.
void setClassAlias(const QString& alias, const QString& currentName);
// The registered name that name stands for after aliases, or a null string.
QString resolveClassName(const QString& name);

// The class registered under name (or an alias of it), or null.
const QMetaObject* classNamed(const QString& name);
// The name a class is registered under, or its meta-object class name.
QString nameOfClass(const QMetaObject* cls);
bool isClassRegistered(const QString& name);
// A new default-constructed object of the named class; null for an unknown name
// or a class without a factory.
ObjectRef makeObject(const QString& name);
// What makeObject(name) calls; empty where it would give null. Callers making many
// objects of one class look it up once.
ClassFactory classFactory(const QString& name);
template <class T> std::shared_ptr<T> makeObjectAs(const QString& name) {
    return std::dynamic_pointer_cast<T>(makeObject(name));
}

// True when the named class is the named superclass or inherits from it (after
// aliases); false when either is unknown.
bool classIsSubclassOf(const QString& name, const QString& superName);
bool isSubclassOf(const QMetaObject* cls, const QMetaObject* super);

// Names of cls and its superclasses up to and including foundation::Object, most
// derived first (the registered name where there is one).
QStringList classHierarchyNames(const QMetaObject* cls);

} // namespace foundation
