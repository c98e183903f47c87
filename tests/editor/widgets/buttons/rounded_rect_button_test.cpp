/*
 * Checks a rounded rectangular button from two sides: the attributed title it builds from title,
 * font, colour and image position, and the pixels it paints. The title tests write properties in a
 * set order and read the result back between writes, since setup() and later writes replace what
 * came before. The drawing tests render the button to an image and compare chosen pixels with the
 * theme colours.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

using test_input::render;

TEST(RoundedRectButton, ImageOnlyShowsNoTitleAfterAnyWrite) {
    QVERoundedRectButton button({0, 0, 80, 24}, nullptr);
    button.setImagePosition(QVEButton::ImageOnly);
    button.setTitle(QStringLiteral("Upload"));
    EXPECT_TRUE(button.attributedTitle().text.isEmpty());
    button.setTextColor(Qt::red);
    EXPECT_TRUE(button.attributedTitle().text.isEmpty());
    button.setFont(QVEStyle::largeFont());
    EXPECT_TRUE(button.attributedTitle().text.isEmpty());
    // The plain title was kept while it was hidden: with a position that shows text, the next
    // colour write brings "Upload" back.
    button.setImagePosition(QVEButton::ImageLeft);
    button.setTextColor(Qt::red);
    EXPECT_EQ(button.attributedTitle().text, QStringLiteral("Upload"));
}

TEST(RoundedRectButton, SetupReplacesTheFontAndALaterFontStays) {
    QVERoundedRectButton button;
    QFont nib = QVEStyle::mediumFont();
    nib.setPointSizeF(30);
    button.setFont(nib);
    button.setTitle(QStringLiteral("New Line"));
    EXPECT_EQ(button.attributedTitle().font, nib);
    button.setup();
    EXPECT_EQ(button.attributedTitle().font, QVEStyle::mediumFont());
    button.setFont(QVEStyle::largeFont());
    EXPECT_EQ(button.attributedTitle().font, QVEStyle::largeFont());
    EXPECT_EQ(button.attributedTitle().text, QStringLiteral("New Line"));
}

TEST(RoundedRectButton, FramesOfIconAndLeftTitle) {
    QVERoundedRectButton button({0, 0, 120, 30}, nullptr);
    button.setImagePosition(QVEButton::ImageLeft);
    EXPECT_EQ(button.drawnImageFrame({40, 0, 20, 30}), QRectF(6, 8, 14, 14));
    button.setImagePosition(QVEButton::ImageRight);
    // The image ends 6 points short of the given frame's right edge: 40 + (20 - 14) - 6 = 40. Its
    // y is (30 - 14) / 2 = 8.
    EXPECT_EQ(button.drawnImageFrame({40, 0, 20, 30}), QRectF(40 + 6 - 6, 8, 14, 14));
    button.setAlignment(Qt::AlignLeft);
    button.setTitle(QStringLiteral("x"));
    EXPECT_EQ(button.drawnTitleFrame({2, 0, 100, 30}), QRectF(2, 0, 98, 30));
}

TEST(RoundedRectButton, PressedShowsTheDownColourWithoutTheInnerShadow) {
    QVERoundedRectButton button({0, 0, 60, 24}, nullptr);
    const QColor body = QVEStyle::mainButtonColor();
    const QImage rest = render(button);
    EXPECT_EQ(rest.pixelColor(30, 12), body);
    EXPECT_EQ(rest.pixelColor(0, 0).alpha() < 255, true) << "rounded corner";
    bool shaded = false;
    // Columns 8 to 51 keep clear of the rounded ends, and one pixel that differs from the body
    // colour is enough to prove the shadow.
    for (int x = 8; x < 52; ++x)
        for (int y : {0, 1, 22, 23}) shaded |= rest.pixelColor(x, y) != body;
    EXPECT_TRUE(shaded);
    button.setDown(true);
    const QImage pressed = render(button);
    for (int x = 8; x < 52; ++x)
        for (int y : {0, 1, 12, 22, 23})
            ASSERT_EQ(pressed.pixelColor(x, y), QVEStyle::mainButtonDownstateColor()) << x << "," << y;
    button.setDown(false);
    button.setCornerRadius(0);
    button.setBackgroundColor(Qt::red);
    EXPECT_EQ(render(button).pixelColor(0, 12), QColor(Qt::red)) << "square ends";
}

} // namespace
