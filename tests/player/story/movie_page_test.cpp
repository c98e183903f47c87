// Movie pages: the 4:3 frame covering the page with its alignment, playing when
// shown, the next page at the movie's end, the one-line narration script.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <library/model/QFNSceneChangeAction.h>
#include <player/app/QFNHost.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/story/QFNMovie.h>

#include <QFile>
#include <QTemporaryDir>

#include <tests/support/mediamaker.h>

#include "../bundletest.h"

namespace {

// Each turn the page asks for is appended to the list as a word, in call order. The list is held
// by reference and not copied, so it has to outlive the navigator.
struct Navigator : QFNSceneNavigating {
    explicit Navigator(QStringList& log) : turns(log) {}
    QStringList& turns;
    void transitionToNext() override { turns << "next"; }
    void transitionToPrevious() override { turns << "previous"; }
    void transitionToDefault() override { turns << "home"; }
};

class MoviePageTest : public PlayerBundleTest {
protected:
    // The names written here are the ones configured() hands to the page: "intro" finds intro.mp4
    // and "Intro Words" finds "Intro Words.strings". Changing a file name on one side alone makes
    // the page miss its movie or its narration.
    void SetUp() override {
        PlayerBundleTest::SetUp();
        const QDir dir = bundleDir();
        // QFile::copy does not overwrite and returns false when the target exists, so the bundle
        // folder has to be empty of these files at this point.
        ASSERT_TRUE(QFile::copy(mediaFixture("colours.mp4"), dir.filePath("intro.mp4")));
        ASSERT_TRUE(QFile::copy(voiceFixture("hello-little-fox"), dir.filePath("intro-words-narration.caf")));
        QFile strings(dir.filePath("Intro Words.strings"));
        ASSERT_TRUE(strings.open(QIODevice::WriteOnly));
        // The key is the base name of the sound file copied above, so one name ties the spoken
        // line to its text.
        strings.write("\"intro-words-narration\" = \"Once upon a time\";\n");
        strings.close();
        navigator = std::make_shared<Navigator>(turns);
        QFNSceneChangeAction::setNavigator(navigator);
    }
    // The navigator is taken out of the static slot first, because it writes into this fixture's
    // turns list, which ends with the test object.
    void TearDown() override {
        QFNSceneChangeAction::setNavigator({});
        PlayerBundleTest::TearDown();
    }
    // Builds the page by class name, the way a configured page is built. The extras go in last and
    // QMap's insert replaces the value of an existing key, so an extra movie name such as
    // "no-such-movie" wins over "intro". A failed build is recorded with EXPECT_TRUE, since
    // ASSERT_TRUE cannot be used in a function that returns a value.
    std::shared_ptr<QFNMovie> configured(const QVariantMap& extra = {}) {
        QVariantMap parameters{{QFNConfigurationTrackedName, "Opening"},
                               {QFNConfigurationMovieName, "intro"},
                               {QFNConfigurationMovieTrackedName, "Intro Movie"},
                               {QFNConfigurationStringFileName, "Intro Words"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) parameters.insert(it.key(), it.value());
        auto movie = QFNContentConfiguration::configurationWithClassName("QFNMovie", parameters)
                         ->initializeConfiguredObjectAs<QFNMovie>();
        EXPECT_TRUE(movie);
        return movie;
    }
    QStringList turns;
    std::shared_ptr<Navigator> navigator;
};

} // namespace

TEST_F(MoviePageTest, AConfiguredMoviePageIsNotReadableAndKnowsItsMovie) {
    auto movie = configured();
    EXPECT_FALSE(movie->isReadable());
    EXPECT_EQ(movie->trackedName(), QStringLiteral("Opening"));
    EXPECT_EQ(movie->movieTrackedName(), QStringLiteral("Intro Movie"));
    EXPECT_EQ(QFileInfo(movie->moviePath()).fileName(), QStringLiteral("intro.mp4"));
    // The direct factory has to find the same file as the configured page does.
    auto made = QFNMovie::movieNamed("intro", "Opening", "Intro Movie", "Intro Words", "thumb");
    EXPECT_FALSE(made->isReadable());
    EXPECT_EQ(made->moviePath(), movie->moviePath());
}

TEST_F(MoviePageTest, TheMovieCoversThePageInAFourByThreeFrameByItsAlignment) {
    struct Case {
        const char* name;
        foundation::DeviceProfile device;
        quint64 vertical;
        QSizeF size;
        QPointF center;
    };
    // The screen size is given in portrait while the page is expected in landscape, 568 wide and
    // 320 high.
    auto phone = foundation::DeviceProfile::phone();
    phone.screenSize = QSizeF(320, 568);
    // The frame takes the full width if that covers the height: 568 x 3/4 = 426, which is 106
    // points more than 320. Alignment 2 shares the excess, centre 160. Alignment 1 puts the top
    // edge at 0, centre 426/2 = 213. Alignment 3 puts the bottom edge at 320, centre 320 - 213 =
    // 107. The tablet is 4:3 itself, so nothing is left over.
    const Case cases[] = {
        {"tablet", foundation::DeviceProfile::tablet(), 2, {1024, 768}, {512, 384}},
        {"phone", phone, 2, {568, 426}, {284, 160}},
        {"phone, alignment 1", phone, 1, {568, 426}, {284, 213}},
        {"phone, alignment 3", phone, 3, {568, 426}, {284, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::Device::overrideForTesting(c.device);
        auto movie = configured();
        movie->setVerticalAlignment(c.vertical);
        bool loaded = false;
        // The flag is read right after the call, so the completion has to run before
        // loadWithCompletion returns.
        movie->loadWithCompletion([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(loaded);
        const auto layer = movie->moviePlayerController()->layer();
        ASSERT_TRUE(layer);
        EXPECT_EQ(movie->view()->subviews().front(), layer) << "below everything else";
        EXPECT_NEAR(layer->bounds().width(), c.size.width(), 1e-3);
        EXPECT_NEAR(layer->bounds().height(), c.size.height(), 1e-3);
        EXPECT_NEAR(layer->center().x(), c.center.x(), 0.5);
        EXPECT_NEAR(layer->center().y(), c.center.y(), 0.5);
    }
    // A window made narrower and taller after the load: the movie covers it as at a start there.
    foundation::Device::overrideForTesting(deviceProfileForWindow(QSize(1024, 768)));
    auto movie = configured();
    movie->loadWithCompletion([](bool) {});
    foundation::Device::overrideForTesting(deviceProfileForWindow(QSize(600, 800)));
    EXPECT_TRUE(movie->updateForScreen());
    const auto layer = movie->moviePlayerController()->layer();
    // Here the height decides: a frame 600 wide would be only 450 high and leave the page
    // uncovered, so it is 800 high and 1066.67 wide, centred in the 600 by 800 window.
    EXPECT_NEAR(layer->bounds().width(), 800 * 4.0 / 3.0, 1e-3);
    EXPECT_NEAR(layer->bounds().height(), 800, 1e-3);
    EXPECT_NEAR(layer->center().x(), 300, 0.5);
    EXPECT_NEAR(layer->center().y(), 400, 0.5);
    // The override is static and outlasts the loop and the window sizes above, so the tablet is
    // put back at the end.
    foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
}

TEST_F(MoviePageTest, TheMoviePlaysWhenShownAndTurnsToTheNextPageAtItsEnd) {
    auto movie = configured();
    movie->view()->setInWindow(true);
    movie->loadWithCompletion(nullptr);
    movie->willShowPage();
    movie->viewWillAppear(false);
    movie->didShowPage();
    EXPECT_TRUE(movie->moviePlayerController()->isPlaying());
    // The two steps bracket the film's end: no turn at 1.9 s, exactly one by 2.2 s.
    advance(1.9);
    EXPECT_TRUE(turns.isEmpty());
    advance(0.3);
    EXPECT_EQ(turns, QStringList{"next"});

    // A movie missing from the bundle turns the page at once.
    auto missing = configured({{QFNConfigurationMovieName, "no-such-movie"}});
    missing->view()->setInWindow(true);
    missing->loadWithCompletion(nullptr);
    // The clock is not advanced for this page, so its turn cannot come from playback. The count of
    // 2 below shows that it added one turn and that the first movie did not turn again.
    missing->didShowPage();
    EXPECT_EQ(turns.last(), QStringLiteral("next"));
    EXPECT_EQ(turns.size(), 2);
}

TEST_F(MoviePageTest, TheNarrationScriptHoldsTheStringFilesNarrationLine) {
    auto movie = configured();
    const auto script = movie->scriptForScene();
    ASSERT_TRUE(script);
    // Passing no previous line asks for the first line of the trigger.
    const QFNDiscourseLineRef line =
        script->nextDiscourseLineForLine(nullptr, QFNMovie::NarrationTrigger, QFNMovie::NarrationBinName);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("Once upon a time"));
    // Without a string file there is no script at all, so a caller has to check the result before
    // using it.
    EXPECT_FALSE(configured({{QFNConfigurationStringFileName, QString()}})->scriptForScene());

    // Without a narration controller nothing is narrated; with one, the line plays.
    movie->startNarration();
    auto narrator = QFNDiscourseController::controller();
    movie->setNarrationController(narrator);
    movie->startNarration();
    EXPECT_EQ(narrator->latestTrigger(), QFNMovie::NarrationTrigger);
    ASSERT_TRUE(narrator->activeDiscoursePlayer());
    EXPECT_TRUE(narrator->activeDiscoursePlayer()->isPlaying());
}

TEST_F(MoviePageTest, FilmsOfCommonSizesPlayInAPageToTheirEnd) {
    struct Case {
        const char* name;
        int width, height;
        const char* codec;
        int fps;
    };
    // The films differ in shape, codec and frame rate. Only the last, 600 by 450, has the 4:3
    // shape of the movie frame.
    const Case cases[] = {{"square", 220, 220, "mpeg4", 10},
                          {"widescreen", 426, 240, "libx264", 10},
                          {"uneven", 350, 198, "mpeg4", 10},
                          {"mpeg-two", 600, 450, "mpeg2video", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mediamaker::Film film;
        film.width = c.width;
        film.height = c.height;
        film.codec = c.codec;
        film.fps = c.fps;
        // As many frames as the rate per second make every film one second long, which the two
        // waits below depend on.
        film.frames = c.fps; // a second
        QString error;
        ASSERT_TRUE(mediamaker::makeFilm(bundleDir().filePath(QStringLiteral("%1.mp4").arg(c.name)), film, &error))
            << error.toStdString();
        // The turns list runs on through all cases, so each case is measured against its length
        // beforehand.
        const qsizetype before = turns.size();
        auto movie = configured({{QFNConfigurationMovieName, c.name}});
        movie->view()->setInWindow(true);
        movie->loadWithCompletion(nullptr);
        movie->willShowPage();
        movie->viewWillAppear(false);
        movie->didShowPage();
        EXPECT_TRUE(movie->moviePlayerController()->isPlaying());
        advance(0.5);
        EXPECT_EQ(turns.size(), before);
        // 0.5 + 0.8 = 1.3 s, past the end of a one-second film.
        advance(0.8);
        EXPECT_EQ(turns.size(), before + 1);
    }
}
