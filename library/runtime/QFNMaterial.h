#pragma once

// The material of every layer plane. Two shader modifiers do the layer effects on
// the GPU: per vertex the sprite tile shift, line and point parallax, the ambient
// oscillation (on the scene's own time) and a free offset; per fragment the layer
// opacity. The node writes the uniforms below and never moves vertices itself.
//
// Points of the layer are measured from its top-left corner, x right and y down,
// in the units of boundingSize. Depth anchors are fractions of the bounding size.

#include <platform/foundation/values.h>
#include <platform/scene/material.h>
#include <library/model/QFNTypes.h>

#include <QPointF>

#include <memory>
#include <mutex>

class QFNMaterial;
using QFNMaterialRef = std::shared_ptr<QFNMaterial>;

class QFNMaterial : public scene::Material {
public:
    // Every layer effect at rest: no tile shift, no parallax, no oscillation, no
    // offset, full opacity; double-sided, no depth buffer.
    QFNMaterial();
    ~QFNMaterial() override;

    static QFNMaterialRef material() { return std::make_shared<QFNMaterial>(); }
    // The layer modifier's own vertex placement (tile, parallax and offset), with the
    // oscillation's amplitude as the spread.
    std::optional<GeometryReach> geometryReach(const QSizeF& size, const QMatrix4x4& model) const override;

    // ---- Depths as the node set them (read whole, from any thread) ----
    QFNParallaxDepth pointDepth() const;
    void setPointDepth(const QFNParallaxDepth& depth);
    QFNParallaxDepth lineDepth() const;
    void setLineDepth(const QFNParallaxDepth& depth);
    QFNParallaxDepth planeDepth() const;
    void setPlaneDepth(const QFNParallaxDepth& depth);

    // ---- Completed depths (written by flushParallaxValues) ----
    float lineMagnitude() const;
    float planeMagnitude() const;
    QPointF lineAnchor() const;
    QPointF planeAnchor() const;

    // ---- Uniforms of the same name ----
    QPointF pointAnchor() const;
    void setPointAnchor(const QPointF& p);
    float pointMagnitude() const;
    void setPointMagnitude(float m);
    foundation::Transform3D depthLineRotation() const;
    void setDepthLineRotation(const foundation::Transform3D& t);
    QPointF lineAnchorConvertedDelta() const;
    void setLineAnchorConvertedDelta(const QPointF& p);
    float lineMagnitudeDelta() const;
    void setLineMagnitudeDelta(float d);
    // (column, row) of the tile shown, rows counted up from the bottom of the sheet.
    QPointF tileCoordinate() const;
    void setTileCoordinate(const QPointF& p);
    foundation::Vector3 parallaxAngle() const;
    void setParallaxAngle(const foundation::Vector3& a);
    // (width, height).
    QPointF boundingSize() const;
    void setBoundingSize(const QPointF& s);
    foundation::Vector3 amplitude() const;
    void setAmplitude(const foundation::Vector3& v);
    foundation::Vector3 frequency() const;
    void setFrequency(const foundation::Vector3& v);
    foundation::Vector3 cycleOffset() const;
    void setCycleOffset(const foundation::Vector3& v);
    QPointF offset() const;
    void setOffset(const QPointF& p);
    // Clamped to [0, 1] when drawn.
    float opacity() const;
    void setOpacity(float o);

    // Completes the three depths into one linear magnitude over the layer and writes
    // the derived uniforms.
    void flushParallaxValues();
    static QFNParallaxDepth noOpFirstDepth();
    static QFNParallaxDepth noOpSecondDepth(const QFNParallaxDepth& depth);
    static QFNParallaxDepth noOpThirdDepth(const QFNParallaxDepth& point, const QFNParallaxDepth& line);

    // The parallax magnitude at a point of the layer.
    double depthMagnitudeAtPoint(const QPointF& point) const;
    // Reference units run 0 to 1 across the layer; a texture's mask decides where it
    // has one, else the closed unit square.
    virtual bool pixelIsShownAtRef(const QPointF& ref) const;
    bool pixelIsShownAtPoint(const QPointF& point) const;

    // The layer modifiers read the scene time only to oscillate.
    bool changesWithTime() const override;

private:
    QPointF pointUniform(const QString& name) const;
    foundation::Vector3 vectorUniform(const QString& name) const;
    float floatUniform(const QString& name) const;

    uint64_t layerModifierSet_ = 0;
    mutable std::mutex depthMutex_;
    float lineMagnitude_ = 0;
    float planeMagnitude_ = 0;
    QPointF lineAnchor_;
    QPointF planeAnchor_;
    QFNParallaxDepth pointDepth_;
    QFNParallaxDepth lineDepth_;
    QFNParallaxDepth planeDepth_;
};
