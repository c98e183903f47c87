// The scene layer draws the runtime's layer material modifiers: tiles, parallax,
// oscillation, offset and opacity, rendered headless and read back.

#include "layer_modifiers.h"

#include <platform/scene/shadermodifier.h>
#include <library/runtime/QFNMaterial.h>

#include <numbers>
#include <thread>

#include "../../platform/scene/scenetest.h"

using namespace scene;
using namespace scenetest;

namespace {

// Builds planes in a shared scene, sets uniforms on their materials, renders offscreen and checks
// single pixels, whole images or the box of painted pixels. In the default view one scene unit
// covers one pixel and the scene's origin lands at (512, 384). Scene y points up while image rows
// run down, so expected positions flip y before sampling. Node transforms, uniforms and scene time
// persist from one render to the next, so loops set them again or install a new material before
// each frame.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

} // namespace

class LayerMaterialRender : public GLTest {};

TEST_F(LayerMaterialRender, OpacityThroughAFragmentModifierBlendsOverWhatIsBelow) {
    struct Case {
        // Values outside 0 to 1 are clamped: -1 leaves the green below untouched and 2 gives plain
        // red. At 0.25 red contributes 0.25 * 255, about 64, and green 0.75 * 255, about 191.
        float opacity;
        QColor expected;
    } cases[] = {{0.5f, QColor(128, 127, 0)}, {-1.0f, kGreen}, {2.0f, kRed}, {0.25f, QColor(64, 191, 0)}};
    addPlane(world, 300, 300, colorMaterial(kGreen));
    auto top = colorMaterial(kRed);
    top->setShaderModifier(ShaderEntryPoint::Fragment, QString::fromLatin1(layertest::kFragmentModifier));
    // The higher rendering order draws red after green, which blending needs, since both planes
    // share the same centre.
    addPlane(world, 100, 100, top)->setRenderingOrder(1);
    for (const Case& c : cases) {
        top->setUniform(QStringLiteral("opacity"), c.opacity);
        EXPECT_TRUE(near(at(render(), 512, 384), c.expected)) << "opacity " << c.opacity;
    }
    EXPECT_TRUE(top->isTransparent()) << "#pragma transparent";
}

TEST_F(LayerMaterialRender, LayerModifiersShiftTilesOfASubTexture) {
    // Two columns of two rows: red, green over blue, white. One tile is 50 x 50.
    QImage sheet(100, 100, QImage::Format_ARGB32);
    QPainter p(&sheet);
    p.fillRect(0, 0, 50, 50, kRed);
    p.fillRect(50, 0, 50, 50, kGreen);
    p.fillRect(0, 50, 50, 50, kBlue);
    p.fillRect(50, 50, 50, 50, Qt::white);
    p.end();
    // The sheet must be complete before this call, so the painter is ended first.
    auto whole = Texture::withImage(sheet);
    // Unit rectangles start at the bottom-left: (0, 0, 0.5, 0.5) is the blue tile.
    auto tile = Texture::withRect(QRectF(0, 0, 0.5, 0.5), *whole);
    EXPECT_EQ(tile->size(), QSizeF(50, 50));
    auto m = layertest::makeLayerMaterial(QSizeF(50, 50));
    m->setDiffuseTexture(tile);
    addPlane(world, 50, 50, m);
    // Preparing up front turns a shader that fails to build into its error text instead of a row
    // of wrong colours.
    ASSERT_TRUE(offscreen->renderer().prepare(world->rootNode())) << m->shaderError().toStdString();
    struct Case {
        // Counts in whole tiles from the sub-texture's own place, x to the right and y upwards:
        // from blue, (1, 0) reaches white and (0, 1) reaches red.
        QVector2D tileCoordinate;
        QColor expected;
    } cases[] = {{{0, 0}, kBlue}, {{1, 0}, Qt::white}, {{0, 1}, kRed}, {{1, 1}, kGreen}};
    for (const Case& c : cases) {
        m->setUniform(QStringLiteral("tileCoordinate"), c.tileCoordinate);
        EXPECT_TRUE(near(at(render(), 512, 384), c.expected)) << c.tileCoordinate.x() << "," << c.tileCoordinate.y();
    }
    m->setUniform(QStringLiteral("tileCoordinate"), QVector2D(0, 0));
    // The 50 wide plane now spans 687 to 737, so its centre is found at 712 and the old centre at
    // 512 must be empty. With nothing behind it, half opacity shows in the alpha alone: blue stays
    // 255 and alpha becomes 128.
    m->setUniform(QStringLiteral("offset"), QVector2D(200, 0));
    m->setUniform(QStringLiteral("opacity"), 0.5f);
    QImage img = render();
    EXPECT_TRUE(near(at(img, 712, 384), QColor(0, 0, 255, 128), 3));
    EXPECT_EQ(at(img, 512, 384).alpha(), 0);
}

TEST_F(LayerMaterialRender, LayerModifiersMoveThePlaneForParallaxOscillationAndOffset) {
    auto node = addPlane(world, 20, 20, nullptr);
    // Installs a new material on the node for each use, so uniforms set for one case cannot leak
    // into the next.
    auto atRest = [&] {
        auto m = layertest::makeLayerMaterial(QSizeF(20, 20));
        m->setDiffuseColor(kRed);
        node->geometry()->setMaterials({m});
        return m;
    };
    // The comma runs atRest() first, because the node has no material until then; the value tested
    // is that of prepare().
    ASSERT_TRUE((atRest(), offscreen->renderer().prepare(world->rootNode())))
        << node->geometry()->firstMaterial()->shaderError().toStdString();
    using Uniforms = std::vector<std::pair<const char*, UniformValue>>;
    // The expected shift is angle times magnitude: 0.1 * 200 = 20 and -0.2 * 200 = -40.
    const Uniforms point = {{"parallaxAngle", QVector3D(0.1f, -0.2f, 0)}, {"pointMagnitude", 200.0f}};
    struct Case {
        const char* what;
        Vector4 rotation;
        Vector3 scale;
        Uniforms uniforms;
        // Frequency counts cycles per unit of scene time. At time 1 a frequency of 0.25 is a
        // quarter cycle, where the sine is 1, so the full amplitude (30, -20) shows; the z
        // frequency of 9 completes whole cycles and adds nothing. A cycle offset of 0.75 gives a
        // sine of -1, which turns -20 into 20.
        double time;
        QPointF shift; // of the plane's centre, in scene units
    } cases[] = {
        {"at rest", {0, 0, 1, 0}, {1, 1, 1}, {}, 0, {0, 0}},
        {"point parallax", {0, 0, 1, 0}, {1, 1, 1}, point, 0, {20, -40}},
        // The shift is taken out of the node's own rotation and scale first.
        {"point parallax, turned and scaled", {0, 0, 1, float(std::numbers::pi / 2)}, {2, 2, 1}, point, 0, {20, -40}},
        {"point parallax, stretched", {0, 0, 1, 0}, {2, 0.5f, 1}, point, 0, {20, -40}},
        {"oscillation at t = 1",
         {0, 0, 1, 0},
         {1, 1, 1},
         {{"amplitude", QVector3D(30, -20, 5)}, {"frequency", QVector3D(0.25f, 0.25f, 9)}},
         1.0,
         {30, -20}},
        {"oscillation by cycle offset",
         {0, 0, 1, 0},
         {1, 1, 1},
         {{"amplitude", QVector3D(30, -20, 0)}, {"cycleOffset", QVector3D(0.25f, 0.75f, 0)}},
         0,
         {30, 20}},
        {"offset", {0, 0, 1, 0}, {1, 1, 1}, {{"offset", QVector2D(-40, 25)}}, 0, {-40, 25}},
    };
    for (const Case& c : cases) {
        auto m = atRest();
        for (const auto& [name, value] : c.uniforms) m->setUniform(QString::fromLatin1(name), value);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        offscreen->renderer().setSceneTime(c.time);
        QImage img = render();
        // A shift of (20, -40) is looked for at pixel (532, 424).
        const int x = 512 + int(c.shift.x()), y = 384 - int(c.shift.y());
        EXPECT_TRUE(near(at(img, x, y), kRed)) << c.what;
        // A second probe near the centre shows that the plane has area there. Four pixels still
        // fit the stretched case, whose half height is 20 * 0.5 / 2 = 5.
        EXPECT_TRUE(near(at(img, x - 4, y + 4), kRed)) << c.what;
        // Every nonzero shift exceeds the drawn plane's half size on at least one axis, so the
        // unshifted centre must be clear.
        if (c.shift != QPointF(0, 0)) {
            EXPECT_EQ(at(img, 512, 384).alpha(), 0) << c.what;
        }
    }

    // Line parallax shears the plane about the anchor: with a converted delta of -10 and
    // an angle of 5 the top edge moves 5 right and the bottom edge 5 left.
    auto m = atRest();
    // Transform and time are set again so that this part does not depend on the last row of the
    // table.
    node->setRotation({0, 0, 1, 0});
    node->setScale({1, 1, 1});
    offscreen->renderer().setSceneTime(0);
    m->setUniform(QStringLiteral("parallaxAngle"), QVector3D(5, 0, 0));
    m->setUniform(QStringLiteral("lineMagnitudeDelta"), 1.0f);
    m->setUniform(QStringLiteral("lineAnchorConvertedDelta"), QVector2D(0, -10));
    QImage img = render();
    // Nine units above the centre the shear is 4.5, so the plane covers x from -5.5 to 14.5. The
    // point at 13 is inside and -7 is outside, the reverse of an unsheared plane; nine units
    // below, the picture is mirrored.
    EXPECT_TRUE(near(at(img, 512 + 13, 384 - 9), kRed));
    EXPECT_EQ(at(img, 512 - 7, 384 - 9).alpha(), 0);
    EXPECT_TRUE(near(at(img, 512 - 13, 384 + 9), kRed));
    EXPECT_EQ(at(img, 512 + 7, 384 + 9).alpha(), 0);
}

TEST_F(LayerMaterialRender, SnapshotOnAWorkerThreadEqualsTheMainThreadOne) {
    auto layer = layertest::makeLayerMaterial(QSizeF(300, 200));
    layer->setDiffuseTexture(Texture::withImage(twoToneImage(300, 200)));
    layer->setUniform(QStringLiteral("offset"), QVector2D(-40, 25));
    layer->setUniform(QStringLiteral("opacity"), 0.75f);
    addPlane(world, 300, 200, layer)->setRotation({0, 0, 1, 0.3f});
    addPlane(world, 100, 100, colorMaterial(QColor(0, 255, 0, 128)), {100, 0, 0})->setRenderingOrder(1);
    // The main thread's frame is finished before the worker starts, so the two never draw the
    // shared world at the same time. Both use the same size, which the exact image comparison
    // needs.
    QImage main = render(QSize(512, 384));
    ASSERT_FALSE(main.isNull());
    QImage worker;
    std::thread thread([&] {
        // The renderer is a local of the thread function, so it is created, used and destroyed on
        // the worker thread.
        OffscreenRenderer own;
        own.renderer().setScene(world);
        worker = own.snapshot(QSize(512, 384));
    });
    // Joining comes before any check: worker is written by the other thread, and a fatal assertion
    // that left the test with the thread still joinable would end the process.
    thread.join();
    ASSERT_FALSE(worker.isNull());
    EXPECT_TRUE(worker == main);
    EXPECT_TRUE(main.hasAlphaChannel());
}

namespace {
// Pixels with any alpha, as a box in GL's rows (bottom-up).
QRect paintedBox(const QImage& img) {
    QRect box;
    // Row y from the top becomes height - 1 - y, so the top row of a 768 high image is 767. An
    // image with no painted pixel gives an empty box.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > 0) box |= QRect(x, img.height() - 1 - y, 1, 1);
    return box;
}
} // namespace

TEST_F(LayerMaterialRender, TheLayerMaterialSaysWhereItsModifierPutsThePlane) {
    // Frames are redrawn only around what changed, so the reach must hold every pixel drawn.
    auto node = addPlane(world, 40, 30, nullptr);
    using Uniforms = std::vector<std::pair<const char*, UniformValue>>;
    const struct {
        const char* what;
        Vector4 rotation;
        Vector3 scale;
        Uniforms uniforms;
        double time;
    } cases[] = {
        {"at rest", {0, 0, 1, 0}, {1, 1, 1}, {}, 0},
        {"point parallax about an anchor, turned and scaled",
         {0, 0, 1, 0.7f},
         {2, 1.5f, 1},
         {{"parallaxAngle", QVector3D(0.1f, -0.2f, 0)},
          {"pointMagnitude", 200.0f},
          {"pointAnchor", QVector2D(0.3f, 0.8f)}},
         0},
        {"line parallax, rotated line",
         {0, 0, 1, 0},
         {1, 1, 1},
         {{"parallaxAngle", QVector3D(5, 3, 0)},
          {"lineMagnitudeDelta", 4.0f},
          {"lineAnchorConvertedDelta", QVector2D(0, -10)},
          {"depthLineRotation",
           [] {
               QMatrix4x4 r;
               r.rotate(30, 0, 0, 1);
               // Wrapped as a UniformValue so the matrix fits the list of pairs.
               // QMatrix4x4::rotate takes degrees, whereas the node rotations in this table are in
               // radians.
               return UniformValue(r);
           }()}},
         0},
        {"oscillating, and offset",
         {0, 0, 1, 0},
         {1, 1, 1},
         {{"amplitude", QVector3D(30, -20, 5)},
          {"frequency", QVector3D(0.2f, 0.3f, 9)},
          {"offset", QVector2D(-40, 25)}},
         0.8},
    };
    for (const auto& c : cases) {
        auto m = QFNMaterial::material();
        m->setDiffuseColor(kRed);
        // Bounding size, plane size and the size handed to geometryReach must agree, or the
        // prediction would describe another plane.
        m->setBoundingSize(QPointF(40, 30));
        for (const auto& [name, value] : c.uniforms) m->setUniform(QString::fromLatin1(name), value);
        node->geometry()->setMaterials({m});
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        offscreen->renderer().setSceneTime(c.time);
        const QImage img = render();
        const QRect painted = paintedBox(img);
        ASSERT_FALSE(painted.isEmpty()) << c.what << ": " << m->shaderError().toStdString();
        const auto reach = m->geometryReach(QSizeF(40, 30), node->worldMatrix());
        // Fatal, because reach is dereferenced below.
        ASSERT_TRUE(reach) << c.what;
        const Renderer& r = offscreen->renderer();
        // Applied from right to left: node to world, world to view, view to clip space. Mapping a
        // point also divides by w, so the results run from -1 to 1 across the view.
        const QMatrix4x4 toClip = r.projectionMatrix() * r.viewMatrix() * node->worldMatrix();
        QRectF reached;
        // Each corner is widened by the spread in both directions on x and y, so the box covers
        // movement to either side.
        for (const QVector3D& p : reach->corners)
            for (const float dx : {-1.0f, 1.0f})
                for (const float dy : {-1.0f, 1.0f}) {
                    const QVector3D q = toClip.map(QVector3D(p.x() + dx * std::abs(reach->spread.x()),
                                                             p.y() + dy * std::abs(reach->spread.y()), p.z()));
                    // Clip 0 maps to the middle, 512 of 1024. Y stays bottom-up to match
                    // paintedBox. The tiny size matters because uniting with a rectangle of zero
                    // width and height would ignore it.
                    reached |= QRectF((q.x() + 1) / 2 * img.width(), (q.y() + 1) / 2 * img.height(), 0.001, 0.001);
                }
        // One pixel of slack on each side allows for rounding at the plane's edges.
        EXPECT_TRUE(reached.adjusted(-1, -1, 1, 1).contains(QRectF(painted))) << c.what;
        // Close: not the whole view.
        EXPECT_LT(reached.width() * reached.height(), 4.0 * painted.width() * painted.height() + 20000) << c.what;
    }
}
