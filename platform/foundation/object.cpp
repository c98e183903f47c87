#include <platform/foundation/kvc.h>
#include <platform/foundation/object.h>

#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSet>

#include <mutex>
#include <shared_mutex>

namespace foundation {

namespace detail {
void registerValueTypes();
void registerCollectionTypes();
} // namespace detail

void registerFoundationTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ObjectRef>();
        qRegisterMetaType<ObjectRef>("foundation::ObjectRef");
        detail::registerValueTypes();
        detail::registerCollectionTypes();
    });
}

Object::Object() { registerFoundationTypes(); }
Object::~Object() {
    if (!weak_from_this().expired())
        qFatal("foundation::Object %p deleted while shared_ptrs still hold it: a QObject parent or deleteLater "
               "took ownership of it",
               static_cast<void*>(this));
}

QString Object::description() const { return QStringLiteral("<%1: 0x%2>").arg(className()).arg(quintptr(this), 0, 16); }

size_t Object::hash() const { return std::hash<const void*>{}(this); }

bool Object::isEqual(const Object* other) const { return other == this; }

void Object::unload() {}

QString Object::className() const { return QString::fromLatin1(metaObject()->className()); }

bool Object::isKindOfClass(const QMetaObject* cls) const { return cls && metaObject()->inherits(cls); }

QVariant Object::valueForKey(const QString& key) const {
    if (auto v = readProperty(*this, key)) return *v;
    return valueForUndefinedKey(key);
}

void Object::setValueForKey(const QVariant& value, const QString& key) {
    if (writeProperty(*this, key, value) == WriteResult::NoProperty) setValueForUndefinedKey(value, key);
}

QVariant Object::valueForUndefinedKey(const QString&) const { return {}; }

void Object::setValueForUndefinedKey(const QVariant&, const QString&) {}

QVariant Object::valueForKeyPath(const QString& keyPath) const {
    const qsizetype dot = keyPath.indexOf(u'.');
    if (dot < 0) return valueForKey(keyPath);
    const QVariant head = valueForKey(keyPath.left(dot));
    if (!head.isValid()) return {};
    return foundation::valueForKeyPath(head, keyPath.mid(dot + 1));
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

bool Object::acceptsAncestorReference(const Object&) const { return false; }

ObjectRef Object::ref() { return weak_from_this().lock(); }

std::shared_ptr<const Object> Object::ref() const { return weak_from_this().lock(); }

// Object types.

namespace {

struct ObjectTypes {
    std::shared_mutex lock;                 // a std lock, so thread checkers see it
    QHash<int, const QMetaObject*> classes; // metatype id of std::shared_ptr<T> -> T
    QSet<int> warned;
};

ObjectTypes& objectTypes() {
    static ObjectTypes types;
    return types;
}

} // namespace

namespace detail {

bool recordObjectType(QMetaType type, const QMetaObject* cls, void (*registerConverters)()) {
    ObjectTypes& t = objectTypes();
    // Held while the converters are registered: a second thread declaring the
    // same type waits here instead of converting before the converters exist.
    std::unique_lock locker(t.lock);
    if (t.classes.contains(type.id())) return false;
    if (registerConverters) registerConverters();
    t.classes.insert(type.id(), cls);
    return true;
}

} // namespace detail

const QMetaObject* objectClassForType(QMetaType type) {
    if (!type.isValid() || type == QMetaType::fromType<ObjectRef>()) return nullptr;
    if (type.flags() & QMetaType::PointerToQObject) return type.metaObject();
    const int id = type.id();                 // registers a declared object type on first use
    if (id < QMetaType::User) return nullptr; // built-in values are never declared objects: no lock
    ObjectTypes& t = objectTypes();
    {
        std::shared_lock locker(t.lock);
        if (const QMetaObject* cls = t.classes.value(id)) return cls;
    }
    if (QByteArrayView(type.name()).startsWith("std::shared_ptr<")) {
        std::unique_lock locker(t.lock);
        if (!t.warned.contains(id)) {
            t.warned.insert(id);
            qWarning("foundation: %s is not a declared object type (FOUNDATION_DECLARE_OBJECT_TYPE "
                     "or registerClass); key-value access cannot box it",
                     type.name());
        }
    }
    return nullptr;
}

bool isObjectType(QMetaType type) {
    return type == QMetaType::fromType<ObjectRef>() || objectClassForType(type) != nullptr;
}

QVariant boxObject(const ObjectRef& obj) { return QVariant::fromValue(obj); }

ObjectRef unboxObject(const QVariant& value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<ObjectRef>()) return value.value<ObjectRef>();
    if (type.flags() & QMetaType::PointerToQObject) {
        auto* obj = qobject_cast<Object*>(*static_cast<QObject* const*>(value.constData()));
        return obj ? obj->ref() : nullptr;
    }
    if (objectClassForType(type)) {
        QVariant converted = value;
        if (converted.convert(QMetaType::fromType<ObjectRef>())) return converted.value<ObjectRef>();
    }
    return nullptr;
}

bool isBoxedObject(const QVariant& value) { return isObjectType(value.metaType()); }

} // namespace foundation
