#include <foundation/object.h>

#include <foundation/kvc.h>

#include <QMetaObject>

namespace foundation {

Object::Object() = default;
Object::~Object() = default;

QString Object::description() const {
    return QStringLiteral("<%1: 0x%2>")
        .arg(className())
        .arg(quintptr(this), 0, 16);
}

size_t Object::hash() const { return std::hash<const void*>{}(this); }

bool Object::isEqual(const Object* other) const { return other == this; }

void Object::unload() {}

QString Object::className() const { return QString::fromLatin1(metaObject()->className()); }

bool Object::isKindOfClass(const QMetaObject* cls) const {
    return cls && metaObject()->inherits(cls);
}

QVariant Object::valueForKey(const QString& key) const {
    if (auto v = readProperty(*this, key)) return *v;
    return valueForUndefinedKey(key);
}

void Object::setValueForKey(const QVariant& value, const QString& key) {
    if (writeProperty(*this, key, value) == WriteResult::NoProperty)
        setValueForUndefinedKey(value, key);
}

QVariant Object::valueForUndefinedKey(const QString&) const { return {}; }

void Object::setValueForUndefinedKey(const QVariant&, const QString&) {}

QVariant Object::valueForKeyPath(const QString& keyPath) const {
    const qsizetype dot = keyPath.indexOf(u'.');
    if (dot < 0) return valueForKey(keyPath);
    const QVariant head = valueForKey(keyPath.left(dot));
    const ObjectRef next = unboxObject(head);
    if (!next) return {};
    return next->valueForKeyPath(keyPath.mid(dot + 1));
}

void Object::setValueForKeyPath(const QVariant& value, const QString& keyPath) {
    const qsizetype dot = keyPath.lastIndexOf(u'.');
    if (dot < 0) {
        setValueForKey(value, keyPath);
        return;
    }
    const ObjectRef target = unboxObject(valueForKeyPath(keyPath.left(dot)));
    if (target) target->setValueForKey(value, keyPath.mid(dot + 1));
}

void Object::encodeWithCoder(KeyedArchiver&) const {}

bool Object::initWithCoder(KeyedUnarchiver&) { return true; }

ObjectRef Object::ref() { return weak_from_this().lock(); }

std::shared_ptr<const Object> Object::ref() const { return weak_from_this().lock(); }

QVariant boxObject(const ObjectRef& obj) { return QVariant::fromValue(obj); }

ObjectRef unboxObject(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<ObjectRef>()) return value.value<ObjectRef>();
    return nullptr;
}

bool isBoxedObject(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<ObjectRef>();
}

} // namespace foundation
