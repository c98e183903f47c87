#include <platform/foundation/registry.h>

#include <QHash>

#include <mutex>
#include <shared_mutex>

namespace foundation {

namespace {

struct ClassEntry {
    const QMetaObject* cls = nullptr;
    ClassFactory factory;
};

struct Registry {
    std::shared_mutex lock; // a std lock, so thread checkers see it
    QHash<QString, ClassEntry> byName;
    QHash<const QMetaObject*, QString> names;
    QHash<QString, QString> aliases;

    // Caller holds the lock.
    QString resolve(const QString& name) const {
        if (byName.contains(name)) return name;
        QString current = aliases.value(name);
        // Follow chains of renames, but never loop.
        for (int hops = 0; !current.isNull() && !byName.contains(current) && hops < 16; ++hops)
            current = aliases.value(current);
        return byName.contains(current) ? current : QString();
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void registerClass(const QMetaObject* cls, ClassFactory factory, const QString& name) {
    if (!cls) return;
    const QString key = name.isEmpty() ? QString::fromLatin1(cls->className()) : name;
    Registry& r = registry();
    std::unique_lock locker(r.lock);
    r.byName.insert(key, {cls, std::move(factory)});
    if (!r.names.contains(cls)) r.names.insert(cls, key);
}

void setClassAlias(const QString& alias, const QString& currentName) {
    if (alias.isEmpty() || alias == currentName) return;
    Registry& r = registry();
    std::unique_lock locker(r.lock);
    r.aliases.insert(alias, currentName);
}

QString resolveClassName(const QString& name) {
    Registry& r = registry();
    std::shared_lock locker(r.lock);
    return r.resolve(name);
}

const QMetaObject* classNamed(const QString& name) {
    Registry& r = registry();
    std::shared_lock locker(r.lock);
    const QString key = r.resolve(name);
    return key.isNull() ? nullptr : r.byName.value(key).cls;
}

QString nameOfClass(const QMetaObject* cls) {
    if (!cls) return {};
    Registry& r = registry();
    std::shared_lock locker(r.lock);
    const QString name = r.names.value(cls);
    return name.isNull() ? QString::fromLatin1(cls->className()) : name;
}

bool isClassRegistered(const QString& name) { return classNamed(name) != nullptr; }

ClassFactory classFactory(const QString& name) {
    Registry& r = registry();
    std::shared_lock locker(r.lock);
    const QString key = r.resolve(name);
    return key.isNull() ? ClassFactory() : r.byName.value(key).factory;
}

ObjectRef makeObject(const QString& name) {
    // Called outside the lock: a constructor may itself look classes up.
    const ClassFactory factory = classFactory(name);
    return factory ? factory() : nullptr;
}

bool isSubclassOf(const QMetaObject* cls, const QMetaObject* super) { return cls && super && cls->inherits(super); }

bool classIsSubclassOf(const QString& name, const QString& superName) {
    return isSubclassOf(classNamed(name), classNamed(superName));
}

QStringList classHierarchyNames(const QMetaObject* cls) {
    QStringList out;
    for (const QMetaObject* c = cls; c && c != &QObject::staticMetaObject; c = c->superClass()) {
        out.append(nameOfClass(c));
        if (c == &Object::staticMetaObject) break;
    }
    return out;
}

} // namespace foundation
