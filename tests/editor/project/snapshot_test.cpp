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

// Every layer reachable through layers is counted, by each kind it is, per scene.
TEST(ProjectSnapshot, CountsLayersByKindPerScene) {
    QVEProjectSnapshotResults empty;
    ASSERT_EQ(empty.toDictionary().size(), 16);
    for (qint64 count : empty.toDictionary()) EXPECT_EQ(count, 0) << "an empty record";

    // Two top-level layers; one holds three, one of them a group holding one more.
    auto inner = layer([](QFNSceneLayerModel& l) { l.setSubmodels({layer()}); });
    auto outer = layer([&](QFNSceneLayerModel& l) {
        l.setSubmodels({inner, layer([](QFNSceneLayerModel& m) { m.setDuration(0.5); }),
                        layer([](QFNSceneLayerModel& m) { m.setDuration(0); })});
    });
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setSubmodels({outer, layer([](QFNSceneLayerModel& l) {
                             l.setLinkedType(QFNLinkedTypeModel);
                             l.setLinkedName(QStringLiteral("")); // an empty name is a name
                         })});
    scene->setEventRules(QFNEventRuleSet{std::make_shared<QFNEventRule>(), std::make_shared<QFNEventRule>(),
                                         std::make_shared<QFNEventRule>()});
    auto other = std::make_shared<QFNSceneModel>();
    other->setSubmodels({layer([](QFNSceneLayerModel& l) { l.setLinkedType(QFNLinkedTypeModel); }), // no name
                         layer([](QFNSceneLayerModel& l) {
                             l.setPointDepthActive(true);
                             l.setPointDepthMagnitude(0.3);
                         }),
                         layer([](QFNSceneLayerModel& l) { l.setPointDepthActive(true); }),   // magnitude 0
                         layer([](QFNSceneLayerModel& l) { l.setPointDepthMagnitude(2); })}); // switched off
    other->setEventRules(QFNEventRuleSet{std::make_shared<QFNEventRule>(), std::make_shared<QFNEventRule>(),
                                         std::make_shared<QFNEventRule>(), std::make_shared<QFNEventRule>()});

    QVEProjectSnapshotResults results;
    results.addStatsForScene(scene);
    results.addStatsForScene(other);
    results.addStatsForScene(scene); // counted as a scene again, its entries replaced
    results.addStatsForScene(nullptr);
    const QMap<QString, qint64> counts = results.toDictionary();
    const QMap<QString, qint64> expected{
        {"Number of Scenes", 3},
        {"Number of Layers", 6 + 4},
        {"Number of Group Layers", 2},
        {"Number of Smart Object Layers", 1},
        {"Number of Ambient Animation Layers", 1},
        {"Number of Parallax Layers", 1},
        {"Number of Interactions", 3 + 4},
        {"Number of Actions", 0},
        {"Number of Dialogue Lines", 0},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(counts.value(it.key()), it.value()) << it.key().toStdString();
    ASSERT_NE(scene->documentID(), other->documentID());
    EXPECT_EQ(results.numberOfLayersForSceneID(),
              (QMap<QString, qint64>{{scene->documentID(), 6}, {other->documentID(), 4}}));
}

TEST(ProjectSnapshot, TheSampleProjectsStatistics) {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    auto document = QVEProjectDocument::make();
    document->readFromURL(QUrl::fromLocalFile(QUILLON_SAMPLE_PROJECT));
    ASSERT_TRUE(waitUntil([&] { return QVEPendingScans() == 0; }));
    document->orderedStoryScenes(); // the scenes read into the store
    const QMap<QString, qint64> counts = document->generateSnapshot().toDictionary();
    // As the sample maker builds it: three pages, each with Pip (a group of her body and two
    // sheets), drifting and swaying layers, parallax on all but the sky. No dialogue lines
    // here: counting them is the dialogue editing's, which this program does not install.
    const QMap<QString, qint64> expected{
        {"Number of Scenes", 3},
        {"Number of Layers", 45},
        {"Number of Group Layers", 3},
        {"Number of Smart Object Layers", 0},
        {"Number of Ambient Animation Layers", 17},
        {"Number of Parallax Layers", 36},
        {"Number of Interactions", 9},
        {"Number of Actions", 11},
        {"Number of Dialogue Lines", 0},
        {"Number of Images", 25},
        {"Number of Linked Objects", 0},
        {"Number of Music Files", 2},
        {"Number of Sound Effects", 2},
        {"Number of Dialogue Files", 6},
        {"Number of App Icons", 0},
        {"Number of UI Elements", 0},
    };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(counts.value("Number of Images"), document->assetManager()->numberOfImages());
    EXPECT_FALSE(document->isDocumentEdited()) << "taking statistics edits nothing";
}
