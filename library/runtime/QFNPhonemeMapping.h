#pragma once

// Phoneme -> timed mouth-tile steps, read from a mapping file chosen by the
// number of mouth tiles ("phoneme-<tiles>.json" in the base resources bundle).
// The file's top level maps phoneme symbols to arrays of steps {"index", "time"}.

#include <platform/foundation/object.h>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

extern const QString QFNBaseResourcesBundleName; // "BaseResources-iOS"

class QFNPhonemeTiming;
using QFNPhonemeTimingRef = std::shared_ptr<QFNPhonemeTiming>;
class QFNPhonemeMapping;
using QFNPhonemeMappingRef = std::shared_ptr<QFNPhonemeMapping>;

// One mouth step of a phoneme.
class QFNPhonemeTiming : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(double time READ time WRITE setTime)
    Q_PROPERTY(qint64 index READ index WRITE setIndex)
public:
    QFNPhonemeTiming() = default;
    QFNPhonemeTiming(double time, qint64 index) : time_(time), index_(index) {}
    // One step object of a mapping file: a missing or negative "index" gives 0; a
    // missing "time" or one outside 0 to 1 gives 1.0 (read in single precision).
    QFNPhonemeTiming(const QString& phoneme, const QJsonObject& step);

    // Where the step starts, as a fraction of the phoneme's duration.
    double time() const { return time_; }
    void setTime(double time) { time_ = time; }
    qint64 index() const { return index_; }
    void setIndex(qint64 index) { index_ = index; }

private:
    double time_ = 0;
    qint64 index_ = 0;
};

class QFNPhonemeMapping : public foundation::Object {
    Q_OBJECT
public:
    QFNPhonemeMapping() = default;
    // The parsed file: each phoneme's steps in file order (non-object steps are skipped).
    explicit QFNPhonemeMapping(const QJsonObject& dictionary);

    // The mapping file at path, or none when it cannot be read or is no JSON object.
    static QFNPhonemeMappingRef mappingWithContentsOfFile(const QString& path);
    // The path of "phoneme-<tiles>.json" in the base resources bundle of the main
    // bundle; a null string when there is none.
    static QString defaultMappingPathForNumberOfTiles(qint64 tiles);

    // The shared step shown for an unknown phoneme: tile 1 at 0.0.
    static QFNPhonemeTimingRef defaultTiming();

    // A symbol of three or more characters is looked up by its first two (stress
    // digits and the like are dropped); an unknown one gives the default step alone.
    QList<QFNPhonemeTimingRef> getTimingForPhoneme(const QString& phoneme) const;
    const QHash<QString, QList<QFNPhonemeTimingRef>>& phonemeMap() const { return phonemeMap_; }

private:
    QHash<QString, QList<QFNPhonemeTimingRef>> phonemeMap_;
};
