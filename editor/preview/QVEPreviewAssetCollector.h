#pragma once

// Which assets a project offers one device: the thumbnail list and the main list of
// descriptors with their dates, and for models the identifiers of what they need. The
// device's kind picks among the per-device pictures of an image.

#include <library/model/QFNAction.h>
#include <library/model/QFNModel.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEDevice.h>
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/project/QVEProjectDocument.h>

#include <QHash>
#include <QList>

#include <optional>

// A list in which an asset (identifier and type) is listed once; the first entry stays.
class QVEAssetList {
public:
    void insert(const QVEAssetAbstractRef& asset);
    void unite(const QVEAssetList& other);
    const QList<QVEAssetAbstractRef>& entries() const { return entries_; }

private:
    QList<QVEAssetAbstractRef> entries_;
    QSet<QPair<QString, int>> keys_;
};

class QVEPreviewAssetCollector {
public:
    // None for a tablet of triple density: such a device is offered no pictures.
    static std::optional<QVEDesktopAssetManagerDeviceType> deviceTypeForDevice(const QVEDevice& device);
    static inline const QString thumbnailIDSuffix = QStringLiteral("-thumb");

    QVEPreviewAssetCollector(QVEProjectDocument& project, const QVEDevice& device,
                             const QHash<QString, QString>& trueIDForRefID = {});

    std::optional<QDateTime> modificationDateForModelID(const QString& identifier) const;
    bool assetExistsForModel(const QFNModel& model) const;
    QStringList requiredAssetIDsForModel(const QFNModel& model) const;
    QStringList requiredAssetIDsForAction(const QFNActionRef& action) const;
    QVEAssetList assetsForAction(const QFNActionRef& action) const;
    QVEAssetList assetsForModel(const QFNModel& model) const;
    QVEAssetList thumbnailList() const;
    QVEAssetList mainAssetList() const;

    // The image file for the device type, else for its fallback.
    QUrl imageURL(const QString& identifier) const;
    QUrl thumbnailURL(const QString& modelID) const;
    QFNModelRef modelForID(const QString& identifier) const;
    QString trueIDFromRefID(const QString& identifier) const { return trueIDForRefID_.value(identifier, identifier); }

private:
    QVEDesktopAssetManager& store() const { return *project_.assetManager(); }
    QUrl modelArchiveURL(const QString& identifier) const;

    QVEProjectDocument& project_;
    QVEDevice device_;
    std::optional<QVEDesktopAssetManagerDeviceType> deviceType_;
    QHash<QString, QString> trueIDForRefID_;
};
