#pragma once

// The fixed archive forms of the library's own value types, and readers that
// keep a default when a key is absent. Every model, layer and action coder goes
// through these.

#include <foundation/object.h>
#include <foundation/values.h>
#include <model/QFNTypes.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace foundation

namespace QFNCoding {

using foundation::KeyedArchiver;
using foundation::KeyedUnarchiver;

bool containsValueForKey(KeyedUnarchiver& coder, const QString& key);

// Objects (strings, numbers, collections, archivable objects) as QVariant.
void encodeObject(KeyedArchiver& coder, const QVariant& object, const QString& key);
// The stored object when the key is present (no object when it holds none), else the default.
QVariant decodeObjectForKey(KeyedUnarchiver& coder, const QString& key, const QVariant& defaultObject = {});

// A string object; a null string writes nothing. Reading: the stored string when
// the key holds one, a null string when it holds something else, else the default.
void encodeString(KeyedArchiver& coder, const QString& value, const QString& key);
QString decodeStringForKey(KeyedUnarchiver& coder, const QString& key, const QString& defaultValue = QString());

// The coder's own typed entries, read with a default when absent.
void encodeBool(KeyedArchiver& coder, bool value, const QString& key);
void encodeDouble(KeyedArchiver& coder, double value, const QString& key);
void encodeInteger(KeyedArchiver& coder, qint64 value, const QString& key);
void encodePoint(KeyedArchiver& coder, const foundation::Point& value, const QString& key);
bool decodeBoolForKey(KeyedUnarchiver& coder, const QString& key, bool defaultValue);
double decodeDoubleForKey(KeyedUnarchiver& coder, const QString& key, double defaultValue);
qint64 decodeIntegerForKey(KeyedUnarchiver& coder, const QString& key, qint64 defaultValue);
foundation::Point decodeCGPointForKey(KeyedUnarchiver& coder, const QString& key,
                                      const foundation::Point& defaultValue);

// A 16-byte run: x, y, z, w as little-endian 32-bit floats. The default when the
// key holds no bytes or a run of another length.
void encodeVector4(KeyedArchiver& coder, const QFNVector4& value, const QString& key);
QFNVector4 decodeVector4ForKey(KeyedUnarchiver& coder, const QString& key, const QFNVector4& defaultValue = {});

// An array of three numbers. (0, 0, 0) for any other shape, also when absent;
// with a default, the default only when the key is absent.
void encodeVector3(KeyedArchiver& coder, const QFNVector3& value, const QString& key);
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const QString& key);
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const QString& key, const QFNVector3& defaultValue);

// An array of a boxed anchor point and a number. QFNParallaxDepthInactive for any
// other shape, also when absent; with a default, the default only when absent.
void encodeParallaxDepth(KeyedArchiver& coder, const QFNParallaxDepth& value, const QString& key);
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key);
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key,
                                           const QFNParallaxDepth& defaultValue);

// The depth form above, for other coders.
QVariantList parallaxDepthArchiveForm(const QFNParallaxDepth& value);
QFNParallaxDepth parallaxDepthFromArchiveForm(const QVariant& stored);

} // namespace QFNCoding
