/*
 * Describes one asset for the preview link and moves that description in and out of a keyed
 * archive. registerClass ties the archived class name to a factory that makes an empty abstract,
 * and initWithCoder then fills it from the same keys encodeWithCoder writes. Decoding is lenient:
 * bad optional fields are left unset, and a bad identifier gives an empty abstract instead of a
 * failure.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/registry.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPreviewLog.h>

#include <QHash>

#include <mutex>

QVEAssetAbstract::QVEAssetAbstract(const QString& uniqueID, QVEAssetType type,
                                   const std::optional<QDateTime>& modificationDate)
    : uniqueID_(uniqueID), type_(type), modificationDate_(modificationDate) {}

std::shared_ptr<QVEAssetAbstract> QVEAssetAbstract::make(const QString& uniqueID, QVEAssetType type,
                                                         const std::optional<QDateTime>& modificationDate) {
    return std::make_shared<QVEAssetAbstract>(uniqueID, type, modificationDate);
}

// Has to run before an archive naming this class is decoded; call_once makes repeated or
// concurrent calls register it once.
void QVEAssetAbstract::registerClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        foundation::detail::registerObjectType<QVEAssetAbstract>();
        foundation::registerClass(
            &staticMetaObject, [] { return foundation::ObjectRef(make(QString(), QVEAssetType::unspecified)); },
            ArchivedClassName);
    });
}

QString QVEAssetAbstract::description() const {
    return QStringLiteral("Asset Abstract: {%1, %2}").arg(uniqueID_, QVEAssetTypeName(type_));
}

size_t QVEAssetAbstract::hash() const { return qHash(uniqueID_); }

// Neither the date nor the required identifiers count, so an abstract with a newer date still
// equals the old one. A null or foreign object fails the cast and is unequal.
bool QVEAssetAbstract::isEqual(const foundation::Object* other) const {
    const auto* o = dynamic_cast<const QVEAssetAbstract*>(other);
    return o && o->uniqueID_ == uniqueID_ && o->type_ == type_;
}

void QVEAssetAbstract::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject(QVariant(uniqueID_), idEncodingKey);
    coder.encodeInteger(static_cast<qint64>(type_), typeEncodingKey);
    // Unset and empty stay distinct: no list is archived as an invalid value, an empty one as an
    // empty list that reads back as set.
    coder.encodeObject(requiredIDs_ ? QVariant(QVariantList(requiredIDs_->begin(), requiredIDs_->end())) : QVariant(),
                       requiredIDsKey);
    coder.encodeObject(modificationDate_ ? QVariant(modificationDate_->toUTC()) : QVariant(), modificationDateKey);
}

bool QVEAssetAbstract::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // Cleared first, so a field the archive lacks cannot keep a value from before the decode.
    requiredIDs_.reset();
    modificationDate_.reset();
    const QVariant id = coder.decodeObjectForKey(idEncodingKey);
    if (id.typeId() != QMetaType::QString) {
        QVEPreviewLog(QStringLiteral("Warning! Asset abstracts require a valid ID."));
        uniqueID_ = QString();
        type_ = QVEAssetType::unspecified;
        return true;
    }
    uniqueID_ = id.toString();
    type_ = QVEAssetTypeFromRaw(coder.decodeIntegerForKey(typeEncodingKey));
    const QVariant ids = coder.decodeObjectForKey(requiredIDsKey);
    if (ids.typeId() == QMetaType::QVariantList) {
        QStringList list;
        bool allStrings = true;
        for (const QVariant& v : ids.toList()) {
            if (v.typeId() != QMetaType::QString) {
                allStrings = false;
                break;
            }
            list << v.toString();
        }
        // All or nothing: one element that is not a string leaves the whole list unset rather than
        // shortened.
        if (allStrings) requiredIDs_ = list;
    }
    const QVariant date = coder.decodeObjectForKey(modificationDateKey);
    if (date.typeId() == QMetaType::QDateTime) modificationDate_ = date.toDateTime();
    return true;
}
