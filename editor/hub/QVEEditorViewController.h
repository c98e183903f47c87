#pragma once

// The editor page of a project window: it holds the edited root model (a scene, or the
// root layer of a linked object), its four views (canvas, details area, side panel,
// inspector) and every edit. Views report values, selections and focus here; the
// editor applies values under undo (one step per edit, named from "ActionNames"),
// marks the root model changed, refreshes what the key and the item's class call for,
// and passes selections and focus to the other views in the order above.
// Main thread only.

#include <platform/foundation/notifications.h>
#include <platform/foundation/undomanager.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>
#include <editor/hub/QVEActionFormationDelegate.h>
#include <editor/hub/QVEAnimationPreviewDelegate.h>
#include <editor/hub/QVEAssetChooser.h>
#include <editor/hub/QVECanvasViewBase.h>
#include <editor/hub/QVEControlsViewBase.h>
#include <editor/hub/QVEDetailsViewBase.h>
#include <editor/hub/QVEDialoguePreviewDelegate.h>
#include <editor/hub/QVEEditPipeline.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/hub/QVEEventRuleFormationDelegate.h>
#include <editor/hub/QVELayerFormationDelegate.h>
#include <editor/hub/QVEPanelViewBase.h>
#include <editor/hub/QVEStoryEditing.h>
#include <editor/project/QVEProjectDocument.h>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QSplitter;
class QVESceneThumbnail;

extern const QString QVELastOpenedModelIDKey; // "lastOpenedModelID"

class QVEEditorViewController : public QWidget,
                                public QVEEditorChildViewDelegate,
                                public QVEEditorChildViewDataSource,
                                public QVECanvasViewDataSource,
                                public QVECanvasViewDelegate,
                                public QVEOutletDataSource,
                                public QVEPanelViewDelegate,
                                public QVEControlsViewDelegate,
                                public QVELayerFormationDelegate,
                                public QVEActionFormationDelegate,
                                public QVEEventRuleFormationDelegate,
                                public QVEAnimationPreviewDelegate,
                                public QVEDialoguePreviewDelegate,
                                public QVEStoryEditing,
                                private QVEEditPipeline::Host {
    Q_OBJECT
public:
    // The page's views; a missing one is replaced by a base view that does nothing.
    struct ChildViews {
        QVECanvasViewBase* canvas = nullptr;
        QVEDetailsViewBase* details = nullptr;
        QVEPanelViewBase* panel = nullptr;
        QVEControlsViewBase* controls = nullptr;
    };
    // Makes the views of a new page (the program registers its real views once).
    using ChildViewFactory = std::function<ChildViews(QWidget* parent)>;
    static void setChildViewFactory(ChildViewFactory factory);

    // Views from the registered factory.
    explicit QVEEditorViewController(QWidget* parent = nullptr);
    QVEEditorViewController(const ChildViews& views, QWidget* parent);
    ~QVEEditorViewController() override;

    // Setting the project edits "lastOpenedModelID" when the project has it, else the
    // first scene ("Scene 1" is made in a project without scenes).
    void setProject(const QVEProjectDocumentRef& project);
    QVEProjectDocumentRef project() const { return project_.lock(); }
    // Switches the edited root model; a model of the edited model's identifier does nothing.
    void setModel(const QFNModelRef& model);
    QFNModelRef model() const { return model_; }
    // The project window; its key/main changes reach every view.
    void setParentWindowController(QWidget* controller);
    QWidget* parentWindowController() const { return parentWindowController_; }
    void setAssetManagerWindow(QVEAssetChooser* window) { assetManagerWindow_ = window; }
    QVEAssetChooser* assetManagerWindow() const { return assetManagerWindow_; }
    // The window's undo manager unless one is set (tests, a page outside a window).
    std::shared_ptr<foundation::UndoManager> undoManager() const override;
    void setUndoManager(const std::shared_ptr<foundation::UndoManager>& undoManager) { undoManager_ = undoManager; }
    // Backing scale of the window (thumbnails render in pixels); 1 unless set.
    double backingScaleFactor() const;
    void setBackingScaleFactor(double scale) { backingScale_ = scale; }
    // Usage events ("Layer" with "Activity" "Ambient"): where they go.
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    void setUsageEventSink(UsageEventSink sink) { usageEvents_ = std::move(sink); }
    // Coach marks shown once per author (the window's tutorials).
    using TutorialPresenter = std::function<void(const QString& tutorial, const QString& message, QWidget* focus)>;
    void setTutorialPresenter(TutorialPresenter presenter) { tutorials_ = std::move(presenter); }

    void viewControllerDidBecomeKey();
    void viewControllerDidBecomeMain();
    void windowDidChangeBackingProperties();

    QVECanvasViewBase* canvasView() const { return canvas_; }
    QVEDetailsViewBase* detailsView() const { return details_; }
    QVEPanelViewBase* panelView() const { return panel_; }
    QVEControlsViewBase* controlsView() const { return controls_; }
    // Canvas, details view, side panel, inspector: every fan-out walks them in this order.
    QList<QVEEditorChildView*> childViews() const;
    // The header over the side panel, where the first coach mark points.
    QWidget* outlineViewHeader() const;

    // Child views report here; values go to the page's edit pipeline.
    void editorChildViewUpdatedValue(QVEEditorChildView* view, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef& item) override;
    void editorChildViewDidSelect(QVEEditorChildView* view, const QVEItemList& items, bool extending) override;
    void editorChildViewDidFocus(QVEEditorChildView* view, const QVEItemList& items, bool extending) override;

    // Asset linking: the asset library above the editor's window.
    void showAssetManagerWindow(quint64 selectionType, const QString& selectedAssetID,
                                const std::function<void(bool)>& completion);

    // Thumbnails of the shared renderer.
    void clearCachedThumbnailForModel(const QFNModelRef& model) override;
    // Every layer ancestor's thumbnail (not the model's own, not the scene's).
    void clearCachedThumbnailsForParentsOfModel(const QFNModelRef& model);
    void clearAllCachedThumbnails();
    // Asks for the edited model's thumbnail ThumbnailDelay seconds (on the clock) after the
    // last canvas update that follows an edit.
    void generateModelThumbnailIfNeeded();
    static constexpr double ThumbnailDelay = 0.5;
    bool thumbnailRegenerateRequested() const { return requestThumbnailRegenerate_; }
    void setThumbnailRegenerateRequested(bool on) { requestThumbnailRegenerate_ = on; }
    // The edited model's thumbnail nodes (null until its first thumbnail after a switch).
    std::shared_ptr<QVESceneThumbnail> sceneThumbnail() const { return sceneThumbnail_; }
    QList<QFNModelRef> modelsNeedingRotationPreview() const { return edits_->modelsNeedingRotationPreview(); }

    // Model references: full document identifiers through link layers.
    void updateModelReferenceCache();
    void addModelToModelReferenceCache(const QFNModelRef& model, const QString& linkingID);
    QHash<QString, QFNModelRef> allSubmodelsAndConnectedModelsForModel(const QFNModelRef& model,
                                                                       const QString& linkingID);
    void reconnectModels();
    void updateRootModelIdentifierReferencesForIdentifiers(const QSet<QString>& identifiers, const QString& linkingID);
    QFNModelRef modelForFullDocumentID(const QString& fullID) const;
    QHash<QString, QStringList> documentIDToFullDocumentID() const { return documentIDToFullDocumentID_; }
    QStringList fullDocumentIDs() const;

    // Data source.
    void requestItemWithID(const QString& identifier, quint64 itemType, const ItemCompletion& completion) override;
    void requestThumbnailForModel(const QFNModelRef& model, qint64 maxPixelCount, bool makeLayersOpaque,
                                  const ImageCompletion& completion) override;
    void requestLinkedImageForModel(const QFNModelRef& model, const ImageCompletion& completion) override;
    void requestAssetNameForID(const QString& identifier, quint64 linkedType,
                               const NameCompletion& completion) override;
    void requestItemMetadataOfType(quint64 itemType, const QString& parentFullID, const ItemFilter& filter,
                                   const MetadataCompletion& completion) override;
    std::optional<QVariantList> selectableValuesForItem(const foundation::ObjectRef& item, const QString& key) override;
    bool assetExistsForName(const QString& identifier, quint64 linkedType) override;
    QFNModelSet layers() override;
    QList<QFNModelRef> smartObjectRootModels() override;
    QHash<QString, QFNActionSet> actions() override;
    QHash<QString, QFNEventRuleSet> eventRules() override;
    std::optional<QList<foundation::ObjectRef>> discourseBins() override;
    void chooseAsset(quint64 sections, const QString& preselected, const AssetCompletion& completion) override;
    static QFNElementMetaDataRef metaDataForItem(const foundation::ObjectRef& item);
    QList<QFNActionRef> allSubactionsForAction(const QFNActionRef& action) const;
    QList<QFNActionRef> allSubactionsAndConnectedActionsInModel(const QFNModelRef& model);

    // Canvas.
    bool canvasViewShouldRenderModel(QVECanvasViewBase* canvas, const QFNModelRef& model) override;
    void canvasViewWillBeginUpdate(QVECanvasViewBase* canvas) override;
    void canvasViewDidFinishUpdate(QVECanvasViewBase* canvas) override;
    void canvasViewWillBeginAnimations(QVECanvasViewBase* canvas, double beginTime) override;
    void canvasViewDidFinishAnimations(QVECanvasViewBase* canvas) override;
    void canvasViewDidRenameSceneToName(QVECanvasViewBase* canvas, const QString& name) override;
    void requestRootModelWithCompletion(const std::function<void(const QFNModelRef&)>& completion) override;

    // Side panel and inspector.
    void panelWillHideSection(quint64 section) override;
    void panelDidShowSection(quint64 section) override;
    void controlActivatedForKey(const QString& key, const foundation::ObjectRef& item) override;

    // Structural edits, each one step of undo and redo (QVEEditorViewControllerStructure.cpp).
    void addNewLayer(const QFNSceneLayerModelRef& layer) override;
    // Files dropped on the Layers list: pictures and CSV layer configurations, one step
    // of undo (QVEEditorViewControllerImport.cpp). A negative index appends.
    void uploadLayerURLs(const QList<QUrl>& urls, const QFNModelRef& toLayer, qsizetype index) override;
    void importFromFileURL(const QUrl& url, qsizetype row, const QFNModelRef& parent);
    // False when the file is no CSV configuration.
    bool loadModelsFromConfigurationURL(const QUrl& url, qsizetype row, const QFNModelRef& parent);
    void configureModel(const QFNSceneLayerModelRef& layer, const QUrl& configurationURL,
                        const QMap<QString, QString>& line);
    void loadModelFromLinkedURL(const QUrl& url, qsizetype row, const QFNModelRef& parent);
    void configureModel(const QFNSceneLayerModelRef& layer, const QUrl& linkedURL);
    // The file's name without its extension, "-" read as a space.
    static QString modelNameStringForLinkedURL(const QUrl& url);
    void moveLayer(const QFNModelRef& layer, const QFNModelRef& toLayer, qsizetype index) override;
    void removeLayer(const QFNModelRef& layer) override;
    void showCreateLayerWindowWithCompletion(std::function<void(const QFNSceneLayerModelRef&)> completion) override;
    void convertLayerToSmartObject(const QFNModelRef& layer) override;
    void deleteSceneLayers(const QList<QFNModelRef>& layers);
    void addNewAction(const QFNActionRef& action, const QFNModelRef& toModel) override;
    void moveAction(const QFNActionRef& action, const QFNActionGroupRef& toGroup, qsizetype index,
                    const QFNModelRef& inModel) override;
    void removeAction(const QFNActionRef& action, const QFNModelRef& fromModel) override;
    void showCreateAnimationWindowWithCompletion(
        std::function<void(const std::shared_ptr<QFNAnimation>&)> completion) override;
    void addNewEventRule(const QFNEventRuleRef& rule) override;
    void removeEventRule(const QFNEventRuleRef& rule) override;

    // The story's scenes and music (QVEStoryEditing).
    void addStoryScene(const QFNSceneModelRef& scene, const QString& actionName) override;
    QFNSceneModelRef duplicateStoryScene(const QFNSceneModelRef& scene) override;
    void deleteStoryScene(const QFNSceneModelRef& scene) override;
    void setStoryOrder(const QList<QFNSceneModelRef>& scenes, const QString& actionName) override;
    void deleteMusicAsset(const QString& identifier) override;
    // The New Action window: shown with the proposed name and the layers that may be
    // chosen; hands over the animation made (none: cancelled).
    using CreateActionWindow = std::function<void(const QString& name, const QList<QFNModelRef>& layers,
                                                  std::function<void(const QFNAnimationRef&)>)>;
    void setCreateActionWindow(CreateActionWindow window) { createActionWindow_ = std::move(window); }
    // Makes the window of a page that has none set (the program registers its window once).
    static void setCreateActionWindowMaker(std::function<CreateActionWindow(QVEEditorViewController* page)> maker);
    // "Animation N", N one more than the edited model's actions.
    QString defaultAnimationName() const;

    // Animation preview (QVEEditorViewControllerAnimation.cpp): runnable copies of the
    // timeline's animations go to the canvas, the model's own are never run.
    void animationPreviewDidPressReload() override;
    void animationPreviewDidPressAddKeyframeForAnimations(const QList<QFNAnimationRef>& animations) override;
    void animationPreviewDidUpdateAnimationPlaying(bool playing, const QList<QFNAnimationRef>& animations,
                                                   double beginTime) override;
    void animationPreviewDidScrubToTime(double time, const QList<QFNAnimationRef>& animations) override;
    // Whether the canvas follows the timeline's scrubber; each page has its own.
    bool isScrubbing() const { return scrubbing_; }
    // A copy whose affected layers also name every instance inside linked objects.
    void expandAffectedLayers(const QFNAnimationRef& copy) const;
    // The copies the canvas runs for a scrub to the time: frozen there.
    QList<QFNAnimationRef> scrubbedCopies(double time, const QList<QFNAnimationRef>& animations) const;

    // The New Layer window: shows itself and hands over the layer made (none: cancelled).
    using CreateLayerWindow = std::function<void(std::function<void(const QFNSceneLayerModelRef&)>)>;
    void setCreateLayerWindow(CreateLayerWindow window) { createLayerWindow_ = std::move(window); }
    // The root whose lists hold the action or rule: the edited model or a linked object's.
    QFNModelRef rootModelFor(const QFNActionRef& action);
    QFNModelRef rootModelFor(const QFNEventRuleRef& rule) override;

    // Dialogue (QVEEditorViewControllerDialogue.cpp). Each edit is one step of undo and
    // redo and answers whether it applied; addresses naming no place are refused.
    void reloadDiscourseList();
    // Every line of the edited scene, named, as the last reload listed them.
    QList<QFNDiscourseLineRef> discourseLines() const { return discourseLines_; }
    // The name of the model with that identifier ("Unnamed" without one), or empty.
    QString displayNameForID(const QString& documentID) const;
    // A new line in conversation 0, in a sequence of its own at the end of its
    // trigger's stanza in the topic (one past the last makes a new topic).
    bool addDiscourseLine(const QFNDiscourseLineRef& line, qint64 topicIndex);
    bool dialoguePreviewMoveLine(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                 bool createNewSequence);
    bool dialoguePreviewDidPressDeleteLine(const QFNDiscourseLineRef& line, const QVEDiscourseLineLocation& location);
    bool dialoguePreviewDidPressAddTopic(qint64 conversationIndex);
    // Asks first ("Delete Topic"); the confirmation is a modal alert unless one is set.
    bool dialoguePreviewDidPressDeleteTopic(qint64 topicIndex, qint64 conversationIndex);
    // The dialogue grid's gestures, from the details area.
    void dialoguePreviewMoveLineFromLocation(const QVEDiscourseLineLocation& from, const QVEDiscourseLineLocation& to,
                                             bool createNewSequence) override;
    void dialoguePreviewDidPressDeleteLine(const foundation::ObjectRef& line,
                                           const QVEDiscourseLineLocation& location) override;
    void dialoguePreviewDidPressAddTopicInConversationIndex(qint64 conversationIndex) override;
    void dialoguePreviewDidPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) override;
    // The New Line window, shown by the Dialogue section's button: what it offers, and the
    // completion that puts the made line into the scene.
    struct NewLineRequest {
        QList<QFNModelRef> possibleTriggers;
        QList<QFNModelRef> possibleSpeakers;
        QStringList possibleTopics;
        std::function<QString(const QString& assetID)> nameForID;
        std::function<std::optional<QString>(const QUrl& file)> uploadDialogueForURL;
        // Opens the asset library on its dialogue section; calls back with the chosen
        // asset (none: cleared) once the author confirms.
        std::function<void(const std::function<void(const std::optional<QString>& assetID)>& chosen)> pickDialogueAsset;
    };
    using NewLineCompletion = std::function<void(const QFNDiscourseLineRef& line, qint64 topicIndex)>;
    using CreateDiscourseWindow = std::function<void(const NewLineRequest& request, NewLineCompletion completion)>;
    void setCreateDiscourseWindow(CreateDiscourseWindow window) { createDiscourseWindow_ = std::move(window); }
    // The Dialogue section's "New Line" button: only while a scene is edited.
    void addDiscourseLine();
    using Confirmation = std::function<bool(const QString& message, const QString& informative)>;
    void setConfirmation(Confirmation confirmation) { confirmation_ = std::move(confirmation); }

private:
    QFNSceneModelRef editedScene() const;
    void connectNewLineButton();
    void newLinePressed(QObject* sender);
    // Runs the edit; when it applies, records it as one undo step over every conversation.
    bool recordDialogueEdit(const std::function<bool()>& edit, const QString& name = {});
    void markModelChanged(const QFNModelRef& root) override;
    // One undoable step of the story (not of a model): the document is marked edited each way.
    void recordStoryEdit(std::function<void()> forth, std::function<void()> back, const QString& name);
    // Under the parent at the index (negative: last), one step of undo and redo.
    void insertLayer(const QFNSceneLayerModelRef& layer, const QFNModelRef& parent, qsizetype index,
                     const QString& name = {});
    QSet<QString> triggerIdentifiersOfLayer(const QFNModelRef& layer) const;
    void reloadActionViews();
    // One undo step: runs `forth` now, undo runs `back` and redo `forth`; after each, while this
    // controller lives, `reload` refreshes the views and `changed` is marked changed.
    void recordEdit(const void* target, const QFNModelRef& changed, std::function<void()> forth,
                    std::function<void()> back, std::function<void()> reload, const QString& name = {});
    void build(const ChildViews& views);
    void updateRootModel(const QString& identifier, const QVariantMap& userInfo);
    // What the edit pipeline asks of its page (QVEEditorViewControllerEdits.cpp).
    QFNModelRef editedModel() const override { return model_; }
    void markRootModelChanged() override;
    QList<QFNActionRef> editedActions() override;
    void linkAsset(const foundation::ObjectRef& item) override;
    void addKeyframe(const QFNAnimationRef& animation) override;
    void previewChanged(const QFNModelRef& model) override;
    void modelNodeChanged(const QFNModelRef& model, quint64 influence) override;
    // The canvas's node and the thumbnail's, told together.
    void updatedNodeForModel(const QFNModelRef& model, quint64 influence);
    void usageEvent(const QString& event, const QVariantMap& properties) override;
    void applyLink(const foundation::ObjectRef& item, const QString& name, quint64 type);
    void createAndWriteToDiskThumbnailForModel(const QFNModelRef& model);
    void recordModel(const QFNModelRef& model, const QString& linkingID, QSet<QString>& walking);
    void collectConnectedModels(const QFNModelRef& model, const QString& linkingID, QSet<QString>& walking,
                                QHash<QString, QFNModelRef>& into);
    QFNModelRef linkedRootForModel(const QFNModelRef& model) const;
    void reportReferenceCycle(const QFNModelRef& linkLayer);

    std::weak_ptr<QVEProjectDocument> project_;
    QFNModelRef model_;
    QPointer<QVECanvasViewBase> canvas_;
    QPointer<QVEDetailsViewBase> details_;
    QPointer<QVEPanelViewBase> panel_;
    QPointer<QVEControlsViewBase> controls_;
    QSplitter* splitView_ = nullptr;
    QWidget* panelToolHeader_ = nullptr;
    QWidget* controlsToolHeader_ = nullptr;
    QPointer<QWidget> parentWindowController_;
    QVEAssetChooser* assetManagerWindow_ = nullptr;
    std::shared_ptr<foundation::UndoManager> undoManager_;
    double backingScale_ = 0;
    UsageEventSink usageEvents_;
    QList<QFNDiscourseLineRef> discourseLines_;
    Confirmation confirmation_;
    CreateDiscourseWindow createDiscourseWindow_;
    TutorialPresenter tutorials_;
    foundation::ObserverHandle observer_;

    std::shared_ptr<QVEEditPipeline> edits_;
    bool requestThumbnailRegenerate_ = false;
    std::shared_ptr<QVESceneThumbnail> sceneThumbnail_;
    bool markedThisTurn_ = false;
    QFNModelSet layers_;
    QHash<QString, std::weak_ptr<QFNModel>> fullDocumentIDToModel_;
    QStringList fullDocumentIDOrder_;
    QHash<QString, QStringList> documentIDToFullDocumentID_;
    QList<std::weak_ptr<QFNModel>> smartObjectRoots_;
    CreateLayerWindow createLayerWindow_;
    CreateActionWindow createActionWindow_;
    bool scrubbing_ = false;
};
