#pragma once

// Turns numbers into text and back for number fields: plain whole numbers, decimals
// without grouping or percentages ("40%" for 0.4), the owner's fraction digits (of the
// percentage in percent style), an optional minimum and a suffix for each sign.

#include <QString>

#include <optional>
#include <utility>

class QVENumberFormatter {
public:
    enum NumberStyle { NoStyle = 0, DecimalStyle = 1, PercentStyle = 3 };

    NumberStyle numberStyle() const { return numberStyle_; }
    // A style number of none of the above leaves the style as it was.
    void setNumberStyle(NumberStyle style);
    int minimumFractionDigits() const { return minimumFractionDigits_; }
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const { return maximumFractionDigits_; }
    void setMaximumFractionDigits(int digits);
    bool usesGroupingSeparator() const { return false; }
    std::optional<double> minimum() const { return minimum_; }
    void setMinimum(std::optional<double> minimum) { minimum_ = minimum; }
    QString positiveSuffix() const { return positiveSuffix_; }
    void setPositiveSuffix(const QString& suffix) {
        positiveSuffix_ = suffix;
        last_.reset();
    }
    QString negativeSuffix() const { return negativeSuffix_; }
    void setNegativeSuffix(const QString& suffix) {
        negativeSuffix_ = suffix;
        last_.reset();
    }

    QString stringFromNumber(double value) const;
    // The number a text stands for (its suffix optional, and in percent style its percent
    // sign), or nothing when it is not a number or lies below the minimum.
    std::optional<double> numberFromString(const QString& text) const;

private:
    QString writtenNumber(double value) const;

    NumberStyle numberStyle_ = DecimalStyle;
    int minimumFractionDigits_ = 0;
    int maximumFractionDigits_ = 3;
    std::optional<double> minimum_;
    QString positiveSuffix_;
    QString negativeSuffix_;
    // The last number written and its text: a field shown again mostly shows the same number.
    mutable std::optional<std::pair<double, QString>> last_;
};
