#include <editor/hub/QVESnapshotGenerator.h>

#include <QHash>
#include <QMap>

struct QVESnapshotGenerator::Impl {
    // documentID -> pixel count -> thumbnail.
    QHash<QString, QHash<qint64, QImage>> cache;
    // documentID -> pixel count -> completions waiting, in request order.
    QHash<QString, QMap<qint64, QList<Completion>>> waiting;
    int renders = 0;
};

QVESnapshotGenerator& QVESnapshotGenerator::sharedGenerator() {
    static QVESnapshotGenerator* generator = new QVESnapshotGenerator; // lives for the whole process
    return *generator;
}

QVESnapshotGenerator::QVESnapshotGenerator() : d(std::make_shared<Impl>()) {}
QVESnapshotGenerator::~QVESnapshotGenerator() = default;

void QVESnapshotGenerator::generateSnapshotFromModel(const QFNModelRef& model,
                                                     const std::shared_ptr<QFNAssetSource>& assetCatalog,
                                                     qint64 maxPixelCount, bool makeLayersOpaque,
                                                     const Completion& completion) {
    (void)assetCatalog, (void)makeLayersOpaque;
    if (!completion || !model || model->documentID().isEmpty()) return;
    const auto cached = d->cache.constFind(model->documentID());
    if (cached != d->cache.cend() && cached->contains(maxPixelCount)) return completion(cached->value(maxPixelCount));
    d->waiting[model->documentID()][maxPixelCount] << completion;
}

void QVESnapshotGenerator::clearCacheForID(const QString& documentID) {
    if (auto it = d->cache.find(documentID); it != d->cache.end()) it->clear();
}

void QVESnapshotGenerator::clearAllCache() { d->cache.clear(); }

bool QVESnapshotGenerator::hasCachedSnapshot(const QString& documentID, qint64 maxPixelCount) const {
    return d->cache.value(documentID).contains(maxPixelCount);
}

QSizeF QVESnapshotGenerator::thumbnailSize(const QSizeF& snapshotSize, qint64 maxPixelCount) {
    if (snapshotSize.isEmpty()) return {};
    const double s =
        std::min(double(maxPixelCount) / snapshotSize.height(), double(maxPixelCount) / snapshotSize.width());
    return {snapshotSize.width() * s, snapshotSize.height() * s};
}

QVESnapshotGenerator::Fit QVESnapshotGenerator::fitForBounds(const QRectF& bounds) {
    Fit fit;
    fit.viewSize = bounds.size();
    fit.cameraScale = std::max(1.0, std::min(std::abs(bounds.width() * 0.5), std::abs(bounds.height() * 0.5)));
    fit.cameraPosition = QPointF(bounds.width() / 2, bounds.height() / 2);
    fit.nodeOffset = -bounds.topLeft();
    return fit;
}

int QVESnapshotGenerator::renderCount() const { return d->renders; }

void QVESnapshotGenerator::waitUntilIdle() {}
