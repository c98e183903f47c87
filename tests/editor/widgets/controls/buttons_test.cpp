/*
 * Tests the button family: plain, icon, toggle, file, switch and radio. Behaviour is checked by
 * sending clicks and reading the state and the observer's calls, looks by rendering a button into
 * an image and sampling pixels. Where a button may be partly transparent it is drawn over the side
 * panel's colour, since that decides whether an icon can be seen. Colour differences are mostly
 * given as minimum contrast ratios, so theme colours can change as long as the states stay
 * distinguishable.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/widgets/controls/QVEFileButton.h>
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVERadioButton.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/controls/QVEToggleButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryFile>
#include <QUrl>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <functional>
#include <memory>

namespace {

using test_input::render;

TEST(Buttons, ToggleButtonEndsWithoutTargetWhileTheOthersAreTheirOwn) {
    QVEToggleButton toggle;
    // Reports go out through the target, which the other buttons set to themselves. A toggle
    // therefore stays silent, even with a delegate, until someone gives it a target.
    EXPECT_FALSE(toggle.targetAction().hasTarget());
    QVEIconButton icon;
    EXPECT_EQ(icon.targetAction().target(), &icon);
    QVEButton plain;
    EXPECT_EQ(plain.targetAction().target(), &plain);

    // Without a target a click changes the state but reports nothing.
    ObserverRecorder observer;
    toggle.setControlDelegate(&observer);
    test_input::click(&toggle);
    EXPECT_EQ(toggle.state(), QVEButton::On);
    EXPECT_TRUE(observer.calls.empty());
}

TEST(Buttons, ContextualMenuTakesTheMouseDownAndReportsNothing) {
    QWidget window;
    auto* button = new QVEButton(QRectF(0, 0, 60, 20), &window);
    // A toggle would turn On when clicked, so finding it Off afterwards shows that the menu took
    // the press.
    button->setButtonType(QVEButton::Toggle);
    QMenu menu;
    menu.addAction(QStringLiteral("Reset"));
    button->setMenu(&menu);
    ObserverRecorder observer;
    button->setControlDelegate(&observer);
    test_input::present(window);
    test_input::click(button);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(button->state(), QVEButton::Off);
    EXPECT_TRUE(observer.calls.empty());
    menu.close();
}

TEST(Buttons, HoverCellCentresTheIconAtItsSize) {
    QVEHoverButtonCell cell;
    // A side of -1 takes the frame's length. Width 10 in 20 is centred at (20 - 10) / 2 = 5, while
    // the height fills all 20.
    cell.setIconSize({10, -1});
    EXPECT_EQ(cell.iconRect(QRectF(0, 0, 20, 20)), QRectF(5, 0, 10, 20));
    cell.setIconSize({-1, -1});
    EXPECT_EQ(cell.iconRect(QRectF(2, 3, 16, 12)), QRectF(2, 3, 16, 12));
}

TEST(Buttons, HoverCellTintsByStateWithThemeFallbacks) {
    QVEHoverButtonCell cell;
    EXPECT_EQ(cell.tintColor(false), QVEStyle::buttonIconColorNormalColor());
    // The argument means held down. Without a face behind the icon the theme's highlighted colour
    // is not used; it applies once a highlighted background is set, as the next step shows.
    EXPECT_NE(cell.tintColor(true), QVEStyle::buttonIconColorHighlightedColor()) << "no face: never the panel's";
    cell.setHighlightedBackgroundColor(QColor(Qt::white));
    EXPECT_EQ(cell.tintColor(true), QVEStyle::buttonIconColorHighlightedColor()) << "on a held face";
    // An empty optional means no face at all, which is different from a transparent or default
    // colour.
    cell.setHighlightedBackgroundColor(std::nullopt);
    cell.setHovering(true);
    EXPECT_EQ(cell.tintColor(false), QVEStyle::buttonIconColorHoveringColor());
    // A colour set on the cell wins over the theme's; hovering changes the tint alone and adds no
    // fill.
    cell.setHoveringColor(QColor(Qt::red));
    EXPECT_EQ(cell.tintColor(false), QColor(Qt::red));
    EXPECT_FALSE(cell.fillColor(false).has_value());
}

// Hovered or held, an icon button stays in sight on the panel and its states stay apart:
// a face set only for rest stays while hovered and lightens while held.
TEST(Buttons, AHoveredOrHeldIconButtonKeepsItsFaceAndIcon) {
    const QColor panel = QVEStyle::sidePanelColor();
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    // Runs once without a face and once with a face set for the resting state only, since the held
    // icon must stand out from the bare panel as well as from a button colour.
    for (std::optional<QColor> face : {std::optional<QColor>(), std::optional(QVEStyle::mainButtonColor())}) {
        QVEIconButton icon;
        appkit::setFrameSize(&icon, {20, 20});
        icon.setIconSize({10, 10});
        icon.setImage(std::make_shared<appkit::Image>(square, 1.0));
        icon.setBackgroundColor(face);
        // Sets both flags on every call, so no state leaks from one picture to the next.
        auto shot = [&](bool hovering, bool held) {
            icon.hoverCell()->setHovering(hovering);
            icon.setDown(held);
            return test_input::renderOver(icon, panel);
        };
        const QImage rest = shot(false, false), hovered = shot(true, false), held = shot(true, true);
        // The 10 by 10 icon covers 5 to 15 in the frame of 20, so (10, 10) samples the icon and
        // (2, 2) the face, or the panel where there is no face.
        const QPoint mark(10, 10), corner(2, 2);
        EXPECT_EQ(hovered.pixelColor(corner), rest.pixelColor(corner)) << "the face stays while hovered";
        EXPECT_GE(test_input::contrast(held.pixelColor(mark), held.pixelColor(corner)), 2.0) << "held icon in sight";
        EXPECT_GE(test_input::contrast(held.pixelColor(mark), rest.pixelColor(mark)), 1.5) << "held apart from rest";
        EXPECT_GE(test_input::contrast(held.pixelColor(mark), hovered.pixelColor(mark)), 1.5) << "and from hover";
    }
}

// A real press, not only a held state set by hand, shows the held tint; the release the rest one.
TEST(Buttons, APressedIconButtonShowsItsHeldTintUntilReleased) {
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    QVEIconButton icon;
    appkit::setFrameSize(&icon, {20, 20});
    icon.setImage(std::make_shared<appkit::Image>(square, 1.0));
    icon.setNormalIconColor(QColor(Qt::blue));
    icon.setHighlightedIconColor(QColor(Qt::red));
    const QPoint mark(10, 10);
    const QImage rest = test_input::renderOver(icon, QVEStyle::sidePanelColor());
    EXPECT_EQ(rest.pixelColor(mark), QColor(Qt::blue));
    // Sent without its release, so the button is still held when it is rendered; a full click
    // would already be back in the resting state.
    test_input::mouse(&icon, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    EXPECT_EQ(test_input::renderOver(icon, QVEStyle::sidePanelColor()).pixelColor(mark), QColor(Qt::red)) << "pressed";
    // At release no button is down any more, hence NoButton.
    test_input::mouse(&icon, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton);
    EXPECT_EQ(test_input::renderOver(icon, QVEStyle::sidePanelColor()).pixelColor(mark), QColor(Qt::blue))
        << "released";
}

// Disabled, an icon or toggle button dims its picture and face as plain buttons dim their picture.
TEST(Buttons, ADisabledIconButtonDimsItsPicture) {
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    // Both kinds are made through the base type so the same checks run on each; the class name in
    // the message tells which one failed.
    const std::function<QVEButton*()> makers[] = {[] { return new QVEIconButton; }, [] { return new QVEToggleButton; }};
    for (const auto& make : makers) {
        std::unique_ptr<QVEButton> button(make());
        appkit::setFrameSize(button.get(), {20, 20});
        button->setImage(std::make_shared<appkit::Image>(square, 1.0));
        const QImage enabled = test_input::renderOver(*button, QVEStyle::sidePanelColor());
        // The same button is drawn before and after, so disabling is the only difference between
        // the two pictures.
        button->setEnabled(false);
        const QImage disabled = test_input::renderOver(*button, QVEStyle::sidePanelColor());
        EXPECT_GE(test_input::contrast(enabled.pixelColor(10, 10), disabled.pixelColor(10, 10)), 1.5)
            << button->metaObject()->className();
    }
}

TEST(Buttons, DisabledIconButtonShowsNoHoverButAToggleDoes) {
    QVEIconButton icon;
    icon.setEnabled(false);
    // A disabled icon button ignores the entering mouse, while a disabled toggle still marks
    // itself as hovered. A change to shared hover code has to keep this difference.
    icon.mouseEntered({});
    EXPECT_FALSE(icon.hoverCell()->isHovering());
    QVEToggleButton toggle;
    toggle.setEnabled(false);
    toggle.mouseEntered({});
    EXPECT_TRUE(toggle.hoverCell()->isHovering());

    QVEIconButton shown;
    shown.mouseEntered({});
    EXPECT_TRUE(shown.hoverCell()->isHovering());
    // Hiding clears the hover mark without a mouse-exit event, so the button does not come back
    // looking hovered.
    shown.setHidden(true);
    EXPECT_FALSE(shown.hoverCell()->isHovering());
}

TEST(Buttons, IconWithoutAreaDrawsOnlyTheBackground) {
    QVEIconButton icon;
    // An image with no width gives an image frame with no area. The centre stays transparent
    // although a blue background is set.
    icon.setImage(std::make_shared<appkit::Image>(QSizeF(0, 10)));
    icon.setBackgroundColor(QColor(Qt::blue));
    appkit::setFrameSize(&icon, {20, 20});
    icon.setIconSize({-1, -1});
    const QImage img = render(icon);
    EXPECT_EQ(img.pixelColor(10, 10).alpha(), 0) << "a zero-width image frame is empty";
}

TEST(Buttons, FileButtonShowsThePlaceholderForNoFile) {
    QVEFileButton button;
    EXPECT_TRUE(button.showsPlaceholder());
    button.setStandardizedValue(QStringLiteral("/stories/a.png"));
    EXPECT_EQ(button.standardizedValue(), QStringLiteral("/stories/a.png"));
    // An empty title counts as no file, so the placeholder returns.
    button.setTitle(QString());
    EXPECT_TRUE(button.showsPlaceholder());

    // Bookmark data that resolves to nothing shows the placeholder too.
    button.setStandardizedValue(QByteArray("file:///no/such/file.png"));
    EXPECT_TRUE(button.showsPlaceholder());
    // Bytes that are no URL at all must end in the placeholder as well. The letter g is not a hex
    // digit, so the escape stops after 02.
    button.setStandardizedValue(QByteArray("\x01\x02garbage"));
    EXPECT_TRUE(button.showsPlaceholder());

    QTemporaryFile file;
    // A temporary file gets its name and exists on disk only once opened, and the bookmark has to
    // point to a real file to resolve.
    ASSERT_TRUE(file.open());
    // The encoded URL is a byte array and so takes the bookmark path; the value reads back as the
    // plain local path.
    button.setStandardizedValue(QUrl::fromLocalFile(file.fileName()).toEncoded());
    EXPECT_EQ(button.standardizedValue(), file.fileName());

    // A nil last-known name keeps the title; a name replaces it.
    button.setLastKnownFilename(QString());
    EXPECT_EQ(button.title(), file.fileName());
    button.setLastKnownFilename(QStringLiteral("gone.png"));
    EXPECT_EQ(button.title(), QStringLiteral("gone.png"));
}

TEST(Buttons, SwitchAndRadioGeometryInA16PointFrame) {
    const QRectF frame(0, 0, 16, 16);
    // The squares are centred in the 16 point frame: side 10 leaves 3 on each side, the face is 1
    // further in, and the mark of 4 starts at 6. The radio's face of 12 starts at 2 and its mark
    // of 6 at 5. The pixel positions in the drawing tests rest on these numbers.
    EXPECT_EQ(QVESwitchButton::frameSquare(frame), QRectF(3, 3, 10, 10));
    EXPECT_EQ(QVESwitchButton::faceSquare(frame), QRectF(4, 4, 8, 8));
    EXPECT_EQ(QVESwitchButton::markSquare(frame), QRectF(6, 6, 4, 4));
    EXPECT_EQ(QVERadioButton::faceSquare(frame), QRectF(2, 2, 12, 12));
    EXPECT_EQ(QVERadioButton::markSquare(frame), QRectF(5, 5, 6, 6));
}

TEST(Buttons, SwitchDrawsItsStates) {
    QVESwitchButton sw;
    appkit::setFrameSize(&sw, {16, 16});
    sw.setAllowsMixedState(true);
    sw.setState(QVEButton::On);
    QImage img = render(sw);
    // The sampled points follow from the geometry: (3, 3) is the frame's corner, (4, 4) the
    // face's, and (7, 7) lies inside the mark, which runs from 6 to 10.
    EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::black)) << "frame";
    EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::white)) << "face";
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::black)) << "mark";

    sw.setState(QVEButton::Mixed);
    img = render(sw);
    // (6, 6) is the corner of the On mark, so white here proves the mark changed shape.
    EXPECT_EQ(img.pixelColor(6, 6), QColor(Qt::white)) << "mixed is a bar, not a square";
    EXPECT_LT(img.pixelColor(8, 7).lightness(), 60) << "the bar through the middle";

    sw.setState(QVEButton::On);
    sw.setEnabled(false);
    img = render(sw);
    // Compared as 8-bit values: a QColor made from 0.5 keeps 16 bits per channel and would not
    // equal the colour read from a pixel.
    EXPECT_EQ(img.pixel(3, 3), QColor::fromRgbF(0.5, 0.5, 0.5).rgb());
    EXPECT_EQ(img.pixel(4, 4), QColor::fromRgbF(0.9, 0.9, 0.9).rgb());
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::black));
}

TEST(Buttons, ADisabledRadioButtonLooksDisabledOnThePanel) {
    QVERadioButton radio;
    appkit::setFrameSize(&radio, {16, 16});
    radio.setAllowsMixedState(true);
    for (int state : {int(QVEButton::On), int(QVEButton::Mixed)}) {
        radio.setState(state);
        // The previous round left the button disabled, so it is enabled again before the reference
        // picture.
        radio.setEnabled(true);
        // (8, 8) lies within the mark, which covers 5 to 11.
        const QColor enabled = test_input::renderOver(radio, QVEStyle::sidePanelColor()).pixelColor(8, 8);
        radio.setEnabled(false);
        const QColor disabled = test_input::renderOver(radio, QVEStyle::sidePanelColor()).pixelColor(8, 8);
        EXPECT_GE(test_input::contrast(enabled, disabled), 2.0) << state;
    }
}

TEST(Buttons, AHeldRadioButtonLightensItsFaceAndKeepsItsMark) {
    QVERadioButton radio;
    appkit::setFrameSize(&radio, {16, 16});
    for (int state : {int(QVEButton::Off), int(QVEButton::On)}) {
        radio.setState(state);
        radio.setDown(false);
        const QImage rest = test_input::renderOver(radio, QVEStyle::sidePanelColor());
        radio.setDown(true);
        const QImage held = test_input::renderOver(radio, QVEStyle::sidePanelColor());
        EXPECT_GE(test_input::contrast(rest.pixelColor(3, 3), held.pixelColor(3, 3)), 1.5) << state;
        // Compares two yes-or-no answers: whether the centre has the same colour as (3, 3) at
        // rest, and whether it does when held. It fails if holding the button hides the mark or
        // makes one appear.
        EXPECT_EQ(rest.pixelColor(8, 8) == rest.pixelColor(3, 3), held.pixelColor(8, 8) == held.pixelColor(3, 3))
            << state;
    }
}

TEST(Buttons, SwitchCyclesThroughMixedOnlyWhenAllowed) {
    QVESwitchButton sw;
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        test_input::click(&sw);
        states.push_back(sw.state());
    }
    // Without the mixed state clicks only alternate between On and Off.
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
    QVERadioButton radio;
    radio.setAllowsMixedState(true);
    // Configuration runs after the setting here, so it would show if it reset the flag to a
    // default.
    radio.configureButton();
    EXPECT_TRUE(radio.allowsMixedState()) << "configuration keeps the mixed setting";
    test_input::click(&radio);
    test_input::click(&radio);
    // With three states the second click arrives at On; with two it would be back at Off.
    EXPECT_EQ(radio.state(), QVEButton::On);
}

TEST(Buttons, PreferredSizeReplacesTheNaturalOne) {
    QVEButton button(QRectF(0, 0, 80, 24), nullptr);
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(80, 24));
    // -1 leaves the width at its natural 80 and only the height is replaced. The frame follows at
    // once, without a separate resize.
    button.setPreferredContentSize({-1, 30});
    EXPECT_EQ(appkit::frame(&button).size(), QSizeF(80, 30));
    EXPECT_EQ(button.intrinsicContentSize().height(), 30);
}

TEST(Buttons, TheShownPictureSetsTheImageFrame) {
    auto solid = [](QSize size) {
        QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::white);
        return std::make_shared<appkit::Image>(pixels);
    };
    QVEButton button(QRectF(0, 0, 30, 30), nullptr);
    button.setButtonType(QVEButton::Toggle);
    button.setImagePosition(QVEButton::ImageOnly);
    // Without a border nothing is painted around the picture, so the transparent pixel checked
    // below is meaningful.
    button.setBordered(false);
    button.setImage(solid({16, 9}));
    button.setAlternateImage(solid({9, 6}));
    appkit::setFrameSize(&button, {30, 30});
    // Centred in 30 by 30: (30 - 16) / 2 = 7 and (30 - 9) / 2 = 10.5. The alternate picture of 9
    // by 6 starts at 10.5 and 12.
    EXPECT_EQ(button.imageRect(), QRectF(7, 10.5, 16, 9));
    button.setState(QVEButton::On);
    EXPECT_EQ(button.imageRect(), QRectF(10.5, 12, 9, 6)) << "the alternate picture at its own size";
    const QImage img = render(button);
    EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::white));
    // x 8 lies inside the main picture's box, which starts at 7, but left of the alternate's,
    // which starts at 10.5.
    EXPECT_EQ(img.pixelColor(8, 15).alpha(), 0) << "not stretched into the main picture's box";
}

TEST(Buttons, HeldDownABorderedButtonShowsIt) {
    QVEButton button(QRectF(0, 0, 80, 24), nullptr);
    button.setTitle(QStringLiteral("Apply"));
    // Sampled near the corner, so that the button's face is compared rather than its title.
    const QColor resting = render(button).pixelColor(4, 4);
    button.setDown(true);
    EXPECT_GE(test_input::contrast(render(button).pixelColor(4, 4), resting), 1.5);
}

} // namespace
