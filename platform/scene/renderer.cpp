/*
 * Renders a tree of planes and an overlay in two steps: collect() records the frame as a list of
 * draws, and drawCollected() replays that list into the framebuffer. Because the previous list is
 * kept, collect() can compare the two and limit the redraw to a few boxes. The snapshot calls run
 * the same draws into a framebuffer owned by the renderer and read the pixels back. GL work starts
 * with ensureGL(), which ties the renderer's objects to the current context. Hit tests and point
 * projection need no GL; they use the camera matrices and the viewport that the last collected
 * frame set.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/scene/damage.h>
#include <platform/scene/drawlist_p.h>
#include <platform/scene/glresources_p.h>
#include <platform/scene/overlay.h>
#include <platform/scene/overlaydrawer_p.h>
#include <platform/scene/renderer.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace scene {

// The GL objects of the context the renderer last drew in.
struct Renderer::GLObjects {
    std::shared_ptr<gl::Resources> resources;
    // Used as an identity to compare with the current context's handle; null until ensureGL()
    // succeeds and again after releaseResources().
    const void* context = nullptr;
    GLuint vao = 0;
    GLuint quad = 0;
    GLuint snapshotFbo = 0, snapshotColor = 0, snapshotDepth = 0;
    // Stays empty while the renderbuffers' storage is unproven, so that snapshotTarget() builds it
    // again instead of reusing it.
    QSize snapshotSize;
    // The cache key of the picture that holds what the snapshot framebuffer holds (0: none);
    // any write to the picture changes its key.
    qint64 keptPicture = 0;
    // The last frame's draws and where they went, for the next frame to compare with.
    gl::DrawList drawn, next;
    // Set once a frame is collected, drawn or not. While false, collect() damages the whole frame
    // and drawCollected() does nothing.
    bool drawnValid = false;
    GLuint drawnFramebuffer = 0;
    QSize drawnSize;
    // The first has the underlay blended in and is what the frame is cleared with; the second is
    // the background alone, which lastFrameSnapshot() clears with.
    QVector4D drawnClear, drawnBackground;
    // The collected frame's passes, until it is drawn (GL rows), and what they cover.
    std::vector<QRect> pendingPieces;
    // In GL rows. It outlives a frame that is collected but not drawn, and the next collect() adds
    // it to its own damage.
    QRegion pendingDamage;
};

// One plane with its material, taken out of the node tree with its transform and opacity worked
// out. The fields transparent and depth hold their defaults until sortedDrawables() fills them;
// lists straight from the recursive collect() lack them.
struct Renderer::Drawable {
    NodeRef node;
    MaterialRef material;
    std::shared_ptr<Plane> plane;
    QMatrix4x4 world;
    double opacity = 1;
    int order = 0;
    bool transparent = false;
    // The camera looks along negative z, so a node 10 units in front has depth -10, and a smaller
    // value is farther away.
    float depth = 0; // view-space z of the node's origin
    int treeIndex = 0;
};

namespace {

QVector4D premultiplied(const QColor& c) {
    float a = float(c.alphaF());
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}

// Texture coordinate -> GL coordinate of the source image, for a unit rectangle with
// its origin at the bottom-left (GL rows run from the image's top row).
QVector4D textureMap(const QRectF& r) {
    // A rectangle (0.5, 0, 0.5, 0.25) gives the scale (0.5, 0.25) and the offset (0.5, 0.75); the
    // full rectangle gives the identity map (1, 1, 0, 0).
    return {float(r.width()), float(r.height()), float(r.x()), float(1.0 - r.y() - r.height())};
}

// A custom uniform into the draw list, as its GL type takes it.
void addCustom(gl::DrawList& list, GLint location, GLenum type, const UniformValue& value) {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const float zeros[16] = {};
    // An invalid value still sets the uniform, to the identity for a mat4 and to zeros otherwise.
    // Both tables hold 16 floats, the largest read made below.
    const float* d = value.isValid() ? value.data() : (type == GL_FLOAT_MAT4 ? identity : zeros);
    switch (type) {
    case GL_FLOAT:
        list.uniform(location, 1, d);
        break;
    case GL_FLOAT_VEC2:
        list.uniform(location, 2, d);
        break;
    case GL_FLOAT_VEC3:
        list.uniform(location, 3, d);
        break;
    case GL_FLOAT_VEC4:
        list.uniform(location, 4, d);
        break;
    case GL_FLOAT_MAT4:
        list.uniform(location, 16, d);
        break;
    case GL_FLOAT_MAT3: {
        float m[9];
        if (value.type() == UniformType::Mat4) {
            // A 4x4 value fills a mat3 with its upper-left part. Columns are four floats apart in
            // the source and three in the target, so m[3] comes from d[4].
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) m[c * 3 + r] = d[c * 4 + r];
        } else {
            std::copy(d, d + 9, m);
        }
        list.uniform(location, 9, m);
        break;
    }
    case GL_INT:
    case GL_BOOL:
        // The value is stored as a float, and the conversion drops the fraction: 2.9 becomes 2.
        list.uniformInt(location, int(d[0]));
        break;
    default:
        break; // samplers and arrays are not set by name
    }
}

// GL's bottom-up rows <-> top-down rows of a picture of that height.
QRect flipped(const QRect& r, int height) { return QRect(r.x(), height - r.y() - r.height(), r.width(), r.height()); }

} // namespace

Renderer::Renderer() : gl_(std::make_unique<GLObjects>()) {}

Renderer::~Renderer() {
    // GL objects are freed with releaseResources() while the context is current; a
    // renderer that outlives its context simply forgets them.
}

// The chosen point of view counts only while it carries a camera; otherwise the scene's first
// camera node steps in. The result is null without a scene or a camera, and callers must expect
// that.
NodeRef Renderer::cameraNode() const {
    if (pointOfView_ && pointOfView_->camera()) return pointOfView_;
    return scene_ ? scene_->firstCameraNode() : nullptr;
}

// Without a camera this is the identity, which goes with the projection's fallback of one unit per
// viewport unit around the origin.
QMatrix4x4 Renderer::viewMatrix(Presentation which) const {
    NodeRef cam = cameraNode();
    if (!cam) return {};
    return cam->worldMatrix(which).inverted();
}

// When the camera's range is degenerate, sets usable to false and returns the identity, which must
// not be drawn or hit-tested with. The pointer may be null for callers that do not ask. An empty
// viewport counts as 1 x 1, which keeps the aspect ratio finite.
QMatrix4x4 Renderer::projectionMatrix(bool* usable) const {
    if (usable) *usable = true;
    const double w = viewport_.width() > 0 ? viewport_.width() : 1.0;
    const double h = viewport_.height() > 0 ? viewport_.height() : 1.0;
    QMatrix4x4 p;
    NodeRef cam = cameraNode();
    if (!cam) {
        // A 200 x 100 viewport shows x from -100 to 100 and y from -50 to 50.
        p.ortho(float(-w / 2), float(w / 2), float(-h / 2), float(h / 2), -1000.0f, 1000.0f);
        return p;
    }
    const Camera& c = *cam->camera();
    double hw = 0, hh = 0;
    c.halfExtents(w / h, hw, hh);
    double zNear = c.zNear(), zFar = c.zFar();
    if (c.automaticallyAdjustsZRange() && scene_) {
        // Widen the range to every plane's corners in view space.
        QMatrix4x4 view = viewMatrix();
        std::vector<Drawable> list;
        collect(scene_->rootNode(), QMatrix4x4(), 1.0, true, Presentation::Current, list);
        for (const Drawable& d : list) {
            const float pw = float(d.plane->width() / 2), ph = float(d.plane->height() / 2);
            for (QVector3D corner :
                 {QVector3D(-pw, -ph, 0), QVector3D(pw, -ph, 0), QVector3D(-pw, ph, 0), QVector3D(pw, ph, 0)}) {
                float z = (view * d.world).map(corner).z();
                // In front of the camera z is negative, so -z is the distance. A corner at z -50
                // asks for a range of at least 49 to 51; the unit to either side keeps a plane at
                // the very edge from being clipped. The camera's own range is widened here, never
                // narrowed.
                zNear = std::min(zNear, double(-z) - 1.0);
                zFar = std::max(zFar, double(-z) + 1.0);
            }
        }
    }
    // The extents are tested in negated form because a comparison with NaN is false, so NaN is
    // refused along with zero. Negative extents pass and mirror the picture.
    if (!(std::abs(hw) > 0) || !(std::abs(hh) > 0) || !(zNear != zFar) || !std::isfinite(hw * hh)) {
        if (usable) *usable = false;
        return p;
    }
    p.ortho(float(-hw), float(hw), float(-hh), float(hh), float(zNear), float(zFar));
    return p;
}

// Walks the tree with parents before children, multiplying transforms and opacities on the way
// down: 0.5 under 0.5 becomes 0.25. With skipHidden a hidden node takes its whole subtree out. A
// node without a plane or a material adds nothing itself, but its children are still visited. The
// node must not be null.
void Renderer::collect(const NodeRef& node, const QMatrix4x4& parentWorld, double parentOpacity, bool skipHidden,
                       Presentation which, std::vector<Drawable>& out) const {
    if (skipHidden && node->isHidden()) return;
    QMatrix4x4 world = parentWorld * node->localMatrix(which);
    double opacity = parentOpacity * node->sceneOpacity(which);
    if (auto plane = node->plane()) {
        if (MaterialRef m = plane->firstMaterial()) {
            Drawable d;
            d.node = node;
            d.material = std::move(m);
            d.plane = std::move(plane);
            d.world = world;
            d.opacity = opacity;
            d.order = node->renderingOrder();
            // The size before the insertion is this entry's own index, which later serves to
            // restore tree order among equals.
            d.treeIndex = int(out.size());
            out.push_back(std::move(d));
        }
    }
    for (const NodeRef& child : node->childNodes()) collect(child, world, opacity, skipHidden, which, out);
}

// Lists the drawables under root in the order they are to be drawn. Both collectScene() and
// hitTest() go through here, which keeps what is hit on top in step with what is drawn on top.
std::vector<Renderer::Drawable> Renderer::sortedDrawables(Presentation which, bool skipHidden, const NodeRef& root,
                                                          const QMatrix4x4& view) const {
    std::vector<Drawable> list;
    if (!root) return list;
    QMatrix4x4 parentWorld;
    // The walk starts from the parent's world transform, so that a subtree given as root lands
    // where it stands in the full scene.
    if (NodeRef p = root->parentNode()) parentWorld = p->worldMatrix(which);
    collect(root, parentWorld, 1.0, skipHidden, which, list);
    for (Drawable& d : list) {
        // An opaque material on a node with opacity 0.5 has to blend too, so it sorts with the
        // transparent ones.
        d.transparent = d.material->isTransparent() || d.opacity < 1.0;
        d.depth = (view * d.world).map(QVector3D()).z();
    }
    // The rendering order wins over everything else; within one order opaque planes come first, so
    // that transparent ones blend over them. Of two transparent planes at depths -10 and -3 the
    // one at -10 is drawn first. Opaque planes ignore depth here and keep tree order.
    std::stable_sort(list.begin(), list.end(), [](const Drawable& a, const Drawable& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent && a.depth != b.depth) return a.depth < b.depth; // far first
        return a.treeIndex < b.treeIndex;
    });
    return list;
}

// Guards the deletion of GL names: a name means something only in the context it was made in.
// False before the first ensureGL(), when there is no context to compare with.
bool Renderer::ownContextIsCurrent() const { return gl_->context && gl::currentContextHandle() == gl_->context; }

// Must succeed before GL objects are used. It returns false when no context is current, and
// otherwise adopts the current one, starting over if that differs from the last.
bool Renderer::ensureGL() {
    const void* handle = gl::currentContextHandle();
    std::shared_ptr<gl::Resources> current = handle ? gl::Resources::forCurrentContext() : nullptr;
    if (!current) return false;
    GLObjects& g = *gl_;
    // Either difference counts as a new context, so an equal handle with other resources starts
    // over as well.
    if (handle != g.context || current != g.resources) {
        // Names of another context mean nothing here; that context frees them.
        g.vao = g.quad = g.snapshotFbo = g.snapshotColor = g.snapshotDepth = 0;
        // The empty size makes snapshotTarget() build new storage, and on that path keptPicture is
        // cleared too.
        g.snapshotSize = {};
        g.drawnValid = false;
        g.drawn.clear();
        g.pendingPieces.clear();
        g.pendingDamage = {};
        g.resources = std::move(current);
        g.context = handle;
    }
    if (!g.vao) g.vao = makeUnitQuadArray(g.quad);
    return true;
}

// Makes a unit square centred on the origin, its corners in triangle strip order, as two floats
// each in attribute 0. The names previously in buffer are overwritten, not deleted. The caller
// owns both objects and frees them with releaseUnitQuadArray().
std::uint32_t Renderer::makeUnitQuadArray(std::uint32_t& buffer) {
    static const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Records the buffer bound at this moment in the vertex array, so the buffer must be bound
    // first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return vao;
}

// Needs the context that owns the names to be current. Both are zeroed, so a second call does
// nothing.
void Renderer::releaseUnitQuadArray(std::uint32_t& vertexArray, std::uint32_t& buffer) {
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (buffer) glDeleteBuffers(1, &buffer);
    vertexArray = buffer = 0;
}

// Passing no region to redraw makes collect() keep the whole frame as damage, whatever the last
// frame held.
void Renderer::render(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio) {
    collect(pixelSize, framebuffer, devicePixelRatio, nullptr, Qt::transparent);
    drawCollected(gl_->vao);
}

// Redraws only what differs from the last frame, so the framebuffer must still hold that frame;
// what it has lost belongs in alsoRedraw. Both that region and the result are in pixels with rows
// from the top.
QRegion Renderer::renderChanges(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio,
                                const QRegion& alsoRedraw, const QColor& underlay) {
    const QRegion shown = collect(pixelSize, framebuffer, devicePixelRatio, &alsoRedraw, underlay);
    drawCollected(gl_->vao);
    return shown;
}

// The first half of renderChanges(): the frame is recorded and its damage returned, but nothing is
// drawn until drawCollected() is called.
QRegion Renderer::collectChanges(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio,
                                 const QRegion& alsoRedraw, const QColor& underlay) {
    return collect(pixelSize, framebuffer, devicePixelRatio, &alsoRedraw, underlay);
}

// The vertex array must belong to the context current now, since GL does not share vertex arrays
// between contexts. With a zero name the call returns before it touches the pending damage, so the
// frame can still be drawn later.
void Renderer::drawCollected(std::uint32_t vertexArray) {
    GLObjects& g = *gl_;
    if (!g.drawnValid || g.pendingPieces.empty() || !vertexArray) return;
    g.pendingDamage = {};
    // The exchange leaves the pending pieces empty, so a second call for the same frame draws
    // nothing.
    drawList(vertexArray, g.drawnFramebuffer, g.drawnSize, g.drawnClear, std::exchange(g.pendingPieces, {}));
}

QRegion Renderer::collect(const QSize& pixelSize, std::uint32_t framebuffer, qreal devicePixelRatio,
                          const QRegion* alsoRedraw, const QColor& underlay) {
    if (!ensureGL()) {
        qWarning() << "scene: render() without a current GL context";
        return {};
    }
    const double now = foundation::clock().now();
    // The delegate runs before the scene is read, so what it changes shows in this same frame.
    if (auto d = delegate_.lock()) d->rendererUpdateAtTime(*this, now);
    // Animations are sampled on the main thread only; a frame collected on another thread takes
    // the values as they are.
    if (foundation::MainQueue::isMainThread()) animation::Animator::shared().sample(now);
    const bool running = playing_ && !(scene_ && scene_->isPaused());
    // A clock that was swapped or stepped back adds nothing.
    if (hadFrame_ && running && now > lastFrameTime_) sceneTime_ += now - lastFrameTime_;
    // Moves on in paused frames too, so their time is not added on resuming: with a last paused
    // frame at 15.0, the first running one at 15.1 adds 0.1.
    lastFrameTime_ = now;
    hadFrame_ = true;
    // The negated test also catches NaN, which would otherwise spoil the viewport.
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1;
    // In logical units: 800 x 600 pixels at ratio 2 make 400 x 300. The projection and the overlay
    // read it, so it has to be set before they are collected.
    viewport_ = QSizeF(pixelSize.width() / devicePixelRatio, pixelSize.height() / devicePixelRatio);
    if (overlay_) overlay_->update(now);

    GLObjects& g = *gl_;
    g.resources->collectGarbage();
    gl::DrawList& list = g.next;
    list.clear();
    changesWithTime_ = false;
    if (scene_) collectScene(list, pixelSize);
    if (overlay_) gl::OverlayDrawer::collect(*overlay_, *g.resources, viewport_, pixelSize, list);

    const QVector4D bg = premultiplied(scene_ && scene_->background() ? *scene_->background() : background_);
    // The background over what lies under the frame, source over.
    const QVector4D clear = bg + premultiplied(underlay) * (1 - bg.w());
    const QRect whole(QPoint(0, 0), pixelSize);
    // Starts as the full frame and shrinks only if the last list went to the same framebuffer at
    // the same size over the same clear colour. Another clear colour can alter pixels that no draw
    // touches, which comparing draws would not show.
    QRegion damage(whole);
    if (alsoRedraw && g.drawnValid && g.drawnFramebuffer == framebuffer && g.drawnSize == pixelSize &&
        g.drawnClear == clear) {
        damage = gl::DrawList::changed(g.drawn, list);
        // The caller's rows count from the top, while the damage is kept in GL rows: at height
        // 100, a box at y 10 with height 20 moves to y 70.
        for (const QRect& r : *alsoRedraw) damage += flipped(r, pixelSize.height());
        // A frame collected and never drawn left its pixels undrawn.
        damage += g.pendingDamage;
        // The caller's region may reach past the frame, and pieces outside it must not be drawn or
        // reported.
        damage &= whole;
    }
    // From here on the name list refers to the old frame's draws, which stay until the next
    // collect() clears them.
    std::swap(g.drawn, g.next);
    g.drawnValid = true;
    g.drawnFramebuffer = framebuffer;
    g.drawnSize = pixelSize;
    g.drawnClear = clear;
    g.drawnBackground = bg;
    // Drawn in a few boxes: what they cover is what the frame redraws and shows.
    g.pendingPieces = Damage::pieces(damage);
    damage = Damage::covered(g.pendingPieces);
    // Counts as undrawn until drawCollected() clears it.
    g.pendingDamage = damage;
    // At this point the frame is collected, but its draws have not yet been replayed by this call.
    if (auto d = delegate_.lock()) d->rendererDidRenderScene(*this, now);
    QRegion shown;
    for (const QRect& r : damage) shown += flipped(r, pixelSize.height());
    return shown;
}

// Replays g.drawn into the framebuffer, once per piece, with pieces in GL rows. It leaves the
// framebuffer bound and the viewport changed; callers that need the earlier binding save it
// themselves.
void Renderer::drawList(std::uint32_t vertexArray, std::uint32_t framebuffer, const QSize& pixelSize,
                        const QVector4D& clear, const std::vector<QRect>& pieces) {
    GLObjects& g = *gl_;
    const QRect whole(QPoint(0, 0), pixelSize);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    glClearColor(clear.x(), clear.y(), clear.z(), clear.w());
    glClearDepth(1.0);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    // The colours are premultiplied, so the source factor is one; multiplying by alpha again would
    // darken them.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    auto pass = [&](const QRect* clip) {
        // glClear obeys the depth mask. The last draw of the previous pass may have switched it
        // off, and the old depths would then survive the clear and hide planes in this pass.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g.drawn.replay(clip);
    };
    if (pieces.size() == 1 && pieces[0] == whole) {
        pass(nullptr);
    } else if (!pieces.empty()) {
        // The scissor limits the clear as well as the draws, so pixels outside the piece keep the
        // last frame.
        glEnable(GL_SCISSOR_TEST);
        for (const QRect& r : pieces) {
            glScissor(r.x(), r.y(), r.width(), r.height());
            pass(&r);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The replayed draws may leave these states switched on, so they are put back to GL's defaults
    // for whatever draws next in this context.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

// Appends one draw for each visible drawable that gets a program. With an unusable projection it
// adds nothing, and the frame shows just the background and the overlay. Needs ensureGL() and the
// viewport to be up to date.
void Renderer::collectScene(gl::DrawList& list, const QSize& pixelSize) {
    bool usable = true;
    const QMatrix4x4 view = viewMatrix();
    const QMatrix4x4 projection = projectionMatrix(&usable);
    if (!usable) return;
    const QMatrix4x4 inverseView = view.inverted();
    const QMatrix4x4 inverseProjection = projection.inverted();
    const std::vector<Drawable> drawables = sortedDrawables(Presentation::Current, true, scene_->rootNode(), view);
    gl::Resources& resources = *gl_->resources;
    const float time = float(sceneTime_);
    const QRect whole(QPoint(0, 0), pixelSize);
    for (const Drawable& d : drawables) {
        const Material& m = *d.material;
        changesWithTime_ = changesWithTime_ || m.changesWithTime();
        gl::DiffuseKind kind = gl::DiffuseKind::None;
        GLuint texture = 0;
        QVector4D map(1, 1, 0, 0);
        QVector4D color;
        const Material::Contents& contents = m.diffuseContents();
        uint64_t serial = 0;
        if (auto t = std::get_if<TextureRef>(&contents)) {
            texture = resources.texture(**t);
            map = textureMap((*t)->textureRect());
            serial = uint64_t((*t)->filteringMode());
        } else if (auto f = std::get_if<FrameSourceRef>(&contents)) {
            texture = resources.frameTexture(*f, &serial);
        } else if (auto c = std::get_if<QColor>(&contents)) {
            kind = gl::DiffuseKind::Color;
            color = premultiplied(*c);
        }
        // Contents whose texture cannot be had leave kind at None, and the plane is then drawn
        // like one without contents.
        if (texture) kind = gl::DiffuseKind::Texture;
        const gl::MaterialProgram& p = resources.materialProgram(m, kind);
        if (!p.id) continue;

        const QMatrix4x4 modelView = view * d.world;
        const QMatrix4x4 mvp = projection * modelView;
        // Without contents the base colour is nothing: blended and leaving depth alone,
        // so that only what a modifier makes shows.
        const bool empty = kind == gl::DiffuseKind::None;
        uint32_t state = 0;
        if (d.transparent || empty) state |= gl::DrawList::Blend;
        if (m.readsFromDepthBuffer()) state |= gl::DrawList::DepthTest;
        // Transparency alone does not stop depth writes; the material decides that.
        if (m.writesToDepthBuffer() && !empty) state |= gl::DrawList::DepthMask;
        if (!m.isDoubleSided()) state |= gl::DrawList::Cull;
        // A mirroring transform turns the plane's winding around.
        if (modelView.determinant() < 0) state |= gl::DrawList::FrontFaceCW;
        const double w = d.plane->width(), h = d.plane->height();
        // A geometry modifier may move the corners anywhere.
        const auto reach = m.geometryReach(QSizeF(w, h), d.world);
        // The bounds must cover whatever the draw can touch, or a partial redraw would leave stale
        // pixels. Where the reach is unknown, the whole frame stands in.
        const QRect bounds =
            reach ? gl::DrawList::bounds(mvp, reach->corners.data(), 4, reach->spread, pixelSize) : whole;
        list.begin(p.id, texture, state, bounds);
        if (texture) {
            // The words name the pixels: the texture's family stays alive while they are compared.
            list.tag(serial);
            if (auto t = std::get_if<TextureRef>(&contents))
                list.hold((*t)->data());
            else
                list.hold(std::get<FrameSourceRef>(contents));
        }
        list.uniform(p.modelTransform, d.world);
        // GL gives the location -1 to a uniform the program does not use, so the inverse is worked
        // out only where it is read.
        if (p.inverseModelTransform >= 0) list.uniform(p.inverseModelTransform, d.world.inverted());
        list.uniform(p.viewTransform, view);
        list.uniform(p.inverseViewTransform, inverseView);
        list.uniform(p.projectionTransform, projection);
        list.uniform(p.inverseProjectionTransform, inverseProjection);
        list.uniform(p.modelViewTransform, modelView);
        list.uniform(p.modelViewProjectionTransform, mvp);
        // The inverse transpose keeps normals perpendicular to the surface when the scale is
        // uneven.
        if (p.normalTransform >= 0) list.uniform(p.normalTransform, modelView.inverted().transposed());
        // Time differs from frame to frame. For a material that does not depend on it, comparing
        // the value would mark the plane as changed each time, so it is passed along uncompared.
        if (m.changesWithTime())
            list.uniform(p.time, 1, &time);
        else
            list.uniformUncompared(p.time, time);
        const float size[2] = {float(w), float(h)};
        list.uniform(p.geometrySize, 2, size);
        const float opacity = float(d.opacity) * m.presentationTransparency();
        list.uniform(p.opacity, 1, &opacity);
        if (kind == gl::DiffuseKind::Color) list.uniform(p.diffuseColor, 4, &color[0]);
        if (kind == gl::DiffuseKind::Texture) {
            list.uniformInt(p.diffuseTexture, 0);
            list.uniform(p.diffuseMap, 4, &map[0]);
        }
        // Goes by the uniforms the program has, so a value set under a name the shader lacks is
        // ignored, and a uniform without a value gets the default from addCustom().
        for (auto it = p.custom.constBegin(); it != p.custom.constEnd(); ++it)
            addCustom(list, it->location, it->type, m.presentationUniform(it.key()));
    }
}

// Renders a full new frame, with its delegate calls and clock step, and becomes the last frame on
// record. The next renderChanges() into another framebuffer therefore redraws everything.
QImage Renderer::snapshot(const QSize& pixelSize, qreal devicePixelRatio) {
    if (pixelSize.isEmpty() || !ensureGL()) return {};
    return snapshotOf(pixelSize, devicePixelRatio, [&](GLuint fbo) { render(pixelSize, fbo, devicePixelRatio); });
}

// Replays the recorded draws without collecting, so the time, the delegate and the record stay
// untouched. Returns a null image unless a frame was collected in the context that is current now.
QImage Renderer::lastFrameSnapshot() {
    GLObjects& g = *gl_;
    if (!ownContextIsCurrent() || !g.drawnValid || g.drawnSize.isEmpty()) return {};
    const QSize size = g.drawnSize;
    // Recovers the ratio the frame was collected with: 800 pixels over a viewport 400 wide give 2.
    const qreal ratio = viewport_.width() > 0 ? size.width() / viewport_.width() : 1.0;
    // The same draws over the background alone, into a framebuffer of its own.
    return snapshotOf(size, ratio,
                      [&](GLuint fbo) { drawList(g.vao, fbo, size, g.drawnBackground, {QRect(QPoint(0, 0), size)}); });
}

// Makes the one snapshot framebuffer fit the size, reusing it when the size is the same. A size
// past the limit is refused before the existing storage is touched.
bool Renderer::snapshotTarget(const QSize& pixelSize) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (maxSize > 0 && std::max(pixelSize.width(), pixelSize.height()) > maxSize) {
        qWarning("scene: a %dx%d snapshot exceeds the GL limit of %d", pixelSize.width(), pixelSize.height(),
                 int(maxSize));
        return false;
    }
    GLObjects& g = *gl_;
    if (g.snapshotSize == pixelSize && g.snapshotFbo) return true;
    g.snapshotSize = {}; // until the storage is known to be good
    g.keptPicture = 0;
    if (!g.snapshotFbo) {
        glGenFramebuffers(1, &g.snapshotFbo);
        glGenRenderbuffers(1, &g.snapshotColor);
        glGenRenderbuffers(1, &g.snapshotDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, g.snapshotColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixelSize.width(), pixelSize.height());
    glBindRenderbuffer(GL_RENDERBUFFER, g.snapshotDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pixelSize.width(), pixelSize.height());
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // Binding GL_FRAMEBUFFER replaces both the draw and the read binding, so the caller's draw
    // framebuffer is noted first and bound again below.
    glBindFramebuffer(GL_FRAMEBUFFER, g.snapshotFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.snapshotColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.snapshotDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        qWarning() << "scene: snapshot framebuffer incomplete";
        return false;
    }
    g.snapshotSize = pixelSize;
    return true;
}

// Hands the snapshot framebuffer to draw, which has to fill it, and returns its pixels as an
// upright image. Failure at any check gives a null image.
QImage Renderer::snapshotOf(const QSize& pixelSize, qreal devicePixelRatio, const std::function<void(GLuint)>& draw) {
    // The GL limit first: a size past it is refused before its picture is asked of memory.
    if (pixelSize.isEmpty() || !snapshotTarget(pixelSize)) return {};
    QImage image(pixelSize, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) {
        qWarning("scene: no memory for a %dx%d snapshot", pixelSize.width(), pixelSize.height());
        return {};
    }
    GLObjects& g = *gl_;
    // Whatever this draws, a kept picture no longer shows what the framebuffer holds.
    g.keptPicture = 0;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    draw(g.snapshotFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.snapshotFbo);
    // RGBA rows are a multiple of 4 bytes long, so with this alignment GL writes them without
    // padding, just as the image lays out its lines.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, pixelSize.width(), pixelSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    image = image.mirrored(); // GL rows start at the bottom
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Brings a picture kept by the caller up to date by reading back only the boxes that were redrawn.
// Returns what changed in it, rows from the top; the region is empty on failure as well as when
// nothing changed.
QRegion Renderer::renderChangesInto(QImage& picture, const QSize& pixelSize, qreal devicePixelRatio) {
    if (pixelSize.isEmpty() || !ensureGL() || !snapshotTarget(pixelSize)) return {};
    GLObjects& g = *gl_;
    // A picture that was painted on, replaced or resized since the last call no longer matches and
    // is read back in full.
    const bool kept = g.keptPicture != 0 && picture.cacheKey() == g.keptPicture && picture.size() == pixelSize &&
                      picture.format() == QImage::Format_ARGB32_Premultiplied;
    // Cleared until the copy is finished, so an early return cannot leave a half-updated picture
    // marked as current.
    g.keptPicture = 0;
    if (!kept) {
        picture = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull()) {
            qWarning("scene: no memory for a %dx%d picture", pixelSize.width(), pixelSize.height());
            return {};
        }
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    QRegion drawn = renderChanges(pixelSize, g.snapshotFbo, devicePixelRatio);
    // A new picture takes the whole framebuffer, which holds this frame wherever it was drawn.
    if (!kept) drawn = QRect(QPoint(0, 0), pixelSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.snapshotFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uchar> rows;
    for (const QRect& r : drawn) {
        const qsizetype line = qsizetype(r.width()) * 4;
        rows.resize(size_t(line * r.height()));
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are ARGB words only on little-endian machines");
        // GL rows run bottom-up.
        glReadPixels(r.x(), pixelSize.height() - r.y() - r.height(), r.width(), r.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                     rows.data());
        // At height 100, a box at y 10 with height 20 is read from GL row 70. The first line read
        // is the box's lowest, so it goes to picture row 10 + 20 - 1 = 29.
        for (int i = 0; i < r.height(); ++i)
            std::memcpy(picture.scanLine(r.y() + r.height() - 1 - i) + qsizetype(r.x()) * 4, rows.data() + line * i,
                        size_t(line));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    picture.setDevicePixelRatio(devicePixelRatio);
    // Read last, because writing the lines and setting the ratio can change the key.
    g.keptPicture = picture.cacheKey();
    return drawn;
}

// Gets textures and programs ready before the node is first drawn, hidden nodes included. It goes
// on after a shader error, so the rest is still prepared, and then returns false. A missing
// texture does not count as a failure.
bool Renderer::prepare(const NodeRef& node) {
    if (!node || !ensureGL()) return false;
    std::vector<Drawable> list;
    collect(node, QMatrix4x4(), 1.0, false, Presentation::Model, list);
    gl::Resources& resources = *gl_->resources;
    bool ok = true;
    for (const Drawable& d : list) {
        const Material& m = *d.material;
        // The kind is chosen as in collectScene(), so that the program prepared is the one the
        // drawing will ask for.
        gl::DiffuseKind kind = gl::DiffuseKind::None;
        const Material::Contents& contents = m.diffuseContents();
        if (auto t = std::get_if<TextureRef>(&contents)) {
            if (resources.texture(**t)) kind = gl::DiffuseKind::Texture;
        } else if (auto f = std::get_if<FrameSourceRef>(&contents)) {
            if (resources.frameTexture(*f)) kind = gl::DiffuseKind::Texture;
        } else if (std::holds_alternative<QColor>(contents)) {
            kind = gl::DiffuseKind::Color;
        }
        resources.materialProgram(m, kind);
        if (!m.shaderError().isEmpty()) ok = false;
    }
    return ok;
}

// Call with the renderer's context current to free the objects. Otherwise they are merely
// forgotten, since the same names may stand for something else in the current context. The next
// ensureGL() starts afresh.
void Renderer::releaseResources() {
    const bool current = ownContextIsCurrent();
    releaseOwnObjects();
    if (gl_->resources && current) gl_->resources->releaseAll();
    gl_->resources.reset();
    gl_->context = nullptr;
}

void Renderer::releaseOwnObjects() {
    GLObjects& g = *gl_;
    if (ownContextIsCurrent()) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.quad) glDeleteBuffers(1, &g.quad);
        if (g.snapshotFbo) glDeleteFramebuffers(1, &g.snapshotFbo);
        if (g.snapshotColor) glDeleteRenderbuffers(1, &g.snapshotColor);
        if (g.snapshotDepth) glDeleteRenderbuffers(1, &g.snapshotDepth);
    }
    // Zeroed whether or not they were deleted, so a repeated call is harmless and ensureGL() makes
    // a new vertex array.
    g.vao = g.quad = g.snapshotFbo = g.snapshotColor = g.snapshotDepth = 0;
    g.snapshotSize = {};
    g.drawnValid = false;
    g.drawn.clear();
    g.pendingPieces.clear();
    g.pendingDamage = {};
}

// ---- Hit tests and projection ----

Vector3 Renderer::projectPoint(const Vector3& world) const {
    // The result has y running down and z from 0 at the near plane to 1 at the far one: in a 400 x
    // 300 viewport, clip (0, 0, 0) becomes (200, 150, 0.5).
    QVector3D ndc = (projectionMatrix() * viewMatrix()).map(toQt(world));
    return {float((ndc.x() + 1.0) / 2.0 * viewport_.width()), float((1.0 - ndc.y()) / 2.0 * viewport_.height()),
            float((ndc.z() + 1.0) / 2.0)};
}

// Reverses projectPoint(): the viewport's top-left corner goes to clip (-1, 1). An empty viewport
// counts as 1 x 1 to avoid dividing by zero.
Vector3 Renderer::unprojectPoint(const Vector3& v) const {
    const double w = viewport_.width() > 0 ? viewport_.width() : 1.0;
    const double h = viewport_.height() > 0 ? viewport_.height() : 1.0;
    QVector3D ndc(float(v.x / w * 2.0 - 1.0), float(1.0 - v.y / h * 2.0), float(v.z * 2.0 - 1.0));
    return toVector3((projectionMatrix() * viewMatrix()).inverted().map(ndc));
}

// Sends a ray through the view point, meets it with each plane in that plane's own space, and
// sorts the hits nearest first. The point is in viewport units with y running down.
std::vector<HitResult> Renderer::hitTest(const QPointF& viewPoint, const HitTestOptions& options) const {
    std::vector<HitResult> hits;
    NodeRef root = options.rootNode ? options.rootNode : (scene_ ? scene_->rootNode() : nullptr);
    if (!root) return hits;
    bool usable = true;
    const QMatrix4x4 view = viewMatrix(options.values);
    const QMatrix4x4 projection = projectionMatrix(&usable);
    if (!usable) return hits;
    const QMatrix4x4 inverseViewProjection = (projection * view).inverted();
    const double w = viewport_.width() > 0 ? viewport_.width() : 1.0;
    const double h = viewport_.height() > 0 ? viewport_.height() : 1.0;
    const float nx = float(viewPoint.x() / w * 2.0 - 1.0), ny = float(1.0 - viewPoint.y() / h * 2.0);
    // The ray starts on the near plane and heads for the same point on the far one, so hit
    // distances count from the near plane.
    const QVector3D origin = inverseViewProjection.map(QVector3D(nx, ny, -1));
    const QVector3D far = inverseViewProjection.map(QVector3D(nx, ny, 1));
    const QVector3D direction = (far - origin).normalized();

    std::vector<Drawable> list = sortedDrawables(options.values, options.ignoreHiddenNodes, root, view);
    struct Candidate {
        HitResult hit;
        size_t drawIndex;
    };
    std::vector<Candidate> found;
    for (size_t i = 0; i < list.size(); ++i) {
        const Drawable& d = list[i];
        bool invertible = false;
        QMatrix4x4 toLocal = d.world.inverted(&invertible);
        // A plane scaled to nothing has no inverse and cannot be hit.
        if (!invertible) continue;
        QVector3D o = toLocal.map(origin);
        QVector3D dir = toLocal.mapVector(direction);
        // A ray parallel to the plane never crosses it, and the division below would blow up.
        if (std::abs(dir.z()) < 1e-9f) continue;
        // A plane faces its local positive z, so a ray travelling towards positive z comes from
        // behind.
        if (options.backFaceCulling && !d.material->isDoubleSided() && dir.z() > 0) continue;
        // Finds where the local ray reaches z 0: from z 5 with a step of -0.5 that is t = 10.
        float t = -o.z() / dir.z();
        QVector3D p = o + dir * t;
        const double hw = d.plane->width() / 2, hh = d.plane->height() / 2;
        // The edge tolerance grows with the plane: a 100 x 40 plane has a half width of 50 and so
        // accepts points up to 0.005 outside.
        const double eps = 1e-4 * std::max({1.0, hw, hh});
        // Written so that NaN (a damaged transform or size) never counts as inside.
        if (!(std::abs(p.x()) <= hw + eps && std::abs(p.y()) <= hh + eps && hw > 0 && hh > 0)) continue;
        HitResult r;
        r.node = d.node;
        r.localCoordinates = {p.x(), p.y(), 0};
        QVector3D worldHit = d.world.map(QVector3D(p.x(), p.y(), 0));
        r.worldCoordinates = toVector3(worldHit);
        // Measured from the top-left corner: local (-hw, hh) gives (0, 0) and (hw, -hh) gives (1,
        // 1).
        r.textureCoordinates = QPointF(p.x() / (2 * hw) + 0.5, 0.5 - p.y() / (2 * hh));
        r.distance = QVector3D::dotProduct(worldHit - origin, direction);
        found.push_back({r, i});
    }
    // Distances within 1e-4 units count as equal (coplanar layers).
    auto bucket = [](double distance) { return std::llround(distance * 1e4); };
    // Distances 1.00001 and 1.00004 both round to 10000, so the draw order decides between them.
    std::stable_sort(found.begin(), found.end(), [&](const Candidate& a, const Candidate& b) {
        if (bucket(a.hit.distance) != bucket(b.hit.distance)) return a.hit.distance < b.hit.distance;
        return a.drawIndex > b.drawIndex; // the later drawn lies on top
    });
    for (Candidate& c : found) {
        hits.push_back(std::move(c.hit));
        // Stops only after the sort, so the single hit returned is the nearest one and not the
        // first in draw order.
        if (options.firstFoundOnly) break;
    }
    return hits;
}

} // namespace scene
