/*
 * Keeps weak references to scene nodes under string keys, with the date each node's image had when
 * it was stored. Lookups that give an asset ID compare that date with the current one, while
 * lookups by key or model alone read only the node table. Both tables are filled in updateNode and
 * emptied together.
 */
#include <editor/hub/canvas/QVECanvasNodeCache.h>

std::optional<QDateTime> QVECanvasNodeCache::dateOf(const QString& assetID) const {
    if (!dates_ || assetID.isEmpty()) return std::nullopt;
    return dates_(assetID);
}

QFNNodeRef QVECanvasNodeCache::cachedNodeForID(const QString& key, const QString& assetID) {
    if (key.isEmpty() || key == rootID_) return nullptr;
    const auto stored = datesByKey_.constFind(key);
    if (stored == datesByKey_.cend()) return nullptr;
    const std::optional<QDateTime> now = dateOf(assetID);
    // A missing date on either side never matches.
    if (!now || !stored->isValid() || *now != *stored) return nullptr;
    // The date entry can outlive its node, so a matching date may still end in null here.
    return nodes_.value(key).lock();
}

void QVECanvasNodeCache::updateNode(const QFNNodeRef& node, const QString& key, const QString& assetID) {
    if (key.isEmpty() || key == rootID_ || !node) return;
    nodes_.insert(key, node);
    // Without a current date the old entry must go, or it could later vouch for a node it was
    // never stored with.
    if (const std::optional<QDateTime> date = dateOf(assetID))
        datesByKey_.insert(key, *date);
    else
        datesByKey_.remove(key);
}

QFNNodeRef QVECanvasNodeCache::cachedNodeForID(const QString& key) const { return nodes_.value(key).lock(); }

QFNNodeRef QVECanvasNodeCache::cachedNodeForModel(const QFNModelRef& model) const {
    if (!model) return nullptr;
    if (QFNNodeRef node = cachedNodeForID(model->documentID())) return node;
    if (model->linkedName().isEmpty()) return nullptr;
    return cachedNodeForID(model->documentID() + model->linkedName());
}

void QVECanvasNodeCache::clearCachedNodeForModel(const QFNModelRef& model) {
    if (!model) return;
    nodes_.remove(model->documentID());
    datesByKey_.remove(model->documentID());
}

void QVECanvasNodeCache::clearCachedNodes() {
    nodes_.clear();
    datesByKey_.clear();
}
