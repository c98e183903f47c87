// The lists page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the
// inclusive loops. The threshold is well above the row fills: the selected colour, the lightest of
// them, has a grey value of 67.
bool hasLightPixel(const QImage& img, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) > 150) return true;
    return false;
}

// Rows are 33 apart from y 20, so row r is probed in its middle at 20 + 33 * r + 16, which is 69
// for row 1. The last line of a row, y 52 for row 0, belongs to the grid.
TEST(GalleryLists, LayerTableRowsEyesAndBadge) {
    const QImage img = gallery_test::shot(QStringLiteral("lists"));
    ASSERT_FALSE(img.isNull());
    const QColor odd(0x2D, 0x2E, 0x34), even(0x29, 0x2A, 0x30), selected(0x38, 0x3B, 0x79), grid(0x24, 0x25, 0x29);
    // Odd and even count from one: row 0 has the odd colour and row 3 the even one. The highlight
    // replaces the stripe on row 1.
    EXPECT_EQ(img.pixelColor(200, 20 + 16), odd);
    EXPECT_EQ(img.pixelColor(200, 20 + 33 + 16), selected) << "row 1 is highlighted";
    EXPECT_EQ(img.pixelColor(200, 20 + 2 * 33 + 16), odd);
    EXPECT_EQ(img.pixelColor(200, 20 + 3 * 33 + 16), even);
    EXPECT_EQ(img.pixelColor(200, 20 + 33 - 1), grid);
    EXPECT_EQ(img.pixelColor(200, 20 + 5 * 33 + 16), even) << "stripes go on below the rows";
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(hasLightPixel(img, QRect(26, 20 + 33 * row + 8, 16, 17))) << "eye of row " << row;
    // The badge only on row 2 ("Tree").
    EXPECT_EQ(img.pixelColor(272, 20 + 2 * 33 + 14), QColor(0x53, 0x5B, 0xD3));
    // The same spot one row up must show the plain highlight, which proves the badge is not drawn
    // on every row.
    EXPECT_EQ(img.pixelColor(272, 20 + 1 * 33 + 14), selected);
}

// Rows here are 30 apart with no grid line probed, so row 3 has its middle at 20 + 90 + 15 = 125.
TEST(GalleryLists, OutlineRowsDisclosureAndSelection) {
    const QImage img = gallery_test::shot(QStringLiteral("lists"));
    ASSERT_FALSE(img.isNull());
    const QColor odd(0x2D, 0x2E, 0x34), even(0x29, 0x2A, 0x30), selected(0x38, 0x3B, 0x79);
    EXPECT_EQ(img.pixelColor(560, 20 + 15), odd);
    EXPECT_EQ(img.pixelColor(560, 20 + 30 + 15), selected) << "Hills";
    EXPECT_EQ(img.pixelColor(560, 20 + 90 + 15), even) << "Characters";
    EXPECT_EQ(img.pixelColor(560, 20 + 5 * 30 + 15), even) << "stripes below the rows";
    // Looks for the exact highlight colour, so one fully covered pixel is enough and blended edges
    // do not count. The areas passed in are 16 wide, which keeps the rest of the row out of the
    // search.
    auto hasHighlight = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixelColor(x, y) == QColor(0xEF, 0xFF, 0x5C)) return true;
        return false;
    };
    EXPECT_TRUE(hasHighlight({300, 20, 16, 30})) << "Background's triangle";
    // Row 3 starts at 20 + 3 * 30 = 110 and row 4 at 140, so each area covers exactly one row.
    EXPECT_TRUE(hasHighlight({300, 110, 16, 30})) << "Characters' triangle";
    EXPECT_FALSE(hasHighlight({300, 140, 16, 30})) << "Moon has none";
}

TEST(GalleryPopovers, ToolTipGlyphAndStyledFrame) {
    const QImage img = gallery_test::shot(QStringLiteral("popovers"));
    ASSERT_FALSE(img.isNull());
    const QColor background(0xEC, 0xEC, 0xEC);
    EXPECT_EQ(img.pixelColor(70, 30), background);
    EXPECT_EQ(img.pixelColor(300, 150), background);
    EXPECT_NE(img.pixelColor(70, 162), background) << "the band";
    EXPECT_EQ(img.pixelColor(70, 159), background) << "four rows high";
    EXPECT_NE(img.pixelColor(288, 35), background) << "the close cross";
    EXPECT_NE(img.pixelColor(60, 170), background) << "nothing below the frame";
    // The glyph's shape is not pinned down: one lighter pixel within the 11 by 11 square at (20,
    // 20) is enough.
    bool glyph = false;
    for (int y = 20; y < 31; ++y)
        for (int x = 20; x < 31; ++x) glyph = glyph || qGray(img.pixel(x, y)) > 120;
    EXPECT_TRUE(glyph);
}

TEST(GalleryGrids, StrictGridWithTheHighlightedTileOutlined) {
    const QImage img = gallery_test::shot(QStringLiteral("grids"));
    ASSERT_FALSE(img.isNull());
    const QColor border(0xA6, 0xAA, 0xFF);
    // The highlighted tile is the second one: its outline is found at x 212 and x 383, so it is
    // 172 wide, and the next column at 394 leaves a gap of 10.
    EXPECT_EQ(img.pixelColor(212, 90), border);
    EXPECT_EQ(img.pixelColor(383, 90), border);
    EXPECT_EQ(img.pixelColor(300, 25), border);
    EXPECT_NE(img.pixelColor(214, 90), border) << "two points wide";
    EXPECT_NE(img.pixelColor(30, 90), border) << "tile 0 is not highlighted";
    // Three columns at x 30, 212, 394, the second row at y 197; nothing in the sixth place.
    const QColor backdrop = img.pixelColor(590, 390);
    // One probe inside each of four tiles; the second tile is covered by the border checks above.
    // With five tiles in three columns, the last place of the second row stays empty.
    for (QPoint p : {QPoint(100, 90), QPoint(480, 90), QPoint(100, 260), QPoint(300, 260)})
        EXPECT_NE(img.pixelColor(p), backdrop) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(480, 260), backdrop);
    EXPECT_EQ(img.pixelColor(100, 185), backdrop) << "the 20-point line spacing";
}

} // namespace
