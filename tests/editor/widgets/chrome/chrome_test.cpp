/*
 * Checks the parts that frame the editor's panels: split views, section headers, plain fills, and
 * the progress slider and bar. Geometry is tested first through methods that return rectangles and
 * widths, and then confirmed by rendering the widget and sampling pixels. Samples are placed where
 * a single colour is expected, away from rounded corners and text, and compared with a tolerance
 * where smoothing or blending may shift them. Optional colours and gradients are also cleared, to
 * check what remains without them.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/chrome/QVEAssetManagerAppIconSeperatorView.h>
#include <editor/widgets/chrome/QVEColoredView.h>
#include <editor/widgets/chrome/QVEEditorVerticalSplitView.h>
#include <editor/widgets/chrome/QVEProgressIndicator.h>
#include <editor/widgets/chrome/QVEProgressSliderCell.h>
#include <editor/widgets/chrome/QVESectionHeader.h>
#include <editor/widgets/chrome/QVESeparator.h>
#include <editor/widgets/chrome/QVESplitView.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <tests/editor/widgets/test_input.h>

namespace {

// Each channel, alpha included, must lie within the tolerance by itself, so a large error in one
// channel is not hidden by exact matches in the others.
bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TEST(SplitView, ThicknessFollowsTheStyleAndTitlesEveryDivider) {
    QVESplitView split(Qt::Vertical);
    EXPECT_EQ(split.dividerThickness(), QVESplitView::platformDividerThickness(QVESplitView::DividerStyleThick));
    split.setDividerStyle(QVESplitView::DividerStyleThin);
    EXPECT_EQ(split.dividerThickness(), 1);
    split.setDividerStyle(QVESplitView::DividerStylePaneSplitter);
    EXPECT_EQ(split.dividerThickness(), 25);
    EXPECT_EQ(split.handleWidth(), 25);
    EXPECT_EQ(QVEEditorVerticalSplitView().dividerThickness(), 3.0) << "the editor's own, whatever the style";

    EXPECT_EQ(split.dividerColor(), QVESplitView::platformDividerColor());
    split.setDividerColor(QVEStyle::sidePanelColor());
    EXPECT_EQ(split.dividerColor(), QVEStyle::sidePanelColor());

    // Three panes, two dividers, each with the title drawn in the secondary text colour.
    split.resize(200, 150);
    for (int i = 0; i < 3; ++i) split.addWidget(new QWidget);
    // The panes take 30 + 40 + 30 = 100 points and the two dividers 2 * 25 = 50, which fills the
    // height of 150 exactly.
    split.setSizes({30, 40, 30});
    split.setTitle(QStringLiteral("AUDIO SETTINGS"));
    split.setBackgroundColor(QColor(10, 20, 30));
    test_input::present(split);
    const QImage img = test_input::render(split);
    // Counting starts at 1 because QSplitter keeps a handle at index 0 that is always hidden.
    for (int d = 1; d <= 2; ++d) {
        const QRect h = split.handle(d)->geometry();
        EXPECT_EQ(h.height(), 25) << d;
        // Text edges are smoothed, so pixels count as title when each channel is within 40 of the
        // text colour, and more than 10 of them are required.
        int titled = 0;
        for (int y = h.top(); y <= h.bottom(); ++y)
            for (int x = h.left(); x <= h.right(); ++x)
                if (near(img.pixelColor(x, y), QVEStyle::secondaryTextColor(), 40)) ++titled;
        EXPECT_GT(titled, 10) << "divider " << d << " shows the title";
        // The title starts one x-height below the divider's top.
        const int xHeight = int(QFontMetricsF(graphics::layoutFont(QVEStyle::mediumFont())).xHeight());
        for (int y = h.top(); y < h.top() + xHeight; ++y)
            for (int x = h.left(); x <= h.right(); ++x)
                EXPECT_FALSE(near(img.pixelColor(x, y), QVEStyle::secondaryTextColor(), 40)) << d << " row " << y;
        EXPECT_EQ(img.pixelColor(h.left() + 1, h.top() + 1), QVEStyle::sidePanelColor()) << d;
    }
    // Row 10 lies in the first pane, which is 30 points high, and so shows the background between
    // the children and not a divider.
    EXPECT_EQ(img.pixelColor(100, 10), QColor(10, 20, 30)) << "the panes' background";

    split.setDividerColor(std::nullopt);
    EXPECT_EQ(split.dividerColor(), QVESplitView::platformDividerColor());
}

TEST(SectionHeader, DarkTabWithRoundedTopCornersAndCentredText) {
    QVESectionHeader header;
    header.setStringValue(QStringLiteral("VISUAL"));
    header.setTextColor(QColor(Qt::white));
    header.setAlignment(Qt::AlignHCenter);
    EXPECT_EQ(header.font().pointSizeF(), 6);
    header.resize(200, 24);
    // The text line is 6 high, the same figure as the font size, and is centred: (24 - 6) / 2 = 9.
    EXPECT_EQ(header.titleRect(), QRectF(0, 9, 200, 6));
    // Here y is (30 - 10) / 2 = 10, while x and width pass through unchanged.
    EXPECT_EQ(QVESectionHeader::centeredRectForRect({5, 50, 100, 30}, 10), QRectF(5, 10, 100, 10))
        << "the frame's own y is not added";

    const QImage img = test_input::render(header);
    const QColor tab = QVEStyle::backgroundDarkestColor();
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "top left rounded";
    EXPECT_EQ(img.pixelColor(199, 0).alpha(), 0) << "top right rounded";
    EXPECT_TRUE(near(img.pixelColor(0, 23), tab)) << "bottom corners square";
    EXPECT_TRUE(near(img.pixelColor(199, 23), tab));
    EXPECT_TRUE(near(img.pixelColor(20, 3), tab));
    int lit = 0;
    // The scan covers the middle 80 columns and the rows around the text line. White glyphs on the
    // dark tab are found by lightness, which needs no exact colour.
    for (int x = 60; x < 140; ++x)
        for (int y = 6; y < 18; ++y)
            if (img.pixelColor(x, y).lightness() > 150) ++lit;
    EXPECT_GT(lit, 5) << "the text in the middle";
}

TEST(FillViews, PaintTheirColours) {
    QVESeparator separator;
    separator.resize(200, 1);
    EXPECT_EQ(test_input::render(separator).pixelColor(100, 0), QFNColorExtensions::colorWithHex(0x393A40, 1));

    QWidget backdrop;
    backdrop.resize(20, 20);
    backdrop.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(200, 0, 0));
    backdrop.setPalette(pal);
    auto* colored = new QVEColoredView(&backdrop);
    colored->setGeometry(0, 0, 20, 20);
    EXPECT_EQ(test_input::render(backdrop).pixelColor(10, 10), QColor(200, 0, 0)) << "shows what lies behind";
    // The view is rendered by itself this time, without the red parent, so the alpha of 128 can be
    // read back.
    colored->setBackgroundColor(QColor(0, 0, 200, 128));
    EXPECT_TRUE(near(test_input::render(*colored).pixelColor(10, 10), QColor(0, 0, 200, 128)))
        << "a translucent colour replaces, stays translucent";

    QVEAssetManagerAppIconSeperatorView line;
    line.resize(300, 20);
    const QImage img = test_input::render(line);
    // y 10.5 up from the bottom of 20 rows: Qt's row 9.
    EXPECT_TRUE(near(img.pixelColor(150, 9), QVEStyle::secondaryTextColor()));
    // The line's middle is 20 - 10.5 = 9.5 from the top. One point thick, it covers 9 to 10
    // exactly and leaves both neighbouring rows clear.
    EXPECT_EQ(img.pixelColor(150, 8).alpha(), 0);
    EXPECT_EQ(img.pixelColor(150, 10).alpha(), 0);
}

TEST(ProgressSliderCell, BarIsTwoPointsAndFillsTheValuesShare) {
    // The bar is centred in the given height, 10 + (6 - 2) / 2 = 12. In the next check a value of
    // 25 in 0 to 100 fills a quarter of 192, which is 48.
    EXPECT_EQ(QVEProgressSliderCell::barRect({4, 10, 192, 6}), QRectF(4, 12, 192, 2));
    EXPECT_EQ(QVEProgressSliderCell::filledWidth({4, 0, 192, 2}, 25, 0, 100, 200), 48);
    // Minimum and maximum are equal here, so a share of the range would mean dividing by zero.
    EXPECT_EQ(QVEProgressSliderCell::filledWidth({4, 0, 192, 2}, 5, 5, 5, 200), 0) << "empty range: no fill";

    QVEProgressSliderCell slider({0, 0, 200, 20}, nullptr);
    slider.setMaxValue(100);
    slider.setDoubleValue(50);
    const QImage img = test_input::render(slider);
    const int w = img.width();
    int barRows = 0;
    // The column 30 points from the right lies beyond the value of 50, so only the unfilled track
    // is counted there.
    for (int y = 0; y < img.height(); ++y)
        if (near(img.pixelColor(w - 30, y), QVEStyle::sliderTrackColor())) ++barRows;
    EXPECT_EQ(barRows, 2) << "a 2-point track";
    bool filled = false;
    for (int y = 0; y < img.height(); ++y) filled |= near(img.pixelColor(8, y), QVEStyle::sliderBarColor());
    EXPECT_TRUE(filled) << "left of the value in the bar colour";
}

TEST(ProgressIndicator, RoundedTrackAndGradientFillOfAtLeastOnePoint) {
    QVEProgressIndicator bar;
    bar.resize(100, 8);
    bar.setBorderRadius(10);
    // The radius of 10 is limited to half the height, 8 / 2 = 4. The fill lies 1 point inside the
    // track, is 6 high, and is limited to 3 in the same way.
    EXPECT_EQ(bar.trackRadius(), 4);
    EXPECT_EQ(bar.fillRect(), QRectF(1, 1, 1, 6)) << "at 0 a sliver of 1 point";
    EXPECT_EQ(bar.fillRadius(), 3);
    bar.setFractionComplete(1);
    EXPECT_EQ(bar.fillRect(), QRectF(1, 1, 98, 6));
    bar.setFractionComplete(-0.5);
    // The full width inside the track is 100 - 2 = 98, and half of that is 49.
    EXPECT_EQ(bar.fillRect().width(), 49) << "the width is taken as an absolute value";

    // Square ends let the outermost columns show their full colour. At one half the fill ends at 1
    // + 49 = 50, so column 80 shows bare track.
    bar.setBorderRadius(0);
    bar.setFractionComplete(0.5);
    QImage img = test_input::render(bar);
    EXPECT_TRUE(near(img.pixelColor(0, 4), QVEStyle::darkestColor())) << "the track's edge";
    EXPECT_TRUE(near(img.pixelColor(1, 4), QFNColorExtensions::colorWithHex(0xB43B5E, 1), 6)) << "first colour left";
    EXPECT_TRUE(near(img.pixelColor(80, 4), QVEStyle::darkestColor())) << "past the fraction";
    bar.setFractionComplete(1);
    img = test_input::render(bar);
    EXPECT_TRUE(near(img.pixelColor(98, 4), QFNColorExtensions::colorWithHex(0xFF3A73, 1), 6)) << "last right";

    bar.setGradient(std::nullopt);
    img = test_input::render(bar);
    EXPECT_TRUE(near(img.pixelColor(50, 4), QVEStyle::darkestColor())) << "only the track";
}

} // namespace
