/*
 * Runs one small state machine per tag and keeps the machines in a map under the manager's mutex.
 * A downloader moves from New through Checking to Available or Absent, and through Downloading
 * when its files are wanted and missing. Answers of the tag store arrive in callbacks that hold
 * the downloader weakly and carry the attempt number they were started with, so an answer that
 * outlived its attempt changes no status. The manager copies what it needs under its mutex and
 * calls the downloaders after letting it go.
 */
#include <foundation/mainqueue.h>
#include <foundation/notifications.h>
#include <player/QFNAssetManager.h>
#include <player/QFNPlayerConstants.h>

#include <algorithm>
#include <cmath>

// Tag downloader ---------------------------------------------------------------

std::shared_ptr<QFNTagDownloader> QFNTagDownloader::initWithTag(const QString& tag, foundation::TagStoreRef store) {
    auto downloader = std::make_shared<QFNTagDownloader>();
    downloader->tag_ = tag;
    downloader->store_ = store ? std::move(store) : foundation::defaultTagStore();
    // With no request yet and status New, this has nothing to cancel or end: it only makes the
    // first request and starts its check. Tag and store must be set before it.
    downloader->releaseDownload();
    // Takes over the priority the store already has for the tag, so that a new downloader does not
    // reset it to 0.
    downloader->setPriority(downloader->store_->preservationPriority(tag));
    downloader->queueDownload_ = false;
    return downloader;
}

foundation::TagRequestRef QFNTagDownloader::resourceRequest() const {
    std::lock_guard lock(lock_);
    return request_;
}

void QFNTagDownloader::downloadAssets() {
    // The flag is set before the check because a check already running reads it on completion. The
    // wish thus survives even when checkAssets() returns at once in Checking.
    queueDownload_ = true;
    checkAssets();
}

// Decides by status what a wish for the files means. Available and Downloading need nothing more,
// Checking is left to its callback, New asks the store first, and Failed or Absent go straight to
// a download if one is queued, without a second check.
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
        auto request = request_;
        // The request is called without the lock held; attempt and request were copied above for
        // that reason.
        lock.unlock();
        request->conditionallyBeginAccessing([weak, attempt](bool available) {
            auto self = weak.lock();
            if (!self) return;
            std::unique_lock inner(self->lock_);
            // A release or a newer download has raised attempt_ since, so this answer belongs to a
            // request state that no longer counts.
            if (attempt != self->attempt_) return;
            if (available)
                self->status_ = Available;
            else if (!self->queueDownload_)
                self->status_ = Absent;
            else {
                // lock_ is recursive: if it stayed held here, the unlock in startDownload() would
                // undo only one level and beginAccessing() would run under the lock.
                inner.unlock();
                self->startDownload();
            }
        });
        return;
    }
    case Failed:
    case Absent:
    default:
        lock.unlock();
        if (queueDownload_) startDownload();
        return;
    }
}

void QFNTagDownloader::startDownload() {
    std::unique_lock lock(lock_);
    const unsigned current = status();
    if (current == Available || current == Downloading) {
        queueDownload_ = false;
        return;
    }
    status_ = Downloading;
    // Raising the number also makes a check that has not answered yet stale. For example, a check
    // started with attempt 1 finds attempt_ at 2 and returns.
    const quint64 attempt = ++attempt_;
    auto request = request_;
    std::weak_ptr<QFNTagDownloader> weak = refAs<QFNTagDownloader>();
    // The priority held while not downloading is the store's; now it is the request's.
    const double p = priority_.load();
    // The exact comparison with 1.0 works because setPriority() clamps: 1.7 is stored as 1.0 and
    // becomes urgent, while 0.9 is passed on unchanged.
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
        // Drops the handler once the attempt has ended, whether it succeeded or failed.
        if (auto held = weakRequest.lock()) held->setProgressHandler(nullptr);
    });
}

// Moves the report to the main queue. The fraction is read when the block runs, not when it is
// queued, so several waiting blocks may report the same, newest value.
void QFNTagDownloader::postProgress() {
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
    // Must come before cancel(): a completion caused by cancelling then fails the attempt test and
    // cannot turn Absent into Failed.
    ++attempt_;
    request_->setProgressHandler(nullptr);
    request_->cancel();
    status_ = Absent;
}

// The order matters. Cancelling first turns Downloading into Absent, so endAccessing() is called
// just for a request whose access was recorded as granted, and only then is the request replaced.
void QFNTagDownloader::releaseDownload() {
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
    // NaN is caught first because it would pass through min and max unpredictably; it counts as 0,
    // and -0.2 becomes 0 as well.
    const double clamped = std::isnan(priority) ? 0.0 : std::max(std::min(priority, 1.0), 0.0);
    std::lock_guard lock(lock_);
    priority_ = clamped;
    if (status() == Downloading && request_)
        request_->setLoadingPriority(clamped == 1.0 ? foundation::TagRequest::UrgentLoadingPriority : clamped);
    else if (store_)
        store_->setPreservationPriority(tag_, clamped);
}

// Asset manager ----------------------------------------------------------------

std::shared_ptr<QFNAssetManager> QFNAssetManager::mainInstance() {
    static std::once_flag once;
    static std::shared_ptr<QFNAssetManager> instance;
    std::call_once(once, [] { instance = std::make_shared<QFNAssetManager>(); });
    return instance;
}

std::shared_ptr<QFNAssetManagerDataSource> QFNAssetManager::dataSource() const {
    std::lock_guard lock(mutex_);
    return dataSource_;
}

void QFNAssetManager::setDataSource(std::shared_ptr<QFNAssetManagerDataSource> dataSource) {
    std::lock_guard lock(mutex_);
    dataSource_ = std::move(dataSource);
}

QMap<QString, QFNTagDownloaderRef> QFNAssetManager::tagDownloaders() const {
    std::lock_guard lock(mutex_);
    return downloaders_;
}

void QFNAssetManager::setTagDownloaders(const QMap<QString, QFNTagDownloaderRef>& downloaders) {
    std::lock_guard lock(mutex_);
    downloaders_ = downloaders;
}

foundation::TagStoreRef QFNAssetManager::tagStore() const {
    std::lock_guard lock(mutex_);
    return store_ ? store_ : foundation::defaultTagStore();
}

void QFNAssetManager::setTagStore(foundation::TagStoreRef store) {
    std::lock_guard lock(mutex_);
    store_ = std::move(store);
}

// Answers null for an unknown tag, which callers test before use.
QFNTagDownloaderRef QFNAssetManager::downloader(const QString& tag) const {
    std::lock_guard lock(mutex_);
    return downloaders_.value(tag);
}

void QFNAssetManager::addTag(const QString& tag) { addTags(QStringList{tag}); }

void QFNAssetManager::addTags(const QStringList& tags) {
    if (!enabled_) return;
    const auto store = tagStore();
    for (const QString& tag : tags) {
        // Made outside the mutex, since creating a downloader already calls into the store.
        // Inserting replaces an earlier downloader of the same tag.
        auto downloader = QFNTagDownloader::initWithTag(tag, store);
        std::lock_guard lock(mutex_);
        downloaders_.insert(tag, downloader);
    }
    // The lock of the loop must be gone by now: beginAssetDownloading() takes the same mutex,
    // which is not recursive.
    if (beginDownloading_) beginAssetDownloading();
}

QStringList QFNAssetManager::tags() const {
    std::lock_guard lock(mutex_);
    return downloaders_.keys();
}

bool QFNAssetManager::assetsAreAvailableForTag(const QString& tag) const {
    if (!enabled_) return true;
    // When enabled, a tag that was not added counts as unavailable.
    const auto d = downloader(tag);
    return d && d->status() == QFNTagDownloader::Available;
}

float QFNAssetManager::downloadProgressForTag(const QString& tag) const {
    if (!enabled_ || assetsAreAvailableForTag(tag)) return 1.0f;
    const auto d = downloader(tag);
    return d ? d->progress() : 0.0f;
}

void QFNAssetManager::requestAssetsForTag(const QString& tag) {
    if (auto d = downloader(tag)) d->downloadAssets();
}

void QFNAssetManager::releaseAssetsForTag(const QString& tag) {
    if (auto d = downloader(tag)) d->releaseDownload();
}

QFNTagDownloaderRef QFNAssetManager::updateNotifierForTag(const QString& tag) const { return downloader(tag); }

void QFNAssetManager::beginAssetDownloading() {
    beginDownloading_ = true;
    // Walks a copy of the map, so the mutex is free while the downloaders call the store.
    for (const auto& d : tagDownloaders())
        if (d->status() != QFNTagDownloader::Available) d->downloadAssets();
}

void QFNAssetManager::updatePrioritiesWithActiveTag(const QString& activeTag) {
    // Fetched once, so one pass uses a single policy even if the data source is replaced
    // meanwhile.
    const auto source = dataSource();
    for (const auto& d : tagDownloaders()) d->setPriority(source ? source->priorityForTag(d->tag(), activeTag) : 0.0);
}
