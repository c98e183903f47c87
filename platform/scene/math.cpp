/*
 * Converts transforms and rotations between the boxed values and Qt's types. Both matrix
 * directions swap the same indices, so a translation in m[12..14] lands in Qt's last column and
 * returns from there.
 */
#include <platform/scene/math.h>

#include <cmath>
#include <numbers>

namespace scene {

QMatrix4x4 toQt(const Transform3D& t) {
    float v[16];
    // QMatrix4x4 takes row-major values of the column-vector form, which is the
    // transpose of the row-vector form that Transform3D stores.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) v[r * 4 + c] = float(t.m[c * 4 + r]);
    return QMatrix4x4(v);
}

Transform3D toTransform3D(const QMatrix4x4& m) {
    Transform3D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.m[c * 4 + r] = m(r, c);
    return t;
}

QQuaternion quaternionFromAxisAngle(const Vector4& rotation) {
    QVector3D axis(rotation.x, rotation.y, rotation.z);
    // A zero axis gives no direction to turn about, so it yields the identity, as a zero angle
    // does. Qt wants degrees: w = pi / 2 becomes 90.
    if (axis.lengthSquared() == 0.0f || rotation.w == 0.0f) return QQuaternion();
    return QQuaternion::fromAxisAndAngle(axis.normalized(), float(rotation.w * 180.0 / std::numbers::pi));
}

Vector4 axisAngleFromQuaternion(const QQuaternion& q) {
    QVector3D axis;
    float degrees = 0;
    q.getAxisAndAngle(&axis, &degrees);
    // With no rotation there is no axis to report; z with angle 0 stands in.
    if (axis.lengthSquared() == 0.0f) return {0, 0, 1, 0};
    return {axis.x(), axis.y(), axis.z(), float(degrees * std::numbers::pi / 180.0)};
}

Transform3D translationTransform(double x, double y, double z) {
    Transform3D t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

} // namespace scene
