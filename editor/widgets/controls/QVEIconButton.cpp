/*
 * Makes a borderless button show only its image and lets a hover cell choose the colours. Mouse
 * entry and exit set the cell's hovering flag and ask for a repaint. The colour and size accessors
 * forward to that same cell, so it must be installed before any of them is used.
 */
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/controls/QVEIconButton.h>

QVEIconButton::QVEIconButton(QWidget* parent) : QVEBorderlessButton(parent) { QVEIconButton::configureButton(); }

void QVEIconButton::configureButton() {
    // The new cell starts without colours and not hovering; settings made on an earlier cell do
    // not carry over to it.
    auto cell = std::make_unique<QVEHoverButtonCell>();
    cell->setIconSize({-1, -1});
    installHoverCell(std::move(cell));
    QVEBorderlessButton::configureButton();
    setImagePosition(ImageOnly);
    setTrackingArea(appkit::TrackingArea{QRectF(QPointF(0, 0), size()),
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingActiveAlways});
}

void QVEIconButton::mouseEntered(const appkit::MouseEvent&) {
    // Entering a disabled button sets the flag to false, so the resting tint and face stay.
    hoverCell()->setHovering(isEnabled());
    update();
}

void QVEIconButton::mouseExited(const appkit::MouseEvent&) {
    hoverCell()->setHovering(false);
    update();
}

void QVEIconButton::setVisible(bool visible) {
    QVEBorderlessButton::setVisible(visible);
    // Hiding drops the hover state without waiting for the mouse to leave, so the button does not
    // come back in its hover tint.
    if (!visible) hoverCell()->setHovering(false);
}

std::optional<QColor> QVEIconButton::normalIconColor() const { return hoverCell()->normalColor(); }
void QVEIconButton::setNormalIconColor(std::optional<QColor> color) { hoverCell()->setNormalColor(color); }
std::optional<QColor> QVEIconButton::hoveringIconColor() const { return hoverCell()->hoveringColor(); }
// An unset hover colour falls back to the theme's hover colour, not to the normal colour set here.
void QVEIconButton::setHoveringIconColor(std::optional<QColor> color) { hoverCell()->setHoveringColor(color); }
std::optional<QColor> QVEIconButton::highlightedIconColor() const { return hoverCell()->highlightedColor(); }
void QVEIconButton::setHighlightedIconColor(std::optional<QColor> color) { hoverCell()->setHighlightedColor(color); }
std::optional<QColor> QVEIconButton::backgroundColor() const { return hoverCell()->backgroundColor(); }
void QVEIconButton::setBackgroundColor(std::optional<QColor> color) { hoverCell()->setBackgroundColor(color); }
std::optional<QColor> QVEIconButton::highlightedBackgroundColor() const {
    return hoverCell()->highlightedBackgroundColor();
}
void QVEIconButton::setHighlightedBackgroundColor(std::optional<QColor> color) {
    hoverCell()->setHighlightedBackgroundColor(color);
}
std::optional<QColor> QVEIconButton::hoveringBackgroundColor() const { return hoverCell()->hoveringBackgroundColor(); }
// Without this colour, hovering keeps the plain background.
void QVEIconButton::setHoveringBackgroundColor(std::optional<QColor> color) {
    hoverCell()->setHoveringBackgroundColor(color);
}
QSizeF QVEIconButton::iconSize() const { return hoverCell()->iconSize(); }
// A negative side takes the frame's: an icon size of 16 by -1 in a 24 by 20 frame gives 16 by 20,
// inset 4 from the left.
void QVEIconButton::setIconSize(const QSizeF& size) { hoverCell()->setIconSize(size); }
