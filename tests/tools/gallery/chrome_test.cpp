// The headers-and-dividers page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(GalleryChrome, HeadersDividersAndProgress) {
    const QImage img = gallery_test::shot(QStringLiteral("chrome"));
    ASSERT_FALSE(img.isNull());
    const QColor sidePanel(0x29, 0x2A, 0x30);
    // Detail header: the highlight row over the side-panel colour.
    EXPECT_GT(img.pixelColor(30, 20).lightness(), 120);
    EXPECT_TRUE(near(img.pixelColor(30, 21), sidePanel));
    EXPECT_TRUE(near(img.pixelColor(30, 39), sidePanel));
    // Tool header: black.
    EXPECT_TRUE(near(img.pixelColor(305, 25), QColor(0, 0, 0)));
    // Section header: rounded top left, square bottom left.
    EXPECT_FALSE(near(img.pixelColor(20, 60), img.pixelColor(25, 70)));
    EXPECT_TRUE(near(img.pixelColor(20, 83), img.pixelColor(25, 70)));
    // Split view: panes and two 25-point dividers.
    const QColor pane(0x1E, 0x1F, 0x24);
    EXPECT_TRUE(near(img.pixelColor(22, 120), pane));
    for (int y : {142, 163, 217, 238}) EXPECT_TRUE(near(img.pixelColor(22, y), sidePanel)) << y;
    EXPECT_TRUE(near(img.pixelColor(22, 170), pane));
    // Fills and lines.
    EXPECT_TRUE(near(img.pixelColor(400, 90), QColor(0x39, 0x3A, 0x40)));
    EXPECT_TRUE(near(img.pixelColor(330, 120), QColor(0x3B, 0x40, 0x9D)));
    EXPECT_GT(img.pixelColor(470, 109).lightness(), img.pixelColor(470, 111).lightness() + 40);
    // Progress: gradient fill to 0.6 of the inner width, then the track.
    EXPECT_GT(img.pixelColor(310, 154).red(), 150);
    EXPECT_LT(img.pixelColor(480, 154).red(), 60);
}

} // namespace
