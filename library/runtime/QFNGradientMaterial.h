#pragma once

// A layer material that fills its plane with a vertical two-colour gradient: the
// top colour at the top edge, the bottom colour at the bottom, linear in between.
// Keeps every layer effect of its base (parallax, oscillation, offset, opacity).

#include <platform/foundation/values.h>
#include <platform/graphics/color.h>
#include <library/runtime/QFNMaterial.h>

#include <optional>

class QFNGradientMaterial;
using QFNGradientMaterialRef = std::shared_ptr<QFNGradientMaterial>;

extern const char* const QFNGradientMaterialSurfaceModifier;

class QFNGradientMaterial : public QFNMaterial {
public:
    // Both colours start transparent black.
    QFNGradientMaterial();
    static QFNGradientMaterialRef material() { return std::make_shared<QFNGradientMaterial>(); }

    // Uniforms of the same name, straight (not premultiplied) RGBA.
    foundation::Vector4 topRGBA() const;
    void setTopRGBA(const foundation::Vector4& rgba);
    foundation::Vector4 bottomRGBA() const;
    void setBottomRGBA(const foundation::Vector4& rgba);

    // Views of the uniforms, narrowed to floats.
    graphics::Color topColor() const;
    void setTopColor(const graphics::Color& color);
    graphics::Color bottomColor() const;
    void setBottomColor(const graphics::Color& color);
};
