/*
 * Calls the small desktop and theme helpers on tiny views, paths and images, then compares frames,
 * path elements and sampled pixels with values worked out by hand. Drawing in the view and pattern
 * tests goes through the toolkit's painter, whose origin is at the bottom left, while pixels are
 * read from images counted from the top, so the expected rows are turned over. The tests are
 * independent of each other except for the image catalogue, which is shared by the whole process
 * and has to be emptied around its use.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/view.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/desktop/PathAdditions.h>
#include <editor/widgets/desktop/QVEKeyWindow.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/theme/ColorAdditions.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Paints a 10 x 10 square at the origin, or nothing while fill is fully transparent, so one view
// gives both an empty and a marked snapshot.
class Box : public appkit::View<QWidget> {
public:
    using View::View;
    QColor fill = Qt::transparent;

protected:
    void paintEvent(QPaintEvent*) override {
        appkit::Painter p(this);
        if (fill.alpha()) p.fillRect(QRectF(0, 0, 10, 10), fill);
    }
};

} // namespace

TEST(ViewAdditions, CentreReadsAndSetsWithRounding) {
    Box super(nullptr);
    super.resize(300, 200);
    auto* view = new Box(&super);
    appkit::setFrame(view, QRectF(10, 20, 100, 50));
    // Half the size is added to the origin: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(center(view), QPointF(60, 45));
    setCenter(view, QPointF(60.5, 45.5));
    // The centre asks for an origin of 60.5 - 50 = 10.5 and 45.5 - 25 = 20.5; both halves round
    // up, giving 11 and 21.
    EXPECT_EQ(appkit::frame(view), QRectF(11, 21, 100, 50));
    // One coordinate that is not a number sends both origin coordinates to 0, even though y was
    // finite; the size is kept.
    setCenter(view, QPointF(std::nan(""), 5));
    EXPECT_EQ(appkit::frame(view), QRectF(0, 0, 100, 50));
}

TEST(ViewAdditions, SnapshotIsTheBoundsAsDrawn) {
    Box view(nullptr);
    view.resize(30, 20);
    auto empty = snapshotContents(&view);
    EXPECT_EQ(empty->size(), QSizeF(30, 20));
    EXPECT_EQ(empty->pixels().size(), QSize(30, 20));
    bool anything = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) anything = anything || qAlpha(empty->pixels().pixel(x, y)) != 0;
    EXPECT_FALSE(anything);
    view.fill = QColor(255, 0, 0);
    auto shot = snapshotContents(&view);
    EXPECT_EQ(shot->size(), QSizeF(30, 20));
    // Unflipped: the 10 x 10 square at the origin is the bottom left.
    EXPECT_EQ(shot->pixels().pixelColor(2, 18), QColor(255, 0, 0));
    // Two pixels from the top is y 18 from the bottom, above the square, so it stays clear. A
    // flipped snapshot would be red here.
    EXPECT_EQ(qAlpha(shot->pixels().pixel(2, 2)), 0);
}

TEST(PathAdditions, ElementsKeepTheirOrder) {
    using K = PathElement::Kind;
    const auto rect = cgPath(graphics::Path::rect(QRectF(0, 0, 10, 5)));
    // A move, three lines and a close: the fourth side comes from CloseSubpath, not from a line of
    // its own.
    ASSERT_EQ(rect.size(), 5u);
    EXPECT_EQ(rect[0].kind, K::MoveTo);
    EXPECT_EQ(rect[1].kind, K::LineTo);
    EXPECT_EQ(rect[3].kind, K::LineTo);
    EXPECT_EQ(rect[4].kind, K::CloseSubpath);
    graphics::Path curve;
    // curveTo takes the end point first and then the two control points, whereas the element lists
    // the controls first and the end last: (1, 5), (9, 5), (10, 0).
    curve.moveTo({0, 0}).curveTo({10, 0}, {1, 5}, {9, 5}).lineTo({10, 10});
    const auto elements = cgPath(curve);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1].kind, K::CurveTo);
    EXPECT_EQ(elements[1].points[0], QPointF(1, 5));
    EXPECT_EQ(elements[1].points[1], QPointF(9, 5));
    EXPECT_EQ(elements[1].points[2], QPointF(10, 0));
    EXPECT_EQ(elements[2].kind, K::LineTo);
}

TEST(ColorAdditions, CheckeredPatternTilesTenPointSquaresLightAtTheOrigin) {
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        appkit::Painter p(&img, QSizeF(40, 40), false);
        p.fillPath(graphics::Path::rect(QRectF(0, 0, 40, 40)), emptyCheckeredBackgroundPattern());
    }
    // Samples are taken in the middle of each square, away from its edges. For i = 0, j = 0 that
    // is image pixel (5, 34), which must be light.
    const QColor light(0x39, 0x3A, 0x40), dark(0x33, 0x34, 0x3B);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Row i from the bottom, column j from the left.
            const QColor c = img.pixelColor(10 * j + 5, 39 - (10 * i + 5));
            EXPECT_EQ(c, (i + j) % 2 == 0 ? light : dark) << i << "," << j;
        }
    EXPECT_EQ(logoBlue(), QColor(0x53, 0x5B, 0xD3));
    EXPECT_EQ(logoYellow(), QColor(0xCD, 0xDA, 0x56));
}

TEST(ImageAdditions, ImportableTypesLeaveOutDocumentsAndLayeredFiles) {
    const QStringList all = imageTypes();
    const QStringList importable = importableImageTypes();
    EXPECT_TRUE(importable.contains(QStringLiteral("public.png")));
    EXPECT_TRUE(importable.contains(QStringLiteral("public.jpeg")));
    for (const char* excluded : {"com.adobe.pdf", "com.adobe.encapsulated-postscript", "com.adobe.photoshop-image"})
        EXPECT_FALSE(importable.contains(QString::fromLatin1(excluded)));
    // Otherwise the platform's list, in its order.
    QStringList expected = all;
    expected.removeAll(QStringLiteral("com.adobe.pdf"));
    expected.removeAll(QStringLiteral("com.adobe.encapsulated-postscript"));
    expected.removeAll(QStringLiteral("com.adobe.photoshop-image"));
    EXPECT_EQ(importable, expected);
}

TEST(ImageAdditions, TintInPlaceIsSeenThroughTheName) {
    // The catalogue outlives a test, so it is emptied before and after; a name left behind could
    // be found by a later test.
    appkit::Image::resetCatalogue();
    auto image = std::make_shared<appkit::Image>(QSizeF(4, 4));
    image->pixels().setPixelColor(1, 1, QColor(255, 255, 255));
    appkit::Image::setNamed(QStringLiteral("QVETestIcon"), image);
    tintWithColor(*appkit::Image::named(QStringLiteral("QVETestIcon")), QColor(0, 255, 0));
    // The tint was applied through the name but is read through the local pointer, so this holds
    // only if both lead to the same image.
    EXPECT_EQ(image->pixels().pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(qAlpha(image->pixels().pixel(2, 2)), 0);
    appkit::Image::resetCatalogue();
}

TEST(KeyWindow, BorderlessWindowsTakeKeys) {
    // The flag that refuses focus is passed in on purpose: the window has to drop it itself, or it
    // could not take keys.
    QVEKeyWindow window(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window.focusPolicy(), Qt::StrongFocus);
}
