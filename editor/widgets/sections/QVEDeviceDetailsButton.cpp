/*
 * Draws one segment of a button row from its place in the row and its down state. drawBezel fills
 * the outline from bodyPath in the colour showsDownLook selects, then lays the separators and the
 * edge line on top, so the body has to be filled first.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/sections/QVEDeviceDetailsButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

namespace {
// The header's radius() returns an 8 of its own, so the two must change together.
constexpr double kRadius = 8;
using Location = QVEDeviceDetailsButtonLocation;
} // namespace

QVEDeviceDetailsButton::QVEDeviceDetailsButton(QWidget* parent) : QVEButton(parent) { setup(); }

QVEDeviceDetailsButton::QVEDeviceDetailsButton(const QRectF& frame, QWidget* parent) : QVEDeviceDetailsButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVEDeviceDetailsButton::setup() {
    setBordered(false);
    setButtonType(MomentaryChange);
}

// Both masks start at zero, so neither a press nor the on state gives the down look until a caller
// sets the push-in bit.
bool QVEDeviceDetailsButton::showsDownLook() const {
    return (isHighlighted() && (highlightsBy_ & PushInCellMask)) || (state() == On && (showsStateBy_ & PushInCellMask));
}

// With y growing downwards the rounded corner is a lower one. For a right segment of 100 by 30 the
// side stops at (100, 22) and the arc around (92, 22) ends at (92, 30).
graphics::Path QVEDeviceDetailsButton::bodyPath(const QRectF& b) const {
    graphics::Path path;
    path.moveTo({b.right(), b.top()});
    if (buttonLocation_ == Location::right) {
        path.lineTo({b.right(), b.bottom() - kRadius});
        path.arc({b.right() - kRadius, b.bottom() - kRadius}, kRadius, 0, 90, false);
    } else {
        path.lineTo({b.right(), b.bottom()});
    }
    if (buttonLocation_ == Location::left) {
        path.lineTo({b.left() + kRadius, b.bottom()});
        path.arc({b.left() + kRadius, b.bottom() - kRadius}, kRadius, 90, 180, false);
    } else {
        path.lineTo({b.left(), b.bottom()});
    }
    path.lineTo({b.left(), b.top()});
    path.close();
    return path;
}

// In the button's flipped coordinates: y grows downwards from the top edge.
void QVEDeviceDetailsButton::drawBezel(appkit::Painter& p) {
    const QRectF b = p.bounds();
    const bool down = showsDownLook();
    p.fillPath(bodyPath(b), down ? QVEStyle::mainButtonDownstateColor() : QVEStyle::mainButtonColor());
    // Each segment draws its own side of a joint, so two that touch show a pair of lines in
    // different colours, and the row's outer ends stay bare.
    if (buttonLocation_ != Location::right)
        p.fillRect({b.right() - 1, 2, 1, b.height() - 4}, QVEStyle::primaryTextBoxColor());
    if (buttonLocation_ != Location::left)
        p.fillRect({0, 2, 1, b.height() - 4}, QFNColorExtensions::colorWithHex(0x55565D, 1));
    if (!down) p.fillRect({0, 0, b.width(), 1}, QFNColorExtensions::colorWithHex(0x68686E, 1));
}
