#pragma once

// The files of one save, written together: each new file or folder is first made whole
// beside its place (written under a ".<name>.part-*" name, flushed, then named
// ".<name>.new-*", so a ".new" is always whole). Only when every one is whole are they
// put in place, each by one rename over the old one (a folder is exchanged with it), so
// the real name always holds a whole item, old or new. The old files are kept by a hard
// link made before the first rename, so a rename that fails midway puts back every one
// already moved.
//
// Items replace what is at their place, a symbolic link included (never what it points
// at). Folders made for them go again when the transaction does not commit. Temporaries
// and set-aside copies are hidden names, which the stores skip; a save holds its package
// (a shared lock) until it is done, so an editor opening the package never takes them
// for leftovers.

#include <platform/foundation/error.h>
#include <editor/project/QVEProjectFiles.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A lock (flock) on a folder, held while the object lives. Every open of a folder is its
// own holder, also within one process.
class QVEFolderLock {
public:
    QVEFolderLock() = default;
    QVEFolderLock(QVEFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    QVEFolderLock& operator=(QVEFolderLock&& other) noexcept;
    QVEFolderLock(const QVEFolderLock&) = delete;
    QVEFolderLock& operator=(const QVEFolderLock&) = delete;
    ~QVEFolderLock() { release(); }

    // Shared, waiting for an exclusive holder to finish.
    static QVEFolderLock shared(const QString& folder);
    // Exclusive, at once or not at all (never through a link).
    static QVEFolderLock tryExclusive(const QString& folder);
    bool isHeld() const { return fd_ >= 0; }
    // Whether the locked folder is still the one at `folder` (not removed or replaced).
    bool holds(const QString& folder) const;
    void release();

private:
    explicit QVEFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

class QVEPackageTransaction {
public:
    // With a package the transaction holds it for its life; without one, each item's folder.
    explicit QVEPackageTransaction(const QString& package = QString());
    QVEPackageTransaction(const QVEPackageTransaction&) = delete;
    QVEPackageTransaction& operator=(const QVEPackageTransaction&) = delete;
    // Whatever was not committed is thrown away.
    ~QVEPackageTransaction();

    // Each error names the file and the reason (userInfo "path" and "reason").
    foundation::Error addFile(const QString& path, const QByteArray& bytes);
    // A copy of a file or of a whole folder (links inside are left out) takes the place.
    // A link is refused, also one to a folder.
    foundation::Error addCopy(const QString& source, const QString& path);
    // What is at the place goes at the commit.
    void addRemoval(const QString& path);

    bool isEmpty() const { return items_.isEmpty(); }
    foundation::Error commit();
    void discard();

    // Tests: a write whose place the hook answers with an errno fails with it (as a full
    // disk would); 0 lets it through. An empty hook clears it.
    static void setWriteFailureForTesting(std::function<int(const QString& path)> hook);
    // Tests: asked before each rename of a commit (numbered from 0) with the item's place.
    // An errno fails that rename; KilledForTesting stops the commit there as a killed
    // program would (nothing is put back or cleaned up); 0 lets it through.
    static constexpr int KilledForTesting = -1;
    static void setRenameHookForTesting(std::function<int(int index, const QString& path)> hook);

private:
    enum class Step { Add, Replace, Exchange, Remove, Nothing };
    struct Item {
        QString path;
        QString temporary; // the whole new item; empty for a removal
        QString backup;    // the old item, kept until the commit is done
        Step step = Step::Nothing;
        bool moved = false;
    };
    // The missing folders above path, made and remembered so a discard takes them away.
    foundation::Error makeParent(const QString& path);
    void lockFolderOf(const QString& path);
    foundation::Error prepare(Item& item);
    int move(Item& item, int index);
    void rollBack();
    void syncFolders() const;

    QString package_;
    std::vector<QVEFolderLock> locks_;
    QStringList lockedFolders_;
    QList<Item> items_;
    QStringList madeFolders_;
    bool committed_ = false;
    bool abandoned_ = false;
};

// Writes bytes to a new file (never through a link), checking every write and flushing
// to disk. The error names the file and the reason.
foundation::Error QVEWriteWholeFile(const QString& path, const QByteArray& bytes);

// Copies a regular file (never read through a link) to a new file, or a folder into one
// (made when missing; links and a save's leftovers inside are left out), flushed unless
// asked not to, with the dates kept.
foundation::Error QVECopyWholeFile(const QString& source, const QString& destination,
                                   QVEFlush flush = QVEFlush::EachFile);
foundation::Error QVECopyWholeFolder(const QString& source, const QString& destination,
                                     QVEFlush flush = QVEFlush::EachFile);

// Whether a name is one a save leaves beside its place (".<name>.new-*" and the like);
// the real name it stands for is set when asked.
bool QVEIsSaveLeftover(const QString& name, QString* realName = nullptr);

// What an open found of saves that did not finish (the program was killed during one).
struct QVEPackageRecovery {
    // Places (relative to the package) that were empty and got their whole item back from
    // beside them, and the leftover each came from.
    QList<std::pair<QString, QString>> recovered;
    // Leftovers removed.
    int removed = 0;
    // Another editor is saving into the package: nothing was touched.
    bool busy = false;
};
// Puts back every item missing from its place whose whole copy a save left beside it (the
// new one before the old), then removes the other leftovers; not while the package is held.
QVEPackageRecovery QVERecoverPackage(const QString& package);
