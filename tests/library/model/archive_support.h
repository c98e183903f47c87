#pragma once

// Hand-made archives for reader tests: an object whose entries a test writes
// itself, archived under the class name the reader expects.

#include <platform/foundation/archiver.h>
#include <platform/foundation/object.h>
#include <library/model/QFNModelClasses.h>

#include <QByteArray>

#include <functional>
#include <memory>

class RawArchiveObject : public foundation::Object {
    Q_OBJECT
public:
    std::function<void(foundation::KeyedArchiver&)> write;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
        if (write) write(coder);
    }
};

// The archive of one object of className holding what write puts in it.
inline QByteArray archiveAs(const QString& className, std::function<void(foundation::KeyedArchiver&)> write) {
    auto raw = std::make_shared<RawArchiveObject>();
    raw->write = std::move(write);
    foundation::KeyedArchiver archiver;
    archiver.setClassName(className, &RawArchiveObject::staticMetaObject);
    archiver.encodeRootObject(foundation::boxObject(raw));
    return archiver.encodedData();
}

template <class T> std::shared_ptr<T> readArchive(const QByteArray& data, foundation::Error* error = nullptr) {
    return foundation::unboxObjectAs<T>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, error));
}

template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object) {
    foundation::Error error;
    const QByteArray data =
        foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(object), &error);
    if (data.isEmpty()) return nullptr;
    return readArchive<T>(data);
}

// Decodes one value written by write through read, inside an object of a
// test-only class.
class ProbeObject : public foundation::Object {
    Q_OBJECT
public:
    Q_INVOKABLE ProbeObject() = default;
    static inline std::function<void(foundation::KeyedUnarchiver&)> read;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override {
        if (read) read(coder);
        return true;
    }
};

void probeArchive(std::function<void(foundation::KeyedArchiver&)> write,
                  std::function<void(foundation::KeyedUnarchiver&)> read);
