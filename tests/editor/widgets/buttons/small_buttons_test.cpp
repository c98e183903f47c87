/*
 * Checks the small image buttons: the size they ask for, the picture an add button makes for
 * itself, and the embossed face. Pictures come about in two ways. A side passed to the constructor
 * yields an image of that button's own size, whereas default-built buttons tint named images held
 * in common, so building one button changes pixels that other holders of the same image see.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

using test_input::render;

TEST(SmallImageButtons, SizeIsImageAndTitleWithMarginsAndAlways23High) {
    QVESimpleImageButton bare;
    EXPECT_EQ(bare.intrinsicContentSize(), QSizeF(26, 23));
    QVEAddButton add;
    EXPECT_EQ(add.image()->size(), QSizeF(23, 23));
    // The image gives 23 and the margins 26, together 49, which is the width the titled button has
    // to exceed below.
    EXPECT_EQ(add.intrinsicContentSize(), QSizeF(23 + 26, 23));
    add.setTitle(QStringLiteral("Add"));
    EXPECT_GT(add.intrinsicContentSize().width(), 49);
    EXPECT_EQ(add.intrinsicContentSize().height(), 23);
}

TEST(SmallImageButtons, AddButtonOfSide12MakesA15PointImage) {
    QVEAddButton add(12);
    const auto image = add.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSizeF(15, 15));
    const QImage& px = image->pixels();
    // Sample points are in points and are multiplied by the scale to reach pixels. Counted from
    // the top, the square covers 15 - 2.5 - 12 = 0.5 to 12.5, so y 2 lies inside it and y 14 below
    // it.
    const double s = image->scale();
    // The square: x 0 to 12, 2.5 up from the bottom.
    EXPECT_EQ(px.pixelColor(int(9 * s), int(2 * s)).rgb(), QVEStyle::brighterButtonColor().rgb());
    EXPECT_EQ(px.pixelColor(int(13.5 * s), int(6 * s)).alpha(), 0) << "12 wide, not 15";
    EXPECT_EQ(px.pixelColor(int(9 * s), int(14 * s)).alpha(), 0) << "the bottom band stays clear";

    add.setAddButtonSize(30);
    EXPECT_EQ(add.image(), image) << "only the constructor makes the picture";
}

TEST(SmallImageButtons, SharedPicturesAreRecolouredInPlace) {
    QVEAddButton first;
    QVEUploadButton firstUpload;
    for (const char* name : {"QVEAddTemplate", "QVELightUploadIcon"}) {
        const auto shared = appkit::Image::named(QString::fromLatin1(name));
        ASSERT_TRUE(shared) << name;
        // The copy has to be taken and tinted before the next button is built, because that button
        // changes the shared pixels.
        auto expected = shared->copy();
        expected->tint(QVEStyle::brightestColor());
        // The next button tints the shared picture itself, not a copy of it.
        if (QString::fromLatin1(name) == QLatin1String("QVEAddTemplate")) {
            QVEAddButton next;
        } else {
            QVEUploadButton next;
        }
        EXPECT_EQ(appkit::Image::named(QString::fromLatin1(name)), shared) << name;
        EXPECT_EQ(shared->pixels(), expected->pixels()) << name;
    }
}

TEST(SmallImageButtons, FaceIsEmbossedUnlessClear) {
    QVESimpleImageButton button;
    appkit::setFrame(&button, {0, 0, 40, 23});
    const QImage face = render(button);
    EXPECT_EQ(face.pixelColor(20, 10).rgb(), QVEStyle::mainButtonColor().rgb()) << "face";
    EXPECT_NE(face.pixelColor(20, 0).rgb(), QVEStyle::mainButtonColor().rgb()) << "highlight band";
    EXPECT_GT(face.pixelColor(20, 22).alpha(), 0) << "shadow band";
    button.setBackgroundColor(QColor(Qt::transparent));
    EXPECT_EQ(render(button).pixelColor(20, 10).alpha(), 0);
    button.setBackgroundColor(std::nullopt);
    EXPECT_EQ(render(button).pixelColor(20, 10).alpha(), 0);
}

} // namespace
