#include <library/model/QFNCoding.h>
#include <library/model/QFNProxyAction.h>

namespace {

const QString kTargetKey = QStringLiteral("Target");
const QString kDocumentKey = QStringLiteral("Document");

const QFNCoding::FieldTable<QFNProxyAction>& proxyFields() {
    using P = QFNProxyAction;
    static const auto& fields = *new QFNCoding::FieldTable<P>{
        {kTargetKey, QFNCoding::Kind::String, &P::targetID, &P::setTargetID, QString()},
        {kDocumentKey, QFNCoding::Kind::String, &P::documentID, &P::setReferencedID, QString()},
    };
    return fields;
}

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

void QFNProxyAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(proxyFields(), *this, coder);
}

bool QFNProxyAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(proxyFields(), *this, coder);
    return true;
}
