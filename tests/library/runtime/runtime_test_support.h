/*
 * Takes model objects through the keyed archiver and back for the tests. One side looks at the
 * archive itself, as a sorted key list or as XML text; the other decodes it into an object again.
 * Decoding goes through a single function, which allows the model's and the runtime's classes and
 * turns an archiver error into a test failure.
 */
#pragma once

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// The archived keys (without "$class") of the first object of the named class.
inline QStringList archivedKeysOfClass(const QByteArray& archive, const QString& className) {
    const QVariantMap root = foundation::PropertyList::read(archive).toMap();
    const QVariantList objects = root.value(QStringLiteral("$objects")).toList();
    for (const QVariant& entry : objects) {
        const QVariantMap object = entry.toMap();
        const QVariant cls = object.value(QStringLiteral("$class"));
        // Plain values give an empty map and so have no class reference; they are passed over
        // together with dictionaries that carry none.
        if (!cls.canConvert<foundation::PlistUid>()) continue;
        const quint64 uid = cls.value<foundation::PlistUid>().value;
        // The uid is an index into this same table, so it is checked before at(), which must not
        // be given an index past the end.
        if (uid >= quint64(objects.size())) continue;
        if (objects.at(qsizetype(uid)).toMap().value(QStringLiteral("$classname")).toString() != className) continue;
        QStringList keys = object.keys();
        keys.removeAll(QStringLiteral("$class"));
        keys.sort();
        return keys;
    }
    // A class that is not in the archive gives the same empty list as an object that archived no
    // keys.
    return {};
}

// The object archived in XML, so tests can edit keys and names as text.
inline QByteArray xmlArchiveOf(const foundation::ObjectRef& obj) {
    foundation::KeyedArchiver archiver;
    archiver.setOutputFormat(foundation::PropertyList::Format::Xml);
    archiver.encodeRootObject(foundation::boxObject(obj));
    return archiver.encodedData();
}

inline foundation::ObjectRef unarchive(const QByteArray& data) {
    QList<const QMetaObject*> classes = QFNModelArchiveClasses();
    classes.append(QFNRuntimeArchiveClasses());
    foundation::Error error;
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(classes, data, &error);
    EXPECT_TRUE(error.isNull()) << error.message().toStdString();
    return foundation::unboxObject(root);
}

// Writes obj and reads it back with the model's and the runtime's classes allowed.
template <class T> std::shared_ptr<T> archiveRoundTrip(const std::shared_ptr<T>& obj) {
    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(obj), &error);
    EXPECT_TRUE(error.isNull()) << error.message().toStdString();
    // The cast gives null for an object of another type, so callers assert the result before using
    // it.
    return std::dynamic_pointer_cast<T>(unarchive(data));
}
