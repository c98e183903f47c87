#pragma once

// Key-value coding over Qt's meta-object system. Only Q_PROPERTY declarations
// (of foundation::Object and its subclasses) are reachable by key; a key that
// names no property goes to the object's valueForUndefinedKey /
// setValueForUndefinedKey hooks. Object::valueForKey / setValueForKey call the
// functions below; overrides call them (or the base method) for the ordinary path.
//
// Values read by key are boxed uniformly: object-typed properties (std::shared_ptr<T>,
// T*) read as ObjectRef. Writes convert to the property's type:
//   number/bool property  <- number of any kind (C conversion, fractions truncate),
//                            bool (0/1), string read as a decimal ("12abc" is 12,
//                            "YES"/"true"/"1" are true for bool properties);
//                            an unsigned property refuses a negative value, and
//                            an absent value is refused (nothing to store)
//   object property       <- ObjectRef (or any boxed object) of the property's
//                            class or a subclass; an absent value stores null
//   point/size/rect/range/vector property <- the value itself or its string form
//   other types           <- the value when it converts (QVariant's conversions)
// A refused write leaves the property unchanged.

#include <platform/foundation/object.h>

#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace foundation {

// The declared readable property `key` of obj, boxed; nullopt when there is none.
std::optional<QVariant> readProperty(const Object& obj, const QString& key);

enum class WriteResult {
    Written,    // the setter ran
    NoProperty, // no declared writable property of that name
    Rejected,   // the value does not convert to the property's type
};
WriteResult writeProperty(Object& obj, const QString& key, const QVariant& value);

// value converted for storing in a property of type target; nullopt when it does not convert.
std::optional<QVariant> convertForProperty(const QVariant& value, QMetaType target);

// Key access on any boxed value: an object answers valueForKey, a map its entry,
// a list (or object set) a list of each member's value for the key.
QVariant valueForKey(const QVariant& target, const QString& key);
// Dotted key path ("a.b.c"), one valueForKey per step; invalid once a step gives nothing.
QVariant valueForKeyPath(const QVariant& target, const QString& keyPath);

// Values for several keys at once (absent values are kept as invalid entries),
// and the reverse: each entry written with setValueForKey.
QVariantMap dictionaryWithValuesForKeys(const Object& obj, const QStringList& keys);
void setValuesForKeysWithDictionary(Object& obj, const QVariantMap& values);

} // namespace foundation
