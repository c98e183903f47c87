// The canvas shows a scene as the player shows it: the sample project's first scene on
// the canvas at the tablet equals the player's frame of the same page of the exported
// sample story, at rest on a stopped clock and held level, without the player's reading
// overlay. Scaled layers are compared with room for resampling (see below).

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <library/desktop/QFNDesktopLibrary.h>
#include <library/desktop/QFNDesktopNodeFactory.h>

#include <QDir>
#include <QTemporaryDir>

#include <tests/platform/scene/scenetest.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

#include <algorithm>

namespace {

struct Editor : QVEOutletDataSource {
    QFNModelRef root;
    void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) override {
        if (completion) completion(root);
    }
};

class CanvasAndPlayer : public scenetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clock = foundation::useManualClock(50.0);
        foundation::MainQueue::main().cancelAll();
    }
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(nullptr);
    }
    void settle() {
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }

    // The player's page of the exported story's first scene, drawn by the player's own program.
    QImage playerFrame() {
        const QString out = scratch.filePath("player.png");
        const programrun::ProgramRun run =
            programrun::run(QStringLiteral(QUILLON_PLAYER_PAGE_FRAME), {QStringLiteral(QUILLON_SAMPLE_STORY_DIR), out});
        EXPECT_TRUE(run.ok) << run.output.toStdString();
        return QImage(out);
    }

    // The same scene of the sample project on the canvas at the tablet, one step of its simulation.
    QImage canvasFrame() {
        QFNDesktopLibrary::install();
        QFNRegisterRuntimeClasses();
        auto document = openProject(QStringLiteral(QUILLON_SAMPLE_PROJECT));
        const auto scenes = document->orderedStoryScenes();
        if (scenes.isEmpty()) return {};
        Editor editor;
        editor.root = scenes.first();
        QVECanvasView canvas;
        canvas.resize(1200, 900);
        canvas.show();
        canvas.setOutletDataSource(&editor);
        canvas.setAssetManager(document->assetManager());
        canvas.redrawScene();
        foundation::MainQueue::main().advance(QVECanvasView::SettleDelay + 0.01);
        QFNDesktopNodeFactory::waitOnMainThread([&] {
            foundation::MainQueue::main().drain();
            return canvas.fullDrawCount() > 0;
        });
        canvas.setWindowActivityForTesting([] { return true; });
        canvas.updateMotion();
        settle();
        EXPECT_EQ(canvas.currentCanvasSize(), QSizeF(1024, 768));
        // Scaled layers: the player draws them from pictures decoded at their drawn size, the
        // editor's factory from the whole picture scaled by the node. Both have one size and
        // place, but their edge pixels are resampled apart; a pixel's shift shows far more.
        for (const QFNModelRef& model : editor.root->submodels())
            if (auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
                layer && (layer->scaleWidth() != 1 || layer->scaleHeight() != 1))
                if (const QFNNodeRef node = canvas.cachedNodeForModel(layer)) {
                    // With room for the ambient movement.
                    const QRectF r = node->boundingRect().adjusted(
                        -0.15 * node->boundingRect().width(), -0.15 * node->boundingRect().height(),
                        0.15 * node->boundingRect().width(), 0.15 * node->boundingRect().height());
                    scaled << QRect(QPoint(int(512 + r.left()), int(384 - r.bottom())),
                                    QPoint(int(512 + r.right()), int(384 - r.top())));
                }
        canvas.renderer().setViewportSize(QSizeF(1024, 768));
        return canvas.renderer().snapshot(QSize(1024, 768));
    }

    std::shared_ptr<foundation::ManualClock> clock;
    QTemporaryDir scratch;
    QList<QRect> scaled;
};

// Pixels whose channels differ by more than the tolerance; inside the rectangles, by more than
// the looser one.
int differingPixels(const QImage& a, const QImage& b, int tolerance, const QList<QRect>& resampled,
                    int resampledTolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool loose =
                std::any_of(resampled.begin(), resampled.end(), [&](const QRect& r) { return r.contains(x, y); });
            const int allowed = loose ? resampledTolerance : tolerance;
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > allowed || std::abs(p.green() - q.green()) > allowed ||
                std::abs(p.blue() - q.blue()) > allowed)
                ++count;
        }
    return count;
}

} // namespace

TEST_F(CanvasAndPlayer, TheSampleProjectsFirstSceneLooksAsThePlayerShowsIt) {
    const QImage player = playerFrame();
    ASSERT_EQ(player.size(), QSize(1024, 768));
    const QImage canvas = canvasFrame();
    ASSERT_EQ(canvas.size(), QSize(1024, 768));
    if (qEnvironmentVariableIsSet("QUILLON_DUMP_FRAMES")) {
        canvas.save(QDir(qEnvironmentVariable("QUILLON_DUMP_FRAMES")).filePath("canvas-scene-1.png"));
        player.save(QDir(qEnvironmentVariable("QUILLON_DUMP_FRAMES")).filePath("player-scene-1.png"));
    }
    // Something is drawn at all: the sky's blue at the top, the meadow's green below.
    const QColor sky = canvas.pixelColor(512, 20), meadow = canvas.pixelColor(512, 740);
    EXPECT_GT(sky.blue(), sky.red());
    EXPECT_GT(meadow.green(), meadow.blue());
    ASSERT_FALSE(scaled.isEmpty());
    EXPECT_EQ(differingPixels(player, canvas, 2, scaled, 64), 0);
}
