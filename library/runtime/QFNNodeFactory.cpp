/*
 * Turns a tree of story models into a tree of nodes, level by level. A build first decodes the
 * pictures it can already foresee, then makes one node per model, attaches its picture or film,
 * and puts a placeholder in the tree for each child. Each child's model is resolved, through a
 * linked document where it names one, and built by the same routine; its node then replaces the
 * placeholder. A level reports its node only after its children have settled, so results travel
 * from the leaves to the root, and on the main thread linked documents make that happen after the
 * starting call has returned. The factory must stay alive until then, because pending callbacks
 * hold it only weakly.
 */
#include <platform/foundation/dispatch.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/registry.h>
#include <platform/media/videoplayer.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNMovieMaterial.h>
#include <library/runtime/QFNNodeFactory.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <deque>
#include <optional>

namespace {

QSizeF drawScaleOf(const QVariantMap& parameters) {
    return QFNNodeParameters::sizeValue(parameters, QFNNodeFactoryDrawScaleKey).value_or(QSizeF(1, 1));
}

// A parameter given as a boxed value (a number here) whose boolean value is true.
bool boxedFlag(const QVariantMap& parameters, const QString& key) {
    return QFNNodeParameters::flagValue(parameters, key);
}

// Draw scales only size a texture, so a mirrored layer's sign is dropped and nothing is enlarged:
// 0.5 * -0.8 gives 0.4, and 2 * 0.75 gives 1. A NaN product, such as infinity times 0, counts as
// full size.
double cappedAtOne(double product) { return std::isnan(product) ? 1.0 : std::min(std::abs(product), 1.0); }

QSizeF layerScaleOf(const QFNModel& model) {
    if (auto* layer = dynamic_cast<const QFNSceneLayerModel*>(&model))
        return {layer->scaleWidth(), layer->scaleHeight()};
    // A model that is not a scene layer has no scale of its own, so it leaves the inherited draw
    // scale unchanged.
    return {1, 1};
}

// The model names its node class as text. When the registry yields no QFNNode for that name, a
// plain QFNNode stands in, so the callers need no null check.
QFNNodeRef newNodeOfClass(const QString& className) {
    if (auto node = foundation::makeObjectAs<QFNNode>(className)) return node;
    return std::make_shared<QFNNode>();
}

double deviceScaleOf(const QVariantMap& parameters) {
    return QFNNodeParameters::floatValue(parameters, QFNNodeFactoryDeviceScale).value_or(1.0f);
}

// This has to agree with the image branch of attachLinkedMedia: a layer accepted here but not
// there would have its picture decoded and never taken.
bool isImageLayer(const QFNModel& model) {
    auto* layer = dynamic_cast<const QFNSceneLayerModel*>(&model);
    return layer && !layer->linkedName().isEmpty() && layer->linkedType() == QFNLinkedTypeImage;
}

// The pictures of the image layers a build makes before it reads any linked document,
// one entry per layer, in the order the build asks for them.
void collectPictureNames(const QFNModelRef& model, QList<const QFNModel*>& path, QStringList& names) {
    // The model's own picture comes before those of its children, and the children are walked last
    // to first, because buildLevel attaches media and visits submodels in that order. Keep the two
    // walks in step.
    if (isImageLayer(*model)) names.append(model->linkedName());
    path.append(model.get());
    const QList<QFNModelRef> submodels = model->submodels().toList();
    for (qsizetype i = submodels.size() - 1; i >= 0; --i) {
        const QFNModelRef& submodel = submodels.at(i);
        // Submodels linking a document are left out, since their layers are known only once the
        // document is read. The path holds the ancestors alone, so a model that contains itself
        // ends the recursion, while one used in two branches is counted twice, as it is built
        // twice.
        if (!submodel || path.contains(submodel.get()) || submodel->linkedType() == QFNLinkedTypeModel) continue;
        collectPictureNames(submodel, path, names);
    }
    path.removeLast();
}

// Also runs on the worker threads of decodePictures, which checks beforehand that the source
// answers textures on any thread. The result is null when neither the source nor its bundle has
// the picture.
QFNTextureRef unscaledTexture(const std::shared_ptr<QFNAssetSource>& source, const QString& name,
                              quint64 deviceSpecification, double scale) {
    if (!source) return nullptr;
    if (QFNTextureRef texture = source->textureWithImageNamed(name, deviceSpecification, scale)) return texture;
    // The application's picture of that name, where the story's source has an application.
    const foundation::BundleRef bundle = source->resourceBundle();
    return bundle ? QFNTexture::textureWithImageNamed(name, *bundle) : nullptr;
}

// What one level waits for: a token of its own and one placeholder per child.
struct PendingLevel {
    // Starting at 1 keeps the level open while its children are still being started. With one
    // plain and one linked child the count goes 1, 2, back to 1 as the plain child finishes at
    // once, 2 for the linked one, 1 when the loop's own token is returned, and 0 when the linked
    // child arrives. A plain int is enough, as callbacks return on the thread that runs the build.
    int pending = 1;
    bool finished = false;
};

} // namespace

// Textures decoded for the image layers of one build, each handed out once, to the
// layer that asked for it. Read by the build's own thread only, after decoding ended.
struct QFNNodeFactory::PictureCache {
    double deviceScale = 1;
    QHash<QString, std::deque<QFNTextureRef>> textures;

    // No value means that nothing was decoded for this request and the caller must load the
    // picture itself. A value holding null means that decoding was tried and found no picture, so
    // it is not tried again.
    std::optional<QFNTextureRef> take(const QString& name, double scale) {
        auto it = textures.find(name);
        // The exact comparison of doubles works because both sides come from deviceScaleOf over
        // the same parameter. Textures decoded for another device scale must not be handed out.
        if (scale != deviceScale || it == textures.end() || it->empty()) return std::nullopt;
        QFNTextureRef texture = std::move(it->front());
        it->pop_front();
        return texture;
    }
};

std::shared_ptr<QFNNodeFactory> QFNNodeFactory::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNNodeFactory> shared;
    std::call_once(once, [] { shared = std::make_shared<QFNNodeFactory>(); });
    return shared;
}

// Uses a factory of its own, so the shared instance keeps its asset source. The new factory holds
// the source weakly, so the caller must keep it alive while the pose is built. A null model
// returns without calling done.
void QFNNodeFactory::buildPoseNodes(const QFNModelRef& model, const QVariantMap& parameters,
                                    const std::shared_ptr<QFNAssetSource>& source,
                                    std::function<void(QFNNodeRef)> done) {
    // The character's own story assets: its pose's pictures are the story's.
    auto factory = std::make_shared<QFNNodeFactory>();
    factory->setAssetSource(source);
    // The block keeps the factory alive while a linked pose part is read.
    factory->createNodesFromModel(model, parameters, [factory, done](const QFNNodeRef& node) {
        if (done) done(node);
    });
}

quint64 QFNNodeFactory::defaultDeviceSpecification() { return QFNRunningDeviceSpecification(); }

std::shared_ptr<QFNAssetSource> QFNNodeFactory::assetSource() const {
    std::lock_guard lock(lock_);
    // Only a weak reference is stored, so this gives null once the source's owner has let it go.
    // Callers take one strong copy and test it.
    return assetSource_.lock();
}

void QFNNodeFactory::setAssetSource(const std::shared_ptr<QFNAssetSource>& source) {
    std::lock_guard lock(lock_);
    assetSource_ = source;
}

std::shared_ptr<QFNNodeFactoryCachingDataSource> QFNNodeFactory::cachingDataSource() const {
    std::lock_guard lock(lock_);
    // Unlike the asset source, this one is owned by the factory and lives until it is replaced or
    // the factory goes.
    return cachingDataSource_;
}

void QFNNodeFactory::setCachingDataSource(const std::shared_ptr<QFNNodeFactoryCachingDataSource>& source) {
    std::lock_guard lock(lock_);
    cachingDataSource_ = source;
}

void QFNNodeFactory::createNodesFromModel(const QFNModelRef& model, const QVariantMap& parameters,
                                          Configuration configuration) {
    if (!model) return;
    // Passing the model as its own root makes buildLevel apply the autoplay zoom to its children.
    // The wrapper lets a caller leave the configuration empty.
    createSubnodeFromModel(model, model, parameters, [configuration](const QFNNodeRef& node) {
        if (configuration) configuration(node);
    });
}

void QFNNodeFactory::createSubnodeFromModel(const QFNModelRef& model, const QFNModelRef& rootModel,
                                            const QVariantMap& parameters, Configuration configuration) {
    if (!model) return;
    BuildPath path;
    // Decoding is complete before the first node is made, so the build reads the cache without a
    // lock.
    path.pictures = decodePictures(model, parameters);
    buildLevel(model, rootModel, parameters, path, std::move(configuration));
}

std::shared_ptr<QFNNodeFactory::PictureCache> QFNNodeFactory::decodePictures(const QFNModelRef& model,
                                                                             const QVariantMap& parameters) const {
    const auto source = assetSource();
    if (!source || !source->answersTexturesOnAnyThread()) return nullptr;
    QStringList names;
    QList<const QFNModel*> path;
    collectPictureNames(model, path, names);
    // A single picture gains nothing from parallel decoding; its layer loads it when it gets
    // there.
    if (names.size() < 2) return nullptr;
    // Names that are not plain are refused, with a warning, where the layer asks for them.
    names.removeIf([](const QString& name) { return !QFNIsPlainAssetName(name); });
    auto cache = std::make_shared<PictureCache>();
    cache->deviceScale = deviceScaleOf(parameters);
    const quint64 device = defaultDeviceSpecification();
    // Each worker writes only the slot of its own index, so no lock is needed. The hash is filled
    // afterwards on this thread, in list order, which also gives a name used by several layers one
    // queued texture per layer.
    std::vector<QFNTextureRef> decoded(size_t(names.size()));
    foundation::concurrentPerform(decoded.size(), [&](size_t i) {
        decoded[i] = unscaledTexture(source, names.at(qsizetype(i)), device, cache->deviceScale);
    });
    for (size_t i = 0; i < decoded.size(); ++i) cache->textures[names.at(qsizetype(i))].push_back(decoded[i]);
    return cache;
}

void QFNNodeFactory::attachLinkedMedia(const QFNModelRef& model, QFNNode& node, const QVariantMap& parameters,
                                       PictureCache* pictures) const {
    auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
    if (!layer || layer->linkedName().isEmpty()) return;
    const QString linkedName = layer->linkedName();
    if (layer->linkedType() == QFNLinkedTypeImage) {
        QSizeF scale = drawScaleOf(parameters);
        if (parameters.contains(QFNNodeFactoryPreventRedrawKey))
            scale = QSizeF(1, 1);
        else
            scale = QSizeF(std::min(std::abs(scale.width()), 1.0), std::min(std::abs(scale.height()), 1.0));
        const double deviceScale = deviceScaleOf(parameters);
        const std::optional<QFNTextureRef> decoded =
            pictures ? pictures->take(linkedName, deviceScale) : std::optional<QFNTextureRef>();
        // Cached textures are stored at full size and resized here, so both routes give the node a
        // texture at the same draw scale. The scale goes along to the node, which needs it to
        // relate the reduced texture to the layer's size.
        const QFNTextureRef texture =
            decoded ? QFNTexture::resizeTexture(*decoded, scale)
                    : loadTextureForImageNamed(linkedName, scale, defaultDeviceSpecification(), deviceScale);
        node.updateTextureWithTexture(texture, layer->tiles(), layer->rows(), layer->columns(), scale);
        // The sheet's pace goes with its counts; a stored interval that is not a positive number keeps the node's.
        const double interval = layer->frameInterval();
        if (interval > 0 && std::isfinite(interval)) node.setFrameInterval(interval);
    } else if (layer->linkedType() == QFNLinkedTypeVideo) {
        const auto source = assetSource();
        const QUrl url = source ? source->videoURLForID(linkedName) : QUrl();
        const QString subject = QStringLiteral("film ") + linkedName;
        if (url.isEmpty() && source) {
            static const QStringList kinds{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("mpeg")};
            const QString other = source->describeUnreadableAsset(linkedName, kinds);
            QFNReportAssetProblem(
                source.get(), subject,
                other.isEmpty() ? QStringLiteral("film %1 is not in the story bundle; its layer \"%2\" shows nothing")
                                      .arg(linkedName, layer->name())
                                : QStringLiteral("film %1 is %2, not a film; its layer \"%3\" shows nothing")
                                      .arg(linkedName, other, layer->name()));
        }
        // Captures by reference, so it may only be called before this method returns.
        const auto unplayable = [&](const foundation::Error& error) {
            QFNReportAssetProblem(source.get(), subject,
                                  QStringLiteral("film %1 cannot be played (%2); its layer \"%3\" shows nothing")
                                      .arg(linkedName, error.message(), layer->name()));
        };
        // Static content shows a film as a still picture of its first frame and creates no player.
        // Only local files can supply that frame; any other URL leaves the node without a picture.
        if (boxedFlag(parameters, QFNNodeFactoryUseStaticContentKey)) {
            foundation::Error error;
            const QImage frame =
                url.isLocalFile() ? media::VideoPlayer::firstFrameImage(url.toLocalFile(), &error) : QImage();
            if (!frame.isNull() && !error)
                node.updateTextureWithTexture(QFNTexture::textureWithImage(frame));
            else if (url.isLocalFile())
                unplayable(error);
        } else {
            node.setVideoURL(source ? source->videoURLForID(linkedName) : QUrl());
            // The status is read once, straight after the URL is set, so this reports only a
            // failure the player already knows of at that moment.
            const auto movie = std::dynamic_pointer_cast<QFNMovieMaterial>(node.videoPlayer());
            if (movie && movie->videoPlayer() && movie->videoPlayer()->status() == media::VideoPlayer::Status::Failed)
                unplayable(movie->videoPlayer()->error());
        }
    } else if (layer->linkedType() != QFNLinkedTypeNone && layer->linkedType() != QFNLinkedTypeModel &&
               layer->linkedType() != QFNLinkedTypeAudio) {
        QFNReportAssetProblem(assetSource().get(), QStringLiteral("linked type of ") + layer->name(),
                              QStringLiteral("the layer \"%1\" links %2 as a kind this player does not know "
                                             "(linkedType %3); it is not shown")
                                  .arg(layer->name(), linkedName)
                                  .arg(layer->linkedType()));
    }
}

void QFNNodeFactory::buildLevel(const QFNModelRef& model, const QFNModelRef& rootModel, const QVariantMap& parameters,
                                const BuildPath& path, Configuration configuration) {
    if (!model) return;
    // The path is copied for each level, so it lists only the ancestors of the branch being built.
    // Siblings may therefore use the same model or document without being taken for a loop. The
    // picture cache is shared by all the copies.
    BuildPath below = path;
    below.models.append(model.get());
    const QVariant linkerID = parameters.value(QFNNodeFactoryLinkerIDKey);
    const QFNNodeRef node = newNodeOfClass(model->nodeClass());
    // A character reads its pose documents through the story's assets, as its layers do.
    if (const auto character = std::dynamic_pointer_cast<QFNCharacterNode>(node))
        character->setAssetSource(assetSource());
    attachLinkedMedia(model, *node, parameters, below.pictures.get());

    auto finish = [model, node, parameters, configuration, linkerID] {
        QVariantMap finishing = parameters;
        // A picture kept at full size was not reduced by the draw scale, so the scale is withheld
        // from the node's properties too.
        if (boxedFlag(finishing, QFNNodeFactoryPreventRedrawKey) && model->linkedType() == QFNLinkedTypeImage)
            finishing.remove(QFNNodeFactoryDrawScaleKey);
        model->updateNodeProperties(node.get(), finishing);
        if (configuration) configuration(node);
        const QString linker = linkerID.typeId() == QMetaType::QString ? linkerID.toString() : QString();
        // Nodes below a linking layer carry the chain of linker IDs, except where it equals the
        // node's own document ID. This is settled after the configuration has run, so the document
        // ID is compared as it then stands, and the configuration sees the node before its
        // heritage ID is set.
        node->setHeritageID(linker.isNull() || node->documentID() == linker ? QString() : linker);
    };
    auto level = std::make_shared<PendingLevel>();
    auto settle = [level, finish] {
        if (--level->pending == 0 && !level->finished) {
            level->finished = true;
            finish();
        }
    };

    std::vector<scene::NodeRef> created;
    // The descendants the node already has are gathered first and removed afterwards, so the walk
    // does not run over a tree that changes under it. From here on the children come from the
    // submodels alone.
    node->enumerateHierarchy([&](const scene::NodeRef& descendant) {
        created.push_back(descendant);
        return true;
    });
    for (const scene::NodeRef& descendant : created) descendant->removeFromParentNode();

    QVariantMap childParameters = parameters;
    // The zoom enters once, at the root, and reaches deeper levels through the accumulated draw
    // scale. With base 1 and zoom 2 the children start from 2; a child scaled 0.4 gets 0.8, and
    // its own child scaled 0.5 gets 0.4. Multiplying by it again lower down would count it twice.
    if (model == rootModel) {
        const QSizeF base = drawScaleOf(parameters);
        const double zoom =
            QFNNodeParameters::floatValue(parameters, QFNNodeFactorySceneAutoplayZoomScale).value_or(1.0f);
        childParameters.insert(QFNNodeFactoryDrawScaleKey,
                               QSizeF(std::abs(base.width() * zoom), std::abs(base.height() * zoom)));
    } else {
        childParameters.remove(QFNNodeFactorySceneAutoplayZoomScale);
    }

    const QList<QFNModelRef> submodels = model->submodels().toList();
    // Children are added last to first: submodels A, B, C become child nodes C, B, A.
    for (qsizetype i = submodels.size() - 1; i >= 0; --i) {
        const QFNModelRef submodel = submodels.at(i);
        if (!submodel) continue;
        // Compares model objects, which catches a model nested in itself. A document that links
        // itself is caught by name in loadLinkedModel, since each reading may give new objects.
        if (below.models.contains(submodel.get())) {
            const auto source = assetSource();
            QFNReportAssetProblem(
                source.get(), QStringLiteral("layer ") + submodel->name(),
                QStringLiteral("layer %1 holds itself; it is left out inside itself").arg(submodel->name()));
            continue;
        }
        auto sub = std::make_shared<QVariantMap>(childParameters);
        const bool linksObject = submodel->linkedType() == QFNLinkedTypeModel;
        if (linksObject) {
            sub->insert(QFNNodeFactoryForceVisibility, true);
            const QVariant current = sub->value(QFNNodeFactoryLinkerIDKey);
            const QString prefix = current.typeId() == QMetaType::QString ? current.toString() : QString();
            // Linker IDs join along nested links: a layer with document ID "12" inside one with
            // "7" passes "712" to what it links, which tells apart several uses of one document.
            sub->insert(QFNNodeFactoryLinkerIDKey, prefix + submodel->documentID());
        }
        const QSizeF base = drawScaleOf(*sub);
        const QSizeF own = layerScaleOf(*submodel);
        sub->insert(QFNNodeFactoryDrawScaleKey,
                    QSizeF(cappedAtOne(base.width() * own.width()), cappedAtOne(base.height() * own.height())));

        // The placeholder holds the child's position, so a linked child that arrives late still
        // lands between the right siblings. It is added and counted before loading starts, because
        // the callback may run at once.
        auto placeholder = std::make_shared<QFNNode>();
        node->addChildNode(placeholder);
        ++level->pending;
        // The request to keep pictures at full size stops at a link; layers inside the linked
        // document are sized by the draw scale again.
        if (linksObject) sub->remove(QFNNodeFactoryPreventRedrawKey);

        std::weak_ptr<QFNNodeFactory> weakFactory = std::static_pointer_cast<QFNNodeFactory>(ref());
        BuildPath next = below;
        if (linksObject) next.documents.append(submodel->linkedName());
        // The chain passed here leaves out this link's own name, which only the levels below
        // receive. With the name already in it, every link would look like a repeat of itself.
        loadLinkedModel(submodel, below.documents, [=](const QFNModelRef& built) {
            auto factory = weakFactory.lock();
            // If the factory has gone, the child never settles, so neither this level nor those
            // above it report a node.
            if (!factory) return;
            factory->buildLevel(built, rootModel, *sub, next, [=](const QFNNodeRef& child) {
                QVariantMap applied = *sub;
                if (boxedFlag(applied, QFNNodeFactoryPreventRedrawKey) && submodel->linkedType() == QFNLinkedTypeImage)
                    applied.insert(QFNNodeFactoryDrawScaleKey, QSizeF(1, 1));
                // For a linked object the child already has the loaded model's properties; those
                // of the linking layer are applied after them.
                submodel->updateNodeProperties(child.get(), applied);
                // The observer sees the child with its properties applied but before it takes its
                // place under the parent.
                if (factory->levelObserver_) factory->levelObserver_(submodel, child, applied);
                node->replaceChildNode(placeholder, child);
                settle();
            });
        });
    }
    // Returns the level's own token. A level without children, or whose children have all finished
    // already, completes here.
    settle();
}

void QFNNodeFactory::loadModel(const QFNModelRef& model, ModelConfiguration configuration) {
    loadLinkedModel(model, {}, std::move(configuration));
}

void QFNNodeFactory::loadLinkedModel(const QFNModelRef& model, const QStringList& linkChain,
                                     ModelConfiguration configuration) {
    if (!configuration) configuration = [](const QFNModelRef&) {};
    if (!model || model->linkedType() != QFNLinkedTypeModel || model->linkedName().isNull()) {
        configuration(model);
        return;
    }
    const QString linkedName = model->linkedName();
    if (linkChain.contains(linkedName)) {
        const auto source = assetSource();
        QFNReportAssetProblem(source.get(), QStringLiteral("linked object ") + linkedName,
                              QStringLiteral("linked object %1 links itself through %2; it is built once, from the "
                                             "linking layer")
                                  .arg(linkedName, (linkChain + QStringList{linkedName}).join(QStringLiteral(" -> "))));
        // A repeated link goes on with the linking layer itself, which ends the loop and still
        // gives the caller a model.
        configuration(model);
        return;
    }
    // Held weakly so that a queued read does not prolong the source's life. If the source has gone
    // by then, the read gives null and the linking model is used in its place, as it is when the
    // document cannot be read.
    const std::weak_ptr<QFNAssetSource> weakSource = assetSource();
    auto read = [weakSource, linkedName]() -> QFNModelRef {
        const auto source = weakSource.lock();
        return source ? source->modelForID(linkedName) : nullptr;
    };
    auto finish = [model = QFNModelRef(model), configuration = std::move(configuration)](const QFNModelRef& loaded) {
        configuration(loaded ? loaded : model);
    };
    // Off the main thread the document is read in place and the callback runs before this returns.
    // On the main thread reading would block drawing, so it moves to a worker and the callback
    // comes later; callers must cope with both.
    if (!foundation::MainQueue::isMainThread()) {
        finish(read());
        return;
    }
    // The reader only passes the build on: it holds the nodes and models, whose last
    // release (animation state included) belongs on the main thread.
    foundation::DispatchQueue::global().async([read, finish = std::move(finish)]() mutable {
        QFNModelRef loaded = read();
        foundation::dispatchAsyncMain([finish = std::move(finish), loaded = std::move(loaded)] { finish(loaded); });
    });
}

QFNTextureRef QFNNodeFactory::loadTextureForImageNamed(const QString& name, const QSizeF& drawScale,
                                                       quint64 deviceSpecification, double scale) const {
    return QFNTexture::resizeTexture(unscaledTexture(assetSource(), name, deviceSpecification, scale), drawScale);
}

QFNTextureRef QFNNodeFactory::loadTextureForImageNamed(const QString& name, quint64 deviceSpecification,
                                                       double scale) const {
    return loadTextureForImageNamed(name, QSizeF(1, 1), deviceSpecification, scale);
}

QString QFNNodeFactory::assetModifierForDevice(quint64 deviceSpecification) {
    switch (deviceSpecification) {
    case QFNDeviceSpecificationPad:
        return QStringLiteral("~ipad");
    case QFNDeviceSpecificationPhone:
        return QStringLiteral("@2x~iphone");
    case QFNDeviceSpecificationTV:
        return QStringLiteral("~tv");
    default:
        return QString();
    }
}

QString QFNNodeFactory::fallbackAssetModifierForDevice(quint64 deviceSpecification) {
    return deviceSpecification == QFNDeviceSpecificationTV ? QStringLiteral("@2x") : QStringLiteral("");
}

QUrl QFNNodeFactory::assetURL(const QUrl& url, quint64 deviceSpecification) {
    const QFileInfo file(url.toLocalFile());
    // The base name runs to the last dot, so "a.b.png" splits into "a.b" and "png", and the
    // modifier goes between them: on a pad the first choice is "a.b~ipad.png".
    const QString base = file.completeBaseName();
    const QString extension = file.suffix();
    const QDir folder = file.dir();
    auto named = [&](const QString& modifier) {
        // One arg call with three values fills the places in a single pass, so a percent sign in
        // the file name is not taken for a placeholder.
        return folder.filePath(QStringLiteral("%1%2.%3").arg(base, modifier, extension));
    };
    const QString candidate = named(assetModifierForDevice(deviceSpecification));
    if (QFileInfo::exists(candidate)) return QUrl::fromLocalFile(candidate);
    return QUrl::fromLocalFile(named(fallbackAssetModifierForDevice(deviceSpecification)));
}
