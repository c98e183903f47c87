/*
 * Copies, writes and reads an action whose one field of its own is a string stored under "Bin";
 * each step runs the QFNAction part first.
 */
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNCoding.h>

namespace {

const QString kBinKey = QStringLiteral("Bin");

const QFNCoding::FieldTable<QFNBinChangeAction>& binFields() {
    using B = QFNBinChangeAction;
    static const auto& fields = *new QFNCoding::FieldTable<B>{
        {kBinKey, QFNCoding::Kind::String, &B::binName, &B::setBinName, QString()},
    };
    return fields;
}

} // namespace

void QFNBinChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    // A target of another class makes the cast null and gets only the base fields.
    if (auto* copy = qobject_cast<QFNBinChangeAction*>(&action)) copy->binName_ = binName_;
}

void QFNBinChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(binFields(), *this, coder);
}

bool QFNBinChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // A failed base read stops here, before the bin name is touched.
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(binFields(), *this, coder);
    return true;
}
