#pragma once

// The files of one save, written together: each new file or folder is first made whole
// beside its place (written, checked and flushed to disk); only when every one is whole
// are they renamed into place. A failure before that leaves every old file as it was;
// a rename that fails midway puts back the ones already moved.
//
// Items replace what is at their place, a symbolic link included (never what it points
// at). Folders made for them go again when the transaction does not commit. Temporaries and set-aside copies are hidden
// names, which the stores skip.

#include <platform/foundation/error.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QVEPackageTransaction {
public:
    QVEPackageTransaction() = default;
    QVEPackageTransaction(const QVEPackageTransaction&) = delete;
    QVEPackageTransaction& operator=(const QVEPackageTransaction&) = delete;
    // Whatever was not committed is thrown away.
    ~QVEPackageTransaction();

    // Each error names the file and the reason (userInfo "path" and "reason").
    foundation::Error addFile(const QString& path, const QByteArray& bytes);
    // A copy of a file or of a whole folder (links inside are left out) takes the place.
    foundation::Error addCopy(const QString& source, const QString& path);
    // What is at the place goes at the commit.
    void addRemoval(const QString& path);

    bool isEmpty() const { return items_.isEmpty(); }
    foundation::Error commit();
    void discard();

    // Tests: a write whose place the hook answers with an errno fails with it (as a full
    // disk would); 0 lets it through. An empty hook clears it.
    static void setWriteFailureForTesting(std::function<int(const QString& path)> hook);

private:
    struct Item {
        QString path;
        QString temporary; // empty for a removal
        QString backup;    // where the old item went during the commit
        bool moved = false;
    };
    QString temporaryBeside(const QString& path, const char* kind) const;
    // The missing folders above path, made and remembered so a discard takes them away.
    foundation::Error makeParent(const QString& path);
    void rollBack();

    QList<Item> items_;
    QStringList madeFolders_;
    bool committed_ = false;
};

// Writes bytes to a new file (never through a link), checking every write and flushing
// to disk. The error names the file and the reason.
foundation::Error QVEWriteWholeFile(const QString& path, const QByteArray& bytes);

// Copies a regular file (never read through a link) to a new file, or a folder into one
// (made when missing; links inside are left out), flushed, with the dates kept.
foundation::Error QVECopyWholeFile(const QString& source, const QString& destination);
foundation::Error QVECopyWholeFolder(const QString& source, const QString& destination);
