#pragma once

// What the page-wiring suites of the runtime and the player share: an asset source
// that answers only linked objects, and nodes built from a layer.

#include <platform/foundation/object.h>
#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNNode.h>

#include <QHash>

namespace testsupport {

// Linked objects by identifier; nothing else.
class ModelSource : public foundation::Object, public QFNAssetSource {
public:
    QHash<QString, QFNModelRef> models;
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString&, quint64, double) const override { return {}; }
    QUrl imageURLForID(const QString&, quint64, double) const override { return {}; }
    QUrl videoURLForID(const QString&) const override { return {}; }
    QFNModelRef modelForID(const QString& id) const override { return models.value(id); }
    QUrl modelURLForID(const QString&) const override { return {}; }
    QUrl audioURLForID(const QString&) const override { return {}; }
};

// A node built from the layer, inside the linked-object instance named by heritage.
inline QFNNodeRef nodeFor(const QFNModelRef& layer, const QString& heritage = {}) {
    auto node = QFNNode::node();
    node->updateDocumentIdentifierFromModel(*layer);
    node->setHeritageID(heritage);
    return node;
}

} // namespace testsupport
