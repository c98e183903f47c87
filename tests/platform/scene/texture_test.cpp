// Textures: point sizes, sub-rectangles in unit coordinates (origin bottom-left), files.

#include <platform/scene/overlay.h>
#include <platform/scene/texture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace scene;

namespace {
// Four different colours make a cut from the wrong corner or a flipped axis visible. The format
// has no alpha channel, which the hasAlpha check relies on.
QImage quadrants() {
    // 40 x 20: top-left red, top-right green, bottom-left blue, bottom-right white; no alpha.
    QImage img(40, 20, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 10, Qt::red);
    p.fillRect(20, 0, 20, 10, Qt::green);
    p.fillRect(0, 10, 20, 10, Qt::blue);
    p.fillRect(20, 10, 20, 10, Qt::white);
    return img;
}
} // namespace

// Unit y runs upward while image rows run downward, so a cut starts at row (1 - y - height) * 20.
// The rectangle at (0, 0) with height 0.5 starts at row 10 and comes out blue, the bottom-left
// quarter.
TEST(Texture, SubRectanglesAreCutInUnitCoordinatesFromTheBottomLeft) {
    auto whole = Texture::withImage(quadrants());
    EXPECT_EQ(whole->size(), QSizeF(40, 20));
    EXPECT_FALSE(whole->hasAlpha());
    struct Case {
        QRectF rect;
        QColor color;
    } cases[] = {{{0, 0, 0.5, 0.5}, Qt::blue},
                 {{0.5, 0, 0.5, 0.5}, Qt::white},
                 {{0, 0.5, 0.5, 0.5}, Qt::red},
                 {{0.5, 0.5, 0.5, 0.5}, Qt::green}};
    for (const Case& c : cases) {
        auto part = Texture::withRect(c.rect, *whole);
        EXPECT_EQ(part->size(), QSizeF(20, 10));
        EXPECT_EQ(part->pixelSize(), QSize(20, 10));
        QImage img = part->image();
        ASSERT_EQ(img.size(), QSize(20, 10));
        EXPECT_EQ(img.pixelColor(0, 0), c.color) << c.rect.x() << "," << c.rect.y();
        // Together with the pixel above this checks two opposite corners: a cut off by one pixel
        // in either direction would show a neighbouring colour in one of them.
        EXPECT_EQ(img.pixelColor(19, 9), c.color);
        EXPECT_EQ(part->data(), whole->data()) << "cuts share the pixels";
    }
    // A null image still gives a texture object, an empty one of size zero, unlike a file that
    // cannot be read, which gives a null pointer.
    EXPECT_TRUE(Texture::withImage(QImage())->isEmpty());
    EXPECT_EQ(Texture::withImage(QImage())->size(), QSizeF(0, 0));
}

TEST(Texture, FilesReadWithTheirScaleAndUnreadableFilesGiveNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The "@2x" in the name sets two pixels to a point, so the 40 x 20 image reads as 20 x 10
    // points.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tree@2x.png"));
    ASSERT_TRUE(quadrants().save(path));
    auto t = Texture::fromFile(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), QSizeF(20, 10)) << "points, not pixels";
    EXPECT_EQ(t->pixelSize(), QSize(40, 20));
    EXPECT_EQ(Texture::fromFile(QDir(dir.path()).filePath(QStringLiteral("missing.png"))), nullptr);
    // A file that exists and has an image suffix but no image data, to take the decoding failure
    // apart from the missing file. It is closed before the read so that its bytes are on disk.
    QFile junk(QDir(dir.path()).filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    EXPECT_EQ(Texture::fromFile(junk.fileName()), nullptr);
}

TEST(Texture, LabelsShowTextImagesAndKeepTheirSizeUnlessAsked) {
    LabelNode label;
    label.setSize(QSizeF(300, 40));
    QImage text(200, 60, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    // At two pixels to a point the 200 x 60 image measures 100 x 30 points, the size the label
    // takes over only when the second argument is true.
    text.setDevicePixelRatio(2);
    label.setTextImage(text);
    EXPECT_EQ(label.size(), QSizeF(300, 40));
    ASSERT_TRUE(label.texture());
    EXPECT_EQ(label.texture()->size(), QSizeF(100, 30));
    label.setTextImage(text, true);
    EXPECT_EQ(label.size(), QSizeF(100, 30));
    label.setTextImage(QImage());
    EXPECT_EQ(label.texture(), nullptr);
}
