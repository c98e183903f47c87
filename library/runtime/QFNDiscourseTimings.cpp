/*
 * Loads a JSON timing file, finds the entry of one line and turns its comma-separated strings into
 * lists of times. A file goes through timingFileWithContentsOfFile, then entryForLineName, whose
 * result the constructor accepts. Times are read in two ways over the same item parser:
 * timingsArrayFromString keeps whatever numbers it can, while damageInTimes names the first thing
 * wrong. Failures come back as empty optionals or messages.
 */
#include <platform/foundation/files.h>
#include <library/runtime/QFNDiscourseTimings.h>

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {
// A story's timing file holds a few hundred lines; anything far larger is not one.
constexpr qint64 kMaximumTimingFileSize = 32 * 1024 * 1024;
// A line's times, one for each word or sound: more than any line is read with.
constexpr qsizetype kMaximumTimes = 10000;

// A missing dictionary, a missing key and a value that is not a string all give the same empty
// result, so the constructor leaves that field unset.
std::optional<QString> member(const std::optional<QJsonObject>& dictionary, const char* key) {
    if (!dictionary) return std::nullopt;
    const QJsonValue value = dictionary->value(QLatin1String(key));
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// A whole item as a finite decimal number; white space around it is allowed.
std::optional<double> numberFromItem(QStringView item) {
    item = item.trimmed();
    if (item.isEmpty()) return std::nullopt;
    // QStringView reads in the C locale whatever the process's locale is; values
    // out of range fail.
    bool ok = false;
    // The full double is returned; the float conversion below is only a range test. 1e39 fits a
    // double but not a float, so it is refused.
    const double value = item.toDouble(&ok);
    // The lip-sync runs on single-precision times: a time past their range is damage, not a time.
    if (!ok || !std::isfinite(float(value))) return std::nullopt;
    return value;
}
} // namespace

QFNDiscourseTimings::QFNDiscourseTimings(const std::optional<QJsonObject>& dictionary,
                                         const std::shared_ptr<QFNDiscourseLine>&) {
    if (const auto phonemes = member(dictionary, "phonemes")) phonemes_ = phonemes->split(QLatin1Char(','));
    if (const auto s = member(dictionary, "phonemestart")) phonemeStart_ = timingsArrayFromString(*s);
    if (const auto s = member(dictionary, "phonemeend")) phonemeEnd_ = timingsArrayFromString(*s);
    if (const auto s = member(dictionary, "wordstart")) wordStart_ = timingsArrayFromString(*s);
    if (const auto s = member(dictionary, "wordend")) wordEnd_ = timingsArrayFromString(*s);
}

std::optional<QList<double>> QFNDiscourseTimings::timingsArrayFromString(const QString& string) {
    QList<double> numbers;
    for (QStringView item : QStringView(string).tokenize(QLatin1Char(','))) {
        // Tested before the next item is read: exactly 10000 numbers are accepted, and one more
        // item of whatever kind discards the whole list.
        if (numbers.size() == kMaximumTimes) return std::nullopt; // damage, see damageInTimes
        // Unreadable items are skipped without leaving a gap, so "0.1,x,0.5" gives two numbers,
        // 0.1 and 0.5.
        if (const auto number = numberFromItem(item)) numbers.append(*number);
    }
    if (numbers.isEmpty()) return std::nullopt;
    return numbers;
}

// Returns an empty string when the times are in order. Items count from 1 and equal neighbours are
// allowed: "0.2,0.5,0.5" passes, while "0.2,0.5,0.4" reports item 3.
QString QFNDiscourseTimings::damageInTimes(const QString& string) {
    double previous = 0;
    int index = 0;
    for (QStringView item : QStringView(string).tokenize(QLatin1Char(','))) {
        if (++index > kMaximumTimes) return QStringLiteral("more than %1 times").arg(kMaximumTimes);
        const auto number = numberFromItem(item);
        if (!number) return QStringLiteral("item %1 is no time").arg(index);
        // Tested before the order check, since previous starts at 0 and a negative first item
        // would otherwise be reported as out of order.
        if (*number < 0) return QStringLiteral("item %1 is negative").arg(index);
        if (*number < previous) return QStringLiteral("item %1 comes before the one ahead of it").arg(index);
        previous = *number;
    }
    return {};
}

QString QFNDiscourseTimings::timingFileNameForStringsFileName(const QString& stringsFileName) {
    // An extension in the given name is kept: "Page One.strings" becomes "page-one.strings.json".
    return stringsFileName.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".json");
}

QString QFNDiscourseTimings::timingKeyForLineName(const QString& lineName) {
    return lineName.toUpper().replace(QLatin1Char('-'), QLatin1Char(' '));
}

std::optional<QJsonObject> QFNDiscourseTimings::timingFileWithContentsOfFile(const QString& path,
                                                                             foundation::Error* error) {
    auto fail = [&](qint64 code, const QString& message) -> std::optional<QJsonObject> {
        if (error) *error = foundation::Error(QFNDiscourseTimingsErrorDomain, code, message);
        return std::nullopt;
    };
    const foundation::FileContents file = foundation::readRegularFile(path, kMaximumTimingFileSize);
    // Tested before the general failure below, which would otherwise report an oversized file as
    // unreadable.
    if (file.failure == foundation::FileContents::TooLarge)
        return fail(2, QStringLiteral("the timing file %1 is too large").arg(path));
    if (!file) return fail(1, QStringLiteral("cannot read the timing file %1").arg(path));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(3, QStringLiteral("the timing file %1 is damaged: %2").arg(path, parseError.errorString()));
    if (!document.isObject()) return fail(3, QStringLiteral("the timing file %1 holds no object").arg(path));
    // Clears any error left from an earlier call that used the same object.
    if (error) *error = foundation::Error();
    return document.object();
}

std::optional<QJsonObject> QFNDiscourseTimings::entryForLineName(const QJsonObject& timingFile,
                                                                 const QString& lineName) {
    const QJsonValue entry = timingFile.value(timingKeyForLineName(lineName));
    // A missing key yields an undefined value, which is no object either, so both cases end here.
    if (!entry.isObject()) return std::nullopt;
    return entry.toObject();
}
