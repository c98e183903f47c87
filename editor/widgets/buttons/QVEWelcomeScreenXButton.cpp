#include <platform/graphics/path.h>
#include <editor/widgets/buttons/QVEWelcomeScreenXButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

QVEWelcomeScreenXButton::QVEWelcomeScreenXButton(QWidget* parent) : QVEButton(parent) {
    setup();
    // Qt tells of no move for a widget made inside its parent.
    QVEWelcomeScreenXButton::viewDidMoveToWindow();
}

void QVEWelcomeScreenXButton::setup() {
    const ImagePosition position = imagePosition();
    auto icon = button_images::named(QStringLiteral("QVEWelcomeWindowCloseIcon"));
    if (icon) icon->setSize({20, 20});
    setBezelStyle(2);
    setBordered(false);
    // A button made in code has no image position yet; the icon is its whole content.
    setImagePosition(position == NoImage ? ImageOnly : position);
    setImage(icon);
}

void QVEWelcomeScreenXButton::viewDidMoveToWindow() {
    // One area per view: moving again replaces it rather than adding another.
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
}

void QVEWelcomeScreenXButton::mouseEntered(const appkit::MouseEvent&) {
    isInHoverMode_ = true;
    update();
}

void QVEWelcomeScreenXButton::mouseExited(const appkit::MouseEvent&) {
    isInHoverMode_ = false;
    update();
}

void QVEWelcomeScreenXButton::drawBezel(appkit::Painter& p) {
    const graphics::Path disc = graphics::Path::ellipse(p.bounds());
    if (isInHoverMode_)
        p.fillPath(disc, QFNColorExtensions::colorWithHex(0x2F3F84, 1));
    else if (!isInDownState_)
        p.fillPath(disc, QFNColorExtensions::colorWithHex(0x252546, 1));
}
