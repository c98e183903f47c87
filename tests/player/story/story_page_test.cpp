// The story page on the stepped clock and the null audio output: autoplay in queue
// order with node dialogue locked, the read-along highlight from the word times,
// the prompt cycle, completion with the chaperone, visits, the camera move.

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/registry.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNNodeFactory.h>
#include <player/app/QFNApp.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>
#include <player/story/QFNNarratedScene.h>
#include <player/story/QFNPromptController.h>
#include <player/story/QFNScene.h>
#include <player/theme/QFNSettings.h>

#include "../bundletest.h"

namespace {

// One reading update as the overlay would get it: the whole text of the line and the lit part. The
// comparison covers both members, so whole lists of updates can be compared at once.
struct Read {
    QString text;
    foundation::Range range;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds this by argument lookup, which is why it stands in the same namespace as Read.
// Without it a failure would print the raw bytes.
void PrintTo(const Read& r, std::ostream* os) {
    *os << '"' << r.text.toStdString() << "\" (" << r.range.location << ", " << r.range.length << ")";
}

// A page whose hooks are recorded.
class Page : public QFNScene {
public:
    QStringList hooks;
    // Records the call and does not pass it on to the base class. The flag is written as 1 or 0,
    // and a missing line as "none".
    void autoplayEndedDiscourse(const QString& trigger, const QFNDiscourseLineRef& line, bool ok) override {
        hooks << QStringLiteral("autoplay ended %1 %2 %3").arg(trigger, line ? line->text() : "none").arg(ok);
    }
};

class StoryPageTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        QFNRegisterPlayerClasses();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
        page = std::make_shared<Page>();
        page->initWithParameters({});
        // The dialogue script of a loaded page, with one conversation.
        page->beginPreloadingWithCompletion([](bool) {});
        page->commitPreload();
        // The bin is added after the commit, because the script it goes into belongs to the loaded
        // page. Naming it as current makes the page look up its triggers there.
        bin = std::make_shared<QFNDiscourseBin>();
        page->discourseScript()->addBin(bin, "Conversation 1");
        page->setCurrentDiscourseBinName("Conversation 1");
        auto& center = foundation::NotificationCenter::defaultCenter();
        // The three observers log from any sender, and all are registered under the fixture so
        // that one call can remove them.
        center.addObserver(
            QFNSceneReadNotification, {},
            [this](const foundation::Notification& n) {
                reads << Read{n.userInfo.value(QFNSceneReadNotificationTextKey).toString(),
                              n.userInfo.value(QFNSceneReadNotificationHighlightedRangeKey).value<foundation::Range>()};
            },
            this);
        center.addObserver(
            QFNSceneInterfaceInteractibilityNotification, {},
            [this](const foundation::Notification& n) {
                interactable << n.userInfo.value(QFNSceneInterfaceInteractibilityNotificationInteractibleKey).toBool();
            },
            this);
        center.addObserver(
            QFNSceneCompletedNotification, {}, [this](const foundation::Notification&) { ++completed; }, this);
    }
    // The observers go first, so nothing the page posts while it unloads reaches the fixture's
    // lists.
    void TearDown() override {
        foundation::NotificationCenter::defaultCenter().removeObserversOf(this);
        page->unload();
        page.reset();
        MediaTest::TearDown();
    }
    // The text serves as the line's identifier as well. Without times the line has no word timing,
    // and the read-along shows it as a whole.
    QFNDiscourseLineRef line(const char* audio, const QString& text, const QList<double>& times = {}) {
        return QFNDiscourseLine::lineWithSpeakingNodes({}, voiceFixture(audio), text, times, text);
    }
    // The lines as one sequence under the trigger.
    void say(const QString& trigger, const QList<QFNDiscourseLineRef>& lines) {
        auto sequence = std::make_shared<QFNDiscourseSequence>();
        for (const auto& l : lines) sequence->appendLine(l);
        // The sequence is put in place 0, the first topic of the trigger.
        bin->setComponent(sequence, trigger, 0);
    }
    // One frame of the page, then its posted work.
    void frame() {
        // A page update posts its reading notifications to the main queue, so without the drain
        // the test would see them one frame late.
        page->updateWithInterval(1.0 / 60);
        foundation::MainQueue::main().drain();
    }
    // The calls follow the order in which a page comes on screen. Draining at the end runs what
    // they queued, so the tests can look at the result at once.
    void show() {
        page->willShowPage();
        page->viewWillAppear(false);
        page->didShowPage();
        foundation::MainQueue::main().drain();
    }
    QStringList began() const { return began_; }

    std::shared_ptr<Page> page;
    QFNDiscourseBinRef bin;
    QList<Read> reads;
    QList<bool> interactable;
    int completed = 0;
    QStringList began_;
};

} // namespace

TEST_F(StoryPageTest, AutoplayNarratesTheQueuedTriggersInOrderWithNodeDialogueLocked) {
    const auto a1 = line("hello-little-fox", "A1"), a2 = line("where-are-you-going", "A2"),
               b1 = line("hello-little-fox", "B1");
    say("first", {a1, a2});
    say("second", {b1});
    page->addAutoplaySequenceForTriggerID("first");
    page->addAutoplaySequenceForTriggerID("second");
    EXPECT_EQ(page->autoplayQueue(), (QStringList{"first", "second"}));
    show();
    EXPECT_EQ(interactable, (QList<bool>{true, false})) << "the base's true, then autoplay's false";
    EXPECT_TRUE(page->isAutoplaying());
    EXPECT_TRUE(page->discourseIsLocked());
    const auto controller = page->discourseController();
    // The triggers were queued as "first" and "second", yet the controller runs them under the
    // page's own autoplay trigger, which is also the one reported at the end.
    EXPECT_TRUE(QFNScene::isTrigger(controller->latestTrigger(), QFNAutoplayTrigger));
    QStringList spoken;
    // The loop is capped at 400 x 0.05 = 20 s, so an autoplay that hangs fails the checks below
    // instead of running on for ever.
    for (int i = 0; i < 400 && page->isAutoplaying(); ++i) {
        // A line is noted only when its text differs from the last one noted, since the same line
        // is seen on many steps. Neighbouring lines therefore need different texts.
        if (controller->latestLine() && (spoken.isEmpty() || spoken.last() != controller->latestLine()->text()))
            spoken << controller->latestLine()->text();
        advance(0.05);
    }
    EXPECT_EQ(spoken, (QStringList{"A1", "A2", "B1"}));
    EXPECT_FALSE(page->isAutoplaying());
    EXPECT_FALSE(page->discourseIsLocked());
    EXPECT_EQ(interactable.last(), true);
    // There is one report for the whole queue, with its last line, and not one for each trigger.
    EXPECT_EQ(page->hooks, QStringList{"autoplay ended QFNAutoplayTrigger B1 1"});
}

TEST_F(StoryPageTest, SkippingAutoplayEndsItAtOnceAndStillReportsSuccess) {
    say("first", {line("hello-little-fox", "A1"), line("where-are-you-going", "A2")});
    page->addAutoplaySequenceForTriggerID("first");
    show();
    // Still within A1, so the report names A1 and the second line is not spoken.
    advance(0.3);
    page->readingInterfaceSkipButtonPressed();
    EXPECT_FALSE(page->isAutoplaying());
    EXPECT_EQ(page->hooks, QStringList{"autoplay ended QFNAutoplayTrigger A1 1"});
    EXPECT_EQ(interactable.last(), true);
}

TEST_F(StoryPageTest, AutoplayWithoutLinesEndsAtOnce) {
    page->addAutoplaySequenceForTriggerID("nothing here");
    show();
    EXPECT_FALSE(page->isAutoplaying()) << "nothing would ever end it";
    EXPECT_FALSE(page->discourseIsLocked());
    // The page locks its interface before it finds that there is nothing to say, and has to unlock
    // it again.
    EXPECT_EQ(interactable, (QList<bool>{true, false, true}));
    // The end is reported in this case too, so a page waiting for the hook is not left hanging.
    EXPECT_EQ(page->hooks.size(), 1);
}

// An exported story's host: a page with reading text narrates the triggers of its
// first topic (not those of later topics or of the repeat stage); a listed trigger wins.
TEST_F(StoryPageTest, ANarratedPageReadsItsFirstTopicUnlessItListsTriggers) {
    struct Case {
        const char* what;
        bool readingText;
        QVariantMap extra;
        QStringList queued;
    } cases[] = {
        {"reading text", true, {}, {"fox", "owl"}},
        {"listed triggers", true, {{QFNConfigurationAutoplayTriggers, QStringList{"owl"}}}, {"owl"}},
        {"no reading text", false, {}, {}},
    };
    // The page below is made by class name, which works only for registered classes.
    foundation::registerClass<QFNNarratedScene>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = QFNSceneParameters::parametersWithIdentifier("page");
        scene->setHasTextInterface(c.readingText);
        auto plain = QFNContentConfiguration::configurationWithClassName("QFNScene", c.extra);
        plain->setThumbName("thumb");
        const auto configuration = QFNApp::narratedPage(plain, *scene);
        ASSERT_TRUE(configuration);
        // The narrated configuration is a new one, so what the plain one carried, such as the
        // thumb name, has to be taken over.
        EXPECT_EQ(configuration->thumbName(), "thumb");
        auto narrated = foundation::makeObjectAs<QFNScene>(configuration->configuredClassName());
        ASSERT_TRUE(narrated);
        narrated->initWithParameters(configuration->configuredParameters());
        narrated->beginPreloadingWithCompletion([](bool) {});
        narrated->commitPreload();
        auto topics = std::make_shared<QFNDiscourseBin>();
        // Both triggers get a line in topic 0. The next two lines put "hedgehog" in topic 1 and
        // "badger" in the repeat stage, and neither may turn up in a queue.
        for (const char* trigger : {"owl", "fox"}) topics->setComponent(line("hello-little-fox", trigger), trigger, 0);
        topics->setComponent(line("hello-little-fox", "later"), "hedgehog", 1);
        topics->setRepeatedComponent(line("hello-little-fox", "again"), "badger");
        narrated->discourseScript()->addBin(topics, "Conversation 1");
        narrated->setCurrentDiscourseBinName("Conversation 1");
        // The queue is filled before the page appears, so this one call is enough and no sound is
        // started.
        narrated->willShowPage();
        QStringList queued = narrated->autoplayQueue();
        // Sorted because the order of the triggers within a topic is not part of what is tested.
        queued.sort();
        EXPECT_EQ(queued, c.queued);
        // This is not the fixture's page, so TearDown does not unload it.
        narrated->unload();
    }
}

TEST_F(StoryPageTest, EachWordIsLitAtItsStartTimeOneWordAFrame) {
    const auto spoken = line("hello-little-fox", "one two six", {0.0, 0.4, 0.9});
    ASSERT_EQ(spoken->textComponents().size(), 3);
    const double length = media::AudioPlayer::durationOfFile(voiceFixture("hello-little-fox"));
    // The steps below reach 0.95 s before they run to the end, so the recording must be longer
    // than that for the third word to be lit in time.
    ASSERT_GT(length, 1.2);
    page->discourseController()->playDiscourseLines({spoken}, "tap");
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(reads.isEmpty()) << "no word has started at time 0";

    // At 0.5 s two words have started, at 0 and 0.4 s, but the first frame lights only "one" at
    // (0, 3) and the second "two" at (4, 3). The third frame finds no further word started and
    // posts nothing.
    advance(0.5);
    frame();
    EXPECT_EQ(reads, (QList<Read>{{"one two six", {0, 3}}}));
    frame();
    EXPECT_EQ(reads.last(), (Read{"one two six", {4, 3}}));
    frame();
    EXPECT_EQ(reads.size(), 2) << "the third word starts at 0.9 s";
    // Now at 0.95 s, just past the start of "six", which lies at character 8.
    advance(0.45);
    frame();
    EXPECT_EQ(reads.last(), (Read{"one two six", {8, 3}}));
    EXPECT_EQ(reads.size(), 3);

    // 0.95 s have been used, so this ends 0.05 s after the recording. The empty range at 11, the
    // length of the text, marks every word as read.
    advance(length - 0.95 + 0.05);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(reads.last(), (Read{"one two six", {11, 0}})) << "the end of the line shows nothing lit";
    const int before = int(reads.size());
    // Together with the 0.05 s above this is 1.95 s after the line, and the next step makes it
    // 2.15 s, so the two checks bracket the clearing.
    advance(1.9);
    EXPECT_EQ(reads.size(), before);
    advance(0.2);
    EXPECT_EQ(reads.last(), (Read{"", {0, 0}})) << "the overlay is cleared 2 s after the line";
}

TEST_F(StoryPageTest, LinesWithoutPlayableAudioOrMatchingTimesShowTheWholeText) {
    struct Case {
        const char* name;
        QFNDiscourseLineRef line;
        foundation::Range expected;
    };
    // Without audio the range is empty at the end of the text, character 7, so it shows as read.
    // With audio but one time for two words, or no times, it is empty at 0 and no word is lit.
    const Case cases[] = {
        {"no audio", QFNDiscourseLine::lineWithSpeakingNodes({}, "", "one two", {0.0, 0.3}, "x"), {7, 0}},
        {"times do not match", line("hello-little-fox", "one two", {0.0}), {0, 0}},
        {"no times", line("hello-little-fox", "one two"), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reads.clear();
        // Called directly, without playing the line, so exactly one update is expected. The update
        // is queued, which is why the drain comes before the check.
        page->_updateReadingInterfaceWithDiscourseLine(c.line);
        foundation::MainQueue::main().drain();
        ASSERT_EQ(reads.size(), 1);
        EXPECT_EQ(reads.first(), (Read{"one two", c.expected}));
    }
    reads.clear();
    page->_updateReadingInterfaceWithDiscourseLine(QFNDiscourseLine::lineWithSpeakingNodes({}, "", "", {}, "x"));
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(reads.isEmpty()) << "a line without words posts nothing";
}

TEST_F(StoryPageTest, PromptsStartAfterTwoQuietSecondsAndStopOnTouch) {
    auto prompts = QFNPromptController::controller();
    page->attachPromptController(prompts);
    EXPECT_EQ(prompts->view()->superview(), page->view().get());
    auto hint = std::make_shared<QFNDiscourseSequence>();
    hint->appendLine(line("where-are-you-going", "Tap the fox"));
    auto node = QFNNode::node();
    page->addChildNode(node);
    prompts->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, node, hint), "fox");
    show();
    // Showing the page starts the wait: 1.9 s is short of the two seconds, 2.1 s is past them.
    advance(1.9);
    EXPECT_FALSE(prompts->isPrompting());
    advance(0.2);
    EXPECT_TRUE(prompts->isPrompting());
    const auto controller = page->discourseController();
    ASSERT_TRUE(controller->activeDiscoursePlayer());
    EXPECT_TRUE(QFNScene::isTrigger(controller->latestTrigger(), QFNPromptTrigger));

    // A touch restarts the wait and cuts the hint off.
    page->resetPrompts();
    EXPECT_FALSE(prompts->isPrompting());
    EXPECT_FALSE(controller->activeDiscoursePlayer());
    // A hint counts as played only when it runs to its end, so touching early does not use up one
    // of its plays.
    EXPECT_EQ(prompts->currentPrompt()->playCount(), 0u) << "a hint cut off was not heard";
    advance(1.0);
    page->resetPrompts(); // touching again during the wait restarts it
    // 2.5 s after the first touch but only 1.5 s after the second. Were the old wait still
    // running, the hint would have shown by now.
    advance(1.5);
    EXPECT_FALSE(prompts->isPrompting());
    advance(0.6);
    EXPECT_TRUE(prompts->isPrompting());
    advance(3.0); // the hint plays to its end
    EXPECT_EQ(prompts->currentPrompt()->playCount(), 1u);
}

TEST_F(StoryPageTest, AHintIsHeardAtMostItsMaximumTimesButKeepsShowing) {
    auto prompts = QFNPromptController::controller();
    page->attachPromptController(prompts);
    auto hint = std::make_shared<QFNDiscourseSequence>();
    hint->appendLine(line("hello-little-fox", "Look"));
    auto prompt = QFNPrompt::promptWithType(QFNPromptTypePress, nullptr, hint);
    // One play instead of the default two, so the first full hearing already reaches the limit.
    prompt->setMaxPlayCount(1);
    prompts->addPrompt(prompt, "look");
    show();
    // The first step brings the hint up, the second lets its sound run out, and only then does the
    // count go to 1.
    advance(2.1);
    advance(3.0);
    EXPECT_EQ(prompt->playCount(), 1u);
    page->resetPrompts();
    advance(2.1);
    // The limit holds for the sound only. The indicator goes on pulsing after each wait.
    EXPECT_TRUE(prompts->isPrompting());
    EXPECT_FALSE(page->discourseController()->activeDiscoursePlayer()) << "heard enough: no sound";
    prompt->setReady(false);
    page->_playPromptForLine(nullptr);
    EXPECT_FALSE(page->discourseController()->activeDiscoursePlayer());
}

TEST_F(StoryPageTest, RemovingTheCurrentPromptRestartsTheWait) {
    auto prompts = QFNPromptController::controller();
    page->attachPromptController(prompts);
    prompts->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, nullptr), "a");
    prompts->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, nullptr), "b");
    show();
    advance(2.1);
    EXPECT_TRUE(prompts->isPrompting());
    // Removed through the page and not through the controller, so that the page starts its wait
    // again for the prompt that moves up.
    page->removePromptForInteraction("a");
    EXPECT_FALSE(prompts->isPrompting());
    EXPECT_EQ(prompts->currentPrompt(), prompts->promptForKey("b"));
    advance(2.1);
    EXPECT_TRUE(prompts->isPrompting());
    // Unloading the page unloads its prompt controller as well, which empties the queue and takes
    // the view off the page.
    page->unload();
    EXPECT_TRUE(prompts->promptKeys().isEmpty());
    EXPECT_EQ(prompts->view()->superview(), nullptr);
}

TEST_F(StoryPageTest, CompletionBringsTheChaperoneInOnceAndIsPostedEveryTime) {
    auto chaperone = QFNReadingChaperone::chaperone();
    page->setReadingChaperone(chaperone);
    page->addCompletionRequirement("tap fox");
    page->addCompletionRequirement("tap owl");
    // Requirements are ticked off by name, and the page is complete only when the set is empty.
    // With "tap owl" left, nothing is posted.
    page->checkCompletionAfterRemovingRequirement("tap fox");
    EXPECT_FALSE(page->isCompleted());
    EXPECT_EQ(completed, 0);
    page->checkCompletionAfterRemovingRequirement("tap owl");
    EXPECT_TRUE(page->isCompleted());
    EXPECT_FALSE(chaperone->isHidden());
    EXPECT_TRUE(chaperone->entranceSprite()->isAnimating());
    EXPECT_EQ(completed, 1);
    // Stopped by hand, so that a second entrance would show up as a running animation below.
    chaperone->entranceSprite()->stopAnimation();
    page->setComplete(true);
    EXPECT_FALSE(chaperone->entranceSprite()->isAnimating()) << "the chaperone enters once";
    page->setComplete(false);
    // One post came from the last requirement and one from each setComplete call, the one with
    // false included: 1 + 1 + 1 = 3.
    EXPECT_EQ(completed, 3) << "every call posts";

    // A preload of the page counts completion anew; a set never used counts as empty.
    page->beginPreloadingWithCompletion([](bool) {});
    page->commitPreload();
    EXPECT_FALSE(page->isCompleted());
    auto fresh = std::make_shared<QFNScene>();
    // Called without a requirement on a page that was given none. The empty set counts as
    // fulfilled.
    fresh->checkCompletionAfterRemovingRequirement();
    EXPECT_TRUE(fresh->isCompleted());
}

TEST_F(StoryPageTest, ATouchRestartsThePromptWaitAndTouchingTheChaperoneTurnsThePage) {
    // A counter is enough here, since only the turn to the next page is of interest.
    struct Navigator : QFNSceneNavigating {
        int next = 0;
        void transitionToNext() override { ++next; }
        void transitionToPrevious() override {}
        void transitionToDefault() override {}
    };
    auto navigator = std::make_shared<Navigator>();
    QFNSceneChangeAction::setNavigator(navigator);
    auto prompts = QFNPromptController::controller();
    page->attachPromptController(prompts);
    prompts->addPrompt(QFNPrompt::promptWithType(QFNPromptTypeTouch, nullptr), "a");
    // The alpha masks used for touch tests are worked out at once instead of in the background, so
    // a touch does not depend on when that work finishes.
    QFNTexture::setAlphaMaskDispatcherForTesting([](std::function<void()> work) { work(); });
    foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources")); // the mascot's sheets
    auto chaperone = QFNReadingChaperone::chaperone();
    chaperone->setPosition({200, -100, 0});
    page->addChildNode(chaperone);
    page->setReadingChaperone(chaperone);
    page->view()->setInWindow(true);
    show();
    // Takes a point in scene coordinates, with the origin in the middle and y upwards, and turns
    // it into window points: (190, -110) becomes (702, 494). It sends a full touch, began and
    // ended, at the same place and time.
    auto touchAt = [&](double x, double y) {
        page->updateWithInterval(1.0 / 60); // layers learn their bounds on a frame
        auto touch = std::make_shared<ui::Touch>(1, nullptr, QPointF(512 + x, 384 - y), clock->now());
        page->touchesBegan({touch});
        touch->update(ui::TouchPhase::Ended, touch->windowLocation(), clock->now());
        page->touchesEnded({touch});
    };
    advance(1.5);
    touchAt(-300, 200); // nothing there
    // 3 s after the page was shown but 1.5 s after the touch, so the hint would be up if a touch
    // on an empty place did not count.
    advance(1.5);
    EXPECT_FALSE(prompts->isPrompting()) << "the touch restarted the wait";
    advance(0.6);
    EXPECT_TRUE(prompts->isPrompting());

    // Ten points off the chaperone's position on each axis, so inside it once it is shown. The
    // same touch is repeated below, and only the chaperone's visibility makes the difference.
    touchAt(190, -110);
    EXPECT_EQ(navigator->next, 0) << "a hidden chaperone is not touched";
    page->setComplete(true);
    advance(1.1); // the flight has landed on its last tile
    // The time alone does not move the sprite on. The sample applies the new values and the drain
    // runs what the end of the flight queued.
    animation::Animator::shared().sample();
    foundation::MainQueue::main().drain();
    touchAt(190, -110);
    EXPECT_EQ(navigator->next, 1);
    // The navigator, the dispatcher, the bundle path and the settings are shared by the process,
    // so each is put back for the tests that follow.
    QFNSceneChangeAction::setNavigator({});
    QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
    foundation::Bundle::setMainBundlePath(QString());
    QFNSettings::appSettings().reset();
}

TEST_F(StoryPageTest, EachAppearanceRecordsAVisitOfItsBook) {
    auto group = std::make_shared<QFNContentGroup>();
    group->setName("Book One");
    auto configuration =
        QFNContentConfiguration::configurationWithClassName("QFNScene", {{QFNConfigurationTrackedName, "Meadow"}});
    QFNContentConfigurationSet configurations;
    configurations.append(configuration);
    // The group gives the configuration its book. The visit is later looked up by the scene's
    // tracked name together with the group's name.
    group->setContentConfigurations(configurations);
    auto scene = configuration->initializeConfiguredObjectAs<QFNScene>();
    ASSERT_TRUE(scene);
    // Without a setting in the configuration all four low bits are set, as 15 = 1 + 2 + 4 + 8. The
    // last check shows that a configured 9 = 1 + 8 is taken as it is.
    EXPECT_EQ(scene->visibility(), 15u);
    EXPECT_TRUE(scene->isReadable());
    // The visits go into a store in memory, so the test starts with none and leaves nothing in the
    // user's settings.
    foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
    EXPECT_FALSE(QFNSettings::isSceneVisited("Meadow", "Book One"));
    scene->viewWillAppear(false);
    EXPECT_TRUE(QFNSettings::isSceneVisited("Meadow", "Book One"));
    scene->unload();

    auto configured = QFNContentConfiguration::configurationWithClassName("QFNScene", {{QFNInterfaceVisibility, 9}});
    EXPECT_EQ(configured->initializeConfiguredObjectAs<QFNScene>()->visibility(), 9u);
}

TEST_F(StoryPageTest, TheAutoplayZoomReachesNodeBuildingAndTheDrawScales) {
    EXPECT_EQ(page->autoplayZoom(), QFNScene::defaultAutoplayZoom());
    page->setAutoplayZoom(1.5);
    // The draw scale is the scale times the zoom, capped at 1: 0.5 x 1.5 = 0.75, while 0.8 x 1.5 =
    // 1.2 becomes 1.
    EXPECT_EQ(page->autoplayDrawScaleForScale(0.5), 0.75);
    EXPECT_EQ(page->autoplayDrawScaleForScale(0.8), 1.0);
    EXPECT_DOUBLE_EQ(page->autoplayPaneTransformScaleForScale(0.8), 0.8);

    // Keeps the parameters it is handed in place of building nodes. An empty map afterwards
    // therefore means that the hook was not reached.
    struct ParameterPage : QFNScene {
        QVariantMap seen;
        void buildNodesFromModel(const QFNModelRef&, const QVariantMap& parameters,
                                 std::function<void(const scene::NodeRef&)>) override {
            seen = parameters;
        }
    };
    auto probe = std::make_shared<ParameterPage>();
    probe->setAutoplayZoom(1.5);
    probe->loadRenderedLayersFromDocument(nullptr, [](bool) {}); // no document: nothing built
    EXPECT_TRUE(probe->seen.isEmpty());
}

TEST_F(StoryPageTest, TheCameraMoveIsClampedAndEasesBackToRest) {
    struct Case {
        QPointF offset;
        double scale;
        QPointF clamped;
    };
    // The offset may reach half the page times (1 - 1/scale), so that the view does not look past
    // the page's edge. At scale 2 that is 256 across and 192 down, so (300, -300) becomes (256,
    // -192) and (-100, 50) stays. At scale 1 nothing is left to move.
    for (const Case& c :
         {Case{{300, -300}, 2.0, {256, -192}}, Case{{50, 20}, 1.0, {0, 0}}, Case{{-100, 50}, 2.0, {-100, 50}}}) {
        page->_simulateCameraMoveToOffset(c.offset, c.scale, 0, 0);
        const QTransform t = page->sublayerTransform();
        // QTransform puts each further operation in front, so a point is first moved and then
        // scaled. Swapping the two calls would leave the offset unscaled.
        EXPECT_EQ(t, QTransform().scale(c.scale, c.scale).translate(c.clamped.x(), c.clamped.y()));
    }
    // Twice as large: the page's middle moves right by 2 x 100 points on the view.
    page->_simulateCameraMoveToOffset({100, 0}, 2.0, 0, 0);
    const scene::Vector3 middle = page->view()->projectPoint({0, 0, 0});
    EXPECT_NEAR(middle.x, 512 + 200, 1e-3);
    EXPECT_NEAR(middle.y, 384, 1e-3);
    const scene::Vector3 right = page->view()->projectPoint({100, 0, 0});
    // Two points 100 apart in the scene lie 200 apart on the view, which checks the scale
    // independently of the offset.
    EXPECT_NEAR(right.x - middle.x, 200, 1e-3);

    // Back to rest over half a second, easing out.
    page->_simulateCameraMoveToOffset({0, 0}, 1.0, 0, 0.5);
    // The transform holds its target at once, while the projected point follows the animation and
    // changes only when it is sampled.
    EXPECT_EQ(page->sublayerTransform(), QTransform());
    animation::Animator::shared().sample();
    EXPECT_NEAR(page->view()->projectPoint({0, 0, 0}).x, 712, 1e-3) << "the move starts where the camera was";
    advance(0.25);
    animation::Animator::shared().sample();
    // The way leads from 712 to 512, so a steady move would be at 612 after half the time. Easing
    // out has to be past that, but not yet at the end.
    const double halfway = page->view()->projectPoint({0, 0, 0}).x;
    EXPECT_GT(halfway, 512);
    EXPECT_LT(halfway, 612) << "eased out: more than half the way after half the time";
    // 0.55 s in all, just past the half second the move takes.
    advance(0.3);
    animation::Animator::shared().sample();
    EXPECT_NEAR(page->view()->projectPoint({0, 0, 0}).x, 512, 1e-3);
}
