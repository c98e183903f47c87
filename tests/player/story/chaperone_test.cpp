// The reading chaperone: its built-in and themed sheets, where its entrance sits
// on each device, resting on the last tile, and what its delegate hears.

#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/story/QFNReadingChaperone.h>
#include <player/theme/QFNSettings.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

// Logs the two callbacks in arrival order, so one list comparison checks how many came, in what
// order and with which flag. The bool is formatted as a number: a finished entrance reads
// "entrance 1", a cut one "entrance 0".
struct Heard : QFNReadingChaperoneDelegate {
    QStringList calls;
    void chaperoneEndedEntranceAnimation(QFNReadingChaperone*, bool finished) override {
        calls << QStringLiteral("entrance %1").arg(finished);
    }
    void chaperoneEndedPromptAnimation(QFNReadingChaperone*, bool finished) override {
        calls << QStringLiteral("prompt %1").arg(finished);
    }
};

class ChaperoneTest : public ::testing::Test {
protected:
    // Clock, device, bundle path and main queue are shared by the whole process, so they are put
    // into a known state before a test builds its chaperone. A test that needs another device or
    // bundle overrides it after this.
    void SetUp() override {
        QFNRegisterPlayerClasses();
        foundation::MainQueue::main().cancelAll();
        foundation::useManualClock(10.0);
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    }
    // The themed test writes its sheet into the shared settings; without the reset a later
    // chaperone would be built from that sheet instead of the built-in one.
    void TearDown() override {
        QFNSettings::appSettings().reset();
        foundation::Bundle::setMainBundlePath(QString());
        foundation::MainQueue::main().cancelAll();
    }
};

} // namespace

TEST_F(ChaperoneTest, TheBuiltInFlightEndsOnItsLastTileAndTheDelegateHearsIt) {
    auto chaperone = QFNReadingChaperone::chaperone();
    auto heard = std::make_shared<Heard>();
    chaperone->setChaperoneDelegate(heard);
    EXPECT_TRUE(chaperone->isHidden());
    EXPECT_TRUE(chaperone->entranceSprite()->isHidden() && chaperone->promptSprite()->isHidden());
    EXPECT_EQ(chaperone->trackedName(), QStringLiteral("Chaperone Pellow Marmot"));
    EXPECT_EQ(chaperone->entranceSprite()->tileCount(), 10u);
    EXPECT_EQ(chaperone->entranceSprite()->columnCount(), 5u);
    EXPECT_EQ(chaperone->promptSprite()->tileCount(), 8u);
    EXPECT_EQ(chaperone->size(), QSizeF(128, 128)) << "one tile of the wave sheet";

    chaperone->animateEntrance();
    EXPECT_FALSE(chaperone->isHidden());
    EXPECT_FALSE(chaperone->entranceSprite()->isHidden());
    // Tile indices count from zero, so ten tiles end at index 9.
    EXPECT_EQ(chaperone->entranceSprite()->defaultTileIndex(), 9u);
    EXPECT_TRUE(chaperone->entranceSprite()->isAnimating());
    // Ten tiles take ten frame intervals, and the extra 0.05 s steps clearly past the end. The
    // order matters: move the clock, let the animator sample the new time, then drain what that
    // queued before reading any result.
    foundation::MainQueue::main().advance(10 * chaperone->entranceSprite()->frameInterval() + 0.05);
    animation::Animator::shared().sample();
    foundation::MainQueue::main().drain();
    EXPECT_FALSE(chaperone->entranceSprite()->isAnimating());
    EXPECT_EQ(heard->calls, QStringList{"entrance 1"});
    EXPECT_EQ(chaperone->entranceSprite()->layerMaterial()->tileCoordinate(),
              chaperone->entranceSprite()->tileCoordinateForIndex(9))
        << "it rests on the last tile of the flight";

    chaperone->animatePrompt();
    EXPECT_TRUE(chaperone->entranceSprite()->isHidden());
    EXPECT_FALSE(chaperone->promptSprite()->isHidden());
    foundation::MainQueue::main().advance(8 * chaperone->promptSprite()->frameInterval() + 0.05);
    animation::Animator::shared().sample();
    foundation::MainQueue::main().drain();
    EXPECT_EQ(heard->calls, (QStringList{"entrance 1", "prompt 1"}));

    // The stop callback is called by hand with a fresh node that is neither sprite. The count
    // staying at 2 shows that the sender is checked, not just the finished flag.
    chaperone->nodeAnimationDidStop(QFNNode::node().get(), true);
    EXPECT_EQ(heard->calls.size(), 2) << "another node's animation is not reported";
}

TEST_F(ChaperoneTest, AThemedEntranceRestsOnItsOwnLastTile) {
    QTemporaryDir bundle;
    // 240 by 20 pixels: twelve 20-pixel squares in a single row, matching the 12, 1, 12 passed to
    // the settings.
    QImage sheet(12 * 20, 20, QImage::Format_ARGB32);
    sheet.fill(Qt::green);
    ASSERT_TRUE(sheet.save(bundle.filePath("hop.png")));
    foundation::Bundle::setMainBundlePath(bundle.path());
    QFNSettings::setReadingChaperoneEntranceImageName("hop", 12, 1, 12);
    auto chaperone = QFNReadingChaperone::chaperone();
    EXPECT_EQ(chaperone->entranceSprite()->tileCount(), 12u);
    chaperone->animateEntrance();
    // 11 is 12 - 1; the built-in flight's 9 here would mean the resting tile did not follow the
    // sheet.
    EXPECT_EQ(chaperone->entranceSprite()->defaultTileIndex(), 11u);
    chaperone->unload(); // with no delegate nothing is reported
    // No expectation follows: the point is that running the queue for 5 s after unloading in
    // mid-flight does no harm.
    foundation::MainQueue::main().advance(5);
}

TEST_F(ChaperoneTest, TheEntranceSitsOffTheOriginByDevice) {
    struct Case {
        foundation::DeviceProfile device;
        foundation::Vector3 at;
    };
    for (const Case& c :
         {Case{foundation::DeviceProfile::phone(), {-5, -10, 0}}, Case{foundation::DeviceProfile::tv(), {-20, -40, 0}},
          Case{foundation::DeviceProfile::tablet(), {-10, -20, 0}}}) {
        // The override has to come before the chaperone is built, as its position is read straight
        // away. The phone's offset is half the tablet's (-10, -20) and the tv's is double.
        foundation::Device::overrideForTesting(c.device);
        EXPECT_EQ(QFNReadingChaperone::chaperone()->entranceSprite()->position(), c.at);
    }
}
