#include "gallery_shot.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

using gallery_test::shot;

namespace {

constexpr double kTileTolerance = 24;

// The smallest rectangle holding every pixel clearly unlike the page's backdrop (its
// corner); a shadow's faintest edge is left out.
QRect inkBounds(const QImage& img) {
    const QRgb backdrop = img.pixel(0, 0);
    QRect bounds;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(backdrop)), std::abs(qGreen(p) - qGreen(backdrop)),
                          std::abs(qBlue(p) - qBlue(backdrop))}) > 8)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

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

// Every page at pixel ratio 1 and 2: the ratio-2 picture is the ratio-1 one with twice
// the pixels a side, so nothing is cut, moved, halved or left out at either ratio.
TEST(Gallery, EveryPageLooksTheSameAtPixelRatiosOneAndTwo) {
    constexpr int kTile = 16;
    for (const QString& name : gallery_test::pageNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage one = shot(name), two = shot(name, false, 2);
        ASSERT_FALSE(one.isNull() || two.isNull());
        ASSERT_EQ(two.size(), one.size() * 2);
        const QImage halved = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Glyphs and edges fall on other pixels at another ratio; a tile that is off as a
        // whole is a part drawn elsewhere, at another size, or not at all.
        double worst = 0;
        QPoint where;
        for (int ty = 0; ty + kTile <= one.height(); ty += kTile)
            for (int tx = 0; tx + kTile <= one.width(); tx += kTile) {
                double sum = 0;
                for (int y = ty; y < ty + kTile; ++y)
                    for (int x = tx; x < tx + kTile; ++x) {
                        const QRgb a = one.pixel(x, y), b = halved.pixel(x, y);
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                               std::abs(qBlue(a) - qBlue(b));
                    }
                const double mean = sum / (3.0 * kTile * kTile);
                if (mean > worst) {
                    worst = mean;
                    where = {tx, ty};
                }
            }
        // What is drawn reaches as far at both ratios: nothing is cut at either.
        EXPECT_LE((inkBounds(two).topLeft() / 2 - inkBounds(one).topLeft()).manhattanLength(), 2);
        EXPECT_LE((inkBounds(two).bottomRight() / 2 - inkBounds(one).bottomRight()).manhattanLength(), 2);
        EXPECT_FALSE(inkBounds(one).isEmpty()) << "a blank page";
        EXPECT_LT(worst, kTileTolerance) << "tile at " << where.x() << ", " << where.y();
    }
}

// A shadow falls outside its view, below it, on what lies under it: at both ratios.
TEST(Gallery, ShadowsFallBelowTheirViewsOutsideTheirBounds) {
    struct Case {
        const char* page;
        QRect view; // in points
    };
    const Case cases[] = {{"customdrawn", {20, 120, 77, 22}}, {"chrome", {20, 20, 260, 20}}};
    for (const Case& c : cases)
        for (int ratio : {1, 2}) {
            SCOPED_TRACE(std::string(c.page) + " at ratio " + std::to_string(ratio));
            const QImage img = shot(QString::fromLatin1(c.page), false, ratio);
            ASSERT_FALSE(img.isNull());
            auto lightness = [&](int x, int y) { return img.pixelColor(x * ratio, y * ratio).lightness(); };
            const int middle = c.view.center().x();
            const int backdrop = lightness(middle, c.view.bottom() + 12);
            EXPECT_LT(lightness(middle, c.view.bottom() + 1), backdrop - 3) << "the shadow just below the view";
            EXPECT_EQ(lightness(middle, c.view.top() - 8), backdrop) << "nothing above it";
            EXPECT_EQ(lightness(c.view.left() - 8, c.view.center().y()),
                      lightness(c.view.right() + 8, c.view.center().y()))
                << "the same on either side";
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
