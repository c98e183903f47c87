#pragma once

// A text field for one number: shown through its own formatter with a unit suffix
// (absent while the author edits), parsed back when editing ends, reported as a
// double, then shown with the unit again. Text the formatter refuses (not a number,
// below the minimum) is put back to the last value and not reported.

#include <editor/widgets/controls/QVETextField.h>

class QVENumberTextField : public QVETextField {
    Q_OBJECT
public:
    explicit QVENumberTextField(QWidget* parent = nullptr);

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;

    QString unit() const { return unit_; }
    void setUnit(const QString& unit);
    // The formatter's minimum; the lowest finite double when it has none.
    double minimumValue() const;
    void setMinimumValue(double minimum);
    QVENumberFormatter::NumberStyle numberStyle() const { return formatter()->numberStyle(); }
    void setNumberStyle(QVENumberFormatter::NumberStyle style);
    int minimumFractionDigits() const { return formatter()->minimumFractionDigits(); }
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const { return formatter()->maximumFractionDigits(); }
    void setMaximumFractionDigits(int digits);

protected:
    void controlTextDidEndEditing() override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void setSuffix(const QString& suffix);
    // Shows the value through the formatter, unless the field stands empty for
    // "Multiple Values" or holds no number.
    void reformat();

    QString unit_;
    std::optional<double> value_;
};
