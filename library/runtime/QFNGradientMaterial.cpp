/*
 * Paints the gradient with a shader snippet that blends two uniforms, which are also the only
 * place the colours are kept. The constructor installs the snippet and sets both uniforms; the
 * colour accessors convert and go through the RGBA ones.
 */
#include <library/runtime/QFNGradientMaterial.h>

#include <QVector4D>

// A vertical texture coordinate of 0 gives the top colour and 1 the bottom. The result is
// premultiplied after blending: red 1 at alpha 0.5 leaves as 0.5, 0, 0, 0.5.
const char* const QFNGradientMaterialSurfaceModifier = R"(
uniform vec4 topRGBA;
uniform vec4 bottomRGBA;
#pragma body
vec4 gradient = mix(topRGBA, bottomRGBA, _surface.diffuseTexcoord.y);
_surface.diffuse = vec4(gradient.rgb * gradient.a, gradient.a);
)";

namespace {

// These names must match the uniforms declared in the shader text.
const QString kTop = QStringLiteral("topRGBA");
const QString kBottom = QStringLiteral("bottomRGBA");

foundation::Vector4 toRGBA(const graphics::Color& c) {
    return {float(c.red), float(c.green), float(c.blue), float(c.alpha)};
}

graphics::Color toColor(const foundation::Vector4& v) { return {double(v.x), double(v.y), double(v.z), double(v.w)}; }

foundation::Vector4 toVector(const QVector4D& v) { return {v.x(), v.y(), v.z(), v.w()}; }

} // namespace

QFNGradientMaterial::QFNGradientMaterial() {
    // Starting from the current modifiers keeps those at other entry points; only the surface one
    // is replaced.
    ShaderModifiers modifiers = shaderModifiers();
    modifiers[scene::ShaderEntryPoint::Surface] = QString::fromLatin1(QFNGradientMaterialSurfaceModifier);
    setShaderModifiers(modifiers);
    setTopRGBA({0, 0, 0, 0});
    setBottomRGBA({0, 0, 0, 0});
}

foundation::Vector4 QFNGradientMaterial::topRGBA() const { return toVector(uniform(kTop).toVec4()); }
void QFNGradientMaterial::setTopRGBA(const foundation::Vector4& rgba) { setUniform(kTop, rgba); }
foundation::Vector4 QFNGradientMaterial::bottomRGBA() const { return toVector(uniform(kBottom).toVec4()); }
void QFNGradientMaterial::setBottomRGBA(const foundation::Vector4& rgba) { setUniform(kBottom, rgba); }

graphics::Color QFNGradientMaterial::topColor() const { return toColor(topRGBA()); }
void QFNGradientMaterial::setTopColor(const graphics::Color& color) { setTopRGBA(toRGBA(color)); }
graphics::Color QFNGradientMaterial::bottomColor() const { return toColor(bottomRGBA()); }
void QFNGradientMaterial::setBottomColor(const graphics::Color& color) { setBottomRGBA(toRGBA(color)); }
