// The layer stack's controls and the scene stack on a real editor page: every control's
// edit reaching the model, the moment-of-inertia round trip, parallax depths added and
// removed per layer, the phone row, image handles, the synced colours and the scene's
// alignment with undo.

#include <platform/appkit/geometry.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/inspector/QVELayerAmbientAnimationControl.h>
#include <editor/inspector/QVELayerParallaxControl.h>
#include <editor/inspector/QVELayerPositionControl.h>
#include <editor/inspector/QVELayerRotationControl.h>
#include <editor/inspector/QVEParallaxAnchorControl.h>
#include <editor/inspector/QVEResizingWrapper.h>
#include <editor/inspector/QVESceneStackView.h>
#include <editor/inspector/QVESinglePointControl.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/theme/QVEColorSynchronizer.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <tests/editor/inspector/editorpage.h>
#include <tests/support/openproject.h>

#include <cmath>
#include <numbers>

namespace {

// Works on the fixture's layers fox and owl. Tests that write to a model directly select it again
// afterwards, so that the controls bind the new values.
class LayerStackTest : public EditorPageTest {
protected:
    // Null while a scene is selected, because the controls then show another kind of stack.
    QVESceneLayerStackView* stack() const { return qobject_cast<QVESceneLayerStackView*>(controls->stack()); }
    // What the author's edit of a bound control does: the control reports its value.
    void edit(QVEObservableControl* control, const QVariant& shown) {
        // The value reported is read back from the control and is not `shown` itself, so any
        // conversion the control makes is part of what the test covers.
        control->setStandardizedValue(shown);
        controls->updatedControl(control, control->standardizedValue(), control->key());
    }
};

// Keeps the values alone; the length of the list tells how often a control reported.
class Reports : public QVEControlObserver {
public:
    QList<QVariant> values;
    void updatedControl(QVEObservableControl*, const QVariant& value, const QString&) override { values << value; }
};

void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    // Qt's held buttons describe the state after the event, so a release of the only button holds
    // none. sendEvent() delivers before it returns, which lets the event live on the stack.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Each axis may differ by less than 1e-9, which absorbs rounding but no real change of a point.
bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; }

} // namespace

TEST_F(LayerStackTest, SixSectionsWithTheRootHideRule) {
    select({fox});
    QStringList titles;
    QList<bool> open;
    // Both lists are filled in the stack's order, so the comparisons below also fix the order of
    // the sections.
    for (QVEControlStackSection* section : stack()->sectionArray()) {
        titles << section->title();
        // A section that cannot be collapsed counts as open whatever its stored flag says, since
        // that flag has no effect on it.
        open << (!section->collapsible() || !section->isCollapsed());
    }
    EXPECT_EQ(titles, (QStringList{"", "Properties", "Position", "Rotation", "Parallax", "Ambient Motion",
                                   "Sprite Tiles", "Character", ""}));
    EXPECT_EQ(open, (QList<bool>{true, true, true, false, false, false, false, false, true}));
    // An image layer is no talking character: only that section hides.
    for (QVEControlStackSection* section : stack()->sectionArray())
        EXPECT_EQ(section->isHidden(), section->title() == QStringLiteral("Character"))
            << section->title().toStdString();

    // The root of a linked object edited on its own keeps only the linking control.
    auto root = std::make_shared<QFNSceneLayerModel>();
    // `root` was never added to a parent. One such layer among several is enough for the rule to
    // say hide; ordinary layers and an empty selection hide nothing.
    EXPECT_TRUE(QVESceneLayerStackView::hideIfNotRootItem({fox, root}));
    EXPECT_FALSE(QVESceneLayerStackView::hideIfNotRootItem({fox, owl}));
    EXPECT_FALSE(QVESceneLayerStackView::hideIfNotRootItem({}));
}

TEST_F(LayerStackTest, EveryLayerControlsEditReachesTheModel) {
    select({fox});
    const QVEKeyedReceivers receivers = stack()->keyedReceivers();
    // `key` finds the control and `storedKey` the model value read afterwards. They differ where a
    // control shows something derived from what the layer stores.
    struct Case {
        const char* key;
        QVariant shown;
        const char* storedKey;
        QVariant stored;
    };
    // Derived rows: switching "inactive" to false stores active as true, a limit of 90 degrees is
    // stored as pi/2, 30 degrees as pi/6, and the second number of the scale pair, 2.0, is the
    // height. The rotation row must stay last, because the undo check after the loop relies on it.
    const Case cases[] = {
        {"scaledLocationX", 120.0, "scaledLocationX", 120.0},
        {"scaledLocationY", -40.0, "scaledLocationY", -40.0},
        {"scaledLocationPhoneInactive", false, "scaledLocationPhoneXActive", true},
        {"scaledLocationPhoneX", 64.0, "scaledLocationPhoneX", 64.0},
        {"referencePoint", QPointF(0.25, -0.5), "referencePoint", QPointF(0.25, -0.5)},
        {"anchorPoint", QPointF(-0.5, 0.5), "anchorPoint", QPointF(-0.5, 0.5)},
        {"rotationLimitDegrees", QVariantList{-45.0, 90.0}, "angleMaximum", std::numbers::pi / 2},
        {"momentOfInertia", 1.5, "momentOfInertia", 1.5},
        {"dampingCoefficient", 0.75, "dampingCoefficient", 0.75},
        {"pointDepthActive", true, "pointDepthActive", true},
        {"pointDepthMagnitude", 3.0, "pointDepthMagnitude", 3.0},
        {"pointDepthAnchor", QPointF(0.5, 0), "pointDepthAnchor", QPointF(0.5, 0)},
        {"duration", 2.0, "duration", 2.0},
        {"timeOffsetMultiple", 0.5, "timeOffsetMultiple", 0.5},
        {"translateXAnimation", 12.0, "translateXAnimation", 12.0},
        {"scaleAnimation", QVariantList{1.5, 2.0}, "scaleHeightAnimation", 2.0},
        {"rotateAngleAnimationDegrees", 30.0, "rotateAngleAnimation", std::numbers::pi / 6},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        QVEObservableControl* control = receivers.value(key);
        // Stops here when no control has the key, since the pointer is used in the next lines.
        ASSERT_TRUE(control) << c.key;
        EXPECT_EQ(control->key(), key) << "bound by the panel";
        edit(control, c.shown);
        const QVariant stored = QVEEditorKeyValue::valueForKey(fox.get(), QString::fromUtf8(c.storedKey));
        // Points are compared by axis and switches exactly; other values get a tolerance, because
        // turning degrees into radians rounds.
        if (c.stored.typeId() == QMetaType::QPointF)
            EXPECT_TRUE(near(stored.toPointF(), c.stored.toPointF())) << c.key;
        else if (c.stored.typeId() == QMetaType::Bool)
            EXPECT_EQ(stored.toBool(), c.stored.toBool()) << c.key;
        else
            EXPECT_NEAR(stored.toDouble(), c.stored.toDouble(), 1e-9) << c.key;
    }
    EXPECT_EQ(owl->scaledLocationX(), 0) << "only the selected layer changes";
    // One undo takes back only the last row of the table, the rotation of 30 degrees, so the angle
    // returns to 0.
    undo->undo();
    EXPECT_DOUBLE_EQ(fox->rotateAngleAnimation(), 0) << "each edit is one undo step";
}

// An edit made elsewhere (the canvas, a script, another window's step) shows in the
// field of the selected layer; an edit of a layer that is not shown changes no field.
TEST_F(LayerStackTest, AFieldFollowsAnEditOfItsLayerFromAnotherView) {
    select({fox});
    const QVEKeyedReceivers receivers = stack()->keyedReceivers();
    QVEObservableControl* x = receivers.value(QStringLiteral("scaledLocationX"));
    QVEObservableControl* alpha = receivers.value(QStringLiteral("alpha"));
    ASSERT_TRUE(x && alpha);
    // The hub is told of the edit with the canvas as its sender, so the inspector has to learn of
    // it from the hub and not from its own control.
    hub->editorChildViewUpdatedValue(canvas, 0.25, QStringLiteral("alpha"), fox);
    hub->editorChildViewUpdatedValue(canvas, 80.0, QStringLiteral("scaledLocationX"), fox);
    EXPECT_DOUBLE_EQ(x->standardizedValue().toDouble(), 80.0);
    // Owl is not selected: its -30 must not replace the 80 the field shows for Fox.
    hub->editorChildViewUpdatedValue(canvas, -30.0, QStringLiteral("scaledLocationX"), owl);
    EXPECT_DOUBLE_EQ(x->standardizedValue().toDouble(), 80.0) << "the field shows Fox, not Owl";
    // What the field shows is what a fresh selection of the layer binds.
    const QVariant shown = alpha->standardizedValue();
    // Leaving Fox and returning binds the field from the model. Comparing with that, and not with
    // 0.25, keeps the test independent of how the control presents alpha.
    select({owl});
    select({fox});
    EXPECT_EQ(alpha->standardizedValue(), shown);
    // Without this check the test would also pass if the field had stayed at 1 both times.
    EXPECT_NE(shown, QVariant(1.0));
}

TEST_F(LayerStackTest, MomentOfInertiaSliderAgreesWithTheStoredValueAfterReload) {
    select({fox});
    QVEMomentOfInertiaSlider* slider = stack()->rotationControl()->momentSlider();
    // Tries every tick mark, as an error in sign could go unseen at 0, where plus and minus are
    // equal.
    for (int tick = 0; tick < slider->numberOfTickMarks(); ++tick) {
        const double heavy = slider->tickMarkValue(tick); // 0 light ... 2 heavy
        slider->setDoubleValue(heavy);
        // Reports the move as the slider would after a drag; setting the value is only the first
        // half of an edit.
        slider->controlDidUpdate(slider);
        EXPECT_DOUBLE_EQ(fox->momentOfInertia(), heavy) << "stored as the moment's size";
        // The other layer is selected in between so that the knob is placed from the stored value
        // and does not merely stay where it was.
        select({owl});
        select({fox});
        EXPECT_DOUBLE_EQ(slider->doubleValue(), heavy) << "the knob stands where it was left";
        // The slider's standardized value has the opposite sign of its knob. A knob at 2 has the
        // standardized value -2, while the layer stores 2 and the knob returns to 2.
        EXPECT_DOUBLE_EQ(slider->standardizedValue().toDouble(), -heavy);
    }
}

TEST_F(LayerStackTest, ParallaxDepthsAreAddedInOrderAndRemovedPerLayer) {
    select({fox, owl});
    QVELayerParallaxControl* parallax = stack()->parallaxControl();
    // The order matters: the index of a row is also the number handed to activeKey(), 0 for point,
    // 1 for line and 2 for plane.
    QVEEnablingAndCollapsingParallaxView* rows[] = {parallax->pointDepth(), parallax->lineDepth(),
                                                    parallax->planeDepth()};
    EXPECT_FALSE(rows[0]->isHidden());
    EXPECT_TRUE(rows[1]->isHidden()) << "a depth shows once the one before it is active";
    // Each turn depends on the one before: row 1 shows only after row 0 was enabled, and row 2
    // only after row 1. Every click must reach both selected layers.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(rows[k]->isHidden());
        static_cast<QAbstractButton*>(rows[k]->enableButton())->click();
        EXPECT_TRUE(fox->valueForKey(QVELayerParallaxControl::activeKey(k)).toBool());
        EXPECT_TRUE(owl->valueForKey(QVELayerParallaxControl::activeKey(k)).toBool());
    }
    // Each layer's own values: removing the line depth moves each plane up.
    fox->setLineDepthMagnitude(2), fox->setPlaneDepthMagnitude(3), fox->setPlaneDepthAnchor({0.5, 0.5});
    owl->setLineDepthMagnitude(20), owl->setPlaneDepthMagnitude(30), owl->setPlaneDepthAnchor({-0.5, 0.25});
    // The magnitudes were written straight to the models, so the selection is made again to bind
    // them. The line row now stands for 2 and 20 at once and must say that it holds several
    // values.
    select({fox, owl});
    EXPECT_TRUE(rows[1]->field()->hasMultipleValues());
    log.clear();
    static_cast<QAbstractButton*>(rows[1]->disableButton())->click();
    EXPECT_DOUBLE_EQ(fox->lineDepthMagnitude(), 3);
    EXPECT_TRUE(near(fox->lineDepthAnchor(), {0.5, 0.5}));
    EXPECT_DOUBLE_EQ(owl->lineDepthMagnitude(), 30);
    EXPECT_TRUE(near(owl->lineDepthAnchor(), {-0.5, 0.25}));
    // The line depth stays active because the plane depth that moved into it was active; the plane
    // depth is the one that ends switched off.
    EXPECT_TRUE(fox->lineDepthActive() && owl->lineDepthActive());
    EXPECT_DOUBLE_EQ(fox->planeDepthMagnitude(), 2) << "the removed depth's values, switched off";
    EXPECT_DOUBLE_EQ(owl->planeDepthMagnitude(), 20);
    EXPECT_FALSE(fox->planeDepthActive() || owl->planeDepthActive());
    EXPECT_FALSE(rows[2]->enabled());
    EXPECT_FALSE(rows[2]->isHidden()) << "the plane row offers its add button";

    // Handles: point over line over plane.
    QVEParallaxAnchorControl* viewer = parallax->depthViewer();
    // Qt draws later siblings over earlier ones and keeps that order in children(), so a higher
    // index means a handle lies further on top.
    const QObjectList order = viewer->children();
    EXPECT_GT(order.indexOf(viewer->parallax1DHandle()), order.indexOf(viewer->parallax2DHandle()));
    EXPECT_GT(order.indexOf(viewer->parallax2DHandle()), order.indexOf(viewer->parallax3DHandle()));
}

TEST_F(LayerStackTest, PhoneRowFollowsTheSameOnSwitch) {
    select({fox});
    QVELayerPositionControl* position = stack()->positionControl();
    // Laid out once: the fields stand 14 points right of the label already.
    QVELayerPositionControl fresh;
    // A new control that was never bound or laid out: a single pass must already place the field,
    // without needing a second one to settle.
    fresh.resizeInSize({300, 0});
    EXPECT_DOUBLE_EQ(appkit::frame(fresh.scaledLocationX()).x(),
                     appkit::frame(fresh.positionLabel()).right() + QVEResizingContainer::verticalControlMargin);

    // Set on the model directly, so Fox has to be selected again before the switch shows it.
    fox->setScaledLocationPhoneXActive(false);
    select({owl});
    select({fox});
    // The switch says the opposite of what the layer stores: On means that the phone has no
    // position of its own.
    ASSERT_EQ(position->scaledLocationPhoneInactive()->state(), QVEButton::On);
    // Measured before the click, while the phone row is hidden, to compare with the height once
    // the row shows.
    const double same = position->resizeInSize({300, 0}).height();
    EXPECT_TRUE(position->phoneSection()->isHidden());
    static_cast<QAbstractButton*>(position->scaledLocationPhoneInactive())->click();
    // One switch governs both axes, so a single click must set the X flag and the Y flag.
    EXPECT_TRUE(fox->scaledLocationPhoneXActive() && fox->scaledLocationPhoneYActive());
    EXPECT_FALSE(position->phoneSection()->isHidden());
    EXPECT_GT(position->resizeInSize({300, 0}).height(), same + 30) << "the phone row adds its height";

    QWidget* chain[] = {position->scaledLocationX(), position->scaledLocationY(), position->scaledLocationPhoneX(),
                        position->scaledLocationPhoneY()};
    // Compares neighbours, so four fields give three steps of the Tab key.
    for (int i = 0; i + 1 < 4; ++i) {
        // Qt's focus chain also holds widgets that Tab passes over, such as labels; these are
        // skipped until one that takes Tab focus is found.
        QWidget* next = chain[i]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, chain[i + 1]) << "Tab from field " << i;
    }
}

TEST_F(LayerStackTest, SceneAlignmentAndOffsetsAreStoredAndUndone) {
    select({scene});
    // This local hides the fixture's stack(), which would give null here because a scene is
    // selected and not a layer.
    auto* stack = qobject_cast<QVESceneStackView*>(controls->stack());
    ASSERT_TRUE(stack);
    QVEPopUpButton* horizontal = stack->horizontalAlignmentName();
    // The titles are the model's own list in the same order, which is why index 2 below can stand
    // for "Right".
    EXPECT_EQ(horizontal->itemTitles(), QFNSceneModel::horizontalAlignmentNames());
    // A scene that names no alignment is centred, and says so.
    EXPECT_EQ(horizontal->currentText(), QStringLiteral("Center"));
    EXPECT_EQ(stack->verticalAlignmentName()->currentText(), QStringLiteral("Middle"));
    horizontal->setCurrentIndex(2);
    // The new index is reported by hand, as the pop-up would do after a user's pick.
    horizontal->controlDidUpdate(horizontal);
    EXPECT_EQ(scene->horizontalAlignmentName(), QStringLiteral("Right"));
    undo->undo();
    // Only the absence of "Right" is asked for, as a scene may store no name at all while the
    // pop-up shows the default.
    EXPECT_NE(scene->horizontalAlignmentName(), QStringLiteral("Right"));
    EXPECT_NE(horizontal->currentText(), QStringLiteral("Right")) << "the pop-up follows the undo";
    // The redo is also needed further down: "Right" is one of the values looked for in the saved
    // project.
    undo->redo();
    EXPECT_EQ(scene->horizontalAlignmentName(), QStringLiteral("Right"));

    auto* phoneX = dynamic_cast<QVENumberTextField*>(stack->control(QStringLiteral("customOffsetPhoneX")));
    auto* phoneXActive = dynamic_cast<QVESwitchButton*>(stack->control(QStringLiteral("customOffsetPhoneXActive")));
    // Both casts give null if the key is missing or belongs to another kind of control, so the
    // test stops here before using them.
    ASSERT_TRUE(phoneX && phoneXActive);
    EXPECT_FALSE(phoneX->isEnabled()) << "locked while its switch is off";
    // The switch has to come first, because the offset field accepts no input until it is on.
    static_cast<QAbstractButton*>(phoneXActive)->click();
    EXPECT_TRUE(scene->customOffsetPhoneXActive());
    EXPECT_TRUE(phoneX->isEnabled());
    edit(phoneX, 24.0);
    EXPECT_DOUBLE_EQ(scene->customOffsetPhoneX(), 24);
    // A negative number with a fraction would show a value that lost its sign or was rounded on
    // the way through the file.
    edit(stack->control(QStringLiteral("customOffsetY")), -12.5);
    edit(stack->verticalAlignmentName(), QStringLiteral("Bottom"));

    // Saved and opened again as the editor opens a project (which knows the story's runtime
    // classes, the scene's conversations among them).
    QFNRegisterRuntimeClasses();
    const QString book = folder.filePath("Book.pmp");
    // A true result means that writing failed, and then there is nothing to read back.
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(book)));
    // The scene is looked up by its ID in the newly opened project, so the checks below read what
    // was loaded and not the scene still in memory.
    const QFNSceneModelRef reread = openProject(book)->assetManager()->sceneForID(scene->documentID());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->horizontalAlignmentName(), QStringLiteral("Right"));
    EXPECT_EQ(reread->verticalAlignmentName(), QStringLiteral("Bottom"));
    EXPECT_TRUE(reread->customOffsetPhoneXActive());
    EXPECT_DOUBLE_EQ(reread->customOffsetPhoneX(), 24);
    EXPECT_DOUBLE_EQ(reread->customOffsetY(), -12.5);
}

TEST(ImageControl, ADragToACornerReportsThePicturePointOnceOnRelease) {
    struct Case {
        const char* name;
        QSize picture;
    };
    // The first case has an empty size and sets no picture at all. The others vary shape and size,
    // since positions are measured against the content rectangle and not the whole control.
    const Case cases[] = {
        {"none", {}}, {"square", {100, 100}}, {"wide", {200, 100}}, {"tall", {100, 200}}, {"small", {20, 10}}};
    for (const Case& c : cases) {
        // Points are measured from the centre, so the edges lie at -0.5 and 0.5 on each axis.
        for (const QPointF corner : {QPointF(0.5, 0.5), QPointF(-0.5, -0.5), QPointF(0.5, -0.5)}) {
            QVESinglePointControl control(QVEColorsSpace::referencePoint);
            control.show();
            if (!c.picture.isEmpty()) {
                QImage image(c.picture, QImage::Format_ARGB32);
                // A new QImage starts with uninitialised pixels, so it is filled before use.
                image.fill(Qt::red);
                control.setStandardizedValue(image);
            }
            Reports reports;
            QVEImageControlHandle* handle = control.pointHandle();
            handle->setKey(QStringLiteral("referencePoint"));
            // From here on the handle reports to the test's own list.
            handle->setControlDelegate(&reports);
            const QRectF content = control.contentRect();
            // Adding 0.5 turns the centred value into a share of the width or height. With a
            // content rectangle from x 10 and 100 wide, 0.5 gives 110, the right edge, and -0.5
            // gives 10, the left one.
            const QPointF target(content.x() + (corner.x() + 0.5) * content.width(),
                                 content.y() + (corner.y() + 0.5) * content.height());
            // Grab the handle at its centre, drag to the picture's corner, release.
            const QPoint centre = handle->rect().center();
            // Worked out before the press, while the handle still stands where it started: the
            // result is in the handle's own coordinates and would change once it moves.
            const QPoint to = handle->mapFrom(&control, appkit::toQt(&control, target).toPoint());
            mouse(handle, QEvent::MouseButtonPress, centre);
            // A small move comes before the jump to the corner, so more than one move passes
            // without a report.
            mouse(handle, QEvent::MouseMove, centre + QPoint(3, 3));
            mouse(handle, QEvent::MouseMove, to);
            EXPECT_TRUE(reports.values.isEmpty()) << c.name << ": nothing while dragging";
            mouse(handle, QEvent::MouseButtonRelease, to);
            ASSERT_EQ(reports.values.size(), 1) << c.name;
            // The target was rounded to whole pixels. On content 20 wide, half a pixel is already
            // 0.025, which the tolerance of 0.03 still admits.
            EXPECT_NEAR(reports.values[0].toPointF().x(), corner.x(), 0.03) << c.name;
            EXPECT_NEAR(reports.values[0].toPointF().y(), corner.y(), 0.03) << c.name;
            // The handle sits on the picture point it reports.
            EXPECT_LE(QLineF(appkit::frame(handle).center(), target).length(), 1.0) << c.name;

            // The centre is taken again because the handle has moved. Press and release fall on
            // the same spot, so the count stays at the one report of the drag.
            mouse(handle, QEvent::MouseButtonPress, handle->rect().center());
            mouse(handle, QEvent::MouseButtonRelease, handle->rect().center());
            EXPECT_EQ(reports.values.size(), 1) << c.name << ": a click without moving is no edit";
        }
    }
    QVEImageControlHandle handle(QVEColorsSpace::unset, {16, 16});
    // Each axis is limited on its own to the range from -0.5 to 0.5: 2 becomes 0.5 and -3 becomes
    // -0.5.
    handle.setStandardizedValue(QPointF(2, -3));
    EXPECT_EQ(handle.boundedPointValue(), QPointF(0.5, -0.5));
    // Text is not taken as a point and the earlier value stays. Had "1, 1" been read, the limit
    // would have given 0.5 and 0.5.
    handle.setStandardizedValue(QStringLiteral("1, 1"));
    EXPECT_EQ(handle.boundedPointValue(), QPointF(0.5, -0.5));
}

TEST(ColorSynchronizer, SlotsPalettesAndSwatches) {
    // Colours become text so that a failed check prints readable numbers, and a missing colour
    // gives "none" instead of reading an empty optional.
    auto rgb = [](std::optional<QColor> c) {
        return c ? QString("%1,%2,%3").arg(c->red()).arg(c->green()).arg(c->blue()) : QString("none");
    };
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForKeyframeIndex(0)), "99,102,255");
    // Index 5 gives the colour of index 0 again: higher indexes reuse the palette and do not run
    // out.
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForKeyframeIndex(5)), "99,102,255");
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForKeyframeIndex(7)), "196,209,85");
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForKeyframeBarIndex(4)), "150,89,67");
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForKeyframeBarIndex(10)), "78,80,185");
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForColorSpace(QVEColorsSpace::unset)), "51,186,231");
    EXPECT_EQ(rgb(QVEColorSynchronizer::colorForColorSpace(QVEColorsSpace::parallax1Dimension)), "105,174,251");

    EXPECT_EQ(colorsSpaceFromRawValue(QStringLiteral("Point Depth (1D)")), QVEColorsSpace::parallax1Dimension);
    // Names are matched exactly, so a difference in case alone finds nothing.
    EXPECT_EQ(colorsSpaceFromRawValue(QStringLiteral("point depth (1d)")), std::nullopt);
    EXPECT_EQ(colorsSpaceFromRawValue(QString()), QVEColorsSpace::unset);
    // Every value must survive the way to its name and back, which also shows that no two share a
    // name. The cast relies on the values running from 0 without gaps.
    for (int i = 0; i < QVEColorsSpaceCount; ++i)
        EXPECT_EQ(colorsSpaceFromRawValue(rawValue(QVEColorsSpace(i))), QVEColorsSpace(i));

    // A slot without a default keeps the colour its first swatch drew.
    const QColor first = QVEColorSynchronizer::syncedColor(QVEColorsSpace::parallax3Dimension);
    // Compared with the first answer and not with a fixed colour, since the slot is shared by the
    // whole process and may have been filled earlier.
    EXPECT_EQ(QVEColorSynchronizer::syncedColor(QVEColorsSpace::parallax3Dimension), first);
    EXPECT_EQ(QVEColorSynchronizer::colorForColorSpace(QVEColorsSpace::parallax3Dimension), first);

    QVEColorSyncedView swatch(QVEColorsSpace::keyframeOne, {16, 16});
    // The circle is inset by 1 on each side, so 16 leaves 14. The diamond below uses the full 16
    // and touches the middle of each edge.
    EXPECT_EQ(swatch.circleRect(), QRectF(1, 1, 14, 14));
    swatch.setIsDimondShaped(true);
    const QPolygonF corners = swatch.diamondCorners();
    const QPointF expected[] = {{8, 0}, {16, 8}, {8, 16}, {0, 8}};
    ASSERT_EQ(corners.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(QLineF(corners[i], expected[i]).length() < 1e-9) << i;
}
