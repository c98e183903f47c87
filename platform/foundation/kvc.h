#pragma once

// Key-value coding over Qt's meta-object system. Only Q_PROPERTY declarations
// are reachable by key; a key that names no property goes to the object's
// valueForUndefinedKey / setValueForUndefinedKey hooks.

#include <foundation/object.h>

#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <optional>

namespace foundation {

// Reads the declared property `key` of obj. nullopt when no such readable property exists.
std::optional<QVariant> readProperty(const Object& obj, const QString& key);

// Writes the declared property `key` of obj, converting value to the property's type
// (strings read as decimal numbers, numbers as booleans, boxed objects checked
// against the property's class). Returns false when there is no writable property
// of that name (the caller decides about undefined keys) or the value does not convert.
enum class WriteResult { Written, NoProperty, Rejected };
WriteResult writeProperty(Object& obj, const QString& key, const QVariant& value);

} // namespace foundation
