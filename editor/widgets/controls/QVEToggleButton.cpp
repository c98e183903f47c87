/*
 * Passes the pointer's entering and leaving on to the hover cell and repaints each time, so the
 * icon's look follows the pointer.
 */
#include <editor/widgets/controls/QVEHoverButtonCell.h>
#include <editor/widgets/controls/QVEToggleButton.h>

QVEToggleButton::QVEToggleButton(QWidget* parent) : QVEButton(parent) { QVEToggleButton::configureButton(); }

void QVEToggleButton::configureButton() {
    QVEButton::configureButton();
    auto cell = std::make_unique<QVEHoverButtonCell>();
    cell->setIconSize({-1, -1});
    // Installed before the tracking area is set, because both mouse handlers call straight into
    // hoverCell().
    installHoverCell(std::move(cell));
    setButtonType(Toggle);
    setImagePosition(ImageOnly);
    setBordered(false);
    setTrackingArea(appkit::TrackingArea{QRectF(QPointF(0, 0), size()),
                                         appkit::TrackingMouseEnteredAndExited | appkit::TrackingActiveAlways});
}

void QVEToggleButton::mouseEntered(const appkit::MouseEvent&) {
    hoverCell()->setHovering(true);
    update();
}

void QVEToggleButton::mouseExited(const appkit::MouseEvent&) {
    hoverCell()->setHovering(false);
    update();
}
