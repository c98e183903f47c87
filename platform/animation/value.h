#pragma once

// The typed values animations interpolate: a kind and up to sixteen doubles, so the
// per-frame path never boxes. Convertible to and from QVariant at the edges.

#include <platform/foundation/values.h>

#include <QColor>
#include <QVariant>

#include <array>
#include <cstdint>

namespace animation {

enum class ValueType : uint8_t {
    None,
    Scalar,    // double (any number)
    Point,     // QPointF: x, y
    Size,      // QSizeF: width, height
    Rect,      // QRectF: x, y, width, height
    Vector3,   // foundation::Vector3
    Vector4,   // foundation::Vector4 (for a "rotation" key path: axis x, y, z and angle)
    Transform, // foundation::Transform3D, row-major m11..m44
    Color,     // QColor: red, green, blue, alpha in [0, 1]
};

constexpr int componentCount(ValueType type) {
    switch (type) {
    case ValueType::None:
        return 0;
    case ValueType::Scalar:
        return 1;
    case ValueType::Point:
    case ValueType::Size:
        return 2;
    case ValueType::Vector3:
        return 3;
    case ValueType::Rect:
    case ValueType::Vector4:
    case ValueType::Color:
        return 4;
    case ValueType::Transform:
        return 16;
    }
    return 0;
}

struct Value {
    ValueType type = ValueType::None;
    std::array<double, 16> c{};

    bool isValid() const { return type != ValueType::None; }
    int count() const { return componentCount(type); }

    static Value fromVariant(const QVariant& v); // type None when the variant holds nothing animatable
    QVariant toVariant() const;

    static Value scalar(double v);
    static Value point(const QPointF& p);
    static Value size(const QSizeF& s);
    static Value rect(const QRectF& r);
    static Value vector3(const foundation::Vector3& v);
    static Value vector4(const foundation::Vector4& v);
    static Value transform(const foundation::Transform3D& t);
    static Value color(const QColor& c);
    // The neutral element of additive composition (zero, or the identity transform).
    static Value zero(ValueType type);

    double toScalar() const { return c[0]; }
    QPointF toPoint() const { return {c[0], c[1]}; }
    QSizeF toSize() const { return {c[0], c[1]}; }
    QRectF toRect() const { return {c[0], c[1], c[2], c[3]}; }
    foundation::Vector3 toVector3() const;
    foundation::Vector4 toVector4() const;
    foundation::Transform3D toTransform() const;
    QColor toColor() const;

    bool operator==(const Value& o) const;
};

// a + (b - a) * f, component-wise (a and b of the same type).
void interpolate(const Value& a, const Value& b, double f, Value& out);
// How an additive animation's value joins the value below it: sums, except transforms
// (concatenated, base first) and rotations (angles about one axis add).
void compose(Value& base, const Value& add, bool rotation);
// Euclidean distance over the components (paced keyframes).
double distance(const Value& a, const Value& b);
// Converts v to the given type where that is plain (a number to a number); false otherwise.
bool convertValue(Value& v, ValueType to);

} // namespace animation
