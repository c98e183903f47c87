// The styled-buttons page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

#include <cstdlib>

namespace {

const QColor kBackdrop(0x29, 0x2A, 0x30);
const QColor kButton(0x38, 0x39, 0x40);
const QColor kOnToggle(0x38, 0x3B, 0x79);

bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void checkPage(const QImage& img) {
    ASSERT_FALSE(img.isNull());
    // Rounded buttons at y 20, 30 high: capsule ends of radius 15.
    EXPECT_EQ(img.pixelColor(135, 35), kButton) << "upload body";
    EXPECT_TRUE(near(img.pixelColor(21, 21), kBackdrop, 4)) << "outside the capsule end (its soft shadow only)";
    EXPECT_GT(img.pixelColor(36, 35).lightness(), 200) << "plus icon at x 0.3 H = 9 from the left";
    EXPECT_EQ(img.pixelColor(410, 35), kOnToggle) << "on with toggle";
    const QColor top = img.pixelColor(220, 21), bottom = img.pixelColor(220, 48);
    EXPECT_GT(top.lightness(), bottom.lightness()) << "#787982 at the top, #606060 at the bottom";

    // Welcome click views: clear at rest, the selection colour at 10 % under the pointer.
    EXPECT_EQ(img.pixelColor(120, 100), kBackdrop);
    EXPECT_TRUE(near(img.pixelColor(340, 100), QColor(54, 55, 69))) << img.pixelColor(340, 100).name().toStdString();

    // Flip pill at (20, 200), 64 x 20: rounded outer corners, straight seam.
    EXPECT_EQ(img.pixelColor(20, 200), kBackdrop);
    EXPECT_EQ(img.pixelColor(83, 219), kBackdrop);
    EXPECT_EQ(img.pixelColor(51, 210), kButton);
    EXPECT_EQ(img.pixelColor(52, 210), kButton);

    // Close buttons: dark disc, blue under the pointer, none in the down state.
    EXPECT_EQ(img.pixelColor(135, 197), QColor(0x25, 0x25, 0x46));
    EXPECT_EQ(img.pixelColor(175, 197), QColor(0x2F, 0x3F, 0x84));
    EXPECT_EQ(img.pixelColor(215, 197), kBackdrop);
    EXPECT_GT(img.pixelColor(215, 210).lightness(), 200) << "the icon stays";

    // Check boxes: box frame at (22, 247), 16 square; outline at x 23, tick through (30, 259).
    EXPECT_GT(img.pixelColor(23, 255).lightness(), 150) << "outline";
    EXPECT_EQ(img.pixelColor(30, 253), kBackdrop) << "off: empty box";
    EXPECT_GT(img.pixelColor(160, 258).lightness(), 150) << "on: tick";

    // Start buttons: plain and, under the pointer, washed with purple.
    const QColor plain = img.pixelColor(60, 290), washed = img.pixelColor(280, 290);
    EXPECT_GT(plain.blue(), plain.red() + 40);
    EXPECT_NE(plain, washed);
    EXPECT_LT(std::abs(washed.red() - washed.blue()), std::abs(plain.red() - plain.blue())) << "greyer purple";

    // Small image buttons: the face, the highlight band above it.
    EXPECT_EQ(img.pixelColor(24, 340), kButton);
    EXPECT_NE(img.pixelColor(24, 330), kButton);

    // Canvas buttons: light at rest (brightestColor over the backdrop), #B9B9BB once pressed;
    // the glyph dark grey.
    EXPECT_TRUE(near(img.pixelColor(321, 332), QColor(0xBA, 0xBA, 0xBC), 3));
    EXPECT_EQ(img.pixelColor(346, 332), QColor(0xB9, 0xB9, 0xBB));
    EXPECT_TRUE(near(img.pixelColor(355, 336), QColor(0x4F, 0x50, 0x58), 40)) << "glyph hair";

    // Corner badge at (432, 335), 20 square, in the bright colour.
    EXPECT_GT(img.pixelColor(433, 353).lightness(), 150);

    // Rounded-rectangle buttons at y 370: body, the icon 14 x 14 at x 6, the pressed colour.
    EXPECT_EQ(img.pixelColor(110, 383), kButton);
    EXPECT_GT(img.pixelColor(33, 383).lightness(), 200) << "icon centre at 20 + 6 + 7";
    EXPECT_EQ(img.pixelColor(355, 383), QColor(0x32, 0x33, 0x37)) << "held down";
}

TEST(GalleryButtons, StyledButtonLooks) { checkPage(gallery_test::shot(QStringLiteral("buttons"))); }

TEST(GalleryOnScreen, StyledButtonLooks) { checkPage(gallery_test::shot(QStringLiteral("buttons"), true)); }

} // namespace
