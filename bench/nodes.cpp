// bench-deps: Quillon::runtime Quillon::scene
// A story page of 60 layer nodes (12 layers with 4 child layers each: point and line
// parallax, oscillation, 10 sprite sheets animating their tiles) stepped and drawn per
// frame at 1024 x 768 offscreen, against the bare GL loop drawing the same 60 textured
// quads. Targets: the page's frame at most 1.3 times the bare loop's, the motion step
// (parallax, drift and rotation down the tree, no drawing) under 5 % of the frame.
// Also the alpha mask of a 2048 x 2048 picture against a bare loop sampling the same
// bytes: at most 1.5 times. Ratios are taken from the minimum of each side, measured
// alternately in one run.

#include "glbench.h"
#include "gui_main.h"

#include <platform/animation/animatable.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNTexture.h>

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Times drawing a tree of textured nodes and building an alpha mask, each against a hand-written
// loop doing comparable work. One lazily built page holds the GL context, the node tree and a flat
// list of texture and matrix pairs taken from that tree, and the frame and motion benchmarks share
// it. A page frame first moves the nodes and then renders the scene, while a bare frame replays
// the flat list. The mask benchmark needs no page: it first checks that both sides give equal
// output, then times them in turn.
constexpr int kGroups = 12, kChildren = 4, kAnimating = 10;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kLayerW = 300, kLayerH = 200;

QImage layerImage(int i, int columns = 1, int rows = 1) {
    QImage img(kLayerW * columns, kLayerH * rows, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int t = 0; t < columns * rows; ++t) {
        // Each tile gets its own hue, 90 degrees apart, so successive frames of a sheet differ.
        // For i = 6 and t = 3 in a 2 by 2 sheet the hue is (222 + 270) % 360 = 132, and the
        // ellipse starts at x = 320, y = 210.
        p.setBrush(QColor::fromHsv((i * 37 + t * 90) % 360, 200, 230, 220));
        p.drawEllipse(QRectF((t % columns) * kLayerW + 20, (t / columns) * kLayerH + 10, kLayerW - 40, kLayerH - 20));
    }
    return img;
}

struct Page {
    scene::OffscreenContext context;
    scene::Renderer renderer;
    scene::SceneRef world = scene::Scene::scene();
    std::vector<QFNNodeRef> topLevel;
    std::vector<QFNNodeRef> all;
    glbench::Framebuffer target;
    glbench::BareQuads bare;
    std::vector<std::pair<GLuint, QMatrix4x4>> quads;
    // Counts steps, not drawn frames. Every benchmark that calls step() advances it, so the motion
    // continues from one benchmark to the next instead of restarting.
    int frame = 0;
    // Stays false on each early return of the constructor and otherwise holds the result of
    // renderer.prepare.
    bool ok = false;

    Page() {
        if (!context.isValid() || !context.makeCurrent()) {
            std::fprintf(stderr, "no headless GL context: %s\n", qPrintable(context.errorString()));
            return;
        }
        target.create(kWidth, kHeight);
        if (!bare.build()) return;
        world->rootNode()->addChildNode(glbench::orthographicCamera(kHeight));

        int index = 0;
        for (int g = 0; g < kGroups; ++g) {
            // Top-level layers form a grid of 4 columns and 3 rows around the origin: g = 5 lands
            // at x = -130, y = 0. With the shared index, group g gets number g * 5 and its
            // children the next four, which the sheet test in layer() and the startAnimation loop
            // both rely on.
            auto group = layer(index++, {float(-380 + (g % 4) * 250), float(-250 + (g / 4) * 250), 0});
            world->rootNode()->addChildNode(group);
            topLevel.push_back(group);
            for (int c = 0; c < kChildren; ++c) {
                auto child = layer(index++, {float(-60 + c * 40), float(-30 + c * 20), 0});
                group->addChildNode(child);
            }
        }
        QMatrix4x4 projection;
        // Puts the origin at the centre with one unit per pixel: x runs from -512 to 512 and y
        // from -384 to 384.
        projection.ortho(-kWidth / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, kHeight / 2.0f, -1, 1);
        for (const QFNNodeRef& node : all) {
            // Taken once, before the first step, so the bare quads keep the layers' starting
            // places and their loop does no motion work. The nodes must already be attached to
            // their parents here, since the world matrix depends on them.
            QMatrix4x4 mvp = projection * node->worldMatrix();
            mvp.scale(float(node->size().width()), float(node->size().height()));
            quads.emplace_back(bare.upload(node->texture()->image()), mvp);
        }
        int order = 0;
        // The value returned for one subtree is the starting order of the next, so the calls must
        // run in sequence.
        for (const QFNNodeRef& node : topLevel) order = int(node->updateRenderingOrder(order));
        renderer.setScene(world);
        renderer.setPlaying(true);
        step();
        ok = renderer.prepare(world->rootNode());
        if (!ok) std::fprintf(stderr, "layer materials failed to compile\n");
        // Picks numbers 1, 6, up to 46, exactly the nodes that layer() gave a tile sheet. Changing
        // one formula means changing the other.
        for (int i = 0; i < kAnimating; ++i) all[size_t(i * 5 + 1)]->startAnimation();
    }

    QFNNodeRef layer(int i, foundation::Vector3 position) {
        auto node = QFNNode::node();
        // True for the first child of each of the first ten groups: i = 46 passes because 46 / 5
        // is 9, while i = 51 gives 10 and gets a single picture.
        const bool sheet = i % 5 == 1 && i / 5 < kAnimating;
        if (sheet)
            node->updateTextureWithTexture(QFNTexture::textureWithImage(layerImage(i, 2, 2)), 4, 2, 2);
        else
            node->updateTextureWithTexture(QFNTexture::textureWithImage(layerImage(i)));
        node->setPosition(position);
        node->setPointDepth(QFNParallaxDepthMake(0.1 * (i % 3), -0.1, 0.5 + 0.1 * i));
        // Only every third layer, 20 of the 60, has a line depth on top of its point depth, so the
        // step covers both kinds of node.
        if (i % 3 == 0) node->setLineDepth(QFNParallaxDepthMake(0.4, 0.3, 2.0 + 0.05 * i));
        node->setAmplitude({2, 1, 0});
        node->setFrequency({0.2f, 0.1f, 0});
        // Shifts each layer's cycle slightly, from 0 for the first to 0.59 for the last, so they
        // don't all oscillate in phase.
        node->setCycleOffset({0.01f * float(i), 0, 0});
        node->setOpacity(0.95);
        all.push_back(node);
        return node;
    }

    // The per-frame motion of the page: every top-level layer with the tilt of the moment.
    void step() {
        // Time comes from the step count at 60 steps a second, not from a clock, so the tilt
        // sequence is the same however fast the machine runs.
        const float t = float(frame++) / 60.0f;
        const foundation::Vector3 angle{0.1f * std::sin(t), 0.05f * std::cos(t), 0};
        const foundation::Vector3 force{1, -1.57f, 0};
        // Only the top-level nodes are called here; their children are reached through them.
        for (const QFNNodeRef& node : topLevel) node->updateWithInterval(1.0 / 60, angle, force);
    }

    void pageFrame() {
        step();
        renderer.render(QSize(kWidth, kHeight), target.fbo);
        // Waits until the GL commands have completed, so the measured time includes the drawing
        // and not just the queueing of commands.
        glFinish();
    }

    void bareFrame() {
        bare.begin(target.fbo, kWidth, kHeight);
        // The opacity matches the 0.95 set on each node in layer(), and the two must be kept equal
        // for a fair comparison.
        for (const auto& [texture, mvp] : quads) bare.draw(texture, mvp, 0.95f);
        bare.end();
    }
};

// Builds the page on the first call rather than at program start, and hands the same one to each
// later caller.
Page& page() {
    static Page* p = new Page; // lives until exit, with its context current
    return *p;
}

void BM_PageFrame60Layers(benchmark::State& state) {
    glbench::timeFrames(state, page(), "no headless GL context or the materials failed",
                        [](auto& f) { f.pageFrame(); });
}
BENCHMARK(BM_PageFrame60Layers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_BareLoop60Quads(benchmark::State& state) {
    glbench::timeFrames(state, page(), "no headless GL context", [](auto& f) { f.bareFrame(); });
}
BENCHMARK(BM_BareLoop60Quads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_MotionStep60Layers(benchmark::State& state) {
    glbench::timeFrames(state, page(), "no headless GL context", [](auto& f) { f.step(); });
}
BENCHMARK(BM_MotionStep60Layers)->Unit(benchmark::kMicrosecond);

// Page frame, bare frame and motion step alternately; ratios of the minimums.
void BM_PageOverBare(benchmark::State& state) {
    Page& p = page();
    if (!p.ok) {
        state.SkipWithError("no headless GL context or the materials failed");
        return;
    }
    // Starting at infinity makes the first sample always replace the initial value.
    double pageMin = std::numeric_limits<double>::infinity(), bareMin = pageMin, stepMin = pageMin;
    for (auto _ : state) {
        pageMin = std::min(pageMin, glbench::millisecondsOf([&] { p.pageFrame(); }));
        bareMin = std::min(bareMin, glbench::millisecondsOf([&] { p.bareFrame(); }));
        // Steps the page again on its own, so each iteration advances the motion twice: once
        // inside pageFrame and once here.
        stepMin = std::min(stepMin, glbench::millisecondsOf([&] { p.step(); }));
    }
    state.counters["page_ms"] = pageMin;
    state.counters["bare_ms"] = bareMin;
    state.counters["step_ms"] = stepMin;
    state.counters["ratio"] = pageMin / bareMin;
    state.counters["step_share"] = stepMin / pageMin;
}
BENCHMARK(BM_PageOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// ---- Alpha masks ----

QImage maskPicture() {
    static const QImage picture = [] {
        QImage img(2048, 2048, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(40, 160, 90, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(100, 200, 1800, 1500));
        p.end();
        // Fixes the byte order to R, G, B, A whatever the machine's endianness; bareMask depends
        // on finding alpha at offset 3 of each pixel. The painter is ended first so that its
        // drawing is complete before the conversion reads it.
        return img.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }();
    return picture;
}

// The floor: every 4th byte row and column of the same RGBA bytes against the same cutoff.
QByteArray bareMask(const QImage& image) {
    // Rounds up so a partial last block still gets a cell: 2048 pixels give 512 cells, and a width
    // of 5 gives 2, sampling columns 0 and 4. The last sample therefore stays inside the image.
    const int rows = (image.height() + 3) / 4, columns = (image.width() + 3) / 4;
    QByteArray out(rows * columns, '\0');
    const uchar* bits = image.constBits();
    const qsizetype bpr = image.bytesPerLine();
    for (int r = 0; r < rows; ++r) {
        // Steps by the image's own line length, which may include padding, and starts at the first
        // pixel's alpha byte. The widening to qsizetype keeps the offset from overflowing int on
        // large images.
        const uchar* row = bits + qsizetype(r) * 4 * bpr + 3;
        char* cell = out.data() + qsizetype(r) * columns;
        // Sixteen bytes are four pixels of four bytes. The cutoff 0.1 of 255 is 25.5, so alpha 25
        // gives 0 and 26 gives 1; cells hold the numbers 0 and 1, not characters.
        for (int c = 0; c < columns; ++c) cell[c] = row[c * 16] > 25 ? 1 : 0;
    }
    return out;
}

void BM_AlphaMaskOverBare(benchmark::State& state) {
    const QImage picture = maskPicture();
    // Runs once outside the timing. The cutoff 0.1 and the stride 4 correspond to the constants
    // written into bareMask, so changing either here alone can make the benchmark skip with an
    // error.
    if (QFNImageExtensions::alphaComponentArray(picture, 0.1, 4) != bareMask(picture)) {
        state.SkipWithError("the mask and the bare loop disagree");
        return;
    }
    double oursMin = std::numeric_limits<double>::infinity(), bareMin = oursMin;
    for (auto _ : state) {
        oursMin = std::min(oursMin, glbench::millisecondsOf([&] {
                               // Keeps the compiler from discarding the unused mask and with it
                               // the work being timed.
                               benchmark::DoNotOptimize(QFNImageExtensions::alphaComponentArray(picture, 0.1, 4));
                           }));
        bareMin = std::min(bareMin, glbench::millisecondsOf([&] { benchmark::DoNotOptimize(bareMask(picture)); }));
    }
    state.counters["mask_ms"] = oursMin;
    state.counters["bare_ms"] = bareMin;
    state.counters["ratio"] = oursMin / bareMin;
}
BENCHMARK(BM_AlphaMaskOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
