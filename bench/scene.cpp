// bench-deps: Quillon::scene
// A story page's worth of drawing: 30 full-screen textured layers with the layer
// shader modifiers (tiles, parallax, oscillation, offset, opacity) at 1024 x 768
// offscreen, against a bare GL loop that draws the same 30 textured quads with a
// fixed shader into the same framebuffer of the same context. Target: the scene's
// frame at most 1.3 times the bare loop's. Times are wall-clock milliseconds per
// frame, glFinish included.

#include "glbench.h"
#include "gui_main.h"

#include <platform/scene/offscreen.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>

#include <benchmark/benchmark.h>

#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "../tests/library/runtime/layer_modifiers.h"

namespace {

constexpr int kLayers = 30;
constexpr int kWidth = 1024, kHeight = 768;

QImage layerImage(int i) {
    // Mostly transparent with an opaque band, like a cut-out layer; each one different.
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((i * 37) % 360, 200, 230, 220));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(100 + i * 28, 200 + (i % 7) * 50), 300, 180);
    p.fillRect(0, kHeight - 40 - i * 10, kWidth, 30, QColor(20, 20, 20, 160));
    return img;
}

struct Fixture {
    scene::OffscreenContext context;
    scene::Renderer renderer;
    scene::SceneRef world = scene::Scene::scene();
    std::vector<QImage> images;
    glbench::Framebuffer target;
    glbench::BareQuads bare;
    bool ok = false;

    Fixture() {
        if (!context.isValid() || !context.makeCurrent()) {
            std::fprintf(stderr, "no headless GL context: %s\n", qPrintable(context.errorString()));
            return;
        }
        target.create(kWidth, kHeight);
        for (int i = 0; i < kLayers; ++i) images.push_back(layerImage(i));
        buildScene();
        bare.build();
        for (const QImage& image : images) bare.upload(image);
        ok = renderer.prepare(world->rootNode());
        if (!ok) std::fprintf(stderr, "layer modifiers failed to compile\n");
    }

    void buildScene() {
        world->rootNode()->addChildNode(glbench::orthographicCamera(kHeight));
        for (int i = 0; i < kLayers; ++i) {
            auto node = scene::Node::node();
            auto plane = scene::Plane::plane(kWidth, kHeight);
            auto m = layertest::makeLayerMaterial(QSizeF(kWidth, kHeight));
            m->setDiffuseTexture(scene::Texture::withImage(images[size_t(i)]));
            // Live layer effects: parallax and oscillation move every layer a little.
            m->setUniform(QStringLiteral("parallaxAngle"), QVector3D(0.1f, -0.05f, 0));
            m->setUniform(QStringLiteral("pointMagnitude"), float(i) * 0.5f);
            m->setUniform(QStringLiteral("amplitude"), QVector3D(2, 1, 0));
            m->setUniform(QStringLiteral("frequency"), QVector3D(0.2f, 0.1f, 0));
            m->setUniform(QStringLiteral("opacity"), 0.95f);
            plane->insertMaterial(m, 0);
            node->setGeometry(plane);
            node->setRenderingOrder(i);
            world->rootNode()->addChildNode(node);
        }
        renderer.setScene(world);
        renderer.setPlaying(true);
    }

    void sceneFrame() {
        renderer.render(QSize(kWidth, kHeight), target.fbo);
        glFinish();
    }

    void bareFrame() {
        bare.begin(target.fbo, kWidth, kHeight);
        QMatrix4x4 mvp;
        mvp.ortho(-kWidth / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, kHeight / 2.0f, -1, 1);
        mvp.scale(kWidth, kHeight);
        for (GLuint t : bare.textures) bare.draw(t, mvp, 0.95f);
        bare.end();
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture; // lives until exit, with its context current
    return *f;
}

void BM_SceneFrame30Layers(benchmark::State& state) {
    glbench::timeFrames(state, fixture(), "no headless GL context or the modifiers failed",
                        [](auto& f) { f.sceneFrame(); });
}
BENCHMARK(BM_SceneFrame30Layers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareLoop30Quads(benchmark::State& state) {
    glbench::timeFrames(state, fixture(), "no headless GL context", [](auto& f) { f.bareFrame(); });
}
BENCHMARK(BM_BareLoop30Quads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Both loops alternately, so machine load affects them alike; reports the ratio.
void BM_SceneOverBare(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context or the modifiers failed");
        return;
    }
    double sceneMs = 0, bareMs = 0;
    int frames = 0;
    for (auto _ : state) {
        sceneMs += glbench::millisecondsOf([&] { f.sceneFrame(); });
        bareMs += glbench::millisecondsOf([&] { f.bareFrame(); });
        ++frames;
    }
    state.counters["scene_ms"] = sceneMs / frames;
    state.counters["bare_ms"] = bareMs / frames;
    state.counters["ratio"] = bareMs > 0 ? sceneMs / bareMs : 0;
}
BENCHMARK(BM_SceneOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
