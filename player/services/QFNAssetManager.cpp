/*
 * Keeps one downloader per tag in a map guarded by a mutex. Calls copy the map, or one reference
 * out of it, under the lock and then work on the downloaders with the lock released. addTags()
 * fills the map, and beginAssetDownloading() starts what is not yet available and makes later
 * additions start at once. While the manager is disabled, additions are ignored and availability
 * queries answer yes.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/services/QFNAssetManager.h>

#include <algorithm>
#include <cmath>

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

QFNTagDownloaderRef QFNAssetManager::downloader(const QString& tag) const {
    std::lock_guard lock(mutex_);
    return downloaders_.value(tag);
}

void QFNAssetManager::addTag(const QString& tag) { addTags(QStringList{tag}); }

void QFNAssetManager::addTags(const QStringList& tags) {
    if (!enabled_) return;
    const auto store = tagStore();
    for (const QString& tag : tags) {
        auto downloader = QFNTagDownloader::initWithTag(tag, store);
        // The lock covers this insert alone: std::mutex is not recursive, and
        // beginAssetDownloading() below takes it again through tagDownloaders().
        std::lock_guard lock(mutex_);
        downloaders_.insert(tag, downloader);
    }
    if (beginDownloading_) beginAssetDownloading();
}

QStringList QFNAssetManager::tags() const {
    std::lock_guard lock(mutex_);
    return downloaders_.keys();
}

bool QFNAssetManager::assetsAreAvailableForTag(const QString& tag) const {
    if (!enabled_) return true;
    const auto d = downloader(tag);
    return d && d->status() == QFNTagDownloader::Available;
}

float QFNAssetManager::downloadProgressForTag(const QString& tag) const {
    // An available tag reports 1 whatever its downloader's progress says; one still loading at 0.4
    // reports 0.4.
    if (!enabled_ || assetsAreAvailableForTag(tag)) return 1.0f;
    const auto d = downloader(tag);
    return d ? d->progress() : 0.0f;
}

void QFNAssetManager::requestAssetsForTag(const QString& tag) {
    // A tag without a downloader is ignored.
    if (auto d = downloader(tag)) d->downloadAssets();
}

void QFNAssetManager::releaseAssetsForTag(const QString& tag) {
    if (auto d = downloader(tag)) d->releaseDownload();
}

QFNTagDownloaderRef QFNAssetManager::updateNotifierForTag(const QString& tag) const { return downloader(tag); }

void QFNAssetManager::beginAssetDownloading() {
    beginDownloading_ = true;
    // Runs over a copy of the map, so downloadAssets() is called without the lock. A call from
    // addTags() also covers the earlier tags, not just the new ones.
    for (const auto& d : tagDownloaders())
        if (d->status() != QFNTagDownloader::Available) d->downloadAssets();
}

void QFNAssetManager::updatePrioritiesWithActiveTag(const QString& activeTag) {
    // Fetched once, so a source replaced during the loop cannot mix two policies.
    const auto source = dataSource();
    for (const auto& d : tagDownloaders()) d->setPriority(source ? source->priorityForTag(d->tag(), activeTag) : 0.0);
}
