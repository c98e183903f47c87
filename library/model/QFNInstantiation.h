#pragma once

// Making a fresh object of an object's own class: through the class registry,
// else through the class's invokable default constructor.

#include <platform/foundation/object.h>

#include <memory>

foundation::ObjectRef qfnNewObjectOfClass(const QMetaObject* cls);

template <class T> std::shared_ptr<T> qfnNewInstanceLike(const T& object) {
    return std::dynamic_pointer_cast<T>(qfnNewObjectOfClass(object.metaObject()));
}
