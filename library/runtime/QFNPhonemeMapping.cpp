/*
 * Reads phoneme mapping files into lists of timed steps and answers lookups by phoneme. The path
 * from defaultMappingPathForNumberOfTiles goes to mappingWithContentsOfFile, which parses the JSON
 * and fills the map once; getTimingForPhoneme then only reads it. A file that cannot be read or
 * parsed is reported as a warning and gives null.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/problems.h>
#include <library/runtime/QFNPhonemeMapping.h>

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

const QString QFNBaseResourcesBundleName = QStringLiteral("BaseResources-iOS");

namespace {
// Mapping files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaximumMappingFileSize = 4 * 1024 * 1024;
} // namespace

QFNPhonemeTiming::QFNPhonemeTiming(const QString&, const QJsonObject& step) {
    const QJsonValue index = step.value(QStringLiteral("index"));
    if (index.isDouble()) {
        const double value = index.toDouble();
        // The upper bound keeps the value inside qint64, since converting a larger double is
        // undefined. Fractions are cut off, so 2.7 gives 2.
        index_ = value > 0 && value < 9e18 ? qint64(value) : 0;
    }
    time_ = 1.0;
    const QJsonValue time = step.value(QStringLiteral("time"));
    if (time.isDouble()) {
        // Narrowing comes before the range check, so 1.00000001 rounds to 1.0f and is accepted.
        const float value = float(time.toDouble());
        if (value >= 0.0f && value <= 1.0f) time_ = double(value);
    }
}

QFNPhonemeMapping::QFNPhonemeMapping(const QJsonObject& dictionary) {
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        QList<QFNPhonemeTimingRef> steps;
        // A value that is no array reads as an empty one, so its phoneme is still stored, with no
        // steps; looking it up gives an empty list, not the default step.
        for (const QJsonValue& step : it.value().toArray())
            if (step.isObject()) steps.append(std::make_shared<QFNPhonemeTiming>(it.key(), step.toObject()));
        phonemeMap_.insert(it.key(), steps);
    }
}

QFNPhonemeMappingRef QFNPhonemeMapping::mappingWithContentsOfFile(const QString& path) {
    if (path.isEmpty()) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumMappingFileSize) {
        foundation::Problems::report(foundation::ProblemSeverity::Warning, QStringLiteral("phoneme mapping ") + path,
                                     QStringLiteral("phoneme mapping: cannot read %1").arg(path));
        return nullptr;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("phoneme mapping ") + path,
            QStringLiteral("phoneme mapping: %1 is no JSON object: %2").arg(path, error.errorString()));
        return nullptr;
    }
    return std::make_shared<QFNPhonemeMapping>(document.object());
}

QString QFNPhonemeMapping::defaultMappingPathForNumberOfTiles(qint64 tiles) {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle()->bundleNamed(QFNBaseResourcesBundleName);
    if (!bundle) return {};
    const QString path = bundle->pathForResource(QStringLiteral("phoneme-%1").arg(tiles), QStringLiteral("json"));
    return path.isEmpty() ? QString() : path;
}

// Callers share this one object, so changing its time or index changes the step for every unknown
// phoneme.
QFNPhonemeTimingRef QFNPhonemeMapping::defaultTiming() {
    static const QFNPhonemeTimingRef timing = std::make_shared<QFNPhonemeTiming>(0.0, 1);
    return timing;
}

QList<QFNPhonemeTimingRef> QFNPhonemeMapping::getTimingForPhoneme(const QString& phoneme) const {
    // "AH0" is looked up as "AH", so a file key of three or more characters is never matched.
    const QString key = phoneme.size() >= 3 ? phoneme.left(2) : phoneme;
    const auto it = phonemeMap_.constFind(key);
    if (it == phonemeMap_.constEnd()) return {defaultTiming()};
    return it.value();
}
