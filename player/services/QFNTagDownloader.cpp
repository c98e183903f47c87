/*
 * Moves one tag's request through a status machine: a check first, then a download when one is
 * queued, ending in available, absent or failed. Starting, cancelling and releasing each raise the
 * attempt number, and the request's callbacks compare the number they captured before they touch
 * the status. Callbacks hold the downloader weakly, so a pending answer doesn't keep it alive.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/services/QFNTagDownloader.h>

#include <algorithm>
#include <cmath>

// The tag and store must be set before releaseDownload, which finds no request to give up here,
// fetches the first one and starts its check. The store is read back through the member because
// the parameter may have been moved from.
std::shared_ptr<QFNTagDownloader> QFNTagDownloader::initWithTag(const QString& tag, foundation::TagStoreRef store) {
    auto downloader = std::make_shared<QFNTagDownloader>();
    downloader->tag_ = tag;
    downloader->store_ = store ? std::move(store) : foundation::defaultTagStore();
    downloader->releaseDownload();
    downloader->setPriority(downloader->store_->preservationPriority(tag));
    downloader->queueDownload_ = false;
    return downloader;
}

foundation::TagRequestRef QFNTagDownloader::resourceRequest() const {
    std::lock_guard lock(lock_);
    return request_;
}

// The flag is raised before the check, so a check already running also sees it when it answers and
// goes on to download.
void QFNTagDownloader::downloadAssets() {
    queueDownload_ = true;
    checkAssets();
}

void QFNTagDownloader::checkAssets() {
    std::unique_lock lock(lock_);
    switch (status()) {
    case Available:
    case Downloading:
        queueDownload_ = false;
        return;
    case Checking:
        // The running check reads queueDownload when it answers.
        return;
    case New: {
        status_ = Checking;
        const quint64 attempt = attempt_;
        std::weak_ptr<QFNTagDownloader> weak = refAs<QFNTagDownloader>();
        // The request is copied because releaseDownload may replace the member once the lock is
        // open. The callback takes the lock itself.
        auto request = request_;
        lock.unlock();
        request->conditionallyBeginAccessing([weak, attempt](bool available) {
            auto self = weak.lock();
            if (!self) return;
            std::unique_lock inner(self->lock_);
            // releaseDownload raised the number if it ran meanwhile, so an answer about the old
            // request can't overwrite the new one's status.
            if (attempt != self->attempt_) return;
            if (available)
                self->status_ = Available;
            else if (!self->queueDownload_)
                self->status_ = Absent;
            else {
                // The mutex is recursive: if this level stayed held, the unlock inside
                // startDownload would not really open it before the request is called.
                inner.unlock();
                self->startDownload();
            }
        });
        return;
    }
    case Failed:
    case Absent:
    default:
        // A failed or cancelled download is retried on the same request, but only when one is
        // queued.
        lock.unlock();
        if (queueDownload_) startDownload();
        return;
    }
}

void QFNTagDownloader::startDownload() {
    std::unique_lock lock(lock_);
    // Tested again under the lock, since another thread may have started the download after
    // checkAssets let go of it.
    const unsigned current = status();
    if (current == Available || current == Downloading) {
        queueDownload_ = false;
        return;
    }
    status_ = Downloading;
    const quint64 attempt = ++attempt_;
    auto request = request_;
    std::weak_ptr<QFNTagDownloader> weak = refAs<QFNTagDownloader>();
    // The priority held while not downloading is the store's; now it is the request's.
    const double p = priority_.load();
    // Comparing with exactly 1.0 works because setPriority clamps: 1.7 is stored as 1.0 and
    // becomes urgent, while 0.5 is passed as it is.
    request->setLoadingPriority(p == 1.0 ? foundation::TagRequest::UrgentLoadingPriority : p);
    request->setProgressHandler([weak, attempt](double) {
        auto self = weak.lock();
        if (self && attempt == self->attempt_) self->postProgress();
    });
    lock.unlock();
    // The request keeps its completion while the install runs: a strong hold on the request
    // from there would keep it, its store and the install alive after everyone let go.
    std::weak_ptr<foundation::TagRequest> weakRequest = request;
    request->beginAccessing([weak, attempt, weakRequest](const foundation::Error& error) {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard inner(self->lock_);
        if (attempt != self->attempt_) return;
        self->status_ = error ? Failed : Available;
        self->queueDownload_ = false;
        if (auto held = weakRequest.lock()) held->setProgressHandler(nullptr);
    });
}

void QFNTagDownloader::postProgress() {
    // The progress is read when the main queue runs the block, so the notification carries the
    // value of that moment, not the one that triggered it.
    std::weak_ptr<QFNTagDownloader> weak = refAs<QFNTagDownloader>();
    foundation::dispatchAsyncMain([weak] {
        auto self = weak.lock();
        if (!self) return;
        foundation::NotificationCenter::defaultCenter().post(
            QFNAssetManagerDownloadProgressUpdatedNotification, self,
            {{QFNAssetManagerDownloadTagKey, self->tag_},
             {QFNAssetManagerDownloadProgressKey, QVariant::fromValue(self->progress())}});
    });
}

void QFNTagDownloader::cancelDownload() {
    std::lock_guard lock(lock_);
    if (status() != Downloading) return;
    // Raised before cancel, so a completion that the cancelling itself sets off is ignored and the
    // status stays Absent.
    ++attempt_;
    request_->setProgressHandler(nullptr);
    request_->cancel();
    status_ = Absent;
}

void QFNTagDownloader::releaseDownload() {
    // Cancelling first turns Downloading into Absent, so endAccessing below runs only for access
    // that was really granted.
    cancelDownload();
    std::unique_lock lock(lock_);
    if (status() == Available && request_) request_->endAccessing();
    if (request_) request_->setProgressHandler(nullptr);
    request_ = store_->requestForTag(tag_);
    ++attempt_;
    status_ = New;
    lock.unlock();
    checkAssets();
}

float QFNTagDownloader::progress() const {
    std::lock_guard lock(lock_);
    if (status() == Failed || !request_) return 0.0f;
    return float(request_->fractionCompleted());
}

void QFNTagDownloader::setPriority(double priority) {
    // NaN needs its own case: every comparison with it is false, so min and max would pass it
    // through. Otherwise -0.2 gives 0 and 1.7 gives 1.
    const double clamped = std::isnan(priority) ? 0.0 : std::max(std::min(priority, 1.0), 0.0);
    std::lock_guard lock(lock_);
    priority_ = clamped;
    if (status() == Downloading && request_)
        request_->setLoadingPriority(clamped == 1.0 ? foundation::TagRequest::UrgentLoadingPriority : clamped);
    else if (store_)
        store_->setPreservationPriority(tag_, clamped);
}
