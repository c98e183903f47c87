#pragma once

// The phoneme and word times of one dialogue line, read from the line's entry in
// its discourse timing file. The file ("<strings file>.json", lower case, blanks as
// "-") maps upper-case line names ("-" as blanks) to objects whose members
// "phonemes", "phonemestart", "phonemeend", "wordstart" and "wordend" are strings
// of items separated by ",".

#include <platform/foundation/error.h>
#include <platform/foundation/object.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFNDiscourseLine;
class QFNDiscourseTimings;
using QFNDiscourseTimingsRef = std::shared_ptr<QFNDiscourseTimings>;

inline const QString QFNDiscourseTimingsErrorDomain = QStringLiteral("QFNDiscourseTimings");

class QFNDiscourseTimings : public foundation::Object {
    Q_OBJECT
public:
    QFNDiscourseTimings() = default;
    // A missing dictionary or member leaves that list absent.
    explicit QFNDiscourseTimings(const std::optional<QJsonObject>& dictionary,
                                 const std::shared_ptr<QFNDiscourseLine>& line = nullptr);

    // The numbers of the ","-separated items, in order; items that are not numbers
    // are skipped. Numbers are read the same in every locale ("0.1" is a tenth).
    // Absent (not empty) when no item is a number, or when there are more items than
    // any line has times (10,000).
    static std::optional<QList<double>> timingsArrayFromString(const QString& string);

    // What is wrong with a string of times read in step with a line's words (an item
    // that is no finite number, a negative time, a time before the one ahead of it,
    // more times than any line has),
    // or empty when nothing is: such times would put the line out of step.
    static QString damageInTimes(const QString& string);

    // "<name>.json" for a strings file name: lower case, every blank a "-".
    static QString timingFileNameForStringsFileName(const QString& stringsFileName);
    // The key of a line in its timing file: upper case, every "-" a blank.
    static QString timingKeyForLineName(const QString& lineName);
    // The parsed timing file; none with an error when it cannot be read or is not a
    // JSON object.
    static std::optional<QJsonObject> timingFileWithContentsOfFile(const QString& path,
                                                                   foundation::Error* error = nullptr);
    // The line's entry of a parsed timing file (absent when the entry is missing or
    // not an object).
    static std::optional<QJsonObject> entryForLineName(const QJsonObject& timingFile, const QString& lineName);

    // True when there are no phoneme start times: the line is then spoken by metering.
    bool isEmpty() const { return !phonemeStart_ || phonemeStart_->isEmpty(); }

    const std::optional<QStringList>& phonemes() const { return phonemes_; }
    const std::optional<QList<double>>& phonemeStart() const { return phonemeStart_; }
    const std::optional<QList<double>>& phonemeEnd() const { return phonemeEnd_; }
    const std::optional<QList<double>>& wordStart() const { return wordStart_; }
    const std::optional<QList<double>>& wordEnd() const { return wordEnd_; }

private:
    std::optional<QStringList> phonemes_;
    std::optional<QList<double>> phonemeStart_;
    std::optional<QList<double>> phonemeEnd_;
    std::optional<QList<double>> wordStart_;
    std::optional<QList<double>> wordEnd_;
};
