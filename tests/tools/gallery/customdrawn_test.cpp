// The custom-drawn controls page, probed at the coordinates its file states.

#include "gallery_shot.h"

#include <QColor>

namespace {

const QColor kTrack(0x63, 0x66, 0x6E);
const QColor kHandle(0xD8, 0xD8, 0xD8);
const QColor kSection(0xCE, 0xCF, 0xD1);   // segment background
const QColor kSecondary(0xB9, 0xB9, 0xBB); // selected fill, separators, curve and handles
const QColor kButton(0x38, 0x39, 0x40);    // grid content, preset buttons

// Each shot starts the gallery program, so the suite takes one picture and its tests share it,
// only reading from it.
class GalleryCustomDrawn : public ::testing::Test {
protected:
    // A failed shot still leaves a valid pointer here, to a null image, which is why each test
    // asserts isNull() on the image before probing it.
    static void SetUpTestSuite() { img = new QImage(gallery_test::shot(QStringLiteral("customdrawn"))); }
    static void TearDownTestSuite() { delete img; }
    QColor at(int x, int y) const { return img->pixelColor(x, y); }
    static QImage* img;
};
QImage* GalleryCustomDrawn::img = nullptr;

TEST_F(GalleryCustomDrawn, TwoHandleSliderTrackTicksHandlesAndFields) {
    ASSERT_FALSE(img->isNull());
    const QColor backdrop = at(5, 5);
    EXPECT_EQ(at(160, 30), kTrack);
    EXPECT_EQ(at(203, 30), backdrop) << "the track ends at 200.5";
    for (int x : {25, 112, 199}) EXPECT_EQ(at(x, 27), kTrack) << "tick at " << x;
    EXPECT_EQ(at(70, 30), kHandle) << "lower handle at -90";
    EXPECT_EQ(at(133, 30), kHandle) << "upper handle at 45";
    EXPECT_NE(at(60, 52), backdrop) << "lower field";
    EXPECT_EQ(at(60, 52), at(100, 66));
    EXPECT_EQ(at(109, 60), backdrop) << "the gap between the fields";
}

TEST_F(GalleryCustomDrawn, SegmentedControlsFillsAndSeparators) {
    ASSERT_FALSE(img->isNull());
    EXPECT_EQ(at(23, 131), kSection) << "\"Starts\" unselected";
    // Walks right along y 131 to the first backdrop pixel, so no width is assumed. If the backdrop
    // begins at x 97, the probe below falls at 93, inside the last segment.
    int end = 20;
    while (end < 200 && at(end, 131) != at(5, 5)) ++end;
    EXPECT_EQ(at(end - 4, 131), kSecondary) << "\"Ends\" selected";
    EXPECT_EQ(at(23, 163), kSecondary) << "the pad selected";
    EXPECT_EQ(at(60, 163), kSection);
    EXPECT_EQ(at(52, 171), kSecondary) << "separator";
    EXPECT_EQ(at(52, 161), kSection) << "above it";
    // Blended edge pixels do not match an exact colour, so at least one pixel must carry the full
    // tint. The scan stops at x 51, short of the separator.
    bool tinted = false;
    for (int x = 20; x < 52; ++x)
        for (int y = 160; y < 182; ++y) tinted |= at(x, y) == QColor(0x4F, 0x50, 0x58);
    EXPECT_TRUE(tinted) << "the pad image in the image colour";
}

TEST_F(GalleryCustomDrawn, CurveEditorGridHandlesAndPresets) {
    ASSERT_FALSE(img->isNull());
    const QColor backdrop = at(5, 5);
    EXPECT_EQ(at(301, 11), backdrop) << "the inset stays clear";
    EXPECT_EQ(at(315, 25), kButton);
    EXPECT_NE(at(324, 25), kButton) << "a grid line";
    EXPECT_EQ(at(385, 205), kSecondary) << "start handle";
    EXPECT_EQ(at(415, 15), kSecondary) << "end handle";
    // Each button is probed at its top left and 23 further on both ways: the first covers x 316 to
    // 339, and x 363, just before the second, must be backdrop again.
    for (int x : {316, 364, 412, 460}) {
        EXPECT_EQ(at(x, 216), kButton) << "preset button at " << x;
        EXPECT_EQ(at(x + 23, 239), kButton);
        EXPECT_EQ(at(x - 1, 216), backdrop);
    }
}

} // namespace
