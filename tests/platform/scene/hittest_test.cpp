// Hit tests and projections need no GL context: only the camera and the view size.

#include "scenetest.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace scene;
using namespace scenetest;

namespace {

// Asks a Renderer what lies under a view point and where scene points land, without drawing a
// frame. The fixture ties a fresh scene, its camera and a 1024 x 768 view together; each test then
// adds planes or changes the camera before it asks. The scene origin is at view point (512, 384),
// view y grows downwards, and one view point is one scene unit until a test sets another scale.
struct HitFixture : ::testing::Test {
    HitFixture() {
        world = Scene::scene();
        camera = addDesignCamera(world);
        renderer.setScene(world);
        renderer.setViewportSize(QSizeF(1024, 768));
    }
    SceneRef world;
    NodeRef camera;
    Renderer renderer;
};

// The comparisons are strict, so a NaN in either vector gives false.
bool close(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

} // namespace

TEST_F(HitFixture, AllPlanesUnderThePointFrontFirstWithLocalCoordinates) {
    auto back = addPlane(world, 400, 400, colorMaterial(Qt::red), {0, 0, 0});
    back->setName(QStringLiteral("back"));
    auto front = addPlane(world, 100, 50, colorMaterial(Qt::green), {50, 20, 10});
    front->setName(QStringLiteral("front"));
    front->setScale({2, 2, 1});
    front->setRotation({0, 0, 1, float(std::numbers::pi / 2)});
    // View (592, 334) is scene (80, 50): 30 right and 30 up of the front plane's centre,
    // which after the quarter turn and the scale is local (15, -15).
    auto hits = renderer.hitTest(QPointF(592, 334));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node, front);
    // Forwards, local (15, -15) scales to (30, -30), turns to (30, 30) and moves by (50, 20) to
    // scene (80, 50).
    EXPECT_TRUE(close(hits[0].localCoordinates, {15, -15, 0}))
        << hits[0].localCoordinates.x << "," << hits[0].localCoordinates.y;
    EXPECT_TRUE(close(hits[0].worldCoordinates, {80, 50, 10}));
    // Texture v runs down from the top edge: u = 0.5 + 15 / 100 = 0.65 and v = 0.5 + 15 / 50 =
    // 0.8.
    EXPECT_NEAR(hits[0].textureCoordinates.x(), 0.65, 1e-4);
    EXPECT_NEAR(hits[0].textureCoordinates.y(), 0.8, 1e-4);
    EXPECT_EQ(hits[1].node, back);
    EXPECT_TRUE(close(hits[1].localCoordinates, {80, 50, 0}));
    EXPECT_LT(hits[0].distance, hits[1].distance);

    HitTestOptions first;
    first.firstFoundOnly = true;
    EXPECT_EQ(renderer.hitTest(QPointF(592, 334), first).size(), 1u);
    EXPECT_TRUE(renderer.hitTest(QPointF(10, 10)).empty());
    front->setHidden(true);
    EXPECT_EQ(renderer.hitTest(QPointF(592, 334)).size(), 1u);
    // An empty canvas sizes its camera to scale 0: nothing is hit, nothing breaks.
    camera->camera()->setOrthographicScale(0);
    EXPECT_TRUE(renderer.hitTest(QPointF(592, 334)).empty());
}

TEST_F(HitFixture, DamagedPlacementsAndSizesAreNeverHit) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    addPlane(world, 10, 10, colorMaterial(Qt::red), {nan, 0, 0});
    addPlane(world, 10, 10, colorMaterial(Qt::red))->setScale({inf, 1, 1});
    addPlane(world, std::nan(""), 10, colorMaterial(Qt::red));
    addPlane(world, 10, 10, colorMaterial(Qt::red))->setRotation({nan, 0, 1, 1});
    // The middle point is over the origin, where three of the planes are centred. Comparisons with
    // NaN are false, so a bounds check that only rejects points outside would let such a plane
    // through.
    for (QPointF p : {QPointF(10, 10), QPointF(512, 384), QPointF(1000, 700)})
        EXPECT_TRUE(renderer.hitTest(p).empty()) << p.x() << "," << p.y();
}

TEST_F(HitFixture, CoplanarPlanesAnswerTheLaterDrawnFirst) {
    auto a = addPlane(world, 100, 100, colorMaterial(Qt::red));
    auto b = addPlane(world, 100, 100, colorMaterial(Qt::green));
    // Both planes lie at z 0, so distance cannot sort them. The orders run against the tree order,
    // which shows that the rendering order decides.
    a->setRenderingOrder(5);
    b->setRenderingOrder(3);
    auto hits = renderer.hitTest(QPointF(512, 384));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node, a);
    EXPECT_EQ(hits[1].node, b);
}

TEST_F(HitFixture, PlanesSeenFromBehindAreHitOnlyWhenDoubleSided) {
    auto node = addPlane(world, 100, 100, colorMaterial(Qt::red));
    // A half turn about y keeps the centre in place and changes only which side faces the camera.
    node->setRotation({0, 1, 0, float(std::numbers::pi)});
    EXPECT_TRUE(renderer.hitTest(QPointF(512, 384)).empty());
    node->geometry()->firstMaterial()->setDoubleSided(true);
    EXPECT_EQ(renderer.hitTest(QPointF(512, 384)).size(), 1u);
}

TEST_F(HitFixture, ProjectAndUnprojectRoundTrip) {
    const Vector3 origin = renderer.projectPoint({0, 0, 0});
    EXPECT_TRUE(close(origin, {512, 384, 0.5f}, 1e-3f)) << origin.z;
    camera->setPosition({30, -20, 1000});
    camera->camera()->setOrthographicScale(192); // two view points per scene unit
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{100, 50, 0}, Vector3{-300, 200, 400}, Vector3{7, -3, -900}}) {
        Vector3 v = renderer.projectPoint(p);
        EXPECT_TRUE(close(renderer.unprojectPoint(v), p, 1e-2f)) << p.x << "," << p.y << "," << p.z;
    }
    // The point is (100, 50) from the camera's (30, -20); at two view points per unit that is 200
    // right and 100 up.
    Vector3 v = renderer.projectPoint({130, 30, 0});
    EXPECT_NEAR(v.x, 512 + 200, 1e-3);
    EXPECT_NEAR(v.y, 384 - 100, 1e-3);
    // View points at depth 0 lie on the near plane.
    EXPECT_NEAR(renderer.unprojectPoint({512, 384, 0}).z, 999, 1e-2);
}

TEST_F(HitFixture, ShorterSideScaleFitsPortraitAndLandscape) {
    camera->camera()->setOrthographicAxis(OrthographicAxis::ShorterSide);
    // The scale is half the scene length along the shorter side, so 50 shows 100 units there.
    camera->camera()->setOrthographicScale(50);
    renderer.setViewportSize(QSizeF(300, 100));
    EXPECT_NEAR(renderer.projectPoint({150, 50, 0}).x, 300, 1e-3); // 300 x 100 of scene fills the view
    renderer.setViewportSize(QSizeF(100, 300));
    // In portrait the width is the shorter side, so the height shows 300 units and y 150 is the
    // top edge.
    EXPECT_NEAR(renderer.projectPoint({50, 150, 0}).y, 0, 1e-3);
}
