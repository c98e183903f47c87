#pragma once

// A value of a custom shader uniform: float, vec2, vec3, vec4 or mat4.

#include <platform/scene/math.h>

#include <QPointF>
#include <QSizeF>

#include <array>
#include <cstdint>

namespace scene {

enum class UniformType : uint8_t { None, Float, Vec2, Vec3, Vec4, Mat4 };

class UniformValue {
public:
    UniformValue() = default;
    UniformValue(float v) : type_(UniformType::Float) { c_[0] = v; }
    UniformValue(double v) : UniformValue(float(v)) {}
    UniformValue(const QVector2D& v) : type_(UniformType::Vec2) { set({v.x(), v.y()}); }
    UniformValue(const QPointF& p) : UniformValue(QVector2D(float(p.x()), float(p.y()))) {}
    UniformValue(const QSizeF& s) : UniformValue(QVector2D(float(s.width()), float(s.height()))) {}
    UniformValue(const QVector3D& v) : type_(UniformType::Vec3) { set({v.x(), v.y(), v.z()}); }
    UniformValue(const Vector3& v) : type_(UniformType::Vec3) { set({v.x, v.y, v.z}); }
    UniformValue(const QVector4D& v) : type_(UniformType::Vec4) { set({v.x(), v.y(), v.z(), v.w()}); }
    UniformValue(const Vector4& v) : type_(UniformType::Vec4) { set({v.x, v.y, v.z, v.w}); }
    // A matrix of the column-vector convention; GLSL sees m[column][row].
    UniformValue(const QMatrix4x4& m);
    // A transform of the row-vector convention: the shader sees the same mapping,
    // so the translation (m41, m42, m43) is GLSL's m[3].xyz.
    UniformValue(const Transform3D& t) : UniformValue(toQt(t)) {}

    UniformType type() const { return type_; }
    bool isValid() const { return type_ != UniformType::None; }
    // Column-major for matrices.
    const float* data() const { return c_.data(); }

    float toFloat() const { return c_[0]; }
    QVector2D toVec2() const { return {c_[0], c_[1]}; }
    QVector3D toVec3() const { return {c_[0], c_[1], c_[2]}; }
    QVector4D toVec4() const { return {c_[0], c_[1], c_[2], c_[3]}; }
    QMatrix4x4 toMat4() const;

    bool operator==(const UniformValue& o) const { return type_ == o.type_ && c_ == o.c_; }

private:
    void set(std::initializer_list<float> values);
    UniformType type_ = UniformType::None;
    std::array<float, 16> c_{};
};

} // namespace scene
