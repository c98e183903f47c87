/*
 * Builds a tree of scene nodes from a tree of models whose parts may load later. build takes a
 * cached node or makes one and fills it through attachContent, then adds a placeholder for each
 * child, loads the child's model and calls itself for it. A Level counts what is outstanding, and
 * its last settle sets the node's properties and hands the node to the configuration callback, so
 * nodes finish from the leaves up. Texture work bound to the main thread goes through one shared
 * job queue, which waitOnMainThread drains while it waits.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <platform/media/videoplayer.h>
#include <platform/scene/geometry.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNMaterial.h>
#include <library/desktop/QFNDesktopNodeFactory.h>
#include <library/desktop/QFNGraphicsCardUtility.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// A missing or non-string value gives a null string, which the finish step in build reads as
// having no linker.
QString linkerOf(const QVariantMap& parameters) {
    const QVariant linker = parameters.value(QFNNodeFactoryLinkerIDKey);
    return linker.typeId() == QMetaType::QString ? linker.toString() : QString();
}

// When the registry yields no QFNNode for the name, a plain one stands in, so the result is never
// null.
QFNNodeRef newNodeOfClass(const QString& className) {
    if (auto node = foundation::makeObjectAs<QFNNode>(className)) return node;
    return std::make_shared<QFNNode>();
}

// Work handed from a building thread to the main thread, which the builder waits for.
struct MainThreadJob {
    std::function<void()> work;
    // Guards finished; the work itself runs without it.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
};

struct MainThreadWork {
    std::mutex lock;
    std::condition_variable arrived;
    // Oldest first. The shared pointers keep a job alive for both the thread running it and the
    // builder waiting on it.
    std::deque<std::shared_ptr<MainThreadJob>> jobs;
};

MainThreadWork& mainThreadWork() {
    static MainThreadWork w;
    return w;
}

// Wakes the main thread in both places it may be: arrived for the loop in waitOnMainThread, the
// posted call for an ordinary event loop. Whichever comes second finds the queue already drained.
// On the main thread itself this would wait for ever, so attachContent tests for that thread
// first.
void runOnMainThreadAndWait(std::function<void()> work) {
    auto job = std::make_shared<MainThreadJob>();
    job->work = std::move(work);
    MainThreadWork& w = mainThreadWork();
    {
        std::lock_guard guard(w.lock);
        w.jobs.push_back(job);
    }
    w.arrived.notify_all();
    foundation::dispatchAsyncMain([] { QFNDesktopNodeFactory::performPendingMainThreadWork(); });
    std::unique_lock wait(job->lock);
    // The predicate covers a job finished before the wait begins, and spurious wake-ups. Returning
    // only after the work has run also keeps valid the locals that attachContent captures by
    // reference.
    job->done.wait(wait, [&] { return job->finished; });
}

} // namespace

// One level of a build: a token of its own and one placeholder per child.
struct QFNDesktopNodeFactory::Level {
    // Starts at 1 for the level's own token, which build settles after its loop. Without it, a
    // first child built at once would bring the count to 0 before the second was added. With two
    // such children it runs 1, 2, 1, 2, 1 and reaches 0 only at the token.
    std::atomic<int> pending{1};
    std::atomic<bool> finished{false};
    std::function<void()> finish;
    void settle() {
        // fetch_sub returns the count before subtracting, so 1 marks the last settle; the exchange
        // keeps finish from running twice.
        if (pending.fetch_sub(1) == 1 && !finished.exchange(true)) finish();
    }
};

// Runs each job with the queue unlocked, so other threads can add more meanwhile; those found by
// the next pass are run before this returns.
void QFNDesktopNodeFactory::performPendingMainThreadWork() {
    MainThreadWork& w = mainThreadWork();
    for (;;) {
        std::shared_ptr<MainThreadJob> job;
        {
            std::lock_guard guard(w.lock);
            if (w.jobs.empty()) return;
            job = w.jobs.front();
            w.jobs.pop_front();
        }
        job->work();
        {
            // Set under the job's lock, so a builder between its test and its wait cannot miss the
            // notification.
            std::lock_guard guard(job->lock);
            job->finished = true;
        }
        job->done.notify_all();
    }
}

// Belongs on the main thread, since it runs the queued jobs right here. Blocking there without
// draining the queue would leave a builder stuck in runOnMainThreadAndWait, and the build with it.
void QFNDesktopNodeFactory::waitOnMainThread(const std::function<bool()>& finished) {
    MainThreadWork& w = mainThreadWork();
    while (!finished()) {
        performPendingMainThreadWork();
        std::unique_lock wait(w.lock);
        // Woken by new work; the bound only lets the finished test run again.
        w.arrived.wait_for(wait, std::chrono::milliseconds(2), [&] { return !w.jobs.empty(); });
    }
    // Picks up jobs queued between the last drain and the test that ended the loop.
    performPendingMainThreadWork();
}

QFNTextureRef QFNDesktopNodeFactory::desktopTexture(const QString& name, quint64 deviceSpecification,
                                                    double scale) const {
    const auto source = assetSource();
    return source ? source->textureWithImageNamed(name, deviceSpecification, scale) : nullptr;
}

void QFNDesktopNodeFactory::updateTextureWithTexture(QFNNode& node, const QFNTextureRef& texture, quint64 tileCount,
                                                     quint64 rowCount, quint64 columnCount) {
    // The library's form first: counts, no video player, the default tile.
    node.updateTextureWithTexture(texture, tileCount, rowCount, columnCount, QSizeF(1, 1));
    // A count of 0 is taken as 1, so the divisions below are never by zero.
    const double columns = double(std::max<quint64>(columnCount, 1));
    const double rows = double(std::max<quint64>(rowCount, 1));
    const QSizeF size = texture ? texture->size() : QSizeF(0, 0);
    // The plane is one tile large: a 400 x 200 sheet of 4 columns and 2 rows gives 100 x 100.
    auto plane = scene::Plane::plane(size.width() / columns, size.height() / rows);
    auto material = QFNMaterial::material();
    if (!texture || size.isEmpty()) {
        material->clearDiffuse();
    } else {
        // The whole sheet scaled by 1 / columns and 1 / rows from the image's top-left
        // corner: its first tile, as the player shows it. Unit coordinates run up from
        // the bottom, so the top row starts at 1 - 1 / rows.
        const QRectF r = texture->textureRect();
        // For a texture rectangle of (0, 0, 1, 1) with 4 columns and 2 rows, h is 0.5 and the tile
        // is (0, 0.5, 0.25, 0.5).
        const double h = r.height() / rows;
        material->setDiffuseTexture(
            QFNTexture::textureWithRect(QRectF(r.x(), r.y() + r.height() - h, r.width() / columns, h), *texture));
    }
    plane->insertMaterial(material, 0);
    node.setGeometry(plane);
    node.setNeedsParallaxUpdate();
    // Each value is set to itself after the geometry is replaced, so whatever these setters apply
    // to it reaches the new plane.
    node.setAmplitude(node.amplitude());
    node.setFrequency(node.frequency());
    node.setCycleOffset(node.cycleOffset());
    node.setOpacity(node.opacity());
}

namespace {

QSizeF ownScale(const QFNModel& model) {
    auto* layer = dynamic_cast<const QFNSceneLayerModel*>(&model);
    return layer ? QSizeF(layer->scaleWidth(), layer->scaleHeight()) : QSizeF(1, 1);
}

// Drops the sign and takes NaN as 1: -0.5 gives 0.5 and 3 gives 1.
double cappedAtOne(double product) { return std::isnan(product) ? 1.0 : std::min(std::abs(product), 1.0); }

} // namespace

void QFNDesktopNodeFactory::updateNodeProperties(const QFNModel& model, QFNNode* node, const QVariantMap& parameters) {
    model.updateNodeProperties(node, parameters);
    auto* layer = dynamic_cast<const QFNSceneLayerModel*>(&model);
    auto* layerNode = dynamic_cast<QFNLayerNode*>(node);
    // Written as a negated comparison so that a NaN duration returns here too.
    if (!layer || !layerNode || !(layer->duration() > 0) || !node) return;
    // The player's drawn scale is the product of the scales down to the layer, each step
    // capped at one; here the parents' real scales already size the movement.
    QList<QFNModelRef> chain;
    // Root first, because the cap at each step makes the order matter: 2 then 0.5 ends at 0.5,
    // while 0.5 then 2 ends at 1. The bound of 256 stops a parent chain that loops.
    for (QFNModelRef up = model.parentModel(); up && chain.size() < 256; up = up->parentModel()) chain.prepend(up);
    double drawnW = 1, drawnH = 1, parentW = 1, parentH = 1;
    for (const QFNModelRef& ancestor : chain) {
        const QSizeF own = ownScale(*ancestor);
        drawnW = cappedAtOne(drawnW * own.width());
        drawnH = cappedAtOne(drawnH * own.height());
        parentW *= own.width();
        parentH *= own.height();
    }
    drawnW = cappedAtOne(drawnW * layer->scaleWidth());
    drawnH = cappedAtOne(drawnH * layer->scaleHeight());
    const double s = QFNNodeParameters::floatValue(parameters, QFNNodeFactoryDeviceScale).value_or(1.0f);
    // Divides out the parents' real scale. With a parent of 2 and a layer of 0.5, drawn is 0.5 and
    // motion 0.25, which the parent doubles back to 0.5. A parent scale of 0 gives 1 instead of a
    // division by zero.
    const QSizeF motion(parentW != 0 ? drawnW / std::abs(parentW) : 1, parentH != 0 ? drawnH / std::abs(parentH) : 1);
    layerNode->setAmbientAnimationAction(layer->ambientAnimationForNode(node->ref(), s, motion));
}

void QFNDesktopNodeFactory::attachContent(const QFNModelRef& model, QFNNode& node,
                                          const QVariantMap& parameters) const {
    auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
    if (!layer || layer->linkedName().isEmpty()) return;
    const QString name = layer->linkedName();
    if (layer->linkedType() == QFNLinkedTypeImage) {
        const QVariant named = parameters.value(QFNNodeFactoryDevice);
        const quint64 device = foundation::isNumber(named) ? quint64(named.toLongLong()) : defaultDeviceSpecification();
        const double scale = QFNNodeParameters::floatValue(parameters, QFNNodeFactoryDeviceScale).value_or(1.0f);
        // Capturing by reference holds because both branches below finish the work before this
        // block ends.
        auto work = [&] {
            updateTextureWithTexture(node, desktopTexture(name, device, scale), layer->tiles(), layer->rows(),
                                     layer->columns());
        };
        if (QFNGraphicsCardUtility::isCGImageBackgroundSafe() || foundation::MainQueue::isMainThread())
            work();
        else
            runOnMainThreadAndWait(work);
    } else if (layer->linkedType() == QFNLinkedTypeVideo) {
        const auto source = assetSource();
        const QUrl url = source ? source->videoURLForID(name) : QUrl();
        if (QFNNodeParameters::flagValue(parameters, QFNNodeFactoryUseStaticContentKey)) {
            foundation::Error error;
            // Only a local file is decoded; another address gives a null frame, and that or a
            // failed read leaves the node's texture untouched.
            const QImage frame =
                url.isLocalFile() ? media::VideoPlayer::firstFrameImage(url.toLocalFile(), &error) : QImage();
            if (!error && !frame.isNull()) node.updateTextureWithTexture(QFNTexture::textureWithImage(frame));
        } else {
            node.setVideoURL(url);
        }
    }
}

void QFNDesktopNodeFactory::createSubnodeFromModel(const QFNModelRef& model, const QFNModelRef& rootModel,
                                                   const QVariantMap& parameters, Configuration configuration) {
    build(model, rootModel, parameters, {}, {}, std::move(configuration));
}

// path and linkChain are passed by value, so each branch knows only its own ancestors and a model
// may still appear in two separate branches. Linked objects are tracked by name as well, since the
// loaded model need not be the linking layer's object.
void QFNDesktopNodeFactory::build(const QFNModelRef& model, const QFNModelRef& rootModel, const QVariantMap& parameters,
                                  QSet<const QFNModel*> path, QStringList linkChain, Configuration configuration) {
    if (!model) return;
    path.insert(model.get());
    const QString linker = linkerOf(parameters);
    // The prefix keeps apart the nodes of one object linked from two layers: document c under
    // linkers A and B gets the keys Ac and Bc.
    const QString key = linker + model->documentID();
    const QString assetID = model->linkedName();
    const auto cache = std::dynamic_pointer_cast<QFNDesktopNodeCache>(cachingDataSource());

    QFNNodeRef node = cache ? cache->cachedNodeForID(key, assetID) : nullptr;
    if (!node) {
        node = newNodeOfClass(model->nodeClass());
        attachContent(model, *node, parameters);
    }

    auto level = std::make_shared<Level>();
    // May run after build has returned, so it captures copies and shared pointers.
    level->finish = [model, node, parameters, configuration, linker] {
        updateNodeProperties(*model, node.get(), parameters);
        if (configuration) configuration(node);
        // Stays after configuration, because that callback can apply a linking layer's properties
        // to this node.
        node->setHeritageID(linker.isNull() || node->documentID() == linker ? QString() : linker);
    };

    // A reused node is given its children afresh.
    const std::vector<scene::NodeRef> old = node->childNodes();
    // Walks the copy, since each removal changes the node's own list.
    for (const scene::NodeRef& child : old) child->removeFromParentNode();

    const bool force = QFNNodeParameters::flagValue(parameters, QFNNodeFactoryForceVisibility);
    const QList<QFNModelRef> submodels = model->submodels().toList();
    // Last to first: submodels A, B, C become children in the order C, B, A.
    for (qsizetype i = submodels.size() - 1; i >= 0; --i) {
        const QFNModelRef submodel = submodels.at(i);
        // A damaged tree that holds a model inside itself is not walked into again.
        if (!submodel || path.contains(submodel.get())) continue;
        // Visibility is asked only when there is a cache. Below a linked object the force flag is
        // set and passed down, so nothing there is skipped as hidden.
        if (!force && cache && !cache->isModelVisible(submodel)) continue;
        QVariantMap child = parameters;
        const bool linksObject = submodel->linkedType() == QFNLinkedTypeModel;
        if (linksObject) {
            child.insert(QFNNodeFactoryForceVisibility, true);
            // Linkers add up through nested links: a linking layer B inside the object linked by
            // layer A passes on AB.
            child.insert(QFNNodeFactoryLinkerIDKey, linkerOf(child) + submodel->documentID());
            child.remove(QFNNodeFactoryPreventRedrawKey);
        }
        // A bare node holds the child's place: a story node would draw an identifier of its own for nothing.
        auto placeholder = scene::Node::node();
        node->addChildNode(placeholder);
        // Counted before the load starts, since place may run, and settle, before loadModel
        // returns.
        level->pending.fetch_add(1);

        QStringList chain = linkChain;
        // A linked object met again inside itself is built from its linking layer.
        const bool loops = linksObject && linkChain.contains(submodel->linkedName());
        if (linksObject) chain.append(submodel->linkedName());
        // Held weakly, so a callback waiting on a load does not keep the factory alive.
        std::weak_ptr<QFNDesktopNodeFactory> weak = std::static_pointer_cast<QFNDesktopNodeFactory>(ref());
        auto place = [=](const QFNModelRef& loaded) {
            auto factory = weak.lock();
            if (!factory) return;
            factory->build(loaded, rootModel, child, path, chain, [=](const QFNNodeRef& built) {
                // A layer's own node already has its properties from its own level; a linked
                // object's node takes the linking layer's over its own.
                if (loaded != submodel) updateNodeProperties(*submodel, built.get(), child);
                node->replaceChildNode(placeholder, built);
                level->settle();
            });
        };
        // If object X holds a layer linking to X, the chain already names X, so the layer is built
        // as it stands and the recursion ends.
        if (loops)
            place(submodel);
        else
            loadModel(submodel, place);
    }
    // The cache receives the node with its placeholders in position; children may still be
    // loading.
    if (cache) cache->updateNode(node, key, assetID);
    // Gives up the level's own token. With no children, or all of them already built, finish runs
    // right here.
    level->settle();
}
