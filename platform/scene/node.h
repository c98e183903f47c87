#pragma once

// Scene-graph nodes: an ordered tree held by shared pointers (children strongly,
// the parent weakly), each node placed by position, rotation (axis and angle),
// scale and pivot, optionally showing a geometry or carrying a camera.
//
// A node's transform maps its own space into its parent's:
//   transform = translate(position) * rotate(rotation) * scale(scale) * inverse(pivot)
// (column-vector form; Transform3D values use the row-vector form, translation in m41..m43).
//
// Nodes are animation targets. Key paths: "position", "position.x|y|z", "rotation"
// (Vector4 axis-angle), "scale", "scale.x|y|z", "opacity", "pivot", "transform", and
// "geometry.firstMaterial.<uniform>" / "geometry.firstMaterial.transparency", which
// reach the first material. Animations write presentation values; the renderer, hit
// tests and conversions with Presentation::Current follow them.
//
// Main thread, or one other thread for a tree that the main thread never sees
// (offscreen renders): nodes are not locked.

#include <platform/foundation/object.h>
#include <platform/animation/animatable.h>
#include <platform/scene/camera.h>
#include <platform/scene/geometry.h>
#include <platform/scene/math.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace scene {

class Node;
using NodeRef = std::shared_ptr<Node>;
using WeakNodeRef = std::weak_ptr<Node>;

// Which values a query reads: the model values set on the node, or the values shown
// now (the model with running animations applied).
enum class Presentation { Model, Current };

class Node : public foundation::Object, public animation::Animatable {
    Q_OBJECT
public:
    Node();
    ~Node() override;

    static NodeRef node() { return std::make_shared<Node>(); }
    // This node as a shared reference (null while it is not owned by one).
    NodeRef nodeRef() { return refAs<Node>(); }

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // ---- Tree ----
    NodeRef parentNode() const { return parent_.lock(); }
    // The live list: copy it to change the tree while walking it.
    const std::vector<NodeRef>& childNodes() const { return children_; }
    // The child leaves its former parent first. A node cannot become its own
    // descendant: such a call is refused with a warning.
    void addChildNode(NodeRef child);
    // Index past the end appends.
    void insertChildNode(NodeRef child, size_t index);
    // newChild takes oldChild's place in the child order; nothing when oldChild is
    // not a child of this node.
    void replaceChildNode(const NodeRef& oldChild, NodeRef newChild);
    void removeFromParentNode();
    // Index of child among the children, or -1.
    int indexOfChildNode(const Node* child) const;
    // First child with that name; with recursively, searched depth first, each
    // node before its descendants.
    NodeRef childNodeWithName(const QString& name, bool recursively) const;
    // Every descendant, depth first, each before its own descendants; stop by returning false.
    void enumerateHierarchy(const std::function<bool(const NodeRef&)>& visit) const;
    bool isDescendantOf(const Node* ancestor) const;

    // Unloads the children, then leaves the parent.
    void unload() override;

    // ---- Placement ----
    Vector3 position() const { return model_.position; }
    void setPosition(const Vector3& p);
    Vector4 rotation() const { return model_.rotation; }
    void setRotation(const Vector4& r);
    Vector3 scale() const { return model_.scale; }
    void setScale(const Vector3& s);
    virtual Transform3D pivot() const { return model_.pivot; }
    virtual void setPivot(const Transform3D& pivot);
    // Composed from the four above; setting it decomposes it into position, rotation
    // and scale (shear is lost) and keeps the pivot.
    Transform3D transform() const;
    void setTransform(const Transform3D& t);

    // Own space to parent space, and to world space (the space of the tree's root's parent).
    QMatrix4x4 localMatrix(Presentation which = Presentation::Model) const;
    QMatrix4x4 worldMatrix(Presentation which = Presentation::Model) const;
    Transform3D worldTransform() const { return toTransform3D(worldMatrix()); }

    // Converts a position from this node's space into other's space (null: world).
    Vector3 convertPosition(const Vector3& p, const Node* other, Presentation which = Presentation::Model) const;
    // Converts a position from other's space (null: world) into this node's space.
    Vector3 convertPositionFrom(const Vector3& p, const Node* other, Presentation which = Presentation::Model) const;

    // Presentation values (the model ones while nothing animates them).
    Vector3 presentationPosition() const { return current().position; }
    Vector4 presentationRotation() const { return current().rotation; }
    Vector3 presentationScale() const { return current().scale; }
    double presentationOpacity() const { return current().opacity; }

    // ---- Appearance ----
    // A hidden node and its subtree are neither drawn nor hit.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // Multiplies the output of this node and its subtree. Subclasses may give the
    // name another meaning; the renderer reads sceneOpacity().
    virtual double opacity() const { return model_.opacity; }
    virtual void setOpacity(double opacity) { setSceneOpacity(opacity); }
    double sceneOpacity(Presentation which = Presentation::Model) const {
        return which == Presentation::Model ? model_.opacity : current().opacity;
    }
    void setSceneOpacity(double opacity);
    // Greater orders draw later (on top when depth testing is off).
    int renderingOrder() const { return renderingOrder_; }
    void setRenderingOrder(int order);

    GeometryRef geometry() const { return geometry_; }
    void setGeometry(GeometryRef geometry);
    // The geometry when it is a plane.
    std::shared_ptr<Plane> plane() const { return std::dynamic_pointer_cast<Plane>(geometry_); }
    CameraRef camera() const { return camera_; }
    void setCamera(CameraRef camera);

    // ---- Animation target ----
    QVariant modelValueForKeyPath(const QString& keyPath) const override;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override;
    void presentationValueCleared(const QString& keyPath) override;
    bool readModelValue(animation::KeyPathId keyPath, animation::Value& out) const override;
    void applyTypedPresentationValue(animation::KeyPathId keyPath, const animation::Value& value) override;
    // Position, scale and rotation (whole or by component) and opacity.
    double* presentationSlot(animation::KeyPathId keyPath, int components) override;

private:
    struct Placement {
        Vector3 position{0, 0, 0};
        Vector4 rotation{0, 0, 1, 0};
        Vector3 scale{1, 1, 1};
        Transform3D pivot;
        double opacity = 1.0;
    };
    // Components that running animations currently override, kept as the doubles they
    // compute (narrowed when read) so frames can write them in place.
    struct Overrides {
        enum : uint16_t { kPosition = 1, kScale = 1 << 3, kRotation = 1 << 6, kOpacity = 1 << 7 }; // bits of set
        double position[3] = {}, scale[3] = {}, rotation[4] = {};
        double opacity = 0;
        uint16_t set = 0;
        std::optional<Transform3D> pivot;
        bool any() const { return set || pivot; }
    };
    Placement current() const;
    bool applyOverride(int field, const animation::Value& value); // field: see node.cpp
    // Where field's override is kept as doubles (null: it is not), their count and bits of set.
    double* overrideSlot(int field, int& components, uint16_t& bits);
    void detachChild(const Node* child);
    bool acceptsChild(const NodeRef& child) const;
    void adopt(const NodeRef& child);

    QString name_;
    WeakNodeRef parent_;
    std::vector<NodeRef> children_;
    Placement model_;
    Overrides overrides_;
    bool animated_ = false; // some override is set
    bool hidden_ = false;
    int renderingOrder_ = 0;
    GeometryRef geometry_;
    CameraRef camera_;
};

} // namespace scene
