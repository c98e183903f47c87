// The page controller: configuration, placement, the preload handshake, lifecycle
// and unload, actions and the events they raise.

#include "page_test_support.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/app/QFNHost.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/story/QFNReadingChaperone.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

// Drives page controllers directly: time comes from a manual clock, the screen from an overridden
// device profile, and deferred work waits on the main queue until a test drains it. Most tests
// build a page, call its hooks in the order a player would, and then read back its state or the
// log of a recording subclass. Because clock, queue and device profile are shared by the whole
// process, the fixtures reset them around the tests. The sheet tests near the end use a second,
// stepped fixture that also samples animations.
class PageTest : public ::testing::Test {
protected:
    // Blocks queued by an earlier test could call into objects that are gone, so the queue is
    // emptied before a page exists. The clock starts at 100 rather than 0, which lets a test tell
    // a recorded time from a field that was left at zero.
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        clock_ = foundation::useManualClock(100.0);
        foundation::MainQueue::main().cancelAll();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }
    // Several tests switch to a phone, a TV or a window profile and do not switch back, so the
    // tablet is put back here.
    void TearDown() override {
        foundation::MainQueue::main().cancelAll();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }
    std::shared_ptr<foundation::ManualClock> clock_;
};

} // namespace

// An entry of the wrong type is treated as missing and leaves the default in place; it is not
// converted. The default visibility is 15, the four low bits set.
TEST_F(PageTest, ConfigurationKeysAreReadByKind) {
    struct Case {
        const char* name;
        QVariantMap parameters;
        quint64 visibility;
        QStringList loops;
    };
    // The string "10" leaves 15, while the number 10 is taken as it is. The 0.0 case shows that a
    // double is accepted too, and that a zero which is present counts as a value and does not fall
    // back to 15.
    const Case cases[] = {
        {"both looping keys: the single path wins",
         {{"QFNConfigurationLoopingAudioPath", "/music/one.caf"},
          {"QFNConfigurationLoopingAudioPaths", QStringList{"/music/a.caf", "/music/b.caf"}}},
         15,
         {"/music/one.caf"}},
        {"only the list", {{"QFNConfigurationLoopingAudioPaths", QStringList{"/a", "/b"}}}, 15, {"/a", "/b"}},
        {"neither looping key", {}, 15, {}},
        {"visibility as a string is ignored", {{"QFNInterfaceVisibility", QStringLiteral("10")}}, 15, {}},
        {"visibility as a number gives its bits", {{"QFNInterfaceVisibility", 10}}, 10, {}},
        {"visibility zero", {{"QFNInterfaceVisibility", 0.0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<QFNViewController>();
        page->initWithParameters(c.parameters);
        EXPECT_EQ(page->visibility(), c.visibility);
        EXPECT_EQ(page->loopingAudioPaths(), c.loops);
    }
    auto page = std::make_shared<QFNViewController>();
    page->initWithParameters({{"QFNConfigurationTrackedName", "Page One"},
                              {"QFNConfigurationSceneDocumentURL", QUrl::fromLocalFile("/stories/one.aro")}});
    EXPECT_EQ(page->trackedName(), QStringLiteral("Page One"));
    EXPECT_EQ(page->sceneDocumentURL(), QUrl::fromLocalFile("/stories/one.aro"));
}

// Everything checked here exists straight after construction, before initWithParameters or any
// load, so callers may use the view, scene, camera and event mapper at once.
TEST_F(PageTest, NewPageHasItsViewSceneAndCameraAndDefaults) {
    auto page = std::make_shared<QFNViewController>();
    ASSERT_TRUE(page->view());
    ASSERT_TRUE(page->scene());
    EXPECT_TRUE(page->scene()->isPaused());
    EXPECT_EQ(page->presentingBounds(), QRectF(0, 0, 1024, 768));
    ASSERT_TRUE(page->cameraNode() && page->cameraNode()->camera());
    // The orthographic scale is half the visible height: 768 / 2 = 384, which makes one scene unit
    // one view point on a tablet.
    EXPECT_DOUBLE_EQ(page->cameraNode()->camera()->orthographicScale(), 384);
    EXPECT_DOUBLE_EQ(page->cameraNode()->camera()->zFar(), 2000);
    EXPECT_EQ(page->cameraNode()->position().z, 1000.0f);
    EXPECT_FALSE(page->view()->canBecomeFocused());
    EXPECT_EQ(page->visibility(), 15u);
    EXPECT_TRUE(page->isReadable());
    EXPECT_EQ(page->homeButtonBehavior(), 0u);
    // An infinite offset means that none was set. It is replaced by (0, 0) once a point has been
    // placed, as the placement test below checks.
    EXPECT_TRUE(std::isinf(page->offset().x()) && std::isinf(page->offset().y()));
    // The mapper belongs to the load-managed set, which unload empties, so it goes away with the
    // rest of the page's content.
    EXPECT_TRUE(page->loadManagedObjects().contains(page->eventMapper()));
    // The scene's y axis points up while QRectF grows downwards, hence the negative height: the
    // rectangle starts at the top edge, y = 384, and ends at 384 - 768 = -384.
    EXPECT_EQ(page->sceneBounds(), QRectF(-512, 384, 1024, -768));
}

// A design point is first scaled for the device (halved on a phone, doubled on a TV) and then
// shifted. The shift is e, half the difference between the screen and the scaled design size: left
// and top add it, right and bottom subtract it, the centre leaves it out. Alignment 4 uses the
// page's own offset instead, scaled like the point.
TEST_F(PageTest, DesignPointsArePlacedByIdiomAlignmentAndOffset) {
    using foundation::DeviceOrientation;
    struct Case {
        const char* name;
        foundation::DeviceProfile device;
        quint64 horizontal, vertical;
        QPointF offset;
        QPointF expected;
    };
    auto portrait = [](foundation::DeviceProfile p) {
        p.orientation = DeviceOrientation::Portrait;
        return p;
    };
    const QPointF unset = QFNDeviceOffsetUnspecified;
    // For the point (100, 50) on a phone the scaled point is (50, 25). Left top gives 50 + 77.5 =
    // 127.5 and 25 - 4.5 = 20.5. The custom offset (10, -20) is halved to (5, -10) and gives (55,
    // 15). In portrait the design becomes 384 x 512 on a 375 x 667 screen, so e = (-4.5, 77.5). On
    // the TV, 200 - 64 = 136 and 100 - 228 = -128.
    const Case cases[] = {
        // A tablet never shifts, whatever the alignment and offset.
        {"tablet", foundation::DeviceProfile::tablet(), 1, 4, QPointF(30, 30), QPointF(100, 50)},
        // Phone 667 x 375 against the design 512 x 384: e = (77.5, -4.5).
        {"phone unset centres", foundation::DeviceProfile::phone(), 0, 0, unset, QPointF(50, 25)},
        {"phone left top", foundation::DeviceProfile::phone(), 1, 1, unset, QPointF(127.5, 20.5)},
        {"phone right bottom", foundation::DeviceProfile::phone(), 3, 3, unset, QPointF(-27.5, 29.5)},
        {"phone custom", foundation::DeviceProfile::phone(), 4, 4, QPointF(10, -20), QPointF(55, 15)},
        {"phone portrait swaps the design size", portrait(foundation::DeviceProfile::phone()), 1, 1, unset,
         QPointF(45.5, 102.5)},
        // TV 1920 x 1080 against 2048 x 1536: e = (-64, -228).
        {"tv left top", foundation::DeviceProfile::tv(), 1, 1, unset, QPointF(136, -128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile has to be in place before the page is constructed, because a page takes its
        // bounds from the device it is made on.
        foundation::Device::overrideForTesting(c.device);
        auto page = std::make_shared<QFNViewController>();
        page->setHorizontalAlignment(c.horizontal);
        page->setVerticalAlignment(c.vertical);
        page->setOffset(c.offset);
        const QPointF placed = page->deviceSpecificPoint(QPointF(100, 50));
        EXPECT_DOUBLE_EQ(placed.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(placed.y(), c.expected.y());
        // An alignment of 0 stands for unset and reads back as 2, the centre. The check comes
        // after deviceSpecificPoint, so it holds for a page that has already placed a point.
        if (c.horizontal == 0) {
            EXPECT_EQ(page->horizontalAlignment(), 2u);
        }
        if (std::isinf(c.offset.x())) {
            EXPECT_EQ(page->offset(), QPointF(0, 0));
        }
    }
    foundation::Device::overrideForTesting(foundation::DeviceProfile::phone());
    // Sizes are scaled but not shifted, so the static function needs no page and no alignment: 100
    // x 60 halves to 50 x 30.
    EXPECT_EQ(QFNViewController::deviceSpecificSize(QSizeF(100, 60)), QSizeF(50, 30));
    EXPECT_EQ(std::make_shared<QFNViewController>()->presentingBounds(), QRectF(0, 0, 667, 375));
}

// In a desktop window the camera shows the 1024 x 768 design covering the window, in
// landscape and portrait alike; after a resize a page is placed as one made at the new
// size would be, its background still covering the screen.
TEST_F(PageTest, AWindowedPageCoversItsWindowAndIsPlacedAgainAfterAResize) {
    struct Case {
        QSize window;
        QSizeF visible; // scene points on screen
    };
    // The larger of the two window-to-design ratios sets the scale, so the window is filled and
    // the design is cropped on the other axis. For 1600 x 900 the ratios are 1.5625 and about
    // 1.17; 900 / 1.5625 = 576 scene points stay visible in height. For 768 x 1024 the height
    // decides, and 768 / (1024 / 768) = 576 remain in width.
    const Case cases[] = {{{512, 384}, {1024, 768}}, {{1600, 900}, {1024, 576}}, {{768, 1024}, {576, 768}}};
    foundation::Device::overrideForTesting(deviceProfileForWindow(QSize(1024, 768)));
    auto resized = std::make_shared<QFNViewController>();
    resized->setBackgroundColor(Qt::red);
    // updateForScreen reports whether it placed the page again. False here means that the page
    // remembers the screen it was built for and does no work while that stays the same.
    EXPECT_FALSE(resized->updateForScreen()) << "placed for the screen it was made on";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        foundation::Device::overrideForTesting(deviceProfileForWindow(c.window));
        auto fresh = std::make_shared<QFNViewController>();
        fresh->setBackgroundColor(Qt::red);
        EXPECT_EQ(fresh->presentingBounds(), QRectF(QPointF(0, 0), QSizeF(c.window)));
        EXPECT_NEAR(fresh->cameraNode()->camera()->orthographicScale(), c.visible.height() / 2, 1e-9);
        EXPECT_NEAR(fresh->visibleSceneSize().width(), c.visible.width(), 1e-9);
        EXPECT_NEAR(fresh->backgroundNode()->size().width(), c.visible.width(), 1e-9);
        EXPECT_NEAR(fresh->backgroundNode()->size().height(), c.visible.height(), 1e-9);

        // The first case halves the window but shows the same 1024 x 768 scene points, and still
        // counts as a change because the presenting bounds differ. The same page goes through the
        // three sizes in turn, so leftovers of an earlier placement would show up as a difference
        // from the fresh page.
        EXPECT_TRUE(resized->updateForScreen());
        EXPECT_FALSE(resized->updateForScreen()) << "placed once";
        EXPECT_EQ(resized->presentingBounds(), fresh->presentingBounds());
        EXPECT_EQ(resized->cameraNode()->camera()->orthographicScale(),
                  fresh->cameraNode()->camera()->orthographicScale());
        EXPECT_EQ(resized->backgroundNode()->size(), fresh->backgroundNode()->size());
    }
}

// With nothing to load the outcome is false, and it arrives before loadWithCompletion returns,
// without a drain. The completion runs between the two hooks, so a subclass can prepare in the
// first and rely on the caller having been told in the second.
TEST_F(PageTest, PageWithoutDocumentCompletesAtOnceWithNoBetweenTheHooks) {
    auto page = std::make_shared<RecordingPage>();
    page->initWithParameters({});
    page->loadWithCompletion([page](bool success) { page->log << QStringLiteral("completion %1").arg(success); });
    EXPECT_EQ(page->log, QStringList({"will 0", "completion 0", "did 0"}));

    // A null completion means that no preload starts at all, so neither hook runs.
    auto quiet = std::make_shared<RecordingPage>();
    quiet->loadWithCompletion(nullptr);
    EXPECT_TRUE(quiet->log.isEmpty());
}

// Two conditions must both hold before a preload finishes: it has been committed and no
// placeholder is pending. The commit marks the point after which no more pieces are to be added;
// without it the first quick piece would end the preload while others were still being registered.
TEST_F(PageTest, PreloadWaitsForEveryPlaceholderAfterTheCommit) {
    auto page = std::make_shared<RecordingPage>();
    int calls = 0;
    bool result = false;
    page->beginPreloadingWithCompletion([&](bool success) {
        ++calls;
        result = success;
    });
    const auto first = page->addPreloadPlaceholder();
    const auto second = page->addPreloadPlaceholder();
    page->updatePreloadStatusFromObject(first, true);
    EXPECT_EQ(calls, 0) << "not committed yet";
    page->commitPreload();
    EXPECT_EQ(calls, 0) << "a second placeholder is pending";
    page->updatePreloadStatusFromObject(second, true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(page->log, QStringList({"will 1", "did 1"}));
    EXPECT_FALSE(page->isPreloading());
}

// Settling the sole placeholder leaves nothing pending, yet the preload stays open. The commit
// then finishes it inside its own call.
TEST_F(PageTest, APreloadWhoseOnlyPieceFinishesFirstWaitsForTheCommit) {
    auto page = std::make_shared<RecordingPage>();
    int calls = 0;
    page->beginPreloadingWithCompletion([&](bool) { ++calls; });
    page->updatePreloadStatusFromObject(page->addPreloadPlaceholder(), true);
    EXPECT_EQ(calls, 0) << "not committed yet";
    EXPECT_TRUE(page->isPreloading());
    page->commitPreload();
    EXPECT_EQ(calls, 1);
}

// One failed piece decides the outcome for good: the later success does not turn it back to true.
// The completion still waits for the remaining piece, so the caller is not told while work is
// going on.
TEST_F(PageTest, AFailedPieceMakesThePreloadFailButItStillFinishes) {
    auto page = std::make_shared<RecordingPage>();
    QList<bool> results;
    page->beginPreloadingWithCompletion([&](bool success) { results << success; });
    const auto bad = page->addPreloadPlaceholder();
    const auto good = page->addPreloadPlaceholder();
    page->commitPreload();
    page->updatePreloadStatusFromObject(bad, false);
    EXPECT_TRUE(results.isEmpty());
    page->updatePreloadStatusFromObject(good, true);
    EXPECT_EQ(results, QList<bool>{false});
}

// After a cancel, late calls from work already under way are harmless: committing and settling the
// old placeholder have no effect.
TEST_F(PageTest, CancelledPreloadNeverCallsItsCompletion) {
    auto page = std::make_shared<RecordingPage>();
    int calls = 0;
    page->beginPreloadingWithCompletion([&](bool) { ++calls; });
    const auto piece = page->addPreloadPlaceholder();
    page->cancelPreloading();
    page->commitPreload();
    page->updatePreloadStatusFromObject(piece, true);
    EXPECT_EQ(calls, 0);
    // A new preload replaces a running one without calling the old completion.
    page->beginPreloadingWithCompletion([&](bool) { ++calls; });
    // The replaced completion would add 1 and the new one adds 10, so a total of exactly 10 proves
    // that the first was dropped and the second ran once.
    page->beginPreloadingWithCompletion([&](bool) { calls += 10; });
    page->commitPreload();
    EXPECT_EQ(calls, 10);
}

// The failure to open the document comes back through the main queue, so the test has to pump it.
TEST_F(PageTest, UnreadableDocumentCompletesOnceWithNo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.aro"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    file.close();
    auto page = std::make_shared<RecordingPage>();
    page->initWithParameters({{"QFNConfigurationSceneDocumentURL", QUrl::fromLocalFile(path)}});
    QList<bool> results;
    page->loadWithCompletion([&](bool success) { results << success; });
    ASSERT_TRUE(testsupport::runMainQueueUntil([&] { return !results.isEmpty(); }));
    // One more drain after the first result gives a second, mistaken call of the completion the
    // chance to show itself.
    foundation::MainQueue::main().drain();
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_EQ(page->log, QStringList({"will 0", "did 0"}));
}

// The page appears but loads no document, so unload must cope with a page that has nothing wired
// in.
TEST_F(PageTest, UnloadOfANeverLoadedPageReleasesEverythingAndStopsObserving) {
    auto page = std::make_shared<RecordingPage>();
    page->initWithParameters({});
    page->viewWillAppear(false);
    std::weak_ptr<QFNEventMapper> mapper = page->eventMapper();
    page->unload();
    EXPECT_TRUE(page->loadManagedObjects().isEmpty());
    EXPECT_FALSE(page->view()->isPlaying());
    EXPECT_TRUE(page->currentDiscourseBinName().isNull());
    // Marks are cleared after unload so that the count covers just the notification posted next. A
    // page still observing would record the clock's 100 as its sleep time, instead of leaving 0.
    page->sleepMarks = 0;
    foundation::NotificationCenter::defaultCenter().post(QFNApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(page->sleepTime(), 0.0);
    EXPECT_EQ(page->sleepMarks, 0);
}

// Showing takes two calls in this order: willShowPage unpauses the scene and starts the view, then
// viewWillAppear announces that the page can be touched.
TEST_F(PageTest, ShownPageRunsAndAppearsInteractable) {
    auto page = std::make_shared<RecordingPage>();
    page->initWithParameters({});
    QList<bool> interactable;
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(
        QStringLiteral("QFNSceneInterfaceInteractibilityNotification"), page.get(),
        [&](const foundation::Notification& n) {
            interactable << n.userInfo
                                .value(QStringLiteral("QFNSceneInterfaceInteractibilityNotificationInteractibleKey"))
                                .toBool();
        });
    page->willShowPage();
    EXPECT_FALSE(page->scene()->isPaused());
    EXPECT_TRUE(page->view()->isPlaying());
    EXPECT_EQ(page->shakeStateCooldownTicks(), 30u);
    page->viewWillAppear(true);
    EXPECT_EQ(interactable, QList<bool>{true});
    // Going to the background records the clock's current reading as the sleep time, not a
    // duration, hence 250 and not 150.
    clock_->set(250);
    center.post(QFNApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(page->sleepTime(), 250.0);
    // The observer writes to a local list by reference, while the notification center outlives the
    // test, so it has to be removed before the list goes out of scope.
    center.removeObserver(token);
    page->didRemovePage();
    EXPECT_FALSE(page->view()->isPlaying());
}

// Rules for both events are registered for the group and for its two members, so a missing entry
// in a log means that the event was not raised, not that nobody listened.
TEST_F(PageTest, GroupRaisesABeganEventPerMemberAndOneEndedEvent) {
    auto page = std::make_shared<QFNViewController>();
    page->initWithParameters({});
    auto first = QFNAction::action<QFNBlockAction>();
    auto second = QFNAction::action<QFNBlockAction>();
    auto group = QFNActionGroup::actionWithActions({first, second}, QFNActionGroupRunOrderParallel);
    EventLog began, ended;
    QList<QFNEventRuleRef> rules;
    for (const QFNActionRef& action : QList<QFNActionRef>{group, first, second}) {
        rules << began.ruleFor(&QFNActionBeganEvent::staticMetaObject, action->documentID());
        rules << ended.ruleFor(&QFNActionEndedEvent::staticMetaObject, action->documentID());
    }
    page->eventMapper()->generateEventMappingFromRules(rules);
    page->runAction(group);
    // Began events are raised inside runAction, the group first and then its members in order. The
    // ended event needs the queue to be drained.
    EXPECT_EQ(began.ids, QStringList({group->documentID(), first->documentID(), second->documentID()}));
    foundation::MainQueue::main().drain();
    EXPECT_EQ(ended.ids, QStringList{group->documentID()});
}

// Stopping, or running null, must not create the action controller as a side effect; it stays null
// throughout.
TEST_F(PageTest, StoppingBeforeAnyActionRanDoesNothing) {
    auto page = std::make_shared<QFNViewController>();
    page->stopAction(QFNAction::action<QFNBlockAction>());
    page->stopAllActions();
    EXPECT_FALSE(page->actionController());
    page->runAction(nullptr);
    EXPECT_FALSE(page->actionController());
}

TEST_F(PageTest, StageChangesRaiseTheirEvent) {
    auto page = std::make_shared<QFNViewController>();
    EventLog log;
    // A null trigger adds no condition to the rule, so it matches the event whatever its trigger
    // is. The recorded mark is then null as well, which is why the number of entries is compared
    // and not their text.
    auto rule = log.ruleFor(&QFNDiscourseChangedStageEvent::staticMetaObject, QString());
    page->eventMapper()->generateEventMappingFromRules({rule});
    page->discourseScriptUpdatedToStage(2, 1);
    EXPECT_EQ(log.ids.size(), 1);
}

namespace {
// The setter is found by name through Qt's meta-object, so the class needs Q_OBJECT and the setter
// Q_INVOKABLE. The generated moc source is included below the class because it refers to its
// definition.
class NamedNodePage : public QFNViewController {
    Q_OBJECT
public:
    QFNNodeRef backButton;
    Q_INVOKABLE void setBackButton(std::shared_ptr<QFNNode> node) { backButton = node; }
};
} // namespace

TEST_F(PageTest, NamedNodesReachTheSetterOfTheirName) {
    auto page = std::make_shared<NamedNodePage>();
    auto node = QFNNode::node();
    // Words are joined and their case is evened out, so "back BUTTON" leads to setBackButton. A
    // name without a matching setter, or a node without a name, gives false and leaves the page
    // alone.
    node->setName("back BUTTON");
    EXPECT_TRUE(page->_setNodeAsProperty(node));
    EXPECT_EQ(page->backButton, node);
    auto other = QFNNode::node();
    other->setName("next button");
    EXPECT_FALSE(page->_setNodeAsProperty(other));
    EXPECT_FALSE(page->_setNodeAsProperty(QFNNode::node()));
}

#include "page_test.moc"

// Opening a document finishes on the main queue, which leaves a gap in which the page can be
// unloaded. The first half shows that this document does add its two layers when nothing
// intervenes; the second unloads within the gap and expects no nodes and no call of the
// completion, not even with false.
TEST_F(PageTest, ADocumentOpenedAfterUnloadAddsNothing) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels(QFNModelSet{std::make_shared<QFNSceneLayerModel>(), std::make_shared<QFNSceneLayerModel>()});
    auto makeDocument = [&] {
        auto document = std::make_shared<QFNSceneDocument>();
        document->setModel(scene);
        return document;
    };
    QList<bool> results;
    auto loaded = std::make_shared<QFNViewController>();
    loaded->loadRenderedLayersFromDocument(makeDocument(), [&](bool success) { results << success; });
    foundation::MainQueue::main().drain();
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_EQ(loaded->childNodes().size(), 2);

    results.clear();
    auto unloaded = std::make_shared<QFNViewController>();
    unloaded->loadRenderedLayersFromDocument(makeDocument(), [&](bool success) { results << success; });
    unloaded->unload();
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(unloaded->childNodes().isEmpty());
}

// A second load started before the first document has opened wins: its document is
// wired in, its completion alone is called.
TEST_F(PageTest, TheNewerDocumentLoadWins) {
    // Different layer counts tell the documents apart: 3 child nodes mean the second alone, 2 the
    // first, and 5 both.
    auto documentWithLayers = [](int count) {
        auto scene = std::make_shared<QFNSceneModel>();
        QFNModelSet layers;
        for (int i = 0; i < count; ++i) layers.append(std::make_shared<QFNSceneLayerModel>());
        scene->setSubmodels(layers);
        auto document = std::make_shared<QFNSceneDocument>();
        document->setModel(scene);
        return document;
    };
    QStringList results;
    auto page = std::make_shared<QFNViewController>();
    page->loadRenderedLayersFromDocument(documentWithLayers(2),
                                         [&](bool ok) { results << QStringLiteral("first %1").arg(ok); });
    page->loadRenderedLayersFromDocument(documentWithLayers(3),
                                         [&](bool ok) { results << QStringLiteral("second %1").arg(ok); });
    ASSERT_TRUE(testsupport::runMainQueueUntil([&] { return !results.isEmpty(); }));
    // Extra drains let a late result of the first load arrive before the log is compared.
    for (int i = 0; i < 3; ++i) foundation::MainQueue::main().drain();
    EXPECT_EQ(results, QStringList{"second 1"});
    EXPECT_EQ(page->childNodes().size(), 3);
}

TEST_F(PageTest, OnlyAPageInAWindowPreparesTheMoveToTheNextPage) {
    int prepared = 0;
    // The preparer is static and captures a local counter by reference, so it must be cleared
    // before the test ends. The last call also shows that a page in a window does nothing when no
    // preparer is set.
    QFNViewController::setTransitionToNextPreparer([&] { ++prepared; });
    auto page = std::make_shared<QFNViewController>();
    page->prepareTransitionToNextViewController();
    EXPECT_EQ(prepared, 0);
    page->view()->setInWindow(true);
    page->prepareTransitionToNextViewController();
    EXPECT_EQ(prepared, 1);
    QFNViewController::setTransitionToNextPreparer(nullptr);
    page->prepareTransitionToNextViewController();
    EXPECT_EQ(prepared, 1);
}

namespace {

// Tiles lie side by side in one row of 10 x 10 squares, so 4 tiles make a 40 x 10 image. The
// interval is the time in seconds that a tile stays up.
QFNNodeRef sheetLayer(int tiles, double interval) {
    QImage image(tiles * 10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image), uint64_t(tiles));
    node->setFrameInterval(interval);
    return node;
}

// Reads the value being presented at this moment, which the animation changes, as column and row;
// with one-row sheets the row stays 0.
QPointF shownTile(const QFNNodeRef& node) {
    return node->layerMaterial()->presentationUniform(QStringLiteral("tileCoordinate")).toVec2().toPointF();
}

class PageSheets : public SteppedPageTest<QFNViewController> {
protected:
    // The base set-up runs first since it creates the page and the clock. The bundle path must be
    // set before a test builds a chaperone, and it is process-wide, so TearDown clears it again.
    void SetUp() override {
        SteppedPageTest::SetUp();
        QFNRegisterPlayerClasses();
        foundation::Bundle::setMainBundlePath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
    }
    void TearDown() override {
        foundation::Bundle::setMainBundlePath(QString());
        SteppedPageTest::TearDown();
    }
};

} // namespace

TEST_F(PageSheets, PlainSheetsLoopFromTheirFirstTileOnceThePageShowsAndStopWithIt) {
    const QFNNodeRef wings = sheetLayer(4, 0.2);
    const QFNNodeRef group = QFNNode::node();
    const QFNNodeRef nested = sheetLayer(3, 0.5);
    group->addChildNode(nested);
    // A talking character and the chaperone play their own sheets.
    const auto fox = QFNCharacterNode::characterNode();
    const QFNNodeRef mouth = sheetLayer(6, 0.1);
    fox->addChildNode(mouth);
    const auto chaperone = QFNReadingChaperone::chaperone();
    // The nested sheet is not registered itself; the page has to find it by walking down from its
    // group. The same walk must stop at the character and the chaperone.
    for (const scene::NodeRef& node : std::vector<scene::NodeRef>{wings, group, fox, chaperone}) {
        page->addLoadManagedObject(node);
        page->scene()->rootNode()->addChildNode(node);
    }
    step(3); // built a while before it is shown
    EXPECT_FALSE(wings->isAnimating());
    page->willShowPage();
    page->viewWillAppear(true);
    for (int frame = 0; frame < 6; ++frame) {
        // The first step is half a tile, so samples fall at 0.1, 0.3, 0.5 and so on, in the middle
        // of a 0.2 s tile and clear of rounding at its edges. The sixth sample, at 1.1 s, is the
        // sixth tile shown, and 5 % 4 = 1 puts it back on the second.
        step(frame == 0 ? 0.1 : 0.2);
        EXPECT_EQ(shownTile(wings), QPointF(frame % 4, 0)) << frame;
    }
    EXPECT_EQ(shownTile(nested), QPointF(2, 0)); // 1.1 s at 0.5 s a tile
    EXPECT_FALSE(mouth->isAnimating());
    EXPECT_FALSE(chaperone->entranceSprite()->isAnimating());
    EXPECT_FALSE(chaperone->promptSprite()->isAnimating());
    // Showing again keeps the pace.
    page->viewWillAppear(true);
    // At 1.3 s the count is 6 and 6 % 4 = 2. An animation restarted by the second viewWillAppear
    // would be no further than tile 1.
    step(0.2);
    EXPECT_EQ(shownTile(wings), QPointF(2, 0));

    page->didRemovePage();
    // No time passes, but the step still samples the animator and drains the queue, so the stop
    // has taken effect before the checks.
    step(0);
    EXPECT_FALSE(wings->isAnimating());
    EXPECT_FALSE(nested->isAnimating());
}
