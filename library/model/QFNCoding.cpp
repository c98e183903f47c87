/*
 * Reads and writes single values under archive keys, and settles what a reader gets when the
 * stored value is absent or of the wrong shape. Plain numbers, points and vectors pass straight to
 * the coder, while strings, parallax depths and counts follow rules kept here. The key readers
 * come in two forms, one for a QString key and one for a prepared ArchiveKey; for strings and
 * depths, shared templates make both forms answer alike. A depth travels as a two-member array
 * whose shape and member types are checked on the way back.
 */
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
    // Only a null string is skipped. An empty string that is not null is still written, so the
    // archive keeps the two apart.
    if (value.isNull()) return;
    coder.encodeObject(QVariant(value), key);
}

namespace {

template <class Key> QString stringForKey(KeyedUnarchiver& coder, const Key& key, const QString& defaultValue) {
    // An absent key answers the default, and so does a value of another kind: a null
    // string is left out when written, and would read back as the default.
    const QVariant stored = coder.decodeObjectForKey(key, QVariant(defaultValue));
    // The test is for the exact type because toString would also convert other kinds: a stored
    // number 5 gives the default, not "5".
    if (stored.metaType().id() == QMetaType::QString) return stored.toString();
    return defaultValue;
}

// A null defaultValue means the caller has no default; an absent key then ends as
// QFNParallaxDepthInactive.
template <class Key>
QFNParallaxDepth depthForKey(KeyedUnarchiver& coder, const Key& key, const QFNParallaxDepth* defaultValue) {
    const QVariant stored = coder.decodeObjectForKey(key, QVariant());
    // An invalid result can mean an absent key or a key that holds no object, and only the first
    // may take the default. The key is looked up a second time only when nothing came back.
    if (defaultValue && !stored.isValid() && !coder.containsValueForKey(key)) return *defaultValue;
    return parallaxDepthFromArchiveForm(stored);
}

} // namespace

QString decodeStringForKey(KeyedUnarchiver& coder, const QString& key, const QString& defaultValue) {
    return stringForKey(coder, key, defaultValue);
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
    // The order matters, as the reader takes member 0 as the anchor and member 1 as the magnitude:
    // anchor (3, 4) with magnitude 0.5 becomes {(3, 4), 0.5}.
    return {QVariant::fromValue(value.anchor), QVariant(value.magnitude)};
}

namespace {

QFNParallaxDepth depthFromMembers(const QVariant& anchor, const QVariant& magnitude) {
    // The variant must hold exactly a QPointF, because the cast below reads its storage in place
    // and converts nothing.
    if (anchor.metaType() != QMetaType::fromType<QPointF>()) return QFNParallaxDepthInactive;
    const auto m = foundation::numberFromVariant(magnitude);
    // A magnitude that yields no number rejects the whole depth, so the anchor is not kept on its
    // own.
    if (!m) return QFNParallaxDepthInactive;
    return QFNParallaxDepth{*static_cast<const QPointF*>(anchor.constData()), m->toDouble()};
}

} // namespace

QFNParallaxDepth parallaxDepthFromArchiveForm(const QVariant& stored) {
    // An invalid variant, which is what an absent key gives, also ends here.
    if (stored.metaType().id() != QMetaType::QVariantList) return QFNParallaxDepthInactive;
    const auto& list = *static_cast<const QVariantList*>(stored.constData());
    // The size is settled before the two members are indexed. A longer list is refused too, not
    // cut to its first two.
    if (list.size() != 2) return QFNParallaxDepthInactive;
    return depthFromMembers(list[0], list[1]);
}

void encodeParallaxDepth(KeyedArchiver& coder, const QFNParallaxDepth& value, const QString& key) {
    coder.encodeObject(QVariant(parallaxDepthArchiveForm(value)), key);
}

QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key) {
    return depthForKey(coder, key, nullptr);
}

QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const QString& key,
                                           const QFNParallaxDepth& defaultValue) {
    return depthForKey(coder, key, &defaultValue);
}

// Prepared keys --------------------------------------------------------------

bool containsValueForKey(KeyedUnarchiver& coder, const ArchiveKey& key) { return coder.containsValueForKey(key); }
QVariant decodeObjectForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QVariant& defaultObject) {
    return coder.decodeObjectForKey(key, defaultObject);
}
QString decodeStringForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QString& defaultValue) {
    return stringForKey(coder, key, defaultValue);
}
bool decodeBoolForKey(KeyedUnarchiver& coder, const ArchiveKey& key, bool defaultValue) {
    return coder.decodeBoolForKey(key, defaultValue);
}
double decodeDoubleForKey(KeyedUnarchiver& coder, const ArchiveKey& key, double defaultValue) {
    return coder.decodeDoubleForKey(key, defaultValue);
}
qint64 decodeIntegerForKey(KeyedUnarchiver& coder, const ArchiveKey& key, qint64 defaultValue) {
    return coder.decodeIntegerForKey(key, defaultValue);
}
foundation::Point decodeCGPointForKey(KeyedUnarchiver& coder, const ArchiveKey& key,
                                      const foundation::Point& defaultValue) {
    return coder.decodeCGPointForKey(key, defaultValue);
}
QFNVector4 decodeVector4ForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QFNVector4& defaultValue) {
    return coder.decodeVector4ForKey(key, defaultValue);
}
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const ArchiveKey& key) { return coder.decodeVector3ForKey(key); }
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QFNVector3& defaultValue) {
    return coder.decodeVector3ForKey(key, defaultValue);
}
// Depths are many (three a layer), each its own small array: read without the list.
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const ArchiveKey& key) {
    if (QVariant members[2]; coder.decodeArrayMembersForKey(key, members, 2))
        return depthFromMembers(members[0], members[1]);
    // Reached when the direct read does not deliver two members. With no default passed, an absent
    // key and a wrong shape both come out inactive.
    return depthForKey(coder, key, nullptr);
}
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const ArchiveKey& key,
                                           const QFNParallaxDepth& defaultValue) {
    // Two members of the wrong types give QFNParallaxDepthInactive here, not the default, which
    // depthForKey keeps for an absent key.
    if (QVariant members[2]; coder.decodeArrayMembersForKey(key, members, 2))
        return depthFromMembers(members[0], members[1]);
    return depthForKey(coder, key, &defaultValue);
}

quint64 countFromDouble(double value) {
    // Written as a negated test because NaN fails every comparison; value <= 0 would let it
    // through to the cast.
    if (!(value > 0)) return 0; // negative, zero and NaN
    // As a double this literal rounds up to 2^64, the first value that no longer fits. Converting
    // it or anything larger, infinity included, would be undefined, so such values stop at the
    // maximum.
    if (value >= 18446744073709551615.0) return std::numeric_limits<quint64>::max();
    // The conversion drops the fraction: 2.9 gives 2, and 0.5 gives 0.
    return quint64(value);
}

// Called from the Field constructor when a row's kind does not match its getter's type. qFatal
// ends the program, so a wrong row shows up when its table is built, before any value is read or
// written through it.
void detail::failKind(const QString& key) {
    qFatal("field table: the member of \"%s\" is not of its kind's type", qPrintable(key));
}

} // namespace QFNCoding
