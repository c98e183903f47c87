#include "model/QFNBinChangeAction.h"
#include "model/QFNPoseChangeAction.h"
#include "model/QFNProxyAction.h"

#include "model/QFNCoding.h"

namespace {

const QString kBinKey = QStringLiteral("Bin");
const QString kPoseKey = QStringLiteral("Pose");
const QString kTargetKey = QStringLiteral("Target");
const QString kDocumentKey = QStringLiteral("Document");

// The identifier of the copy entered under id, or id itself when the record has none.
QString migratedID(const QString& id, const QFNDuplicationRecord& record) {
    if (id.isNull()) return id;
    const auto* copy = dynamic_cast<const QFNDocumentIdentifiable*>(record.value(id).get());
    return copy ? copy->documentID() : id;
}

} // namespace

// Bin change

void QFNBinChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNBinChangeAction*>(&action)) copy->binName_ = binName_;
}

// Pose change

void QFNPoseChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNPoseChangeAction*>(&action)) {
        copy->poseName_ = poseName_;
        copy->targetID_ = targetID_;
    }
}

void QFNPoseChangeAction::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    targetID_ = migratedID(targetID_, record);
}

// Proxy

QFNProxyAction::QFNProxyAction(const QString& documentID) : referencedID_(documentID) {}

QFNActionRef QFNProxyAction::duplicateWithRecord(QFNDuplicationRecord*) const {
    auto copy = std::make_shared<QFNProxyAction>(referencedID_);
    copy->targetID_ = targetID_;
    return copy;
}

void QFNProxyAction::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QFNAction::migrateReferencedIDs(record);
    referencedID_ = migratedID(referencedID_, record);
    targetID_ = migratedID(targetID_, record);
}

// Archives. Object keys use the plain decoder: absent reads as none.

void QFNBinChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encodeString(coder, binName_, kBinKey);
}

bool QFNBinChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    binName_ = QFNCoding::decodeStringForKey(coder, kBinKey);
    return true;
}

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
