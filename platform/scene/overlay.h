#pragma once

// The 2D overlay scene drawn over the 3D pass: sprite nodes (a texture or a colour),
// label nodes (text images), video nodes (frames of a frame source), fade and move
// actions on the foundation clock, and touch delivery.
//
// Coordinates: the scene's origin is at its anchor point (default (0, 0): the view's
// bottom-left corner), y up, in scene points; the scene is stretched to fill the view.
// A node's position is in its parent's space; a sprite's anchor point (default
// (0.5, 0.5)) says which point of its rectangle sits at its position.
//
// Draw order: parents before children, children in order, then by accumulated
// zPosition (higher on top). A touch goes to the front-most shown node under the point
// (not hidden, accumulated alpha above 0) that has userInteractionEnabled, or to the
// nearest such ancestor of it; nodes without either let touches through.
//
// Main thread (or one other thread for a scene only that thread sees).

#include <platform/foundation/framerequests.h>
#include <platform/foundation/object.h>
#include <platform/scene/framesource.h>
#include <platform/scene/texture.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace scene {

namespace gl {
class OverlayDrawer;
}
class OverlayNode;
class OverlayScene;
class OverlayAction;
using OverlayNodeRef = std::shared_ptr<OverlayNode>;
using OverlayActionRef = std::shared_ptr<OverlayAction>;

struct Touch {
    int id = 0;
    QPointF location;      // view points, origin top-left, y down
    QPointF sceneLocation; // filled in by the scene before delivery
    double timestamp = 0;
    // The touch in node's space.
    QPointF locationInNode(const OverlayNode& node) const;
};

enum class ActionTimingMode { Linear, EaseIn, EaseOut, EaseInEaseOut };

// A reusable description; every runAction starts a run of its own.
class OverlayAction {
public:
    virtual ~OverlayAction();

    static OverlayActionRef fadeAlphaTo(double alpha, double duration);
    static OverlayActionRef fadeAlphaBy(double delta, double duration);
    static OverlayActionRef fadeIn(double duration) { return fadeAlphaTo(1.0, duration); }
    static OverlayActionRef fadeOut(double duration) { return fadeAlphaTo(0.0, duration); }
    static OverlayActionRef moveTo(const QPointF& position, double duration);
    static OverlayActionRef moveBy(const QPointF& delta, double duration);
    static OverlayActionRef scaleTo(double scale, double duration);
    static OverlayActionRef wait(double duration);
    static OverlayActionRef run(std::function<void()> block);
    static OverlayActionRef removeFromParent();
    // One after another; all at once (ends with the longest).
    static OverlayActionRef sequence(std::vector<OverlayActionRef> actions);
    static OverlayActionRef group(std::vector<OverlayActionRef> actions);

    virtual double duration() const { return duration_; }
    ActionTimingMode timingMode() const { return timing_; }
    void setTimingMode(ActionTimingMode mode) { timing_ = mode; }

    // A run of this action; internal to the node's action list.
    struct Run {
        virtual ~Run() = default;
        // Moves the run to t seconds after its start; true once it is complete.
        virtual bool advanceTo(OverlayNode& node, double t) = 0;
    };
    virtual std::unique_ptr<Run> makeRun() const = 0;

protected:
    OverlayAction() = default;
    double duration_ = 0;
    ActionTimingMode timing_ = ActionTimingMode::Linear;
};

class OverlayNode : public foundation::Object {
    Q_OBJECT
public:
    OverlayNode();
    ~OverlayNode() override;
    static OverlayNodeRef node() { return std::make_shared<OverlayNode>(); }

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    QPointF position() const { return position_; }
    void setPosition(const QPointF& p) { foundation::storeShown(position_, p); }
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { foundation::storeShown(zPosition_, z); }
    double xScale() const { return xScale_; }
    void setXScale(double s) { foundation::storeShown(xScale_, s); }
    double yScale() const { return yScale_; }
    void setYScale(double s) { foundation::storeShown(yScale_, s); }
    void setScale(double s) {
        setXScale(s);
        setYScale(s);
    }
    // Radians, counter-clockwise.
    double zRotation() const { return zRotation_; }
    void setZRotation(double r) { foundation::storeShown(zRotation_, r); }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { foundation::storeShown(alpha_, a); }
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { foundation::storeShown(hidden_, h); }
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool on) { interaction_ = on; }

    // ---- Tree ----
    OverlayNode* parent() const { return parent_; }
    const std::vector<OverlayNodeRef>& children() const { return children_; }
    // The child leaves its former parent first; a node cannot become its own descendant.
    void addChild(OverlayNodeRef child);
    void insertChild(OverlayNodeRef child, size_t index);
    void removeFromParent();
    void removeAllChildren();
    // First child with that name; with recursively, depth first.
    OverlayNodeRef childNodeWithName(const QString& name, bool recursively = false) const;
    // The scene at the root of this node's tree, or null.
    OverlayScene* scene() const;
    bool inParentHierarchy(const OverlayNode* ancestor) const;
    void unload() override;

    // ---- Geometry ----
    // This node's space -> its parent's.
    QTransform localTransform() const;
    // This node's space -> its scene's (the root's space).
    QTransform sceneTransform() const;
    QPointF convertPointToNode(const QPointF& p, const OverlayNode* other) const;
    QPointF convertPointFromNode(const QPointF& p, const OverlayNode* other) const;
    // The node's own rectangle in its parent's space (a plain node: empty, at its position).
    virtual QRectF frame() const;
    // frame() joined with every descendant's, in the parent's space.
    QRectF calculateAccumulatedFrame() const;
    // Whether a point of the parent's space lies on this node (a plain node: on its
    // accumulated frame).
    virtual bool containsPoint(const QPointF& pointInParent) const;

    // ---- Actions ----
    // Starts now on the foundation clock and advances when the scene updates. A run
    // under the same non-empty key is replaced.
    void runAction(const OverlayActionRef& action, const QString& key = QString(),
                   std::function<void()> completion = nullptr);
    bool hasActions() const { return !runs_.empty(); }
    // Whether this node or a descendant runs an action (hosts keep drawing frames then).
    bool subtreeHasActions() const;
    // Whether the subtree's picture changes with time alone (actions, a playing film).
    bool subtreeChangesWithTime() const;
    virtual bool changesWithTime() const { return hasActions(); }
    bool hasActionForKey(const QString& key) const;
    void removeActionForKey(const QString& key);
    void removeAllActions();
    // Advances this node's runs and its descendants' to now.
    void updateActions(double now);

    // ---- Touches ----
    // Called on the node that took the touch. Defaults do nothing.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

    // Drawing (for the overlay drawer): the node's own content, in its scene space.
    struct DrawItem {
        TextureRef texture;
        FrameSourceRef frames;
        QColor color; // colour sprites, or the tint of textured ones
        QRectF rect;  // in the node's space
    };
    virtual bool drawItem(DrawItem& item) const;

private:
    struct RunningAction;
    QString name_;
    QPointF position_;
    double zPosition_ = 0;
    double xScale_ = 1, yScale_ = 1;
    double zRotation_ = 0;
    double alpha_ = 1;
    bool hidden_ = false;
    bool interaction_ = false;
    OverlayNode* parent_ = nullptr;
    std::vector<OverlayNodeRef> children_;
    std::vector<std::shared_ptr<RunningAction>> runs_;
};

class SpriteNode : public OverlayNode {
    Q_OBJECT
public:
    SpriteNode();
    // Sized to the texture.
    explicit SpriteNode(TextureRef texture);
    SpriteNode(const QColor& color, const QSizeF& size);
    static std::shared_ptr<SpriteNode> withTexture(TextureRef texture) {
        return std::make_shared<SpriteNode>(std::move(texture));
    }
    static std::shared_ptr<SpriteNode> withColor(const QColor& color, const QSizeF& size) {
        return std::make_shared<SpriteNode>(color, size);
    }

    // Changing the texture keeps the size.
    const TextureRef& texture() const { return texture_; }
    void setTexture(TextureRef texture) { foundation::storeShown(texture_, std::move(texture)); }
    // Fill of a sprite without texture; white by default.
    QColor color() const { return color_; }
    void setColor(const QColor& c) { foundation::storeShown(color_, c); }
    QSizeF size() const { return size_; }
    void setSize(const QSizeF& s) { foundation::storeShown(size_, s); }
    QPointF anchorPoint() const { return anchor_; }
    void setAnchorPoint(const QPointF& a) { foundation::storeShown(anchor_, a); }

    QRectF frame() const override;
    bool containsPoint(const QPointF& pointInParent) const override;
    bool drawItem(DrawItem& item) const override;

protected:
    // The sprite's rectangle in its own space.
    QRectF localRect() const;

private:
    TextureRef texture_;
    QColor color_ = Qt::white;
    QSizeF size_{0, 0};
    QPointF anchor_{0.5, 0.5};
};

// A sprite that shows a text image (made by the graphics layer).
class LabelNode : public SpriteNode {
    Q_OBJECT
public:
    LabelNode() = default;
    // A null image shows nothing. The size stays unless sizeToImage (then the image's
    // size in points).
    void setTextImage(const QImage& image, bool sizeToImage = false);
    QImage textImage() const;
};

// A sprite that shows the current frame of a frame source.
class VideoNode : public SpriteNode {
    Q_OBJECT
public:
    // Sized to the source's frame size.
    explicit VideoNode(FrameSourceRef source = nullptr);
    const FrameSourceRef& frameSource() const { return source_; }
    void setFrameSource(FrameSourceRef source) { foundation::storeShown(source_, std::move(source)); }
    bool drawItem(DrawItem& item) const override;
    bool changesWithTime() const override { return hasActions() || (source_ && source_->isLive()); }

private:
    FrameSourceRef source_;
};

class OverlayScene : public OverlayNode {
    Q_OBJECT
public:
    explicit OverlayScene(const QSizeF& size = QSizeF(0, 0));
    static std::shared_ptr<OverlayScene> scene(const QSizeF& size) { return std::make_shared<OverlayScene>(size); }

    QSizeF size() const { return size_; }
    void setSize(const QSizeF& s) { foundation::storeShown(size_, s); }
    // The point of the view (in fractions of its size, from the bottom-left) where the
    // scene's origin lies.
    QPointF anchorPoint() const { return anchor_; }
    void setAnchorPoint(const QPointF& a) { foundation::storeShown(anchor_, a); }
    // Filled behind the nodes when set; the 3D pass shows through otherwise.
    std::optional<QColor> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<QColor> c) { foundation::storeShown(background_, c); }

    // View size in points (set by the renderer on each draw; set it for input handling
    // before the first draw).
    QSizeF viewSize() const { return viewSize_; }
    void setViewSize(const QSizeF& s) { foundation::storeShown(viewSize_, s); }
    QPointF convertPointFromView(const QPointF& viewPoint) const;
    QPointF convertPointToView(const QPointF& scenePoint) const;

    // Nodes whose content lies under a scene point, front-most first.
    std::vector<OverlayNodeRef> nodesAtPoint(const QPointF& scenePoint) const;

    // Touch delivery: began goes to the front-most node that accepts touches and
    // answers whether one took it; moves, ends and cancels go to that node.
    bool touchBegan(const Touch& touch);
    bool touchMoved(const Touch& touch);
    bool touchEnded(const Touch& touch);
    bool touchCancelled(const Touch& touch);

    // Advances every node's actions to now (the renderer calls it before drawing).
    void update(double now);

private:
    friend class gl::OverlayDrawer; // draws the nodes in drawOrder()
    struct Ordered {
        const OverlayNode* node;
        double z;
        int index;
        double alpha;
    };
    void order(const OverlayNode* node, double z, double alpha, std::vector<Ordered>& out) const;
    // Every shown node, back to front.
    std::vector<Ordered> drawOrder() const;
    QPointF toScene(Touch& touch) const;

    QSizeF size_;
    QPointF anchor_{0, 0};
    std::optional<QColor> background_;
    QSizeF viewSize_{0, 0};
    std::vector<std::pair<int, std::weak_ptr<OverlayNode>>> touchTargets_;
};

} // namespace scene
