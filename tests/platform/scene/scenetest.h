#pragma once

// Helpers of the scene tests: a headless context per test (skipped, with the reason,
// where EGL cannot make one) and a camera that maps one scene unit to one pixel.

#include <platform/scene/offscreen.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

namespace scenetest {

// 1024 x 768 view, orthographic scale 384: scene (x, y) lands on pixel (512 + x, 384 - y).
inline scene::NodeRef addDesignCamera(const scene::SceneRef& s) {
    auto cameraNode = scene::Node::node();
    auto camera = scene::Camera::camera();
    camera->setOrthographicScale(384);
    camera->setZFar(2000);
    cameraNode->setCamera(camera);
    cameraNode->setPosition({0, 0, 1000});
    s->rootNode()->addChildNode(cameraNode);
    return cameraNode;
}

inline scene::NodeRef addPlane(const scene::SceneRef& s, double w, double h, const scene::MaterialRef& m,
                               scene::Vector3 position = {0, 0, 0}) {
    auto node = scene::Node::node();
    auto plane = scene::Plane::plane(w, h);
    plane->insertMaterial(m, 0);
    node->setGeometry(plane);
    node->setPosition(position);
    s->rootNode()->addChildNode(node);
    return node;
}

// Top half red, bottom half blue.
inline QImage twoToneImage(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter p(&img);
    p.fillRect(0, 0, w, h / 2, Qt::red);
    return img;
}

inline scene::MaterialRef colorMaterial(const QColor& c) {
    auto m = scene::Material::material();
    m->setDiffuseColor(c);
    return m;
}

// Set by CI: a machine that cannot render fails the GL tests instead of skipping
// them, so a run that drew nothing never passes.
inline bool glRequired() { return !qEnvironmentVariableIsEmpty("QUILLON_REQUIRE_GL"); }

#define QUILLON_SKIP_WITHOUT_GL(message)                                                                               \
    do {                                                                                                               \
        if (scenetest::glRequired()) GTEST_FAIL() << message << " (QUILLON_REQUIRE_GL is set)";                        \
        GTEST_SKIP() << message;                                                                                       \
    } while (false)

class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!scene::OffscreenContext::isAvailable(&why))
            QUILLON_SKIP_WITHOUT_GL("no headless OpenGL 3.3 context on this machine: " << why.toStdString());
        offscreen = std::make_unique<scene::OffscreenRenderer>();
        ASSERT_TRUE(offscreen->isValid()) << offscreen->errorString().toStdString();
        ASSERT_TRUE(offscreen->context().makeCurrent());
        world = scene::Scene::scene();
        camera = addDesignCamera(world);
        offscreen->renderer().setScene(world);
    }
    QImage render(QSize size = QSize(1024, 768)) { return offscreen->snapshot(size); }
    static QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

    std::unique_ptr<scene::OffscreenRenderer> offscreen;
    scene::SceneRef world;
    scene::NodeRef camera;
};

// Colour channels within 2 of the expected (premultiplied read-back rounding).
inline ::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 2) {
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance &&
        std::abs(actual.alpha() - expected.alpha()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got rgba(" << actual.red() << "," << actual.green() << "," << actual.blue()
                                         << "," << actual.alpha() << ") expected rgba(" << expected.red() << ","
                                         << expected.green() << "," << expected.blue() << "," << expected.alpha()
                                         << ")";
}

} // namespace scenetest
