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

} // namespace foundation

Q_DECLARE_METATYPE(foundation::Range)
Q_DECLARE_METATYPE(foundation::Vector3)
Q_DECLARE_METATYPE(foundation::Vector4)
Q_DECLARE_METATYPE(foundation::Transform3D)
