#pragma once

// The page controller: the base of every page of the player (story pages, movie
// pages, loading screens). A page opens its scene document, has the node factory
// build the layer nodes, wires rules, actions, dialogue and sounds to them, steps
// them every frame and turns touches into events. The root controller drives it:
//
//   init + initWithParameters -> loadWithCompletion -> (old page) willRemovePage ->
//   willShowPage -> viewWillAppear -> (old page) didRemovePage -> didShowPage -> unload
//
// Everything a page makes for one load joins its load-managed set, which owns it;
// unload releases the whole set at once. The page's own references into the set
// are weak. Subclasses override the virtual hooks and call the inherited ones.
// Main thread only, except the renderer callback.

#include <platform/foundation/notifications.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/scene/node.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <platform/ui/viewcontroller.h>
#include <library/model/QFNAction.h>
#include <library/model/QFNActionController.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNDiscourseController.h>
#include <library/runtime/QFNDiscourseScript.h>
#include <library/runtime/QFNDragController.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNEventMapper.h>
#include <library/runtime/QFNGradientNode.h>
#include <library/runtime/QFNHitTester.h>
#include <library/runtime/QFNNode.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNMoviePlayerController.h>
#include <player/page/QFNInputManager.h>
#include <player/page/QFNInputRecognizer.h>
#include <player/page/QFNPreloadHandshake.h>
#include <player/page/QFNSceneView.h>
#include <player/page/QFNUsageLog.h>

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>

// Posted by the host when the application goes to and returns from the background.
extern const QString QFNApplicationDidEnterBackgroundNotification;  // "QFNApplicationDidEnterBackgroundNotification"
extern const QString QFNApplicationWillEnterForegroundNotification; // "QFNApplicationWillEnterForegroundNotification"

class QFNAudioMixer;
class QFNVideoNodeAction;
class QFNViewController;
using QFNInputRecognizerRef = std::shared_ptr<QFNInputRecognizer>;

// The view toolkit's controller of a page: it shows the page's view and hands the
// appearance and the touches it receives to the page. The root controller puts
// this in its view controller tree.
class QFNPlatformViewController : public ui::ViewController {
public:
    explicit QFNPlatformViewController(std::weak_ptr<QFNViewController> page);
    std::shared_ptr<QFNViewController> page() const { return page_.lock(); }
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

private:
    std::weak_ptr<QFNViewController> page_;
};

class QFNViewController : public foundation::Object,
                          public QFNConfigurableContent,
                          public QFNTracking,
                          public QFNScenePage,
                          public scene::RendererDelegate,
                          public QFNDiscourseScriptDelegate,
                          public QFNDiscourseControllerDelegate,
                          public QFNMoviePlayerDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(bool success)>;

    // Defaults applied, view, scene, camera and light made.
    Q_INVOKABLE QFNViewController();
    ~QFNViewController() override;

    // Reads the configuration keys (tracked name, scene document URL, asset source,
    // interface visibility when it is a number, looping audio path or paths).
    void initWithParameters(const QVariantMap& parameters) override;
    // The content group of the configuration that made the page.
    QFNContentGroupRef contentGroup() const;

    // ---- Geometry ----
    // 0.5 on a phone, 2.0 on a TV, 1.0 elsewhere: scenes are made for 1024 x 768 at 1.
    static double deviceAssetRelativeScale();
    static QSizeF deviceSpecificSize(const QSizeF& size);
    // A design point placed on this screen by the page's alignment and offset.
    QPointF deviceSpecificPoint(const QPointF& point);
    // The screen in scene coordinates: top-left corner and a negative height.
    QRectF sceneBounds() const;
    QRectF presentingBounds() const { return presentingBounds_; }
    // The screen's extent in scene points (the camera's view of it).
    QSizeF visibleSceneSize() const;
    // After a desktop window changed size: placed again as a page made at the new size
    // would be (bounds, camera, background); false when the screen is as it was placed for.
    // Subclasses place their own views after the base.
    virtual bool updateForScreen();

    // ---- Properties ----
    QString trackedName() const override { return usage_.trackedName(); }
    void setTrackedName(const QString& name) override { usage_.setTrackedName(name); }
    QString trackedNamePrefix() const { return usage_.trackedNamePrefix(); }
    void setTrackedNamePrefix(const QString& prefix) { usage_.setTrackedNamePrefix(prefix); }
    quint64 visibility() const { return visibility_; }
    void setVisibility(quint64 visibility) { visibility_ = visibility; }
    bool isReadable() const { return readable_; }
    void setReadable(bool readable) { readable_ = readable; }
    QStringList loopingAudioPaths() const { return loopingAudioPaths_; }
    quint64 homeButtonBehavior() const { return homeButtonBehavior_; }
    void setHomeButtonBehavior(quint64 behavior) { homeButtonBehavior_ = behavior; }
    QUrl sceneDocumentURL() const { return sceneDocumentURL_; }
    std::shared_ptr<QFNAssetSource> assetSource() const { return assetSource_; }
    quint64 horizontalAlignment() const override { return horizontalAlignment_; }
    void setHorizontalAlignment(quint64 alignment) override { horizontalAlignment_ = alignment; }
    quint64 verticalAlignment() const override { return verticalAlignment_; }
    void setVerticalAlignment(quint64 alignment) override { verticalAlignment_ = alignment; }
    QPointF offset() const override { return offset_; }
    void setOffset(const QPointF& offset) override { offset_ = offset; }
    quint64 shakeStateCooldownTicks() const { return shakeStateCooldownTicks_; }
    QString currentDiscourseTriggerID() const { return currentDiscourseTriggerID_; }
    QString currentDiscourseBinName() const { return currentDiscourseBinName_; }
    void setCurrentDiscourseBinName(const QString& name) { currentDiscourseBinName_ = name; }
    bool prefersStatusBarHidden() const { return true; }
    bool doesUseCursor() const { return true; }

    const QFNSceneViewRef& view() const { return view_; }
    const scene::SceneRef& scene() const { return scene_; }
    const scene::NodeRef& cameraNode() const { return cameraNode_; }
    const std::shared_ptr<QFNGradientNode>& backgroundNode() const { return backgroundNode_; }
    const std::shared_ptr<QFNEventMapper>& eventMapper() const { return eventMapper_; }
    std::shared_ptr<QFNActionController> actionController() const { return actionController_.lock(); }
    std::shared_ptr<QFNDiscourseScript> discourseScript() const { return discourseScript_.lock(); }
    QFNDiscourseControllerRef discourseController() const { return discourseController_.lock(); }
    std::shared_ptr<QFNAudioMixer> soundEffectMixer() const { return soundEffectMixer_.lock(); }

    // ---- Load-managed objects ----
    const foundation::ObjectSet& loadManagedObjects() const { return loadManagedObjects_; }
    // Adds the object (collections wrapped) and returns it.
    template <class T> std::shared_ptr<T> addLoadManagedObject(const std::shared_ptr<T>& object) {
        if (object) loadManagedObjects_.append(object);
        return object;
    }
    QVariant addLoadManagedObject(const QVariant& object);
    // Sends the object unload and takes it out of the set.
    void unloadObject(const foundation::ObjectRef& object);
    // Only for members: characters start blinking, movie players preroll.
    virtual void configureLoadManagedObject(const foundation::ObjectRef& object);

    // ---- Lifecycle ----
    using NodeConfiguration = std::function<void(const scene::NodeRef& node)>;
    // Starts the load; the completion is called once, on the main thread, when the page is ready.
    virtual void loadWithCompletion(Completion completion);
    void loadRenderedLayersFromDocument(const QFNDocumentRef& document, Completion completion);
    void loadRenderedLayersFromDocument(const QFNDocumentRef& document, const NodeConfiguration& configuration,
                                        Completion completion);
    // Subclasses add node-factory parameters here and call the inherited form.
    virtual void loadRenderedLayersFromDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                                                const NodeConfiguration& configuration, Completion completion);
    virtual void willRemovePage();
    virtual void willShowPage();
    // Sent while the view goes on screen.
    virtual void viewWillAppear(bool animated);
    // Sent once the view is on screen.
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void didRemovePage();
    virtual void didShowPage();
    // While the view is in a window, asks the root controller to prepare the move to the
    // next page (which sends the shown page unloadUnneeded, then transitionPrepared).
    virtual void prepareTransitionToNextViewController();
    // The root controller installs its preparation here.
    static void setTransitionToNextPreparer(std::function<void()> prepare);
    // Releases everything the page made; a page is not loaded again afterwards.
    void unload() override;
    virtual void unloadUnneeded() {}
    virtual void transitionPrepared() {}
    virtual void menuButtonPressed() {}
    virtual void didEnterBackground();
    // Runs the node's ambient animation and those of its layer-node descendants.
    void _startAmbientAnimationForNode(const scene::NodeRef& node);
    // Starts the tile loop of every plain sprite sheet at or below the node, passing
    // over the subtrees of nodes that drive their own sheets.
    static void startTileLoopsForNode(const scene::NodeRef& node);
    virtual void willEnterForeground();

    // ---- Preload handshake ----
    void beginPreloadingWithCompletion(Completion completion);
    // Everything the load will start has been started.
    void commitPreload();
    // A piece of preload work has ended.
    void updatePreloadStatusFromObject(const foundation::ObjectRef& placeholder, bool success);
    void cancelPreloading();
    // A new placeholder for a piece of preload work, or null when no preload runs.
    foundation::ObjectRef addPreloadPlaceholder();
    qsizetype pendingPreloadPlaceholderCount() const;
    bool isPreloadPlaceholderPending(const foundation::ObjectRef& placeholder) const;
    bool isPreloading() const { return preload_.isRunning(); }
    // Hooks around the completion of a preload.
    virtual void preloadWillComplete(bool success) { (void)success; }
    virtual void preloadDidComplete(bool success) { (void)success; }

    // ---- Scene wiring ----
    using NodesMap = QHash<QString, QFNNodeRef>;
    using InstancesMap = QHash<QString, QStringList>;
    // Builds the model's node tree and calls done with its root on the main thread.
    virtual void buildNodesFromModel(const QFNModelRef& model, const QVariantMap& parameters,
                                     std::function<void(const scene::NodeRef& root)> done);
    // Moves the built nodes into the scene and wires them; reports the placeholder done.
    virtual void wireSceneNodes(const scene::NodeRef& root, const QFNDocumentRef& document,
                                const NodeConfiguration& configuration, const foundation::ObjectRef& placeholder);
    // The nodes of the other instances of a layer, then the layer's own node.
    static QList<QFNNodeRef> nodesForID(const QString& documentID, const NodesMap& nodesMap,
                                        const InstancesMap& nodeIDsToFullIDs);
    // The root models of the linked objects under the model, each once.
    QList<QFNModelRef> _allLinkedModelRootModelsFromModel(const QFNModelRef& model) const;
    // A group's flattened members followed by the group; one action alone; nothing for none.
    static QList<QFNActionRef> _allActionsInAction(const QFNActionRef& action);
    // Places the keyframes of position animations for this screen.
    void _applySceneOffset(const QPointF& offset, const QFNActionRef& action);
    // Every layer node below the node, depth first; other nodes are skipped with their subtrees.
    static QList<QFNNodeRef> _allChildNodesFromNode(const scene::NodeRef& node);
    // The layer nodes at the top of the scene, in order.
    QList<QFNNodeRef> childNodes() const;
    // Hooks of the wiring: a video action's player, a dialogue line's audio file.
    virtual void setVideoTarget(const std::shared_ptr<QFNVideoNodeAction>& action, const QFNNodeRef& node);
    virtual void prepareDiscourseLineAudio(const QFNDiscourseLineRef& line);

    // ---- Scene nodes ----
    void addChildNode(const scene::NodeRef& node);
    void insertChildNode(const scene::NodeRef& node, size_t index);
    void insertNodeAboveNode(const scene::NodeRef& node, const scene::NodeRef& sibling);
    void insertNodeBelowNode(const scene::NodeRef& node, const scene::NodeRef& sibling);
    // Hands a named node to the page's invokable setter of that name: a node named
    // "back button" goes to setBackButton(std::shared_ptr<QFNNode>). False when the
    // node has no name or the page no such setter.
    bool _setNodeAsProperty(const QFNNodeRef& node);
    void setBackgroundColor(const QColor& color);
    void setBackgroundGradientColorTop(const QColor& top, const QColor& bottom);

    // ---- Actions and events ----
    void runAction(const QFNActionRef& action);
    virtual void runAction(const QFNActionRef& action, const scene::NodeRef& target);
    void runActions(const QList<QFNActionRef>& actions);
    void runActions(const QList<QFNActionRef>& actions, const scene::NodeRef& target);
    void stopAction(const QFNActionRef& action);
    void stopAllActions();
    // From the action controller, with the action that was run.
    virtual void didFinishAction(const QFNActionRef& action, bool finished);
    // The actions the compiled rules map to the event, run. Every event of the page passes here.
    virtual void _runActionsFromEvent(const QFNEvent& event);
    void _triggerActionBeginEventForChildrenAndAction(const QFNActionRef& action);

    // ---- Dialogue ----
    void playDiscourseForTrigger(const scene::NodeRef& node);
    // Stops a playing line, then plays every line the script answers for the trigger.
    void playDiscourseForTriggerID(const QString& triggerID);
    void discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& previousLine, bool successfully) override;
    void discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                   const QFNDiscourseLineRef& nextLine, bool successfully) override;
    void discourseScriptUpdatedToStage(quint64 toStageIndex, quint64 fromStageIndex) override;
    // A line from the bundle's string file: text, word times from the timing file
    // "<file>.json", audio "<file>-<line>.caf" (names lower case, blanks as "-").
    QFNDiscourseLineRef discourseLineFromStringFile(const QString& stringFile, const QString& lineName,
                                                    const QList<foundation::ObjectRef>& speakers);
    QFNDiscourseLineRef discourseLineFromStringFile(const QString& stringFile, const QString& lineName,
                                                    const foundation::ObjectRef& speaker);

    // ---- Sound ----
    QFNFadingAudioPlayerRef activateSoundEffectWithPath(const QString& path);

    // ---- Usage tracking (the page's usage log) ----
    const QFNUsageLog& usageLog() const { return usage_; }
    void logEvent(const QString& name, quint64 type, const QVariantMap& properties);
    void logInputEvent(const QString& name);
    void logNavigationEvent(const QString& name, const QVariantMap& properties);
    void logMediaEvent(const QString& name, double progress, double duration);
    void logOpen();
    void logClose();
    void logTouchOnNode(const scene::NodeRef& node);
    void logDiscourseEnd(const QFNDiscourseControllerRef& controller, const QFNDiscourseLineRef& line,
                         bool successfully);
    // Hands a usage event that passed the tracking rules to the activity logger.
    virtual void sendUsageEvent(quint64 type, const QString& name, const QVariantMap& properties);
    // Extra properties of the close event.
    virtual QVariantMap logCloseProperties() const { return {}; }
    virtual bool discourseIsLocked() const { return false; }
    virtual void loadDiscourse(const std::shared_ptr<QFNDiscourseScript>& script) { (void)script; }

    // ---- Hit testing (a hit tester on the page's view and scene) ----
    QFNHitTester hitTester() const;
    // Every layer node below the node that is interactable or defers its hits; none
    // for a node without children.
    static QList<QFNNodeRef> interactableChildNodesOfNode(const scene::NodeRef& node);
    QList<QFNNodeRef> interactableNodes() const;
    static bool nodeCanBeInteractedWith(const QFNNodeRef& node);
    // A view point (depth 0) in the node's space, at the node's own depth.
    foundation::Vector3 convertPoint(const QPointF& viewPoint, const scene::NodeRef& node) const;
    // The nodes shown under the view point, topmost first, each once.
    QList<QFNNodeRef> hitNodesAtLocation(const QPointF& viewPoint, bool firstOnly = false) const;
    QFNNodeRef hitNodeAtLocation(const QPointF& viewPoint) const;

    // ---- Touches and the cursor ----
    const std::shared_ptr<QFNPlatformViewController>& platformViewController();
    virtual void touchesBegan(const ui::Touches& touches);
    virtual void touchesMoved(const ui::Touches& touches);
    virtual void touchesEnded(const ui::Touches& touches);
    virtual void touchesCancelled(const ui::Touches& touches);
    // The remote's button goes down, the cursor moves, the button goes up.
    virtual void cursorInputBegan(const std::shared_ptr<ui::ScreenInput>& cursor);
    virtual void cursorInputMoved(const std::shared_ptr<ui::ScreenInput>& cursor);
    virtual void cursorInputEnded(const std::shared_ptr<ui::ScreenInput>& cursor);
    // Called first for every input, with its location in the window.
    virtual void inputBeganAtWindowPoint(const QPointF& point) { (void)point; }
    virtual void inputMovedAtWindowPoint(const QPointF& point) { (void)point; }
    virtual void inputEndedAtWindowPoint(const QPointF& point) { (void)point; }
    virtual void inputCancelledAtWindowPoint(const QPointF& point) { (void)point; }
    // One recognizer per input and hit node: logs the touch and plays the node's dialogue.
    virtual void inputBegan(const QFNInputRecognizerRef& recognizer);
    virtual void inputChanged(const QFNInputRecognizerRef& recognizer) { (void)recognizer; }
    virtual void inputEnded(const QFNInputRecognizerRef& recognizer) { (void)recognizer; }
    // Never called by the base: a cancelled touch ends with inputEnded.
    virtual void inputCanceled(const QFNInputRecognizerRef& recognizer) { (void)recognizer; }
    void _beginDragWithInput(const QFNInputRecognizerRef& recognizer);
    void _updateDragWithInput(const QFNInputRecognizerRef& recognizer);
    void _endDragWithInput(const QFNInputRecognizerRef& recognizer);
    // The live recognizers of an input.
    QList<QFNInputRecognizerRef> recognizersForInput(const ui::ScreenInput* input) const;

    // ---- Drags (the page's drag controller; the return hooks below are its) ----
    // The view point in the space of the parent of the node's drag node.
    foundation::Vector3 dragPositionForViewPoint(const QFNNodeRef& node, const QPointF& viewPoint) const;
    void beginDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint);
    void updateDragOfNode(const QFNNodeRef& node, const QPointF& viewPoint);
    // Leaves the node, puts it back at once or flies it back, by its return style.
    void endDragOfNode(const QFNNodeRef& node);
    // 0 animate back, 1 jump back, 2 stay; the node's preferred style.
    virtual quint64 draggedNodeReturnStyle(const QFNNodeRef& node);
    virtual foundation::Vector3 draggedNodeReturnLocation(const QFNNodeRef& node);
    virtual void draggedNodeDidAnimateReturn(const QFNNodeRef& node) { (void)node; }
    bool isReturningDraggedNode(const QFNNodeRef& dragNode) const;

    // ---- Frames ----
    // The renderer's per-frame callback; queues the frame step on the main queue.
    void rendererUpdateAtTime(scene::Renderer& renderer, double time) override;
    // Frames go on while the last step changed something on screen or a step advances
    // something by itself (a fade, a narration, the shake cooldown).
    bool rendererNeedsUpdates(const scene::Renderer& renderer) const override;
    virtual bool stepsAdvanceSomething() const;
    // The main-thread frame step; subclasses call the inherited one.
    virtual void updateWithInterval(double interval);
    // The parallax angle and rotation force the layers move by; the input manager's.
    virtual foundation::Vector3 parallaxAngle() const;
    virtual foundation::Vector3 rotationForce() const;
    // The device tilt and shake state read each frame.
    virtual foundation::Vector3 rawParallaxAngle() const;
    virtual quint64 shakeState() const;
    virtual void handleShake();
    // Ticks the sound-effect and music mixers and the dialogue controller.
    virtual void updateAudioAndDialogue(double interval);
    qint64 lastTiltDirection() const { return lastDirection_; }
    double lastUpdateTime() const { return lastUpdateTime_; }
    double sleepTime() const { return sleepTime_; }

protected:
    // Hooks that run once the page is held by a shared pointer (delegates need it).
    void attachDelegates();
    // Gives the object's events to a page held weakly (no cycle through the set).
    template <class T> std::shared_ptr<T> self() { return std::static_pointer_cast<T>(ref()); }

    // Rendering order: the background first when it exists, then every layer node.
    virtual void refreshRenderingOrder();
    void finishPreload();

private:
    void loadView();
    void handleOpenedDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                              const NodeConfiguration& configuration);
    bool isTrackingNode(const QFNNodeRef& node) const;
    QFNDragController::Hooks dragHooks();
    QFNInputRecognizerRef addRecognizer(const std::shared_ptr<ui::ScreenInput>& input, const QFNNodeRef& node);
    QPointF viewLocation(const ui::ScreenInput& input) const;
    void raiseEvent(QFNEvent& event, const QString& triggerID);
    void stopPressActions(const QString& nodeID);
    void resolveMediaOfActions(const QList<QFNActionRef>& actions, const NodesMap& nodesMap,
                               const InstancesMap& instances);

    // ---- State ----
    quint64 shakeStateCooldownTicks_ = 0;
    QString currentDiscourseTriggerID_;
    // Counts document loads: only the latest one's opened document is wired in.
    quint64 documentLoad_ = 0;
    QFNPreloadHandshake preload_;
    scene::NodeRef cameraNode_;
    scene::NodeRef lightNode_;
    std::shared_ptr<QFNGradientNode> backgroundNode_;
    double lastUpdateTime_ = -1.0;
    double sleepTime_ = 0;
    bool lastStepQuiet_ = false; // the last step asked for no frame
    QHash<QString, QList<QFNActionRef>> pressActionsForNodes_;
    // The recognizers of every live input, and those that have swiped.
    struct InputEntry {
        std::weak_ptr<ui::ScreenInput> input;
        QList<QFNInputRecognizerRef> recognizers;
    };
    QHash<const ui::ScreenInput*, InputEntry> activeInputResponders_;
    QSet<const QFNInputRecognizer*> canSwipeForInputResponder_;
    std::shared_ptr<QFNPlatformViewController> platformViewController_;
    QFNDragController drags_{dragHooks()};
    QFNUsageLog usage_{[this](quint64 type, const QString& name, const QVariantMap& properties) {
        sendUsageEvent(type, name, properties);
    }};
    // Actions handed to the action controller and not yet finished, with their run counts.
    QHash<const QFNAction*, int> runningActions_;
    qint64 lastDirection_ = 0;
    bool readable_ = true;
    quint64 horizontalAlignment_ = 0;
    quint64 verticalAlignment_ = 0;
    quint64 visibility_ = QFNInterfaceVisibilityDefault;
    QStringList loopingAudioPaths_;
    scene::SceneRef scene_;
    quint64 homeButtonBehavior_ = 0;
    QUrl sceneDocumentURL_;
    std::shared_ptr<QFNAssetSource> assetSource_;
    std::shared_ptr<QFNEventMapper> eventMapper_;
    foundation::ObjectSet loadManagedObjects_;
    std::weak_ptr<QFNActionController> actionController_;
    std::weak_ptr<QFNDiscourseScript> discourseScript_;
    std::weak_ptr<QFNDiscourseController> discourseController_;
    std::weak_ptr<QFNAudioMixer> soundEffectMixer_;
    std::weak_ptr<foundation::Object> timingsJSON_;
    std::weak_ptr<QFNFadingAudioPlayer> lineDiscoursePlayer_;
    QString currentDiscourseBinName_;
    QPointF offset_;
    QRectF presentingBounds_;
    double sceneZoom_ = 1.0;
    QFNSceneViewRef view_;
    bool observing_ = false;
};

using QFNViewControllerRef = std::shared_ptr<QFNViewController>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNViewController)
