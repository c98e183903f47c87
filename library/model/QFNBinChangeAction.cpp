#include <model/QFNBinChangeAction.h>
#include <model/QFNCoding.h>

namespace {

const QString kBinKey = QStringLiteral("Bin");

} // namespace

void QFNBinChangeAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNBinChangeAction*>(&action)) copy->binName_ = binName_;
}

// Object keys use the plain decoder: absent reads as none.

void QFNBinChangeAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encodeString(coder, binName_, kBinKey);
}

bool QFNBinChangeAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    binName_ = QFNCoding::decodeStringForKey(coder, kBinKey);
    return true;
}
