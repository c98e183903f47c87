/*
 * Checks how textures build a coarse grid of covered cells from their alpha channel, use it for
 * hit tests, and are resized or looked up by name. The static mask functions are tried first on
 * bare images. The texture tests then go through HeldWork: switching alpha testing on queues a
 * computation, running the queue publishes the result, and switching it off makes a late result
 * worthless. HeldWork has to be installed before a texture is asked for its mask, because it
 * replaces a dispatcher shared by all textures.
 */
#include <library/runtime/QFNTexture.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <deque>
#include <functional>

namespace {

// Holds mask computations until the test runs them.
class HeldWork {
public:
    HeldWork() {
        // The dispatcher keeps a pointer to this object, so the object must stay where it is for
        // as long as it is installed.
        QFNTexture::setAlphaMaskDispatcherForTesting(
            [this](std::function<void()> work) { queue.push_back(std::move(work)); });
    }
    // Without this a later dispatch would push into a destroyed queue. Work still queued here is
    // discarded without being run.
    ~HeldWork() { QFNTexture::setAlphaMaskDispatcherForTesting(nullptr); }
    void runAll() {
        while (!queue.empty()) {
            // Each item leaves the queue before it is called, so work that dispatches more work
            // can push safely, and the loop runs that too.
            auto work = std::move(queue.front());
            queue.pop_front();
            work();
        }
    }
    std::deque<std::function<void()>> queue;
};

QImage transparent(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the fill is what makes the rest of the picture
    // reliably clear.
    image.fill(Qt::transparent);
    return image;
}

// Encodes and decodes in memory, so the result has the pixel layout the image reader chooses for
// that file type. A format that cannot be written or read ends as a null image.
QImage decoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return QImage::fromData(bytes, format);
}

} // namespace

TEST(AlphaMask, SamplesEveryFourthPixelIntoAGridOfCells) {
    // Ten pixels at a step of 4 are sampled at 0, 4 and 8, which gives three cells each way.
    QImage image = transparent(10, 10);
    image.setPixelColor(4, 8, Qt::red);   // sampled: row 2, column 1
    image.setPixelColor(5, 5, Qt::green); // between samples
    image.setPixelColor(8, 0, Qt::blue);  // sampled: row 0, column 2
    const QByteArray mask = QFNImageExtensions::alphaComponentArray(image, 0.1, 4);
    ASSERT_EQ(mask.size(), 9);
    EXPECT_EQ(QFNImageExtensions::componentWidthForStepSize(image, 4), 3u);
    EXPECT_EQ(QFNImageExtensions::componentHeightForStepSize(image, 4), 3u);
    // Cells are stored row by row: (8, 0) is 0 * 3 + 2 = 2 and (4, 8) is 2 * 3 + 1 = 7.
    const char expected[9] = {0, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(mask, QByteArray(expected, 9));
    // Nothing to sample.
    EXPECT_TRUE(QFNImageExtensions::alphaComponentArray(QImage(), 0.1, 4).isNull());
    // A step of zero describes no grid, so it gives a null array instead of a division by zero.
    EXPECT_TRUE(QFNImageExtensions::alphaComponentArray(image, 0.1, 0).isNull());
}

TEST(AlphaMask, ThresholdIsAboveATenthOfFullAlpha) {
    // A tenth of 255 is 25.5, so 25 stays hidden and 26 is the first alpha that counts.
    for (auto [alpha, shown] : {std::pair{0, false}, {25, false}, {26, true}, {255, true}}) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(200, 100, 50, alpha));
        EXPECT_EQ(QFNImageExtensions::alphaComponentArray(image, 0.1, 4).at(0) != 0, shown) << alpha;
    }
}

TEST(AlphaMask, EveryPixelLayoutReadsItsRealCoverage) {
    // Left half covered, right half clear, in the formats files decode to.
    QImage argb = transparent(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) argb.setPixelColor(x, y, QColor(20, 40, 60, 255));
    // The expected bytes are given with their length because a clear cell is a zero byte, which
    // would otherwise end the string. Eight by four pixels at step 4 sample only (0, 0) and (4,
    // 0), one in each half.
    struct Case {
        const char* what;
        QImage image;
        QByteArray expected;
    } cases[] = {
        {"alpha first", argb, QByteArray("\x01\x00", 2)},
        {"premultiplied", argb.convertToFormat(QImage::Format_ARGB32_Premultiplied), QByteArray("\x01\x00", 2)},
        {"rgba", argb.convertToFormat(QImage::Format_RGBA8888), QByteArray("\x01\x00", 2)},
        // Without an alpha channel every pixel is opaque.
        {"rgb jpeg", decoded(argb.convertToFormat(QImage::Format_RGB32), "JPG"), QByteArray("\x01\x01", 2)},
        {"rgb888", argb.convertToFormat(QImage::Format_RGB888), QByteArray("\x01\x01", 2)},
        {"grey png", decoded(argb.convertToFormat(QImage::Format_Grayscale8), "PNG"), QByteArray("\x01\x01", 2)},
        {"grey with alpha png", decoded(argb, "PNG"), QByteArray("\x01\x00", 2)},
        {"tiny grey", QImage(1, 1, QImage::Format_Grayscale8), QByteArray("\x01", 1)},
    };
    for (const Case& c : cases) {
        // Stops at an image that could not be converted or decoded, before its null mask is taken
        // for a wrong one.
        ASSERT_FALSE(c.image.isNull()) << c.what;
        EXPECT_EQ(QFNImageExtensions::alphaComponentArray(c.image, 0.1, 4), c.expected) << c.what;
    }
}

TEST(AlphaMask, TexturesMoveFromPendingToReadyAndNeverResurrectADroppedMask) {
    HeldWork work;
    QImage image = transparent(10, 10);
    image.setPixelColor(0, 0, Qt::red);
    auto texture = QFNTexture::textureWithImage(image);
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    // Without a mask the closed unit square is shown.
    EXPECT_TRUE(texture->pixelIsShownAtRef(QPointF(1, 1)));
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(1.0001, 0.5)));

    texture->setUsesAlphaTesting(true);
    // Asking again while the first computation is pending must not queue a second one.
    texture->setUsesAlphaTesting(true);
    EXPECT_EQ(work.queue.size(), 1u);
    EXPECT_TRUE(texture->isAlphaDataPending());
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    // While pending, the texture still answers as if it had no mask. The same point misses once
    // the mask is ready, since only the top left cell is covered.
    EXPECT_TRUE(texture->pixelIsShownAtRef(QPointF(0.9, 0.9)));
    work.runAll();
    EXPECT_FALSE(texture->isAlphaDataPending());
    ASSERT_TRUE(texture->doesUseAlphaTesting());
    EXPECT_EQ(texture->alphaDataRows(), 3u);
    EXPECT_EQ(texture->alphaDataColumns(), 3u);
    EXPECT_TRUE(texture->pixelIsShownAtRef(QPointF(0.1, 0.1)));
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(0.9, 0.9)));
    // On the grid only: the far edges and anything outside miss.
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(1, 0.1)));
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(0.1, 1)));
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(-0.01, 0.1)));
    // NaN and huge values have to be turned away before they become a cell index, because
    // converting them to an integer is undefined.
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(std::nan(""), 0.1)));
    EXPECT_FALSE(texture->pixelIsShownAtRef(QPointF(1e300, 0.1)));
    // A mask that is ready is kept, so this queues nothing.
    texture->setUsesAlphaTesting(true);
    EXPECT_TRUE(work.queue.empty());

    // Switched off while pending: the late result is dropped.
    texture->setUsesAlphaTesting(false);
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    EXPECT_EQ(texture->alphaDataRows(), 3u); // the grid size is kept
    texture->setUsesAlphaTesting(true);
    texture->setUsesAlphaTesting(false);
    work.runAll();
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    EXPECT_FALSE(texture->isAlphaDataPending());
    // Off and on again while the first is still out: only the second one publishes.
    texture->setUsesAlphaTesting(true);
    auto stale = std::move(work.queue.front());
    // The moved-from entry must go, or runAll would call an empty function and throw.
    work.queue.clear();
    texture->setUsesAlphaTesting(false);
    texture->setUsesAlphaTesting(true);
    // Read after the second switch-on. The stale result must leave the mask pending, and
    // publishing the current one must not change this number.
    const uint64_t generation = texture->alphaGeneration();
    stale();
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    EXPECT_TRUE(texture->isAlphaDataPending());
    work.runAll();
    EXPECT_TRUE(texture->doesUseAlphaTesting());
    EXPECT_EQ(texture->alphaGeneration(), generation);
}

TEST(AlphaMask, EmptyTexturesGetNoMask) {
    HeldWork work;
    auto texture = QFNTexture::textureWithImage(QImage());
    texture->setUsesAlphaTesting(true);
    work.runAll();
    EXPECT_FALSE(texture->doesUseAlphaTesting());
    EXPECT_FALSE(texture->isAlphaDataPending());
    // With no mask to consult, hits fall back to the unit square even though the picture is empty.
    EXPECT_TRUE(texture->pixelIsShownAtRef(QPointF(0.5, 0.5)));
}

TEST(TextureResize, OnceAtLoadWithoutAMask) {
    HeldWork work;
    auto texture = QFNTexture::textureWithImage(QImage(200, 100, QImage::Format_ARGB32));
    // A factor of one hands back the same object and makes no copy.
    EXPECT_EQ(QFNTexture::resizeTexture(texture, QSizeF(1, 1)), texture);
    // The source gets its mask first, so that the check on the half-size texture shows that a mask
    // is not carried over.
    texture->setUsesAlphaTesting(true);
    work.runAll();
    auto half = QFNTexture::resizeTexture(texture, QSizeF(0.5, 0.5));
    ASSERT_TRUE(half);
    EXPECT_NE(half, texture);
    EXPECT_EQ(half->image().size(), QSize(100, 50));
    EXPECT_EQ(half->size(), texture->size() * 0.5);
    QImage retina(200, 100, QImage::Format_ARGB32);
    // At ratio 2 these 200 by 100 pixels measure 100 by 50, so half of that is 50 by 25. The ratio
    // has to survive the resize.
    retina.setDevicePixelRatio(2);
    auto retinaHalf = QFNTexture::resizeTexture(QFNTexture::textureWithImage(retina), QSizeF(0.5, 0.5));
    EXPECT_EQ(retinaHalf->size(), QSizeF(50, 25));
    EXPECT_FALSE(half->doesUseAlphaTesting());
    // Negative factors scale like their magnitude; nothing shrinks below one pixel.
    EXPECT_EQ(QFNTexture::resizeImage(texture->image(), QSizeF(-0.25, 0.1)).size(), QSize(50, 10));
    // Zero and 100 * 0.001 = 0.1 both come out as one pixel.
    EXPECT_EQ(QFNTexture::resizeImage(texture->image(), QSizeF(0, 0.001)).size(), QSize(1, 1));
    EXPECT_EQ(QFNTexture::resizeImage(texture->image(), QSizeF(std::nan(""), 1)).size(), QSize(1, 100));
    // A factor that would need gigabytes keeps the picture as it is.
    EXPECT_TRUE(QFNTexture::resizeImage(texture->image(), QSizeF(1e6, 1e6)).isNull());
    // resizeImage answers null for such a size, and resizeTexture then returns the texture it was
    // given.
    EXPECT_EQ(QFNTexture::resizeTexture(texture, QSizeF(1e6, 1e6)), texture);
}

TEST(TextureNames, OnlyPlainNamesAreLookedUp) {
    // A name holding a path, an empty name and an unknown one all give an empty result, so callers
    // cannot tell them apart.
    EXPECT_FALSE(QFNTexture::textureWithImageNamed(QStringLiteral("../secret")));
    EXPECT_FALSE(QFNTexture::textureWithImageNamed(QStringLiteral("")));
    EXPECT_FALSE(QFNTexture::textureWithImageNamed(QStringLiteral("no such picture")));
}
