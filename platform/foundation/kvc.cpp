#include <foundation/kvc.h>

namespace foundation {

namespace {

std::optional<QMetaProperty> findProperty(const QMetaObject* mo, const QString& key) {
    const QByteArray name = key.toUtf8();
    const int index = mo->indexOfProperty(name.constData());
    if (index < 0) return std::nullopt;
    return mo->property(index);
}

} // namespace

std::optional<QVariant> readProperty(const Object& obj, const QString& key) {
    auto prop = findProperty(obj.metaObject(), key);
    if (!prop || !prop->isReadable()) return std::nullopt;
    return prop->read(&obj);
}

WriteResult writeProperty(Object& obj, const QString& key, const QVariant& value) {
    auto prop = findProperty(obj.metaObject(), key);
    if (!prop || !prop->isWritable()) return WriteResult::NoProperty;
    QVariant v = value;
    return prop->write(&obj, std::move(v)) ? WriteResult::Written : WriteResult::Rejected;
}

} // namespace foundation
