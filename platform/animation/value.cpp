/*
 * Packs scalars, geometry, matrices and colours into a type tag and an array of sixteen doubles,
 * so that animation arithmetic can run over plain components. The factories and fromVariant fill
 * the leading slots, interpolation, composition and distance work on the slots the type uses, and
 * the conversions back rebuild the typed object. Composition treats matrices, and on request
 * rotations, by their own rules instead of adding.
 */
#include <platform/animation/value.h>

#include <algorithm>
#include <cmath>

namespace animation {

Value Value::scalar(double v) {
    Value r;
    r.type = ValueType::Scalar;
    r.c[0] = v;
    return r;
}

Value Value::point(const QPointF& p) {
    Value r;
    r.type = ValueType::Point;
    r.c[0] = p.x();
    r.c[1] = p.y();
    return r;
}

Value Value::size(const QSizeF& s) {
    Value r;
    r.type = ValueType::Size;
    r.c[0] = s.width();
    r.c[1] = s.height();
    return r;
}

Value Value::rect(const QRectF& rc) {
    Value r;
    r.type = ValueType::Rect;
    r.c[0] = rc.x();
    r.c[1] = rc.y();
    r.c[2] = rc.width();
    r.c[3] = rc.height();
    return r;
}

Value Value::vector3(const foundation::Vector3& v) {
    Value r;
    r.type = ValueType::Vector3;
    r.c[0] = v.x;
    r.c[1] = v.y;
    r.c[2] = v.z;
    return r;
}

Value Value::vector4(const foundation::Vector4& v) {
    Value r;
    r.type = ValueType::Vector4;
    r.c[0] = v.x;
    r.c[1] = v.y;
    r.c[2] = v.z;
    r.c[3] = v.w;
    return r;
}

Value Value::transform(const foundation::Transform3D& t) {
    Value r;
    r.type = ValueType::Transform;
    std::copy(t.m.begin(), t.m.end(), r.c.begin());
    return r;
}

Value Value::color(const QColor& col) {
    Value r;
    r.type = ValueType::Color;
    // A colour held in another model, such as HSV, is converted first, so colours later blend
    // channel by channel in RGB.
    const QColor rgb = col.toRgb();
    r.c[0] = rgb.redF();
    r.c[1] = rgb.greenF();
    r.c[2] = rgb.blueF();
    r.c[3] = rgb.alphaF();
    return r;
}

Value Value::zero(ValueType type) {
    Value r;
    r.type = type;
    // Matrices compose by multiplication, so the starting value is the matrix of a
    // default-constructed Transform3D.
    if (type == ValueType::Transform) r.c = foundation::Transform3D{}.m;
    return r;
}

foundation::Vector3 Value::toVector3() const { return {float(c[0]), float(c[1]), float(c[2])}; }

foundation::Vector4 Value::toVector4() const { return {float(c[0]), float(c[1]), float(c[2]), float(c[3])}; }

foundation::Transform3D Value::toTransform() const {
    foundation::Transform3D t;
    std::copy(c.begin(), c.end(), t.m.begin());
    return t;
}

QColor Value::toColor() const {
    // Interpolating past an end or adding colours can leave the unit range; a channel of 1.2
    // becomes 1.0 here, while the stored component keeps its value.
    auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3]));
}

Value Value::fromVariant(const QVariant& v) {
    const int id = v.metaType().id();
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return scalar(v.toDouble());
    case QMetaType::QPointF:
    case QMetaType::QPoint:
        return point(v.toPointF());
    case QMetaType::QSizeF:
    case QMetaType::QSize:
        return size(v.toSizeF());
    case QMetaType::QRectF:
    case QMetaType::QRect:
        return rect(v.toRectF());
    case QMetaType::QColor:
        return color(v.value<QColor>());
    default:
        break;
    }
    // These types get their ids at run time, so they cannot be case labels in the switch above.
    if (id == qMetaTypeId<foundation::Vector3>()) return vector3(v.value<foundation::Vector3>());
    if (id == qMetaTypeId<foundation::Vector4>()) return vector4(v.value<foundation::Vector4>());
    if (id == qMetaTypeId<foundation::Transform3D>()) return transform(v.value<foundation::Transform3D>());
    return Value();
}

QVariant Value::toVariant() const {
    switch (type) {
    case ValueType::None:
        return QVariant();
    case ValueType::Scalar:
        return QVariant(c[0]);
    case ValueType::Point:
        return QVariant(toPoint());
    case ValueType::Size:
        return QVariant(toSize());
    case ValueType::Rect:
        return QVariant(toRect());
    case ValueType::Vector3:
        return QVariant::fromValue(toVector3());
    case ValueType::Vector4:
        return QVariant::fromValue(toVector4());
    case ValueType::Transform:
        return QVariant::fromValue(toTransform());
    case ValueType::Color:
        return QVariant(toColor());
    }
    return QVariant();
}

bool Value::operator==(const Value& o) const {
    if (type != o.type) return false;
    const int n = count();
    // Compares only the slots in use, since interpolate leaves the others as they were. The match
    // is exact, without tolerance.
    return std::equal(c.begin(), c.begin() + n, o.c.begin());
}

// f is not clamped, so overshooting curves extrapolate: from 10 to 20 at f = 1.5 gives 25. The
// type of b is not checked; its slots are read by a's count. out may be a or b itself, because
// each component is read before it is written.
void interpolate(const Value& a, const Value& b, double f, Value& out) {
    out.type = a.type;
    const int n = a.count();
    for (int i = 0; i < n; ++i) out.c[i] = a.c[i] + (b.c[i] - a.c[i]) * f;
}

namespace {

// Rotations as axis (x, y, z) and angle w. Angles about one axis add exactly (so turns
// beyond a full circle survive); other pairs compose as quaternions.
void composeRotation(Value& base, const Value& add) {
    auto axisLength = [](const Value& v) { return std::sqrt(v.c[0] * v.c[0] + v.c[1] * v.c[1] + v.c[2] * v.c[2]); };
    const double lb = axisLength(base), la = axisLength(add);
    if (la == 0.0 || add.c[3] == 0.0) return;
    // With no turn in base there is no axis to combine with, so add is taken whole, its axis left
    // at its own length.
    if (lb == 0.0 || base.c[3] == 0.0) {
        base = add;
        return;
    }
    const double bx = base.c[0] / lb, by = base.c[1] / lb, bz = base.c[2] / lb;
    const double ax = add.c[0] / la, ay = add.c[1] / la, az = add.c[2] / la;
    const double dot = bx * ax + by * ay + bz * az;
    // The dot product of unit axes is 1 when they coincide. Adding angles then keeps 270 + 180
    // degrees as 450, where a quaternion would reduce it to 90.
    if (dot > 1.0 - 1e-9) {
        base.c = {bx, by, bz, base.c[3] + add.c[3]};
        return;
    }
    // Opposite axes: turning 90 degrees about +z and 45 about -z leaves 45 about +z.
    if (dot < -1.0 + 1e-9) {
        base.c = {bx, by, bz, base.c[3] - add.c[3]};
        return;
    }
    // q = q_base * q_add
    const double hb = base.c[3] / 2, ha = add.c[3] / 2;
    const double sb = std::sin(hb), sa = std::sin(ha);
    const double w1 = std::cos(hb), x1 = bx * sb, y1 = by * sb, z1 = bz * sb;
    const double w2 = std::cos(ha), x2 = ax * sa, y2 = ay * sa, z2 = az * sa;
    const double w = w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2;
    const double x = w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2;
    const double y = w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2;
    const double z = w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2;
    const double s = std::sqrt(x * x + y * y + z * z);
    // s is the length of the vector part, the sine of half the angle. Near zero it gives no axis
    // to divide by, as after full turns about x and y, so a zero turn about z stands in.
    if (s < 1e-12) {
        base.c = {0, 0, 1, 0};
        return;
    }
    // s is positive here, so the angle falls between 0 and a full turn. For 90 degrees about x
    // composed with 90 about y, w is 0.5 and s about 0.866, giving 120 degrees about the (1, 1, 1)
    // diagonal.
    base.c = {x / s, y / s, z / s, 2.0 * std::atan2(s, w)};
}

} // namespace

void compose(Value& base, const Value& add, bool rotation) {
    if (base.type != add.type) return;
    if (base.type == ValueType::Transform) {
        // The product base * add is built aside because every row of base is still read while its
        // results are formed. The order matters, as matrix products do not commute.
        std::array<double, 16> r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double s = 0;
                for (int k = 0; k < 4; ++k) s += base.c[i * 4 + k] * add.c[k * 4 + j];
                r[i * 4 + j] = s;
            }
        base.c = r;
        return;
    }
    // Only the caller knows whether four components mean an axis and angle; without the flag they
    // are added like any other vector.
    if (rotation && base.type == ValueType::Vector4) {
        composeRotation(base, add);
        return;
    }
    const int n = base.count();
    for (int i = 0; i < n; ++i) base.c[i] += add.c[i];
}

// Euclidean length over all components of a's type, so points (0, 0) and (3, 4) are 5 apart.
double distance(const Value& a, const Value& b) {
    double s = 0;
    const int n = a.count();
    for (int i = 0; i < n; ++i) {
        const double d = b.c[i] - a.c[i];
        s += d * d;
    }
    return std::sqrt(s);
}

bool convertValue(Value& v, ValueType to) {
    if (v.type == to) return true;
    // Same component layout (a point animated onto a size) converts as it stands.
    if (v.type != ValueType::None && componentCount(v.type) == componentCount(to) && v.type != ValueType::Transform &&
        to != ValueType::Transform && v.type != ValueType::Color && to != ValueType::Color) {
        // Only the tag changes. Transforms and colours are kept out because their components carry
        // a meaning that an equal count does not share; on failure v stays as it was.
        v.type = to;
        return true;
    }
    return false;
}

} // namespace animation
