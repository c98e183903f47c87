/*
 * Runs a layer in the scene tree: its plane shows an image, one tile of a sheet or a video, and
 * the node adds placement, tile animation, per-frame motion, hit testing and dragging. Texture and
 * video setters replace the whole geometry, so motion values and opacity are also kept in the node
 * and can be written to a later material. updateWithInterval drives the frame from the top down,
 * as children take the depth and rotation force their parent has just worked out. Tile animations
 * run on the material, and their end comes back through animationDidStop, which tells them apart
 * by a tag stored on the group.
 */
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/transaction.h>
#include <platform/scene/geometry.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>
#include <library/runtime/QFNMovieMaterial.h>
#include <library/runtime/QFNNode.h>

#include <QVector3D>

#include <cmath>
#include <mutex>
#include <numbers>

// Serves twice: as the key under which the group sits on the material, and as the tag value stored
// on the group itself. animationDidStop receives only the group, not its key, so it has to compare
// the tag.
const QString QFNNodeTileAnimationKey = QStringLiteral("QFNNode Tile Animation Key");
const QString QFNNodeChildTileAnimationKey = QStringLiteral("QFNNode Child Tile Animation Key");
// Stands for "no override". A zero vector could not do this, since it is a valid override meaning
// that no force acts.
const foundation::Vector3 QFNRotationForceInactive{-std::numeric_limits<float>::infinity(), 0, 0};
// Its right side is -inf + inf and its other vertical side is inf - inf, both NaN.
// updateDragAtPosition therefore compares x with -inf and NaN, and y with NaN and inf, and leaves
// the point where it is.
const QRectF QFNDragBoundsUnset(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity());

namespace {

const QString kTileCoordinateKeyPath = QStringLiteral("tileCoordinate");
const QString kOffsetKeyPath = QStringLiteral("offset");
// Marks the tile group of the sheet's own loop.
const QString kTileLoopKey = QStringLiteral("QFNNode Tile Loop");

// Elements 12 and 13 hold the x and y shift of a transform. Pivots here are plain translations, so
// these two numbers are all that the placement code reads from them.
double m41(const foundation::Transform3D& t) { return t.m[12]; }
double m42(const foundation::Transform3D& t) { return t.m[13]; }

// A union in which empty rectangles still take part with their corner (as the
// platform's rectangle union does), unlike QRectF::united.
QRectF unionOf(const std::optional<QRectF>& a, const QRectF& b) {
    // The first rectangle is taken as it is, so that no origin slips into the union. Later ones
    // stretch it: an empty one at (0, 0) joined with (10, 10, 5, 5) gives (0, 0, 15, 15).
    // Normalizing first keeps a negative width from swapping left and right.
    if (!a) return b.normalized();
    const QRectF n = b.normalized();
    const double left = std::min(a->left(), n.left()), top = std::min(a->top(), n.top());
    const double right = std::max(a->right(), n.right()), bottom = std::max(a->bottom(), n.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

// Changes the animation passed in, not a copy, and goes down through nested groups. A key path
// without an entry in the remapping stays as it is.
void rewriteKeyPaths(const animation::AnimationRef& animation) {
    if (auto group = std::dynamic_pointer_cast<animation::AnimationGroup>(animation)) {
        for (const auto& child : group->animations()) rewriteKeyPaths(child);
    } else if (auto property = std::dynamic_pointer_cast<animation::PropertyAnimation>(animation)) {
        auto it = QFNNode::animationKeyRemapping().constFind(property->keyPath());
        if (it != QFNNode::animationKeyRemapping().constEnd()) property->setKeyPath(*it);
    }
}

// Gives null when there is no geometry or when the first material is of another kind. Callers take
// null to mean that there is no layer material to write to, so setters still record their value in
// the node.
std::shared_ptr<QFNMaterial> firstLayerMaterial(const scene::Node& node) {
    const scene::GeometryRef geometry = node.geometry();
    if (!geometry) return nullptr;
    return std::dynamic_pointer_cast<QFNMaterial>(geometry->firstMaterial());
}

} // namespace

// ---------------------------------------------------------------------------
// Class-wide defaults

QFNSpriteChoreographyRef QFNNode::defaultSpriteChoreography() {
    static const QFNSpriteChoreographyRef shared =
        QFNSpriteChoreography::choreographyWithName(QFNSpriteChoreographySequential);
    return shared;
}

const QHash<QString, QString>& QFNNode::animationKeyRemapping() {
    // A layer's opacity lives in its material, so an animation of "opacity" must be pointed there
    // to match what setOpacity writes.
    static const QHash<QString, QString> remapping{
        {QStringLiteral("opacity"), QStringLiteral("geometry.firstMaterial.opacity")}};
    return remapping;
}

// ---------------------------------------------------------------------------
// Life cycle

QFNNode::QFNNode() {
    setAnchorPoint(defaultAnchorPoint());
    // Must follow setAnchorPoint, which moves the position to hold the picture in place.
    setPosition({0, 0, 0});
    setFrameInterval(0.1);
    setChoreography(defaultSpriteChoreography());
    setInteractable(false);
    setPreferredDragEndStyle(QFNDragEndStyleAnimateBack);
    // A value other than 0 makes a drag move the node by the distance the touch has travelled.
    // With 0 the node would jump to the touch point.
    setDragSource(1);
    setAcceleration({0, 0, 0});
    setVelocity({0, 0, 0});
    setDragFactor(0);
    // No speed exceeds infinity, so drift is not capped until a real limit is set.
    setSpeedLimit(std::numeric_limits<double>::infinity());
    setAmplitude({0, 0, 0});
    setFrequency({0, 0, 0});
    setCycleOffset({0, 0, 0});
    setDragBoundingRect(QFNDragBoundsUnset);
    setPointDepth(QFNParallaxDepthInactive);
    setLineDepth(QFNParallaxDepthInactive);
    setPlaneDepth(QFNParallaxDepthInactive);
    documentID_ = QFNUniqueIdentifierGenerator::generateUniqueIdentifier();
    currentOpacity_ = 1;
    drawnScale_ = QSizeF(1, 1);
    cachedPivotValid_ = false;
}

QFNNode::~QFNNode() = default;

// Tile animations are removed here as well as from the layers below. The video is paused rather
// than stopped, because stop would also take it back to its start.
void QFNNode::unload() {
    stopAnimation();
    // A video layer taken off the page stops decoding.
    if (videoPlayer_) videoPlayer_->pause();
    scene::Node::unload();
}

// ---------------------------------------------------------------------------
// Identity

void QFNNode::updateDocumentIdentifierFromModel(const QFNModel& model) { documentID_ = model.documentID(); }

// The two parts are joined without a separator, so one that is wanted has to be part of
// heritageID_ already.
QString QFNNode::absoluteID() const { return heritageID_.isEmpty() ? documentID_ : heritageID_ + documentID_; }

// ---------------------------------------------------------------------------
// Image, tiles and video

bool QFNNode::updateTextureWithImageNamed(const QString& name) { return updateTextureWithImageNamed(name, 1); }

bool QFNNode::updateTextureWithImageNamed(const QString& name, uint64_t tileCount) {
    return updateTextureWithImageNamed(name, tileCount, 1, tileCount);
}

bool QFNNode::updateTextureWithImageNamed(const QString& name, uint64_t tileCount, uint64_t rowCount,
                                          uint64_t columnCount) {
    return updateTextureWithImageNamed(name, tileCount, rowCount, columnCount, QSizeF(1, 1));
}

bool QFNNode::updateTextureWithImageNamed(const QString& name, uint64_t tileCount, uint64_t rowCount,
                                          uint64_t columnCount, const QSizeF&) {
    QFNTextureRef texture = QFNTexture::textureWithImageNamed(name);
    updateTextureWithTexture(texture, tileCount, rowCount, columnCount, QSizeF(1, 1));
    return bool(texture);
}

void QFNNode::updateTextureWithTexture(const QFNTextureRef& texture) { updateTextureWithTexture(texture, 1); }

void QFNNode::updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount) {
    updateTextureWithTexture(texture, tileCount, 1, tileCount);
}

void QFNNode::updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount, uint64_t rowCount,
                                       uint64_t columnCount) {
    updateTextureWithTexture(texture, tileCount, rowCount, columnCount, QSizeF(1, 1));
}

// The other image and texture overloads end here. The tile counts are stored first because
// restOnFirstTile reads them, and the geometry is set before the motion values because their
// setters write to the material found on it.
void QFNNode::updateTextureWithTexture(const QFNTextureRef& texture, uint64_t tileCount, uint64_t rowCount,
                                       uint64_t columnCount, const QSizeF& drawnScale) {
    setVideoPlayer(nullptr);
    tileCount_ = tileCount;
    rowCount_ = rowCount;
    columnCount_ = columnCount;

    QFNTextureRef shown;
    if (texture) {
        if (tileCount <= 1 && rowCount <= 1 && columnCount <= 1) {
            shown = texture;
        } else {
            // One tile's unit rectangle from the sheet's origin (its bottom-left tile).
            const QSizeF full = texture->size();
            const QRectF r = texture->textureRect();
            const double columns = double(std::max<uint64_t>(columnCount, 1));
            const double rows = double(std::max<uint64_t>(rowCount, 1));
            // The tile is cut to whole pixels before it becomes a fraction: a sheet 100 wide with
            // 3 columns gives int(33.3) = 33, so w is 0.33. The fraction is then scaled by the
            // texture's own rectangle, as that may already be a part of a larger image. An empty
            // texture gives 0 instead of a division by zero.
            const double w = full.width() > 0 ? double(int32_t(full.width() / columns)) / full.width() : 0;
            const double h = full.height() > 0 ? double(int32_t(full.height() / rows)) / full.height() : 0;
            shown = QFNTexture::textureWithRect(QRectF(r.x(), r.y(), w * r.width(), h * r.height()), *texture);
        }
    }
    const QSizeF planeSize = shown ? shown->size() : QSizeF(0, 0);
    auto plane = scene::Plane::plane(planeSize.width(), planeSize.height());
    auto material = QFNMaterial::material();
    if (shown)
        material->setDiffuseTexture(shown);
    else
        material->clearDiffuse();
    plane->insertMaterial(material, 0);
    setGeometry(plane);

    // The default tile is shown when an animation stops, so it has to exist in the new sheet.
    if (defaultTileIndex_ >= tileCount) defaultTileIndex_ = 0;
    // The material is new and has none of the node's state. Depths are written on the next frame
    // through this flag; amplitude, frequency, cycle offset and opacity are written again at once
    // from the stored values.
    setNeedsParallaxUpdate();
    setAmplitude(amplitude_);
    setFrequency(frequency_);
    setCycleOffset(cycleOffset_);
    setOpacity(currentOpacity_);
    restOnFirstTile();

    // The block holds the node weakly, so waiting in the queue does not keep it alive, and a node
    // that is gone by then is skipped. The setting is read when the block runs, so a change made
    // in the meantime counts.
    std::weak_ptr<QFNNode> weak = layerNodeRef();
    foundation::dispatchAsyncMain([weak] {
        if (QFNNodeRef self = weak.lock()) self->setUsesAlphaTesting(self->usesAlphaTesting());
    });
    drawnScale_ = drawnScale;
}

// Falls back to the geometry's plain first material when it is not a layer material. For a sheet
// the result is the one-tile cut, not the whole sheet.
QFNTextureRef QFNNode::texture() const {
    const QFNMaterialRef material = layerMaterial();
    scene::MaterialRef first = material;
    if (!first && geometry()) first = geometry()->firstMaterial();
    return first ? std::dynamic_pointer_cast<QFNTexture>(first->diffuseTexture()) : nullptr;
}

// The other node's texture is already cut to one tile, so it is installed as a single image and
// not cut again. The counts are copied afterwards, since the install sets them to 1, and only then
// can the first tile be placed.
void QFNNode::copyTextureFromNode(const QFNNode& other) {
    updateTextureWithTexture(other.texture());
    tileCount_ = other.tileCount_;
    rowCount_ = other.rowCount_;
    columnCount_ = other.columnCount_;
    restOnFirstTile();
}

void QFNNode::restOnFirstTile() {
    // A sheet rests on its first tile (the top-left one) until something else is shown.
    if (rowCount_ > 1 && columnCount_ > 0)
        if (const QFNMaterialRef material = layerMaterial()) material->setTileCoordinate(tileCoordinateForIndex(0));
}

// An empty URL only clears the picture; the plane stays, and so does the node's size.
void QFNNode::setVideoURL(const QUrl& url) {
    if (url.isEmpty()) {
        if (geometry())
            if (scene::MaterialRef first = geometry()->firstMaterial()) first->clearDiffuse();
        return;
    }
    installMovie(url);
}

void QFNNode::installMovie(const QUrl& url) {
    auto material = QFNMovieMaterial::materialWithContentURL(url);
    // The size is known once the material is made, and the plane takes it directly. A 1920 by 1080
    // video on a phone, with factor 0.5, gives a plane of 960 by 540.
    const QSizeF size = material->contentSize();
    auto plane = scene::Plane::plane(size.width(), size.height());
    plane->insertMaterial(material, 0);
    setVideoPlayer(material);
    setGeometry(plane);
    // The new material takes the node's depths on its next frame.
    setNeedsParallaxUpdate();
}

QFNMaterialRef QFNNode::layerMaterial() const { return firstLayerMaterial(*this); }

// Indices run left to right from the top row, while coordinates count rows from the bottom. With 4
// columns and 2 rows, index 0 gives (0, 1) and index 5 gives (1, 0). The row is subtracted as a
// double, so an index past the sheet gives a negative row instead of wrapping round as an unsigned
// number would.
QPointF QFNNode::tileCoordinateForIndex(uint64_t index) const {
    if (columnCount_ == 0) return {0, 0};
    const uint64_t rows = std::max<uint64_t>(rowCount_, 1);
    return QPointF(double(index % columnCount_), double(rows - 1) - double(index / columnCount_));
}

// Ends the sheet's own loop first, as the running loop would otherwise cover the chosen tile. An
// index outside the sheet is ignored and leaves the loop running.
void QFNNode::setTileIndex(uint64_t index) {
    if (index >= tileCount_) return;
    endTileLoop();
    showTile(index);
}

// Sets the tile without touching a running loop, which is what animationDidStop needs: a new loop
// may have begun before the old stop is reported.
void QFNNode::showTile(uint64_t index) {
    if (index >= tileCount_) return;
    if (QFNMaterialRef material = layerMaterial()) material->setTileCoordinate(tileCoordinateForIndex(index));
}

void QFNNode::setDefaultTileIndex(uint64_t index) {
    if (index < tileCount_) defaultTileIndex_ = index;
}

// ---------------------------------------------------------------------------
// Opacity

void QFNNode::setOpacity(double opacity) {
    if (QFNMaterialRef material = layerMaterial()) material->setOpacity(float(opacity));
    currentOpacity_ = opacity;
}

// ---------------------------------------------------------------------------
// Tile animation

void QFNNode::startAnimation() { startAnimationWithLoopCount(std::numeric_limits<uint64_t>::max()); }

void QFNNode::startAnimationWithOffset(double seconds) {
    startAnimationWithLoopCount(std::numeric_limits<uint64_t>::max(), seconds);
}

void QFNNode::startAnimationWithLoopCount(uint64_t loopCount) { startAnimationWithLoopCount(loopCount, 0); }

void QFNNode::startAnimationWithLoopCount(uint64_t loopCount, double offset) {
    // The automatic loop gives way to a requested animation. An animation that was itself
    // requested is still found by isAnimating in the next line, and the new request is then
    // dropped.
    endTileLoop();
    if (tileCount_ <= 1 || isAnimating() || columnCount_ == 0) return;
    const QFNMaterialRef material = layerMaterial();
    if (!material) return;
    const QFNSpriteChoreographyRef choreography = choreography_ ? choreography_ : defaultSpriteChoreography();
    const std::optional<QList<double>>& timings = choreography->timings();
    const bool timed = timings && !timings->isEmpty();
    const QList<qint64>& indices = choreography->indices();
    // A damaged tile count must not build millions of frames.
    constexpr uint64_t kMostFrames = 1 << 16;
    // With timings, the shorter list decides, so that a frame has both a start and an index.
    const qsizetype frames =
        timed ? std::min(timings->size(), indices.size()) : qsizetype(std::min<uint64_t>(tileCount_, kMostFrames));
    // Child offsets are used only when there is exactly one per tile; with another count the
    // children stay still.
    const bool offsetsPerTile = uint64_t(subnodeOffsets_.size()) == tileCount_;

    auto tileGroup = animation::AnimationGroup::animation();
    auto childGroup = animation::AnimationGroup::animation();
    for (qsizetype i = 0; i < frames; ++i) {
        double begin, duration;
        uint64_t tile;
        if (timed) {
            begin = double(float(timings->at(i)));
            // A timed frame lasts until the next one starts. Timings 0, 0.1 and 0.3 give frames of
            // 0.1 and 0.2 seconds, and a third that starts at 0.3.
            const double end = i + 1 < timings->size() ? double(float(timings->at(i + 1))) : 1000000.0;
            duration = (end - begin) - 2.2250738585072014e-308;
            const float value = float(indices.at(i));
            tile = value > 0 ? uint64_t(value) : 0;
        } else {
            begin = frameInterval_ * double(i);
            duration = frameInterval_;
            tile = uint64_t(i);
        }
        auto frame = animation::BasicAnimation::animationWithKeyPath(kTileCoordinateKeyPath);
        frame->setBeginTime(begin);
        frame->setDuration(duration);
        const QPointF coordinate = tileCoordinateForIndex(tile);
        // From and to are the same, so the tile holds still for its whole duration and does not
        // slide across the sheet.
        frame->setFromValue(coordinate);
        frame->setToValue(coordinate);
        tileGroup->addAnimation(frame);
        if (offsetsPerTile && tile < uint64_t(subnodeOffsets_.size())) {
            auto shift = animation::BasicAnimation::animationWithKeyPath(kOffsetKeyPath);
            shift->setBeginTime(begin);
            shift->setDuration(duration);
            shift->setFromValue(subnodeOffsets_.at(qsizetype(tile)));
            shift->setToValue(subnodeOffsets_.at(qsizetype(tile)));
            childGroup->addAnimation(shift);
        }
    }
    // The last timing is the length of the cycle, so an entry starting there only closes it: with
    // 0, 0.1 and 0.3 the cycle is 0.3 seconds. Untimed, 8 tiles at 0.1 seconds make 0.8.
    const double cycle = timed ? double(float(timings->last())) : double(tileCount_) * frameInterval_;
    const std::weak_ptr<animation::AnimationDelegate> delegate =
        std::static_pointer_cast<animation::AnimationDelegate>(layerNodeRef());
    // Both groups get the same duration, offset and repeat count, so child offsets keep step with
    // the tiles. The largest loop count becomes about 1.8e19 repeats, which is endless in
    // practice.
    for (const auto& group : {tileGroup, childGroup}) {
        group->setFillMode(animation::FillMode::Forwards);
        group->setDuration(cycle);
        group->setWeakDelegate(delegate);
        group->setTimeOffset(offset);
        group->setRepeatCount(double(float(loopCount)));
        group->setBeginTime(animation::currentMediaTime());
    }
    tileGroup->setValueForKey(QFNNodeTileAnimationKey, QFNNodeTileAnimationKey);
    material->addAnimation(tileGroup, QFNNodeTileAnimationKey);
    // The child group carries a different tag, so when it stops animationDidStop informs the
    // delegate but does not change the tile.
    if (!childGroup->animations().empty()) {
        childGroup->setValueForKey(QFNNodeChildTileAnimationKey, QFNNodeChildTileAnimationKey);
        addAnimationToChildNodes(childGroup);
    }
}

void QFNNode::startTileLoop() {
    // Starting again would end the running loop and begin it anew, so a node that is already
    // animating is left alone. The interval must be positive and finite, because it is the length
    // of a frame.
    if (!(frameInterval_ > 0) || !std::isfinite(frameInterval_) || isAnimating()) return;
    startAnimation();
    const QFNMaterialRef material = layerMaterial();
    // The mark is set after the start because the group exists only then. If nothing was started,
    // as with a single tile, no group is found and nothing is marked.
    if (const animation::AnimationRef group = material ? material->animationForKey(QFNNodeTileAnimationKey) : nullptr)
        group->setValueForKey(true, kTileLoopKey);
}

bool QFNNode::isPlayingTileLoop() const {
    const QFNMaterialRef material = layerMaterial();
    const animation::AnimationRef group = material ? material->animationForKey(QFNNodeTileAnimationKey) : nullptr;
    return group && group->valueForKey(kTileLoopKey).toBool();
}

// Clears the tag before removing the group, so that the late stop does not put the default tile
// over what is shown by then. The material and group need no null check here, since
// isPlayingTileLoop has just found both.
void QFNNode::endTileLoop() {
    if (!isPlayingTileLoop()) return;
    // Its stop is reported later; by then the story's own tile or animation shows.
    layerMaterial()->animationForKey(QFNNodeTileAnimationKey)->setValueForKey(QVariant(), QFNNodeTileAnimationKey);
    stopAnimation();
}

// One group goes to the layers below, at whatever depth. A child that is not a layer node ends the
// descent on its branch.
void QFNNode::addAnimationToChildNodes(const animation::AnimationRef& group) {
    for (const QFNNodeRef& child : layerChildren()) {
        if (QFNMaterialRef material = child->layerMaterial())
            material->addAnimation(group, QFNNodeChildTileAnimationKey);
        child->addAnimationToChildNodes(group);
    }
}

void QFNNode::stopChildNodeAnimationsForKey(const QString& key) {
    for (const QFNNodeRef& child : layerChildren()) {
        if (QFNMaterialRef material = child->layerMaterial()) material->removeAnimationForKey(key);
        child->stopChildNodeAnimationsForKey(key);
    }
}

void QFNNode::stopAnimation() {
    if (QFNMaterialRef material = layerMaterial()) material->removeAnimationForKey(QFNNodeTileAnimationKey);
    stopChildNodeAnimationsForKey(QFNNodeChildTileAnimationKey);
}

bool QFNNode::isAnimating() const {
    const QFNMaterialRef material = layerMaterial();
    return material && material->animationForKey(QFNNodeTileAnimationKey);
}

void QFNNode::addAnimation(const animation::AnimationRef& animation, const QString& key) {
    if (!animation) return;
    rewriteKeyPaths(animation);
    scene::Node::addAnimation(animation, key);
}

QString QFNNode::resolveKeyPath(const QString& keyPath) const {
    auto it = animationKeyRemapping().constFind(keyPath);
    return it != animationKeyRemapping().constEnd() ? *it : keyPath;
}

void QFNNode::animationDidStart(const animation::AnimationRef&) {
    if (auto delegate = animationDelegate()) delegate->nodeAnimationDidStart(this);
}

// Runs for a finished and for an interrupted animation alike, and returns the sheet to its default
// tile in both cases. The delegate is told after the tile has been set, so it can replace it.
void QFNNode::animationDidStop(const animation::AnimationRef& animation, bool finished) {
    if (animation && animation->valueForKey(QFNNodeTileAnimationKey).toString() == QFNNodeTileAnimationKey)
        showTile(defaultTileIndex_);
    if (auto delegate = animationDelegate()) delegate->nodeAnimationDidStop(this, finished);
}

// ---------------------------------------------------------------------------
// Placement

std::vector<QFNNodeRef> QFNNode::layerChildren() const {
    std::vector<QFNNodeRef> out;
    for (const scene::NodeRef& child : childNodes())
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) out.push_back(std::move(layer));
    return out;
}

QSizeF QFNNode::size() const {
    if (auto p = plane()) return {p->width(), p->height()};
    return {0, 0};
}

// With includeOrigin the node's own origin takes part as an empty rectangle. Without it, and
// without children, the result is an empty rectangle at zero.
QRectF QFNNode::childrenUnion(bool includeOrigin) const {
    std::optional<QRectF> u;
    if (includeOrigin) u = QRectF(0, 0, 0, 0);
    for (const scene::NodeRef& child : childNodes()) {
        if (auto layer = dynamic_cast<const QFNNode*>(child.get()))
            u = unionOf(u, layer->boundingRect());
        else // other kinds count with their position only
            u = unionOf(u, QRectF(child->position().x, child->position().y, 0, 0));
    }
    return u.value_or(QRectF(0, 0, 0, 0));
}

// The result is in the parent's coordinates and leaves rotation out. With position (100, 50),
// pivot (10, 0), scale 2 and a plane of 40 by 20, the centre is (80, 50) and the rectangle (40,
// 30, 80, 40). A node without a plane size is measured by its children.
QRectF QFNNode::boundingRect() const {
    const foundation::Vector3 s = scale();
    const foundation::Transform3D P = pivot();
    const foundation::Vector3 p = position();
    const QSizeF own = size();
    if (own.width() != 0 || own.height() != 0) {
        const double w = own.width() * s.x, h = own.height() * s.y;
        return QRectF((p.x - m41(P) * s.x) - w / 2, (p.y - m42(P) * s.y) - h / 2, w, h);
    }
    // The children's union mapped the way the node maps them: scaled about the pivot.
    const QRectF U = childrenUnion(false);
    return QRectF(p.x + s.x * (U.x() - m41(P)), p.y + s.y * (U.y() - m42(P)), U.width() * s.x, U.height() * s.y);
}

QPointF QFNNode::positionAsPoint() const { return {double(position().x), double(position().y)}; }

// Moves the node so that reference point R lands on L, the inverse of
// scaledLocationForReferencePoint. R is a fraction of the bounding size, with (0, 0) at the centre
// of a plane. With width 80, no pivot, R.x = 0.5 and L.x = 100, the position becomes 60, and
// reading back gives 0.5 * 80 + 60 = 100.
void QFNNode::setScaledLocation(const QPointF& L, const QPointF& R) {
    const QRectF B = boundingRect();
    const foundation::Transform3D P = pivot();
    const foundation::Vector3 S = scale();
    setPosition({float(L.x() + m41(P) * S.x - B.width() * R.x()), float(L.y() + m42(P) * S.y - B.height() * R.y()),
                 position().z});
}

QPointF QFNNode::scaledLocationForReferencePoint(const QPointF& R) const {
    const QRectF B = boundingRect();
    const foundation::Transform3D P = pivot();
    const foundation::Vector3 S = scale();
    const foundation::Vector3 p = position();
    return {R.x() * B.width() + p.x - m41(P) * S.x, R.y() * B.height() + p.y - m42(P) * S.y};
}

// The base class is asked once, and the copy serves until setPivot drops it. A pivot changed by
// calling the base setter directly would not be seen here.
foundation::Transform3D QFNNode::pivot() const {
    if (!cachedPivotValid_) {
        cachedPivot_ = scene::Node::pivot();
        cachedPivotValid_ = true;
    }
    return cachedPivot_;
}

void QFNNode::setPivot(const foundation::Transform3D& pivot) {
    scene::Node::setPivot(pivot);
    cachedPivotValid_ = false;
}

void QFNNode::setAnchorPoint(const QPointF& A) {
    const QRectF B = boundingRect();
    // The centre is noted before the pivot changes and restored afterwards, so the picture does
    // not move. An unscaled plane 40 wide at x = 100 with anchor x = 0.5 gets pivot 20 and
    // position 120; its left edge stays at 80.
    const QPointF centre = scaledLocationForReferencePoint(QPointF(0, 0));
    double x = A.x() * B.width(), y = A.y() * B.height();
    const QSizeF own = size();
    // Without a plane the children need not lie around the origin, so the anchor is measured from
    // the middle of their union. anchorPoint subtracts the same centre to read the value back.
    if (own.width() == 0 && own.height() == 0) {
        const QRectF U = childrenUnion(true);
        x += U.center().x();
        y += U.center().y();
    }
    setPivot(scene::translationTransform(x, y, 0));
    setScaledLocation(centre, QPointF(0, 0));
}

QPointF QFNNode::anchorPoint() const {
    const QRectF B = boundingRect();
    // A flat or empty node has no size to divide by and reports the centre.
    if (B.width() == 0 || B.height() == 0) return {0, 0};
    QPointF c(0, 0);
    const QSizeF own = size();
    if (own.width() == 0 && own.height() == 0) c = childrenUnion(true).center();
    const foundation::Transform3D P = pivot();
    return {(m41(P) - c.x()) / B.width(), (m42(P) - c.y()) / B.height()};
}

// Numbers the node before its children, and a child's whole subtree before the next child.
// Starting at 5, a node with two children, the first of which has one child, gets 5, then 6, 7 and
// 8, and returns 9 as the next free number.
int64_t QFNNode::updateRenderingOrder(int64_t order) {
    setRenderingOrder(int(order));
    int64_t next = order + 1;
    for (const QFNNodeRef& child : layerChildren()) next = child->updateRenderingOrder(next);
    return next;
}

// ---------------------------------------------------------------------------
// Motion: depths and oscillation

void QFNNode::setPointDepth(const QFNParallaxDepth& depth) {
    pointDepth_ = depth;
    setNeedsParallaxUpdate();
}

void QFNNode::setLineDepth(const QFNParallaxDepth& depth) {
    lineDepth_ = depth;
    setNeedsParallaxUpdate();
}

void QFNNode::setPlaneDepth(const QFNParallaxDepth& depth) {
    planeDepth_ = depth;
    setNeedsParallaxUpdate();
}

// A child's depth includes what it inherits, so a change here concerns the layers below too. A
// node that is already marked stops the walk, on the understanding that its children were marked
// with it.
void QFNNode::setNeedsParallaxUpdate() {
    if (needsParallaxUpdate_) return;
    needsParallaxUpdate_ = true;
    for (const QFNNodeRef& child : layerChildren()) child->setNeedsParallaxUpdate();
}

// NaN is handled apart because clamp would let it through, and it would then spread into the
// velocity and position.
void QFNNode::setDragFactor(double factor) { dragFactor_ = std::isnan(factor) ? 1.0 : std::clamp(factor, 0.0, 1.0); }

void QFNNode::setAmplitude(const foundation::Vector3& v) {
    amplitude_ = v;
    if (QFNMaterialRef material = layerMaterial()) material->setAmplitude(v);
}

void QFNNode::setFrequency(const foundation::Vector3& v) {
    frequency_ = v;
    if (QFNMaterialRef material = layerMaterial()) material->setFrequency(v);
}

void QFNNode::setCycleOffset(const foundation::Vector3& v) {
    cycleOffset_ = v;
    if (QFNMaterialRef material = layerMaterial()) material->setCycleOffset(v);
}

void QFNNode::setDefaultRotation(double radians) {
    defaultRotation_ = radians;
    const foundation::Vector4 r = rotation();
    setRotation({r.x, r.y, 1, float(angle_ + defaultRotation_)});
}

// The drawn rotation is the sum of both angles, while angle_ alone is kept for the physics. The
// angle limits therefore count from the default rotation.
void QFNNode::setAngle(double radians) {
    angle_ = radians;
    const foundation::Vector4 r = rotation();
    setRotation({r.x, r.y, 1, float(angle_ + defaultRotation_)});
}

// ---------------------------------------------------------------------------
// Motion: the frame

void QFNNode::updateWithInterval(double interval, const foundation::Vector3& parallaxAngle,
                                 const foundation::Vector3& rotationForce) {
    updateWithInterval(interval, parallaxAngle, rotationForce, 0, 0);
}

void QFNNode::updateWithInterval(double dt, const foundation::Vector3& a, const foundation::Vector3& F, double m,
                                 double) {
    const QFNMaterialRef material = layerMaterial();
    const bool pointInactive = QFNParallaxDepthIsInactive(pointDepth_);

    // 1. Parallax angle, unless the node has no depth at all and inherits none.
    const double inf = std::numeric_limits<double>::infinity();
    // The test of m matters: a node without a depth of its own still has to move when a parent
    // passes one down.
    const bool noDepth = pointDepth_.anchor.x() == -inf && pointDepth_.anchor.y() == -inf && m == 0 &&
                         pointDepth_.magnitude == -inf && QFNParallaxDepthIsInactive(lineDepth_) &&
                         QFNParallaxDepthIsInactive(planeDepth_);
    if (material && !noDepth) material->setParallaxAngle(a);

    // 2. Bounding size, written only when it changed.
    const QSizeF S = boundingRect().size();
    if (S.width() != previousBoundingSize_.width() || S.height() != previousBoundingSize_.height()) {
        if (material) material->setBoundingSize(QPointF(S.width(), S.height()));
        previousBoundingSize_ = S;
    }

    // 3. Depths, after a change.
    if (needsParallaxUpdate_) {
        if (material) {
            // Adds the inherited magnitude m: an own depth of 3 under a parent's 2 gives 5, which
            // is also what the children inherit. Inactive depths are left alone so that they stay
            // recognizable. An inactive point depth is replaced by a flat one of magnitude m, so
            // the layer moves along with its parent.
            auto raised = [m](const QFNParallaxDepth& d) {
                return QFNParallaxDepthIsInactive(d)
                           ? d
                           : QFNParallaxDepthMake(d.anchor.x(), d.anchor.y(), d.magnitude + m);
            };
            material->setPointDepth(pointInactive ? QFNParallaxDepthMake(0, 0, m) : raised(pointDepth_));
            material->setLineDepth(raised(lineDepth_));
            material->setPlaneDepth(raised(planeDepth_));
            material->flushParallaxValues();
        }
        needsParallaxUpdate_ = false;
    }

    // 4. What the children inherit.
    const double M = pointInactive ? m : pointDepth_.magnitude + m;

    // 5. Drift.
    if (velocity_.x != 0 || velocity_.y != 0 || acceleration_.x != 0 || acceleration_.y != 0) {
        foundation::Vector3 v = velocity_;
        // Velocity is updated first, and the new value moves the node. At 100 points a second,
        // without acceleration, a drag factor of 0.5 and a step of 0.1 seconds take off 5, so the
        // node moves 9.5 points.
        v.x = float(v.x + acceleration_.x * dt);
        v.y = float(v.y + acceleration_.y * dt);
        v.z = 0;
        const double fx = dragFactor_ * v.x * dt, fy = dragFactor_ * v.y * dt;
        v.x = fx > std::abs(v.x) ? 0.0f : float(v.x - fx);
        v.y = fy > std::abs(v.y) ? 0.0f : float(v.y - fy);
        const double speed = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
        // Both components shrink by the same ratio, which keeps the direction: (30, 40) has speed
        // 50, and with a limit of 25 it becomes (15, 20).
        if (speed > speedLimit_) {
            v.x = float(v.x * (speedLimit_ / speed));
            v.y = float(v.y * (speedLimit_ / speed));
        }
        velocity_ = v;
        foundation::Vector3 p = position();
        p.x = float(p.x + v.x * dt);
        p.y = float(p.y + v.y * dt);
        setPosition(p);
    }

    // 6. Rotation physics.
    foundation::Vector3 G = F;
    // Zero inertia turns the rotation physics off; it also keeps the division below from being
    // reached with zero.
    const double I = momentOfInertia_;
    if (I != 0) {
        if (!(rotationForceOverride_ == QFNRotationForceInactive)) G = rotationForceOverride_;
        const foundation::Vector3 s = rotationForceSupplement_;
        // Forces are stored as strength in x and direction in y, in radians. They cannot be added
        // in that form, so both are turned into components, summed and turned back.
        if (s.x != 0) {
            const double X = G.x * std::cos(G.y) + s.x * std::cos(s.y);
            const double Y = G.x * std::sin(G.y) + s.x * std::sin(s.y);
            G = {float(std::sqrt(X * X + Y * Y)), float(std::atan2(Y, X)), 0};
        }
        // Skips a node at rest with no force on it. If only one of these values differs from zero,
        // the step must run, for example to let a turning node slow down.
        if (!(angle_ == 0 && G.x == 0 && G.y == 0 && angularVelocity_ == 0)) {
            const double theta = angle_;
            // The force pulls the angle towards its own direction, and the pull vanishes once they
            // agree. From rest at angle 0, strength 2 in direction pi/2 with inertia 4 gives 0.5;
            // a step of 0.1 makes the velocity 0.05 and the angle 0.005.
            double omega =
                angularVelocity_ + (G.x * std::sin(G.y - theta) / I - angularVelocity_ * dampingCoefficient_) * dt;
            angularVelocity_ = omega;
            // An angle that passes pi comes round on the negative side: 3.2 becomes about -3.083.
            double next = std::fmod(theta + omega * dt + std::numbers::pi, 2 * std::numbers::pi) - std::numbers::pi;
            if (next < minimumAngle_ || next > maximumAngle_) {
                const double clamped = std::min(std::max(next, minimumAngle_), maximumAngle_);
                // Capping stops the node only if it is still turning outwards, so a force can
                // bring it back. Reflecting reverses the full velocity: with a maximum of 0.5, an
                // angle of 0.6 and velocity 2 become 0.5 and -2. Under another behaviour the angle
                // may stay outside the limits.
                if (angleLimitExceedingBehavior_ == QFNAngleLimitExceedingBehaviorCap) {
                    if ((next <= minimumAngle_ && omega < 0) || (next >= maximumAngle_ && omega > 0))
                        angularVelocity_ = 0;
                    next = clamped;
                } else if (angleLimitExceedingBehavior_ == QFNAngleLimitExceedingBehaviorReflect) {
                    if (clamped != next) {
                        angularVelocity_ = -omega;
                        next = clamped;
                    }
                }
            }
            setAngle(next);
        }
    }

    // 7. Children feel the force turned into this node's frame.
    const foundation::Vector3 passed = I != 0 ? G : F;
    // Uses the angle just set in this frame, so it has to come after the physics. A force in
    // direction 1.5 on a node turned by 0.5 reaches the children as 1.0 with the same strength.
    const foundation::Vector3 childForce{passed.x, float(passed.y - angle_), passed.z};
    for (const scene::NodeRef& child : childNodes())
        if (auto* layer = dynamic_cast<QFNNode*>(child.get())) layer->updateWithInterval(dt, a, childForce, M, m);
}

// ---------------------------------------------------------------------------
// Touch

void QFNNode::setUsesAlphaTesting(bool on) {
    const QFNMaterialRef material = layerMaterial();
    scene::MaterialRef first = material;
    if (!first && geometry()) first = geometry()->firstMaterial();
    if (first)
        if (auto texture = std::dynamic_pointer_cast<QFNTexture>(first->diffuseTexture()))
            texture->setUsesAlphaTesting(on);
    usesAlphaTesting_ = on;
}

// Links are weak, so a node that has gone ends the chain. A to B to C answers C. If B points back
// to A, the walk from A returns A itself, because the starting node counts as seen.
QFNNodeRef QFNNode::deferredHitNode() const {
    QFNNodeRef d = deferredHitNode_.lock();
    if (!d) return nullptr;
    // Follow the chain to its end; a chain that loops back answers where it closes.
    std::vector<const QFNNode*> seen{this};
    while (true) {
        QFNNodeRef next = d->deferredHitNode_.lock();
        if (!next || std::find(seen.begin(), seen.end(), d.get()) != seen.end()) return d;
        seen.push_back(d.get());
        d = std::move(next);
    }
}

// An interactable child takes its own hits, so it and the layers below it keep their present
// target.
void QFNNode::setDeferredHitNode(const QFNNodeRef& node) {
    deferredHitNode_ = node;
    for (const QFNNodeRef& child : layerChildren())
        if (!child->isInteractable()) child->setDeferredHitNode(node);
}

// Converts between points and fractions of the unscaled plane. Going down divides by the size, so
// the plane must have a width and a height.
QPointF QFNNode::scaledPoint(const QPointF& point, bool up) const {
    const QSizeF s = size();
    if (up) return {point.x() * s.width(), point.y() * s.height()};
    return {point.x() / s.width(), point.y() / s.height()};
}

bool QFNNode::pixelIsShownAtRef(const QPointF& ref) const { return pixelIsShownAtPoint(scaledPoint(ref, true)); }

bool QFNNode::pixelIsShownAtLocation(const foundation::Vector3& location) const {
    return pixelIsShownAtPoint(QPointF(location.x, location.y));
}

bool QFNNode::pixelIsShownAtPoint(const QPointF& p) const {
    // A layer with its own material answers alone, and its children are not asked. The point
    // arrives measured from the centre with y up and is turned into one from the top left with y
    // down: on an unscaled 40 by 20 plane, (0, 0) becomes (20, 10).
    if (const QFNMaterialRef material = layerMaterial()) {
        const QSizeF s = size();
        const foundation::Vector3 k = scale();
        const QPointF q((p.x() + s.width() / 2) * k.x, (s.height() / 2 - p.y()) * k.y);
        return material->pixelIsShownAtPoint(parallaxedPoint(q));
    }
    for (const scene::NodeRef& child : childNodes()) {
        auto* layer = dynamic_cast<const QFNNode*>(child.get());
        if (!layer) continue;
        const foundation::Vector3 local = child->convertPositionFrom({float(p.x()), float(p.y()), 0}, this);
        if (layer->pixelIsShownAtLocation(local)) return true;
    }
    return false;
}

// Shifts the touched point by the parallax, so that the test hits what is seen there. The angle is
// first turned into the node's rotated, scaled axes. Unrotated at scale 1, with depth 2 and angle
// (3, 1), the point (10, 10) becomes (4, 12); y has the opposite sign because it runs downwards
// here.
QPointF QFNNode::parallaxedPoint(const QPointF& q) const {
    const QFNMaterialRef material = layerMaterial();
    if (!material) return q;
    const double m = material->depthMagnitudeAtPoint(q);
    const foundation::Vector3 angle = material->parallaxAngle();
    const double w = rotation().w;
    const foundation::Vector3 s = scale();
    const double dx = angle.x * std::cos(w) / s.x + angle.y * std::sin(w) / s.y;
    const double dy = -angle.x * std::sin(w) / s.x + angle.y * std::cos(w) / s.y;
    return {q.x() - m * dx, q.y() + m * dy};
}

void QFNNode::beginDragAtPosition(const foundation::Vector3& p) {
    const QFNNodeRef drag = dragNode();
    // Both starting points must be stored before the update, which measures the drag from them.
    lastDragBeginPosition_ = drag ? drag->position() : foundation::Vector3{0, 0, 0};
    lastDragReferencePosition_ = p;
    updateDragAtPosition(p);
}

void QFNNode::updatedDragAtPosition(const foundation::Vector3& p) { updateDragAtPosition(p); }

void QFNNode::updateDragAtPosition(const foundation::Vector3& p) {
    const QFNNodeRef drag = dragNode();
    const float z = drag ? drag->position().z : 0.0f;
    const foundation::Vector3 R = lastDragReferencePosition_, B = lastDragBeginPosition_;
    double x = p.x, y = p.y;
    // Keeps the distance between finger and node. A node at (10, 10) touched at (100, 100) goes to
    // (30, 0) when the touch reaches (120, 90).
    if (dragSource_ != 0) {
        x = double(p.x) - R.x + B.x;
        y = double(p.y) - R.y + B.y;
    }
    // Undefined bounds (NaN, from infinite sides) never clamp: every comparison with them is false.
    const QRectF b = dragBoundingRect_;
    // A rectangle may have a negative size; x = 100 with width -40 allows 60 to 100.
    const double minX = b.width() < 0 ? b.x() + b.width() : b.x();
    const double maxX = b.width() < 0 ? b.x() : b.x() + b.width();
    const double minY = b.height() < 0 ? b.y() + b.height() : b.y();
    const double maxY = b.height() < 0 ? b.y() : b.y() + b.height();
    if (x < minX)
        x = minX;
    else if (x > maxX)
        x = maxX;
    if (y < minY)
        y = minY;
    else if (y > maxY)
        y = maxY;
    if (!drag) return;
    animation::ScopedTransaction transaction;
    animation::Transaction::setAnimationDuration(0.01);
    drag->setPosition({float(x), float(y), z});
}

QFNAnimationRef QFNNode::dragReturnAnimationToLocation(const foundation::Vector3& L) const {
    const QFNNodeRef drag = dragNode();
    const foundation::Vector3 from = drag ? drag->position() : foundation::Vector3{0, 0, 0};
    const float dx = L.x - from.x, dy = L.y - from.y, dz = L.z - from.z;
    // The time follows from the distance, so the node returns at an even speed: 1000 points take 1
    // second on a phone, 0.5 on a tablet and 0.25 on a TV. Other devices use the tablet's speed.
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    double speed = 2000;
    switch (foundation::Device::idiom()) {
    case foundation::DeviceIdiom::Phone:
        speed = 1000;
        break;
    case foundation::DeviceIdiom::TV:
        speed = 4000;
        break;
    case foundation::DeviceIdiom::Tablet:
        speed = 2000;
        break;
    }
    auto animation = std::make_shared<QFNAnimation>();
    // The animation needs a target it can change, while this method is const, hence the cast. The
    // animation is only built here; running it is up to the caller.
    auto self = std::const_pointer_cast<QFNNode>(std::static_pointer_cast<const QFNNode>(ref()));
    animation->setTargets({foundation::ObjectRef(self)});
    animation->setAnimationType(QFNAnimationTypePosition);
    animation->setAdditive(false);
    animation->addKeyframeWithValue(QPointF(from.x, from.y), 0);
    animation->addKeyframeWithValue(QPointF(L.x, L.y), double(distance) / speed);
    return animation;
}
