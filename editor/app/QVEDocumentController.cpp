#include <platform/foundation/dialogs.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/userdefaults.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEWindowController.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

const QString QVEErrorDomain = QStringLiteral("QVEErrorDomain");

namespace {

QVEDocumentController* gShared = nullptr;

QString cleanPath(const QUrl& url) { return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()); }

foundation::Error cancelled() { return {QVEErrorDomain, QVEErrorCancelled, QString()}; }

} // namespace

QVEDocumentController::QVEDocumentController(QObject* parent) : QObject(parent) {
    if (!gShared) gShared = this;
}

QVEDocumentController::~QVEDocumentController() {
    for (const auto& window : std::as_const(windows_))
        if (window) delete window.data();
    if (gShared == this) gShared = nullptr;
}

QVEDocumentController* QVEDocumentController::sharedDocumentController() { return gShared; }

QVEProjectDocumentRef QVEDocumentController::documentForURL(const QUrl& url) const {
    const QString path = cleanPath(url);
    for (const auto& document : documents_)
        if (cleanPath(document->projectURL()) == path) return document;
    return nullptr;
}

QVEWindowController* QVEDocumentController::windowControllerForDocument(const QVEProjectDocumentRef& document) const {
    return document ? windows_.value(document.get()).data() : nullptr;
}

// Recent projects.

QList<QUrl> QVEDocumentController::recentDocumentURLs() const {
    QList<QUrl> urls;
    const QVariant stored = foundation::UserDefaults::standard().objectForKey(RecentDocumentsKey);
    for (const QVariant& path : stored.toList())
        if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
            urls << QUrl::fromLocalFile(path.toString());
    return urls;
}

void QVEDocumentController::noteNewRecentDocumentURL(const QUrl& url) {
    const QString path = cleanPath(url);
    QStringList paths{path};
    for (const QUrl& known : recentDocumentURLs())
        if (cleanPath(known) != path && paths.size() < MaximumRecentDocumentCount) paths << cleanPath(known);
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
    const QFileInfo info(filename);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString folder = filename.left(filename.size() - info.fileName().size());
    return folder + base + QLatin1Char('.') + QVEProjectDocumentExtension;
}

QString QVEDocumentController::projectPathForLocation(const QUrl& location) {
    return panelUserEnteredFilename(QDir::cleanPath(location.toLocalFile()));
}

void QVEDocumentController::newProjectDocument() {
    latestDocumentType_ = QVEProjectDocumentTypeName;
    foundation::Error error;
    if (!openUntitledDocumentAndDisplay(true, &error)) presentError(error);
}

// The new package is written beside the chosen place first; an item already there is
// replaced only once the new one is complete, so a failed write loses nothing.
foundation::Error QVEDocumentController::writeNewProject(const QVEProjectDocumentRef& document, const QString& target) {
    const QFileInfo info(target);
    const QString parent = info.absolutePath();
    // Short fixed names: any name the file system takes for the project leaves room for them.
    QTemporaryDir staging(parent + QStringLiteral("/.pagemill-new-XXXXXX"));
    if (!staging.isValid())
        return {QVEErrorDomain, QVEErrorProjectNotCreated,
                QStringLiteral("The project \"%1\" cannot be created in \"%2\".").arg(info.fileName(), parent)};
    if (auto error = document->writeSafelyToURL(QUrl::fromLocalFile(staging.path()))) return error;
    // A temporary folder is private to its maker; the project gets a folder's usual rights.
    const QString probe = staging.path() + QStringLiteral("/.mode");
    struct stat made {};
    if (::mkdir(QFile::encodeName(probe).constData(), 0777) == 0) {
        if (::stat(QFile::encodeName(probe).constData(), &made) == 0)
            ::chmod(QFile::encodeName(staging.path()).constData(), made.st_mode & 07777);
        ::rmdir(QFile::encodeName(probe).constData());
    }
    QTemporaryDir backup(parent + QStringLiteral("/.pagemill-old-XXXXXX"));
    const bool replacing = info.exists() || info.isSymLink();
    if (replacing) {
        if (!backup.isValid() || !QDir().rmdir(backup.path()) || !QDir().rename(target, backup.path()))
            return {QVEErrorDomain, QVEErrorItemNotReplaced,
                    QStringLiteral("The item \"%1\" already there cannot be replaced.").arg(info.fileName())};
    }
    if (!QDir().rename(staging.path(), target)) {
        if (replacing) QDir().rename(backup.path(), target);
        return {QVEErrorDomain, QVEErrorProjectNotPlaced,
                QStringLiteral("The project \"%1\" cannot be put in place.").arg(info.fileName())};
    }
    staging.setAutoRemove(false);
    document->readFromURL(QUrl::fromLocalFile(target));
    return {};
}

QVEProjectDocumentRef QVEDocumentController::openUntitledDocumentAndDisplay(bool display, foundation::Error* error) {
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
    if (QFile::encodeName(fileName).size() > NAME_MAX) {
        if (error)
            *error = {QVEErrorDomain, QVEErrorNameTooLong,
                      QStringLiteral("The project name is too long.\n\"%1\" is longer than a file name can be; "
                                     "choose a shorter name.")
                          .arg(fileName)};
        return nullptr;
    }
    if (auto open = documentForURL(QUrl::fromLocalFile(target))) {
        if (error)
            *error = {QVEErrorDomain, QVEErrorProjectOpen,
                      QStringLiteral("The project \"%1\" is open; close it before replacing it.")
                          .arg(QFileInfo(target).fileName())};
        return nullptr;
    }
    auto document = QVEProjectDocument::make();
    if (auto failure = writeNewProject(document, target)) {
        if (error) *error = failure;
        return nullptr;
    }
    noteNewRecentDocumentURL(QUrl::fromLocalFile(target));
    addDocument(document);
    makeWindowControllers(document, display);
    return document;
}

// Opening, saving, closing.

void QVEDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display,
                                                          const OpenCompletion& completion) {
    if (auto open = documentForURL(url)) {
        if (display)
            if (auto* window = windowControllerForDocument(open)) window->showWindow();
        if (completion) completion(open, {});
        return;
    }
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.isDir()) {
        const foundation::Error error(
            QVEErrorDomain, QVEErrorProjectMissing,
            QStringLiteral("The project \"%1\" cannot be opened because it is not there.").arg(info.fileName()));
        presentError(error);
        if (completion) completion(nullptr, error);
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
    panel.nameFilter = [](const QString& path) {
        return QFileInfo(path).suffix() == QVEProjectDocumentExtension || QFileInfo(path).isDir();
    };
    const foundation::PanelResponse response = foundation::DialogService::shared().runOpenPanel(panel);
    if (response.code != foundation::ModalResponseOK) return;
    for (const QUrl& url : response.urls) openDocumentWithContentsOfURL(url, true);
}

bool QVEDocumentController::saveDocument(const QVEProjectDocumentRef& document) {
    if (!document) return false;
    if (auto error = document->writeSafelyToURL(document->projectURL())) {
        presentError(error);
        return false;
    }
    return true;
}

bool QVEDocumentController::closeDocument(const QVEProjectDocumentRef& document) {
    if (!document || !documents_.contains(document)) return true;
    if (document->isDocumentEdited()) {
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Do you want to save the changes made to the project \"%1\"?")
                                .arg(QFileInfo(document->projectURL().toLocalFile()).completeBaseName());
        alert.informativeText = QStringLiteral("Your changes will be lost if you don't save them.");
        alert.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
        const int answer = foundation::DialogService::shared().runModal(alert).code;
        if (answer == foundation::AlertSecondButtonReturn) return false;
        if (answer == foundation::AlertFirstButtonReturn && !saveDocument(document)) return false;
    }
    removeDocument(document);
    return true;
}

bool QVEDocumentController::closeAllDocuments() {
    for (const auto& document : documents())
        if (!closeDocument(document)) return false;
    return true;
}

bool QVEDocumentController::presentError(const foundation::Error& error) {
    if (error.domain() == QVEErrorDomain && error.code() == QVEErrorCancelled) return true;
    if (!error) return false;
    foundation::Alert alert;
    alert.style = foundation::Alert::Style::Critical;
    alert.messageText = error.message().section(QLatin1Char('\n'), 0, 0);
    alert.informativeText = error.message().section(QLatin1Char('\n'), 1);
    foundation::DialogService::shared().runModal(alert);
    return false;
}

void QVEDocumentController::addDocument(const QVEProjectDocumentRef& document) {
    if (!document || documents_.contains(document)) return;
    documents_ << document;
    emit documentsChanged();
}

void QVEDocumentController::removeDocument(const QVEProjectDocumentRef& document) {
    if (!document || !documents_.removeOne(document)) return;
    if (QPointer<QVEWindowController> window = windows_.take(document.get())) {
        window->hide();
        window->deleteLater();
    }
    foundation::Problems::documentClosed(document->projectURL().toLocalFile());
    emit documentsChanged();
}

void QVEDocumentController::makeWindowControllers(const QVEProjectDocumentRef& document, bool display) {
    auto* window = new QVEWindowController(document);
    windows_.insert(document.get(), window);
    connect(window, &QVEWindowController::closeRequested, this, [this, doc = std::weak_ptr(document)] {
        if (auto d = doc.lock()) closeDocument(d);
    });
    if (display) window->showWindow();
}
