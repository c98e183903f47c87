/*
 * Writes files and folders so that a save takes effect as a set of renames, with undo if one
 * fails. Adding an item builds its content beside the destination under a hidden temporary name;
 * commit() then prepares every item, renames them in order, flushes the folders and only then
 * deletes the old content. A transaction that ends uncommitted is discarded by its destructor.
 * Savers hold shared folder locks, while QVERecoverPackage needs an exclusive one before it
 * restores or deletes what an interrupted save left behind.
 */
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::mutex hookLock;
std::function<int(const QString&)> writeFailureHook;

// Returns the errno to pretend for this path, or 0 to go on. The hook runs with hookLock held, so
// it must not set a hook or write through makeFile itself: the mutex is not recursive.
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

// Owns one descriptor and closes it on scope exit, which lets the functions below return early. A
// value of -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Repeats until all bytes are out, because write(2) may accept only part of them: of 10 bytes, a
// first call taking 6 leaves data 6 further on and size 4. On false, errno holds the reason; a
// write of nothing sets none, so ENOSPC is put there.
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
// it unless asked not to; the error names `shownPath`. The file gets `date` when one is given.
foundation::Error makeFile(const QString& target, const QString& shownPath, const QByteArray* bytes, int sourceFd,
                           const struct timespec* date, QVEFlush flush = QVEFlush::EachFile) {
    if (const int injected = injectedFailure(shownPath)) return writeError(shownPath, injected);
    Fd out;
    // O_EXCL makes an existing target an error, so this never overwrites anything; callers pass a
    // name they found free.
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
    // Only the modification date is set; UTIME_OMIT leaves the access time alone. The result is
    // not checked, so a date that cannot be set does not fail the copy.
    if (ok && date) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, *date};
        ::futimens(out.fd, times);
    }
    if (ok && flush == QVEFlush::EachFile) ok = ::fsync(out.fd) == 0;
    // Kept before close(), which may change errno and hide the reason the write failed.
    const int error = errno;
    const int closed = ::close(out.fd);
    // The descriptor is closed by hand to learn its result, since close() can report a late write
    // error. Without the -1, the destructor would close the same number again, which another
    // thread may have been given by then.
    out.fd = -1;
    if (!ok || closed != 0) {
        ::unlink(encoded(target).constData());
        return writeError(shownPath, ok ? errno : error);
    }
    return {};
}

// A copy of one regular file, never read through a link; its modification date is kept.
foundation::Error copyFile(const QString& source, const QString& target, const QString& shownPath,
                           QVEFlush flush = QVEFlush::EachFile) {
    Fd in;
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer. The type is then
    // checked on the open descriptor, so what is checked is also what is read.
    in.fd = ::open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString reason =
            in.fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it is not a regular file");
        return {QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
                QStringLiteral("\"%1\" could not be copied: %2.").arg(source, reason),
                QVariantMap{{QStringLiteral("path"), source}, {QStringLiteral("reason"), reason}}};
    }
    return makeFile(target, shownPath, nullptr, in.fd, &info.st_mtim, flush);
}

// A folder that is already there counts as success, but a link to a folder does not, since lstat
// looks at the link itself.
foundation::Error makeFolder(const QString& path, const QString& shownPath) {
    if (::mkdir(encoded(path).constData(), 0777) == 0) return {};
    struct stat info {};
    if (errno == EEXIST && ::lstat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return writeError(shownPath, errno);
}

void syncFolder(const QString& folder) {
    Fd fd;
    fd.fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd.fd >= 0) ::fsync(fd.fd);
}

foundation::Error copyFolder(const QString& source, const QString& target, const QString& shownPath,
                             QVEFlush flush = QVEFlush::EachFile) {
    if (auto error = makeFolder(target, shownPath)) return error;
    QStringList folders{target};
    const QDir from(source);
    // Links to folders are not entered, as FollowSymlinks is not asked for. A folder comes before
    // its contents, so makeFolder has made the parent by the time a file is copied into it.
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue; // may lead outside the package
        const QString relative = from.relativeFilePath(info.filePath());
        // A save's leftovers are no part of the project (nor anything inside them).
        bool leftover = false;
        // Every part of the path is tested because the iterator still walks into a skipped folder:
        // ".scene.new-1a/img/x.png" is left out for its first part. Pipes, sockets and devices are
        // passed over further down, being neither folder nor file.
        for (const QString& part : relative.split(QLatin1Char('/'))) leftover = leftover || QVEIsSaveLeftover(part);
        if (leftover) continue;
        const QString to = target + QLatin1Char('/') + relative;
        const QString shown = shownPath + QLatin1Char('/') + relative;
        if (info.isDir()) {
            if (auto error = makeFolder(to, shown)) return error;
            folders << to;
        } else if (info.isFile()) {
            if (auto error = copyFile(info.filePath(), to, shown, flush)) return error;
        }
    }
    // The copy's names are on disk too before anything relies on it being whole.
    if (flush == QVEFlush::EachFile)
        for (const QString& folder : folders) syncFolder(folder);
    return {};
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

// Uses lstat, so a link whose target is missing still counts as taking up the name; a test that
// followed links would call that name free.
bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

bool isFolder(const QString& path) {
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

int renameItem(const QString& from, const QString& to) {
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

// Swaps two existing items in one step, so neither name is ever empty. Where the file system does
// not support the swap, the errno comes back and commit() rolls back.
int exchangeItems(const QString& a, const QString& b) {
    return ::renameat2(AT_FDCWD, encoded(a).constData(), AT_FDCWD, encoded(b).constData(), RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

// ".<name>.<kind>-<random>" beside path.
QString besideName(const QString& path, const QString& kind, quint32 random) {
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.%1.%2-%3").arg(info.fileName(), kind).arg(random, 8, 16, QLatin1Char('0'));
}

// A random tag whose part, new and old names beside path are all free.
quint32 freeTag(const QString& path) {
    for (;;) {
        const quint32 tag = QRandomGenerator::global()->generate();
        bool free = true;
        for (const char* kind : {"part", "new", "old", "gone"})
            free = free && !exists(besideName(path, QLatin1String(kind), tag));
        if (free) return tag;
    }
}

// Keeps the old file under `backup` without moving it: a hard link, else a copy (a link is
// made again as a link).
int keepAside(const QString& path, const QString& backup) {
    // The hard link gives the old content a second name. When the new file is later renamed over
    // path, only that first name changes hands and the backup still leads to the old content.
    if (::link(encoded(path).constData(), encoded(backup).constData()) == 0) return 0;
    const int linkError = errno;
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0) return errno;
    if (S_ISLNK(info.st_mode)) {
        const QByteArray target = QFile::encodeName(QFile::symLinkTarget(path));
        return ::symlink(target.constData(), encoded(backup).constData()) == 0 ? 0 : errno;
    }
    if (!S_ISREG(info.st_mode)) return linkError;
    // copyFile reports an Error rather than an errno, so any failure in it becomes EIO here.
    return copyFile(path, backup, path) ? EIO : 0;
}

std::mutex renameHookLock;
std::function<int(int, const QString&)> renameHook;

int injectedRename(int index, const QString& path) {
    std::lock_guard lock(renameHookLock);
    return renameHook ? renameHook(index, path) : 0;
}

} // namespace

foundation::Error QVECopyWholeFile(const QString& source, const QString& destination, QVEFlush flush) {
    return copyFile(source, destination, destination, flush);
}

foundation::Error QVECopyWholeFolder(const QString& source, const QString& destination, QVEFlush flush) {
    return copyFolder(source, destination, destination, flush);
}

// With no package named, the transaction locks the file's own folder instead. If either step
// fails, the destructor clears away the temporary file.
foundation::Error QVEWriteWholeFile(const QString& path, const QByteArray& bytes) {
    QVEPackageTransaction transaction;
    if (auto error = transaction.addFile(path, bytes)) return error;
    return transaction.commit();
}

namespace {

// The real name and the kind ("part", "new", "old", "gone") of a leftover's name.
bool leftoverParts(const QString& name, QString* realName, QString* kind) {
    // The first group is greedy, so only the last kind marker counts: ".a.json.new-0000002a" gives
    // "a.json" and "new", and ".x.old.new-1" gives "x.old" and "new".
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.(part|new|old|gone)-[0-9A-Za-z]+$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) return false;
    if (realName) *realName = match.captured(1);
    if (kind) *kind = match.captured(2);
    return true;
}

} // namespace

bool QVEIsSaveLeftover(const QString& name, QString* realName) { return leftoverParts(name, realName, nullptr); }

// Folder locks.

QVEFolderLock& QVEFolderLock::operator=(QVEFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Waits while someone holds the folder exclusively, but not for other shared holders, so several
// saves may run at once. If the folder cannot be opened the result is simply not held; callers
// that care must ask isHeld(). O_CLOEXEC keeps a started program from inheriting the descriptor
// and prolonging the lock.
QVEFolderLock QVEFolderLock::shared(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    while (::flock(fd, LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return {};
    }
    return QVEFolderLock(fd);
}

// Never waits: any other holder, shared or exclusive, gives an unheld lock. flock belongs to each
// open of the folder, so a transaction in this same process blocks it just as another program
// would.
QVEFolderLock QVEFolderLock::tryExclusive(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return {};
    }
    return QVEFolderLock(fd);
}

// Compares device and inode, not names. If the locked folder was moved away and a new one made at
// its path, the inodes differ and the answer is false; a deleted folder has no links left and
// fails too.
bool QVEFolderLock::holds(const QString& folder) const {
    struct stat held {
    }, there{};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && held.st_nlink > 0 &&
           ::lstat(encoded(folder).constData(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

void QVEFolderLock::release() {
    if (fd_ >= 0) ::close(fd_); // closing drops the lock
    fd_ = -1;
}

// The transaction.

void QVEPackageTransaction::setWriteFailureForTesting(std::function<int(const QString&)> hook) {
    std::lock_guard lock(hookLock);
    writeFailureHook = std::move(hook);
}

void QVEPackageTransaction::setRenameHookForTesting(std::function<int(int, const QString&)> hook) {
    std::lock_guard lock(renameHookLock);
    renameHook = std::move(hook);
}

// An empty package_ is the sign that there is no package, and makes lockFolderOf lock each item's
// folder. Otherwise this one shared lock covers all items, and taking it may wait for a recovery
// to end.
QVEPackageTransaction::QVEPackageTransaction(const QString& package) : package_(QDir::cleanPath(package)) {
    if (package.isEmpty()) package_.clear();
    if (!package_.isEmpty()) locks_.push_back(QVEFolderLock::shared(package_));
}

QVEPackageTransaction::~QVEPackageTransaction() {
    if (!committed_) discard();
}

void QVEPackageTransaction::lockFolderOf(const QString& path) {
    if (!package_.isEmpty()) return;
    const QString folder = QFileInfo(path).path();
    if (lockedFolders_.contains(folder)) return;
    lockedFolders_ << folder;
    locks_.push_back(QVEFolderLock::shared(folder));
}

// Collects the missing folders from the inside out and makes them from the outside in: for
// "/p/a/b/f" with only "/p" there, "/p/a" and then "/p/a/b". They are noted in that order for
// discard(). The lock comes last because a folder must exist before it can be opened.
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
    lockFolderOf(path);
    return {};
}

foundation::Error QVEPackageTransaction::addFile(const QString& path, const QByteArray& bytes) {
    if (auto error = makeParent(path)) return error;
    const quint32 tag = freeTag(path);
    const QString part = besideName(path, QStringLiteral("part"), tag);
    if (auto error = makeFile(part, path, &bytes, -1, nullptr)) return error;
    Item item{path, besideName(path, QStringLiteral("new"), tag), {}, Step::Nothing, false};
    // Named ".new" only once whole: an open that finds the place empty may trust it.
    if (const int error = renameItem(part, item.temporary)) {
        removeTree(part);
        return writeError(path, error);
    }
    items_ << item;
    return {};
}

foundation::Error QVEPackageTransaction::addCopy(const QString& source, const QString& path) {
    struct stat info {};
    // lstat: a link is refused as itself, also one that leads to a folder.
    if (::lstat(encoded(source).constData(), &info) != 0 || S_ISLNK(info.st_mode)) {
        const QString reason = QStringLiteral("it is missing or a link");
        return {QVEProjectErrorDomain, QVEProjectErrorCopyFailed,
                QStringLiteral("\"%1\" could not be copied: %2.").arg(source, reason),
                QVariantMap{{QStringLiteral("path"), source}, {QStringLiteral("reason"), reason}}};
    }
    if (auto error = makeParent(path)) return error;
    const quint32 tag = freeTag(path);
    const QString part = besideName(path, QStringLiteral("part"), tag);
    // The errors name the final path through shownPath, not the temporary one. A folder copy that
    // stops halfway leaves a partial tree under the ".part" name, which is removed below.
    foundation::Error error = S_ISDIR(info.st_mode) ? copyFolder(source, part, path) : copyFile(source, part, path);
    Item item{path, besideName(path, QStringLiteral("new"), tag), {}, Step::Nothing, false};
    if (!error)
        if (const int failed = renameItem(part, item.temporary)) error = writeError(path, failed);
    if (error) {
        removeTree(part);
        return error;
    }
    items_ << item;
    return {};
}

// Nothing on disk changes yet. The empty temporary name is what tells prepare() that this item is
// a removal.
void QVEPackageTransaction::addRemoval(const QString& path) {
    lockFolderOf(path);
    items_ << Item{path, {}, {}, Step::Nothing, false};
}

// Decides how the item goes in and keeps the old file aside, before any rename.
foundation::Error QVEPackageTransaction::prepare(Item& item) {
    const bool there = exists(item.path);
    // A removal is a rename to a ".gone" name, which can be undone until commit() deletes it. If
    // the path is already missing there is nothing to do and the removal counts as done.
    if (item.temporary.isEmpty()) {
        item.step = there ? Step::Remove : Step::Nothing;
        if (there) item.backup = besideName(item.path, QStringLiteral("gone"), freeTag(item.path));
        return {};
    }
    if (!there) {
        item.step = Step::Add;
        return {};
    }
    // rename(2) cannot put a folder over a folder (nor a file over one): the two swap.
    if (isFolder(item.path) || isFolder(item.temporary)) {
        item.step = Step::Exchange;
        return {};
    }
    // File over file: rename(2) replaces the old one in a single step, after which it could not be
    // brought back. Hence the second name for it, made before any item has moved.
    item.step = Step::Replace;
    const QString backup = besideName(item.path, QStringLiteral("old"), freeTag(item.path));
    if (const int error = keepAside(item.path, backup)) {
        removeTree(backup);
        return writeError(item.path, error);
    }
    item.backup = backup;
    return {};
}

// One rename that puts the item in place; an errno when it failed.
int QVEPackageTransaction::move(Item& item, int index) {
    // Items with nothing to do return before the hook, so it is not called for them, though they
    // still take up an index.
    if (item.step == Step::Nothing) return 0;
    if (const int injected = injectedRename(index, item.path)) return injected;
    int error = 0;
    switch (item.step) {
    case Step::Add:
    case Step::Replace:
        error = renameItem(item.temporary, item.path);
        break;
    case Step::Exchange:
        error = exchangeItems(item.temporary, item.path);
        // The old one now waits under the temporary's name.
        if (!error) item.backup = item.temporary;
        break;
    case Step::Remove:
        error = renameItem(item.path, item.backup);
        break;
    case Step::Nothing:
        break;
    }
    // rollBack() undoes only items marked here, so this must be set right after the rename and
    // only if it worked.
    if (!error) item.moved = true;
    return error;
}

// Undoes the finished renames, last one first, so that each finds the names as its own step left
// them. Clearing a backup name after success tells discard() that nothing is left there to delete.
// Running it again does nothing to items already undone, as moved is reset.
void QVEPackageTransaction::rollBack() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->moved) continue;
        switch (it->step) {
        case Step::Add:
            renameItem(it->path, it->temporary);
            break;
        case Step::Replace:
            // The old file's link goes back over the new one in one rename.
            if (renameItem(it->backup, it->path) == 0) it->backup.clear();
            break;
        case Step::Exchange:
            if (exchangeItems(it->temporary, it->path) == 0) it->backup.clear();
            break;
        case Step::Remove:
            if (renameItem(it->backup, it->path) == 0) it->backup.clear();
            break;
        case Step::Nothing:
            break;
        }
        it->moved = false;
    }
    syncFolders();
}

void QVEPackageTransaction::syncFolders() const {
    QStringList folders;
    for (const Item& item : items_) {
        const QString folder = QFileInfo(item.path).path();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders) syncFolder(folder);
}

foundation::Error QVEPackageTransaction::commit() {
    // All items are prepared before the first rename, so a backup that cannot be made stops the
    // commit with every destination untouched. The temporaries then stay until discard() runs.
    for (Item& item : items_)
        if (auto error = prepare(item)) return error;
    for (int index = 0; index < items_.size(); ++index) {
        const int error = move(items_[index], index);
        if (error == KilledForTesting) {
            // As if the program had died here: nothing more happens, the locks go with it.
            abandoned_ = true;
            committed_ = true;
            locks_.clear();
            return {QVEProjectErrorDomain, QVEProjectErrorWriteFailed, QStringLiteral("Stopped for a test.")};
        }
        if (error) {
            rollBack();
            return writeError(items_[index].path, error);
        }
    }
    // The new names are on disk before the old items go.
    syncFolders();
    // From here the save stands and the destructor no longer undoes it. An old item that cannot be
    // deleted is not reported; it keeps its leftover name, which the next recovery removes.
    committed_ = true;
    madeFolders_.clear();
    for (const Item& item : items_)
        if (!item.backup.isEmpty()) removeTree(item.backup);
    items_.clear();
    locks_.clear();
    return {};
}

// After rollBack() an added item is back under its temporary name and a swapped one holds the new
// content there, so deleting the temporaries removes only what this transaction wrote.
void QVEPackageTransaction::discard() {
    if (abandoned_) return;
    rollBack();
    for (const Item& item : items_) {
        if (!item.temporary.isEmpty() && !item.moved) removeTree(item.temporary);
        if (!item.backup.isEmpty()) removeTree(item.backup);
    }
    items_.clear();
    // The folders made for it go too, unless something else has come into them since.
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) ::rmdir(encoded(*it).constData());
    madeFolders_.clear();
    locks_.clear();
}

// Recovery at open.

namespace {

// One ".new" or ".old" leftover that could fill an empty place. The change time is used because
// copies keep their source's modification date, which says nothing about when they were saved.
struct Candidate {
    QString name;
    bool isNew = false;
    struct timespec changed {};
};

// Seconds decide first and nanoseconds only on a tie: 5 s 10 ns is later than 5 s 3 ns, but not
// later than 6 s 0 ns.
bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Folders inside a package are few levels deep; a deeper tree is no project's.
constexpr int kMaxRecoveryDepth = 8;

void recoverFolder(const QString& root, const QString& folder, int depth, QVEPackageRecovery& result) {
    // The package is depth 0, so folders at depth 8 are still handled and those at depth 9 are
    // not.
    if (depth > kMaxRecoveryDepth) return;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QHash<QString, QList<Candidate>> byReal;
    QStringList leftovers, folders;
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        QString real, kind;
        if (leftoverParts(name, &real, &kind)) {
            leftovers << name;
            const bool isNew = kind == QStringLiteral("new");
            struct stat info {};
            // ".part" may be incomplete and ".gone" was meant to be removed, so neither is a
            // candidate; both are only deleted below.
            if ((isNew || kind == QStringLiteral("old")) && ::lstat(encoded(path).constData(), &info) == 0)
                byReal[real] << Candidate{name, isNew, info.st_ctim};
        } else if (!QVEIsHiddenName(name) && isFolder(path)) {
            folders << path;
        }
    }
    if (!leftovers.isEmpty()) {
        // Skipped while anyone saves into this folder (a save without its package holds it);
        // the package itself is held already.
        const QVEFolderLock lock = depth == 0 ? QVEFolderLock() : QVEFolderLock::tryExclusive(folder);
        // A busy folder is left whole, subfolders included, since deleting here could take away
        // the temporaries of a running save.
        if (depth > 0 && !lock.isHeld()) return;
        for (auto it = byReal.cbegin(); it != byReal.cend(); ++it) {
            const QString place = folder + QLatin1Char('/') + it.key();
            // Something already has the real name, so it is kept and all its leftovers are deleted
            // further down.
            if (exists(place)) continue;
            // The save wrote the new one whole before it began to rename: it comes first.
            const Candidate* best = nullptr;
            // A new one beats an old one whatever their times, and between two of a kind the later
            // wins: given an old one from 9 s and new ones from 5 s and 7 s, the new one from 7 s
            // is chosen.
            for (const Candidate& c : it.value())
                if (!best || (c.isNew && !best->isNew) || (c.isNew == best->isNew && later(c.changed, best->changed)))
                    best = &c;
            // If the rename fails, the candidate stays in the list and is deleted with the others;
            // after a success it must leave the list, as its old name is gone.
            if (renameItem(folder + QLatin1Char('/') + best->name, place) != 0) continue;
            leftovers.removeOne(best->name);
            result.recovered << std::pair(QDir(root).relativeFilePath(place), best->name);
            // A folder that was just put back was not in the first listing as one to visit, so it
            // is added here to have its own leftovers handled.
            if (isFolder(place)) folders << place;
        }
        for (const QString& name : leftovers) {
            removeTree(folder + QLatin1Char('/') + name);
            ++result.removed;
        }
        syncFolder(folder);
    }
    // The subfolders come after the block above, where this folder's own lock has already ended;
    // only the package lock is held all the way down.
    for (const QString& path : folders) recoverFolder(root, path, depth + 1, result);
}

} // namespace

QVEPackageRecovery QVERecoverPackage(const QString& package) {
    QVEPackageRecovery result;
    const QString root = QDir::cleanPath(package);
    // A missing package, a plain file or a link gives an empty result with busy unset, so busy
    // means only that the exclusive lock could not be had.
    if (root.isEmpty() || !isFolder(root)) return result;
    const QVEFolderLock lock = QVEFolderLock::tryExclusive(root);
    if (!lock.isHeld()) {
        result.busy = true;
        return result;
    }
    recoverFolder(root, root, 0, result);
    return result;
}
