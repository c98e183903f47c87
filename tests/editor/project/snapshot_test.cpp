#include "project_test_support.h"

#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectSnapshotResults.h>

using namespace testsupport;

namespace {

QFNSceneLayerModelRef layer(const std::function<void(QFNSceneLayerModel&)>& set = {}) {
    auto l = std::make_shared<QFNSceneLayerModel>();
    if (set) set(*l);
    return l;
}

} // namespace

// Each kind of layer is counted once, nested layers included, and scenes add up.
TEST(ProjectSnapshot, CountsLayersByKindAcrossScenes) {
    auto group = layer();
    QFNModelSet children;
    children.append(layer([](QFNSceneLayerModel& l) { l.setLinkedType(QFNLinkedTypeModel); }));
    children.append(layer([](QFNSceneLayerModel& l) {
        l.setDuration(3);
        l.setPointDepthActive(true);
        l.setEventRules(QFNEventRuleSet{std::make_shared<QFNEventRule>(), std::make_shared<QFNEventRule>()});
    }));
    group->setSubmodels(children);
    auto first = std::make_shared<QFNSceneModel>();
    QFNModelSet layers;
    layers.append(group);
    layers.append(layer([](QFNSceneLayerModel& l) {
        l.setLinkedType(QFNLinkedTypeVideo);
        l.setCharacterActive(true);
    }));
    first->setSubmodels(layers);
    first->setEventRules(QFNEventRuleSet{std::make_shared<QFNEventRule>()});
    auto second = std::make_shared<QFNSceneModel>();
    QFNModelSet one;
    one.append(layer([](QFNSceneLayerModel& l) { l.setPlaneDepthActive(true); }));
    second->setSubmodels(one);

    QVEProjectSnapshotResults results;
    EXPECT_EQ(results.toDictionary().size(), 16);
    for (int count : results.toDictionary()) EXPECT_EQ(count, 0) << "an empty record";
    results.addStatsForScene(first);
    results.addStatsForScene(second);
    results.addStatsForScene(nullptr);
    const QMap<QString, int> counts = results.toDictionary();
    const QMap<QString, int> expected{
        {"Number of Scenes", 2},
        {"Number of Layers", 5},
        {"Number of Group Layers", 1},
        {"Number of Smart Object Layers", 1},
        {"Number of Ambient Animation Layers", 1},
        {"Number of Parallax Layers", 2},
        {"Number of Character Layers", 1},
        {"Number of Video Layers", 1},
        {"Number of Interactions", 3},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(counts.value(it.key()), it.value()) << it.key().toStdString();
}

TEST(ProjectSnapshot, TheSampleProjectsStatistics) {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(QUILLON_SAMPLE_PROJECT));
    ASSERT_TRUE(waitUntil([&] { return QVEPendingScans() == 0; }));
    document->orderedStoryScenes(); // the scenes read into the store
    const QMap<QString, int> counts = document->generateSnapshot().toDictionary();
    EXPECT_EQ(counts.value("Number of Scenes"), 3);
    EXPECT_GT(counts.value("Number of Layers"), 10);
    EXPECT_EQ(counts.value("Number of Images"), document->assetManager()->numberOfImages());
    EXPECT_GT(counts.value("Number of Images"), 0);
    EXPECT_GT(counts.value("Number of Music Files"), 0);
    EXPECT_FALSE(document->isDocumentEdited()) << "taking statistics edits nothing";
}
