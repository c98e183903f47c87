// bench-deps: scene
// A story page's worth of drawing: 30 full-screen textured layers with the layer
// shader modifiers (tiles, parallax, oscillation, offset, opacity) at 1024 x 768
// offscreen, against a bare GL loop that draws the same 30 textured quads with a
// fixed shader into the same framebuffer of the same context. Target: the scene's
// frame at most 1.3 times the bare loop's. Times are wall-clock milliseconds per
// frame, glFinish included.

#include "../tests/platform/scene/layer_modifiers.h"

#include <scene/glresources.h>
#include <scene/offscreen.h>
#include <scene/renderer.h>
#include <scene/scene.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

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
    GLuint fbo = 0, color = 0, depth = 0;
    // The bare loop's own objects.
    GLuint program = 0, vao = 0, vbo = 0;
    GLint mvpLocation = -1, opacityLocation = -1;
    std::vector<GLuint> textures;
    bool ok = false;

    Fixture() {
        if (!context.isValid() || !context.makeCurrent()) {
            std::fprintf(stderr, "no headless GL context: %s\n", qPrintable(context.errorString()));
            return;
        }
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);

        for (int i = 0; i < kLayers; ++i) images.push_back(layerImage(i));
        buildScene();
        buildBareLoop();
        ok = renderer.prepare(world->rootNode());
        if (!ok) std::fprintf(stderr, "layer modifiers failed to compile\n");
    }

    void buildScene() {
        auto cameraNode = scene::Node::node();
        auto camera = scene::Camera::camera();
        camera->setOrthographicScale(kHeight / 2.0);
        camera->setZFar(2000);
        cameraNode->setCamera(camera);
        cameraNode->setPosition({0, 0, 1000});
        world->rootNode()->addChildNode(cameraNode);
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

    void buildBareLoop() {
        const char* vs = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_mvp;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    gl_Position = u_mvp * vec4(a_corner * vec2(1024.0, 768.0), 0.0, 1.0);
}
)";
        const char* fs = R"(#version 330 core
in vec2 v_uv;
out vec4 color;
uniform sampler2D u_texture;
uniform float u_opacity;
void main() { color = texture(u_texture, v_uv) * u_opacity; }
)";
        QString error;
        program = scene::gl::linkProgram(QString::fromLatin1(vs), QString::fromLatin1(fs), &error);
        if (!program) std::fprintf(stderr, "bare program: %s\n", qPrintable(error));
        mvpLocation = glGetUniformLocation(program, "u_mvp");
        opacityLocation = glGetUniformLocation(program, "u_opacity");
        static const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        for (const QImage& image : images) {
            QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            GLuint t = 0;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.constBits());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            textures.push_back(t);
        }
    }

    void sceneFrame() {
        renderer.render(QSize(kWidth, kHeight), fbo);
        glFinish();
    }

    void bareFrame() {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(program);
        glBindVertexArray(vao);
        QMatrix4x4 mvp;
        mvp.ortho(-kWidth / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, kHeight / 2.0f, -1, 1);
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.constData());
        glUniform1f(opacityLocation, 0.95f);
        for (GLuint t : textures) {
            glBindTexture(GL_TEXTURE_2D, t);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glFinish();
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture; // lives until exit, with its context current
    return *f;
}

double millisecondsOf(void (Fixture::*frame)(), Fixture& f) {
    auto start = std::chrono::steady_clock::now();
    (f.*frame)();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneFrame30Layers(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context or the modifiers failed");
        return;
    }
    f.sceneFrame(); // warm-up
    for (auto _ : state) f.sceneFrame();
}
BENCHMARK(BM_SceneFrame30Layers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareLoop30Quads(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    f.bareFrame();
    for (auto _ : state) f.bareFrame();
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
        sceneMs += millisecondsOf(&Fixture::sceneFrame, f);
        bareMs += millisecondsOf(&Fixture::bareFrame, f);
        ++frames;
    }
    state.counters["scene_ms"] = sceneMs / frames;
    state.counters["bare_ms"] = bareMs / frames;
    state.counters["ratio"] = bareMs > 0 ? sceneMs / bareMs : 0;
}
BENCHMARK(BM_SceneOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // Textures and images need Qt's GUI classes; no window is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
