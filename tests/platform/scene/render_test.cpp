// Rendered headless and read back: placement, order, blending, modifiers and uniforms,
// scene time, shader failures, textures and snapshots across threads.

#include <epoxy/egl.h>

#include "scenetest.h"

#include <platform/foundation/clock.h>
#include <platform/scene/framesource.h>
#include <platform/scene/shadermodifier.h>

#include <QPainter>

#include <atomic>
#include <thread>

using namespace scene;
using namespace scenetest;

namespace {

// Draws small scenes without a window and checks single pixels of the image read back. With the
// default view, scene (x, y) lands on pixel (512 + x, 384 - y), so expected pixels follow from the
// plane positions. Many tests change the scene and render again with the same renderer, which also
// checks that what it keeps between frames follows the change. Drawing needs the right context
// current on the calling thread, so tests that switch contexts mind the order in which they
// release and restore them.
MaterialRef textured(const TextureRef& t) {
    auto m = Material::material();
    m->setDiffuseTexture(t);
    return m;
}

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kClear(0, 0, 0, 0);

} // namespace

class RenderTest : public GLTest {};

TEST_F(RenderTest, TexturedPlaneCoversExactlyItsPixels) {
    auto node = addPlane(world, 100, 50, textured(Texture::withImage(twoToneImage(100, 50))), {20, 30, 0});
    node->setScale({2, 1, 1});
    // The far edges are exclusive: x 120 is pixel edge 632, so the last column is 631, and y 5 is
    // edge 379, so the last row is 378.
    QImage img = render();
    // Scene x in [-80, 120], y in [5, 55] -> pixels x 432..631, y 329..378.
    const int left = 432, right = 631, top = 329, bottom = 378;
    EXPECT_TRUE(near(at(img, left, top + 5), kRed));
    EXPECT_TRUE(near(at(img, right, top + 5), kRed));
    EXPECT_TRUE(near(at(img, left, bottom - 5), kBlue)) << "the image's top row shows at the top";
    EXPECT_TRUE(near(at(img, right, bottom), kBlue));
    // One pixel beyond each side must still be transparent, which catches an edge rounded
    // outwards.
    EXPECT_EQ(at(img, left - 1, top + 5).alpha(), 0);
    EXPECT_EQ(at(img, right + 1, top + 5).alpha(), 0);
    EXPECT_EQ(at(img, left + 5, top - 1).alpha(), 0);
    EXPECT_EQ(at(img, left + 5, bottom + 1).alpha(), 0);
    // Counting the whole image also finds gaps inside the plane and stray pixels far from it,
    // which the samples above would miss.
    int covered = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) covered += img.pixelColor(x, y).alpha() > 0;
    EXPECT_EQ(covered, 200 * 50);
}

TEST_F(RenderTest, RenderingOrderDecidesWhichOverlappingPlaneShows) {
    auto red = addPlane(world, 200, 200, colorMaterial(kRed));
    auto green = addPlane(world, 200, 200, colorMaterial(kGreen));
    // Green comes later in the tree, so red can show only because of its higher order.
    red->setRenderingOrder(2);
    green->setRenderingOrder(1);
    EXPECT_TRUE(near(at(render(), 512, 384), kRed));
    // Only the order changes between the two renders, so the renderer must sort again and not
    // reuse the last sequence.
    red->setRenderingOrder(0);
    EXPECT_TRUE(near(at(render(), 512, 384), kGreen));
}

// Half-transparent planes of one rendering order draw far to near, whatever their
// order in the tree: the nearer one's colour weighs twice the farther one's.
TEST_F(RenderTest, TransparentPlanesOfOneOrderBlendFarToNear) {
    auto red = addPlane(world, 200, 200, colorMaterial(kRed));
    auto green = addPlane(world, 200, 200, colorMaterial(kGreen));
    red->setOpacity(0.5);
    green->setOpacity(0.5);
    // The nearer plane adds 0.5 of its colour, and the farther one's 0.5 is halved to 0.25, for an
    // alpha of 0.75 or 191. Divided by that alpha, the colours are 2/3 and 1/3 of 255: 170 and 85.
    const struct {
        float redZ, greenZ;
        QColor expected;
    } cases[] = {
        {10, -10, QColor(170, 85, 0, 191)}, // red nearer, though first in the tree
        {-10, 10, QColor(85, 170, 0, 191)},
    };
    for (const auto& c : cases) {
        red->setPosition({0, 0, c.redZ});
        green->setPosition({0, 0, c.greenZ});
        EXPECT_TRUE(near(at(render(), 512, 384), c.expected, 3)) << "red at z " << c.redZ;
    }
}

TEST_F(RenderTest, GeometryModifierMovesThePlaneByACustomUniform) {
    auto m = colorMaterial(kRed);
    m->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("uniform vec2 shift;\n"
                                                                    "_geometry.position.xy += shift;\n"));
    addPlane(world, 20, 20, m);
    EXPECT_TRUE(near(at(render(), 512, 384), kRed)) << "unset uniforms read as zero";
    // The value is set after a first render, so it must reach a program that is already in use.
    m->setUniform(QStringLiteral("shift"), QVector2D(100, -50));
    QImage img = render();
    EXPECT_EQ(at(img, 512, 384).alpha(), 0);
    // Scene y points up, so a shift of -50 lands 50 rows lower, at 434.
    EXPECT_TRUE(near(at(img, 612, 434), kRed));
    // Two materials sharing the program each get their own value.
    auto other = colorMaterial(kBlue);
    // This material leaves shift unset. It must stay at the centre and not pick up the (100, -50)
    // of the material it shares the program with.
    other->setShaderModifier(ShaderEntryPoint::Geometry, m->shaderModifier(ShaderEntryPoint::Geometry));
    addPlane(world, 20, 20, other);
    img = render();
    EXPECT_TRUE(near(at(img, 612, 434), kRed));
    EXPECT_TRUE(near(at(img, 512, 384), kBlue));

    // A mat4 set as a transform of the row-vector form maps as that transform does:
    // a quarter turn, then 100 right and 50 up, stands the 40 x 10 plane upright there.
    auto turned = colorMaterial(kGreen);
    turned->setShaderModifier(ShaderEntryPoint::Geometry,
                              QStringLiteral("uniform mat4 place;\n"
                                             "_geometry.position = place * _geometry.position;\n"));
    Transform3D place; // rows (0, 1), (-1, 0), translation in m41, m42
    // As a row vector, the plane's right end (20, 0) turns to (0, 20) and moves to (100, 70),
    // above the new centre. The shader multiplies from the other side, so the uniform has to
    // arrive in the form that gives the same result.
    place.m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 100, 50, 0, 1};
    turned->setUniform(QStringLiteral("place"), place);
    addPlane(world, 40, 10, turned, {0, 0, 0});
    img = render();
    // The centre is now pixel (612, 334). Fifteen rows up is within the half length of 20, while
    // fifteen columns aside is beyond the half width of 5; a plane that was not turned would fail
    // both checks.
    EXPECT_TRUE(near(at(img, 612, 334 - 15), kGreen));
    EXPECT_EQ(at(img, 612 + 15, 334).alpha(), 0);
}

TEST_F(RenderTest, SceneTimeReachesTheShader) {
    auto m = colorMaterial(kRed);
    // A quarter cycle per second: at t = 1 the plane is at +amplitude.
    m->setShaderModifier(
        ShaderEntryPoint::Geometry,
        QStringLiteral("uniform float amplitude;\n"
                       "_geometry.position.x += amplitude * sin(6.283185307 * 0.25 * scn_frame.time);\n"
                       "_geometry.position.y += amplitude * sin(6.283185307 * 0.25 * u_time);\n"));
    m->setUniform(QStringLiteral("amplitude"), 100.0f);
    addPlane(world, 10, 10, m);
    Renderer& r = offscreen->renderer();
    r.setSceneTime(1.0);
    // The x shift reads scn_frame.time and the y shift reads u_time, so a hit on the diagonal
    // proves that both carry the same time.
    EXPECT_TRUE(near(at(render(), 612, 284), kRed));

    // While playing, the scene time runs with the clock; paused scenes stand still.
    auto clock = foundation::useManualClock(50.0);
    r.setSceneTime(0);
    r.setPlaying(true);
    EXPECT_TRUE(near(at(render(), 512, 384), kRed));
    clock->advance(3.0); // sin(3/2 pi) = -1
    EXPECT_TRUE(near(at(render(), 412, 484), kRed));
    world->setPaused(true);
    clock->advance(1.0);
    // The clock has gone on to 4 s after the start, but the paused scene stays at 3 s.
    EXPECT_TRUE(near(at(render(), 412, 484), kRed));
    EXPECT_DOUBLE_EQ(r.sceneTime(), 3.0);
    // The clock is global and this test put it in by itself, so it also has to take it out.
    foundation::setClock(nullptr);
}

TEST_F(RenderTest, ABrokenModifierIsReportedAndTheMaterialDrawsWithoutIt) {
    QStringList reported;
    // The handler refers to a local list, so it must be removed before the test returns.
    setShaderErrorHandler([&](const QString& message) { reported << message; });
    auto m = colorMaterial(kRed);
    m->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("_geometry.position.xy += undefinedThing;\n"));
    addPlane(world, 20, 20, m);
    EXPECT_TRUE(near(at(render(), 512, 384), kRed));
    // A second frame with the same broken snippet gives a repeated report the chance to appear.
    render();
    // Removed ahead of the ASSERT below, which leaves the function when it fails.
    setShaderErrorHandler(nullptr);
    ASSERT_EQ(reported.size(), 1) << "told once, not every frame";
    EXPECT_TRUE(m->shaderError().contains(QStringLiteral("geometry modifier"))) << m->shaderError().toStdString();
    // The line number counts within the snippet, not within the whole shader built around it.
    EXPECT_TRUE(m->shaderError().contains(QStringLiteral("line 1"))) << m->shaderError().toStdString();
    // prepare() reports the failure through its result, without drawing a frame.
    EXPECT_FALSE(offscreen->renderer().prepare(world->rootNode()));
    // A corrected snippet clears the error.
    m->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("_geometry.position.x += 0.0;\n"));
    // The error text is read after this call, because preparing the new snippet is what clears it.
    EXPECT_TRUE(offscreen->renderer().prepare(world->rootNode()));
    EXPECT_TRUE(m->shaderError().isEmpty());
}

TEST_F(RenderTest, PlanesWithoutContentsLeaveWhatIsBelow) {
    addPlane(world, 300, 300, colorMaterial(kRed));
    auto none = Material::material();
    none->clearDiffuse();
    auto empty = textured(Texture::withImage(QImage()));
    // Both planes lie in front of the red one and draw after it, so anything they drew would show
    // at their centres, the two pixels checked.
    addPlane(world, 100, 100, none, {-60, 0, 10})->setRenderingOrder(1);
    addPlane(world, 100, 100, empty, {60, 0, 10})->setRenderingOrder(1);
    QImage img = render();
    EXPECT_TRUE(near(at(img, 512 - 60, 384), kRed));
    EXPECT_TRUE(near(at(img, 512 + 60, 384), kRed));
}

TEST_F(RenderTest, WithoutItsContextARendererDrawsNothingAndInAnotherItStartsAfresh) {
    addPlane(world, 100, 100, textured(Texture::withImage(twoToneImage(100, 100))));
    Renderer& r = offscreen->renderer();
    const QImage first = render();
    ASSERT_FALSE(first.isNull());
    // From here this thread has no current context, until the test makes another one current.
    offscreen->context().doneCurrent();
    EXPECT_TRUE(r.snapshot(QSize(1024, 768)).isNull()) << "no context: failure, not stale pixels";
    r.releaseOwnObjects(); // no GL calls without the context
    // Another context, sharing nothing: the renderer's old names mean nothing there.
    OffscreenContext other;
    ASSERT_TRUE(other.makeCurrent());
    // The images are compared whole, so everything must have been uploaded again for the new
    // context.
    EXPECT_TRUE(r.snapshot(QSize(1024, 768)) == first);
    // Releasing comes before doneCurrent(), since the objects belong to this context and can be
    // deleted only while it is current.
    r.releaseResources();
    other.doneCurrent();
    // The first context comes back for the last render.
    ASSERT_TRUE(offscreen->context().makeCurrent());
    EXPECT_TRUE(render() == first);
}

TEST_F(RenderTest, OffscreenContextsGoingAwayLeaveTheThreadsCurrentContextCurrent) {
    ASSERT_TRUE(offscreen->context().isCurrent());
    { OffscreenContext other; }
    { OffscreenRenderer unused; }
    {
        OffscreenRenderer used(&offscreen->context());
        used.renderer().setScene(world);
        ASSERT_FALSE(used.snapshot(QSize(8, 8)).isNull()); // made current by the snapshot
        // The snapshot left the other renderer's context current. Switching back first means that
        // renderer is destroyed while a foreign context is current, and that one must survive.
        ASSERT_TRUE(offscreen->context().makeCurrent());
    }
    EXPECT_TRUE(offscreen->context().isCurrent());
    {
        // The pointer lets the context be destroyed at a chosen point, while it is still current.
        auto own = std::make_unique<OffscreenContext>();
        ASSERT_TRUE(own->makeCurrent());
        own.reset(); // current when destroyed: nothing to put back
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(RenderTest, SnapshotsBeyondTheLimitsFailAndTheNextOneWorks) {
    addPlane(world, 100, 100, colorMaterial(kRed));
    ASSERT_FALSE(render(QSize(64, 64)).isNull());
    // Too large both ways, too long in one direction only, negative, and empty: each must give a
    // null image and not a crash or a clamped size.
    for (QSize size : {QSize(100000, 100000), QSize(1, 1 << 20), QSize(-5, 10), QSize(0, 0)})
        EXPECT_TRUE(render(size).isNull()) << size.width() << "x" << size.height();
    // The size is the one that worked before the failures, so a half-changed target left behind by
    // them would show here.
    EXPECT_TRUE(near(at(render(QSize(64, 64)), 32, 32), kRed));
}

TEST_F(RenderTest, SurfaceModifierAndNodeOpacity) {
    // A vertical gradient from the texture coordinate, as a background would use.
    auto m = Material::material();
    // The material has no texture or colour of its own; the snippet alone supplies the diffuse
    // colour.
    m->setShaderModifier(ShaderEntryPoint::Surface,
                         QStringLiteral("uniform vec4 topRGBA;\nuniform vec4 bottomRGBA;\n"
                                        "_surface.diffuse = mix(topRGBA, bottomRGBA, _surface.diffuseTexcoord.y);\n"));
    m->setUniform(QStringLiteral("topRGBA"), QVector4D(1, 0, 0, 1));
    m->setUniform(QStringLiteral("bottomRGBA"), QVector4D(0, 0, 1, 1));
    auto node = addPlane(world, 100, 100, m);
    QImage img = render();
    // The plane covers rows 334 to 433. The centre of row 335 is 1.5% into the gradient, which is
    // about 4 of 255, hence the wider tolerance.
    EXPECT_TRUE(near(at(img, 512, 335), kRed, 4));
    EXPECT_TRUE(near(at(img, 512, 432), kBlue, 4));
    node->setOpacity(0.5);
    img = render();
    EXPECT_NEAR(at(img, 512, 335).alpha(), 128, 2);
}

namespace {
// A source whose colour and serial are set separately, so a test can change the picture without
// announcing it.
class TestFrames : public FrameSource {
public:
    QSizeF frameSize() const override { return {4, 4}; }
    uint64_t frameSerial() const override { return serial; }
    QImage currentFrame() const override {
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(color);
        return img;
    }
    uint64_t serial = 1;
    QColor color = Qt::red;
};
} // namespace

TEST_F(RenderTest, FrameSourceContentsFollowTheirSerial) {
    auto frames = std::make_shared<TestFrames>();
    auto m = Material::material();
    m->setDiffuseFrameSource(frames);
    addPlane(world, 40, 40, m);
    EXPECT_TRUE(near(at(render(), 512, 384), kRed));
    frames->color = Qt::green;
    // The serial alone tells the renderer that a frame is new, so a source must raise it whenever
    // its picture changes.
    EXPECT_TRUE(near(at(render(), 512, 384), kRed)) << "same serial: not uploaded again";
    frames->serial = 2;
    EXPECT_TRUE(near(at(render(), 512, 384), kGreen));
}

TEST_F(RenderTest, SharingContextsDrawOnTwoThreadsAtOnce) {
    // Each thread uploads a new texture every frame and lets the last one go, so both
    // change the share group's tables while the other draws.
    std::atomic<int> wrong{0};
    // Each thread has its own renderer, scene and camera; only the share group is common. Failures
    // are counted in an atomic and checked after the threads have ended.
    auto work = [&](QColor color) {
        OffscreenRenderer own(&offscreen->context());
        auto mine = Scene::scene();
        addDesignCamera(mine);
        // The plane is larger than the view, so the sampled pixel is always covered. It starts
        // without a material and gets one before each snapshot.
        auto node = addPlane(mine, 2000, 2000, nullptr);
        own.renderer().setScene(mine);
        for (int frame = 0; frame < 40; ++frame) {
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(color);
            // Replacing the materials drops the previous texture, so an upload and a release
            // happen in every frame after the first.
            node->geometry()->setMaterials({textured(Texture::withImage(picture))});
            QImage shot = own.snapshot(QSize(16, 16));
            if (shot.isNull() || !near(shot.pixelColor(8, 8), color)) ++wrong;
        }
    };
    offscreen->context().doneCurrent();
    // The colours differ, so a texture that turned up in the other thread's picture would be
    // counted as wrong.
    std::thread a(work, kRed), b(work, kBlue);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(RenderTest, SubTexturesAndSharingContextsDrawTheSamePixels) {
    auto texture = Texture::withImage(twoToneImage(64, 64));
    addPlane(world, 64, 64, textured(texture));
    // The rectangle is in unit coordinates with y upwards, so 0.5 to 1 is the image's upper, red
    // half.
    addPlane(world, 64, 64, textured(Texture::withRect(QRectF(0, 0.5, 1, 0.5), *texture)), {100, 0, 0});
    QImage img = render();
    EXPECT_TRUE(near(at(img, 512, 384 - 16), kRed));
    // Sixteen rows below the centre, the whole image would show blue; red there proves that only
    // the upper half is used.
    EXPECT_TRUE(near(at(img, 612, 384 + 16), kRed)) << "the top half, stretched";
    // A second context sharing with the first draws from the same uploads.
    OffscreenRenderer shared(&offscreen->context());
    shared.renderer().setScene(world);
    // Both renderers draw the same scene object, and the results must match in every pixel.
    EXPECT_TRUE(shared.snapshot(QSize(1024, 768)) == img);
}
