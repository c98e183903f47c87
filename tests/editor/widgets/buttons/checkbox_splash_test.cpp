/*
 * Drives a check box and a splash screen button through their states and checks the geometry, the
 * colours of drawn pixels, the timer and the pictures that result. Sample points are worked out
 * from the rectangles the widgets report, then read from offscreen renders, either on a clear
 * ground or over the side panel's colour. Most tests take one widget through a sequence, so each
 * step starts from the state the last one left. The splash button's plain picture is one shared
 * object, and a size set on it outlives the button.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/buttons/QVESplashScreenButton.h>
#include <editor/widgets/buttons/QVEUICheckBox.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QVariantAnimation>

#include <tests/editor/widgets/test_input.h>

namespace {

using test_input::render;

// Allows 2 steps per channel, alpha included, for the rounding of blended drawing: 252 passes for
// 254, 251 does not.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

// How strongly a translucent colour stands out depends on what is behind it, so contrasts are
// measured over the panel and not on a clear ground.
QImage onPanel(QWidget& w) { return test_input::renderOver(w, QVEStyle::sidePanelColor()); }

TEST(CheckBox, OutlineTickAndTitleGeometry) {
    const QRectF f(0, 0, 16, 16);
    // The outline is inset 1.5 on each side: 16 - 3 = 13.
    EXPECT_EQ(QVEUICheckBox::boxRect(f), QRectF(1.5, 1.5, 13, 13));
    const auto tick = QVEUICheckBox::tickPoints(f);
    // The tick scales with the box: its points lie at (0.2, 0.4), (0.5, 0.75) and (1.15, 0.05) of
    // the 16-point size. Only the middle one is exact in binary, so the others are compared with a
    // tolerance.
    EXPECT_NEAR(tick[0].x(), 3.2, 1e-9);
    EXPECT_NEAR(tick[0].y(), 6.4, 1e-9);
    EXPECT_EQ(tick[1], QPointF(8, 12));
    EXPECT_NEAR(tick[2].x(), 18.4, 1e-9) << "the long stroke leaves the box";
    EXPECT_NEAR(tick[2].y(), 0.8, 1e-9);

    QVEUICheckBox box;
    box.setTitle(QStringLiteral("Loop"));
    appkit::setFrame(&box, {0, 0, 120, 20});
    const double points = QVEStyle::mediumBoldFont().pointSizeF();
    // The height used for centring is the font's point size, not the height of a laid-out line: a
    // 12-point font in 20 points would start at y = 4.
    EXPECT_DOUBLE_EQ(box.titleRectForBounds({0, 0, 120, 20}).y(), (20 - points) / 2);
    EXPECT_DOUBLE_EQ(box.titleRectForBounds({0, 0, 120, 20}).x(), box.titleRect().x() + 2);
}

TEST(CheckBox, ClicksToggleAndColoursFollowTheState) {
    QVEUICheckBox box;
    appkit::setFrame(&box, {0, 0, 24, 16});
    EXPECT_EQ(box.buttonType(), QVEButton::Switch);
    const QRectF f = box.imageRect();
    const QPoint outline(int(f.x() + 1.5), int(f.center().y()));
    // The tick's lowest point is at three quarters of the height; one pixel higher lands in the
    // stroke. For a 16-point box at 0 that is (8, 11), just above (8, 12).
    const QPoint tick(int(f.center().x()), int(f.bottom() - 0.25 * f.height()) - 1);
    const QImage off = render(box);
    EXPECT_TRUE(near(off.pixelColor(outline), QVEStyle::brightestColor())) << "outline";
    EXPECT_EQ(off.pixelColor(tick).alpha(), 0) << "no tick while off";
    test_input::click(&box);
    EXPECT_EQ(box.state(), QVEButton::On);
    EXPECT_TRUE(near(render(box).pixelColor(tick), QVEStyle::brightestColor())) << "tick";

    // Over the panel a check box sits on, resting, held and disabled stay apart, and a
    // disabled box draws outline and tick alike.
    const QColor resting = onPanel(box).pixelColor(outline);
    box.setDown(true);
    const QColor held = onPanel(box).pixelColor(outline);
    box.setDown(false);
    box.setEnabled(false);
    // The box is still On from the click, so the tick's point has ink to compare with the outline;
    // while off it would show the bare panel.
    const QImage disabled = onPanel(box);
    EXPECT_TRUE(near(disabled.pixelColor(outline), disabled.pixelColor(tick)));
    EXPECT_GE(test_input::contrast(resting, disabled.pixelColor(outline)), 2.0) << "disabled dims";
    EXPECT_GE(test_input::contrast(held, resting), 1.3) << "held differs";
    box.setEnabled(true);

    QVEUICheckBox titled;
    titled.setTitle(QStringLiteral("Loop"));
    appkit::setFrame(&titled, {0, 0, 80, 20});
    const QRect title = titled.titleRect().toRect();
    // Takes the strongest contrast in the whole title area, so the check does not depend on where
    // the font puts its strokes.
    const double bright = test_input::strongestContrast(onPanel(titled), title, QVEStyle::sidePanelColor());
    titled.setEnabled(false);
    EXPECT_LT(test_input::strongestContrast(onPanel(titled), title, QVEStyle::sidePanelColor()), bright / 2)
        << "a disabled title dims";

    // Four points in is within the outline and above the tick's start at (3.2, 6.4), so the fill
    // shows here although the box is On.
    const QPoint inside(int(f.x() + 4), int(f.y() + 4));
    EXPECT_EQ(render(box).pixelColor(inside).alpha(), 0);
    box.setBackgroundColor(Qt::red);
    EXPECT_EQ(render(box).pixelColor(inside), QColor(Qt::red));
    box.setup();
    EXPECT_FALSE(box.backgroundColor().isValid()) << "setup clears the fill";
}

TEST(SplashButton, MadeInCodeNeverNudgesUntilWoken) {
    QWidget window;
    auto* arrow = new QWidget(&window);
    arrow->move(100, 10);
    auto* button = new QVESplashScreenButton(&window);
    button->setArrow(arrow);
    EXPECT_FALSE(button->timer().isActive());
    button->awakeFromNib();
    EXPECT_TRUE(button->timer().isActive());
    EXPECT_EQ(button->timer().interval(), 3300);

    // A second nudge replaces the first, from the arrow's resting place.
    button->moveArrowRight();
    // Guarded because the next nudge may delete this animation; the check further down accepts it
    // either gone or stopped.
    QPointer<QVariantAnimation> first = button->nudge();
    ASSERT_TRUE(first);
    // Setting the time by hand spares the test any waiting. The way out is 6 points in 400 ms, so
    // 200 ms gives 100 + 3.
    first->setCurrentTime(200); // half way out
    EXPECT_EQ(arrow->pos(), QPoint(103, 10));
    button->moveArrowRight();
    EXPECT_NE(button->nudge(), first.data());
    EXPECT_TRUE(!first || first->state() == QAbstractAnimation::Stopped);
    EXPECT_EQ(arrow->pos(), QPoint(100, 10));
    // Had the second nudge started from the interrupted 103, the arrow would be at 109 here.
    button->nudge()->setCurrentTime(400);
    EXPECT_EQ(arrow->pos(), QPoint(106, 10)) << "6 points right of rest, not of the last nudge";
    EXPECT_EQ(button->nudge()->totalDuration(), 1600);
}

TEST(SplashButton, TimerStopsWithItsWindow) {
    QWidget window;
    auto* button = new QVESplashScreenButton(&window);
    button->awakeFromNib();
    test_input::present(window);
    window.close();
    EXPECT_FALSE(button->timer().isActive()) << "a closed window keeps no nudges going";

    QWidget other;
    auto* moved = new QVESplashScreenButton(&other);
    moved->awakeFromNib();
    moved->setParent(nullptr);
    EXPECT_FALSE(moved->timer().isActive()) << "left its window";
    // Reparenting alone restarts the timer, with no second awakeFromNib. This window is never
    // shown, so having a window is enough.
    moved->setParent(&other);
    EXPECT_TRUE(moved->timer().isActive()) << "back in a window";
    delete moved;
}

TEST(SplashButton, HoverTintsAndExitSizesTheSharedPicture) {
    QVESplashScreenButton button;
    const auto plain = QVESplashScreenButton::plainImage();
    ASSERT_TRUE(plain);
    auto tinted = button.hoverImage();
    EXPECT_EQ(tinted->size(), QSizeF(202, 30));
    // The middle is taken from the pixel dimensions, since size() is set separately and need not
    // match them.
    const QPoint middle(int(tinted->pixels().width() / 2), int(tinted->pixels().height() / 2));
    EXPECT_NE(tinted->pixels().pixelColor(middle), plain->pixels().pixelColor(middle));
    EXPECT_EQ(tinted->pixels().pixelColor(0, 0).alpha(), 0) << "the shape is kept";

    const QSizeF frame = appkit::frame(&button).size();
    button.mouseEntered({});
    EXPECT_NE(button.image(), plain);
    EXPECT_EQ(appkit::frame(&button).size(), frame) << "a swap never resizes";
    button.setIsInSplashScreen(false);
    // The hover picture's size follows the flag: 202 x 30 in the splash screen, 234 x 45 outside
    // it.
    EXPECT_EQ(button.hoverImage()->size(), QSizeF(234, 45));
    button.mouseExited({});
    EXPECT_EQ(button.image(), plain);
    EXPECT_EQ(plain->size(), QSizeF(234, 45)) << "every user of the name sees it";
    // The size was changed on the shared picture, so it is set back by hand; later tests in this
    // process would otherwise meet 234 x 45.
    plain->setSize({202, 30});

    // A press tints the picture; the release brings the plain one back.
    test_input::mouse(&button, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    EXPECT_NE(button.image(), plain);
    test_input::mouse(&button, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton);
    EXPECT_EQ(button.image(), plain);
}

} // namespace
