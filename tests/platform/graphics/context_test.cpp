/*
 * Draws small shapes, images and gradients into a BitmapContext and checks single pixels of the
 * resulting memory. Drawing state such as blend mode, alpha, clip, shadow and transform is set
 * first and affects the drawing calls that follow, so the order of calls within a test matters.
 * Expected values are premultiplied RGBA bytes, and pixel rows count from the top even where the
 * context's y axis points up. Many cases work out a colour by hand for a pixel centre, which lies
 * half a unit from the pixel's edges.
 */
#include <platform/graphics/context.h>

#include <gtest/gtest.h>

#include <cmath>

using graphics::BitmapContext;
using graphics::BlendMode;
using graphics::Color;
using graphics::Image;
using graphics::Origin;
using graphics::Path;

namespace {

using Px = std::array<int, 4>;

// Reads the stored bytes in the order red, green, blue, alpha, with colour already multiplied by
// alpha: red at half opacity reads {128, 0, 0, 128}. The arguments are device pixels, not drawing
// units, so a scale of 2 doubles them. Rows are stepped by bytesPerRow(), which may exceed width
// times 4. Nothing is range-checked; x and y must lie within the bitmap.
Px at(const BitmapContext& c, int x, int y) {
    const uchar* p = c.bytes() + y * c.bytesPerRow() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The default tolerance of 1 lets a channel round either way. Tests that sample gradients or
// partly covered pixels pass 2, as more than one rounding step can add up there.
void expectNear(const Px& got, const Px& want, int tolerance = 1) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], tolerance) << "channel " << i;
}

TEST(BitmapContext, StartsTransparentWithAScaledPixelSize) {
    // Pixel size is the size times the scale: 10.5 x 2 = 21 and 4 x 2 = 8. The image divides by
    // the scale again and reports 10.5 x 4.
    BitmapContext c(QSizeF(10.5, 4), 2.0);
    EXPECT_EQ(c.pixelWidth(), 21);
    EXPECT_EQ(c.pixelHeight(), 8);
    EXPECT_EQ(at(c, 3, 3), (Px{0, 0, 0, 0}));
    EXPECT_EQ(c.image().size(), QSizeF(10.5, 4));
    // Empty, negative and oversized contexts are still constructed, but report themselves invalid,
    // ignore drawing and hand out a null image.
    EXPECT_FALSE(BitmapContext(QSizeF(0, 5)).isValid());
    EXPECT_FALSE(BitmapContext(QSizeF(1e9, 5)).isValid());
    BitmapContext invalid(QSizeF(-1, -1));
    invalid.fillRect(QRectF(0, 0, 1, 1), Color::white()); // does nothing, no crash
    EXPECT_TRUE(invalid.image().isNull());
}

// One fill over another in a given mode. Colours are given unpremultiplied, the expected pixel
// premultiplied. The alpha stands last with a default, so rows that do not need it can leave it
// out.
struct BlendCase {
    const char* name;
    BlendMode mode;
    Color destination, source;
    Px expected;
    double alpha = 1.0;
};

TEST(BitmapContext, CompositingAndBlendModesGiveTheExpectedPixels) {
    // 128.0 / 255 lands on the byte 128 without rounding. Half red over opaque blue then gives 128
    // red and 255 - 128 = 127 blue, as in the first row.
    const Color opaqueBlue{0, 0, 1, 1}, halfBlue{0, 0, 1, 128.0 / 255};
    const Color opaqueRed{1, 0, 0, 1}, halfRed{1, 0, 0, 128.0 / 255};
    // Both colours are translucent, so the parts where just one of them is present count too. For
    // normal the alpha is 166 + 191 x (1 - 166/255), about 233; for source-in it is 166 x 191 /
    // 255, about 124.
    const Color sky = Color::fromRGB255(51, 153, 204, 191.0 / 255), rust = Color::fromRGB255(230, 77, 26, 166.0 / 255);
    // The multiply row can be worked by channel: 200 x 128 / 255 is about 100, 100 x 255 / 255
    // stays 100, and 50 x 0 is 0.
    const BlendCase cases[] = {
        {"normal", BlendMode::Normal, opaqueBlue, halfRed, {128, 0, 127, 255}},
        {"copy", BlendMode::Copy, opaqueBlue, halfRed, {128, 0, 0, 128}},
        {"source-in", BlendMode::SourceIn, halfBlue, opaqueRed, {128, 0, 0, 128}},
        {"source-atop", BlendMode::SourceAtop, opaqueBlue, halfRed, {128, 0, 127, 255}},
        {"source-atop on clear", BlendMode::SourceAtop, Color::clear(), opaqueRed, {0, 0, 0, 0}},
        {"destination-in", BlendMode::DestinationIn, opaqueBlue, halfRed, {0, 0, 128, 128}},
        {"multiply",
         BlendMode::Multiply,
         Color::fromRGB255(200, 100, 50),
         Color::fromRGB255(128, 255, 0),
         {100, 100, 0, 255}},
        // Hue and saturation of red with the luminosity of mid grey.
        {"color on grey", BlendMode::Color, Color::fromRGB255(128, 128, 128), opaqueRed, {255, 74, 74, 255}},
        {"color on white", BlendMode::Color, Color::white(), opaqueRed, {255, 255, 255, 255}},
        {"color on black", BlendMode::Color, Color::black(), opaqueRed, {0, 0, 0, 255}},
        {"color on clear", BlendMode::Color, Color::clear(), halfRed, {128, 0, 0, 128}},
        {"luminosity", BlendMode::Luminosity, opaqueRed, Color::fromRGB255(128, 128, 128), {255, 74, 74, 255}},
        // Every mode on one pair of translucent colours, from the compositing formulas in
        // double precision: any two modes differ here by more than the tolerance.
        {"all: normal", BlendMode::Normal, sky, rust, {163, 90, 70, 233}},
        {"all: multiply", BlendMode::Multiply, sky, rust, {73, 75, 68, 233}},
        {"all: screen", BlendMode::Screen, sky, rust, {165, 142, 160, 233}},
        {"all: overlay", BlendMode::Overlay, sky, rust, {96, 107, 137, 233}},
        {"all: darken", BlendMode::Darken, sky, rust, {76, 90, 70, 233}},
        {"all: lighten", BlendMode::Lighten, sky, rust, {163, 127, 157, 233}},
        {"all: hue", BlendMode::Hue, sky, rust, {155, 100, 87, 233}},
        {"all: saturation", BlendMode::Saturation, sky, rust, {63, 131, 169, 233}},
        {"all: color", BlendMode::Color, sky, rust, {168, 95, 75, 233}},
        {"all: luminosity", BlendMode::Luminosity, sky, rust, {71, 122, 152, 233}},
        {"all: clear", BlendMode::Clear, sky, rust, {0, 0, 0, 0}},
        {"all: copy", BlendMode::Copy, sky, rust, {150, 50, 17, 166}},
        {"all: source-in", BlendMode::SourceIn, sky, rust, {112, 38, 13, 124}},
        {"all: source-out", BlendMode::SourceOut, sky, rust, {38, 13, 4, 42}},
        {"all: source-atop", BlendMode::SourceAtop, sky, rust, {125, 78, 66, 191}},
        {"all: destination-over", BlendMode::DestinationOver, sky, rust, {76, 127, 157, 233}},
        {"all: destination-in", BlendMode::DestinationIn, sky, rust, {25, 75, 99, 124}},
        {"all: destination-out", BlendMode::DestinationOut, sky, rust, {13, 40, 53, 67}},
        {"all: destination-atop", BlendMode::DestinationAtop, sky, rust, {62, 87, 104, 166}},
        {"all: xor", BlendMode::Xor, sky, rust, {51, 53, 58, 108}},
        // Near-grey sources at alpha below 1: the alpha belongs inside the blend, at full
        // precision; an 8-bit layer drawn at that alpha first loses the grey's slight tint
        // (the hue row came out 141 off, the others 2 to 5).
        {"hue, near grey at alpha 0.75",
         BlendMode::Hue,
         Color::fromRGB255(8, 7, 219),
         Color::fromRGB255(133, 133, 134),
         {7, 7, 219, 255},
         0.75},
        {"saturation, near grey at alpha 0.6",
         BlendMode::Saturation,
         Color::fromRGB255(201, 231, 38),
         Color::fromRGB255(205, 204, 203),
         {201, 213, 135, 255},
         0.6},
        {"color, near grey at alpha 0.6",
         BlendMode::Color,
         Color::fromRGB255(63, 34, 232),
         Color::fromRGB255(201, 198, 197),
         {65, 52, 130, 255},
         0.6},
        {"luminosity, near grey at alpha 0.25",
         BlendMode::Luminosity,
         Color::fromRGB255(218, 248, 10),
         Color::fromRGB255(226, 226, 228),
         {221, 250, 23, 255},
         0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapContext ctx(QSizeF(2, 2));
        // The destination goes in with the default mode and alpha, before either is changed. With
        // source-in set already, this fill would meet an empty bitmap and leave nothing to blend
        // with.
        ctx.fillRect(QRectF(0, 0, 2, 2), c.destination);
        ctx.setBlendMode(c.mode);
        ctx.setAlpha(c.alpha);
        ctx.fillRect(QRectF(0, 0, 2, 2), c.source);
        expectNear(at(ctx, 1, 1), c.expected);
    }
}

TEST(BitmapContext, AlphaScalesTheSourceBeforeTheOperator) {
    // Opaque blue below; drawn at alpha 0.5: a 2 x 1 image, opaque red then transparent.
    QImage picture(2, 1, QImage::Format_ARGB32);
    // The format is not premultiplied, so qRgba takes plain colour and alpha. The second pixel is
    // inside the drawn rectangle but fully clear, which tells a clear source from no source.
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    struct Case {
        const char* name;
        BlendMode mode;
        Px opaquePart, transparentPart;
    };
    // The context's alpha is multiplied into the source first, then the operator runs. For copy
    // the clear pixel therefore ends as {0, 0, 0, 0}. Fading between the old and the new pixel
    // afterwards would leave half of the blue, {0, 0, 128, 128}.
    const Case cases[] = {
        {"copy", BlendMode::Copy, {128, 0, 0, 128}, {0, 0, 0, 0}},
        {"source-in", BlendMode::SourceIn, {128, 0, 0, 128}, {0, 0, 0, 0}},
        {"source-out", BlendMode::SourceOut, {0, 0, 0, 0}, {0, 0, 0, 0}},
        // A tint cut to a picture's shape at half opacity leaves nothing where it is clear.
        {"destination-in", BlendMode::DestinationIn, {0, 0, 128, 128}, {0, 0, 0, 0}},
        {"destination-atop", BlendMode::DestinationAtop, {0, 0, 128, 128}, {0, 0, 0, 0}},
        {"clear", BlendMode::Clear, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"source-atop", BlendMode::SourceAtop, {128, 0, 127, 255}, {0, 0, 255, 255}},
        {"normal", BlendMode::Normal, {128, 0, 127, 255}, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One pixel wider than the picture, so the third pixel shows that the operator leaves the
        // surroundings alone.
        BitmapContext ctx(QSizeF(3, 1));
        ctx.fillRect(QRectF(0, 0, 3, 1), Color{0, 0, 1, 1});
        ctx.setAlpha(0.5);
        ctx.setBlendMode(c.mode);
        ctx.drawImage(Image(picture), QRectF(0, 0, 2, 1));
        expectNear(at(ctx, 0, 0), c.opaquePart);
        expectNear(at(ctx, 1, 0), c.transparentPart);
        EXPECT_EQ(at(ctx, 2, 0), (Px{0, 0, 255, 255})); // outside the drawing
    }
    // A half-covered edge pixel mixes the result by its coverage.
    BitmapContext edge(QSizeF(2, 1));
    edge.fillRect(QRectF(0, 0, 2, 1), Color{0, 0, 1, 1});
    edge.setAlpha(0.5);
    edge.setBlendMode(BlendMode::Copy);
    // The right edge at 1.5 covers half of pixel 1. Copy at alpha 0.5 gives {128, 0, 0, 128}, and
    // an equal mix of that with the old {0, 0, 255, 255} is about {64, 0, 128, 191}.
    edge.fillRect(QRectF(0, 0, 1.5, 1), Color{1, 0, 0, 1});
    expectNear(at(edge, 1, 0), {64, 0, 128, 191}, 2);
}

TEST(BitmapContext, PorterDuffModesActOnlyInsideTheShape) {
    BitmapContext ctx(QSizeF(4, 1));
    ctx.fillRect(QRectF(0, 0, 4, 1), Color{0, 0, 1, 1});
    ctx.setBlendMode(BlendMode::Copy);
    // Copying a clear colour erases, and only within the rectangle. An operator applied to the
    // whole surface would take the area outside as a clear source and wipe pixel 3 as well.
    ctx.fillRect(QRectF(0, 0, 2, 1), Color::clear());
    EXPECT_EQ(at(ctx, 0, 0)[3], 0);
    EXPECT_EQ(at(ctx, 3, 0), (Px{0, 0, 255, 255}));
    // The same with a clip, which takes the clipped path.
    ctx.clipToRect(QRectF(3, 0, 1, 1));
    // The fill spans the whole width, but the clip lets through pixel 3 alone. Pixel 0 stays
    // erased and pixel 2 stays blue, so copy has not acted outside the clip.
    ctx.fillRect(QRectF(0, 0, 4, 1), Color{1, 0, 0, 1});
    EXPECT_EQ(at(ctx, 0, 0)[3], 0);
    EXPECT_EQ(at(ctx, 2, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(ctx, 3, 0), (Px{255, 0, 0, 255}));
}

TEST(BitmapContext, RadialGradientIsTransparentOutsideItsInscribedEllipse) {
    // As the image maker does it: a 40 x 20 image, drawn in a 40 x 40 square scaled down.
    BitmapContext ctx(QSizeF(40, 20));
    // Halving y turns the circle at (20, 20) with radius 20 into an ellipse centred at (20, 10),
    // 20 wide and 10 high from its centre. The pixel centre (3.5, 1.5) gives 0.68 + 0.72 = 1.40,
    // over 1 and so outside; (2.5, 10.5) gives about 0.77 and lies inside.
    ctx.scaleBy(1, 0.5);
    const graphics::Gradient g({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    ctx.drawRadialGradient(g, QPointF(20, 20), 0, QPointF(20, 20), 20);
    EXPECT_EQ(at(ctx, 0, 0)[3], 0);
    EXPECT_EQ(at(ctx, 39, 19)[3], 0);
    EXPECT_EQ(at(ctx, 3, 1)[3], 0);    // outside the ellipse, inside the box
    EXPECT_EQ(at(ctx, 2, 10)[3], 255); // inside near the left end
    // No pixel centre falls on the gradient's centre: this one is about 0.06 of the way out, hence
    // bounds instead of exact red.
    const Px centre = at(ctx, 20, 10);
    EXPECT_GT(centre[0], 220); // the first colour at the centre
    EXPECT_LT(centre[2], 35);
    EXPECT_GT(at(ctx, 2, 10)[2], at(ctx, 2, 10)[0]); // towards the last colour at the rim
}

// Each point takes the colour of the last circle between the two that passes through
// it: a start circle outside the end circle paints the cone between them.
TEST(BitmapContext, RadialGradientPaintsTheConeBetweenItsCircles) {
    // At t the circle has its centre at x = 30.5 + 80t and radius 10 + 20t. Pixel 60 lies 30 from
    // the start centre, and circles pass through it at t = 0.2 and at t = 40/60. The larger one
    // wins, giving 255/3 = 85 red and 170 blue.
    const graphics::Gradient g({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    // Start circle at (30.5, 50.5) radius 10, end circle at (110.5, 50.5) radius 30: pixel
    // centres on the axis lie on whole offsets from both centres.
    const struct {
        const char* name;
        // Without extension, t outside 0 to 1 paints nothing. Extending before the start continues
        // the circles until the radius reaches 0 at t = -0.5, where x = -9.5, so the added colour
        // fills the narrowing cone and not the whole plane.
        unsigned extend;
        int x, y;
        Px expected;
    } cases[] = {
        {"between the circles, t = 2/3", graphics::ExtendNone, 60, 50, {85, 0, 170, 255}},
        {"centre of the end circle, t = 0.7", graphics::ExtendNone, 110, 50, {77, 0, 179, 255}},
        {"inside the start circle, t = 0.025", graphics::ExtendNone, 21, 50, {249, 0, 6, 255}},
        {"beside the cone", graphics::ExtendNone, 60, 80, {0, 0, 0, 0}},
        {"before the start circle", graphics::ExtendNone, 5, 50, {0, 0, 0, 0}},
        {"past the end circle", graphics::ExtendNone, 150, 50, {0, 0, 0, 0}},
        {"before the start circle, extended", graphics::ExtendBefore, 5, 50, {255, 0, 0, 255}},
        {"past the apex before the start", graphics::ExtendBefore, 0, 80, {0, 0, 0, 0}},
        {"past the end circle, extended", graphics::ExtendAfter, 150, 50, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapContext ctx(QSizeF(160, 100));
        // A fresh context for each case keeps unpainted pixels at alpha 0, which the cases beside
        // and beyond the cone rely on.
        ctx.drawRadialGradient(g, QPointF(30.5, 50.5), 10, QPointF(110.5, 50.5), 30, c.extend);
        expectNear(at(ctx, c.x, c.y), c.expected, 2);
    }
}

// Between translucent stops the colour components mix as they are: red to clear blue
// is a half-transparent purple half-way, not a dark red.
TEST(BitmapContext, ColoursBetweenTranslucentStopsMixUnpremultiplied) {
    // Half-way the plain colour is (0.5, 0, 0.5) at alpha 0.5, stored premultiplied as {64, 0, 64,
    // 128}. Mixing premultiplied stops would give {128, 0, 0, 128}.
    const graphics::Gradient fade({Color{1, 0, 0, 1}, Color{0, 0, 1, 0}});
    BitmapContext linear(QSizeF(101, 1));
    // The ends sit on the centres of the first and last pixels, so pixel 50 is exactly half-way:
    // (50.5 - 0.5) / 100 = 0.5.
    linear.drawLinearGradient(fade, QPointF(0.5, 0), QPointF(100.5, 0));
    expectNear(at(linear, 50, 0), {64, 0, 64, 128}, 2);
    BitmapContext angled(QSizeF(101, 1));
    angled.fillPathWithGradient(Path::rect(QRectF(0, 0, 101, 1)), fade, 0);
    expectNear(at(angled, 50, 0), {64, 0, 64, 128}, 2);
    BitmapContext radial(QSizeF(101, 101));
    // The pixel centre 75.5 is 25 from the middle, half of the radius of 50, so the same colour is
    // expected as for the linear gradient.
    radial.drawRadialGradient(fade, QPointF(50.5, 50.5), 0, QPointF(50.5, 50.5), 50);
    expectNear(at(radial, 75, 50), {64, 0, 64, 128}, 2);
    // colorAt() returns an unpremultiplied colour. Its argument is a place along the gradient, and
    // 0.5 is half-way between the stops at 0.25 and 0.75.
    EXPECT_EQ(graphics::Gradient({Color{1, 0, 0, 1}, Color{0, 0, 1, 0}}, {0.25, 0.75}).colorAt(0.5),
              (Color{0.5, 0, 0.5, 0.5}));
}

TEST(BitmapContext, LinearGradientStopsAtItsEndsUnlessExtended) {
    const graphics::Gradient g({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}, {0, 1});
    BitmapContext plain(QSizeF(20, 2));
    // The gradient line covers x from 5 to 15 of 20. Pixels 2 and 18 lie beyond its ends and stay
    // clear here, while ExtendBoth below fills them with the end colours.
    plain.drawLinearGradient(g, QPointF(5, 0), QPointF(15, 0));
    EXPECT_EQ(at(plain, 2, 1)[3], 0);
    EXPECT_EQ(at(plain, 18, 1)[3], 0);
    EXPECT_EQ(at(plain, 10, 1)[3], 255);
    BitmapContext extended(QSizeF(20, 2));
    extended.drawLinearGradient(g, QPointF(5, 0), QPointF(15, 0), graphics::ExtendBoth);
    expectNear(at(extended, 2, 1), {255, 0, 0, 255});
    expectNear(at(extended, 18, 1), {0, 0, 255, 255});
    // Locations place the colours: here the last one is reached a quarter of the way.
    BitmapContext located(QSizeF(20, 2));
    // The last stop at 0.25 of a length of 20 is reached at x = 5. From there to the end of the
    // line its colour holds, so pixel 10 is blue although nothing is extended. Pixel 0 is a tenth
    // of the way to the stop, with about 230 red.
    located.drawLinearGradient(graphics::Gradient(g.colors, {0, 0.25}), QPointF(0, 0), QPointF(20, 0));
    expectNear(at(located, 10, 1), {0, 0, 255, 255});
    EXPECT_GT(at(located, 0, 1)[0], 200);
}

TEST(BitmapContext, GradientAtAnAngleFollowsTheContextsYDirection) {
    const graphics::Gradient g({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    for (Origin origin : {Origin::TopLeft, Origin::BottomLeft}) {
        BitmapContext ctx(QSizeF(10, 10), 1, origin);
        ctx.fillPathWithGradient(Path::rect(QRectF(0, 0, 10, 10)), g, 90);
        // Row 0 is the top in memory for both origins. The red first colour sits at y = 0, which
        // is the top row for one origin and the bottom row for the other.
        const Px top = at(ctx, 5, 0), bottom = at(ctx, 5, 9);
        // 90 degrees runs along +y: downwards in a top-left context, upwards in a bottom-left one.
        if (origin == Origin::TopLeft)
            EXPECT_GT(top[0], bottom[0]);
        else
            EXPECT_LT(top[0], bottom[0]);
    }
}

TEST(BitmapContext, BottomLeftOriginPutsYZeroAtTheBottomAndKeepsImagesUpright) {
    BitmapContext ctx(QSizeF(2, 4), 1, Origin::BottomLeft);
    // The strip from y = 0 to 1 lands in the last of the four memory rows, since y grows upwards
    // here.
    ctx.fillRect(QRectF(0, 0, 2, 1), Color{0, 1, 0, 1});
    EXPECT_EQ(at(ctx, 0, 3), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(ctx, 0, 0)[3], 0);

    QImage pic(1, 2, QImage::Format_ARGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0)); // top
    pic.setPixel(0, 1, qRgb(0, 0, 255)); // bottom
    BitmapContext up(QSizeF(1, 2), 1, Origin::BottomLeft);
    // Without interpolation each source pixel maps to one device pixel and the colours can be
    // compared exactly.
    up.setInterpolationQuality(graphics::InterpolationQuality::None);
    // Turning the y axis must not turn pictures over: the picture's top row ends at the larger y,
    // which is memory row 0.
    up.drawImage(Image(pic), QRectF(0, 0, 1, 2));
    EXPECT_EQ(at(up, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(up, 0, 1), (Px{0, 0, 255, 255}));
}

TEST(BitmapContext, MirroringTransformFlipsLeftToRight) {
    QImage pic(2, 1, QImage::Format_ARGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(0, 0, 255));
    BitmapContext ctx(QSizeF(2, 1));
    ctx.setInterpolationQuality(graphics::InterpolationQuality::None);
    // The later call acts on the points first, so x becomes 2 - x and the picture stays on the
    // bitmap. In the other order x would become -(x + 2), off its left side.
    ctx.translate(2, 0);
    ctx.scaleBy(-1, 1);
    ctx.drawImage(Image(pic), QRectF(0, 0, 2, 1));
    EXPECT_EQ(at(ctx, 0, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(ctx, 1, 0), (Px{255, 0, 0, 255}));

    // Rotation turns +x towards +y.
    BitmapContext turned(QSizeF(10, 10));
    // Together the two calls send (x, y) to (10 - y, x). The 5 x 2 rectangle then covers x from 8
    // to 10 and y from 0 to 5, so pixel (9, 2) is inside, (9, 7) below it and (1, 2) left of it.
    turned.translate(10, 0);
    turned.rotate(90);
    turned.fillRect(QRectF(0, 0, 5, 2), Color::black());
    EXPECT_EQ(at(turned, 9, 2)[3], 255);
    EXPECT_EQ(at(turned, 9, 7)[3], 0);
    EXPECT_EQ(at(turned, 1, 2)[3], 0);
}

TEST(BitmapContext, ArcsFollowTheClockwiseFlag) {
    for (bool clockwise : {false, true}) {
        BitmapContext ctx(QSizeF(20, 20));
        Path half;
        // close() joins the ends along the diameter, so the fill is one half disc, and the flag
        // decides which half.
        half.arc(QPointF(10, 10), 8, 0, 180, clockwise).close();
        ctx.fillPath(half, Color::black());
        // Increasing angles pass +y (below the centre here), decreasing ones -y.
        EXPECT_EQ(at(ctx, 10, 15)[3], clockwise ? 0 : 255);
        EXPECT_EQ(at(ctx, 10, 5)[3], clockwise ? 255 : 0);
    }
    // A capsule built from two clockwise arcs covers its ends.
    BitmapContext ctx(QSizeF(40, 20), 1, Origin::BottomLeft);
    Path capsule;
    // From 90 down to -90 the arc passes angle 0 and bulges right. The second goes from -90 on
    // down to -270, the same direction as 90, and bulges left. Without the flag both would curve
    // into the capsule, and the pixels near its ends would stay clear.
    capsule.arc(QPointF(30, 10), 10, 90, -90, true).lineTo(QPointF(10, 0));
    capsule.arc(QPointF(10, 10), 10, -90, 90, true).lineTo(QPointF(30, 20));
    ctx.fillPath(capsule, Color::black());
    EXPECT_EQ(at(ctx, 38, 10)[3], 255);
    EXPECT_EQ(at(ctx, 1, 10)[3], 255);
    EXPECT_EQ(at(ctx, 20, 10)[3], 255);
    EXPECT_EQ(at(ctx, 0, 0)[3], 0);
}

TEST(BitmapContext, EvenOddFillLeavesTheMiddleOfARing) {
    Path ring = Path::roundedRect(QRectF(0, 0, 20, 20), 4);
    // The inner outline runs the same way round as the outer one, so a point in the middle is
    // enclosed twice. The winding rule fills a count of 2; the even-odd rule leaves it empty and
    // still fills the rim, where the count is 1.
    ring.addRoundedRect(QRectF(2, 2, 16, 16), 4, 4);
    BitmapContext winding(QSizeF(20, 20));
    winding.fillPath(ring, Color::black());
    EXPECT_EQ(at(winding, 10, 10)[3], 255);
    // The fill rule belongs to the path, so the same outline can be filled both ways without
    // changing the context.
    ring.setUsesEvenOddFill(true);
    BitmapContext evenOdd(QSizeF(20, 20));
    evenOdd.fillPath(ring, Color::black());
    EXPECT_EQ(at(evenOdd, 10, 10)[3], 0);
    EXPECT_EQ(at(evenOdd, 1, 10)[3], 255);
}

TEST(BitmapContext, ClippingToPathsAndMasks) {
    BitmapContext ctx(QSizeF(4, 2));
    // The clip is part of the saved state, so it has to be set between save() and restore() to be
    // dropped again.
    ctx.save();
    ctx.clipToPath(Path::rect(QRectF(0, 0, 2, 2)));
    ctx.fillRect(QRectF(0, 0, 4, 2), Color::black());
    ctx.restore();
    EXPECT_EQ(at(ctx, 1, 0)[3], 255);
    EXPECT_EQ(at(ctx, 2, 0)[3], 0);

    // A mask with alpha: only where it is opaque; drawn upright into its rectangle.
    QImage alphaMask(2, 2, QImage::Format_ARGB32);
    alphaMask.fill(Qt::transparent);
    // The opaque pixel is black on purpose: when a mask has alpha, that decides, and the dark
    // colour does not block the fill.
    alphaMask.setPixel(0, 0, qRgba(0, 0, 0, 255));
    BitmapContext masked(QSizeF(4, 2));
    masked.setInterpolationQuality(graphics::InterpolationQuality::None);
    masked.clipToMask(QRectF(0, 0, 2, 2), Image(alphaMask));
    masked.fillRect(QRectF(0, 0, 4, 2), Color::white());
    EXPECT_EQ(at(masked, 0, 0)[3], 255);
    EXPECT_EQ(at(masked, 1, 0)[3], 0);
    EXPECT_EQ(at(masked, 3, 1)[3], 0); // outside the mask's rectangle

    // A grey mask without alpha clips by its grey level.
    QImage greyMask(2, 1, QImage::Format_Grayscale8);
    // Grayscale8 stores one byte for each pixel and has no alpha channel. Level 255 lets the fill
    // through and 0 blocks it.
    greyMask.scanLine(0)[0] = 255;
    greyMask.scanLine(0)[1] = 0;
    BitmapContext grey(QSizeF(2, 1));
    grey.setInterpolationQuality(graphics::InterpolationQuality::None);
    grey.clipToMask(QRectF(0, 0, 2, 1), Image(greyMask));
    grey.fillRect(QRectF(0, 0, 2, 1), Color::white());
    EXPECT_EQ(at(grey, 0, 0)[3], 255);
    EXPECT_EQ(at(grey, 1, 0)[3], 0);
}

TEST(BitmapContext, ShadowIsABlurredCopyUnderTheDrawing) {
    for (Origin origin : {Origin::TopLeft, Origin::BottomLeft}) {
        BitmapContext ctx(QSizeF(30, 30), 1, origin);
        // The offset follows the context's y direction, as the drawing does. With a bottom-left
        // origin the square covers rows 19 to 24, and the shadow, 10 further up in y, rows 9 to
        // 14.
        ctx.setShadow(graphics::Shadow{QPointF(10, 10), 0, Color::black()});
        ctx.fillRect(QRectF(5, 5, 6, 6), Color{1, 0, 0, 1});
        // In memory rows: the rect covers rows 5..10 from the top, or from the bottom.
        const int rectRow = origin == Origin::TopLeft ? 7 : 22;
        const int shadowRow = origin == Origin::TopLeft ? 17 : 12;
        EXPECT_EQ(at(ctx, 7, rectRow), (Px{255, 0, 0, 255}));
        EXPECT_EQ(at(ctx, 17, shadowRow), (Px{0, 0, 0, 255}));
        EXPECT_EQ(at(ctx, 17, rectRow)[3], 0);
    }
    BitmapContext blurred(QSizeF(40, 40));
    // With no offset the shadow lies right under the square, so the centre must stay pure red.
    // Pixel 27 is outside the square's columns 15 to 24, and its alpha comes from the blur alone.
    blurred.setShadow(graphics::Shadow{QPointF(0, 0), 6, Color::black()});
    blurred.fillRect(QRectF(15, 15, 10, 10), Color{1, 0, 0, 1});
    EXPECT_EQ(at(blurred, 20, 20), (Px{255, 0, 0, 255}));
    const int edge = at(blurred, 27, 20)[3];
    EXPECT_GT(edge, 10);
    EXPECT_LT(edge, 200);
    EXPECT_EQ(at(blurred, 2, 2)[3], 0);
    // Restoring the state drops the shadow.
    blurred.save();
    blurred.setShadow(graphics::Shadow{QPointF(5, 0), 0, Color::black()});
    blurred.restore();
    // The shadow set before save() has offset 0, so an offset of 5 would be the one set after it.
    EXPECT_FALSE(blurred.shadow().has_value() && blurred.shadow()->offset.x() == 5);
}

TEST(BitmapContext, OutlandishShadowsDrawNothingExtraAndFinish) {
    const double nan = std::nan("");
    // The square covers columns 8 to 15. An offset of 4 moves the shadow to columns 12 to 19, so
    // the pixel at column 18 is opaque exactly when that shadow is drawn.
    struct Case {
        const char* name;
        graphics::Shadow shadow;
        int alphaBeside; // of the pixel right of the square, where a plain offset shadow falls
    };
    const Case cases[] = {
        // Once took a pass over the whole window per pixel: minutes for this small context.
        {"huge blur fades to nothing", {QPointF(0, 0), 1e9, Color::black()}, 0},
        {"NaN blur is no blur", {QPointF(4, 0), nan, Color::black()}, 255},
        {"far offset falls outside", {QPointF(1e12, -1e12), 0, Color::black()}, 0},
        {"NaN offset is none", {QPointF(nan, nan), 0, Color::black()}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapContext ctx(QSizeF(24, 24));
        ctx.setShadow(c.shadow);
        ctx.fillRect(QRectF(8, 8, 8, 8), Color{1, 0, 0, 1});
        EXPECT_EQ(at(ctx, 12, 12), (Px{255, 0, 0, 255}));
        EXPECT_EQ(at(ctx, 18, 12)[3], c.alphaBeside);
        EXPECT_EQ(at(ctx, 2, 2)[3], 0);
    }
}
TEST(BitmapContext, StrokeUsesThePathsLineWidthAndAlphaApplies) {
    BitmapContext ctx(QSizeF(20, 20));
    Path line = Path::line(QPointF(0, 10), QPointF(20, 10));
    // The width belongs to the path and is centred on the line: 4 around y = 10 covers rows 8 to
    // 11. Rows 9 and 11 check both sides, at half alpha 128.
    line.setLineWidth(4);
    ctx.setAlpha(0.5);
    ctx.strokePath(line, Color::black());
    EXPECT_NEAR(at(ctx, 10, 9)[3], 128, 1);
    EXPECT_NEAR(at(ctx, 10, 11)[3], 128, 1);
    EXPECT_EQ(at(ctx, 10, 5)[3], 0);
}

TEST(BitmapContext, ScaleMultipliesPixelsAndTheImageKeepsIt) {
    BitmapContext ctx(QSizeF(10, 10), 2);
    // Coordinates are in drawing units, so 5 units make 10 pixels: pixel 9 is the last one filled
    // and 10 the first one clear.
    ctx.fillRect(QRectF(0, 0, 5, 5), Color::black());
    EXPECT_EQ(at(ctx, 9, 9)[3], 255);
    EXPECT_EQ(at(ctx, 10, 10)[3], 0);
    // Taken before clearRect() below, which must change the context's own pixels and not those of
    // the image.
    const Image img = ctx.image();
    EXPECT_DOUBLE_EQ(img.scale(), 2.0);
    EXPECT_EQ(img.pixelWidth(), 20);
    EXPECT_EQ(img.alphaAt(9, 9), 255);
    ctx.clearRect(QRectF(0, 0, 10, 10));
    EXPECT_EQ(at(ctx, 3, 3)[3], 0);
    EXPECT_EQ(img.alphaAt(3, 3), 255); // the image was a copy
}

TEST(BitmapContext, OpaqueContextImagesHaveFullAlpha) {
    // The last argument makes the context opaque: it starts as solid black instead of clear.
    BitmapContext ctx(QSizeF(2, 1), 1, Origin::TopLeft, true);
    EXPECT_EQ(at(ctx, 0, 0), (Px{0, 0, 0, 255}));
    ctx.setBlendMode(BlendMode::Copy);
    // Copy would store the source's alpha of about 128 in an ordinary context. The image of an
    // opaque one still has to report 255.
    ctx.fillRect(QRectF(0, 0, 1, 1), Color{1, 1, 1, 0.5});
    EXPECT_EQ(ctx.image().alphaAt(0, 0), 255);
}

} // namespace
