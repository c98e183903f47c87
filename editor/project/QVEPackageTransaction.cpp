#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

std::mutex hookLock;
std::function<int(const QString&)> writeFailureHook;

int injectedFailure(const QString& path) {
    std::lock_guard lock(hookLock);
    return writeFailureHook ? writeFailureHook(path) : 0;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

foundation::Error writeError(const QString& path, int error) {
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    return {QVEProjectErrorDomain, QVEProjectErrorWriteFailed,
            QStringLiteral("\"%1\" could not be written: %2.").arg(path, reason),
            QVariantMap{{QStringLiteral("path"), path}, {QStringLiteral("reason"), reason}}};
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Writes `bytes`, or the content of `sourceFd`, into a new file at `target`, then flushes
// it; the error names `shownPath`. The file gets `date` when one is given.
foundation::Error makeFile(const QString& target, const QString& shownPath, const QByteArray* bytes, int sourceFd,
                           const struct timespec* date) {
    if (const int injected = injectedFailure(shownPath)) return writeError(shownPath, injected);
    Fd out;
    out.fd = ::open(encoded(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out.fd < 0) return writeError(shownPath, errno);
    bool ok = true;
    if (bytes) {
        ok = writeAll(out.fd, bytes->constData(), bytes->size());
    } else {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(sourceFd, buffer.data(), size_t(buffer.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            if (!writeAll(out.fd, buffer.constData(), n)) {
                ok = false;
                break;
            }
        }
    }
    if (ok && date) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, *date};
        ::futimens(out.fd, times);
    }
    if (ok) ok = ::fsync(out.fd) == 0;
    const int error = errno;
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (!ok || closed != 0) {
        ::unlink(encoded(target).constData());
        return writeError(shownPath, ok ? errno : error);
    }
    return {};
}

// A copy of one regular file, never read through a link; its modification date is kept.
foundation::Error copyFile(const QString& source, const QString& target, const QString& shownPath) {
    Fd in;
    in.fd = ::open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString reason =
            in.fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it is not a regular file");
        return {QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
                QStringLiteral("\"%1\" could not be copied: %2.").arg(source, reason),
                QVariantMap{{QStringLiteral("path"), source}, {QStringLiteral("reason"), reason}}};
    }
    return makeFile(target, shownPath, nullptr, in.fd, &info.st_mtim);
}

foundation::Error makeFolder(const QString& path, const QString& shownPath) {
    if (::mkdir(encoded(path).constData(), 0777) == 0) return {};
    struct stat info {};
    if (errno == EEXIST && ::lstat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return writeError(shownPath, errno);
}

foundation::Error copyFolder(const QString& source, const QString& target, const QString& shownPath) {
    if (auto error = makeFolder(target, shownPath)) return error;
    const QDir from(source);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue; // may lead outside the package
        const QString relative = from.relativeFilePath(info.filePath());
        const QString to = target + QLatin1Char('/') + relative;
        const QString shown = shownPath + QLatin1Char('/') + relative;
        if (info.isDir()) {
            if (auto error = makeFolder(to, shown)) return error;
        } else if (info.isFile()) {
            if (auto error = copyFile(info.filePath(), to, shown)) return error;
        }
    }
    return {};
}

void syncFolder(const QString& folder) {
    Fd fd;
    fd.fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd.fd >= 0) ::fsync(fd.fd);
}

// Removes a file, a link or a folder tree without following links.
void removeTree(const QString& path) {
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0) return;
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(encoded(path).constData());
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

} // namespace

foundation::Error QVECopyWholeFile(const QString& source, const QString& destination) {
    return copyFile(source, destination, destination);
}

foundation::Error QVECopyWholeFolder(const QString& source, const QString& destination) {
    return copyFolder(source, destination, destination);
}

foundation::Error QVEWriteWholeFile(const QString& path, const QByteArray& bytes) {
    QVEPackageTransaction transaction;
    if (auto error = transaction.addFile(path, bytes)) return error;
    return transaction.commit();
}

void QVEPackageTransaction::setWriteFailureForTesting(std::function<int(const QString&)> hook) {
    std::lock_guard lock(hookLock);
    writeFailureHook = std::move(hook);
}

QVEPackageTransaction::~QVEPackageTransaction() {
    if (!committed_) discard();
}

QString QVEPackageTransaction::temporaryBeside(const QString& path, const char* kind) const {
    const QFileInfo info(path);
    for (;;) {
        const QString candidate =
            info.path() + QStringLiteral("/.%1.%2-%3")
                              .arg(info.fileName(), QLatin1String(kind))
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!exists(candidate)) return candidate;
    }
}

foundation::Error QVEPackageTransaction::makeParent(const QString& path) {
    QStringList missing;
    for (QString folder = QFileInfo(path).path(); !exists(folder); folder = QFileInfo(folder).path()) {
        if (missing.contains(folder)) break; // the root
        missing.prepend(folder);
    }
    for (const QString& folder : missing) {
        if (auto error = makeFolder(folder, folder)) return error;
        madeFolders_ << folder;
    }
    return {};
}

foundation::Error QVEPackageTransaction::addFile(const QString& path, const QByteArray& bytes) {
    if (auto error = makeParent(path)) return error;
    Item item{path, temporaryBeside(path, "new"), {}, false};
    if (auto error = makeFile(item.temporary, path, &bytes, -1, nullptr)) return error;
    items_ << item;
    return {};
}

foundation::Error QVEPackageTransaction::addCopy(const QString& source, const QString& path) {
    if (auto error = makeParent(path)) return error;
    Item item{path, temporaryBeside(path, "new"), {}, false};
    struct stat info {};
    if (::lstat(encoded(source).constData(), &info) != 0 || S_ISLNK(info.st_mode)) {
        const QString reason = QStringLiteral("it is missing or a link");
        return {QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
                QStringLiteral("\"%1\" could not be copied: %2.").arg(source, reason),
                QVariantMap{{QStringLiteral("path"), source}, {QStringLiteral("reason"), reason}}};
    }
    const foundation::Error error =
        S_ISDIR(info.st_mode) ? copyFolder(source, item.temporary, path) : copyFile(source, item.temporary, path);
    if (error) {
        removeTree(item.temporary);
        return error;
    }
    items_ << item;
    return {};
}

void QVEPackageTransaction::addRemoval(const QString& path) { items_ << Item{path, {}, {}, false}; }

void QVEPackageTransaction::rollBack() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->moved) continue;
        if (!it->temporary.isEmpty()) ::rename(encoded(it->path).constData(), encoded(it->temporary).constData());
        if (!it->backup.isEmpty()) ::rename(encoded(it->backup).constData(), encoded(it->path).constData());
        it->moved = false;
    }
}

foundation::Error QVEPackageTransaction::commit() {
    QStringList folders;
    for (Item& item : items_) {
        const QByteArray path = encoded(item.path);
        if (exists(item.path)) {
            item.backup = temporaryBeside(item.path, "old");
            if (::rename(path.constData(), encoded(item.backup).constData()) != 0) {
                const int error = errno;
                item.backup.clear();
                rollBack();
                return writeError(item.path, error);
            }
        }
        item.moved = true;
        if (!item.temporary.isEmpty() && ::rename(encoded(item.temporary).constData(), path.constData()) != 0) {
            const int error = errno;
            // Only the old item was moved: put it back with the others.
            if (!item.backup.isEmpty()) ::rename(encoded(item.backup).constData(), path.constData());
            item.moved = false;
            rollBack();
            return writeError(item.path, error);
        }
        const QString folder = QFileInfo(item.path).path();
        if (!folders.contains(folder)) folders << folder;
    }
    committed_ = true;
    madeFolders_.clear();
    for (const QString& folder : folders) syncFolder(folder);
    for (const Item& item : items_)
        if (!item.backup.isEmpty()) removeTree(item.backup);
    items_.clear();
    return {};
}

void QVEPackageTransaction::discard() {
    rollBack();
    for (const Item& item : items_)
        if (!item.temporary.isEmpty()) removeTree(item.temporary);
    items_.clear();
    // The folders made for it go too, unless something else has come into them since.
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) ::rmdir(encoded(*it).constData());
    madeFolders_.clear();
}
