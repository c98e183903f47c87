/*
 * Checks the animation timeline in two layers: the static layout arithmetic on plain values, then
 * a live timeline widget driven through presses, drags, buttons and scroll bars. The layout tests
 * pin the scale that the rest builds on, x = 150 + 100 * seconds, so that a drag of 100 points
 * means one second. The widget tests share a fixture with a project, an editor page and an undo
 * manager, and move time by stepping a manual clock. The last test puts the timeline beside a
 * canvas and follows a layer's shown position while scrubbing.
 */
#include <platform/foundation/undomanager.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/animation/QVEAnimationTimeline.h>
#include <editor/animation/QVEAnimationTimelineLayout.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/hub/canvas/QVECanvasView.h>
#include <editor/hub/details/QVEDetailsView.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNActionGroupEditing.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <tests/editor/hub/canvas/canvastest.h>
#include <tests/support/clockedtest.h>

#include <algorithm>
#include <cmath>

using Layout = QVEAnimationTimelineLayout;

namespace {

// Builds an animation with one keyframe per entry of times. Each value is derived from its time,
// 1.5 giving the point (15, 0), so different times carry different values. The times may be
// unsorted, repeated or absent: tests below pass {0, 2, 1}, {0, 0} and {}.
QFNAnimationRef animation(const QString& name, const QList<double>& times) {
    auto made = std::make_shared<QFNAnimation>();
    made->setName(name);
    for (double t : times) made->addKeyframeWithValue(QVariant::fromValue(QPointF(t * 10, 0)), t);
    return made;
}

// Groups actions that already exist. An action may itself be a group, which is how the nested case
// in RowsBoxesAndFillers is made.
QFNActionGroupRef group(const QString& name, const QList<QFNActionRef>& actions) {
    auto made = std::make_shared<QFNActionGroup>();
    made->setName(name);
    QFNActionGroupEditing::setActions(made, actions);
    return made;
}

TEST(TimelineLayout, DurationsAndLength) {
    auto a = animation("A", {0, 1.5, 3});
    a->setRepeatCount(2);
    a->setAutoreverses(true);
    // The flag decides whether repeats count. One pass takes 3 s; reversing doubles it and the
    // repeat count of 2 doubles it again, 3 * 2 * 2 = 12.
    EXPECT_EQ(Layout::duration(*a, false), 3);
    EXPECT_EQ(Layout::duration(*a, true), 12);
    // The length follows a single pass, not the 12 s: 3 * 100 + 170 = 470. The second argument is
    // a lower limit, so 900 wins over 470. Without animations the 170 remains, which is more than
    // the 100 passed.
    EXPECT_EQ(Layout::timelineLength({a}, 300), 470);
    EXPECT_EQ(Layout::timelineLength({a}, 900), 900);
    EXPECT_EQ(Layout::timelineLength({}, 100), 170);
    a->setRepeatForever(true);
    // One endless animation makes the longest duration Unbounded, whatever finite duration stands
    // beside it, here 9 s.
    EXPECT_EQ(Layout::longestDuration({a, animation("B", {0, 9})}, true), Layout::Unbounded);
    EXPECT_EQ(Layout::duration(*animation("none", {}), true), 0);
    EXPECT_EQ(Layout::xForTime(2), 350);
    EXPECT_EQ(Layout::timeForX(150), 0);
}

// plan() is given animations, yet a row for G appears above A and B, so the group is found through
// its members. Rows start at 14 and are 30 high, which puts G, A, B and Lone at 14, 44, 74 and
// 104.
TEST(TimelineLayout, RowsBoxesAndFillers) {
    auto a = animation("A", {0, 1});
    auto b = animation("B", {0, 2});
    auto lone = animation("Lone", {0, 1});
    auto g = group("G", {a, b});
    struct Case {
        const char* what;
        QList<QFNActionRef> selected;
        QStringList rows; // title with its indent
        QList<QRectF> boxes;
    };
    // Selecting the group marks its title row alone, from 14 to 44, and not its members, while the
    // neighbours A and B merge into one box 60 high. Four rows end at 14 + 4 * 30 = 134, short of
    // the height of 150, so a fifth row without a title fills up the rest.
    const QList<Case> cases = {
        {"one animation of a group", {a}, {"20 G", "40 A", "40 B", "20 Lone", "20 "}, {QRectF(0, 44, 400, 30)}},
        {"the group", {g}, {"20 G", "40 A", "40 B", "20 Lone", "20 "}, {QRectF(0, 14, 400, 30)}},
        {"two rows in a row", {a, b}, {"20 G", "40 A", "40 B", "20 Lone", "20 "}, {QRectF(0, 44, 400, 60)}},
        {"a lone one", {lone}, {"20 G", "40 A", "40 B", "20 Lone", "20 "}, {QRectF(0, 104, 400, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plan = Layout::plan({a, b, lone}, c.selected, 150, 400);
        QStringList rows;
        for (const auto& row : plan.rows) rows << QString::number(row.titleIndent) + " " + row.title();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(plan.selectionBoxes, c.boxes);
        EXPECT_EQ(plan.rows.at(1).y, 44);
        EXPECT_EQ(plan.documentHeight, 14 + 5 * 30 + 14);
    }
    // A plan written over one kept from before (more rows, other groups) is the fresh plan.
    Layout::Plan kept = Layout::plan({lone, a, b, animation("Extra", {0, 1})}, {lone, b}, 400, 900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop does not reset kept, so from the second case on it also holds the result of the
        // case before. Anything left over from there would show up as a difference from fresh.
        Layout::plan({a, b, lone}, c.selected, 150, 400, nullptr, kept);
        const auto fresh = Layout::plan({a, b, lone}, c.selected, 150, 400);
        // The sizes are asserted first because the loop indexes kept.rows by the row count of
        // fresh.
        ASSERT_EQ(kept.rows.size(), fresh.rows.size());
        for (qsizetype i = 0; i < fresh.rows.size(); ++i) {
            EXPECT_EQ(kept.rows[i].action, fresh.rows[i].action);
            EXPECT_EQ(kept.rows[i].animation, fresh.rows[i].animation);
            EXPECT_EQ(kept.rows[i].y, fresh.rows[i].y);
            EXPECT_EQ(kept.rows[i].titleIndent, fresh.rows[i].titleIndent);
            EXPECT_EQ(kept.rows[i].selected, fresh.rows[i].selected);
        }
        EXPECT_EQ(kept.selectionBoxes, fresh.selectionBoxes);
        EXPECT_EQ(kept.documentHeight, fresh.documentHeight);
    }
    // Many selected actions outgrow the marks' first table; duplicates list once.
    QList<QFNAnimationRef> many;
    QList<QFNActionRef> chosen;
    for (int i = 0; i < 40; ++i) many << animation(QString::number(i), {0, 1}), chosen << many.last();
    many << many.first();
    const auto big = Layout::plan(many, chosen, 0, 100);
    EXPECT_EQ(big.rows.size(), 40);
    // Forty adjoining selected rows give one box of 40 * 30 = 1200. With a height of 0 there is
    // nothing to fill up, so no untitled row follows them.
    EXPECT_EQ(big.selectionBoxes, (QList<QRectF>{QRectF(0, 14, 100, 40 * 30)}));

    // The animations of selected groups at any depth, in order.
    EXPECT_EQ(Layout::animationsOfActions({group("Outer", {g, lone})}), (QList<QFNAnimationRef>{a, b, lone}));
}

TEST(TimelineLayout, BarsRepeatAndReverse) {
    // Writes bars as text in seconds by taking their x back through timeForX(), with a d for
    // dimmed ones: a dimmed bar from 350 to 450 reads 2-3d.
    const auto describe = [](const QList<Layout::Bar>& bars) {
        QStringList out;
        for (const auto& bar : bars)
            out << QStringLiteral("%1-%2%3")
                       .arg(Layout::timeForX(bar.x1))
                       .arg(Layout::timeForX(bar.x2))
                       .arg(bar.dimmed ? "d" : "");
        return out.join(' ');
    };
    struct Case {
        const char* what;
        QList<double> times;
        bool endless;
        double count;
        bool reverses;
        // In points, not seconds: a length of 540 ends at 3.9 s.
        double length;
        QString bars;
    };
    // Times are sorted before bars are made, so {0, 2, 1} draws as {0, 1, 2}, and what follows the
    // first forward pass is dimmed. A cycle is drawn whole if it starts within the length. At 540
    // the first reversing cycle runs on to 550, where the second would start, so that one is left
    // out. Endless at 460, the fourth cycle starts at 450 and is drawn, and a fifth at 550 is not.
    const QList<Case> cases = {
        {"one marker", {1}, false, 1, false, 1000, ""},
        {"all at zero", {0, 0}, false, 1, false, 1000, ""},
        {"reversing twice", {0, 2, 1}, false, 2, true, 1000, "0-1 1-2 2-3d 3-4d 4-5d 5-6d 6-7d 7-8d"},
        {"second cycle beyond the length", {0, 1, 2}, false, 2, true, 540, "0-1 1-2 2-3d 3-4d"},
        {"a fraction draws whole cycles", {0, 1}, false, 2.5, false, 1000, "0-1 1-2d"},
        {"for ever up to the length", {0, 1}, true, 1, false, 460, "0-1 1-2d 2-3d 3-4d"},
    };
    // A row's bars replace what a list reused from the row before held.
    QList<Layout::Bar> reused = Layout::bars({0, 1, 2, 3, 4, 5}, true, 1, true, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(Layout::bars(c.times, c.endless, c.count, c.reverses, c.length)), c.bars);
        // The same values go through an animation object too, and setBars() has to arrive at the
        // bars that the plain values gave.
        auto made = animation("Row", c.times);
        made->setRepeatForever(c.endless);
        made->setRepeatCount(c.count);
        made->setAutoreverses(c.reverses);
        Layout::setBars(*made, c.length, reused);
        EXPECT_EQ(describe(reused), c.bars);
    }
    // NaN compares false with any number, so a limit check on the repeat count cannot be relied on
    // to catch it; the expected outcome is no bars.
    EXPECT_TRUE(Layout::bars({0, 1}, false, std::nan(""), false, 1000).isEmpty());
    // Reverse bars run from the later keyframe's colour to the earlier's.
    const auto reversed = Layout::bars({0, 1, 2}, false, 1, true, 1000);
    // Bars 0 and 1 run forward, 0 to 1 and 1 to 2. Bar 2 is therefore the first one of the way
    // back and starts at index 2.
    EXPECT_EQ(reversed.at(2).fromIndex, 2);
    EXPECT_EQ(reversed.at(2).toIndex, 1);
}

TEST(TimelineLayout, RulerTicksEveryQuarterSecond) {
    // The seconds at 150, 250 and 350 begin before 360, and each brings its four ticks 25 points
    // apart. That makes 12 ticks, the last at 425 and so beyond the length passed in.
    const auto ticks = Layout::rulerTicks(360);
    ASSERT_EQ(ticks.size(), 12);
    EXPECT_EQ(ticks.at(0).x, 150);
    EXPECT_EQ(ticks.at(0).height, 14);
    EXPECT_EQ(ticks.at(1).x, 175);
    EXPECT_EQ(ticks.at(1).height, 12);
    EXPECT_EQ(ticks.at(11).x, 425);
    const auto labels = Layout::rulerLabels(360);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.at(2).text, "2s");
    // The text stands 4 points to the right of its tick: 2 s lies at 350, the label at 354.
    EXPECT_EQ(labels.at(2).x, 354);
    // Second 0 begins at 150, which is not below a length of 150, so not even the first tick is
    // made.
    EXPECT_TRUE(Layout::rulerTicks(150).isEmpty());
}

// The timeline in a real details area on an editor page, on a manual media clock.
class Timeline : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // The in-memory defaults go in before the editor objects are built, so that settings these
        // read or write through the standard defaults stay apart from the user's own.
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        scene = std::make_shared<QFNSceneModel>();
        scene->setName("Meadow");
        pip = std::make_shared<QFNSceneLayerModel>();
        pip->setName("Pip");
        QFNModelEditing::addModel(scene, pip);
        hop = animation("Hop", {0, 0.5, 1});
        spin = animation("Spin", {0, 2});
        scene->setActions(QFNActionSet{hop, spin});
        document = QVEProjectDocument::make();
        document->assetManager()->addScene(scene);
        // The timeline is handed to the details view and that to the page. TearDown deletes hub
        // alone, so a test must not delete the other two itself.
        timeline = new QVEAnimationTimeline;
        details = new QVEDetailsView({timeline, nullptr, nullptr}, nullptr);
        hub = new QVEEditorViewController({nullptr, details, nullptr, nullptr}, nullptr);
        undo = std::make_shared<foundation::UndoManager>();
        // Grouping by event would tie undo steps to the event loop. Switched off, a step is what
        // the editor code itself groups together, so tests can check undoCount() exactly.
        undo->setGroupsByEvent(false);
        hub->setUndoManager(undo);
        timeline->setUndoManager(undo);
        hub->setProject(document);
        // The set-up is not an edit of interest: clearing the mark here lets isDocumentEdited()
        // report what the test itself changes.
        document->clearEdited();
        timeline->resize(800, 200);
        // Hop gets the first row and Spin the second, an order the tests rely on. At 800 by 200
        // points both fit without scroll bars, which makes view and timeline positions equal until
        // a test scrolls.
        timeline->selectItems({hop, spin}, false);
    }
    // Undoes SetUp backwards: the page goes first, while the in-memory defaults and the manual
    // clock are still in place for its destructors.
    void TearDown() override {
        delete hub;
        foundation::UserDefaults::setStandard(nullptr);
        ManualClockTest::TearDown();
    }
    // The marker's centre in the widget's own coordinates, as pressAt() takes them. It shifts with
    // scrolling, so ask again after a scroll instead of keeping the point.
    QPointF at(const QFNAnimationKeyframe::Ref& k) { return timeline->markerCenter(k); }
    // The clock is not stepped between press and release, so the press has lasted no time and
    // counts as a quick click.
    void click(const QFNAnimationKeyframe::Ref& k, Qt::KeyboardModifiers modifiers = {}) {
        timeline->pressAt(at(k), modifiers);
        timeline->releaseAt(at(k));
    }
    // Reads the times in sorted order, so a keyframe dragged past another shows up at its new
    // place in the list.
    QList<double> times(const QFNAnimationRef& a) {
        QList<double> out;
        for (const auto& k : a->sortedKeyframes()) out << k->keyTime();
        return out;
    }

    QFNSceneModelRef scene;
    QFNSceneLayerModelRef pip;
    QFNAnimationRef hop, spin;
    std::shared_ptr<QVEProjectDocument> document;
    QVEAnimationTimeline* timeline = nullptr;
    QVEDetailsView* details = nullptr;
    QVEEditorViewController* hub = nullptr;
    std::shared_ptr<foundation::UndoManager> undo;
};

TEST_F(Timeline, SameNamedActionsAreToldApartInTheRowTitles) {
    spin->setName("Hop");
    timeline->selectItems({hop, spin}, false);
    const QStringList titles = timeline->rowTitles();
    ASSERT_GE(titles.size(), 2);
    // The first of the two keeps its plain name and the second gets the number. Only the first two
    // titles are compared, since untitled filler rows may follow.
    EXPECT_EQ(titles.mid(0, 2), (QStringList{"Hop", "Hop (2)"}));
}

TEST_F(Timeline, ShortClicksSelectAndModifiersExtend) {
    const auto k0 = hop->sortedKeyframes().at(0), k1 = hop->sortedKeyframes().at(1), s1 = spin->sortedKeyframes().at(1);
    ASSERT_GT(at(k1).x(), 0);
    click(k0);
    EXPECT_EQ(timeline->selectedKeyframes(), QList<QFNAnimationKeyframe::Ref>{k0});
    click(k1, Qt::ShiftModifier);
    click(s1, Qt::ControlModifier);
    EXPECT_EQ(timeline->selectedKeyframes(), (QList<QFNAnimationKeyframe::Ref>{k0, k1, s1}));
    // A quick command-click on a selected one deselects it; a shift-click keeps all.
    click(k1, Qt::ControlModifier);
    EXPECT_EQ(timeline->selectedKeyframes(), (QList<QFNAnimationKeyframe::Ref>{k0, s1}));
    click(k0, Qt::ShiftModifier);
    EXPECT_EQ(timeline->selectedKeyframes(), (QList<QFNAnimationKeyframe::Ref>{k0, s1}));
    // Held longer than 0.3 s, a press on a selected one changes nothing.
    timeline->pressAt(at(k0), {});
    step(0.5);
    timeline->releaseAt(at(k0));
    EXPECT_EQ(timeline->selectedKeyframes(), (QList<QFNAnimationKeyframe::Ref>{k0, s1}));
    // A quick plain click on one of them leaves it alone selected.
    click(s1);
    EXPECT_EQ(timeline->selectedKeyframes(), QList<QFNAnimationKeyframe::Ref>{s1});
    // A click on a row between its keyframes keeps the selection; left of them, clears it.
    timeline->pressAt({Layout::xForTime(1), at(s1).y()}, {});
    timeline->releaseAt({Layout::xForTime(1), at(s1).y()});
    EXPECT_EQ(timeline->selectedKeyframes().size(), 1);
    // This is x = 100, left of Spin's first keyframe at 150. The click before it, at 1 s, fell
    // between Spin's keyframes at 0 and 2.
    timeline->pressAt({Layout::xForTime(-0.5), at(s1).y()}, {});
    timeline->releaseAt({Layout::xForTime(-0.5), at(s1).y()});
    EXPECT_TRUE(timeline->selectedKeyframes().isEmpty());
}

TEST_F(Timeline, ADragIsOneUndoStepAndNeverGoesBelowZero) {
    const auto k1 = hop->sortedKeyframes().at(1), k2 = hop->sortedKeyframes().at(2);
    click(k1);
    click(k2, Qt::ShiftModifier);
    // Empties the history so that undoCount() below counts the drag alone.
    undo->removeAllActions();
    // Dragging k2 two seconds left: the shared shift stops where k1 reaches 0.
    const QPointF p = at(k2);
    // The 200 points ask for 2 s, but k1 at 0.5 can give only 0.5, so both move by that: 0.5
    // becomes 0 and 1 becomes 0.5. Stopping each keyframe on its own would put both at 0 and lose
    // the distance between them. The two moves belong to one press, hence one undo step.
    timeline->pressAt(p, {});
    timeline->dragTo(p - QPointF(100, 0));
    timeline->dragTo(p - QPointF(200, 0));
    timeline->releaseAt(p - QPointF(200, 0));
    EXPECT_EQ(times(hop), (QList<double>{0, 0, 0.5}));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), "Update Keyframe Time");
    undo->undo();
    EXPECT_EQ(times(hop), (QList<double>{0, 0.5, 1}));
    undo->redo();
    EXPECT_EQ(times(hop), (QList<double>{0, 0, 0.5}));

    // Rightwards past another keyframe: the times end up sorted, and while dragged the
    // row's bars run between the times as shown.
    undo->undo();
    // A plain click leaves k1 as the only selected keyframe; with k2 still selected, the drag
    // would take both along.
    click(k1);
    const QPointF q = at(k1);
    timeline->pressAt(q, {});
    // 70 points are 0.7 s, which takes k1 from 0.5 to 1.2 and so past k2 at 1.
    timeline->dragTo(q + QPointF(70, 0));
    const auto row = std::find_if(timeline->plan().rows.cbegin(), timeline->plan().rows.cend(),
                                  [&](const Layout::Row& r) { return r.animation == hop; });
    ASSERT_NE(row, timeline->plan().rows.cend());
    QList<Layout::Bar> bars;
    // Asked for before the release, the bars already use the dragged time in sorted order: 0 to 1,
    // then 1 to 1.2.
    timeline->barsOfRow(*row, timeline->timelineLength(), bars);
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars.at(0).x2, Layout::xForTime(1));
    EXPECT_EQ(bars.at(1).x2, Layout::xForTime(1.2));
    timeline->releaseAt(q + QPointF(70, 0));
    EXPECT_EQ(times(hop), (QList<double>{0, 1, 1.2}));
    // The keyframe object stays the same through the drag; only its place in the order changes, so
    // references held to it remain usable.
    EXPECT_EQ(hop->sortedKeyframes().last(), k1);
    // A press without a move changes nothing and leaves no step.
    const int steps = undo->undoCount();
    timeline->pressAt(at(k1), {});
    timeline->releaseAt(at(k1));
    EXPECT_EQ(undo->undoCount(), steps);
}

TEST_F(Timeline, ALongAnimationScrollsUnderARulerAtTheTopAndTitlesAtTheLeft) {
    // Everything fits: no bars, the length is the view's.
    EXPECT_TRUE(timeline->horizontalScrollBar()->isHidden());
    EXPECT_TRUE(timeline->verticalScrollBar()->isHidden());
    EXPECT_EQ(timeline->timelineLength(), 800);

    hop->addKeyframeWithValue(QVariant::fromValue(QPointF(0, 0)), 20);
    const auto far = hop->sortedKeyframes().last();
    timeline->reloadData();
    QScrollBar* across = timeline->horizontalScrollBar();
    ASSERT_FALSE(across->isHidden());
    EXPECT_TRUE(timeline->verticalScrollBar()->isHidden());
    // The keyframe at 20 s sets the length, 20 * 100 + 170 = 2170, and its marker lies at 150 +
    // 2000 = 2150. In a view 800 wide that leaves 1370 to scroll, which brings the marker to 2150
    // - 1370 = 780.
    EXPECT_EQ(timeline->timelineLength(), 2170);
    EXPECT_EQ(timeline->visibleSize(), QSizeF(800, 200 - across->height()));
    EXPECT_EQ(across->maximum(), 2170 - 800);
    EXPECT_EQ(at(far).x(), 2150) << "out of sight until scrolled";
    across->setValue(across->maximum());
    EXPECT_EQ(at(far).x(), 780);
    click(far);
    EXPECT_EQ(timeline->selectedKeyframes(), QList<QFNAnimationKeyframe::Ref>{far});
    // The ruler at the top is the scrubber's head wherever the rows have scrolled to.
    timeline->pressAt({500, 5}, {});
    timeline->dragTo({600, 5});
    timeline->releaseAt({600, 5});
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), Layout::xForTime(1));
    // The title column covers the rows scrolled under it: a marker there is not hit.
    const auto hidden = spin->sortedKeyframes().first(); // at 0 s
    across->setValue(int(Layout::xForTime(0) - 60));
    EXPECT_EQ(at(hidden).x(), 60);
    EXPECT_EQ(timeline->keyframeAt(at(hidden)), nullptr);
    // The wheel scrolls sideways while there is nothing to scroll down.
    across->setValue(0);
    // An angle of -120 is one notch down on an ordinary wheel. The pixel delta is left null, so
    // the angle is all there is to go by, and the notch scrolls 100 points.
    QWheelEvent wheel(QPointF(400, 100), QPointF(400, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(timeline, &wheel);
    EXPECT_EQ(across->value(), 100);

    // More rows than the height: a bar down, and rows and titles scroll under the ruler.
    QList<QFNActionRef> many;
    QVEItemList items;
    for (int i = 0; i < 10; ++i) many << animation(QString::number(i), {0, 1}), items << many.last();
    scene->setActions(QFNActionSet(many.begin(), many.end()));
    timeline->selectItems(items, false);
    QScrollBar* down = timeline->verticalScrollBar();
    ASSERT_FALSE(down->isHidden());
    EXPECT_TRUE(across->isHidden()) << "the bar down leaves the width for the rows";
    // Ten rows between 14 above and 14 below make 328, which is 128 more than the height of 200.
    // The full 200 counts because the bar across is gone: animations of 1 s need only 270 points
    // of width.
    EXPECT_EQ(down->maximum(), int(14 + 10 * 30 + 14 - 200));
    const auto lastRow = std::static_pointer_cast<QFNAnimation>(many.last())->sortedKeyframes().last();
    down->setValue(down->maximum());
    // The middle of the tenth row is at 14 + 270 + 15 = 299 in the rows' own space, and at 299 -
    // 128 = 171 once scrolled down.
    EXPECT_EQ(at(lastRow).y(), 14 + 9 * 30 + 15 - down->maximum());
    EXPECT_EQ(timeline->keyframeAt(at(lastRow)), lastRow);
    EXPECT_EQ(timeline->keyframeAt({at(lastRow).x(), 5}), nullptr) << "the ruler lies over the rows";
}

// Scrolled sideways, the ruler's ticks, labels and head pass under the title column, as the rows do.
TEST_F(Timeline, TheRulerAboveTheTitlesStaysPlainWhenScrolled) {
    hop->addKeyframeWithValue(QVariant::fromValue(QPointF(0, 0)), 20);
    timeline->reloadData();
    timeline->moveScrubberToTime(3, false);
    // Counts the pixels in the ruler's strip above the titles that differ from the panel colour.
    // Converting to RGB32 makes them opaque, as rgb() is, so the comparison is not upset by alpha.
    // The last 10 points before the column's edge are left out.
    const auto plainOverTitles = [&] {
        const QImage image = timeline->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb panel = QVEStyle::sidePanelColor().rgb();
        int others = 0;
        for (int y = 0; y < int(Layout::RulerHeight); ++y)
            for (int x = 0; x < int(Layout::TitleWidth - 10); ++x) others += image.pixel(x, y) != panel;
        return others;
    };
    EXPECT_EQ(plainOverTitles(), 0) << "unscrolled";
    QScrollBar* across = timeline->horizontalScrollBar();
    ASSERT_FALSE(across->isHidden());
    // Seconds 1 to 3 and the head at 3 s lie under the titles.
    across->setValue(int(Layout::xForTime(3.5) - (Layout::TitleWidth - 10)));
    EXPECT_EQ(plainOverTitles(), 0) << "scrolled";
    // scrubberX() is a position along the whole timeline and does not change with scrolling.
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), Layout::xForTime(3));
}

TEST_F(Timeline, AKeyframeReleasedPastTheEndGrowsTheTimelineAndStaysInSight) {
    const auto end = spin->sortedKeyframes().last();
    click(end);
    const QPointF from = at(end);
    timeline->pressAt(from, {});
    // 700 points are 7 s, from 2 to 9. The release at x = 1050 is outside the view of 800, so the
    // timeline has to grow to 1070 and also scroll for the marker to be in sight.
    timeline->dragTo(from + QPointF(700, 0));
    timeline->releaseAt(from + QPointF(700, 0));
    EXPECT_EQ(times(spin), (QList<double>{0, 9}));
    EXPECT_EQ(timeline->timelineLength(), 9 * 100 + 170);
    ASSERT_FALSE(timeline->horizontalScrollBar()->isHidden());
    const QPointF now = at(end);
    EXPECT_GT(now.x(), Layout::TitleWidth);
    EXPECT_LT(now.x(), timeline->visibleSize().width());
    EXPECT_EQ(timeline->keyframeAt(now), end) << "it can be taken again";
    undo->undo();
    EXPECT_EQ(times(spin), (QList<double>{0, 2}));
    EXPECT_TRUE(timeline->horizontalScrollBar()->isHidden());
    // With the length back at the view's width no scroll offset may remain, or the marker would
    // not be at 350 again.
    EXPECT_EQ(at(end).x(), Layout::xForTime(2));
}

TEST_F(Timeline, TheScrubberRunsOnTheMediaClockAndFreezesOnStop) {
    // Before :: only namespaces, types and templates are looked up, so animation:: names the
    // clock's namespace here and not the helper function animation() above.
    const double start = animation::currentMediaTime();
    timeline->setPlaying(true, start);
    EXPECT_TRUE(timeline->playButton()->isChecked());
    EXPECT_EQ(timeline->scrubberX(), 150);
    step(0.5);
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), 200);
    step(1.0);
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), 300);
    step(5);
    // The clock is 6.5 s past the start by now, but the scrubber stops at Spin's 2 s, x = 350.
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), Layout::xForTime(2)); // the longest animation's end
    timeline->setPlaying(false, 0);
    step(1);
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), Layout::xForTime(2));
    EXPECT_FALSE(timeline->playButton()->isChecked());
    // Play from the end starts again at 0.
    QList<double> begins;
    struct Spy : QFNAnimationTimelineViewDelegate {
        // A local struct cannot use the automatic variables of the function around it, so it gets
        // the list through a pointer, which must be set before the first call arrives.
        QList<double>* begins;
        void animationTimelineDidSelectKeyframes(QVEAnimationTimelineView*,
                                                 const QList<QFNAnimationKeyframe::Ref>&) override {}
        void animationTimelineUpdatedKeyframe(QVEAnimationTimelineView*, const QFNAnimationKeyframe::Ref&,
                                              double) override {}
        void animationTimelineDidPressReload(QVEAnimationTimelineView*) override {}
        void animationTimelineDidPressAddKeyframeForAnimations(QVEAnimationTimelineView*,
                                                               const QList<QFNAnimationRef>&) override {}
        void animationTimelineDidUpdateAnimationPlaying(QVEAnimationTimelineView*, bool, const QList<QFNAnimationRef>&,
                                                        double begin) override {
            *begins << begin;
        }
        void animationTimelineScrubbedToTime(QVEAnimationTimelineView*, double,
                                             const QList<QFNAnimationRef>&) override {}
    } spy;
    spy.begins = &begins;
    timeline->setDelegate(&spy);
    // setChecked() emits toggled() but not clicked(), so the state is set first and the handler is
    // then called by hand.
    timeline->playButton()->setChecked(true);
    timeline->handlePlayButton();
    timeline->moveScrubberToTime(0.5, false);
    timeline->handlePlayButton();
    // From where the scrubber stands, read 3 points to its right.
    ASSERT_EQ(begins.size(), 2);
    EXPECT_EQ(begins[0], 0);
    // The 3 points are 3 / 100 = 0.03 s, which makes 0.5 into 0.53. In the first call the scrubber
    // stood at the end, and 0 was reported instead.
    EXPECT_DOUBLE_EQ(begins[1], 0.53);
    timeline->setDelegate(details);
}

TEST_F(Timeline, PlayingALongAnimationScrollsToKeepTheScrubberInSight) {
    hop->addKeyframeWithValue(QVariant::fromValue(QPointF(0, 0)), 20);
    timeline->reloadData();
    QScrollBar* across = timeline->horizontalScrollBar();
    const double start = animation::currentMediaTime();
    timeline->setPlaying(true, start);
    for (double played : {1.0, 10.0, 19.5}) {
        // step() takes an interval, so the wanted moment is turned into the distance from the
        // present one. This way each round lands exactly played seconds after the start.
        step(start + played - animation::currentMediaTime());
        timeline->playbackFrame();
        // scrubberX() ignores scrolling, so the bar's value is taken off to get the place in the
        // view. At 10 s the scrubber is at 1150, beyond the 800 points of the view unless
        // playbackFrame() has scrolled.
        const double shownAt = timeline->scrubberX() - across->value();
        EXPECT_GT(shownAt, Layout::TitleWidth) << played;
        EXPECT_LT(shownAt, timeline->visibleSize().width()) << played;
    }
    EXPECT_GT(across->value(), 0);
}

TEST_F(Timeline, ScrubbingDragsStopAtZeroAndReloadEndsTheScrub) {
    timeline->pressAt({Layout::xForTime(0), 5}, {});
    timeline->dragTo({Layout::xForTime(1), 5});
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), Layout::xForTime(1));
    EXPECT_TRUE(timeline->isScrubbing());
    EXPECT_TRUE(hub->isScrubbing());
    // Three seconds before zero would be x = -150; the scrubber stays at 150, which is time 0.
    timeline->dragTo({Layout::xForTime(-3), 5});
    EXPECT_DOUBLE_EQ(timeline->scrubberX(), 150);
    timeline->releaseAt({Layout::xForTime(-3), 5});
    timeline->handleReloadButton();
    EXPECT_FALSE(timeline->isScrubbing());
    EXPECT_FALSE(hub->isScrubbing());
}

TEST_F(Timeline, OnlyGroupsThePageListsTitleTheirAnimations) {
    auto wave = animation("Wave", {0, 1}), blink = animation("Blink", {0, 1});
    auto dance = group("Dance", {wave});
    auto rulesOwn = group("Rule's own", {blink});
    // Dance is among the scene's actions and rulesOwn is not. Blink is therefore listed like an
    // animation without a group, indented by 20 and with no title row above it, although it
    // belongs to one.
    scene->setActions(QFNActionSet{hop, spin, dance});
    timeline->selectItems({wave, blink}, false);
    QStringList rows;
    for (const auto& row : timeline->plan().rows.mid(0, 3))
        rows << QString::number(row.titleIndent) + " " + row.title();
    EXPECT_EQ(rows, (QStringList{"20 Dance", "40 Wave", "20 Blink"}));
    // Without a group among them no list is asked for, and the rows are the same.
    timeline->selectItems({hop, spin}, false);
    EXPECT_EQ(timeline->plan().rows.at(1).title(), "Spin");
}

TEST_F(Timeline, AddingAKeyframeIsUndoable) {
    timeline->selectItems({hop}, false);
    timeline->handleAddKeyframeButton();
    // The new keyframe comes 0.1 s after the last one, at 1 + 0.1 = 1.1.
    EXPECT_EQ(times(hop), (QList<double>{0, 0.5, 1, 1.1}));
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(times(hop), (QList<double>{0, 0.5, 1}));
    undo->redo();
    EXPECT_EQ(times(hop).size(), 4);
}

// A page of its own with a canvas: the timeline's scrubber drives the layer there.
class TimelineOnACanvas : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
    }
    void TearDown() override {
        foundation::UserDefaults::setStandard(nullptr);
        CanvasTest::TearDown();
    }
};

TEST_F(TimelineOnACanvas, ScrubbingMovesTheLayerAlsoWhenTheFirstStepWaitsForTheRedraw) {
    auto pip = canvastest::picture("pip-100x100");
    auto scene = sceneOf({pip, canvastest::picture("sky-1024x768")});
    auto slide = std::make_shared<QFNAnimation>();
    slide->setName("Slide");
    // Ties the animation to pip through the layer's id and name. The sky layer is not listed and
    // serves as a second, unaffected layer.
    slide->setAffectedLayers({QFNElementMetaData::metaDataWithID(pip->documentID(), pip->name())});
    slide->addKeyframeWithValue(QVariant::fromValue(pip->scaledLocation()), 0);
    slide->addKeyframeWithValue(QVariant::fromValue(pip->scaledLocation() + QPointF(200, 0)), 2);
    scene->setActions(QFNActionSet{slide});
    auto document = QVEProjectDocument::make();
    document->assetManager()->addScene(scene);

    auto* timeline = new QVEAnimationTimeline;
    // The fixture gives up its hold on the canvas here because the page takes the view over.
    auto* view = canvas.release();
    QVEEditorViewController page({view, new QVEDetailsView({timeline, nullptr, nullptr}, nullptr), nullptr, nullptr},
                                 nullptr);
    page.resize(1400, 1000);
    page.show();
    page.setProject(document);
    // The project's store has no such pictures; the fixture's have.
    view->nodeFactory()->setAssetSource(pictures);
    view->redrawScene();
    advance(QVECanvasView::SettleDelay + 0.01);
    // Looks the node up on each call, since a redraw may have replaced it, and reads the position
    // as presented, not the model's. Without a node it gives NaN, which the assertion on rest
    // catches before any comparison.
    const auto x = [&] {
        const QFNNodeRef node = view->cachedNodeForModel(pip);
        return node ? node->presentationPosition().x : std::nanf("");
    };
    const float rest = x();
    ASSERT_FALSE(std::isnan(rest));

    timeline->selectItems({slide}, false);
    // The first step takes the running animations off with a redraw; its frame waits for it.
    timeline->moveScrubberToTime(1, true);
    advance(QVECanvasView::SettleDelay + 0.01);
    const float middle = x();
    // The animations are already off after the first step, so no redraw stands in the way and
    // step(0) is enough to show the new position.
    timeline->moveScrubberToTime(2, true);
    step(0);
    const float end = x();
    timeline->moveScrubberToTime(0, true);
    step(0);
    // Slide goes 200 to the right in 2 s, so x has to rise from rest to 1 s and again to 2 s, and
    // scrubbing back to 0 has to restore the starting position. The order is checked rather than
    // exact distances.
    EXPECT_GT(middle, rest);
    EXPECT_GT(end, middle);
    EXPECT_NEAR(x(), rest, 1e-3);
}

} // namespace
