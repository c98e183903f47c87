/*
 * Builds the editor page from four child views (canvas, details, panel, controls) and stands
 * between them as their delegate and data source. A selection or focus made in one view is relayed
 * to the others, while canvas callbacks drive the timeline and the thumbnails. The views share one
 * edited model: setProject picks it, setModel swaps it and reloads everything that shows it, and
 * updateRootModel replaces it when a notification names a model of the same project. Thumbnails
 * take a longer path, in which a flag raised on a switch is consumed when the canvas finishes an
 * update, and a delayed call then renders the image and hands it to the asset manager. The project
 * has to be set before the model, because setModel marks the model as in use through it.
 */
#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/propertyundo.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/QVEModelKeySets.h>
#include <editor/hub/QVESceneThumbnail.h>
#include <editor/hub/QVESnapshotGenerator.h>
#include <editor/project/QVEModelManager.h>
#include <editor/widgets/chrome/QVEToolHeader.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

// Holds the document identifier of the model edited last: setModel writes it on each switch and
// setProject reads it to reopen that model.
const QString QVELastOpenedModelIDKey = QStringLiteral("lastOpenedModelID");

namespace {

// Until the program registers its canvas: the edited model drawn as a still, redrawn
// whenever the editor asks, which also completes the canvas updates the editor waits for.
class StillCanvas : public QVECanvasViewBase {
public:
    explicit StillCanvas(QWidget* parent) : QVECanvasViewBase(parent) {
        setObjectName(QStringLiteral("canvasView"));
        setMinimumSize(320, 240);
    }
    // A still has no nodes to refresh one by one, so all three requests end in the same full
    // redraw, and the model and influence of a node update are ignored.
    void redrawScene() override { redraw(); }
    void resetAndRedrawScene() override { redraw(); }
    void updatedNodeForModel(const QFNModelRef&, quint64) override { redraw(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QVEStyle::darkestColor());
        // Until the first image arrives, only the dark background shows.
        if (still_.isNull()) return;
        QSizeF size = still_.size();
        // Fits the still into nine tenths of the widget and centres it. In a 1000 by 600 widget
        // the box is 900 by 540, so a square still becomes 540 by 540 and starts at x 230, y 30.
        size.scale(QSizeF(this->size()) * 0.9, Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        // Painted under the image so that transparent parts of the still appear on white and not
        // on the dark surround.
        painter.fillRect(target, Qt::white);
        painter.drawImage(target, still_);
    }
    // The image is rendered for the widget's longer side, so a new size asks for a new image and
    // does not just stretch the old one.
    void resizeEvent(QResizeEvent*) override { redraw(); }

private:
    // Asks for a fresh image and reports the start and end of the update to the canvas delegate.
    // Without both data sources or a model it returns before reporting a start, so the delegate is
    // not left waiting for an end.
    void redraw() {
        auto* source = outletDataSource();
        auto* models = editorChildViewDataSource();
        if (!source || !models) return;
        QFNModelRef root;
        // The completion writes to a local by reference, so it must run before this call returns,
        // as the controller's requestRootModelWithCompletion does.
        source->requestRootModelWithCompletion([&](const QFNModelRef& model) { root = model; });
        if (!root) return;
        if (auto* delegate = canvasDelegate()) delegate->canvasViewWillBeginUpdate(this);
        // The image may arrive after the canvas is gone; the guarded pointer then turns the
        // completion into a no-op.
        QPointer<StillCanvas> self(this);
        // Cleared first: the thumbnail of the model as it is now, not as it was cached.
        QVESnapshotGenerator::sharedGenerator().clearCacheForID(root->documentID());
        models->requestThumbnailForModel(root, std::max(width(), height()), false, [self](const QImage& image) {
            if (!self) return;
            self->still_ = image;
            self->update();
            if (auto* delegate = self->canvasDelegate()) delegate->canvasViewDidFinishUpdate(self);
        });
    }
    QImage still_;
};

// One factory serves the whole program. As a function-local static it is created on first use, so
// it can be set at any point of start-up.
QVEEditorViewController::ChildViewFactory& childViewFactory() {
    static QVEEditorViewController::ChildViewFactory factory;
    return factory;
}

// A column of the page: a tool header over a view.
QWidget* column(QWidget* header, QWidget* view, QWidget* parent) {
    // The box takes over both widgets as their parent. Only the view has a stretch factor, so it
    // gets the spare height; without a header it fills the column.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (header) layout->addWidget(header);
    layout->addWidget(view, 1);
    return box;
}

QWidget* toolHeader(const QString& title, QWidget* parent) {
    auto* header = new QVEToolHeader(parent);
    header->awakeFromNib();
    header->setText(title);
    header->setFont(QVEStyle::tinyFont());
    return header;
}

} // namespace

// The factory is consulted only while a controller is constructed, so a change affects later
// controllers and leaves existing ones with their views.
void QVEEditorViewController::setChildViewFactory(ChildViewFactory factory) { childViewFactory() = std::move(factory); }

QVEEditorViewController::QVEEditorViewController(QWidget* parent) : QWidget(parent) {
    ChildViews views;
    // The factory receives the controller before build has run: it can serve as a parent widget,
    // but it has no child views, layout or edit pipeline yet.
    if (childViewFactory()) views = childViewFactory()(this);
    build(views);
}

// Takes the views directly and bypasses the factory; entries left null get the same fallbacks in
// build.
QVEEditorViewController::QVEEditorViewController(const ChildViews& views, QWidget* parent) : QWidget(parent) {
    build(views);
}

QVEEditorViewController::~QVEEditorViewController() {
    // Drops the delayed thumbnail calls still queued for this object before anything is taken
    // apart.
    foundation::MainQueue::main().cancelPreviousPerformRequests(this);
    // The views outlive this object's members while QWidget tears them down: unhook them.
    for (QVEEditorChildView* view : childViews()) {
        view->setEditorChildViewDelegate(nullptr);
        view->setEditorChildViewDataSource(nullptr);
    }
    if (canvas_) {
        canvas_->setCanvasDataSource(nullptr);
        canvas_->setCanvasDelegate(nullptr);
        canvas_->setOutletDataSource(nullptr);
        canvas_->setEventRuleFormationDelegate(nullptr);
    }
    if (panel_) panel_->setPanelDelegate(nullptr);
    if (controls_) controls_->setControlsDelegate(nullptr);
}

// Order matters here: missing views are filled in first, then the edit pipeline is made from all
// four, then the layout, and only then are the delegates and data sources connected, so callbacks
// meet a complete page.
void QVEEditorViewController::build(const ChildViews& views) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    setObjectName(QStringLiteral("QVEEditorViewController"));
    canvas_ = views.canvas ? views.canvas : new StillCanvas(this);
    details_ = views.details ? views.details : new QVEDetailsViewBase(this);
    panel_ = views.panel ? views.panel : new QVEPanelViewBase(this);
    controls_ = views.controls ? views.controls : new QVEControlsViewBase(this);
    // A view that brings its own object name keeps it; the default is only for an empty name. The
    // same holds for the three views below.
    canvas_->setObjectName(canvas_->objectName().isEmpty() ? QStringLiteral("canvasView") : canvas_->objectName());
    details_->setObjectName(details_->objectName().isEmpty() ? QStringLiteral("detailsView") : details_->objectName());
    panel_->setObjectName(panel_->objectName().isEmpty() ? QStringLiteral("panelView") : panel_->objectName());
    controls_->setObjectName(controls_->objectName().isEmpty() ? QStringLiteral("controlsView")
                                                               : controls_->objectName());
    edits_ = QVEEditPipeline::make(*this, {canvas_, details_, panel_, controls_});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setHandleWidth(1);
    QPalette palette = splitView_->palette();
    palette.setColor(QPalette::Window, QVEStyle::backgroundDarkestColor());
    palette.setColor(QPalette::Base, QVEStyle::darkestColor());
    splitView_->setPalette(palette);
    // Without this Qt would not fill the widget with the palette's Window colour set above.
    splitView_->setAutoFillBackground(true);
    layout->addWidget(splitView_);

    panelToolHeader_ = toolHeader(QStringLiteral("TOOLS"), this);
    panelToolHeader_->setObjectName(QStringLiteral("panelToolHeader"));
    controlsToolHeader_ = toolHeader(QStringLiteral("TOOL CONTROLS"), this);
    controlsToolHeader_->setObjectName(QStringLiteral("controlsToolHeader"));
    auto* middle = new QSplitter(Qt::Vertical, splitView_);
    middle->setHandleWidth(1);
    middle->addWidget(canvas_);
    middle->addWidget(details_);
    // Spare height is shared three to one between canvas and details.
    middle->setStretchFactor(0, 3);
    middle->setStretchFactor(1, 1);
    splitView_->addWidget(column(panelToolHeader_, panel_, splitView_));
    splitView_->addWidget(middle);
    splitView_->addWidget(column(controlsToolHeader_, controls_, splitView_));
    // The side columns have no stretch, so when the window widens the middle takes the extra
    // width.
    splitView_->setStretchFactor(0, 0);
    splitView_->setStretchFactor(1, 1);
    splitView_->setStretchFactor(2, 0);
    // These widths add up to 1200. For any other total Qt treats them as proportions and shares
    // out the difference.
    splitView_->setSizes({240, 700, 260});

    for (QVEEditorChildView* view : childViews()) {
        view->setEditorChildViewDelegate(this);
        view->setEditorChildViewDataSource(this);
    }
    canvas_->setCanvasDataSource(this);
    canvas_->setCanvasDelegate(this);
    canvas_->setOutletDataSource(this);
    canvas_->setEventRuleFormationDelegate(this);
    panel_->expandModelInLayers(nullptr);
    controls_->setControlsDelegate(this);
    panel_->setPanelDelegate(this);
    panel_->setCurrentIndex(0);
    connectNewLineButton();

    // The callback captures a bare this, so the observation kept in observer_ must not live longer
    // than the controller. Notifications whose object is not a model are ignored.
    observer_ = foundation::NotificationCenter::defaultCenter().observe(
        QVEUpdateEditedModelNotification, {}, [this](const foundation::Notification& n) {
            // The posters send the model itself; its identifier names what to edit.
            if (auto* model = n.object.as<QFNModel>()) updateRootModel(model->documentID(), n.userInfo);
        });
}

// Lists the views in page order, canvas first, which is the order the relaying loops follow. The
// casts give the list one element type, and a null view stays null through the cast and is left
// out, so callers need no checks of their own.
QList<QVEEditorChildView*> QVEEditorViewController::childViews() const {
    QList<QVEEditorChildView*> views;
    for (QVEEditorChildView* view :
         {static_cast<QVEEditorChildView*>(canvas_.data()), static_cast<QVEEditorChildView*>(details_.data()),
          static_cast<QVEEditorChildView*>(panel_.data()), static_cast<QVEEditorChildView*>(controls_.data())})
        if (view) views << view;
    return views;
}

QWidget* QVEEditorViewController::outlineViewHeader() const { return panelToolHeader_; }

// A manager set on this controller wins over the window's. The window is looked up on each call,
// so the answer can change when the page moves to another window and should not be kept.
std::shared_ptr<foundation::UndoManager> QVEEditorViewController::undoManager() const {
    if (undoManager_) return undoManager_;
    return foundation::UndoManager::forWindow(window());
}

// A positive override wins over the window's own pixel ratio. The value sets how many pixels the
// edited model's thumbnail is rendered with.
double QVEEditorViewController::backingScaleFactor() const {
    if (backingScale_ > 0) return backingScale_;
    return window() ? window()->devicePixelRatioF() : 1.0;
}

void QVEEditorViewController::setParentWindowController(QWidget* controller) { parentWindowController_ = controller; }

// Project and edited model.

void QVEEditorViewController::setProject(const QVEProjectDocumentRef& project) {
    // Stored before setModel runs, since that marks the model as in use through the project. A
    // null project stops here and leaves the edited model and the views as they are.
    project_ = project;
    if (!project) return;
    const QString last = foundation::UserDefaults::standard().objectForKey(QVELastOpenedModelIDKey).toString();
    // The remembered identifier is one setting for all projects, so it may name a model this
    // project lacks; the first scene model is opened then.
    QFNModelRef first = last.isEmpty() ? nullptr : project->assetManager()->anyModelForID(last);
    setModel(first ? first : QFNModelRef(project->firstSceneModel()));
    canvas_->setAssetManager(project->assetManager());
}

void QVEEditorViewController::setModel(const QFNModelRef& model) {
    if (!model) return;
    // Compares identifiers, not pointers: a different copy of the model already edited is ignored.
    // To force such a swap, model_ has to be cleared first, as updateRootModel does.
    if (model_ && model_->documentID() == model->documentID()) return;
    // Set ahead of the reloads below, because views that ask for the root model during them are
    // answered from this member.
    model_ = model;
    markedThisTurn_ = false;
    // A scene being edited always has a conversation; adding it is not an edit.
    if (auto scene = std::dynamic_pointer_cast<QFNSceneModel>(model); scene && scene->discourseBins().isEmpty())
        scene->addDiscourseBin(std::make_shared<QFNDiscourseBin>());
    if (auto document = project()) document->markModelAsInUse(model);
    clearAllCachedThumbnails();
    sceneThumbnail_.reset(); // a render under way still answers; the next model builds its own
    reconnectModels();
    updateModelReferenceCache();
    edits_->snapshotKeyframes();
    panel_->reloadLayersList();
    panel_->reloadActionsList();
    details_->reloadAnimationTimeline();
    reloadDiscourseList(); // names every line and gives each its trigger reference back
    panel_->reloadEventsList();
    // Raised before the redraw because canvasViewDidFinishUpdate consumes it. Raised afterwards,
    // it would miss a canvas that finishes at once, and the thumbnail would wait for the next
    // update.
    requestThumbnailRegenerate_ = true;
    canvas_->resetAndRedrawScene();
    // An empty, non-extending selection clears each view, so none goes on showing items of the
    // previous model.
    for (QVEEditorChildView* view : childViews()) view->selectItems({}, false);
    // Only a scene has dialogue. Going back to the first section whenever layers are not showing
    // keeps the panel from resting on the section just hidden.
    panel_->setDialogueSectionHidden(!std::dynamic_pointer_cast<QFNSceneModel>(model));
    if (panel_->currentSection() != QVEPanelSectionTypeLayers) panel_->setToContentAtIndex(0);
    panel_->expandModelInLayers(model);
    foundation::UserDefaults::standard().setObject(model->documentID(), QVELastOpenedModelIDKey);
    if (parentWindowController_) panel_->setCurrentIndex(0);
    controls_->expandSectionsTitled({QStringLiteral("Properties"), QStringLiteral("Position")});
}

void QVEEditorViewController::updateRootModel(const QString& identifier, const QVariantMap& userInfo) {
    const auto document = project();
    // Each controller observes this notification, so the project sent along decides whether it is
    // meant for this one.
    if (!document ||
        foundation::unboxObject(userInfo.value(QVEUpdateEditedModelNotificationUserInfoProject)) != document)
        return;
    QFNModelRef model = document->assetManager()->anyModelForID(identifier);
    if (!model) return;
    // Its changes were discarded: the store answers the version on disk, which takes the
    // edited copy's place (a switch to the same identifier alone would keep the copy). The
    // undo steps belong to the copy, so they go with it.
    if (model_ && model != model_ && model_->documentID() == model->documentID()) {
        model_.reset();
        if (auto undo = undoManager()) undo->removeAllActions();
    }
    // Released here and marked again at the end, because setModel marks a model only when it
    // really switches: for the copy already being edited it returns before that step.
    document->markModelAsInUse(nullptr);
    setModel(model);
    // The model still edited stays in use, or the store could swap it for its file's version.
    if (model_) document->markModelAsInUse(model_);
}

void QVEEditorViewController::viewControllerDidBecomeKey() {
    for (QVEEditorChildView* view : childViews()) view->windowDidBecomeKey();
}

void QVEEditorViewController::viewControllerDidBecomeMain() {
    for (QVEEditorChildView* view : childViews()) view->windowDidBecomeMain();
}

void QVEEditorViewController::windowDidChangeBackingProperties() {
    panel_->reloadLayersList();
    panel_->reloadEventsList();
    panel_->reloadDiscourseList();
}

// Selection and focus: every view but the sender, in page order.

void QVEEditorViewController::editorChildViewDidSelect(QVEEditorChildView* sender, const QVEItemList& items,
                                                       bool extending) {
    // Leaving out the sender keeps its own selection from coming back to it. A null sender equals
    // no view, so then all of them are told.
    for (QVEEditorChildView* view : childViews())
        if (view != sender) view->selectItems(items, extending);
}

void QVEEditorViewController::editorChildViewDidFocus(QVEEditorChildView* sender, const QVEItemList& items,
                                                      bool extending) {
    for (QVEEditorChildView* view : childViews())
        if (view != sender) view->focusItems(items, extending);
}

void QVEEditorViewController::panelWillHideSection(quint64 section) {
    for (QVEEditorChildView* view : childViews()) view->panelWillHideSection(section);
}

void QVEEditorViewController::panelDidShowSection(quint64 section) {
    for (QVEEditorChildView* view : childViews()) view->panelDidShowSection(section);
    // The hints are optional: without a tutorial callback nothing more happens. Only the actions
    // and dialogue sections have one, each given the section's add button.
    if (!tutorials_) return;
    if (section == QVEPanelSectionTypeActions)
        tutorials_(QStringLiteral("tutorial-animation-creation"), QStringLiteral("Add actions by clicking on the '+'"),
                   panel_->addButtonForSection(section));
    else if (section == QVEPanelSectionTypeDialogue)
        tutorials_(QStringLiteral("tutorial-discourse-creation"), QStringLiteral("Click here to add dialogue"),
                   panel_->addButtonForSection(section));
}

void QVEEditorViewController::controlActivatedForKey(const QString&, const foundation::ObjectRef&) {}

// Canvas.

bool QVEEditorViewController::canvasViewShouldRenderModel(QVECanvasViewBase*, const QFNModelRef& model) {
    // Which layers are shown is asked of the panel, not read from the model.
    return panel_->isModelVisible(model);
}

void QVEEditorViewController::canvasViewWillBeginUpdate(QVECanvasViewBase*) {
    // A canvas that starts rebuilding can no longer be playing, so the timeline is stopped first.
    details_->setAnimationTimelinePlaying(false, 0);
}

void QVEEditorViewController::canvasViewDidFinishUpdate(QVECanvasViewBase*) {
    generateModelThumbnailIfNeeded();
    // The rotation previews wait until the update has finished, when the canvas has the rebuilt
    // nodes to rotate.
    for (const QFNModelRef& layer : edits_->takeModelsNeedingRotationPreview())
        canvas_->kickRotationOfNodeForModel(layer);
}

void QVEEditorViewController::canvasViewWillBeginAnimations(QVECanvasViewBase*, double beginTime) {
    details_->setAnimationTimelinePlaying(true, beginTime);
}

void QVEEditorViewController::canvasViewDidFinishAnimations(QVECanvasViewBase*) {
    details_->setAnimationTimelinePlaying(false, 0);
}

// The title rename is an edit like any other: undoable, and the scene is saved.
void QVEEditorViewController::canvasViewDidRenameSceneToName(QVECanvasViewBase*, const QString& name) {
    if (model_) editorChildViewUpdatedValue(nullptr, name, QFNModelNameKey, model_);
}

void QVEEditorViewController::requestRootModelWithCompletion(
    const std::function<void(const QFNModelRef&)>& completion) {
    // Answers before returning, and with null when no model is edited. StillCanvas relies on the
    // immediate answer, so deferring it would break its redraw.
    if (completion) completion(model_);
}

// Thumbnails.

// Once the author pauses: a slider dragged through a hundred values makes one thumbnail,
// drawn off the main thread, not one copy of the scene per step.
void QVEEditorViewController::generateModelThumbnailIfNeeded() {
    // The flag is lowered as soon as a thumbnail is scheduled, so canvas updates that follow
    // without a new request schedule nothing.
    if (!requestThumbnailRegenerate_ || !model_) return;
    requestThumbnailRegenerate_ = false;
    // The identifier in the selector means a new request replaces only the pending one for the
    // same model. With a delay of D, requests at 0 and D/2 give one thumbnail at 3D/2, while one
    // pending for a model just left still runs.
    const QString selector = QStringLiteral("thumbnail:") + model_->documentID();
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, selector);
    // Neither pointer keeps its object alive: if the controller or the model goes away during the
    // delay, the call does nothing.
    QPointer<QVEEditorViewController> self(this);
    std::weak_ptr<QFNModel> weak = model_;
    foundation::MainQueue::main().performAfterDelay(this, selector, ThumbnailDelay, [self, weak] {
        if (const QFNModelRef model = weak.lock(); self && model) self->createAndWriteToDiskThumbnailForModel(model);
    });
}

// The edited model's thumbnail comes from nodes kept for it, refilled per edited layer;
// another model's (a new linked object) is drawn from a copy of it.
void QVEEditorViewController::createAndWriteToDiskThumbnailForModel(const QFNModelRef& model) {
    if (!model) return;
    // Cleared first, or the render could be answered with the image cached before the edit.
    QVESnapshotGenerator::sharedGenerator().clearCacheForID(model->documentID());
    std::weak_ptr<QVEProjectDocument> weak = project_;
    const QString identifier = model->documentID();
    // A model deleted meanwhile is held by no store, so nothing is written for it.
    const auto write = [weak, identifier](const QImage& image) {
        // A render that ends after the project is gone finds no document and writes nothing.
        if (auto document = weak.lock()) document->assetManager()->updateThumbnail(image, identifier);
    };
    const auto document = project();
    if (model != model_ || !document)
        return requestThumbnailForModel(model, QVEDesktopAssetManager::MaxThumbnailSize, false, write);
    // Compares the model object itself, so another copy with the same identifier gets nodes of its
    // own and is not drawn from the old copy's.
    if (!sceneThumbnail_ || sceneThumbnail_->model() != model)
        sceneThumbnail_ = QVESceneThumbnail::make(model, document->assetManager());
    // The size limit is scaled to screen pixels: a limit of 200 at a ratio of 1.5 would ask for
    // 300. The conversion drops any fraction.
    sceneThumbnail_->render(qint64(double(QVEDesktopAssetManager::MaxThumbnailSize) * backingScaleFactor()), write);
}

void QVEEditorViewController::modelNodeChanged(const QFNModelRef& model, quint64 influence) {
    // Before the first thumbnail there are no kept nodes to refresh, so an edit made then needs no
    // record here.
    if (sceneThumbnail_) sceneThumbnail_->modelEdited(model, influence);
}

// Both sets of nodes have to hear of an edit; telling only the canvas would leave the kept
// thumbnail nodes showing the old state.
void QVEEditorViewController::updatedNodeForModel(const QFNModelRef& model, quint64 influence) {
    modelNodeChanged(model, influence);
    canvas_->updatedNodeForModel(model, influence);
}

void QVEEditorViewController::clearCachedThumbnailForModel(const QFNModelRef& model) {
    if (model) QVESnapshotGenerator::sharedGenerator().clearCacheForID(model->documentID());
}

// Clears the cached images of the layers that contain the model, since their pictures include it.
// The walk starts at the parent, so the model's own image is left to clearCachedThumbnailForModel.
// For a layer in group B inside group C it clears B, then C, and ends at the first ancestor that
// is not a scene layer.
void QVEEditorViewController::clearCachedThumbnailsForParentsOfModel(const QFNModelRef& model) {
    if (!QVESnapshotGenerator::sharedGenerator().hasCachedSnapshots()) return; // every edit walks here
    for (QFNModelRef parent = model ? model->parentModel() : nullptr;
         parent && qobject_cast<const QFNSceneLayerModel*>(parent.get()); parent = parent->parentModel())
        QVESnapshotGenerator::sharedGenerator().clearCacheForID(parent->documentID());
}

void QVEEditorViewController::clearAllCachedThumbnails() { QVESnapshotGenerator::sharedGenerator().clearAllCache(); }
