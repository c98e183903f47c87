#pragma once

#include <platform/foundation/object.h>
#include <platform/foundation/tagstore.h>

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// Holds a request of the platform's tag store (foundation/tagstore.h) for one tag:
// first asks whether the files are on the device, installs them when asked, reports
// progress with a notification on the main queue and passes a priority to the store.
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
