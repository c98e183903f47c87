/*
 * Builds a tree of 2D nodes, animates it, works out its draw order and routes touches into it.
 * Actions are shared descriptions; a node turns one into a run holding the progress, and each
 * update passes the elapsed time down the tree so the runs can write new values through the node's
 * setters. Drawing and hit testing share one list of shown nodes, read back to front for drawing
 * and front to back for touches. Parents own children through shared references while children
 * point back with plain pointers, so code that changes the tree must update both sides. Handlers,
 * blocks and completions may edit the tree or the run list, hence the copies and temporary
 * references around the calls to them.
 */
#include <platform/foundation/clock.h>
#include <platform/scene/overlay.h>

#include <QDebug>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace scene {

// ---- Actions ----

OverlayAction::~OverlayAction() = default;

namespace {

double timed(ActionTimingMode mode, double f) {
    switch (mode) {
    case ActionTimingMode::Linear:
        return f;
    case ActionTimingMode::EaseIn:
        return f * f;
    case ActionTimingMode::EaseOut:
        return 1.0 - (1.0 - f) * (1.0 - f);
    case ActionTimingMode::EaseInEaseOut:
        return f * f * (3.0 - 2.0 * f);
    }
    return f;
}

// An action that changes one value of the node over its duration.
class TweenAction : public OverlayAction {
public:
    using Begin = std::function<void(OverlayNode&, double& from, double& to, QPointF& fromP, QPointF& toP)>;
    using Apply = std::function<void(OverlayNode&, double value, const QPointF& point)>;
    TweenAction(double duration, Begin begin, Apply apply) : begin_(std::move(begin)), apply_(std::move(apply)) {
        // A negative duration becomes 0, which the run treats as already complete.
        duration_ = std::max(0.0, duration);
    }

    // The run keeps a plain pointer to this action, so whoever holds the run must also hold the
    // action: RunningAction does so for a top-level action, and a sequence or group does so for
    // its children.
    std::unique_ptr<Run> makeRun() const override {
        struct TweenRun : Run {
            const TweenAction* action;
            bool begun = false;
            double from = 0, to = 0;
            QPointF fromP, toP;
            bool advanceTo(OverlayNode& node, double t) override {
                if (!begun) {
                    // From-values are read when the run begins, not when it was made.
                    action->begin_(node, from, to, fromP, toP);
                    begun = true;
                }
                const double d = action->duration_;
                // The clamp stops a late frame from overshooting: with d = 0.5 and t = 0.7, f is
                // 1, not 1.4. A zero duration skips the division and lands on the end value at the
                // first step.
                const double f = d > 0 ? std::clamp(t / d, 0.0, 1.0) : 1.0;
                // The mode is read on every step, so changing it affects runs already under way.
                // Only tweens read it; a mode set on a sequence or group does not reach its
                // children.
                const double k = timed(action->timing_, f);
                // Both the number and the point are interpolated. The pair that begin_ leaves
                // alone stays at zero, and the apply function ignores it.
                action->apply_(node, from + (to - from) * k, fromP + (toP - fromP) * k);
                return f >= 1.0;
            }
        };
        auto run = std::make_unique<TweenRun>();
        run->action = this;
        return run;
    }

private:
    Begin begin_;
    Apply apply_;
};

// Calls a function once per run. Its duration stays 0 and its first step completes it, so inside a
// sequence it takes no time.
class BlockAction : public OverlayAction {
public:
    explicit BlockAction(std::function<void(OverlayNode&)> block) : block_(std::move(block)) {}
    std::unique_ptr<Run> makeRun() const override {
        struct BlockRun : Run {
            const BlockAction* action;
            bool advanceTo(OverlayNode& node, double) override {
                if (action->block_) action->block_(node);
                return true;
            }
        };
        auto run = std::make_unique<BlockRun>();
        run->action = this;
        return run;
    }

private:
    std::function<void(OverlayNode&)> block_;
};

// Plays its children one after another on a shared time line. The total duration is summed once,
// at construction, after null entries are dropped; an empty sequence completes on its first step.
class SequenceAction : public OverlayAction {
public:
    explicit SequenceAction(std::vector<OverlayActionRef> actions) {
        for (auto& a : actions)
            if (a) actions_.push_back(std::move(a));
        for (const auto& a : actions_) duration_ += a->duration();
    }
    std::unique_ptr<Run> makeRun() const override {
        struct SequenceRun : Run {
            const SequenceAction* action;
            size_t index = 0;
            // Time within the sequence at which the current child starts, the sum of the durations
            // of the finished ones.
            double childStart = 0;
            std::unique_ptr<Run> child;
            bool advanceTo(OverlayNode& node, double t) override {
                // One step may finish several children, and the time left over goes to the next.
                // With durations 0.2 and 0.3 and t = 0.25, the first child ends at its target,
                // childStart becomes 0.2 and the second child is advanced to 0.05 in the same
                // frame.
                while (index < action->actions_.size()) {
                    // Made only when its turn comes, so just one child run exists at a time.
                    if (!child) child = action->actions_[index]->makeRun();
                    if (!child->advanceTo(node, t - childStart)) return false;
                    childStart += action->actions_[index]->duration();
                    child.reset();
                    ++index;
                }
                return true;
            }
        };
        auto run = std::make_unique<SequenceRun>();
        run->action = this;
        return run;
    }

private:
    std::vector<OverlayActionRef> actions_;
};

// Plays its children side by side, each given the same t. Null entries are dropped, the duration
// is that of the longest child, and an empty group completes on its first step.
class GroupAction : public OverlayAction {
public:
    explicit GroupAction(std::vector<OverlayActionRef> actions) {
        for (auto& a : actions)
            if (a) actions_.push_back(std::move(a));
        for (const auto& a : actions_) duration_ = std::max(duration_, a->duration());
    }
    std::unique_ptr<Run> makeRun() const override {
        // Needs no pointer to the group itself: the child runs point at their own actions, which
        // the group's actions_ keeps alive.
        struct GroupRun : Run {
            std::vector<std::unique_ptr<Run>> children;
            bool advanceTo(OverlayNode& node, double t) override {
                bool all = true;
                // A finished child is reset so that it is not advanced again; otherwise a block
                // would be called on every frame until the longest child ended.
                for (auto& c : children)
                    if (c && c->advanceTo(node, t))
                        c.reset();
                    else if (c)
                        all = false;
                return all;
            }
        };
        auto run = std::make_unique<GroupRun>();
        for (const auto& a : actions_) run->children.push_back(a->makeRun());
        return run;
    }

private:
    std::vector<OverlayActionRef> actions_;
};

} // namespace

OverlayActionRef OverlayAction::fadeAlphaTo(double alpha, double duration) {
    return std::make_shared<TweenAction>(
        duration,
        [alpha](OverlayNode& n, double& from, double& to, QPointF&, QPointF&) {
            from = n.alpha();
            to = alpha;
        },
        [](OverlayNode& n, double v, const QPointF&) { n.setAlpha(v); });
}

OverlayActionRef OverlayAction::fadeAlphaBy(double delta, double duration) {
    return std::make_shared<TweenAction>(
        duration,
        [delta](OverlayNode& n, double& from, double& to, QPointF&, QPointF&) {
            from = n.alpha();
            to = from + delta;
        },
        [](OverlayNode& n, double v, const QPointF&) { n.setAlpha(v); });
}

OverlayActionRef OverlayAction::moveTo(const QPointF& position, double duration) {
    return std::make_shared<TweenAction>(
        duration,
        [position](OverlayNode& n, double&, double&, QPointF& from, QPointF& to) {
            from = n.position();
            to = position;
        },
        [](OverlayNode& n, double, const QPointF& p) { n.setPosition(p); });
}

OverlayActionRef OverlayAction::moveBy(const QPointF& delta, double duration) {
    return std::make_shared<TweenAction>(
        duration,
        [delta](OverlayNode& n, double&, double&, QPointF& from, QPointF& to) {
            from = n.position();
            to = from + delta;
        },
        [](OverlayNode& n, double, const QPointF& p) { n.setPosition(p); });
}

OverlayActionRef OverlayAction::scaleTo(double scale, double duration) {
    return std::make_shared<TweenAction>(
        duration,
        [scale](OverlayNode& n, double&, double&, QPointF& from, QPointF& to) {
            // The two scales travel as the x and y of a point, so one tween changes both, even
            // from unequal starting values.
            from = QPointF(n.xScale(), n.yScale());
            to = QPointF(scale, scale);
        },
        [](OverlayNode& n, double, const QPointF& p) {
            n.setXScale(p.x());
            n.setYScale(p.y());
        });
}

// A tween that changes nothing: only its duration matters, as it holds back the next step of a
// sequence.
OverlayActionRef OverlayAction::wait(double duration) {
    return std::make_shared<TweenAction>(
        duration, [](OverlayNode&, double&, double&, QPointF&, QPointF&) {},
        [](OverlayNode&, double, const QPointF&) {});
}

OverlayActionRef OverlayAction::run(std::function<void()> block) {
    return std::make_shared<BlockAction>([block = std::move(block)](OverlayNode&) {
        if (block) block();
    });
}

OverlayActionRef OverlayAction::removeFromParent() {
    return std::make_shared<BlockAction>([](OverlayNode& n) { n.removeFromParent(); });
}

OverlayActionRef OverlayAction::sequence(std::vector<OverlayActionRef> actions) {
    return std::make_shared<SequenceAction>(std::move(actions));
}

OverlayActionRef OverlayAction::group(std::vector<OverlayActionRef> actions) {
    return std::make_shared<GroupAction>(std::move(actions));
}

// ---- Nodes ----

struct OverlayNode::RunningAction {
    OverlayActionRef action; // keeps the description alive for the run
    std::unique_ptr<OverlayAction::Run> run;
    QString key;
    double start = 0;
    std::function<void()> completion;
    // Set when the run completes. The run stays in runs_ until the end of that update pass, and
    // key lookups skip it meanwhile.
    bool done = false;
};

QPointF Touch::locationInNode(const OverlayNode& node) const {
    return node.convertPointFromNode(sceneLocation, nullptr);
}

OverlayNode::OverlayNode() = default;

OverlayNode::~OverlayNode() {
    // Children referenced elsewhere outlive this node, and their plain parent pointers would
    // dangle if not cleared.
    for (auto& c : children_) c->parent_ = nullptr;
}

void OverlayNode::addChild(OverlayNodeRef child) { insertChild(std::move(child), children_.size()); }

void OverlayNode::insertChild(OverlayNodeRef child, size_t index) {
    if (!child) return;
    // A cycle would make the walks up to the root and down through the children endless, and the
    // shared references would never be released. inParentHierarchy does not count the node itself,
    // so that case is tested separately.
    if (child.get() == this || inParentHierarchy(child.get())) {
        qWarning() << "scene: refused to make an overlay node a child of itself or of its descendant";
        return;
    }
    // Must come before the insertion: if the child is already in this node, leaving shortens
    // children_, and the index counts positions in the shortened list. With A, B, C, inserting A
    // at 2 gives B, C, A; addChild passes the old size 3, which is then clamped to 2.
    child->removeFromParent();
    child->parent_ = this;
    children_.insert(children_.begin() + long(std::min(index, children_.size())), std::move(child));
    foundation::requestFrame();
}

void OverlayNode::removeFromParent() {
    OverlayNode* p = parent_;
    if (!p) return;
    parent_ = nullptr;
    auto it = std::find_if(p->children_.begin(), p->children_.end(),
                           [this](const OverlayNodeRef& c) { return c.get() == this; });
    if (it != p->children_.end()) {
        // When it holds the last reference, leaving this block destroys the node, so no member may
        // be used after it.
        OverlayNodeRef keep = *it; // this node may be owned only by its parent
        p->children_.erase(it);
        foundation::requestFrame();
    }
}

void OverlayNode::removeAllChildren() {
    std::vector<OverlayNodeRef> kids;
    // The list is emptied before the references are dropped, so a child's destruction never sees a
    // half-cleared list.
    kids.swap(children_);
    for (auto& c : kids) c->parent_ = nullptr;
    if (!kids.empty()) foundation::requestFrame();
}

// The recursive search finishes one child's subtree before trying the next child, so a match below
// the first child wins over the second child itself.
OverlayNodeRef OverlayNode::childNodeWithName(const QString& name, bool recursively) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c;
        if (recursively)
            if (auto found = c->childNodeWithName(name, true)) return found;
    }
    return nullptr;
}

OverlayScene* OverlayNode::scene() const {
    const OverlayNode* n = this;
    while (n->parent_) n = n->parent_;
    // The cast yields null when the topmost node is not a scene, as in a detached subtree.
    return const_cast<OverlayScene*>(dynamic_cast<const OverlayScene*>(n));
}

bool OverlayNode::inParentHierarchy(const OverlayNode* ancestor) const {
    for (const OverlayNode* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void OverlayNode::unload() {
    foundation::Object::unload();
    removeAllActions();
    // A copy, because each child's unload takes it out of children_ during the loop.
    std::vector<OverlayNodeRef> kids = children_;
    for (auto& c : kids) c->unload();
    removeFromParent();
}

// QTransform applies the last call first, so a point is scaled, then rotated, then moved. With
// position (10, 0) and scale 2, the point (1, 0) becomes (12, 0).
QTransform OverlayNode::localTransform() const {
    QTransform t;
    t.translate(position_.x(), position_.y());
    if (zRotation_ != 0) t.rotateRadians(zRotation_);
    t.scale(xScale_, yScale_);
    return t;
}

QTransform OverlayNode::sceneTransform() const {
    QTransform t;
    // The product applies its left factor first, so the steps run from this node outwards. The
    // loop stops before the root, whose own position, scale and rotation do not count: its space
    // is scene space.
    for (const OverlayNode* n = this; n->parent_; n = n->parent_) t = t * n->localTransform();
    return t;
}

// Goes through scene space; a null other means scene space itself. Both nodes must be in the same
// tree, or the two scene spaces have nothing to do with each other.
QPointF OverlayNode::convertPointToNode(const QPointF& p, const OverlayNode* other) const {
    QPointF inScene = sceneTransform().map(p);
    return other ? other->sceneTransform().inverted().map(inScene) : inScene;
}

// The reverse route, with the same meaning of null. For a transform that cannot be inverted, such
// as a scale of 0, inverted() returns the identity and the point comes back in scene coordinates.
QPointF OverlayNode::convertPointFromNode(const QPointF& p, const OverlayNode* other) const {
    QPointF inScene = other ? other->sceneTransform().map(p) : p;
    return sceneTransform().inverted().map(inScene);
}

QRectF OverlayNode::frame() const { return QRectF(position_, QSizeF(0, 0)); }

QRectF OverlayNode::calculateAccumulatedFrame() const {
    QRectF r = frame();
    QTransform t = localTransform();
    // A child's frame is in this node's space, so it is mapped once more to reach the parent's. A
    // plain node's own null rectangle adds nothing to the union: at (100, 0) with a centred 10 by
    // 10 sprite at its origin, the result is (95, -5, 10, 10). Hidden children count too.
    for (const auto& c : children_) r = r.united(t.mapRect(c->calculateAccumulatedFrame()));
    return r;
}

bool OverlayNode::containsPoint(const QPointF& pointInParent) const {
    QRectF r = calculateAccumulatedFrame();
    return !r.isEmpty() && r.contains(pointInParent);
}

void OverlayNode::runAction(const OverlayActionRef& action, const QString& key, std::function<void()> completion) {
    if (!action) return;
    // The replaced run is dropped without calling its completion.
    if (!key.isEmpty()) removeActionForKey(key);
    auto r = std::make_shared<RunningAction>();
    r->action = action;
    r->run = action->makeRun();
    r->key = key;
    // Time counts from this call, though nothing changes on the node until the next update.
    r->start = foundation::clock().now();
    r->completion = std::move(completion);
    runs_.push_back(std::move(r));
    foundation::requestFrame(); // actions advance only on drawn frames
}

bool OverlayNode::subtreeHasActions() const {
    if (hasActions()) return true;
    for (const auto& child : children())
        if (child->subtreeHasActions()) return true;
    return false;
}

bool OverlayNode::subtreeChangesWithTime() const {
    // Other sources of change, such as a live film, do not count while hidden. Actions do, since
    // one of them may show the node again.
    if (isHidden()) return subtreeHasActions(); // a hidden subtree's actions still run
    if (changesWithTime()) return true;
    for (const auto& child : children())
        if (child->subtreeChangesWithTime()) return true;
    return false;
}

bool OverlayNode::hasActionForKey(const QString& key) const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [&](const auto& r) { return !r->done && !key.isEmpty() && r->key == key; });
}

// Cancels without calling the completion and leaves the node's values where they are. An empty key
// matches nothing, so runs without a key are out of its reach.
void OverlayNode::removeActionForKey(const QString& key) {
    if (key.isEmpty()) return;
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r->key == key; }), runs_.end());
}

void OverlayNode::removeAllActions() { runs_.clear(); }

void OverlayNode::updateActions(double now) {
    if (!runs_.empty()) {
        // Runs may add or remove runs (completions, blocks); walk a snapshot.
        auto runs = runs_;
        // A block may remove this node from its parent and with it the last other reference.
        OverlayNodeRef keepAlive = refAs<OverlayNode>();
        std::vector<std::function<void()>> completions;
        for (auto& r : runs) {
            // Skips a run that an earlier one in this pass has removed. Runs added during the pass
            // are not in the snapshot and first advance on the next update.
            if (r->done || std::find(runs_.begin(), runs_.end(), r) == runs_.end()) continue;
            // The frame's now may be earlier than the clock reading taken in runAction, hence the
            // floor at 0.
            if (r->run->advanceTo(*this, std::max(0.0, now - r->start))) {
                r->done = true;
                if (r->completion) completions.push_back(std::move(r->completion));
            }
        }
        runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->done; }), runs_.end());
        // Called only after the finished runs are gone, so a completion can start a new action
        // under the same key and see an up-to-date run list.
        for (auto& c : completions) c();
    }
    // Copied after the completions, so children they added are advanced in this pass. Later edits
    // do not disturb the loop, and a child removed during it still gets its update.
    auto kids = children_;
    for (auto& c : kids) c->updateActions(now);
}

void OverlayNode::touchesBegan(const std::vector<Touch>&) {}
void OverlayNode::touchesMoved(const std::vector<Touch>&) {}
void OverlayNode::touchesEnded(const std::vector<Touch>&) {}
void OverlayNode::touchesCancelled(const std::vector<Touch>&) {}

bool OverlayNode::drawItem(DrawItem&) const { return false; }

// ---- Sprites ----

SpriteNode::SpriteNode() = default;

SpriteNode::SpriteNode(TextureRef texture) : texture_(std::move(texture)) {
    if (texture_) size_ = texture_->size();
}

SpriteNode::SpriteNode(const QColor& color, const QSizeF& size) : color_(color), size_(size) {}

// Places the rectangle so that the anchor falls on (0, 0), the point that position moves. A 100 by
// 40 sprite with anchor (0.5, 0.5) gives (-50, -20, 100, 40).
QRectF SpriteNode::localRect() const {
    return QRectF(-anchor_.x() * size_.width(), -anchor_.y() * size_.height(), size_.width(), size_.height());
}

// For a rotated sprite this is the upright bounding box, larger than the sprite itself;
// containsPoint therefore does not use it.
QRectF SpriteNode::frame() const { return localTransform().mapRect(localRect()); }

bool SpriteNode::containsPoint(const QPointF& pointInParent) const {
    // Only the sprite's own rectangle: its children are hit on their own.
    bool invertible = false;
    // Testing in the sprite's own space makes the hit area follow rotation and scale exactly. A
    // scale of 0 on either axis cannot be inverted, and such a sprite is never hit.
    QTransform inverse = localTransform().inverted(&invertible);
    if (!invertible) return false;
    QRectF r = localRect().normalized();
    QPointF p = inverse.map(pointInParent);
    // Points on any of the four edges count as inside.
    return !r.isEmpty() && p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// Returns false when there is nothing to draw. With a texture the tint is white and color_ is
// ignored; without one color_ fills the rectangle.
bool SpriteNode::drawItem(DrawItem& item) const {
    if (size_.isEmpty()) return false;
    item.rect = localRect();
    if (texture_ && !texture_->isEmpty()) {
        item.texture = texture_;
        item.color = Qt::white;
    } else if (texture_) {
        return false; // an empty texture shows nothing
    } else {
        item.color = color_;
    }
    return true;
}

void LabelNode::setTextImage(const QImage& image, bool sizeToImage) {
    if (image.isNull()) {
        setTexture(nullptr);
        // Without a texture the sprite would be drawn as a filled rectangle, white by default. The
        // transparent colour can stay when an image arrives later, because textured sprites do not
        // use it.
        setColor(Qt::transparent);
        return;
    }
    TextureRef t = Texture::withImage(image);
    // The size has to be read before t is moved into setTexture.
    if (sizeToImage) setSize(t->size());
    setTexture(std::move(t));
}

QImage LabelNode::textImage() const { return texture() ? texture()->image() : QImage(); }

VideoNode::VideoNode(FrameSourceRef source) : source_(std::move(source)) {
    if (source_) setSize(source_->frameSize());
}

// Hands over the source rather than a frame, and ignores the sprite's own texture and colour.
bool VideoNode::drawItem(DrawItem& item) const {
    if (!source_ || size().isEmpty()) return false;
    item.rect = localRect();
    item.frames = source_;
    item.color = Qt::white;
    return true;
}

// ---- Scene ----

OverlayScene::OverlayScene(const QSizeF& size) : size_(size) {}

// Turns the view point into fractions of the view, flips y, and scales by the scene size. For a
// 200 by 100 view, a 400 by 300 scene and anchor (0, 0), (50, 25) becomes fractions (0.25, 0.75)
// and then (100, 225). A scene with an empty size takes the view's size.
QPointF OverlayScene::convertPointFromView(const QPointF& v) const {
    const QSizeF s = size_.isEmpty() ? viewSize_ : size_;
    // Avoids dividing by zero before a view size is known; the point passes through unconverted.
    if (viewSize_.isEmpty()) return v;
    const double fx = v.x() / viewSize_.width();
    const double fy = 1.0 - v.y() / viewSize_.height();
    return {(fx - anchor_.x()) * s.width(), (fy - anchor_.y()) * s.height()};
}

// The inverse of convertPointFromView: with the same sizes, (100, 225) goes back to (50, 25).
QPointF OverlayScene::convertPointToView(const QPointF& p) const {
    const QSizeF s = size_.isEmpty() ? viewSize_ : size_;
    if (s.isEmpty()) return p;
    const double fx = p.x() / s.width() + anchor_.x();
    const double fy = p.y() / s.height() + anchor_.y();
    return {fx * viewSize_.width(), (1.0 - fy) * viewSize_.height()};
}

// Appends the shown descendants of node, parents first; a hidden node leaves out its whole
// subtree, while one with alpha 0 stays in. z adds up and alpha multiplies down the tree: a child
// at -1 under a parent at 5 gets 4 and so is drawn behind its parent.
void OverlayScene::order(const OverlayNode* node, double z, double alpha, std::vector<Ordered>& out) const {
    for (const auto& c : node->children()) {
        if (c->isHidden()) continue;
        const double cz = z + c->zPosition();
        const double ca = alpha * c->alpha();
        out.push_back({c.get(), cz, int(out.size()), ca});
        order(c.get(), cz, ca, out);
    }
}

std::vector<OverlayScene::Ordered> OverlayScene::drawOrder() const {
    std::vector<Ordered> list;
    // The scene is not in its own list. Its alpha starts the product, but its zPosition plays no
    // part.
    order(this, 0, alpha(), list);
    // Equal z falls back on the order of the tree walk, so later siblings lie on top.
    std::stable_sort(list.begin(), list.end(),
                     [](const Ordered& a, const Ordered& b) { return a.z != b.z ? a.z < b.z : a.index < b.index; });
    return list;
}

// Unlike touchBegan, it also reports nodes with alpha 0 and those that take no touches.
// containsPoint expects the parent's space, hence the conversion for each node.
std::vector<OverlayNodeRef> OverlayScene::nodesAtPoint(const QPointF& scenePoint) const {
    const std::vector<Ordered> list = drawOrder();
    std::vector<OverlayNodeRef> out;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const OverlayNode* n = it->node;
        QPointF inParent = n->parent() ? n->parent()->convertPointFromNode(scenePoint, nullptr) : scenePoint;
        if (n->containsPoint(inParent)) out.push_back(const_cast<OverlayNode*>(n)->refAs<OverlayNode>());
    }
    return out;
}

QPointF OverlayScene::toScene(Touch& touch) const {
    touch.sceneLocation = convertPointFromView(touch.location);
    return touch.sceneLocation;
}

bool OverlayScene::touchBegan(const Touch& t) {
    Touch touch = t;
    QPointF p = toScene(touch);
    const std::vector<Ordered> list = drawOrder();
    OverlayNodeRef target;
    for (auto it = list.rbegin(); it != list.rend() && !target; ++it) {
        // The product along the tree, so everything inside a fully faded parent is passed over
        // too.
        if (it->alpha <= 0) continue;
        const OverlayNode* n = it->node;
        QPointF inParent = n->parent() ? n->parent()->convertPointFromNode(p, nullptr) : p;
        if (!n->containsPoint(inParent)) continue;
        // A node that takes no touches (a button's icon) hands them to its nearest
        // ancestor that does; without one they fall through to the nodes behind.
        for (const OverlayNode* a = n; a && a != this && !target; a = a->parent())
            if (a->isUserInteractionEnabled()) target = const_cast<OverlayNode*>(a)->refAs<OverlayNode>();
    }
    // The scene is not in the draw list, so it gets its chance here, after all its nodes.
    if (!target && isUserInteractionEnabled() && !isHidden()) target = refAs<OverlayNode>();
    if (!target) return false;
    // An entry left from an earlier touch with this id would be found first by deliver and receive
    // the moves of the new one.
    touchTargets_.erase(
        std::remove_if(touchTargets_.begin(), touchTargets_.end(), [&](const auto& e) { return e.first == touch.id; }),
        touchTargets_.end());
    // Recorded as a weak reference, so a touch in progress does not keep a removed node alive; the
    // local target holds it during the call below.
    touchTargets_.emplace_back(touch.id, target);
    target->touchesBegan({touch});
    return true;
}

namespace {
// Finds the node that took the touch by id, without a new hit test, so it keeps getting events
// when the touch leaves its bounds. Returns false if no node took the touch or that node no longer
// exists.
template <class F>
bool deliver(std::vector<std::pair<int, std::weak_ptr<OverlayNode>>>& targets, Touch& touch, bool last, F call) {
    auto it = std::find_if(targets.begin(), targets.end(), [&](const auto& e) { return e.first == touch.id; });
    if (it == targets.end()) return false;
    OverlayNodeRef target = it->second.lock();
    // Erased before the call, as the handler may start other touches and change the list; the
    // iterator is not used again. The entry goes even if its node is gone.
    if (last) targets.erase(it);
    if (!target) return false;
    call(*target, std::vector<Touch>{touch});
    return true;
}
} // namespace

bool OverlayScene::touchMoved(const Touch& t) {
    Touch touch = t;
    toScene(touch);
    return deliver(touchTargets_, touch, false,
                   [](OverlayNode& n, const std::vector<Touch>& ts) { n.touchesMoved(ts); });
}

bool OverlayScene::touchEnded(const Touch& t) {
    Touch touch = t;
    toScene(touch);
    return deliver(touchTargets_, touch, true,
                   [](OverlayNode& n, const std::vector<Touch>& ts) { n.touchesEnded(ts); });
}

bool OverlayScene::touchCancelled(const Touch& t) {
    Touch touch = t;
    toScene(touch);
    return deliver(touchTargets_, touch, true,
                   [](OverlayNode& n, const std::vector<Touch>& ts) { n.touchesCancelled(ts); });
}

// now must be on the same time line as foundation::clock(), from which runAction takes the start
// times.
void OverlayScene::update(double now) { updateActions(now); }

} // namespace scene
