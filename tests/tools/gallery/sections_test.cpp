// The section and header buttons page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

const QColor kBackdrop(0x29, 0x2A, 0x30);
const QColor kButton(0x38, 0x39, 0x40);
const QColor kButtonDown(0x32, 0x33, 0x37);

int maxLightness(const QImage& img, const QRect& r) {
    int best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) best = std::max(best, img.pixelColor(x, y).lightness());
    return best;
}

void checkPage(const QImage& img) {
    ASSERT_FALSE(img.isNull());
    // Section buttons.
    EXPECT_EQ(img.pixelColor(120, 40), kButton) << "body";
    EXPECT_GT(maxLightness(img, {190, 34, 25, 16}), 140) << "white one-point chevron near the right edge";
    EXPECT_EQ(img.pixelColor(22, 40), kButton) << "no bar while not selected";
    EXPECT_NE(img.pixelColor(241, 40), kButton) << "left strip of the selected one";
    EXPECT_NE(img.pixelColor(340, 115), kButton) << "style 13 bar under the middle third";
    EXPECT_EQ(img.pixelColor(300, 115), kButton) << "outside the middle third";
    EXPECT_GT(maxLightness(img, {30, 88, 40, 16}), 200) << "the title, indented";
    EXPECT_LT(maxLightness(img, {25, 88, 8, 16}), 120) << "nothing in the 14-point indent";

    // Navigation buttons: chevrons, and none on the disabled one.
    EXPECT_GT(maxLightness(img, {26, 136, 18, 18}), 170);
    EXPECT_GT(maxLightness(img, {66, 136, 18, 18}), 170);
    EXPECT_LT(maxLightness(img, {106, 136, 18, 18}), 120) << "the chevron cut out, not drawn";
    EXPECT_NE(img.pixelColor(75, 133), img.pixelColor(35, 133)) << "the hovered disc is tinted";

    // Menu buttons: accent bar, tint under the pointer.
    EXPECT_EQ(img.pixelColor(151, 145), QColor(0xEB, 0x44, 0x74));
    EXPECT_NE(img.pixelColor(350, 145), img.pixelColor(210, 145));

    // Header buttons: the back look on its selected colour, the overview look bare.
    EXPECT_EQ(img.pixelColor(135, 183), kButton);
    EXPECT_EQ(img.pixelColor(265, 183), kBackdrop);
    EXPECT_GT(maxLightness(img, {22, 188, 20, 14}), 200) << "back icon at the left";

    // Device segments: rounded outer corners, base line, down look without it.
    EXPECT_EQ(img.pixelColor(20, 259), kBackdrop);
    EXPECT_EQ(img.pixelColor(60, 230), QColor(0x68, 0x68, 0x6E));
    EXPECT_EQ(img.pixelColor(140, 230), kButtonDown);
    EXPECT_EQ(img.pixelColor(259, 259), kBackdrop);
    EXPECT_EQ(img.pixelColor(21, 259), kBackdrop) << "corner radius 8";
    EXPECT_EQ(img.pixelColor(60, 250), kButton);

    // Alert text buttons: bright titles on nothing.
    EXPECT_EQ(img.pixelColor(302, 182), kBackdrop);
    EXPECT_GT(maxLightness(img, {330, 185, 60, 20}), 180);
    EXPECT_GT(maxLightness(img, {330, 235, 60, 20}), 180);
}

TEST(GallerySections, SectionAndHeaderButtonLooks) { checkPage(gallery_test::shot(QStringLiteral("sections"))); }

TEST(GalleryOnScreen, SectionAndHeaderButtonLooks) { checkPage(gallery_test::shot(QStringLiteral("sections"), true)); }

} // namespace
