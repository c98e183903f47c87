#pragma once

// The player's view of on-demand resources: one tag downloader per tag, each
// holding a request of the platform's tag store (foundation/tagstore.h) for its
// tag. A downloader first asks whether the files are on the device, installs
// them when asked, reports progress with a notification on the main queue and
// passes a priority to the store. Disabled (the initial state), every tag counts
// as available and nothing is installed.

#include <foundation/object.h>
#include <foundation/tagstore.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class QFNTagDownloader : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag)
    Q_PROPERTY(unsigned status READ status)
    Q_PROPERTY(double priority READ priority WRITE setPriority)
public:
    enum Status : unsigned {
        Available = 0, // on the device, the request holds access
        Downloading = 1,
        Failed = 2,   // the last download ended with an error
        Absent = 3,   // found missing and no download asked for, or cancelled
        Checking = 4, // asking whether the files are present
        New = 5,      // a fresh request not asked yet
    };

    // A downloader of the tag over the store (the default store when none); starts its first check.
    static std::shared_ptr<QFNTagDownloader> initWithTag(const QString& tag, foundation::TagStoreRef store = nullptr);

    QString tag() const { return tag_; }
    unsigned status() const { return status_.load(); }
    foundation::TagRequestRef resourceRequest() const;
    bool queueDownload() const { return queueDownload_; }

    // Asks for the files: checks, then downloads when missing.
    void downloadAssets();
    // Stops a running download (status Absent); does nothing otherwise.
    void cancelDownload();
    // Gives up the files (the store may purge them) and starts afresh with a new request.
    void releaseDownload();
    bool assetsAreDownloaded() const { return status() == Available; }
    // 0 after a failure, else the request's fraction completed.
    float progress() const;
    // Clamped to 0...1; sets the loading priority while downloading (1 is urgent),
    // else the store's preservation priority of the tag.
    void setPriority(double priority);
    double priority() const { return priority_.load(); }

    // A downloader is made with initWithTag.
    QFNTagDownloader() = default;

private:
    void checkAssets();
    void startDownload();
    void postProgress();

    mutable std::recursive_mutex lock_;
    std::atomic<bool> queueDownload_{false};
    std::atomic<double> priority_{0.0};
    QString tag_;
    foundation::TagStoreRef store_;
    foundation::TagRequestRef request_;
    std::atomic<unsigned> status_{New};
    // Completions of an attempt that was cancelled or replaced are ignored.
    quint64 attempt_ = 0;
};

using QFNTagDownloaderRef = std::shared_ptr<QFNTagDownloader>;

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
