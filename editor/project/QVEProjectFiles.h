#pragma once

// File handling every project store shares. Identifiers read from archives, folders
// and imported files become folder names and deletion targets, so they are checked
// first; every path a store touches must stay inside its package (a symbolic link
// leading out is refused); files are written whole or not at all.

#include <platform/foundation/error.h>

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <mutex>
#include <optional>

inline const QString QVEProjectErrorDomain = QStringLiteral("QVEProjectErrorDomain");
enum QVEProjectErrorCode : qint64 {
    QVEProjectErrorNoPlace = 1, // no folder to write, save or add into
    QVEProjectErrorWriteFailed = 2,
    QVEProjectErrorFolderNotMade = 3,
    QVEProjectErrorRemoveFailed = 4,
    QVEProjectErrorOutsideProject = 5, // a path, or an asset's place, outside the project
    QVEProjectErrorCopyFailed = 6,
    QVEProjectErrorArchiveFailed = 7,
    QVEProjectErrorEncodeFailed = 8,
    QVEProjectErrorNotAFile = 9,
    QVEProjectErrorUnreadablePicture = 10,
    QVEProjectErrorNotSettings = 11,
    QVEProjectErrorNotSetAside = 12,
    QVEProjectErrorPartlySaved = 13,
    QVEProjectErrorFolderMissing = 14,
};

// A plain decimal document identifier: digits only, not empty, of a sane length.
bool QVEIsDocumentIdentifier(const QString& identifier);

// A hidden file's name (".DS_Store"): skipped without a word when met in a folder.
bool QVEIsHiddenName(const QString& name);

// Whether path lies inside root once symbolic links are resolved (the deepest part
// that exists is resolved; the rest must add plain names only). root itself is not inside.
bool QVEPathIsInside(const QString& root, const QString& path);

// Whether folder is root itself or lies inside it (its own links resolved).
bool QVEFolderIsInside(const QString& root, const QString& folder);

// Whether two paths name the same file or folder (device and inode), links resolved.
bool QVESamePlace(const QString& a, const QString& b);

// The file's modification date, none when it cannot be read.
std::optional<QDateTime> QVEFileModificationDate(const QString& path);

// A file read whole through one open, with the date of what was read. Never through a
// link, and never a pipe or device (their reader would block).
struct QVEReadFile {
    enum Failure { None, Missing, Link, NotRegular, TooLarge, CannotRead };
    Failure failure = None;
    QByteArray bytes;
    std::optional<QDateTime> date;
    QString reason; // for messages
    explicit operator bool() const { return failure == None; }
};
QVEReadFile QVEReadRegularFile(const QString& path, qint64 maxBytes);

// Writes through a temporary file renamed into place, so a failure leaves the old file.
foundation::Error QVEWriteFileAtomically(const QString& path, const QByteArray& bytes);

// Creates the folder and its parents when missing.
foundation::Error QVEMakeFolder(const QString& path);

// A private folder (a temporary one, made 0700) given the rights a folder made here now
// would get.
void QVEGiveFolderUsualRights(const QString& folder);

// Removes the folders in parent whose whole name matches and that nobody holds (a
// QVEFolderLock): what a write killed midway left behind.
void QVERemoveAbandonedFolders(const QString& parent, const QRegularExpression& names);

// Removes a file or folder; a symbolic link is removed itself, never what it points at.
// Nothing outside root is touched.
foundation::Error QVERemoveItem(const QString& root, const QString& path);

// Whether a copy is on disk before it returns (a save's), or left to the system's own
// write-back (an export's: a new folder that replaces nothing).
enum class QVEFlush { EachFile, None };

// Copies one file, its date kept, through a buffer of 1 MiB; never over an item already at
// the destination.
foundation::Error QVECopyFile(const QString& source, const QString& destination, QVEFlush flush = QVEFlush::EachFile);

// Copies a folder whole into destination, made when missing (symbolic links are left out:
// they may lead outside the package). A source that is no folder fails and makes nothing.
foundation::Error QVECopyFolder(const QString& source, const QString& destination, QVEFlush flush = QVEFlush::EachFile);

// Tells the author about a damaged or refused item of the package.
void QVEReportProjectProblem(const QString& package, const QString& subject, const QString& text);

// Scans of store folders still running in the background, process-wide (a program that
// quits, or a test that ends, waits for none to be left).
int QVEPendingScans();
void QVEScanStarted();
void QVEScanEnded();
// Whether scans are asked to stop: a scan checks it between entries and then ends
// without handing anything on.
bool QVEScansStopping();
// Asks every scan to stop and waits until none runs; scans started later stop at once.
// It runs by itself when the application object goes (and at exit), so a scan never
// reads the program's statics while they are destroyed.
void QVEStopScans();

// A store's folder inside its package, read from any thread.
class QVEStoreBinding {
public:
    // Without a package the folder's parent stands for it.
    void bind(const QUrl& folder, const QString& package);
    QUrl folder() const;
    QString folderPath() const;
    QString packagePath() const;
    // "<folder>/<name>" when the store is bound, the name is one of its identifiers
    // (`allowed`) and the place stays inside the package; else empty, and the refused
    // name or folder is reported (`kind` says what it names: "model", "asset").
    QString itemFolder(const QString& name, bool allowed, const QString& kind) const;

private:
    mutable std::mutex lock_;
    QUrl folder_;
    QString package_;
};
