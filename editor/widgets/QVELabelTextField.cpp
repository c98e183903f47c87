/*
 * Turns a text field into a caption with a small font and the disabled text colour.
 */
#include <editor/widgets/FontAdditions.h>
#include <editor/widgets/QVELabelTextField.h>
#include <editor/widgets/QVESystemMetrics.h>

QVELabelTextField::QVELabelTextField(QWidget* parent) : QVETextField(parent) {
    setThemeFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), QVESystemMetrics::smallSystemFontSize));
    setReadOnly(true);
    // Read-only alone would still let the field take the focus.
    setFocusPolicy(Qt::NoFocus);
    setTextColor(QVESystemMetrics::disabledControlTextColor());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
