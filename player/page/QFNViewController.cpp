// The page controller: creation, configuration, view and scene, lifecycle, the
// preload handshake, placement on the screen and the small scene operations.

#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <platform/animation/animation.h>
#include <platform/scene/camera.h>
#include <library/model/QFNRuntimeExtensions.h>
#include <library/model/QFNVideoNodeAction.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/base/QFNPageSupport.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNMoviePlayerController.h>
#include <player/page/QFNViewController.h>

#include <QDebug>
#include <QMetaMethod>

#include <cmath>

const QString QFNApplicationDidEnterBackgroundNotification =
    QStringLiteral("QFNApplicationDidEnterBackgroundNotification");
const QString QFNApplicationWillEnterForegroundNotification =
    QStringLiteral("QFNApplicationWillEnterForegroundNotification");

namespace {

// Design size in unscaled units; deviceSpecificPoint multiplies it by the asset scale before
// comparing it with the screen.
constexpr double kDesignWidth = 1024;
constexpr double kDesignHeight = 768;

// The screen a page presents on, in points: turned to landscape on a device; a desktop
// window keeps its own shape.
QRectF presentingBoundsFor(const foundation::DeviceProfile& device) {
    const QSizeF screen = device.orientedScreenSize();
    if (device.assetScale > 0) return QRectF(QPointF(0, 0), screen);
    // The longer side becomes the width: a screen reported as 768 x 1024 gives bounds of 1024 x
    // 768.
    return QRectF(0, 0, std::max(screen.width(), screen.height()), std::min(screen.width(), screen.height()));
}

// Window points per scene point: a window shows the design as large as covers it.
double sceneZoomFor(const foundation::DeviceProfile& device) { return device.assetScale > 0 ? device.assetScale : 1.0; }

// Takes a QUrl as it is, keeps a string that is already a file URL, and reads other text as a
// local path. An empty string or another type gives an empty URL, which loadWithCompletion treats
// as a page without a document.
QUrl urlFromValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QUrl) return value.toUrl();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty()) return {};
        const QUrl url(text);
        return url.isLocalFile() ? url : QUrl::fromLocalFile(text);
    }
    return {};
}

} // namespace

// The bounds and the zoom must be set before loadView, which sizes the view and the camera from
// them. No delegate is attached here, because no shared pointer to the page exists while its
// constructor runs; attachDelegates does that later.
QFNViewController::QFNViewController() {
    loadManagedObjects_.clear();
    horizontalAlignment_ = 0;
    verticalAlignment_ = 0;
    offset_ = QFNDeviceOffsetUnspecified;
    const foundation::DeviceProfile device = foundation::Device::current();
    presentingBounds_ = presentingBoundsFor(device);
    sceneZoom_ = sceneZoomFor(device);
    // Objects added to the load-managed set are unloaded together with the page by unload.
    discourseController_ = addLoadManagedObject(QFNDiscourseController::controller());
    eventMapper_ = addLoadManagedObject(std::make_shared<QFNEventMapper>());
    pressActionsForNodes_.clear();
    soundEffectMixer_ = addLoadManagedObject(std::make_shared<QFNAudioMixer>());
    visibility_ = QFNInterfaceVisibilityDefault;
    readable_ = true;
    loadView();
    view_->renderer().setBackgroundColor(Qt::white);
    lastUpdateTime_ = -1.0;
}

QFNViewController::~QFNViewController() {
    // Observers and delayed calls are registered under this address, so they are removed here too
    // and do not depend on unload having run.
    foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
    foundation::MainQueue::main().cancelPreviousPerformRequests(this);
}

void QFNViewController::loadView() {
    view_ = std::make_shared<QFNSceneView>(presentingBounds_);
    scene_ = scene::Scene::scene();
    // The scene stays paused until willShowPage resumes it.
    scene_->setPaused(true);
    sleepTime_ = 0;

    cameraNode_ = scene::Node::node();
    cameraNode_->setName(QStringLiteral("camera"));
    auto camera = scene::Camera::camera();
    // Half the visible height in scene units: 768 points at zoom 1 give 384, and a window 1536
    // points high at zoom 2 gives 384 as well. updateForScreen repeats this formula, so change
    // both together.
    camera->setOrthographicScale(presentingBounds_.height() / 2.0 / sceneZoom_);
    camera->setZFar(2000);
    cameraNode_->setCamera(camera);
    // With the far plane at 2000, content at z 0 lies halfway into the camera's depth range.
    cameraNode_->setPosition(scene::Vector3{0, 0, 1000});
    scene_->rootNode()->addChildNode(cameraNode_);

    // The scene layer lights nothing; the node keeps the tree as pages expect it.
    lightNode_ = scene::Node::node();
    lightNode_->setName(QStringLiteral("ambient light"));
    scene_->rootNode()->addChildNode(lightNode_);

    view_->setScene(scene_);
    view_->setPointOfView(cameraNode_);
}

// Called from each entry point that may be the first to run with a shared pointer available:
// configuration, loading and showing. Repeating it only sets the same delegates again.
void QFNViewController::attachDelegates() {
    const QFNViewControllerRef page = refAs<QFNViewController>();
    if (!page) return;
    view_->setDelegate(std::static_pointer_cast<scene::RendererDelegate>(page));
    if (auto controller = discourseController())
        controller->setDelegate(std::static_pointer_cast<QFNDiscourseControllerDelegate>(page));
}

QFNContentGroupRef QFNViewController::contentGroup() const {
    const QFNContentConfigurationRef configuration = initializingConfiguration();
    return configuration ? configuration->contentGroup() : nullptr;
}

// A missing key leaves the field as it was, while a present key overwrites it even when its value
// does not convert: an asset source of the wrong type becomes null and a scene URL of the wrong
// type becomes empty.
void QFNViewController::initWithParameters(const QVariantMap& parameters) {
    attachDelegates();
    if (parameters.contains(QFNConfigurationTrackedName))
        usage_.setTrackedName(parameters.value(QFNConfigurationTrackedName).toString());
    if (parameters.contains(QFNConfigurationSceneDocumentURL))
        sceneDocumentURL_ = urlFromValue(parameters.value(QFNConfigurationSceneDocumentURL));
    if (parameters.contains(QFNConfigurationAssetSource))
        assetSource_ = std::dynamic_pointer_cast<QFNAssetSource>(
            foundation::unboxObject(parameters.value(QFNConfigurationAssetSource)));
    const QVariant visibility = parameters.value(QFNInterfaceVisibility);
    // Unlike the other keys, a visibility that is not a number is ignored and the earlier value
    // stays.
    if (foundation::isNumber(visibility)) visibility_ = visibility.toULongLong();
    // The single path wins when both keys are given and is stored as a list of one.
    if (parameters.contains(QFNConfigurationLoopingAudioPath)) {
        loopingAudioPaths_ = QStringList{parameters.value(QFNConfigurationLoopingAudioPath).toString()};
    } else if (parameters.contains(QFNConfigurationLoopingAudioPaths)) {
        loopingAudioPaths_ = parameters.value(QFNConfigurationLoopingAudioPaths).toStringList();
    }
}

// ---- Geometry ----

double QFNViewController::deviceAssetRelativeScale() { return qfnPerIdiom(0.5, 2.0, 1.0); }

QSizeF QFNViewController::deviceSpecificSize(const QSizeF& size) { return size * deviceAssetRelativeScale(); }

// Scales a design point and shifts it by the alignment of the design on the screen. With s 0.5 on
// a phone screen of 568 x 320, the design is 512 x 384, so the spare halves are 28 and -32. Point
// (100, 50) with horizontal alignment 1 and vertical alignment 3 gives x 28 + 50 = 78 and y 32 +
// 25 = 57.
QPointF QFNViewController::deviceSpecificPoint(const QPointF& point) {
    const double s = deviceAssetRelativeScale();
    // Unset values are replaced in the fields themselves, so the first call also fixes the
    // alignment and offset that later calls see.
    if (horizontalAlignment_ == 0) horizontalAlignment_ = 2;
    if (verticalAlignment_ == 0) verticalAlignment_ = 2;
    if (QFNDeviceOffsetIsUnspecified(offset_)) offset_ = QPointF(0, 0);

    const foundation::DeviceProfile device = foundation::Device::current();
    double designWidth = kDesignWidth * s, designHeight = kDesignHeight * s;
    const bool portrait = device.orientation == foundation::DeviceOrientation::Portrait ||
                          device.orientation == foundation::DeviceOrientation::PortraitUpsideDown;
    // The screen size below follows the orientation, so the design sides are swapped to be
    // compared with the matching screen sides.
    if (portrait) std::swap(designWidth, designHeight);
    const QSizeF screen = device.orientedScreenSize();

    const bool shifts = device.idiom == foundation::DeviceIdiom::Phone || device.idiom == foundation::DeviceIdiom::TV;
    auto shift = [&](double screenExtent, double designExtent, quint64 alignment, double custom) {
        // On other idioms the result is the scaled point alone, whatever the alignment.
        if (!shifts) return 0.0;
        // Negative when the design is larger than the screen, which reverses the direction of the
        // shift.
        const double e = (screenExtent - designExtent) / 2.0;
        switch (alignment) {
        case 1:
            return e;
        case 2:
            return 0.0;
        case 3:
            return -e;
        default:
            // Reached for alignments above 3, since 0 was turned into 2 above; the custom offset
            // is in design units and needs the same scale as the point.
            return custom * s;
        }
    };
    const double dx = shift(screen.width(), designWidth, horizontalAlignment_, offset_.x());
    const double dy = shift(screen.height(), designHeight, verticalAlignment_, offset_.y());
    return QPointF(dx + point.x() * s, dy + point.y() * s);
}

// Returns true only when the bounds or the zoom differ from the stored ones, so it can be called
// on every appearance at little cost.
bool QFNViewController::updateForScreen() {
    const foundation::DeviceProfile device = foundation::Device::current();
    const QRectF bounds = presentingBoundsFor(device);
    const double zoom = sceneZoomFor(device);
    if (bounds == presentingBounds_ && zoom == sceneZoom_) return false;
    presentingBounds_ = bounds;
    sceneZoom_ = zoom;
    if (cameraNode_ && cameraNode_->camera())
        cameraNode_->camera()->setOrthographicScale(presentingBounds_.height() / 2.0 / sceneZoom_);
    // Uses the size the node was created with in setBackgroundGradientColorTop, so the background
    // keeps covering what the camera shows.
    if (backgroundNode_) backgroundNode_->setSize(visibleSceneSize());
    return true;
}

// A window of 2048 x 1536 points at zoom 2 shows 1024 x 768 scene units.
QSizeF QFNViewController::visibleSceneSize() const { return presentingBounds_.size() / sceneZoom_; }

QRectF QFNViewController::sceneBounds() const {
    const double w = presentingBounds_.width(), h = presentingBounds_.height();
    // The origin is the centre and y points up, so the rectangle starts at the top with a negative
    // height: 1024 x 768 gives (-512, 384, 1024, -768). QRectF::isValid is false for it; normalize
    // it where a positive height is needed.
    return QRectF(-w / 2.0, h / 2.0, w, -h);
}

// ---- Load-managed objects ----

QVariant QFNViewController::addLoadManagedObject(const QVariant& object) {
    return qfnAddAndReturnLoadManagedObject(loadManagedObjects_, object);
}

// The object is unloaded even when it is not in the load-managed set; removing it is then a no-op.
void QFNViewController::unloadObject(const foundation::ObjectRef& object) {
    if (!object) return;
    object->unload();
    loadManagedObjects_.remove(object);
}

void QFNViewController::configureLoadManagedObject(const foundation::ObjectRef& object) {
    // The membership check matters to willShowPage, which walks a copy of the set: an object
    // removed by an earlier step of that walk is skipped here.
    if (!object || !loadManagedObjects_.contains(object)) return;
    if (auto character = std::dynamic_pointer_cast<QFNCharacterNode>(object)) character->beginAmbientAnimation();
    if (auto movie = std::dynamic_pointer_cast<QFNMoviePlayerController>(object)) {
        movie->prepareToPlay();
        movie->setDelegate(std::static_pointer_cast<QFNMoviePlayerDelegate>(refAs<QFNViewController>()));
    }
}

// ---- Lifecycle ----

void QFNViewController::willRemovePage() {
    logClose();
    if (auto controller = discourseController()) controller->stopDiscourse();
}

// Delegates come first so that the script and the renderer have the page to report to. Playback
// starts last, once the scene is resumed and the managed objects are configured.
void QFNViewController::willShowPage() {
    attachDelegates();
    loadDiscourse(discourseScript());
    if (scene_) scene_->setPaused(false);
    shakeStateCooldownTicks_ = 30;
    const foundation::ObjectSet members = loadManagedObjects_;
    for (const foundation::ObjectRef& member : members) configureLoadManagedObject(member);
    view_->setPlaying(true);
}

void QFNViewController::viewWillAppear(bool animated) {
    (void)animated;
    // A page loaded while its window changed size comes on placed for the new size.
    updateForScreen();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observers are added once, however often the page appears; unload removes them and clears
    // the flag so that a later appearance adds them again.
    if (!observing_) {
        observing_ = true;
        // The handlers hold the page weakly, so the notification center does not keep it alive.
        // The raw pointer passed last to addObserver is the key that removeObserversOf uses.
        const std::weak_ptr<QFNViewController> weak = refAs<QFNViewController>();
        center.addObserver(
            QFNApplicationDidEnterBackgroundNotification, {},
            [weak](const foundation::Notification&) {
                if (auto page = weak.lock()) page->didEnterBackground();
            },
            this);
        center.addObserver(
            QFNApplicationWillEnterForegroundNotification, {},
            [weak](const foundation::Notification&) {
                if (auto page = weak.lock()) page->willEnterForeground();
            },
            this);
    }
    lastUpdateTime_ = -1.0;
    for (const QFNNodeRef& layer : childNodes()) {
        _startAmbientAnimationForNode(layer);
        // Started here rather than when built, so every sheet begins on its first tile as the page shows.
        startTileLoopsForNode(layer);
    }
    center.post(QFNSceneInterfaceInteractibilityNotification, this,
                QVariantMap{{QFNSceneInterfaceInteractibilityNotificationInteractibleKey, true}});
}

void QFNViewController::didRemovePage() { unload(); }

// Runs the ambient action of a layer and then of its children. The walk ends at a node that is not
// a QFNNode, so layers below such a node are not started.
void QFNViewController::_startAmbientAnimationForNode(const scene::NodeRef& node) {
    auto layer = std::dynamic_pointer_cast<QFNNode>(node);
    if (!layer) return;
    if (const QFNActionRef ambient = layer->ambientAnimationAction()) runAction(ambient);
    for (const scene::NodeRef& child : layer->childNodes()) _startAmbientAnimationForNode(child);
}

void QFNViewController::startTileLoopsForNode(const scene::NodeRef& node) {
    auto layer = std::dynamic_pointer_cast<QFNNode>(node);
    // A layer that drives its own sheets ends the walk, so its children are left alone too.
    if (!layer || layer->drivesItsSheets()) return;
    layer->startTileLoop();
    for (const scene::NodeRef& child : layer->childNodes()) startTileLoopsForNode(child);
}

void QFNViewController::didShowPage() {
    usage_.markActive();
    logOpen();
}

namespace {
// One hook shared by all pages. The local static is created on first use, so it can be set before
// any page exists.
std::function<void()>& transitionToNextPreparer() {
    static std::function<void()> prepare;
    return prepare;
}
} // namespace

void QFNViewController::setTransitionToNextPreparer(std::function<void()> prepare) {
    // Replaces the hook for every page; an empty function turns it off.
    transitionToNextPreparer() = std::move(prepare);
}

void QFNViewController::prepareTransitionToNextViewController() {
    // A page that is not in a window prepares nothing; hosts without a window get past this by
    // calling setInWindow(true).
    if (!view_->isInWindow()) return;
    if (const auto& prepare = transitionToNextPreparer()) prepare();
}

void QFNViewController::didEnterBackground() { sleepTime_ = animation::currentMediaTime(); }

void QFNViewController::willEnterForeground() {
    // Walks a copy, so a call that changes the set cannot invalidate the loop.
    const foundation::ObjectSet members = loadManagedObjects_;
    for (const foundation::ObjectRef& member : members) {
        if (auto character = std::dynamic_pointer_cast<QFNCharacterNode>(member)) character->beginAmbientAnimation();
        if (auto movie = std::dynamic_pointer_cast<QFNMoviePlayerController>(member)) movie->play();
    }
}

// Stops playback and outside callbacks before releasing what they could use, then clears input and
// action state. The preload is cancelled near the end and its completion is never called.
void QFNViewController::unload() {
    foundation::Object::unload();
    view_->setPlaying(false);
    foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
    observing_ = false;
    foundation::MainQueue::main().cancelPreviousPerformRequests(this);
    qfnUnloadAll(loadManagedObjects_);
    if (auto controller = actionController_.lock()) controller->unload();
    actionController_.reset();
    runningActions_.clear();
    drags_.clear();
    pressActionsForNodes_.clear();
    activeInputResponders_.clear();
    canSwipeForInputResponder_.clear();
    // The placeholder set is load-managed and was already unloaded above. A second unload finds it
    // empty, so this call mainly drops the completion and the handshake's flags.
    cancelPreloading();
    currentDiscourseBinName_ = QString();
}

// ---- Load path ----

void QFNViewController::loadWithCompletion(Completion completion) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    attachDelegates();
    if (sceneDocumentURL_.isEmpty()) {
        // Without a document and without a completion there is nothing to do or to report, so the
        // preload hooks do not run either.
        if (!completion) return;
        preload_.adopt(std::move(completion));
        // Goes through finishPreload rather than calling the completion directly, so the hooks,
        // the upload and the rendering order are handled as for a loaded document.
        finishPreload();
        return;
    }
    loadRenderedLayersFromDocument(QFNSceneDocument::documentWithFileURL(sceneDocumentURL_), {}, nullptr,
                                   std::move(completion));
}

void QFNViewController::loadRenderedLayersFromDocument(const QFNDocumentRef& document, Completion completion) {
    loadRenderedLayersFromDocument(document, {}, nullptr, std::move(completion));
}

void QFNViewController::loadRenderedLayersFromDocument(const QFNDocumentRef& document,
                                                       const NodeConfiguration& configuration, Completion completion) {
    loadRenderedLayersFromDocument(document, {}, configuration, std::move(completion));
}

void QFNViewController::loadRenderedLayersFromDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                                                       const NodeConfiguration& configuration, Completion completion) {
    attachDelegates();
    const NodeConfiguration configure = configuration ? configuration : [](const scene::NodeRef&) {};
    // The handshake refuses an empty completion, and the load would then never count as running;
    // an empty function lets it proceed.
    if (!completion) completion = [](bool) {};
    // A null document reports failure at once and leaves a running preload untouched, as nothing
    // has been begun yet.
    if (!document) {
        completion(false);
        return;
    }
    document->setAssetSource(assetSource_);
    // Must come before the opening: the handler returns early unless a preload is running, and it
    // may be called at once.
    beginPreloadingWithCompletion(std::move(completion));
    // Numbers this opening. If load 2 starts while load 1 is still opening, the handler of load 1
    // finds documentLoad_ at 2 and does nothing.
    const quint64 load = ++documentLoad_;
    const std::weak_ptr<QFNViewController> weak = refAs<QFNViewController>();
    // The handler holds the page weakly but the document strongly, which keeps the document alive
    // until it has opened.
    document->openWithCompletionHandler([weak, document, parameters, configure, load](bool success) {
        const QFNViewControllerRef page = weak.lock();
        // A page unloaded (or loading anew) meanwhile takes nothing from this opening.
        if (!page || !page->isPreloading() || load != page->documentLoad_) return;
        if (!success) {
            QFNReportAssetProblem(page->assetSource_.get(),
                                  QStringLiteral("scene document ") + document->fileURL().toLocalFile(),
                                  QStringLiteral("the scene document %1 could not be opened: %2")
                                      .arg(document->fileURL().toLocalFile(), document->lastError().message()));
            // The failure is recorded before the commit, because the commit may finish the preload
            // immediately and read the outcome.
            page->preload_.fail();
            page->commitPreload();
            return;
        }
        page->handleOpenedDocument(document, parameters, configure);
    });
}

// Builds the nodes under a placeholder and commits last. If the nodes arrive during the build
// call, the missing commit holds the preload open; if they arrive later, the pending placeholder
// does.
void QFNViewController::handleOpenedDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                                             const NodeConfiguration& configuration) {
    const QFNModelRef model = document->model();
    if (auto sceneModel = std::dynamic_pointer_cast<QFNSceneModel>(model)) sceneModel->updateSceneProperties(this);

    QVariantMap factoryParameters = parameters;
    // insert replaces an existing value, so the page's scale and offset win over the same keys in
    // the caller's parameters.
    factoryParameters.insert(QFNNodeFactoryDeviceScale, deviceAssetRelativeScale());
    // Mapping the point (0, 0) leaves only the alignment shift, with no scaled position in it.
    factoryParameters.insert(QFNNodeFactorySceneOffset, deviceSpecificPoint(QPointF(0, 0)));

    const foundation::ObjectRef placeholder = addPreloadPlaceholder();
    const std::weak_ptr<QFNViewController> weak = refAs<QFNViewController>();
    buildNodesFromModel(model, factoryParameters,
                        [weak, document, configuration, placeholder](const scene::NodeRef& root) {
                            const QFNViewControllerRef page = weak.lock();
                            // A tree that arrives after its preload was cancelled or replaced is
                            // dropped, because its placeholder is no longer in the current set.
                            if (page && page->isPreloadPlaceholderPending(placeholder))
                                page->wireSceneNodes(root, document, configuration, placeholder);
                        });

    const QPointF offset = deviceSpecificPoint(QPointF(0, 0));
    if (model)
        for (const QFNActionRef& action : model->actions()) _applySceneOffset(offset, action);
    // Comes after the actions are shifted, since it may run the completion right away.
    commitPreload();
}

// done must hold a function: it is called without a check, and an empty std::function throws when
// called.
void QFNViewController::buildNodesFromModel(const QFNModelRef& model, const QVariantMap& parameters,
                                            std::function<void(const scene::NodeRef& root)> done) {
    const QFNNodeFactoryRef factory = QFNNodeFactory::mainInstance();
    // The factory is a shared instance, so the source is set before each build; otherwise it could
    // still hold the one from another page.
    factory->setAssetSource(assetSource_);
    factory->createNodesFromModel(model, parameters, [done](const QFNNodeRef& root) { done(root); });
}

void QFNViewController::setVideoTarget(const std::shared_ptr<QFNVideoNodeAction>& action, const QFNNodeRef& node) {
    if (action && node) action->setTarget(node->videoPlayer());
}

void QFNViewController::prepareDiscourseLineAudio(const QFNDiscourseLineRef& line) {
    if (line && assetSource_) line->updateAudioPathFromAssetSource(*assetSource_);
}

// ---- Preload handshake ----

void QFNViewController::beginPreloadingWithCompletion(Completion completion) {
    // begin also cancels the running preload but discards its placeholders; cancelling here first
    // gets them unloaded.
    cancelPreloading();
    const foundation::ObjectRef placeholders = preload_.begin(std::move(completion));
    if (!placeholders) return;
    // This is the strong reference that keeps the set alive, as the handshake holds it weakly.
    addLoadManagedObject(placeholders);
    auto script = addLoadManagedObject(std::make_shared<QFNDiscourseScript>());
    script->setDelegate(std::dynamic_pointer_cast<QFNDiscourseScriptDelegate>(refAs<QFNViewController>()));
    discourseScript_ = script;
}

foundation::ObjectRef QFNViewController::addPreloadPlaceholder() { return preload_.addPlaceholder(); }

bool QFNViewController::isPreloadPlaceholderPending(const foundation::ObjectRef& placeholder) const {
    return preload_.isPending(placeholder);
}

qsizetype QFNViewController::pendingPreloadPlaceholderCount() const { return preload_.pendingCount(); }

void QFNViewController::commitPreload() {
    // With work still pending the commit only marks the preload, and the last
    // updatePreloadStatusFromObject finishes it.
    if (preload_.commit()) finishPreload();
}

// Settles one piece of work. With two placeholders after the commit, the first call leaves one
// pending and the second finishes the preload; before the commit neither call would. One failure
// makes the whole outcome a failure.
void QFNViewController::updatePreloadStatusFromObject(const foundation::ObjectRef& placeholder, bool success) {
    if (placeholder) loadManagedObjects_.remove(placeholder);
    if (preload_.settle(placeholder, success)) finishPreload();
}

void QFNViewController::cancelPreloading() {
    if (const foundation::ObjectRef placeholders = preload_.cancel()) unloadObject(placeholders);
}

// Ends the preload in a fixed order: state taken, will-complete hook, upload of the scene,
// completion, did-complete hook, cleanup.
void QFNViewController::finishPreload() {
    // Also guarantees that the completion called below is not empty.
    if (!preload_.isRunning()) return;
    // Taken before the calls: a completion may start the next preload.
    const QFNPreloadHandshake::Finished finished = preload_.finish();

    preloadWillComplete(finished.success);
    if (scene_) view_->prepareObject(scene_->rootNode());
    finished.completion(finished.success);
    preloadDidComplete(finished.success);

    // Unloads the set taken at the start, so a preload begun by the completion keeps its own
    // placeholders.
    if (finished.placeholders) unloadObject(finished.placeholders);
    // Done last, so nodes added by the hooks or the completion are numbered too.
    refreshRenderingOrder();
}

// ---- Scene nodes ----

void QFNViewController::addChildNode(const scene::NodeRef& node) {
    if (node) scene_->rootNode()->addChildNode(node);
}

void QFNViewController::insertChildNode(const scene::NodeRef& node, size_t index) {
    if (node) scene_->rootNode()->insertChildNode(node, index);
}

void QFNViewController::insertNodeAboveNode(const scene::NodeRef& node, const scene::NodeRef& sibling) {
    qfnInsertNodeAboveNode(*scene_->rootNode(), node, sibling);
}

void QFNViewController::insertNodeBelowNode(const scene::NodeRef& node, const scene::NodeRef& sibling) {
    qfnInsertNodeBelowNode(*scene_->rootNode(), node, sibling);
}

// Hands a node to the setter named after it: "left door" looks up setLeftDoor, and "bigTree" looks
// up setBigtree because the rest of each word is lowercased. Returns false for a null or unnamed
// node or when no such setter exists.
bool QFNViewController::_setNodeAsProperty(const QFNNodeRef& node) {
    if (!node || node->name().isEmpty()) return false;
    QString selector = QStringLiteral("set");
    for (const QString& word : node->name().split(u' ', Qt::SkipEmptyParts))
        selector += word.left(1).toUpper() + word.mid(1).toLower();
    const QByteArray signature = QMetaObject::normalizedSignature(qPrintable(selector + "(std::shared_ptr<QFNNode>)"));
    // Only methods known to Qt's meta-object system, such as slots and Q_INVOKABLE ones, are
    // found, and the parameter must be spelled as in the signature above. metaObject() is virtual,
    // so setters declared by a page subclass with Q_OBJECT count.
    const int index = metaObject()->indexOfMethod(signature.constData());
    if (index < 0) return false;
    return metaObject()->method(index).invoke(this, Qt::DirectConnection, Q_ARG(std::shared_ptr<QFNNode>, node));
}

void QFNViewController::setBackgroundColor(const QColor& color) { setBackgroundGradientColorTop(color, color); }

void QFNViewController::setBackgroundGradientColorTop(const QColor& top, const QColor& bottom) {
    const graphics::Color topColor = graphics::Color::fromQColor(top),
                          bottomColor = graphics::Color::fromQColor(bottom);
    // An existing background is recoloured in place, so a page has at most one such node.
    if (backgroundNode_) {
        backgroundNode_->setTopColor(topColor);
        backgroundNode_->setBottomColor(bottomColor);
        return;
    }
    // The screen as the camera shows it, which a window's zoom makes differ from points.
    backgroundNode_ = std::make_shared<QFNGradientNode>(visibleSceneSize(), topColor, bottomColor);
    addChildNode(backgroundNode_);
}

// Numbers the layers in child order. With a background, that gets 1 and the first layer starts at
// 2; if that layer returns 5, the next one starts at 5. Without a background the first layer
// starts at 1.
void QFNViewController::refreshRenderingOrder() {
    int64_t counter = 1;
    if (backgroundNode_) {
        backgroundNode_->setRenderingOrder(1);
        counter = 2;
    }
    // The background stays behind the layers even when it was added after them.
    for (const scene::NodeRef& child : scene_->rootNode()->childNodes()) {
        if (child == backgroundNode_) continue;
        // Children that are not QFNNode, such as the camera and light nodes, get no number and do
        // not advance the counter.
        if (auto layer = std::dynamic_pointer_cast<QFNNode>(child)) counter = layer->updateRenderingOrder(counter);
    }
}
