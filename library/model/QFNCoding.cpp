#include <platform/foundation/archiver.h>
#include <platform/foundation/numbers.h>
#include <library/model/QFNCoding.h>

#include <QDebug>

#include <cmath>
#include <limits>

namespace QFNCoding {

bool containsValueForKey(KeyedUnarchiver& coder, const QString& key) { return coder.containsValueForKey(key); }

void encodeObject(KeyedArchiver& coder, const QVariant& object, const QString& key) { coder.encodeObject(object, key); }

QVariant decodeObjectForKey(KeyedUnarchiver& coder, const QString& key, const QVariant& defaultObject) {
    return coder.decodeObjectForKey(key, defaultObject);
}

void encodeString(KeyedArchiver& coder, const QString& value, const QString& key) {
    if (value.isNull()) return;
    coder.encodeObject(QVariant(value), key);
}

QString decodeStringForKey(KeyedUnarchiver& coder, const QString& key, const QString& defaultValue) {
    // An absent key answers the default, itself a string.
    const QVariant stored = coder.decodeObjectForKey(key, QVariant(defaultValue));
    if (stored.metaType().id() == QMetaType::QString) return stored.toString();
    return QString();
}

void encodeBool(KeyedArchiver& coder, bool value, const QString& key) { coder.encodeBool(value, key); }
void encodeDouble(KeyedArchiver& coder, double value, const QString& key) { coder.encodeDouble(value, key); }
void encodeInteger(KeyedArchiver& coder, qint64 value, const QString& key) { coder.encodeInteger(value, key); }
void encodePoint(KeyedArchiver& coder, const foundation::Point& value, const QString& key) {
    coder.encodeCGPoint(value, key);
}

bool decodeBoolForKey(KeyedUnarchiver& coder, const QString& key, bool defaultValue) {
    return coder.decodeBoolForKey(key, defaultValue);
}

double decodeDoubleForKey(KeyedUnarchiver& coder, const QString& key, double defaultValue) {
    return coder.decodeDoubleForKey(key, defaultValue);
}

qint64 decodeIntegerForKey(KeyedUnarchiver& coder, const QString& key, qint64 defaultValue) {
    return coder.decodeIntegerForKey(key, defaultValue);
}

foundation::Point decodeCGPointForKey(KeyedUnarchiver& coder, const QString& key,
                                      const foundation::Point& defaultValue) {
    return coder.decodeCGPointForKey(key, defaultValue);
}

// Vectors: the archiver's own fixed forms ------------------------------------

void encodeVector4(KeyedArchiver& coder, const QFNVector4& value, const QString& key) {
    coder.encodeVector4(value, key);
}

QFNVector4 decodeVector4ForKey(KeyedUnarchiver& coder, const QString& key, const QFNVector4& defaultValue) {
    // Runs of any length other than 16 bytes give the default too.
    return coder.decodeVector4ForKey(key, defaultValue);
}

void encodeVector3(KeyedArchiver& coder, const QFNVector3& value, const QString& key) {
    coder.encodeVector3(value, key);
}

QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const QString& key) { return coder.decodeVector3ForKey(key); }

QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const QString& key, const QFNVector3& defaultValue) {
    return coder.decodeVector3ForKey(key, defaultValue);
}

// Parallax depths -----------------------------------------------------------

QVariantList parallaxDepthArchiveForm(const QFNParallaxDepth& value) {
    return {QVariant::fromValue(value.anchor), QVariant(value.magnitude)};
}

QFNParallaxDepth parallaxDepthFromArchiveForm(const QVariant& stored) {
    if (stored.metaType().id() != QMetaType::QVariantList) return QFNParallaxDepthInactive;
    const QVariantList list = stored.toList();
    if (list.size() != 2 || list[0].metaType() != QMetaType::fromType<QPointF>() || !foundation::isNumber(list[1]))
        return QFNParallaxDepthInactive;
    return QFNParallaxDepth{list[0].toPointF(), foundation::numberFromVariant(list[1])->toDouble()};
}

void encodeParallaxDepth(KeyedArchiver& coder, const QFNParallaxDepth& value, const QString& key) {
    coder.encodeObject(QVariant(parallaxDepthArchiveForm(value)), key);
}

QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key) {
    return parallaxDepthFromArchiveForm(coder.decodeObjectForKey(key));
}

QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key,
                                           const QFNParallaxDepth& defaultValue) {
    if (!coder.containsValueForKey(key)) return defaultValue;
    return decodeParallaxDepthForKey(coder, key);
}

quint64 countFromDouble(double value) {
    if (!(value > 0)) return 0; // negative, zero and NaN
    if (value >= 18446744073709551615.0) return std::numeric_limits<quint64>::max();
    return quint64(value);
}

void detail::failKind(const QString& key) {
    qFatal("field table: the member of \"%s\" is not of its kind's type", qPrintable(key));
}

} // namespace QFNCoding
