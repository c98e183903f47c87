/*
 * Plays a two-second clip on a clock moved by hand and checks what the movie material reports
 * about it. The fixture installs the manual clock and a silent audio output before it makes the
 * material; advance() then moves the main queue on by a given number of seconds, so playback runs
 * without real waiting. The material hears of the end or a failure through the shared notification
 * centre and tells its delegate on the main queue. The tests follow that path through observer
 * counts and the delegate's recorded reports.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/media/audiooutput.h>
#include <library/runtime/QFNMovieMaterial.h>
#include <library/runtime/QFNNode.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QUrl colours() {
    return QUrl::fromLocalFile(QStringLiteral(QUILLON_SOURCE_DIR "/tests/platform/media/fixtures/colours.mp4"));
}

// Both vectors grow by one in each call, so the same index in each belongs to the same report.
struct RecordingVideoDelegate : QFNVideoDelegate {
    std::vector<bool> reports;
    std::vector<bool> onMainThread;
    void videoPlayerDidFinishPlaying(QFNVideoPlayable*, bool successfully) override {
        reports.push_back(successfully);
        onMainThread.push_back(foundation::MainQueue::isMainThread());
    }
};

class MovieMaterial : public ::testing::Test {
protected:
    void SetUp() override {
        // Work left over from an earlier test would otherwise run during this one's first advance.
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(100.0);
        media::AudioOutput::useNullOutput();
        material = QFNMovieMaterial::materialWithContentURL(colours());
        // The player is ready as soon as the material exists, so the tests play without waiting.
        // If this fails, the test body is not run.
        ASSERT_EQ(material->videoPlayer()->status(), media::VideoPlayer::Status::ReadyToPlay);
        delegate = std::make_shared<RecordingVideoDelegate>();
        // The fixture keeps a reference of its own, so the records stay readable whatever the
        // material does with the delegate.
        material->setDelegate(delegate);
    }
    void TearDown() override {
        // The material goes first, so that anything it queues on its way out is cancelled too. The
        // real clock is put back for the tests that follow.
        material.reset();
        foundation::MainQueue::main().cancelAll();
        foundation::setClock(std::make_shared<foundation::SystemClock>());
    }
    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }

    std::shared_ptr<foundation::ManualClock> clock;
    QFNMovieMaterialRef material;
    std::shared_ptr<RecordingVideoDelegate> delegate;
};

} // namespace

// A phone halves the size, 1920 to 960, a TV doubles it to 3840, and a tablet leaves it as it is.
TEST(MovieMaterialSize, ScalesTheNaturalSizeByIdiom) {
    struct Case {
        foundation::DeviceIdiom idiom;
        QSizeF expected;
    } cases[] = {{foundation::DeviceIdiom::Phone, {960, 540}},
                 {foundation::DeviceIdiom::TV, {3840, 2160}},
                 {foundation::DeviceIdiom::Tablet, {1920, 1080}}};
    for (const Case& c : cases)
        EXPECT_EQ(QFNMovieMaterial::contentSizeForNaturalSize(QSizeF(1920, 1080), c.idiom), c.expected);
}

TEST_F(MovieMaterial, AVideoLayerIsAPlaneOfTheContentSize) {
    const foundation::DeviceProfile saved = foundation::Device::current();
    // The phone profile holds only while the video is set. The size read afterwards is still the
    // halved 32 x 24, so it is settled at that moment and does not follow the device later.
    foundation::Device::overrideForTesting(foundation::DeviceProfile::phone());
    auto node = QFNNode::node();
    node->setVideoURL(colours());
    foundation::Device::overrideForTesting(saved);
    auto movie = std::dynamic_pointer_cast<QFNMovieMaterial>(node->videoPlayer());
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->contentSize(), QSizeF(32, 24));
    EXPECT_EQ(node->size(), QSizeF(32, 24));
    EXPECT_EQ(node->layerMaterial(), movie);
    EXPECT_EQ(movie->diffuseFrameSource(), movie->videoPlayer());
    EXPECT_NEAR(movie->duration(), 2.0, 1e-3);
    // Taken off the page, it stops playing.
    auto page = QFNNode::node();
    page->addChildNode(node);
    movie->play();
    page->unload();
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_FALSE(node->parentNode());
    // An empty URL clears what is shown and keeps the rest; a new image drops the video.
    node->setVideoURL(QUrl());
    EXPECT_FALSE(movie->diffuseFrameSource());
    EXPECT_EQ(node->videoPlayer(), movie);
    node->updateTextureWithTexture(QFNTexture::textureWithImage(QImage(4, 4, QImage::Format_ARGB32)));
    EXPECT_FALSE(node->videoPlayer());
}

TEST_F(MovieMaterial, PlayingTwiceObservesTheEndOnceAndReportsItOnce) {
    // The centre is shared and others may be observing, so counts are compared with this starting
    // value.
    const int before = foundation::NotificationCenter::defaultCenter().observerCount();
    material->play();
    EXPECT_TRUE(material->isPlaying());
    const int observing = foundation::NotificationCenter::defaultCenter().observerCount();
    EXPECT_EQ(observing, before + 2);
    // A second play must add no observers, or the end would be heard and reported twice.
    material->play();
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(), observing);
    advance(1.0);
    EXPECT_NEAR(material->currentPlaybackTime(), 1.0, 0.05);
    // The clip lasts two seconds, so 1.0 + 1.5 = 2.5 carries it past its end.
    advance(1.5);
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_TRUE(delegate->reports[0]);
    EXPECT_TRUE(delegate->onMainThread[0]);
    EXPECT_FALSE(material->isPlaying());
    EXPECT_FALSE(material->wasPlaying());
    EXPECT_EQ(foundation::NotificationCenter::defaultCenter().observerCount(), before);
    // Longer than the whole clip, so a restart or a late second report would show.
    advance(3);
    EXPECT_EQ(delegate->reports.size(), 1u);
}

TEST_F(MovieMaterial, ARepeatingVideoStartsOverSilently) {
    material->setRepeating(true);
    EXPECT_TRUE(material->isRepeating());
    material->play();
    advance(2.5);
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_TRUE(material->isPlaying());
    // After 2.5 seconds the two-second clip is about 0.5 into its second round.
    EXPECT_LT(material->currentPlaybackTime(), 1.0);
    material->setRepeating(false);
    EXPECT_FALSE(material->isRepeating());
}

TEST_F(MovieMaterial, StopRewindsAndPauseResumes) {
    material->play();
    advance(0.5);
    material->pause();
    EXPECT_FALSE(material->isPlaying());
    // Time passing during the pause must not count: playback resumes at 0.5, not 1.0.
    advance(0.5);
    material->play();
    EXPECT_NEAR(material->currentPlaybackTime(), 0.5, 0.05);
    advance(0.5);
    material->stop();
    EXPECT_EQ(material->currentPlaybackTime(), 0.0);
    material->play();
    advance(0.25);
    // Counted from the rewound start; without the rewind this would be near 1.25.
    EXPECT_NEAR(material->currentPlaybackTime(), 0.25, 0.05);
}

TEST_F(MovieMaterial, OnlyTheCurrentItemsNotificationsCountAndTheyReachTheMainThread) {
    material->play();
    auto other = media::VideoPlayer::playerWithFile(colours().toLocalFile());
    foundation::NotificationCenter::defaultCenter().post(media::VideoPlayerItemDidPlayToEndNotification, other.get());
    // The other player's end arrives by both routes, posted to the centre and handed straight to
    // the handler, and neither may end this material's playback.
    material->playbackDidFinish({media::VideoPlayerItemDidPlayToEndNotification, other.get(), {}});
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_TRUE(material->wasPlaying());
    // A failure posted on another thread is told on the main queue, as not successful.
    std::thread poster([&] {
        foundation::NotificationCenter::defaultCenter().post(media::VideoPlayerItemFailedToPlayToEndNotification,
                                                             material->videoPlayer().get());
    });
    poster.join();
    // The post has returned once the thread is joined, so an empty list shows that the report
    // waits in the main queue and was not made on the posting thread.
    EXPECT_TRUE(delegate->reports.empty());
    foundation::MainQueue::main().drain();
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_FALSE(delegate->reports[0]);
    EXPECT_TRUE(delegate->onMainThread[0]);
}

TEST_F(MovieMaterial, AnUnreadableFileNeverPlays) {
    auto broken = QFNMovieMaterial::materialWithContentURL(QUrl::fromLocalFile(QStringLiteral("/no/such/movie.mp4")));
    EXPECT_EQ(broken->contentSize(), QSizeF(0, 0));
    // An unreadable file still gives a material, with zero size and duration, and play() leaves it
    // stopped.
    broken->play();
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_EQ(broken->duration(), 0.0);
}
