/*
 * Copies matrices and short vectors into a tagged array of 16 floats and reads matrices back.
 */
#include <platform/scene/uniform.h>

#include <algorithm>

namespace scene {

UniformValue::UniformValue(const QMatrix4x4& m) : type_(UniformType::Mat4) {
    std::copy(m.constData(), m.constData() + 16, c_.begin());
}

QMatrix4x4 UniformValue::toMat4() const {
    if (type_ != UniformType::Mat4) return {};
    // constData is column-major; the constructor takes rows.
    return QMatrix4x4(c_.data()).transposed();
}

// Slots past the given values keep their initial zeros, so operator== can compare the whole array.
void UniformValue::set(std::initializer_list<float> values) { std::copy(values.begin(), values.end(), c_.begin()); }

} // namespace scene
