/*
 * Draws model thumbnails offscreen on one render thread and hands them back on the main queue. A
 * request is answered from the cache or becomes a job in the queue; the thread draws it and puts
 * it in the done list, and deliver() then resizes, caches and answers on the main thread. Renders
 * of nodes kept by an asker use the same queue and OpenGL renderer but pass by the cache. The
 * cache and the waiting completions need no lock, being the main thread's alone; the queue, the
 * done list and the two flags are touched under the mutex.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/scene/camera.h>
#include <platform/scene/offscreen.h>
#include <platform/scene/scene.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNNodeFactory.h>
#include <editor/hub/QVESnapshotGenerator.h>

#include <QCoreApplication>
#include <QHash>
#include <QMap>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The view size of a render that isn't framed. Half its height is the 384 that addCamera gives the
// camera as its scale.
const QSize kDesignSize(1024, 768);

// One render: made on the main thread, run on the render thread, delivered on the main queue.
struct Render {
    QString documentID;
    QFNModelRef model; // a copy of the asked model: the author may edit the original meanwhile
    bool askedForLayer = false;
    std::shared_ptr<QFNAssetSource> catalog;
    bool opaque = false;
    // Atomic because the main thread sets it while the render thread may be reading it between two
    // steps of a draw.
    std::atomic<bool> cancelled{false};
    // Written by the render thread before the job enters the done list and read after it is taken
    // out; the mutex around both makes that handover safe without a lock here.
    QImage snapshot;
    // Instead of the model: a render of nodes kept by the asker, and who hears of it.
    QVESnapshotGenerator::NodeRender task;
    QVESnapshotGenerator::Completion done;
};
using RenderRef = std::shared_ptr<Render>;

} // namespace

struct QVESnapshotGenerator::Impl : std::enable_shared_from_this<Impl> {
    // Main thread only.
    QHash<QString, QHash<qint64, QImage>> cache;
    // Completions by identifier, then by pixel count. They are kept apart from the jobs, so
    // cancelling a job loses none of them: the job that replaces it answers them.
    QHash<QString, QMap<qint64, QList<Completion>>> waiting;
    QHash<QString, RenderRef> renders;
    std::atomic<int> renderCount{0}; // snapshots taken

    // Shared with the render thread.
    std::mutex mutex;
    // wake tells the render thread of a new job or of the stop; idle tells waitUntilIdle that a
    // job has ended.
    std::condition_variable wake, idle;
    std::deque<RenderRef> queue;
    bool busy = false, stopping = false;
    std::deque<RenderRef> done; // finished renders not delivered yet
    std::thread thread;

    // The thread takes a strong reference each round and holds it while it waits for work, so
    // letting go of the owner's pointer doesn't end it: stop() has to.
    void start() {
        thread = std::thread([weak = weak_from_this()] {
            std::unique_ptr<scene::OffscreenRenderer> gl; // made on first use, on this thread
            for (;;) {
                const auto self = weak.lock();
                if (!self) return;
                RenderRef next;
                {
                    std::unique_lock lock(self->mutex);
                    // The condition is tested under the lock, so a job queued before the wait
                    // begins is still seen.
                    self->wake.wait(lock, [&] { return self->stopping || !self->queue.empty(); });
                    if (self->stopping) return;
                    next = self->queue.front();
                    self->queue.pop_front();
                    // Set under the same lock as the pop; otherwise waitUntilIdle could find the
                    // queue empty and nothing busy while a job is in hand.
                    self->busy = true;
                }
                if (next->task)
                    next->snapshot = next->task(gl);
                else if (!next->cancelled)
                    draw(*next, gl);
                if (!next->snapshot.isNull()) ++self->renderCount;
                {
                    std::lock_guard lock(self->mutex);
                    self->busy = false;
                    // Added in the same step that clears busy, so whoever sees the thread idle
                    // also finds the finished job here. Cancelled jobs pass through too, with a
                    // null snapshot.
                    self->done.push_back(next);
                }
                next.reset(); // the main thread lets the job (and any nodes it holds) go
                self->idle.notify_all();
                // Holds only a weak reference: a delivery still in the main queue when the
                // generator is gone does nothing.
                foundation::MainQueue::main().async([weak] {
                    if (auto me = weak.lock()) me->deliver();
                });
            }
        });
    }

    // Drops the queued jobs, lets the render under way end and joins the thread. It may run more
    // than once, since a joined thread is no longer joinable; the identifier check keeps the
    // thread from joining itself.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    }

    // Render thread: the model's nodes, framed, drawn once.
    static void draw(Render& job, std::unique_ptr<scene::OffscreenRenderer>& gl) {
        QFNModelRef chosen = job.model;
        // A model that links to another is drawn as that other one, or as itself when the catalog
        // doesn't find it.
        if (!job.model->linkedName().isEmpty())
            if (QFNModelRef linked = job.catalog->modelForID(job.model->linkedName())) chosen = linked;
        if (job.cancelled) return;
        auto factory = std::make_shared<QFNNodeFactory>();
        factory->setAssetSource(job.catalog);
        QFNNodeRef root;
        // The root is read right after this call, so the factory has to call back before it
        // returns.
        factory->createNodesFromModel(
            chosen, {{QFNNodeFactoryUseStaticContentKey, true}, {QFNNodeFactoryUseOpaqueLayers, job.opaque}},
            [&](const QFNNodeRef& node) { root = node; });
        if (job.cancelled) return;

        auto world = scene::Scene::scene();
        const scene::NodeRef cameraNode = addCamera(*world);
        if (root) {
            // A scene's children go directly under the world's root, because drawNodes orders and
            // frames only the nodes it finds there. The list is copied first, as the loop gives
            // its nodes a new parent.
            if (std::dynamic_pointer_cast<QFNSceneModel>(chosen)) {
                const std::vector<scene::NodeRef> children = root->childNodes();
                for (const scene::NodeRef& child : children) world->rootNode()->addChildNode(child);
            } else {
                world->rootNode()->addChildNode(root);
            }
        }
        // Framing follows the model that was asked for, not the linked one drawn in its place.
        job.snapshot = drawNodes(world, cameraNode, job.askedForLayer, gl, &job.cancelled);
    }

    // Main thread: the render is over; deliver what it drew and forget it.
    // Main thread: every finished render, in order (a later call finds nothing left).
    void deliver() {
        for (;;) {
            RenderRef job;
            {
                // Held only while taking the job: completions run from finished() and may ask for
                // another render, which locks this mutex again.
                std::lock_guard lock(mutex);
                if (done.empty()) return;
                job = done.front();
                done.pop_front();
            }
            finished(job);
        }
    }

    void finished(const RenderRef& job) {
        // The asker of a node render hears of a null image as well. A model's render without a
        // snapshot answers nobody, and its requests stay in waiting.
        if (job->task) return job->done(job->snapshot);
        if (!job->snapshot.isNull()) finalize(job->snapshot, job->documentID);
        renders.remove(job->documentID);
    }

    // One resize per pixel count asked while the render ran, cached, then every waiting completion.
    void finalize(const QImage& snapshot, const QString& documentID) {
        const auto entry = waiting.constFind(documentID);
        if (entry == waiting.cend()) return;
        // Copied and removed before any completion runs, since a completion may ask for the same
        // model again and so change waiting during the loop.
        const QMap<qint64, QList<Completion>> asked = *entry;
        waiting.remove(documentID);
        for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
            const QImage thumbnail = scaledSnapshot(snapshot, it.key());
            if (thumbnail.isNull()) continue;
            // Cached before the completions run, so one that asks again for this size is answered
            // from the cache.
            cache[documentID].insert(it.key(), thumbnail);
            for (const Completion& completion : it.value()) completion(thumbnail);
        }
    }
};

QVESnapshotGenerator& QVESnapshotGenerator::sharedGenerator() {
    // Lives for the whole process; its render thread ends (after the render under way)
    // before the application and the statics it draws with go away.
    static QVESnapshotGenerator* generator = [] {
        auto* made = new QVESnapshotGenerator;
        // Qt runs its post routines as the application object goes away; the exit handler serves a
        // process that ends without that. When both run, the second finds the thread already
        // joined.
        qAddPostRoutine([] { sharedGenerator().d->stop(); });
        std::atexit([] { sharedGenerator().d->stop(); });
        return made;
    }();
    return *generator;
}

// The thread starts only once the shared pointer exists: within Impl's own constructor
// weak_from_this() would still be empty and the thread would end at once.
QVESnapshotGenerator::QVESnapshotGenerator() : d(std::make_shared<Impl>()) { d->start(); }

QVESnapshotGenerator::~QVESnapshotGenerator() { d->stop(); }

void QVESnapshotGenerator::generateSnapshotFromModel(const QFNModelRef& model,
                                                     const std::shared_ptr<QFNAssetSource>& assetCatalog,
                                                     qint64 maxPixelCount, bool makeLayersOpaque,
                                                     const Completion& completion) {
    if (!completion || !model || model->documentID().isEmpty()) return;
    const QString id = model->documentID();
    const auto cached = d->cache.constFind(id);
    // The completion gets an image of its own, so it may clear the cache while it runs.
    if (cached != d->cache.cend() && cached->contains(maxPixelCount)) return completion(cached->value(maxPixelCount));
    if (const RenderRef older = d->renders.value(id)) older->cancelled = true;
    auto job = std::make_shared<Render>();
    job->documentID = id;
    job->model = model->copy();
    job->askedForLayer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model) != nullptr;
    job->catalog = assetCatalog;
    job->opaque = makeLayersOpaque;
    d->renders.insert(id, job);
    // Requests for 200, 200 and 400 pixels while one model waits make two keys here: one snapshot,
    // two resizes, three completions.
    d->waiting[id][maxPixelCount] << completion;
    if (!assetCatalog) job->cancelled = true; // nothing to find assets in: finishes without a snapshot
    {
        std::lock_guard lock(d->mutex);
        d->queue.push_back(job);
    }
    d->wake.notify_all();
}

// The job has no identifier, so a newer request has no way to cancel it and its image isn't cached
// unless the asker calls storeSnapshot.
void QVESnapshotGenerator::renderOnThread(NodeRender work, Completion done) {
    if (!work || !done) return;
    auto job = std::make_shared<Render>();
    job->task = std::move(work);
    job->done = std::move(done);
    {
        std::lock_guard lock(d->mutex);
        d->queue.push_back(job);
    }
    d->wake.notify_all();
}

void QVESnapshotGenerator::storeSnapshot(const QString& documentID, qint64 maxPixelCount, const QImage& image) {
    if (!documentID.isEmpty() && !image.isNull()) d->cache[documentID].insert(maxPixelCount, image);
}

QImage QVESnapshotGenerator::drawNodes(const std::shared_ptr<scene::Scene>& world,
                                       const std::shared_ptr<scene::Node>& cameraNode, bool framed,
                                       std::unique_ptr<scene::OffscreenRenderer>& gl,
                                       const std::atomic<bool>* cancelled) {
    const auto stop = [cancelled] { return cancelled && cancelled->load(); };
    std::vector<QFNNodeRef> tops;
    // The camera is a plain scene node, so the cast leaves it out of both the framing and the
    // ordering.
    for (const scene::NodeRef& child : world->rootNode()->childNodes())
        if (auto node = std::dynamic_pointer_cast<QFNNode>(child)) tops.push_back(node);
    if (stop()) return {};

    QSize viewSize = kDesignSize;
    // Framing moves the top nodes; they are put back after, as kept nodes are drawn again.
    std::vector<scene::Vector3> placed;
    if (framed) {
        QRectF bounds;
        for (const QFNNodeRef& node : tops) {
            const QRectF rect = node->boundingRect();
            bounds = bounds.isEmpty() ? rect : bounds.united(rect);
        }
        const Fit fit = fitForBounds(bounds);
        for (const QFNNodeRef& node : tops) {
            const scene::Vector3 p = node->position();
            placed.push_back(p);
            node->setPosition({float(p.x + fit.nodeOffset.x()), float(p.y + fit.nodeOffset.y()), p.z});
        }
        viewSize = fit.viewSize.toSize();
        cameraNode->camera()->setOrthographicScale(fit.cameraScale);
        cameraNode->setPosition({float(fit.cameraPosition.x()), float(fit.cameraPosition.y()), 1000});
    }
    // Uses the same indexes as tops. Without framing, placed is empty and this does nothing; with
    // it, each way out from here on has to call it.
    const auto putBack = [&] {
        for (size_t i = 0; i < placed.size(); ++i) tops[i]->setPosition(placed[i]);
    };
    int64_t order = 0;
    // Each node starts from the number the one before it returned, so the order runs on across the
    // top nodes.
    for (const QFNNodeRef& node : tops) order = node->updateRenderingOrder(order);
    // A framed layer whose bounds round to no width or height has nothing to draw and gives a null
    // image.
    if (stop() || viewSize.isEmpty()) {
        putBack();
        return {};
    }

    if (!gl) gl = std::make_unique<scene::OffscreenRenderer>();
    QImage snapshot;
    if (gl->isValid() && gl->context().makeCurrent()) {
        scene::Renderer& renderer = gl->renderer();
        renderer.setBackgroundColor(Qt::transparent);
        renderer.setScene(world);
        renderer.setPointOfView(cameraNode);
        if (renderer.prepare(world->rootNode()) && !stop()) snapshot = gl->snapshot(viewSize);
        // The renderer is kept for later jobs, so it must let go of this world and camera here or
        // it would go on referring to them.
        renderer.setScene(nullptr);
        renderer.setPointOfView(nullptr);
    }
    putBack();
    return snapshot;
}

QImage QVESnapshotGenerator::scaledSnapshot(const QImage& snapshot, qint64 maxPixelCount) {
    const QSize target = thumbnailSize(snapshot.size(), maxPixelCount).toSize();
    if (target.isEmpty()) return {};
    // The target already has the snapshot's proportions, to within rounding, so the aspect needn't
    // be kept a second time.
    return snapshot.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void QVESnapshotGenerator::clearCacheForID(const QString& documentID) {
    if (d->cache.isEmpty()) return;
    if (auto it = d->cache.find(documentID); it != d->cache.end()) it->clear();
}

bool QVESnapshotGenerator::hasCachedSnapshots() const { return !d->cache.isEmpty(); }

void QVESnapshotGenerator::clearAllCache() { d->cache.clear(); }

bool QVESnapshotGenerator::hasCachedSnapshot(const QString& documentID, qint64 maxPixelCount) const {
    return d->cache.value(documentID).contains(maxPixelCount);
}

QSizeF QVESnapshotGenerator::thumbnailSize(const QSizeF& snapshotSize, qint64 maxPixelCount) {
    if (snapshotSize.isEmpty()) return {};
    // The smaller factor keeps both sides within the count: 1024 by 768 at 256 gives 0.25 and
    // 0.333, so 0.25 and a result of 256 by 192. A smaller snapshot is enlarged.
    const double s =
        std::min(double(maxPixelCount) / snapshotSize.height(), double(maxPixelCount) / snapshotSize.width());
    return {snapshotSize.width() * s, snapshotSize.height() * s};
}

std::shared_ptr<scene::Node> QVESnapshotGenerator::addCamera(scene::Scene& world) {
    auto cameraNode = scene::Node::node();
    auto camera = scene::Camera::camera();
    camera->setOrthographicScale(384);
    camera->setZFar(2000);
    cameraNode->setCamera(camera);
    cameraNode->setPosition({0, 0, 1000});
    world.rootNode()->addChildNode(cameraNode);
    return cameraNode;
}

QVESnapshotGenerator::Fit QVESnapshotGenerator::fitForBounds(const QRectF& bounds) {
    Fit fit;
    fit.viewSize = bounds.size();
    // Bounds of 200 by 100 at (-50, -20) give a scale of 50, the camera at (100, 50) and an offset
    // of (50, 20), which brings their corner to zero. The floor of 1 keeps the scale above zero
    // for very thin layers.
    fit.cameraScale = std::max(1.0, std::min(std::abs(bounds.width() * 0.5), std::abs(bounds.height() * 0.5)));
    fit.cameraPosition = QPointF(bounds.width() / 2, bounds.height() / 2);
    fit.nodeOffset = -bounds.topLeft();
    return fit;
}

int QVESnapshotGenerator::renderCount() const { return d->renderCount; }

void QVESnapshotGenerator::waitUntilIdle() {
    {
        std::unique_lock lock(d->mutex);
        d->idle.wait(lock, [&] { return d->stopping || (d->queue.empty() && !d->busy); });
    }
    // Delivers here without waiting for the main queue, so completions have run when this returns;
    // the deliveries already posted then find the list empty.
    d->deliver();
}
