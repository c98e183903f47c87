#include "gallery_shot.h"

#include <QGuiApplication>

using gallery_test::shot;

namespace {

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

} // namespace

TEST(Gallery, EveryPageRenders) {
    const QStringList names = gallery_test::pageNames();
    for (const char* base : {"theme", "desktop", "clickview", "aligner"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(base))) << base;
    for (const QString& name : names) {
        const QImage img = shot(name);
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        // Something is drawn: not one colour all over.
        const QRgb first = img.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < img.height() && !varied; y += 3)
            for (int x = 0; x < img.width() && !varied; x += 3) varied = img.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString();
    }
}

TEST(Gallery, ThemeSwatchesShowTheirColours) {
    const QImage img = shot(QStringLiteral("theme"));
    ASSERT_FALSE(img.isNull());
    // Swatch k at (12 + 250 * column, 12 + 30 * row), 21 to a column.
    auto swatch = [&](int k) { return at(img, 12 + 250 * (k / 21) + 12, 12 + 30 * (k % 21) + 12); };
    EXPECT_EQ(swatch(1), QColor(0xDF, 0xDF, 0xDF));  // brightestColorText
    EXPECT_EQ(swatch(13), QColor(0xEF, 0xFF, 0x5C)); // highlightColor
    EXPECT_EQ(swatch(26), QColor(0xEB, 0x44, 0x74)); // openRecentColor
    // brightestColor is #DFDFDF at 0.8: over the page's side-panel colour, not over the window.
    EXPECT_NEAR(swatch(0).red(), 0.8 * 0xDF + 0.2 * 0x29, 2);
}

TEST(Gallery, DesktopLayerSamples) {
    const QImage img = shot(QStringLiteral("desktop"));
    ASSERT_FALSE(img.isNull());
    // The translucent copy fill shows the backdrop through it, not the view's red.
    const QColor copy = at(img, 20 + 60, 20 + 60);
    EXPECT_LT(copy.red(), 40);
    EXPECT_GT(copy.blue(), 120);
    EXPECT_EQ(at(img, 22, 22), QColor(255, 0, 0));
    // The shadows fall below the shapes in the unflipped and the flipped view, not above.
    for (int column : {1, 2}) {
        const int x = 20 + 140 * column + 60;
        EXPECT_LT(at(img, x, 20 + 20 + 80 + 3).value(), at(img, x, 20 + 20 - 3).value()) << column;
    }
    // The even-odd ring's centre shows the backdrop.
    EXPECT_EQ(at(img, 20 + 140 * 3 + 60, 80), at(img, 5, 5));
    EXPECT_NE(at(img, 20 + 140 * 3 + 15, 80), at(img, 5, 5));
    // The named image was tinted in place before it was drawn.
    EXPECT_EQ(at(img, 20 + 140 * 4 + 60, 80), QColor(0xEB, 0x44, 0x74));
}

TEST(Gallery, AlignerSubtitleSitsAboveUnflippedAndBelowFlipped) {
    const QImage img = shot(QStringLiteral("aligner"));
    ASSERT_FALSE(img.isNull());
    const QColor subtitle(0x57, 0x70, 0xFF);
    // Reference 60 x 24 at (100, 88) of each 260 x 200 container: Qt rows 88...111 of
    // the unflipped one (y up: 200 - 88 - 24 = 88) and of the flipped one.
    EXPECT_EQ(at(img, 20 + 130, 20 + 88 - 2 - 6), subtitle);
    EXPECT_EQ(at(img, 300 + 130, 20 + 112 + 2 + 6), subtitle);
}

TEST(GalleryOnScreen, PagesLookTheSameOnARealWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs a window system";
    const QImage rendered = shot(QStringLiteral("aligner"));
    const QImage screen = shot(QStringLiteral("aligner"), true);
    ASSERT_FALSE(screen.isNull());
    ASSERT_EQ(screen.size(), rendered.size());
    EXPECT_EQ(screen.pixelColor(20 + 130, 20 + 80), rendered.pixelColor(20 + 130, 20 + 80));
    EXPECT_EQ(screen.pixelColor(300 + 130, 20 + 120), rendered.pixelColor(300 + 130, 20 + 120));
}
