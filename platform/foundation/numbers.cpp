/*
 * Reads the numeric types a variant can hold into one tagged Number and builds equality, hashing
 * and text parsing around it. Equality and hash both go through canonical, so numbers that compare
 * equal hash alike whatever type they were boxed in. variantsEqual and variantHash extend that
 * pairing to objects, lists, maps and other values, and must be changed together. The string
 * readers take the longest leading part that fits and ignore the rest, giving zero or false when
 * nothing fits.
 */
#include <platform/foundation/numbers.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>

#include <QHash>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace foundation {

// Integers beyond 2^53 in magnitude may round here, which is why numbersEqual does not compare
// through this.
double Number::toDouble() const {
    switch (kind) {
    case Kind::Signed:
        return double(i);
    case Kind::Unsigned:
        return double(u);
    case Kind::Floating:
        return d;
    }
    return 0;
}

bool Number::isNegative() const {
    switch (kind) {
    case Kind::Signed:
        return i < 0;
    case Kind::Unsigned:
        return false;
    case Kind::Floating:
        // False for NaN and for -0.0, since neither compares below zero.
        return d < 0;
    }
    return false;
}

namespace {

std::optional<Number> enumNumber(const QVariant& value) {
    const QMetaType t = value.metaType();
    if (!(t.flags() & QMetaType::IsEnumeration)) return std::nullopt;
    // Storage must be read with the enum's own signedness: a one-byte value of 200 read as signed
    // would come out as -56.
    const bool isUnsigned = t.flags() & QMetaType::IsUnsignedEnumeration;
    const void* p = value.constData();
    switch (t.sizeOf()) {
    case 1:
        return isUnsigned ? Number::fromUnsigned(*static_cast<const quint8*>(p))
                          : Number::fromSigned(*static_cast<const qint8*>(p));
    case 2:
        return isUnsigned ? Number::fromUnsigned(*static_cast<const quint16*>(p))
                          : Number::fromSigned(*static_cast<const qint16*>(p));
    case 4:
        return isUnsigned ? Number::fromUnsigned(*static_cast<const quint32*>(p))
                          : Number::fromSigned(*static_cast<const qint32*>(p));
    case 8:
        return isUnsigned ? Number::fromUnsigned(*static_cast<const quint64*>(p))
                          : Number::fromSigned(*static_cast<const qint64*>(p));
    }
    return std::nullopt;
}

// The integer a double holds exactly, when it holds one in the 64-bit ranges.
std::optional<Number> integralValue(double d) {
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // The upper bounds are exclusive because 2^63 and 2^64 are exact doubles just past each range,
    // where the cast would be undefined. So 3.0 gives signed 3 and 2^63 gives unsigned 2^63.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return Number::fromSigned(qint64(d));
    if (d >= 0 && d < 18446744073709551616.0) return Number::fromUnsigned(quint64(d));
    return std::nullopt;
}

// Signed/unsigned integers folded to one form when the value fits a signed integer.
Number canonical(const Number& n) {
    // After folding, the unsigned kind is left only for values above the signed maximum, so
    // unsigned 5 and signed 5 become the same form.
    if (n.kind == Number::Kind::Unsigned && n.u <= quint64(std::numeric_limits<qint64>::max()))
        return Number::fromSigned(qint64(n.u));
    if (n.kind == Number::Kind::Floating) {
        // Recurses at most once: the result is either signed already or an unsigned value too
        // large to fold. What stays floating is a fraction, an infinity, a NaN or a magnitude
        // outside the 64-bit ranges.
        if (auto exact = integralValue(n.d)) return canonical(*exact);
    }
    return n;
}

} // namespace

// Switches on the stored type and never converts, so the string "12" is not a number here, while a
// bool counts as 0 or 1.
std::optional<Number> numberFromVariant(const QVariant& value) {
    const void* p = value.constData();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Number::fromSigned(*static_cast<const bool*>(p) ? 1 : 0);
    case QMetaType::Char:
        // Whether plain char is signed depends on the platform, so a byte of 0xFF may read as -1
        // or 255.
        return Number::fromSigned(*static_cast<const char*>(p));
    case QMetaType::SChar:
        return Number::fromSigned(*static_cast<const signed char*>(p));
    case QMetaType::UChar:
        return Number::fromUnsigned(*static_cast<const unsigned char*>(p));
    case QMetaType::Short:
        return Number::fromSigned(*static_cast<const short*>(p));
    case QMetaType::UShort:
        return Number::fromUnsigned(*static_cast<const unsigned short*>(p));
    case QMetaType::Int:
        return Number::fromSigned(*static_cast<const int*>(p));
    case QMetaType::UInt:
        return Number::fromUnsigned(*static_cast<const unsigned int*>(p));
    case QMetaType::Long:
        return Number::fromSigned(*static_cast<const long*>(p));
    case QMetaType::ULong:
        return Number::fromUnsigned(*static_cast<const unsigned long*>(p));
    case QMetaType::LongLong:
        return Number::fromSigned(*static_cast<const qlonglong*>(p));
    case QMetaType::ULongLong:
        return Number::fromUnsigned(*static_cast<const qulonglong*>(p));
    case QMetaType::Float:
        // Widening is exact but does not restore lost digits: float 0.1 and double 0.1 stay
        // unequal.
        return Number::fromDouble(*static_cast<const float*>(p));
    case QMetaType::Double:
        return Number::fromDouble(*static_cast<const double*>(p));
    default:
        // Each enum type has its own type id, so enums are recognised by their flags instead.
        return enumNumber(value);
    }
}

bool isNumber(const QVariant& value) { return numberFromVariant(value).has_value(); }

bool isBooleanNumber(const QVariant& value) { return value.metaType().id() == QMetaType::Bool; }

// Compares exactly, without going through double: signed 2^53 + 1 differs from the double 2^53,
// which folds to signed 2^53.
bool numbersEqual(const Number& a, const Number& b) {
    const Number x = canonical(a), y = canonical(b);
    if (x.kind != y.kind) return false; // canonical forms differ only when values differ
    switch (x.kind) {
    case Number::Kind::Signed:
        return x.i == y.i;
    case Number::Kind::Unsigned:
        return x.u == y.u;
    case Number::Kind::Floating:
        // NaN equals NaN here, unlike in plain C++, so a NaN value can be found again by equality.
        return x.d == y.d || (std::isnan(x.d) && std::isnan(y.d));
    }
    return false;
}

bool numbersEqual(const QVariant& a, const QVariant& b) {
    const auto x = numberFromVariant(a), y = numberFromVariant(b);
    return x && y && numbersEqual(*x, *y);
}

size_t numberHash(const Number& n) {
    const Number c = canonical(n);
    switch (c.kind) {
    case Number::Kind::Signed:
        return std::hash<qint64>{}(c.i);
    case Number::Kind::Unsigned:
        return std::hash<quint64>{}(c.u);
    case Number::Kind::Floating:
        // All NaNs compare equal whatever their bits, so they need one shared hash.
        if (std::isnan(c.d)) return 0x7ff8;
        return std::hash<double>{}(c.d == 0 ? 0.0 : c.d);
    }
    return 0;
}

size_t numberHash(const QVariant& value) {
    const auto n = numberFromVariant(value);
    return n ? numberHash(*n) : 0;
}

namespace {

// Lists of any of the sequence forms we box: QVariantList, QStringList, ObjectSet.
std::optional<QVariantList> asList(const QVariant& v) {
    const int id = v.metaType().id();
    // A string list becomes a list of string variants, so it can equal a QVariantList with the
    // same strings.
    if (id == QMetaType::QVariantList || id == QMetaType::QStringList) return v.toList();
    if (v.metaType() == QMetaType::fromType<ObjectSet>()) return v.value<ObjectSet>().toVariantList();
    return std::nullopt;
}

} // namespace

bool variantsEqual(const QVariant& a, const QVariant& b) {
    // An absent value equals only another absent value, not a boxed null object.
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    const auto na = numberFromVariant(a), nb = numberFromVariant(b);
    // One number is enough to decide: true equals 1 and 1.0, but 1 never equals the string "1".
    if (na || nb) return na && nb && numbersEqual(*na, *nb);
    if (isBoxedObject(a) || isBoxedObject(b)) {
        const ObjectRef x = unboxObject(a), y = unboxObject(b);
        if (!x || !y) return !x && !y && isBoxedObject(a) && isBoxedObject(b);
        // Identity is tried first; after that only the left object's isEqual is asked, so the
        // result is symmetric only if the classes' isEqual is.
        return x == y || x->isEqual(y.get());
    }
    const auto la = asList(a), lb = asList(b);
    if (la || lb) {
        if (!la || !lb || la->size() != lb->size()) return false;
        for (qsizetype i = 0; i < la->size(); ++i)
            if (!variantsEqual(la->at(i), lb->at(i))) return false;
        return true;
    }
    if (a.metaType().id() == QMetaType::QVariantMap && b.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        if (ma.size() != mb.size()) return false;
        // With sizes equal and keys unique, finding each key of one map in the other proves that
        // the key sets match.
        for (auto it = ma.cbegin(); it != ma.cend(); ++it) {
            auto other = mb.constFind(it.key());
            if (other == mb.cend() || !variantsEqual(it.value(), other.value())) return false;
        }
        return true;
    }
    // Keeps the comparison strict: a QString does not equal a QByteArray holding the same
    // characters.
    if (a.metaType() != b.metaType()) return false;
    return a == b;
}

// Follows the order of tests in variantsEqual, because values equal there must hash alike here.
// For boxed objects this relies on hash() agreeing with isEqual().
size_t variantHash(const QVariant& value) {
    if (!value.isValid()) return 0;
    if (auto n = numberFromVariant(value)) return numberHash(*n);
    if (isBoxedObject(value)) {
        const ObjectRef obj = unboxObject(value);
        return obj ? obj->hash() : 0;
    }
    if (auto list = asList(value)) return size_t(list->size()); // cheap and consistent with equality
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return qHash(value.toString());
    case QMetaType::QByteArray:
        return qHash(value.toByteArray());
    case QMetaType::QVariantMap:
        // Only the size counts, as for lists: two different maps of three entries collide and
        // equality tells them apart.
        return size_t(value.toMap().size());
    default:
        return qHash(value.toString());
    }
}

namespace {

qsizetype skipSpace(QStringView s, qsizetype i) {
    while (i < s.size() && s.at(i).isSpace()) ++i;
    return i;
}

} // namespace

// Reads optional space, a sign and ASCII digits, clamping to the 64-bit range: " -7x" gives -7 and
// "abc" gives 0.
qint64 integerFromString(QStringView s) {
    qsizetype i = skipSpace(s, 0);
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) negative = s.at(i++) == u'-';
    quint64 magnitude = 0;
    bool overflow = false;
    for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
        const unsigned digit = s.at(i).unicode() - u'0';
        // Tests before multiplying, so magnitude never wraps. With magnitude 1844674407370955161,
        // a digit 5 still fits and gives the 64-bit maximum, while a 6 sets overflow.
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        if (overflow || magnitude > maxPositive + 1) return std::numeric_limits<qint64>::min();
        // The minimum's magnitude is one more than the largest qint64, so it is returned directly
        // rather than negated.
        return magnitude == maxPositive + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    if (overflow || magnitude > maxPositive) return std::numeric_limits<qint64>::max();
    return qint64(magnitude);
}

// Does not skip leading space; callers do that. The returned end is an index into s, not an offset
// from start. Both ".5" and "5." are accepted, but a sign or point without digits is not.
std::optional<DecimalReading> readDecimal(QStringView s, qsizetype start) {
    qsizetype i = start;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    qsizetype digits = 0;
    while (i < s.size() && s.at(i).isDigit()) ++i, ++digits;
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        while (i < s.size() && s.at(i).isDigit()) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-')) ++j;
        // An exponent is taken only when it has a digit: "2e3" reads as 2000, while "3em" reads as
        // 3 and ends at the "e".
        if (j < s.size() && s.at(j).isDigit()) {
            while (j < s.size() && s.at(j).isDigit()) ++j;
            i = j;
        }
    }
    bool ok = false;
    const double v = s.mid(start, i - start).toString().toDouble(&ok);
    return DecimalReading{ok ? v : 0, i};
}

qint64 int64FromDouble(double d) {
    if (std::isnan(d)) return 0;
    // This literal rounds to 2^63 as a double, so the test catches the first value the cast could
    // not hold. In-range fractions truncate toward zero: -2.9 gives -2.
    if (d >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

double doubleFromString(QStringView s) {
    const auto reading = readDecimal(s, skipSpace(s, 0));
    return reading ? reading->value : 0;
}

// Decides by the first character after space, one sign and any zeros: "007" and "-1" are true,
// "no" and "0" are false, and "0.5" is false because it stops at the point.
bool booleanFromString(QStringView s) {
    qsizetype i = skipSpace(s, 0);
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    while (i < s.size() && s.at(i) == u'0') ++i;
    if (i >= s.size()) return false;
    const QChar c = s.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace foundation
