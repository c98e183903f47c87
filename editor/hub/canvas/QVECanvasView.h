#pragma once

// The canvas of the editor page: the edited scene or smart object drawn with the story
// library's nodes, built by the desktop node factory and drawn by the same renderer as
// the player, at the size of the chosen device (tablet, phone or TV) and fitted, centred
// and never enlarged, below its title bar. Over the render lies a transparent click
// overlay that measures the canvas in canvas points (origin at the canvas centre, y up).
//
// Edits reach it through updatedNodeForModel: edits of node properties update the
// existing nodes at once; structural edits rebuild the whole tree after a settling delay
// of 0.3 s on the clock, so a burst of edits gives one rebuild. The draw state belongs to
// each canvas, so two project windows never drop or draw each other's edits.
//
// A 1/60 s step moves the layers with the simulated tilt (the focal point) while the
// window is active and exposed; it draws only when something moved. The render view
// draws at most at the display's rate, only while it can be seen and something shown
// changes, and only where the frame changed. Main thread only.

#include <platform/foundation/mainqueue.h>
#include <platform/scene/node.h>
#include <platform/scene/renderer.h>
#include <platform/scene/scene.h>
#include <platform/appkit/scenehost.h>
#include <library/model/QFNActionController.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNode.h>
#include <editor/hub/QVECanvasViewBase.h>
#include <editor/hub/canvas/QVECanvasNodeCache.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <library/desktop/QFNDesktopNodeFactory.h>

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QLabel;
class QTimer;
class QVECanvasKeyframePath;
class QVECanvasFocusLayer;
class QVESceneTitleView;
namespace foundation {
class UndoManager;
}

class QVECanvasView : public QVECanvasViewBase, public QVEClickViewDelegate, public QFNScenePage {
    Q_OBJECT
public:
    static constexpr double SettleDelay = 0.3;
    static constexpr double SimulationInterval = 1.0 / 60.0;

    explicit QVECanvasView(QWidget* parent = nullptr);
    ~QVECanvasView() override;

    QVESceneTitleView* titleView() const { return titleView_; }
    QVEClickView* interactableView() const { return interactableView_; }
    // A widget showing headless frames (an OpenGL widget where no headless context exists).
    QWidget* renderView() const { return renderView_; }
    // The renderer the render view draws: the player's, with the scene and its camera.
    scene::Renderer& renderer() const;
    // Its host: frameRendered tells each frame drawn.
    appkit::SceneHost& host() const { return *host_; }
    const scene::SceneRef& scene() const { return scene_; }
    const scene::NodeRef& cameraNode() const { return cameraNode_; }
    QLabel* emptySceneTextField() const { return emptySceneTextField_; }

    // ---- Editor hooks ----
    void setAssetManager(const QVEDesktopAssetManagerRef& assetManager) override;
    QVEDesktopAssetManagerRef assetManager() const { return assetManager_.lock(); }
    void redrawScene() override { reloadSceneWithRedraw(true); }
    void resetAndRedrawScene() override;
    void updatedNodeForModel(const QFNModelRef& model, quint64 influence) override;
    void kickRotationOfNodeForModel(const QFNModelRef& model) override;
    void panelDidShowSection(quint64 section) override;
    void windowDidBecomeMain() override;
    void focusItems(const QVEItemList& items, bool extendingSelection) override;

    // ---- Animation preview and keyframe path (QVECanvasViewAnimation.cpp) ----
    void updateCurrentAnimation() override;
    // Targets become the cached nodes of the affected layers; all run at once, then the
    // editor hears the end (not for a frozen, zero-speed preview).
    void runAnimations(const QList<QFNAnimationRef>& animations) override;
    void pauseAnimations() override;
    // A preview that waited for a scene draw.
    void runQueuedAnimations();
    QVECanvasKeyframePath* keyframePath() const { return keyframePath_; }
    QFNActionRef currentPlayedAnimationAction() const { return currentPlayedAnimationAction_; }
    // Overlay-view points (y down) to canvas points (origin at the centre, y up).
    QPointF convertPointToPreview(const QPointF& point) const;
    // The selected animations from a selection of actions (other selections leave them).
    void selectAnimationItems(const QVEItemList& items);
    // The overlay's mouse while the Actions section shows: the keyframe path's.
    void keyframePathMouseDown(QPointF point, std::uint64_t flags);
    void keyframePathMouseDragged(QPointF point);
    void keyframePathMouseUp();

    // Shared by every canvas: the canvas clears it around its own re-centring edits.
    static void enableReloadSceneRegistration();
    static void disableReloadSceneRegistration();
    static bool isReloadSceneRegistrationEnabled();

    // ---- Device ----
    quint64 deviceSpecification() const { return deviceSpecification_; }
    // 0 tablet, 1 phone, 2 TV; empties the node cache and redraws.
    void setDeviceSpecification(quint64 specification);
    QSizeF deviceSize() const { return deviceSize_; }
    QSizeF currentDeviceSize() const;
    double currentDeviceScale() const;
    // A design-space point (the tablet's 1024 x 768) in the current device's scene space.
    QPointF deviceSpecificPoint(const QPointF& point) const;
    // The asset manager's device type of a device: 0, 2, 3 (anything else 0).
    static int deviceSpecificationToAssetManagerDeviceType(quint64 specification);

    // ---- Scene page (the draw resets them and the scene model fills them) ----
    quint64 horizontalAlignment() const override { return horizontalAlignment_; }
    void setHorizontalAlignment(quint64 alignment) override { horizontalAlignment_ = alignment; }
    quint64 verticalAlignment() const override { return verticalAlignment_; }
    void setVerticalAlignment(quint64 alignment) override { verticalAlignment_ = alignment; }
    foundation::Point offset() const override { return offset_; }
    void setOffset(const foundation::Point& offset) override { offset_ = offset; }

    // ---- Geometry ----
    QSizeF currentCanvasSize() const { return currentCanvasSize_; }
    void sizeRenderToContents(bool toContents);
    void sizeRenderToSize(const QSizeF& size);
    void updateCanvasScale();
    // The overlay's scale: the fit factor in both components (1 before the first fit).
    QSizeF canvasScale() const { return {canvasScale_, canvasScale_}; }
    // Room for the tablet canvas at a useful scale: the page gives the canvas most of its height.
    QSize sizeHint() const override { return {800, 700}; }
    // min((W - 32) / w, (H - title - 30 - 32) / h, 1): 16-point margins and 30 more below.
    static double fitFactor(const QSizeF& bounds, double titleHeight, const QSizeF& canvasSize);
    // Canvas points (origin at the canvas centre, y up) to the overlay view's points.
    QTransform overlayTransform() const;
    void resetRenderWithFade(bool fade);

    // ---- Models and nodes ----
    QFNModelRef lastRootModel() const { return lastRootModel_; }
    void setLastRootModel(const QFNModelRef& model);
    QVariantMap drawParameters() const;
    const std::shared_ptr<QFNDesktopNodeFactory>& nodeFactory() const { return nodeFactory_; }
    const QFNActionControllerRef& actionController() const { return actionController_; }
    bool isModelVisible(const QFNModelRef& model);
    QFNNodeRef cachedNodeForModel(const QFNModelRef& model) const { return cache_->cachedNodeForModel(model); }
    QFNNodeRef cachedNodeForID(const QString& key) const { return cache_->cachedNodeForID(key); }
    QFNNodeRef cachedNodeForID(const QString& key, const QString& assetID) {
        return cache_->cachedNodeForID(key, assetID);
    }
    void clearCachedNodeForModel(const QFNModelRef& model) { cache_->clearCachedNodeForModel(model); }
    void clearCachedNodes() { cache_->clearCachedNodes(); }
    // The top-level layer nodes in the scene.
    QList<QFNNodeRef> layerNodes() const;

    // ---- Draw state (this canvas's own) ----
    bool isSceneDrawPending() const { return sceneDrawPending_; }
    bool isSceneDrawInProgress() const { return sceneDrawInProgress_; }
    bool isSceneRedrawRequested() const { return sceneRedrawRequested_; }
    bool areActionsStopping() const { return actionsStopping_; }
    // Full draws swapped in, and in-place updates done, since the canvas was made.
    int fullDrawCount() const { return fullDrawCount_; }
    int inPlaceUpdateCount() const { return inPlaceUpdateCount_; }
    void reloadSceneWithRedraw(bool redraw);

    // ---- Smart objects ----
    // Shifts the submodels so their content is centred on the origin; the shift applied.
    QPointF centerSubmodelsAroundModel(const QFNModelRef& model);
    // The undo manager the re-centring shifts keep out of (default: the editor's).
    void setUndoManager(const std::weak_ptr<foundation::UndoManager>& undo) { undoManager_ = undo; }

    // ---- Motion ----
    QPointF focalPointRenderPosition() const { return focalPointRenderPosition_; }
    // p in canvas points from the canvas centre; each component becomes p / (size / 2) in -1..1.
    void moveFocalPointToRenderPosition(const QPointF& point);
    // One step of the simulation; false when it did nothing (window inactive, or at rest).
    bool updateMotion();
    // (fx, fy, 1) and (sqrt(fx^2 + fy^2 + 1), fmod(atan2(fx, fy), 2 pi), 0), in single precision.
    static foundation::Vector3 parallaxAngleForFocalPoint(const QPointF& focalPoint);
    static foundation::Vector3 rotationForceForFocalPoint(const QPointF& focalPoint);
    void updateNodesRenderOrder();
    void addNode(const scene::NodeRef& node, bool fade);
    // Whether the simulation may run: the window is active, exposed and not minimised.
    // Tests replace the answer.
    void setWindowActivityForTesting(std::function<bool()> active) { windowActivity_ = std::move(active); }

    // ---- Title bar and mouse ----
    quint64 layersMouseControlMode() const { return layersMouseControlMode_; }
    quint64 activePanelSection() const { return activePanelSection_; }
    void handleDeviceControl(QObject* sender);
    void handleMouseFunctionControl(QObject* sender);
    void handleControlsButton(QObject* sender);
    void handleSceneTitleUpdated(QObject* sender);

    // ---- Selection (QVECanvasViewSelection.cpp) ----
    // Models replace the model selection whatever the flag says; none clears it.
    void selectItems(const QVEItemList& items, bool extendingSelection) override;
    void addSelectedModel(const QFNModelRef& model);
    void removeAllSelectedModels();
    // The outlines again from the selected models; none outside the Layers section.
    void updateSelectedNodes();
    void selectNode(const QFNNodeRef& node);
    void deselectNode(const QFNNodeRef& node);
    void deselectAllNodes();
    void updateSelectionLayers();
    // The selected models still alive, in selection order.
    QList<QFNModelRef> selectedModels() const;
    QVECanvasFocusLayer* focusLayerForID(const QString& documentID) const {
        return selectedLayerHashMap_.value(documentID);
    }
    int focusLayerCount() const { return int(selectedLayerHashMap_.size()); }
    // The layer whose picture is opaque under the point (render view coordinates, y down):
    // the hits tried from the highest rendering order down; none when nothing is opaque.
    QFNNodeRef hitNodeAtLocation(const QPointF& point) const;
    static QFNNodeRef firstShownHit(std::vector<scene::HitResult> hits);
    // The cursor follows the section and mouse mode: the open hand only while moving layers.
    void resetCursorRects();

    // ---- Positioning (QVECanvasViewPositioning.cpp) ----
    void didMouseDownInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override;
    void didMouseDragInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override;
    void didMouseUpInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                          std::uint64_t flags) override;
    void didKeyDownInView(QVEClickView* view, std::uint16_t keyCode, std::uint64_t flags) override;
    void didKeyRepeatInView(QVEClickView* view, std::uint16_t keyCode, std::uint64_t flags) override;
    void didKeyUpInView(QVEClickView* view, std::uint16_t keyCode, std::uint64_t flags) override;
    void didChangeFlagsInView(QVEClickView* view, std::uint64_t flags) override;
    // The click view's sense (y down): 1 point, 10 with Shift; none for other keys.
    static QPointF deltaForKeyCode(std::uint16_t keyCode, std::uint64_t flags);
    // The gestures in progress: mouse 1, an arrow its key code XOR 10.
    const QHash<int, QPointF>& eventTypeKeyedReferenceLocations() const { return referenceLocations_; }
    // Drops every gesture in progress; redraws from the models when there was one.
    void abandonPositioning();
    void moveNode(const QFNNodeRef& node, const QPointF& delta);
    // The nodes of the selected layers moved by the delta (click view sense), outlines following.
    void moveSelectedNodes(const QPointF& delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A trigger tile dropped on a layer makes an interaction for that layer.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // The layer node shown under a point of the canvas widget, topmost; none over no layer.
    QFNNodeRef layerNodeAtPoint(const QPointF& point) const;
    // What a trigger tile dropped at the point makes: a rule of the tile's kind for the
    // layer there (its full identifier), handed to the editor; nothing over no layer.
    bool dropTriggerNamed(const QString& typeName, const QPointF& point);

protected:
private:
    class ActionFinish;
    void setup();
    void requestSceneDraw();
    void drawScene();
    void swapInRoot(const QFNModelRef& root, const QFNNodeRef& newRoot);
    void finishSceneReload();
    void performInPlaceUpdate();
    void didFinishAction(const QFNActionRef& action, bool finished);
    bool drawQueueIsEmpty() const { return drawOperation_ == 0; }
    void cancelDrawOperation();
    void startAmbientAnimationForNode(const QFNNodeRef& node, bool andChildren);
    QPointF centerSubmodelsAround(const QFNModelRef& model);
    // None for the null rectangle: a linked object not built yet, or no layers at all.
    std::optional<QRectF> boundingRectForModel(const QFNModelRef& model) const;
    bool nodesExistForBoundingBoxAffectingSubmodelsOfModel(const QFNModelRef& model) const;
    bool windowIsActive() const;
    void placeEmptySceneLabel();
    void requestRenderFrame();
    void setupKeyframePath();
    void performAnimations(const QList<QFNAnimationRef>& animations);

    QVESceneTitleView* titleView_ = nullptr;
    QVEClickView* interactableView_ = nullptr;
    QWidget* renderView_ = nullptr;
    appkit::SceneHost* host_ = nullptr;
    QLabel* emptySceneTextField_ = nullptr;
    scene::SceneRef scene_;
    scene::NodeRef cameraNode_;
    scene::NodeRef lightNode_;

    quint64 deviceSpecification_ = 0;
    QSizeF deviceSize_{1024, 768};
    QSizeF currentCanvasSize_{0, 0};
    double canvasScale_ = 1;
    QRectF overlayBounds_;
    quint64 horizontalAlignment_ = 0;
    quint64 verticalAlignment_ = 0;
    foundation::Point offset_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};

    std::weak_ptr<QVEDesktopAssetManager> assetManager_;
    std::weak_ptr<foundation::UndoManager> undoManager_;
    std::shared_ptr<QFNDesktopNodeFactory> nodeFactory_;
    std::shared_ptr<QVECanvasNodeCache> cache_;
    QFNActionControllerRef actionController_;
    QFNModelRef lastRootModel_;

    QList<QFNModelRef> needsReloadModels_;
    QList<QFNModelRef> needsAnimationRemovedModels_;
    QList<QFNActionRef> stoppingActions_;
    bool sceneDrawPending_ = false;
    bool sceneDrawInProgress_ = false;
    bool sceneRedrawRequested_ = false;
    bool actionsStopping_ = false;
    foundation::TaskId drawOperation_ = 0;
    int fullDrawCount_ = 0;
    int inPlaceUpdateCount_ = 0;

    QPointF focalPointRenderPosition_{0, 0};
    QPointF lastStepFocalPoint_{0, 0};
    bool lastStepQuiet_ = false;
    uint64_t lastStepSerial_ = 0;
    QTimer* frameRateSimulationTimer_ = nullptr;
    std::function<bool()> windowActivity_;

    QVECanvasKeyframePath* keyframePath_ = nullptr;
    QList<QFNAnimationRef> queuedAnimations_;
    QFNActionRef currentPlayedAnimationAction_;

    quint64 layersMouseControlMode_ = 0;
    quint64 activePanelSection_ = 0;

    void endTriggerDrag();
    bool isDragging_ = false;
    std::weak_ptr<QFNNode> previousDragTarget_;

    void initiatePositioning(const QPointF& delta, int key);
    void continuePositioning(const QPointF& delta, int key);
    void finalizePositioning(const QPointF& delta, int key);
    QPointF mouseDelta(const QPointF& delta) const;
    std::shared_ptr<foundation::UndoManager> canvasUndoManager() const;
    QList<std::weak_ptr<QFNModel>> selectedModels_;
    QHash<QString, std::weak_ptr<QFNNode>> selectedNodeForID_;
    QHash<QString, QVECanvasFocusLayer*> selectedLayerHashMap_;
    QHash<int, QPointF> referenceLocations_;
    double lastMouseDown_ = 0;
    std::uint64_t mouseDownModifierFlags_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    static std::atomic<bool> reloadRegistration_;
};
