#pragma once

// The whole of a file, read only when it is a regular file: a pipe or device would
// block its reader for ever, and a folder holds no contents.

#include <QByteArray>
#include <QString>

namespace foundation {

struct FileContents {
    enum Failure { None, NotRegular, CannotOpen, TooLarge };
    QByteArray bytes;
    Failure failure = None;
    QString reason; // why it failed, for messages: "not a regular file", the system's error, "too large"
    explicit operator bool() const { return failure == None; }
};

// At most maxBytes; a larger file fails as TooLarge without being read.
FileContents readRegularFile(const QString& path, qint64 maxBytes);

// What a path that exists but is no regular file is, for messages ("a pipe", "a device",
// "a folder", "a socket"); empty for a regular file or nothing.
QString describeNonRegularFile(const QString& path);

} // namespace foundation
