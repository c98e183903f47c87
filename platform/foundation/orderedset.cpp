#include <platform/foundation/orderedset.h>

namespace foundation {

ObjectSet objectSetFromVariantList(const QVariantList& list) {
    ObjectSet set;
    for (const QVariant& v : list)
        if (ObjectRef obj = unboxObject(v)) set.append(obj);
    return set;
}

namespace detail {

void registerCollectionTypes() {
    qRegisterMetaType<ObjectSet>();
    qRegisterMetaType<ObjectSet>("foundation::ObjectSet");
    QMetaType::registerConverter<ObjectSet, QVariantList>([](const ObjectSet& s) { return s.toVariantList(); });
    QMetaType::registerConverter<QVariantList, ObjectSet>(&objectSetFromVariantList);
}

} // namespace detail

} // namespace foundation
