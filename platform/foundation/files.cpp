#include <platform/foundation/files.h>

#include <QFile>
#include <QFileInfo>

namespace foundation {

FileContents readRegularFile(const QString& path, qint64 maxBytes) {
    FileContents contents;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        contents.failure = FileContents::NotRegular;
        contents.reason = QStringLiteral("not a regular file");
        return contents;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.failure = FileContents::CannotOpen;
        contents.reason = file.errorString();
        return contents;
    }
    if (file.size() > maxBytes) {
        contents.failure = FileContents::TooLarge;
        contents.reason = QStringLiteral("too large");
        return contents;
    }
    // Asking for maxBytes would reserve that much (a gigabyte for archives) on every read.
    const qint64 size = file.size();
    contents.bytes = file.read(size > 0 ? size : maxBytes);
    return contents;
}

} // namespace foundation
