/*
 * Differs from its base class in the font alone, set after the base constructor has applied the
 * medium one.
 */
#include <editor/widgets/controls/QVETitleTextField.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

QVETitleTextField::QVETitleTextField(QWidget* parent) : QVETextField(parent) {
    setThemeFont(fontWithConditionalName(QStringLiteral("Gotham-Bold"), QVESystemMetrics::smallSystemFontSize));
}
