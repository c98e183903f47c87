/*
 * Checks how QFNFadingAudioPlayer moves its volume between silence and a maximum and reports the
 * end of a fade. A test sets the maximum, the fade value (volume change per second) and then the
 * fade status, which starts playback where needed; repeated updateWithInterval calls then carry
 * the fade forward. The delegate hears of the end once, in the update that reaches it. Delegates
 * are held weakly, so the fixture itself keeps the recorder alive.
 */
#include <library/model/QFNFadingAudioPlayer.h>

#include <limits>
#include <vector>

#include "../../platform/media/mediatest.h"

namespace {

class FadeRecorder : public QFNAudioFadeDelegate {
public:
    void fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef& player, bool fadingIn) override {
        // Keeps a raw pointer for comparing identity only, so a recorded end does not prolong the
        // player's life.
        ends.push_back({player.get(), fadingIn});
    }
    std::vector<std::pair<QFNFadingAudioPlayer*, bool>> ends;
};

} // namespace

class FadingAudioPlayerTest : public MediaTest {
protected:
    QFNFadingAudioPlayerRef makePlayer() {
        auto player = QFNFadingAudioPlayer::playerWithContentsOfFile(mediaFixture("tone.wav"));
        // EXPECT is used because an ASSERT needs a function that returns void.
        EXPECT_TRUE(player);
        player->setNumberOfLoops(-1);
        player->setFadeDelegate(recorder);
        return player;
    }
    // The player holds its delegate weakly, so without this member the recorder would be gone
    // before a fade ends.
    std::shared_ptr<FadeRecorder> recorder = std::make_shared<FadeRecorder>();
};

TEST_F(FadingAudioPlayerTest, StartsSilentAtFullMaximum) {
    QFNFadingAudioPlayer player;
    EXPECT_EQ(player.fadeStatus(), QFNAudioFadeStatusSilent);
    EXPECT_EQ(player.maximumVolume(), 1.0);
    EXPECT_EQ(player.fadeValue(), 0.0);
    // A remote address gives no player, while the local file below gives one.
    EXPECT_FALSE(QFNFadingAudioPlayer::playerWithContentsOfURL(QUrl("https://example.com/a.wav")));
    EXPECT_TRUE(QFNFadingAudioPlayer::playerWithContentsOfURL(QUrl::fromLocalFile(mediaFixture("tone.m4a")), "m4a"));
}

// A step is the fade value times the interval, 0.5 * 0.5 = 0.25, and is capped at the maximum or
// at 0. With a maximum of 0.7 the third step would reach 0.75 and stops at 0.7f. That float is
// slightly below the double 0.7, so testing it against the double would never see the fade end. An
// endless speed must land on exactly 0 in one update.
TEST_F(FadingAudioPlayerTest, FadesStepByTheSpeedAndReportEachEndOnce) {
    struct Case {
        const char* name;
        double maximum;
        double fadeValue;
        uint64_t status;
        std::vector<float> volumes; // after each 0.5 s update
        bool fadingIn;
        uint64_t endStatus;
    };
    const Case cases[] = {
        {"fade in to 1.0",
         1.0,
         0.5,
         QFNAudioFadeStatusFadingIn,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f},
         true,
         QFNAudioFadeStatusFull},
        {"fade in capped at 0.5",
         0.5,
         0.5,
         QFNAudioFadeStatusFadingIn,
         {0.25f, 0.5f, 0.5f},
         true,
         QFNAudioFadeStatusFull},
        {"fade in to a maximum a float cannot hold",
         0.7,
         0.5,
         QFNAudioFadeStatusFadingIn,
         {0.25f, 0.5f, 0.7f, 0.7f},
         true,
         QFNAudioFadeStatusFull},
        {"fade out from full",
         1.0,
         1.0,
         QFNAudioFadeStatusFadingOut,
         {0.5f, 0.0f, 0.0f},
         false,
         QFNAudioFadeStatusSilent},
        {"endless speed",
         1.0,
         std::numeric_limits<double>::infinity(),
         QFNAudioFadeStatusFadingOut,
         {0.0f, 0.0f},
         false,
         QFNAudioFadeStatusSilent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the rows, so ends from the previous row must go before the
        // count is checked.
        recorder->ends.clear();
        auto player = makePlayer();
        player->setMaximumVolume(c.maximum);
        player->setFadeValue(c.fadeValue);
        // Passing through the full state first gives the fade-out the maximum as its starting
        // volume.
        if (c.status == QFNAudioFadeStatusFadingOut) player->setFadeStatus(QFNAudioFadeStatusFull);
        player->setFadeStatus(c.status);
        ASSERT_TRUE(player->isPlaying());
        // 0 means "not ended yet", so updates are counted from 1. The last volume of a row is one
        // update past the end and shows that nothing more is reported.
        size_t endedAt = 0;
        for (size_t i = 0; i < c.volumes.size(); ++i) {
            advance(0.5);
            player->updateWithInterval(0.5);
            EXPECT_FLOAT_EQ(player->volume(), c.volumes[i]) << "update " << i + 1;
            if (!endedAt && !recorder->ends.empty()) endedAt = i + 1;
        }
        ASSERT_EQ(recorder->ends.size(), 1u) << "reported once";
        EXPECT_EQ(recorder->ends[0].first, player.get());
        EXPECT_EQ(recorder->ends[0].second, c.fadingIn);
        EXPECT_EQ(endedAt, c.volumes.size() - 1) << "the end comes with the update that reaches it";
        EXPECT_EQ(player->fadeStatus(), c.endStatus);
        EXPECT_TRUE(player->isPlaying()) << "silent keeps playing at volume 0";
    }
}

TEST_F(FadingAudioPlayerTest, AFadeInOnAPlayingPlayerContinuesFromItsVolumeAndOnAStoppedOneFromZero) {
    auto player = makePlayer();
    player->setFadeValue(0.5);
    player->setFadeStatus(QFNAudioFadeStatusFull);
    player->setVolume(0.3f);
    player->setFadeStatus(QFNAudioFadeStatusFadingIn);
    EXPECT_FLOAT_EQ(player->volume(), 0.3f);
    // The step follows from the interval passed in: 0.3 + 0.5 * 0.2 = 0.4.
    player->updateWithInterval(0.2);
    EXPECT_FLOAT_EQ(player->volume(), 0.4f);

    player->setFadeStatus(QFNAudioFadeStatusSilent);
    EXPECT_EQ(player->volume(), 0.0f);
    player->setVolume(0.3f);
    // The volume is 0.3 again before the stop, so the 0 seen after the new fade-in must come from
    // restarting.
    player->stop();
    player->setFadeStatus(QFNAudioFadeStatusFadingIn);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->volume(), 0.0f);
}

TEST_F(FadingAudioPlayerTest, TheSameStateTwiceAndAPausedPlayerChangeNothing) {
    auto player = makePlayer();
    player->setMaximumVolume(0.8);
    player->setFadeStatus(QFNAudioFadeStatusFull);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->volume(), 0.8f);
    player->stop();
    player->setFadeStatus(QFNAudioFadeStatusFull);
    EXPECT_FALSE(player->isPlaying()) << "a second full state does not restart it";

    player->setFadeValue(1.0);
    player->setFadeStatus(QFNAudioFadeStatusFadingOut);
    // If it did fade, this update would take 1.0 * 0.5 off the volume and leave 0.3.
    player->updateWithInterval(0.5);
    EXPECT_FLOAT_EQ(player->volume(), 0.8f) << "a stopped player does not fade";
    player->play();
    player->pause();
    player->updateWithInterval(0.5);
    EXPECT_FLOAT_EQ(player->volume(), 0.8f) << "nor does a paused one";
    // The fade stays pending while the player is paused: the status is kept and no end is
    // reported.
    EXPECT_EQ(player->fadeStatus(), QFNAudioFadeStatusFadingOut);
    EXPECT_TRUE(recorder->ends.empty());
}

TEST_F(FadingAudioPlayerTest, DelegatesAreWeakSoAPlayerAndItsOwnerDoNotKeepEachOtherAlive) {
    // An owner that caches its player and is the player's delegate.
    struct Owner : QFNAudioFadeDelegate, QFNFadingAudioPlayerUpdateDelegate {
        void fadingAudioPlayerDidFinishFade(const QFNFadingAudioPlayerRef&, bool) override {}
        void fadingAudioPlayerDidUpdateMeter(const QFNFadingAudioPlayerRef&) override {}
        QFNFadingAudioPlayerRef cached;
    };
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> watch = owner;
    auto player = makePlayer();
    owner->cached = player;
    player->setFadeDelegate(owner);
    player->setUpdateDelegate(owner);
    std::weak_ptr<QFNFadingAudioPlayer> watchPlayer = player;
    // From here the owner's cached reference alone keeps the player alive. Dropping the owner must
    // free both, and a strong delegate reference would close the cycle and keep them.
    player.reset();
    owner.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchPlayer.expired());

    // A fade that ends after its delegate is gone tells no one and does not crash.
    auto lonely = makePlayer();
    {
        auto shortLived = std::make_shared<FadeRecorder>();
        lonely->setFadeDelegate(shortLived);
    }
    // At 10 per second a one-second update goes past the maximum, so the end falls in that single
    // call, after the delegate has died.
    lonely->setFadeValue(10);
    lonely->setFadeStatus(QFNAudioFadeStatusFadingIn);
    lonely->updateWithInterval(1);
    EXPECT_EQ(lonely->fadeStatus(), QFNAudioFadeStatusFull);
    EXPECT_TRUE(lonely->fadeDelegate().expired());
}
