#pragma once

// The renderer: draws a scene through a camera into the current GL context's
// framebuffer, then the 2D overlay scene on top; answers hit tests and projects
// points between the scene and the view.
//
// Per frame (render()): the delegate hears rendererUpdateAtTime with the clock's
// time; on the main thread the animation layer is sampled, so presentation values
// are current; overlay actions advance; then the nodes draw in rendering order
// (ascending; within one order opaque materials first, then blended ones back to
// front, then tree order), blended premultiplied (source over) where the material
// is transparent.
//
// View coordinates are points with the origin at the view's top-left corner, y down;
// a projected z is 0 on the camera's near plane and 1 on its far plane.
//
// A renderer keeps GL objects of the context it draws in, on that context's thread.
// Drawn in another context (a host's context was recreated), it leaves the old
// objects to the old context and makes new ones. Without a current context it draws
// nothing. Hit tests and projections need no context.

#include <platform/foundation/framerequests.h>
#include <platform/scene/node.h>
#include <platform/scene/scene.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace scene {

class OverlayScene;
class Renderer;
namespace gl {
class DrawList;
}

class RendererDelegate {
public:
    virtual ~RendererDelegate() = default;
    // Before anything of the frame is computed; time: seconds of the foundation clock.
    virtual void rendererUpdateAtTime(Renderer& renderer, double time) {
        (void)renderer;
        (void)time;
    }
    // After the frame was made (drawn, unless it waits for drawCollected()).
    virtual void rendererDidRenderScene(Renderer& renderer, double time) {
        (void)renderer;
        (void)time;
    }
    // Whether frames must go on for the delegate's sake (its per-frame update advances
    // something) while nothing drawn changes; a host that rests between frames asks.
    virtual bool rendererNeedsUpdates(const Renderer& renderer) const {
        (void)renderer;
        return true;
    }
};

struct HitResult {
    NodeRef node;
    Vector3 localCoordinates; // in the node's space (the plane's z is 0)
    Vector3 worldCoordinates;
    QPointF textureCoordinates; // the plane's texture coordinate: (0, 0) top-left, (1, 1) bottom-right
    double distance = 0;        // scene units from the near plane along the view ray
};

struct HitTestOptions {
    bool ignoreHiddenNodes = true;
    // Planes seen from behind are not hit unless their material is double-sided.
    bool backFaceCulling = true;
    bool firstFoundOnly = false;
    // Search below this node only (default: the scene's root).
    NodeRef rootNode;
    Presentation values = Presentation::Current;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const SceneRef& scene() const { return scene_; }
    void setScene(SceneRef scene) { foundation::storeShown(scene_, std::move(scene)); }
    // The node whose camera looks at the scene; null: the scene's first camera node,
    // and without any, a camera that shows one scene unit per view point.
    const NodeRef& pointOfView() const { return pointOfView_; }
    void setPointOfView(NodeRef node) { foundation::storeShown(pointOfView_, std::move(node)); }
    const std::shared_ptr<OverlayScene>& overlayScene() const { return overlay_; }
    void setOverlayScene(std::shared_ptr<OverlayScene> overlay) {
        foundation::storeShown(overlay_, std::move(overlay));
    }
    void setDelegate(std::weak_ptr<RendererDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<RendererDelegate> delegate() const { return delegate_.lock(); }

    // While playing (and the scene is not paused) the scene time runs with the clock.
    // Hosts redraw continuously while playing.
    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing) { foundation::storeShown(playing_, playing); }
    // Whether the last frame drew something that changes with time alone (a material
    // whose modifier reads the scene time, a playing film): while playing, the next
    // frame then differs.
    bool drewChangesWithTime() const { return changesWithTime_; }
    // Seconds the shaders see as u_time; starts at 0.
    double sceneTime() const { return sceneTime_; }
    void setSceneTime(double t) { sceneTime_ = t; }

    // Behind everything unless the scene has a background; transparent by default.
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) { foundation::storeShown(background_, color); }

    // Size of the view in points, for hit tests and projections; render() sets it to
    // pixel size / device pixel ratio.
    QSizeF viewportSize() const { return viewport_; }
    void setViewportSize(const QSizeF& size) { viewport_ = size; }

    // Draws one frame into framebuffer (a GL framebuffer name; 0: the default one) of
    // the current context.
    void render(const QSize& pixelSize, std::uint32_t framebuffer = 0, qreal devicePixelRatio = 1.0);
    // The same frame, drawn only where it can differ from the frame this renderer last
    // drew into that framebuffer at that size, which must still hold it; alsoRedraw adds
    // pixels to draw again. Where nothing is known of the framebuffer it draws all.
    // Answers the pixels drawn (origin top-left); outside them the framebuffer already
    // held this frame.
    // underlay: what the frame lies on, drawn under the background (a host drawing the
    // scene straight into its window).
    QRegion renderChanges(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio = 1.0,
                          const QRegion& alsoRedraw = {}, const QColor& underlay = Qt::transparent);
    // renderChanges() without the drawing: the frame is made and compared, the answer is
    // the same, and drawCollected() draws it, in this context or in another of its share
    // group on that context's own thread (a host drawing on a thread of its own), before
    // anything else of this renderer runs.
    QRegion collectChanges(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio = 1.0,
                           const QRegion& alsoRedraw = {}, const QColor& underlay = Qt::transparent);
    // vertexArray: one of the current context whose attribute 0 holds the unit quad
    // (makeUnitQuadArray() makes one; vertex arrays are never shared between contexts).
    void drawCollected(std::uint32_t vertexArray);
    // A vertex array over a new buffer of the unit quad's corners, in the current context.
    static std::uint32_t makeUnitQuadArray(std::uint32_t& buffer);
    static void releaseUnitQuadArray(std::uint32_t& vertexArray, std::uint32_t& buffer);
    // The same into an offscreen framebuffer of that size, read back with alpha
    // (premultiplied ARGB). Null when no context is current or the size is beyond
    // what GL or memory allow.
    QImage snapshot(const QSize& pixelSize, qreal devicePixelRatio = 1.0);
    // Brings picture, the frame this renderer last drew into it, to this frame: drawn
    // offscreen and read back only where it changed (all of it for another picture, one
    // written to since, one of another size, or one that a snapshot overtook). Answers the pixels renewed (origin
    // top-left); empty when nothing changed or nothing could be drawn.
    QRegion renderChangesInto(QImage& picture, const QSize& pixelSize, qreal devicePixelRatio = 1.0);
    // The last frame drawn once more, over nothing, as snapshot() gives it: what was shown
    // even when the scene changed since. Null when this renderer drew no frame in the
    // current context.
    QImage lastFrameSnapshot();
    // Compiles the programs and uploads the textures that the subtree will need, so its
    // first frame does not stall. False when no context is current or a modifier failed.
    bool prepare(const NodeRef& node);
    // Frees this renderer's GL objects and the share group's. They are only forgotten
    // when the renderer's context is not current.
    void releaseResources();
    // Frees only this renderer's own objects (framebuffers, vertex arrays), likewise.
    void releaseOwnObjects();

    // All planes under the view point, front to back (equal distances: the later drawn first).
    std::vector<HitResult> hitTest(const QPointF& viewPoint, const HitTestOptions& options = {}) const;
    // World position -> view point (x, y) and depth z.
    Vector3 projectPoint(const Vector3& world) const;
    // View point (x, y) and depth z -> world position.
    Vector3 unprojectPoint(const Vector3& view) const;

    // Matrices of the current camera for the viewport size. A camera of scale 0 (or a
    // zero z range) shows nothing: nothing is drawn or hit through it.
    QMatrix4x4 viewMatrix(Presentation which = Presentation::Current) const;
    QMatrix4x4 projectionMatrix(bool* usable = nullptr) const;

private:
    struct Drawable;
    void collect(const NodeRef& node, const QMatrix4x4& parentWorld, double parentOpacity, bool skipHidden,
                 Presentation which, std::vector<Drawable>& out) const;
    std::vector<Drawable> sortedDrawables(Presentation which, bool skipHidden, const NodeRef& root,
                                          const QMatrix4x4& view) const;
    NodeRef cameraNode() const;
    // Makes and compares the frame; drawList() with the pending pass draws it.
    QRegion collect(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio,
                    const QRegion* alsoRedraw, const QColor& underlay);
    // The kept draws into framebuffer in each of the boxes (GL rows), over clear.
    void drawList(std::uint32_t vertexArray, std::uint32_t framebuffer, const QSize& pixelSize, const QVector4D& clear,
                  const std::vector<QRect>& pieces);
    // The offscreen framebuffer at that size; false beyond what GL allows.
    bool snapshotTarget(const QSize& pixelSize);
    QImage snapshotOf(const QSize& pixelSize, qreal devicePixelRatio, const std::function<void(std::uint32_t)>& draw);
    void collectScene(gl::DrawList& list, const QSize& pixelSize);
    // Binds the renderer to the current context; false when there is none.
    bool ensureGL();
    bool ownContextIsCurrent() const;

    SceneRef scene_;
    NodeRef pointOfView_;
    std::shared_ptr<OverlayScene> overlay_;
    std::weak_ptr<RendererDelegate> delegate_;
    bool playing_ = false;
    double sceneTime_ = 0;
    double lastFrameTime_ = 0;
    bool hadFrame_ = false;
    bool changesWithTime_ = false;
    QColor background_ = QColor(0, 0, 0, 0);
    QSizeF viewport_{0, 0};

    struct GLObjects;
    std::unique_ptr<GLObjects> gl_;
};

} // namespace scene
