#pragma once

// Archives as older versions wrote them, for the readers' upgrade paths.

#include <platform/foundation/archiver.h>
#include <platform/foundation/object.h>

#include <QVariantMap>

// Writes its fields as they are, archived under another class's name.
class ArchivedAs : public foundation::Object {
    Q_OBJECT
public:
    QVariantMap fields;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) coder.encodeObject(it.value(), it.key());
    }
};

inline QByteArray archiveAs(const QString& className, const QVariantMap& fields) {
    auto root = std::make_shared<ArchivedAs>();
    root->fields = fields;
    foundation::KeyedArchiver archiver;
    archiver.setClassName(className, &ArchivedAs::staticMetaObject);
    archiver.encodeRootObject(foundation::boxObject(root));
    return archiver.encodedData();
}
