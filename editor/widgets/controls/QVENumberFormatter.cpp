/*
 * Writes numbers with a fixed number of digits, then trims zeros and adds the percent sign and
 * suffix; reading strips these in reverse order. The last text written is cached, so each setter
 * that affects writing clears it. The minimum plays no part in writing and leaves the cache alone.
 */
#include <editor/widgets/controls/QVENumberFormatter.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

void QVENumberFormatter::setMinimumFractionDigits(int digits) {
    minimumFractionDigits_ = std::max(0, digits);
    // Each limit pushes the other to keep minimum <= maximum: from 0 and 3, a minimum of 5 raises
    // the maximum to 5.
    maximumFractionDigits_ = std::max(maximumFractionDigits_, minimumFractionDigits_);
    last_.reset();
}

void QVENumberFormatter::setMaximumFractionDigits(int digits) {
    maximumFractionDigits_ = std::max(0, digits);
    minimumFractionDigits_ = std::min(minimumFractionDigits_, maximumFractionDigits_);
    last_.reset();
}

namespace {
constexpr double kPercent = 100;
const QString kPercentSign = QStringLiteral("%");
} // namespace

void QVENumberFormatter::setNumberStyle(NumberStyle style) {
    if (style == NoStyle || style == DecimalStyle || style == PercentStyle) numberStyle_ = style;
    last_.reset();
}

QString QVENumberFormatter::stringFromNumber(double value) const {
    if (last_ && last_->first == value) return last_->second;
    QString text = writtenNumber(value);
    last_.emplace(value, text);
    return text;
}

QString QVENumberFormatter::writtenNumber(double value) const {
    const int digits = numberStyle_ == NoStyle ? 0 : maximumFractionDigits_;
    const bool percent = numberStyle_ == PercentStyle;
    // Digits count after scaling: 0.125 with one digit in percent style gives "12.5".
    QString text = QString::number(percent ? value * kPercent : value, 'f', digits);
    // Trailing zeros go, down to the minimum number of fraction digits.
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        // With a minimum of 0, "2.500" becomes "2.5"; with a minimum of 2 it stops at "2.50".
        qsizetype keep = text.size();
        while (keep > dot + 1 + minimumFractionDigits_ && text[keep - 1] == u'0') --keep;
        // Only the point is left after the digits, as in "3.", so it goes too.
        if (keep == dot + 1) keep = dot;
        text.truncate(keep);
    }
    // A tiny negative such as -0.0001 at three digits is trimmed to "-0".
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    if (percent) text += kPercentSign;
    return text + (value < 0 ? negativeSuffix_ : positiveSuffix_);
}

std::optional<double> QVENumberFormatter::numberFromString(const QString& text) const {
    QString body = text.trimmed();
    // At most one suffix comes off, and before the percent sign, because it is written after it.
    for (const QString& suffix : {positiveSuffix_, negativeSuffix_})
        if (!suffix.isEmpty() && body.endsWith(suffix)) {
            body.chop(suffix.size());
            break;
        }
    body = body.trimmed();
    const bool percent = numberStyle_ == PercentStyle;
    // The author may leave the percent sign out: "40" in a percent field is 40 %.
    if (percent && body.endsWith(kPercentSign)) body = body.chopped(1).trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(body, &ok);
    // Empty text fails the conversion, and infinities or NaN are refused as well.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    if (percent) value /= kPercent;
    // The minimum is compared with the scaled number: "40" in percent style is 0.4 and fails a
    // minimum of 0.5.
    if (minimum_ && value < *minimum_) return std::nullopt;
    return value;
}
