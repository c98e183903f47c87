#pragma once

// Conversions between the system's boxed vector and transform values
// (foundation::Vector3/Vector4/Transform3D, row-vector convention with the
// translation in m41..m43) and Qt's math types used for computing
// (QVector3D, QMatrix4x4, column-vector convention).

#include <platform/foundation/values.h>

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

namespace scene {

using foundation::Transform3D;
using foundation::Vector3;
using foundation::Vector4;

inline QVector3D toQt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline QVector4D toQt(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
inline Vector3 toVector3(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }
inline Vector4 toVector4(const QVector4D& v) { return {v.x(), v.y(), v.z(), v.w()}; }

// The same transform in the other convention: qt(r, c) == t.m[c * 4 + r].
QMatrix4x4 toQt(const Transform3D& t);
Transform3D toTransform3D(const QMatrix4x4& m);

// Rotation given as axis (x, y, z) and angle w in radians; a zero axis means none.
QQuaternion quaternionFromAxisAngle(const Vector4& rotation);
Vector4 axisAngleFromQuaternion(const QQuaternion& q);

// Translation (m41, m42, m43) of a transform.
inline QVector3D translationOf(const Transform3D& t) {
    return QVector3D(float(t.m[12]), float(t.m[13]), float(t.m[14]));
}
Transform3D translationTransform(double x, double y, double z);

} // namespace scene
