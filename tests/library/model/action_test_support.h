#pragma once

// Archive helpers for the action, keyframe and animation suites: round trips, and
// archives that hold only chosen keys under a chosen class name (as older writers
// produced them).

#include <platform/foundation/archiver.h>
#include <platform/foundation/object.h>
#include <library/model/QFNActionClasses.h>
#include <library/model/QFNModelClasses.h>

#include <gtest/gtest.h>

#include <QVariantMap>

#include <utility>
#include <vector>

namespace actiontest {

inline QList<const QMetaObject*> archiveClasses() { return QFNModelArchiveClasses() + QFNActionArchiveClasses(); }

template <class T> std::shared_ptr<T> decode(const QByteArray& data) {
    foundation::Error error;
    const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses(archiveClasses(), data, &error);
    EXPECT_TRUE(error.isNull()) << error.toString().toStdString();
    return foundation::unboxObjectAs<T>(root);
}

template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object) {
    QFNRegisterActionClasses();
    foundation::Error error;
    const QByteArray data =
        foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(object), &error);
    EXPECT_TRUE(error.isNull()) << error.toString().toStdString();
    return decode<T>(data);
}

// Writes its entries with the archiver's typed forms: points as "{x, y}", doubles,
// booleans, integers, anything else as an object.
class RawEntries : public foundation::Object {
    Q_OBJECT
public:
    std::vector<std::pair<QString, QVariant>> entries;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        for (const auto& [key, value] : entries) {
            switch (value.typeId()) {
            case QMetaType::QPointF:
                coder.encodeCGPoint(value.toPointF(), key);
                break;
            case QMetaType::Double:
                coder.encodeDouble(value.toDouble(), key);
                break;
            case QMetaType::Bool:
                coder.encodeBool(value.toBool(), key);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                coder.encodeInteger(value.toLongLong(), key);
                break;
            default:
                coder.encodeObject(value, key);
                break;
            }
        }
    }
};

// An archive whose root is an object of the named class holding only these keys.
inline QByteArray archiveAs(const QString& className, std::vector<std::pair<QString, QVariant>> entries) {
    QFNRegisterActionClasses();
    auto raw = std::make_shared<RawEntries>();
    raw->entries = std::move(entries);
    foundation::KeyedArchiver archiver;
    archiver.setClassName(className, &RawEntries::staticMetaObject);
    archiver.encodeRootObject(QVariant::fromValue(foundation::ObjectRef(raw)));
    return archiver.encodedData();
}

inline QVariant boxed(const foundation::ObjectRef& object) { return QVariant::fromValue(object); }

} // namespace actiontest
