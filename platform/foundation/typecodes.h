#pragma once

// Property and field introspection by type code. A class is its QMetaObject;
// these are the class operations of the root object, taking the class first.
//
// Type codes: "c" 8-bit, "C" unsigned 8-bit, "s" 16-bit, "S" unsigned 16-bit,
// "i" 32-bit, "I" unsigned 32-bit, "q" 64-bit (also long on this platform),
// "Q" unsigned 64-bit, "f" float, "d" double, "B" bool; three- and four-float
// vectors are unions: "(Vector3=fff)", "(Vector4=ffff)"; other structs start with
// "{" ("{Point=dd}", "{Size=dd}", "{Rect={Point=dd}{Size=dd}}", "{Range=qq}",
// "{Transform3D=[16d]}"); an object of a known class is @"ClassName" (declared
// std::shared_ptr<T> or T* properties), "@" an object of any class (ObjectRef,
// QVariant); any other value type is @"<Qt type name>" (@"QString", @"QVariantList").
// Enums code as their underlying integer.
//
// Only the properties of foundation::Object and its subclasses count: QObject's
// own (objectName) is never reachable by key.

#include <platform/foundation/object.h>
#include <platform/foundation/values.h>

#include <QMetaProperty>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace foundation {

QString typeCodeForMetaType(QMetaType type);
QString propertyTypeCode(const QMetaProperty& property);
// c C s S i I l L q Q f d (not B).
bool isNumericTypeCode(const QString& code);

// The property of that name, inherited ones included, or nothing.
std::optional<QMetaProperty> propertyForKey(const QMetaObject* cls, const QString& key);
// True when the property exists and its type code is one of codes.
bool propertyReturnsTypeInSet(const QMetaObject* cls, const QStringList& codes, const QString& key);
bool propertyReturnsNumericTypeForKey(const QMetaObject* cls, const QString& key);
// True when the property holds objects of class kind or a subclass of it.
bool propertyReturnsKindOfClass(const QMetaObject* cls, const QMetaObject* kind, const QString& key);

// Property names class by class: the stop class's own first (when given), then
// cls, its superclass and so on up to but not including the stop class (up to the
// root when stop is null); each class's own properties in declaration order.
// nullopt when a stop class is given and cls is not it or a subclass of it.
std::optional<QStringList> propertyKeysDescendingFromSuperclass(const QMetaObject* cls, const QMetaObject* stop);
// The class's own declared properties only.
QStringList propertyKeys(const QMetaObject* cls);

// The values of the object-valued properties (type code starting with "@") among
// the keys of propertyKeysDescendingFromSuperclass(obj's class, stop), in key
// order; absent values (invalid, null object, null string) are skipped.
QVariantList propertyObjectsDescendingFromSuperclass(const Object& obj, const QMetaObject* stop);
// The same with obj's own class as the stop class.
QVariantList propertyObjects(const Object& obj);

// Fields: named storage of a class that is not a property, declared per class in
// a small table and found through the superclass chain by "_" + key. They are
// what undefined-key access may fall back to (three-float vector fields).
struct Field {
    QString name;     // with the leading underscore, e.g. "_rotation"
    QString typeCode; // e.g. "(Vector3=fff)"
    std::function<QVariant(const Object&)> read;
    // False when the value does not fit the field (it stays unchanged).
    std::function<bool(Object&, const QVariant&)> write;
};

void registerField(const QMetaObject* cls, Field field);

// Declares a Vector3 member as the field "_<key>" of class T:
//     foundation::registerVector3Field<Shape>("rotation", &Shape::rotation_);
// (call it from a static function of the class when the member is private).
// Writes accept a boxed Vector3 only.
template <class T> void registerVector3Field(const QString& key, Vector3 T::*member) {
    registerField(&T::staticMetaObject, {QLatin1Char('_') + key, typeCodeForMetaType(QMetaType::fromType<Vector3>()),
                                         [member](const Object& o) -> QVariant {
                                             const T* t = qobject_cast<const T*>(&o);
                                             return t ? QVariant::fromValue(t->*member) : QVariant();
                                         },
                                         [member](Object& o, const QVariant& v) {
                                             T* t = qobject_cast<T*>(&o);
                                             if (!t || v.metaType() != QMetaType::fromType<Vector3>()) return false;
                                             t->*member = v.value<Vector3>();
                                             return true;
                                         }});
}

// The field "_" + key of cls or a superclass, or nothing.
std::optional<Field> ivarForKey(const QMetaObject* cls, const QString& key);
// True when that field exists, its type code is not empty and its first character is one of codes.
bool ivarReturnsTypeInSet(const QMetaObject* cls, const QStringList& codes, const QString& key);
// ivarReturnsTypeInSet with {"("}: a three- or four-float vector field.
bool ivarReturnsUnionTypeForKey(const QMetaObject* cls, const QString& key);
// Reads / writes obj's field for key; invalid / false when there is none or it does not fit.
QVariant readField(const Object& obj, const QString& key);
bool writeField(Object& obj, const QString& key, const QVariant& value);

} // namespace foundation
