#pragma once

// The program's one document controller: the open projects, the recent list, opening,
// saving and closing, and new projects, which are written to the place the author
// chose before their window opens.

#include <platform/foundation/error.h>
#include <editor/project/QVEProjectDocument.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>

class QVEWindowController;

extern const QString QVEErrorDomain; // "QVEErrorDomain"
enum QVEErrorCode : qint64 {
    QVEErrorCancelled = 1, // the author cancelled a new project
    QVEErrorProjectNotCreated = 2,
    QVEErrorItemNotReplaced = 3,
    QVEErrorProjectNotPlaced = 4,
    QVEErrorProjectOpen = 5, // the project to replace is open
    QVEErrorProjectMissing = 6,
    QVEErrorNameTooLong = 7,
    QVEErrorNotAProject = 8,   // a folder that is no project package
    QVEErrorSaveAsRefused = 9, // a save-as place the project cannot go to
};

class QVEDocumentController : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximumRecentDocumentCount = 10;
    // Where the recent projects are kept in the user defaults (paths, newest first).
    static inline const QString RecentDocumentsKey = QStringLiteral("QVERecentDocumentPaths");

    // The first one made becomes the shared one.
    explicit QVEDocumentController(QObject* parent = nullptr);
    ~QVEDocumentController() override;
    static QVEDocumentController* sharedDocumentController();

    QList<QVEProjectDocumentRef> documents() const { return documents_; }
    QVEProjectDocumentRef documentForURL(const QUrl& url) const;
    QVEWindowController* windowControllerForDocument(const QVEProjectDocumentRef& document) const;

    // Newest first; projects no longer on disk stay listed (opening them tells why not).
    QList<QUrl> recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QUrl& url);
    void clearRecentDocuments();

    // The menu's "New Project...": asks where, writes the project there, opens its window.
    void newProjectDocument();
    QString latestDocumentType() const { return latestDocumentType_; }
    void setLatestDocumentType(const QString& type) { latestDocumentType_ = type; }
    QString defaultType() const;
    // The new project, already on disk; none (error QVEErrorCancelled on cancel, else the reason).
    QVEProjectDocumentRef openUntitledDocumentAndDisplay(bool display, foundation::Error* error = nullptr);

    // Opens the package (or brings its window forward when open already).
    using OpenCompletion = std::function<void(const QVEProjectDocumentRef& document, const foundation::Error& error)>;
    void openDocumentWithContentsOfURL(const QUrl& url, bool display, const OpenCompletion& completion = {});
    // "Open..." of the menu: a panel for a project package.
    void openDocument();

    // Saves in place; a failure is shown and keeps the document edited. False too while a
    // "File updated" question waits: the save is not done until it is answered.
    bool saveDocument(const QVEProjectDocumentRef& document);
    // "Save As...": a panel for the new place, the question before replacing anything
    // there, and the old item back if the save fails.
    bool saveDocumentAs(const QVEProjectDocumentRef& document);
    // Asks about unsaved changes first; false when the author cancelled, the save failed
    // or a question on the window (a sheet) waits for its answer.
    bool closeDocument(const QVEProjectDocumentRef& document);
    // Every project, one after the other; `then` runs once all are closed, also when one
    // waited for a "File updated" answer and the rest followed it.
    bool closeAllDocuments(const std::function<void()>& then = {});

    // Shows the error; the author's own cancel is swallowed (true: handled, nothing shown).
    bool presentError(const foundation::Error& error);

    void addDocument(const QVEProjectDocumentRef& document);
    void removeDocument(const QVEProjectDocumentRef& document);

    // A folder with the project extension (in any case).
    static bool isProjectPackage(const QString& path);
    // A typed project name with the project extension in place of any other.
    static QString panelUserEnteredFilename(const QString& filename);
    // The package path a chosen save location stands for.
    static QString projectPathForLocation(const QUrl& location);

    // How items are moved into place; tests make them fail.
    struct FileMoves {
        std::function<bool(const QString& from, const QString& to)> rename;
        // Swaps two items in one step; false where the file system cannot.
        std::function<bool(const QString& a, const QString& b)> exchange;
    };
    void setFileMoves(FileMoves moves) { moves_ = std::move(moves); }
    static FileMoves systemFileMoves();

signals:
    void documentsChanged();

private:
    void makeWindowControllers(const QVEProjectDocumentRef& document, bool display);
    foundation::Error writeNewProject(const QVEProjectDocumentRef& document, const QString& target);
    foundation::Error putInPlace(const QString& staged, const QString& target);
    void presentSaveError(const QVEProjectDocumentRef& document, const foundation::Error& error);
    void conflictsAnswered(const QVEProjectDocumentRef& document, const foundation::Error& error);

    QList<QVEProjectDocumentRef> documents_;
    QHash<QVEProjectDocument*, QPointer<QVEWindowController>> windows_;
    QString latestDocumentType_;
    FileMoves moves_;
    // Closes waiting for a "File updated" answer, and what follows them.
    QSet<QVEProjectDocument*> closeWaiting_;
    std::function<void()> afterClosingAll_;
};
