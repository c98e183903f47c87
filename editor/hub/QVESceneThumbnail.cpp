/*
 * Renders a model's thumbnails and keeps the built nodes, so that a small edit refills a few nodes
 * instead of building all again. Requests gather by size until startIfReady finds no build or
 * render running; it then builds, or applies the edits and launches a draw. Both built and
 * finished call it again, which serves requests that arrived meanwhile.
 */
#include <platform/scene/scene.h>
#include <library/model/QFNNodeParameters.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNNodeFactory.h>
#include <editor/hub/QVEEditorChildView.h>
#include <editor/hub/QVESceneThumbnail.h>
#include <editor/hub/QVESnapshotGenerator.h>

// What a render draws: the world the built nodes were moved into, and its camera.
struct QVESceneThumbnail::Frame {
    std::shared_ptr<scene::Scene> world = scene::Scene::scene();
    scene::NodeRef camera;
    bool framed = false; // a layer is fitted to its bounds, a scene shown at the design size
};

// The object must be held by a shared_ptr, because build and launch take weak references to it.
// The generator is kept as a plain pointer and must outlive pending renders.
std::shared_ptr<QVESceneThumbnail> QVESceneThumbnail::make(const QFNModelRef& model,
                                                           const std::shared_ptr<QFNAssetSource>& catalog,
                                                           QVESnapshotGenerator* generator) {
    std::shared_ptr<QVESceneThumbnail> made(new QVESceneThumbnail);
    made->model_ = model;
    made->catalog_ = catalog;
    made->generator_ = generator ? generator : &QVESnapshotGenerator::sharedGenerator();
    return made;
}

QVESceneThumbnail::~QVESceneThumbnail() = default;

void QVESceneThumbnail::modelEdited(const QFNModelRef& model, quint64 influence) {
    // A pending rebuild reads the whole model anyway, so single edits need no record.
    if (!model || rebuild_) return;
    if (influence & (QVENodeInfluenceCacheInvalid | QVENodeInfluenceFullRedraw)) return invalidate();
    for (const std::weak_ptr<QFNModel>& known : edited_)
        if (known.lock() == model) return;
    // Edits made during a build or render wait here and are applied before the next draw, so the
    // nodes are not changed under a running one.
    edited_ << model;
}

void QVESceneThumbnail::invalidate() {
    // Starts no work itself. Set during a build, the flag survives, and built leads to another
    // build if requests are waiting.
    rebuild_ = true;
    edited_.clear();
}

void QVESceneThumbnail::render(qint64 maxPixelCount, const Completion& completion) {
    if (!completion) return;
    // Two requests for one size and one for another make one draw, two scaled images and three
    // completion calls.
    asked_[maxPixelCount] << completion;
    startIfReady();
}

void QVESceneThumbnail::startIfReady() {
    if (rendering_ || building_ || asked_.isEmpty()) return;
    const QFNModelRef model = model_.lock();
    if (!model || !catalog_.lock()) {
        asked_.clear(); // nothing left to draw: no answer, as for a model without assets
        return;
    }
    // applyEdits must come last, as it empties the edit list. If it fails halfway, the build
    // replaces the partly updated nodes.
    if (rebuild_ || !frame_ || !applyEdits()) return build(model);
    launch(model);
}

// Only the edited layers' nodes; false when one has no node of its own to fill.
bool QVESceneThumbnail::applyEdits() {
    const QList<std::weak_ptr<QFNModel>> edited = std::exchange(edited_, {});
    for (const std::weak_ptr<QFNModel>& weak : edited) {
        const QFNModelRef model = weak.lock();
        if (!model) continue;
        const auto entry = nodes_.constFind(model.get());
        // The map is keyed by address, which a new model may reuse after an old one is freed;
        // comparing the weak reference catches that.
        if (entry == nodes_.cend() || entry->model.lock() != model) return false;
        model->updateNodeProperties(entry->node.get(), entry->parameters);
    }
    return true;
}

void QVESceneThumbnail::build(const QFNModelRef& model) {
    // Cleared before the work starts, so that an invalidate during the build is not lost.
    rebuild_ = false;
    building_ = true;
    edited_.clear();
    nodes_.clear();
    frame_.reset();
    ++builds_;
    factory_ = std::make_shared<QFNNodeFactory>();
    factory_->setAssetSource(catalog_.lock());
    // This object owns the factory, which holds the observer; a strong reference here would form a
    // cycle.
    std::weak_ptr<QVESceneThumbnail> weak = weak_from_this();
    factory_->setLevelObserver([weak](const QFNModelRef& level, const QFNNodeRef& node, const QVariantMap& parameters) {
        if (const auto self = weak.lock()) self->nodes_.insert(level.get(), {level, node, parameters});
    });
    const QVariantMap parameters{{QFNNodeFactoryUseStaticContentKey, true}, {QFNNodeFactoryUseOpaqueLayers, false}};
    factory_->createNodesFromModel(model, parameters, [weak, model](const QFNNodeRef& root) {
        if (const auto self = weak.lock()) self->built(model, root);
    });
}

void QVESceneThumbnail::built(const QFNModelRef& model, const QFNNodeRef& root) {
    building_ = false;
    factory_.reset();
    auto frame = std::make_shared<Frame>();
    frame->camera = QVESnapshotGenerator::addCamera(*frame->world);
    frame->framed = !std::dynamic_pointer_cast<QFNSceneModel>(model);
    // Without a root the frame stays empty but is still set, so the waiting requests go on to a
    // draw instead of another build.
    if (root) {
        if (frame->framed) {
            frame->world->rootNode()->addChildNode(root);
        } else {
            const std::vector<scene::NodeRef> children = root->childNodes();
            for (const scene::NodeRef& child : children) frame->world->rootNode()->addChildNode(child);
        }
    }
    frame_ = frame;
    startIfReady();
}

void QVESceneThumbnail::launch(const QFNModelRef& model) {
    rendering_ = true;
    ++renders_;
    // Takes the requests out, so later ones queue for the next render.
    const QMap<qint64, QList<Completion>> asked = std::exchange(asked_, {});
    auto sized = std::make_shared<QMap<qint64, QImage>>();
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) sized->insert(it.key(), QImage());
    const std::shared_ptr<Frame> frame = frame_;
    auto work = [frame, sized](std::unique_ptr<scene::OffscreenRenderer>& gl) {
        QImage snapshot = QVESnapshotGenerator::drawNodes(frame->world, frame->camera, frame->framed, gl);
        if (!snapshot.isNull())
            for (auto it = sized->begin(); it != sized->end(); ++it)
                *it = QVESnapshotGenerator::scaledSnapshot(snapshot, it.key());
        return snapshot;
    };
    std::weak_ptr<QVESceneThumbnail> weak = weak_from_this();
    QVESnapshotGenerator* generator = generator_;
    const QString identifier = model->documentID();
    // The frame rides along, so the nodes are let go on the main thread.
    generator_->renderOnThread(work, [weak, asked, sized, frame, generator, identifier](const QImage&) {
        for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
            const QImage thumbnail = sized->value(it.key());
            // A failed draw leaves the images null: nothing is stored and those completions are
            // not called.
            if (thumbnail.isNull()) continue;
            generator->storeSnapshot(identifier, it.key(), thumbnail);
            for (const Completion& completion : it.value()) completion(thumbnail);
        }
        // Runs after the completions, so a render asked from inside one is queued and started
        // here. The completions run even if this object is gone.
        if (const auto self = weak.lock()) self->finished();
    });
}

void QVESceneThumbnail::finished() {
    rendering_ = false;
    startIfReady();
}
