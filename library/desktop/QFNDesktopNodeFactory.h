#pragma once

// The editor's node factory. The canvas rebuilds the edited scene's node tree after
// almost every edit, on its own queue, so this form asks the canvas (its caching
// data source) for a node built earlier for the same layer and asset and reuses it
// instead of loading the image again, builds only the sublayers the canvas shows,
// takes the device and scale from the build parameters, does not shrink textures,
// shows a sprite sheet's tile by mapping the whole image onto a tile-sized plane,
// and draws images on the main thread when the graphics card needs it.

#include <library/runtime/QFNNodeFactory.h>

#include <QSet>

#include <functional>

// The canvas's side of the node cache.
class QFNDesktopNodeCache : public QFNNodeFactoryCachingDataSource {
public:
    // A node built earlier under the key for the asset, or none.
    virtual QFNNodeRef cachedNodeForID(const QString& key, const QString& assetID) = 0;
    // Every node the factory has built or reused.
    virtual void updateNode(const QFNNodeRef& node, const QString& key, const QString& assetID) = 0;
    // Whether a sublayer is to be built at all.
    virtual bool isModelVisible(const QFNModelRef& model) = 0;
};

class QFNDesktopNodeFactory : public QFNNodeFactory {
    Q_OBJECT
public:
    Q_INVOKABLE QFNDesktopNodeFactory() = default;

    // The editor builds for a tablet unless the parameters name another device.
    static quint64 defaultDeviceSpecification() { return 0; }

    // Calls the block once, when the node and all its sublayer nodes are in place
    // (later than the return when a linked object loads on another thread).
    void createSubnodeFromModel(const QFNModelRef& model, const QFNModelRef& rootModel, const QVariantMap& parameters,
                                Configuration configuration) override;
    // The asset source's texture, unchanged.
    QFNTextureRef desktopTexture(const QString& name, quint64 deviceSpecification, double scale) const;

    // A plane of one tile's size showing the whole sheet scaled by (1 / columns,
    // 1 / rows) from its top-left corner (the first tile); a texture without size
    // shows nothing.
    static void updateTextureWithTexture(QFNNode& node, const QFNTextureRef& texture, quint64 tileCount,
                                         quint64 rowCount, quint64 columnCount);

    // The model's settings on its node, as the player's would be: this factory keeps whole
    // pictures on really scaled nodes, where the player draws pictures at their drawn size
    // on unscaled parents, so the ambient movement is given the player's size here.
    static void updateNodeProperties(const QFNModel& model, QFNNode* node, const QVariantMap& parameters);

    // Image work a building thread has handed to the main thread. The main thread
    // runs it from its queue; code that makes the main thread wait for a building
    // queue waits with waitOnMainThread instead, so that work still runs.
    static void performPendingMainThreadWork();
    static void waitOnMainThread(const std::function<bool()>& finished);

private:
    struct Level;
    void build(const QFNModelRef& model, const QFNModelRef& rootModel, const QVariantMap& parameters,
               QSet<const QFNModel*> path, QStringList linkChain, Configuration configuration);
    void attachContent(const QFNModelRef& model, QFNNode& node, const QVariantMap& parameters) const;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNDesktopNodeFactory)
