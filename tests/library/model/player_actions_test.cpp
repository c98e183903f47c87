// The actions that act on the player: scene changes reach the navigator, sound
// effects finish with their sound (or at once when there is none to play), video
// actions drive their layer's video; each reports NO once when stopped, and all
// three keep their fields through archives and copies.

#include "action_test_support.h"

#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNSoundEffectAction.h>
#include <library/model/QFNVideoNodeAction.h>

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Keeps the flags of the reports in order, so an empty list, one NO and a doubled NO can be told
// apart. The reporting action is not recorded, so tests that share a log among actions have to
// clear it or count on from what it holds.
struct FinishLog : QFNActionDelegate {
    std::vector<bool> reports;
    void didFinishAction(const QFNActionRef&, bool finished) override { reports.push_back(finished); }
};

// Writes one word per transition, so a single list shows both which calls came and in what order.
struct Navigator : QFNSceneNavigating {
    QStringList calls;
    void transitionToNext() override { calls << "next"; }
    void transitionToPrevious() override { calls << "previous"; }
    void transitionToDefault() override { calls << "home"; }
};

// Hands out players without sound (or none) and counts what it was asked for.
struct Mixer : QFNSoundEffectMixing {
    // Set to false, the mixer still notes the path but hands out no player, as for a file that
    // cannot be read.
    bool readable = true;
    QStringList paths;
    QFNFadingAudioPlayerRef last;
    QFNFadingAudioPlayerRef activatePlayerWithPath(const QString& path) override {
        paths << path;
        last = readable ? std::make_shared<QFNFadingAudioPlayer>() : nullptr;
        return last;
    }
};

// Plays nothing: play, pause and stop note their name and set the flag at once. No end of playback
// comes by itself, so a test delivers it by calling the action's videoPlayerDidFinishPlaying.
class Video : public foundation::Object, public QFNVideoPlayable {
public:
    bool playing = false;
    QStringList calls;
    // Held weakly, so the video does not keep its action alive; delegate() answers null once the
    // action is gone.
    std::weak_ptr<QFNVideoDelegate> delegate_;
    // The shift binds tighter than the comma, so the name is logged first and the flag set after
    // it, both in one statement.
    void play() override { calls << "play", playing = true; }
    void pause() override { calls << "pause", playing = false; }
    void stop() override { calls << "stop", playing = false; }
    std::shared_ptr<QFNVideoDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QFNVideoDelegate> d) override { delegate_ = std::move(d); }
    bool isRepeating() const override { return false; }
    void setRepeating(bool) override {}
    bool isPlaying() const override { return playing; }
};

template <class A> std::shared_ptr<A> withLog(const std::shared_ptr<FinishLog>& log) {
    auto action = std::make_shared<A>();
    action->setDelegate(log);
    return action;
}

} // namespace

TEST(SceneChangeAction, SendsItsDestinationToTheNavigator) {
    auto navigator = std::make_shared<Navigator>();
    // The navigator belongs to the class and not to one action, so it is set once for the four
    // actions made below.
    QFNSceneChangeAction::setNavigator(navigator);
    auto log = std::make_shared<FinishLog>();
    // Traced: 0 gives next, 1 gives previous, 2 gives home, and 5 matches no transition, so four
    // starts leave three calls.
    for (quint64 destination : {0, 1, 2, 5}) {
        auto action = withLog<QFNSceneChangeAction>(log);
        action->setDestination(destination);
        action->start();
    }
    EXPECT_EQ(navigator->calls, QStringList({"next", "previous", "home"})) << "destination 5 does nothing";
    EXPECT_TRUE(log->reports.empty()) << "a scene change never reports a finish of its own";
    // Static state outlives the test, so it is cleared here; this also sets up the start without a
    // navigator that follows.
    QFNSceneChangeAction::setNavigator({});
    withLog<QFNSceneChangeAction>(log)->start(); // no navigator: nothing happens
}

TEST(PlayerActions, StopReportsNoOnceAfterAStart) {
    auto log = std::make_shared<FinishLog>();
    auto mixer = std::make_shared<Mixer>();
    auto video = std::make_shared<Video>();
    auto sound = withLog<QFNSoundEffectAction>(log);
    // Both the mixer and the path are needed: without them start itself reports NO, and the single
    // NO expected below would no longer show that stop sent it.
    sound->setAudioMixer(mixer);
    sound->setFilePath("/sounds/pop.caf");
    auto videoAction = withLog<QFNVideoNodeAction>(log);
    videoAction->setTarget(video);
    // The scene change reports nothing when started, yet it counts as running afterwards, so its
    // stop has to report like the other two.
    const std::vector<QFNActionRef> actions = {withLog<QFNSceneChangeAction>(log), sound, videoAction};
    for (const auto& action : actions) {
        // The three actions share one log, so the NO of the action before must go, or the check
        // for silence would fail.
        log->reports.clear();
        // Stopping an action that was never started must be silent.
        action->stop();
        EXPECT_TRUE(log->reports.empty()) << action->metaObject()->className() << ": not running";
        action->start();
        action->stop();
        // The second stop finds the action no longer running; a report here would make the list
        // {false, false}.
        action->stop();
        EXPECT_EQ(log->reports, std::vector<bool>({false})) << action->metaObject()->className();
    }
    // Stopping the action also stops its video, and nothing is asked of the video after that.
    EXPECT_EQ(video->calls.last(), "stop");
}

TEST(SoundEffectAction, FinishesWithItsOwnPlayerOnly) {
    auto log = std::make_shared<FinishLog>();
    auto mixer = std::make_shared<Mixer>();
    auto action = withLog<QFNSoundEffectAction>(log);
    action->setAudioMixer(mixer);
    action->setFilePath("/sounds/pop.caf");
    action->start();
    ASSERT_EQ(mixer->paths, QStringList({"/sounds/pop.caf"}));
    // The player has to exist before its end can be delivered below, so a null one ends the test
    // here.
    ASSERT_TRUE(action->player());
    // This player has the same type and also ends with true, so its identity is all that tells it
    // from the action's own.
    action->audioPlayerDidFinishPlaying(std::make_shared<QFNFadingAudioPlayer>(), true);
    EXPECT_TRUE(log->reports.empty()) << "another player's end is ignored";
    action->audioPlayerDidFinishPlaying(action->player(), true);
    EXPECT_EQ(log->reports, std::vector<bool>({true}));
}

TEST(SoundEffectAction, ReportsNoAtOnceWhenThereIsNothingToPlay) {
    struct Case {
        const char* what;
        bool mixer, readable;
        QString path;
    };
    // Each row takes away one thing and leaves the others in place, so the NO can be put down to
    // that one cause.
    const Case cases[] = {{"no mixer", false, true, "/sounds/pop.caf"},
                          {"no file path", true, true, ""},
                          {"a file the mixer cannot read", true, false, "/sounds/missing.caf"}};
    for (const Case& c : cases) {
        auto log = std::make_shared<FinishLog>();
        auto mixer = std::make_shared<Mixer>();
        mixer->readable = c.readable;
        auto action = withLog<QFNSoundEffectAction>(log);
        // In the first row the mixer exists but is never handed to the action.
        if (c.mixer) action->setAudioMixer(mixer);
        action->setFilePath(c.path);
        action->start();
        // Checked straight after start with no queue run between, so the report must come from
        // inside start.
        EXPECT_EQ(log->reports, std::vector<bool>({false})) << c.what;
        action->stop();
        // The failed start has already ended the action, so stop has nothing to report and the
        // count stays at 1.
        EXPECT_EQ(log->reports.size(), 1u) << c.what << ": nothing more when stopped";
    }
}

TEST(VideoNodeAction, DrivesItsVideoByEffect) {
    struct Case {
        quint64 effect;
        bool playingBefore;
        const char* call;
        bool playingAfter;
        std::vector<bool> reportsAtOnce;
    };
    // Effect 0 plays, 1 pauses, 2 stops, and 3 switches by the state it finds: an idle video gets
    // play, a playing one gets pause. Stopping a playing video reports NO at once, while stopping
    // an idle one reports nothing.
    const Case cases[] = {
        {0, false, "play", true, {}},  {1, true, "pause", false, {}}, {2, true, "stop", false, {false}},
        {2, false, "stop", false, {}}, {3, false, "play", true, {}},  {3, true, "pause", false, {}},
    };
    for (const Case& c : cases) {
        auto log = std::make_shared<FinishLog>();
        auto video = std::make_shared<Video>();
        // Set before start, because effects 2 and 3 depend on whether the video is playing at that
        // moment.
        video->playing = c.playingBefore;
        auto action = withLog<QFNVideoNodeAction>(log);
        action->setEffectType(c.effect);
        action->setTarget(video);
        action->start();
        EXPECT_EQ(video->calls, QStringList({c.call})) << c.effect << " " << c.playingBefore;
        EXPECT_EQ(video->playing, c.playingAfter) << c.effect;
        EXPECT_EQ(log->reports, c.reportsAtOnce) << c.effect << " " << c.playingBefore;
        // Starting makes the action the video's delegate, whatever the effect. The cast gives the
        // address of the action's delegate part, which may differ from the address of the action
        // itself.
        EXPECT_EQ(video->delegate().get(), static_cast<QFNVideoDelegate*>(action.get()));
    }

    // The video's end finishes the action with its flag; another video's end does not.
    auto log = std::make_shared<FinishLog>();
    auto video = std::make_shared<Video>(), other = std::make_shared<Video>();
    auto action = withLog<QFNVideoNodeAction>(log);
    action->setTarget(video);
    action->start();
    action->videoPlayerDidFinishPlaying(other.get(), true);
    EXPECT_TRUE(log->reports.empty());
    // The flag is passed on as it comes, so an end with false becomes a report of NO.
    action->videoPlayerDidFinishPlaying(video.get(), false);
    EXPECT_EQ(log->reports, std::vector<bool>({false}));

    // This action reports to the log that already holds one entry, so a size still at 1 means it
    // stayed silent.
    auto idle = withLog<QFNVideoNodeAction>(log);
    idle->start(); // no target: nothing
    EXPECT_EQ(log->reports.size(), 1u);
}

TEST(PlayerActions, KeepTheirFieldsThroughArchivesAndCopies) {
    auto change = std::make_shared<QFNSceneChangeAction>();
    change->setDestination(2);
    EXPECT_EQ(actiontest::roundTrip(change)->destination(), 2u);
    // copy() gives back a base reference; the unchecked cast relies on the copy having the same
    // class as its source.
    EXPECT_EQ(std::static_pointer_cast<QFNSceneChangeAction>(change->copy())->destination(), 2u);

    auto mixer = std::make_shared<Mixer>();
    auto sound = std::make_shared<QFNSoundEffectAction>();
    sound->setSoundEffectID("sound-pop");
    sound->setFilePath("/sounds/pop.caf");
    sound->setAudioMixer(mixer);
    const auto decodedSound = actiontest::roundTrip(sound);
    EXPECT_EQ(decodedSound->soundEffectID(), "sound-pop");
    EXPECT_TRUE(decodedSound->filePath().isEmpty()) << "run-time fields are not archived";
    const auto soundCopy = std::static_pointer_cast<QFNSoundEffectAction>(sound->copy());
    EXPECT_EQ(soundCopy->filePath(), "/sounds/pop.caf");
    // The copy uses the very same mixer, not a second one.
    EXPECT_EQ(soundCopy->audioMixer(), mixer);

    auto video = std::make_shared<Video>();
    auto play = std::make_shared<QFNVideoNodeAction>();
    play->setEffectType(1);
    play->setTargetID("layer-1");
    play->setTarget(video);
    const auto decodedPlay = actiontest::roundTrip(play);
    EXPECT_EQ(decodedPlay->effectType(), 1u);
    EXPECT_EQ(decodedPlay->targetID(), "layer-1");
    // The archive carries the target's ID but not the video, so a decoded action has a name for
    // its target and no object.
    EXPECT_FALSE(decodedPlay->target());

    // Duplicated with its layer, the action names the layer's copy and keeps the video.
    auto layerCopy = std::make_shared<QFNVideoNodeAction>();
    // The record maps an original's ID to its duplicate. Any object with a documentID can take the
    // layer's place here, so another action is used.
    QFNDuplicationRecord record{{"layer-1", layerCopy}};
    const auto migrated = std::static_pointer_cast<QFNVideoNodeAction>(play->duplicateWithRecord(&record));
    EXPECT_EQ(migrated->targetID(), layerCopy->documentID());
    EXPECT_EQ(migrated->target(), play->target());
    // With no entry for "layer-1" the duplicate keeps the old ID, so it still names the original
    // layer.
    QFNDuplicationRecord unrelated;
    EXPECT_EQ(std::static_pointer_cast<QFNVideoNodeAction>(play->duplicateWithRecord(&unrelated))->targetID(),
              "layer-1");
}
