#include <editor/widgets/controls/QVENumberFormatter.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

void QVENumberFormatter::setMinimumFractionDigits(int digits) {
    minimumFractionDigits_ = std::max(0, digits);
    maximumFractionDigits_ = std::max(maximumFractionDigits_, minimumFractionDigits_);
}

void QVENumberFormatter::setMaximumFractionDigits(int digits) {
    maximumFractionDigits_ = std::max(0, digits);
    minimumFractionDigits_ = std::min(minimumFractionDigits_, maximumFractionDigits_);
}

QString QVENumberFormatter::stringFromNumber(double value) const {
    const int digits = numberStyle_ == DecimalStyle ? maximumFractionDigits_ : 0;
    QString text = QString::number(value, 'f', digits);
    // Trailing zeros go, down to the minimum number of fraction digits.
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        qsizetype keep = text.size();
        while (keep > dot + 1 + minimumFractionDigits_ && text[keep - 1] == u'0') --keep;
        if (keep == dot + 1) keep = dot;
        text.truncate(keep);
    }
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text + (value < 0 ? negativeSuffix_ : positiveSuffix_);
}

std::optional<double> QVENumberFormatter::numberFromString(const QString& text) const {
    QString body = text.trimmed();
    for (const QString& suffix : {positiveSuffix_, negativeSuffix_})
        if (!suffix.isEmpty() && body.endsWith(suffix)) {
            body.chop(suffix.size());
            break;
        }
    bool ok = false;
    const double value = QLocale::c().toDouble(body.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    if (minimum_ && value < *minimum_) return std::nullopt;
    return value;
}
