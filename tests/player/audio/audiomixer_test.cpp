/*
 * Checks how the mixers start, fade, stop and drop their players, with real sound files on a clock
 * the tests move by hand. Effects start as soon as they are activated, while music takes two
 * steps: queueing finds or makes the players, and processing the queue starts them and fades out
 * whatever was not queued again. Fades move only when updateWithInterval runs, so a test has to
 * advance the clock and update the mixer together. Expected volumes follow from a linear fade,
 * where a duration of 1 s changes the volume by 0.1 in each frame of 0.1 s.
 */
#include <platform/foundation/problems.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/audio/QFNMusicMixer.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <tests/support/mediamaker.h>
#include <tests/support/problemcapture.h>

#include <vector>

#include "../../platform/media/mediatest.h"

namespace {

// Two different paths for music, so that a change from one to the other counts as other music, and
// a third for effects.
const QString kA = mediaFixture("tone.wav");
const QString kB = mediaFixture("tone.caf");
const QString kEffect = mediaFixture("tone.aiff");

} // namespace

// Each test gets a music mixer of its own instead of the process-wide one, so players and master
// volume do not carry over between tests.
class AudioMixerTest : public MediaTest {
protected:
    // One rendered frame: the clock moves and the mixer advances its fades.
    void frame(const std::shared_ptr<QFNAudioMixer>& mixer, double dt) {
        // The clock moves playback, the update moves the fades. Tests that only need a sound to
        // reach its end call advance() alone.
        advance(dt);
        mixer->updateWithInterval(dt);
    }
    std::shared_ptr<QFNMusicMixer> music = std::make_shared<QFNMusicMixer>();
};

TEST_F(AudioMixerTest, EffectPlayersStartAtTheMasterVolumeOverlapAndLeaveWhenTheyEnd) {
    auto mixer = std::make_shared<QFNAudioMixer>();
    EXPECT_EQ(mixer->volume(), 1.0);
    auto first = mixer->activatePlayerWithPath(kEffect);
    // The second player starts half a second later, so the two end at different times. At 1.1 s
    // the first has finished and the second is 0.6 s in; at 1.6 s both are done.
    advance(0.5);
    auto second = mixer->activatePlayerWithPath(kEffect);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "every call makes a new player";
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    EXPECT_EQ(first->fadeStatus(), QFNAudioFadeStatusFull);
    EXPECT_EQ(first->volume(), 1.0f);
    EXPECT_EQ(first->numberOfLoops(), 0);
    EXPECT_FALSE(first->isMeteringEnabled());
    EXPECT_EQ(mixer->activePlayers().size(), 2u);

    // No mixer update runs here: players leave the active set when their sound ends, not when
    // fades are advanced.
    advance(0.6); // the first one ends
    EXPECT_EQ(mixer->activePlayers().size(), 1u);
    EXPECT_TRUE(mixer->activePlayers().count(second));
    advance(0.5);
    EXPECT_TRUE(mixer->activePlayers().empty());

    // Nothing to play: no player, nothing added.
    EXPECT_FALSE(mixer->activatePlayerWithPath(mediaFixture("missing.wav")));
    EXPECT_FALSE(mixer->activatePlayerWithPath(QString()));
    EXPECT_FALSE(mixer->playerForPath(mediaCorpusDir() + "/text.mp4", true, true));
    EXPECT_TRUE(mixer->activePlayers().empty());

    // Here the two flags switch on endless looping, shown as -1 loops, and metering, both of which
    // are off for activatePlayerWithPath.
    auto looping = mixer->playerForPath(kEffect, true, true);
    ASSERT_TRUE(looping);
    EXPECT_EQ(looping->numberOfLoops(), -1);
    EXPECT_TRUE(looping->isMeteringEnabled());
    EXPECT_FALSE(looping->isPlaying()) << "made, not started";
}

TEST_F(AudioMixerTest, MasterVolumeLowersAtOnceButRaisesOnlyTheMaximum) {
    auto mixer = std::make_shared<QFNAudioMixer>();
    auto player = mixer->activatePlayerWithPath(kEffect);
    ASSERT_TRUE(player);
    // Endless looping keeps the sound from ending by itself, so that only stopAllPlayers can
    // account for the stop checked at the end.
    player->setNumberOfLoops(-1);
    struct Step {
        double master;
        float volume;
        double maximum;
    };
    // Each row starts from the state the row before left. A master of 0.25 pulls the volume down
    // from 1; 0.5 and 1.0 then raise only the maximum, and the volume stays at 0.25; 0.1 is below
    // it and pulls it down again.
    const Step steps[] = {{0.25, 0.25f, 0.25}, {0.5, 0.25f, 0.5}, {1.0, 0.25f, 1.0}, {0.1, 0.1f, 0.1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.master);
        mixer->setVolume(s.master);
        EXPECT_EQ(mixer->volume(), s.master);
        EXPECT_FLOAT_EQ(player->volume(), s.volume);
        EXPECT_EQ(player->maximumVolume(), s.maximum);
    }
    mixer->setVolume(0.5);
    // The volume is 0.1 from the last row and the fade runs at 1.0 per second. After 0.2 s it is
    // 0.3; another 0.5 s would make 0.8, but the maximum of 0.5 stops it and marks the fade as
    // full.
    player->setFadeValue(1.0);
    player->setFadeStatus(QFNAudioFadeStatusFadingIn);
    frame(mixer, 0.2);
    EXPECT_FLOAT_EQ(player->volume(), 0.3f);
    frame(mixer, 0.5);
    EXPECT_FLOAT_EQ(player->volume(), 0.5f) << "a fade in climbs to the new maximum";
    EXPECT_EQ(player->fadeStatus(), QFNAudioFadeStatusFull);

    mixer->stopAllPlayers();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(mixer->activePlayers().empty());
    mixer->stopPlayer(player); // not active any more: nothing
}

TEST_F(AudioMixerTest, QueuedMusicThatAlreadyPlaysIsKeptAndOtherMusicCrossFades) {
    // Queueing hands back the player without starting it, so a test can hold on to it and compare
    // it with later results.
    auto a = music->queueMusicWithPaths(QStringList{kA});
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0]->numberOfLoops(), -1);
    music->processMusicQueueWithDuration(1.0);
    EXPECT_TRUE(a[0]->isPlaying());
    EXPECT_EQ(a[0]->volume(), 0.0f) << "new music fades in from silence";
    for (int i = 0; i < 10; ++i) frame(music, 0.1);
    EXPECT_FLOAT_EQ(a[0]->volume(), 1.0f);
    EXPECT_EQ(a[0]->fadeStatus(), QFNAudioFadeStatusFull);

    // The same music again: the same player, not restarted.
    const double before = a[0]->currentTime();
    auto again = music->queueMusicWithPaths(QStringList{kA});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0], a[0]);
    // The clock stands still between the two readings of the position, so a difference could only
    // come from a seek or a restart.
    music->processMusicQueueWithDuration(1.0);
    EXPECT_NEAR(a[0]->currentTime(), before, 1e-6);
    // One more frame would show a new fade in, which would have begun again at 0.
    frame(music, 0.1);
    EXPECT_FLOAT_EQ(a[0]->volume(), 1.0f);

    // Other music: a fades out in 1 s and is dropped, b fades in from 0.
    auto b = music->queueMusicWithPaths(QStringList{kB});
    ASSERT_EQ(b.size(), 1);
    music->processMusicQueueWithDuration(1.0);
    // Processing moves a into the fading set, because it was not queued again, and b into the
    // active set. Both play until the fade ends.
    EXPECT_TRUE(music->fadingMusicPlayers().count(a[0]));
    EXPECT_TRUE(music->activeMusicPlayers().count(b[0]));
    for (int i = 1; i <= 10; ++i) {
        frame(music, 0.1);
        // The two fades mirror each other: after four frames a is at 0.6 and b at 0.4. The
        // tolerance covers the rounding that adds up over ten float steps.
        EXPECT_NEAR(a[0]->volume(), 1.0 - 0.1 * i, 1e-5);
        EXPECT_NEAR(b[0]->volume(), 0.1 * i, 1e-5);
    }
    // Reaching silence is what ends a: the same update stops it and takes it out of the fading
    // set.
    EXPECT_FALSE(a[0]->isPlaying()) << "stopped when its fade out ends";
    EXPECT_TRUE(music->fadingMusicPlayers().empty());
    EXPECT_EQ(music->activeMusicPlayers().size(), 1u);
    EXPECT_EQ(b[0]->fadeStatus(), QFNAudioFadeStatusFull);
}

TEST_F(AudioMixerTest, MusicFadingOutIsRescuedAndClimbsFromWhereItIs) {
    auto a = music->queueMusicWithPaths(QStringList{kA});
    music->processMusicQueueWithDuration(0.0); // endless speed: done at the next update
    frame(music, 0.1);
    ASSERT_FLOAT_EQ(a[0]->volume(), 1.0f);
    music->queueMusicWithPaths(QStringList{kB});
    music->processMusicQueueWithDuration(1.0);
    // Four frames at 0.1 each bring a down from 1.0 to 0.6, which leaves it still playing in the
    // fading set.
    for (int i = 0; i < 4; ++i) frame(music, 0.1);
    EXPECT_NEAR(a[0]->volume(), 0.6, 1e-5);

    // The list holds the same path twice along with a number and a null value, so one player has
    // to come out. Queueing alone already takes a out of the fading set, before the queue is
    // processed.
    auto rescued = music->queueMusicWithPaths(QVariantList{kA, 42, QVariant(), kA});
    ASSERT_EQ(rescued.size(), 1) << "entries that are not text are skipped, a path counts once";
    EXPECT_EQ(rescued[0], a[0]);
    EXPECT_TRUE(music->fadingMusicPlayers().empty());
    music->processMusicQueueWithDuration(1.0);
    frame(music, 0.1);
    // The climb continues from 0.6. A player started afresh would be at 0.1 after this frame.
    EXPECT_NEAR(a[0]->volume(), 0.7, 1e-5);
    EXPECT_TRUE(a[0]->isPlaying());
    EXPECT_EQ(music->fadingMusicPlayers().size(), 1u) << "b fades out now";

    // No music at all: everything fades out.
    music->queueMusicWithPaths(QVariantList{});
    music->processMusicQueueWithDuration(0.5);
    // Six frames make 0.6 s, longer than the 0.5 s fade, so both a and b must have ended.
    for (int i = 0; i < 6; ++i) frame(music, 0.1);
    EXPECT_TRUE(music->activeMusicPlayers().empty());
    EXPECT_TRUE(music->fadingMusicPlayers().empty());
    EXPECT_FALSE(a[0]->isPlaying());
}

TEST_F(AudioMixerTest, ThreePageTransitionsWithMusicM1M2M2) {
    // The root controller's two steps per transition: loading screen, then page.
    auto transition = [&](const QString& path) {
        std::vector<QFNFadingAudioPlayerRef> made;
        // The master volume is set after the queue is processed, so a new player takes its maximum
        // from the value left by the step before. The first is made at 1.0 and the second at 0.5.
        // Lowering the master does not touch music that already exists: the maximum of m1 stays
        // 1.0 through both steps.
        for (double master : {0.25, 0.5}) {
            for (auto& p : music->queueMusicWithPaths(QStringList{path})) made.push_back(p);
            music->processMusicQueueWithDuration(1.0);
            music->setVolume(master);
            // Twelve frames last 1.2 s, so the 1 s fade is over before the next step begins.
            for (int i = 0; i < 12; ++i) frame(music, 0.1);
        }
        EXPECT_EQ(made[0], made[1]) << "the page keeps the loading screen's player";
        return made[0];
    };
    auto m1 = transition(kA);
    EXPECT_EQ(m1->maximumVolume(), 1.0) << "the first page's music plays at full volume";
    EXPECT_FLOAT_EQ(m1->volume(), 1.0f);
    auto m2 = transition(kB);
    EXPECT_EQ(m2->maximumVolume(), 0.5) << "later music is made at the master volume of 0.5";
    EXPECT_FLOAT_EQ(m2->volume(), 0.5f);
    EXPECT_FALSE(m1->isPlaying());
    auto m2again = transition(kB);
    EXPECT_EQ(m2again, m2);
    EXPECT_TRUE(m2->isPlaying());
    EXPECT_EQ(music->activeMusicPlayers().size(), 1u);
}

TEST_F(AudioMixerTest, StoppingAllStopsEffectsAndActiveMusicButLetsFadesFinish) {
    auto effect = music->activatePlayerWithPath(kEffect);
    auto a = music->queueMusicWithPaths(QStringList{kA});
    music->processMusicQueueWithDuration(1.0);
    // One long frame completes the fade in of a. Half a second into the next cross fade, a is half
    // faded out and b is the active music, so every kind of player is present when all are
    // stopped.
    frame(music, 1.0);
    auto b = music->queueMusicWithPaths(QStringList{kB});
    music->processMusicQueueWithDuration(1.0);
    frame(music, 0.5);
    music->stopAllPlayers();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(b[0]->isPlaying());
    EXPECT_TRUE(music->activePlayers().empty());
    EXPECT_TRUE(music->activeMusicPlayers().empty());
    EXPECT_TRUE(a[0]->isPlaying()) << "music fading out goes on";
    // About half of the fade is left for a, so 0.6 s carries it to silence, where it is stopped
    // and dropped as usual.
    frame(music, 0.6);
    EXPECT_FALSE(a[0]->isPlaying());
    EXPECT_TRUE(music->fadingMusicPlayers().empty());
}

TEST_F(AudioMixerTest, TheMusicMixerIsOnePerProcess) {
    EXPECT_EQ(QFNMusicMixer::mainInstance(), QFNMusicMixer::mainInstance());
    EXPECT_TRUE(QFNMusicMixer::mainInstance());
}

TEST_F(AudioMixerTest, RemovingAllPlayersLeavesTheMixerAsAtTheStart) {
    auto a = music->queueMusicWithPaths(QStringList{kA});
    music->processMusicQueueWithDuration(0.0);
    frame(music, 0.1);
    music->queueMusicWithPaths(QStringList{kB}); // a fades out, b fades in
    music->processMusicQueueWithDuration(1.0);
    // With this call each of the mixer's sets has something in it: a is fading, b is active and
    // queued again, and the effect added next is an active player.
    const auto queued = music->queueMusicWithPaths(QStringList{kB}); // b again, queued
    auto effect = music->activatePlayerWithPath(kEffect);
    ASSERT_TRUE(effect && a.size() == 1 && queued.size() == 1);
    ASSERT_FALSE(music->fadingMusicPlayers().empty());

    // Goes further than stopAllPlayers: fades are cut off instead of finishing, and the queue is
    // emptied too.
    music->removeAllPlayers();
    EXPECT_TRUE(music->activePlayers().empty());
    EXPECT_TRUE(music->activeMusicPlayers().empty());
    EXPECT_TRUE(music->fadingMusicPlayers().empty());
    EXPECT_TRUE(music->queuedMusicPlayers().empty());
    for (const auto& p : {a[0], queued[0], effect}) EXPECT_FALSE(p->isPlaying());
    // The same music is a new player, decoded from its start.
    const auto again = music->queueMusicWithPaths(QStringList{kA});
    ASSERT_EQ(again.size(), 1);
    // The list a still holds the old player, so a new one cannot get the same address by chance.
    EXPECT_NE(again[0], a[0]);
}

TEST_F(AudioMixerTest, SoundsThatCannotPlayOrEndEarlyAreNamedOnce) {
    // Three kinds of failure: a missing file, a pipe, and a shortened copy that does start but
    // runs out too soon.
    QTemporaryDir dir;
    const QString cut = dir.filePath("cut.wav");
    ASSERT_TRUE(QFile::copy(kA, cut));
    ASSERT_TRUE(mediamaker::truncateFile(cut, 0.5));
    const QString pipe = dir.filePath("pipe.wav");
    // Nothing writes to this pipe, so a plain blocking open for reading would wait forever. The
    // mixer has to turn it down without such a wait.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // The capture is in place before the first attempt, so it sees the report from round one as
    // well as a repeat from round two.
    testsupport::ProblemCapture problems;
    auto mixer = std::make_shared<QFNAudioMixer>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(mixer->activatePlayerWithPath(mediaFixture("missing.wav")));
        EXPECT_FALSE(mixer->activatePlayerWithPath(pipe));
        ASSERT_TRUE(mixer->activatePlayerWithPath(cut));
        // The early end shows only during playback, so the clock must run past the point where the
        // shortened sound stops.
        advance(1.5);
    }
    EXPECT_EQ(problems.count("missing.wav"), 1);
    EXPECT_EQ(problems.count("pipe or device"), 1) << problems.texts().join('\n').toStdString();
    EXPECT_EQ(problems.count("early (cut short or damaged)"), 1) << problems.texts().join('\n').toStdString();
}
