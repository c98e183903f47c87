/*
 * Builds and runs the main window of one open project: a header of buttons over two stacked pages,
 * the editor and the story overview, with a problems list below them. The constructor wires the
 * screens together, handing them the project, the usage log and callbacks that make helper windows
 * on demand. Requests to edit a model arrive as notifications from the whole program, are matched
 * against this window's project and bring the editor page forward. Importing runs from file panel
 * to reading, adding the model, copying its pictures, then reporting. The document is fetched
 * again through document() for each operation and may be null by then.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/notifications.h>
#include <platform/appkit/image.h>
#include <platform/appkit/pasteboard.h>
#include <platform/appkit/popover.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/app/QVEMainMenu.h>
#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEProblemsView.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEUndoHistoryManager.h>
#include <editor/app/QVEWindowController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/assets/QVECreateLayerWindow.h>
#include <editor/dialogue/views/QVECreateDiscourseWindow.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/panel/QVEAnimationsSection.h>
#include <editor/panel/QVEPanelView.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/project/QVEUsageLog.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNDesktopDocument.h>

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <mutex>

// Optional user info entry holding a bool: false keeps the current page when an edit request
// arrives, and leaving it out counts as true.
const QString QVEUpdateEditedModelShowModelUserInfoKey = QStringLiteral("QVEUpdateEditedModelShowModelUserInfoKey");

namespace {

// With the row's 6 pixel margins above and below, 44 leaves 32 pixels of height for the buttons.
constexpr int kHeaderHeight = 44;

// Sizing comes last because it depends on the title and picture just set. If the named picture
// can't be found, the button keeps the picture it had.
void setButtonLook(QVEButton* button, const QString& title, const QString& image, int state) {
    button->setTitle(title);
    auto picture = appkit::Image::named(image);
    if (picture) {
        picture->setSize(QSizeF(13, 13));
        button->setImage(picture);
    }
    button->setState(state);
    button->sizeToFit();
}

} // namespace

// The order of construction matters: the header's buttons must exist before the problem count and
// the page switch touch them, and both pages must exist before they are given the project. A null
// document is accepted and gives an empty package path.
QVEWindowController::QVEWindowController(const QVEProjectDocumentRef& document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document) {
    // Runs for the first window of the process only. Clearing the private pasteboard for each new
    // window would throw away what the author had copied in another one.
    static std::once_flag classInitialized;
    std::call_once(classInitialized, initializeClass);
    setObjectName(QStringLiteral("QVEWindowController"));
    shelllook::registerShellImages();
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1100, 720);
    setMinimumSize(720, 480);
    shelllook::paintDark(this, QVEStyle::headerColor());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(QVEMainMenu::shared().makeMenuBar(this));

    undoHistoryManager_ = new QVEUndoHistoryManager(QVEMainMenu::shared().historyMenu(), this);
    undoHistoryManager_->setObservedWindow(this);

    previewPopover_ = new appkit::Popover(this);
    auto* previewContent = new QWidget;
    shelllook::paintDark(previewContent, QVEStyle::popupTitlebarColor());
    auto* previewLayout = new QVBoxLayout(previewContent);
    auto* previewTitle = new QLabel(QStringLiteral("Preview on a device"));
    previewTitle->setFont(shelllook::font(QVEStyle::mediumFont(), 12));
    previewLayout->addWidget(previewTitle);
    previewText_ = new QLabel;
    previewText_->setObjectName(QStringLiteral("previewStatus"));
    previewText_->setFont(shelllook::font(QVEStyle::mediumFont(), 11));
    previewLayout->addWidget(previewText_);
    previewPopover_->setContentView(previewContent);
    previewPopover_->setContentSize(QSize(320, 90));
    // However the popover comes to close, the button returns to Off, so the next press turns it on
    // and opens the popover again.
    connect(previewPopover_, &appkit::Popover::willClose, this,
            [this] { previewAppButton_->setState(QVEButton::Off); });

    // Must come before the rest: showCount writes to problemsButton_ and dismissStoryOverview to
    // storyOverviewButton_, both made here.
    buildHeader();
    root->addWidget(header_);

    auto* content = new QWidget(this);
    pages_ = new QStackedLayout(content);
    editor_ = new QVEEditorViewController(content);
    editor_->setParentWindowController(this);
    // One New Line window per project window, made when first asked for.
    auto newLine = std::make_shared<QPointer<QVECreateDiscourseWindow>>();
    // The callback outlives the constructor, so the window pointer sits in a shared holder that
    // persists between calls. A lambda that isn't mutable couldn't assign to a plain captured
    // copy. The QPointer turns null if the window is destroyed, and the next request then makes a
    // new one.
    editor_->setCreateDiscourseWindow([this, newLine](const QVEEditorViewController::NewLineRequest& request,
                                                      QVEEditorViewController::NewLineCompletion completion) {
        if (!*newLine) {
            *newLine = new QVECreateDiscourseWindow(this);
            (*newLine)->setUsageEventSink(QVEUsageLog::shared().sink());
        }
        // The window is reused, so each input is replaced on every request; one left out would
        // still show the choices of the previous request.
        QVECreateDiscourseWindow* window = *newLine;
        window->setPossibleTriggers(request.possibleTriggers);
        window->setPossibleSpeakers(request.possibleSpeakers);
        window->setPossibleTopics(request.possibleTopics);
        window->setNameForID(request.nameForID);
        window->setUploadDialogueForURL(request.uploadDialogueForURL);
        window->setAssetPicker(request.pickDialogueAsset);
        window->showWindowWithCompletion(std::move(completion));
    });
    editor_->setTutorialPresenter([this](const QString& tutorial, const QString& message, QWidget* focus) {
        QVETutorial::showTutorialFor(tutorial, message, focus, this);
    });
    overview_ = new QVEOverviewViewController(content);
    // Every usage event of the window's screens goes to the program's one log.
    editor_->setUsageEventSink(QVEUsageLog::shared().sink());
    overview_->setUsageEventSink(QVEUsageLog::shared().sink());
    // The animations list is reached through the editor's panel, and gets the sink only if that
    // view really is a QVEPanelView.
    if (auto* panel = qobject_cast<QVEPanelView*>(editor_->panelView()))
        panel->animationsList()->setUsageEventSink(QVEUsageLog::shared().sink());
    overview_->setParentWindowController(this);
    pages_->addWidget(editor_);
    pages_->addWidget(overview_);
    root->addWidget(content, 1);
    const QString package = document ? document->projectURL().toLocalFile() : QString();
    problems_ = new QVEProblemsView(package, QFileInfo(package).completeBaseName(), this);
    root->addWidget(problems_);
    // A count of 3 gives "Problems (3)"; a count of 0 hides the button altogether. The button is
    // refitted because the title's width changes with the digits.
    auto showCount = [this](int count) {
        problemsButton_->setTitle(QStringLiteral("Problems (%1)").arg(count));
        problemsButton_->sizeToFit();
        problemsButton_->setVisible(count > 0);
    };
    connect(problems_, &QVEProblemsView::countChanged, this, showCount);
    // The signal reports only changes made after the connection, so the count the view already has
    // is applied by hand.
    showCount(problems_->count());
    editor_->setProject(document);
    overview_->setProject(document);
    // Sets the starting state through the same path as later switches: editor page in front,
    // header button reading "Overview".
    dismissStoryOverview();

    assetManagerWindow_ = new QVEAssetManagerWindow(this);
    assetManagerWindow_->setProject(document);
    assetManagerWindow_->setUsageEventSink(QVEUsageLog::shared().sink());
    editor_->setAssetManagerWindow(assetManagerWindow_);
    // One New Layer window per project window, made when first asked for.
    auto newLayer = std::make_shared<QPointer<QVECreateLayerWindow>>();
    // Kept and remade in the same way as the New Line window, through a shared holder around a
    // QPointer.
    editor_->setCreateLayerWindow([this, newLayer](std::function<void(const QFNSceneLayerModelRef&)> completion) {
        if (!*newLayer) {
            *newLayer = new QVECreateLayerWindow(this);
            (*newLayer)->setUsageEventSink(QVEUsageLog::shared().sink());
        }
        QVECreateLayerWindow* window = *newLayer;
        // Asked for at each call, so the callback itself holds no reference to the document. The
        // explicit this-> is needed because the constructor's parameter of the same name hides the
        // method.
        const auto d = this->document();
        window->setAssetManagerWindow(assetManagerWindow_);
        window->setAssetManager(d ? d->assetManager() : nullptr);
        window->setDataSource(appkit::Weak<QVEEditorChildViewDataSource>(editor_));
        window->showWindowWithCompletion(std::move(completion));
    });
    // The destructor undoes this; the two must stay paired.
    if (document) document->setWindowForSheet(this);

    // Posts about other projects arrive here as well; updateRootModel sorts them out.
    observer_ = foundation::NotificationCenter::defaultCenter().observe(
        QVEUpdateEditedModelNotification, {}, [this](const foundation::Notification& n) { updateRootModel(n); });
    updateTitle();
}

// The document can outlive its window, so it must not be left with a pointer to a destroyed one.
QVEWindowController::~QVEWindowController() {
    if (auto d = document()) d->setWindowForSheet(nullptr);
}

// From left to right the row holds the overview and asset library buttons, a stretch, then the
// problems and preview buttons. The preview button is made before the problems button but added
// after it, which puts it at the right end.
void QVEWindowController::buildHeader() {
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("headerView"));
    header_->setFixedHeight(kHeaderHeight);
    shelllook::paintDark(header_, QVEStyle::headerColor());
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 6, 12, 6);

    // Makes a borderless header button that stays pressed until pushed again, and ties it to a
    // method of this window. The caller still has to add it to the row.
    auto button = [&](const QString& name, void (QVEWindowController::*action)(QObject*)) {
        auto* b = new QVEButton(header_);
        b->setObjectName(name);
        b->setButtonType(QVEButton::PushOnPushOff);
        b->setBordered(false);
        b->setImagePosition(QVEButton::ImageLeft);
        b->setTextColor(QVEStyle::brightestColorText());
        b->targetAction().set(this, action);
        return b;
    };
    storyOverviewButton_ = button(QStringLiteral("storyOverviewButton"), &QVEWindowController::toggleStoryOverview);
    row->addWidget(storyOverviewButton_);
    assetLibraryButton_ = button(QStringLiteral("assetLibraryButton"), &QVEWindowController::showAssetLibrary);
    // Overrides the helper's push-on, push-off type: opening the library has no "on" state for the
    // button to show.
    assetLibraryButton_->setButtonType(QVEButton::MomentaryPushIn);
    if (auto picture = button_images::named(QStringLiteral("QVEAssetManagerIcon")))
        assetLibraryButton_->setImage(picture);
    assetLibraryButton_->setTitle(QStringLiteral("Asset Library"));
    assetLibraryButton_->sizeToFit();
    row->addWidget(assetLibraryButton_);
    row->addStretch(1);
    previewAppButton_ = button(QStringLiteral("previewAppButton"), &QVEWindowController::togglePreview);
    if (auto picture = appkit::Image::named(QStringLiteral("QVEPreviewAppIcon"))) {
        picture->setSize(QSizeF(21, 14));
        previewAppButton_->setImage(picture);
    }
    previewAppButton_->setTitle(QStringLiteral("Preview App"));
    previewAppButton_->sizeToFit();
    // Made without the helper, so it isn't given the push-on, push-off type; whether the list is
    // open is asked of problems_ instead.
    problemsButton_ = new QVEButton(header_);
    problemsButton_->setObjectName(QStringLiteral("problemsButton"));
    problemsButton_->setBordered(false);
    problemsButton_->setTextColor(QVEStyle::brightestColorText());
    problemsButton_->targetAction().set(this, &QVEWindowController::toggleProblems);
    row->addWidget(problemsButton_);
    row->addWidget(previewAppButton_);
}

void QVEWindowController::toggleProblems(QObject*) { problems_->setOpen(!problems_->isOpen()); }

void QVEWindowController::initializeClass() { appkit::Pasteboard::withName(PrivatePasteboardName).clearContents(); }

// Showing a window that is already visible doesn't bring it forward, hence the raise and the
// activation after it.
void QVEWindowController::showWindow() {
    show();
    raise();
    activateWindow();
}

// The name is the package's file name up to its last dot, so "/work/My.Story.ext" gives
// "My.Story". Without a document the path and name are empty and the title is the program's name
// alone. The problems list gets the same path and name, which keeps it in step with the title.
void QVEWindowController::updateTitle() {
    auto d = document();
    const QString package = d ? d->projectURL().toLocalFile() : QString();
    const QString name = QFileInfo(package).completeBaseName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Pagemill") : name + QStringLiteral(" - Pagemill"));
    if (problems_) problems_->setDocument(package, name);
}

// Pages.

// Browsing: every section, nothing handed back.
void QVEWindowController::showAssetLibrary(QObject*) {
    if (!assetManagerWindow_) return;
    // The editor and the New Layer window use this same asset window to pick assets, so a
    // selection type and completion may be left from an earlier pick. Both are reset before
    // showing, or browsing could hand an asset to an old request.
    assetManagerWindow_->setAssetSelectionType(QVEAssetSelectionAll);
    assetManagerWindow_->setCompletion(nullptr);
    assetManagerWindow_->showAsChildOf(this);
}

// Goes by overviewShown_ rather than the button's own state, since the overview can also be
// dismissed without a press. Both branches end by setting the button's state to match.
void QVEWindowController::toggleStoryOverview(QObject*) {
    if (overviewShown_)
        dismissStoryOverview();
    else
        showStoryOverview();
}

// The page is brought to the front before the overview is told it has become key, so it is already
// the current page when it reacts.
void QVEWindowController::showStoryOverview() {
    pages_->setCurrentWidget(overview_);
    overviewShown_ = true;
    overview_->viewControllerDidBecomeKey();
    setButtonLook(storyOverviewButton_, QStringLiteral("Back"), QStringLiteral("QVEBackButtonIcon"), QVEButton::On);
}

// May be called when the editor is already in front, as the constructor does and as edit requests
// can. The overview is told it will disappear only if it was showing; the rest is simply set
// again.
void QVEWindowController::dismissStoryOverview() {
    if (overviewShown_) overview_->viewWillDisappear();
    pages_->setCurrentWidget(editor_);
    overviewShown_ = false;
    setButtonLook(storyOverviewButton_, QStringLiteral("Overview"), QStringLiteral("QVEOverviewIcon"), QVEButton::Off);

    // Asked for every time; shown only the first time ever.
    QVETutorialDescriptor layers(QStringLiteral("Hi I'm Pagemill!\nHere's where you add layers."),
                                 editor_->outlineViewHeader());
    // The two hints point at the editor's outline header and the overview button, so both must
    // exist before this method first runs.
    layers.setRadiusMultiplier(0.55);
    QVETutorialDescriptor overview(QStringLiteral("Here's the overview for your whole app. See all your scenes here!"),
                                   storyOverviewButton_);
    overview.setRadiusMultiplier(0.8);
    QVETutorial::showTutorialFor(QVETutorial::layerCreation(), {layers, overview}, this);
}

void QVEWindowController::togglePreview(QObject*) {
    // Reads the state the press has left behind: anything but On means the button was released, so
    // the popover closes.
    if (previewAppButton_->state() != QVEButton::On) {
        previewPopover_->close();
        return;
    }
    // The status is read at each opening, so the text shows the connection as it was at that
    // moment.
    previewText_->setText(QVENetworkManager::sharedInstance().statusText());
    const QRectF rect(QPointF(0, 0), previewAppButton_->size());
    // Under the button, whose y runs down.
    previewPopover_->showRelativeTo(rect, previewAppButton_, appkit::Popover::Edge::MaxY);
}

// Requests to edit a model.

void QVEWindowController::updateRootModel(const foundation::Notification& notification) {
    // Acts only if the project is still there and the notification's object is a model; otherwise
    // there is nothing to look up.
    auto d = document();
    auto* named = notification.object.as<QFNModel>();
    if (!d || !named) return;
    // The notification centre serves the whole process, so with two projects open both windows
    // hear every request. Comparing the project objects lets only the right window react; a post
    // that names no project is dropped too.
    if (foundation::unboxObject(notification.userInfo.value(QVEUpdateEditedModelNotificationUserInfoProject)) !=
        std::static_pointer_cast<foundation::Object>(d))
        return;
    // Looked up by identifier in this project's own assets, so a request for a model the project
    // doesn't hold leaves the page alone.
    const QFNModelRef model = d->assetManager()->anyModelForID(named->documentID());
    const QVariant show = notification.userInfo.value(QVEUpdateEditedModelShowModelUserInfoKey);
    const bool showFlag = show.isValid() ? show.toBool() : true;
    if (model && showFlag) dismissStoryOverview();
}

// Tells the listeners which model to edit, leaving out the show flag so that it counts as true.
// The direct dismissal afterwards brings the editor forward even if the lookup in updateRootModel
// finds nothing.
void QVEWindowController::showModel(const QFNModelRef& model) {
    auto d = document();
    if (!model || !d) return;
    foundation::NotificationCenter::defaultCenter().post(
        QVEUpdateEditedModelNotification, model,
        {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(d)}});
    dismissStoryOverview();
}

// Import Animations.

void QVEWindowController::importDocument() {
    foundation::FilePanel panel;
    panel.title = QStringLiteral("Import Animations");
    panel.prompt = QStringLiteral("Import");
    panel.allowedTypes = importableTypes();
    // The panel's answer can come after this window is gone, so the callback checks a guarded
    // pointer instead of using this.
    QPointer<QVEWindowController> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, this, [self](const foundation::PanelResponse& r) {
        // Cancelling does nothing, and of several chosen files only the first is imported.
        if (self && r.code == foundation::ModalResponseOK && !r.urls.isEmpty())
            self->importDocumentAtURL(r.urls.first());
    });
}

// Reads the file into a temporary document, adds its model to the project, then brings in the
// pictures from beside the file. Each way out past a missing project tells the author the outcome
// in a sheet.
void QVEWindowController::importDocumentAtURL(const QUrl& url) {
    auto d = document();
    if (!d) return;
    QFNDesktopDocument imported;
    foundation::Error error;
    // The second test catches a file that reads without error but yields no model.
    if (!imported.readFromFile(url.toLocalFile(), QFNDesktopSceneDocumentExtension, &error) || !imported.model()) {
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Unable to import document");
        alert.informativeText = error.message();
        foundation::DialogService::shared().beginSheet(alert, this, {});
        return;
    }
    // An identifier the project has already gets a new one: the import never replaces.
    const QFNModelRef model = d->assetManager()->importModel(imported.model());
    // Serves as the wording for the messages below and as a check of type: a model that is neither
    // scene nor layer, or is null, ends in the last branch.
    QString kind;
    if (std::dynamic_pointer_cast<QFNSceneModel>(model)) {
        kind = QStringLiteral("Scene");
    } else if (std::dynamic_pointer_cast<QFNSceneLayerModel>(model)) {
        kind = QStringLiteral("Linked Object");
    } else {
        foundation::Alert alert;
        alert.messageText = QStringLiteral("Unable to import document");
        foundation::DialogService::shared().beginSheet(alert, this, {});
        return;
    }
    // Pictures are looked for from the file's own folder: importing "/work/in/intro.ext" starts
    // the search at "/work/in".
    QStringList failures;
    importPictures(model, QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath()), failures);
    // Comes after the pictures, because importPictures rewrites the links and the change should be
    // announced with the final ones.
    d->didChangeModel(model);

    const QString file = QFileInfo(url.toLocalFile()).fileName();
    QPointer<QVEWindowController> self(this);
    // One picture used by several layers fails once per layer with the same text, so repeats are
    // removed before listing. This branch returns without offering to edit the model.
    if (!failures.isEmpty()) {
        // Not a success: the author is told what is missing and why.
        failures.removeDuplicates();
        foundation::Alert alert;
        alert.style = foundation::Alert::Style::Critical;
        alert.messageText = QStringLiteral("Unable to import every picture of \"%1\"").arg(file);
        alert.informativeText =
            QStringLiteral("The %1 was added without these pictures:\n%2").arg(kind.toLower(), failures.join('\n'));
        foundation::DialogService::shared().beginSheet(alert, this, {});
        return;
    }
    foundation::Alert alert;
    alert.messageText = QStringLiteral("Successfully imported!");
    // The two-argument form of arg fills both places in one pass, so a file name that itself
    // contains "%1" comes through unchanged.
    alert.informativeText =
        QStringLiteral("%1 successfully imported from %2. Would you like to edit it now?").arg(kind, file);
    alert.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    // The callback holds its own reference to the model, which keeps it alive until the author
    // answers. "Yes" is the first button and the only answer that opens the model.
    foundation::DialogService::shared().beginSheet(alert, this, [self, model](const foundation::AlertResponse& r) {
        if (self && r.code == foundation::AlertFirstButtonReturn) self->showModel(model);
    });
}

// The same walk for callers that don't need a report: the failures collected are dropped on
// return.
void QVEWindowController::addAssetsFromSubmodelsFromModel(const QFNModelRef& model, const QUrl& rootURL) {
    QStringList failures;
    importPictures(model, rootURL, failures);
}

// Each picture found but not taken in (a full disk, a project that cannot be written)
// adds "<picture>: <why>" to failures.
void QVEWindowController::importPictures(const QFNModelRef& model, const QUrl& rootURL, QStringList& failures) {
    // Walks the model tree depth first, with one root folder and one failure list shared by the
    // whole walk. A null model ends its branch.
    auto d = document();
    if (!model || !d) return;
    // Only image links name a picture file; linked objects, films, groups and the scene
    // keep the kind and name of their link.
    if (model->linkedType() == 2) {
        // Any folder in the link is ignored: "art/hero.big.png" is searched for as base name
        // "hero.big" with suffix "png". A link without a file name skips the search and ends up
        // empty.
        const QFileInfo name(model->linkedName());
        const auto& images = d->assetManager()->imagesManager();
        // The images manager keeps its last error, so without clearing it a failure from an
        // earlier picture would be reported against this one.
        images->clearLastError();
        const QString found = name.fileName().isEmpty()
                                  ? QString()
                                  : d->searchAndImportWithImageName(name.completeBaseName(), name.suffix(), rootURL);
        if (const foundation::Error error = images->lastError())
            failures << QStringLiteral("%1: %2").arg(name.fileName(), error.message());
        // The link now carries the name returned by the search, which need not be the one in the
        // imported file.
        model->setLinkedName(found);
    }
    // Outside the type test on purpose: a group's own link is left alone, but pictures nested
    // inside it must still be reached.
    for (const QFNModelRef& child : model->submodels()) importPictures(child, rootURL, failures);
}

// Window events.

void QVEWindowController::closeEvent(QCloseEvent* event) {
    // The document controller hides the window once the document may go.
    event->ignore();
    emit closeRequested();
}

bool QVEWindowController::event(QEvent* event) {
    // Moved to another screen, or the screen's scale changed: the lists' pictures were made
    // for the old pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal && editor_) editor_->windowDidChangeBackingProperties();
    // The base class must still get every event, since it is what calls closeEvent and
    // changeEvent.
    return QWidget::event(event);
}

void QVEWindowController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation; only gaining it
    // goes further.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    editor_->viewControllerDidBecomeKey();
    overview_->viewControllerDidBecomeKey();
    // The history menu belongs to the shared main menu while each window has its own undo manager,
    // so the manager is notified whenever its window becomes the active one.
    undoHistoryManager_->updatedKeyWindowToWindow(this);
    editor_->viewControllerDidBecomeMain();
}
