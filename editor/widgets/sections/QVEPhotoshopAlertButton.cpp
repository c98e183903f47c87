#include <platform/appkit/geometry.h>
#include <editor/widgets/sections/QVEPhotoshopAlertButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEPhotoshopAlertButton::QVEPhotoshopAlertButton(QWidget* parent) : QVEButton(parent) {
    setBordered(false);
    // Qt tells of no move for a widget made inside its parent.
    QVEPhotoshopAlertButton::viewDidMoveToWindow();
}

QVEPhotoshopAlertButton::QVEPhotoshopAlertButton(const QRectF& frame, QWidget* parent)
    : QVEPhotoshopAlertButton(parent) {
    appkit::setFrame(this, frame);
    setPreferredContentSize(frame.size());
}

void QVEPhotoshopAlertButton::viewDidMoveToWindow() {
    setTrackingArea(appkit::TrackingArea{{}, appkit::DefaultHoverTracking});
    update();
    textStyle_.alignment = Qt::AlignHCenter;
    setMouseEntered(false);
}

void QVEPhotoshopAlertButton::mouseEntered(const appkit::MouseEvent& event) {
    QVEButton::mouseEntered(event);
    setMouseEntered(true);
}

void QVEPhotoshopAlertButton::mouseExited(const appkit::MouseEvent& event) {
    QVEButton::mouseExited(event);
    setMouseEntered(false);
}

void QVEPhotoshopAlertButton::setMouseEntered(bool on) {
    mouseEntered_ = on;
    restyleTitle();
}

void QVEPhotoshopAlertButton::setTitle(const QString& title) {
    QVEButton::setTitle(title);
    restyleTitle();
}

void QVEPhotoshopAlertButton::restyleTitle() {
    attributedTitle_ = {title(), fontWithConditionalName(QStringLiteral("Gotham-Book"), 15),
                        mouseEntered_ ? QVEStyle::welcomeScreenBrightestColor() : QVEStyle::brightestColor(),
                        textStyle_.alignment};
    update();
}

void QVEPhotoshopAlertButton::drawTitle(appkit::Painter& p, const QRectF& frame) {
    const AttributedTitle& t = attributedTitle_;
    if (t.text.isEmpty()) return;
    p.drawText(t.text, t.font, t.color, frame, int(t.alignment | Qt::AlignVCenter));
}
