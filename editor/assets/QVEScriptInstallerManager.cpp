/*
 * Finds the installed copies of the image editor and asks the install helper, over its socket, to
 * put the script beside each of them. The search expands the patterns of ipc::installPlaces into
 * real folders and looks for programs in them; both the launch check and the installation depend
 * on its result. The launch check compares versions kept in the user defaults and, when an offer
 * is due, calls the offer function or shows the alert window. Paths, version and timeout come from
 * the places_ of the one shared manager.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/userdefaults.h>
#include <editor/assets/QVEPhotoshopAlertWindow.h>
#include <editor/assets/QVEScriptInstallerManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <platform/ipc/client.h>
#include <platform/ipc/installplaces.h>

#include <memory>

namespace {

bool isImageEditor(const QString& bundle) {
    const QFileInfo info(bundle + "/Contents/Info.plist");
    // Only a real file of at most 1 MiB (1 << 20 bytes) is parsed; a link or a larger file means
    // the bundle is not taken for the image editor.
    if (!info.isFile() || info.isSymLink() || info.size() > (1 << 20)) return false;
    const QVariant plist = foundation::PropertyList::readFile(info.filePath());
    // The identifier only has to contain the part, so longer identifiers match too. A missing key
    // gives an empty string, which does not match.
    return plist.toMap()
        .value(QStringLiteral("CFBundleIdentifier"))
        .toString()
        .contains(QVEScriptInstallerManager::BundleIdentifierPart);
}

// The folders that match the pattern's components from the one given ("" for the
// root), through no link.
void expand(const QString& folder, const QStringList& rest, QStringList* found) {
    // The root is passed as "" because names are joined with a "/" in front: "" and "opt" give
    // "/opt", not "//opt".
    const QFileInfo here(folder.isEmpty() ? QStringLiteral("/") : folder);
    // Runs at each level of the recursion, so a missing folder or a link anywhere along the path
    // ends that branch without a result.
    if (!here.isDir() || here.isSymLink()) return;
    if (rest.isEmpty()) {
        found->append(folder);
        return;
    }
    const QStringList tail = rest.mid(1);
    // A star counts only as a whole component; "a*" would be looked up as a folder of that very
    // name.
    if (rest.first() != QLatin1String("*")) {
        expand(folder + "/" + rest.first(), tail, found);
        return;
    }
    for (const QString& name :
         QDir(here.filePath())
             .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name))
        expand(folder + "/" + name, tail, found);
}

// The image editor's programs in a folder of the place's kind.
QStringList programsIn(const QString& folder, ipc::InstallPlace::Kind kind) {
    QStringList programs;
    if (kind == ipc::InstallPlace::Kind::Windows) {
        const QFileInfo exe(folder + "/" + QVEScriptInstallerManager::WindowsProgramName);
        if (exe.isFile() && !exe.isSymLink()) programs << exe.filePath();
        return programs;
    }
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (entry.fileName().endsWith(QStringLiteral(".app")) && isImageEditor(entry.filePath()))
            programs << entry.filePath();
    return programs;
}

} // namespace

// The places are read at the first sharedManager() call, so the application version has to be set
// before that; a later change goes unnoticed unless setPlaces() is called.
QVEScriptInstallerManager::QVEScriptInstallerManager() : places_(installedPlaces()) {}

QVEScriptInstallerManager& QVEScriptInstallerManager::sharedManager() {
    static QVEScriptInstallerManager manager;
    return manager;
}

QVEScriptInstallerManager::Places QVEScriptInstallerManager::installedPlaces() {
    Places p;
    p.home = QDir::homePath();
    p.applicationRoots = ipc::defaultApplicationRoots(p.home);
    p.helperSocket = QStringLiteral(QUILLON_HELPER_SOCKET);
    p.script = QStringLiteral(QUILLON_INSTALLED_SCRIPT);
    p.editorVersion = QCoreApplication::applicationVersion();
    return p;
}

// An offer is due when the stored helper version is not 2, even with a helper present. Otherwise
// it takes both a missing helper and a new editor version: stored 2, no helper, last "1.4" and now
// "1.5" offers, while last "1.5" does not.
void QVEScriptInstallerManager::checkHelperScriptsIsUpdated() {
    QVEScriptInstallerManager& manager = sharedManager();
    auto& defaults = foundation::UserDefaults::standard();
    const QString version = manager.places_.editorVersion;
    bool offer = defaults.integerForKey(ScriptsHelperVersionKey) != ScriptsHelperVersion;
    if (!offer && !scriptHelperExists()) {
        const QString last = defaults.stringForKey(ScriptsLastAppVersionCheckKey);
        // An empty version cannot show that this editor was checked before, so it counts as new.
        offer = version.isEmpty() || last.isNull() || last != version;
    }
    if (offer) manager.showPopupIfPhotoshopIsInstalled();
    // Both values are stored whether or not anything was offered or installed, so a declined offer
    // does not return at the next launch of the same, non-empty version.
    defaults.setString(version, ScriptsLastAppVersionCheckKey);
    defaults.setInteger(ScriptsHelperVersion, ScriptsHelperVersionKey);
}

void QVEScriptInstallerManager::installHelperScriptsWithCompletion(const Completion& completion) {
    sharedManager().installScriptWithCompletion(completion);
}

bool QVEScriptInstallerManager::scriptHelperExists() {
    const QFileInfo socket(sharedManager().places_.helperSocket);
    // A socket is neither a regular file nor a folder, so an ordinary file at that path does not
    // count. This does not tell whether a helper is listening.
    return socket.exists() && !socket.isFile() && !socket.isDir();
}

QStringList QVEScriptInstallerManager::installedApplications() const {
    QStringList found;
    for (const ipc::InstallPlace& place : ipc::installPlaces(places_.applicationRoots, places_.home)) {
        QStringList folders;
        // Skipping empty parts drops the one before the leading "/", so the walk begins at the
        // root with the first real name.
        expand(QString(), place.pattern.split('/', Qt::SkipEmptyParts), &folders);
        for (const QString& folder : std::as_const(folders))
            for (const QString& program : programsIn(folder, place.kind))
                if (!found.contains(program)) found << program;
    }
    return found;
}

void QVEScriptInstallerManager::showPopupIfPhotoshopIsInstalled() {
    if (installedApplications().isEmpty()) return;
    if (offer_)
        offer_();
    else
        QVEPhotoshopAlertWindow::shared().showWindow();
}

// Takes the folder that holds the program: "/Applications/Ps/Editor.app" gives
// "/Applications/Ps/Presets/Scripts/". The path must not end in a slash, or the bundle itself
// would be taken as that folder. The result's own final slash lets the caller append the file name
// directly.
QUrl QVEScriptInstallerManager::scriptLocationFromApplicationPath(const QString& applicationPath) {
    return QUrl::fromLocalFile(QFileInfo(applicationPath).absolutePath() + "/" + ScriptsFolder);
}

void QVEScriptInstallerManager::installScriptWithCompletion(const Completion& completion) {
    // Without a completion nothing is installed at all.
    if (!completion) return;
    // Each installation answers its own caller: a later one takes no replies of an earlier.
    auto later = [completion](bool success, const QString& reason) {
        // Posted rather than called directly, so that the caller gets its answer only after this
        // function has returned.
        foundation::dispatchAsyncMain([completion, success, reason] { completion(success, false, reason); });
    };
    const QStringList applications = installedApplications();
    if (applications.isEmpty()) {
        later(false, NothingToInstallInto);
        return;
    }
    if (!scriptHelperExists()) {
        later(false, QStringLiteral("The install helper is not installed on this computer (its socket %1 is missing).")
                         .arg(places_.helperSocket));
        return;
    }
    const auto client = ipc::Client::connectTo(places_.helperSocket);
    for (const QString& application : applications) {
        const QString destination = scriptLocationFromApplicationPath(application).toLocalFile() + ScriptFileName;
        // The reply handler copies the completion and the destination, as it can run long after
        // this loop has ended. With two copies found, two requests go out and the completion runs
        // for each reply.
        client->send(
            {{QStringLiteral("src"), places_.script}, {QStringLiteral("dst"), destination}},
            [completion, destination](const std::optional<QVariantMap>& reply, const QString& error) {
                // A reply that lacks the "success" value reads as false and is reported as a
                // refusal.
                const bool success = reply && reply->value(QStringLiteral("success")).toBool();
                QString reason;
                // No reply passes on the client's error, a refusal names the destination, and a
                // success leaves the reason empty.
                if (!reply)
                    reason = error;
                else if (!success)
                    reason = QStringLiteral("The install helper refused to install into %1 (the system "
                                            "log says why).")
                                 .arg(destination);
                completion(success, false, reason);
            },
            places_.replyTimeout);
    }
}
