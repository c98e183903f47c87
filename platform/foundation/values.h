#pragma once

// Boxed struct values carried in QVariant: points, sizes, rects (Qt's own types),
// ranges, three- and four-float vectors and 4x4 transforms.

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

namespace foundation {

using Point = QPointF;
using Size = QSizeF;
using Rect = QRectF;

struct Range {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const Range&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

// Row-major 4x4 of doubles (m11..m44), identity by default.
struct Transform3D {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool operator==(const Transform3D&) const = default;
    static Transform3D identity() { return {}; }
    bool isIdentity() const { return *this == Transform3D{}; }
};

// String forms in the platform's style: "{x, y}", "{w, h}", "{{x, y}, {w, h}}",
// "{location, length}", "{x, y, z}", "{x, y, z, w}". Numbers are written in their
// shortest form that reads back exactly. Reading is lenient: the numbers are taken
// in order wherever they stand, optional spaces allowed; missing ones read as 0.
QString stringFromPoint(const QPointF& p);
QString stringFromSize(const QSizeF& s);
QString stringFromRect(const QRectF& r);
QString stringFromRange(const Range& r);
QString stringFromVector3(const Vector3& v);
QString stringFromVector4(const Vector4& v);
// Reads the first n numbers of s into out (missing ones are 0) without allocating;
// accepts "inf", "-inf" and "nan". Returns how many were found.
size_t scanNumbers(QStringView s, double* out, size_t n);
template <size_t N> std::array<double, N> scanNumbers(QStringView s) {
    std::array<double, N> out{};
    scanNumbers(s, out.data(), N);
    return out;
}
QPointF pointFromString(QStringView s);
QSizeF sizeFromString(QStringView s);
QRectF rectFromString(QStringView s);
Range rangeFromString(QStringView s);
Vector3 vector3FromString(QStringView s);
Vector4 vector4FromString(QStringView s);

// The string form of a boxed struct value above, or a null string for other types.
QString stringFromBoxedValue(const QVariant& value);
// Reads text into a boxed value of the given struct type; invalid when the type is
// not one of the struct types above.
QVariant boxedValueFromString(QMetaType type, QStringView s);

} // namespace foundation

Q_DECLARE_METATYPE(foundation::Range)
Q_DECLARE_METATYPE(foundation::Vector3)
Q_DECLARE_METATYPE(foundation::Vector4)
Q_DECLARE_METATYPE(foundation::Transform3D)
