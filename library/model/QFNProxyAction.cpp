#include <model/QFNCoding.h>
#include <model/QFNProxyAction.h>

namespace {

const QString kTargetKey = QStringLiteral("Target");
const QString kDocumentKey = QStringLiteral("Document");

} // namespace

QFNProxyAction::QFNProxyAction(const QString& documentID) : referencedID_(documentID) {}

QFNActionRef QFNProxyAction::duplicateWithRecord(QFNDuplicationRecord*) const {
    auto copy = std::make_shared<QFNProxyAction>(referencedID_);
    copy->targetID_ = targetID_;
    return copy;
}

void QFNProxyAction::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    referencedID_ = QFNMigratedID(referencedID_, record);
    targetID_ = QFNMigratedID(targetID_, record);
}

// Object keys use the plain decoder: absent reads as none.

void QFNProxyAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encodeString(coder, targetID_, kTargetKey);
    QFNCoding::encodeString(coder, referencedID_, kDocumentKey);
}

bool QFNProxyAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    targetID_ = QFNCoding::decodeStringForKey(coder, kTargetKey);
    referencedID_ = QFNCoding::decodeStringForKey(coder, kDocumentKey);
    return true;
}
