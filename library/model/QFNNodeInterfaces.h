#pragma once

// What the model needs of a rendered node, so the model can fill nodes before
// the scene graph's node classes exist; the runtime's layer node implements it.

#include <platform/foundation/object.h>
#include <platform/foundation/values.h>
#include <library/model/QFNTypes.h>

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class QFNAction;
class QFNModel;

class QFNModelNode {
public:
    virtual ~QFNModelNode() = default;
    virtual void setName(const QString& name) = 0;
    // Takes the document and heritage identifiers from the model.
    virtual void updateDocumentIdentifierFromModel(const QFNModel& model) = 0;
    virtual void setTransform(const foundation::Transform3D& transform) = 0;
};

// Nodes that report usage under a tracked name.
class QFNTracking {
public:
    virtual ~QFNTracking() = default;
    virtual QString trackedName() const = 0;
    virtual void setTrackedName(const QString& name) = 0;
};

// What the layer model and its animations set on a layer node beyond the scene
// graph's own node (position, rotation, scale, opacity, visibility). The runtime's
// layer node implements it; its own methods of these signatures override these.
class QFNLayerNode {
public:
    virtual ~QFNLayerNode() = default;
    // Scale at which the node's textures are drawn relative to full resolution.
    virtual QSizeF drawnScale() const = 0;
    virtual void setDrawnScale(const QSizeF& scale) = 0;
    virtual void setAnchorPoint(const QPointF& anchor) = 0;
    virtual void setScaledLocation(const QPointF& location, const QPointF& referencePoint) = 0;
    virtual void setDefaultRotation(double radians) = 0;
    virtual void setPointDepth(const QFNParallaxDepth& depth) = 0;
    virtual void setLineDepth(const QFNParallaxDepth& depth) = 0;
    virtual void setPlaneDepth(const QFNParallaxDepth& depth) = 0;
    virtual void setAmplitude(const foundation::Vector3& v) = 0;
    virtual void setFrequency(const foundation::Vector3& v) = 0;
    virtual void setCycleOffset(const foundation::Vector3& v) = 0;
    virtual void setMinimumAngle(double angle) = 0;
    virtual void setMaximumAngle(double angle) = 0;
    virtual void setMomentOfInertia(double inertia) = 0;
    virtual void setDampingCoefficient(double coefficient) = 0;
    virtual void setRotationForceOverride(const foundation::Vector3& force) = 0;
    virtual void setRotationForceSupplement(const foundation::Vector3& force) = 0;
    virtual void setAngleLimitExceedingBehavior(uint64_t behavior) = 0;
    virtual void setInteractable(bool on) = 0;
    virtual void setAmbientAnimationAction(std::shared_ptr<QFNAction> action) = 0;
};

// A talking character's node: expressions made of eye and mouth nodes.
class QFNCharacterExpressing {
public:
    virtual ~QFNCharacterExpressing() = default;
    virtual void addExpression(const QString& name, const QList<foundation::ObjectRef>& eyeNodes,
                               const QList<foundation::ObjectRef>& mouthNodes) = 0;
    // A null name when the character has no expression.
    virtual void updateToExpressionName(const QString& name) = 0;
};
