/*
 * Checks the small colour, image and value helpers of the desktop library. Colours are compared by
 * component, pictures by size and by a few chosen pixels, and boxed points by unboxing them again.
 * The tests are independent of each other; the one piece of shared state is the random source,
 * which is seeded for the random colours and then put back.
 */
#include <platform/foundation/random.h>
#include <library/desktop/QFNColorExtensions.h>
#include <library/desktop/QFNDesktopImageExtensions.h>
#include <library/desktop/QFNValueExtensions.h>

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

namespace {

// Expected values are narrowed to float because QColor answers floats; the double 128/255 would
// differ from its float form by more than the comparison allows. The alpha 0.5 falls between two
// 16-bit steps, 32767 and 32768, hence the tolerance.
void expectRGBA(const QColor& c, double r, double g, double b, double a) {
    EXPECT_DOUBLE_EQ(c.redF(), float(r));
    EXPECT_DOUBLE_EQ(c.greenF(), float(g));
    EXPECT_DOUBLE_EQ(c.blueF(), float(b));
    // Alpha is kept in 16 bits.
    EXPECT_NEAR(c.alphaF(), a, 1.0 / 65535);
}

} // namespace

TEST(ColorExtensions, HexValuesAndStringsGiveTheSameColours) {
    const QColor orange = QFNColorExtensions::colorWithHex(0xFF8000, 0.5);
    // Two hex digits per channel: FF is 1.0, 80 is 128/255 and 00 is 0.
    expectRGBA(orange, 1.0, 128.0 / 255.0, 0.0, 0.5);
    // Bits above the lowest 24 play no part.
    EXPECT_EQ(QFNColorExtensions::colorWithHex(0xAB33BAE7, 1.0), QFNColorExtensions::colorWithHex(0x33BAE7, 1.0));

    struct Case {
        const char* text;
        uint32_t hex;
    };
    // The prefix is optional, case does not matter, and text after the six digits is ignored.
    const Case cases[] = {{"FF8000", 0xFF8000}, {"0xFF8000", 0xFF8000}, {"ff8000 and more", 0xFF8000}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QFNColorExtensions::colorWithHexString(QString::fromUtf8(c.text), 0.5),
                  QFNColorExtensions::colorWithHex(c.hex, 0.5));
    }
}

TEST(ColorExtensions, BrandAndRandomColours) {
    // The same colour as 0x33BAE7 above: 33 is 51, BA is 186 and E7 is 231.
    EXPECT_EQ(QFNColorExtensions::quillonblueColor(), QColor(51, 186, 231));
    EXPECT_EQ(QFNColorExtensions::corvalePurpleColor(), QColor(140, 84, 186));
    EXPECT_EQ(QFNColorExtensions::tovanRedColor(), QColor(251, 83, 83));
    EXPECT_EQ(QFNColorExtensions::merielGreenColor(), QColor(136, 209, 104));

    // A fixed seed repeats the same colours on each run, so the check that two draws differ cannot
    // fail by chance.
    foundation::useSeededRandom(7);
    const QColor a = QFNColorExtensions::randomColor();
    const QColor b = QFNColorExtensions::randomColor();
    // The source is global; left seeded, it would carry over into tests that run later.
    foundation::setRandomSource(nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.alphaF(), 1.0f);
    for (const QColor& c : {a, b})
        for (float v : {c.redF(), c.greenF(), c.blueF()}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
}

TEST(ImageExtensions, ReadsScalesAndTintsThroughAMask) {
    QTemporaryDir dir;
    QImage picture(100, 60, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(picture.save(path));
    const QImage read = QFNDesktopImageExtensions::imageWithContentsOfFile(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_TRUE(QFNDesktopImageExtensions::imageWithContentsOfFile(dir.filePath("none.png")).isNull());
    // The name ends in .png but the content is no picture, so the reader must answer a null image
    // rather than go by the name.
    QFile text(dir.filePath("t.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_TRUE(QFNDesktopImageExtensions::imageWithContentsOfFile(text.fileName()).isNull());

    EXPECT_EQ(QFNDesktopImageExtensions::CGImage(read).format(), QImage::Format_ARGB32_Premultiplied);
    const QImage half = QFNDesktopImageExtensions::imageByScalingWithScaleFactor(read, 0.5);
    // 100 x 60 at 0.5 gives 50 x 30. A factor of 0 leaves no pixels, and the result below is null.
    EXPECT_EQ(half.size(), QSize(50, 30));
    EXPECT_EQ(half.pixelColor(25, 15), QColor(Qt::red));
    EXPECT_TRUE(QFNDesktopImageExtensions::imageByScalingWithScaleFactor(read, 0.0).isNull());
    QFNDesktopImageExtensions::greedyLoadIntoMemory(read);
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::red));

    // Left half of the mask opaque, right half transparent.
    QImage mask(10, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the half that is not painted has to be cleared first.
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask is used.
        QPainter p(&mask);
        p.fillRect(0, 0, 5, 4, Qt::black);
    }
    const QImage tinted = QFNDesktopImageExtensions::imageWithColor(QColor(Qt::blue), mask);
    EXPECT_EQ(tinted.size(), mask.size());
    // Only the mask's opacity counts: its black pixels come out blue. Column 1 lies in the opaque
    // part (0 to 4), column 8 in the transparent one.
    EXPECT_EQ(tinted.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(tinted.pixelColor(8, 1).alpha(), 0);

    QImage base(10, 4, QImage::Format_ARGB32);
    base.fill(Qt::green);
    // With a base picture, the transparent part of the mask shows the base instead of staying
    // empty.
    const QImage over = QFNDesktopImageExtensions::imageWithColor(QColor(Qt::blue), mask, base);
    EXPECT_EQ(over.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(over.pixelColor(8, 1), QColor(Qt::green));
}

TEST(ValueExtensions, PointsBoxAndUnbox) {
    const QVariant boxed = QFNValueExtensions::valueWithCGPoint(QPointF(1.5, -2));
    EXPECT_EQ(QFNValueExtensions::CGPointValue(boxed), QPointF(1.5, -2));
    // A value that holds no point unboxes to (0, 0), so callers cannot tell it from a real origin.
    EXPECT_EQ(QFNValueExtensions::CGPointValue(QVariant(QStringLiteral("x"))), QPointF());
}
