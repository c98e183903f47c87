/*
 * Keeps the number as a double beside the shown text, so that a new unit, style or digit count can
 * redraw the text from it. Focus strips the suffix; the end of editing parses the text into
 * value_, hands over to the base class and puts the unit back.
 */
#include <platform/foundation/numbers.h>
#include <editor/widgets/controls/QVENumberTextField.h>

#include <limits>

QVENumberTextField::QVENumberTextField(QWidget* parent) : QVETextField(parent) {
    setFormatter(std::make_unique<QVENumberFormatter>());
}

QVariant QVENumberTextField::standardizedValue() const {
    if (const auto parsed = formatter()->numberFromString(text())) return *parsed;
    // Text the formatter refuses reads as its leading number (an empty text as 0).
    return foundation::doubleFromString(text());
}

void QVENumberTextField::setStandardizedValue(const QVariant& value) {
    // While the items disagree, value_ keeps its last number and just the base class sees the new
    // value.
    if (!hasMultipleValues()) {
        if (foundation::isNumber(value))
            value_ = value.toDouble();
        else if (const auto parsed = formatter()->numberFromString(value.toString()))
            value_ = *parsed;
        else
            value_.reset();
    }
    QVETextField::setStandardizedValue(value);
}

void QVENumberTextField::setUnit(const QString& unit) {
    unit_ = unit;
    setSuffix(unit);
}

// unit_ is left alone here, so focusInEvent can blank the suffix and the end of editing can bring
// it back.
void QVENumberTextField::setSuffix(const QString& suffix) {
    formatter()->setPositiveSuffix(suffix);
    formatter()->setNegativeSuffix(suffix);
    reformat();
}

void QVENumberTextField::reformat() {
    if (!value_ || (hasMultipleValues() && text().isEmpty())) return;
    setText(formatter()->stringFromNumber(*value_));
}

double QVENumberTextField::minimumValue() const {
    return formatter()->minimum().value_or(std::numeric_limits<double>::lowest());
}

void QVENumberTextField::setMinimumValue(double minimum) { formatter()->setMinimum(minimum); }

void QVENumberTextField::setNumberStyle(QVENumberFormatter::NumberStyle style) {
    formatter()->setNumberStyle(style);
    reformat();
}

void QVENumberTextField::setMinimumFractionDigits(int digits) {
    formatter()->setMinimumFractionDigits(digits);
    reformat();
}

void QVENumberTextField::setMaximumFractionDigits(int digits) {
    formatter()->setMaximumFractionDigits(digits);
    reformat();
}

void QVENumberTextField::focusInEvent(QFocusEvent* event) {
    // The author edits the bare number.
    setSuffix(QString());
    QVETextField::focusInEvent(event);
}

void QVENumberTextField::controlTextDidEndEditing() {
    // An empty text under multiple values means nothing was typed, so the differing values are not
    // overwritten.
    if (!(hasMultipleValues() && text().isEmpty())) {
        if (const auto parsed = formatter()->numberFromString(text())) {
            value_ = *parsed;
            QVETextField::controlTextDidEndEditing();
        }
    }
    // This also reformats: an accepted number appears in its full form, and a refused text gives
    // way to the old value_.
    setUnit(unit_);
}
