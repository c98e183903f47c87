#pragma once

// What a view of the editor page asks the editor: the edited model's lists, items by
// identifier, pick lists, asset questions and thumbnails. The editor answers every
// call; the defaults here answer nothing, so a view's test can fake only what it needs.
// Item types of the two item queries: 0 and 1 layers, 2 actions, 5 sound effects.

#include <platform/foundation/object.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNModel.h>

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QVEEditorChildViewDataSource {
public:
    using ItemCompletion = std::function<void(const foundation::ObjectRef& item)>;
    using ImageCompletion = std::function<void(const QImage& image)>;
    using NameCompletion = std::function<void(const QString& name)>;
    using ItemFilter = std::function<bool(const foundation::ObjectRef& item)>;
    using MetadataCompletion = std::function<void(const QList<QFNElementMetaDataRef>& items)>;
    using AssetCompletion = std::function<void(const std::optional<QString>& chosen)>;

    virtual ~QVEEditorChildViewDataSource() = default;

    virtual void requestItemWithID(const QString& identifier, quint64 itemType, const ItemCompletion& completion) {
        if (completion) completion(nullptr);
        (void)identifier, (void)itemType;
    }
    // maxPixelCount: the longer side in points; the editor renders for the window's scale.
    virtual void requestThumbnailForModel(const QFNModelRef& model, qint64 maxPixelCount, bool makeLayersOpaque,
                                          const ImageCompletion& completion) {
        (void)model, (void)maxPixelCount, (void)makeLayersOpaque, (void)completion;
    }
    virtual void requestLinkedImageForModel(const QFNModelRef& model, const ImageCompletion& completion) {
        if (completion) completion(QImage());
        (void)model;
    }
    virtual void requestAssetNameForID(const QString& identifier, quint64 linkedType,
                                       const NameCompletion& completion) {
        (void)identifier, (void)linkedType, (void)completion;
    }
    // parentFullID: a full document identifier, or null for the edited model; filter may be empty.
    virtual void requestItemMetadataOfType(quint64 itemType, const QString& parentFullID, const ItemFilter& filter,
                                           const MetadataCompletion& completion) {
        if (completion) completion({});
        (void)itemType, (void)parentFullID, (void)filter;
    }
    // The choices for a key of an item; none when the editor offers none.
    virtual std::optional<QVariantList> selectableValuesForItem(const foundation::ObjectRef& item, const QString& key) {
        (void)item, (void)key;
        return std::nullopt;
    }
    virtual bool assetExistsForName(const QString& identifier, quint64 linkedType) {
        (void)identifier, (void)linkedType;
        return false;
    }

    // The edited model's top layers (a linked object: its root alone).
    virtual QFNModelSet layers() { return {}; }
    // The roots of the linked objects the edited model shows.
    virtual QList<QFNModelRef> smartObjectRootModels() { return {}; }
    // "" for the edited model, a linked object's root identifier for each linked object in reach.
    virtual QHash<QString, QFNActionSet> actions() { return {}; }
    virtual QHash<QString, QFNEventRuleSet> eventRules() { return {}; }
    // Opens the asset library on those sections (a bit set of its selection types) with
    // that asset preselected; the completion gets the chosen asset, or none when the
    // author cancels. Without an asset library nothing happens.
    virtual void chooseAsset(quint64 sections, const QString& preselected, const AssetCompletion& completion) {
        (void)sections, (void)preselected, (void)completion;
    }
    // The scene's conversations; none while a linked object is edited.
    virtual std::optional<QList<foundation::ObjectRef>> discourseBins() { return std::nullopt; }
};
