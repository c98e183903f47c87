#include <model/QFNCoding.h>
#include <model/QFNPoseChangeAction.h>

namespace {

const QString kPoseKey = QStringLiteral("Pose");
const QString kTargetKey = QStringLiteral("Target");

} // namespace

void QFNPoseChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNPoseChangeAction*>(&action)) {
        copy->poseName_ = poseName_;
        copy->targetID_ = targetID_;
    }
}

void QFNPoseChangeAction::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    targetID_ = QFNMigratedID(targetID_, record);
}

// Object keys use the plain decoder: absent reads as none.

void QFNPoseChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encodeString(coder, poseName_, kPoseKey);
    QFNCoding::encodeString(coder, targetID_, kTargetKey);
}

bool QFNPoseChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    poseName_ = QFNCoding::decodeStringForKey(coder, kPoseKey);
    targetID_ = QFNCoding::decodeStringForKey(coder, kTargetKey);
    return true;
}
