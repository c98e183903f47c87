#pragma once

// The fixed archive forms of the library's own value types, and readers that
// keep a default when a key is absent. Every model, layer and action coder goes
// through these.

#include <platform/foundation/archivekey.h>
#include <platform/foundation/archiver.h>
#include <platform/foundation/object.h>
#include <platform/foundation/values.h>
#include <library/model/QFNTypes.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace QFNCoding {

using foundation::ArchiveKey;
using foundation::KeyedArchiver;
using foundation::KeyedUnarchiver;

bool containsValueForKey(KeyedUnarchiver& coder, const QString& key);

// Objects (strings, numbers, collections, archivable objects) as QVariant.
void encodeObject(KeyedArchiver& coder, const QVariant& object, const QString& key);
// The stored object when the key is present (no object when it holds none), else the default.
QVariant decodeObjectForKey(KeyedUnarchiver& coder, const QString& key, const QVariant& defaultObject = {});

// A string object; a null string writes nothing. Reading: the stored string when
// the key holds one, else the default (so what was read is written back alike).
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

// The readers above with a key prepared once (the field tables' keys).
bool containsValueForKey(KeyedUnarchiver& coder, const ArchiveKey& key);
QVariant decodeObjectForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QVariant& defaultObject = {});
QString decodeStringForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QString& defaultValue = QString());
bool decodeBoolForKey(KeyedUnarchiver& coder, const ArchiveKey& key, bool defaultValue);
double decodeDoubleForKey(KeyedUnarchiver& coder, const ArchiveKey& key, double defaultValue);
qint64 decodeIntegerForKey(KeyedUnarchiver& coder, const ArchiveKey& key, qint64 defaultValue);
foundation::Point decodeCGPointForKey(KeyedUnarchiver& coder, const ArchiveKey& key,
                                      const foundation::Point& defaultValue);
QFNVector4 decodeVector4ForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QFNVector4& defaultValue = {});
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const ArchiveKey& key);
QFNVector3 decodeVector3ForKey(KeyedUnarchiver& coder, const ArchiveKey& key, const QFNVector3& defaultValue);
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const ArchiveKey& key);
QFNParallaxDepth decodeParallaxDepthForKey(KeyedUnarchiver& coder, const ArchiveKey& key,
                                           const QFNParallaxDepth& defaultValue);

// A stored count (a double) cut toward zero into an unsigned count; negative and NaN give 0.
quint64 countFromDouble(double value);

// Field tables ---------------------------------------------------------------
//
// A class whose archive is a fixed list of fields describes it once, as a table of
// rows {key, kind, getter, setter, decode default}; encode and decode walk the rows
// in order, so the table's order is the archive's order. Getters and setters are the
// class's own accessors (member function pointers, or lambdas for a field whose
// archive form differs from the member), so a setter that does more than store runs
// on decoding as it would for any caller. The decode default is what a key that is
// absent reads as; it is part of the stored format and may differ from the
// constructor's default. Quirks (migrations, keys read in several forms, values
// fixed up after reading) stay as explicit code beside the walk.

// The stored form of a field, and the member type it takes.
enum class Kind {
    Bool,    // bool
    Double,  // double
    Integer, // an integral member, stored as an integer
    Count,   // an unsigned member, stored as a double, read back through countFromDouble
    Point,   // foundation::Point
    Depth,   // QFNParallaxDepth
    Vector3, // QFNVector3, an array of three numbers
    Vector4, // QFNVector4, a 16-byte run
    String,  // QString; a null string writes nothing
    Object,  // a QVariant as it is, or std::shared_ptr<T> of an archived class T (another stored
             // value, or none, reads as the default)
};

// Decode defaults other than a value: the member's value before decoding (the
// setter still runs), or no write at all when the key is absent.
struct Current {};
inline constexpr Current current{};
struct Unchanged {};
inline constexpr Unchanged unchanged{};

namespace detail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class V> bool kindTakes(Kind kind) {
    if constexpr (std::is_same_v<V, bool>)
        return kind == Kind::Bool;
    else if constexpr (std::is_integral_v<V>)
        return kind == Kind::Integer || (kind == Kind::Count && std::is_unsigned_v<V>);
    else if constexpr (std::is_same_v<V, double>)
        return kind == Kind::Double;
    else if constexpr (std::is_same_v<V, foundation::Point>)
        return kind == Kind::Point;
    else if constexpr (std::is_same_v<V, QFNParallaxDepth>)
        return kind == Kind::Depth;
    else if constexpr (std::is_same_v<V, QFNVector3>)
        return kind == Kind::Vector3;
    else if constexpr (std::is_same_v<V, QFNVector4>)
        return kind == Kind::Vector4;
    else if constexpr (std::is_same_v<V, QString>)
        return kind == Kind::String;
    else if constexpr (std::is_same_v<V, QVariant> || IsSharedPtr<V>::value)
        return kind == Kind::Object;
    else
        return false;
}

void failKind(const QString& key);

// Every number of the value is finite (or, with infinities allowed, is no NaN). A depth
// of magnitude minus infinity is the inactive mark (older files move its anchor to
// other infinities): it counts as finite unless it holds NaN.
template <class V> bool finiteValue(const V& value, bool infinityAllowed) {
    const auto ok = [infinityAllowed](double x) { return infinityAllowed ? !std::isnan(x) : std::isfinite(x); };
    if constexpr (std::is_same_v<V, double>)
        return ok(value);
    else if constexpr (std::is_same_v<V, foundation::Point>)
        return ok(value.x()) && ok(value.y());
    else if constexpr (std::is_same_v<V, QFNParallaxDepth>)
        return value.magnitude == -std::numeric_limits<double>::infinity()
                   ? !std::isnan(value.anchor.x()) && !std::isnan(value.anchor.y())
                   : ok(value.anchor.x()) && ok(value.anchor.y()) && ok(value.magnitude);
    else if constexpr (std::is_same_v<V, QFNVector3>)
        return ok(value.x) && ok(value.y) && ok(value.z);
    else if constexpr (std::is_same_v<V, QFNVector4>)
        return ok(value.x) && ok(value.y) && ok(value.z) && ok(value.w);
    else
        return true;
}

template <class V> void encodeValue(KeyedArchiver& coder, Kind kind, const V& value, const QString& key) {
    if constexpr (std::is_same_v<V, bool>)
        encodeBool(coder, value, key);
    else if constexpr (std::is_integral_v<V>) {
        if (kind == Kind::Count)
            encodeDouble(coder, double(value), key);
        else
            encodeInteger(coder, qint64(value), key);
    } else if constexpr (std::is_same_v<V, double>)
        encodeDouble(coder, value, key);
    else if constexpr (std::is_same_v<V, foundation::Point>)
        encodePoint(coder, value, key);
    else if constexpr (std::is_same_v<V, QFNParallaxDepth>)
        encodeParallaxDepth(coder, value, key);
    else if constexpr (std::is_same_v<V, QFNVector3>)
        encodeVector3(coder, value, key);
    else if constexpr (std::is_same_v<V, QFNVector4>)
        encodeVector4(coder, value, key);
    else if constexpr (std::is_same_v<V, QString>)
        encodeString(coder, value, key);
    else if constexpr (IsSharedPtr<V>::value)
        encodeObject(coder, foundation::boxObject(value), key);
    else
        encodeObject(coder, value, key);
}

// The coder's own typed reads are called straight: they are most of every decode.
template <class V> V decodeValue(KeyedUnarchiver& coder, Kind kind, const ArchiveKey& key, const V& defaultValue) {
    if constexpr (std::is_same_v<V, bool>)
        return coder.decodeBoolForKey(key, defaultValue);
    else if constexpr (std::is_integral_v<V>) {
        if (kind == Kind::Count) return V(countFromDouble(coder.decodeDoubleForKey(key, double(defaultValue))));
        return V(coder.decodeIntegerForKey(key, qint64(defaultValue)));
    } else if constexpr (std::is_same_v<V, double>)
        return coder.decodeDoubleForKey(key, defaultValue);
    else if constexpr (std::is_same_v<V, foundation::Point>)
        return coder.decodeCGPointForKey(key, defaultValue);
    else if constexpr (std::is_same_v<V, QFNParallaxDepth>)
        return decodeParallaxDepthForKey(coder, key, defaultValue);
    else if constexpr (std::is_same_v<V, QFNVector3>)
        return coder.decodeVector3ForKey(key, defaultValue);
    else if constexpr (std::is_same_v<V, QFNVector4>)
        return coder.decodeVector4ForKey(key, defaultValue);
    else if constexpr (std::is_same_v<V, QString>)
        return decodeStringForKey(coder, key, defaultValue);
    else if constexpr (IsSharedPtr<V>::value) {
        if (auto object = foundation::unboxObjectAs<typename V::element_type>(decodeObjectForKey(coder, key)))
            return object;
        return defaultValue;
    } else
        return decodeObjectForKey(coder, key, defaultValue);
}

} // namespace detail

template <class Owner> class Field {
public:
    // get(const Owner&) answers the member's value, set(Owner&, value) stores one;
    // decodeDefault is a value of the member's type, current or unchanged.
    template <class Get, class Set, class Default>
    Field(const QString& key, Kind kind, Get get, Set set, Default decodeDefault) : key_(key), kind_(kind) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const Owner&>>;
        if (!detail::kindTakes<V>(kind)) detail::failKind(key);
        // The accessors are kept once per row and the steps are plain functions over
        // them: a decode is one indirect call, not a chain of wrappers.
        struct Accessors {
            Get get;
            Set set;
            Default decodeDefault;
        };
        accessors_ = std::make_shared<const Accessors>(Accessors{get, set, decodeDefault});
        decode_ = [](const void* from, Owner& object, KeyedUnarchiver& coder, Kind k, const ArchiveKey& name) {
            const Accessors& a = *static_cast<const Accessors*>(from);
            constexpr bool keeps = std::is_same_v<Default, Current> || std::is_same_v<Default, Unchanged>;
            // A stored object or string never falls back to the default, and such a getter
            // may build its value (a collection's archive form): it runs only when the key is absent.
            constexpr bool costlyGetter = std::is_same_v<V, QVariant> || std::is_same_v<V, QString>;
            if constexpr (std::is_same_v<Default, Unchanged> || (keeps && costlyGetter)) {
                if (!containsValueForKey(coder, name)) {
                    if constexpr (std::is_same_v<Default, Current>)
                        std::invoke(a.set, object, V(std::invoke(a.get, object)));
                    return;
                }
            }
            if constexpr (keeps && costlyGetter)
                std::invoke(a.set, object, detail::decodeValue<V>(coder, k, name, V()));
            else if constexpr (keeps)
                std::invoke(a.set, object, detail::decodeValue<V>(coder, k, name, V(std::invoke(a.get, object))));
            else
                std::invoke(a.set, object, detail::decodeValue<V>(coder, k, name, V(a.decodeDefault)));
        };
        encode_ = [](const void* from, const Owner& object, KeyedArchiver& coder, Kind k, const QString& name) {
            const Accessors& a = *static_cast<const Accessors*>(from);
            detail::encodeValue<V>(coder, k, std::invoke(a.get, object), name);
        };
        copy_ = [](const void* from, const Owner& source, Owner& to) {
            const Accessors& a = *static_cast<const Accessors*>(from);
            std::invoke(a.set, to, V(std::invoke(a.get, source)));
        };
        finite_ = [](const void* from, const Owner& object, bool infinityAllowed) {
            // Values of no numbers are finite without asking the getter, which may build them.
            if constexpr (std::is_same_v<V, double> || std::is_same_v<V, foundation::Point> ||
                          std::is_same_v<V, QFNParallaxDepth> || std::is_same_v<V, QFNVector3> ||
                          std::is_same_v<V, QFNVector4>) {
                const Accessors& a = *static_cast<const Accessors*>(from);
                return detail::finiteValue<V>(V(std::invoke(a.get, object)), infinityAllowed);
            } else {
                (void)from;
                (void)object;
                (void)infinityAllowed;
                return true;
            }
        };
    }

    const QString& key() const { return key_.text(); }
    Kind kind() const { return kind_; }
    void encode(const Owner& object, KeyedArchiver& coder) const {
        encode_(accessors_.get(), object, coder, kind_, key_.text());
    }
    void decode(Owner& object, KeyedUnarchiver& coder) const { decode_(accessors_.get(), object, coder, kind_, key_); }
    // Stores the field's value of one object into another, through the same accessors.
    void copy(const Owner& from, Owner& to) const { copy_(accessors_.get(), from, to); }
    // Whether every number the field holds is finite (true for fields of no numbers).
    bool isFinite(const Owner& object, bool infinityAllowed = false) const {
        return finite_(accessors_.get(), object, infinityAllowed);
    }

private:
    // What decoding touches first.
    void (*decode_)(const void*, Owner&, KeyedUnarchiver&, Kind, const ArchiveKey&) = nullptr;
    std::shared_ptr<const void> accessors_;
    ArchiveKey key_;
    Kind kind_;
    void (*encode_)(const void*, const Owner&, KeyedArchiver&, Kind, const QString&) = nullptr;
    void (*copy_)(const void*, const Owner&, Owner&) = nullptr;
    bool (*finite_)(const void*, const Owner&, bool) = nullptr;
};

// A class's table is made once and never destroyed (`static const auto& t = *new ...`):
// a background read may still decode while the program's statics go.
template <class Owner> using FieldTable = std::vector<Field<Owner>>;

template <class Owner>
void encode(const FieldTable<Owner>& fields, const std::type_identity_t<Owner>& object, KeyedArchiver& coder) {
    for (const Field<Owner>& field : fields) field.encode(object, coder);
}

template <class Owner>
void decode(const FieldTable<Owner>& fields, std::type_identity_t<Owner>& object, KeyedUnarchiver& coder) {
    for (const Field<Owner>& field : fields) field.decode(object, coder);
}

// The keys of the fields holding NaN or an infinity; the fields of `infinityAllowed`
// (where an infinity means "no limit") only for NaN.
template <class Owner>
QStringList nonFiniteFields(const FieldTable<Owner>& fields, const std::type_identity_t<Owner>& object,
                            const QStringList& infinityAllowed = {}) {
    QStringList keys;
    // A finite field passes either way; the exceptions are looked up only for the others.
    for (const Field<Owner>& field : fields)
        if (!field.isFinite(object) && !field.isFinite(object, infinityAllowed.contains(field.key())))
            keys << field.key();
    return keys;
}

} // namespace QFNCoding
