/*
 * Keeps a tree of nodes whose placement exists twice: the model values in model_ and the animated
 * ones in overrides_, where bits tell which components are in force. Animatable setters change the
 * model between two change notices, animations write through overrideSlot and applyOverride, and
 * current() lays the overrides over the model for the presentation matrices. animated_ is the
 * quick test for that and has to follow overrides_. A parent holds its children by shared
 * reference, a child its parent weakly, and a child sits in one children_ list at a time.
 */
#include <platform/foundation/framerequests.h>
#include <platform/foundation/mainqueue.h>
#include <platform/scene/node.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

const QString kPosition = QStringLiteral("position");
const QString kRotation = QStringLiteral("rotation");
const QString kScale = QStringLiteral("scale");
const QString kOpacity = QStringLiteral("opacity");
// The trailing dot belongs to the prefix: cutting its length off
// "geometry.firstMaterial.transparency" leaves "transparency", the key path the material itself
// understands.
const QString kMaterialPrefix = QStringLiteral("geometry.firstMaterial.");

// Implicit animations are a main-thread affair; trees built on other threads skip them.
class ChangeScope {
public:
    // Has to be constructed before the store, so that the first notice goes out while the model
    // still holds the old value; the destructor sends the second once the new value is in.
    ChangeScope(Node* node, const QString& keyPath) : node_(node), keyPath_(keyPath) {
        active_ = foundation::MainQueue::isMainThread();
        if (active_) node_->willChangeValueForKeyPath(keyPath_);
    }
    ~ChangeScope() {
        if (active_) node_->didChangeValueForKeyPath(keyPath_);
    }

private:
    Node* node_;
    // A reference, not a copy: the string must outlive the scope, as the constants above do.
    const QString& keyPath_;
    // Decided once in the constructor, so the two notices come as a pair or not at all.
    bool active_;
};

float component(const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void setComponent(Vector3& v, int i, float f) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = f; }

QMatrix4x4 placementMatrix(const Vector3& position, const Vector4& rotation, const Vector3& scale,
                           const Transform3D& pivot) {
    // Read from right to left for a point: undo the pivot, scale, rotate, then move. With a pivot
    // that translates by (10, 0, 0), the local point (10, 0, 0) lands exactly on position and is
    // the centre of scaling and rotation.
    QMatrix4x4 m;
    m.translate(toQt(position));
    m.rotate(quaternionFromAxisAngle(rotation));
    m.scale(toQt(scale));
    if (!pivot.isIdentity()) m *= toQt(pivot).inverted();
    return m;
}

struct Decomposed {
    Vector3 position;
    Vector4 rotation;
    Vector3 scale;
};

// Splits t (with the pivot undone) into translation, rotation and scale; shear is lost.
Decomposed decompose(const Transform3D& t, const Transform3D& pivot) {
    QMatrix4x4 m = toQt(t);
    // placementMatrix ends with the inverse of the pivot, so multiplying by the pivot on the right
    // cancels it and leaves translation, rotation and scale.
    if (!pivot.isIdentity()) m *= toQt(pivot);
    QVector3D translation = m.column(3).toVector3D();
    QVector3D cx = m.column(0).toVector3D(), cy = m.column(1).toVector3D(), cz = m.column(2).toVector3D();
    QVector3D s(cx.length(), cy.length(), cz.length());
    // Column lengths are never negative, so a mirroring matrix has to get its sign back here, or
    // the remaining matrix would be no rotation. The sign always goes to x: a scale of (1, -2, 1)
    // comes back as (-1, 2, 1) with a half turn about z, which is the same matrix.
    if (QVector3D::dotProduct(QVector3D::crossProduct(cx, cy), cz) < 0) s.setX(-s.x());
    QMatrix3x3 r;
    for (int row = 0; row < 3; ++row) {
        // An axis scaled to zero has lost its direction; the matching identity column replaces it
        // and avoids a division by zero.
        r(row, 0) = s.x() != 0 ? cx[row] / s.x() : (row == 0 ? 1 : 0);
        r(row, 1) = s.y() != 0 ? cy[row] / s.y() : (row == 1 ? 1 : 0);
        r(row, 2) = s.z() != 0 ? cz[row] / s.z() : (row == 2 ? 1 : 0);
    }
    return {toVector3(translation), axisAngleFromQuaternion(QQuaternion::fromRotationMatrix(r)), toVector3(s)};
}

// The key paths a node answers itself.
enum class Field {
    None,
    Position,
    // The x, y and z entries must stay consecutive and in this order, here and for the scale:
    // overrideSlot subtracts the x entry to get the component index.
    PositionX,
    PositionY,
    PositionZ,
    Scale,
    ScaleX,
    ScaleY,
    ScaleZ,
    Rotation,
    Opacity,
    Pivot,
    Transform
};

Field fieldOf(animation::KeyPathId id) {
    // Interned once (animation work runs on the main thread).
    static const std::pair<animation::KeyPathId, Field> table[] = {
        {animation::keyPathId(QStringLiteral("position")), Field::Position},
        {animation::keyPathId(QStringLiteral("position.x")), Field::PositionX},
        {animation::keyPathId(QStringLiteral("position.y")), Field::PositionY},
        {animation::keyPathId(QStringLiteral("position.z")), Field::PositionZ},
        {animation::keyPathId(QStringLiteral("scale")), Field::Scale},
        {animation::keyPathId(QStringLiteral("scale.x")), Field::ScaleX},
        {animation::keyPathId(QStringLiteral("scale.y")), Field::ScaleY},
        {animation::keyPathId(QStringLiteral("scale.z")), Field::ScaleZ},
        {animation::keyPathId(QStringLiteral("rotation")), Field::Rotation},
        {animation::keyPathId(QStringLiteral("opacity")), Field::Opacity},
        {animation::keyPathId(QStringLiteral("pivot")), Field::Pivot},
        {animation::keyPathId(QStringLiteral("transform")), Field::Transform},
    };
    for (const auto& [key, field] : table)
        if (key == id) return field;
    return Field::None;
}

Field fieldOf(const QString& keyPath) {
    // Turns away most foreign names by their first letter before an id is looked up. A new field
    // whose name starts with another letter must be added here too, or this overload answers None
    // for it.
    if (!keyPath.startsWith(QLatin1Char('p')) && !keyPath.startsWith(QLatin1Char('s')) &&
        !keyPath.startsWith(QLatin1Char('r')) && !keyPath.startsWith(QLatin1Char('o')) &&
        !keyPath.startsWith(QLatin1Char('t')))
        return Field::None;
    return fieldOf(animation::keyPathId(keyPath));
}

} // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours but may be held elsewhere: make them parentless.
    for (auto& child : children_) child->parent_.reset();
}

// ---- Tree ----

bool Node::acceptsChild(const NodeRef& child) const {
    if (!child) return false;
    // A cycle would make the upward walks in worldMatrix() and isDescendantOf() endless and keep
    // the nodes alive through each other. The node itself needs its own test, since
    // isDescendantOf() starts at the parent.
    if (child.get() == this || isDescendantOf(child.get())) {
        qWarning() << "scene: refused to make a node a child of itself or of its descendant";
        return false;
    }
    return true;
}

// Sets only the link upwards; the caller puts the child into children_ afterwards. The caller must
// also hold a reference of its own, because leaving the old parent may drop the last other one.
void Node::adopt(const NodeRef& child) {
    if (NodeRef old = child->parent_.lock()) old->detachChild(child.get());
    child->parent_ = std::static_pointer_cast<Node>(ref());
}

// Clears the parent link before erasing, since the erase may drop the last reference to the child.
// A node that is not in the list is ignored.
void Node::detachChild(const Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodeRef& c) { return c.get() == child; });
    if (it != children_.end()) {
        (*it)->parent_.reset();
        children_.erase(it);
    }
}

void Node::addChildNode(NodeRef child) { insertChildNode(std::move(child), children_.size()); }

void Node::insertChildNode(NodeRef child, size_t index) {
    if (!acceptsChild(child)) return;
    // adopt() stores a weak link made from ref(), so without an owner the child would have no
    // parent to point to.
    if (!ref()) {
        qWarning() << "scene: a node must be owned by a shared pointer before it takes children";
        return;
    }
    adopt(child); // may shorten our own list when child was already ours
    // Clamped after adopt(), not before: with children A, B, C, adding A again asks for index 3,
    // but the list is then B, C, and A goes in at 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), std::move(child));
    foundation::requestFrame();
}

void Node::replaceChildNode(const NodeRef& oldChild, NodeRef newChild) {
    if (!oldChild || oldChild == newChild) return;
    if (indexOfChildNode(oldChild.get()) < 0 || !acceptsChild(newChild)) return;
    adopt(newChild);
    // With children A, B, C, replacing C by A first shortens the list to B, C, so C has moved from
    // index 2 to 1.
    int index = indexOfChildNode(oldChild.get()); // adopt may have moved it
    oldChild->parent_.reset();
    children_[size_t(index)] = std::move(newChild);
    foundation::requestFrame();
}

void Node::removeFromParentNode() {
    if (NodeRef p = parent_.lock()) {
        p->detachChild(this);
        foundation::requestFrame();
    }
    parent_.reset();
}

int Node::indexOfChildNode(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

// Searches depth first: with recursion, the whole subtree of the first child is searched before
// the second child's own name is compared. The node itself is not considered.
NodeRef Node::childNodeWithName(const QString& name, bool recursively) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c;
        if (recursively)
            if (NodeRef found = c->childNodeWithName(name, true)) return found;
    }
    return nullptr;
}

// Visits each child before its descendants and leaves out the node itself. A false from the
// visitor ends the entire walk, not just the current branch.
void Node::enumerateHierarchy(const std::function<bool(const NodeRef&)>& visit) const {
    // Walk a copy so that the visitor may change the tree.
    std::vector<NodeRef> kids = children_;
    for (const auto& c : kids) {
        if (!visit(c)) return;
        // The return value of the nested walk is void, so the flag carries a stop up through each
        // level of recursion.
        bool stop = false;
        c->enumerateHierarchy([&](const NodeRef& n) {
            if (!visit(n)) {
                stop = true;
                return false;
            }
            return true;
        });
        if (stop) return;
    }
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (NodeRef p = parent_.lock(); p; p = p->parent_.lock())
        if (p.get() == ancestor) return true;
    return false;
}

void Node::unload() {
    foundation::Object::unload();
    // Each child takes itself out of children_ while it unloads, so the loop must run over a copy.
    std::vector<NodeRef> kids = children_;
    for (auto& c : kids) c->unload();
    removeFromParentNode();
}

void Node::setHidden(bool hidden) { foundation::storeShown(hidden_, hidden); }
void Node::setRenderingOrder(int order) { foundation::storeShown(renderingOrder_, order); }
void Node::setGeometry(GeometryRef geometry) { foundation::storeShown(geometry_, std::move(geometry)); }
void Node::setCamera(CameraRef camera) { foundation::storeShown(camera_, std::move(camera)); }

// ---- Placement ----

void Node::setPosition(const Vector3& p) {
    ChangeScope change(this, kPosition);
    foundation::storeShown(model_.position, p);
}

void Node::setRotation(const Vector4& r) {
    ChangeScope change(this, kRotation);
    foundation::storeShown(model_.rotation, r);
}

void Node::setScale(const Vector3& s) {
    ChangeScope change(this, kScale);
    foundation::storeShown(model_.scale, s);
}

// Sends no change notices, unlike the other placement setters.
void Node::setPivot(const Transform3D& pivot) { foundation::storeShown(model_.pivot, pivot); }

void Node::setSceneOpacity(double opacity) {
    ChangeScope change(this, kOpacity);
    foundation::storeShown(model_.opacity, opacity);
}

// Rebuilt from the stored parts, so shear in a matrix given to setTransform does not come back.
Transform3D Node::transform() const { return toTransform3D(localMatrix()); }

void Node::setTransform(const Transform3D& t) {
    // Split with the model pivot, which stays as it is. The three setters then announce their
    // changes separately, under position, scale and rotation.
    Decomposed d = decompose(t, model_.pivot);
    setPosition(d.position);
    setScale(d.scale);
    setRotation(d.rotation);
}

// Overrides apply per component: while only position.y is animated, x and z still follow the
// model, including changes made during the animation.
Node::Placement Node::current() const {
    if (!animated_) return model_;
    Placement p = model_;
    const Overrides& o = overrides_;
    for (int i = 0; i < 3; ++i) {
        // Shifting the position bit by 0, 1 or 2 gives the bits for x, y and z; the scale works
        // the same way. overrideSlot builds its masks to match.
        if (o.set & (Overrides::kPosition << i)) setComponent(p.position, i, float(o.position[i]));
        if (o.set & (Overrides::kScale << i)) setComponent(p.scale, i, float(o.scale[i]));
    }
    if (o.set & Overrides::kRotation)
        p.rotation = Vector4{float(o.rotation[0]), float(o.rotation[1]), float(o.rotation[2]), float(o.rotation[3])};
    if (o.pivot) p.pivot = *o.pivot;
    if (o.set & Overrides::kOpacity) p.opacity = o.opacity;
    return p;
}

QMatrix4x4 Node::localMatrix(Presentation which) const {
    if (which == Presentation::Model || !animated_)
        return placementMatrix(model_.position, model_.rotation, model_.scale, model_.pivot);
    Placement p = current();
    return placementMatrix(p.position, p.rotation, p.scale, p.pivot);
}

QMatrix4x4 Node::worldMatrix(Presentation which) const {
    QMatrix4x4 m = localMatrix(which);
    // Each ancestor multiplies from the left, so a point passes through the node's own matrix
    // first and the root's last.
    for (NodeRef p = parent_.lock(); p; p = p->parent_.lock()) m = p->localMatrix(which) * m;
    return m;
}

// Goes through world space: up with this node's matrix, then down with the inverse of the other's.
// A null other means the world itself. Both nodes use the same presentation, so model and animated
// placements do not mix.
Vector3 Node::convertPosition(const Vector3& p, const Node* other, Presentation which) const {
    QVector3D world = worldMatrix(which).map(toQt(p));
    if (!other) return toVector3(world);
    return toVector3(other->worldMatrix(which).inverted().map(world));
}

Vector3 Node::convertPositionFrom(const Vector3& p, const Node* other, Presentation which) const {
    QVector3D world = other ? other->worldMatrix(which).map(toQt(p)) : toQt(p);
    return toVector3(worldMatrix(which).inverted().map(world));
}

// ---- Animation target ----

QVariant Node::modelValueForKeyPath(const QString& keyPath) const {
    if (keyPath.startsWith(kMaterialPrefix)) {
        MaterialRef m = geometry_ ? geometry_->firstMaterial() : nullptr;
        return m ? m->modelValueForKeyPath(keyPath.mid(kMaterialPrefix.size())) : QVariant();
    }
    animation::Value v;
    if (readModelValue(animation::keyPathId(keyPath), v)) return v.toVariant();
    return {};
}

// Answers from model_ alone, whatever animations show at the moment. Key paths that are not a node
// field go to the base class.
bool Node::readModelValue(animation::KeyPathId id, animation::Value& out) const {
    using animation::Value;
    switch (fieldOf(id)) {
    case Field::None:
        return Animatable::readModelValue(id, out);
    case Field::Position:
        out = Value::vector3(model_.position);
        break;
    case Field::PositionX:
        out = Value::scalar(model_.position.x);
        break;
    case Field::PositionY:
        out = Value::scalar(model_.position.y);
        break;
    case Field::PositionZ:
        out = Value::scalar(model_.position.z);
        break;
    case Field::Scale:
        out = Value::vector3(model_.scale);
        break;
    case Field::ScaleX:
        out = Value::scalar(model_.scale.x);
        break;
    case Field::ScaleY:
        out = Value::scalar(model_.scale.y);
        break;
    case Field::ScaleZ:
        out = Value::scalar(model_.scale.z);
        break;
    case Field::Rotation:
        out = Value::vector4(model_.rotation);
        break;
    case Field::Opacity:
        out = Value::scalar(model_.opacity);
        break;
    case Field::Pivot:
        out = Value::transform(model_.pivot);
        break;
    case Field::Transform:
        out = Value::transform(transform());
        break;
    }
    return true;
}

// Maps a field to its storage in overrides_, with the number of doubles there and the bits that
// mark them as set. It changes neither storage nor bits. Pivot and transform have no such slot and
// get null with count 0, so callers must handle them apart.
double* Node::overrideSlot(int fieldNumber, int& components, uint16_t& bits) {
    Overrides& o = overrides_;
    const auto at = [&](double* place, int count, uint16_t mask) {
        components = count;
        bits = mask;
        return place;
    };
    switch (Field(fieldNumber)) {
    case Field::Position:
        // 7 is binary 111, so the product covers the three neighbouring bits for x, y and z.
        return at(o.position, 3, 7 * Overrides::kPosition);
    case Field::PositionX:
    case Field::PositionY:
    case Field::PositionZ: {
        const int i = fieldNumber - int(Field::PositionX);
        return at(o.position + i, 1, uint16_t(Overrides::kPosition << i));
    }
    case Field::Scale:
        return at(o.scale, 3, 7 * Overrides::kScale);
    case Field::ScaleX:
    case Field::ScaleY:
    case Field::ScaleZ: {
        // For ScaleY i is 1: the slot is the second double of scale and the mask its second bit.
        const int i = fieldNumber - int(Field::ScaleX);
        return at(o.scale + i, 1, uint16_t(Overrides::kScale << i));
    }
    case Field::Rotation:
        return at(o.rotation, 4, Overrides::kRotation);
    case Field::Opacity:
        return at(&o.opacity, 1, Overrides::kOpacity);
    case Field::None:
    case Field::Pivot:
    case Field::Transform:
        break;
    }
    return at(nullptr, 0, 0);
}

// Stores the value and marks it as set; returns false without touching anything when the field is
// None. Callers give it a valid value, whose leading components are copied without a look at its
// type.
bool Node::applyOverride(int fieldNumber, const animation::Value& value) {
    int components;
    uint16_t bits;
    if (double* place = overrideSlot(fieldNumber, components, bits)) {
        std::copy(value.c.begin(), value.c.begin() + components, place);
        overrides_.set |= bits;
    } else if (Field(fieldNumber) == Field::Pivot) {
        overrides_.pivot = value.toTransform();
    } else if (Field(fieldNumber) == Field::Transform) {
        // Shown as position, rotation and scale, like a model change of the transform.
        Decomposed d = decompose(value.toTransform(), current().pivot);
        for (int i = 0; i < 3; ++i) {
            overrides_.position[i] = component(d.position, i);
            overrides_.scale[i] = component(d.scale, i);
        }
        const Vector4& r = d.rotation;
        const double rotation[4] = {r.x, r.y, r.z, r.w};
        std::copy(rotation, rotation + 4, overrides_.rotation);
        overrides_.set |= 7 * Overrides::kPosition | 7 * Overrides::kScale | Overrides::kRotation;
    } else {
        return false;
    }
    // Without this flag current() and localMatrix() would go on returning the model.
    animated_ = true;
    return true;
}

void Node::applyTypedPresentationValue(animation::KeyPathId id, const animation::Value& value) {
    // Ids that are no node field are left to the base class.
    if (!applyOverride(int(fieldOf(id)), value)) Animatable::applyTypedPresentationValue(id, value);
}

void Node::applyPresentationValue(const QString& keyPath, const QVariant& value) {
    if (keyPath.startsWith(kMaterialPrefix)) {
        if (MaterialRef m = geometry_ ? geometry_->firstMaterial() : nullptr)
            m->applyPresentationValue(keyPath.mid(kMaterialPrefix.size()), value);
        return;
    }
    animation::Value v = animation::Value::fromVariant(value);
    if (v.isValid()) applyOverride(int(fieldOf(keyPath)), v);
}

// Lets a caller write components straight into overrides_, so the pointer must not outlive the
// node. No bit is set here: current() shows what is written only after applyOverride has marked
// the component. A caller expecting another count gets null, for example 3 for opacity, which has
// 1.
double* Node::presentationSlot(animation::KeyPathId id, int components) {
    int count;
    uint16_t bits;
    double* place = overrideSlot(int(fieldOf(id)), count, bits);
    return count == components ? place : nullptr;
}

void Node::presentationValueCleared(const QString& keyPath) {
    if (keyPath.startsWith(kMaterialPrefix)) {
        if (MaterialRef m = geometry_ ? geometry_->firstMaterial() : nullptr)
            m->presentationValueCleared(keyPath.mid(kMaterialPrefix.size()));
        return;
    }
    const Field field = fieldOf(keyPath);
    int components;
    uint16_t bits;
    // Only the bits go; the old numbers stay in storage but are no longer read. Clearing
    // position.x leaves overrides of y and z in force.
    if (overrideSlot(int(field), components, bits))
        overrides_.set &= uint16_t(~bits);
    else if (field == Field::Pivot)
        overrides_.pivot.reset();
    else if (field == Field::Transform)
        overrides_ = Overrides{};
    // Recomputed instead of set to false, since other fields may still be animated.
    animated_ = overrides_.any();
}

} // namespace scene
