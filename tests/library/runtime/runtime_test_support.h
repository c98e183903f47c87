#pragma once

#include "model/QFNModelClasses.h"
#include "runtime/QFNRuntimeClasses.h"

#include <foundation/archiver.h>

#include <gtest/gtest.h>

#include <memory>

// Writes obj and reads it back with the model's and the runtime's classes allowed.
template <class T> std::shared_ptr<T> archiveRoundTrip(const std::shared_ptr<T>& obj) {
    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(obj), &error);
    EXPECT_TRUE(error.isNull()) << error.message().toStdString();
    QList<const QMetaObject*> classes = QFNModelArchiveClasses();
    classes.append(QFNRuntimeArchiveClasses());
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(classes, data, &error);
    EXPECT_TRUE(error.isNull()) << error.message().toStdString();
    return foundation::unboxObjectAs<T>(root);
}
