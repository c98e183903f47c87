// The wells and the steps pages, probed at the coordinates their files state.

#include "gallery_shot.h"

#include <QColor>

namespace {

int diff(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(GalleryWells, HoverViewsWellsAndVideo) {
    const QImage img = gallery_test::shot(QStringLiteral("wells"));
    ASSERT_FALSE(img.isNull());
    const QColor backdrop = img.pixelColor(5, 5);
    EXPECT_LT(diff(img.pixelColor(60, 50), QColor(0x3B, 0x40, 0x9D)), 6) << "the fill inset by 10";
    EXPECT_LT(diff(img.pixelColor(25, 25), backdrop), 6) << "outside the inset";
    EXPECT_GT(img.pixelColor(130, 30).lightness(), 150) << "the close button's cross";
    // The hovered chip's close button, the resting chip's none.
    int light = 0;
    for (int x = 262; x < 276; ++x) light += img.pixelColor(x, 60).lightness() > 150;
    EXPECT_GT(light, 4);
    EXPECT_LT(img.pixelColor(269, 32).lightness(), 100);
    // Empty well, checkers behind a half-clear picture.
    const QColor empty = img.pixelColor(60, 140);
    EXPECT_GT(diff(empty, backdrop), 6);
    EXPECT_NE(img.pixelColor(124, 104), img.pixelColor(132, 104)) << "checkers";
    // Upload / delete well: the upload button's white square bottom right.
    EXPECT_GT(img.pixelColor(282, 162).lightness(), 200);
    // Empty app-icon well: glyph and size text in it; filled: the icon in the middle.
    bool glyph = false, text = false;
    for (int x = 354; x < 374; ++x)
        for (int y = 124; y < 144; ++y) glyph |= diff(img.pixelColor(x, y), img.pixelColor(330, 110)) > 60;
    for (int x = 340; x < 388; ++x) text |= diff(img.pixelColor(x, 166), img.pixelColor(330, 110)) > 60;
    EXPECT_TRUE(glyph);
    EXPECT_TRUE(text);
    EXPECT_GT(img.pixelColor(464, 144).red(), 200) << "the icon";
    // The film's red first picture, letterboxed.
    EXPECT_GT(img.pixelColor(384, 240).red(), 200);
    EXPECT_LT(img.pixelColor(384, 240).blue(), 60);
    EXPECT_LT(diff(img.pixelColor(325, 240), backdrop), 6) << "beside the picture";
}

TEST(GalleryWells, StepsDotsGradientsAndFields) {
    const QImage img = gallery_test::shot(QStringLiteral("steps"));
    ASSERT_FALSE(img.isNull());
    const QColor backdrop = img.pixelColor(5, 290);
    EXPECT_GT(img.pixelColor(22, 30).red(), 200) << "the bar starts #EC4273";
    EXPECT_GT(img.pixelColor(577, 30).green(), 200) << "and ends #EFFF5C";
    EXPECT_GT(img.pixelColor(230, 22).alpha(), 200);
    EXPECT_LT(diff(img.pixelColor(160, 22), backdrop), 6) << "between the circles, above the bar";
    EXPECT_NE(img.pixelColor(230, 95), img.pixelColor(90, 95)) << "the selected section's own fill";
    EXPECT_GT(img.pixelColor(45, 137).lightness(), img.pixelColor(35, 137).lightness()) << "the current dot";
    EXPECT_GT(diff(img.pixelColor(35, 137), backdrop), 6);
    EXPECT_NE(img.pixelColor(160, 127), img.pixelColor(160, 153)) << "a gradient from bottom to top";
    EXPECT_GT(diff(img.pixelColor(270, 126), backdrop), 10) << "the ring";
    EXPECT_LT(diff(img.pixelColor(270, 140), backdrop), 6) << "its middle";
    EXPECT_GT(diff(img.pixelColor(25, 220), backdrop), 6) << "the field's translucent ground";
    EXPECT_LT(diff(img.pixelColor(565, 125), QColor(0x29, 0x2A, 0x30)), 6) << "the scroller's slot";
}

} // namespace
