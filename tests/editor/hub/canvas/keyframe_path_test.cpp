/*
 * Drives the keyframe path of a position animation with presses, drags and releases, and checks
 * the handles, the selection and the stored points. The fixture connects the path to the editor
 * through a set of callbacks: they answer where the layer is and what is showing, and carry
 * changed values through the editor page to the model. Model or section changes made behind the
 * path's back are followed by updateCurrentAnimation before the path is asked again. Time comes
 * from a manual clock, so a press and release with no step between them counts as quick.
 */
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNSceneModel.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasKeyframePath.h>
#include <editor/project/QVEProjectDocument.h>

#include <gtest/gtest.h>

#include <tests/support/clockedtest.h>

namespace {

using Handle = QVECanvasKeyframePath::Handle;

// The path over an editor page whose edits it reports, on the tablet at scale 1.
class KeyframePath : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // Settings live in memory for the test, so stored ones neither influence it nor get
        // changed.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        scene = std::make_shared<QFNSceneModel>();
        scene->setName("Meadow");
        walk = std::make_shared<QFNAnimation>();
        walk->setName("Walk");
        // Gives keyframes at x 0, 100 and 200, each with its control points 20 to the left and
        // right, so keyframe 1 has them at 80 and 120. The tests press at these places.
        for (int i = 0; i < 3; ++i)
            walk->addKeyframeWithPosition({i * 100.0, 0}, {i * 100.0 - 20, 0}, {i * 100.0 + 20, 0}, i * 0.5);
        scene->setActions(QFNActionSet{walk});
        document = QVEProjectDocument::make();
        document->assetManager()->addScene(scene);
        hub = new QVEEditorViewController({}, nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        // Without grouping by event, steps are not gathered by a pass of the event loop, so a
        // count of one must come from the gesture's own grouping.
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        hub->setProject(document);
        QVECanvasKeyframePath::Host host;
        // With origin zero and scale 1, pointer positions equal scene positions and the tests can
        // use the same numbers for both.
        host.deviceOrigin = [] { return QPointF(); };
        host.deviceScale = [] { return 1.0; };
        host.deviceSpecification = [] { return quint64(0); };
        // Asked at each call rather than copied, so a test can switch the section by changing the
        // member.
        host.actionsShowing = [this] { return actionsShowing; };
        host.startingPlace = [this](const QFNAnimationRef&) { return layerPlace; };
        host.undoManager = [this] { return undo; };
        host.reportFocus = [this](const QVEItemList& items) { focused = items; };
        host.reportValue = [this](const QVariant& value, const QString& key, const foundation::ObjectRef& item) {
            hub->editorChildViewUpdatedValue(nullptr, value, key, item);
        };
        path = std::make_unique<QVECanvasKeyframePath>(host);
        path->addSelectedAnimations({walk});
    }
    void TearDown() override {
        // The path goes first, because its callbacks capture the fixture and use the editor page
        // deleted on the next line.
        path.reset();
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
        ManualClockTest::TearDown();
    }
    // The index follows the sorted order. The cast gives null for a keyframe of another kind, so
    // it suits only position animations.
    std::shared_ptr<QFNAnimationPositionKeyframe> key(int i) {
        return std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(walk->sortedKeyframes().at(i));
    }
    // "K0 n0 K1 ...": keyframe diamonds and the control handles that show.
    std::string shown() {
        // Keeps the order in which the path answers its handles: a keyframe's visible control
        // handles come before its own diamond, as in "p1 n1 K1".
        QStringList out;
        for (const Handle& h : path->handles())
            if (h.visible)
                out << QString(h.kind == Handle::Keyframe          ? "K"
                               : h.kind == Handle::PreviousControl ? "p"
                                                                   : "n") +
                           QString::number(h.index);
        return out.join(' ').toStdString();
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = {}) {
        path->mouseDown(at, modifiers);
        path->mouseUp();
    }

    bool actionsShowing = true;
    QPointF layerPlace; // where the animated layer is
    QFNSceneModelRef scene;
    QFNAnimationRef walk;
    std::shared_ptr<QVEProjectDocument> document;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
    std::unique_ptr<QVECanvasKeyframePath> path;
    QVEItemList focused;
};

TEST_F(KeyframePath, ControlHandlesShowForSelectedKeyframesWithinThePath) {
    EXPECT_EQ(shown(), "K0 K1 K2");
    EXPECT_TRUE(path->showsPath());
    path->addSelectedKeyframes({key(0)});
    // The outer handles p0 and n2 are missing throughout, as no stretch of the path lies before
    // the first keyframe or after the last.
    EXPECT_EQ(shown(), "n0 K0 K1 K2");
    path->addSelectedKeyframes({key(1), key(2)});
    EXPECT_EQ(shown(), "n0 K0 p1 n1 K1 p2 K2");
    // Another kind, or another section: nothing.
    walk->setAnimationType(QFNAnimationTypeRotation);
    path->updateCurrentAnimation();
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(path->showsPath());
    walk->setAnimationType(QFNAnimationTypePosition);
    actionsShowing = false;
    path->updateCurrentAnimation();
    EXPECT_EQ(shown(), "");
}

TEST_F(KeyframePath, ClicksSelectAndQuickClicksNarrow) {
    click({100, 0});
    EXPECT_EQ(path->selectedKeyframes(), QList<QFNAnimationKeyframe::Ref>{key(1)});
    EXPECT_EQ(focused.size(), 1);
    click({200, 0}, Qt::ShiftModifier);
    click({0, 0}, Qt::ControlModifier);
    EXPECT_EQ(path->selectedKeyframes().size(), 3);
    click({200, 0}, Qt::ControlModifier); // quick: deselects
    // The selection keeps the order of the clicks: 1, 2, 0, and without 2 it is 1, 0.
    EXPECT_EQ(path->selectedKeyframes(), (QList<QFNAnimationKeyframe::Ref>{key(1), key(0)}));
    path->mouseDown({100, 0}, Qt::ControlModifier);
    step(0.5); // held: keeps the selection
    path->mouseUp();
    EXPECT_EQ(path->selectedKeyframes().size(), 2);
    click({100, 0}); // quick and plain: that one alone
    EXPECT_EQ(path->selectedKeyframes(), QList<QFNAnimationKeyframe::Ref>{key(1)});
    click({50, 300}); // empty canvas
    EXPECT_TRUE(path->selectedKeyframes().isEmpty());
    EXPECT_TRUE(focused.isEmpty());
}

TEST_F(KeyframePath, DraggingMovesTheSelectionTogetherAsOneStep) {
    for (int i = 0; i < 3; ++i) path->addSelectedKeyframes({key(i)});
    // Clears whatever the setup registered, so the count below covers this drag alone.
    undo->removeAllActions();
    path->mouseDown({100, 0}, {});
    // Two moves of 5 add up to 10 for all three keyframes, yet they make one undo step.
    path->mouseDragged({105, 0});
    path->mouseDragged({110, 0});
    path->mouseUp();
    EXPECT_EQ(key(0)->position(), QPointF(10, 0));
    EXPECT_EQ(key(1)->position(), QPointF(110, 0));
    EXPECT_EQ(key(2)->position(), QPointF(210, 0));
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(key(0)->position(), QPointF(0, 0));
    EXPECT_EQ(key(2)->position(), QPointF(200, 0));

    // A control point drags alone (the editor refreshes the canvas's path after an undo).
    path->updateCurrentAnimation();
    // Keyframe 1 is still selected, so its next control handle shows at (120, 0) and can be
    // grabbed.
    path->mouseDown({120, 0}, {});
    path->mouseDragged({130, 40});
    path->mouseUp();
    EXPECT_EQ(key(1)->nextControlPoint(), QPointF(130, 40));
    EXPECT_EQ(key(1)->position(), QPointF(100, 0));
}

// Beginning at the current state the layer moves from its own place: the path and the
// handles are drawn from there, and a drag keeps the positions relative to it.
TEST_F(KeyframePath, BeginningAtTheCurrentStateDrawsThePathFromTheLayersPlace) {
    layerPlace = QPointF(50, 20);
    walk->setAdditive(false);
    path->updateCurrentAnimation();
    EXPECT_EQ(path->path().boundingRect().left(), 0);
    walk->setAdditive(true);
    path->updateCurrentAnimation();
    QList<QPointF> diamonds;
    for (const Handle& h : path->handles())
        if (h.kind == Handle::Keyframe) diamonds << h.center;
    EXPECT_EQ(diamonds, (QList<QPointF>{{50, 20}, {150, 20}, {250, 20}}));
    EXPECT_EQ(path->path().boundingRect().topLeft(), QPointF(50, 20));
    path->mouseDown({150, 20}, {});
    // The pointer is in canvas coordinates, and the stored position leaves out the layer's place:
    // (160, 30) less (50, 20) gives (110, 10).
    path->mouseDragged({160, 30});
    path->mouseUp();
    EXPECT_EQ(key(1)->position(), QPointF(110, 10));
}

TEST_F(KeyframePath, HiddenControlHandlesAreNeverGrabbed) {
    // Nothing selected: the control points of keyframe 1 are hidden under the pointer.
    path->mouseDown({120, 0}, {});
    // The press hit no visible handle, so this movement has nothing to carry and the control point
    // stays where it was.
    path->mouseDragged({150, 60});
    path->mouseUp();
    EXPECT_EQ(key(1)->nextControlPoint(), QPointF(120, 0));
    // The first keyframe's previous point is never shown, even when it is selected.
    path->addSelectedKeyframes({key(0)});
    path->mouseDown({-20, 0}, {});
    path->mouseDragged({-60, 30});
    path->mouseUp();
    EXPECT_EQ(key(0)->previousControlPoint(), QPointF(-20, 0));
}

} // namespace
