/*
 * Checks how scene parameters become page configurations, first one scene at a time and then for a
 * whole story. The fixture fills a temporary folder with a few empty asset files, makes it the
 * main bundle and creates the asset manager that is handed to
 * contentConfigurationFromAssetCatalog. The table test reads back what each configuration holds;
 * the story test saves three scenes, reads them again and collects their configurations in one
 * group. The main bundle path outlives a single test, so the fixture has to put the old one back.
 */
#include <platform/foundation/bundle.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNStoryParameters.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ScenePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterPlayerClasses();
        // Read before the path is switched; taken later, it would name the temporary folder and
        // TearDown would restore the wrong bundle.
        previousBundle_ = foundation::Bundle::mainBundle()->bundlePath();
        QDir(dir_.path()).mkpath("Assets");
        for (const char* name : {"Assets/first.aro", "Assets/second.aro", "Assets/song.caf"}) {
            QFile f(dir_.filePath(name));
            // Opening for writing creates the file, and it stays empty: the tests look at paths,
            // not contents. A failed assertion here skips the test body but not TearDown, which is
            // why previousBundle_ is filled in first.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        foundation::Bundle::setMainBundlePath(dir_.path());
        source_ = std::make_shared<QFNMobileAssetManager>();
    }
    void TearDown() override { foundation::Bundle::setMainBundlePath(previousBundle_); }

    QTemporaryDir dir_;
    QString previousBundle_;
    std::shared_ptr<QFNMobileAssetManager> source_;
};

QFNSceneParametersRef scene(const char* identifier, bool back, bool next, bool text, const char* music = nullptr) {
    auto s = QFNSceneParameters::parametersWithIdentifier(identifier);
    s->setHasBackButton(back);
    s->setHasNextButton(next);
    s->setHasTextInterface(text);
    if (music) s->setMusicID(music);
    return s;
}

} // namespace

TEST_F(ScenePagesTest, EachSceneBecomesAStoryPageConfigurationTable) {
    struct Case {
        const char* what;
        QFNSceneParametersRef scene;
        // Sum of 2 for back, 4 for next and 8 for text: back and text give 2 + 8 = 10, and all
        // three give 14.
        unsigned visibility;
        bool hasDocument;
        bool hasMusic;
    };
    // Document and music are found or missed independently: "second" keeps its document without
    // music, and "absent" keeps its music without a document.
    const Case cases[] = {
        {"back and text, found music", scene("first", true, false, true, "song"), 10, true, true},
        {"none of the three, missing music", scene("second", false, false, false, "no-song"), 0, true, false},
        {"next and text, no music", scene("first", false, true, true), 12, true, false},
        {"document not in the bundle", scene("absent", true, true, true, "song"), 14, false, true},
        {"identifier that is not a plain name", scene("../first", false, false, false), 0, false, false},
    };
    for (const Case& c : cases) {
        auto configuration = contentConfigurationFromAssetCatalog(*c.scene, source_);
        // A missing document still yields a configuration, just one with fewer keys.
        ASSERT_TRUE(configuration) << c.what;
        EXPECT_EQ(configuration->configuredClassName(), "QFNScene") << c.what;
        const QVariantMap p = configuration->configuredParameters();
        EXPECT_EQ(p.value(QFNInterfaceVisibility).toULongLong(), c.visibility) << c.what;
        EXPECT_EQ(p.contains(QFNConfigurationSceneDocumentURL), c.hasDocument) << c.what;
        // The asset source goes with the document: both keys are present or neither is.
        EXPECT_EQ(p.contains(QFNConfigurationAssetSource), c.hasDocument) << c.what;
        EXPECT_EQ(p.contains(QFNConfigurationLoopingAudioPath), c.hasMusic) << c.what;
        if (c.hasDocument) {
            EXPECT_EQ(p.value(QFNConfigurationSceneDocumentURL).toUrl().toLocalFile(),
                      dir_.filePath(QStringLiteral("Assets/%1.aro").arg(c.scene->identifier())))
                << c.what;
            EXPECT_EQ(foundation::unboxObject(p.value(QFNConfigurationAssetSource)), source_) << c.what;
        }
        if (c.hasMusic) {
            EXPECT_EQ(p.value(QFNConfigurationLoopingAudioPath).toString(), dir_.filePath("Assets/song.caf")) << c.what;
        }
    }
}

TEST_F(ScenePagesTest, AStoryFileOfThreeScenesGivesOneGroupInStoryOrder) {
    auto story = std::make_shared<QFNStoryParameters>();
    story->addSceneParameter(scene("second", false, true, true));
    story->addSceneParameter(scene("first", true, true, true, "song"));
    // No third.aro exists in the bundle, so this scene tests a page without a document.
    story->addSceneParameter(scene("third", true, false, false));
    const QString path = dir_.filePath("ProjectConfig.config");
    ASSERT_TRUE(story->writeToFile(path));

    auto read = QFNStoryParameters::parametersWithContentsOfFile(path);
    ASSERT_TRUE(read);
    QFNContentConfigurationSet pages;
    for (const auto& s : read->sceneParameters()) pages.append(contentConfigurationFromAssetCatalog(*s, source_));
    auto group = std::make_shared<QFNContentGroup>();
    group->setContentConfigurations(pages);
    ASSERT_EQ(group->contentConfigurations().size(), 3);
    const char* documents[] = {"second", "first", nullptr};
    for (int i = 0; i < 3; ++i) {
        auto page = group->contentConfigurationAtIndex(uint64_t(i));
        EXPECT_EQ(page->configuredClassName(), "QFNScene");
        EXPECT_EQ(page->contentGroup(), group);
        const QUrl url = page->configuredParameters().value(QFNConfigurationSceneDocumentURL).toUrl();
        if (documents[i]) {
            // The leading slash makes the whole file name match, not just its end.
            EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/%1.aro").arg(documents[i])));
        } else {
            EXPECT_TRUE(url.isEmpty());
        }
    }
    // With no current controller, the next page is the first one.
    EXPECT_EQ(group->nextContentConfigurationForContentController(nullptr), group->contentConfigurationAtIndex(0));
}
