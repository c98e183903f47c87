/*
 * Gives the project stores their path checks, whole-file reads, removals and copies, and keeps a
 * process-wide count of background scans so that quitting can wait for them. A store binds its
 * folder through QVEStoreBinding and asks itemFolder for a place; that goes through
 * QVEPathIsInside, the check QVERemoveItem also makes before deleting. Failures come back as error
 * values or a QVEReadFile reason, while refused names and folders are reported as project
 * problems. The scan count needs one QVEScanEnded for each QVEScanStarted, or QVEStopScans waits
 * forever.
 */
#include <platform/foundation/files.h>
#include <platform/foundation/problems.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The count and the condition its waiter sleeps on; pending is read and changed only with lock
// held.
struct Scans {
    std::mutex lock;
    std::condition_variable ended;
    int pending = 0;
};

// Allocated once and never deleted, so the mutex outlives static destruction.
Scans& scans() {
    static Scans* s = new Scans; // scans may still end while the statics go
    return *s;
}

// Set once by QVEStopScans and never cleared, so a scan started afterwards sees it at its first
// check.
std::atomic<bool> scansStopping{false};

} // namespace

int QVEPendingScans() {
    std::lock_guard hold(scans().lock);
    return scans().pending;
}

// Counts the scan in. To be called before the scan's work begins, or QVEStopScans could see zero
// and return while it is about to run.
void QVEScanStarted() {
    // The application object goes before the program's statics; an exit() without it
    // still runs the handler ahead of every static made before the first scan.
    static std::once_flag once;
    // Both registrations may fire in one run; the second call finds nothing pending and returns at
    // once.
    std::call_once(once, [] {
        if (QCoreApplication::instance()) qAddPostRoutine(QVEStopScans);
        std::atexit(QVEStopScans);
    });
    std::lock_guard hold(scans().lock);
    ++scans().pending;
}

// Wakes the waiter only at zero. The notification is sent with the lock held, so the count cannot
// change between the test and the wake-up.
void QVEScanEnded() {
    std::lock_guard hold(scans().lock);
    if (--scans().pending == 0) scans().ended.notify_all();
}

// Relaxed order is enough: the flag publishes no other data, and a scan that sees it late merely
// handles a few more entries.
bool QVEScansStopping() { return scansStopping.load(std::memory_order_relaxed); }

// The flag goes up before the wait so that running scans can cut themselves short. Waiting
// releases the lock, which QVEScanEnded needs to count down. A scan must not call this itself: it
// would wait for its own end.
void QVEStopScans() {
    scansStopping = true;
    std::unique_lock hold(scans().lock);
    scans().ended.wait(hold, [] { return scans().pending == 0; });
}

// Compares code points, so digits of other scripts are refused, as are signs, dots and slashes:
// "007" passes, "12a" and "../1" do not. That makes an accepted identifier usable as a single
// folder name.
bool QVEIsDocumentIdentifier(const QString& identifier) {
    if (identifier.isEmpty() || identifier.size() > 64) return false;
    for (QChar c : identifier)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool QVEIsHiddenName(const QString& name) {
    return name.startsWith(QLatin1Char('.')) && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/'));
}

// With root "/p" and only "/p/a" existing, "/p/a/b/c" climbs to "/p/a", collects "b" and "c", and
// is compared as "/p/a/b/c". If "a" links to "/other", the result is "/other/b/c" and is refused.
// A root that does not exist contains nothing.
bool QVEPathIsInside(const QString& root, const QString& path) {
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty()) return false;
    // Resolve the deepest part that exists; what follows must be plain names.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // exists() follows links and is false for a dangling one, so isSymLink() stops the climb
    // there; otherwise the link's name would be taken for a plain missing folder.
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink()) {
        const QFileInfo info(existing);
        const QString name = info.fileName();
        if (name.isEmpty() || name == QStringLiteral("..") || name == QStringLiteral(".")) return false;
        rest.prepend(name);
        const QString parent = info.path();
        if (parent == existing) return false;
        existing = parent;
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty()) return false; // a dangling link
    if (!rest.isEmpty()) resolved += QLatin1Char('/') + rest.join(QLatin1Char('/'));
    // The added slash keeps "/p2/x" from counting as inside "/p", and keeps root itself out.
    return resolved.startsWith(canonicalRoot + QLatin1Char('/'));
}

bool QVEFolderIsInside(const QString& root, const QString& folder) {
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty()) return false;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An existing folder is judged by its resolved path; one not yet made falls through to the
    // check that resolves its deepest existing parent.
    if (!canonical.isEmpty())
        return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
    return QVEPathIsInside(root, folder);
}

bool QVESamePlace(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat first {
    }, second{};
    // stat follows links, so a link and its target are the same place. When either path is
    // missing, only the cleaned absolute texts are compared.
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // Not there yet: the same place only when the paths resolve alike.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

namespace {

// Whole milliseconds, as Qt gives file dates, so dates taken either way compare equal.
std::optional<QDateTime> modificationDate(const struct stat& info) {
    // The nanoseconds are cut, not rounded: 12 s and 345678901 ns give 12345 ms. A result of 0 is
    // treated as no date.
    const qint64 ms = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    if (ms == 0) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

} // namespace

std::optional<QDateTime> QVEFileModificationDate(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return modificationDate(info);
}

// Size, kind and date are taken from the opened descriptor, not from the path, so they belong to
// the very file being read even if another is renamed into place meanwhile.
QVEReadFile QVEReadRegularFile(const QString& path, qint64 maxBytes) {
    QVEReadFile file;
    // Drops bytes already read, so a failed result never carries part of a file.
    const auto fail = [&file](QVEReadFile::Failure failure, const QString& reason) {
        file.failure = failure;
        file.reason = reason;
        file.bytes.clear();
        return file;
    };
    // O_NOFOLLOW refuses a link only as the last part of the path, with ELOOP; links among the
    // parent folders are followed. O_NONBLOCK keeps the open from hanging on a pipe without a
    // writer, which the S_ISREG test then turns away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) return fail(QVEReadFile::Link, QStringLiteral("a link"));
        if (error == ENOENT || error == ENOTDIR) return fail(QVEReadFile::Missing, QStringLiteral("missing"));
        return fail(QVEReadFile::CannotRead, QString::fromLocal8Bit(std::strerror(error)));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(QVEReadFile::CannotRead, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return fail(QVEReadFile::NotRegular, foundation::describeNonRegularFile(path) + QStringLiteral(", not a file"));
    // Tested before the buffer is allocated; a file of exactly maxBytes is accepted.
    if (info.st_size > maxBytes)
        return fail(QVEReadFile::TooLarge, QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    file.date = modificationDate(info);
    file.bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    // A read may deliver less than asked, so it repeats until the size seen by fstat is reached.
    // Bytes appended since then are not read.
    while (done < file.bytes.size()) {
        const ssize_t n = ::read(fd, file.bytes.data() + done, size_t(file.bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(QVEReadFile::CannotRead, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0) break; // shrank meanwhile: the archive reader refuses what is left
        done += n;
    }
    // If 100 bytes were expected and 60 came, 60 are returned and the read still counts as a
    // success.
    file.bytes.truncate(done);
    return file;
}

foundation::Error QVEWriteFileAtomically(const QString& path, const QByteArray& bytes) {
    return QVEWriteWholeFile(path, bytes);
}

foundation::Error QVEMakeFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return {};
    if (!QDir().mkpath(path))
        return {QVEProjectErrorDomain, QVEProjectErrorFolderNotMade,
                QStringLiteral("The folder \"%1\" cannot be made.").arg(path)};
    return {};
}

// Learns the usual mode by making a probe folder inside and copying its bits: under a umask of 022
// a 0700 folder becomes 0755. If the probe cannot be made, the rights stay as they are.
void QVEGiveFolderUsualRights(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.mode"));
    struct stat made {};
    if (::mkdir(probe.constData(), 0777) != 0) return;
    if (::stat(probe.constData(), &made) == 0) ::chmod(QFile::encodeName(folder).constData(), made.st_mode & 07777);
    ::rmdir(probe.constData());
}

void QVERemoveAbandonedFolders(const QString& parent, const QRegularExpression& names) {
    for (const QString& name : QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!names.match(name).hasMatch()) continue;
        const QString folder = parent + QLatin1Char('/') + name;
        // A folder whose lock is not obtained may belong to a write still running, so it stays.
        const QVEFolderLock lock = QVEFolderLock::tryExclusive(folder);
        if (lock.holds(folder)) QDir(folder).removeRecursively();
    }
}

foundation::Error QVERemoveItem(const QString& root, const QString& path) {
    const QFileInfo info(path);
    // Tested before exists(), which follows links and would report a dangling one as missing,
    // leaving it in place.
    if (info.isSymLink()) {
        // The link itself goes, so only its folder must lie in the project.
        if (!QVEFolderIsInside(root, info.path()))
            return {QVEProjectErrorDomain, QVEProjectErrorOutsideProject,
                    QStringLiteral("\"%1\" lies outside the project.").arg(path)};
        if (!QFile::remove(path))
            return {QVEProjectErrorDomain, QVEProjectErrorRemoveFailed,
                    QStringLiteral("\"%1\" cannot be removed.").arg(path)};
        return {};
    }
    // An item already gone counts as removed.
    if (!info.exists()) return {};
    // Strict containment, so root itself can never be deleted through here.
    if (!QVEPathIsInside(root, path))
        return {QVEProjectErrorDomain, QVEProjectErrorOutsideProject,
                QStringLiteral("\"%1\" lies outside the project.").arg(path)};
    const bool removed = info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        return {QVEProjectErrorDomain, QVEProjectErrorRemoveFailed,
                QStringLiteral("\"%1\" cannot be removed.").arg(path)};
    return {};
}

foundation::Error QVECopyFile(const QString& source, const QString& destination, QVEFlush flush) {
    // The copy keeps the date: the stores tell a changed archive by it.
    return QVECopyWholeFile(source, destination, flush);
}

foundation::Error QVECopyFolder(const QString& source, const QString& destination, QVEFlush flush) {
    // Checked before anything is made: an empty copy of nothing would pass for a good one.
    if (!QFileInfo(source).isDir())
        return {QVEProjectErrorDomain, QVEProjectErrorFolderMissing,
                QStringLiteral("The folder \"%1\" cannot be copied: it is missing.").arg(source)};
    // Only the parent folders are made here.
    if (auto error = QVEMakeFolder(QFileInfo(destination).path())) return error;
    return QVECopyWholeFolder(source, destination, flush);
}

void QVEReportProjectProblem(const QString& package, const QString& subject, const QString& text) {
    foundation::Problems::report(foundation::ProblemSeverity::Warning, subject, text, package);
}

// Folder and package change under one lock. Without a package, "/p/X.pmp/Scenes/" is cleaned of
// its last slash and gives "/p/X.pmp"; a URL that is not local gives an empty package.
void QVEStoreBinding::bind(const QUrl& folder, const QString& package) {
    std::lock_guard lock(lock_);
    folder_ = folder;
    const QString path = folder.isLocalFile() ? QDir::cleanPath(folder.toLocalFile()) : QString();
    package_ = package.isEmpty() ? (path.isEmpty() ? QString() : QFileInfo(path).path()) : QDir::cleanPath(package);
}

QUrl QVEStoreBinding::folder() const {
    std::lock_guard lock(lock_);
    return folder_;
}

// Empty for an unbound store or a URL that is not local, which itemFolder takes as having no
// place.
QString QVEStoreBinding::folderPath() const {
    std::lock_guard lock(lock_);
    return folder_.isLocalFile() ? QDir::cleanPath(folder_.toLocalFile()) : QString();
}

QString QVEStoreBinding::packagePath() const {
    std::lock_guard lock(lock_);
    return package_;
}

// The caller decides `allowed` by its own identifier rule. The path returned need not exist yet.
QString QVEStoreBinding::itemFolder(const QString& name, bool allowed, const QString& kind) const {
    const QString folder = folderPath();
    if (folder.isEmpty()) return {};
    if (!allowed) {
        if (!QVEIsHiddenName(name))
            QVEReportProjectProblem(packagePath(), QStringLiteral("%1 identifier %2").arg(kind, name),
                                    QStringLiteral("The project holds a %1 named \"%2\", which is no %1 identifier; "
                                                   "it was left alone.")
                                        .arg(kind, name));
        return {};
    }
    const QString path = folder + QLatin1Char('/') + name;
    // Checked on each call, since a folder may have been replaced by a link after binding.
    if (!QVEPathIsInside(packagePath(), path)) {
        QVEReportProjectProblem(
            packagePath(), QStringLiteral("folder %1").arg(folder),
            QStringLiteral("The folder \"%1\" leads outside the project; it was left alone.").arg(folder));
        return {};
    }
    return path;
}
