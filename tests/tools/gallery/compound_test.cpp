// The compound-controls page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

TEST(GalleryCompound, SliderWithFieldAtItsConstructionGeometry) {
    const QImage img = gallery_test::shot(QStringLiteral("compound"));
    ASSERT_FALSE(img.isNull());
    const QColor track(0x63, 0x66, 0x6E);
    // Slider (20, 25, 150, 20): centre line 10 up from its bottom, first tick at 6.
    EXPECT_EQ(img.pixelColor(120, 35), track);
    EXPECT_EQ(img.pixelColor(26, 31), track);
    EXPECT_EQ(img.pixelColor(78, 35), QColor(0xD8, 0xD8, 0xD8)) << "knob at 40 of 100";
    // Field (178, 20, 40, 22) on the text-box colour, the slider's middle 4 above its bottom.
    const QColor field = img.pixelColor(180, 22);
    EXPECT_NE(field, img.pixelColor(180, 18)) << "the field starts at y 20";
    EXPECT_EQ(field, img.pixelColor(216, 41));
    EXPECT_NE(field, img.pixelColor(216, 43)) << "and ends at 42";
}

} // namespace
