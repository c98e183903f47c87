#pragma once

// The editor's theme: every font, colour, shadow and gradient of the kit's views, made
// together on first use and shared for the rest of the process. A getter answers the
// same object on every call; a few getters answer the very object of another (noted).
//
// The fonts are the editor's own faces when they are registered before first use
// (registerApplicationFonts), else the system font at the same size. Font sizes are in
// points (QFont::pointSizeF); kit painters draw a point as a pixel at scale 1.

#include <platform/graphics/gradient.h>
#include <platform/appkit/shadow.h>

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QVEStyle {
public:
    QVEStyle() = delete;

    // Fonts, font family and sizes.
    static const QFont& largeFont();
    static const QFont& mediumFont();
    static const QFont& smallFont();
    static const QFont& tinyFont();
    static const QFont& largeBoldFont();
    static const QFont& mediumBoldFont();
    static const QFont& tinyBoldFont();
    static const QFont& titleFont();
    // A family name ("Gill Sans"), not a font.
    static const QString& fontFamilyWelcomeWindow();
    // All three are 8.0.
    static double fontSizeSmall();
    static double fontSizeMedium();
    static double fontSizeLarge();

    // Colours.
    static const QColor& brightestColor();
    static const QColor& brightestColorText();
    static const QColor& secondaryTextColor();
    static const QColor& primaryTextBoxColor();
    static const QColor& darkestColor();
    static const QColor& secondaryBrightColor();
    static const QColor& mainButtonColor();
    static const QColor& mainButtonDownstateColor();
    static const QColor& brighterButtonColor();
    static const QColor& sidePanelColor();
    static const QColor& selectionColor();
    static const QColor& panelSelectionColor();
    static const QColor& timelineSelectionColor();
    static const QColor& highlightColor();
    static const QColor& assetManagerHeaderColor();
    static const QColor& assetManagerMainButtonColor();
    static const QColor& assetManagerUploadButtonColor();
    static const QColor& assetManagerBorderColor();
    static const QColor& brighterPanelColor();
    static const QColor& lighterSecondaryPanelColor();
    static const QColor& darkerSecondaryPanelColor();
    static const QColor& gridLineColor();
    static const QColor& titleBarColor();
    static const QColor& overviewPanelColor();
    static const QColor& overviewDarkBackgroundColor();
    static const QColor& createNewColor();
    static const QColor& openRecentColor();
    static const QColor& refPrexistingColor();
    static const QColor& embossHighlightColor();
    static const QColor& shadowColor();
    static const QColor& headerColor();
    static const QColor& transparentButtonColor();
    static const QColor& disabledButtonColor();
    static const QColor& tutorialMessageBackgroundColor();
    static const QColor& tutorialMessageSelectedColor();
    static const QColor& tutorialMessageNormalColor();
    static const QColor& affectedLayerTagColor();
    static const QColor& backgroundDarkestColor();
    static const QColor& entryFieldBackgroundColor();
    static const QColor& entryFieldTextColor();
    static const QColor& dialogueSectionBackground();
    static const QColor& dialogueHeaderColor();
    static const QColor& popupTitlebarColor();
    static const QColor& sliderTrackColor();
    static const QColor& sliderBarColor();
    static const QColor& imageViewEmptyBackgroundColor();
    static const QColor& buttonIconColorNormalColor();      // the same object as dialogueHeaderColor()
    static const QColor& buttonIconColorHoveringColor();    // the same object as brightestColorText()
    static const QColor& buttonIconColorHighlightedColor(); // the same object as sidePanelColor()
    static const QColor& disabledIconColor();
    static const QColor& welcomeScreenBrightestColor();
    static const QColor& uploadButtonHoverColor();
    static const QColor& segmentedControlSectionColor();
    static const QColor& segmentedControlImageColor();
    static const QColor& segmentedControlDisabledImageColor();
    static const QColor& animationScrubberColor();
    static const QColor& animationKeyframeOutlineColor();
    static const QColor& previousControlPointFillColor();
    static const QColor& previousControlPointStrokeColor();
    static const QColor& nextControlPointFillColor();
    static const QColor& nextControlPointStrokeColor();
    static const QColor& animationTimelineLineColor();

    // Shadows and gradients.
    static const appkit::Shadow& innerShadow(); // offset (0, -1), blur 1, embossHighlightColor
    static const appkit::Shadow& outerShadow(); // offset (0, -2), blur 2, shadowColor
    static const graphics::Gradient& logoGradient();
    static const graphics::Gradient& windowBorderGradient();

    // Alternating row colours: none until set. The styled lists set them before they
    // draw their backgrounds.
    static std::optional<QColor> rowAlternatingColorOdd();
    static void setRowAlternatingColorOdd(std::optional<QColor> color);
    static std::optional<QColor> rowAlternatingColorEven();
    static void setRowAlternatingColorEven(std::optional<QColor> color);
    static const QColor& rowAlternatingColorOddDefault();  // the same object as darkerSecondaryPanelColor()
    static const QColor& rowAlternatingColorEvenDefault(); // the same object as sidePanelColor()
};
