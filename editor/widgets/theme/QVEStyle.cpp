/*
 * Holds the fixed look of the editor, its fonts, colours, shadows and gradients, in one constant
 * Theme that is built at the first request and then read through the static getters. The getters
 * hand out references into that object, so callers share its values and can't change them. The two
 * alternating row colours are the exception: they live outside the theme, start out empty and can
 * be set or cleared at run time. Since the fonts are looked up while the theme is built, font
 * registration has to come before the first getter that touches it.
 */
#include <platform/graphics/color.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

namespace {

// Alpha runs from 0 to 1, not 0 to 255.
QColor hex(uint32_t rgb, double alpha) { return QFNColorExtensions::colorWithHex(rgb, alpha); }

// Members are initialised in the order they are declared, and some read others: brightestColorText
// needs brightestColor, and the two shadows need embossHighlightColor and shadowColor. Moving a
// member above one it reads would make it use an object not yet constructed.
struct Theme {
    // Looked up once, when the theme is built. If the face isn't registered by then, the system
    // font at this size stays for the rest of the run, even if the file is registered afterwards.
    QFont largeFont = fontWithConditionalName(QStringLiteral("Gotham-Book"), 11);
    QFont mediumFont = fontWithConditionalName(QStringLiteral("Gotham-Book"), 10);
    QFont smallFont = fontWithConditionalName(QStringLiteral("Gotham-Book"), 8);
    QFont tinyFont = fontWithConditionalName(QStringLiteral("Gotham-Book"), 7);
    QFont largeBoldFont = fontWithConditionalName(QStringLiteral("Gotham-Bold"), 13);
    // Uses the Medium face, while the large and tiny bold fonts use Bold, so one can fall back to
    // the system font while the others don't.
    QFont mediumBoldFont = fontWithConditionalName(QStringLiteral("Gotham-Medium"), 10);
    QFont tinyBoldFont = fontWithConditionalName(QStringLiteral("Gotham-Bold"), 7);
    QFont titleFont = fontWithConditionalName(QStringLiteral("Gotham-Book"), 12);
    // Only a family name: no registry lookup happens here, so the fallback of the fonts above
    // doesn't apply to it.
    QString fontFamilyWelcomeWindow = QStringLiteral("Gill Sans");
    // Translucent, so its look depends on what lies beneath; text takes the opaque variant below.
    QColor brightestColor = hex(0xDFDFDF, 0.8);
    // Copies the colour above and sets its alpha to 1, so a change to brightestColor carries over
    // to the text.
    QColor brightestColorText = [this] {
        QColor c = brightestColor;
        c.setAlphaF(1.0);
        return c;
    }();
    // Drawn as list text on primaryTextBoxColor by useThemeListColors, so the two must stay apart
    // in brightness.
    QColor secondaryTextColor = hex(0xB9B9BB, 1.0);
    // Serves two ends: the backdrop in useThemeListColors and the selected text in
    // useThemeTextSelection. It has to stay dark enough to read on selectionColor.
    QColor primaryTextBoxColor = hex(0x1B1C21, 1.0);
    QColor darkestColor = hex(0x1B1B1B, 1.0);
    QColor secondaryBrightColor = hex(0xB9B9BB, 1.0);
    QColor mainButtonColor = hex(0x383940, 1.0);
    QColor mainButtonDownstateColor = hex(0x323337, 1.0);
    QColor brighterButtonColor = hex(0x63666E, 1.0);
    // Also answered as the held icon colour and as the default for even rows, so changing it moves
    // those too.
    QColor sidePanelColor = hex(0x292A30, 1.0);
    QColor selectionColor = hex(0xA6AAFF, 1.0);
    // Also the highlight of list palettes and the answer of both selected control colours in
    // ColorAdditions. The timeline's colour below has the same value but is a field of its own and
    // doesn't follow a change here.
    QColor panelSelectionColor = hex(0x383B79, 1.0);
    QColor timelineSelectionColor = hex(0x383B79, 1.0);
    QColor highlightColor = hex(0xEFFF5C, 1.0);
    QColor assetManagerHeaderColor = hex(0x1B1C21, 1.0);
    QColor assetManagerMainButtonColor = hex(0x45464D, 1.0);
    QColor assetManagerUploadButtonColor = hex(0x666971, 1.0);
    QColor assetManagerBorderColor = hex(0x1B1C21, 1.0);
    QColor brighterPanelColor = hex(0x2D2E34, 1.0);
    QColor lighterSecondaryPanelColor = hex(0x2C2E32, 1.0);
    // Doubles as the default for odd rows; sidePanelColor is its even counterpart.
    QColor darkerSecondaryPanelColor = hex(0x2D2E34, 1.0);
    QColor gridLineColor = hex(0x242529, 1.0);
    QColor titleBarColor = hex(0x323337, 1.0);
    QColor overviewPanelColor = hex(0x282A30, 1.0);
    QColor overviewDarkBackgroundColor = hex(0x040508, 1.0);
    QColor createNewColor = hex(0xEFFF5C, 1.0);
    QColor openRecentColor = hex(0xEB4474, 1.0);
    QColor refPrexistingColor = hex(0x535AE2, 1.0);
    // White at half alpha, read by innerShadow further down.
    QColor embossHighlightColor = hex(0xFFFFFF, 0.5);
    // Black at half alpha, read by outerShadow further down.
    QColor shadowColor = hex(0x000000, 0.5);
    QColor headerColor = hex(0x1B1C21, 1.0);
    // Blends with the panel beneath it: over sidePanelColor the red comes to about 63, from 0.43 ×
    // 92 + 0.57 × 41.
    QColor transparentButtonColor = hex(0x5C5C75, 0.43);
    QColor disabledButtonColor = hex(0x4F4F4F, 0.43);
    QColor tutorialMessageBackgroundColor = hex(0xECECEC, 1.0);
    QColor tutorialMessageSelectedColor = hex(0xFDFDFD, 1.0);
    QColor tutorialMessageNormalColor = hex(0xBBBBBB, 1.0);
    QColor affectedLayerTagColor = hex(0x484A75, 1.0);
    QColor backgroundDarkestColor = hex(0x040508, 1.0);
    // Equal to transparentButtonColor but independent of it, so buttons and entry fields can be
    // changed apart.
    QColor entryFieldBackgroundColor = hex(0x5C5C75, 0.43);
    QColor entryFieldTextColor = hex(0x8C8C99, 1.0);
    QColor dialogueSectionBackground = hex(0x8B8E95, 1.0);
    // Also the resting icon colour, through buttonIconColorNormalColor.
    QColor dialogueHeaderColor = hex(0x989BA1, 1.0);
    QColor popupTitlebarColor = hex(0x6A6FD2, 1.0);
    QColor sliderTrackColor = hex(0x3D3E42, 1.0);
    QColor sliderBarColor = hex(0x5770FF, 1.0);
    QColor imageViewEmptyBackgroundColor = hex(0x232429, 1.0);
    QColor disabledIconColor = hex(0x1B193F, 1.0);
    QColor welcomeScreenBrightestColor = hex(0xD8D8D8, 1.0);
    QColor uploadButtonHoverColor = hex(0xF2F2F2, 1.0);
    QColor segmentedControlSectionColor = hex(0xCECFD1, 1.0);
    QColor segmentedControlImageColor = hex(0x4F5058, 1.0);
    QColor segmentedControlDisabledImageColor = hex(0x9B9DA5, 1.0);
    QColor animationScrubberColor = hex(0x5FFF70, 1.0);
    QColor animationKeyframeOutlineColor = hex(0xA7A7A7, 1.0);
    QColor previousControlPointFillColor = hex(0xEDFE54, 1.0);
    QColor previousControlPointStrokeColor = hex(0x8E9C00, 1.0);
    QColor nextControlPointFillColor = hex(0xFF81A5, 1.0);
    QColor nextControlPointStrokeColor = hex(0x9C435C, 1.0);
    QColor animationTimelineLineColor = hex(0xACB0B6, 1.0);
    // Takes its colour from embossHighlightColor, so a change there shows in strokeInnerShadow as
    // well.
    appkit::Shadow innerShadow{QPointF(0, -1), 1, embossHighlightColor};
    appkit::Shadow outerShadow{QPointF(0, -2), 2, shadowColor};
    // Two colours with their positions, 0 and 1, in matching order. The colours repeat those of
    // logoBlue and logoYellow, which don't read this gradient, so a change to the logo has to be
    // made in both places.
    graphics::Gradient logoGradient{{graphics::Color::fromHex(0x535BD3), graphics::Color::fromHex(0xCDDA56)}, {0, 1}};
    graphics::Gradient windowBorderGradient{{graphics::Color::fromHex(0x29357B), graphics::Color::fromHex(0x3B409D)},
                                            {0, 1}};
};

// Built on the first call, which the language guarantees to happen once even with several threads.
// Asking for a mere colour builds the whole theme and so settles the fonts too.
const Theme& theme() {
    static const Theme t;
    return t;
}

// Kept out of Theme because that object is constant. As a function's own static it is ready
// whenever it is first asked for, and using it doesn't build the theme.
std::optional<QColor>& rowOdd() {
    static std::optional<QColor> c;
    return c;
}

std::optional<QColor>& rowEven() {
    static std::optional<QColor> c;
    return c;
}

} // namespace

const QFont& QVEStyle::largeFont() { return theme().largeFont; }
const QFont& QVEStyle::mediumFont() { return theme().mediumFont; }
const QFont& QVEStyle::smallFont() { return theme().smallFont; }
const QFont& QVEStyle::tinyFont() { return theme().tinyFont; }
const QFont& QVEStyle::largeBoldFont() { return theme().largeBoldFont; }
const QFont& QVEStyle::mediumBoldFont() { return theme().mediumBoldFont; }
const QFont& QVEStyle::tinyBoldFont() { return theme().tinyBoldFont; }
const QFont& QVEStyle::titleFont() { return theme().titleFont; }
const QString& QVEStyle::fontFamilyWelcomeWindow() { return theme().fontFamilyWelcomeWindow; }
// The three sizes are plain constants that don't go through theme(), so asking for one early
// doesn't settle the fonts.
double QVEStyle::fontSizeSmall() { return 8.0; }
double QVEStyle::fontSizeMedium() { return 8.0; }
double QVEStyle::fontSizeLarge() { return 8.0; }

const QColor& QVEStyle::brightestColor() { return theme().brightestColor; }
const QColor& QVEStyle::brightestColorText() { return theme().brightestColorText; }
const QColor& QVEStyle::secondaryTextColor() { return theme().secondaryTextColor; }
const QColor& QVEStyle::primaryTextBoxColor() { return theme().primaryTextBoxColor; }
const QColor& QVEStyle::darkestColor() { return theme().darkestColor; }
const QColor& QVEStyle::secondaryBrightColor() { return theme().secondaryBrightColor; }
const QColor& QVEStyle::mainButtonColor() { return theme().mainButtonColor; }
const QColor& QVEStyle::mainButtonDownstateColor() { return theme().mainButtonDownstateColor; }
const QColor& QVEStyle::brighterButtonColor() { return theme().brighterButtonColor; }
const QColor& QVEStyle::sidePanelColor() { return theme().sidePanelColor; }
const QColor& QVEStyle::selectionColor() { return theme().selectionColor; }
const QColor& QVEStyle::panelSelectionColor() { return theme().panelSelectionColor; }
const QColor& QVEStyle::timelineSelectionColor() { return theme().timelineSelectionColor; }
const QColor& QVEStyle::highlightColor() { return theme().highlightColor; }
const QColor& QVEStyle::assetManagerHeaderColor() { return theme().assetManagerHeaderColor; }
const QColor& QVEStyle::assetManagerMainButtonColor() { return theme().assetManagerMainButtonColor; }
const QColor& QVEStyle::assetManagerUploadButtonColor() { return theme().assetManagerUploadButtonColor; }
const QColor& QVEStyle::assetManagerBorderColor() { return theme().assetManagerBorderColor; }
const QColor& QVEStyle::brighterPanelColor() { return theme().brighterPanelColor; }
const QColor& QVEStyle::lighterSecondaryPanelColor() { return theme().lighterSecondaryPanelColor; }
const QColor& QVEStyle::darkerSecondaryPanelColor() { return theme().darkerSecondaryPanelColor; }
const QColor& QVEStyle::gridLineColor() { return theme().gridLineColor; }
const QColor& QVEStyle::titleBarColor() { return theme().titleBarColor; }
const QColor& QVEStyle::overviewPanelColor() { return theme().overviewPanelColor; }
const QColor& QVEStyle::overviewDarkBackgroundColor() { return theme().overviewDarkBackgroundColor; }
const QColor& QVEStyle::createNewColor() { return theme().createNewColor; }
const QColor& QVEStyle::openRecentColor() { return theme().openRecentColor; }
const QColor& QVEStyle::refPrexistingColor() { return theme().refPrexistingColor; }
const QColor& QVEStyle::embossHighlightColor() { return theme().embossHighlightColor; }
const QColor& QVEStyle::shadowColor() { return theme().shadowColor; }
const QColor& QVEStyle::headerColor() { return theme().headerColor; }
const QColor& QVEStyle::transparentButtonColor() { return theme().transparentButtonColor; }
const QColor& QVEStyle::disabledButtonColor() { return theme().disabledButtonColor; }
const QColor& QVEStyle::tutorialMessageBackgroundColor() { return theme().tutorialMessageBackgroundColor; }
const QColor& QVEStyle::tutorialMessageSelectedColor() { return theme().tutorialMessageSelectedColor; }
const QColor& QVEStyle::tutorialMessageNormalColor() { return theme().tutorialMessageNormalColor; }
const QColor& QVEStyle::affectedLayerTagColor() { return theme().affectedLayerTagColor; }
const QColor& QVEStyle::backgroundDarkestColor() { return theme().backgroundDarkestColor; }
const QColor& QVEStyle::entryFieldBackgroundColor() { return theme().entryFieldBackgroundColor; }
const QColor& QVEStyle::entryFieldTextColor() { return theme().entryFieldTextColor; }
const QColor& QVEStyle::dialogueSectionBackground() { return theme().dialogueSectionBackground; }
const QColor& QVEStyle::dialogueHeaderColor() { return theme().dialogueHeaderColor; }
const QColor& QVEStyle::popupTitlebarColor() { return theme().popupTitlebarColor; }
const QColor& QVEStyle::sliderTrackColor() { return theme().sliderTrackColor; }
const QColor& QVEStyle::sliderBarColor() { return theme().sliderBarColor; }
const QColor& QVEStyle::imageViewEmptyBackgroundColor() { return theme().imageViewEmptyBackgroundColor; }
// The three icon states have no fields of their own; they borrow colours of other parts, and
// changing one of those recolours the icons.
const QColor& QVEStyle::buttonIconColorNormalColor() { return theme().dialogueHeaderColor; }
const QColor& QVEStyle::buttonIconColorHoveringColor() { return theme().brightestColorText; }
// Matches the side panel, so an icon drawn in it there would vanish; heldIconColor goes only
// halfway towards it.
const QColor& QVEStyle::buttonIconColorHighlightedColor() { return theme().sidePanelColor; }
const QColor& QVEStyle::disabledIconColor() { return theme().disabledIconColor; }
const QColor& QVEStyle::welcomeScreenBrightestColor() { return theme().welcomeScreenBrightestColor; }
const QColor& QVEStyle::uploadButtonHoverColor() { return theme().uploadButtonHoverColor; }
const QColor& QVEStyle::segmentedControlSectionColor() { return theme().segmentedControlSectionColor; }
const QColor& QVEStyle::segmentedControlImageColor() { return theme().segmentedControlImageColor; }
const QColor& QVEStyle::segmentedControlDisabledImageColor() { return theme().segmentedControlDisabledImageColor; }
const QColor& QVEStyle::animationScrubberColor() { return theme().animationScrubberColor; }
const QColor& QVEStyle::animationKeyframeOutlineColor() { return theme().animationKeyframeOutlineColor; }
const QColor& QVEStyle::previousControlPointFillColor() { return theme().previousControlPointFillColor; }
const QColor& QVEStyle::previousControlPointStrokeColor() { return theme().previousControlPointStrokeColor; }
const QColor& QVEStyle::nextControlPointFillColor() { return theme().nextControlPointFillColor; }
const QColor& QVEStyle::nextControlPointStrokeColor() { return theme().nextControlPointStrokeColor; }
const QColor& QVEStyle::animationTimelineLineColor() { return theme().animationTimelineLineColor; }

const appkit::Shadow& QVEStyle::innerShadow() { return theme().innerShadow; }
const appkit::Shadow& QVEStyle::outerShadow() { return theme().outerShadow; }
const graphics::Gradient& QVEStyle::logoGradient() { return theme().logoGradient; }
const graphics::Gradient& QVEStyle::windowBorderGradient() { return theme().windowBorderGradient; }

// Answers a copy, empty while nothing is set, so a caller's value isn't affected by a later set.
std::optional<QColor> QVEStyle::rowAlternatingColorOdd() { return rowOdd(); }
// Passing nullopt clears the colour, and controlAlternatingRowBackgroundColors then falls back for
// both rows. Nothing is notified here: a new colour shows only when someone asks again.
void QVEStyle::setRowAlternatingColorOdd(std::optional<QColor> color) { rowOdd() = std::move(color); }
std::optional<QColor> QVEStyle::rowAlternatingColorEven() { return rowEven(); }
void QVEStyle::setRowAlternatingColorEven(std::optional<QColor> color) { rowEven() = std::move(color); }
// The defaults are only offered, not applied: rowAlternatingColorOdd stays empty until a caller
// passes a colour to the setter. Unlike the optionals, reading a default builds the theme.
const QColor& QVEStyle::rowAlternatingColorOddDefault() { return theme().darkerSecondaryPanelColor; }
const QColor& QVEStyle::rowAlternatingColorEvenDefault() { return theme().sidePanelColor; }
