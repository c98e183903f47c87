#pragma once

// The layer material's shader modifiers on a plain material with every layer effect
// at rest. Shared by the tests and the benchmark.

// The runtime's layer material installs the same snippets; they are plain text.
#include <platform/scene/material.h>

#include <QSizeF>

#include "../../../library/runtime/QFNMaterialModifiers.h"

namespace layertest {

inline const char* const kGeometryModifier = QFNMaterialGeometryModifier;
inline const char* const kFragmentModifier = QFNMaterialFragmentModifier;

// A material with both modifiers and every layer effect at rest.
inline scene::MaterialRef makeLayerMaterial(const QSizeF& boundingSize) {
    auto m = scene::Material::material();
    m->setShaderModifier(scene::ShaderEntryPoint::Geometry, QString::fromLatin1(kGeometryModifier));
    m->setShaderModifier(scene::ShaderEntryPoint::Fragment, QString::fromLatin1(kFragmentModifier));
    m->setUniform(QStringLiteral("tileCoordinate"), QVector2D(0, 0));
    m->setUniform(QStringLiteral("parallaxAngle"), QVector3D(0, 0, 0));
    m->setUniform(QStringLiteral("pointMagnitude"), 0.0f);
    m->setUniform(QStringLiteral("pointAnchor"), QVector2D(0, 0));
    m->setUniform(QStringLiteral("boundingSize"), QVector2D(float(boundingSize.width()), float(boundingSize.height())));
    m->setUniform(QStringLiteral("depthLineRotation"), QMatrix4x4());
    m->setUniform(QStringLiteral("lineMagnitudeDelta"), 0.0f);
    m->setUniform(QStringLiteral("lineAnchorConvertedDelta"), QVector2D(0, float(-0.1 * boundingSize.height())));
    m->setUniform(QStringLiteral("amplitude"), QVector3D(0, 0, 0));
    m->setUniform(QStringLiteral("frequency"), QVector3D(0, 0, 0));
    m->setUniform(QStringLiteral("cycleOffset"), QVector3D(0, 0, 0));
    m->setUniform(QStringLiteral("offset"), QVector2D(0, 0));
    m->setUniform(QStringLiteral("opacity"), 1.0f);
    m->setDoubleSided(true);
    m->setReadsFromDepthBuffer(false);
    m->setWritesToDepthBuffer(false);
    return m;
}

} // namespace layertest
