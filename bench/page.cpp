// bench-deps: Quillon::player Quillon::runtime Quillon::scene
// The page controller's costs.
//
// Frame step: a page of 60 layers (two of them talking characters whose mouths follow
// a playing line) and 200 tap rules; one frame is the main-thread step (tilt, layer
// motion, shake, mixers and dialogue, rendering order) plus one scripted tap (hit test,
// event mapping, running the mapped actions) and its release, without drawing.
// Target: under 10 % of a 60 Hz frame (1.667 ms). The bare layer-motion walk over
// the same nodes is measured beside it for scale.
//
// Opening: a 30-layer page loaded through the page (document read, nodes built and
// wired, scene prepared) up to its first drawn frame, against opening the same
// document as the scene layer's benchmark does (read, build, upload) and drawing the
// same first frame with the scene layer's renderer. Target: at most 1.5 times. Minimums
// of each side, measured alternately in one run.

#include "glbench.h"
#include "gui_main.h"
#include "story_page.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <platform/media/audiooutput.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <platform/ui/view.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <library/runtime/QFNTexture.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/page/QFNViewController.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

const QString kTone = QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/tone.wav");

QFNTextureRef picture(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return QFNTexture::textureWithImage(image);
}

// A character with one expression: an eye and a mouth of four-tile sheets.
QFNCharacterNodeRef character() {
    auto node = QFNCharacterNode::characterNode();
    node->updateTextureWithTexture(picture(120, 160, Qt::darkGreen));
    auto eye = QFNNode::node(), mouth = QFNNode::node();
    eye->updateTextureWithTexture(picture(80, 20, Qt::white), 4, 1, 4);
    mouth->updateTextureWithTexture(picture(80, 20, Qt::red), 4, 1, 4);
    node->addChildNode(eye);
    node->addChildNode(mouth);
    node->addExpression(
        std::make_shared<QFNCharacterExpression>("normal", QList<QFNNodeRef>{eye}, QList<QFNNodeRef>{mouth}));
    node->updateToExpressionName("normal");
    return node;
}

struct FramePage {
    std::shared_ptr<QFNViewController> page = std::make_shared<QFNViewController>();
    QList<QFNNodeRef> layers;
    QList<foundation::ObjectRef> speakers;
    ui::TouchRef touch;
    QPointF tapPoint;
    int runs = 0;

    FramePage() {
        page->initWithParameters({});
        for (int i = 0; i < 60; ++i) {
            QFNNodeRef node;
            if (i == 20 || i == 40) {
                auto talker = character();
                speakers << talker;
                node = talker;
            } else {
                node = QFNNode::node();
                node->updateTextureWithTexture(picture(64, 64, QColor::fromHsv(i * 6, 200, 220)));
            }
            node->setName(QStringLiteral("layer%1").arg(i));
            node->setPosition({float(-450 + (i % 10) * 100), float(-300 + (i / 10) * 100), 0});
            node->setPointDepth(QFNParallaxDepthMake(0, 0, 0.1 * (i % 5)));
            node->setInteractable(true);
            node->setUsesAlphaTesting(true);
            page->addChildNode(node);
            layers << node;
        }
        // 200 tap rules spread over the layers, each running a trivial action.
        QList<QFNEventRuleRef> rules;
        for (int r = 0; r < 200; ++r) {
            auto rule = std::make_shared<QFNEventRule>(&QFNTapEvent::staticMetaObject);
            rule->addCondition(
                std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, layers[r % 60]->absoluteID()));
            rule->setAction(QFNActionGroup::actionWithActions({QFNBlockAction::actionWithBlock([this] { ++runs; })}));
            rules << rule;
        }
        page->eventMapper()->generateEventMappingFromRules(rules);
        page->willShowPage();
        const QFNNodeRef tapped = layers[7];
        tapPoint = QPointF(512 + tapped->position().x, 384 - tapped->position().y);
        talk();
        page->updateWithInterval(1.0 / 60);
    }
    void talk() {
        const QFNDiscourseLineRef line = QFNDiscourseLine::lineWithSpeakingNodes(speakers, kTone, "hello", {}, "line");
        page->discourseController()->playDiscourseLines({line}, "bench");
    }
    bool talking() const {
        const auto player = page->discourseController()->activeDiscoursePlayer();
        return player && player->isPlaying();
    }
    void frame() {
        page->updateWithInterval(1.0 / 60);
        touch = std::make_shared<ui::Touch>(1, nullptr, tapPoint, 0.0);
        page->touchesBegan({touch});
        touch->update(ui::TouchPhase::Ended, tapPoint, 0.0);
        page->touchesEnded({touch});
    }
    void bareMotion() {
        const foundation::Vector3 angle{0.1f, 0.2f, 0}, force{};
        for (const QFNNodeRef& node : layers) node->updateWithInterval(1.0 / 60, angle, force);
    }
};

constexpr int kFramesPerSample = 60;

void BM_PageFrameStep(benchmark::State& state) {
    QFNRegisterPlayerClasses();
    media::AudioOutput::useNullOutput();
    FramePage f;
    const double inf = std::numeric_limits<double>::infinity();
    double stepMin = inf, bareMin = inf;
    int expectedRuns = 0;
    for (auto _ : state) {
        if (!f.talking()) f.talk();
        stepMin = std::min(stepMin, glbench::millisecondsOf([&] {
                                        for (int i = 0; i < kFramesPerSample; ++i) f.frame();
                                    }) / kFramesPerSample);
        bareMin = std::min(bareMin, glbench::millisecondsOf([&] {
                                        for (int i = 0; i < kFramesPerSample; ++i) f.bareMotion();
                                    }) / kFramesPerSample);
        foundation::MainQueue::main().drain();
        expectedRuns += kFramesPerSample * 4; // layer 7 carries rules 7, 67, 127 and 187
    }
    if (f.runs != expectedRuns) state.SkipWithError("the taps did not run their rules");
    state.counters["frame_ms"] = stepMin;
    state.counters["frame_percent_of_60Hz"] = stepMin / (1000.0 / 60) * 100;
    state.counters["bare_motion_ms"] = bareMin;
}
BENCHMARK(BM_PageFrameStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

struct OpenBench {
    scene::OffscreenContext context;
    scene::Renderer renderer;
    scene::SceneRef world = scene::Scene::scene();
    std::shared_ptr<QFNMobileAssetManager> assets = std::make_shared<QFNMobileAssetManager>();
    std::shared_ptr<QFNNodeFactory> factory = std::make_shared<QFNNodeFactory>();
    std::unique_ptr<benchstory::Story> story;
    glbench::Framebuffer framebuffer;
    bool ok = false;

    OpenBench() {
        QFNRegisterPlayerClasses();
        if (!context.isValid() || !context.makeCurrent()) {
            std::fprintf(stderr, "no headless GL context: %s\n", qPrintable(context.errorString()));
            return;
        }
        story = std::make_unique<benchstory::Story>(30);
        foundation::Bundle::setMainBundlePath(story->dir.path());
        world->rootNode()->addChildNode(glbench::orthographicCamera(768));
        renderer.setScene(world);
        renderer.setBackgroundColor(Qt::white); // as pages draw
        factory->setAssetSource(assets);
        ok = true;
    }
    // The scene layer's opening: read, build, upload, and the first frame drawn.
    size_t sceneOpen() {
        const QFNModelRef model = QFNDocument::readModelFromFile(story->document);
        QFNNodeRef root;
        factory->createNodesFromModel(model, {}, [&](const QFNNodeRef& node) { root = node; });
        if (!root || !renderer.prepare(root)) return 0;
        world->rootNode()->addChildNode(root);
        renderer.render(QSize(1024, 768), frame());
        glFinish();
        root->removeFromParentNode();
        return root->childNodes().size();
    }
    GLuint frame() {
        if (!framebuffer.fbo) framebuffer.create(1024, 768);
        return framebuffer.fbo;
    }
    // A page loaded to its first drawn frame.
    size_t pageOpen() {
        auto page = std::make_shared<QFNViewController>();
        page->initWithParameters({{"QFNConfigurationSceneDocumentURL", QUrl::fromLocalFile(story->document)},
                                  {"QFNConfigurationAssetSource", foundation::boxObject(assets)}});
        bool done = false, success = false;
        page->loadWithCompletion([&](bool loaded) {
            done = true;
            success = loaded;
        });
        while (!done) {
            foundation::MainQueue::main().drain();
            if (!done) QThread::yieldCurrentThread();
        }
        // The first frame drawn into a framebuffer, as a window would show it (no read-back).
        page->view()->renderer().render(QSize(1024, 768), frame());
        glFinish();
        const size_t made = success ? size_t(page->childNodes().size()) : 0;
        page->unload();
        return made;
    }
};

void BM_PageOpenOverSceneOpen(benchmark::State& state) {
    static OpenBench* b = new OpenBench; // keeps its context current until exit
    if (!b->ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (b->pageOpen() != 30 || b->sceneOpen() != 30) {
        state.SkipWithError("the page did not open");
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    double pageMin = inf, sceneMin = inf;
    for (auto _ : state) {
        pageMin = std::min(pageMin, glbench::millisecondsOf([&] { b->pageOpen(); }));
        sceneMin = std::min(sceneMin, glbench::millisecondsOf([&] { b->sceneOpen(); }));
    }
    state.counters["page_open_ms"] = pageMin;
    state.counters["scene_open_ms"] = sceneMin;
    state.counters["ratio"] = pageMin / sceneMin;
}
BENCHMARK(BM_PageOpenOverSceneOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
