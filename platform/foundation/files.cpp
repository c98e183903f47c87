#include <platform/foundation/files.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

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
    if (size > 0) {
        contents.bytes = file.read(size);
        return contents;
    }
    // A file that tells no size (a system file) is read in pieces, up to the bound.
    constexpr qint64 kPiece = 64 * 1024;
    for (;;) {
        const QByteArray piece = file.read(std::min(kPiece, maxBytes + 1 - contents.bytes.size()));
        if (piece.isEmpty()) break;
        contents.bytes += piece;
        if (contents.bytes.size() > maxBytes) {
            contents = FileContents{{}, FileContents::TooLarge, QStringLiteral("too large")};
            break;
        }
    }
    return contents;
}

QString describeNonRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return {};
    struct stat st {};
    QString kind = QStringLiteral("not a regular file");
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            kind = QStringLiteral("a folder");
        else if (S_ISFIFO(st.st_mode))
            kind = QStringLiteral("a pipe");
        else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            kind = QStringLiteral("a device");
        else if (S_ISSOCK(st.st_mode))
            kind = QStringLiteral("a socket");
    }
    return kind;
}

} // namespace foundation
