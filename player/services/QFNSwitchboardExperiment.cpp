/*
 * Keeps an experiment's defaults, its cohorts' value sets and the values in force, and answers
 * lookups from the values in force first. Cohorts are added, then one is drawn at random, or a
 * saved dictionary is restored directly. Every change to the values in force also resets the
 * cohort name.
 */
#include <platform/foundation/random.h>
#include <player/services/QFNSwitchboardExperiment.h>

const QString QFNSwitchboardExperiment::CohortKey = QStringLiteral("cohort");

QFNSwitchboardExperiment::QFNSwitchboardExperiment(const QString& name, const QVariantMap& parametersAndDefaultValues)
    : name_(name), parameters_(parametersAndDefaultValues.keys()), defaultProperties_(parametersAndDefaultValues) {}

std::shared_ptr<QFNSwitchboardExperiment>
QFNSwitchboardExperiment::experimentWithName(const QString& name, const QVariantMap& parametersAndDefaultValues) {
    return std::make_shared<QFNSwitchboardExperiment>(name, parametersAndDefaultValues);
}

std::shared_ptr<QFNSwitchboardExperiment>
QFNSwitchboardExperiment::experimentWithNameRestoredFromDictionary(const QString& name, const QVariantMap& dictionary) {
    // The dictionary becomes both the defaults and the values in force, so later updates change
    // only the latter.
    auto experiment = experimentWithName(name, dictionary);
    experiment->updateProperties(dictionary);
    return experiment;
}

void QFNSwitchboardExperiment::addCohortWithProperties(const QVariantMap& properties) {
    // A missing key gives an invalid variant, which fails the same type test as a non-string.
    // Adding a name again replaces its earlier values.
    const QVariant cohort = properties.value(CohortKey);
    if (cohort.metaType().id() != QMetaType::QString) return;
    cohortedProperties_.insert(cohort.toString(), properties);
}

void QFNSwitchboardExperiment::randomizeCohort() {
    const QStringList names = cohorts();
    if (names.isEmpty()) {
        cohort_ = QString();
        return;
    }
    // QStringList::at needs an index below the size, hence the early return for an empty list.
    cohort_ = names.at(int(foundation::randomUniform(quint32(names.size()))));
    activeProperties_ = cohortedProperties_.value(cohort_);
}

void QFNSwitchboardExperiment::updateProperties(const QVariantMap& properties) {
    if (!activeProperties_) activeProperties_ = QVariantMap();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) activeProperties_->insert(it.key(), it.value());
    // Read from the merged map, not from the argument: with {cohort: "a", x: 1} in force, updating
    // with {x: 2} keeps cohort "a".
    const QVariant cohort = activeProperties_->value(CohortKey);
    cohort_ = cohort.metaType().id() == QMetaType::QString ? cohort.toString() : QString();
}

QVariant QFNSwitchboardExperiment::objectForKeyedSubscript(const QString& parameter) const {
    // The test is for the key, so an entry in force hides the default even if its value is
    // invalid.
    if (activeProperties_ && activeProperties_->contains(parameter)) return activeProperties_->value(parameter);
    return defaultProperties_.value(parameter);
}

QString QFNSwitchboardExperiment::description() const { return QStringLiteral("%1(%2)").arg(className(), name_); }
