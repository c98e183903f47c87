/*
 * Checks how a content configuration turns a class name and parameters into a page, and how groups
 * order pages and answer for their assets. A configuration resolves its name through the class
 * registry, makes a new object on each request and passes it the parameters; the object keeps a
 * weak link back. Groups use that link to find the current page when asked for the next or
 * previous one. Availability comes from the shared asset manager, whose changes travel through the
 * main queue, so tests that switch it on must drain the queue before they look.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/registry.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>
#include <player/services/QFNAssetManager.h>

#include <gtest/gtest.h>

#include <tests/support/scriptedtagstore.h>

namespace {

// A page the tests configure: keeps the parameters it was made with.
class ConfiguredTestPage : public foundation::Object, public QFNConfigurableContent {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor reachable through the meta-object, which is needed to
    // create an instance from a class known only at run time.
    Q_INVOKABLE ConfiguredTestPage() = default;
    QVariantMap parameters;
    // Keeps a copy of the map, so a test can compare what reached the page with what the
    // configuration was given.
    void initWithParameters(const QVariantMap& p) override { parameters = p; }
};

// Registered, but no configurable content.
class PlainTestObject : public foundation::Object {
    Q_OBJECT
public:
    // Can be created by name just like the page above, so a null result for this class comes from
    // the missing interface and not from a failed lookup.
    Q_INVOKABLE PlainTestObject() = default;
};

// Registers the test classes and keeps the shared asset manager switched off, the state in which
// all assets count as available.
class ContentConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterPlayerClasses();
        // Names are looked up in the registry, so both classes must be there before a
        // configuration is asked for an object. This runs before every test, so registering a
        // class again has to be harmless.
        foundation::registerClass<ConfiguredTestPage>();
        foundation::registerClass<PlainTestObject>();
        manager_ = QFNAssetManager::mainInstance();
        // The manager belongs to the whole process. Switching it off and clearing its downloaders
        // gives each test the same start.
        manager_->setEnabled(false);
        manager_->setTagDownloaders({});
    }
    void TearDown() override {
        manager_->setEnabled(false);
        manager_->setTagDownloaders({});
        // The store belongs to a single test and is taken out of the shared manager here. Work
        // still waiting in the main queue is then cancelled so that it cannot run during a later
        // test.
        manager_->setTagStore(nullptr);
        foundation::MainQueue::main().cancelAll();
    }

    // Makes a group of pages named "page 0", "page 1" and so on. Handing over the set is also what
    // links each configuration to the group, so a configuration made outside this helper has no
    // group until it is put into one.
    QFNContentGroupRef groupOf(int pages) {
        auto group = std::make_shared<QFNContentGroup>();
        QFNContentConfigurationSet set;
        for (int i = 0; i < pages; ++i)
            set.append(QFNContentConfiguration::configurationWithClassName(
                "ConfiguredTestPage", {{QFNConfigurationTrackedName, QStringLiteral("page %1").arg(i)}}));
        group->setContentConfigurations(set);
        return group;
    }

    std::shared_ptr<QFNAssetManager> manager_;
};

// The created page, as a controller on screen made from that configuration.
std::shared_ptr<ConfiguredTestPage> pageFor(const QFNContentConfigurationRef& configuration) {
    // A null configuration gives a null page. Each call makes another page, and the caller must
    // hold the result for as long as its address is used for navigation.
    return configuration ? configuration->initializeConfiguredObjectAs<ConfiguredTestPage>() : nullptr;
}

} // namespace

TEST(PlayerConstants, ValuesTheHostSees) {
    EXPECT_EQ(QuillonFabuloniOSVersionNumber, 1.0);
    EXPECT_EQ(QuillonFabuloniOSVersionString, "@(#)PROGRAM:QuillonFabuloniOS  PROJECT:QuillonFabulon-1\n");
    // These three values differ from the names of their constants, so they are spelled out here
    // and left out of the table below.
    EXPECT_EQ(QFNAssetManagerDownloadProgressUpdatedNotification,
              "Asset Manager Download Progress Updated Notification");
    EXPECT_EQ(QFNAssetManagerDownloadTagKey, "Tag");
    EXPECT_EQ(QFNAssetManagerDownloadProgressKey, "Progress");
    // The others hold their own names.
    const std::pair<const QString*, const char*> named[] = {
        {&QFNDeepLinkUpdatedNotification, "QFNDeepLinkUpdatedNotification"},
        {&QFNReadingUIPreviousPressedNotification, "QFNReadingUIPreviousPressedNotification"},
        {&QFNReadingUINextPressedNotification, "QFNReadingUINextPressedNotification"},
        {&QFNSceneSelectHomePressedNotification, "QFNSceneSelectHomePressedNotification"},
        {&QFNSceneSelectScenePressedNotification, "QFNSceneSelectScenePressedNotification"},
        {&QFNSceneSelectTabPressedNotification, "QFNSceneSelectTabPressedNotification"},
        {&QFNSceneInterfaceInteractibilityNotification, "QFNSceneInterfaceInteractibilityNotification"},
        {&QFNSceneInterfaceInteractibilityNotificationInteractibleKey,
         "QFNSceneInterfaceInteractibilityNotificationInteractibleKey"},
        {&QFNSceneReadNotification, "QFNSceneReadNotification"},
        {&QFNSceneReadNotificationTextKey, "QFNSceneReadNotificationTextKey"},
        {&QFNSceneReadNotificationHighlightedRangeKey, "QFNSceneReadNotificationHighlightedRangeKey"},
        {&QFNSceneCompletedNotification, "QFNSceneCompletedNotification"},
        {&QFNConfigurationTrackedName, "QFNConfigurationTrackedName"},
        {&QFNInterfaceVisibility, "QFNInterfaceVisibility"},
        {&QFNConfigurationSceneDocumentURL, "QFNConfigurationSceneDocumentURL"},
        {&QFNConfigurationAssetSource, "QFNConfigurationAssetSource"},
        {&QFNConfigurationLoopingAudioPath, "QFNConfigurationLoopingAudioPath"},
        {&QFNConfigurationLoopingAudioPaths, "QFNConfigurationLoopingAudioPaths"},
        {&QFNLoadingConfigurationFadingArtName, "QFNLoadingConfigurationFadingArtName"},
        {&QFNLoadingConfigurationFadingAudioName, "QFNLoadingConfigurationFadingAudioName"},
        {&QFNConfigurationTitleImageName, "QFNConfigurationTitleImageName"},
        {&QFNConfigurationBackgroundImageName, "QFNConfigurationBackgroundImageName"},
        {&QFNConfigurationPreviewImageName, "QFNConfigurationPreviewImageName"},
        {&QFNConfigurationAssetTag, "QFNConfigurationAssetTag"},
        {&QFNConfigurationAssetTags, "QFNConfigurationAssetTags"},
        {&QFNConfigurationBookNumber, "QFNConfigurationBookNumber"},
        {&QFNConfigurationMovieTrackedName, "QFNConfigurationMovieTrackedName"},
        {&QFNConfigurationMovieName, "QFNConfigurationMovieName"},
        {&QFNConfigurationStringFileName, "QFNConfigurationStringFileName"},
    };
    // Comparing each text with the constant's own name catches a misspelt or swapped value, which
    // would still compile but no longer match the key or notification a host uses.
    for (const auto& [constant, name] : named) EXPECT_EQ(*constant, QLatin1String(name));
}

TEST_F(ContentConfigurationTest, CreatesTheNamedClassWithItsParametersAndItself) {
    const QVariantMap parameters{{QFNConfigurationTrackedName, "Title page"}, {"x", 3}};
    auto configuration = QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage", parameters);
    // The name is resolved to the meta-object of the registered class, so comparing pointers is
    // enough.
    EXPECT_EQ(configuration->configuredClass(), &ConfiguredTestPage::staticMetaObject);
    EXPECT_EQ(configuration->contentTrackedName(), "Title page");
    auto page = pageFor(configuration);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parameters, parameters);
    EXPECT_EQ(page->initializingConfiguration(), configuration);
    // Each call makes a new object; the page points back weakly.
    auto second = pageFor(configuration);
    // The first page is still held, so different addresses really mean two objects.
    EXPECT_NE(second, page);
    std::weak_ptr<QFNContentConfiguration> weak = configuration;
    // This drops the last strong reference. The configuration goes away although both pages still
    // exist, and their link then reads as null instead of dangling.
    configuration.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(page->initializingConfiguration());
}

TEST_F(ContentConfigurationTest, NamesThatCreateNothingRaiseNothing) {
    // Three ways to fail: an unregistered name, an empty name, and a registered class that is not
    // configurable content. The configuration itself is made in each case; only asking it for an
    // object gives null.
    const char* names[] = {"NoSuchContentClass", "", "PlainTestObject"};
    for (const char* name : names) {
        auto configuration = QFNContentConfiguration::configurationWithClassName(name);
        ASSERT_TRUE(configuration) << name;
        EXPECT_FALSE(configuration->initializeConfiguredObject()) << name;
        EXPECT_FALSE(configuration->loadingConfiguration()) << name;
    }
    EXPECT_FALSE(QFNContentConfiguration::configurationWithClassName("NoSuchContentClass")->configuredClass());
}

TEST_F(ContentConfigurationTest, OnlyLoadingControllersMakeLoadingConfigurations) {
    // Unlike configurationWithClassName, this function checks the class at once and returns null
    // for an unknown name or a class that is no loading controller.
    EXPECT_FALSE(QFNContentConfiguration::loadingConfigurationWithClassName("NoSuchLoadingScreen"));
    EXPECT_FALSE(QFNContentConfiguration::loadingConfigurationWithClassName("ConfiguredTestPage"));
    // The third argument names the class of the loading screen. An unsuitable class leaves the
    // page without a loading configuration, but the page itself is still made.
    auto page =
        QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage", QVariantMap(), "ConfiguredTestPage");
    EXPECT_FALSE(page->loadingConfiguration());
    // The refusals above need no loading controller and are checked in every build; the rest is
    // skipped where the class is not registered.
    if (!foundation::isClassRegistered(QFNLoadingConfiguration::loadingControllerClassName))
        GTEST_SKIP() << "no loading controller class in this build";
    auto loading =
        QFNContentConfiguration::loadingConfigurationWithClassName(QFNLoadingConfiguration::loadingControllerClassName);
    ASSERT_TRUE(loading);
    auto withLoading = QFNContentConfiguration::configurationWithClassName(
        "ConfiguredTestPage", QVariantMap(), QFNLoadingConfiguration::loadingControllerClassName);
    ASSERT_TRUE(withLoading->loadingConfiguration());
    // Naming the loading class while making the page links both ways: the page holds the loading
    // configuration, which leads back to the page.
    EXPECT_EQ(withLoading->loadingConfiguration()->primaryConfiguration(), withLoading);
}

TEST_F(ContentConfigurationTest, ALoadingConfigurationFollowsItsPageAndHasNoLoadingScreenOfItsOwn) {
    auto group = groupOf(1);
    auto page = group->contentConfigurationAtIndex(0);
    // Built directly instead of through loadingConfigurationWithClassName, so the check for a
    // loading controller does not apply and an ordinary test page can serve here.
    auto loading = std::make_shared<QFNLoadingConfiguration>("ConfiguredTestPage", QVariantMap());
    page->setLoadingConfiguration(loading);
    EXPECT_EQ(page->loadingConfiguration(), loading);
    EXPECT_EQ(loading->primaryConfiguration(), page);
    // Only the page was put into the group, yet the loading configuration reports the same group.
    EXPECT_EQ(loading->contentGroup(), group);
    // The call is accepted but has no effect, which rules out a chain of loading screens for
    // loading screens.
    loading->setLoadingConfiguration(std::make_shared<QFNLoadingConfiguration>("ConfiguredTestPage", QVariantMap()));
    EXPECT_FALSE(loading->loadingConfiguration());
}

TEST_F(ContentConfigurationTest, ASinglePageNavigatesToItselfOnly) {
    // Neither configuration is put into a group, so each acts as a set of one page, with itself at
    // index 0.
    auto configuration = QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage");
    auto other = QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage");
    auto page = pageFor(configuration);
    EXPECT_EQ(configuration->contentConfigurationAtIndex(0), configuration);
    EXPECT_FALSE(configuration->contentConfigurationAtIndex(1));
    // Without a current page, both directions lead to the page itself. Once its own page is
    // showing, there is nowhere left to go either way.
    EXPECT_EQ(configuration->nextContentConfigurationForContentController(nullptr), configuration);
    EXPECT_EQ(configuration->previousContentConfigurationForContentController(nullptr), configuration);
    EXPECT_FALSE(configuration->nextContentConfigurationForContentController(page.get()));
    EXPECT_FALSE(configuration->previousContentConfigurationForContentController(page.get()));
    EXPECT_TRUE(configuration->containsContentConfiguration(configuration));
    // Membership goes by identity: another configuration of the same class does not count.
    EXPECT_FALSE(configuration->containsContentConfiguration(other));
    EXPECT_TRUE(configuration->assetsAreAvailable());
}

TEST_F(ContentConfigurationTest, GroupNavigationTable) {
    auto group = groupOf(3);
    auto elsewhere = groupOf(2);
    const auto c0 = group->contentConfigurationAtIndex(0), c1 = group->contentConfigurationAtIndex(1),
               c2 = group->contentConfigurationAtIndex(2);
    EXPECT_FALSE(group->contentConfigurationAtIndex(3));
    auto p0 = pageFor(c0), p1 = pageFor(c1), p2 = pageFor(c2);
    // Taken from index 1 of its own group on purpose. If only the position counted, its neighbours
    // here would be c0 and c2; the table expects c0 for both.
    auto foreign = pageFor(elsewhere->contentConfigurationAtIndex(1));
    struct Case {
        const char* what;
        const QFNConfigurableContent* controller;
        QFNContentConfigurationRef previous, next;
    };
    // The ends do not wrap: there is nothing before the first page or after the last. A controller
    // the group does not know, or none at all, leads to the first page in both directions.
    const Case cases[] = {
        {"first", p0.get(), nullptr, c1},   {"middle", p1.get(), c0, c2},
        {"last", p2.get(), c1, nullptr},    {"another group's page", foreign.get(), c0, c0},
        {"no controller", nullptr, c0, c0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(group->previousContentConfigurationForContentController(c.controller), c.previous) << c.what;
        EXPECT_EQ(group->nextContentConfigurationForContentController(c.controller), c.next) << c.what;
    }
    EXPECT_TRUE(group->containsContentConfiguration(c1));
    EXPECT_FALSE(group->containsContentConfiguration(elsewhere->contentConfigurationAtIndex(0)));
    EXPECT_EQ(c1->contentGroup(), group);

    // In an empty group the fallback to the first page has nothing to give, so every request
    // returns null, and with no assets to wait for it counts as available.
    auto empty = std::make_shared<QFNContentGroup>();
    EXPECT_FALSE(empty->contentConfigurationAtIndex(0));
    EXPECT_FALSE(empty->nextContentConfigurationForContentController(p0.get()));
    EXPECT_FALSE(empty->previousContentConfigurationForContentController(nullptr));
    EXPECT_TRUE(empty->assetsAreAvailable());
}

TEST_F(ContentConfigurationTest, ANewSetPointsItsMembersAtTheGroupAndLeavesTheOldOnes) {
    auto group = groupOf(2);
    auto old = group->contentConfigurationAtIndex(0);
    auto replacement = QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage");
    group->setContentConfigurations({replacement});
    EXPECT_EQ(replacement->contentGroup(), group);
    // The replaced configuration keeps its link to the group although it is no longer a member. A
    // link to a group therefore proves nothing about membership; containsContentConfiguration has
    // to be asked.
    EXPECT_EQ(old->contentGroup(), group);
    EXPECT_FALSE(group->containsContentConfiguration(old));
}

TEST_F(ContentConfigurationTest, BookGroupsNameTheirImagesAfterTheBook) {
    // One number supplies all the names: 3 becomes the name "3", the tracked name "Book 3" and the
    // start of each image name. The title image has no file extension, while the two credit images
    // end in .jpg.
    auto group = QFNContentGroup::initWithBookNumber(3, QStringList{"t1", "t2"});
    EXPECT_EQ(group->name(), "3");
    EXPECT_EQ(group->trackedName(), "Book 3");
    EXPECT_EQ(group->titleImageName(), "book-3-title");
    EXPECT_EQ(group->creditBackgroundImageName(), "book-3-credit-background.jpg");
    EXPECT_EQ(group->creditNextUpImageName(), "book-3-credit-preview.jpg");
    EXPECT_EQ(group->assetTags(), QStringList({"t1", "t2"}));
    // A single tag becomes a list of one, and leaving the tags out gives an empty list.
    EXPECT_EQ(QFNContentGroup::initWithBookNumber(4, QString("t"))->assetTags(), QStringList{"t"});
    EXPECT_TRUE(QFNContentGroup::initWithBookNumber(5)->assetTags().isEmpty());
}

TEST_F(ContentConfigurationTest, GroupsFromParametersTable) {
    struct Case {
        const char* what;
        QVariantMap parameters;
        QString name, trackedName, titleImageName;
        QStringList tags;
    };
    // Book number 2 sets the name to "2" here, but the tracked name stays empty instead of
    // becoming "Book 2" as with initWithBookNumber. Each property follows its own key, and an
    // absent key leaves it empty. With both tag keys present, the result is b and c, without a.
    const Case cases[] = {
        {"book number only: absent keys clear the book's names", {{QFNConfigurationBookNumber, 2}}, "2", {}, {}, {}},
        {"book number as text", {{QFNConfigurationBookNumber, "seven"}}, "seven", {}, {}, {}},
        {"tracked name given",
         {{QFNConfigurationBookNumber, 2}, {QFNConfigurationTrackedName, "Tracked"}},
         "2",
         "Tracked",
         {},
         {}},
        {"the tag list wins over the single tag",
         {{QFNConfigurationAssetTag, "a"}, {QFNConfigurationAssetTags, QStringList{"b", "c"}}},
         {},
         {},
         {},
         {"b", "c"}},
        {"single tag", {{QFNConfigurationAssetTag, "a"}}, {}, {}, {}, {"a"}},
        {"title image", {{QFNConfigurationTitleImageName, "cover"}}, {}, {}, "cover", {}},
    };
    for (const Case& c : cases) {
        // Made the way a configuration makes it.
        auto configuration = QFNContentConfiguration::configurationWithClassName("QFNContentGroup", c.parameters);
        auto group = configuration->initializeConfiguredObjectAs<QFNContentGroup>();
        ASSERT_TRUE(group) << c.what;
        EXPECT_EQ(group->name(), c.name) << c.what;
        EXPECT_EQ(group->trackedName(), c.trackedName) << c.what;
        EXPECT_EQ(group->titleImageName(), c.titleImageName) << c.what;
        // No row sets the key for this image, so even the rows with a book number must not show a
        // name derived from it.
        EXPECT_TRUE(group->creditBackgroundImageName().isEmpty()) << c.what;
        EXPECT_EQ(group->assetTags(), c.tags) << c.what;
        // A group is configurable content as well, so it gets the same link to its configuration
        // as a page does.
        EXPECT_EQ(group->initializingConfiguration(), configuration) << c.what;
    }
}

TEST_F(ContentConfigurationTest, AvailabilityAndProgressFollowTheAssetManager) {
    auto store = std::make_shared<testsupport::ScriptedTagStore>();
    // Tag a is installed from the start and b is not, which gives the group one finished and one
    // open tag.
    store->setPresent("a", true);
    manager_->setTagStore(store);
    auto group = QFNContentGroup::initWithBookNumber(1, QStringList{"a", "b"});
    // The page has no tags of its own, so what it reports about its assets below comes from its
    // group.
    group->setContentConfigurations({QFNContentConfiguration::configurationWithClassName("ConfiguredTestPage")});
    auto page = group->contentConfigurationAtIndex(0);

    // Disabled: everything is there.
    EXPECT_TRUE(group->assetsAreAvailable());
    EXPECT_FLOAT_EQ(group->assetDownloadProgress(), 1.0f);

    manager_->setEnabled(true);
    manager_->addTags({"a", "b"});
    // The manager passes on the state of the tags through the main queue, so the checks would see
    // stale values without draining it first.
    foundation::MainQueue::main().drain();
    EXPECT_FALSE(group->assetsAreAvailable());
    EXPECT_FALSE(page->assetsAreAvailable());
    // Progress is the mean over the group's tags: a counts 1 and b counts 0, which makes 0.5.
    EXPECT_FLOAT_EQ(group->assetDownloadProgress(), 0.5f);

    manager_->requestAssetsForTag("b");
    // The request has to get through the queue before the store can report on b, and each report
    // needs a drain of its own to reach the manager.
    foundation::MainQueue::main().drain();
    store->reportProgress("b", 0.5);
    foundation::MainQueue::main().drain();
    // With b half done, the mean is (1 + 0.5) / 2 = 0.75.
    EXPECT_FLOAT_EQ(group->assetDownloadProgress(), (1.0f + 0.5f) / 2);
    // Only the finished installation makes b available, and with it the group and the page.
    store->finishInstall("b");
    foundation::MainQueue::main().drain();
    EXPECT_TRUE(group->assetsAreAvailable());
    EXPECT_TRUE(page->assetsAreAvailable());
    EXPECT_FLOAT_EQ(group->assetDownloadProgress(), 1.0f);
}

#include "content_configuration_test.moc"
