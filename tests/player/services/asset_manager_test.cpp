/*
 * Drives the asset manager and its per-tag downloaders against a scripted tag store that installs
 * nothing until a test tells it to. Adding a tag to an enabled manager makes a downloader that
 * first asks the store whether the tag is present, and ends up available or absent; a download
 * starts only when one is asked for. The store's answers come back through the main queue, so the
 * tests call drain() between a step and the state they expect, and a status read before it is the
 * one in between. Progress notifications are collected by the fixture for comparison.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/services/QFNAssetManager.h>

#include <gtest/gtest.h>

#include <tests/support/scriptedtagstore.h>

#include <cmath>

using foundation::MainQueue;
using foundation::NotificationCenter;

namespace {

// The sender is kept as a bare address, good for comparing identity and not for reaching the
// object.
struct Posted {
    QString tag;
    float progress;
    const void* sender;
};

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_shared<testsupport::ScriptedTagStore>();
        manager_ = std::make_shared<QFNAssetManager>();
        manager_->setTagStore(store_);
        token_ = NotificationCenter::defaultCenter().addObserver(
            QFNAssetManagerDownloadProgressUpdatedNotification, {}, [this](const foundation::Notification& n) {
                // The observer is registered without a sender, so it hears every downloader. The
                // sender is recorded so that a test can check who posted.
                posted_.push_back({n.userInfo.value(QFNAssetManagerDownloadTagKey).toString(),
                                   n.userInfo.value(QFNAssetManagerDownloadProgressKey).toFloat(),
                                   n.object.identity()});
            });
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to be removed before the fixture is
        // destroyed. Cancelling the queue keeps leftover work from running in the next test.
        NotificationCenter::defaultCenter().removeObserver(token_);
        MainQueue::main().cancelAll();
    }
    void drain() { MainQueue::main().drain(); }
    // Only for tags already added to an enabled manager: updateNotifierForTag gives null for
    // others.
    unsigned status(const QString& tag) { return manager_->updateNotifierForTag(tag)->status(); }

    std::shared_ptr<testsupport::ScriptedTagStore> store_;
    std::shared_ptr<QFNAssetManager> manager_;
    foundation::ObserverToken token_ = 0;
    std::vector<Posted> posted_;
};

// Answers outside 0 to 1 on purpose, 1.5 for the active tag and -0.2 for the rest, so that the
// clamping has something to do. It also records each question with the active tag passed along.
class FixedPriorities : public QFNAssetManagerDataSource {
public:
    QList<QPair<QString, QString>> asked;
    double priorityForTag(const QString& tag, const QString& activeTag) override {
        asked.append({tag, activeTag});
        return tag == activeTag ? 1.5 : -0.2;
    }
};

} // namespace

TEST_F(AssetManagerTest, DisabledEveryTagIsAvailableAndNothingIsMade) {
    EXPECT_FALSE(manager_->isEnabled());
    EXPECT_TRUE(manager_->assetsAreAvailableForTag("anything"));
    EXPECT_FLOAT_EQ(manager_->downloadProgressForTag("anything"), 1.0f);
    manager_->addTags({"a", "b"});
    EXPECT_TRUE(manager_->tags().isEmpty());
    manager_->beginAssetDownloading();
    drain();
    // "a" was added and downloads were begun, but a disabled manager kept no tag, so there was
    // nothing to start.
    EXPECT_FALSE(store_->isInstalling("a"));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(AssetManagerTest, APresentTagIsCheckedAndAvailableWithoutADownload) {
    store_->setPresent("a", true);
    manager_->setEnabled(true);
    auto downloader = QFNTagDownloader::initWithTag("a", store_);
    // Made new, then checking at once.
    EXPECT_EQ(downloader->status(), QFNTagDownloader::Checking);
    drain();
    EXPECT_EQ(downloader->status(), QFNTagDownloader::Available);
    EXPECT_EQ(store_->accessCount("a"), 1);

    manager_->addTag("a");
    // The tag is present in the store, yet it counts as unavailable until the check has come back
    // through the queue.
    EXPECT_FALSE(manager_->assetsAreAvailableForTag("a"));
    drain();
    EXPECT_TRUE(manager_->assetsAreAvailableForTag("a"));
    EXPECT_FLOAT_EQ(manager_->downloadProgressForTag("a"), 1.0f);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(AssetManagerTest, AnAbsentTagDownloadsOnceDownloadsBeginWithRisingProgress) {
    manager_->setEnabled(true);
    manager_->addTags({"b", "c"});
    drain();
    EXPECT_EQ(status("b"), QFNTagDownloader::Absent);
    // The check found "b" absent, but downloads have not begun, so it waits instead of installing.
    EXPECT_FALSE(store_->isInstalling("b"));
    EXPECT_FLOAT_EQ(manager_->downloadProgressForTag("b"), 0.0f);
    EXPECT_EQ(manager_->tags(), QStringList({"b", "c"}));

    manager_->beginAssetDownloading();
    EXPECT_EQ(status("b"), QFNTagDownloader::Downloading);
    EXPECT_TRUE(store_->isInstalling("b"));
    // These fractions are exact in binary, so the float values posted can be compared with ==
    // further down. The queue is drained after each report so that it is delivered before the
    // next.
    for (double f : {0.25, 0.5, 1.0}) {
        store_->reportProgress("b", f);
        drain();
    }
    store_->finishInstall("b");
    drain();
    EXPECT_EQ(status("b"), QFNTagDownloader::Available);
    EXPECT_TRUE(manager_->assetsAreAvailableForTag("b"));

    std::vector<float> values;
    for (const Posted& p : posted_) {
        // "c" was added as well, but the store reports no progress for it, so every notification
        // must belong to "b".
        EXPECT_EQ(p.tag, "b");
        EXPECT_EQ(p.sender, manager_->updateNotifierForTag("b").get());
        values.push_back(p.progress);
    }
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 1.0f}));

    // A tag added now starts at once.
    manager_->addTag("d");
    drain();
    EXPECT_EQ(status("d"), QFNTagDownloader::Downloading);
}

TEST_F(AssetManagerTest, AFailedDownloadCountsAsNothingAndIsTriedAgain) {
    manager_->setEnabled(true);
    manager_->addTag("b");
    // The request comes while the tag is still being checked. It is remembered, and the download
    // starts once the check finds the tag absent.
    manager_->requestAssetsForTag("b");
    drain();
    ASSERT_EQ(status("b"), QFNTagDownloader::Downloading);
    store_->reportProgress("b", 0.7);
    drain();
    store_->finishInstall("b", foundation::Error(foundation::TagStoreErrorDomain, 3, "disk full"));
    drain();
    EXPECT_EQ(status("b"), QFNTagDownloader::Failed);
    // The 0.7 reached before the failure is not kept: a failed download counts as 0.
    EXPECT_FLOAT_EQ(manager_->downloadProgressForTag("b"), 0.0f);
    // Queueing is refused after a failure. Beginning downloads again is what moves the tag from
    // Failed back to Downloading.
    EXPECT_FALSE(manager_->updateNotifierForTag("b")->queueDownload());
    manager_->beginAssetDownloading();
    EXPECT_EQ(status("b"), QFNTagDownloader::Downloading);
}

TEST_F(AssetManagerTest, CancelStopsOnlyARunningDownloadAndItsLateAnswerIsIgnored) {
    manager_->setEnabled(true);
    store_->setPresent("a", true);
    manager_->addTags({"a", "b"});
    drain();
    auto a = manager_->updateNotifierForTag("a");
    a->cancelDownload();
    // Cancelling outside a download must change nothing: a present tag stays available and, below,
    // an absent one stays absent.
    EXPECT_EQ(a->status(), QFNTagDownloader::Available);
    auto b = manager_->updateNotifierForTag("b");
    b->cancelDownload();
    EXPECT_EQ(b->status(), QFNTagDownloader::Absent);

    b->downloadAssets();
    ASSERT_EQ(b->status(), QFNTagDownloader::Downloading);
    // Cancelled before the queue is drained, so any answer of the stopped request can arrive only
    // afterwards. The drain below gives it that chance, and the status must stay Absent.
    b->cancelDownload();
    EXPECT_EQ(b->status(), QFNTagDownloader::Absent);
    drain();
    EXPECT_EQ(b->status(), QFNTagDownloader::Absent);
    EXPECT_FALSE(store_->isInstalling("b"));
}

TEST_F(AssetManagerTest, ReleaseGivesUpAccessAndChecksAfreshWithANewRequest) {
    manager_->setEnabled(true);
    store_->setPresent("a", true);
    manager_->addTag("a");
    drain();
    auto a = manager_->updateNotifierForTag("a");
    // Holding the old request keeps its address from being reused, so the comparison after the
    // release really tells two requests apart.
    const auto first = a->resourceRequest();
    ASSERT_EQ(store_->accessCount("a"), 1);
    manager_->releaseAssetsForTag("a");
    EXPECT_NE(a->resourceRequest(), first);
    // Access is given up within the call itself, before any drain. The fresh check then ends at
    // Available again, as the tag is still in the store.
    EXPECT_EQ(store_->accessCount("a"), 0);
    EXPECT_EQ(a->status(), QFNTagDownloader::Checking);
    drain();
    EXPECT_EQ(a->status(), QFNTagDownloader::Available);

    // Released while downloading: the download asked for starts again on the new
    // request, and only that request's answer counts.
    manager_->addTag("b");
    manager_->requestAssetsForTag("b");
    drain();
    auto b = manager_->updateNotifierForTag("b");
    ASSERT_EQ(b->status(), QFNTagDownloader::Downloading);
    const auto old = b->resourceRequest();
    b->releaseDownload();
    drain();
    EXPECT_EQ(b->status(), QFNTagDownloader::Downloading);
    EXPECT_NE(b->resourceRequest(), old);
    store_->finishInstall("b");
    drain();
    EXPECT_EQ(b->status(), QFNTagDownloader::Available);
}

TEST_F(AssetManagerTest, PrioritiesAreClampedAndGoWhereTheStatusSays) {
    manager_->setEnabled(true);
    manager_->addTags({"a", "b"});
    drain();
    auto a = manager_->updateNotifierForTag("a");
    // Pairs of the priority given and the one stored. NaN is stored as 0, and the last row leaves
    // the priority at 1.0, which the download below starts with.
    const std::pair<double, double> table[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.3, 0.3}, {NAN, 0.0}, {1.0, 1.0}};
    for (const auto& [given, stored] : table) {
        a->setPriority(given);
        EXPECT_DOUBLE_EQ(a->priority(), stored) << given;
        EXPECT_DOUBLE_EQ(store_->preservationPriority("a"), stored) << given;
    }
    a->downloadAssets();
    ASSERT_EQ(a->status(), QFNTagDownloader::Downloading);
    EXPECT_EQ(a->resourceRequest()->loadingPriority(), foundation::TagRequest::UrgentLoadingPriority)
        << "the priority held before the download starts it";
    // Going down to 0.2 first shows that 1.0 sets the urgent priority anew, not that it was merely
    // left over from the start.
    a->setPriority(0.2);
    a->setPriority(1.0);
    EXPECT_EQ(a->resourceRequest()->loadingPriority(), foundation::TagRequest::UrgentLoadingPriority);
    a->setPriority(0.4);
    EXPECT_DOUBLE_EQ(a->resourceRequest()->loadingPriority(), 0.4);
    // During a download a new priority goes to the request alone. The store still has the 1.0 from
    // the last row of the table.
    EXPECT_DOUBLE_EQ(store_->preservationPriority("a"), 1.0);

    // Without a data source every priority is 0; with one, its answers clamped.
    manager_->updatePrioritiesWithActiveTag("b");
    EXPECT_DOUBLE_EQ(a->priority(), 0.0);
    auto source = std::make_shared<FixedPriorities>();
    manager_->setDataSource(source);
    manager_->updatePrioritiesWithActiveTag("b");
    // The answer 1.5 for the active tag is cut to 1.0, and -0.2 for "a" is raised to 0.0. The
    // source is asked once for each of the two tags.
    EXPECT_DOUBLE_EQ(manager_->updateNotifierForTag("b")->priority(), 1.0);
    EXPECT_DOUBLE_EQ(a->priority(), 0.0);
    EXPECT_EQ(source->asked.size(), 2);
    EXPECT_EQ(source->asked.first().second, "b");
}

TEST_F(AssetManagerTest, UnknownTagsAreUnavailableWhileEnabledAndOperationsOnThemDoNothing) {
    manager_->setEnabled(true);
    EXPECT_FALSE(manager_->assetsAreAvailableForTag("never"));
    EXPECT_FLOAT_EQ(manager_->downloadProgressForTag("never"), 0.0f);
    manager_->requestAssetsForTag("never");
    manager_->releaseAssetsForTag("never");
    EXPECT_FALSE(manager_->updateNotifierForTag("never"));
}

TEST(AssetManagerInstance, IsSharedAndStartsDisabled) {
    auto first = QFNAssetManager::mainInstance();
    // The other tests make managers of their own, so nothing here has enabled the shared one.
    EXPECT_EQ(first, QFNAssetManager::mainInstance());
    EXPECT_FALSE(first->isEnabled());
}

TEST_F(AssetManagerTest, ADownloadStillRunningIsLetGoWithItsDownloader) {
    auto downloader = QFNTagDownloader::initWithTag("b", store_);
    drain();
    downloader->downloadAssets();
    ASSERT_EQ(downloader->status(), QFNTagDownloader::Downloading);
    // A weak pointer watches the request without keeping it alive; a shared one would make the
    // check below fail by itself.
    std::weak_ptr<foundation::TagRequest> request = downloader->resourceRequest();
    downloader.reset();
    // Queued work might still hold the request, so the queue is emptied before looking.
    drain();
    // Nothing but the downloader held the request: gone with it, not kept by its own completion.
    EXPECT_TRUE(request.expired());
    EXPECT_FALSE(store_->isInstalling("b"));
}
