// The root controller's navigation: pages shown behind loading screens, next and
// previous across books, the transition lock, deep links, the music levels, the
// interface kept in step, and a lock that is given back when its transition can
// no longer finish. Pages and loading screens are stubs registered by name.

#include <platform/foundation/exceptions.h>
#include <platform/foundation/registry.h>
#include <platform/ui/control.h>
#include <platform/ui/window.h>
#include <library/model/QFNSceneChangeAction.h>
#include <player/audio/QFNAudioMixer.h>
#include <player/audio/QFNMusicMixer.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/navigation/QFNRootViewController.h>
#include <player/overlay/QFNReadingUIButton.h>

#include <gtest/gtest.h>

#include <QStringList>

#include "../clockedtest.h"

// A page whose load ends on the next turn, or when the test says (holdLoad).
class StubPage : public QFNViewController {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the constructor be called through Qt's meta-object. Counting here shows
    // whether a navigation built a page at all, even one that was never shown.
    Q_INVOKABLE StubPage() { ++made; }
    // The switches and records are static because the root makes the pages, out of the tests'
    // reach until they are active. They outlive a test, so SetUp resets them.
    static inline int made = 0;
    static inline bool holdLoad = false;
    static inline bool dropLoad = false;
    // Holding a completion here keeps it alive, which is what sets a slow page apart from one that
    // dropped its load. A test ends the load by calling the entry with true.
    static inline std::vector<Completion> heldLoads;
    static inline QStringList log;

    // dropLoad is looked at first and so wins over holdLoad. The normal path answers through the
    // main queue, so the caller does not get its completion called from inside its own call.
    void loadWithCompletion(Completion completion) override {
        if (dropLoad) return; // the completion is let go without a call
        if (holdLoad)
            heldLoads.push_back(std::move(completion));
        else
            foundation::dispatchAsyncMain([completion] { completion(true); });
    }
    void willShowPage() override {
        log << "show " + name();
        hooks << "will show " + name();
    }
    void didShowPage() override { hooks << "did show " + name(); }
    void cursorInputBegan(const std::shared_ptr<ui::ScreenInput>&) override { log << "cursor began"; }
    void cursorInputEnded(const std::shared_ptr<ui::ScreenInput>&) override { log << "cursor ended"; }
    void willRemovePage() override { hooks << "will remove " + name(); }
    void didRemovePage() override {
        log << "removed " + name();
        hooks << "did remove " + name();
    }
    // The four show and remove steps in the order they came, for tests about that order. The
    // shorter log leaves out "did show" and "will remove" but has the cursor input.
    static inline QStringList hooks;
    // Pages are told apart by the "name" parameter that book() puts in their configuration; a page
    // without a configuration has an empty name.
    QString name() const {
        const auto c = initializingConfiguration();
        return c ? c->configuredParameters().value("name").toString() : QString();
    }
};

// A loading screen that holds for `hold` seconds, or drops its completion (leftWindow).
class StubLoading : public QFNViewController, public QFNTransitionLoading {
    Q_OBJECT
public:
    Q_INVOKABLE StubLoading() = default;
    static inline double hold = 1.0;
    static inline bool leftWindow = false;
    void beginTransitionWithCompletion(std::function<void()> completion) override {
        // Returning here destroys the completion uncalled, along with whatever it captured. The
        // test of the lock being given back depends on that.
        if (leftWindow) return;
        foundation::dispatchAfter(hold, std::move(completion));
    }
};

// A book whose assets can be missing.
class StubGroup : public QFNContentGroup {
public:
    // Can be changed between navigations, so one test can take a book away and bring it back.
    bool available = true;
    bool assetsAreAvailable() const override { return available; }
};

namespace {

class RecordingReading : public QFNReadingInterfaceControl {
public:
    // Starts at a value no test expects, so a check for 0 or 12 passes only after the root has
    // written it.
    quint64 visibility = 99;
    bool readable = true, interactable = false, completed = true;
    QString text;
    foundation::Range range;
    void setVisibility(quint64 v) override { visibility = v; }
    void setReadable(bool r) override { readable = r; }
    void setInteractable(bool i) override { interactable = i; }
    void updateText(const QString& t, foundation::Range r) override { text = t, range = r; }
    void markCompleted(bool c) override { completed = c; }
    std::shared_ptr<scene::OverlayScene> overlayScene() override { return nullptr; }
};

// A picker whose view covers the window with one button in its corner.
class StubPicker : public QFNScenePickerControl {
public:
    StubPicker() : view(ui::View::make(QRectF(0, 0, 1024, 768))), button(std::make_shared<ui::Button>()) {
        button->setFrame(QRectF(0, 0, 60, 60));
        view->addSubview(button);
    }
    void setContentGroup(const QFNContentGroupRef&) override {}
    void selectSceneForContentConfiguration(const QFNContentConfigurationRef&) override {}
    void makeReadable(bool) override {}
    void makeInteractable(bool) override {}
    ui::ViewRef pickerView() override { return view; }
    ui::ViewRef view;
    std::shared_ptr<ui::Button> button;
};

// Puts a root controller with two small books in a window and moves it by the test clock. Tests
// start a navigation, let it settle and compare the name of the shown page, such as "A1", with the
// one expected.
class RootController : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        foundation::registerClass<StubPage>();
        foundation::registerClass<StubLoading>();
        foundation::registerClass<QFNContentGroup>();
        StubPage::made = 0;
        StubPage::holdLoad = StubPage::dropLoad = false;
        StubPage::heldLoads.clear();
        StubPage::log.clear();
        StubPage::hooks.clear();
        StubLoading::hold = 1.0;
        StubLoading::leftWindow = false;
        // Must come before the root is made: whether the first loading screen was used is kept for
        // the class, not the object, and would carry over from the test before.
        QFNRootViewController::resetForTesting();
        root = std::make_shared<QFNRootViewController>();
        root->setAppLoadConfiguration(QFNContentConfiguration::configurationWithClassName("StubLoading"));
        root->setGenericLoadingConfiguration(QFNContentConfiguration::configurationWithClassName("StubLoading"));
        reading = std::make_shared<RecordingReading>();
        root->setReadingInterface(reading);
        window.setRootViewController(root);
        // Gives the pages A0, A1, A2 and B0, B1. No default content is set, so the first book
        // serves as the default, which is why many cases end at A0.
        books = {book("A", 3), book("B", 2)};
        root->setContentGroups(foundation::OrderedSet<QFNContentGroupRef>{books[0], books[1]});
    }
    void TearDown() override {
        // The window lets go of the root first, so that the reset below can release it before the
        // base class tears down its own part.
        window.setRootViewController(nullptr);
        root.reset();
        ClockedTest::TearDown();
    }

    // Page names join book and index: "%1%2" with "A" and 0 gives "A0". Every page asks for the
    // same interface visibility, 12 unless told otherwise, which the tests look for once a page is
    // in.
    std::shared_ptr<StubGroup> book(const QString& name, int pages, quint64 visibility = 12) {
        auto group = std::make_shared<StubGroup>();
        group->setName(name);
        QFNContentConfigurationSet set;
        for (int i = 0; i < pages; ++i)
            set.append(QFNContentConfiguration::configurationWithClassName(
                "StubPage", {{"name", QStringLiteral("%1%2").arg(name).arg(i)}, {QFNInterfaceVisibility, visibility}}));
        group->setContentConfigurations(set);
        return group;
    }
    QFNContentConfigurationRef page(int bookIndex, int index) const {
        return books[size_t(bookIndex)]->contentConfigurationAtIndex(quint64(index));
    }
    // Lets every transition end: loading screen hold, both cross-fades.
    void settle(double seconds = 3.0) {
        // Small steps rather than one jump, because a stage may start only when the one before it
        // has ended and then needs time of its own. Three seconds cover the one second hold and
        // both fades.
        for (double t = 0; t < seconds; t += 0.05) advance(0.05);
    }
    // Empty while no stub page is active, as during a transition, so comparing with "" also checks
    // that nothing has become active too early.
    QString shown() const {
        const auto active = std::dynamic_pointer_cast<StubPage>(root->activeContent());
        return active ? active->name() : QString();
    }
    void showPage(int bookIndex, int index) {
        root->transitionToContentConfiguration(page(bookIndex, index));
        settle();
    }

    ui::Window window{QSizeF(1024, 768)};
    std::shared_ptr<QFNRootViewController> root;
    std::shared_ptr<RecordingReading> reading;
    std::vector<std::shared_ptr<StubGroup>> books;
};

} // namespace

TEST_F(RootController, NextAndPreviousMoveWithinAndAcrossBooks) {
    struct Case {
        int book, page;
        bool next;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, true, "A2"},  // inside a book
        {0, 2, true, "B0"},  // last page: first page of the next book
        {1, 1, true, "A0"},  // last page of the last book: the default content
        {1, 1, false, "B0"}, // back inside a book
        {1, 0, false, "A0"}, // first page: the default content
        {0, 0, false, "A0"},
    };
    for (const Case& c : cases) {
        showPage(c.book, c.page);
        ASSERT_EQ(shown(), page(c.book, c.page)->configuredParameters().value("name").toString());
        // Keeping the old page alive stops a new one from getting the same address, so the
        // comparison at the end of the loop can be trusted to tell them apart.
        const auto before = root->activeContent();
        if (c.next)
            root->transitionToNext();
        else
            root->transitionToPrevious();
        settle();
        EXPECT_EQ(shown(), c.expected) << c.book << "/" << c.page << (c.next ? " next" : " previous");
        // Matters most for previous on A0, where the name stays the same and only the object shows
        // that a move took place.
        EXPECT_NE(root->activeContent(), before) << "a new page is made for every move";
    }
}

// Unlike transitionToNext, which goes from B1 to the default content, the right arrow leaves B1
// alone, and the left arrow does the same for the first page of a book.
TEST_F(RootController, TheArrowKeysTurnPagesAndDoNothingAtTheEndsOfTheStory) {
    struct Case {
        int book, page;
        ui::PressType key;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, ui::PressType::RightArrow, "A2"}, {0, 2, ui::PressType::RightArrow, "B0"},
        {1, 1, ui::PressType::RightArrow, "B1"}, // the last page of the last book stays
        {0, 1, ui::PressType::LeftArrow, "A0"},  {0, 0, ui::PressType::LeftArrow, "A0"},
        {1, 0, ui::PressType::LeftArrow, "B0"},
    };
    for (const Case& c : cases) {
        showPage(c.book, c.page);
        const auto before = root->activeContent();
        window.pressBegan(c.key);
        window.pressEnded(c.key);
        settle();
        EXPECT_EQ(shown(), c.expected) << c.book << "/" << c.page;
        // Where the expected page is the starting one, the name alone could not tell staying from
        // loading the page again, so the object has to be the same.
        if (shown() == page(c.book, c.page)->configuredParameters().value("name").toString()) {
            EXPECT_EQ(root->activeContent(), before) << "no reload at an end";
        }
    }
}

TEST_F(RootController, AFirstTransitionShowsTheAppLoadingScreenThenThePage) {
    root->transitionToDefault();
    EXPECT_TRUE(root->transitionIsLocked());
    EXPECT_TRUE(QFNRootViewController::firstLoadingScreenUsed());
    advance(0.6); // the loading screen is in, holding
    EXPECT_TRUE(std::dynamic_pointer_cast<StubLoading>(root->topContentController()));
    // The loading screen is on top but does not count as active content.
    EXPECT_EQ(shown(), "");
    settle();
    EXPECT_EQ(shown(), "A0");
    EXPECT_FALSE(root->transitionIsLocked());
    // The loading screen has been taken out again, leaving the page alone.
    EXPECT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(reading->visibility, 12u);
    EXPECT_TRUE(reading->readable);
}

TEST_F(RootController, ASecondNextWhileLoadingIsDroppedButOneDuringTheLastCrossFadeMovesOn) {
    showPage(0, 0);
    root->transitionToNext();
    advance(0.6);
    EXPECT_TRUE(root->transitionIsLocked());
    // Had this been queued or obeyed, the test would settle on A2 instead of A1.
    root->transitionToNext(); // still loading: dropped
    settle();
    EXPECT_EQ(shown(), "A1");

    root->transitionToNext();
    // Past the loading screen's hold, into the page's cross-fade: unlocked, no active page yet.
    for (int i = 0; i < 40 && !root->activeContent() && root->transitionIsLocked(); ++i) advance(0.05);
    // A little further on, so the call below falls inside the fade and not on the step that
    // unlocked it.
    advance(0.1);
    ASSERT_FALSE(root->transitionIsLocked());
    ASSERT_FALSE(root->activeContent());
    // A2 is coming in, and the page after it is B0. Counting from the active content, which is
    // null here, would end at A0.
    root->transitionToNext();
    settle();
    EXPECT_EQ(shown(), "B0") << "the next page of the page coming in, not the default content";
}

TEST_F(RootController, ANextDuringThePagesCrossFadeEndsThatTransitionBeforeItsOwnBegins) {
    showPage(0, 0);
    root->transitionToNext();
    // The lock opens when the page starts to fade in, before the page is active. The limit of 40
    // steps, two seconds, keeps a lock that never opens from hanging the test.
    for (int i = 0; i < 40 && root->transitionIsLocked(); ++i) advance(0.05);
    advance(0.1); // into A1's cross-fade
    ASSERT_FALSE(root->transitionIsLocked());
    ASSERT_FALSE(root->activeContent());
    // Drops what A0 and the start of A1 recorded, so the check sees just what the second call sets
    // off.
    StubPage::hooks.clear();
    root->transitionToNext();
    advance(0.05);
    // A1 is shown and then removed, in that order; the interface stays hidden while locked.
    EXPECT_EQ(StubPage::hooks.join(", ").toStdString(), "did show A1, will remove A1");
    advance(0.5); // past the end A1's cross-fade would have had
    // The cut-off fade must not finish a second time. If its end still ran, it could open the new
    // transition's lock, make A1 active or bring the interface back while A2 loads.
    EXPECT_TRUE(root->transitionIsLocked());
    EXPECT_FALSE(root->activeContent());
    EXPECT_EQ(reading->visibility, 0u) << "hidden until the page is in";
    EXPECT_FALSE(reading->readable);
    settle();
    EXPECT_EQ(shown(), "A2");
    EXPECT_EQ(reading->visibility, 12u);
    EXPECT_TRUE(reading->readable);
}

// The root waits for completions that others hold. When one is destroyed without being called,
// nothing is left to end the transition, so the lock has to open by itself.
TEST_F(RootController, TheLockIsGivenBackWhenATransitionCanNoLongerFinish) {
    struct Case {
        const char* what;
        bool loadingLeftWindow, pageDropsLoad;
    };
    const Case cases[] = {{"the loading screen left the window", true, false},
                          {"the page let its load completion go", false, true}};
    for (const Case& c : cases) {
        showPage(0, 0);
        StubLoading::leftWindow = c.loadingLeftWindow;
        StubPage::dropLoad = c.pageDropsLoad;
        root->transitionToNext();
        settle();
        EXPECT_FALSE(root->transitionIsLocked()) << c.what;
        // Both switches go back before the next move, which has to load a page normally to show
        // that the root still works.
        StubLoading::leftWindow = false;
        StubPage::dropLoad = false;
        root->transitionToContentConfiguration(page(1, 1));
        settle();
        EXPECT_EQ(shown(), "B1") << c.what << ": navigation goes on";
    }
}

// The counterpart of a dropped completion: one that is still held may yet be called, so the lock
// stays however long it takes.
TEST_F(RootController, APageThatIsStillLoadingKeepsTheTransitionWaiting) {
    showPage(0, 0);
    StubPage::holdLoad = true;
    root->transitionToNext();
    // Runs well past the loading screen's hold, so the page's load is all that the transition
    // still waits for.
    settle();
    EXPECT_TRUE(root->transitionIsLocked());
    EXPECT_TRUE(root->isWaitingForContent());
    ASSERT_EQ(StubPage::heldLoads.size(), 1u);
    StubPage::heldLoads.front()(true);
    settle();
    EXPECT_EQ(shown(), "A1");
    EXPECT_FALSE(root->isWaitingForContent());
}

TEST_F(RootController, MissingAssetsFallBackToTheDefaultOnceAndNeverLoop) {
    books[1]->available = false;
    root->transitionToContentConfiguration(page(1, 0));
    settle();
    EXPECT_EQ(shown(), "A0");

    books[0]->available = false; // the default content cannot be shown either
    // With both books missing, the fallback fails as well. An unchanged count shows that no page
    // was built, and the open lock below that the root gave up instead of trying the default
    // again.
    const int made = StubPage::made;
    root->transitionToContentConfiguration(page(1, 0));
    settle();
    EXPECT_EQ(StubPage::made, made);
    EXPECT_FALSE(root->transitionIsLocked());
    books[0]->available = books[1]->available = true;
    showPage(1, 1);
    EXPECT_EQ(shown(), "B1");
}

TEST_F(RootController, ADeepLinkToAMissingBookIsAnnouncedAndGoesToTheFirst) {
    showPage(1, 0);
    QVariantList announced;
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto token =
        center.addObserver(QFNDeepLinkUpdatedNotification, nullptr, [&](const foundation::Notification& n) {
            announced << n.userInfo.value(QFNNotificationObjectKey);
        });
    // Links count books from zero, so with two books 7 points at none. The notification comes
    // during this call, as the observer is removed right after it.
    root->setDeepLink(7);
    center.removeObserver(token);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first().toInt(), 7);
    settle();
    EXPECT_EQ(shown(), "A0");
    // The link is used up even though it led nowhere; left in place, it could divert a later
    // navigation.
    EXPECT_TRUE(root->deepLink().isNull());
}

TEST_F(RootController, ADeepLinkSetWhileATransitionRunsDivertsItsShow) {
    showPage(0, 0);
    root->transitionToNext();
    root->setDeepLink(1); // pending until the next show
    EXPECT_FALSE(root->deepLink().isNull());
    // Twice the usual time, as the diverted navigation may need another round of loading. Without
    // the link the test would end at A1.
    settle(6);
    EXPECT_EQ(shown(), "B0");
}

TEST_F(RootController, MusicPlaysAtAQuarterWhileLoadingAndAtHalfOnceThePageIsIn) {
    const auto music = QFNMusicMixer::mainInstance();
    root->transitionToDefault();
    // Far enough for the loading screen to be in, but short of its one second hold, so this reads
    // the lower level.
    advance(0.6);
    EXPECT_DOUBLE_EQ(music->volume(), 0.25);
    settle();
    EXPECT_DOUBLE_EQ(music->volume(), 0.5);
}

TEST_F(RootController, PagesAreToldWhenTheyAreShownAndRemoved) {
    showPage(0, 0);
    // Showing A0 has already logged "show A0", which is not part of the move under test.
    StubPage::log.clear();
    root->transitionToNext();
    settle();
    // The old page goes when the loading screen comes in, before the new one shows.
    EXPECT_EQ(StubPage::log.join(", ").toStdString(), "removed A0, show A1");
}

TEST_F(RootController, AGoingPagesReadingTextNeverComesBackOverTheNextPage) {
    showPage(0, 0);
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Posts as the given page with the range {0, 3}, the first three characters: "Pip" in the
    // first text.
    auto read = [&](const std::shared_ptr<QFNViewController>& page, const QString& text) {
        center.post(QFNSceneReadNotification, page,
                    {{QFNSceneReadNotificationTextKey, text},
                     {QFNSceneReadNotificationHighlightedRangeKey, QVariant::fromValue(foundation::Range{0, 3})}});
    };
    // Held here so that the page can still post after the root has removed it.
    const auto old = root->activeContent();
    read(old, "Pip woke up");
    EXPECT_EQ(reading->text, "Pip woke up");
    root->transitionToNext();
    // Cleared by the call itself, before any time passes, so the old text does not stay over the
    // loading screen.
    EXPECT_EQ(reading->text, "");
    advance(0.6);
    read(old, "Pip woke up"); // the stopped line's last word, posted as the page goes
    EXPECT_EQ(reading->text, "");
    settle();
    EXPECT_EQ(reading->text, "") << "the new page has read nothing yet";
    // The same kind of post from the active page gets through, so it is the sender that decides
    // and not a general block on text.
    read(root->activeContent(), "Good morning");
    EXPECT_EQ(reading->text, "Good morning");
}

TEST_F(RootController, NotificationsReachTheReadingOverlayAndNavigation) {
    showPage(0, 0);
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Posted without a sender and still accepted, unlike a post from a page that has gone. The
    // range {4, 4} starts at the fifth character and marks "runs".
    center.post(QFNSceneReadNotification, {},
                {{QFNSceneReadNotificationTextKey, "Pip runs"},
                 {QFNSceneReadNotificationHighlightedRangeKey, QVariant::fromValue(foundation::Range{4, 4})}});
    EXPECT_EQ(reading->text, "Pip runs");
    EXPECT_EQ(reading->range, (foundation::Range{4, 4}));
    center.post(QFNSceneCompletedNotification);
    EXPECT_TRUE(reading->completed);
    center.post(QFNSceneInterfaceInteractibilityNotification, {},
                {{QFNSceneInterfaceInteractibilityNotificationInteractibleKey, false}});
    advance(0.3);
    EXPECT_FALSE(reading->interactable);

    center.post(QFNReadingUINextPressedNotification);
    settle();
    EXPECT_EQ(shown(), "A1");
    center.post(QFNReadingUIPreviousPressedNotification);
    settle();
    EXPECT_EQ(shown(), "A0");
    showPage(1, 1);
    center.post(QFNSceneSelectHomePressedNotification);
    settle();
    EXPECT_EQ(shown(), "A0");
    center.post(QFNSceneSelectScenePressedNotification, {},
                {{QFNNotificationContentConfigurationKey, foundation::boxObject(page(1, 0))}});
    settle();
    EXPECT_EQ(shown(), "B0");
}

TEST_F(RootController, SceneChangeActionsNavigateThroughTheSharedRoot) {
    // The action reaches whichever navigator the root installed.
    QFNSceneChangeAction::setNavigator(root);
    showPage(0, 0);
    struct Case {
        quint64 destination;
        const char* expected;
    };
    // The cases build on one another: from A0 two steps forward reach A2, one back A1, and 2 goes
    // to the default A0. The unlisted value 5 leaves A0 showing. Changing the order changes the
    // expected names.
    const Case cases[] = {{0, "A1"}, {0, "A2"}, {1, "A1"}, {2, "A0"}, {5, "A0"}};
    for (const Case& c : cases) {
        auto action = std::make_shared<QFNSceneChangeAction>();
        action->setDestination(c.destination);
        action->start();
        settle();
        EXPECT_EQ(shown(), c.expected) << c.destination;
    }
    // The navigator is shared by all actions, so it is cleared to keep later tests from reaching
    // this root.
    QFNSceneChangeAction::setNavigator({});
}

TEST_F(RootController, ReadingTheContentGroupsRaises) {
    try {
        (void)root->contentGroups();
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // makes the test fail as well.
        FAIL() << "no exception";
    } catch (const foundation::InternalInconsistencyException& e) {
        EXPECT_STREQ(e.what(), "Error! Content groups property is write-only.");
    }
}

TEST_F(RootController, DefaultAndFirstRunContent) {
    EXPECT_EQ(root->defaultContent(), books[0]);
    EXPECT_EQ(root->initialPlayContent(), books[1]) << "a first run plays the second book";
    // A single page is a valid default but belongs to no place in the list of books, so the first
    // run falls back to the first one.
    root->setDefaultContent(page(1, 1));
    EXPECT_EQ(root->initialPlayContent(), books[0]) << "a default that is no book: the first book";
    EXPECT_EQ(root->indexOfContentGroup(books[1]), 1);
    // A group that was never added gives -1, and an index one past the last book gives null rather
    // than an exception.
    EXPECT_EQ(root->indexOfContentGroup(std::make_shared<QFNContentGroup>()), -1);
    EXPECT_FALSE(root->contentGroupAtIndex(2));
}

TEST_F(RootController, TheMenuButtonActsOnThePagesHomeBehaviour) {
    showPage(1, 1);
    struct Case {
        quint64 behaviour;
        const char* expected;
        int suspended;
    };
    // The suspended numbers are running totals. Behaviour 0 does nothing, 1 goes to the default
    // content, and 2 does that and calls the suspend handler once.
    const Case cases[] = {{0, "B1", 0}, {1, "A0", 0}, {2, "A0", 1}};
    int suspended = 0;
    root->setSuspendHandler([&] { ++suspended; });
    for (const Case& c : cases) {
        // Set afresh each time, as a move makes a new page that does not have the value given to
        // the old one.
        root->activeContent()->setHomeButtonBehavior(c.behaviour);
        root->remoteControlPauseButtonPressed();
        settle();
        EXPECT_EQ(shown(), c.expected) << c.behaviour;
        EXPECT_EQ(suspended, c.suspended) << c.behaviour;
    }
}

TEST_F(RootController, SpaceAndReturnPressWhatTheCursorIsOverOnRelease) {
    showPage(0, 0);
    auto button = std::make_shared<ui::Button>();
    button->setFrame(QRectF(100, 100, 80, 40));
    int pressed = 0;
    button->addTarget(nullptr, ui::TouchUpInside, [&](ui::Control&) { ++pressed; });
    root->view()->addSubview(button);
    for (ui::PressType key : {ui::PressType::PlayPause, ui::PressType::Select}) {
        // Over an empty spot the whole press must leave the count alone; the checks below would be
        // one too high otherwise.
        root->setCursorPosition(QPointF(20, 20)); // nothing there
        window.pressBegan(key);
        window.pressEnded(key);
        root->setCursorPosition(QPointF(140, 120));
        window.pressBegan(key);
        // The count runs over both keys: the first key goes from 0 to 1 on release, the second
        // from 1 to 2.
        EXPECT_EQ(pressed, key == ui::PressType::Select ? 1 : 0) << "a press only arms it";
        window.pressEnded(key);
        EXPECT_EQ(pressed, key == ui::PressType::Select ? 2 : 1);
    }
    button->removeFromSuperview();

    // The page's overlay lies over it: its button (bottom-left, 96 points) takes the
    // press as it takes a tap, and the page gets neither the press nor its release.
    auto overlay = scene::OverlayScene::scene(QSizeF(1024, 768));
    overlay->setViewSize(QSizeF(1024, 768));
    int overlayPresses = 0;
    overlay->addChild(
        QFNReadingUIButton::buttonWithImage(graphics::Image(), [&](QFNReadingUIButton*) { ++overlayPresses; }));
    root->topContentController()->view()->renderer().setOverlayScene(overlay);
    StubPage::log.clear();
    // 38 points above the bottom of the 768 point view and 40 from the left, so inside the 96
    // point button.
    root->setCursorPosition(QPointF(40, 730));
    window.pressBegan(ui::PressType::Select);
    // The overlay button acts on the press itself, unlike the control above, which waits for the
    // release; the release must not count again.
    EXPECT_EQ(overlayPresses, 1);
    window.pressEnded(ui::PressType::Select);
    EXPECT_EQ(overlayPresses, 1);
    EXPECT_TRUE(StubPage::log.isEmpty()) << StubPage::log.join(", ").toStdString();
    root->setCursorPosition(QPointF(500, 300)); // beside it: the page's
    window.pressBegan(ui::PressType::Select);
    window.pressEnded(ui::PressType::Select);
    EXPECT_EQ(overlayPresses, 1);
    EXPECT_EQ(StubPage::log, QStringList({"cursor began", "cursor ended"}));
    // The button's handler refers to a local counter, so the overlay is taken off the page before
    // that counter goes out of scope.
    root->topContentController()->view()->renderer().setOverlayScene(nullptr);
}

// Pages come and go under the picker: its controls keep the touches over them.
TEST_F(RootController, ThePickerStaysOverEveryNewPageForTouches) {
    auto picker = std::make_shared<StubPicker>();
    root->setScenePicker(picker);
    root->view()->addSubview(picker->view); // as the root's view coming on screen does
    for (int i = 0; i < 3; ++i) {
        showPage(0, i);
        picker->view->setAlpha(1); // as on a page that shows the picker's tab
        // The point is the middle of the picker's 60 point corner button. A page view placed above
        // the picker would be hit instead, on the first page or on a later one.
        EXPECT_EQ(window.rootView()->hitTest(QPointF(30, 30)), picker->button) << i;
    }
    root->setScenePicker(nullptr);
    picker->view->removeFromSuperview();
}

#include "root_controller_test.moc"
