#pragma once

// A folder of asset folders, one per asset, named by its identifier, each with a
// "Config.json" ({"name": display name}) beside its files; and an index from
// identifier and from display name to the asset's record. The folder is
// authoritative: a listing scans it in the background and merges on the main queue.
// The index is used on the main thread only; assetURLForID reads only the folder
// binding and the disk, and may be called from any thread.

#include <platform/foundation/error.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/project/QVEPackageTransaction.h>
#include <editor/project/QVEProjectFiles.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

class QVEAssetFileManager : public std::enable_shared_from_this<QVEAssetFileManager> {
public:
    static inline const QString ConfigFilename = QStringLiteral("Config.json");
    static inline const QString ConfigNameKey = QStringLiteral("name");
    static inline const QString ContentFilename = QStringLiteral("Content");

    using InfosCompletion = std::function<void(const QList<QFNElementMetaDataRef>& infos, bool updated)>;

    // Identifiers besides document identifiers that this store's assets may have
    // (the fixed interface element names).
    explicit QVEAssetFileManager(const QStringList& fixedIdentifiers = {});
    virtual ~QVEAssetFileManager();

    virtual QStringList allowedExtensions() const { return {}; }
    // "<folder>/<id>/Content.<extension>" unchecked with an extension; without one the
    // first that exists among the allowed extensions.
    QUrl assetURLForID(const QString& identifier, const QString& extension = QString()) const;

    // The store folder inside the package folder (see QVEModelManager).
    void setManagingDirectory(const QUrl& folder, const QString& package = QString());
    QUrl managingDirectory() const;

    bool assetExistsForID(const QString& identifier) const;
    QFNElementMetaDataRef assetInfoForID(const QString& identifier) const;
    QString assetIDForName(const QString& name) const;
    QList<QFNElementMetaDataRef> assetInfos() const;
    int numberOfAssets() const { return int(byID_.size()); }

    // Calls the completion at once with the index and again on the main queue after
    // the scan has merged; nothing at all without a completion or a folder.
    void requestAssetInfos(InfosCompletion completion);

    // Copies the file in as a new asset named after it; empty when anything failed
    // (nothing is then recorded).
    QString addAsset(const QUrl& source);
    foundation::Error lastError() const { return lastError_; }
    // Forgets the last failure, so a caller can tell whether what it does next fails.
    void clearLastError() { lastError_ = {}; }
    // Removes an asset that has its content file.
    void removeAsset(const QString& identifier);
    // Takes the asset out of the store until the next save, which removes its folder; its
    // record (none for an unknown asset) is what restoreAsset needs to take it back.
    QFNElementMetaDataRef withdrawAsset(const QString& identifier);
    void restoreAsset(const QFNElementMetaDataRef& record);
    // Removes the asset's folder whatever it holds (an asset whose file went missing too).
    void removeAssetFolder(const QString& identifier);

    // Whether an identifier may name an asset folder of this store.
    bool isAssetIdentifier(const QString& identifier) const;

    // What imports add, replace or remove waits in this folder (outside the package) until
    // the project is saved; without one, imports write straight into the package.
    // `hold` makes the staging folder's root (and holds it) before the first use; false: no place.
    void setStagingDirectory(const QString& folder, std::function<bool()> hold = {});
    bool hasStagedChanges() const;
    // Adds what waits to a save into destinationFolder (this store's folder there).
    foundation::Error stageInto(QVEPackageTransaction& transaction, const QString& destinationFolder) const;
    // After the save committed: nothing waits any more.
    void finishStaging();

protected:
    QString folderPath() const;
    QString packagePath() const;
    // The asset's folder when the identifier and the folder are safe to use; else empty.
    QString assetFolder(const QString& identifier) const;
    // Where the asset's files are read: its staged folder, none once removed, else the package's.
    QString readFolder(const QString& identifier) const;
    // Where an import writes: the staged copy of the asset's folder, made on first use.
    QString writeFolder(const QString& identifier);
    bool isStaging() const;
    // Removed when the project is saved (a staged copy goes at once).
    void removeStaged(const QString& identifier);
    // A staged folder that was never filled goes, leaving nothing to save.
    void forgetStaged(const QString& identifier);
    // Writes "Config.json" unless the folder has one.
    foundation::Error writeConfigIfMissing(const QString& folder, const QString& name);
    void enter(const QFNElementMetaDataRef& record, const QString& nameKey);
    void drop(const QString& identifier);
    void fail(const foundation::Error& error) { lastError_ = error; }

private:
    QStringList fixedIdentifiers_;
    QVEStoreBinding binding_;
    QHash<QString, QFNElementMetaDataRef> byID_;
    QHash<QString, QFNElementMetaDataRef> byName_;
    foundation::Error lastError_;
    // Read from any thread (assetURLForID).
    mutable std::mutex stagingLock_;
    QString staging_;
    std::function<bool()> holdStaging_;
    QSet<QString> staged_;
    QSet<QString> removed_;
    // Taken out by withdrawAsset: their whole copies wait in the staging folder.
    QSet<QString> withdrawn_;
};

using QVEAssetFileManagerRef = std::shared_ptr<QVEAssetFileManager>;
