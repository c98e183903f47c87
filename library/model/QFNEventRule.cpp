#include "model/QFNEventRule.h"

#include "model/QFNInstantiation.h"

QFNEventRule::QFNEventRule() = default;

QFNEventRuleRef QFNEventRule::duplicateWithRecord(QFNDuplicationRecord* record) const {
    auto copy = qfnNewInstanceLike(*this);
    if (!copy) return nullptr;
    copy->setName(name_);
    if (action_) copy->setAction(action_->duplicateWithRecord(record));
    copyPropertiesIntoRule(*copy);
    if (record) copy->migrateReferencedIDs(*record);
    return copy;
}

void QFNEventRule::copyPropertiesIntoRule(QFNEventRule&) const {}

void QFNEventRule::migrateReferencedIDs(const QFNDuplicationRecord&) {}
