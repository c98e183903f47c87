/*
 * Checks how three hover-sensitive views answer the pointer: a button with a corner badge, a
 * canvas button that recolours its glyph, and a click view that moves between windows. Enter and
 * exit are mostly called directly, while presses and clicks go through the test input helpers. The
 * resulting colour is read from the button and, for the canvas button, from a rendered pixel as
 * well. The order of the calls matters, because each expected colour depends on the events before
 * it.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/buttons/QVECornerIconButton.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

TEST(CornerIconButton, BadgeSitsInTheCornerAndFollowsThePointer) {
    QVECornerIconButton button({0, 0, 100, 30}, nullptr);
    // 100 - 20 = 80 and 30 - 20 = 10. Frame and on-screen geometry agree, so y counts downward in
    // this button; counted upward, a badge at the bottom would have y = 0.
    EXPECT_EQ(appkit::frame(button.imageContainer()), QRectF(80, 10, 20, 20));
    EXPECT_EQ(button.imageContainer()->geometry(), QRect(80, 10, 20, 20)) << "bottom right on screen";
    EXPECT_EQ(button.badgeColor(), QVEStyle::brightestColor());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    button.mouseEntered({});
    EXPECT_EQ(button.badgeColor(), QVEStyle::uploadButtonHoverColor());
    test_input::mouse(&button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(button.badgeColor(), QVEStyle::secondaryTextColor());
    // The pointer is still inside after the release, so the badge returns to the hover colour and
    // not to the resting one.
    test_input::mouse(&button, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
    EXPECT_EQ(button.badgeColor(), QVEStyle::uploadButtonHoverColor());
    EXPECT_EQ(clicks, 1);
    button.mouseExited({});
    EXPECT_EQ(button.badgeColor(), QVEStyle::brightestColorText()) << "not the colour it started with";

    // The badge is placed for the size given at construction. If it followed the corner it would
    // now be at (180, 20).
    appkit::setFrameSize(&button, {200, 40});
    EXPECT_EQ(appkit::frame(button.imageContainer()), QRectF(80, 10, 20, 20)) << "the badge stays put";
}

} // namespace

namespace {

TEST(CanvasButton, AnyGlyphShowsInDarkGreyWithItsOwnAlpha) {
    // One pixel per case: opaque black, half-clear white, an opaque colour and fully clear. The
    // result must take only the alpha from them.
    QImage glyph(4, 1, QImage::Format_ARGB32);
    glyph.setPixelColor(0, 0, QColor(0, 0, 0, 255));
    glyph.setPixelColor(1, 0, QColor(255, 255, 255, 128));
    glyph.setPixelColor(2, 0, QColor(200, 30, 40, 255));
    glyph.setPixelColor(3, 0, QColor(0, 0, 0, 0));
    auto written = std::make_shared<appkit::Image>(glyph);
    QVECanvasButton button({0, 0, 20, 20}, nullptr);
    EXPECT_EQ(button.newImage()->size(), QSizeF(0, 0)) << "no image: an empty copy";

    button.setImage(written);
    ASSERT_TRUE(button.image());
    EXPECT_NE(button.image(), written) << "the recoloured copy is what the button holds";
    // Converted to a format with unmultiplied colour, so the half-clear pixel can be compared
    // directly. The tolerance covers rounding: 0x4F at alpha 128 is stored premultiplied as 40,
    // which reads back as about 80 instead of 79.
    const QImage shown = button.image()->pixels().convertToFormat(QImage::Format_ARGB32);
    // Stops before the fourth pixel: at alpha 0 no colour is visible, so only its alpha is
    // checked.
    for (int x = 0; x < 3; ++x) {
        const QColor c = shown.pixelColor(x, 0);
        EXPECT_NEAR(c.red(), 0x4F, 2) << x;
        EXPECT_NEAR(c.green(), 0x50, 2) << x;
        EXPECT_NEAR(c.blue(), 0x58, 2) << x;
        EXPECT_NEAR(c.alpha(), glyph.pixelColor(x, 0).alpha(), 1) << x;
    }
    EXPECT_EQ(shown.pixelColor(3, 0).alpha(), 0);
    button.setImage(written);
    EXPECT_EQ(button.image()->pixels().convertToFormat(QImage::Format_ARGB32), shown) << "same image, same result";
}

TEST(CanvasButton, BackgroundStaysPressedUntilThePointerLeaves) {
    QVECanvasButton button({0, 0, 20, 20}, nullptr);
    // At rest the same before the first hover as after the pointer has left.
    EXPECT_EQ(button.backgroundColor(), QVEStyle::brightestColor());
    // Kept whole, so the last check can compare every pixel after the pointer has left and not
    // just the middle one.
    const QImage before = test_input::render(button);
    EXPECT_EQ(before.pixelColor(10, 10).alpha(), QVEStyle::brightestColor().alpha());
    button.mouseEntered({});
    EXPECT_EQ(button.backgroundColor(), QColor(0xCE, 0xCF, 0xD1));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    test_input::click(&button);
    EXPECT_EQ(clicks, 1);
    // The click includes the release, yet the pressed colour stays; only the exit clears it,
    // unlike the corner button's badge.
    EXPECT_EQ(button.backgroundColor(), QColor(0xB9, 0xB9, 0xBB));
    EXPECT_EQ(test_input::render(button).pixelColor(10, 10), QColor(0xB9, 0xB9, 0xBB));
    button.mouseExited({});
    EXPECT_EQ(button.backgroundColor(), QVEStyle::brightestColor());
    EXPECT_EQ(test_input::render(button), before);
}

} // namespace

namespace {

struct CountingClickView : QVEWelcomScreenClickView {
    int entered = 0;
    void mouseEntered(const appkit::MouseEvent& e) override {
        ++entered;
        // Forwarded so the view still does its own hover work while being counted.
        QVEWelcomScreenClickView::mouseEntered(e);
    }
};

TEST(HoverTracking, MovingBetweenWindowsKeepsOneAreaAndOneEnterPerEntry) {
    QWidget first, second;
    auto* view = new CountingClickView;
    view->resize(20, 20);
    // The view goes to the first window, the second and the first again, which then owns and frees
    // it. If each move added an area and kept the old ones, a single enter would be counted
    // several times.
    for (int i = 0; i < 3; ++i) {
        view->setParent(i % 2 ? &second : &first);
        view->viewDidMoveToWindow();
    }
    ASSERT_TRUE(view->trackingArea());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers before it returns, so the count can be read at once without running an
    // event loop.
    QApplication::sendEvent(view, &enter);
    EXPECT_EQ(view->entered, 1) << "one area: one enter, however often the view moved";
}

} // namespace
