/*
 * Checks the buttons that have a style of their own: capsule, hover text, click view, two-part
 * pill and round close button. Most tests drive one input, such as state, hover or the down flag,
 * and then read either a property or the rendered pixels. Several results depend on the order of
 * writes, because some setters only store a value that a later write or redraw picks up. Hover is
 * started by calling the mouse methods directly, except for the click view, which gets real Qt
 * events.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVEFlipButton.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/buttons/QVEWelcomScreenClickView.h>
#include <editor/widgets/buttons/QVEWelcomeScreenHighlightableText.h>
#include <editor/widgets/buttons/QVEWelcomeScreenXButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

using test_input::render;

QColor hex(uint32_t value) { return QFNColorExtensions::colorWithHex(value, 1); }

// Sums the channel differences and ignores alpha. Between 0x787982 and 0x606060 that is 24 + 25 +
// 34 = 83, so a pixel can be assigned to the nearer end of the gradient.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(RoundedButton, ShadowGoesWhileOnAndSetupShowsItWhatever) {
    QVERoundedButton button;
    const appkit::Shadow expected{QPointF(0, 3), 1, QVEStyle::shadowColor()};
    ASSERT_TRUE(button.buttonShadow());
    EXPECT_EQ(*button.buttonShadow(), expected);
    EXPECT_EQ(button.shadow(), expected);

    button.setState(QVEButton::On);
    EXPECT_FALSE(button.shadow());
    button.setup();
    EXPECT_EQ(button.shadow(), expected) << "setup shows the shadow even when on";
    button.setState(QVEButton::On);
    EXPECT_FALSE(button.shadow()) << "writing the same state still applies the rule";
    button.setState(QVEButton::Off);
    EXPECT_EQ(button.shadow(), expected);
    // The button is off here, a state that showed the shadow just before, so its absence can only
    // come from the cleared value.
    button.setButtonShadow(std::nullopt);
    EXPECT_FALSE(button.shadow());
}

TEST(RoundedButton, TitleIsRebuiltOnlyByTitleAndColourWrites) {
    QVERoundedButton button;
    button.setTitle(QStringLiteral("Upload"));
    EXPECT_EQ(button.attributedTitle().font, QVEStyle::mediumFont()) << "no font of its own: the medium font";
    EXPECT_EQ(button.attributedTitle().color, QVEStyle::secondaryTextColor());

    // Alignment and font are stored now but stay out of the attributed title. The colour write
    // further down rebuilds it and picks up both at once.
    button.setAlignment(Qt::AlignLeft);
    QFont own = QVEStyle::mediumFont();
    own.setPointSizeF(20);
    button.setFont(own);
    EXPECT_EQ(button.attributedTitle().alignment, Qt::AlignHCenter) << "alignment alone does not rebuild";
    EXPECT_NE(button.attributedTitle().font, own);

    button.setTextColor(Qt::red);
    EXPECT_EQ(button.attributedTitle().alignment, Qt::AlignLeft);
    EXPECT_EQ(button.attributedTitle().font, own);
    EXPECT_EQ(button.attributedTitle().color, QColor(Qt::red));
    EXPECT_EQ(button.attributedTitle().text, QStringLiteral("Upload"));
}

TEST(RoundedButton, TitleAndImageFrames) {
    QVERoundedButton button({0, 0, 120, 30}, nullptr);
    button.setTitle(QStringLiteral("x"));
    EXPECT_EQ(button.drawnTitleFrame({5, 2, 100, 20}), QRectF(5, 2, 100, 20)) << "centred keeps its frame";
    button.setAlignment(Qt::AlignLeft);
    // The same title is written again because a change of alignment alone does not rebuild the
    // attributed title. Left alignment then moves the frame in by 8: x 5 + 8 = 13 and width 100 -
    // 8 = 92.
    button.setTitle(QStringLiteral("x"));
    EXPECT_EQ(button.drawnTitleFrame({5, 2, 100, 20}), QRectF(13, 2, 92, 20));

    const QRectF image(40, 5, 20, 20);
    button.setImagePosition(QVEButton::ImageLeft);
    // The image is drawn 15 by 15 and starts 9 points from the left, whatever the x of the given
    // frame. It is centred vertically in that frame: 5 + (20 - 15) / 2 = 7.5.
    EXPECT_EQ(button.drawnImageFrame(image), QRectF(9, 7.5, 15, 15));
    button.setImagePosition(QVEButton::ImageRight);
    EXPECT_EQ(button.drawnImageFrame(image), QRectF(40 + 20 - 15 - 9, 7.5, 15, 15));
    // With the image alone there is no title to leave room for, and the given frame comes back
    // unchanged at its full 20 by 20.
    button.setImagePosition(QVEButton::ImageOnly);
    EXPECT_EQ(button.drawnImageFrame(image), image);
}

TEST(RoundedButton, CapsuleEndsAreHalfTheHeightAndBodyFollowsState) {
    QVERoundedButton button({0, 0, 100, 30}, nullptr);
    // The shadow is removed so that the body alone decides the alpha of the pixels near the ends.
    button.setButtonShadow(std::nullopt);
    QImage img = render(button);
    // The left end is a circle of radius 15 around (15, 15). The centre of this pixel, (2.5, 3.5),
    // is about 17 away from that point and so must stay clear.
    EXPECT_EQ(img.pixelColor(2, 3).alpha(), 0) << "outside the radius-15 end";
    EXPECT_EQ(img.pixelColor(15, 1), QVEStyle::mainButtonColor());
    EXPECT_EQ(img.pixelColor(1, 15), QVEStyle::mainButtonColor());
    EXPECT_EQ(img.pixelColor(97, 3).alpha(), 0);

    button.setToggle(true);
    button.setState(QVEButton::On);
    EXPECT_EQ(render(button).pixelColor(50, 15), QVEStyle::panelSelectionColor());
    // The button is still on, so this also shows that the held colour wins over the selection
    // colour.
    button.setDown(true);
    const QColor held = render(button).pixelColor(50, 15);
    EXPECT_EQ(held, QVEStyle::brighterButtonColor());
    EXPECT_GE(test_input::contrast(held, QVEStyle::mainButtonColor()), 1.5) << "held stands apart from rest";
    button.setDown(false);
    // No state is written between the On above and this line: with toggling turned off, the body
    // goes back to the rest colour.
    button.setToggle(false);
    EXPECT_EQ(render(button).pixelColor(50, 15), QVEStyle::mainButtonColor());
}

TEST(RoundedButton, GradientReversesWhilePressed) {
    QVERoundedButton button({0, 0, 100, 30}, nullptr);
    button.setButtonShadow(std::nullopt);
    button.setHasGradient(true);
    QImage img = render(button);
    // Rows 1 and 28 lie equally far from the two edges of the 30 rows, so reversing the gradient
    // must swap their colours exactly.
    const QColor top = img.pixelColor(50, 1), bottom = img.pixelColor(50, 28);
    // A pixel one row in is already a little way along the gradient, so the test asks which end
    // colour is nearer instead of asking for equality.
    EXPECT_LT(distance(top, hex(0x787982)), distance(top, hex(0x606060)));
    EXPECT_LT(distance(bottom, hex(0x606060)), distance(bottom, hex(0x787982)));
    button.setDown(true);
    img = render(button);
    EXPECT_EQ(img.pixelColor(50, 1), bottom);
    EXPECT_EQ(img.pixelColor(50, 28), top);
}

// Leaving does not return to the first colour: the title starts in the secondary text colour,
// turns brightest on entry and ends in the secondary bright colour.
TEST(HighlightableText, HoverMovesThroughTheColourSequence) {
    QVEWelcomeScreenHighlightableText text;
    text.setTitle(QStringLiteral("Open"));
    EXPECT_EQ(text.attributedTitle().color, QVEStyle::secondaryTextColor());
    text.mouseEntered({});
    EXPECT_EQ(text.attributedTitle().color, QVEStyle::brightestColorText());
    EXPECT_EQ(text.attributedTitle().text, QStringLiteral("Open"));
    text.mouseExited({});
    EXPECT_EQ(text.attributedTitle().color, QVEStyle::secondaryBrightColor());
    ASSERT_TRUE(text.trackingArea());
    EXPECT_EQ(text.trackingArea()->options, appkit::DefaultHoverTracking);
}

TEST(HighlightableText, ReadyMadeTitlesReplaceTheGeneratedOne) {
    QWidget window;
    auto* text = new QVEWelcomeScreenHighlightableText;
    text->setTitle(QStringLiteral("generated"));
    text->setAlignment(Qt::AlignLeft);
    text->setNeedsAttributedString(true);
    text->setCustomAttribtuedText({QStringLiteral("rest"), QVEStyle::mediumFont(), Qt::gray, Qt::AlignHCenter});
    text->setCustomAttribtuedHighlightedText(
        {QStringLiteral("lit"), QVEStyle::mediumFont(), Qt::white, Qt::AlignHCenter});
    // From here on the window owns the view and deletes it. Both ready-made titles are set before
    // this move, so the rest title can be read right after it.
    text->setParent(&window);
    EXPECT_EQ(text->attributedTitle().text, QStringLiteral("rest"));
    EXPECT_EQ(text->alignment(), Qt::AlignHCenter) << "moving into a window centres";
    text->mouseEntered({});
    EXPECT_EQ(text->attributedTitle().text, QStringLiteral("lit"));
    text->mouseExited({});
    EXPECT_EQ(text->attributedTitle().text, QStringLiteral("rest"));
}

struct DownRecorder : QVEClickViewDelegate {
    int downs = 0;
    void didMouseDownInView(QVEClickView*, QPointF, QPointF, double, std::uint64_t) override { ++downs; }
};

TEST(WelcomeClickView, TintsWhileHoveredAndStillReportsClicks) {
    QVEWelcomScreenClickView view;
    view.resize(40, 20);
    DownRecorder delegate;
    view.setDelegate(&delegate);
    EXPECT_EQ(render(view).pixelColor(10, 10).alpha(), 0) << "transparent at rest";

    // A real enter through the tracking area, not a direct call.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.isCurrentlyInHover());
    QColor tint = QVEStyle::selectionColor();
    // A tenth of 255 is between 25 and 26, so the alpha check below allows one step of rounding
    // either way.
    tint.setAlphaF(0.1f);
    const QColor drawn = render(view).pixelColor(10, 10);
    EXPECT_NEAR(drawn.alpha(), tint.alpha(), 1);
    test_input::click(&view);
    EXPECT_EQ(delegate.downs, 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.isCurrentlyInHover());
    EXPECT_EQ(render(view).pixelColor(10, 10).alpha(), 0);
}

TEST(FlipButton, TwoHalvesMakeOnePillAndPressingDropsTheInnerShadow) {
    QWidget pill;
    pill.resize(64, 20);
    auto* left = new QVEFlipButton({0, 0, 32, 20}, &pill);
    auto* right = new QVEFlipButton({32, 0, 32, 20}, &pill);
    // Only the right half is told its side; the left one relies on the default. Pixel columns 31
    // and 32 are the two sides of the seam.
    right->setSide(QVEFlipButton::right);
    const QImage img = render(pill);
    const QColor body = QVEStyle::mainButtonColor();
    // Outer corners rounded, the seam straight.
    for (QPoint corner : {QPoint(0, 0), QPoint(0, 19), QPoint(63, 0), QPoint(63, 19)})
        EXPECT_EQ(img.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(img.pixelColor(31, 10), body);
    EXPECT_EQ(img.pixelColor(32, 10), body);
    EXPECT_EQ(img.pixelColor(31, 0).alpha(), 255);
    EXPECT_EQ(img.pixelColor(32, 19).alpha(), 255);

    // The inner shadow marks some edge pixel; held down, the whole body is the down colour.
    bool shaded = false;
    const QImage unpressed = render(*left);
    // Columns 6 to 25 of 32 stay away from both ends, so a differing pixel in the outer rows comes
    // from the shadow and not from the rounding.
    for (int x = 6; x < 26; ++x)
        for (int y : {0, 1, 18, 19}) shaded |= unpressed.pixelColor(x, y) != body;
    EXPECT_TRUE(shaded);
    left->setDown(true);
    const QImage pressed = render(*left);
    for (int x = 6; x < 26; ++x)
        for (int y : {0, 1, 10, 18, 19})
            ASSERT_EQ(pressed.pixelColor(x, y), QVEStyle::mainButtonDownstateColor()) << x << "," << y;
}

TEST(FlipButton, SideShowsAtTheNextRedrawOnly) {
    QVEFlipButton button({0, 0, 32, 20}, nullptr);
    EXPECT_EQ(render(button).pixelColor(0, 0).alpha(), 0);
    button.setSide(QVEFlipButton::right);
    // The rounding changes ends: the left corner, clear before, is now filled, and the right
    // corner at x 31 is clear.
    EXPECT_EQ(render(button).pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(render(button).pixelColor(31, 0).alpha(), 0);
}

TEST(WelcomeCloseButton, DiscFollowsHoverAndDownState) {
    QVEWelcomeScreenXButton button;
    appkit::setFrame(&button, {0, 0, 30, 30});
    ASSERT_TRUE(button.image());
    EXPECT_EQ(button.image()->size(), QSizeF(20, 20));
    EXPECT_EQ(button.cell().highlightedColor, hex(0xCECFD1));
    EXPECT_EQ(button.cell().downStateColor, hex(0xB9B9BB));
    // The point (15, 2) is covered by the disc but not by the icon, as the down state shows below
    // when it turns clear there. It therefore reads the disc colour alone.
    EXPECT_EQ(render(button).pixelColor(15, 2), hex(0x252546));
    button.mouseEntered({});
    EXPECT_TRUE(button.isInHoverMode());
    EXPECT_EQ(render(button).pixelColor(15, 2), hex(0x2F3F84));
    button.mouseExited({});
    button.setIsInDownState(true);
    EXPECT_EQ(render(button).pixelColor(15, 2).alpha(), 0) << "down and away: only the icon";
    EXPECT_GT(render(button).pixelColor(15, 15).alpha(), 0) << "the icon";
    // A second setup() must leave the icon at the size it already had, so the call can be
    // repeated.
    button.setup();
    EXPECT_EQ(button.image()->size(), QSizeF(20, 20)) << "setup runs again";
}

} // namespace
