#pragma once

// Numbers in QVariant compared the way the platform's boxed numbers compare:
// by value across kinds, so 1, 1.0 and true are equal and hash equally. Also the
// lenient string readings that key-value writes use.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace foundation {

// A number read out of a QVariant: exactly one of the three kinds.
struct Number {
    enum class Kind { Signed, Unsigned, Floating };
    Kind kind = Kind::Signed;
    qint64 i = 0;
    quint64 u = 0;
    double d = 0;

    static Number fromSigned(qint64 v) { return {Kind::Signed, v, 0, 0}; }
    static Number fromUnsigned(quint64 v) { return {Kind::Unsigned, 0, v, 0}; }
    static Number fromDouble(double v) { return {Kind::Floating, 0, 0, v}; }
    double toDouble() const;
    bool isNegative() const;
};

// True for bool, the integer types, float and double (and enums, read as their
// integer). Strings are not numbers.
bool isNumber(const QVariant& value);
bool isBooleanNumber(const QVariant& value);
std::optional<Number> numberFromVariant(const QVariant& value);

// Value equality of two numbers (exact across kinds: 2^53+1 is not 2^53 as a double).
bool numbersEqual(const Number& a, const Number& b);
bool numbersEqual(const QVariant& a, const QVariant& b);
// Equal numbers hash equally.
size_t numberHash(const Number& n);
size_t numberHash(const QVariant& value);

// Equality of boxed values: numbers by value, objects by isEqual, lists and maps
// element by element, everything else by QVariant's own equality.
bool variantsEqual(const QVariant& a, const QVariant& b);
size_t variantHash(const QVariant& value);

// Lenient readings of a string's leading text, as the platform's string-to-number
// accessors read: leading white space, an optional sign, then digits; no digits
// give 0. Integers saturate at the 64-bit range.
// A real as a 64-bit integer, truncated toward zero and saturated at the range's
// ends (infinities included); NaN gives 0.
qint64 int64FromDouble(double d);
qint64 integerFromString(QStringView s);
double doubleFromString(QStringView s);
// A decimal number (sign, digits, fraction, exponent) starting exactly at start:
// its value and the index after it; nullopt when no digits stand there.
struct DecimalReading {
    double value = 0;
    qsizetype end = 0;
};
std::optional<DecimalReading> readDecimal(QStringView s, qsizetype start);
// True when, after white space, an optional sign and zeros, the first character
// is Y, y, T, t or a digit 1 to 9.
bool booleanFromString(QStringView s);

} // namespace foundation
