/*
 * Installs tagged folders from a source directory into an install directory and checks progress,
 * answers, cancelling, purging and refused tags. Requests do their work in turns of the main
 * queue, so a test starts one, drains the queue and only then looks at the result. A finished
 * install counts as access until the request ends it, and that access is what holds a purge back.
 * The last test drives a scripted store instead, where the install ends when the test says so.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/tagstore.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tests/support/scriptedtagstore.h>

using foundation::Error;
using foundation::LocalTagStore;
using foundation::MainQueue;
using foundation::TagRequest;

namespace {

// The parent folders are made first because QFile does not create them. A failed ASSERT leaves
// just this helper, and the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so a comparison proves that the file exists only
// when the expected bytes are not empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LocalTagStoreTest : public ::testing::Test {
protected:
    // The sizes are chosen for the chunk size of 1000: book-1 holds 3000 + 1000 = 4000 bytes and
    // so takes four chunks, while book-2 fits in one with its 500.
    void SetUp() override {
        source_ = root_.filePath("source");
        install_ = root_.filePath("installed");
        writeFile(source_ + "/book-1/Assets/a.png", QByteArray(3000, 'a'));
        writeFile(source_ + "/book-1/Assets/b.caf", QByteArray(1000, 'b'));
        writeFile(source_ + "/book-2/Assets/c.png", QByteArray(500, 'c'));
        QDir().mkpath(install_);
        store_ = std::make_shared<LocalTagStore>(source_, install_);
        store_->setChunkSize(1000);
    }
    void TearDown() override { MainQueue::main().cancelAll(); }

    // Starts an install and drains the queue, collecting progress and the answer.
    Error install(const foundation::TagRequestRef& request, std::vector<double>* progress = nullptr) {
        // A default Error means success, so the result starts as a failure with code -1. A handler
        // that never runs then can't pass for a finished install.
        Error result(QStringLiteral("unset"), -1, QString());
        request->setProgressHandler([progress](double f) {
            if (progress) progress->push_back(f);
        });
        request->beginAccessing([&result](const Error& e) { result = e; });
        MainQueue::main().drain();
        return result;
    }
    // Hidden folders are listed too, so a half-copied folder under a dotted name would also show
    // up.
    QStringList leftovers() const { return QDir(install_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir root_;
    QString source_, install_;
    std::shared_ptr<LocalTagStore> store_;
};

} // namespace

TEST_F(LocalTagStoreTest, InstallsAFolderByCopyingAChunkPerTurnWithRisingProgress) {
    auto request = store_->requestForTag("book-1");
    bool available = true;
    // This asks whether the tag is there and starts no install. The flag starts as true, so
    // reading false afterwards proves that the handler ran.
    request->conditionallyBeginAccessing([&](bool a) { available = a; });
    MainQueue::main().drain();
    EXPECT_FALSE(available);

    std::vector<double> progress;
    const Error error = install(request, &progress);
    EXPECT_FALSE(error) << error.message().toStdString();
    // Progress counts bytes over the whole folder, not per file: 1000 of 4000 is 0.25, and b.caf
    // supplies the last quarter.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_DOUBLE_EQ(request->fractionCompleted(), 1.0);
    EXPECT_TRUE(store_->isInstalled("book-1"));
    EXPECT_EQ(readFile(store_->installedPath("book-1") + "/Assets/a.png"), QByteArray(3000, 'a'));
    EXPECT_EQ(readFile(store_->installedPath("book-1") + "/Assets/b.caf"), QByteArray(1000, 'b'));
    EXPECT_EQ(leftovers(), QStringList{"book-1"});

    // A later request finds it at once.
    auto again = store_->requestForTag("book-1");
    again->conditionallyBeginAccessing([&](bool a) { available = a; });
    MainQueue::main().drain();
    EXPECT_TRUE(available);
}

TEST_F(LocalTagStoreTest, TagsThatAreNoPlainFolderOfTheSourceFailWithoutWritingAnything) {
    writeFile(root_.filePath("outside/secret.txt"), "x");
    // Some of these do exist on disk: ../outside lies next to the source, and book-1/Assets is a
    // folder inside a tag. A tag has to name a direct child of the source, so they fail just like
    // the missing one.
    for (const char* tag : {"missing", "../outside", "book-1/Assets", "", "..", "bad\nname"}) {
        const Error error = install(store_->requestForTag(tag));
        EXPECT_EQ(error.code(), TagRequest::UnknownTag) << tag;
        EXPECT_FALSE(store_->isInstalled(tag)) << tag;
    }
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(install_ + "/secret.txt"));
}

TEST_F(LocalTagStoreTest, ACancelledInstallLeavesNothingAndCanRunAgain) {
    auto request = store_->requestForTag("book-1");
    Error result;
    bool answered = false;
    // Cancelled halfway, on its second chunk.
    request->setProgressHandler([&](double f) {
        // The second chunk brings the copy to 2000 of 4000 bytes, or 0.5. The cancel therefore
        // comes from inside the progress handler, while the install is still under way.
        if (f >= 0.5) request->cancel();
    });
    request->beginAccessing([&](const Error& e) {
        result = e;
        answered = true;
    });
    MainQueue::main().drain();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result.code(), TagRequest::Cancelled);
    EXPECT_FALSE(store_->isInstalled("book-1"));
    EXPECT_TRUE(leftovers().isEmpty());

    // The same request is used again. The helper sets its own progress handler, so the cancelling
    // one no longer fires.
    EXPECT_FALSE(install(request));
    EXPECT_TRUE(store_->isInstalled("book-1"));
}

TEST_F(LocalTagStoreTest, PurgeRemovesOnlyUnaccessedTagsLowestPriorityFirst) {
    auto one = store_->requestForTag("book-1");
    auto two = store_->requestForTag("book-2");
    ASSERT_FALSE(install(one));
    ASSERT_FALSE(install(two));
    // Both requests still have access to their tags, so nothing may be purged yet.
    EXPECT_TRUE(store_->purge().isEmpty());

    one->endAccessing();
    two->endAccessing();
    // The lower priority goes first. Removing book-2 frees 500 bytes, which covers the 100 asked
    // for below, so book-1 stays until the purge without a size.
    store_->setPreservationPriority("book-1", 0.9);
    store_->setPreservationPriority("book-2", 0.1);
    // Enough bytes wanted for one tag: the less preserved goes.
    EXPECT_EQ(store_->purge(100), QStringList{"book-2"});
    EXPECT_TRUE(store_->isInstalled("book-1"));
    EXPECT_EQ(store_->purge(), QStringList{"book-1"});
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(LocalTagStoreTest, LinksInTheSourceAreNotFollowed) {
    writeFile(root_.filePath("outside/secret.txt"), "secret");
    // A link inside a tag's folder is left out and the rest still installs. A tag folder that is
    // itself a link, as made next, counts as an unknown tag.
    ASSERT_TRUE(QFile::link(root_.filePath("outside/secret.txt"), source_ + "/book-2/Assets/link.txt"));
    ASSERT_TRUE(QFile::link(root_.filePath("outside"), source_ + "/linked-book"));
    ASSERT_FALSE(install(store_->requestForTag("book-2")));
    EXPECT_FALSE(QFileInfo::exists(store_->installedPath("book-2") + "/Assets/link.txt"));
    EXPECT_EQ(install(store_->requestForTag("linked-book")).code(), TagRequest::UnknownTag);
}

TEST(ScriptedTagStore, InstallsWhenTheTestSaysAndCountsAccess) {
    auto store = std::make_shared<testsupport::ScriptedTagStore>();
    auto request = store->requestForTag("t");
    Error result(QStringLiteral("unset"), -1, QString());
    request->beginAccessing([&](const Error& e) { result = e; });
    MainQueue::main().drain();
    // Draining alone doesn't finish a scripted install; it stays pending until finishInstall, and
    // the answer arrives with the following drain.
    EXPECT_TRUE(store->isInstalling("t"));
    store->finishInstall("t");
    MainQueue::main().drain();
    EXPECT_FALSE(result);
    EXPECT_TRUE(store->isPresent("t"));
    EXPECT_EQ(store->accessCount("t"), 1);
    request->endAccessing();
    EXPECT_EQ(store->accessCount("t"), 0);
}
