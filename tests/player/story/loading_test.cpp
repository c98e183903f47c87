// Loading screens on the stepped clock: holding, the mend for transitions in a row,
// the fading artwork and its narration, the generic screen's layout, the movie screen.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/story/QFNFadingArtLoadingViewController.h>
#include <player/story/QFNGenericLoadingViewController.h>
#include <player/story/QFNLoadingViewController.h>
#include <player/story/QFNMovieLoadingViewController.h>
#include <player/theme/QFNSettings.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../bundletest.h"

namespace {

// Returns void because ASSERT_TRUE needs that. A failed save ends this helper alone; the calling
// SetUp carries on with the failure recorded.
void writePicture(const QString& path, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 80, 40));
    ASSERT_TRUE(image.save(path));
}

class LoadingTest : public PlayerBundleTest {
protected:
    // The base class goes first, since bundleDir() is used right after it. QFile::copy neither
    // overwrites a file nor creates folders, so narration.caf must not exist yet and the inner
    // bundle folder is made before the mask is copied.
    void SetUp() override {
        PlayerBundleTest::SetUp();
        const QDir dir = bundleDir();
        writePicture(dir.filePath("small-art.png"), QSize(512, 384));
        writePicture(dir.filePath("large-art.png"), QSize(2048, 1536));
        ASSERT_TRUE(QFile::copy(voiceFixture("hello-little-fox"), dir.filePath("narration.caf")));
        dir.mkpath("BaseResources-iOS.bundle");
        QFile::copy(QStringLiteral(QUILLON_SOURCE_DIR "/resources/BaseResources-iOS.bundle/loading-mask.png"),
                    dir.filePath("BaseResources-iOS.bundle/loading-mask.png"));
    }
    // The theme test leaves an image and two colours in the shared settings. They are cleared here
    // so that the "without a theme" expectations hold whatever ran before.
    void TearDown() override {
        QFNSettings::appSettings().reset();
        PlayerBundleTest::TearDown();
    }
    // Puts the screen's view in a window and hands the same pointer back, so it can wrap a factory
    // call. Tests that wait for a completion need this, because one that comes due off-window is
    // dropped.
    template <class T> std::shared_ptr<T> shown(std::shared_ptr<T> screen) {
        screen->view()->setInWindow(true);
        return screen;
    }
};

} // namespace

TEST_F(LoadingTest, ConfigurationsMakeLoadingScreensThatHoldNothingAndShowNoInterface) {
    for (const char* name : {"QFNGenericLoadingViewController", "QFNFadingArtLoadingViewController",
                             "QFNMovieLoadingViewController", "QFNLoadingViewController"}) {
        SCOPED_TRACE(name);
        auto configuration = QFNContentConfiguration::loadingConfigurationWithClassName(name);
        ASSERT_TRUE(configuration);
        auto screen = configuration->initializeConfiguredObjectAs<QFNLoadingViewController>();
        ASSERT_TRUE(screen);
        // Zero applies to the fading screen too, although withArtName gives it 2 s: that hold
        // comes with the factory, not with the class.
        EXPECT_EQ(screen->holdingTime(), 0.0);
        EXPECT_EQ(screen->visibility(), 0u);
        EXPECT_EQ(screen->trackedName(), QStringLiteral("QFNTrackingUntrackedName"));
        EXPECT_TRUE(screen->doesAllowTransitionMusic());
    }
}

TEST_F(LoadingTest, TheCompletionRunsAfterTheHoldingTimeOnlyWhileShown) {
    auto screen = shown(QFNFadingArtLoadingViewController::withArtName(QString()));
    EXPECT_EQ(screen->holdingTime(), 2.0);
    int calls = 0;
    screen->beginTransitionWithCompletion([&] { ++calls; });
    // 1.99 s and then 0.02 s bracket the 2 s hold, so a completion that came early or late would
    // show.
    advance(1.99);
    EXPECT_EQ(calls, 0);
    advance(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->completion());
    screen->finishTransition(); // nothing stored: nothing happens
    EXPECT_EQ(calls, 1);

    // The root has moved on: the completion is dropped.
    screen->view()->setInWindow(false);
    screen->beginTransitionWithCompletion([&] { ++calls; });
    advance(2.5);
    EXPECT_EQ(calls, 1);
    // Dropping also clears the stored callback, so whatever it captured is not kept and a later
    // finish cannot run it.
    EXPECT_FALSE(screen->completion());

    // A zero hold still waits for the main queue.
    auto generic = shown(std::make_shared<QFNGenericLoadingViewController>());
    generic->beginTransitionWithCompletion([&] { ++calls; });
    // Still 1 directly after the call: even with no hold the completion does not run inside
    // beginTransitionWithCompletion, so the caller can finish its own work first.
    EXPECT_EQ(calls, 1);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(calls, 2);
}

TEST_F(LoadingTest, TwoTransitionsInARowEachHoldForTheirOwnTime) {
    auto screen = shown(QFNFadingArtLoadingViewController::withArtName(QString()));
    QStringList calls;
    // Timeline: this one starts at 0 s and would be due at 2.0, the second starts at 1.0 and is
    // due at 3.0. The checks fall at 2.5, where the old timer must not fire the new completion,
    // and at 3.1. "first" is replaced and never runs.
    screen->beginTransitionWithCompletion([&] { calls << "first"; });
    advance(1.0);
    screen->beginTransitionWithCompletion([&] { calls << "second"; });
    advance(1.5); // the first transition's timer has run
    EXPECT_TRUE(calls.isEmpty()) << "the second transition was cut short";
    advance(0.6);
    EXPECT_EQ(calls, QStringList{"second"});
    advance(5);
    EXPECT_EQ(calls, QStringList{"second"});
}

TEST_F(LoadingTest, NarrationLengthensTheHoldAndPlaysOnceShown) {
    auto screen = shown(QFNFadingArtLoadingViewController::withArtName("small-art", "narration"));
    const double length = media::AudioPlayer::durationOfFile(bundleDir().filePath("narration.caf"));
    // Guards the fixture: a clip of almost no length would make length + 0.5 hard to tell from the
    // 0.5 s given to a narration that cannot be opened.
    ASSERT_GT(length, 1.0);
    screen->viewWillAppear(false);
    // The hold is checked after viewWillAppear and before viewDidAppear, so it is already right by
    // the time the sound starts.
    EXPECT_NEAR(screen->holdingTime(), length + 0.5, 1e-9);
    screen->viewDidAppear(false);
    ASSERT_TRUE(screen->soundEffectMixer());
    EXPECT_EQ(screen->soundEffectMixer()->activePlayers().size(), 1);

    // A narration that cannot be opened holds for half a second.
    auto silent = shown(QFNFadingArtLoadingViewController::withArtName(QString(), "no-such-sound"));
    silent->viewWillAppear(false);
    // A missing sound counts as zero length plus the same half second, not as the 2 s of a screen
    // without narration.
    EXPECT_EQ(silent->holdingTime(), 0.5);
    auto hostile = shown(QFNFadingArtLoadingViewController::withArtName(QString(), "../narration"));
    hostile->viewWillAppear(false);
    // A name that steps up a folder resolves to an empty path, so it is handled like a sound that
    // is not there.
    EXPECT_TRUE(hostile->narrationPath().isEmpty());
    EXPECT_EQ(hostile->holdingTime(), 0.5);
}

TEST_F(LoadingTest, TheArtworkCoversTheScreenAndIsRevealedOverTheHold) {
    struct Case {
        const char* art;
        double scale;
    };
    // The screen is 1024 by 768, twice the centre checked below. Art 512 wide needs a factor of 2
    // to span it; art 2048 wide already covers it and keeps 1.0 instead of being shrunk to 0.5.
    for (const Case& c : {Case{"small-art", 2.0}, Case{"large-art", 1.0}}) {
        SCOPED_TRACE(c.art);
        auto screen = shown(QFNFadingArtLoadingViewController::withArtName(c.art));
        screen->viewWillAppear(false);
        const auto artwork = screen->background();
        ASSERT_TRUE(artwork);
        EXPECT_EQ(screen->view()->subviews().front(), artwork) << "the artwork lies at the bottom";
        EXPECT_EQ(artwork->center(), QPointF(512, 384));
        EXPECT_EQ(artwork->transform(), QTransform::fromScale(c.scale, c.scale));
        ASSERT_TRUE(artwork->maskView());
        ASSERT_EQ(artwork->maskView()->subviews().size(), 1u);
        const auto tile = artwork->maskView()->subviews().front();
        EXPECT_EQ(tile->center(), artwork->maskView()->bounds().center());
        EXPECT_EQ(tile->alpha(), 0.0);
        // Halfway through the 2 s hold the fade stands at 0.5, which pins it as linear. The
        // presentation value is read because alpha() gives the view's own value, not the animated
        // one.
        advance(1.0);
        EXPECT_NEAR(tile->presentationValue("alpha").toDouble(), 0.5, 1e-6);
        // 2.5 s in all, past the end of the hold. The revealed state has to last, or the artwork
        // would vanish while the screen is still up.
        advance(1.5);
        EXPECT_NEAR(tile->presentationValue("alpha").toDouble(), 1.0, 1e-9) << "the mask stays revealed";
        const auto end = tile->presentationValue("transform").value<foundation::Transform3D>();
        // The length of the matrix's first row gives the scale whatever the rotation: a turn by
        // angle a at scale 4 gives 4 cos a and 4 sin a, whose hypot is 4.
        EXPECT_NEAR(std::hypot(end.m[0], end.m[1]), 4.0, 1e-6) << "grown to four times its size";

        screen->unload();
        EXPECT_FALSE(screen->background());
        // Unloading must also take the artwork out of the view tree; clearing background() alone
        // would leave it on screen and add another at the next appearance.
        EXPECT_EQ(artwork->superview(), nullptr);
    }
}

TEST_F(LoadingTest, TheGenericScreenShowsTheThemeAtEveryAppearance) {
    auto screen = std::make_shared<QFNGenericLoadingViewController>();
    screen->initWithParameters({});
    ASSERT_TRUE(screen->label() && screen->sprite() && screen->labelContainer());
    EXPECT_EQ(screen->label()->text(), QStringLiteral("LOADING"));
    EXPECT_EQ(screen->label()->font().pointSizeF(), 24.0);
    EXPECT_EQ(screen->labelContainer()->contentView(), screen->label());
    EXPECT_TRUE(screen->labelContainer()->isGlinting());
    EXPECT_EQ(screen->labelContainer()->pause(), QFNGlintView::DefaultPause / 2);
    EXPECT_EQ(screen->labelContainer()->speed(), QFNGlintView::DefaultSpeed * 2);

    // Without a theme: only the label, centred, white on black.
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->sprite()->image().isNull());
    EXPECT_EQ(screen->labelContainer()->center(), QPointF(512, 384));
    EXPECT_EQ(screen->view()->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(screen->label()->textColor(), QColor(Qt::white));

    // The theme changes between two transitions; the shared views survive unload.
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Set after the screen was built and shown once, so the new look can only come from settings
    // read again in viewWillAppear.
    QFNSettings::setLoadingImage(graphics::Image(picture));
    QFNSettings::setLoadingBackgroundColor(graphics::Color::fromHex(0x102030));
    QFNSettings::setLoadingTextColor(graphics::Color::fromHex(0xFFCC00));
    screen->unload();
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->sprite()->bounds().size(), QSizeF(200, 100));
    EXPECT_EQ(screen->sprite()->center(), QPointF(512, 384));
    // The picture is centred at 384 and 100 high, so its lower edge is at 434. The label's
    // container hangs from there with no gap, its centre half its own height further down.
    const double below = 384 + 50 + screen->labelContainer()->bounds().height() / 2;
    EXPECT_EQ(screen->labelContainer()->center(), QPointF(512, below));
    EXPECT_EQ(screen->view()->backgroundColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(screen->label()->textColor(), QColor(0xFF, 0xCC, 0x00));
    // Both calls give the same object, so one screen serves many transitions; this is why the
    // theme is read at appearance and not at construction.
    EXPECT_EQ(QFNGenericLoadingViewController::mainInstance(), QFNGenericLoadingViewController::mainInstance());
}

TEST_F(LoadingTest, TheLabelFollowsTheDeviceScale) {
    struct Case {
        foundation::DeviceProfile device;
        double size;
    };
    // Half and double the 24 points expected on the tablet. The override precedes construction
    // because the font size is read from the new screen at once.
    for (const Case& c : {Case{foundation::DeviceProfile::phone(), 12}, Case{foundation::DeviceProfile::tv(), 48}}) {
        foundation::Device::overrideForTesting(c.device);
        auto screen = std::make_shared<QFNGenericLoadingViewController>();
        EXPECT_EQ(screen->label()->font().pointSizeF(), c.size);
    }
}

TEST_F(LoadingTest, TheGlintWaitsOffTheContentThenSweepsAcrossIt) {
    auto glint = std::make_shared<QFNGlintView>();
    auto content = ui::View::make(QRectF(0, 0, 100, 20));
    glint->setFrame(content->bounds());
    glint->setContentView(content);
    glint->setSpeed(100);
    glint->setPause(1.0);
    glint->setGlinting(true);
    const double w = glint->glintWidth();
    // One cycle: the pause off the left edge, then the band crosses the content.
    const double cycle = (w + 100 + 100) / 100;
    advance(0.5);
    EXPECT_LT(glint->glintPosition(), -w);
    // The clock now stands at 1.5 + w / 100. The sweep begins at 1.0 with the band at -w, needs w
    // / 100 s to reach 0, and the 0.5 s left carries it to 50.
    advance(1.0 + w / 100); // 0.5 s into the sweep
    EXPECT_NEAR(glint->glintPosition(), 50, 1e-6);
    // The three steps add up to one cycle plus 0.5 s, so the band must be back off the left edge,
    // in the middle of the second pause.
    advance(cycle - 1.0 - w / 100); // the next cycle's pause
    EXPECT_LT(glint->glintPosition(), -w);
    glint->setGlinting(false);
    EXPECT_FALSE(glint->hasAnimations());
}

TEST_F(LoadingTest, TheMovieScreenHoldsForItsMovieAndPlaysWhenShown) {
    auto screen = shown(QFNMovieLoadingViewController::withMovieName("Intro", mediaFixture("colours.mp4")));
    ASSERT_TRUE(screen->moviePlayerController());
    // The hold is the movie's own length, known before the screen appears. The tolerance is a
    // millisecond because the length is read from a media file.
    EXPECT_NEAR(screen->holdingTime(), 2.0, 1e-3);
    EXPECT_EQ(screen->view()->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(screen->moviePlayerController()->layer()->frame(), screen->presentingBounds());
    EXPECT_EQ(screen->moviePlayerController()->layer()->superview(), screen->view().get());
    screen->viewDidAppear(false);
    EXPECT_TRUE(screen->moviePlayerController()->isPlaying());
    bool done = false;
    screen->beginTransitionWithCompletion([&] { done = true; });
    // 1.9 s and then 0.2 s bracket the 2 s movie in the same way as the fading screen's hold.
    advance(1.9);
    EXPECT_FALSE(done);
    advance(0.2);
    EXPECT_TRUE(done);

    auto unreadable = shown(QFNMovieLoadingViewController::withMovieName("Intro", mediaFixture("no-such.mp4")));
    // With no length to read the hold is zero, so a bad movie does not keep the reader waiting:
    // the completion is due on the next turn of the main queue.
    EXPECT_EQ(unreadable->holdingTime(), 0.0);
}
