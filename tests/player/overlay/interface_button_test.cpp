// Interface buttons: sizes from their parts, centring, and colour and opacity by state.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/graphics/fonts.h>
#include <platform/ui/window.h>
#include <player/overlay/QFNInterfaceButton.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <gtest/gtest.h>

#include "../clockedtest.h"

namespace {

// A solid image whose size in points equals its size in pixels, so the expected sizes can be read
// from the arguments.
graphics::Image box(double w, double h) {
    QImage image(int(w), int(h), QImage::Format_RGBA8888);
    image.fill(Qt::black);
    return graphics::Image(image);
}

class InterfaceButtonTest : public ClockedTest {};

} // namespace

TEST_F(InterfaceButtonTest, SizesAndPlacesItsParts) {
    QFNInterfaceButton iconOnly(box(20, 20), nullptr);
    EXPECT_EQ(iconOnly.bounds().size(), QSizeF(20, 20));
    EXPECT_EQ(iconOnly.iconView()->center(), QPointF(10, 10));

    QFont font = graphics::systemFont(12);
    QFNInterfaceButton captioned(QFNInterfaceButtonAutoResizingSize, box(20, 20), font, "play", {}, nullptr);
    // The caption's size depends on the font, so the expected bounds are built from the measured
    // label: widths add up, and the taller part sets the height.
    const QSizeF caption = captioned.textLabel()->bounds().size();
    EXPECT_EQ(captioned.bounds().size(), QSizeF(20 + caption.width(), std::max(20.0, caption.height())));
    EXPECT_EQ(captioned.textLabel()->text(), "PLAY") << "captions are upper case";
    EXPECT_EQ(captioned.textLabel()->frame().left(), 20) << "beside the icon, no shift when they fill the width";

    QFNInterfaceButton withBackground(box(10, 10), box(30, 30), nullptr);
    EXPECT_EQ(withBackground.bounds().size(), QSizeF(30, 30));
    // The shift is half of the width the icon leaves free, (30 - 10) / 2 = 10, added to the icon's
    // own middle at 5.
    EXPECT_EQ(withBackground.iconView()->center(), QPointF(15, 15)) << "moved right by the shift of 10";
    EXPECT_EQ(withBackground.backgroundView()->center(), QPointF(15, 15));
}

TEST_F(InterfaceButtonTest, OpacityAndColourFollowTheState) {
    QFNInterfaceButton button(box(20, 20), nullptr);
    const auto& icon = button.iconView();
    // Opacity by state: 0.4 at rest, 0.6 highlighted, 1.0 selected and 0.2 disabled.
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.4);
    EXPECT_EQ(icon->backgroundColor(), QColor(Qt::black));
    button.setHighlighted(true);
    advance(0.125);
    EXPECT_NEAR(icon->presentationAlpha(), 0.5, 1e-9) << "half-way to 0.6 over 0.25 s, linear";
    // 0.325 s have now passed, more than the 0.25 s fade, so the value rests at its target.
    advance(0.2);
    EXPECT_NEAR(icon->presentationAlpha(), 0.6, 1e-9);
    button.setHighlighted(false);
    button.setSelected(true);
    // Read without advancing the clock: unlike the highlight, this change has no fade.
    EXPECT_DOUBLE_EQ(icon->presentationAlpha(), 1.0) << "selected shows at once";
    EXPECT_EQ(icon->backgroundColor(), QFNColorExtensions::quillonblueColor().toQColor());
    button.setEnabled(false);
    // Disabled outranks selected for the opacity, while the colour goes on following the
    // selection.
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.2);
    EXPECT_EQ(icon->backgroundColor(), QFNColorExtensions::quillonblueColor().toQColor()) << "still selected";
    button.setAlphaDisabled(0.1);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.2) << "shows at the next refresh";
    // The setter only stores the value; returning to the foreground makes the button apply it.
    foundation::NotificationCenter::defaultCenter().post(ui::ApplicationWillEnterForegroundNotification);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.1);
}

TEST_F(InterfaceButtonTest, ReplacingMissingPartsDoesNothingAndTapsActOnUpInside) {
    // Declared before the button because the handler keeps a reference to it.
    int taps = 0;
    auto button = std::make_shared<QFNInterfaceButton>(QSizeF(40, 40), graphics::Image(), std::nullopt, QString(),
                                                       graphics::Image(), [&](ui::Control&) { ++taps; });
    // Replacing swaps a part that exists and does not create one, so a button made without images
    // stays without them.
    button->replaceIconWithIcon(box(5, 5));
    button->replaceBackgroundWithBackground(box(5, 5));
    EXPECT_FALSE(button->iconView());
    EXPECT_FALSE(button->backgroundView());
    ui::Window window(QSizeF(100, 100));
    window.rootView()->addSubview(button);
    window.touchBegan(1, QPointF(10, 10));
    // The touch going down is not yet a tap; the action waits for the touch with the same id to
    // end inside the button.
    EXPECT_EQ(taps, 0);
    window.touchEnded(1, QPointF(10, 10));
    EXPECT_EQ(taps, 1);
}
