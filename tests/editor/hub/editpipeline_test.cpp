// The edit pipeline on its own: what it asks of its page, and undo steps that outlive it.

#include <platform/foundation/undomanager.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditPipeline.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <tests/support/hubfakes.h>

#include <memory>
#include <string_view>

namespace {

// The page as the pipeline sees it: every request written down.
struct RecordingHost : QVEEditPipeline::Host {
    // Held by a shared pointer, so the undo steps can outlive the pipeline that registered them.
    std::shared_ptr<foundation::UndoManager> undo = std::make_shared<foundation::UndoManager>();
    QFNModelRef root;
    QFNModelRef ruleOwner; // what rootModelFor answers
    QList<QFNActionRef> actions;
    QStringList calls;

    std::shared_ptr<foundation::UndoManager> undoManager() const override { return undo; }
    QFNModelRef editedModel() const override { return root; }
    void markRootModelChanged() override { calls << "markRoot"; }
    // Writes the model's name, so a test can tell which model was marked. Marking the root has its
    // own entry.
    void markModelChanged(const QFNModelRef& model) override { calls << "mark " + model->name(); }
    QFNModelRef rootModelFor(const QFNEventRuleRef&) override { return ruleOwner; }
    QList<QFNActionRef> editedActions() override { return actions; }
    void linkAsset(const foundation::ObjectRef&) override { calls << "linkAsset"; }
    void addKeyframe(const QFNAnimationRef&) override { calls << "addKeyframe"; }
    void previewChanged(const QFNModelRef& model) override { calls << "preview " + model->name(); }
    void clearCachedThumbnailForModel(const QFNModelRef& model) override { calls << "clear " + model->name(); }
    void usageEvent(const QString& event, const QVariantMap&) override { calls << "usage " + event; }
};

// Runs the pipeline on recording views and a recording host, with no page. View calls go to log
// and host requests to host.calls, so the two can be checked apart.
class EditPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests run no event loop that would close a group, so steps are not grouped by event
        // and can be counted and undone right after an edit.
        host.undo->setGroupsByEvent(false);
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setName("Meadow");
        fox = std::make_shared<QFNSceneLayerModel>();
        fox->setName("Fox");
        QFNModelEditing::addModel(scene, fox);
        host.root = scene;
        host.ruleOwner = scene;
        pipeline = QVEEditPipeline::make(host, {&canvas, &details, &panel, &controls});
    }

    hubfakes::CallLog log;
    hubfakes::RecordingCanvas canvas{log};
    hubfakes::RecordingDetails details{log};
    hubfakes::RecordingPanel panel{log};
    hubfakes::RecordingControls controls{log};
    RecordingHost host;
    QFNSceneLayerModelRef fox;
    // Declared last and therefore destroyed first, while the host and the views it was given still
    // exist. For the same reason log stands before the recorders that write to it.
    std::shared_ptr<QVEEditPipeline> pipeline;
};

TEST_F(EditPipelineTest, AnEditAsksItsPageToMarkAndRenewAndItsUndoOutlivesThePipeline) {
    // A new layer's alpha is already 1, so this edit changes nothing and must leave neither a
    // request nor an undo step.
    pipeline->editorChildViewUpdatedValue(1.0, "alpha", fox);
    EXPECT_TRUE(host.calls.isEmpty()) << "the current value again asks nothing";
    EXPECT_EQ(host.undo->undoCount(), 0);

    pipeline->editorChildViewUpdatedValue(0.5, "alpha", fox);
    EXPECT_DOUBLE_EQ(fox->alpha(), 0.5);
    // Fox lies inside the root scene, so marking the root is enough and there is no "mark Fox".
    EXPECT_EQ(host.calls, (QStringList{"markRoot", "preview Fox"}));
    EXPECT_EQ(log.calls, (QStringList{"panel reloadLayerRows Fox 1", "canvas updatedNode Fox 0"}));

    // The page (and its pipeline) closed: undo still gives the value back, asking no one.
    pipeline.reset();
    host.calls.clear();
    log.clear();
    host.undo->undo();
    EXPECT_DOUBLE_EQ(fox->alpha(), 1.0);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(EditPipelineTest, ARenameAndItsUndoAndRedoRenewTheLayersRow) {
    pipeline->editorChildViewUpdatedValue(QStringLiteral("Vixen"), "name", fox);
    EXPECT_TRUE(log.calls.contains("panel reloadLayerRows Vixen 0"));
    for (const char* step : {"undo", "redo"}) {
        SCOPED_TRACE(step);
        log.clear();
        // Compared as text: == between two plain char pointers would compare their addresses.
        if (step == std::string_view("undo"))
            host.undo->undo();
        else
            host.undo->redo();
        // The name is read after the step, so the row is expected as Fox after the undo and as
        // Vixen after the redo.
        EXPECT_TRUE(log.calls.contains(QStringLiteral("panel reloadLayerRows %1 0").arg(fox->name())));
    }
    EXPECT_EQ(fox->name(), "Vixen");
}

TEST_F(EditPipelineTest, KeysThatAreNoValueOfTheItemGoWhereTheyBelong) {
    auto animation = std::make_shared<QFNAnimation>();
    struct Case {
        const char* key;
        foundation::ObjectRef item;
        QStringList hostCalls;
        qsizetype undoSteps;
    };
    // Visibility is the Layers section's, not the scene's: one step, nothing marked.
    for (const Case& c : {Case{"linkedName", fox, {"linkAsset"}, 0}, Case{"addKeyframe", animation, {"addKeyframe"}, 0},
                          Case{"visibility", fox, {}, 1}}) {
        SCOPED_TRACE(c.key);
        host.calls.clear();
        // Clears the step of the case before, so each count belongs to one key.
        host.undo->removeAllActions();
        pipeline->editorChildViewUpdatedValue(true, c.key, c.item);
        EXPECT_EQ(host.calls, c.hostCalls);
        EXPECT_EQ(host.undo->undoCount(), c.undoSteps);
    }
    // The layer was hidden through the panel, which keeps the visibility. The scene did not
    // change, so the host was not asked to mark it.
    EXPECT_FALSE(panel.isModelVisible(fox));
}

TEST_F(EditPipelineTest, ARuleIsSavedWithTheRootThatHoldsIt) {
    auto rule = std::make_shared<QFNEventRule>();
    // The rule's owner is the root itself here, so marking the root covers it and no second
    // request follows.
    pipeline->editorChildViewUpdatedValue(QStringLiteral("Tap"), "name", rule);
    EXPECT_EQ(host.calls, QStringList{"markRoot"});

    auto owl = std::make_shared<QFNSceneLayerModel>();
    owl->setName("Owl");
    host.ruleOwner = owl;
    host.calls.clear();
    pipeline->editorChildViewUpdatedValue(QStringLiteral("Shake"), "name", rule);
    // With an owner other than the root, both are marked, since the rule would otherwise not be
    // saved with the model that holds it.
    EXPECT_EQ(host.calls, (QStringList{"markRoot", "mark Owl"}));
}

TEST_F(EditPipelineTest, AReportedKeyframeChangeUndoesToWhatTheLastSnapshotSaw) {
    auto move = std::make_shared<QFNAnimation>();
    auto keyframe = move->createKeyframe();
    keyframe->setKeyTime(1.0);
    host.actions = {move};
    pipeline->snapshotKeyframes();
    // Changed directly on the keyframe, before the pipeline hears of it. By the time of the report
    // the old time, 1, is found only in the snapshot.
    keyframe->setKeyTime(5.0);
    // The animation is the item and the keyframe travels boxed as the value, so the report tells
    // which keyframe changed but not what it was before.
    pipeline->editorChildViewUpdatedValue(foundation::boxObject(keyframe), "keyframeUpdated", move);
    host.undo->undo();
    EXPECT_DOUBLE_EQ(keyframe->keyTime(), 1.0);
    host.undo->redo();
    EXPECT_DOUBLE_EQ(keyframe->keyTime(), 5.0);

    // A keyframe the snapshot never saw has nothing to go back to.
    auto other = move->createKeyframe();
    host.undo->removeAllActions();
    pipeline->editorChildViewUpdatedValue(foundation::boxObject(other), "keyframeUpdated", move);
    EXPECT_EQ(host.undo->undoCount(), 0);
}

} // namespace
