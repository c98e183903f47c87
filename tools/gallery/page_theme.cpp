// The theme: every colour with its name, the fonts, shadows, gradients and the
// checkered backdrop.
//
// Colour swatches are 24 x 24 at (12 + 250 * column, 12 + 30 * row), filled with the
// colour over the backdrop, in getter order, 21 to a column.

#include "gallery.h"

#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

// Paints a reference sheet of the theme on one page of fixed size. Two constant tables pair a
// printed name with a pointer to a QVEStyle getter, and ThemePage walks them in its paint handler,
// calling each getter as it draws, so no colour or font is stored here. Table order alone decides
// where an entry lands. Below and beside the tables, samples at fixed coordinates show a named
// display face, shadows, gradients, a pattern and two logo colours. The registration at the end
// hands the gallery a function that makes the page.
struct NamedColor {
    // Read with fromLatin1 when painted, so keep it to Latin-1 text.
    const char* name;
    // The getter has to return a const reference; the address of one that returns QColor by value
    // would not convert to this pointer type.
    const QColor& (*get)();
};

// The 62 entries fill two columns of 21 and 20 rows of a third. One more still fits; a 64th would
// start column 3 at (762, 12), on top of the outer shadow sample. Inserting an entry in the middle
// moves every swatch after it.
const NamedColor kColors[] = {{"brightestColor", &QVEStyle::brightestColor},
                              {"brightestColorText", &QVEStyle::brightestColorText},
                              {"secondaryTextColor", &QVEStyle::secondaryTextColor},
                              {"primaryTextBoxColor", &QVEStyle::primaryTextBoxColor},
                              {"darkestColor", &QVEStyle::darkestColor},
                              {"secondaryBrightColor", &QVEStyle::secondaryBrightColor},
                              {"mainButtonColor", &QVEStyle::mainButtonColor},
                              {"mainButtonDownstateColor", &QVEStyle::mainButtonDownstateColor},
                              {"brighterButtonColor", &QVEStyle::brighterButtonColor},
                              {"sidePanelColor", &QVEStyle::sidePanelColor},
                              {"selectionColor", &QVEStyle::selectionColor},
                              {"panelSelectionColor", &QVEStyle::panelSelectionColor},
                              {"timelineSelectionColor", &QVEStyle::timelineSelectionColor},
                              {"highlightColor", &QVEStyle::highlightColor},
                              {"assetManagerHeaderColor", &QVEStyle::assetManagerHeaderColor},
                              {"assetManagerMainButtonColor", &QVEStyle::assetManagerMainButtonColor},
                              {"assetManagerUploadButtonColor", &QVEStyle::assetManagerUploadButtonColor},
                              {"assetManagerBorderColor", &QVEStyle::assetManagerBorderColor},
                              {"brighterPanelColor", &QVEStyle::brighterPanelColor},
                              {"lighterSecondaryPanelColor", &QVEStyle::lighterSecondaryPanelColor},
                              {"darkerSecondaryPanelColor", &QVEStyle::darkerSecondaryPanelColor},
                              {"gridLineColor", &QVEStyle::gridLineColor},
                              {"titleBarColor", &QVEStyle::titleBarColor},
                              {"overviewPanelColor", &QVEStyle::overviewPanelColor},
                              {"overviewDarkBackgroundColor", &QVEStyle::overviewDarkBackgroundColor},
                              {"createNewColor", &QVEStyle::createNewColor},
                              {"openRecentColor", &QVEStyle::openRecentColor},
                              {"refPrexistingColor", &QVEStyle::refPrexistingColor},
                              {"embossHighlightColor", &QVEStyle::embossHighlightColor},
                              {"shadowColor", &QVEStyle::shadowColor},
                              {"headerColor", &QVEStyle::headerColor},
                              {"transparentButtonColor", &QVEStyle::transparentButtonColor},
                              {"disabledButtonColor", &QVEStyle::disabledButtonColor},
                              {"tutorialMessageBackgroundColor", &QVEStyle::tutorialMessageBackgroundColor},
                              {"tutorialMessageSelectedColor", &QVEStyle::tutorialMessageSelectedColor},
                              {"tutorialMessageNormalColor", &QVEStyle::tutorialMessageNormalColor},
                              {"affectedLayerTagColor", &QVEStyle::affectedLayerTagColor},
                              {"backgroundDarkestColor", &QVEStyle::backgroundDarkestColor},
                              {"entryFieldBackgroundColor", &QVEStyle::entryFieldBackgroundColor},
                              {"entryFieldTextColor", &QVEStyle::entryFieldTextColor},
                              {"dialogueSectionBackground", &QVEStyle::dialogueSectionBackground},
                              {"dialogueHeaderColor", &QVEStyle::dialogueHeaderColor},
                              {"popupTitlebarColor", &QVEStyle::popupTitlebarColor},
                              {"sliderTrackColor", &QVEStyle::sliderTrackColor},
                              {"sliderBarColor", &QVEStyle::sliderBarColor},
                              {"imageViewEmptyBackgroundColor", &QVEStyle::imageViewEmptyBackgroundColor},
                              {"buttonIconColorNormalColor", &QVEStyle::buttonIconColorNormalColor},
                              {"buttonIconColorHoveringColor", &QVEStyle::buttonIconColorHoveringColor},
                              {"buttonIconColorHighlightedColor", &QVEStyle::buttonIconColorHighlightedColor},
                              {"disabledIconColor", &QVEStyle::disabledIconColor},
                              {"welcomeScreenBrightestColor", &QVEStyle::welcomeScreenBrightestColor},
                              {"uploadButtonHoverColor", &QVEStyle::uploadButtonHoverColor},
                              {"segmentedControlSectionColor", &QVEStyle::segmentedControlSectionColor},
                              {"segmentedControlImageColor", &QVEStyle::segmentedControlImageColor},
                              {"segmentedControlDisabledImageColor", &QVEStyle::segmentedControlDisabledImageColor},
                              {"animationScrubberColor", &QVEStyle::animationScrubberColor},
                              {"animationKeyframeOutlineColor", &QVEStyle::animationKeyframeOutlineColor},
                              {"previousControlPointFillColor", &QVEStyle::previousControlPointFillColor},
                              {"previousControlPointStrokeColor", &QVEStyle::previousControlPointStrokeColor},
                              {"nextControlPointFillColor", &QVEStyle::nextControlPointFillColor},
                              {"nextControlPointStrokeColor", &QVEStyle::nextControlPointStrokeColor},
                              {"animationTimelineLineColor", &QVEStyle::animationTimelineLineColor}};

// The font counterpart of NamedColor, with the same demand on the getter's return type.
struct NamedFont {
    const char* name;
    const QFont& (*get)();
};

// Eight entries make exactly two columns of four under the swatches. A ninth would be drawn at
// (672, 660) and run into the "Futura-Bold 13" line at (680, 660).
const NamedFont kFonts[] = {{"largeFont", &QVEStyle::largeFont},         {"mediumFont", &QVEStyle::mediumFont},
                            {"smallFont", &QVEStyle::smallFont},         {"tinyFont", &QVEStyle::tinyFont},
                            {"largeBoldFont", &QVEStyle::largeBoldFont}, {"mediumBoldFont", &QVEStyle::mediumBoldFont},
                            {"tinyBoldFont", &QVEStyle::tinyBoldFont},   {"titleFont", &QVEStyle::titleFont}};

// Draws everything itself and has no child widgets, so a new sample means new coordinates in
// paintEvent and perhaps a larger fixed size.
class ThemePage : public appkit::View<QWidget> {
public:
    // The coordinates below are absolute and do not adapt to the widget's size, hence the fixed
    // size. The lowest font line is at y 726 and the rightmost labels start at x 872.
    ThemePage() { setFixedSize(1010, 760); }
    // Makes y grow downwards. Without it the origin would be at the bottom and the first row of
    // swatches would end up lowest.
    bool isFlipped() const override { return true; }

protected:
    // Repaints the whole page whatever region the event names. The background has to come first,
    // since everything after it is drawn on top.
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        p.fillRect(p.bounds(), QVEStyle::sidePanelColor());
        int i = 0;
        for (const NamedColor& c : kColors) {
            // Entry 45, for example, gives column 2 and row 3, so its swatch is at (512, 102).
            const int column = i / 21, row = i % 21;
            const QRectF swatch(12 + 250 * column, 12 + 30 * row, 24, 24);
            // Source-over lets a translucent colour mix with the panel colour already painted; a
            // copying fill would replace those pixels and hide the effect.
            p.fillRect(swatch, c.get(), appkit::Compositing::SourceOver);
            // Half a point outwards puts the centre of the outline at 11.5 and 36.5 for the first
            // swatch, so a one-point line surrounds the fill and does not cover its edge.
            p.strokeRect(swatch.adjusted(-0.5, -0.5, 0.5, 0.5), QVEStyle::gridLineColor());
            // For the first swatch, with right edge 36 and centre y 24, the name is placed at (44,
            // 28).
            p.drawText(QString::fromLatin1(c.name), QVEStyle::mediumFont(), QVEStyle::brightestColorText(),
                       QPointF(swatch.right() + 8, swatch.center().y() + 4));
            ++i;
        }
        // Fonts.
        double y = 660;
        double x = 12;
        for (const NamedFont& f : kFonts) {
            // The family is the one the font asks for, not the face Qt may substitute. pointSizeF
            // gives -1 for a font whose size was set in pixels, and the label would then show
            // that.
            const QString label = QString::fromLatin1(f.name) + QStringLiteral(" ") +
                                  QString::number(f.get().pointSizeF()) + QStringLiteral(" ") + f.get().family();
            p.drawText(label, f.get(), QVEStyle::brightestColorText(), QPointF(x, y));
            y += 22;
            // Lines fall at y 660, 682, 704 and 726; the next step gives 748, which passes 745, so
            // the fifth font starts again at 660 with x 342.
            if (y > 745) {
                y = 660;
                x += 330;
            }
        }
        // The display face of the gradient step selector.
        p.drawText(QStringLiteral("Futura-Bold 13"), fontWithConditionalName(QStringLiteral("Futura-Bold"), 13),
                   QVEStyle::brightestColorText(), QPointF(680, 660));
        // Shadows, gradients and the checkered backdrop, in the fourth column.
        const double left = 762;
        // The shadow belongs to the painter's state. Saving and restoring around the one fill
        // keeps it off the label and the later samples.
        p.save();
        p.setShadow(QVEStyle::outerShadow());
        p.fillPath(graphics::Path::roundedRect(QRectF(left, 12, 100, 40), 6), QVEStyle::mainButtonColor());
        p.restore();
        p.drawText(QStringLiteral("outerShadow"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 36));
        // A second pair, so that the inner shadow starts from a state without the outer one and is
        // dropped again before its label.
        p.save();
        p.setShadow(QVEStyle::innerShadow());
        p.fillPath(graphics::Path::roundedRect(QRectF(left, 72, 100, 40), 6), QVEStyle::mainButtonColor());
        p.restore();
        p.drawText(QStringLiteral("innerShadow"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 96));
        p.fillGradient(QRectF(left, 132, 100, 40), QVEStyle::logoGradient(), 0);
        p.drawText(QStringLiteral("logoGradient"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 156));
        p.fillGradient(QRectF(left, 192, 100, 40), QVEStyle::windowBorderGradient(), 90);
        p.drawText(QStringLiteral("windowBorder"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 216));
        // The pattern takes the place of a colour as the fill. At 80 high this sample is taller
        // than the others, so the next one starts at y 352, which keeps the gap of 20.
        p.fillPath(graphics::Path::rect(QRectF(left, 252, 80, 80)), emptyCheckeredBackgroundPattern());
        p.drawText(QStringLiteral("checkered"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 296));
        p.fillRect(QRectF(left, 352, 40, 40), logoBlue());
        // The offset of 48 leaves 8 between the two squares: 762 to 802 and 810 to 850, clear of
        // the label at 872.
        p.fillRect(QRectF(left + 48, 352, 40, 40), logoYellow());
        p.drawText(QStringLiteral("logo colours"), QVEStyle::smallFont(), QVEStyle::secondaryTextColor(),
                   QPointF(left + 110, 376));
    }
};

// This constant is built during static initialisation, when there is normally no QApplication yet,
// and a QWidget cannot be made without one. The lambda therefore puts off creating the page until
// it is called. The page is made without a parent, so its owner is whoever receives it.
const gallery::Registration kPage{"theme", "Theme", [] { return new ThemePage; }, 0};

} // namespace
