/*
 * Applies a fixed look on top of the base button's configuration.
 */
#include <platform/graphics/fonts.h>
#include <editor/widgets/controls/QVEBorderlessButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

QVEBorderlessButton::QVEBorderlessButton(QWidget* parent) : QVEButton(parent) {
    // The base constructor ran only its own configureButton, as virtual calls made there do not
    // reach a subclass.
    QVEBorderlessButton::configureButton();
}

void QVEBorderlessButton::configureButton() {
    QVEButton::configureButton();
    setButtonType(MomentaryChange);
    setAlignment(Qt::AlignLeft);
    setFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), QVESystemMetrics::systemFontSize));
    setImagePosition(ImageLeft);
    setBordered(false);
}
