// The animation inspector on a real editor page: keyframe blocks of every kind, their
// edits and deletes as undoable steps, the motion-path handles, adding keyframes, the
// affected layers and the rows the animation block shows for a selection.

#include <platform/foundation/values.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNElementMetaData.h>
#include <editor/animation/QVEAnimationAdvancedDetailsSection.h>
#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/animation/QVEAnimationControlSection.h>
#include <editor/animation/QVEAnimationKeyframeSection.h>
#include <editor/animation/QVEAnimationKeyframeStackView.h>
#include <editor/animation/QVEAnimationStackView.h>
#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/inspector/QVEValueDial.h>
#include <editor/widgets/buttons/QVEAddButton.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <QComboBox>

#include <tests/editor/inspector/editorpage.h>

#include <cmath>
#include <numbers>

namespace {

// Each test makes its animations with animation(), hands them to open(), selects some and then
// reaches the widgets through block(), list() and section(). These helpers look the widgets up
// again on every call, because a selection or an edit can rebuild what is shown; a widget pointer
// kept over such a step may no longer be the one on screen.
class AnimationInspectorTest : public EditorPageFixture {
protected:
    void SetUp() override {
        QFNDesktopLibrary::install();
        QVEEditPipeline::setEditorResourcesFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
        EditorPageFixture::SetUp();
        // The static initializer runs at the first SetUp of the process only, so the two stacks
        // are registered once however many tests follow. Animations get a stack made with false,
        // action groups one made with true.
        static const bool registered = [] {
            QVEControlsView::registerStack(&QFNAnimation::staticMetaObject, [](const foundation::ObjectRef&) {
                return new QVEAnimationStackView(false);
            });
            QVEControlsView::registerStack(&QFNActionGroup::staticMetaObject, [](const foundation::ObjectRef&) {
                return new QVEAnimationStackView(true);
            });
            return true;
        }();
        (void)registered;
        scene->setName(QStringLiteral("Meadow"));
    }
    // An animation of the type with keyframes at the times, in the scene.
    QFNAnimationRef animation(quint64 type, const QList<double>& times) {
        // The type is set before the first keyframe is created, since tests cast the keyframes to
        // the class of their kind, such as QFNAnimationRotationKeyframe. Sorting at the end lets
        // the times be passed in any order.
        auto made = std::make_shared<QFNAnimation>();
        made->setName(QStringLiteral("Move %1").arg(type));
        made->setAnimationType(type);
        for (double t : times) made->createKeyframe()->setKeyTime(t);
        made->sortKeyframes();
        return made;
    }
    // The page is taken down while the resources folder is still set. The folder is set through a
    // static call and so outlives the fixture, which is why it is reset here for the next test.
    void TearDown() override {
        EditorPageFixture::TearDown();
        QVEEditPipeline::setEditorResourcesFolder(QString());
    }
    // The actions go into the scene before the page is opened, so the page finds them there from
    // the start. They replace the scene's earlier actions, and as a set they keep no order; tests
    // hold on to their own pointers.
    void open(const QList<QFNActionRef>& actions) {
        scene->setActions(QFNActionSet(actions.begin(), actions.end()));
        openPage(380, 900);
    }
    // Gives null when the stack on show is not an animation stack, or when there is none, as
    // qobject_cast passes null through. list() and section() do not check for this, so a test that
    // is unsure asserts block() first.
    QVEAnimationControlSection* block() const {
        auto* stack = qobject_cast<QVEAnimationStackView*>(controls->stack());
        return stack ? stack->animationControls() : nullptr;
    }
    QVEAnimationKeyframeStackView* list() const { return block()->keyframeControl(); }
    // The index counts all blocks the list has made, including hidden spare ones, so a valid index
    // does not prove that the block is shown. shownSectionCount() tells how many are in use.
    QVEAnimationKeyframeSection* section(int i) const { return list()->sections().at(i); }
    QList<double> times(const QFNAnimationRef& a) const {
        QList<double> out;
        for (const auto& k : a->sortedKeyframes()) out << k->keyTime();
        return out;
    }
};

} // namespace

TEST_F(AnimationInspectorTest, EachKindShowsItsRowAndEveryEditIsOneUndoableStep) {
    // One row of the table: key names the keyframe value to read back, reported is what the
    // control sends and stored is what the keyframe must then hold. The two can differ in form:
    // the dial reports the list {1.25, 3.0} and the keyframe holds 1.25, while the scale fields
    // report {2.0, 3.0} and it holds QSizeF(2, 3). The control is found by a function, since its
    // section exists only once the animation is selected.
    struct Case {
        quint64 type;
        const char* key;
        std::function<QVEObservableControl*(QVEAnimationKeyframeSection*)> control;
        QVariant reported;
        QVariant stored;
    };
    const QList<Case> cases{
        {QFNAnimationTypePosition, "positionX", [](auto* s) { return s->positionXNumberField(); }, 42.0, 42.0},
        {QFNAnimationTypeRotation, "angle", [](auto* s) { return s->rotationAngleDial(); }, QVariantList{1.25, 3.0},
         1.25},
        {QFNAnimationTypeScale, "scale2D", [](auto* s) { return s->scaleLinkedFieldControl(); }, QVariantList{2.0, 3.0},
         QSizeF(2, 3)},
        {QFNAnimationTypeAlpha, "alpha", [](auto* s) { return s->opacitySlider(); }, 0.25, 0.25},
    };
    QList<QFNActionRef> actions;
    // actions[i] belongs to cases[i]. All four animations share one page, and the loop moves the
    // selection from one to the next.
    for (const Case& c : cases) actions << animation(c.type, {0, 0.5, 1});
    open(actions);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        auto a = std::static_pointer_cast<QFNAnimation>(actions[i]);
        select({a});
        ASSERT_TRUE(block());
        ASSERT_EQ(list()->shownSectionCount(), 3);
        QVEAnimationKeyframeSection* first = section(0);
        EXPECT_EQ(first->title(), "Keyframe 1");
        // Only the kind's own row shows.
        EXPECT_EQ(first->positionXNumberField()->isVisibleTo(first), c.type == QFNAnimationTypePosition);
        EXPECT_EQ(first->rotationAngleDial()->isVisibleTo(first), c.type == QFNAnimationTypeRotation);
        EXPECT_EQ(first->scaleLinkedFieldControl()->isVisibleTo(first), c.type == QFNAnimationTypeScale);
        EXPECT_EQ(first->opacitySlider()->isVisibleTo(first), c.type == QFNAnimationTypeAlpha);

        auto keyframe = a->sortedKeyframes().at(0);
        const QVariant before = keyframe->valueForKey(c.key);
        // The count is taken anew for each kind, because the undo stack is shared by all passes of
        // the loop. Only the difference of one shows that the edit made a single step.
        const int steps = undo->undoCount();
        first->updatedControl(c.control(first), c.reported, QString());
        EXPECT_EQ(keyframe->valueForKey(c.key), c.stored);
        EXPECT_EQ(undo->undoCount(), steps + 1);
        EXPECT_EQ(undo->undoActionName(), "Change Keyframe");
        EXPECT_TRUE(document->isDocumentEdited());
        undo->undo();
        EXPECT_EQ(keyframe->valueForKey(c.key), before);
        undo->redo();
        EXPECT_EQ(keyframe->valueForKey(c.key), c.stored);

        // The timing curve of a keyframe that has a next one.
        const QVariantList curve{QVariant(QPointF(0.1, 0.2)), QVariant(QPointF(0.3, 0.9))};
        // A curve is reported as a list of its two points. The undo is checked by inequality, so
        // the test does not depend on which curve a new keyframe starts with.
        first->updatedControl(first->timeCurveEditor(), curve, QString());
        EXPECT_EQ(keyframe->timingCurve().start, QPointF(0.1, 0.2));
        undo->undo();
        EXPECT_NE(keyframe->timingCurve().start, QPointF(0.1, 0.2));
    }
}

TEST_F(AnimationInspectorTest, ATimeEditReordersTheKeyframesAndItsUndoPutsThemBack) {
    auto a = animation(QFNAnimationTypeAlpha, {0, 0.5, 1});
    open({a});
    select({a});
    // The keyframe object itself is kept, so the test can follow it rather than its index. Moving
    // it from 0 to 2.0 turns the times into 0.5, 1, 2 and takes it from the first place to the
    // last.
    auto moved = a->sortedKeyframes().at(0);
    section(0)->updatedControl(section(0)->pointInTimeTextField(), 2.0, QString());
    EXPECT_EQ(times(a), (QList<double>{0.5, 1, 2}));
    EXPECT_EQ(a->sortedKeyframes().last(), moved);
    // The blocks are rebuilt in the new order.
    EXPECT_EQ(section(2)->keyframe(), moved);
    EXPECT_EQ(section(2)->pointInTimeTextField()->standardizedValue().toDouble(), 2.0);
    undo->undo();
    EXPECT_EQ(times(a), (QList<double>{0, 0.5, 1}));
    EXPECT_EQ(a->sortedKeyframes().first(), moved);
    EXPECT_EQ(section(0)->keyframe(), moved);

    // Two edits of one keyframe: one undo goes back to the first edit, not to the start.
    auto last = a->sortedKeyframes().last();
    // The keyframe starts at 1 and is still the last one at 2.0, so section(2) addresses it for
    // both edits. The first undo goes from 3.0 to 2.0 and the second from 2.0 to 1.0.
    section(2)->updatedControl(section(2)->pointInTimeTextField(), 2.0, QString());
    section(2)->updatedControl(section(2)->pointInTimeTextField(), 3.0, QString());
    undo->undo();
    EXPECT_DOUBLE_EQ(last->keyTime(), 2.0);
    undo->undo();
    EXPECT_DOUBLE_EQ(last->keyTime(), 1.0);
}

TEST_F(AnimationInspectorTest, AKeyTimeSetOnTheTimelineShowsInTheOpenBlock) {
    auto a = animation(QFNAnimationTypeAlpha, {0, 0.5, 1});
    open({a});
    select({a});
    auto middle = a->sortedKeyframes().at(1);
    // Focusing the keyframe through the hub opens its block. The open state is asserted before the
    // value changes, as otherwise the later check that the block stays open would prove nothing.
    hub->editorChildViewDidFocus(nullptr, {middle}, false);
    ASSERT_FALSE(section(1)->isCollapsed());
    // What the timeline reports at the release of a drag, and what its undo reports.
    hub->editorChildViewUpdatedValue(nullptr, 0.8, QStringLiteral("keyTime"), middle);
    EXPECT_DOUBLE_EQ(section(1)->pointInTimeTextField()->standardizedValue().toDouble(), 0.8);
    EXPECT_FALSE(section(1)->isCollapsed()) << "the block stays open";
    // The reported time was recorded as an undo step. Undoing it must bring the field back to 0.5
    // with no new focus or selection in between.
    undo->undo();
    EXPECT_DOUBLE_EQ(section(1)->pointInTimeTextField()->standardizedValue().toDouble(), 0.5);
}

TEST_F(AnimationInspectorTest, ARotationKeyframeKeepsTheTurnsTypedOrTurnedOnTheDial) {
    auto spin = animation(QFNAnimationTypeRotation, {0, 2});
    auto end = std::static_pointer_cast<QFNAnimationRotationKeyframe>(spin->sortedKeyframes().last());
    // The keyframe holds radians and the dial's field shows degrees: 4 pi is 720. An angle folded
    // into a single turn would show 0 here.
    end->setAngle(4 * std::numbers::pi);
    open({spin});
    select({spin});
    QVEValueDial* dial = section(1)->rotationAngleDial();
    EXPECT_DOUBLE_EQ(dial->valueField()->standardizedValue().toDouble(), 720) << "two turns show as two turns";
    // The typed values become 2 pi, 1.5 pi and 4 pi. 720 comes last on purpose, as the drag below
    // starts from two full turns.
    for (double degrees : {360.0, 270.0, 720.0}) {
        dial->updatedControl(dial->valueField(), degrees, QStringLiteral("value"));
        EXPECT_NEAR(end->angle(), degrees * std::numbers::pi / 180, 1e-6); // stored as a float
    }
    // A turn of the hand by a quarter counts on from two turns.
    dial = section(1)->rotationAngleDial();
    const QPointF c = dial->center();
    // Gives a point 40 units from the dial's centre at an angle counted from the x axis, so the
    // mouse positions below can be written in degrees.
    const auto at = [&](double degreesFromX) {
        const double r = degreesFromX * std::numbers::pi / 180;
        return c + QPointF(std::cos(r), std::sin(r)) * 40;
    };
    // The pointer goes from 90 over 135 to 180 degrees, a quarter turn or 0.5 pi. The dial adds
    // this movement to the angle it had, 4 pi, and gets 4.5 pi; it does not take the pointer's
    // position as the new angle.
    dial->mouseDownAt(at(90));
    dial->mouseDraggedTo(at(135));
    dial->mouseUpAt(at(180));
    EXPECT_NEAR(end->angle(), 4.5 * std::numbers::pi, 1e-6);
    // One undo takes back the whole drag. If the move to 135 degrees had been a step of its own,
    // the angle would stop at 4.25 pi.
    undo->undo();
    EXPECT_NEAR(end->angle(), 4 * std::numbers::pi, 1e-6);
}

TEST_F(AnimationInspectorTest, DeleteRemovesTheKeyframeAndUndoBringsItBackInPlace) {
    auto a = animation(QFNAnimationTypeAlpha, {0, 0.5, 1});
    open({a});
    select({a});
    auto middle = std::static_pointer_cast<QFNAnimationAlphaKeyframe>(a->sortedKeyframes().at(1));
    // The opacity is set on the model directly, so it adds no step through the inspector. The
    // value 0.3 marks this keyframe, and finding it after the undo shows that its content came
    // back too.
    middle->setAlpha(0.3);
    EXPECT_TRUE(section(1)->deleteKeyframeButton()->isVisibleTo(section(1)));
    section(1)->updatedControl(section(1)->deleteKeyframeButton(), 1, QString());
    EXPECT_EQ(times(a), (QList<double>{0, 1}));
    EXPECT_EQ(list()->shownSectionCount(), 2);
    // With three keyframes the button was visible; with two left it goes away.
    EXPECT_FALSE(section(0)->deleteKeyframeButton()->isVisibleTo(section(0))) << "an animation keeps two keyframes";
    EXPECT_EQ(undo->undoActionName(), "Delete Keyframe");
    undo->undo();
    ASSERT_EQ(a->sortedKeyframes().size(), 3);
    // This compares pointers: the undo puts the same object back between the other two, not a copy
    // with equal values.
    EXPECT_EQ(a->sortedKeyframes().at(1), middle);
    EXPECT_DOUBLE_EQ(middle->alpha(), 0.3);
    EXPECT_EQ(list()->shownSectionCount(), 3);
    undo->redo();
    EXPECT_EQ(a->sortedKeyframes().size(), 2);
}

TEST_F(AnimationInspectorTest, TheHandlesEditThisKeyframesOutgoingAndTheNextOnesIncomingPoint) {
    auto a = animation(QFNAnimationTypePosition, {0, 1});
    open({a});
    select({a});
    auto first = std::static_pointer_cast<QFNAnimationPositionKeyframe>(a->sortedKeyframes().at(0));
    auto second = std::static_pointer_cast<QFNAnimationPositionKeyframe>(a->sortedKeyframes().at(1));
    // A block edits two keyframes: control point 1 is the outgoing point of its own keyframe,
    // control point 2 the incoming point of the one after it. The last block has no such neighbour
    // and hides both the section and the time curve.
    QVEAnimationAdvancedDetailsSection* handles = section(0)->detailsSection();
    EXPECT_TRUE(handles->isVisibleTo(section(0)));
    EXPECT_FALSE(section(1)->detailsSection()->isVisibleTo(section(1))) << "the last keyframe has no path onwards";
    EXPECT_FALSE(section(1)->timeCurveEditor()->isVisibleTo(section(1)));

    // Each field reports one coordinate, so the two points take four edits and four undo steps.
    section(0)->updatedControl(handles->controlPoint1XField(), 120.0, QString());
    section(0)->updatedControl(handles->controlPoint1YField(), 80.0, QString());
    section(0)->updatedControl(handles->controlPoint2XField(), 300.0, QString());
    section(0)->updatedControl(handles->controlPoint2YField(), 310.0, QString());
    EXPECT_EQ(first->nextControlPoint(), QPointF(120, 80));
    EXPECT_EQ(second->previousControlPoint(), QPointF(300, 310));
    // The fields show the points back after the rebuild.
    handles = section(0)->detailsSection();
    EXPECT_DOUBLE_EQ(handles->controlPoint1XField()->standardizedValue().toDouble(), 120);
    EXPECT_DOUBLE_EQ(handles->controlPoint2YField()->standardizedValue().toDouble(), 310);
    // Only the latest edit, the y of 310, is taken back. The x of 300 came from the step before it
    // and stays.
    undo->undo();
    EXPECT_DOUBLE_EQ(second->previousControlPointY(), second->previousControlPoint().y());
    EXPECT_NE(second->previousControlPoint().y(), 310);
    EXPECT_EQ(second->previousControlPoint().x(), 300);
}

TEST_F(AnimationInspectorTest, AddKeyframeAddsAnUndoableKeyframeAndOpensItsBlock) {
    auto a = animation(QFNAnimationTypeRotation, {0, 0.5});
    // Six keyframes are one more than there are colours, so the block at index 5 must start again
    // with the first colour.
    auto six = animation(QFNAnimationTypeRotation, {0, 1, 2, 3, 4, 5});
    open({a, six});
    // Markers take the five keyframe colours in turn.
    select({six});
    EXPECT_EQ(list()->markerOfSection(0)->colorSpace(), QVEColorsSpace::keyframeOne);
    EXPECT_EQ(list()->markerOfSection(4)->colorSpace(), QVEColorsSpace::keyframeFive);
    EXPECT_EQ(list()->markerOfSection(5)->colorSpace(), QVEColorsSpace::keyframeOne);
    select({a});
    // Going from six keyframes to two leaves the other blocks in sections(), hidden. That is why
    // index 2 can still be read below, and why the shown blocks are counted separately.
    EXPECT_EQ(list()->shownSectionCount(), 2);
    EXPECT_FALSE(list()->sections().at(2)->isVisible()) << "spare blocks leave the list";
    static_cast<QAbstractButton*>(list()->addKeyframeButton())->click();
    ASSERT_EQ(a->sortedKeyframes().size(), 3);
    // The last keyframe stood at 0.5 and the new one is placed 0.1 after it, so it sorts to the
    // end and gets the third block.
    EXPECT_DOUBLE_EQ(a->sortedKeyframes().last()->keyTime(), 0.6);
    EXPECT_EQ(list()->shownSectionCount(), 3);
    EXPECT_EQ(section(2)->title(), "Keyframe 3");
    EXPECT_FALSE(section(2)->isCollapsed());
    EXPECT_TRUE(section(0)->isCollapsed());
    // The third keyframe makes deleting possible again, so the button appears on the older blocks
    // as well.
    EXPECT_TRUE(section(0)->deleteKeyframeButton()->isVisibleTo(section(0)));
    undo->undo();
    EXPECT_EQ(a->sortedKeyframes().size(), 2);
    EXPECT_EQ(list()->shownSectionCount(), 2);

    // A keyframe picked on the timeline opens its block; the blocks are reused by position.
    hub->editorChildViewDidFocus(nullptr, {a->sortedKeyframes().at(1)}, false);
    EXPECT_FALSE(section(1)->isCollapsed());
    EXPECT_TRUE(section(0)->isCollapsed());
    // The number includes the spare blocks. Selecting the same animation again must fill the
    // existing blocks and create none.
    const auto made = list()->sections().size();
    select({a});
    EXPECT_EQ(list()->sections().size(), made);
}

TEST_F(AnimationInspectorTest, AffectedLayersKeepEachLayerApartAndFilterForOpacity) {
    // Fox and twin get the same name, so only their document IDs tell them apart. Cub lies inside
    // Den, which shows whether nested layers are offered too.
    auto fox = std::make_shared<QFNSceneLayerModel>(), twin = std::make_shared<QFNSceneLayerModel>();
    auto group = std::make_shared<QFNSceneLayerModel>(), inner = std::make_shared<QFNSceneLayerModel>();
    fox->setName(QStringLiteral("Fox"));
    twin->setName(QStringLiteral("Fox"));
    group->setName(QStringLiteral("Den"));
    inner->setName(QStringLiteral("Cub"));
    for (auto& layer : {fox, twin, inner}) layer->setLinkedType(QFNLinkedTypeImage);
    QFNModelEditing::addModel(scene, fox);
    QFNModelEditing::addModel(scene, twin);
    QFNModelEditing::addModel(scene, group);
    QFNModelEditing::addModel(group, inner);
    auto move = animation(QFNAnimationTypePosition, {0, 1}), fade = animation(QFNAnimationTypeAlpha, {0, 1});
    open({move, fade});

    select({move});
    QVEAnimationAffectedLayersControl* control = block()->affectedLayersControl();
    // The entries come in order of name, with the nested Cub beside the top-level layers and one
    // entry for each Fox.
    EXPECT_EQ(control->pickerEntries(), (QStringList{"Cub", "Den", "Fox", "Fox"}));
    // Both layers named Fox can be chosen, one after the other.
    control->choose(int(control->pickerEntries().indexOf("Fox")));
    // The control is fetched again because the first choice can rebuild the block. The chosen Fox
    // has left the entries by then, so indexOf finds the other one.
    control = block()->affectedLayersControl();
    control->choose(int(control->pickerEntries().indexOf("Fox")));
    ASSERT_EQ(move->affectedLayers().size(), 2);
    EXPECT_NE(move->affectedLayers()[0]->documentID(), move->affectedLayers()[1]->documentID());
    EXPECT_EQ(block()->affectedLayersControl()->pickerEntries(), (QStringList{"Cub", "Den"}));
    // Removing one chip removes that layer only.
    const QString kept = move->affectedLayers()[1]->documentID();
    // The chip is named by document ID, since the name Fox would fit both. The ID of the second
    // layer was kept beforehand to see which one remains.
    block()->affectedLayersControl()->removeLayer(move->affectedLayers()[0]->documentID());
    ASSERT_EQ(move->affectedLayers().size(), 1);
    EXPECT_EQ(move->affectedLayers()[0]->documentID(), kept);
    undo->undo();
    EXPECT_EQ(move->affectedLayers().size(), 2);
    EXPECT_TRUE(document->isDocumentEdited());

    // An opacity animation is offered no group.
    select({fade});
    // Both Foxes are offered here although the other animation already affects them: the choices
    // are kept for each animation. Den is missing, but Cub inside it is still offered.
    EXPECT_EQ(block()->affectedLayersControl()->pickerEntries(), (QStringList{"Cub", "Fox", "Fox"}));
}

TEST_F(AnimationInspectorTest, TheBlockShowsAndEnablesItsRowsForTheSelection) {
    auto once = animation(QFNAnimationTypePosition, {0, 1}), endless = animation(QFNAnimationTypePosition, {0, 1});
    endless->setRepeatForever(true);
    auto group = QFNActionGroup::actionWithActions({});
    group->setRepeatCount(2);
    open({once, endless, group});

    select({endless});
    EXPECT_EQ(block()->keyedReceivers().size(), 7);
    EXPECT_EQ(block()->keyedReceivers().value("animationType"), block());
    EXPECT_EQ(block()->infiniteCheckbox()->state(), 1);
    // A count has no meaning while the animation repeats forever, so its field is disabled as long
    // as Infinite is on.
    EXPECT_FALSE(block()->repeatCountNumberField()->isEnabled());
    // Switching Infinite off enables the count at once.
    static_cast<QAbstractButton*>(block()->infiniteCheckbox())->click();
    EXPECT_FALSE(endless->repeatForever());
    EXPECT_TRUE(block()->repeatCountNumberField()->isEnabled());
    EXPECT_TRUE(block()->keyframeControl()->isVisibleTo(block()));
    EXPECT_TRUE(block()->affectedLayersControl()->isVisibleTo(block()));
    undo->undo();
    EXPECT_TRUE(endless->repeatForever());

    // After the undo one of the two animations repeats forever and the other does not. The count
    // stays enabled for such a mixed selection, while keyframes and affected layers are hidden, as
    // they belong to a single animation.
    select({once, endless});
    EXPECT_TRUE(block()->repeatCountNumberField()->isEnabled());
    EXPECT_FALSE(block()->keyframeControl()->isVisibleTo(block()));
    EXPECT_FALSE(block()->affectedLayersControl()->isVisibleTo(block()));
    EXPECT_FALSE(block()->affectedLayersComboBoxLabel()->isVisibleTo(block()));
    EXPECT_DOUBLE_EQ(appkit::frame(block()->additiveCheckbox()).y(), 10) << "the switches move up to the top";

    select({group});
    ASSERT_TRUE(block());
    // A group answers to three keys only, against the seven of an animation. The switches that do
    // not apply to it are disabled but keep their place in the block.
    const QVEKeyedReceivers receivers = block()->keyedReceivers();
    EXPECT_EQ(QSet<QString>(receivers.keyBegin(), receivers.keyEnd()),
              (QSet<QString>{"repeatCount", "repeatForever", "affectedLayers"}));
    EXPECT_FALSE(block()->additiveCheckbox()->isEnabled());
    EXPECT_FALSE(block()->autoreversesCheckboxLabel()->isEnabled());
    EXPECT_TRUE(block()->additiveCheckbox()->isVisibleTo(block()));
    EXPECT_FALSE(block()->keyframeControl()->isVisibleTo(block()));
    // A group's repeat count is edited like an animation's.
    ASSERT_TRUE(block()->repeatCountNumberField()->isEnabled());
    EXPECT_DOUBLE_EQ(block()->repeatCountNumberField()->standardizedValue().toDouble(), 2);
    // Setting the field changes only what it shows. The report through the controls view, with its
    // key, is what writes 5 to the group and records the step that the undo takes back to 2.
    block()->repeatCountNumberField()->setStandardizedValue(5);
    controls->updatedControl(block()->repeatCountNumberField(), 5.0, "repeatCount");
    EXPECT_EQ(group->repeatCount(), 5u);
    undo->undo();
    EXPECT_EQ(group->repeatCount(), 2u);
}

TEST_F(AnimationInspectorTest, TheStackOpensAKeyframeByIndexOnlyForAnInteger) {
    auto a = animation(QFNAnimationTypeScale, {0, 0.5, 1});
    open({a});
    select({a});
    auto* stack = qobject_cast<QVEAnimationStackView*>(controls->stack());
    // The index counts from 0, so 2 opens the third block and leaves the first folded.
    stack->modifySelectionWithInfo({{QVEAnimationStackView::selectedKeyframeIndexKey(), 2}});
    EXPECT_FALSE(section(2)->isCollapsed());
    EXPECT_TRUE(section(0)->isCollapsed());
    // A QVariant holding the text "0" could be converted to the number 0, which would open the
    // first block. The third one staying open shows that the type is checked and the request
    // ignored.
    stack->modifySelectionWithInfo({{QVEAnimationStackView::selectedKeyframeIndexKey(), QStringLiteral("0")}});
    EXPECT_FALSE(section(2)->isCollapsed());
}

// The section is built alone, without a page or a selection, so its fold state is tested apart
// from the keyframe list.
TEST(AnimationAdvancedDetails, StartsFoldedAndTheHeaderOpensAndFoldsIt) {
    QVEAnimationAdvancedDetailsSection handles(QStringLiteral("Advanced Curve Settings"));
    EXPECT_FALSE(handles.contentsAreShown());
    EXPECT_DOUBLE_EQ(handles.preferredHeight(), 50);
    handles.toggleShown();
    EXPECT_TRUE(handles.header()->isSelected());
    EXPECT_GT(handles.containerHeight(), 0);
    // The second toggle also clears the header's selection. The last check relies on this, since
    // it expects the header to be unselected after the contents are opened directly.
    handles.toggleShown();
    EXPECT_DOUBLE_EQ(handles.containerHeight(), 0);
    handles.setContentsAreShown(true);
    EXPECT_GT(handles.containerHeight(), 0);
    EXPECT_FALSE(handles.header()->isSelected()) << "opening it directly leaves the header as it was";
}
