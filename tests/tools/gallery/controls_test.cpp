// The observable-controls page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

const QColor kTrack(0x63, 0x66, 0x6E);
const QColor kKnob(0xD8, 0xD8, 0xD8);

TEST(GalleryControls, SliderTrackTicksAndKnob) {
    const QImage img = gallery_test::shot(QStringLiteral("controls"));
    ASSERT_FALSE(img.isNull());
    // Laid out at x 188; track from 5 to 174, ticks at 6 / 88 / 170, centre line 10 from the bottom.
    EXPECT_EQ(img.pixelColor(230, 190), kTrack) << "track";
    EXPECT_EQ(img.pixelColor(194, 186), kTrack) << "first tick";
    EXPECT_EQ(img.pixelColor(358, 186), kTrack) << "last tick";
    EXPECT_NE(img.pixelColor(200, 186), kTrack) << "no tick between";
    EXPECT_EQ(img.pixelColor(276, 190), kKnob) << "knob on the middle tick for 0.5";
}

TEST(GalleryControls, SwitchAndRadioLooks) {
    const QImage img = gallery_test::shot(QStringLiteral("controls"));
    ASSERT_FALSE(img.isNull());
    // Switch on at (44, 100): frame square from 3, face from 4, mark from 6.
    EXPECT_EQ(img.pixelColor(47, 103), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(48, 108), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(51, 108), QColor(Qt::black));
    // Switch off at (20, 100): a white face with nothing on it.
    EXPECT_EQ(img.pixelColor(28, 108), QColor(Qt::white));
    // Mixed at (68, 100): a bar through the middle, white above it.
    EXPECT_EQ(img.pixelColor(74, 106), QColor(Qt::white));
    EXPECT_LT(img.pixelColor(76, 108).lightness(), 80);
    // Disabled and on at (92, 100): grey frame, light face.
    EXPECT_EQ(img.pixel(95, 103), QColor::fromRgbF(0.5, 0.5, 0.5).rgb());
    EXPECT_EQ(img.pixel(96, 104), QColor::fromRgbF(0.9, 0.9, 0.9).rgb());
}

TEST(GalleryControls, TextFieldBorderIsRoundedAndInside) {
    const QImage img = gallery_test::shot(QStringLiteral("controls"));
    ASSERT_FALSE(img.isNull());
    const QColor backdrop = img.pixelColor(10, 130);
    EXPECT_EQ(img.pixelColor(20, 140), backdrop) << "the corner is clipped (radius 8 in 120 x 20)";
    EXPECT_NE(img.pixelColor(80, 140), backdrop) << "the border on the top edge";
    EXPECT_EQ(img.pixelColor(80, 140), img.pixelColor(80, 159)) << "top and bottom alike";
    EXPECT_NE(img.pixelColor(80, 141), img.pixelColor(80, 140)) << "one point wide";
}

} // namespace
