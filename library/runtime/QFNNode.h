#pragma once

// The scene node of one layer of a story page, and the base of every node the
// runtime draws. It shows an image (or one tile of a sprite sheet, or a video) on a
// plane whose first material is a QFNMaterial, and never moves vertices itself for
// tiles, parallax, oscillation or opacity: it writes its material's uniforms.
//
// Each frame the page calls updateWithInterval on the top-level layer nodes; the
// motion (parallax, drift, pendulum rotation) runs down the layer-node tree. Touch
// handling asks the node whether a point shows a pixel and moves dragged nodes.
//
// Sprite sheets: tile index t of a sheet of r rows and c columns counts in reading
// order from the top-left tile; the tile coordinate written to the material is
// (t mod c, (r - 1) - t div c), rows counted up from the bottom of the sheet.
//
// Main thread only.

#include <platform/foundation/values.h>
#include <platform/animation/animation.h>
#include <platform/scene/node.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNNodeInterfaces.h>
#include <library/model/QFNProtocols.h>
#include <library/model/QFNTypes.h>
#include <library/model/QFNVideoPlayable.h>
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNSpriteChoreography.h>
#include <library/runtime/QFNTexture.h>

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class QFNNode;
using QFNNodeRef = std::shared_ptr<QFNNode>;

extern const QString QFNNodeTileAnimationKey;      // "QFNNode Tile Animation Key"
extern const QString QFNNodeChildTileAnimationKey; // "QFNNode Child Tile Animation Key"

// A rotation force that is off: (-inf, 0, 0).
extern const foundation::Vector3 QFNRotationForceInactive;
// No drag bounds: origin (-inf, +inf), size (+inf, -inf).
extern const QRectF QFNDragBoundsUnset;

// How the page ends a drag of a node (its preferredDragEndStyle).
enum QFNDragEndStyle : uint64_t {
    QFNDragEndStyleAnimateBack = 0,
    QFNDragEndStyleJumpBack = 1,
    QFNDragEndStyleStay = 2,
};

// What happens when the pendulum angle leaves [minimumAngle, maximumAngle].
enum QFNAngleLimitExceedingBehavior : uint64_t {
    QFNAngleLimitExceedingBehaviorNone = 0,
    QFNAngleLimitExceedingBehaviorCap = 1,     // clamp; stop when pushing further out
    QFNAngleLimitExceedingBehaviorReflect = 2, // clamp and bounce back
};

class QFNNodeAnimationDelegate {
public:
    virtual ~QFNNodeAnimationDelegate() = default;
    virtual void nodeAnimationDidStart(QFNNode* node) { (void)node; }
    virtual void nodeAnimationDidStop(QFNNode* node, bool successfully) {
        (void)node;
        (void)successfully;
    }
};

class QFNNode : public scene::Node,
                public QFNModelNode,
                public QFNNamed,
                public QFNTracking,
                public QFNDocumentIdentifiable,
                public animation::AnimationDelegate,
                public QFNLayerNode {
    Q_OBJECT
public:
    Q_INVOKABLE QFNNode();
    ~QFNNode() override;

    static QFNNodeRef node() { return std::make_shared<QFNNode>(); }
    QFNNodeRef layerNodeRef() { return refAs<QFNNode>(); }

    // ---- Class-wide defaults ----
    static QPointF defaultAnchorPoint() { return {0, 0}; }
    static QFNSpriteChoreographyRef defaultSpriteChoreography();
    // "opacity" -> "geometry.firstMaterial.opacity".
    static const QHash<QString, QString>& animationKeyRemapping();

    // ---- Identity ----
    QString name() const override { return scene::Node::name(); }
    void setName(const QString& name) override { scene::Node::setName(name); }
    void updateDocumentIdentifierFromModel(const QFNModel& model) override;
    void setTransform(const foundation::Transform3D& transform) override { scene::Node::setTransform(transform); }
    QString absoluteID() const override;
    QString documentID() const override { return documentID_; }
    QString heritageID() const override { return heritageID_; }
    void setHeritageID(const QString& heritageID) override { heritageID_ = heritageID; }
    QString trackedName() const override { return trackedName_; }
    void setTrackedName(const QString& name) override { trackedName_ = name; }

    // ---- Image, tiles and video ----
    bool updateTextureWithImageNamed(const QString& name);
    bool updateTextureWithImageNamed(const QString& name, uint64_t tileCount);
    bool updateTextureWithImageNamed(const QString& name, uint64_t tileCount, uint64_t rowCount, uint64_t columnCount);
    // The drawn scale is not used: the image is loaded at full size.
    bool updateTextureWithImageNamed(const QString& name, uint64_t tileCount, uint64_t rowCount, uint64_t columnCount,
                                     const QSizeF& drawnScale);
    void updateTextureWithTexture(const QFNTextureRef& texture);
    void updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount);
    void updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount, uint64_t rowCount,
                                  uint64_t columnCount);
    // Makes the node a plane of one tile's size showing the sheet's first tile; a
    // null texture makes an invisible plane of size (0, 0).
    virtual void updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount, uint64_t rowCount,
                                          uint64_t columnCount, const QSizeF& drawnScale);
    // The texture the plane shows (for a sheet, the one-tile cut), or null.
    QFNTextureRef texture() const;
    // The other node's texture and sheet counts.
    void copyTextureFromNode(const QFNNode& other);
    // A URL: a movie material and a plane of its content size. An empty URL clears
    // what the current material shows and keeps the rest.
    void setVideoURL(const QUrl& url);
    QFNVideoPlayableRef videoPlayer() const { return videoPlayer_; }
    void setVideoPlayer(QFNVideoPlayableRef player) { videoPlayer_ = std::move(player); }
    // The node's first material when it is a layer material.
    QFNMaterialRef layerMaterial() const;

    uint64_t tileCount() const { return tileCount_; }
    uint64_t rowCount() const { return rowCount_; }
    uint64_t columnCount() const { return columnCount_; }
    // The material's tile coordinate of tile index (see above).
    QPointF tileCoordinateForIndex(uint64_t index) const;
    // Ignored for an index of tileCount or more. A tile set while the sheet plays its
    // own loop ends the loop: the story holds the sheet on that tile.
    void setTileIndex(uint64_t index);
    uint64_t defaultTileIndex() const { return defaultTileIndex_; }
    // Stored only below tileCount.
    void setDefaultTileIndex(uint64_t index);
    QSizeF drawnScale() const { return drawnScale_; }
    virtual void setDrawnScale(const QSizeF& scale) { drawnScale_ = scale; }

    // The layer's ambient animation, built by the layer bridge and run by the page.
    QFNAction::Ref ambientAnimationAction() const { return ambientAnimationAction_; }
    void setAmbientAnimationAction(QFNAction::Ref action) { ambientAnimationAction_ = std::move(action); }

    // ---- Opacity: the material's, never the node's own ----
    double opacity() const override { return currentOpacity_; }
    void setOpacity(double opacity) override;

    // ---- Tile animation ----
    void startAnimation();
    void startAnimationWithOffset(double seconds);
    void startAnimationWithLoopCount(uint64_t loopCount);
    // Nothing for one tile or while animating. Each frame holds its tile for its
    // whole duration; with exactly one subnode offset per tile the descendants'
    // materials follow the tiles' offsets.
    void startAnimationWithLoopCount(uint64_t loopCount, double offset);
    void stopAnimation();
    bool isAnimating() const;
    // The sheet's own loop: every tile in turn at frameInterval, for ever, from tile 0.
    // Nothing for one tile, an interval that is not a positive number, or while
    // animating. A tile or an animation the story gives the sheet afterwards takes
    // its place.
    void startTileLoop();
    bool isPlayingTileLoop() const;
    // Whether this node animates its own and its descendants' sheets (a talking
    // character, the reading chaperone), so a page leaves them to it.
    virtual bool drivesItsSheets() const { return false; }
    std::shared_ptr<QFNNodeAnimationDelegate> animationDelegate() const { return animationDelegate_.lock(); }
    // Held weakly, so a node that is the delegate of its own children is not kept alive by them.
    void setAnimationDelegate(std::weak_ptr<QFNNodeAnimationDelegate> delegate) {
        animationDelegate_ = std::move(delegate);
    }
    QFNSpriteChoreographyRef choreography() const { return choreography_; }
    void setChoreography(QFNSpriteChoreographyRef choreography) { choreography_ = std::move(choreography); }
    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    const QList<QPointF>& subnodeOffsets() const { return subnodeOffsets_; }
    void setSubnodeOffsets(const QList<QPointF>& offsets) { subnodeOffsets_ = offsets; }

    // Rewrites key paths through animationKeyRemapping (groups recursively) and adds it.
    void addAnimation(const animation::AnimationRef& animation, const QString& key);
    QString resolveKeyPath(const QString& keyPath) const override;

    void animationDidStart(const animation::AnimationRef& animation) override;
    void animationDidStop(const animation::AnimationRef& animation, bool finished) override;

    // ---- Placement ----
    // The plane's size, (0, 0) without a plane.
    virtual QSizeF size() const;
    // In the parent's coordinates; a node of size (0, 0) covers its children.
    virtual QRectF boundingRect() const;
    QPointF positionAsPoint() const;
    // Reference points are fractions of the bounding rectangle from its centre.
    void setScaledLocation(const QPointF& location, const QPointF& referencePoint);
    QPointF scaledLocationForReferencePoint(const QPointF& referencePoint) const;
    foundation::Transform3D pivot() const override;
    void setPivot(const foundation::Transform3D& pivot) override;
    // Moves the pivot to a fraction of the bounds without moving the image on screen.
    void setAnchorPoint(const QPointF& anchor);
    QPointF anchorPoint() const;
    // Numbers this node n and its layer-node descendants depth first; answers the next free number.
    int64_t updateRenderingOrder(int64_t order);
    void unload() override;

    // ---- Motion ----
    QFNParallaxDepth pointDepth() const { return pointDepth_; }
    void setPointDepth(const QFNParallaxDepth& depth);
    QFNParallaxDepth lineDepth() const { return lineDepth_; }
    void setLineDepth(const QFNParallaxDepth& depth);
    QFNParallaxDepth planeDepth() const { return planeDepth_; }
    void setPlaneDepth(const QFNParallaxDepth& depth);
    // Marks this node and its layer-node subtree for a depth update on their next frame.
    void setNeedsParallaxUpdate();
    bool needsParallaxUpdate() const { return needsParallaxUpdate_; }

    foundation::Vector3 acceleration() const { return acceleration_; }
    void setAcceleration(const foundation::Vector3& v) { acceleration_ = v; }
    foundation::Vector3 velocity() const { return velocity_; }
    void setVelocity(const foundation::Vector3& v) { velocity_ = v; }
    double dragFactor() const { return dragFactor_; }
    // Held in [0, 1]; NaN gives 1.
    void setDragFactor(double factor);
    double speedLimit() const { return speedLimit_; }
    void setSpeedLimit(double limit) { speedLimit_ = limit; }

    foundation::Vector3 amplitude() const { return amplitude_; }
    void setAmplitude(const foundation::Vector3& v);
    foundation::Vector3 frequency() const { return frequency_; }
    void setFrequency(const foundation::Vector3& v);
    foundation::Vector3 cycleOffset() const { return cycleOffset_; }
    void setCycleOffset(const foundation::Vector3& v);

    double defaultRotation() const { return defaultRotation_; }
    void setDefaultRotation(double radians);
    double angle() const { return angle_; }
    // The node turns to angle + defaultRotation.
    void setAngle(double radians);
    double angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(double v) { angularVelocity_ = v; }
    double minimumAngle() const { return minimumAngle_; }
    void setMinimumAngle(double a) { minimumAngle_ = a; }
    double maximumAngle() const { return maximumAngle_; }
    void setMaximumAngle(double a) { maximumAngle_ = a; }
    // 0: no rotation physics.
    double momentOfInertia() const { return momentOfInertia_; }
    void setMomentOfInertia(double i) { momentOfInertia_ = i; }
    double dampingCoefficient() const { return dampingCoefficient_; }
    void setDampingCoefficient(double c) { dampingCoefficient_ = c; }
    // Forces are (magnitude, direction in radians, carried).
    foundation::Vector3 rotationForceOverride() const { return rotationForceOverride_; }
    void setRotationForceOverride(const foundation::Vector3& f) { rotationForceOverride_ = f; }
    foundation::Vector3 rotationForceSupplement() const { return rotationForceSupplement_; }
    void setRotationForceSupplement(const foundation::Vector3& f) { rotationForceSupplement_ = f; }
    uint64_t angleLimitExceedingBehavior() const { return angleLimitExceedingBehavior_; }
    void setAngleLimitExceedingBehavior(uint64_t b) { angleLimitExceedingBehavior_ = b; }

    // One frame of this node and its layer-node subtree (called on top-level layer nodes).
    void updateWithInterval(double interval, const foundation::Vector3& parallaxAngle,
                            const foundation::Vector3& rotationForce);
    // pointMagnitude: the sum of the ancestors' point magnitudes.
    virtual void updateWithInterval(double interval, const foundation::Vector3& parallaxAngle,
                                    const foundation::Vector3& rotationForce, double pointMagnitude,
                                    double previousPointMagnitude);

    // ---- Touch ----
    bool isInteractable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool usesAlphaTesting() const { return usesAlphaTesting_; }
    // Prepares or drops the texture's alpha mask.
    void setUsesAlphaTesting(bool on);
    // The end of the chain of deferred hit nodes (null when none is set).
    QFNNodeRef deferredHitNode() const;
    // Spreads to the non-interactable layer-node descendants.
    void setDeferredHitNode(const QFNNodeRef& node);
    QFNNodeRef dragNode() const { return dragNode_.lock(); }
    void setDragNode(const QFNNodeRef& node) { dragNode_ = node; }
    // 0: the drag node goes to the touch; otherwise it follows the touch's displacement.
    uint64_t dragSource() const { return dragSource_; }
    void setDragSource(uint64_t source) { dragSource_ = source; }
    // A QFNDragEndStyle (read by the page).
    uint64_t preferredDragEndStyle() const { return preferredDragEndStyle_; }
    void setPreferredDragEndStyle(uint64_t style) { preferredDragEndStyle_ = style; }
    // In the drag node's parent coordinates; a negative side counts from the far edge.
    QRectF dragBoundingRect() const { return dragBoundingRect_; }
    void setDragBoundingRect(const QRectF& rect) { dragBoundingRect_ = rect; }
    foundation::Vector3 lastDragReferencePosition() const { return lastDragReferencePosition_; }
    foundation::Vector3 lastDragBeginPosition() const { return lastDragBeginPosition_; }

    // Reference points are fractions of size(); points and locations are in the
    // node's space, origin at the plane's centre, y up.
    bool pixelIsShownAtRef(const QPointF& ref) const;
    virtual bool pixelIsShownAtPoint(const QPointF& point) const;
    bool pixelIsShownAtLocation(const foundation::Vector3& location) const;
    // A point from the plane's top-left corner (y down, scaled units) corrected for the
    // layer's current parallax shift.
    QPointF parallaxedPoint(const QPointF& point) const;
    // up: times size(); otherwise divided by it.
    QPointF scaledPoint(const QPointF& point, bool up) const;

    // Positions are in the drag node's parent space.
    void beginDragAtPosition(const foundation::Vector3& position);
    void updatedDragAtPosition(const foundation::Vector3& position);
    // Moves this node from the drag node's position to location, at a speed by device idiom.
    QFNAnimationRef dragReturnAnimationToLocation(const foundation::Vector3& location) const;

private:
    void installMovie(const QUrl& url);
    void updateDragAtPosition(const foundation::Vector3& position);
    void addAnimationToChildNodes(const animation::AnimationRef& group);
    // Ends the tile loop without the resting tile of a finished animation.
    void endTileLoop();
    void showTile(uint64_t index);
    void restOnFirstTile();
    void stopChildNodeAnimationsForKey(const QString& key);
    std::vector<QFNNodeRef> layerChildren() const;
    // Union of the children's bounding rectangles; from the zero rectangle when includeOrigin.
    QRectF childrenUnion(bool includeOrigin) const;

    // Frame state
    bool needsParallaxUpdate_ = false;
    QSizeF previousBoundingSize_{0, 0};
    double currentOpacity_ = 1;
    mutable foundation::Transform3D cachedPivot_;
    mutable bool cachedPivotValid_ = false;
    foundation::Vector3 lastDragReferencePosition_;
    foundation::Vector3 lastDragBeginPosition_;

    double defaultRotation_ = 0;
    QSizeF drawnScale_{1, 1};
    QFNVideoPlayableRef videoPlayer_;
    QList<QPointF> subnodeOffsets_;
    std::weak_ptr<QFNNodeAnimationDelegate> animationDelegate_;
    QFNSpriteChoreographyRef choreography_;
    double frameInterval_ = 0.1;
    uint64_t tileCount_ = 0;
    uint64_t rowCount_ = 0;
    uint64_t columnCount_ = 0;
    uint64_t defaultTileIndex_ = 0;
    QFNAction::Ref ambientAnimationAction_;
    QFNParallaxDepth pointDepth_;
    QFNParallaxDepth lineDepth_;
    QFNParallaxDepth planeDepth_;
    foundation::Vector3 acceleration_;
    foundation::Vector3 velocity_;
    double dragFactor_ = 0;
    double speedLimit_ = std::numeric_limits<double>::infinity();
    foundation::Vector3 amplitude_;
    foundation::Vector3 frequency_;
    foundation::Vector3 cycleOffset_;
    double angularVelocity_ = 0;
    double angle_ = 0;
    double minimumAngle_ = 0;
    double maximumAngle_ = 0;
    double momentOfInertia_ = 0;
    double dampingCoefficient_ = 0;
    foundation::Vector3 rotationForceOverride_;
    foundation::Vector3 rotationForceSupplement_;
    uint64_t angleLimitExceedingBehavior_ = 0;
    bool interactable_ = false;
    bool usesAlphaTesting_ = false;
    std::weak_ptr<QFNNode> deferredHitNode_;
    std::weak_ptr<QFNNode> dragNode_;
    uint64_t dragSource_ = 1;
    uint64_t preferredDragEndStyle_ = 0;
    QRectF dragBoundingRect_;
    QString trackedName_;
    QString documentID_;
    QString heritageID_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNNode)
