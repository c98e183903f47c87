// A whole page, headless on the stepped clock: a hand-built scene document of two
// layers with one tap rule is opened, wired and drawn; a scripted tap plays a sound
// and runs the rule's animation, whose end the page reports; the pixels before and
// after show the layer where the animation put it. A sprite-sheet layer's pixels
// show its tiles in turn from the moment its page is shown.

#include "page_test_support.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/media/audiooutput.h>
#include <platform/ui/view.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNSoundEffectAction.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/audio/QFNAudioMixer.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include "../../platform/scene/scenetest.h"

namespace {

using scenetest::near;

const QColor kSky(40, 90, 200), kBall(230, 30, 30);
const QString kTone = QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/tone.caf");

// Records the action-ended events the page raises.
class EndToEndPage : public QFNViewController {
public:
    QStringList ended;
    // Picks out the end events by their type and then passes each event on. Without the base call
    // the tap's rule would not run and no end would follow.
    void _runActionsFromEvent(const QFNEvent& event) override {
        if (dynamic_cast<const QFNActionEndedEvent*>(&event)) ended << event.triggerID();
        QFNViewController::_runActionsFromEvent(event);
    }
};

// The one name serves as the layer's name and as its link to the picture, so "ball" stands for
// Assets/ball.png in the bundle. Locations are measured from the middle of the page.
QFNSceneLayerModelRef pictureLayer(const QString& name, QPointF location) {
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(name);
    layer->setLinkedType(QFNLinkedTypeImage);
    layer->setLinkedName(name);
    layer->setScaledLocation(location);
    return layer;
}

// A failed assertion returns from this helper only. The calling test goes on with the failure
// recorded.
void savePicture(const QString& path, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

class PageEndToEnd : public scenetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before the rest is set up.
        if (IsSkipped() || HasFatalFailure()) return;
        QFNRegisterPlayerClasses();
        // With the null output the sound plays without an audio device, and the test can still
        // count the active players.
        media::AudioOutput::useNullOutput();
        clock = foundation::useManualClock(100.0);
        foundation::MainQueue::main().cancelAll();
        // The tablet profile gives the page the 1024 by 768 points that the pixel positions below
        // rely on.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        ASSERT_TRUE(QDir(bundle.path()).mkpath("Assets"));
        // Assets are looked up in the main bundle, which now is the temporary directory holding
        // each test's own files.
        foundation::Bundle::setMainBundlePath(bundle.path());
    }
    // GoogleTest calls this after a skipped SetUp as well, so each line sets a default and does
    // not depend on what SetUp reached.
    void TearDown() override {
        foundation::Bundle::setMainBundlePath(QString());
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(std::make_shared<foundation::SystemClock>());
        media::AudioOutput::useDefaultOutput();
    }
    QString asset(const QString& name) const { return QDir(bundle.path()).filePath("Assets/" + name); }
    // A page of the bundle's scene document, loaded; null when the load failed.
    template <class Page> std::shared_ptr<Page> openPage(const QString& document) {
        auto assets = std::make_shared<QFNMobileAssetManager>();
        auto page = std::make_shared<Page>();
        page->initWithParameters({{"QFNConfigurationSceneDocumentURL", assets->modelURLForID(document)},
                                  {"QFNConfigurationAssetSource", foundation::boxObject(assets)}});
        // The result may arrive later through the main queue, so it is collected in a list while
        // the queue is run. Comparing with a list of one true also turns away a completion that
        // was called twice.
        QList<bool> loaded;
        page->loadWithCompletion([&](bool success) { loaded << success; });
        const bool done = testsupport::runMainQueueUntil([&] { return !loaded.isEmpty(); });
        return done && loaded == QList<bool>{true} ? page : nullptr;
    }
    // The order matters: the clock moves first, the animator then samples at the new time, and the
    // drain runs what the sampling put on the main queue.
    void step(double seconds) {
        clock->advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }

    // Being a member, the directory lives as long as the test and is deleted with the fixture.
    QTemporaryDir bundle;
    std::shared_ptr<foundation::ManualClock> clock;
};

} // namespace

TEST_F(PageEndToEnd, ATapOnALayerPlaysASoundRunsItsAnimationAndReportsTheEnd) {
    savePicture(asset("sky.png"), {1024, 768}, kSky);
    savePicture(asset("ball.png"), {80, 80}, kBall);
    ASSERT_TRUE(QFile::copy(kTone, asset("chime.caf")));

    auto scene = std::make_shared<QFNSceneModel>();
    auto sky = pictureLayer("sky", {0, 0});
    auto ball = pictureLayer("ball", {-200, 0});
    auto roll = std::make_shared<QFNAnimation>();
    roll->setAnimationType(QFNAnimationTypePosition);
    // The keyframes are positions in their own right, so the ball ends at x 200 and not at a
    // distance from its place at -200.
    roll->setAdditive(false);
    roll->addKeyframeWithPosition({-200, 0}, {-200, 0}, {-200, 0}, 0, QFNTimingCurveLinear);
    roll->addKeyframeWithPosition({200, 0}, {200, 0}, {200, 0}, 1, QFNTimingCurveLinear);
    roll->setAffectedLayers({QFNElementMetaData::metaDataWithID(ball->documentID(), "ball")});
    auto chime = std::make_shared<QFNSoundEffectAction>();
    chime->setSoundEffectID("chime");
    scene->setActions(QFNActionSet{roll, chime});
    auto tap = std::make_shared<QFNEventRule>(&QFNTapEvent::staticMetaObject);
    // The condition ties the rule to the ball. A tap that lands on the sky has another trigger ID
    // and does not match.
    tap->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, ball->documentID()));
    // The group holds proxies that name the scene's actions by document ID. Run in parallel, the
    // sound starts together with the one-second roll, and the page reports the group's own ID when
    // it ends.
    auto group = QFNActionGroup::actionWithActions(
        {std::make_shared<QFNProxyAction>(chime->documentID()), std::make_shared<QFNProxyAction>(roll->documentID())},
        QFNActionGroupRunOrderParallel);
    tap->setAction(group);
    scene->setEventRules(QFNEventRuleSet{tap});
    // In the other order the sky, which is as large as the page, would cover the ball.
    scene->setSubmodels(QFNModelSet{ball, sky}); // the first submodel is the topmost layer
    // The file's name without its ending is the ID that openPage asks the asset manager for.
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(scene), asset("meadow.aro")));

    const auto page = openPage<EndToEndPage>("meadow");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->childNodes().size(), 2);

    // The page goes through its showing steps in order before the first frame is asked for.
    page->willShowPage();
    page->viewWillAppear(false);
    page->didShowPage();
    page->rendererUpdateAtTime(page->view()->renderer(), clock->now());
    step(0);
    const QImage before = page->view()->renderScene(1.0);
    ASSERT_EQ(before.size(), QSize(1024, 768));
    // Scene x -200 is pixel 512 - 200 = 312. The ball is 80 wide and covers 272 to 352, so its
    // colour shows here and the sky's shows at 712.
    EXPECT_TRUE(near(before.pixelColor(512 - 200, 384), kBall, 6));
    EXPECT_TRUE(near(before.pixelColor(512 + 200, 384), kSky, 6));

    // The scripted tap on the ball.
    auto touch = std::make_shared<ui::Touch>(1, nullptr, QPointF(512 - 200, 384), clock->now());
    page->touchesBegan({touch});
    touch->update(ui::TouchPhase::Ended, QPointF(512 - 200, 384), clock->now());
    page->touchesEnded({touch});
    ASSERT_TRUE(page->soundEffectMixer());
    EXPECT_EQ(page->soundEffectMixer()->activePlayers().size(), 1u) << "the sound plays";
    EXPECT_TRUE(page->ended.isEmpty());

    for (int i = 0; i < 30 && page->ended.isEmpty(); ++i) {
        // The frame's time is where step moves the clock right afterwards, so frames and
        // animations advance together. Thirty rounds are 3 seconds, ample for a roll of one
        // second.
        page->rendererUpdateAtTime(page->view()->renderer(), clock->now() + 0.1);
        step(0.1);
    }
    EXPECT_EQ(page->ended, QStringList{group->documentID()}) << "the tap's actions ended once";
    const QImage after = page->view()->renderScene(1.0);
    // Saves both pictures for a look by eye when the variable names a directory; the test's result
    // does not depend on it.
    if (qEnvironmentVariableIsSet("QUILLON_DUMP_FRAMES")) {
        before.save(QDir(qEnvironmentVariable("QUILLON_DUMP_FRAMES")).filePath("page-before.png"));
        after.save(QDir(qEnvironmentVariable("QUILLON_DUMP_FRAMES")).filePath("page-after.png"));
    }
    EXPECT_TRUE(near(after.pixelColor(512 + 200, 384), kBall, 6));
    EXPECT_TRUE(near(after.pixelColor(512 - 200, 384), kSky, 6));
    page->willRemovePage();
    page->didRemovePage();
    // Once the page is removed it holds on to none of the objects it loaded.
    EXPECT_TRUE(page->loadManagedObjects().isEmpty());
}

TEST_F(PageEndToEnd, ASpriteSheetLayerPlaysItsTilesFromThePagesShowingAtItsFrameInterval) {
    const QColor tiles[] = {QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 60, 220)};
    QImage sheet(3 * 60, 60, QImage::Format_ARGB32);
    // The painter is a temporary that ends with its statement, so no painter is still open on the
    // sheet when it is saved. The tiles lie side by side in one row, at x 0, 60 and 120.
    for (int t = 0; t < 3; ++t) QPainter(&sheet).fillRect(t * 60, 0, 60, 60, tiles[t]);
    ASSERT_TRUE(sheet.save(asset("wings.png")));
    auto wings = pictureLayer("wings", {0, 0});
    wings->setTiles(3);
    wings->setColumns(3);
    wings->setFrameInterval(0.25);
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{wings});
    ASSERT_TRUE(foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(scene), asset("flight.aro")));

    const auto page = openPage<QFNViewController>("flight");
    ASSERT_TRUE(page);
    // Eight frame intervals pass here. Counted from loading, they would put tile 2 on screen (8 %
    // 3), so seeing tile 0 below proves that time before the showing is left out.
    step(2); // the page waits behind its loading screen
    // Runs a frame at the present clock time, then reads the pixel at the middle of the page,
    // where the layer lies.
    auto shown = [&] {
        page->rendererUpdateAtTime(page->view()->renderer(), clock->now());
        return page->view()->renderScene(1.0).pixelColor(512, 384);
    };
    EXPECT_TRUE(near(shown(), tiles[0], 6));

    page->willShowPage();
    page->viewWillAppear(false);
    page->didShowPage();
    for (int frame = 0; frame < 7; ++frame) {
        // The first short step keeps every look 0.1 seconds past a change of tile, clear of the
        // boundary: 0.1, 0.35, 0.6 and so on. Frame 3 is at 0.85, the fourth interval, and shows
        // tile 0 again.
        step(frame == 0 ? 0.1 : 0.25);
        EXPECT_TRUE(near(shown(), tiles[frame % 3], 6)) << frame << " " << shown().name().toStdString();
    }
    // The node is kept past the page's removal to check that its tiles have stopped.
    const QFNNodeRef node = page->childNodes().value(0);
    ASSERT_TRUE(node);
    page->willRemovePage();
    page->didRemovePage();
    EXPECT_FALSE(node->isAnimating());
}
