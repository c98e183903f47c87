// Frames drawn only where they changed, into a framebuffer that keeps the last frame,
// come out pixel for pixel as the same frame drawn whole.

#include <epoxy/gl.h>

#include "scenetest.h"

#include <platform/scene/overlay.h>

#include <QPainter>

#include <functional>

using namespace scene;
using namespace scenetest;

namespace {

// A framebuffer that outlives frames, read back top row first.
struct KeptFramebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    QSize size;
    // Needs a current GL context, as does the destructor. The framebuffer is left bound
    // afterwards.
    explicit KeptFramebuffer(QSize s) : size(s) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.width(), s.height());
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width(), s.height());
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    ~KeptFramebuffer() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    QImage read() const {
        QImage image(size, QImage::Format_RGBA8888_Premultiplied);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        // Four bytes a pixel make rows of width * 4 bytes, which is how QImage lays out this
        // format, so the pixels land without padding. GL delivers the bottom row first, hence the
        // vertical flip on return.
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image.mirrored();
    }
};

// The rectangles of a QRegion never overlap, so summing them counts each pixel once.
qint64 area(const QRegion& region) {
    qint64 a = 0;
    for (const QRect& r : region) a += qint64(r.width()) * r.height();
    return a;
}

// A sheet of four 32 x 32 tiles: red, green, blue, white.
TextureRef spriteSheet() {
    QImage sheet(128, 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    const QColor tiles[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    // A transparent border of 4 pixels surrounds each square, which keeps neighbouring colours 8
    // pixels apart: tile 1 fills columns 36 to 59, tile 2 starts at 68.
    for (int i = 0; i < 4; ++i) p.fillRect(i * 32 + 4, 4, 24, 24, tiles[i]);
    return Texture::withImage(sheet);
}

MaterialRef tile(const TextureRef& sheet, int i) {
    auto m = Material::material();
    // Each call makes a new material and a new texture over the shared sheet, even for an equal i.
    // The rectangle is in fractions of the sheet: i = 1 starts at 0.25, which is pixel 32 of 128.
    m->setDiffuseTexture(Texture::withRect(QRectF(i / 4.0, 0, 0.25, 1), *sheet));
    return m;
}

} // namespace

// Compares two renderers on one scene: the fixture's, which draws changes over its earlier frames
// in the kept framebuffer, and a reference, which draws from scratch. A test draws a first frame,
// changes the scene, then calls expectSameAsWhole.
class FrameChanges : public GLTest {
protected:
    const QSize size{1024, 768};
    // Draws the kept frame after a change, and beside it the same frame drawn whole by a
    // renderer of its own; answers what the kept frame drew.
    QRegion expectSameAsWhole(const std::string& what, const QRegion& alsoRedraw = {}) {
        Renderer& kept = offscreen->renderer();
        const QRegion drawn = kept.renderChanges(size, framebuffer->fbo, 1.0, alsoRedraw);
        const QImage changed = framebuffer->read();
        reference.setScene(world);
        // Scene and overlay are the very objects the kept renderer draws, so a difference can come
        // only from how the frame was drawn.
        reference.setOverlayScene(kept.overlayScene());
        const QImage whole = reference.snapshot(size);
        // There is no tolerance: one stale pixel, or one blended twice, fails the comparison.
        EXPECT_EQ(changed, whole) << what << ": differs from the frame drawn whole";
        return drawn;
    }
    void SetUp() override {
        GLTest::SetUp();
        // Returning from the base SetUp does not stop this one, and without a working context the
        // GL calls below must not run.
        if (IsSkipped() || HasFatalFailure()) return;
        framebuffer = std::make_unique<KeptFramebuffer>(size);
    }
    void TearDown() override {
        // GL objects have to go while the context is still there, so this does not wait for the
        // members' destructors. After a skipped SetUp the framebuffer is null and the reset does
        // nothing.
        reference.releaseResources();
        framebuffer.reset();
    }
    std::unique_ptr<KeptFramebuffer> framebuffer;
    Renderer reference;
};

TEST_F(FrameChanges, EachChangeRedrawsLittleAndMatchesTheWholeFrame) {
    // As large as the view, so that there is a backdrop to restore wherever something moves away.
    addPlane(world, 1024, 768, colorMaterial(QColor(40, 90, 160)));
    const TextureRef sheet = spriteSheet();
    auto sprite = addPlane(world, 32, 32, tile(sheet, 0), {-100, 50, 1});
    auto cloud = addPlane(world, 200, 80, colorMaterial(QColor(255, 255, 255, 128)), {200, -100, 2});
    cloud->setOpacity(0.8);
    // Covers the sprite entirely: x from -120 to -60 over the sprite's -116 to -84. A new sprite
    // tile therefore needs this half-transparent plane blended again over a restored backdrop, not
    // on top of its own last result.
    auto over = addPlane(world, 60, 60, colorMaterial(QColor(0, 128, 0, 128)), {-90, 40, 3});
    const qint64 whole = qint64(size.width()) * size.height();
    EXPECT_EQ(area(offscreen->renderer().renderChanges(size, framebuffer->fbo)), whole) << "the first frame: all";
    EXPECT_TRUE(expectSameAsWhole("nothing changed").isEmpty());

    // The order counts, since each case starts from the scene the one before left: the hidden
    // plane is shown again before its colour changes, and the sprite is removed after the cases
    // that use it.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the next sprite tile, under a blended plane", [&] { sprite->geometry()->setMaterials({tile(sheet, 1)}); }},
        {"a tile of the same picture again", [&] { sprite->geometry()->setMaterials({tile(sheet, 1)}); }},
        {"a plane moved partly out of the view",
         [&] {
             // The plane now spans x from 380 to 580 and y from -400 to -320, while the view ends
             // at 512 and -384. The part outside must be clipped, and the old place at (200, -100)
             // restored.
             cloud->setPosition({480, -360, 2});
         }},
        {"a blended plane's opacity", [&] { cloud->setOpacity(0.3); }},
        {"a plane hidden", [&] { over->setHidden(true); }},
        {"a plane shown again", [&] { over->setHidden(false); }},
        {"a plane added on top",
         [&] {
             addPlane(world, 10, 10, colorMaterial(Qt::red), {0, 0, 5});
         }},
        {"a plane removed", [&] { sprite->removeFromParentNode(); }},
        {"a colour", [&] { over->geometry()->firstMaterial()->setDiffuseColor(QColor(128, 0, 0, 128)); }},
    };
    for (const auto& c : cases) {
        c.change();
        const QRegion drawn = expectSameAsWhole(c.what);
        // An upper bound only, 196608 of 786432 pixels, so a case may also draw nothing.
        EXPECT_LT(area(drawn), whole / 4) << c.what << ": only around what changed";
    }
    EXPECT_TRUE(expectSameAsWhole("nothing changed").isEmpty());
    const QRegion asked(QRect(10, 20, 30, 40));
    // With no change in the scene, the answer is exactly the requested rectangle, with no margin
    // added.
    EXPECT_EQ(expectSameAsWhole("asked to redraw a part", asked), asked);
}

TEST_F(FrameChanges, ChangesThatReachEverywhereRedrawTheWholeFrame) {
    addPlane(world, 300, 300, colorMaterial(Qt::blue));
    auto moved = colorMaterial(Qt::red);
    moved->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("uniform vec2 shift;\n"
                                                                        "_geometry.position.xy += shift;\n"));
    addPlane(world, 20, 20, moved)->setRenderingOrder(1);
    // Drawn before the uniform is set, so that setting it counts as a change to a frame already
    // shown.
    offscreen->renderer().renderChanges(size, framebuffer->fbo);
    const qint64 whole = qint64(size.width()) * size.height();
    // Moves the plane in the shader alone. Its node and geometry stay as they were, so a region
    // worked out from their bounds would miss the new place.
    moved->setUniform(QStringLiteral("shift"), QVector2D(400, -300));
    EXPECT_EQ(area(expectSameAsWhole("a geometry modifier's uniform: the plane may be anywhere")), whole);
    camera->setPosition({30, 0, 1000});
    EXPECT_EQ(area(expectSameAsWhole("the camera moved")), whole);
    world->setBackground(QColor(Qt::gray));
    EXPECT_EQ(area(expectSameAsWhole("the background")), whole);
    // Another framebuffer's frame says nothing of this one's.
    KeptFramebuffer other(size);
    offscreen->renderer().render(size, other.fbo);
    EXPECT_EQ(area(expectSameAsWhole("drawn elsewhere in between")), whole);
}

TEST_F(FrameChanges, OverlaySpritesRedrawWhereTheyWereAndAre) {
    addPlane(world, 1024, 768, colorMaterial(Qt::blue));
    auto overlay = OverlayScene::scene(QSizeF(1024, 768));
    auto sprite = SpriteNode::withColor(Qt::red, QSizeF(20, 20));
    sprite->setPosition(QPointF(100, 100));
    overlay->addChild(sprite);
    offscreen->renderer().setOverlayScene(overlay);
    offscreen->renderer().renderChanges(size, framebuffer->fbo);
    // The sprite spans 1005 to 1025 and the view ends at 1024, so the region has to be cut at the
    // edge.
    sprite->setPosition(QPointF(1015, 100)); // partly out of the view
    const QRegion drawn = expectSameAsWhole("a sprite moved");
    // Overlay heights run up and the region's rows run down, so y = 100 is row 668.
    EXPECT_TRUE(drawn.contains(QPoint(100, 768 - 100))) << "where it was";
    EXPECT_TRUE(drawn.contains(QPoint(1020, 768 - 100))) << "where it is";
    // Two places of 20 x 20 are 800 pixels at most; the rest allows for a margin around each.
    EXPECT_LT(area(drawn), 2000);
}

TEST_F(FrameChanges, AFrameCollectedAndDrawnLaterEvenOneNeverDrawnComesOutWhole) {
    addPlane(world, 1024, 768, colorMaterial(Qt::blue));
    auto a = addPlane(world, 40, 40, colorMaterial(Qt::red), {-200, 0, 1});
    auto b = addPlane(world, 40, 40, colorMaterial(Qt::green), {200, 0, 1});
    Renderer& kept = offscreen->renderer();
    kept.renderChanges(size, framebuffer->fbo);
    GLuint buffer = 0;
    // The caller owns this vertex array and its buffer, and hands both back at the end of the
    // test.
    GLuint quad = Renderer::makeUnitQuadArray(buffer);
    // A host drawing elsewhere may drop a frame it made: the next one draws its pixels too.
    a->setPosition({-200, 200, 1});
    // Collecting draws nothing yet. No drawCollected follows before the next collect, so this
    // frame is the dropped one.
    const QRegion first = kept.collectChanges(size, framebuffer->fbo);
    b->setPosition({200, 200, 1});
    const QRegion second = kept.collectChanges(size, framebuffer->fbo);
    // Empty when the second region covers each pixel of the first.
    EXPECT_TRUE((first - second).isEmpty()) << "the dropped frame's change is drawn again";
    EXPECT_LT(area(second), qint64(size.width()) * size.height() / 4);
    kept.drawCollected(quad);
    reference.setScene(world);
    // Compared directly, because expectSameAsWhole calls renderChanges and could itself draw what
    // drawCollected had left out.
    EXPECT_EQ(framebuffer->read(), reference.snapshot(size));
    kept.drawCollected(quad); // drawn once only: nothing is pending
    EXPECT_TRUE(expectSameAsWhole("nothing changed").isEmpty());
    Renderer::releaseUnitQuadArray(quad, buffer);
}

TEST_F(FrameChanges, ScatteredChangesRedrawAroundEachNotTheirCommonBox) {
    addPlane(world, 1024, 768, colorMaterial(QColor(40, 90, 160)));
    // At heights that overlap in part, so that their region falls into many pieces.
    const QVector3D places[] = {{-400, 300, 1}, {400, 320, 1}, {0, 0, 1}, {-400, -300, 1}, {400, -280, 1}};
    std::vector<NodeRef> flecks;
    // At y = 300 and 320 these 40-high planes cover heights 280 to 320 and 300 to 340. QRegion
    // splits into bands of rows, so that half overlap cuts them into several rectangles.
    for (const QVector3D& p : places)
        flecks.push_back(addPlane(world, 60, 40, colorMaterial(QColor(255, 255, 255, 160)), {p.x(), p.y(), p.z()}));
    offscreen->renderer().renderChanges(size, framebuffer->fbo);
    for (size_t i = 0; i < flecks.size(); ++i) {
        const Vector3 at = flecks[i]->position();
        // The step is smaller than the plane, so old and new places overlap in about 67 x 45
        // pixels each, some 15000 for the five. One box around them would take over 500000, far
        // beyond the limit of 35000 below.
        flecks[i]->setPosition({at.x + 7, at.y - 5, at.z});
    }
    const QRegion drawn = expectSameAsWhole("five planes far apart moved");
    for (const QVector3D& p : places) {
        // The world's origin is the middle of the view, so (-400, 300) becomes pixel (112, 84).
        const QPoint centre(int(512 + p.x()), int(384 - p.y())); // the answer's rows run down
        EXPECT_TRUE(drawn.contains(centre)) << p.x() << ", " << p.y();
    }
    // Each plane where it was and is, with a little around: far from the frame's whole.
    EXPECT_LT(area(drawn), 5 * 2 * 70 * 50);
}

// A host that shows a picture keeps it and has only the changed pixels read back into it.
TEST_F(FrameChanges, AKeptPictureIsRenewedOnlyWhereTheFrameChanged) {
    addPlane(world, 1024, 768, colorMaterial(QColor(40, 90, 160)));
    auto moving = addPlane(world, 40, 30, colorMaterial(QColor(255, 255, 255, 160)), {-200, 100, 1});
    Renderer& kept = offscreen->renderer();
    reference.setScene(world);
    auto sameAsWhole = [&](const QImage& picture, const char* what) {
        // QImage calls images of different formats unequal, so the picture is first brought to the
        // format of the snapshot.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied), reference.snapshot(size)) << what;
    };
    const qint64 whole = qint64(size.width()) * size.height();
    // Starts null; the first call has to give it its size and pixels.
    QImage picture;
    EXPECT_EQ(area(kept.renderChangesInto(picture, size)), whole) << "a new picture: all of it";
    sameAsWhole(picture, "the first frame");
    EXPECT_TRUE(kept.renderChangesInto(picture, size).isEmpty()) << "nothing changed: nothing read";

    moving->setPosition({300, -200, 1});
    const QRegion drawn = kept.renderChangesInto(picture, size);
    EXPECT_TRUE(drawn.contains(QPoint(512 - 200, 384 - 100))) << "where it was";
    EXPECT_TRUE(drawn.contains(QPoint(512 + 300, 384 + 200))) << "where it is";
    // The limit is 15728 pixels, while two places of 40 x 30 take 2400.
    EXPECT_LT(area(drawn), whole / 50);
    sameAsWhole(picture, "after a move");

    // A snapshot in between draws a newer frame into the same framebuffer than the picture holds.
    moving->setPosition({0, 0, 1});
    (void)kept.snapshot(size);
    // The picture still shows the plane at (300, -200), but the snapshot has already moved on to
    // (0, 0). Reading only around this last step would leave the old plane standing in the
    // picture.
    moving->setPosition({10, 0, 1});
    EXPECT_EQ(area(kept.renderChangesInto(picture, size)), whole) << "overtaken: read whole";
    sameAsWhole(picture, "after a snapshot in between");
    QImage other;
    EXPECT_EQ(area(kept.renderChangesInto(other, size)), whole) << "another picture knows nothing of the frame";
    // Only the picture renewed last can be updated in part, so taking turns between two reads
    // everything each time.
    EXPECT_EQ(area(kept.renderChangesInto(picture, size)), whole) << "nor the first, once another was renewed";
    // The scene stays the same here, so the change can be noticed only from the picture itself. A
    // partial update would find nothing to read and keep the wrong corner pixel.
    picture.setPixel(0, 0, 0);
    EXPECT_EQ(area(kept.renderChangesInto(picture, size)), whole) << "written to";
    sameAsWhole(picture, "after a write");
    const QSize smaller(512, 384);
    // The image passed in still has 1024 x 768 pixels; the call replaces them and leaves it at the
    // new size.
    EXPECT_EQ(area(kept.renderChangesInto(other, smaller)), qint64(512) * 384) << "another size";
    EXPECT_EQ(other.size(), smaller);
}
