// The theme settings store and the reader's progress flags.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/userdefaults.h>
#include <platform/graphics/fonts.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A 4x2 picture whose left column is red and the rest blue, so a mirror is visible.
graphics::Image markedImage() {
    // Only the left column is red, so after a horizontal flip it must turn up at x = 4 - 1 - 0 =
    // 3, which the mirror test looks for.
    QImage image(4, 2, QImage::Format_RGBA8888);
    image.fill(Qt::blue);
    for (int y = 0; y < 2; ++y) image.setPixelColor(0, y, Qt::red);
    // The explicit scale of 2 lets the mirror test check that a flip keeps the scale as well as
    // the pixels.
    return graphics::Image(image, 2.0);
}

// Tests tell these pictures apart by size as well as colour, so give each source its own width
// when a test has to show which one was loaded.
graphics::Image solidImage(QColor color, int w = 3, int h = 3) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(color);
    return graphics::Image(image);
}

// Keeps the last image handed to each setter. A member that is still null after an update shows
// that the store passed no image on for that part.
class RecordingOverlay : public QFNReadingInterfaceImages {
public:
    void setPreviousButtonImage(const graphics::Image& image) override { previous = image; }
    void setNextButtonImage(const graphics::Image& image) override { next = image; }
    void setTextInterfaceBackgroundImage(const graphics::Image& image) override { background = image; }
    graphics::Image previous, next, background;
};

// The store, the overlay provider, the user defaults and the device profile are all reached
// through static calls and outlive a single test. The fixture therefore puts each of them into a
// known state before every test, whatever ran earlier.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this, values set by an earlier test would hide the fallbacks that
        // UnsetKeysAnswerTheirFallbacks expects.
        QFNSettings::appSettings().reset();
        QFNSettings::setReadingInterfaceProvider(nullptr);
        // Fresh in-memory defaults start the visit, completion and initiation flags empty, and
        // keep the tests from writing to the user's real defaults.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        // The starting device is a tablet, which scales text parameters. A test that expects
        // unscaled sizes has to override the device itself.
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        // Theme parameters name their font by text, so the bundled fonts must be registered before
        // a test applies RobotoSlab-Light.
        graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
        ASSERT_TRUE(assets_.isValid());
    }
    // Runs after the test body has returned, when an overlay local to that body is already gone.
    // The provider holds a pointer to it and must be dropped here. The store and the defaults are
    // left as they are, since the next SetUp replaces them.
    void TearDown() override {
        QFNSettings::setReadingInterfaceProvider(nullptr);
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }

    // An asset-source lookup over the temporary folder: "<name>.png" when it exists.
    QFNSettings::ImagePathLookup assetLookup() const {
        // The folder path is copied into the lambda, so the lookup holds no pointer to the
        // fixture.
        const QString root = assets_.path();
        return [root](const QString& name) {
            const QString path = QDir(root).filePath(name + QStringLiteral(".png"));
            // A null path is the answer for "no such image"; the missing-image test depends on it.
            return QFile::exists(path) ? path : QString();
        };
    }
    // Writes a 5x4 picture. Tests recognise an image from the asset source by its width of 5.
    void writeAsset(const QString& name, QColor color) const {
        solidImage(color, 5, 4).qimage().save(QDir(assets_.path()).filePath(name + QStringLiteral(".png")));
    }

    // Google Test builds a new fixture for each test and the folder is deleted with it, so assets
    // written by one test are not found by another.
    QTemporaryDir assets_;
};

} // namespace

// Covers the different kinds of fallback: a default value for class names and loading colours,
// zero for sizes and counts, an empty optional for the font and highlight colour, and a null image
// or string for the rest.
TEST_F(SettingsTest, UnsetKeysAnswerTheirFallbacks) {
    EXPECT_EQ(QFNSettings::readingInterfaceClass(), QStringLiteral("QFNReadingUI"));
    EXPECT_EQ(QFNSettings::sceneSelectInterfaceClass(), QStringLiteral("QFNSceneSelect"));
    EXPECT_EQ(QFNSettings::loadingBackgroundColor(), graphics::Color::black());
    EXPECT_EQ(QFNSettings::loadingTextColor(), graphics::Color::white());
    EXPECT_EQ(QFNSettings::textAreaSize(), QSizeF(0, 0));
    EXPECT_EQ(QFNSettings::readingChaperonePromptTiles(), 0);
    EXPECT_EQ(QFNSettings::subtitleUpdateAnimationDuration(), 0.0);
    EXPECT_FALSE(QFNSettings::subtitleFont().has_value());
    EXPECT_FALSE(QFNSettings::subtitleHighlightColor().has_value());
    // This getter can answer with a mirrored next image, but with no next image stored there is
    // nothing to mirror, so it stays null.
    EXPECT_TRUE(QFNSettings::navigationGoToPreviousImage().isNull());
    EXPECT_TRUE(QFNSettings::sceneSelectScrollCapRight().isNull());
    EXPECT_TRUE(QFNSettings::readingChaperoneEntranceImageName().isNull());
}

TEST_F(SettingsTest, InterfaceClassesAcceptOnlyTheirOwnFamily) {
    // Neither the overlay's nor the picker's class is known to the registry here,
    // so every name falls back to the default class.
    for (const QString& name : {QStringLiteral("QFNSettingsUnrelated"), QString(), QStringLiteral("QFNModel")}) {
        QFNSettings::setReadingInterfaceClass(name);
        QFNSettings::setSceneSelectInterfaceClass(name);
        // Only the answer is pinned. The test doesn't tell whether the setter refuses the name or
        // the getter ignores it.
        EXPECT_EQ(QFNSettings::readingInterfaceClass(), QStringLiteral("QFNReadingUI")) << name.toStdString();
        EXPECT_EQ(QFNSettings::sceneSelectInterfaceClass(), QStringLiteral("QFNSceneSelect")) << name.toStdString();
    }
}

TEST_F(SettingsTest, RightAndPreviousImagesFallBackToTheirCounterpartsMirrored) {
    // One row for each image pair: setSource stores the left or next image, getMirrored reads its
    // counterpart, and setOwn stores an image for the counterpart itself.
    struct Case {
        const char* name;
        void (*setSource)(const graphics::Image&);
        graphics::Image (*getMirrored)();
        void (*setOwn)(const graphics::Image&);
    };
    const Case cases[] = {
        {"previous image", QFNSettings::setNavigationGoToNextImage, QFNSettings::navigationGoToPreviousImage,
         QFNSettings::setNavigationGoToPreviousImage},
        {"previous glow", QFNSettings::setNavigationGoToNextGlow, QFNSettings::navigationGoToPreviousGlow,
         QFNSettings::setNavigationGoToPreviousGlow},
        {"right cap", QFNSettings::setSceneSelectScrollCapLeft, QFNSettings::sceneSelectScrollCapRight,
         QFNSettings::setSceneSelectScrollCapRight},
        {"right shadow", QFNSettings::setSceneSelectScrollShadowLeft, QFNSettings::sceneSelectScrollShadowRight,
         QFNSettings::setSceneSelectScrollShadowRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the source is set at this point, so whatever getMirrored returns must be derived
        // from it.
        c.setSource(markedImage());
        const graphics::Image mirrored = c.getMirrored();
        // Stops here on a null image, as the pixel reads below need a real one.
        ASSERT_FALSE(mirrored.isNull());
        EXPECT_EQ(mirrored.pixelWidth(), 4);
        EXPECT_EQ(mirrored.pixelHeight(), 2);
        EXPECT_EQ(mirrored.scale(), 2.0);
        // The red column has moved from x = 0 to x = 3, and blue now stands at x = 0.
        EXPECT_EQ(mirrored.qimage().pixelColor(3, 0), QColor(Qt::red));
        EXPECT_EQ(mirrored.qimage().pixelColor(0, 1), QColor(Qt::blue));

        const graphics::Image own = solidImage(Qt::green);
        c.setOwn(own);
        // An image stored for the counterpart wins over the mirror, although the source is still
        // set.
        EXPECT_EQ(c.getMirrored(), own);
        c.setOwn(graphics::Image()); // none removes the entry: the mirror answers again
        EXPECT_EQ(c.getMirrored().qimage().pixelColor(3, 0), QColor(Qt::red));
    }
}

TEST_F(SettingsTest, ChaperoneSetterWithoutNameRemovesOnlyTheName) {
    QFNSettings::setReadingChaperonePromptImageName(QStringLiteral("prompt-sheet"), 12, 3, 4);
    QFNSettings::setReadingChaperoneEntranceImageName(QStringLiteral("entrance"), 10, 2, 5);
    // The 99s show that the counts passed with a null name are dropped: the earlier 12 tiles in 3
    // rows and 4 columns stay. Code that reads the counts must therefore check the name first,
    // since counts alone don't mean there is a sheet.
    QFNSettings::setReadingChaperonePromptImageName(QString(), 99, 99, 99);
    EXPECT_TRUE(QFNSettings::readingChaperonePromptImageName().isNull());
    EXPECT_EQ(QFNSettings::readingChaperonePromptTiles(), 12);
    EXPECT_EQ(QFNSettings::readingChaperonePromptRows(), 3);
    EXPECT_EQ(QFNSettings::readingChaperonePromptColumns(), 4);
    // The entrance sheet has entries of its own, so removing the prompt's name leaves it alone.
    EXPECT_EQ(QFNSettings::readingChaperoneEntranceImageName(), QStringLiteral("entrance"));
    EXPECT_EQ(QFNSettings::readingChaperoneEntranceColumns(), 5);
}

TEST_F(SettingsTest, ValuesReadBackAsStoredAndNoneRemoves) {
    QFNSettings::setSubtitleTextVerticalOffset(0.1);
    // The offset passes through single precision. The nearest float to 0.1 is about 0.1000000015,
    // so an exact comparison with the double 0.1 would fail.
    EXPECT_EQ(QFNSettings::subtitleTextVerticalOffset(), double(0.1f));
    QFNSettings::setSubtitleHighlightColor(graphics::Color::fromHex(0xff8000));
    EXPECT_EQ(QFNSettings::subtitleHighlightColor(), graphics::Color::fromHex(0xff8000));
    QFNSettings::setSubtitleHighlightColor(std::nullopt);
    // The highlight colour has no default, so removing it leaves an empty optional. The loading
    // background below goes back to black instead.
    EXPECT_FALSE(QFNSettings::subtitleHighlightColor().has_value());
    // White goes in first, so that reading black afterwards proves the entry was removed.
    QFNSettings::setLoadingBackgroundColor(graphics::Color::white());
    QFNSettings::setLoadingBackgroundColor(std::nullopt);
    EXPECT_EQ(QFNSettings::loadingBackgroundColor(), graphics::Color::black());
    QFNSettings::setTextAreaBackgroundPattern(QStringLiteral("stripes"));
    EXPECT_EQ(QFNSettings::textAreaBackgroundPattern(), QVariant(QStringLiteral("stripes")));
}

// The tablet factor is 1.6: font size 20 becomes 32, and the 600x100 text area becomes 960x160.
// Phone and TV keep the numbers as given.
TEST_F(SettingsTest, StoryParametersScaleTextOnTabletsOnly) {
    struct Case {
        foundation::DeviceProfile device;
        double fontSize;
        QSizeF area;
    };
    const Case cases[] = {
        {foundation::DeviceProfile::tablet(), 32, QSizeF(960, 160)},
        {foundation::DeviceProfile::phone(), 20, QSizeF(600, 100)},
        {foundation::DeviceProfile::tv(), 20, QSizeF(600, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(foundation::Device::idiomName(c.device.idiom).toStdString());
        // The device must be in place before the update, so that the parameters are applied under
        // this case's profile.
        foundation::Device::overrideForTesting(c.device);
        QFNThemeParameters parameters;
        parameters.textInterfaceFontName = QStringLiteral("RobotoSlab-Light");
        parameters.textInterfaceFontSize = 20;
        parameters.textInterfaceWidth = 600;
        parameters.textInterfaceHeight = 100;
        parameters.textInterfaceFontColor = graphics::Color::fromHex(0x102030);
        // The store isn't reset between the cases, so the phone's 20 also shows that an update
        // replaces the tablet's 32 instead of scaling it again.
        QFNSettings::updateWithParameters(parameters, assetLookup());
        // Must be an assertion that stops the test, because the next line dereferences the
        // optional.
        ASSERT_TRUE(QFNSettings::subtitleFont().has_value());
        EXPECT_DOUBLE_EQ(QFNSettings::subtitleFont()->pointSizeF(), c.fontSize);
        EXPECT_EQ(QFNSettings::textAreaSize(), c.area);
        EXPECT_EQ(QFNSettings::subtitleNormalColor(), graphics::Color::fromHex(0x102030));
    }
}

TEST_F(SettingsTest, UnknownFontNameRemovesTheFont) {
    // A font is stored first, so the empty result below means the update removed it. An unknown
    // name neither keeps the old font nor picks a substitute.
    QFNSettings::setSubtitleFont(QFont());
    QFNThemeParameters parameters;
    parameters.textInterfaceFontName = QStringLiteral("NoSuchFont-Anywhere");
    parameters.textInterfaceFontSize = 20;
    QFNSettings::updateWithParameters(parameters, assetLookup());
    EXPECT_FALSE(QFNSettings::subtitleFont().has_value());
}

// The two kinds of image treat a failed lookup differently. Navigation and text area images keep
// what was there and the overlay isn't given a new one, while the loading image is cleared.
TEST_F(SettingsTest, MissingOverlayImagesKeepTheEarlierOnesButAMissingLoadingImageClearsIt) {
    RecordingOverlay overlay;
    // The provider returns a pointer to a local object, which is valid only while this test body
    // runs.
    QFNSettings::setReadingInterfaceProvider([&overlay] { return &overlay; });
    const graphics::Image earlier = solidImage(Qt::green);
    QFNSettings::setNavigationGoToPreviousImage(earlier);
    QFNSettings::setTextAreaMask(earlier);
    QFNSettings::setLoadingImage(earlier);
    // The only asset that exists, so every other name below fails to load.
    writeAsset(QStringLiteral("next-arrow"), Qt::red);

    QFNThemeParameters parameters;
    parameters.backButtonImageName = QStringLiteral("no-such-back");
    parameters.nextButtonImageName = QStringLiteral("next-arrow");
    // This name points outside the asset folder and is expected to yield no image, like the plain
    // missing names.
    parameters.textInterfaceBackgroundImageName = QStringLiteral("../escape");
    parameters.loadingImageName = QStringLiteral("no-such-loading");
    QFNSettings::updateWithParameters(parameters, assetLookup());

    EXPECT_EQ(QFNSettings::navigationGoToPreviousImage(), earlier);
    EXPECT_TRUE(overlay.previous.isNull());
    EXPECT_EQ(QFNSettings::textAreaMask(), earlier);
    EXPECT_TRUE(overlay.background.isNull());
    ASSERT_FALSE(QFNSettings::navigationGoToNextImage().isNull());
    EXPECT_EQ(QFNSettings::navigationGoToNextImage().pixelWidth(), 5);
    // A found image goes to both places: the store keeps it and the live overlay receives an equal
    // one.
    EXPECT_EQ(overlay.next, QFNSettings::navigationGoToNextImage());
    EXPECT_TRUE(QFNSettings::loadingImage().isNull());
}

// The same name exists in both places with different sizes: 7x7 in the app bundle and 5x4 in the
// asset source. The width tells which one was used.
TEST_F(SettingsTest, AppImagesComeBeforeTheAssetSource) {
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    solidImage(Qt::yellow, 7, 7).qimage().save(QDir(bundle.path()).filePath(QStringLiteral("loading.png")));
    writeAsset(QStringLiteral("loading"), Qt::red);
    foundation::Bundle::setMainBundlePath(bundle.path());
    const graphics::Image found = QFNSettings::imageNamed(QStringLiteral("loading"), assetLookup());
    // The bundle path is process-wide and this folder is deleted at the end of the test, so the
    // path is reset as soon as the lookup is done.
    foundation::Bundle::setMainBundlePath(QString());
    EXPECT_EQ(found.pixelWidth(), 7);
}

// The first argument is the scene and the second the book. Recording B must add to book 1 without
// losing A, and A in book 1 says nothing about book 2.
TEST_F(SettingsTest, ScenesVisitedPerBook) {
    QFNSettings::visitScene(QStringLiteral("A"), QStringLiteral("1"));
    QFNSettings::visitScene(QStringLiteral("B"), QStringLiteral("1"));
    EXPECT_TRUE(QFNSettings::isSceneVisited(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(QFNSettings::isSceneVisited(QStringLiteral("B"), QStringLiteral("1")));
    EXPECT_FALSE(QFNSettings::isSceneVisited(QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_FALSE(QFNSettings::isSceneVisited(QStringLiteral("C"), QStringLiteral("1")));
}

TEST_F(SettingsTest, MissingNamesAreNeitherRecordedNorCountedAsDone) {
    QFNSettings::visitScene(QString(), QStringLiteral("1"));
    QFNSettings::visitScene(QStringLiteral("A"), QString());
    QFNSettings::completeBook(QString());
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    // Looks at the raw defaults, because the getters could answer false even if an unusable entry
    // had been written.
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("scene visit")).isValid());
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("book completion")).isValid());
    EXPECT_FALSE(QFNSettings::isSceneVisited(QString(), QStringLiteral("1")));
    EXPECT_FALSE(QFNSettings::isSceneVisited(QStringLiteral("A"), QString()));
    EXPECT_FALSE(QFNSettings::isBookCompleted(QString()));
}

TEST_F(SettingsTest, FlagsOfAnotherKindReadFalse) {
    foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    // Completion is stored as a dictionary from book to flag. The text "yes" is not a flag, so it
    // reads as false.
    defaults.setObject(QVariantMap{{QStringLiteral("1"), QStringLiteral("yes")}}, QStringLiteral("book completion"));
    // Scene visits are nested, with a dictionary of scenes under each book. Here a string takes
    // the place of book 1's inner dictionary.
    defaults.setObject(QVariantMap{{QStringLiteral("1"), QStringLiteral("not a dictionary")}},
                       QStringLiteral("scene visit"));
    EXPECT_FALSE(QFNSettings::isBookCompleted(QStringLiteral("1")));
    EXPECT_FALSE(QFNSettings::isSceneVisited(QStringLiteral("A"), QStringLiteral("1")));
    // Recording over a damaged entry replaces it.
    QFNSettings::visitScene(QStringLiteral("A"), QStringLiteral("1"));
    QFNSettings::completeBook(QStringLiteral("1"));
    EXPECT_TRUE(QFNSettings::isSceneVisited(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(QFNSettings::isBookCompleted(QStringLiteral("1")));
}

TEST_F(SettingsTest, InitiationFlagsPersistInTheDefaults) {
    EXPECT_FALSE(QFNSettings::isStoryInitiated());
    EXPECT_FALSE(QFNSettings::isOnboardingInitiated());
    QFNSettings::initiateStory();
    QFNSettings::initiateOnboarding();
    // Reads the key directly, which pins its name: flags stored under it would no longer be found
    // if the key changed.
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(QStringLiteral("story initiated")));
    EXPECT_TRUE(QFNSettings::isStoryInitiated());
    EXPECT_TRUE(QFNSettings::isOnboardingInitiated());
}

// Takes the overload that reads story parameters and finds images through the asset manager, here
// in the Assets folder of the main bundle.
TEST_F(SettingsTest, StoryParametersFindImagesThroughTheAssetSource) {
    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath("Assets"));
    solidImage(Qt::red, 6, 3).qimage().save(QDir(bundle.path()).filePath("Assets/next-arrow.png"));
    foundation::Bundle::setMainBundlePath(bundle.path());
    auto parameters = std::make_shared<QFNStoryParameters>();
    parameters->setNextButtonImageName("next-arrow");
    parameters->setTextInterfaceFontSize(10);
    parameters->setLoadingBackgroundColor(graphics::Color::white());
    QFNSettings::updateWithParameters(parameters, std::make_shared<QFNMobileAssetManager>());
    // The checks run after the path is reset, so they rely on what the update has already put into
    // the store.
    foundation::Bundle::setMainBundlePath(QString());
    EXPECT_EQ(QFNSettings::navigationGoToNextImage().pixelWidth(), 6);
    EXPECT_EQ(QFNSettings::loadingBackgroundColor(), graphics::Color::white());
    // No parameters change nothing.
    QFNSettings::updateWithParameters(std::shared_ptr<QFNStoryParameters>(), nullptr);
    // The width of 6 from the first update is still there, so a null parameters pointer is
    // accepted and clears nothing.
    EXPECT_EQ(QFNSettings::navigationGoToNextImage().pixelWidth(), 6);
}
