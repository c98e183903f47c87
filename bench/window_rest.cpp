// bench-deps: Quillon::player Quillon::ui Qt6::OpenGL
// The player's window on screen (run it under a virtual X server: xvfb-run -a), with
// the window's own count of frames drawn.
//
// The sample story's first page, once loaded and settled, left alone for three seconds
// in each of three states: as it is (clouds drift, the sun and a tree sway, the
// butterfly bobs: motion in every frame), with that ambient motion stopped so that only
// its sprite sheets loop (the butterfly's wings), and with the sheets stopped too, at
// rest. Each reports frames drawn per second and the process's CPU seconds per second
// (all threads: the software rasteriser's too). Targets: at rest no frames and next to
// no CPU; with only the sheets, no more frames than their tiles change and CPU per
// second at most a tenth of the moving page's (a frame is drawn only where it changed:
// around the wings).
//
// Main-thread time per drawn frame on the moving page beside its floor, taking turns,
// the least of each: a bare GL loop in a window of the same size that draws the page's
// own frame with the least code (the quads the page's scene and overlay make, read from
// them: their pictures, where they land, how strongly, in the renderer's order; then the
// window's view picture), redrawn whole every frame. That it draws the same pixels is
// checked at rest against the window's own frame. Target: at most 1.2 times. The window
// draws on a thread of its own; that thread's time and the process's per frame are
// reported beside the floor's too. A bare loop drawing one full-window quad is measured
// for reference (it is not the page's frame).

#include "glbench.h"

#include <platform/foundation/bundle.h>
#include <platform/scene/overlay.h>
#include <platform/scene/renderer.h>
#include <platform/ui/sceneview.h>
#include <platform/ui/window.h>
#include <library/runtime/QFNMaterial.h>
#include <library/runtime/QFNNode.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/page/QFNViewController.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const QString kStory = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);
constexpr int kSettleMs = 2000, kMeasureMs = 3000;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double mainThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds of the process's threads of that name (the window's drawing thread), 0
// without any.
double namedThreadCpuSeconds(const QByteArray& name) {
    double seconds = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name) continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly)) seconds += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}
const QByteArray kDrawingThread = "window drawing";

// Frames, process CPU, main-thread CPU and the drawing thread's over a span of the event loop.
struct Span {
    int frames = 0;
    double wall = 0, cpu = 0, mainThread = 0, drawThread = 0;
};

template <class StartCounting> Span measure(int& frameCounter, StartCounting&& started) {
    Span span;
    // A loop of its own: the application's quit() would close the windows.
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, [&] {
        frameCounter = 0;
        span.cpu = processCpuSeconds();
        span.mainThread = mainThreadCpuSeconds();
        span.drawThread = namedThreadCpuSeconds(kDrawingThread);
        started();
        QTimer::singleShot(kMeasureMs, [&] {
            span.frames = frameCounter;
            span.cpu = processCpuSeconds() - span.cpu;
            span.mainThread = mainThreadCpuSeconds() - span.mainThread;
            span.drawThread = namedThreadCpuSeconds(kDrawingThread) - span.drawThread;
            span.wall = kMeasureMs / 1000.0;
            loop.quit();
        });
    });
    loop.exec();
    return span;
}

// The least a window's frame does: one full-window textured quad, drawn continuously.
class BareWindow : public QOpenGLWindow {
public:
    int frames = 0;
    glbench::BareQuads quads;
    GLuint texture = 0;

protected:
    void initializeGL() override {
        quads.build();
        QImage picture(1024, 768, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(40, 120, 200));
        texture = quads.upload(picture);
    }
    void paintGL() override {
        QMatrix4x4 mvp;
        mvp.scale(2, 2);
        quads.begin(defaultFramebufferObject(), width(), height());
        quads.draw(texture, mvp, 1);
        quads.end();
        ++frames;
        update();
    }
};

// One quad of the page's frame: the unit quad (corners at +-0.5) into clip space, its
// picture sampled at (corner uv + tile) * map.xy + map.zw, times a premultiplied colour.
struct FrameQuad {
    QImage picture; // null: the colour alone
    bool nearest = false;
    QMatrix4x4 toClip;
    QVector4D map{1, 1, 0, 0};
    QVector2D tile;
    QVector4D color{1, 1, 1, 1};
};

struct PageFrame {
    QVector4D clear;
    std::vector<FrameQuad> quads;
    bool complete = true; // false: the page shows something the floor cannot draw (a film)
};

QVector4D premultiplied(const QColor& c, double alpha = 1) {
    const float a = float(c.alphaF() * alpha);
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}

QVector4D mapOf(const QRectF& r) {
    return {float(r.width()), float(r.height()), float(r.x()), float(1.0 - r.y() - r.height())};
}

float uniformFloat(const scene::Material& m, const char* name, float otherwise) {
    const scene::UniformValue v = m.presentationUniform(QString::fromLatin1(name));
    return v.isValid() ? v.data()[0] : otherwise;
}

QVector2D uniformVec2(const scene::Material& m, const char* name) {
    const scene::UniformValue v = m.presentationUniform(QString::fromLatin1(name));
    return v.isValid() ? QVector2D(v.data()[0], v.data()[1]) : QVector2D();
}

// What the window's full-window scene and its overlay draw now, as the renderer orders
// it, with the layers' motion at rest (no tilt, no oscillation: what stopMotion leaves).
PageFrame readFrame(ui::Window& window) {
    PageFrame frame;
    const std::vector<ui::SceneView*> sceneViews = window.sceneViews();
    if (sceneViews.empty()) return frame;
    const scene::Renderer& renderer = sceneViews[0]->renderer();
    const scene::SceneRef& scene = renderer.scene();
    const QColor bg = scene && scene->background() ? *scene->background() : renderer.backgroundColor();
    const QVector4D under = premultiplied(bg);
    frame.clear = under + premultiplied(window.backgroundColor()) * (1 - under.w());
    if (!scene) return frame;
    const QMatrix4x4 view = renderer.viewMatrix(), projection = renderer.projectionMatrix();
    struct Layer {
        FrameQuad quad;
        int order;
        bool transparent;
        float depth;
    };
    std::vector<Layer> layers;
    auto walk = [&](auto&& self, const scene::NodeRef& node, double parentOpacity) -> void {
        if (node->isHidden()) return;
        const double opacity = parentOpacity * node->sceneOpacity(scene::Presentation::Current);
        if (const auto plane = node->plane()) {
            if (const scene::MaterialRef m = plane->firstMaterial()) {
                const QMatrix4x4 world = node->worldMatrix(scene::Presentation::Current);
                const QVector2D offset = uniformVec2(*m, "offset");
                Layer l;
                l.quad.toClip = projection * view * world;
                l.quad.toClip.translate(offset.x(), offset.y());
                l.quad.toClip.scale(float(plane->width()), float(plane->height()));
                l.quad.tile = uniformVec2(*m, "tileCoordinate");
                const float strength = float(opacity) * m->presentationTransparency() *
                                       std::clamp(uniformFloat(*m, "opacity", 1), 0.0f, 1.0f);
                const auto& contents = m->diffuseContents();
                if (const auto* t = std::get_if<scene::TextureRef>(&contents)) {
                    l.quad.picture = (*t)->data()->image();
                    l.quad.nearest = (*t)->filteringMode() == scene::TextureFiltering::Nearest;
                    l.quad.map = mapOf((*t)->textureRect());
                    l.quad.color = QVector4D(strength, strength, strength, strength);
                } else if (const auto* c = std::get_if<QColor>(&contents)) {
                    l.quad.color = premultiplied(*c) * strength;
                } else {
                    frame.complete = false;
                }
                l.order = node->renderingOrder();
                l.transparent = m->isTransparent() || opacity < 1;
                l.depth = (view * world).map(QVector3D()).z();
                layers.push_back(std::move(l));
            }
        }
        for (const scene::NodeRef& child : node->childNodes()) self(self, child, opacity);
    };
    walk(walk, scene->rootNode(), 1.0);
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& x, const Layer& y) {
        if (x.order != y.order) return x.order < y.order;
        if (x.transparent != y.transparent) return !x.transparent;
        return x.transparent && x.depth < y.depth;
    });
    for (Layer& l : layers) frame.quads.push_back(std::move(l.quad));

    const auto& overlay = renderer.overlayScene();
    if (overlay && !overlay->isHidden()) {
        const QSizeF size = overlay->size().isEmpty() ? renderer.viewportSize() : overlay->size();
        const QPointF anchor = overlay->anchorPoint();
        QMatrix4x4 toClip;
        toClip.translate(float(anchor.x() * 2 - 1), float(anchor.y() * 2 - 1));
        toClip.scale(float(2.0 / size.width()), float(2.0 / size.height()));
        auto rectQuad = [&](const QTransform& node, const QRectF& r) {
            QMatrix4x4 m = toClip * QMatrix4x4(node);
            m.translate(float(r.center().x()), float(r.center().y()));
            m.scale(float(r.width()), float(r.height()));
            return m;
        };
        if (const auto fill = overlay->backgroundColor()) {
            FrameQuad q;
            q.toClip = rectQuad(
                {}, QRectF(-anchor.x() * size.width(), -anchor.y() * size.height(), size.width(), size.height()));
            q.color = premultiplied(*fill);
            frame.quads.push_back(q);
        }
        struct Sprite {
            const scene::OverlayNode* node;
            double z, alpha;
        };
        std::vector<Sprite> sprites;
        auto order = [&](auto&& self, const scene::OverlayNode& parent, double z, double alpha) -> void {
            for (const auto& c : parent.children()) {
                if (c->isHidden()) continue;
                sprites.push_back({c.get(), z + c->zPosition(), alpha * c->alpha()});
                self(self, *c, z + c->zPosition(), alpha * c->alpha());
            }
        };
        order(order, *overlay, 0, overlay->alpha());
        std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& x, const Sprite& y) { return x.z < y.z; });
        for (const Sprite& s : sprites) {
            scene::OverlayNode::DrawItem item;
            if (s.alpha <= 0 || !s.node->drawItem(item)) continue;
            if (item.frames) frame.complete = false;
            FrameQuad q;
            q.toClip = rectQuad(s.node->sceneTransform(), item.rect);
            q.color = premultiplied(item.color, s.alpha);
            if (item.texture) {
                q.picture = item.texture->data()->image();
                q.nearest = item.texture->filteringMode() == scene::TextureFiltering::Nearest;
                q.map = mapOf(item.texture->textureRect());
            }
            frame.quads.push_back(q);
        }
    }
    // The window's views over everything, as one full-window picture.
    FrameQuad views;
    views.picture = window.viewImage();
    views.toClip.scale(2, 2);
    frame.quads.push_back(views);
    return frame;
}

// The floor: the page's frame drawn whole, every frame, with one plain program.
class PageFrameWindow : public QOpenGLWindow, protected QOpenGLFunctions_3_3_Core {
public:
    explicit PageFrameWindow(PageFrame frame) : frame_(std::move(frame)) {}
    int frames = 0;
    bool continuous = true;

protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        program_.addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_toClip;
uniform vec2 u_tile;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_corner.x + 0.5 + u_tile.x, 0.5 - a_corner.y - u_tile.y);
    gl_Position = u_toClip * vec4(a_corner, 0.0, 1.0);
}
)");
        program_.addShaderFromSourceCode(QOpenGLShader::Fragment, R"(#version 330 core
in vec2 v_uv;
out vec4 color;
uniform sampler2D u_picture;
uniform bool u_textured;
uniform vec4 u_map;
uniform vec4 u_color;
void main() { color = (u_textured ? texture(u_picture, v_uv * u_map.xy + u_map.zw) : vec4(1.0)) * u_color; }
)");
        program_.link();
        vao_ = scene::Renderer::makeUnitQuadArray(vbo_);
        for (const FrameQuad& q : frame_.quads) {
            const GLuint t =
                q.picture.isNull() ? 0 : glbench::uploadPicture(q.picture, q.nearest ? GL_NEAREST : GL_LINEAR);
            textures_.push_back(t);
        }
    }
    void paintGL() override {
        drawFrame();
        ++frames;
        if (continuous) update();
    }

public:
    // One frame into a picture of its own (the window's buffer is undefined after a swap).
    QImage drawnOnce() {
        makeCurrent();
        QOpenGLFramebufferObject target(size() * devicePixelRatio());
        target.bind();
        glViewport(0, 0, target.width(), target.height());
        drawFrame();
        target.release();
        QImage picture = target.toImage();
        doneCurrent();
        return picture;
    }

private:
    void drawFrame() {
        const QVector4D c = frame_.clear;
        glClearColor(c.x(), c.y(), c.z(), c.w());
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.bind();
        glBindVertexArray(vao_);
        for (size_t i = 0; i < frame_.quads.size(); ++i) {
            const FrameQuad& q = frame_.quads[i];
            program_.setUniformValue("u_toClip", q.toClip);
            program_.setUniformValue("u_tile", q.tile);
            program_.setUniformValue("u_textured", textures_[i] != 0);
            program_.setUniformValue("u_map", q.map);
            program_.setUniformValue("u_color", q.color);
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    PageFrame frame_;
    QOpenGLShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<GLuint> textures_;
};

// Share of pixels whose channels differ by more than a filtering step, and the largest difference.
std::pair<double, int> difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return {1.0, 255};
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    long off = 0;
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            int d = 0;
            for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(p[i * 4 + k]) - int(q[i * 4 + k])));
            most = std::max(most, d);
            if (d > 2) ++off;
        }
    }
    return {double(off) / (double(x.width()) * x.height()), most};
}

bool onScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Stops the page's own motion (layer animations, oscillation); with sheets, the sprite
// sheets' tile loops too.
void stopMotion(QFNViewController& page, bool sheets) {
    if (!page.scene()) return;
    page.scene()->rootNode()->enumerateHierarchy([&](const scene::NodeRef& node) {
        if (auto* layer = dynamic_cast<QFNNode*>(node.get())) {
            if (sheets)
                layer->stopAnimation();
            else
                layer->removeAllAnimations();
            if (const QFNMaterialRef material = layer->layerMaterial()) material->setAmplitude({0, 0, 0});
        }
        return true;
    });
}

void BM_PageInTheWindow(benchmark::State& state) {
    if (!onScreen()) {
        state.SkipWithError("needs a display (run under xvfb-run -a)");
        return;
    }
    // The page is process-wide, so one run: the moving page and the floor take turns (the
    // other window hidden), and of each the least main-thread time per frame counts.
    constexpr int kTurns = 3;
    Span moving, sheets, rest, bare, same;
    double movingMain = 0, bareMain = 0, sameMain = 0;
    double offShare = 1;
    int offMost = 255;
    double movingDrawn = 0; // the largest mean share of the window a moving frame drew
    auto perFrame = [](const Span& s) { return s.frames ? s.mainThread * 1e3 / s.frames : 0.0; };
    auto keepLeast = [&](const Span& s, Span& kept, double& least, int turn) {
        if (turn == 0 || perFrame(s) < least) least = perFrame(s), kept = s;
    };
    for (auto _ : state) {
        foundation::Bundle::setMainBundlePath(kStory);
        QFNRegisterPlayerClasses();
        const auto window = QFNApp::appWindowWithFrame(QRectF(0, 0, 1024, 768));
        ui::WindowHost host(*window);
        int frames = 0;
        double drawnShare = 0; // summed over frames: the share of the window each drew
        QObject::connect(&host, &ui::WindowHost::frameRendered, [&] {
            ++frames;
            long pixels = 0;
            for (const QRect& r : host.lastDrawn()) pixels += long(r.width()) * r.height();
            drawnShare += double(pixels) /
                          (double(host.width()) * host.height() * host.devicePixelRatio() * host.devicePixelRatio());
        });
        host.resize(1024, 768);
        host.show();
        QFNApp::updateWithContentsOfConfig(kStory + "/ProjectConfig.config");
        BareWindow floor;
        floor.resize(1024, 768);
        std::unique_ptr<PageFrameWindow> pageFloor;
        std::shared_ptr<QFNViewController> page;
        double wall = 0;
        // Each window alone on screen while it is measured.
        auto turnOf = [&](QWindow& shown, int& counter) {
            host.hide();
            shown.show();
            const Span span = measure(counter, [] {});
            shown.hide();
            host.show();
            return span;
        };
        for (int turn = 0; turn < kTurns; ++turn) {
            double drawnBefore = 0;
            const Span ours = measure(frames, [&] {
                const auto root = QFNRootViewController::mainInstance();
                if (!root->isWaitingForContent()) page = root->activeContent();
                drawnBefore = drawnShare;
            });
            if (ours.frames) movingDrawn = std::max(movingDrawn, (drawnShare - drawnBefore) / ours.frames);
            if (!page) break;
            if (!pageFloor) {
                pageFloor = std::make_unique<PageFrameWindow>(readFrame(*window));
                pageFloor->resize(1024, 768);
            }
            const Span floorSpan = turnOf(*pageFloor, pageFloor->frames);
            const Span bareSpan = turnOf(floor, floor.frames);
            wall += ours.wall + floorSpan.wall + bareSpan.wall;
            keepLeast(ours, moving, movingMain, turn);
            keepLeast(floorSpan, same, sameMain, turn);
            keepLeast(bareSpan, bare, bareMain, turn);
        }
        if (!page) {
            state.SkipWithError("the first page was not shown after settling");
            return;
        }
        // Stopped from inside the event loop, as a story stops things.
        QTimer::singleShot(0, [&] { stopMotion(*page, false); });
        sheets = measure(frames, [] {});
        QTimer::singleShot(0, [&] { stopMotion(*page, true); });
        rest = measure(frames, [] {});
        // The floor draws what the window shows: at rest, the same pixels.
        const PageFrame still = readFrame(*window);
        if (!still.complete) {
            state.SkipWithError("the page shows something the floor cannot draw");
            return;
        }
        PageFrameWindow check(still);
        check.continuous = false;
        check.resize(1024, 768);
        check.show();
        QEventLoop shown;
        QTimer::singleShot(500, &shown, &QEventLoop::quit);
        shown.exec();
        const QImage floorPicture = check.drawnOnce(), windowPicture = host.grabFramebuffer();
        std::tie(offShare, offMost) = difference(floorPicture, windowPicture);
        if (offShare > 0.001) {
            const QString floorFile = QDir::temp().filePath(QStringLiteral("window_rest-floor.png"));
            const QString windowFile = QDir::temp().filePath(QStringLiteral("window_rest-window.png"));
            floorPicture.save(floorFile);
            windowPicture.save(windowFile);
            const QString why = QStringLiteral("the floor does not draw the window's frame (%1 of pixels differ; "
                                               "pictures: %2, %3)")
                                    .arg(offShare)
                                    .arg(floorFile, windowFile);
            const std::string text = why.toStdString();
            state.SkipWithError(text.c_str());
            return;
        }
        state.SetIterationTime(wall + sheets.wall + rest.wall);
    }
    auto report = [&](const char* name, const Span& span) {
        state.counters[std::string(name) + "_frames_per_s"] = span.frames / span.wall;
        state.counters[std::string(name) + "_cpu_per_s"] = span.cpu / span.wall;
    };
    report("moving", moving);
    report("sheets", sheets);
    report("rest", rest);
    report("bare", bare);
    report("floor", same);
    state.counters["sheets_cpu_over_moving"] = moving.cpu > 0 ? sheets.cpu / moving.cpu : 0;
    state.counters["moving_main_ms_per_frame"] = movingMain;
    state.counters["moving_drawn_share"] = movingDrawn;
    state.counters["floor_main_ms_per_frame"] = sameMain;
    state.counters["main_per_frame_ratio"] = sameMain > 0 ? movingMain / sameMain : 0;
    // The window draws on a thread of its own: what both threads spend per frame, beside the
    // floor's one thread, and the whole process's (the rasteriser's threads too).
    auto ms = [](double seconds, const Span& s) { return s.frames ? seconds * 1e3 / s.frames : 0.0; };
    const double bothThreads = ms(moving.mainThread + moving.drawThread, moving);
    state.counters["moving_draw_thread_ms_per_frame"] = ms(moving.drawThread, moving);
    state.counters["both_threads_over_floor"] = sameMain > 0 ? bothThreads / sameMain : 0;
    state.counters["moving_cpu_ms_per_frame"] = ms(moving.cpu, moving);
    state.counters["floor_cpu_ms_per_frame"] = ms(same.cpu, same);
    state.counters["floor_pixels_off"] = offShare;
    state.counters["floor_most_off"] = offMost;
    // For reference: one full-window quad per frame, not the page's frame.
    state.counters["one_quad_main_ms_per_frame"] = bareMain;
    state.counters["main_over_one_quad"] = bareMain > 0 ? movingMain / bareMain : 0;
}
BENCHMARK(BM_PageInTheWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
