/*
 * Builds a two-scene project in a temporary package, turns it into story parameters and compares
 * these with what was set. The whole check runs twice, with the page button switches on and then
 * off, each time on a new document, so nothing carries over between the runs.
 */
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/project/QVEProjectDocument.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// The story parameters follow the project's settings, the scenes in story order.
TEST(StoryExport, ParametersFollowTheProjectsSettings) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "switches on" : "switches off");
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Story.pmp")));
        auto document = QVEProjectDocument::make();
        document->readFromURL(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Story.pmp"))));
        auto meadow = std::make_shared<QFNSceneModel>();
        meadow->setName(QStringLiteral("Meadow"));
        auto forest = std::make_shared<QFNSceneModel>();
        forest->setName(QStringLiteral("Forest"));
        document->assetManager()->addScene(meadow);
        document->assetManager()->addScene(forest);
        // The reverse of the order in which the scenes were added, so the order check below can't
        // pass on insertion order.
        document->setOrderedStoryScenes({forest, meadow});
        document->setBackButtonWithEnabled(true, meadow->documentID());
        document->setNextButtonWithEnabled(true, forest->documentID());
        document->setBackButtonActive(active);
        document->setNextButtonActive(active);
        document->setMusicID(QStringLiteral("42"), meadow->documentID());
        document->setLoadingScreenImageName(QVEProjectDocument::loadingScreenTwoKey);

        const auto parameters = QVEStoryExport::mobileProjectParameters(*document);
        EXPECT_EQ(parameters->orderedSceneParameters(), (QStringList{forest->documentID(), meadow->documentID()}));
        const auto m = parameters->sceneParametersForIdentifier(meadow->documentID());
        const auto f = parameters->sceneParametersForIdentifier(forest->documentID());
        // Stops here if either scene has no parameters, because both pointers are dereferenced
        // below.
        ASSERT_TRUE(m && f);
        EXPECT_EQ(m->name(), QStringLiteral("Meadow"));
        EXPECT_EQ(m->hasBackButton(), active);
        // False in both runs, since the next button was enabled for the forest only. A button
        // needs both its scene's setting and the project-wide switch.
        EXPECT_FALSE(m->hasNextButton());
        EXPECT_EQ(f->hasNextButton(), active);
        EXPECT_EQ(m->musicID(), QStringLiteral("42"));
        EXPECT_TRUE(f->musicID().isEmpty());
        EXPECT_EQ(parameters->loadingTextColor(), graphics::Color::white());
        EXPECT_EQ(parameters->loadingBackgroundColor(), graphics::Color::black());
        // The test sets no height, so this is the value a project gives by itself.
        EXPECT_EQ(parameters->textInterfaceHeight(), 200);
    }
}
