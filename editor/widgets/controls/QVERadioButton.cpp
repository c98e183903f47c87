#include <editor/widgets/controls/QVERadioButton.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

QVERadioButton::QVERadioButton(QWidget* parent) : QVEButton(parent) { QVERadioButton::configureButton(); }

void QVERadioButton::configureButton() {
    QVEButton::configureButton();
    setButtonType(Radio);
    setImagePosition(ImageOnly);
    setBordered(false);
}

void QVERadioButton::drawImage(appkit::Painter& p, const QRectF& frame) {
    // The mark dims with the face: a dimmed dark face alone is lost on the dark panels.
    const bool enabled = isEnabled();
    // Held down, the face lightens as the other buttons' faces do.
    const QColor face = !enabled          ? disabledFaceColor(QVEStyle::primaryTextBoxColor())
                        : isHighlighted() ? QVEStyle::brighterButtonColor()
                                          : QVEStyle::primaryTextBoxColor();
    const QColor mark = enabled ? QVEStyle::secondaryTextColor() : disabledMarkColor(QVEStyle::secondaryTextColor());
    p.fillRect(faceSquare(frame), face);
    if (state() == On) p.fillRect(markSquare(frame), mark, appkit::Compositing::SourceOver);
    if (state() == Mixed) QVESwitchButton::drawMixedBar(p, markSquare(frame), mark);
}
