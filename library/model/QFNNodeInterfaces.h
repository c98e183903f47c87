#pragma once

// What the model needs of a rendered node, so the model can fill nodes before
// the scene graph's node classes exist; the runtime's layer node implements it.

#include <foundation/values.h>

#include <QString>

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
