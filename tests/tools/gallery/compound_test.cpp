// The compound-controls page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

// The slider box starts at y 25 and is 20 high, so its centre line is at 25 + 20 - 10 = 35.
TEST(GalleryCompound, SliderWithFieldAtItsConstructionGeometry) {
    const QImage img = gallery_test::shot(QStringLiteral("compound"));
    ASSERT_FALSE(img.isNull());
    const QColor track(0x63, 0x66, 0x6E);
    // Slider (20, 25, 150, 20): centre line 10 up from its bottom, first tick at 6.
    EXPECT_EQ(img.pixelColor(120, 35), track);
    // The first tick is at 20 + 6 = 26; y 31 is four above the centre line, so the track line
    // alone cannot satisfy this.
    EXPECT_EQ(img.pixelColor(26, 31), track);
    EXPECT_EQ(img.pixelColor(78, 35), QColor(0xD8, 0xD8, 0xD8)) << "knob at 40 of 100";
    // Field (178, 20, 40, 22) on the text-box colour, the slider's middle 4 above its bottom.
    const QColor field = img.pixelColor(180, 22);
    EXPECT_NE(field, img.pixelColor(180, 18)) << "the field starts at y 20";
    // The field covers x 178 to 217 and y 20 to 41, so this probe is in its last row, near the
    // corner opposite the first.
    EXPECT_EQ(field, img.pixelColor(216, 41));
    EXPECT_NE(field, img.pixelColor(216, 43)) << "and ends at 42";
}

} // namespace

namespace {

TEST(GalleryCompound, LinkedFieldsWithLockAndCaptions) {
    const QImage img = gallery_test::shot(QStringLiteral("compound"));
    ASSERT_FALSE(img.isNull());
    const QColor backdrop = img.pixelColor(5, 150);
    const QColor field = img.pixelColor(32, 87);
    // Without this check the three equalities below would also hold on a blank page.
    EXPECT_NE(field, backdrop) << "left field at (30, 85, 50, 22)";
    EXPECT_EQ(img.pixelColor(108, 87), field) << "right field at x 106";
    EXPECT_EQ(img.pixelColor(103, 87), backdrop) << "the margin before the right field";
    EXPECT_EQ(img.pixelColor(82, 96), backdrop) << "the margin before the lock";
    bool lockDrawn = false, captionDrawn = false;
    for (int x = 85; x < 101; ++x)
        for (int y = 88; y < 104; ++y) lockDrawn |= img.pixelColor(x, y) != backdrop;
    // The field ends at 85 + 22 = 107; scanning from y 109 keeps its own edge from counting as a
    // caption.
    for (int x = 40; x < 70; ++x)
        for (int y = 109; y < 122; ++y) captionDrawn |= img.pixelColor(x, y) != backdrop;
    EXPECT_TRUE(lockDrawn);
    EXPECT_TRUE(captionDrawn) << "caption under the left field";
}

} // namespace
