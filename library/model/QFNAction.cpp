#include <platform/foundation/archiver.h>
#include <platform/foundation/orderedset.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNInstantiation.h>
#include <library/model/QFNUniqueIdentifierGenerator.h>

const QString QFNActionNameKey = QStringLiteral("name");
const QString QFNActionDocumentIdentifierKey = QStringLiteral("documentID");

QFNAction::QFNAction() : documentID_(QFNUniqueIdentifierGenerator::generateUniqueIdentifier()) {}

QString QFNAction::name() const { return name_; }
void QFNAction::setName(const QString& name) { name_ = name; }
QString QFNAction::documentID() const { return documentID_; }
void QFNAction::setDocumentID(const QString& documentID) { documentID_ = documentID; }
QString QFNAction::heritageID() const { return heritageID_; }
void QFNAction::setHeritageID(const QString& heritageID) { heritageID_ = heritageID; }

QString QFNAction::absoluteID() const {
    if (heritageID_.isNull()) return documentID();
    return heritageID_ + documentID();
}

QFNActionRef QFNAction::duplicateWithRecord(QFNDuplicationRecord* record) const {
    auto copy = qfnNewInstanceLike(*this);
    if (!copy) return nullptr;
    copy->setName(name());
    copyPropertiesIntoAction(*copy);
    if (record) {
        copy->migrateReferencedIDs(*record);
        record->insert(documentID(), copy);
    }
    return copy;
}

QFNActionRef QFNAction::clone() const {
    auto twin = copy();
    if (twin) twin->setDocumentID(documentID_);
    return twin;
}

void QFNAction::copyPropertiesIntoAction(QFNAction&) const {}

void QFNAction::migrateReferencedIDs(const QFNDuplicationRecord&) {}

void QFNAction::reportFinish(bool finished) {
    // The delegate may drop the last other reference to this action while it is told.
    const auto self = std::static_pointer_cast<QFNAction>(ref());
    if (auto d = delegate_.lock()) d->didFinishAction(self, finished);
}

void QFNAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, name(), QFNActionNameKey);
    QFNCoding::encodeString(coder, documentID(), QFNActionDocumentIdentifierKey);
}

bool QFNAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // The identifier drawn when this object was made is the default, so one is
    // drawn for every decoded action, used or not.
    static const foundation::ArchiveKey nameKey(QFNActionNameKey), idKey(QFNActionDocumentIdentifierKey);
    name_ = QFNCoding::decodeStringForKey(coder, nameKey, name_);
    documentID_ = QFNCoding::decodeStringForKey(coder, idKey, documentID_);
    return true;
}

QList<foundation::ObjectRef> qfnDecodedObjects(const QVariant& stored) {
    QVariantList members;
    if (stored.metaType() == QMetaType::fromType<foundation::ObjectSet>()) {
        // Read in place: a copy of the set would copy its index too.
        const auto& set = *static_cast<const foundation::ObjectSet*>(stored.constData());
        return set.toList();
    }
    if (stored.metaType() == QMetaType::fromType<foundation::VariantSet>())
        members = stored.value<foundation::VariantSet>().members;
    else if (stored.metaType().id() == QMetaType::QVariantList)
        members = stored.toList();
    QList<foundation::ObjectRef> out;
    for (const QVariant& member : members)
        if (auto object = foundation::unboxObject(member)) out.append(object);
    return out;
}
