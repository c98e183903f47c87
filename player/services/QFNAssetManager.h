#pragma once

// The player's view of on-demand resources: one tag downloader per tag. Disabled
// (the initial state), every tag counts as available and nothing is installed.

#include <platform/foundation/object.h>
#include <platform/foundation/tagstore.h>
#include <player/services/QFNTagDownloader.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

// The host's priority policy.
class QFNAssetManagerDataSource {
public:
    virtual ~QFNAssetManagerDataSource() = default;
    virtual double priorityForTag(const QString& tag, const QString& activeTag) = 0;
};

class QFNAssetManager : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool beginDownloading READ beginDownloading WRITE setBeginDownloading)
    Q_PROPERTY(QStringList tags READ tags)
public:
    static std::shared_ptr<QFNAssetManager> mainInstance();
    QFNAssetManager() = default;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool beginDownloading() const { return beginDownloading_; }
    void setBeginDownloading(bool begin) { beginDownloading_ = begin; }
    std::shared_ptr<QFNAssetManagerDataSource> dataSource() const;
    void setDataSource(std::shared_ptr<QFNAssetManagerDataSource> dataSource);
    QMap<QString, QFNTagDownloaderRef> tagDownloaders() const;
    void setTagDownloaders(const QMap<QString, QFNTagDownloaderRef>& downloaders);
    // The store new downloaders use; the process's default store when none is set.
    foundation::TagStoreRef tagStore() const;
    void setTagStore(foundation::TagStoreRef store);

    // Only when enabled: a new downloader per tag (replacing any earlier one);
    // started at once when downloading has begun.
    void addTag(const QString& tag);
    void addTags(const QStringList& tags);
    QStringList tags() const;
    // True when disabled; else whether the tag's downloader has its files.
    bool assetsAreAvailableForTag(const QString& tag) const;
    // 1 when disabled or available; else the downloader's progress (0 without one).
    float downloadProgressForTag(const QString& tag) const;
    void requestAssetsForTag(const QString& tag);
    void releaseAssetsForTag(const QString& tag);
    // The object of the tag's progress notifications.
    QFNTagDownloaderRef updateNotifierForTag(const QString& tag) const;
    // From now on downloads run: starts every downloader not yet available.
    void beginAssetDownloading();
    // Every downloader's priority from the data source (0 without one).
    void updatePrioritiesWithActiveTag(const QString& activeTag);

private:
    QFNTagDownloaderRef downloader(const QString& tag) const;

    bool enabled_ = false;
    bool beginDownloading_ = false;
    mutable std::mutex mutex_;
    std::shared_ptr<QFNAssetManagerDataSource> dataSource_;
    QMap<QString, QFNTagDownloaderRef> downloaders_;
    foundation::TagStoreRef store_;
};
