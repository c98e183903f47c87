/*
 * Sets up a text field as a caption and measures its text, with one width rule shared by explicit
 * sizing and layout.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <QFontMetricsF>

#include <cmath>

QVELabelTextField::QVELabelTextField(QWidget* parent) : QVETextField(parent) {
    setThemeFont(fontWithConditionalName(QStringLiteral("Gotham-Book"), QVESystemMetrics::smallSystemFontSize));
    setReadOnly(true);
    // A read-only line edit can still take focus, so that is turned off separately.
    setFocusPolicy(Qt::NoFocus);
    setTextColor(QVESystemMetrics::disabledControlTextColor());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

namespace {
double textWidth(const QLineEdit& field) {
    // Rounding up keeps the last glyph from being cut: a text 30.2 wide gives 31 + 4 = 35.
    return std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text())) + 4;
}
} // namespace

void QVELabelTextField::sizeToFit() {
    appkit::setFrameSize(this, QSizeF(textWidth(*this), std::ceil(QFontMetricsF(font()).height())));
}

QSizeF QVELabelTextField::intrinsicContentSize() const {
    QSizeF size = QVETextField::intrinsicContentSize();
    // A preferred width of -1 means none is set; the height stays the base field's.
    if (preferredContentSize().width() == -1) size.setWidth(textWidth(*this));
    return size;
}
