#include <library/model/QFNCoding.h>
#include <library/model/QFNPoseChangeAction.h>

namespace {

const QString kPoseKey = QStringLiteral("Pose");
const QString kTargetKey = QStringLiteral("Target");

const QFNCoding::FieldTable<QFNPoseChangeAction>& poseFields() {
    using P = QFNPoseChangeAction;
    static const auto& fields = *new QFNCoding::FieldTable<P>{
        {kPoseKey, QFNCoding::Kind::String, &P::poseName, &P::setPoseName, QString()},
        {kTargetKey, QFNCoding::Kind::String, &P::targetID, &P::setTargetID, QString()},
    };
    return fields;
}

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

void QFNPoseChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(poseFields(), *this, coder);
}

bool QFNPoseChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(poseFields(), *this, coder);
    return true;
}
