/*
 * Pins the theme's shared colours, fonts, shadows and gradients to literal values, and checks the
 * helper functions for hex colours, row colours and modifier flags. The fixture loads the
 * application fonts once for the suite, and the font tests then compare what the theme returns
 * with what the font registry returns for the same face. Identity matters as well as value:
 * several tests compare addresses, because the style getters return references to shared objects.
 * The row colour slots are state that outlives a test, so the test that sets them clears them
 * again.
 */
#include <platform/graphics/color.h>
#include <platform/graphics/fonts.h>
#include <platform/appkit/events.h>
#include <editor/widgets/buttons/QVECornerIconButton.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/sections/QVEButtonCell.h>
#include <editor/widgets/sections/QVEDeviceDetailsButton.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>
#include <library/desktop/QFNColorExtensions.h>

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace {

// The editor registers its faces before the theme is first used.
class Theme : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, not before each one, so all
    // tests here share the same registered faces.
    static void SetUpTestSuite() {
        registerApplicationFonts(editorFontFolders(QStringLiteral(QUILLON_SOURCE_DIR "/resources")));
    }
};

// One row of the colour table. The getter is a pointer to a function returning a reference, which
// lets the loop compare addresses as well as values; the name only labels failures.
struct ColorCase {
    const char* name;
    const QColor& (*get)();
    unsigned rgb;
    double alpha;
};

} // namespace

TEST_F(Theme, EveryColourHasItsValueAndAlpha) {
    const ColorCase cases[] = {
        {"brightestColor", &QVEStyle::brightestColor, 0xDFDFDF, 0.8},
        {"brightestColorText", &QVEStyle::brightestColorText, 0xDFDFDF, 1.0},
        {"secondaryTextColor", &QVEStyle::secondaryTextColor, 0xB9B9BB, 1.0},
        {"primaryTextBoxColor", &QVEStyle::primaryTextBoxColor, 0x1B1C21, 1.0},
        {"mainButtonColor", &QVEStyle::mainButtonColor, 0x383940, 1.0},
        {"sidePanelColor", &QVEStyle::sidePanelColor, 0x292A30, 1.0},
        {"selectionColor", &QVEStyle::selectionColor, 0xA6AAFF, 1.0},
        {"panelSelectionColor", &QVEStyle::panelSelectionColor, 0x383B79, 1.0},
        {"highlightColor", &QVEStyle::highlightColor, 0xEFFF5C, 1.0},
        {"embossHighlightColor", &QVEStyle::embossHighlightColor, 0xFFFFFF, 0.5},
        {"shadowColor", &QVEStyle::shadowColor, 0x000000, 0.5},
        {"transparentButtonColor", &QVEStyle::transparentButtonColor, 0x5C5C75, 0.43},
        {"disabledButtonColor", &QVEStyle::disabledButtonColor, 0x4F4F4F, 0.43},
        {"entryFieldBackgroundColor", &QVEStyle::entryFieldBackgroundColor, 0x5C5C75, 0.43},
        {"sliderBarColor", &QVEStyle::sliderBarColor, 0x5770FF, 1.0},
        {"buttonIconColorNormalColor", &QVEStyle::buttonIconColorNormalColor, 0x989BA1, 1.0},
        {"buttonIconColorHoveringColor", &QVEStyle::buttonIconColorHoveringColor, 0xDFDFDF, 1.0},
        {"buttonIconColorHighlightedColor", &QVEStyle::buttonIconColorHighlightedColor, 0x292A30, 1.0},
        {"disabledIconColor", &QVEStyle::disabledIconColor, 0x1B193F, 1.0},
        {"nextControlPointStrokeColor", &QVEStyle::nextControlPointStrokeColor, 0x9C435C, 1.0},
        {"animationTimelineLineColor", &QVEStyle::animationTimelineLineColor, 0xACB0B6, 1.0},
    };
    for (const ColorCase& c : cases) {
        const QColor& color = c.get();
        // QColor::rgb() reports an opaque value whatever the alpha, so brightestColor reads
        // 0xFFDFDFDF here and the mask leaves 0xDFDFDF. Alpha therefore needs its own check.
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.rgb) << c.name;
        // The tolerance absorbs QColor's 16-bit channels but not 8-bit rounding: 0.43 stored as
        // 110/255 would read about 0.4314 and fail.
        EXPECT_NEAR(color.alphaF(), c.alpha, 1e-4) << c.name;
        // A second call has to return the same object, not an equal copy.
        EXPECT_EQ(&c.get(), &color) << c.name << " is shared";
    }
}

// Addresses are compared, so two separate colours with equal values would fail. A getter that is
// an alias has to return the other getter's object.
TEST_F(Theme, AliasesAreTheVeryObjects) {
    EXPECT_EQ(&QVEStyle::buttonIconColorNormalColor(), &QVEStyle::dialogueHeaderColor());
    EXPECT_EQ(&QVEStyle::buttonIconColorHoveringColor(), &QVEStyle::brightestColorText());
    EXPECT_EQ(&QVEStyle::buttonIconColorHighlightedColor(), &QVEStyle::sidePanelColor());
    EXPECT_EQ(&QVEStyle::rowAlternatingColorOddDefault(), &QVEStyle::darkerSecondaryPanelColor());
    EXPECT_EQ(&QVEStyle::rowAlternatingColorEvenDefault(), &QVEStyle::sidePanelColor());
    // Equal values are not aliases unless said so.
    EXPECT_NE(&QVEStyle::brightestColor(), &QVEStyle::brightestColorText());
    EXPECT_NE(&QVEStyle::panelSelectionColor(), &QVEStyle::timelineSelectionColor());
}

// The using-declaration makes the inherited displayedFont public in this struct, so the test can
// ask a button which font it really draws with.
template <class Button> struct Shown : Button { using Button::displayedFont; };

// Buttons whose titles name no font ("Overview", "Tablet", "Image") read in a face the
// editor registers, not in whatever face the system has.
TEST_F(Theme, TitlesThatNameNoFontTakeARegisteredFace) {
    // Only the family of this font is used below, so the size of 13 has no bearing on the result.
    // The assertion that follows guards the dereference inside the lambda.
    const auto registered = graphics::FontRegistry::shared().font(QStringLiteral("Gotham-Book"), 13);
    ASSERT_TRUE(registered);
    // A generic lambda, instantiated once per button type. The buttons are QObjects and can't be
    // copied; each call passes a temporary that initialises the parameter directly.
    auto check = [&](auto probe) {
        const QFont shown = probe.displayedFont();
        // Shown declares no Q_OBJECT, so className() gives the name of a class it wraps, which is
        // what a failure message needs.
        EXPECT_EQ(shown.family(), registered->family()) << probe.metaObject()->className();
        EXPECT_EQ(shown.pointSizeF(), QVESystemMetrics::systemFontSize);
    };
    check(Shown<QVEWindowHeaderButton>());
    check(Shown<QVEDeviceDetailsButton>());
    check(Shown<QVECornerIconButton>());
    check(Shown<QVEButton>());
    for (const char* name : {"Gotham-Book", "Gotham-Medium", "Gotham-Bold", "Futura-Bold"})
        EXPECT_TRUE(graphics::FontRegistry::shared().font(QString::fromLatin1(name), 12)) << name;
}

TEST_F(Theme, FontsHaveTheirFacesAndSizes) {
    // The face is the registry's name for the font, and it doesn't always follow the getter's
    // name: mediumBoldFont uses Gotham-Medium, while the large and tiny bold fonts use
    // Gotham-Bold.
    const struct {
        const QFont& (*get)();
        const char* face;
        double size;
    } cases[] = {
        {&QVEStyle::largeFont, "Gotham-Book", 11},     {&QVEStyle::mediumFont, "Gotham-Book", 10},
        {&QVEStyle::smallFont, "Gotham-Book", 8},      {&QVEStyle::tinyFont, "Gotham-Book", 7},
        {&QVEStyle::largeBoldFont, "Gotham-Bold", 13}, {&QVEStyle::mediumBoldFont, "Gotham-Medium", 10},
        {&QVEStyle::tinyBoldFont, "Gotham-Bold", 7},   {&QVEStyle::titleFont, "Gotham-Book", 12},
    };
    for (const auto& c : cases) {
        const QFont& f = c.get();
        EXPECT_DOUBLE_EQ(f.pointSizeF(), c.size) << c.face;
        // Looks the face up at the same size, so the theme's font is measured against the
        // registry's own answer instead of a hard-coded family name.
        const auto expected = graphics::FontRegistry::shared().font(QString::fromLatin1(c.face), c.size);
        ASSERT_TRUE(expected) << c.face << " is registered";
        EXPECT_EQ(f.family(), expected->family()) << c.face;
        // The family alone may not tell two weights of one typeface apart; the style name does.
        EXPECT_EQ(f.styleName(), expected->styleName()) << c.face;
    }
    EXPECT_EQ(QVEStyle::fontFamilyWelcomeWindow(), QStringLiteral("Gill Sans"));
    // Small, medium and large are all 8 points, so code can't rely on these three sizes to differ.
    for (double size : {QVEStyle::fontSizeSmall(), QVEStyle::fontSizeMedium(), QVEStyle::fontSizeLarge()})
        EXPECT_EQ(size, 8.0);
    // The display face stands under its own name too.
    EXPECT_TRUE(graphics::FontRegistry::shared().hasFont(QStringLiteral("Futura-Bold")));
}

TEST_F(Theme, AMissingFaceFallsBackToTheSystemFontAtTheSize) {
    // An unknown face gives a usable font and no error: the system family, still at the requested
    // 11 points.
    const QFont f = fontWithConditionalName(QStringLiteral("Gotham-Nonexistent"), 11);
    EXPECT_EQ(f.family(), graphics::systemFont(11).family());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 11);
}

TEST_F(Theme, ShadowsAndGradients) {
    EXPECT_EQ(QVEStyle::innerShadow().offset, QPointF(0, -1));
    EXPECT_EQ(QVEStyle::innerShadow().blurRadius, 1);
    // The shadow colours are compared by value with the theme colours, so changing
    // embossHighlightColor without the inner shadow fails here.
    EXPECT_EQ(QVEStyle::innerShadow().color, QVEStyle::embossHighlightColor());
    EXPECT_EQ(QVEStyle::outerShadow().offset, QPointF(0, -2));
    EXPECT_EQ(QVEStyle::outerShadow().blurRadius, 2);
    EXPECT_EQ(QVEStyle::outerShadow().color, QVEStyle::shadowColor());
    const auto& logo = QVEStyle::logoGradient();
    // Asserted, not expected, because the next lines index both entries.
    ASSERT_EQ(logo.colors.size(), 2u);
    EXPECT_EQ(logo.colors[0], graphics::Color::fromHex(0x535BD3));
    EXPECT_EQ(logo.colors[1], graphics::Color::fromHex(0xCDDA56));
    EXPECT_EQ(QVEStyle::windowBorderGradient().colors[1], graphics::Color::fromHex(0x3B409D));
}

TEST_F(Theme, HexColoursIgnoreBitsAbove24) {
    // The top byte of 0xFF123456 is dropped and isn't read as alpha; opacity comes from the second
    // argument alone.
    EXPECT_EQ(QFNColorExtensions::colorWithHex(0xFF123456, 0.5), QFNColorExtensions::colorWithHex(0x123456, 0.5));
    EXPECT_EQ(QFNColorExtensions::colorWithHex(0x123456, 1.0), QColor(0x12, 0x34, 0x56));
}

TEST_F(Theme, AlternatingRowColoursNeedBothSlots) {
    // Holds only while no earlier code has left a colour in the slot, which is why the test
    // empties both slots at the end.
    EXPECT_FALSE(QVEStyle::rowAlternatingColorOdd());
    QVEStyle::setRowAlternatingColorOdd(QColor(1, 2, 3));
    auto colors = controlAlternatingRowBackgroundColors();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], QColor(Qt::white));
    // With the odd slot alone filled, the result is still a default pair that starts with white;
    // the single custom colour is not mixed in.
    EXPECT_NE(colors[1], QColor(1, 2, 3));
    QVEStyle::setRowAlternatingColorEven(QColor(4, 5, 6));
    colors = controlAlternatingRowBackgroundColors();
    // Once both slots are filled they replace the pair, odd first and even second.
    EXPECT_EQ(colors, (std::vector<QColor>{QColor(1, 2, 3), QColor(4, 5, 6)}));
    QVEStyle::setRowAlternatingColorOdd(std::nullopt);
    QVEStyle::setRowAlternatingColorEven(std::nullopt);
    EXPECT_EQ(&alternateSelectedControlColor(), &QVEStyle::panelSelectionColor());
    EXPECT_EQ(&secondarySelectedControlColor(), &QVEStyle::panelSelectionColor());
}

TEST_F(Theme, ModifierFlags) {
    // An empty requirement is met by any set of flags.
    EXPECT_TRUE(appkit::containsModifierFlags(0x120000, 0));
    EXPECT_TRUE(appkit::containsModifierFlags(appkit::ShiftKeyMask | appkit::CommandKeyMask, appkit::ShiftKeyMask));
    // Each required flag has to be present: Shift alone doesn't satisfy Shift with Option.
    EXPECT_FALSE(appkit::containsModifierFlags(appkit::ShiftKeyMask, appkit::ShiftKeyMask | appkit::OptionKeyMask));
    // Keeps the upper 16 bits and clears the lower 16, so 0x5678 disappears.
    EXPECT_EQ(appkit::deviceIndependent(0x12345678), 0x12340000u);
}
