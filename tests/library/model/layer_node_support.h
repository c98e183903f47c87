/*
 * Defines a scene node that stores what the model sets on it, for tests to read back from its
 * public fields. Most setters just keep the latest value; the name and the transform go on to the
 * scene::Node base, and expressions are collected in order of arrival. Several fields start at a
 * value that tells a call apart from no call at all.
 */
#pragma once

// A scene node with the layer node's settings recorded, for the model's playback
// and bridge tests (the runtime's layer node sets them on itself).

#include <platform/scene/node.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNNodeInterfaces.h>

#include <QStringList>

// scene::Node has to stay the first base, since Qt's meta-object code expects the QObject side of
// a multiple inheritance to come first.
class RecordingLayerNode : public scene::Node, public QFNModelNode, public QFNLayerNode, public QFNCharacterExpressing {
    Q_OBJECT
public:
    QSizeF drawnScale_{1, 1};
    // Counts every call, also one that repeats the same scale.
    int drawnScaleCalls = 0;
    QPointF anchor, location, referencePoint;
    double defaultRotation = 0;
    QFNParallaxDepth pointDepth, lineDepth, planeDepth;
    foundation::Vector3 amplitude, frequency, cycleOffset, rotationForceOverride, rotationForceSupplement;
    double minimumAngle = 0, maximumAngle = 0, momentOfInertia = 0, dampingCoefficient = 0;
    // Starts away from 0, so that a call passing 0 is visible.
    uint64_t angleLimitBehavior = 99;
    bool interactable = false;
    // Tells a null action that was passed in from an action that was never set.
    bool ambientSet = false;
    std::shared_ptr<QFNAction> ambient;
    QString documentID;
    QStringList expressions;
    // Run parallel to expressions: entry i of each list belongs to the name at i.
    QList<QList<foundation::ObjectRef>> expressionEyes, expressionMouths;
    // A marker that is neither null nor empty, so that a reset to either can be seen.
    QString shownExpression = QStringLiteral("<none>");

    // The call names its base explicitly; unqualified, it would call this override again without
    // end.
    void setName(const QString& name) override { scene::Node::setName(name); }
    // Keeps only the identifier, so the node holds no link to the model.
    void updateDocumentIdentifierFromModel(const QFNModel& model) override { documentID = model.documentID(); }
    void setTransform(const foundation::Transform3D& t) override { scene::Node::setTransform(t); }

    QSizeF drawnScale() const override { return drawnScale_; }
    void setDrawnScale(const QSizeF& s) override {
        drawnScale_ = s;
        ++drawnScaleCalls;
    }
    void setAnchorPoint(const QPointF& a) override { anchor = a; }
    void setScaledLocation(const QPointF& l, const QPointF& r) override {
        location = l;
        referencePoint = r;
    }
    void setDefaultRotation(double r) override { defaultRotation = r; }
    void setPointDepth(const QFNParallaxDepth& d) override { pointDepth = d; }
    void setLineDepth(const QFNParallaxDepth& d) override { lineDepth = d; }
    void setPlaneDepth(const QFNParallaxDepth& d) override { planeDepth = d; }
    void setAmplitude(const foundation::Vector3& v) override { amplitude = v; }
    void setFrequency(const foundation::Vector3& v) override { frequency = v; }
    void setCycleOffset(const foundation::Vector3& v) override { cycleOffset = v; }
    void setMinimumAngle(double a) override { minimumAngle = a; }
    void setMaximumAngle(double a) override { maximumAngle = a; }
    void setMomentOfInertia(double i) override { momentOfInertia = i; }
    void setDampingCoefficient(double c) override { dampingCoefficient = c; }
    void setRotationForceOverride(const foundation::Vector3& f) override { rotationForceOverride = f; }
    void setRotationForceSupplement(const foundation::Vector3& f) override { rotationForceSupplement = f; }
    void setAngleLimitExceedingBehavior(uint64_t b) override { angleLimitBehavior = b; }
    void setInteractable(bool on) override { interactable = on; }
    void setAmbientAnimationAction(std::shared_ptr<QFNAction> action) override {
        ambient = std::move(action);
        ambientSet = true;
    }
    // Names are not checked for repeats: adding one twice gives two entries in all three lists.
    void addExpression(const QString& name, const QList<foundation::ObjectRef>& eyes,
                       const QList<foundation::ObjectRef>& mouths) override {
        expressions.append(name);
        expressionEyes.append(eyes);
        expressionMouths.append(mouths);
    }
    void updateToExpressionName(const QString& name) override { shownExpression = name; }
};
