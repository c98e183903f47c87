#pragma once

// One asset of a project as the preview link names it: an identifier, a type, the
// identifiers of what it needs and when it last changed. Devices compare lists of these
// with what they hold; equality is identifier and type, the hash the identifier alone.

#include <platform/foundation/object.h>
#include <editor/preview/QVEAssetType.h>

#include <QDateTime>
#include <QStringList>

#include <optional>

class QVEAssetAbstract : public foundation::Object {
    Q_OBJECT
public:
    static inline const QString ArchivedClassName = QStringLiteral("Vistamo.QVEAssetAbstract");
    static inline const QString idEncodingKey = QStringLiteral("id");
    static inline const QString typeEncodingKey = QStringLiteral("type");
    static inline const QString requiredIDsKey = QStringLiteral("req ids");
    static inline const QString modificationDateKey = QStringLiteral("mod date");

    QVEAssetAbstract(const QString& uniqueID, QVEAssetType type, const std::optional<QDateTime>& modificationDate);
    static std::shared_ptr<QVEAssetAbstract> make(const QString& uniqueID, QVEAssetType type,
                                                  const std::optional<QDateTime>& modificationDate = std::nullopt);
    // Registers the archived class name; idempotent.
    static void registerClass();

    QString uniqueID() const { return uniqueID_; }
    QVEAssetType type() const { return type_; }
    std::optional<QStringList> requiredIDs() const { return requiredIDs_; }
    void setRequiredIDs(const std::optional<QStringList>& ids) { requiredIDs_ = ids; }
    std::optional<QDateTime> modificationDate() const { return modificationDate_; }
    void setModificationDate(const std::optional<QDateTime>& date) { modificationDate_ = date; }

    QString description() const override;
    size_t hash() const override;
    bool isEqual(const foundation::Object* other) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QString uniqueID_;
    QVEAssetType type_ = QVEAssetType::unspecified;
    std::optional<QStringList> requiredIDs_;
    std::optional<QDateTime> modificationDate_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QVEAssetAbstract)
using QVEAssetAbstractRef = std::shared_ptr<QVEAssetAbstract>;
