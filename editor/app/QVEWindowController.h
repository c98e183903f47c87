#pragma once

// The window of one open project: a dark header with the story overview and preview
// buttons over a content area that shows the editor page or the story overview page.
// It owns the project's asset library window, the preview popover and the History
// menu manager, follows requests to edit another model, and imports scene documents
// of the older desktop format ("Import Animations").

#include <platform/foundation/notifications.h>
#include <library/model/QFNModel.h>
#include <editor/project/QVEModelManager.h>
#include <editor/project/QVEProjectDocument.h>

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QVEAssetManagerWindow;
class QVEProblemsView;
class QVEButton;
class QVEEditorViewController;
class QVEOverviewViewController;
class QVEUndoHistoryManager;
namespace appkit {
class Popover;
}

// QVEUpdateEditedModelNotification (the model as object, the project in the user info)
// may say whether to show the model: a boolean under this key; absent is true.
extern const QString QVEUpdateEditedModelShowModelUserInfoKey;

class QVEWindowController : public QWidget {
    Q_OBJECT
public:
    explicit QVEWindowController(const QVEProjectDocumentRef& document, QWidget* parent = nullptr);
    ~QVEWindowController() override;

    QVEProjectDocumentRef document() const { return document_.lock(); }
    void showWindow();

    QVEEditorViewController* editorViewController() const { return editor_; }
    QVEOverviewViewController* overviewViewController() const { return overview_; }
    QVEButton* storyOverviewButton() const { return storyOverviewButton_; }
    QVEButton* assetLibraryButton() const { return assetLibraryButton_; }
    QVEButton* previewAppButton() const { return previewAppButton_; }
    appkit::Popover* previewPopover() const { return previewPopover_; }
    QVEAssetManagerWindow* assetManagerWindow() const { return assetManagerWindow_; }
    QVEUndoHistoryManager* undoHistoryManager() const { return undoHistoryManager_; }
    QWidget* headerView() const { return header_; }
    // The project's problems list, under the pages; the header's "Problems" button opens it.
    QVEProblemsView* problemsView() const { return problems_; }
    QVEButton* problemsButton() const { return problemsButton_; }
    void toggleProblems(QObject* sender = nullptr);
    // The title follows the project's place (after "Save As...").
    void updateTitle();

    // The private pasteboard the layers' property copy and paste uses.
    static inline const QString PrivatePasteboardName = QStringLiteral("QVEPboard");
    // Empties that pasteboard; the first project window of a run does it.
    static void initializeClass();

    bool isStoryOverviewShown() const { return overviewShown_; }
    void toggleStoryOverview(QObject* sender = nullptr);
    // The header's "Asset Library" button.
    void showAssetLibrary(QObject* sender = nullptr);
    void showStoryOverview();
    void dismissStoryOverview();
    void togglePreview(QObject* sender = nullptr);

    // "Import Animations": a panel for a "vbd" document, shown as a sheet.
    void importDocument();
    // The import itself, once a file is chosen; the answers come as sheets on this window.
    void importDocumentAtURL(const QUrl& url);
    void showModel(const QFNModelRef& model);
    static QStringList importableTypes() { return {QStringLiteral("vbd")}; }
    // Imports the pictures an imported tree's image links name from the folder; other
    // links keep their kind and name.
    void addAssetsFromSubmodelsFromModel(const QFNModelRef& model, const QUrl& rootURL);

signals:
    // The author closed the window; the document controller decides whether it goes.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildHeader();
    void updateRootModel(const foundation::Notification& notification);
    void importPictures(const QFNModelRef& model, const QUrl& rootURL, QStringList& failures);

    std::weak_ptr<QVEProjectDocument> document_;
    QWidget* header_ = nullptr;
    QVEButton* storyOverviewButton_ = nullptr;
    QVEButton* assetLibraryButton_ = nullptr;
    QVEButton* previewAppButton_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    QVEEditorViewController* editor_ = nullptr;
    QVEOverviewViewController* overview_ = nullptr;
    appkit::Popover* previewPopover_ = nullptr;
    QLabel* previewText_ = nullptr;
    QVEAssetManagerWindow* assetManagerWindow_ = nullptr;
    QVEUndoHistoryManager* undoHistoryManager_ = nullptr;
    QVEProblemsView* problems_ = nullptr;
    QVEButton* problemsButton_ = nullptr;
    bool overviewShown_ = false;
    foundation::ObserverHandle observer_;
};
