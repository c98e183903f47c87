/*
 * Sets a text field's theme font once, at construction, to Gotham-Bold at the small system size.
 */
#include <editor/widgets/FontAdditions.h>
#include <editor/widgets/QVESystemMetrics.h>
#include <editor/widgets/QVETitleTextField.h>

QVETitleTextField::QVETitleTextField(QWidget* parent) : QVETextField(parent) {
    setThemeFont(fontWithConditionalName(QStringLiteral("Gotham-Bold"), QVESystemMetrics::smallSystemFontSize));
}
