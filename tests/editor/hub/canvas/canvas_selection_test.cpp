// Pointing and moving on the canvas: the alpha hit test, selecting by a click, the
// outlines of the selection, dragging and nudging the selected layers into whole
// positions of their parents, one undoable "Drag" per moved layer, and trigger tiles
// dropped on layers.

#include "canvastest.h"

#include <platform/foundation/undomanager.h>
#include <platform/appkit/events.h>
#include <platform/appkit/pasteboard.h>
#include <editor/hub/canvas/QVECanvasFocusLayer.h>
#include <editor/hub/canvas/QVESceneTitleView.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/customdrawn/QVESegmentedControl.h>
#include <editor/widgets/lists/QVEListView.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

using canvastest::CanvasTest;
using canvastest::picture;

namespace {

// Applies each value with its undo, as the editor's edit entry does.
struct UndoingEditor : QVEEditorChildViewDelegate {
    // Must be set before the first value is reported, because the method below uses it without a
    // check; the fixture's SetUp does so.
    std::shared_ptr<foundation::UndoManager> undo;
    QList<std::pair<QString, QVariant>> edits;
    QList<QVEItemList> selections;
    void editorChildViewUpdatedValue(QVEEditorChildView*, const QVariant& value, const QString& key,
                                     const foundation::ObjectRef& item) override {
        // The old value is read before the write and captured by value, so each undo puts back
        // exactly what this one edit replaced. The undo block writes straight to the item: it adds
        // nothing to the recorded edits.
        const QVariant old = item->valueForKey(key);
        undo->registerUndo(item.get(), [item, old, key] { item->setValueForKey(old, key); });
        item->setValueForKey(value, key);
        edits.append({key, value});
    }
    void editorChildViewDidSelect(QVEEditorChildView*, const QVEItemList& items, bool) override { selections << items; }
    void editorChildViewDidFocus(QVEEditorChildView*, const QVEItemList&, bool) override {}
};

// Builds on the canvas fixture but takes over its child view delegate, so values and selections
// land in the recorder here, while the root model still comes from the base fixture's editor.
class Pointing : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Runs the work inside the call, so the alpha masks need no other thread and a hit test
        // right after a draw does not depend on timing.
        QFNTexture::setAlphaMaskDispatcherForTesting([](std::function<void()> work) { work(); });
        undo = std::make_shared<foundation::UndoManager>();
        // One manager serves both the recorder and the canvas. The recorder registers steps but
        // names none, so the action name a test reads was not set by it.
        editing.undo = undo;
        canvas->setUndoManager(undo);
        canvas->setEditorChildViewDelegate(&editing);
        canvas->panelDidShowSection(QVEPanelSectionTypeLayers);
        // A fixed answer keeps the results independent of whether the test's window really has the
        // focus.
        canvas->setWindowActivityForTesting([] { return true; });
    }
    // Drawn, and one step of the motion run: the layers know their sizes for the hit test.
    void show() {
        // Needs a scene from sceneOf first, since the draw asks the editor for its root model.
        drawNow();
        canvas->updateMotion();
    }
    void TearDown() override {
        // The dispatcher is static and would outlive this test, so it is taken back here.
        QFNTexture::setAlphaMaskDispatcherForTesting(nullptr);
        CanvasTest::TearDown();
    }
    // Setting the segment is followed by a direct call of the handler, as a user's click on the
    // control would cause. Segment 1 is the mode the dragging tests use, segment 2 the one in
    // which a press selects.
    void mode(int segment) {
        canvas->titleView()->mouseFunctionControl()->setSelectedSegment(segment);
        canvas->handleMouseFunctionControl(nullptr);
    }
    // A point of a node's plane (its own space) in the render view, and in the click view.
    QPointF renderPoint(const QFNNodeRef& node, QPointF local) {
        // The projection depends on the viewport, so it is brought to the widget's present size
        // before each point is computed.
        canvas->renderer().setViewportSize(canvas->renderView()->size());
        const scene::Vector3 world = node->convertPosition({float(local.x()), float(local.y()), 0}, nullptr);
        const scene::Vector3 p = canvas->renderer().projectPoint(world);
        return {p.x, p.y};
    }
    // Shifts a render view point by the distance between the two views' origins, which holds while
    // both have the same parent. With the render view at (10, 0) and the click view at (0, 0), the
    // point (5, 5) becomes (15, 5).
    QPointF clickPoint(const QFNNodeRef& node, QPointF local) {
        return renderPoint(node, local) + QPointF(canvas->renderView()->pos() - canvas->interactableView()->pos());
    }
    // Reads the node, not the model, so it shows a move in progress before anything is written. A
    // node's position is in its parent's space, hence the conversion through the parent. The model
    // must have been drawn, or there is no node to ask.
    scene::Vector3 worldOf(const QFNModelRef& model) {
        const QFNNodeRef node = canvas->cachedNodeForModel(model);
        return node->parentNode()->convertPosition(node->position(), nullptr);
    }
    // Takes the handler as a member pointer, so one helper sends the down, repeat and up phases
    // and a test spells out the order itself.
    void key(void (QVECanvasView::*phase)(QVEClickView*, std::uint16_t, std::uint64_t), std::uint16_t code,
             std::uint64_t flags) {
        (canvas.get()->*phase)(canvas->interactableView(), code, flags);
    }

    std::shared_ptr<foundation::UndoManager> undo;
    // The canvas is pointed at this member, which is destroyed before the base class's members.
    // That is in order because the base TearDown has already destroyed the canvas.
    UndoingEditor editing;
};

TEST_F(Pointing, TheHitTestFallsThroughTransparentPixelsAndFindsNothingWhereNothingIsOpaque) {
    // The top picture covers x from 0 to 200 and only its right half is opaque. The sky beneath
    // covers x from -200 to 200 and y from -150 to 150.
    auto top = picture("half-200x200", {100, 0});
    auto sky = picture("sky-400x300", {0, 0});
    sceneOf({top, sky});
    show();
    const QFNNodeRef topNode = canvas->cachedNodeForModel(top), skyNode = canvas->cachedNodeForModel(sky);
    ASSERT_TRUE(topNode && skyNode);
    struct Case {
        const char* where;
        QPointF local; // in the top layer's space
        QFNNodeRef expected;
    };
    // The top layer stands at (100, 0), so local (50, 0) is scene (150, 0), and (-50, 0) is scene
    // (50, 0), inside the sky. Local (-90, 160) is scene (10, 160), past the sky's edge at 150.
    const Case cases[] = {
        {"the top layer's opaque half", {50, 0}, topNode},
        {"its transparent half, over the sky", {-50, 0}, skyNode},
        {"its transparent half, beyond the sky", {-90, 160}, nullptr},
        {"nothing at all", {600, 0}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas->hitNodeAtLocation(renderPoint(topNode, c.local)), c.expected) << c.where;

    // Among opaque hits the highest rendering order wins, whatever order they come in.
    canvas->renderer().setViewportSize(canvas->renderView()->size());
    // This point lies on opaque pixels of both pictures, so both must be in the list for the
    // ordering check to mean anything.
    std::vector<scene::HitResult> hits = canvas->renderer().hitTest(renderPoint(topNode, {50, 0}));
    ASSERT_EQ(hits.size(), 2u);
    std::reverse(hits.begin(), hits.end());
    EXPECT_EQ(QVECanvasView::firstShownHit(hits), topNode);
    // Swapping the orders on the nodes while the list stays as it is must turn the answer round:
    // the order is read from the nodes at the call, not remembered from the hit test.
    const int order = topNode->renderingOrder();
    topNode->setRenderingOrder(skyNode->renderingOrder());
    skyNode->setRenderingOrder(order);
    EXPECT_EQ(QVECanvasView::firstShownHit(hits), skyNode);
}

TEST_F(Pointing, AClickInSelectModeSelectsTheLayerUnderItAndAClickOnNothingClearsTheSelection) {
    auto top = picture("half-200x200", {100, 0});
    auto sky = picture("sky-400x300", {0, 0});
    sceneOf({top, sky});
    show();
    mode(2);
    const QFNNodeRef topNode = canvas->cachedNodeForModel(top);
    // The press alone selects; no mouse-up is sent. It lands on the transparent half, so the layer
    // below is the one chosen.
    canvas->didMouseDownInView(canvas->interactableView(), clickPoint(topNode, {-50, 0}), {}, 0, 0);
    ASSERT_EQ(editing.selections.size(), 1);
    EXPECT_EQ(editing.selections.last(), QVEItemList{sky});
    EXPECT_EQ(canvas->selectedModels(), QList<QFNModelRef>{sky});
    EXPECT_TRUE(canvas->focusLayerForID(sky->documentID()));

    // A press on nothing is still reported, as an empty list, so the editor can clear its own
    // selection too.
    canvas->didMouseDownInView(canvas->interactableView(), clickPoint(topNode, {600, 0}), {}, 0, 0);
    EXPECT_TRUE(editing.selections.last().isEmpty());
    EXPECT_TRUE(canvas->selectedModels().isEmpty());
    EXPECT_EQ(canvas->focusLayerCount(), 0);
    EXPECT_TRUE(canvas->eventTypeKeyedReferenceLocations().isEmpty()) << "a click never starts a move";
}

// The scene itself is picked by its name above the page (its properties then show);
// a double click renames it instead.
TEST_F(Pointing, AClickOnTheScenesNameSelectsTheScene) {
    auto sky = picture("sky-400x300", {0, 0});
    const auto scene = sceneOf({sky});
    show();
    // A layer is selected beforehand so that the empty selection checked later is a real change.
    // Selecting through this call is not reported: the count after the press is still one.
    canvas->addSelectedModel(sky);
    QWidget* name = canvas->titleView()->textField();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), name->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(name, &press);
    ASSERT_EQ(editing.selections.size(), 1);
    EXPECT_EQ(editing.selections.last(), QVEItemList{scene});
    EXPECT_TRUE(canvas->selectedModels().isEmpty()) << "no layer stays outlined";
    // The same press is sent again with the field in editing state, so the state of the field
    // alone decides between selecting the scene and editing its name.
    canvas->titleView()->textField()->makeEditable();
    QCoreApplication::sendEvent(name, &press);
    EXPECT_EQ(editing.selections.size(), 1) << "a press while renaming edits the text";
}

TEST_F(Pointing, OutlinesShowOnlyInTheLayersSectionAndFollowTheSelectionThroughReloads) {
    auto sun = picture("sun-80x40", {100, 200});
    sceneOf({sun});
    // Selected before the first draw, so the canvas has to keep the selection and build the
    // outline once the draw has made a node.
    canvas->selectItems({sun}, true);
    EXPECT_EQ(canvas->focusLayerCount(), 0) << "no node yet";
    drawNow();
    QVECanvasFocusLayer* outline = canvas->focusLayerForID(sun->documentID());
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->name(), "sun-80x40");
    const double scale = canvas->canvasScale().width();
    // The outline is measured in view points: at a canvas scale of 0.5 the 80 by 40 picture would
    // get a 40 by 20 outline.
    EXPECT_NEAR(outline->bounds().width(), 80 * scale, 1);
    EXPECT_NEAR(outline->bounds().height(), 40 * scale, 1);
    EXPECT_LE(outline->labelFrame().width(), outline->bounds().width() - 8);
    // QRectF keeps the half points that an integer rectangle's centre would drop. The allowance of
    // 1.5 covers a widget's whole-pixel geometry.
    const QPointF centre = QRectF(outline->geometry()).center();
    const QPointF expected = renderPoint(canvas->cachedNodeForModel(sun), {0, 0});
    EXPECT_NEAR(centre.x(), expected.x(), 1.5);
    EXPECT_NEAR(centre.y(), expected.y(), 1.5);

    // Leaving the section removes the outlines but not the selection, so coming back restores the
    // outline without selecting again.
    canvas->panelDidShowSection(QVEPanelSectionTypeActions);
    EXPECT_EQ(canvas->focusLayerCount(), 0);
    EXPECT_EQ(canvas->selectedModels(), QList<QFNModelRef>{sun});
    canvas->panelDidShowSection(QVEPanelSectionTypeLayers);
    EXPECT_EQ(canvas->focusLayerCount(), 1);
    canvas->selectItems({}, false);
    EXPECT_EQ(canvas->focusLayerCount(), 0);
}

TEST_F(Pointing, DraggingTwoLayersGivesEachAWholePositionInItsParentAndADragStepOfItsOwn) {
    auto sun = picture("sun-80x80", {100, 50});
    auto bird = picture("bird-20x20", {30, -10});
    // The bird's parent is moved, turned by 90 degrees and doubled, so a shift in the world has
    // its axes exchanged and its length halved in the bird's own coordinates.
    auto flock = std::make_shared<QFNSceneLayerModel>();
    flock->setName("flock");
    flock->setScaledLocation({-200, 100});
    flock->setDefaultRotation(90);
    flock->setScaleWidth(2);
    flock->setScaleHeight(2);
    QFNModelEditing::addModel(flock, bird);
    // A group centres on its contents: a large leaf keeps that centre where it is.
    QFNModelEditing::addModel(flock, picture("leaf-400x400", {30, -10}));
    sceneOf({sun, flock});
    // Read back after the scene is built, since grouping may rewrite the location given above; the
    // undo at the end is compared with this value.
    const QPointF birdStored = bird->scaledLocation();
    drawNow();
    mode(1);
    canvas->selectItems({sun, bird}, false);
    const scene::Vector3 sunBefore = worldOf(sun), birdBefore = worldOf(bird);
    // View points per scene unit, so a drag of 10 points is 10 / s units: 20 units at a scale of
    // 0.5.
    const double s = canvas->canvasScale().width();
    ASSERT_GT(s, 0);

    QVEClickView* view = canvas->interactableView();
    // Each call carries the place and the travel since the last one. The travel adds up to (6, 4)
    // and then (4, 0), together (10, 4); the part that comes with the mouse-up counts as well.
    canvas->didMouseDownInView(view, {300, 300}, {0, 0}, 0, 0);
    canvas->didMouseDragInView(view, {306, 304}, {6, 4}, 0, 0);
    EXPECT_TRUE(editing.edits.isEmpty()) << "only the nodes move while the button is down";
    EXPECT_NEAR(worldOf(sun).x - sunBefore.x, 6 / s, 1e-3);
    canvas->didMouseUpInView(view, {310, 304}, {4, 0}, 0, 0);

    ASSERT_EQ(editing.edits.size(), 2);
    // The rounding applies to the value stored in the parent's space, so the bird's place in the
    // world need not be whole.
    for (const auto& [key, value] : editing.edits) {
        EXPECT_EQ(key, "scaledLocation");
        const QPointF p = value.toPointF();
        EXPECT_EQ(p.x(), std::round(p.x()));
        EXPECT_EQ(p.y(), std::round(p.y()));
    }
    // View y grows downwards and scene y upwards, hence the minus. At a scale of 0.5 the sun would
    // go from (100, 50) to (120, 42).
    EXPECT_EQ(sun->scaledLocation(), QPointF(std::round(100 + 10 / s), std::round(50 - 4 / s)));
    EXPECT_TRUE(canvas->eventTypeKeyedReferenceLocations().isEmpty());
    // Drawn again from the models, the bird stands where the pointer took it, in the
    // flock's rotated and doubled space, within its rounding.
    drawNow();
    // Rounding shifts the stored value by at most 0.5, which the flock's scale doubles to 1 in the
    // world; the last 0.01 allows for float arithmetic.
    EXPECT_NEAR(worldOf(bird).x - birdBefore.x, 10 / s, 1.01);
    EXPECT_NEAR(worldOf(bird).y - birdBefore.y, -4 / s, 1.01);

    EXPECT_EQ(undo->undoActionName(), "Drag");
    // Each undo takes back one layer, and after two of them nothing is left, so the drag
    // registered no further step.
    undo->undo();
    EXPECT_EQ(undo->undoActionName(), "Drag") << "one step per layer";
    undo->undo();
    EXPECT_EQ(sun->scaledLocation(), QPointF(100, 50));
    EXPECT_EQ(bird->scaledLocation(), birdStored);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(Pointing, CtrlAndTheArrowsNudgeTheSelectionAndReleasingCtrlAbandonsTheNudge) {
    auto sun = picture("sun-80x80", {100, 50});
    sceneOf({sun});
    drawNow();
    canvas->selectItems({sun}, false);
    using appkit::keycode::RightArrow;
    using appkit::keycode::UpArrow;
    const std::uint64_t ctrl = appkit::CommandKeyMask, shift = appkit::ShiftKeyMask;

    // The key-down moves only the node; the model is written once, at the key-up, so a held arrow
    // leaves a single step.
    key(&QVECanvasView::didKeyDownInView, RightArrow, ctrl);
    EXPECT_EQ(sun->scaledLocation(), QPointF(100, 50)) << "moved at the key-up";
    key(&QVECanvasView::didKeyUpInView, RightArrow, ctrl);
    EXPECT_EQ(sun->scaledLocation(), QPointF(101, 50));
    EXPECT_EQ(undo->undoActionName(), "Drag");

    key(&QVECanvasView::didKeyDownInView, UpArrow, ctrl | shift);
    key(&QVECanvasView::didKeyRepeatInView, UpArrow, ctrl | shift);
    key(&QVECanvasView::didKeyUpInView, UpArrow, ctrl | shift);
    EXPECT_EQ(sun->scaledLocation(), QPointF(101, 70)) << "two steps of 10, y up";

    // In any mode and section, but never without Ctrl.
    mode(2);
    canvas->panelDidShowSection(QVEPanelSectionTypeActions);
    key(&QVECanvasView::didKeyDownInView, RightArrow, 0);
    key(&QVECanvasView::didKeyUpInView, RightArrow, 0);
    EXPECT_EQ(sun->scaledLocation(), QPointF(101, 70));
    key(&QVECanvasView::didKeyDownInView, RightArrow, ctrl);
    key(&QVECanvasView::didKeyUpInView, RightArrow, ctrl);
    EXPECT_EQ(sun->scaledLocation(), QPointF(102, 70));

    // Ctrl let go while the arrow is held: nothing is written, the later key-up does nothing.
    const int draws = canvas->fullDrawCount();
    // Down and repeat have moved the node by two steps that are never stored. The cancelled nudge
    // must therefore cause a redraw, or the node would stay away from its model.
    key(&QVECanvasView::didKeyDownInView, RightArrow, ctrl);
    key(&QVECanvasView::didKeyRepeatInView, RightArrow, ctrl);
    canvas->didChangeFlagsInView(canvas->interactableView(), 0);
    EXPECT_TRUE(canvas->eventTypeKeyedReferenceLocations().isEmpty());
    key(&QVECanvasView::didKeyUpInView, RightArrow, 0);
    // The redraw waits for the settle delay, so the manual clock has to pass it before the draw
    // count can grow.
    advance(QVECanvasView::SettleDelay + 0.01);
    EXPECT_EQ(sun->scaledLocation(), QPointF(102, 70));
    EXPECT_GT(canvas->fullDrawCount(), draws) << "the nodes are drawn again from the models";
}

TEST_F(Pointing, APressAndReleaseInPlaceLeavesNoStepAndKeepsAnUnroundedPosition) {
    // Rounding on release would turn this into (100, 51), so an unwanted write shows in the value
    // as well as in the undo stack.
    auto sun = picture("sun-80x80", {100.4, 50.6});
    sceneOf({sun});
    drawNow();
    mode(1);
    canvas->selectItems({sun}, false);
    QVEClickView* view = canvas->interactableView();
    // The travel handed over with the press belongs to the time before the button went down.
    // Counting it would throw the layer (250, 40) points away.
    canvas->didMouseDownInView(view, {300, 300}, {250, 40}, 0, 0);
    canvas->didMouseUpInView(view, {300, 300}, {0, 0}, 0, 0);
    EXPECT_TRUE(editing.edits.isEmpty());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(sun->scaledLocation(), QPointF(100.4, 50.6));
    EXPECT_TRUE(canvas->eventTypeKeyedReferenceLocations().isEmpty());
}

TEST_F(Pointing, AMoveWithNothingSelectedChangesNothingAndLeavesNoGesture) {
    auto sun = picture("sun-80x80", {100, 50});
    sceneOf({sun});
    drawNow();
    mode(1);
    QVEClickView* view = canvas->interactableView();
    // The press starts a gesture even without a selection, and the release must still clear it so
    // that the next press starts afresh.
    canvas->didMouseDownInView(view, {10, 10}, {}, 0, 0);
    canvas->didMouseDragInView(view, {20, 10}, {10, 0}, 0, 0);
    // A modifier pressed during a mouse move does not end it.
    canvas->didChangeFlagsInView(view, appkit::ShiftKeyMask);
    canvas->didMouseUpInView(view, {20, 10}, {}, 0, 0);
    EXPECT_TRUE(editing.edits.isEmpty());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(canvas->eventTypeKeyedReferenceLocations().isEmpty());
}

} // namespace

namespace {

struct Rules : QVEEventRuleFormationDelegate {
    QList<QFNEventRuleRef> added;
    void addNewEventRule(const QFNEventRuleRef& rule) override { added << rule; }
    void removeEventRule(const QFNEventRuleRef&) override {}
};

// The caller owns the data and must keep it until the last event is sent, since Qt's drag events
// hold only a pointer to it. Without the local mark the tile counts as coming from another
// program.
std::unique_ptr<QMimeData> tile(const QString& kind, bool ours = true) {
    auto mime = std::make_unique<QMimeData>();
    appkit::Pasteboard::forMimeData(mime.get())->setString(kind, "com.quillon.Vistamo.EventButtonDrag");
    if (ours) QVEListView::markAsLocalDrag(mime.get());
    return mime;
}

} // namespace

TEST_F(Pointing, ATileDroppedOnALayerOutlinesItOnTheWayAndMakesItsTrigger) {
    auto top = picture("half-200x200", {100, 0});
    auto sky = picture("sky-400x300", {0, 0});
    sceneOf({top, sky});
    show();
    Rules rules;
    canvas->setEventRuleFormationDelegate(&rules);
    const QFNNodeRef topNode = canvas->cachedNodeForModel(top), skyNode = canvas->cachedNodeForModel(sky);
    // Drag events go to the canvas widget itself, so the point is moved from the render view's
    // coordinates to the canvas's.
    const auto at = [&](QPointF local) { return renderPoint(topNode, local) + QPointF(canvas->renderView()->pos()); };
    // Sends one phase of a drag and answers whether the canvas accepted it; a type that is neither
    // enter nor move is sent as a drop.
    const auto send = [&](QEvent::Type type, const QMimeData* mime, QPointF p) {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent e(p.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.get(), &e);
            return e.isAccepted();
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent e(p.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas.get(), &e);
            return e.isAccepted();
        }
        QDropEvent e(p, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &e);
        return e.isAccepted();
    };

    auto tap = tile("Tap");
    ASSERT_TRUE(send(QEvent::DragEnter, tap.get(), at({50, 0})));
    send(QEvent::DragMove, tap.get(), at({50, 0}));
    EXPECT_TRUE(canvas->focusLayerForID(top->documentID()));
    send(QEvent::DragMove, tap.get(), at({-50, 0})); // through the transparent half, onto the sky
    EXPECT_FALSE(canvas->focusLayerForID(top->documentID()));
    EXPECT_TRUE(canvas->focusLayerForID(sky->documentID()));
    EXPECT_TRUE(send(QEvent::Drop, tap.get(), at({-50, 0})));
    ASSERT_EQ(rules.added.size(), 1);
    EXPECT_EQ(QVEEventRuleEditing::triggerID(*rules.added.first()), skyNode->absoluteID());
    EXPECT_EQ(canvas->focusLayerCount(), 0) << "the drop takes the outline away";

    // Nothing is made over no layer, for a kind nobody knows, or from another program.
    auto unknown = tile("Teleport");
    auto foreign = tile("Tap", false);
    // Each attempt begins with its own enter event, as a real drag does. For the first two only
    // the drop has to be refused; the foreign tile is already turned away on entering.
    send(QEvent::DragEnter, tap.get(), at({600, 0}));
    EXPECT_FALSE(send(QEvent::Drop, tap.get(), at({600, 0})));
    send(QEvent::DragEnter, unknown.get(), at({50, 0}));
    EXPECT_FALSE(send(QEvent::Drop, unknown.get(), at({50, 0})));
    EXPECT_FALSE(send(QEvent::DragEnter, foreign.get(), at({50, 0})));
    EXPECT_FALSE(send(QEvent::Drop, foreign.get(), at({50, 0})));
    EXPECT_EQ(rules.added.size(), 1);
}

TEST(FocusOutline, ARedrawInPiecesPaintsWhatAWholeOnePaints) {
    // The canvas under the outline redraws it a piece at a time, at each step of its motion.
    QVECanvasFocusLayer outline(QStringLiteral("Cloud Small"));
    outline.setBounds({190.4, 61.6});
    // Both images start with undefined pixels and are cleared before use, otherwise the comparison
    // at the end could fail on leftovers.
    QImage whole(outline.size(), QImage::Format_ARGB32_Premultiplied), pieces = whole;
    whole.fill(Qt::transparent);
    pieces.fill(Qt::transparent);
    // An empty region means the whole widget, and empty flags leave out the window background, so
    // only the outline's own painting is compared.
    outline.render(&whole, {}, QRegion(), QWidget::RenderFlags());
    ASSERT_NE(whole.pixel(0, 30), 0u) << "the border shows";
    QImage blank(60, 18, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    ASSERT_NE(whole.copy(QRect(4, 40, 60, 18)), blank) << "the name shows";
    // The region's corner is drawn at the given offset, so each piece passes its own corner to
    // land where it belongs. Pieces of 13 by 7 cut through border and name, and those at the far
    // edges may reach past the widget.
    for (int y = 0; y < outline.height(); y += 7)
        for (int x = 0; x < outline.width(); x += 13)
            outline.render(&pieces, {x, y}, QRegion(x, y, 13, 7), QWidget::RenderFlags());
    EXPECT_EQ(pieces, whole);
}
