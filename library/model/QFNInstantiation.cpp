/*
 * Makes an object of exactly the class asked for: a registry object of another class is dropped,
 * and a constructed one that is no foundation object is deleted.
 */
#include <platform/foundation/registry.h>
#include <library/model/QFNInstantiation.h>

foundation::ObjectRef qfnNewObjectOfClass(const QMetaObject* cls) {
    if (!cls) return nullptr;
    if (auto made = foundation::makeObject(foundation::nameOfClass(cls))) {
        if (made->metaObject() == cls) return made;
    }
    QObject* raw = cls->newInstance();
    auto* object = dynamic_cast<foundation::Object*>(raw);
    if (!object) {
        delete raw;
        return nullptr;
    }
    return foundation::ObjectRef(object);
}
