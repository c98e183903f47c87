/*
 * Keeps the list of open projects, one window for each, and carries out creating, opening, saving
 * and closing them. A project is created or read first, then goes through addDocument and
 * makeWindowControllers; closing runs through closeDocument, which asks its questions before
 * removeDocument takes both away. Projects are told apart by their place on disk, so one already
 * open is brought forward rather than read again. Anything about to be replaced is first swapped
 * out or renamed aside. A close held up by an unanswered file conflict is remembered in
 * closeWaiting_ and taken up again by conflictsAnswered.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/userdefaults.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEProblemCenter.h>
#include <editor/app/QVEWindowController.h>
#include <editor/project/QVEPackageTransaction.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

const QString QVEErrorDomain = QStringLiteral("QVEErrorDomain");

namespace {

// Set by the first controller constructed and cleared only by that one's destructor; later
// controllers leave it alone.
QVEDocumentController* gShared = nullptr;

QString cleanPath(const QUrl& url) { return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()); }

// One place on disk however it is spelt: through a link, with "..", with a trailing "/".
QString identityPath(const QUrl& url) {
    // canonicalFilePath resolves links but is empty for an item that does not exist, such as the
    // target of a new project. The cleaned absolute path then stands in, so "/p/a/../Site" still
    // compares as "/p/Site".
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? cleanPath(url) : canonical;
}

foundation::Error cancelled() { return {QVEErrorDomain, QVEErrorCancelled, QString()}; }

QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

bool askToReplace(const QString& target) {
    foundation::Alert alert;
    alert.messageText = QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(displayName(target));
    alert.informativeText =
        QStringLiteral("An item with the same name already exists in \"%1\". Replacing it overwrites its contents.")
            .arg(QFileInfo(target).absolutePath());
    // Cancel is the first button and Replace the second, so only an explicit Replace returns true.
    alert.buttons = {QStringLiteral("Cancel"), QStringLiteral("Replace")};
    return foundation::DialogService::shared().runModal(alert).code == foundation::AlertSecondButtonReturn;
}

bool renameItem(const QString& from, const QString& to) {
    // The system call moves folders as well as files and does not fall back to copying, so it
    // fails between file systems. Callers therefore stage and set aside items in the target's own
    // folder.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool exchangeItems(const QString& a, const QString& b) {
    // Swaps the two names in one atomic step. Both items must exist, and some file systems do not
    // support it; putInPlace has another way for that case.
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE) == 0;
}

} // namespace

QVEDocumentController::QVEDocumentController(QObject* parent) : QObject(parent), moves_(systemFileMoves()) {
    if (!gShared) gShared = this;
    // Listening before any project is read, so what its reading tells is kept for its window.
    QVEProblemCenter::shared();
}

QVEDocumentController::~QVEDocumentController() {
    // Windows are deleted outright, without closeDocument, so nothing is asked or saved here. The
    // pointers are guarded, so a window already gone reads as null.
    for (const auto& window : std::as_const(windows_))
        if (window) delete window.data();
    if (gShared == this) gShared = nullptr;
}

QVEDocumentController* QVEDocumentController::sharedDocumentController() { return gShared; }

QVEDocumentController::FileMoves QVEDocumentController::systemFileMoves() { return {renameItem, exchangeItems}; }

QVEProjectDocumentRef QVEDocumentController::documentForURL(const QUrl& url) const {
    const QString path = identityPath(url);
    // Both sides are resolved at each call, so a project opened through a link is found by its
    // real path too.
    for (const auto& document : documents_)
        if (identityPath(document->projectURL()) == path) return document;
    return nullptr;
}

bool QVEDocumentController::isProjectPackage(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    // Only the folder and its suffix are checked, in either letter case; the contents are not
    // looked at.
    return info.isDir() && info.suffix().compare(QVEProjectDocumentExtension, Qt::CaseInsensitive) == 0;
}

QVEWindowController* QVEDocumentController::windowControllerForDocument(const QVEProjectDocumentRef& document) const {
    return document ? windows_.value(document.get()).data() : nullptr;
}

// Recent projects.

QList<QUrl> QVEDocumentController::recentDocumentURLs() const {
    // Reads the stored list defensively: values that are not strings, empty paths, repeats and
    // whatever exceeds the maximum are passed over. The first spelling of a repeated project is
    // the one returned, and the stored order is kept.
    QList<QUrl> urls;
    QSet<QString> seen;
    const QVariant stored = foundation::UserDefaults::standard().objectForKey(RecentDocumentsKey);
    for (const QVariant& path : stored.toList()) {
        if (path.typeId() != QMetaType::QString || path.toString().isEmpty()) continue;
        const QUrl url = QUrl::fromLocalFile(path.toString());
        // A list written by hand or by an older program may name one project twice.
        if (seen.contains(identityPath(url)) || urls.size() == MaximumRecentDocumentCount) continue;
        seen.insert(identityPath(url));
        urls << url;
    }
    return urls;
}

void QVEDocumentController::noteNewRecentDocumentURL(const QUrl& url) {
    const QString path = identityPath(url);
    // The new path goes first and counts towards the maximum, so a full list drops its last entry.
    // Noting C in the list A, B, C stores C, A, B: the old C is skipped because its identity
    // matches.
    QStringList paths{path};
    for (const QUrl& known : recentDocumentURLs())
        if (identityPath(known) != path && paths.size() < MaximumRecentDocumentCount) paths << identityPath(known);
    foundation::UserDefaults::standard().setObject(paths, RecentDocumentsKey);
}

void QVEDocumentController::clearRecentDocuments() {
    foundation::UserDefaults::standard().removeObject(RecentDocumentsKey);
}

// New projects.

QString QVEDocumentController::defaultType() const {
    return latestDocumentType_.isEmpty() ? QVEProjectDocumentTypeName : latestDocumentType_;
}

QString QVEDocumentController::panelUserEnteredFilename(const QString& filename) {
    // Gives the name the project extension in place of its last suffix, or adds it when there is
    // none: "/p/Site" and "/p/Site.txt" both become "/p/Site." plus the extension. The folder is
    // cut from the original text: 11 characters less the 8 of "Site.txt" leaves "/p/".
    const QFileInfo info(filename);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString folder = filename.left(filename.size() - info.fileName().size());
    return folder + base + QLatin1Char('.') + QVEProjectDocumentExtension;
}

QString QVEDocumentController::projectPathForLocation(const QUrl& location) {
    // Cleaning comes first because a trailing "/" would leave an empty file name, and the
    // extension would then be added to nothing.
    return panelUserEnteredFilename(QDir::cleanPath(location.toLocalFile()));
}

void QVEDocumentController::newProjectDocument() {
    latestDocumentType_ = QVEProjectDocumentTypeName;
    foundation::Error error;
    // A cancelled panel also comes back as an error; presentError recognises it and stays silent.
    if (!openUntitledDocumentAndDisplay(true, &error)) presentError(error);
}

namespace {

// Short fixed names: any name the file system takes for the project leaves room for them.
const QString kNewProjectStagingPrefix = QStringLiteral(".pagemill-new-");

// What a New Project killed while writing left behind, and the staging folder its new
// scene's thumbnail made beside it.
const QRegularExpression& abandonedNewProjects() {
    // Anchored at both ends, so only whole names of this shape match: ".pagemill-new-aBcDeF" does,
    // and so does "..pagemill-new-aBcDeF.unsaved-1f", where the optional extra dot and the
    // hexadecimal ending come from the folder made beside it.
    static const QRegularExpression pattern(QStringLiteral("^\\.?%1[A-Za-z0-9]{6}(\\.unsaved-[0-9a-f]+)?$")
                                                .arg(QRegularExpression::escape(kNewProjectStagingPrefix)));
    return pattern;
}

} // namespace

// The new package is written beside the chosen place first; an item already there is
// replaced only once the new one is complete, so a failed write loses nothing.
foundation::Error QVEDocumentController::writeNewProject(const QVEProjectDocumentRef& document, const QString& target) {
    const QFileInfo info(target);
    const QString parent = info.absolutePath();
    QVERemoveAbandonedFolders(parent, abandonedNewProjects());
    // Lies in the target's own folder so that the final move stays within one file system. Until
    // auto-removal is turned off, every early return deletes it along with whatever was written.
    QTemporaryDir staging(parent + QLatin1Char('/') + kNewProjectStagingPrefix + QStringLiteral("XXXXXX"));
    // Held (shared, as the write into it holds it too) so that another editor's clean-up
    // leaves it alone.
    QVEFolderLock held = staging.isValid() ? QVEFolderLock::shared(staging.path()) : QVEFolderLock();
    // One test covers two failures: an invalid staging folder leaves an empty lock, which does not
    // hold the path either.
    if (!held.holds(staging.path()))
        return {QVEErrorDomain, QVEErrorProjectNotCreated,
                QStringLiteral("The project \"%1\" cannot be created in \"%2\".").arg(info.fileName(), parent)};
    if (auto error = document->writeSafelyToURL(QUrl::fromLocalFile(staging.path()))) return error;
    // A temporary folder is private to its maker; the project gets a folder's usual rights.
    QVEGiveFolderUsualRights(staging.path());
    if (auto error = putInPlace(staging.path(), target)) return error;
    // The package now lives at the target and the staging name is no longer in use, so there is
    // nothing left for the temporary folder to remove.
    staging.setAutoRemove(false);
    held.release();
    // The document was written under the staging path, which is gone by now. Reading it from the
    // target ties it to its final place, on which documentForURL and later saves depend.
    document->readFromURL(QUrl::fromLocalFile(target));
    return {};
}

QVEProjectDocumentRef QVEDocumentController::openUntitledDocumentAndDisplay(bool display, foundation::Error* error) {
    // Returns null whenever no project results, with the reason in error if the caller passed one.
    // All the checks that can refuse the chosen place run before anything is written.
    foundation::FilePanel panel;
    panel.title = QStringLiteral("Create New Project");
    panel.prompt = QStringLiteral("Create Project");
    panel.nameFieldStringValue = QStringLiteral("Untitled");
    const foundation::PanelResponse response = foundation::DialogService::shared().runSavePanel(panel);
    if (response.code != foundation::ModalResponseOK || response.urls.isEmpty()) {
        if (error) *error = cancelled();
        return nullptr;
    }
    const QString target = projectPathForLocation(response.urls.first());
    // Told now, not after a write into a place the file system refuses.
    const QString fileName = QFileInfo(target).fileName();
    // The limit is in encoded bytes, not characters, and the extension counts. In UTF-8 a name of
    // 200 "é" takes 400 bytes and is refused where NAME_MAX is 255.
    if (QFile::encodeName(fileName).size() > NAME_MAX) {
        if (error)
            *error = {QVEErrorDomain, QVEErrorNameTooLong,
                      QStringLiteral("The project name is too long.\n\"%1\" is longer than a file name can be; "
                                     "choose a shorter name.")
                          .arg(fileName)};
        return nullptr;
    }
    // Must come before the question about replacing: the open document would otherwise go on
    // saving into a package that had been swapped away beneath it.
    if (auto open = documentForURL(QUrl::fromLocalFile(target))) {
        if (error)
            *error = {QVEErrorDomain, QVEErrorProjectOpen,
                      QStringLiteral("The project \"%1\" is open; close it before replacing it.")
                          .arg(QFileInfo(target).fileName())};
        return nullptr;
    }
    // Nothing already there goes without the author saying so.
    if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !askToReplace(target)) {
        if (error) *error = cancelled();
        return nullptr;
    }
    auto document = QVEProjectDocument::make();
    if (auto failure = writeNewProject(document, target)) {
        if (error) *error = failure;
        return nullptr;
    }
    // Reached only once the package is in place, so a failed creation leaves neither a recent
    // entry nor a window.
    noteNewRecentDocumentURL(QUrl::fromLocalFile(target));
    addDocument(document);
    makeWindowControllers(document, display);
    return document;
}

// The new item takes the place of what is there in one step; the old one goes only once
// the new one is in place. A failure leaves the old item where it was.
foundation::Error QVEDocumentController::putInPlace(const QString& staged, const QString& target) {
    const QFileInfo info(target);
    const QString name = info.fileName();
    // Reads errno when called, so it has to run directly after the failing move, before another
    // system call can change the value.
    auto failed = [&] {
        return foundation::Error(QVEErrorDomain, QVEErrorProjectNotPlaced,
                                 QStringLiteral("The project \"%1\" cannot be put in place.\n%2")
                                     .arg(name, QString::fromLocal8Bit(strerror(errno))));
    };
    // exists() follows links and is false for a link whose target is gone. The extra link test
    // keeps such a link from being taken for a free place and overwritten by a plain rename.
    if (!info.exists() && !info.isSymLink()) return moves_.rename(staged, target) ? foundation::Error() : failed();
    // The link test comes first in the clean-up because isDir() follows links: a link to a folder
    // would otherwise have the contents of that folder deleted instead of the link itself.
    if (moves_.exchange(staged, target)) {
        // `staged` now holds what was there.
        if (QFileInfo(staged).isSymLink())
            QFile::remove(staged);
        else if (QFileInfo(staged).isDir())
            QDir(staged).removeRecursively();
        else
            QFile::remove(staged);
        return {};
    }
    // A file system that cannot swap: the old item is set aside whole and comes back on failure.
    QTemporaryDir backup(info.absolutePath() + QStringLiteral("/.pagemill-old-XXXXXX"));
    // The temporary folder serves only to obtain an unused name. It is removed again before the
    // rename because a file or link cannot be renamed onto a folder.
    if (!backup.isValid() || !QDir().rmdir(backup.path()) || !moves_.rename(target, backup.path()))
        return {QVEErrorDomain, QVEErrorItemNotReplaced,
                QStringLiteral("The item \"%1\" already there cannot be replaced.").arg(name)};
    // It holds the old project now: never removed on the way out, only once replaced.
    backup.setAutoRemove(false);
    if (!moves_.rename(staged, target)) {
        // Built before the old item is moved back, since that second rename may change errno and
        // the message would then give the wrong cause.
        const foundation::Error error = failed();
        moves_.rename(backup.path(), target);
        return error;
    }
    QDir(backup.path()).removeRecursively();
    return {};
}

// Opening, saving, closing.

void QVEDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display,
                                                          const OpenCompletion& completion) {
    // Shows the error and also reports it to the completion with a null document. Each path
    // through this method calls the completion once, before returning, if there is one.
    auto refuse = [&](const foundation::Error& error) {
        presentError(error);
        if (completion) completion(nullptr, error);
    };
    const QFileInfo info(QDir::cleanPath(url.toLocalFile()));
    if (!url.isLocalFile() || !info.exists())
        return refuse(
            {QVEErrorDomain, QVEErrorProjectMissing,
             QStringLiteral("The project \"%1\" cannot be opened because it is not there.").arg(info.fileName())});
    // Any other folder would open as an empty project and be saved into.
    if (!isProjectPackage(info.absoluteFilePath()))
        return refuse({QVEErrorDomain, QVEErrorNotAProject,
                       QStringLiteral("\"%1\" is not a Pagemill project.\nOnly project packages, folders whose name "
                                      "ends in \".%2\", open as projects.")
                           .arg(info.fileName(), QVEProjectDocumentExtension)});
    // Reading the package a second time would give two documents saving over each other, so the
    // open one is handed back and its window shown if wanted.
    if (auto open = documentForURL(url)) {
        if (display)
            if (auto* window = windowControllerForDocument(open)) window->showWindow();
        noteNewRecentDocumentURL(url);
        if (completion) completion(open, {});
        return;
    }
    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(info.absoluteFilePath()));
    noteNewRecentDocumentURL(url);
    addDocument(document);
    makeWindowControllers(document, display);
    if (completion) completion(document, {});
}

void QVEDocumentController::openDocument() {
    foundation::FilePanel panel;
    panel.title = QStringLiteral("Open Project");
    panel.prompt = QStringLiteral("Open");
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    // Every folder passes the filter, not just project packages; openDocumentWithContentsOfURL
    // refuses the others with an explanation.
    panel.nameFilter = [](const QString& path) { return QFileInfo(path).isDir(); };
    const foundation::PanelResponse response = foundation::DialogService::shared().runOpenPanel(panel);
    if (response.code != foundation::ModalResponseOK) return;
    // Each choice is opened separately, so one that is refused does not keep the rest from
    // opening.
    for (const QUrl& url : response.urls) openDocumentWithContentsOfURL(url, true);
}

bool QVEDocumentController::saveDocument(const QVEProjectDocumentRef& document) {
    if (!document) return false;
    // The result matters to closeDocument, which keeps the project open on false. An error is
    // shown here, so callers need not report it again.
    if (auto error = document->writeSafelyToURL(document->projectURL())) {
        presentSaveError(document, error);
        return false;
    }
    // A "File updated" question still waits for its answer: the save is not done yet.
    return !document->hasUnansweredConflicts() && !document->isDocumentEdited();
}

bool QVEDocumentController::saveDocumentAs(const QVEProjectDocumentRef& document) {
    if (!document) return false;
    // Unlike a new project, this save writes directly to the target, so whatever stands there is
    // moved aside beforehand and dealt with according to the outcome.
    const QString current = document->projectURL().toLocalFile();
    foundation::FilePanel panel;
    panel.title = QStringLiteral("Save As");
    panel.prompt = QStringLiteral("Save");
    panel.nameFieldStringValue = QFileInfo(current).completeBaseName();
    if (!current.isEmpty()) panel.directory = QUrl::fromLocalFile(QFileInfo(current).absolutePath());
    const foundation::PanelResponse response = foundation::DialogService::shared().runSavePanel(panel);
    if (response.code != foundation::ModalResponseOK || response.url().isEmpty()) return false;
    const QString target = projectPathForLocation(response.url());
    const QUrl targetURL = QUrl::fromLocalFile(target);
    // Choosing the project's own place is an ordinary save. Going on would ask to replace the
    // project with itself and move its package aside before writing.
    if (!current.isEmpty() && identityPath(targetURL) == identityPath(document->projectURL()))
        return saveDocument(document);
    const QString name = displayName(target);
    auto refuse = [&](const QString& message) {
        presentError({QVEErrorDomain, QVEErrorSaveAsRefused, message});
        return false;
    };
    if (QFile::encodeName(name).size() > NAME_MAX)
        return refuse(QStringLiteral("The project name is too long.\n\"%1\" is longer than a file name can be; "
                                     "choose a shorter name.")
                          .arg(name));
    if (documentForURL(targetURL))
        return refuse(QStringLiteral("The project \"%1\" is open; close it before replacing it.").arg(name));
    // The added "/" makes the prefix test compare whole folder names: "/p/Site/" is not a prefix
    // of "/p/Site2/", though "/p/Site" is one of "/p/Site2". Both directions are tested, for a
    // target inside the project and a project inside the target.
    const QString inside = identityPath(targetURL) + QLatin1Char('/');
    const QString own = identityPath(document->projectURL()) + QLatin1Char('/');
    if (!current.isEmpty() && (inside.startsWith(own) || own.startsWith(inside)))
        return refuse(QStringLiteral("The project cannot be saved as \"%1\".\nA project cannot hold another one, "
                                     "nor lie inside one.")
                          .arg(name));
    const QFileInfo existing(target);
    // The link test also catches a link that leads nowhere, for which exists() is false.
    const bool replacing = existing.exists() || existing.isSymLink();
    if (replacing && !askToReplace(target)) return false;

    // What is there is set aside whole and comes back if the save fails.
    QString aside;
    if (replacing) {
        QTemporaryDir backup(existing.absolutePath() + QStringLiteral("/.pagemill-old-XXXXXX"));
        if (!backup.isValid() || !QDir().rmdir(backup.path()) || !moves_.rename(target, backup.path()))
            return refuse(QStringLiteral("The item \"%1\" already there cannot be replaced.").arg(name));
        // From here the path holds the author's old item, which the temporary folder's destructor
        // would otherwise delete even if the save failed.
        backup.setAutoRemove(false);
        aside = backup.path();
    }
    if (auto error = document->writeSafelyToURL(targetURL)) {
        presentSaveError(document, error);
        // What this save began goes (unless the project already lives there), and what was
        // there comes back.
        if (document->projectURL() != targetURL) {
            QDir(target).removeRecursively();
            if (!aside.isEmpty()) moves_.rename(aside, target);
        }
        return false;
    }
    // The old item is given up only now that the new package has been written.
    if (!aside.isEmpty()) QDir(aside).removeRecursively();
    noteNewRecentDocumentURL(targetURL);
    if (auto* window = windowControllerForDocument(document)) window->updateTitle();
    // The list itself is unchanged, but one of its projects has a new name and place, so listeners
    // are told.
    emit documentsChanged();
    return !document->isDocumentEdited();
}

bool QVEDocumentController::closeDocument(const QVEProjectDocumentRef& document) {
    // A project that is not in the list counts as closed, so closeAllDocuments can carry on past
    // it.
    if (!document || !documents_.contains(document)) return true;
    // A question on the window waits for its answer ("File updated" among them): closing
    // now would drop the answer and what it was to save.
    auto* window = windowControllerForDocument(document);
    if (document->hasUnansweredConflicts()) {
        // Closed once the author has answered and the answer is carried out.
        closeWaiting_.insert(document.get());
        if (window) window->showWindow();
        return false;
    }
    // Any other sheet on the window also blocks closing, but this close is not remembered: the
    // author has to ask again.
    if (window && foundation::DialogService::shared().hasSheet(window)) {
        window->showWindow();
        return false;
    }
    if (document->isDocumentEdited()) {
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Do you want to save the changes made to the project \"%1\"?")
                                .arg(QFileInfo(document->projectURL().toLocalFile()).completeBaseName());
        alert.informativeText = QStringLiteral("Your changes will be lost if you don't save them.");
        alert.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
        const int answer = foundation::DialogService::shared().runModal(alert).code;
        // Cancel keeps the project open, and so does a Save that fails or leaves it edited. Don't
        // Save matches neither test and falls through to removal, dropping the changes.
        if (answer == foundation::AlertSecondButtonReturn) return false;
        if (answer == foundation::AlertFirstButtonReturn && !saveDocument(document)) return false;
    }
    removeDocument(document);
    return true;
}

bool QVEDocumentController::closeAllDocuments(const std::function<void()>& then) {
    // Stops at the first project that stays open; those closed before it remain closed. If that
    // project waits for a conflict answer, the callback is kept and the round resumes later. After
    // a plain Cancel it is not kept.
    for (const auto& document : documents())
        if (!closeDocument(document)) {
            // A close that waits for an answer goes on, and then the rest, once it comes.
            if (closeWaiting_.contains(document.get())) afterClosingAll_ = then;
            return false;
        }
    // Cleared before the callback runs, so a callback left from an earlier, interrupted round
    // cannot run as well.
    afterClosingAll_ = {};
    if (then) then();
    return true;
}

void QVEDocumentController::conflictsAnswered(const QVEProjectDocumentRef& document, const foundation::Error& error) {
    // remove() tells whether a close was waiting and takes the mark away in the same step, so one
    // answer resumes a close at most once.
    const bool waiting = closeWaiting_.remove(document.get());
    if (error) {
        // The answer could not be carried out: the project stays open, edited, and says why.
        afterClosingAll_ = {};
        presentSaveError(document, error);
        return;
    }
    if (!waiting) return;
    // Outside the answer's own handling, which is still under way.
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr(document)] {
            // By the time this runs the project may have been closed or freed, hence the weak
            // pointer and the second look in the list. If the controller itself is destroyed
            // first, Qt drops the queued call.
            auto d = weak.lock();
            if (!d || !documents_.contains(d)) return;
            // Emptied before the round restarts: closeAllDocuments stores the callback again if
            // another project has to wait, and that must not be overwritten afterwards.
            const std::function<void()> then = std::exchange(afterClosingAll_, {});
            if (then)
                closeAllDocuments(then);
            else
                closeDocument(d);
        },
        Qt::QueuedConnection);
}

void QVEDocumentController::presentSaveError(const QVEProjectDocumentRef& document, const foundation::Error& error) {
    foundation::Alert alert;
    alert.style = foundation::Alert::Style::Critical;
    // The path is cleaned because a trailing "/" would give an empty base name and leave the title
    // without the project's name.
    alert.messageText = QStringLiteral("The project \"%1\" could not be saved.")
                            .arg(QFileInfo(QDir::cleanPath(document->projectURL().toLocalFile())).completeBaseName());
    // The stores' errors name the file and say why; the project keeps its changes.
    alert.informativeText = error.message();
    foundation::DialogService::shared().runModal(alert);
}

bool QVEDocumentController::presentError(const foundation::Error& error) {
    // True means the author cancelled and nothing was shown. An empty error and one that was
    // displayed both return false.
    if (error.domain() == QVEErrorDomain && error.code() == QVEErrorCancelled) return true;
    if (!error) return false;
    foundation::Alert alert;
    alert.style = foundation::Alert::Style::Critical;
    // The first line of the message becomes the headline and the rest the detail: the "name is too
    // long" error splits at its line break. A message of one line leaves the detail empty.
    alert.messageText = error.message().section(QLatin1Char('\n'), 0, 0);
    alert.informativeText = error.message().section(QLatin1Char('\n'), 1);
    foundation::DialogService::shared().runModal(alert);
    return false;
}

void QVEDocumentController::addDocument(const QVEProjectDocumentRef& document) {
    if (!document || documents_.contains(document)) return;
    documents_ << document;
    // The document stores the handler and may outlive this controller, so the controller is held
    // by a guarded pointer. The document is held weakly: a strong reference inside its own handler
    // would keep it from ever being freed.
    QPointer<QVEDocumentController> self(this);
    document->setConflictsAnsweredHandler([self, weak = std::weak_ptr(document)](const foundation::Error& error) {
        if (auto d = weak.lock(); d && self) self->conflictsAnswered(d, error);
    });
    emit documentsChanged();
}

void QVEDocumentController::removeDocument(const QVEProjectDocumentRef& document) {
    // Taking it off the list first makes a second call for the same project do nothing.
    if (!document || !documents_.removeOne(document)) return;
    closeWaiting_.remove(document.get());
    // Detached so that an answer arriving later cannot reach a project that is no longer open.
    document->setConflictsAnsweredHandler({});
    if (QPointer<QVEWindowController> window = windows_.take(document.get())) {
        window->hide();
        // Deletion is put off because the close may have begun in the window's own closeRequested
        // signal, and the window must survive until that call returns.
        window->deleteLater();
    }
    // Problems are kept by project path, so both calls need the URL the document still has;
    // reopening the same path then begins without the old ones.
    foundation::Problems::documentClosed(document->projectURL().toLocalFile());
    QVEProblemCenter::shared().forget(document->projectURL().toLocalFile());
    emit documentsChanged();
}

void QVEDocumentController::makeWindowControllers(const QVEProjectDocumentRef& document, bool display) {
    auto* window = new QVEWindowController(document);
    // The key is a plain pointer and does not keep the document alive. It stays valid because
    // documents_ holds the document until removeDocument, which also takes this entry out.
    windows_.insert(document.get(), window);
    // Closing the window only asks for the project to be closed; the window stays if closeDocument
    // declines. The weak pointer keeps the connection from prolonging the document's life.
    connect(window, &QVEWindowController::closeRequested, this, [this, doc = std::weak_ptr(document)] {
        if (auto d = doc.lock()) closeDocument(d);
    });
    // Without display the window still exists, hidden, and opening the project again with display
    // brings it up.
    if (display) window->showWindow();
}
