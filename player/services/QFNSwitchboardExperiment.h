#pragma once

#include <platform/foundation/object.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// One A/B experiment: its parameters with their defaults, its cohorts' values and the
// cohort in force.
class QFNSwitchboardExperiment : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString cohort READ cohort)
public:
    // The key of a cohort's name in its values.
    static const QString CohortKey; // "cohort"

    QFNSwitchboardExperiment() = default;
    // Declares the dictionary's keys as parameters, with its values as defaults; no cohort yet.
    QFNSwitchboardExperiment(const QString& name, const QVariantMap& parametersAndDefaultValues);
    static std::shared_ptr<QFNSwitchboardExperiment> experimentWithName(const QString& name,
                                                                        const QVariantMap& parametersAndDefaultValues);
    // As above, with the dictionary also in force (so its cohort too).
    static std::shared_ptr<QFNSwitchboardExperiment>
    experimentWithNameRestoredFromDictionary(const QString& name, const QVariantMap& dictionary);

    QString name() const { return name_; }
    QStringList parameters() const { return parameters_; }
    // Null until a cohort is in force.
    QString cohort() const { return cohort_; }
    QVariantMap defaultProperties() const { return defaultProperties_; }
    QStringList cohorts() const { return cohortedProperties_.keys(); }
    // Stores the values under their "cohort"; values without one are ignored.
    void addCohortWithProperties(const QVariantMap& properties);
    // One of the known cohorts, uniformly, becomes the one in force; none leaves nothing in force.
    void randomizeCohort();
    const std::optional<QVariantMap>& activeProperties() const { return activeProperties_; }
    // Copies the entries into the values in force; the cohort follows their "cohort".
    void updateProperties(const QVariantMap& properties);
    // The value in force, else the default, else none.
    QVariant objectForKeyedSubscript(const QString& parameter) const;
    QString description() const override;

private:
    QString name_;
    QStringList parameters_;
    QString cohort_;
    QVariantMap defaultProperties_;
    QMap<QString, QVariantMap> cohortedProperties_;
    std::optional<QVariantMap> activeProperties_;
};

using QFNSwitchboardExperimentRef = std::shared_ptr<QFNSwitchboardExperiment>;
