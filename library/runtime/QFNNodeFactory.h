#pragma once

// Turns a tree of models into a tree of layer nodes: one node per model of the
// class the model names, linked images and videos loaded, linked objects
// resolved through the asset source, every node filled by its model once its
// children are finished, and the finished root handed to a configuration block.

#include <platform/foundation/object.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNNodeParameters.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNTexture.h>

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Kept for callers that set one; this factory never consults it.
class QFNNodeFactoryCachingDataSource {
public:
    virtual ~QFNNodeFactoryCachingDataSource() = default;
};

class QFNNodeFactory : public foundation::Object {
    Q_OBJECT
public:
    using Configuration = std::function<void(const QFNNodeRef& node)>;
    using ModelConfiguration = std::function<void(const QFNModelRef& model)>;

    // Held by a shared pointer: linked objects finish through it.
    Q_INVOKABLE QFNNodeFactory() = default;
    static std::shared_ptr<QFNNodeFactory> mainInstance();

    // 1 on a phone, 2 on a TV, 0 on anything else.
    static quint64 defaultDeviceSpecification();

    // Calls the block once with the finished root: before returning when nothing
    // linked has to be read on the main thread's behalf, else from a later
    // main-queue turn. The caller's parameters are never changed.
    void createNodesFromModel(const QFNModelRef& model, const QVariantMap& parameters, Configuration configuration);
    // One level of a build; the block receives this level's finished node. The
    // editor's factory builds its levels its own way.
    virtual void createSubnodeFromModel(const QFNModelRef& model, const QFNModelRef& rootModel,
                                        const QVariantMap& parameters, Configuration configuration);
    // The model to build for a linked object (the linked document's root, else the
    // linking model itself); other models as they are.
    void loadModel(const QFNModelRef& model, ModelConfiguration configuration);

    QFNTextureRef loadTextureForImageNamed(const QString& name, const QSizeF& drawScale, quint64 deviceSpecification,
                                           double scale) const;
    QFNTextureRef loadTextureForImageNamed(const QString& name, quint64 deviceSpecification, double scale) const;

    // The device's variant of an asset file when it exists, else the fallback name.
    static QUrl assetURL(const QUrl& url, quint64 deviceSpecification);
    static QString assetModifierForDevice(quint64 deviceSpecification);
    static QString fallbackAssetModifierForDevice(quint64 deviceSpecification);

    // How a character builds a pose document: with a factory of its own over the
    // character's asset source.
    static void buildPoseNodes(const QFNModelRef& model, const QVariantMap& parameters,
                               const std::shared_ptr<QFNAssetSource>& source, std::function<void(QFNNodeRef)> done);

    // Hears each level below the root once it is filled: its model, node and the parameters it
    // was filled with, so a keeper of the nodes can fill that one node again after an edit.
    using LevelObserver =
        std::function<void(const QFNModelRef& model, const QFNNodeRef& node, const QVariantMap& parameters)>;
    void setLevelObserver(LevelObserver observer) { levelObserver_ = std::move(observer); }

    bool doesScaleImages() const { return false; }
    void preloadWithParameters(const QVariantMap&, Configuration) {}

    // Held weakly; read from the loading queue too.
    std::shared_ptr<QFNAssetSource> assetSource() const;
    void setAssetSource(const std::shared_ptr<QFNAssetSource>& source);
    std::shared_ptr<QFNNodeFactoryCachingDataSource> cachingDataSource() const;
    void setCachingDataSource(const std::shared_ptr<QFNNodeFactoryCachingDataSource>& source);

private:
    // What is being built above a level: the linked documents, outermost first (a
    // document met again inside itself is not read again), and the models (a model
    // that holds itself, as a damaged document can, is not walked into again).
    // A build's pictures, decoded side by side before its first level.
    struct PictureCache;
    struct BuildPath {
        QStringList documents;
        QList<const QFNModel*> models;
        std::shared_ptr<PictureCache> pictures;
    };
    void buildLevel(const QFNModelRef& model, const QFNModelRef& rootModel, const QVariantMap& parameters,
                    const BuildPath& path, Configuration configuration);
    void loadLinkedModel(const QFNModelRef& model, const QStringList& linkChain, ModelConfiguration configuration);
    void attachLinkedMedia(const QFNModelRef& model, QFNNode& node, const QVariantMap& parameters,
                           PictureCache* pictures) const;
    std::shared_ptr<PictureCache> decodePictures(const QFNModelRef& model, const QVariantMap& parameters) const;

    mutable std::mutex lock_;
    std::weak_ptr<QFNAssetSource> assetSource_;
    std::shared_ptr<QFNNodeFactoryCachingDataSource> cachingDataSource_;
    LevelObserver levelObserver_;
};

using QFNNodeFactoryRef = std::shared_ptr<QFNNodeFactory>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNNodeFactory)
