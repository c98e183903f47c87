// The toolkit conveniences: colours, the line-height rule, curves, image makers,
// the styled label and the view helpers.

#include <platform/graphics/fonts.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {
// The result is uniform, so the tests that use it check sizes rather than pixel positions.
graphics::Image solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(c);
    return graphics::Image(image);
}
} // namespace

TEST(ColorExtensions, HexTextReadsAsTheScannerReadsIt) {
    // Leading spaces and an 0x prefix in either case are skipped, and reading stops at the first
    // character that isn't a hex digit, so "0X33BAE7zz" gives 33BAE7. "#33bae7" stops at once and
    // yields black, as does empty text. The alpha comes from the argument, not from the text.
    const struct {
        const char* text;
        graphics::Color expected;
    } cases[] = {
        {"ff8000", graphics::Color{1, 128 / 255.0, 0, 0.5}},
        {"0x33bae7", QFNColorExtensions::quillonblueColor().withAlpha(0.5)},
        {"  0X33BAE7zz", QFNColorExtensions::quillonblueColor().withAlpha(0.5)},
        {"#33bae7", graphics::Color{0, 0, 0, 0.5}},
        {"", graphics::Color{0, 0, 0, 0.5}},
    };
    for (auto& c : cases) {
        const graphics::Color got = QFNColorExtensions::colorWithHexString(c.text, 0.5);
        // The channels are fractions of 255, such as 128 / 255, so they are compared with a small
        // tolerance. The alpha is passed through and compared exactly.
        EXPECT_NEAR(got.red, c.expected.red, 1e-9) << c.text;
        EXPECT_NEAR(got.green, c.expected.green, 1e-9) << c.text;
        EXPECT_NEAR(got.blue, c.expected.blue, 1e-9) << c.text;
        EXPECT_EQ(got.alpha, 0.5);
    }
    EXPECT_EQ(QFNColorExtensions::colorWithHex(0xAB33BAE7, 1), QFNColorExtensions::colorWithHex(0x33BAE7, 1))
        << "the top byte is ignored";
}

TEST(FontExtensions, LineHeightRule) {
    // At font size 20 a width of 400 gives 29 and a width of 0 gives 26: wider text gets taller
    // lines, and no width still gives a usable height.
    EXPECT_EQ(QFNFontExtensions::lineHeightForWidth(400, 20), 29);
    EXPECT_EQ(QFNFontExtensions::lineHeightForWidth(0, 20), 26);
    // An unknown font name gives an empty result, not a substitute font.
    EXPECT_FALSE(QFNFontExtensions::customFontWithName("No Such Font At All", 12));
}

// Starts from a profile that may blur and spoils one condition at a time, so each refusal has a
// single cause.
TEST(DeviceExtensions, BlurNeedsAModelThatAffordsItAndNoReducedTransparency) {
    foundation::DeviceProfile p = foundation::DeviceProfile::tablet();
    p.machineModel = "iPad8,1";
    EXPECT_TRUE(QFNDeviceExtensions::canBlur(p));
    p.reduceTransparency = true;
    EXPECT_FALSE(QFNDeviceExtensions::canBlur(p));
    // Put back before the model changes; otherwise the next check would pass because of the
    // transparency setting.
    p.reduceTransparency = false;
    p.machineModel = "iPad2,1";
    EXPECT_FALSE(QFNDeviceExtensions::canBlur(p));
    p.machineModel = "iPad8,1";
    // With a capable model and transparency allowed, the old system version alone is enough to
    // refuse.
    p.systemVersion = "7.1.2";
    EXPECT_FALSE(QFNDeviceExtensions::canBlur(p));
}

TEST(BezierExtensions, CatmullRomRunsThroughTheInnerPoints) {
    const std::vector<QPointF> three{{0, 0}, {50, 100}, {100, 0}};
    // With the flag off, three points are too few and there is no path. With it on, the same
    // points give a curve from the first to the last.
    EXPECT_FALSE(QFNBezierPathExtensions::bezierPathWithPoints(three, false));
    auto path = QFNBezierPathExtensions::bezierPathWithPoints(three, true);
    ASSERT_TRUE(path);
    const QPainterPath& q = path->qpath();
    EXPECT_EQ(q.pointAtPercent(0), QPointF(0, 0));
    EXPECT_EQ(q.currentPosition(), QPointF(100, 0));
    // QPainterPath stores a move as one element and a cubic curve as three, two control points and
    // the end point, so two curves make 1 + 3 * 2 = 7.
    EXPECT_EQ(q.elementCount(), 1 + 3 * 2) << "a move and two curves";
    // Element 0 is the move and elements 1 and 2 are control points, so element 3 is where the
    // first curve ends.
    EXPECT_EQ(QPointF(q.elementAt(3).x, q.elementAt(3).y), QPointF(50, 100)) << "through the middle point";
}

TEST(ImageMakers, ResizeMirrorsAndScales) {
    QImage marked(4, 2, QImage::Format_RGBA8888);
    marked.fill(Qt::blue);
    marked.setPixelColor(0, 0, Qt::red);
    marked.setPixelColor(0, 1, Qt::red);
    // A factor of -1 flips the x axis and keeps the size: the red column moves from x = 0 to x =
    // 3.
    const graphics::Image mirrored = QFNImageMakers::resizeImage(graphics::Image(marked), -1, 1);
    ASSERT_EQ(QSize(mirrored.pixelWidth(), mirrored.pixelHeight()), QSize(4, 2));
    EXPECT_EQ(mirrored.qimage().pixelColor(3, 0), QColor(Qt::red));
    const graphics::Image half = QFNImageMakers::resizeImage(solid(100, 60, Qt::green), 0.5, 0.5);
    EXPECT_EQ(QSize(half.pixelWidth(), half.pixelHeight()), QSize(50, 30));
}

// The third argument is the margin on each side. Not inverted, it counts in full: 2 + 2 * 3 = 8
// rows. Inverted, the margin is one cell whatever was passed: 2 + 2 * 1 = 4.
TEST(ImageMakers, InvertedBooleanGridHasAMarginOfOneSetCells) {
    QImage img(2, 2, QImage::Format_RGBA8888);
    img.fill(Qt::transparent);
    img.setPixelColor(0, 0, Qt::black);
    const auto grid = QFNImageMakers::booleanArrayWithThreshold(graphics::Image(img), 0.5, 3, true);
    ASSERT_EQ(grid.size(), 4u);
    for (auto& row : grid) ASSERT_EQ(row.size(), 4u);
    // The opaque pixel at (0, 0) lands at row 1, column 1 because of the margin, and inverting
    // makes it the only 0. Transparent pixels and the margin are 1.
    const std::vector<std::vector<int>> expected{{1, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(grid, expected);
    const auto plain = QFNImageMakers::booleanArrayWithThreshold(graphics::Image(img), 0.5, 3, false);
    EXPECT_EQ(plain.size(), 8u) << "the margin counts when not inverted";
    EXPECT_TRUE(QFNImageMakers::booleanArrayWithThreshold(graphics::Image(), 0.5, 1, false).empty());
}

TEST(ImageMakers, SolidsCirclesAndTintsDrawWhereTheyShould) {
    EXPECT_TRUE(QFNImageMakers::imageWithColor(graphics::Color::white(), QSizeF(0, 0)).isNull());
    // The double argument selects the circle overload, which takes a radius. Zero gives a null
    // image, as an empty size does.
    EXPECT_TRUE(QFNImageMakers::imageWithColor(graphics::Color::white(), 0.0).isNull());
    const graphics::Image circle = QFNImageMakers::imageWithColor(graphics::Color{1, 0, 0, 1}, 10.0);
    ASSERT_FALSE(circle.isNull());
    EXPECT_EQ(circle.size(), QSizeF(20, 20));
    EXPECT_EQ(circle.alphaAt(0, 0), 0) << "corner outside the circle";
    // alphaAt takes pixels while size() is in points, so the centre is worked out from the pixel
    // width.
    const int mid = int(circle.pixelWidth() / 2);
    EXPECT_EQ(circle.alphaAt(mid, mid), 255);
    QImage shape(8, 8, QImage::Format_RGBA8888);
    shape.fill(Qt::transparent);
    // An opaque 4x4 square covering 2 to 5 on both axes, with a transparent border of two pixels
    // around it.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) shape.setPixelColor(x, y, Qt::black);
    const graphics::Image tinted =
        QFNImageMakers::blendGrayscaleImage(graphics::Image(shape), graphics::Color{0, 0, 1, 1}, 1.0);
    // The tinted image may have another scale than its source, so the sample points are multiplied
    // by it: 4 lies inside the square and 7.5 in the border.
    const double s = tinted.scale();
    EXPECT_GT(tinted.alphaAt(int(4 * s), int(4 * s)), 200) << "the colour inside the shape";
    EXPECT_EQ(tinted.alphaAt(int(7.5 * s), int(7.5 * s)), 0) << "nothing outside it";
}

TEST(LabelExtensions, StyledLabelTakesTheLineHeightKerningAndBaselineRules) {
    QFont font = graphics::systemFont(20);
    auto label = QFNLabelExtensions::labelWithPreferredMaxLayoutWidth(
        400, 0, 20, font, graphics::Color::black(), graphics::UnderlineNone, 50, graphics::LineBreakMode::WordWrap,
        "Once upon a time", {5, 4}, graphics::Color{1, 0, 0, 1});
    const auto& attributed = label->attributedText();
    const auto a = attributed.attributesAt(0);
    // These are optionals that are dereferenced below, so the test stops if one is missing.
    ASSERT_TRUE(a.paragraphStyle && a.kern && a.baselineOffset);
    // Equal minimum and maximum fix the line height at 29, the value lineHeightForWidth gives for
    // width 400 and size 20.
    EXPECT_EQ(a.paragraphStyle->minimumLineHeight, 29);
    EXPECT_EQ(a.paragraphStyle->maximumLineHeight, 29);
    EXPECT_EQ(*a.kern, 1.0);
    EXPECT_EQ(*a.baselineOffset, 2.0);
    // The range {5, 4} covers characters 5 to 8, the word "upon". Index 6 lies inside it and index
    // 0 outside.
    EXPECT_EQ(*attributed.attributesAt(6).color, (graphics::Color{1, 0, 0, 1})) << "the highlighted range";
    EXPECT_EQ(*attributed.attributesAt(0).color, graphics::Color::black());
    EXPECT_EQ(label->bounds().width(), 400);
    EXPECT_EQ(label->bounds().height(), 29) << "one line";
    EXPECT_EQ(QFNLabelExtensions::effectiveLineHeight(*label), 29);
    // The range {0, 4} is "Once", which sits on the first line, and lines count from 0.
    EXPECT_EQ(QFNLabelExtensions::lineIndexOfTextLabelComponentWithRange(*label, {0, 4}, 29), 0);
}

TEST(ViewExtensions, DefaultOriginRoundTripsForAnyAnchorAndEmptyViewsGiveNoSnapshot) {
    for (QPointF anchor : {QPointF(0.5, 0.5), QPointF(0, 0), QPointF(0.56, 0.34), QPointF(1, 1)}) {
        auto v = ui::View::make(QRectF(0, 0, 30, 20));
        v->setAnchorPoint(anchor);
        // The rotation makes sure the default origin is set and read back correctly on a view that
        // is already transformed.
        v->setTransform(QTransform().rotate(30));
        QFNViewExtensions::setDefaultOrigin(*v, QPointF(7, 9));
        // QPointF compares with a tolerance, so small rounding errors from the anchor arithmetic
        // don't fail the check.
        EXPECT_EQ(QFNViewExtensions::defaultOrigin(*v), QPointF(7, 9));
    }
    // A width of zero is enough to give a null image, even though the height is 10.
    EXPECT_TRUE(QFNViewExtensions::snapshot(*ui::View::make(QRectF(0, 0, 0, 10))).isNull());
}
