// The canvas's views, device and geometry, title-bar handlers and tilt simulation.

#include <platform/foundation/framerequests.h>
#include <platform/foundation/random.h>
#include <platform/scene/camera.h>
#include <platform/scene/offscreen.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <platform/appkit/scenewidget.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/canvas/QVECanvasKeyframePath.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/hub/canvas/QVESceneTitleView.h>
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/widgets/buttons/QVECanvasButton.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// One row per device specification: the landscape size, the factor applied to layout coordinates
// and the device type used to look up assets.
struct Device {
    QSizeF size;
    double scale;
    int assetDeviceType;
};

// Tablet, phone, TV.
constexpr Device kDevices[] = {
    {{1024, 768}, 1.0, QVEDesktopAssetManagerDeviceTypeIPadNonRetina},
    {{1136, 640}, 1.0, QVEDesktopAssetManagerDeviceTypeIPhone},
    {{1920, 1080}, 2.0, QVEDesktopAssetManagerDeviceTypeTV},
};

// A specification of 3 or more gets the tablet row, so the index stays inside the table.
const Device& deviceFor(quint64 specification) { return kDevices[specification < 3 ? specification : 0]; }

} // namespace

std::atomic<bool> QVECanvasView::reloadRegistration_{true};

QVECanvasView::QVECanvasView(QWidget* parent) : QVECanvasViewBase(parent) { setup(); }

// The flag is cleared first, so whatever consults it while the draw and the actions are being
// stopped already finds the canvas going away.
QVECanvasView::~QVECanvasView() {
    *alive_ = false;
    cancelDrawOperation();
    if (actionController_) {
        // The delegate is detached before the actions stop, so stopping them cannot report a
        // finish to a canvas that is being destroyed.
        actionController_->setDelegate(nullptr);
        actionController_->stopAllActions();
    }
}

// The order matters: renderer() dereferences host_, so the picture widget comes first, and the
// overlay and title bar are created after it so that they stack above it. The simulation timer
// starts last, when the scene it steps exists.
void QVECanvasView::setup() {
    setObjectName(QStringLiteral("QVECanvasView"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    // A picture drawn headless repaints only what changed; an OpenGL widget has the whole
    // window composed for each frame, so it serves only where no headless context exists.
    if (!scene::OffscreenContext::isAvailable() && appkit::SceneSnapshotWidget::openGLWidgetsSupported()) {
        auto* view = new appkit::SceneWidget(this);
        host_ = &view->host();
        renderView_ = view;
    } else {
        auto* view = new appkit::SceneSnapshotWidget(this);
        host_ = &view->host();
        renderView_ = view;
    }
    renderView_->setObjectName(QStringLiteral("renderView"));
    renderView_->setGeometry(0, 0, 1024, 768);
    // The canvas asks for frames itself: updateMotion calls requestRenderFrame after a step that
    // changed something.
    renderer().setPlaying(false);
    // As the player's page: what the layers leave uncovered is white.
    renderer().setBackgroundColor(Qt::white);

    emptySceneTextField_ = new QLabel(QStringLiteral("This scene is empty"), renderView_);
    emptySceneTextField_->setObjectName(QStringLiteral("emptySceneTextField"));
    emptySceneTextField_->setFont(QVEStyle::largeFont());
    emptySceneTextField_->setAlignment(Qt::AlignCenter);
    emptySceneTextField_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = emptySceneTextField_->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::overviewDarkBackgroundColor());
    emptySceneTextField_->setPalette(palette);
    emptySceneTextField_->hide();
    placeEmptySceneLabel();
    // Lets eventFilter recentre the label whenever the render view is resized.
    renderView_->installEventFilter(this);

    scene_ = scene::Scene::scene();
    cameraNode_ = scene::Node::node();
    cameraNode_->setName(QStringLiteral("camera"));
    auto camera = scene::Camera::camera();
    // Half of the initial 768 point height. sizeRenderToSize replaces it as soon as a canvas size
    // is known.
    camera->setOrthographicScale(384);
    camera->setZFar(2000);
    camera->setAutomaticallyAdjustsZRange(true);
    cameraNode_->setCamera(camera);
    // Later sizing moves the camera only in x and y and carries this z along.
    cameraNode_->setPosition(scene::Vector3{0, 0, 1000});
    scene_->rootNode()->addChildNode(cameraNode_);
    // The black ambient light of the original scene lights nothing here: layer
    // materials are unlit. Its node stays so the scene's non-layer children match.
    lightNode_ = scene::Node::node();
    lightNode_->setName(QStringLiteral("light"));
    scene_->rootNode()->addChildNode(lightNode_);
    renderer().setScene(scene_);
    renderer().setPointOfView(cameraNode_);

    interactableView_ = new QVEClickView(this);
    interactableView_->setObjectName(QStringLiteral("interactableView"));
    interactableView_->setGeometry(0, 0, 1024, 768);
    interactableView_->setDelegate(appkit::Weak<QVEClickViewDelegate>(static_cast<QVEClickViewDelegate*>(this)));
    interactableView_->setOverrideDefaultResizing(true);
    interactableView_->setAttribute(Qt::WA_TranslucentBackground);
    interactableView_->setFocusPolicy(Qt::ClickFocus);

    titleView_ = new QVESceneTitleView(this);
    titleView_->setGeometry(0, 0, width(), int(QVESceneTitleView::Height));
    titleView_->deviceControl()->setSelectedSegment(0);
    titleView_->deviceControl()->targetAction().set(this, &QVECanvasView::handleDeviceControl);
    titleView_->mouseFunctionControl()->setSelectedSegment(0);
    titleView_->mouseFunctionControl()->targetAction().set(this, &QVECanvasView::handleMouseFunctionControl);
    titleView_->centerParallaxButton()->targetAction().set(this, &QVECanvasView::handleControlsButton);
    titleView_->textField()->textDidFinishEditingAction().set(this, &QVECanvasView::handleSceneTitleUpdated);
    // A click on the scene's name selects the scene (a double click renames it).
    titleView_->textField()->installEventFilter(this);

    setupKeyframePath();

    actionController_ = std::make_shared<QFNActionController>();
    // Forwards finished actions through a QPointer, so a report that arrives after the canvas is
    // deleted does nothing.
    class Finish : public QFNActionControllerDelegate {
    public:
        explicit Finish(QVECanvasView* canvas) : canvas_(canvas) {}
        void didFinishAction(const QFNActionRef& action, bool finished) override {
            if (canvas_) canvas_->didFinishAction(action, finished);
        }

    private:
        QPointer<QVECanvasView> canvas_;
    };
    actionController_->setDelegate(std::make_shared<Finish>(this));

    cache_ = std::make_shared<QVECanvasNodeCache>();
    // The cache is shared and may be asked after the canvas is gone. The guarded pointer then
    // makes every model count as visible and every date as missing, which means no dated lookup
    // succeeds.
    QPointer<QVECanvasView> self(this);
    cache_->setVisibility([self](const QFNModelRef& model) { return !self || self->isModelVisible(model); });
    cache_->setDateSource([self](const QString& assetID) -> std::optional<QDateTime> {
        const auto assets = self ? self->assetManager() : nullptr;
        if (!assets) return std::nullopt;
        // The device is read at each call, so the date belongs to the image variant of the device
        // shown now, not of the one shown during setup.
        return assets->modificationDateForAssetID(
            assetID, deviceSpecificationToAssetManagerDeviceType(self->deviceSpecification_));
    });
    nodeFactory_ = std::make_shared<QFNDesktopNodeFactory>();
    nodeFactory_->setCachingDataSource(cache_);

    frameRateSimulationTimer_ = new QTimer(this);
    frameRateSimulationTimer_->setTimerType(Qt::PreciseTimer);
    // QTimer takes whole milliseconds, so the interval in seconds is rounded: 1/60 s would give 17
    // ms. The layers are still stepped by the exact SimulationInterval.
    frameRateSimulationTimer_->setInterval(int(std::lround(SimulationInterval * 1000)));
    connect(frameRateSimulationTimer_, &QTimer::timeout, this, [this] { updateMotion(); });
    frameRateSimulationTimer_->start();
}

// host_ points into the render widget made in setup, so this is valid only after that widget
// exists and while it lives.
scene::Renderer& QVECanvasView::renderer() const { return host_->renderer(); }

// ---- Editor hooks ----

void QVECanvasView::setAssetManager(const QVEDesktopAssetManagerRef& assetManager) {
    // The cache needs no update here because its date source fetches the manager at each lookup,
    // while the factory has to be handed the new one.
    assetManager_ = assetManager;
    nodeFactory_->setAssetSource(assetManager);
}

void QVECanvasView::panelDidShowSection(quint64 section) {
    // Worked out before the assignment below, which overwrites the section being left.
    const bool leavesActions = activePanelSection_ == QVEPanelSectionTypeActions && section != activePanelSection_;
    activePanelSection_ = section;
    // A played or scrubbed preview belongs to the timeline: other sections show the scene at rest.
    if (leavesActions && currentPlayedAnimationAction_) {
        // The action is stopped before the redraw, so that it cannot go on changing the nodes that
        // show the scene at rest.
        actionController_->stopAction(currentPlayedAnimationAction_);
        currentPlayedAnimationAction_.reset();
        redrawScene();
    }
    updateCurrentAnimation();
    // The mouse modes apply to layers, so the control is usable only in that section.
    titleView_->mouseFunctionControl()->setEnabled(section == QVEPanelSectionTypeLayers);
    updateSelectedNodes();
    resetCursorRects();
}

void QVECanvasView::windowDidBecomeMain() {
    referenceLocations_.clear();
    redrawScene();
}

void QVECanvasView::setLastRootModel(const QFNModelRef& model) {
    const QString previous = lastRootModel_ ? lastRootModel_->documentID() : QString();
    const QString next = model ? model->documentID() : QString();
    // Identifiers are compared, not pointers: a new model object for the same document keeps the
    // cached nodes. Two null models also count as equal, since both give an empty identifier.
    if (previous != next) clearCachedNodes();
    lastRootModel_ = model;
    cache_->setRootID(next);
    const QString name = model ? model->name() : QString();
    // Only a null name, which a missing model also gives, becomes "Untitled". A name that is empty
    // but not null leaves the field blank.
    titleView_->textField()->setText(name.isNull() ? QStringLiteral("Untitled") : name);
}

// ---- Device ----

void QVECanvasView::setDeviceSpecification(quint64 specification) {
    deviceSpecification_ = specification;
    if (specification < 3) deviceSize_ = deviceFor(specification).size;
    // Image dates are looked up per device type, so nodes stored for the previous device must not
    // be matched against the new one.
    clearCachedNodes();
    redrawScene();
}

QSizeF QVECanvasView::currentDeviceSize() const { return deviceFor(deviceSpecification_).size; }

double QVECanvasView::currentDeviceScale() const { return deviceFor(deviceSpecification_).scale; }

int QVECanvasView::deviceSpecificationToAssetManagerDeviceType(quint64 specification) {
    return specification < 3 ? deviceFor(specification).assetDeviceType : QVEDesktopAssetManagerDeviceTypeIPadNonRetina;
}

// Maps a point of the 1024 by 768 layout to the device: scale it, then shift it by a share of the
// spare room, which is negative where the scaled layout overflows. On the TV, s is 2 and the spare
// is 1920 - 2048 = -128 by 1080 - 1536 = -456. With centred alignment (512, 384) becomes (1024 -
// 64, 768 - 228) = (960, 540), the middle of the screen.
QPointF QVECanvasView::deviceSpecificPoint(const QPointF& p) const {
    const double s = currentDeviceScale();
    const QSizeF size = currentDeviceSize();
    // An offset of +infinity in both components means none.
    const bool none = std::isinf(offset_.x()) && offset_.x() > 0 && std::isinf(offset_.y()) && offset_.y() > 0;
    const QPointF o = none ? QPointF(0, 0) : offset_;
    const double spareX = size.width() - 1024 * s, spareY = size.height() - 768 * s;
    // Alignment 1 keeps the layout at the near edge, 3 moves it by all the spare room and 2 by
    // half. Other values centre it and add the custom offset, which is in layout units and so is
    // scaled too.
    auto term = [s](quint64 alignment, double spare, double custom) {
        switch (alignment) {
        case 1:
            return 0.0;
        case 3:
            return spare;
        case 2:
            return spare / 2;
        default:
            return spare / 2 + s * custom;
        }
    };
    return {s * p.x() + term(horizontalAlignment_, spareX, o.x()), s * p.y() + term(verticalAlignment_, spareY, o.y())};
}

// ---- Geometry ----

double QVECanvasView::fitFactor(const QSizeF& bounds, double titleHeight, const QSizeF& cs) {
    // The largest scale that leaves 32 points free across and 62 down, never above 1, so small
    // canvases are not enlarged. For bounds of 832 by 700, a title of 50 and a canvas of 1024 by
    // 768, the width gives 800 / 1024 = 0.78125 and the height 588 / 768 = 0.765625, so the height
    // decides. The canvas size must not be zero, and bounds smaller than the margins give a result
    // of zero or less.
    const double available = bounds.height() - titleHeight;
    return std::min({(bounds.width() - 32) / cs.width(), (available - 30 - 32) / cs.height(), 1.0});
}

// Chooses what the camera frames: the device's whole area around the origin, or just the box that
// encloses the layers, with the camera moved over its centre.
void QVECanvasView::sizeRenderToContents(bool toContents) {
    const QList<QFNNodeRef> layers = layerNodes();
    if (!toContents) {
        // With no layers the size is zero, which makes updateCanvasScale return early and leave
        // the widgets where they were.
        sizeRenderToSize(layers.isEmpty() ? QSizeF(0, 0) : deviceSize_);
        const scene::Vector3 p = cameraNode_->position();
        cameraNode_->setPosition(scene::Vector3{0, 0, p.z});
        return;
    }
    QList<QFNNodeRef> parts = layers;
    // A single layer without a size of its own would give an empty box, so its direct child layers
    // are measured instead.
    if (layers.size() == 1 && layers.first()->size() == QSizeF(0, 0)) {
        parts.clear();
        for (const scene::NodeRef& child : layers.first()->childNodes())
            if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) parts << layer;
    }
    QRectF joined;
    for (const QFNNodeRef& layer : parts) {
        const QRectF r = layer->boundingRect();
        // An empty box is replaced rather than united, so a leading rectangle without area does
        // not stretch the result towards its position.
        joined = joined.isEmpty() ? r : joined.united(r);
    }
    sizeRenderToSize(joined.size());
    const scene::Vector3 p = cameraNode_->position();
    cameraNode_->setPosition(scene::Vector3{float(joined.center().x()), float(joined.center().y()), p.z});
}

void QVECanvasView::sizeRenderToSize(const QSizeF& size) {
    // Half the shorter side: a 1024 by 768 canvas gives min(384, 512) = 384, the value set up at
    // the start.
    cameraNode_->camera()->setOrthographicScale(std::min(size.height() / 2, size.width() / 2));
    // Must be stored before the next call, which reads the canvas size from this field.
    currentCanvasSize_ = size;
    updateCanvasScale();
}

// Fits the current canvas into the area below the title bar and places the render view, click
// overlay and keyframe path to match. It returns without changes while the canvas or the render
// view has no size.
void QVECanvasView::updateCanvasScale() {
    const QSizeF cs = currentCanvasSize_;
    if (cs.width() == 0 || cs.height() == 0 || renderView_->width() == 0 || renderView_->height() == 0) return;
    const double title = titleView_->height();
    const QSizeF bounds = size();
    const double available = bounds.height() - title;
    const double s = fitFactor(bounds, title, cs);
    // Written as a negation so that NaN is refused along with zero and negative scales, which
    // arise when the view is smaller than its margins.
    if (!(s > 0)) return;
    // In Qt's coordinates (y down) the centre of the area below the title bar.
    const QPointF centre(bounds.width() / 2, title + available / 2);
    const QSizeF shown = cs * s;
    const QRect renderFrame = QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown).toRect();
    const QRect overlayFrame = QRectF(0, title, bounds.width(), available).toRect();
    // Kept apart from the geometry check below, because a slight change of scale can round to the
    // same pixel frames and the selection outlines still have to follow it.
    const bool rescaled = canvasScale_ != s;
    canvasScale_ = s;
    if (keyframePath_) {
        keyframePath_->setGeometry(QRect(QPoint(), overlayFrame.size()));
        keyframePath_->update();
    }
    if (rescaled) updateSelectionLayers();
    // The area visible in the overlay, in canvas units and centred on the canvas's middle. For a
    // 1024 by 768 canvas at scale 0.5 in an area of 544 by 600, the size is 1088 by 1200 and the
    // origin (512 - 544, 384 - 600) = (-32, -216).
    overlayBounds_ =
        QRectF(QPointF(cs.width() / 2, cs.height() / 2) - QPointF(bounds.width() / s / 2, available / s / 2),
               QSizeF(bounds.width() / s, available / s));
    // Most updates leave the fit as it was: nothing to move or restack then.
    if (renderFrame == renderView_->geometry() && overlayFrame == interactableView_->geometry()) return;
    renderView_->setGeometry(renderFrame);
    interactableView_->setGeometry(overlayFrame);
    // The overlay goes above the picture to receive the mouse, then the title bar above the
    // overlay so that its controls stay reachable.
    interactableView_->raise();
    titleView_->raise();
    placeEmptySceneLabel();
    updateSelectionLayers();
    update();
}

// Converts from canvas points, centred with y up, to overlay widget points with y down. Qt applies
// the scale to a point before the translation, though it is called second: at scale 0.5 in an
// overlay of 544 by 600, (10, 20) becomes (272 + 5, 300 - 10) = (277, 290).
QTransform QVECanvasView::overlayTransform() const {
    QTransform t;
    t.translate(interactableView_->width() / 2.0, interactableView_->height() / 2.0);
    t.scale(canvasScale_, -canvasScale_);
    return t;
}

void QVECanvasView::placeEmptySceneLabel() {
    // Kept at the middle of the render view whatever its size.
    const QSize size(120, 20);
    emptySceneTextField_->setGeometry(
        QRect(QPoint((renderView_->width() - size.width()) / 2, (renderView_->height() - size.height()) / 2), size));
}

void QVECanvasView::resetRenderWithFade(bool) {
    // Nothing here animates a removal: node changes are never implicitly animated.
    const std::vector<scene::NodeRef> children = scene_->rootNode()->childNodes();
    // The cast picks out layer nodes only, so the camera and the light stay in the scene.
    for (const scene::NodeRef& child : children)
        if (std::dynamic_pointer_cast<QFNNode>(child)) child->removeFromParentNode();
    scene_->rootNode()->setTransform(foundation::Transform3D());
}

void QVECanvasView::resizeEvent(QResizeEvent* event) {
    QVECanvasViewBase::resizeEvent(event);
    // The title bar is laid out first because updateCanvasScale subtracts its height.
    titleView_->setGeometry(0, 0, width(), int(QVESceneTitleView::Height));
    // A scene is framed by its device area. For any other root the view fits the layers
    // themselves.
    sizeRenderToContents(!std::dynamic_pointer_cast<QFNSceneModel>(lastRootModel_));
    updateCanvasScale();
}

bool QVECanvasView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == renderView_ && event->type() == QEvent::Resize) placeEmptySceneLabel();
    // While the name is being edited a press belongs to the text field, so the selection changes
    // only when the field is not editable.
    if (watched == titleView_->textField() && event->type() == QEvent::MouseButtonPress &&
        !titleView_->textField()->isEditable() && std::dynamic_pointer_cast<QFNSceneModel>(lastRootModel_)) {
        removeAllSelectedModels();
        reportSelection({lastRootModel_}, false);
    }
    return QVECanvasViewBase::eventFilter(watched, event);
}

void QVECanvasView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVEStyle::secondaryTextColor());
    // The render view's shadow: black at half alpha, 2 points down, softened over 4.
    const QRectF frame = QRectF(renderView_->geometry()).translated(0, 2);
    p.setPen(Qt::NoPen);
    // Four nested rectangles, widest first, each with alpha 25 (128 / 5 in whole numbers). They
    // add up towards the frame, from about 10% black at the outer rim to about 34% where all four
    // overlap.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 128 / 5));
        p.drawRoundedRect(frame.adjusted(-i, -i, i, i), i, i);
    }
}

// ---- Title bar ----

void QVECanvasView::handleSceneTitleUpdated(QObject*) {
    // Only passes the new name on; the model is not touched here.
    if (auto* delegate = canvasDelegate())
        delegate->canvasViewDidRenameSceneToName(this, titleView_->textField()->text());
}

void QVECanvasView::handleDeviceControl(QObject*) {
    // The second segment is the phone. Anything else, including no selection, is the tablet.
    setDeviceSpecification(titleView_->deviceControl()->selectedSegment() == 1 ? 1 : 0);
}

void QVECanvasView::handleMouseFunctionControl(QObject*) {
    const int segment = titleView_->mouseFunctionControl()->selectedSegment();
    // Checked before the cast, which would turn -1 for no selection into a huge unsigned mode.
    if (segment < 0 || segment > 2) return;
    layersMouseControlMode_ = quint64(segment);
    resetCursorRects();
}

void QVECanvasView::handleControlsButton(QObject* sender) {
    if (sender == titleView_->centerParallaxButton()) moveFocalPointToRenderPosition(QPointF(0, 0));
}

// ---- Motion ----

void QVECanvasView::moveFocalPointToRenderPosition(const QPointF& p) {
    // Turns a point measured from the canvas centre into a focal point from -1 to 1 on each axis.
    // On a canvas 1024 wide, x = 256 gives 256 / 512 = 0.5, and x = 900 is held at 1.
    if (renderView_->rect().isEmpty()) return;
    const QSizeF size = currentCanvasSize_;
    // Before the first sizing there is no canvas to measure against.
    if (size.width() == 0 || size.height() == 0) return;
    focalPointRenderPosition_ =
        QPointF(std::clamp(p.x() / (size.width() / 2), -1.0, 1.0), std::clamp(p.y() / (size.height() / 2), -1.0, 1.0));
}

foundation::Vector3 QVECanvasView::parallaxAngleForFocalPoint(const QPointF& focalPoint) {
    return {float(focalPoint.x()), float(focalPoint.y()), 1.0f};
}

foundation::Vector3 QVECanvasView::rotationForceForFocalPoint(const QPointF& focalPoint) {
    // The first component is the length of (x, y, 1), so it is 1 at the centre and grows outwards.
    // The second is the direction in radians measured from the y axis, because x is passed to
    // atan2 first: (0.5, 0) gives about 1.118 and 1.571.
    const float fx = float(focalPoint.x()), fy = float(focalPoint.y());
    return {std::sqrt(fx * fx + fy * fy + 1.0f), std::fmod(std::atan2(fx, fy), 6.2831855f), 0.0f};
}

bool QVECanvasView::windowIsActive() const {
    // When a callback is set it decides alone, and none of the window checks below run.
    if (windowActivity_) return windowActivity_();
    // A canvas that is its own top-level window counts as inactive, so its layers are not stepped
    // unless the callback says otherwise.
    const QWidget* w = window();
    if (!w || w == this || !w->isActiveWindow() || w->isMinimized() || !isVisible()) return false;
    const QWindow* handle = w->windowHandle();
    return handle && handle->isExposed();
}

// Advances every layer by one simulation step. True means that a step ran, even if it changed
// nothing; false means that the window is inactive or the scene is at rest.
bool QVECanvasView::updateMotion() {
    if (!windowIsActive()) return false;
    // At rest a step changes nothing: the same focal point and nothing else moved since.
    if (lastStepQuiet_ && focalPointRenderPosition_ == lastStepFocalPoint_ &&
        foundation::frameRequestSerial() == lastStepSerial_)
        return false;
    const foundation::Vector3 angle = parallaxAngleForFocalPoint(focalPointRenderPosition_);
    const foundation::Vector3 force = rotationForceForFocalPoint(focalPointRenderPosition_);
    // Comparing the serial before and after the loop shows whether any layer asked for a frame. If
    // none did, the step was quiet, and later ticks are skipped until the focal point moves or
    // something else raises the serial.
    const uint64_t before = foundation::frameRequestSerial();
    for (const QFNNodeRef& layer : layerNodes()) layer->updateWithInterval(SimulationInterval, angle, force);
    lastStepSerial_ = foundation::frameRequestSerial();
    lastStepQuiet_ = lastStepSerial_ == before;
    lastStepFocalPoint_ = focalPointRenderPosition_;
    if (!lastStepQuiet_) requestRenderFrame();
    return true;
}

void QVECanvasView::requestRenderFrame() { renderView_->update(); }

QList<QFNNodeRef> QVECanvasView::layerNodes() const {
    QList<QFNNodeRef> out;
    // The root also holds the camera and light nodes, which the cast leaves out. The layers keep
    // the order of the root's children.
    for (const scene::NodeRef& child : scene_->rootNode()->childNodes())
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) out << layer;
    return out;
}

void QVECanvasView::updateNodesRenderOrder() {
    int64_t order = 0;
    // Each layer returns the number the next one starts from, so the numbering runs on through the
    // layers in child order.
    for (const QFNNodeRef& layer : layerNodes()) order = layer->updateRenderingOrder(order);
}

void QVECanvasView::addNode(const scene::NodeRef& node, bool) {
    // Node changes are never implicitly animated here, with or without fade.
    if (node) scene_->rootNode()->addChildNode(node);
}

void QVECanvasView::kickRotationOfNodeForModel(const QFNModelRef& model) {
    const QFNNodeRef node = cachedNodeForModel(model);
    // Nodes without a moment of inertia are left alone, as are models with no live cached node.
    if (!node || node->momentOfInertia() == 0) return;
    const double a = node->minimumAngle(), b = node->maximumAngle();
    // Dividing by 2 to the power 32 puts u in the range from 0 up to but not including 1.
    const double u = double(foundation::random32()) / 4294967296.0;
    // Adds a random turn between the two limits to the current angle, whichever limit is larger.
    // With limits -10 and 30, u = 0.75 adds -10 + 40 * 0.75 = 20.
    node->setAngle(node->angle() + std::min(a, b) + std::abs(b - a) * u);
}
