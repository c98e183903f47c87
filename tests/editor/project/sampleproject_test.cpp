/*
 * Opens the sample project as a document and follows its references to see that each one leads to
 * an asset. After the background scans end, it walks each scene's layer tree for pictures and the
 * character, then the scene's dialogue lines, thumbnail and music. The character found in the
 * layers is what the speakers of that scene's lines are compared with, so the layer walk has to
 * come first.
 */
#include "project_test_support.h"

#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/project/QVEProjectDocument.h>

using namespace testsupport;

// The sample story as a project: what the editor opens on it must be whole.
TEST(SampleProject, OpensCleanWithEveryLinkResolvedInsideIt) {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(QUILLON_SAMPLE_PROJECT));
    const QVEDesktopAssetManagerRef& assets = document->assetManager();
    // Reading leaves scans running in the background; asking for assets before they end would make
    // the checks depend on timing.
    ASSERT_TRUE(waitUntil([&] { return QVEPendingScans() == 0; }));

    QStringList names;
    int pictures = 0, voices = 0;
    QStringList characters; // of the scene walked
    // A std::function, because the lambda calls itself by name to reach layers at any depth.
    std::function<void(const QFNModelRef&)> walk = [&](const QFNModelRef& model) {
        if (const auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model); layer && layer->characterActive())
            characters << layer->documentID();
        if (model->linkedType() == 2) {
            EXPECT_TRUE(assets->imageExistsForID(model->linkedName())) << model->linkedName().toStdString();
            ++pictures;
        }
        for (const QFNModelRef& child : model->submodels()) walk(child);
    };
    for (const QFNSceneModelRef& scene : document->orderedStoryScenes()) {
        names << scene->name();
        characters.clear();
        for (const QFNModelRef& layer : scene->submodels()) walk(layer);
        // Stops the test unless the scene has exactly one character, which also keeps first()
        // below from being called on an empty list.
        ASSERT_EQ(characters.size(), 1) << scene->name().toStdString();
        for (const auto& object : scene->discourseBins()) {
            auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(object);
            ASSERT_TRUE(bin);
            for (const auto& stage : bin->stages())
                for (const auto& stanza : stage->triggerIDsToStanzas())
                    for (const auto& sequence : stanza->sequences())
                        for (const QFNDiscourseLineRef& line : sequence->lines()) {
                            EXPECT_TRUE(assets->dialogueExistsForID(line->linkedName()))
                                << line->linkedName().toStdString();
                            // Spoken by the page's character, as the editor shows it.
                            const QFNElementMetaDataRef speaker = line->speakingMetaData();
                            // A line without a speaker compares as an empty string instead of
                            // dereferencing null.
                            EXPECT_EQ(speaker ? speaker->documentID() : QString(), characters.first());
                            ++voices;
                        }
        }
        EXPECT_FALSE(assets->thumbnailForModelID(scene->documentID()).isNull());
        EXPECT_TRUE(assets->musicExistsForID(document->musicIDForSceneID(scene->documentID())));
    }
    EXPECT_EQ(names, (QStringList{"In the Meadow", "The Apple Tree", "Good Night"}));
    // These guard against a walk that visits nothing, in which case the checks inside the loops
    // would never run and the test would pass. Uses are counted, not distinct files: one image on
    // two layers adds two.
    EXPECT_GT(pictures, 10);
    EXPECT_GT(voices, 3);
    EXPECT_EQ(document->textInterfaceFontSize(), 18);
    EXPECT_EQ(document->textInterfaceWidth(), 760);
    EXPECT_EQ(document->appName(), "Pip's Sunny Day");
    EXPECT_FALSE(document->isDocumentEdited());
}
