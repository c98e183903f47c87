/*
 * Installs one known script into an image editor's scripts folder on behalf of a connected client.
 * A peer is examined in acceptPeer when it connects and again in handleMessage for each request,
 * and only then does install run. install checks the source bytes against two digests, matches the
 * destination to a known application place, and walks to it through folder descriptors that follow
 * no link. Later steps work relative to those open descriptors, so the folder that was checked is
 * the folder written to. A refusal is logged and answered with success set to false.
 */
#include <platform/foundation/propertylist.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <helper/InstallHelper.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

const QString InstallHelperLabel = QStringLiteral("com.quillon.pagemill.InstallHelper");
// Must be the last component of both the source and the destination path, and is also the name the
// script is written under.
const QString InstallHelperScriptName = QStringLiteral("Quillon Asset Cut.jsx");
const QString InstallHelperPolkitAction = QStringLiteral("com.quillon.pagemill.install-script");

namespace {

// Logged both for a request of the wrong types and for a script that fails its checks.
const QString kUnverified = QStringLiteral("Cannot install script: unverified");
// Relative to the application folder. It ends the expected destination path and is split at the
// slash to be opened one component at a time.
const QString kScriptsFolder = QStringLiteral("Presets/Scripts");
const QString kBundleIdentifierPart = QStringLiteral("com.adobe.Photoshop");
// Far above the script's size: a larger source is not the script.
constexpr qint64 kMaximumScriptBytes = 1 << 20;
constexpr qint64 kMaximumInfoBytes = 1 << 20;
// What a Wine install of the image editor holds beside its scripts folder.
constexpr char kWindowsProgram[] = "Photoshop.exe";

// Owns one file descriptor and closes it at the end of the scope; a negative value means none. It
// cannot be copied, as two owners would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Makes the thread's file accesses those of the peer's user (and group) while it lives.
struct ActingAs {
    // When the switch is not wanted, ok stays true and nothing is changed or restored. When it is
    // wanted, the caller must test ok before touching a file.
    bool active = false, ok = true;
    ActingAs(bool wanted, const ipc::PeerCredentials& peer) : active(wanted) {
        if (!active) return;
        ::setfsgid(peer.gid);
        ::setfsuid(peer.uid);
        // Each call answers with the identity before it: asked again, they tell whether it took.
        ok = ::setfsgid(peer.gid) == int(peer.gid) && ::setfsuid(peer.uid) == int(peer.uid);
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    ~ActingAs() {
        if (!active) return;
        ::setfsuid(::geteuid());
        ::setfsgid(::getegid());
    }
};

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Opens a folder under dirFd one component at a time, following no link; -1 otherwise.
int openFolder(int dirFd, const QStringList& components) {
    // Works on a duplicate, so the loop can close each folder once the next is open while the
    // caller keeps dirFd. With no components the duplicate itself is returned, and the caller owns
    // the result either way.
    int fd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    for (const QString& c : components) {
        if (fd < 0) return -1;
        const int next =
            ::openat(fd, QFile::encodeName(c).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

int openAbsoluteFolder(const QString& path) {
    Fd root(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) return -1;
    // For "/opt/editor" the root is opened first, then "opt" in it, then "editor" in that, so a
    // link at any level fails the open. O_NOFOLLOW on the whole path would guard the last
    // component only.
    return openFolder(root.fd, path.split('/', Qt::SkipEmptyParts));
}

// Reads a plain file in a folder without following a link; empty when it cannot.
QByteArray readPlainFile(int dirFd, const QString& name, qint64 limit) {
    // O_NONBLOCK keeps the open from hanging on a named pipe; the type test on the next lines then
    // turns the pipe away.
    Fd fd(::openat(dirFd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // Type and size are taken from the open descriptor, not from the name, so they describe the
    // very file that is read.
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return {};
    QByteArray bytes(qsizetype(st.st_size), '\0');
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        // An end of file before the announced size means the file shrank meanwhile; a partial
        // content is never returned.
        if (n <= 0) return {};
        got += n;
    }
    return bytes;
}

// An absolute path already in its shortest form, without a null character. "/opt/a/../b" fails
// because cleanPath gives "/opt/b".
bool isClean(const QString& path) {
    return path.startsWith('/') && QDir::cleanPath(path) == path && !path.contains(QChar(0));
}

QString homeOf(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &pw, buffer, sizeof(buffer), &found) != 0 || !found || !pw.pw_dir) return {};
    return QString::fromLocal8Bit(pw.pw_dir);
}

} // namespace

InstallHelper::InstallHelper(Settings settings, Log log) : settings_(std::move(settings)), log_(std::move(log)) {}

QString InstallHelper::homeFor(const ipc::PeerCredentials& peer) const {
    // A null home in the settings means looking it up by user id; an empty string that is not null
    // is used as it stands.
    return settings_.home.isNull() ? homeOf(peer.uid) : settings_.home;
}

QList<ipc::InstallPlace> InstallHelper::placesFor(const ipc::PeerCredentials& peer) const {
    const QString home = homeFor(peer);
    return ipc::installPlaces(
        settings_.applicationRoots.isEmpty() ? ipc::defaultApplicationRoots(home) : settings_.applicationRoots, home);
}

// Gives the reason to refuse the peer, or an empty string when there is none. Both callers rely on
// that meaning.
QString InstallHelper::distrust(const ipc::PeerCredentials& peer) const {
    if (!peer.isValid() || peer.executable.isEmpty() || peer.executable != settings_.client)
        return QStringLiteral("it is not the editor");
    struct stat installed {};
    const ipc::PeerCredentials::Program& program = peer.program;
    // The same path is not enough: device and inode must show that the running program is the file
    // now installed there. After the file is replaced, a client still running the old one is
    // refused.
    if (!program.known || ::stat(QFile::encodeName(settings_.client).constData(), &installed) != 0 ||
        installed.st_dev != program.device || installed.st_ino != program.inode)
        return QStringLiteral("its program is not the installed editor");
    if (!settings_.programOwners.contains(program.owner))
        return QStringLiteral("its program is owned by user %1").arg(program.owner);
    // Mode 0755 passes; 0775 is refused for its group write bit.
    if (program.mode & (S_IWGRP | S_IWOTH)) return QStringLiteral("its program is writable by others");
    if (!peer.environmentKnown) return QStringLiteral("its environment cannot be read");
    if (!peer.loaderVariables.isEmpty())
        return QStringLiteral("its environment sets %1").arg(peer.loaderVariables.join(QStringLiteral(", ")));
    // Zero means no tracer, a negative value that it could not be found out, and a positive one is
    // the tracer's process id.
    if (peer.tracer != 0)
        return peer.tracer < 0 ? QStringLiteral("it cannot be told whether it is traced")
                               : QStringLiteral("it is traced by process %1").arg(peer.tracer);
    return {};
}

// Gives its answer through decide, exactly once on the paths decided here; with an authorise step
// set, that step's callback passes the answer on.
void InstallHelper::acceptPeer(const ipc::PeerCredentials& peer, const std::function<void(bool)>& decide) const {
    const QString why = distrust(peer);
    if (!why.isEmpty()) {
        log_(QStringLiteral("Refused process %1 (%2): %3")
                 .arg(peer.pid)
                 .arg(peer.executable.isEmpty() ? QStringLiteral("program unknown") : peer.executable, why));
        decide(false);
        return;
    }
    if (!settings_.authorise) {
        log_(QStringLiteral("Configuring message event handler for helper."));
        decide(true);
        return;
    }
    // The callback holds copies of the log, process id and decide, and not this object, so it does
    // not depend on when the answer comes.
    settings_.authorise(peer, [log = log_, pid = peer.pid, decide](bool allowed) {
        log(allowed ? QStringLiteral("Configuring message event handler for helper.")
                    : QStringLiteral("Refused the editor (process %1): not authorised").arg(pid));
        decide(allowed);
    });
}

QVariantMap InstallHelper::handleMessage(const QVariantMap& request, const ipc::PeerCredentials& peer) const {
    // Checked again: a tracer may attach, or the program change, after the peer was let in.
    const QString why = distrust(peer);
    if (!why.isEmpty()) {
        log_(QStringLiteral("Cannot install script: the client changed since it connected (%1)").arg(why));
        return {{QStringLiteral("success"), false}};
    }
    return {{QStringLiteral("success"), install(request, peer)}};
}

bool InstallHelper::holdsImageEditor(int folderFd, ipc::InstallPlace::Kind kind) {
    if (kind == ipc::InstallPlace::Kind::Windows) {
        // A link with the program's name does not count; it must be a plain file.
        struct stat st {};
        return ::fstatat(folderFd, kWindowsProgram, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    }
    // fdopendir takes over the descriptor it is given and closedir closes it. The duplicate leaves
    // folderFd open for the caller, who still opens the scripts folder through it.
    const int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return false;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(QStringLiteral(".app")) || name.startsWith('.')) continue;
        Fd contents(openFolder(folderFd, {name, QStringLiteral("Contents")}));
        if (contents.fd < 0) continue;
        const QVariant info =
            foundation::PropertyList::read(readPlainFile(contents.fd, QStringLiteral("Info.plist"), kMaximumInfoBytes));
        // A part of the identifier is enough, so one with a longer ending still matches.
        // Information that is not a map gives an empty text and no match.
        if (info.toMap().value(QStringLiteral("CFBundleIdentifier")).toString().contains(kBundleIdentifierPart))
            return true;
    }
    return false;
}

bool InstallHelper::install(const QVariantMap& request, const ipc::PeerCredentials& peer) const {
    const QVariant srcValue = request.value(QStringLiteral("src")), dstValue = request.value(QStringLiteral("dst"));
    // The types are compared exactly because toString() would also convert other values, such as
    // numbers.
    if (srcValue.typeId() != QMetaType::QString || dstValue.typeId() != QMetaType::QString) {
        log_(kUnverified);
        return false;
    }
    const QString src = srcValue.toString(), dst = dstValue.toString();
    // Only the shipped script is served, whatever the request names; it is read once and
    // the bytes hashed are the bytes written.
    const QByteArray content = src == settings_.script
                                   ? [&] {
                                         const QFileInfo file(src);
                                         Fd folder(openAbsoluteFolder(file.path()));
                                         return folder.fd < 0 ? QByteArray()
                                                              : readPlainFile(folder.fd, file.fileName(),
                                                                              kMaximumScriptBytes);
                                     }()
                                   : QByteArray();
    const bool verified =
        !content.isEmpty() && QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() == settings_.md5 &&
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() == settings_.sha256 &&
        QFileInfo(src).fileName() == InstallHelperScriptName && QFileInfo(dst).fileName() == InstallHelperScriptName;
    if (!verified) {
        log_(kUnverified);
        return false;
    }
    // The destination is the scripts folder beside an image editor in an application location.
    const QString suffix = "/" + kScriptsFolder + "/" + InstallHelperScriptName;
    // For "/opt/editor/Presets/Scripts/Quillon Asset Cut.jsx" the holder is "/opt/editor". The cut
    // only counts letters, so the holder means something only once endsWith below has confirmed
    // the suffix.
    const QString holder = dst.left(dst.size() - suffix.size());
    auto refuse = [&](const QString& why) {
        log_(QStringLiteral("Cannot install script: %1").arg(why));
        return false;
    };
    if (!isClean(dst) || !dst.endsWith(suffix) || !isClean(holder))
        return refuse(QStringLiteral("the destination is not an application's scripts folder"));
    const QList<ipc::InstallPlace> places = placesFor(peer);
    const auto place =
        std::find_if(places.begin(), places.end(), [&](const ipc::InstallPlace& p) { return p.matches(holder); });
    if (place == places.end()) return refuse(QStringLiteral("the destination is outside the application locations"));
    // In the user's own home the helper does only what the user could: a folder the user
    // cannot write stays unwritten, and the script written is the user's.
    const QString home = homeFor(peer);
    // The added slash keeps "/home/ann2" from counting as inside "/home/ann". An empty home is
    // ruled out first, since every absolute path starts with "/". Declared ahead of the
    // descriptors, this object keeps the user's identity until the function returns, through the
    // write, the rename and any removal.
    const ActingAs user(!home.isEmpty() && holder.startsWith(home + "/") && ::geteuid() == 0, peer);
    if (!user.ok) return refuse(QStringLiteral("cannot act as user %1").arg(peer.uid));
    Fd holderFd(openAbsoluteFolder(holder));
    if (holderFd.fd < 0) return refuse(QStringLiteral("the application folder is missing or reached through a link"));
    if (!holdsImageEditor(holderFd.fd, place->kind))
        return refuse(QStringLiteral("no image editor is installed there"));
    Fd scripts(openFolder(holderFd.fd, kScriptsFolder.split('/')));
    if (scripts.fd < 0) {
        log_(QStringLiteral("Error: the scripts folder %1 is missing or reached through a link")
                 .arg(holder + "/" + kScriptsFolder));
        return false;
    }
    const QByteArray name = QFile::encodeName(InstallHelperScriptName);
    struct stat st {};
    // A missing script is the ordinary first install and passes; an older plain file passes too
    // and is replaced.
    if (::fstatat(scripts.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        log_(QStringLiteral("Error: %1 is %2; it is left as it is")
                 .arg(dst, S_ISDIR(st.st_mode)   ? QStringLiteral("a folder")
                           : S_ISLNK(st.st_mode) ? QStringLiteral("a link")
                                                 : QStringLiteral("not a plain file")));
        return false;
    }
    // Written beside and renamed over: an older copy is replaced whole or not at all.
    const QByteArray temporary = "." + name + "." + QByteArray::number(::getpid()) + ".new";
    // O_EXCL fails when the temporary name already exists, so nothing already there is
    // overwritten. Process 4321 would use ".Quillon Asset Cut.jsx.4321.new".
    Fd out(::openat(scripts.fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    bool written = out.fd >= 0;
    for (qsizetype at = 0; written && at < content.size();) {
        // A write may take only part of the bytes: if 4096 of 10000 are taken, the next turn
        // offers the remaining 5904 from there.
        const ssize_t n = ::write(out.fd, content.constData() + at, size_t(content.size() - at));
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        at += std::max<ssize_t>(n, 0);
    }
    // The bytes are flushed before the rename, so that the final name does not come to stand for
    // content not yet on disk.
    written = written && ::fsync(out.fd) == 0;
    if (written) written = ::renameat(scripts.fd, temporary.constData(), scripts.fd, name.constData()) == 0;
    if (!written) {
        // The error text is taken first because unlinkat may change errno.
        const QString why = errnoText();
        // Removed only if this call created it; when the open failed, a file of that name belongs
        // to something else and stays.
        if (out.fd >= 0) ::unlinkat(scripts.fd, temporary.constData(), 0);
        log_(QStringLiteral("Error: %1 cannot be written (%2)").arg(dst, why));
        return false;
    }
    log_(QStringLiteral("Success!!"));
    return true;
}
