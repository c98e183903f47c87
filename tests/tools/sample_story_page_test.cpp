// A page of the sample story loaded by the player's page controller: its
// document opens, its rules compile to the actions the story means, and its
// lines come from the string files with their word times.

#include <platform/foundation/bundle.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNEventMapper.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/page/QFNViewController.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <tests/support/mainqueuewait.h>

namespace {

const QString kBundle = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);

// The main bundle path is process-wide state, so the fixture points it at the sample story and
// puts the old path back afterwards. A test calls loadPage first: actionNamesFor reads page_ and
// its event mapper without a null check.
class SampleStoryPage : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        QFNRegisterPlayerClasses();
        previousBundle_ = foundation::Bundle::mainBundle()->bundlePath();
        // The old path is saved before this line because a failed ASSERT below skips the test body
        // but still runs TearDown, which restores it.
        foundation::Bundle::setMainBundlePath(kBundle);
        QFile file(kBundle + "/SampleStory.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        manifest_ = QJsonDocument::fromJson(file.readAll()).object();
    }
    void TearDown() override {
        // Unloading comes first, then the drain, so that whatever the page leaves on the main
        // queue runs while the sample story is still the main bundle.
        if (page_) page_->unload();
        foundation::MainQueue::main().drain();
        foundation::Bundle::setMainBundlePath(previousBundle_);
    }

    // The page of scene `index`, made from its configuration the way the player makes it.
    std::shared_ptr<QFNViewController> loadPage(int index) {
        auto story = QFNStoryParameters::parametersWithContentsOfFile(kBundle + "/ProjectConfig.config");
        if (!story) return nullptr;
        // The index counts from 0 and must name an existing scene, since the entry is dereferenced
        // on the next line.
        const auto scene = story->sceneParameters().value(index);
        const auto storyPage = contentConfigurationFromAssetCatalog(*scene, source_);
        // The catalogue's configuration names the class QFNScene. Its parameters are kept and only
        // the class is exchanged, so that the object made is the page controller the tests
        // question.
        configuration_ =
            QFNContentConfiguration::configurationWithClassName("QFNViewController", storyPage->configuredParameters());
        page_ = configuration_->initializeConfiguredObjectAs<QFNViewController>();
        if (!page_) return nullptr;
        // Empty means the completion has not run yet; false means it ran and reported failure. The
        // wait below ends on either answer, and the value is read only once there is one.
        std::optional<bool> loaded;
        page_->loadWithCompletion([&](bool success) { loaded = success; });
        if (!testsupport::runMainQueueUntil([&] { return loaded.has_value(); }) || !*loaded) return nullptr;
        // Runs what was queued behind the completion, so a test sees the page after that work and
        // not halfway through it.
        foundation::MainQueue::main().drain();
        return page_;
    }

    // Lists the animations an event would start, in the order the mapper gives them. The list is
    // empty both when no rule matches and when the matching actions hold no animation.
    QStringList actionNamesFor(const QFNEvent& event) const {
        QStringList names;
        const auto actions = page_->eventMapper()->actionsForEvent(event);
        if (!actions) return names;
        // One rule's action may contain others, so each is expanded to its members first; members
        // that are not animations are left out of the names.
        for (const auto& action : *actions)
            for (const auto& member : QFNViewController::_allActionsInAction(action))
                if (std::dynamic_pointer_cast<QFNAnimation>(member)) names << member->name();
        return names;
    }

    // Looks the layer up in the model that source_ holds, the same asset manager loadPage hands to
    // the page. An unknown name gives an empty string, which the tests check for.
    QString layerID(int index, const QString& name) const {
        auto story = QFNStoryParameters::parametersWithContentsOfFile(kBundle + "/ProjectConfig.config");
        auto model = source_->modelForID(story->sceneParameters().value(index)->identifier());
        auto found = model ? model->modelNamed(name) : nullptr;
        return found ? found->documentID() : QString();
    }

    QString previousBundle_;
    QJsonObject manifest_;
    std::shared_ptr<QFNMobileAssetManager> source_ = std::make_shared<QFNMobileAssetManager>();
    QFNContentConfigurationRef configuration_;
    std::shared_ptr<QFNViewController> page_;
};

} // namespace

TEST_F(SampleStoryPage, TheMeadowLoadsWithItsMusicRulesAndNarration) {
    auto page = loadPage(0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->loopingAudioPaths().size(), 1);
    EXPECT_TRUE(page->loopingAudioPaths().first().endsWith("/Assets/music-morning.caf"));
    // The same value the bundle test expects in the first scene's configuration, read here from
    // the loaded page.
    EXPECT_EQ(page->visibility(), 12u);
    EXPECT_EQ(page->currentDiscourseBinName(), "Conversation 1");

    struct Case {
        const char* layer;
        QStringList actions;
    };
    // Grass is the counter-case: the layer exists, but a tap on it must start no animation.
    const Case cases[] = {{"Sun", {"Spin"}}, {"Pip", {"Hop"}}, {"Butterfly", {"Hop"}}, {"Grass", {}}};
    for (const Case& c : cases) {
        const QString id = layerID(0, c.layer);
        ASSERT_FALSE(id.isEmpty()) << c.layer;
        QFNTapEvent tap;
        tap.setTriggerID(id);
        EXPECT_EQ(actionNamesFor(tap), c.actions) << c.layer;
    }

    // The narration as string-file lines: the text, the voice and a time per word.
    const QJsonObject first = manifest_.value("pages").toArray().first().toObject();
    for (const QJsonValue& name : first.value("lines").toArray()) {
        auto line = page->discourseLineFromStringFile(first.value("stringFile").toString(), name.toString(),
                                                      foundation::ObjectRef());
        ASSERT_TRUE(line) << name.toString().toStdString();
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_TRUE(QFileInfo(line->audioPath()).isFile()) << line->audioPath().toStdString();
        // Runs of spaces count as one break, so "The  sun" with two spaces is two words and needs
        // two times.
        EXPECT_EQ(line->textTimings().size(), line->text().split(' ', Qt::SkipEmptyParts).size());
        ASSERT_TRUE(line->discourseTimings());
        EXPECT_FALSE(line->discourseTimings()->isEmpty());
    }
}

TEST_F(SampleStoryPage, DroppingTheAppleInTheBasketBouncesIt) {
    auto page = loadPage(1);
    ASSERT_TRUE(page);
    const QString apple = layerID(1, "Apple"), basket = layerID(1, "Basket"), tree = layerID(1, "Apple Tree");
    ASSERT_FALSE(apple.isEmpty());
    QFNDragEndedEvent onBasket;
    // The trigger is the layer being dragged, the target the layer it is dropped on.
    onBasket.setTriggerID(apple);
    onBasket.setTargetID(basket);
    // The apple goes into the basket and stays there.
    EXPECT_EQ(actionNamesFor(onBasket), QStringList({"Bounce", "Hop", "Into the Basket", "Out of the Hand"}));
    QFNDragEndedEvent onTree;
    onTree.setTriggerID(apple);
    onTree.setTargetID(tree);
    // The same drag with another target must match nothing, which shows that the rule tests the
    // target as well as the trigger.
    EXPECT_TRUE(actionNamesFor(onTree).isEmpty());
}
