#pragma once

// The canvas's node cache, as the desktop node factory asks it: nodes by key (the
// linker prefix, then the model's document identifier), held weakly so a node that
// leaves the scene drops out, with the modification date its image had when stored.
// A node is handed back only while its image still has that date, so nodes without
// an image (text, containers, linked objects) are never reused, and the root's own
// node is never stored.

#include <library/model/QFNModel.h>
#include <library/desktop/QFNDesktopNodeFactory.h>

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QVECanvasNodeCache : public QFNDesktopNodeCache {
public:
    using DateSource = std::function<std::optional<QDateTime>(const QString& assetID)>;
    using Visibility = std::function<bool(const QFNModelRef& model)>;

    void setDateSource(DateSource source) { dates_ = std::move(source); }
    void setVisibility(Visibility visibility) { visibility_ = std::move(visibility); }
    QString rootID() const { return rootID_; }
    void setRootID(const QString& identifier) { rootID_ = identifier; }

    QFNNodeRef cachedNodeForID(const QString& key, const QString& assetID) override;
    void updateNode(const QFNNodeRef& node, const QString& key, const QString& assetID) override;
    bool isModelVisible(const QFNModelRef& model) override { return !visibility_ || visibility_(model); }

    // The node under the model's identifier, else under its identifier and link.
    QFNNodeRef cachedNodeForModel(const QFNModelRef& model) const;
    QFNNodeRef cachedNodeForID(const QString& key) const;
    // Entries under prefixed keys stay.
    void clearCachedNodeForModel(const QFNModelRef& model);
    void clearCachedNodes();

private:
    std::optional<QDateTime> dateOf(const QString& assetID) const;

    QHash<QString, std::weak_ptr<QFNNode>> nodes_;
    QHash<QString, QDateTime> datesByKey_;
    DateSource dates_;
    Visibility visibility_;
    QString rootID_;
};
