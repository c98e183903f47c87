// The editor page: which model it edits, how a switch resets the views, and how
// selections and focus travel between the views.

#include "hubfixture.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/notifications.h>
#include <platform/scene/offscreen.h>
#include <library/model/QFNModelClasses.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVESceneThumbnail.h>
#include <editor/hub/QVESnapshotGenerator.h>
#include <editor/project/QVEModelManager.h>

#include <QFile>

#include <tests/support/scripteddialogservice.h>

namespace {

using namespace hubtest;

TEST_F(HubTest, TheFirstModelIsTheStoredOneElseTheFirstSceneElseANewScene) {
    // The stored text is used as it stands, except "owl", which is swapped for the owl's real
    // identifier.
    struct Case {
        const char* stored;
        const char* edited;
    };
    for (const Case& c : {Case{"owl", "Owl"}, Case{"missing", "Meadow"}, Case{"", "Meadow"}}) {
        SCOPED_TRACE(c.stored);
        const QString id = QString::fromLatin1(c.stored) == "owl" ? owl->documentID() : QString::fromLatin1(c.stored);
        // Has to be stored before makeHub(), because the page picks its first model while it is
        // being set up.
        foundation::UserDefaults::standard().setObject(id, QVELastOpenedModelIDKey);
        makeHub();
        ASSERT_TRUE(hub->model());
        EXPECT_EQ(hub->model()->name(), QString::fromLatin1(c.edited));
        // The page stores the model it settled on. After "missing" the setting therefore holds
        // Meadow's identifier and no longer the one that led nowhere.
        EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(QVELastOpenedModelIDKey).toString(),
                  hub->model()->documentID());
        // Each case needs a page that starts from the stored setting, so the old one goes first.
        // The pointer is cleared because it belongs to the fixture and outlives the pass.
        delete hub;
        hub = nullptr;
    }
    // A linked object has no dialogue: the panel hides its section, the layers list is its root.
    foundation::UserDefaults::standard().setObject(owl->documentID(), QVELastOpenedModelIDKey);
    makeHub();
    EXPECT_TRUE(panel->dialogueHidden);
    EXPECT_EQ(hub->layers(), QFNModelSet{owl});
    EXPECT_FALSE(hub->discourseBins());

    auto empty = QVEProjectDocument::make();
    // A project without any model, given to a page that is already open: the page makes a scene so
    // that there is something to edit.
    hub->setProject(empty);
    ASSERT_TRUE(hub->model());
    EXPECT_EQ(hub->model()->name(), QStringLiteral("Scene 1"));
}

TEST_F(HubTest, ASwitchResetsEveryViewOnceAndAddsOneConversation) {
    // With false the scene is not yet on the page and has no conversation, so what setModel() adds
    // and calls can be seen from the start.
    makeHub(false);
    ASSERT_TRUE(scene->discourseBins().isEmpty());
    hub->setModel(scene);
    EXPECT_EQ(scene->discourseBins().size(), 1);
    // The full list is compared in order. Lists and grids reload first, the canvas is redrawn,
    // then the selection is emptied in each view, and the sections are expanded last. A view reset
    // twice fails as much as one left out.
    EXPECT_EQ(
        log.calls,
        (QStringList{"panel reloadLayersList", "panel reloadActionsList", "details reloadAnimationTimeline",
                     "panel reloadDiscourseList", "details reloadDiscourseGrid", "panel reloadEventsList",
                     "canvas resetAndRedrawScene", "canvas selectItems 0 extend=0", "details selectItems 0 extend=0",
                     "panel selectItems 0 extend=0", "controls selectItems 0 extend=0", "panel dialogueHidden 0",
                     "panel expand Meadow", "controls expand Properties,Position"}));
    // The switch only asks for the thumbnail. It is drawn after the canvas reports that its update
    // is done.
    EXPECT_TRUE(hub->thumbnailRegenerateRequested());

    // The same model again, even as another object, changes nothing.
    log.clear();
    hub->setModel(scene);
    EXPECT_TRUE(log.calls.isEmpty());
    // Going to the owl and back makes this a real switch, unlike the repeated call above, so the
    // rule for adding a conversation runs a second time.
    hub->setModel(owl);
    hub->setModel(scene);
    EXPECT_EQ(scene->discourseBins().size(), 1) << "a scene that has a conversation gets none more";
}

TEST_F(HubTest, SelectionAndFocusReachEveryOtherViewInPageOrder) {
    makeHub();
    const QVEItemList items{tree, fox};
    // The sender is left out of the calls, since it already shows the selection and telling it
    // again could echo. The others follow in page order with the extend flag unchanged.
    hub->editorChildViewDidSelect(canvas, items, true);
    EXPECT_EQ(log.calls, (QStringList{"details selectItems 2 extend=1", "panel selectItems 2 extend=1",
                                      "controls selectItems 2 extend=1"}));
    log.clear();
    hub->editorChildViewDidFocus(panel, {tree}, false);
    EXPECT_EQ(log.calls, (QStringList{"canvas focusItems 1 extend=0", "details focusItems 1 extend=0",
                                      "controls focusItems 1 extend=0"}));
}

TEST_F(HubTest, TheSwitchNotificationActsOnlyForThisProject) {
    makeHub();
    // Posts as another part of the program would, with the model as the sender and the project
    // boxed in the user info.
    const auto post = [&](const QFNModelRef& model, const std::shared_ptr<QVEProjectDocument>& project) {
        foundation::NotificationCenter::defaultCenter().post(
            QVEUpdateEditedModelNotification, model,
            {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(project)}});
    };
    // The owl does belong to this project, so only the foreign project in the user info can be
    // what holds the switch back.
    post(owl, QVEProjectDocument::make());
    EXPECT_EQ(hub->model(), scene) << "another project's switch";
    // The reverse case: the right project, but a layer that is none of its models.
    post(layer("stranger"), document);
    EXPECT_EQ(hub->model(), scene) << "an identifier of no model";
    post(owl, document);
    EXPECT_EQ(hub->model(), owl);
}

// Two editors on one package: the other saved the scene, this one answers "Discard changes"
// to "File updated". The page then edits the version on disk, and what is edited next is saved.
TEST_F(HubTest, DiscardedChangesShowTheVersionOnDiskAndTheNextEditIsSaved) {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses(); // scenes hold dialogue bins
    auto dialogs = std::make_shared<testsupport::ScriptedDialogService>();
    foundation::DialogService::setShared(dialogs);
    // The dialog service is shared by the whole process. A failed ASSERT returns from the test at
    // once, and this destructor still takes the scripted service away.
    struct Restore {
        ~Restore() { foundation::DialogService::setShared(nullptr); }
    } restore;
    makeHub();
    ASSERT_EQ(hub->model(), scene);
    const QString package = folder.filePath("Book.pmp");
    const QString archive = package + "/Scenes/" + scene->documentID() + "/Contents.aro";
    {
        auto other = QVEProjectDocument::make();
        other->readFromURL(QUrl::fromLocalFile(package));
        auto theirs = other->assetManager()->sceneForID(scene->documentID());
        ASSERT_TRUE(theirs);
        theirs->setName("Theirs");
        other->didChangeModel(theirs);
        // The call returns an error, so a false result means that the save went through.
        ASSERT_FALSE(other->writeSafelyToURL(QUrl::fromLocalFile(package)));
    }
    QFile file(archive);
    // Opened for reading too, because QFile empties a file that is opened for writing only.
    // Setting the file time needs an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both saves can fall within the same tick of the file system's clock. Five seconds ahead
    // makes the other editor's version newer beyond doubt.
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    // Showing the model already edited keeps it in use.
    foundation::NotificationCenter::defaultCenter().post(
        QVEUpdateEditedModelNotification, std::static_pointer_cast<QFNModel>(scene),
        {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(document)}});
    EXPECT_EQ(document->assetManager()->inUseModelID(), scene->documentID());

    scene->setName("Mine");
    document->didChangeModel(scene);
    // The step does nothing itself. It only gives the undo manager something to lose when the copy
    // is discarded.
    undo->registerUndo(scene.get(), [] {});
    // Queued before the save, which is the call that raises the alert and takes this answer.
    dialogs->answerAlert(foundation::AlertFirstButtonReturn);
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    ASSERT_EQ(dialogs->alerts().size(), 1);
    ASSERT_TRUE(hub->model());
    // The page now holds another object for the same scene. The test's own pointer is the
    // discarded copy, so later edits go through hub->model(), while the identifier stays good for
    // both.
    EXPECT_NE(hub->model(), scene);
    EXPECT_EQ(hub->model()->name(), "Theirs");
    EXPECT_FALSE(undo->canUndo()) << "the discarded copy's steps went with it";

    hub->model()->setName("Mine again");
    document->didChangeModel(hub->model());
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    EXPECT_EQ(dialogs->alerts().size(), 1) << "no second question";
    // A third document reads the package from scratch, so the name checked below comes from the
    // disk and not from an object in memory.
    auto reread = QVEProjectDocument::make();
    reread->readFromURL(QUrl::fromLocalFile(package));
    auto saved = reread->assetManager()->sceneForID(scene->documentID());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name(), "Mine again");
}

} // namespace

namespace {

using namespace hubtest;

// Thumbnails wait on the clock; the system clock comes back whatever the test's end.
struct ManualTime {
    // Starts at 10 seconds and moves only when a test advances it, so delays pass at once and to
    // the exact fraction.
    std::shared_ptr<foundation::ManualClock> clock = foundation::useManualClock(10);
    ~ManualTime() { foundation::setClock(std::make_shared<foundation::SystemClock>()); }
};

TEST_F(HubTest, AfterASwitchTheCanvasUpdateWritesOneThumbnailOfTheEditedModel) {
    if (!scene::OffscreenContext::isAvailable()) GTEST_SKIP() << "no headless OpenGL here";
    // Set up before the page, so the delays the page starts are measured on this clock from the
    // beginning.
    const ManualTime time;
    makeHub();
    ASSERT_EQ(hub->model(), scene);
    EXPECT_TRUE(hub->thumbnailRegenerateRequested());
    hub->canvasViewDidFinishUpdate(canvas);
    EXPECT_FALSE(hub->thumbnailRegenerateRequested());
    hub->canvasViewDidFinishUpdate(canvas); // consumed: no second render
    foundation::MainQueue::main().advance(QVEEditorViewController::ThumbnailDelay);
    // The delay only starts the drawing. Without waiting for the generator, the file checks below
    // could run before the thumbnail is written.
    QVESnapshotGenerator::sharedGenerator().waitUntilIdle();
    EXPECT_TRUE(document->assetManager()->thumbnailExistsForModelID(scene->documentID()));
    EXPECT_FALSE(document->assetManager()->thumbnailExistsForModelID(owl->documentID()));
}

// A drag of the opacity slider: every step updates the canvas, and the scene's thumbnail
// is drawn once, after the last step has rested for the delay, from the scene's nodes with
// only the edited layer's refilled: the scene is never copied for it.
TEST_F(HubTest, EditsInARowMakeOneThumbnailOnceTheAuthorPauses) {
    if (!scene::OffscreenContext::isAvailable()) GTEST_SKIP() << "no headless OpenGL here";
    const ManualTime time;
    QFNModelEditing::addModel(scene, std::make_shared<CountedLayer>());
    // The counter is shared by all counted layers, so copies made earlier must not count here.
    CountedLayer::copies = 0;
    makeHub();
    hub->canvasViewDidFinishUpdate(canvas);
    foundation::MainQueue::main().advance(QVEEditorViewController::ThumbnailDelay);
    QVESnapshotGenerator::sharedGenerator().waitUntilIdle();
    // The generator is shared too and its count runs on from earlier tests, so only the difference
    // from this value matters. The thumbnail asked for on opening is already drawn and included.
    const int renders = QVESnapshotGenerator::sharedGenerator().renderCount();
    for (int step = 0; step < 5; ++step) {
        // The values run from 0.5 to 0.9, each unlike the one before, so every step is a real
        // change and not a repeated value.
        hub->editorChildViewUpdatedValue(nullptr, 0.5 + step * 0.1, QStringLiteral("alpha"), fox);
        hub->canvasViewDidFinishUpdate(canvas);
        // Each pause is shorter than the delay, but five of them make four whole delays. A wait
        // that was not restarted by each edit would draw in the middle of the drag.
        foundation::MainQueue::main().advance(QVEEditorViewController::ThumbnailDelay * 0.8);
        QVESnapshotGenerator::sharedGenerator().waitUntilIdle();
        EXPECT_EQ(QVESnapshotGenerator::sharedGenerator().renderCount(), renders)
            << "drawn while editing, step " << step;
    }
    // 0.8 of the delay has passed since the last edit and 0.2 completes it, so the one drawing
    // falls due exactly now.
    foundation::MainQueue::main().advance(QVEEditorViewController::ThumbnailDelay * 0.2);
    QVESnapshotGenerator::sharedGenerator().waitUntilIdle();
    EXPECT_EQ(QVESnapshotGenerator::sharedGenerator().renderCount(), renders + 1);
    EXPECT_EQ(CountedLayer::copies, 0) << "the thumbnail copied the scene";
    ASSERT_TRUE(hub->sceneThumbnail());
    // The nodes were built for the first thumbnail and are still the same ones after five edits.
    EXPECT_EQ(hub->sceneThumbnail()->buildCount(), 1) << "an opacity edit rebuilt every node";
}

} // namespace

// Scrubbing runs stopped copies at the scrubbed time, held within the repeats; a time on a
// keyframe that is not the last shows the segment after it. Only the first step of a scrub
// takes the running animations off the scene.
TEST_F(HubTest, ScrubbingRunsStoppedCopiesAtTheTimeWithinTheRepeats) {
    makeHub();
    auto hop = std::make_shared<QFNAnimation>();
    hop->setName(QStringLiteral("Hop"));
    // Keyframes at 0, 0.5 and 1.5 make one run 1.5 long, the number the limits in the cases come
    // from.
    for (double t : {0.0, 0.5, 1.5}) hop->addKeyframeWithPosition({t, 0}, {t, 0}, {t, 0}, t);
    hop->setRepeatCount(2);
    struct Case {
        const char* what;
        bool repeatsForever, reverses;
        double time, offset;
    };
    // Two runs of 1.5 end at 3, so time 10 is held there. Reversing doubles each run, which gives
    // 6, and repeating for ever sets no limit. A time of 0.5 is moved on by 1e-9 to fall in the
    // segment after the keyframe, while 1.5 stays because no segment follows.
    const Case cases[] = {
        {"a middle keyframe", false, false, 0.5, 0.5 + 1e-9},
        {"the last keyframe", false, false, 1.5, 1.5},
        {"past the repeats", false, false, 10, 3.0},
        {"past the reversed repeats", false, true, 10, 6.0},
        {"for ever", true, false, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hop->setRepeatForever(c.repeatsForever);
        hop->setAutoreverses(c.reverses);
        hub->animationPreviewDidScrubToTime(c.time, {hop});
        ASSERT_EQ(canvas->ran.size(), 1);
        const auto& copy = canvas->ran.first();
        // The settings below would spoil the author's animation, so they are made on a copy.
        EXPECT_NE(copy, hop);
        EXPECT_EQ(copy->offset(), c.offset);
        // At speed 0 the copy stands still at its offset, so the canvas shows that one moment.
        EXPECT_EQ(copy->speed(), 0);
        EXPECT_TRUE(copy->doesReset());
        EXPECT_TRUE(copy->replaceExisting());
    }
    // Five scrubs in a row are one scrub to the page, so the running animations came off the scene
    // once, at the first.
    EXPECT_EQ(log.with("canvas updatedNode").size(), 1);
    hub->animationPreviewDidPressReload();
    hub->animationPreviewDidScrubToTime(0.2, {hop});
    EXPECT_EQ(log.with("canvas updatedNode").size(), 2) << "a reload ends the scrub";
}
