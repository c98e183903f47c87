/*
 * Checks graphics::Image by building small QImage pictures with known colours, passing them
 * through files or straight into the constructor, and comparing the stored bytes afterwards. The
 * ImageFiles tests write into a temporary directory and load back, covering pixel layout, scale
 * and errors; the ImageResize tests work on pictures made in memory. Expected colours are
 * premultiplied by alpha, because pixel() reads the bytes as the image stores them.
 */
#include <platform/graphics/image.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

using graphics::Image;

namespace {

// Pixel bytes as stored, R, G, B, A.
std::array<int, 4> pixel(const Image& img, int x, int y) {
    // Rows are stepped by bytesPerRow() rather than by width, so padding at a row's end does not
    // shift the result. Coordinates must lie inside the image, as nothing here checks them.
    const uchar* p = img.bytes() + y * img.bytesPerRow() + x * Image::BytesPerPixel;
    return {p[0], p[1], p[2], p[Image::AlphaOffset]};
}

class ImageFiles : public ::testing::Test {
protected:
    QString save(const QImage& img, const QString& name, const char* format = "PNG") {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, format)) << name.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ImageFiles, EveryKindOfFileDecodesWithAlphaAtTheDocumentedOffset) {
    // 2 x 1 pictures: left pixel opaque, right pixel transparent where the kind allows it.
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(200, 100, 50));
    rgb.setPixel(1, 0, qRgb(10, 20, 30));

    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 255;
    grey.scanLine(0)[1] = 64;

    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 255), qRgba(0, 0, 0, 0)});
    palette.scanLine(0)[0] = 0;
    palette.scanLine(0)[1] = 1;

    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // White under zero alpha comes back as four zeros, since premultiplying wipes the colour.
    rgba.setPixel(1, 0, qRgba(255, 255, 255, 0));

    // Sixteen bits per channel, so loading must also reduce the depth. The half-transparent red
    // comes back as 128, 0, 0, 128, since 255 * 128 / 255 = 128.
    QImage halfAlpha(2, 1, QImage::Format_RGBA64);
    halfAlpha.setPixelColor(0, 0, QColor(0, 255, 0, 255));
    halfAlpha.setPixelColor(1, 0, QColor(255, 0, 0, 128));

    struct Case {
        QString path;
        std::array<int, 4> left, right;
        bool hasAlpha;
    } cases[] = {
        {save(rgb, "rgb.png"), {200, 100, 50, 255}, {10, 20, 30, 255}, false},
        {save(grey, "grey.png"), {255, 255, 255, 255}, {64, 64, 64, 255}, false},
        {save(palette, "palette.png"), {0, 0, 255, 255}, {0, 0, 0, 0}, true},
        {save(rgba, "rgba.png"), {255, 0, 0, 255}, {0, 0, 0, 0}, true},
        {save(halfAlpha, "rgba16.png"), {0, 255, 0, 255}, {128, 0, 0, 128}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        foundation::Error error;
        const Image img = Image::load(c.path, &error);
        ASSERT_FALSE(img.isNull()) << error.toString().toStdString();
        EXPECT_FALSE(error);
        EXPECT_EQ(img.qimage().format(), Image::PixelFormat);
        EXPECT_EQ(img.bytesPerRow() * img.pixelHeight(), img.bitmapData().size());
        EXPECT_EQ(pixel(img, 0, 0), c.left);
        EXPECT_EQ(pixel(img, 1, 0), c.right);
        EXPECT_EQ(img.alphaAt(1, 0), c.right[3]);
        EXPECT_EQ(img.hasAlphaChannel(), c.hasAlpha);
    }
}

TEST_F(ImageFiles, JpegLoadsOpaque) {
    QImage src(8, 8, QImage::Format_RGB32);
    src.fill(qRgb(255, 255, 255));
    const Image img = Image::load(save(src, "photo.jpg", "JPEG"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelWidth(), 8);
    EXPECT_EQ(img.alphaAt(3, 3), 255);
    // JPEG is lossy, so white is held to a lower bound, while alpha, which the format does not
    // store, must be exactly 255.
    EXPECT_GT(pixel(img, 3, 3)[0], 245);
}

TEST_F(ImageFiles, ScaleComesFromTheFileName) {
    QImage src(20, 10, QImage::Format_ARGB32);
    src.fill(Qt::red);
    const Image twice = Image::load(save(src, "button@2x.png"));
    EXPECT_DOUBLE_EQ(twice.scale(), 2.0);
    // Size is in points: 20 x 10 pixels at scale 2 give 10 x 5.
    EXPECT_EQ(twice.size(), QSizeF(10, 5));
    EXPECT_DOUBLE_EQ(Image::load(save(src, "button.png")).scale(), 1.0);
    EXPECT_DOUBLE_EQ(Image::scaleForFileName("a/b@3x.jpeg"), 3.0);
    // The mark counts in the file's own name, not in a folder's.
    EXPECT_DOUBLE_EQ(Image::scaleForFileName("a@2x/b.png"), 1.0);
    // A scale beyond any number gives 1, not a picture of no size.
    EXPECT_DOUBLE_EQ(Image::scaleForFileName("b@" + QString(400, u'9') + "x.png"), 1.0);
    EXPECT_EQ(Image(src, std::numeric_limits<double>::infinity()).size(), QSizeF(20, 10));
}

TEST_F(ImageFiles, MissingOrDamagedFilesGiveAnError) {
    foundation::Error error;
    EXPECT_TRUE(Image::load(dir.filePath("none.png"), &error).isNull());
    EXPECT_TRUE(error);
    QFile f(dir.filePath("broken.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A correct PNG signature followed by junk, so the first bytes alone do not give the damage
    // away.
    f.write("\x89PNG\r\n\x1a\n garbage");
    f.close();
    // Cleared so that the domain checked below cannot be left over from the missing file.
    error = {};
    EXPECT_TRUE(Image::load(f.fileName(), &error).isNull());
    EXPECT_EQ(error.domain(), graphics::ImageErrorDomain);
    EXPECT_TRUE(Image::fromData(QByteArray("nothing"), 1, &error).isNull());
}

Image stripes() {
    // Left half red, right half blue, 100 x 60.
    QImage src(100, 60, QImage::Format_ARGB32);
    src.fill(Qt::blue);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 50; ++x) src.setPixel(x, y, qRgb(255, 0, 0));
    return Image(src, 2.0);
}

TEST(ImageResize, HalfScaleShowsTheWholePicture) {
    const Image half = stripes().resized(0.5, 0.5);
    EXPECT_EQ(half.pixelWidth(), 50);
    EXPECT_EQ(half.pixelHeight(), 30);
    EXPECT_DOUBLE_EQ(half.scale(), 2.0);
    // Sampled well away from the seam, now at x = 25, where filtering may mix the colours. Blue at
    // x = 47 rules out a crop, since the left 50 source pixels are red.
    EXPECT_EQ(pixel(half, 2, 15), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(half, 47, 15), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(ImageResize, NegativeFactorsMirror) {
    const Image src = stripes();
    const Image mirrored = src.resized(-1, 1);
    EXPECT_EQ(mirrored.pixelWidth(), 100);
    EXPECT_EQ(mirrored.pixelHeight(), 60);
    EXPECT_EQ(pixel(mirrored, 0, 0), pixel(src, 99, 0));
    EXPECT_EQ(pixel(mirrored, 99, 59), pixel(src, 0, 59));
    // Fixes the actual colour, blue, as the comparisons above would also hold for two equally
    // wrong pictures.
    EXPECT_EQ(pixel(mirrored, 0, 0)[2], 255);

    QImage topBottom(1, 2, QImage::Format_ARGB32);
    topBottom.setPixel(0, 0, qRgb(255, 0, 0));
    topBottom.setPixel(0, 1, qRgb(0, 255, 0));
    const Image flipped = Image(topBottom).resized(1, -2);
    // Asserted because reading row 3 below needs four rows. Two rows times 2 give four, with green
    // now at the top and red at the bottom.
    ASSERT_EQ(flipped.pixelHeight(), 4);
    EXPECT_EQ(pixel(flipped, 0, 0)[1], 255);
    EXPECT_EQ(pixel(flipped, 0, 3)[0], 255);
}

TEST(ImageResize, EmptyResultsAreNull) {
    EXPECT_TRUE(stripes().resized(0, 1).isNull());
    // 100 * 0.001 is a tenth of a pixel, which leaves no column to draw.
    EXPECT_TRUE(stripes().resized(0.001, 1).isNull());
    EXPECT_TRUE(Image().resized(2, 2).isNull());
}

} // namespace
