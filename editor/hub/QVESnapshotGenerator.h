#pragma once

// Thumbnails of models, drawn offscreen: one render at a time on a thread of its own,
// cached per model and longer side in pixels. A newer request for a model cancels its
// queued or running render; the newest render answers every request waiting for the
// model, one resize per size asked. Requests, completions and clearing: main thread.

#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace scene {
class Node;
class OffscreenRenderer;
class Scene;
} // namespace scene

class QVESnapshotGenerator {
public:
    using Completion = std::function<void(const QImage& image)>;

    static QVESnapshotGenerator& sharedGenerator();

    QVESnapshotGenerator();
    ~QVESnapshotGenerator();
    QVESnapshotGenerator(const QVESnapshotGenerator&) = delete;
    QVESnapshotGenerator& operator=(const QVESnapshotGenerator&) = delete;

    // A cached thumbnail answers before the call returns; otherwise the completion runs
    // later on the main queue. No completion, or a model without identifier: nothing.
    void generateSnapshotFromModel(const QFNModelRef& model, const std::shared_ptr<QFNAssetSource>& assetCatalog,
                                   qint64 maxPixelCount, bool makeLayersOpaque, const Completion& completion);
    // A render of nodes its asker keeps: work runs on the render thread, after what is queued
    // before it, with that thread's renderer (made on first use); done hears what it drew on
    // the main queue. Neither is cancelled; the nodes are the asker's to keep from other threads.
    using NodeRender = std::function<QImage(std::unique_ptr<scene::OffscreenRenderer>& gl)>;
    void renderOnThread(NodeRender work, Completion done);
    // Caches a thumbnail made elsewhere as if this generator had drawn it.
    void storeSnapshot(const QString& documentID, qint64 maxPixelCount, const QImage& image);
    // Empties one model's cache (a render under way still stores its result).
    void clearCacheForID(const QString& documentID);
    bool hasCachedSnapshots() const;
    void clearAllCache();
    bool hasCachedSnapshot(const QString& documentID, qint64 maxPixelCount) const;

    // The size a snapshot is resized to: its longer side the pixel count, its aspect kept.
    static QSizeF thumbnailSize(const QSizeF& snapshotSize, qint64 maxPixelCount);
    // How a layer model is framed: the view size and the camera's scale and position.
    struct Fit {
        QSizeF viewSize;
        double cameraScale = 384;
        QPointF cameraPosition;
        QPointF nodeOffset; // added to every top node's position
    };
    static Fit fitForBounds(const QRectF& bounds);
    // The camera a thumbnail is drawn from, added to the world's root: orthographic, 384 points
    // high over the design size, from z = 1000 (a framed layer's Fit moves and scales it).
    static std::shared_ptr<scene::Node> addCamera(scene::Scene& world);

    // The world's top nodes drawn through the camera at the design size, or (framed) fitted to
    // their bounds; null when cancelled or nothing could draw. Render thread.
    static QImage drawNodes(const std::shared_ptr<scene::Scene>& world, const std::shared_ptr<scene::Node>& cameraNode,
                            bool framed, std::unique_ptr<scene::OffscreenRenderer>& gl,
                            const std::atomic<bool>* cancelled = nullptr);
    // A snapshot resized to thumbnailSize (null when that is empty).
    static QImage scaledSnapshot(const QImage& snapshot, qint64 maxPixelCount);

    // Renders started so far (cancelled ones that never drew aside): for tests and benchmarks.
    int renderCount() const;
    // Blocks until no render is queued or running, then delivers what finished (tests).
    void waitUntilIdle();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};
