/*
 * Plays QFNAnimation and QFNActionGroup on RecordingLayerNode targets, with a clock moved by hand
 * and a main queue drained by hand. Starting an animation writes the node's model value, unless it
 * resets, and puts an animation group on the node under animationKey(). The tests then check that
 * group, the value presented while it plays and the finished flags the delegate received. step()
 * moves the clock, samples and drains, in that order. Reports come through the main queue, so a
 * test must drain before it expects one, except where start() itself reports failure.
 */
#include "layer_node_support.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <platform/animation/animation.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNModelClasses.h>

#include <gtest/gtest.h>

using foundation::Vector3;
using foundation::Vector4;

namespace {

// Keeps the finished flags in order of arrival, so comparing the whole list checks the outcome and
// the number of reports together.
struct Recorder : QFNActionDelegate {
    QList<bool> reports;
    void didFinishAction(const std::shared_ptr<QFNAction>&, bool finished) override { reports.append(finished); }
};

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterModelClasses();
        clock = foundation::useManualClock(100.0);
        // The main queue is shared by the whole process, so blocks left over from elsewhere would
        // otherwise run in this test's first drain.
        foundation::MainQueue::main().cancelAll();
        recorder = std::make_shared<Recorder>();
    }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }

    std::shared_ptr<RecordingLayerNode> node(Vector3 position = {10, 10, 0}) {
        auto n = std::make_shared<RecordingLayerNode>();
        n->setPosition(position);
        return n;
    }
    // Every animation made here reports to the fixture's one recorder, so a test that plays
    // several cases has to clear the reports between them.
    std::shared_ptr<QFNAnimation> animationOn(quint64 type, const QList<std::shared_ptr<RecordingLayerNode>>& nodes) {
        auto a = std::make_shared<QFNAnimation>();
        a->setAnimationType(type);
        QList<foundation::ObjectRef> targets;
        for (const auto& n : nodes) targets.append(n);
        a->setTargets(targets);
        a->setDelegate(recorder);
        return a;
    }
    // Steps the clock, lets the animations sample and runs what they posted.
    void step(double seconds) {
        // The clock must move before sampling, and the drain comes last because a run that ends
        // during sampling posts its report. One step past the end therefore both finishes a run
        // and delivers its report.
        clock->advance(seconds);
        animation::Animator::shared().sample();
        foundation::MainQueue::main().drain();
    }
    // Passing p for all three points leaves no bend between keyframes, and the linear curve keeps
    // the pace even, so half the time gives half the distance.
    static void addLinearPosition(QFNAnimation& a, QPointF p, double t) {
        a.addKeyframeWithPosition(p, p, p, t, QFNTimingCurveLinear);
    }
    // Null when nothing plays under the animation's key, or when what plays there is not a group.
    static std::shared_ptr<animation::AnimationGroup> groupOn(const scene::Node& n, const QFNAnimation& a) {
        return std::dynamic_pointer_cast<animation::AnimationGroup>(n.animationForKey(a.animationKey()));
    }

    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<Recorder> recorder;
};

// The position as it appears at the clock's current time, with a playing run included. Without a
// run it equals the model position.
Vector3 presentedPosition(const scene::Node& n) {
    return n.presentationValue(QStringLiteral("position")).value<Vector3>();
}

} // namespace

// Without resets the model takes the last keyframe, added to the node's own value if additive, and
// the run's values are offsets that end at zero. With resets the model stays put and the offsets
// start from it.
TEST_F(PlaybackTest, PositionKeyframesSetTheModelValueAndPlayRelativeToIt) {
    struct Case {
        bool additive, resets;
        Vector3 model;
        QPointF first, last;
        // The model plus the offset halfway. The node starts at (10, 10): in the first case the
        // model becomes 10 + 100 = 110, the offsets run from -100 to 0, and halfway gives 110 - 50
        // = 60. In the last case the model stays 10 and the offsets run from 0 - 10 to 100 - 10,
        // so halfway gives 10 + 40 = 50.
        Vector3 atHalf;
    } cases[] = {
        {true, false, {110, 10, 0}, {-100, 0}, {0, 0}, {60, 10, 0}},
        {false, false, {100, 0, 0}, {-100, 0}, {0, 0}, {50, 0, 0}},
        {true, true, {10, 10, 0}, {0, 0}, {100, 0}, {60, 10, 0}},
        {false, true, {10, 10, 0}, {-10, -10}, {90, -10}, {50, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "additive " << c.additive << " resets " << c.resets);
        recorder->reports.clear();
        auto n = node();
        auto a = animationOn(QFNAnimationTypePosition, {n});
        a->setAdditive(c.additive);
        a->setResets(c.resets);
        addLinearPosition(*a, {0, 0}, 0);
        addLinearPosition(*a, {100, 0}, 2);
        a->start();
        EXPECT_EQ(n->position(), c.model);
        auto group = groupOn(*n, *a);
        ASSERT_TRUE(group);
        EXPECT_DOUBLE_EQ(group->duration(), 2.0);
        ASSERT_EQ(group->animations().size(), 1u);
        auto path = std::dynamic_pointer_cast<animation::KeyframeAnimation>(group->animations().front());
        ASSERT_TRUE(path);
        EXPECT_EQ(path->keyPath(), QStringLiteral("position"));
        EXPECT_EQ(path->calculationMode(), animation::CalculationMode::Paced);
        // The run is additive in all four cases, also when the animation's own flag is false,
        // because its values are always offsets from the model.
        EXPECT_TRUE(path->isAdditive());
        ASSERT_EQ(path->values().size(), 101);
        EXPECT_EQ(path->values().first().value<Vector3>(), (Vector3{float(c.first.x()), float(c.first.y()), 0}));
        EXPECT_EQ(path->values().last().value<Vector3>(), (Vector3{float(c.last.x()), float(c.last.y()), 0}));

        step(1.0);
        const Vector3 half = presentedPosition(*n);
        EXPECT_NEAR(half.x, c.atHalf.x, 0.01);
        EXPECT_NEAR(half.y, c.atHalf.y, 0.01);
        EXPECT_TRUE(recorder->reports.isEmpty());
        // Brings the total to 2.01 s, just past the 2 s duration, so the run ends and reports
        // within this step.
        step(1.01);
        EXPECT_EQ(recorder->reports, QList<bool>{true});
        EXPECT_EQ(presentedPosition(*n), c.model); // the run has gone, the model value stays
        EXPECT_EQ(a->numberOfAnimatingTargets(), 0);
    }
}

// A segment holds 99 values, plus one if it opens the path and one if it closes it. That gives
// 100, 99 and 100 here, and 101 for a path of a single segment.
TEST_F(PlaybackTest, MiddleSegmentsOfAPositionPathHoldNinetyNineValues) {
    auto n = node();
    auto a = animationOn(QFNAnimationTypePosition, {n});
    addLinearPosition(*a, {0, 0}, 0);
    addLinearPosition(*a, {10, 0}, 1);
    addLinearPosition(*a, {10, 10}, 2);
    addLinearPosition(*a, {0, 10}, 4);
    a->start();
    auto group = groupOn(*n, *a);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->animations().size(), 3u);
    const int expected[] = {100, 99, 100};
    // Keyframes at 0, 1, 2 and 4 s give three segments, each beginning at its first keyframe's
    // time and lasting until the next.
    const double begins[] = {0, 1, 2}, durations[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        auto segment = std::dynamic_pointer_cast<animation::KeyframeAnimation>(group->animations()[size_t(i)]);
        EXPECT_EQ(segment->values().size(), expected[i]);
        EXPECT_DOUBLE_EQ(segment->beginTime(), begins[i]);
        EXPECT_DOUBLE_EQ(segment->duration(), durations[i]);
    }
}

TEST_F(PlaybackTest, AlphaSetsTheOpacityBeforePlayingWhateverTheAdditiveFlag) {
    for (bool additive : {true, false}) {
        recorder->reports.clear();
        auto n = node();
        auto a = animationOn(QFNAnimationTypeAlpha, {n});
        a->setAdditive(additive);
        a->addKeyframeWithValue(QVariant(1.0), 0, QFNTimingCurveLinear);
        a->addKeyframeWithValue(QVariant(0.0), 2, QFNTimingCurveLinear);
        a->start();
        EXPECT_DOUBLE_EQ(n->opacity(), 0.0);
        auto group = groupOn(*n, *a);
        ASSERT_TRUE(group);
        auto fade = std::dynamic_pointer_cast<animation::KeyframeAnimation>(group->animations().front());
        EXPECT_EQ(fade->keyPath(), QStringLiteral("opacity"));
        // Opacity values are the keyframes themselves, not offsets from the model as for position.
        EXPECT_EQ(fade->values(), (QVariantList{1.0, 0.0}));
        // Key times are fractions of the duration: the keyframe at 2 s of 2 becomes 1.0.
        EXPECT_EQ(fade->keyTimes(), (QVector<double>{0.0, 1.0}));
        step(0.5);
        // A quarter of the 2 s has played, so the fade from 1 to 0 stands at 0.75.
        EXPECT_NEAR(n->presentationValue(QStringLiteral("opacity")).toDouble(), 0.75, 1e-6);
        step(2.0);
        EXPECT_EQ(recorder->reports, QList<bool>{true});
    }
}

TEST_F(PlaybackTest, RepeatingForeverReportsOnlyWhenStoppedAndStopReportsOnceLater) {
    auto n = node();
    auto a = animationOn(QFNAnimationTypeAlpha, {n});
    a->setRepeatForever(true);
    a->addKeyframeWithValue(QVariant(1.0), 0);
    a->addKeyframeWithValue(QVariant(0.0), 1);
    a->start();
    // Ten seconds of a one-second animation, so many passes end without a report.
    for (int i = 0; i < 20; ++i) step(0.5);
    EXPECT_TRUE(recorder->reports.isEmpty());
    a->stop();
    EXPECT_TRUE(recorder->reports.isEmpty()); // the removed run reports on a later turn
    EXPECT_EQ(n->animationForKey(a->animationKey()), nullptr);
    foundation::MainQueue::main().drain();
    EXPECT_EQ(recorder->reports, QList<bool>{false});
    a->stop(); // nothing playing: nothing more to report
    step(1);
    EXPECT_EQ(recorder->reports, QList<bool>{false});
}

TEST_F(PlaybackTest, ABeginTimeLongPastReportsAtOnceUnlessRepeatingForever) {
    for (bool repeating : {false, true}) {
        recorder->reports.clear();
        auto n = node();
        auto a = animationOn(QFNAnimationTypeAlpha, {n});
        a->setRepeatForever(repeating);
        // The 2 s run would have ended 8 s ago. Without repeats there is nothing left to play,
        // while an endless run is still under way.
        a->setBeginTime(clock->now() - 10);
        a->addKeyframeWithValue(QVariant(1.0), 0);
        a->addKeyframeWithValue(QVariant(0.0), 2);
        a->start();
        if (repeating) {
            EXPECT_TRUE(recorder->reports.isEmpty());
            EXPECT_TRUE(n->animationForKey(a->animationKey()));
        } else {
            // No drain comes before this check: the failure is reported from within start().
            EXPECT_EQ(recorder->reports, QList<bool>{false});
            EXPECT_EQ(n->animationForKey(a->animationKey()), nullptr);
            EXPECT_DOUBLE_EQ(n->opacity(), 1.0); // nothing was applied
        }
    }
}

TEST_F(PlaybackTest, TargetsAreCountedAndTheDelegateHearsOnceAfterTheLast) {
    auto first = node(), second = node();
    auto a = animationOn(QFNAnimationTypeAlpha, {first, second});
    a->addKeyframeWithValue(QVariant(1.0), 0);
    a->addKeyframeWithValue(QVariant(0.0), 1);
    a->start();
    EXPECT_EQ(a->numberOfAnimatingTargets(), 2);
    // Takes the run off the node without going through the animation. Its end still reaches the
    // animation through the queue and lowers the count, but the delegate waits for the second
    // target.
    first->removeAnimationForKey(a->animationKey());
    foundation::MainQueue::main().drain();
    EXPECT_EQ(a->numberOfAnimatingTargets(), 1);
    EXPECT_TRUE(recorder->reports.isEmpty());
    step(1.5);
    // The run removed early does not turn the final report into a failure.
    EXPECT_EQ(recorder->reports, QList<bool>{true});

    recorder->reports.clear();
    a->setTargets({});
    a->start();
    EXPECT_EQ(recorder->reports, QList<bool>{false}); // no targets: told at once
}

TEST_F(PlaybackTest, StartAfterPauseResumesWithoutAddingARun) {
    auto first = node(), second = node();
    auto a = animationOn(QFNAnimationTypePosition, {first, second});
    a->setResets(true);
    addLinearPosition(*a, {0, 0}, 0);
    addLinearPosition(*a, {100, 0}, 2);
    a->start();
    step(0.5);
    a->pause();
    const auto run = first->animationForKey(a->animationKey());
    const Vector3 held = presentedPosition(*first);
    // A quarter of the way through, 25 of 100 is added to the node's x of 10, which the reset left
    // in place.
    EXPECT_NEAR(held.x, 35, 0.01);
    // Longer than the whole animation, so a pause that failed to hold would show as a moved
    // position or a report.
    step(5);
    EXPECT_EQ(presentedPosition(*first), held);
    EXPECT_TRUE(recorder->reports.isEmpty());
    a->start();
    // The same object as before the pause, so the run was resumed and not replaced.
    EXPECT_EQ(first->animationForKey(a->animationKey()), run);
    EXPECT_EQ(a->numberOfAnimatingTargets(), 2);
    step(1.0);
    EXPECT_NEAR(presentedPosition(*first).x, 85, 0.01); // 1.5 s of 2 played
    step(0.6);
    EXPECT_EQ(recorder->reports, QList<bool>{true});

    // Only one target paused: a fresh run replaces both, and the replaced ones only lower the count.
    recorder->reports.clear();
    a->start();
    step(0.5);
    first->pauseAnimationForKey(a->animationKey());
    a->start();
    EXPECT_FALSE(first->isAnimationPaused(a->animationKey()));
    // Drains the reports of the two replaced runs. They must not reach the delegate as the end of
    // the new run.
    step(0.01);
    EXPECT_TRUE(recorder->reports.isEmpty());
    step(2.1);
    EXPECT_EQ(recorder->reports, QList<bool>{true});
}

// Keyframe x and y are divided by the drawn scale of 0.5, so 1 and 2 become 2 and 4, while z stays
// as given. Additive without resets, the model is 1 + 4 = 5 and the first offset 2 - 4 = -2. Not
// additive with resets, the node's scale of 1 is taken off, leaving 1 and 3.
TEST_F(PlaybackTest, ScaleKeyframesAreDividedByTheDrawnScale) {
    struct Case {
        bool additive, resets;
        Vector3 model;
        Vector3 firstValue, lastValue;
    } cases[] = {
        {true, false, {5, 5, 2}, {-2, -2, 0}, {0, 0, 0}},
        {false, false, {4, 4, 1}, {-2, -2, 0}, {0, 0, 0}},
        {true, true, {1, 1, 1}, {2, 2, 1}, {4, 4, 1}},
        {false, true, {1, 1, 1}, {1, 1, 0}, {3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "additive " << c.additive << " resets " << c.resets);
        auto n = node();
        n->drawnScale_ = {0.5, 0.5};
        auto a = animationOn(QFNAnimationTypeScale, {n});
        a->setAdditive(c.additive);
        a->setResets(c.resets);
        a->addKeyframeWithValue(QVariant::fromValue(Vector3{1, 1, 1}), 0);
        a->addKeyframeWithValue(QVariant::fromValue(Vector3{2, 2, 1}), 1);
        a->start();
        EXPECT_EQ(n->scale(), c.model);
        auto grow = std::dynamic_pointer_cast<animation::KeyframeAnimation>(groupOn(*n, *a)->animations().front());
        EXPECT_EQ(grow->keyPath(), QStringLiteral("scale"));
        EXPECT_EQ(grow->values().first().value<Vector3>(), c.firstValue);
        EXPECT_EQ(grow->values().last().value<Vector3>(), c.lastValue);
    }
}

TEST_F(PlaybackTest, RotationPlaysRelativeToTheNodesAngle) {
    auto n = node();
    n->setRotation(Vector4{0, 0, 1, 1.0f});
    auto a = animationOn(QFNAnimationTypeRotation, {n});
    a->addKeyframeWithValue(QVariant(0.0), 0);
    a->addKeyframeWithValue(QVariant(2.0), 1);
    a->start();
    EXPECT_FLOAT_EQ(n->rotation().w, 3.0f); // additive: the last angle on top of the node's
    auto turn = std::dynamic_pointer_cast<animation::KeyframeAnimation>(groupOn(*n, *a)->animations().front());
    // Offsets are measured from the last keyframe: 0 - 2 = -2 at the start and 2 - 2 = 0 at the
    // end, where the model's angle of 3 shows unchanged.
    EXPECT_FLOAT_EQ(turn->values().first().value<Vector4>().w, -2.0f);
    EXPECT_FLOAT_EQ(turn->values().last().value<Vector4>().w, 0.0f);
}

// With all keyframes at time 0 there is no duration to play: start() writes the final value and
// adds no run, yet success is still reported through the queue.
TEST_F(PlaybackTest, AnInstantSetAppliesItsFinalValuesAndReportsSuccess) {
    auto faded = node();
    auto alpha = animationOn(QFNAnimationTypeAlpha, {faded});
    alpha->addKeyframeWithValue(QVariant(0.3), 0);
    alpha->start();
    EXPECT_FLOAT_EQ(float(faded->opacity()), 0.3f);
    EXPECT_EQ(faded->animationForKey(alpha->animationKey()), nullptr);
    EXPECT_TRUE(recorder->reports.isEmpty());
    foundation::MainQueue::main().drain();
    EXPECT_EQ(recorder->reports, QList<bool>{true});

    // Several keyframes all at time 0, and a begin time in the past, still set the last one.
    recorder->reports.clear();
    // The keyframes carry only x and y, so the z of 3 has to survive the move.
    auto moved = node({10, 10, 3});
    auto position = animationOn(QFNAnimationTypePosition, {moved});
    position->setAdditive(false);
    position->setBeginTime(clock->now() - 10);
    addLinearPosition(*position, {1, 2}, 0);
    addLinearPosition(*position, {30, 40}, 0);
    position->start();
    EXPECT_EQ(moved->position(), (Vector3{30, 40, 3}));
    foundation::MainQueue::main().drain();
    EXPECT_EQ(recorder->reports, QList<bool>{true});
}

// The success of an instant set is still waiting in the queue when stop() is called. The delegate
// must hear one failure and no success.
TEST_F(PlaybackTest, AStopBeforeAnInstantSetHasReportedWins) {
    auto faded = node();
    auto alpha = animationOn(QFNAnimationTypeAlpha, {faded});
    alpha->addKeyframeWithValue(QVariant(0.3), 0);
    alpha->start();
    alpha->stop();
    foundation::MainQueue::main().drain();
    EXPECT_EQ(recorder->reports, QList<bool>{false});

    // A group repeating such a set for ever ends when it is stopped.
    struct GroupRecorder : QFNActionDelegate {
        QList<std::pair<QFNAction*, bool>> reports;
        std::function<void()> runaway;
        void didFinishAction(const std::shared_ptr<QFNAction>& action, bool finished) override {
            reports.append({action.get(), finished});
            // Without an end the repeats would never let the queue empty.
            if (reports.size() == 20) runaway();
        }
    };
    auto child = animationOn(QFNAnimationTypeAlpha, {faded});
    child->addKeyframeWithValue(QVariant(0.5), 0);
    auto group =
        QFNActionGroup::actionWithActions({child}, QFNActionGroupRunOrderSequential, QFNActionGroupRepeatForever);
    auto groupRecorder = std::make_shared<GroupRecorder>();
    // Emptying the targets makes the child's next start report failure at once, as a way out of
    // passes that keep succeeding.
    groupRecorder->runaway = [child] { child->setTargets({}); };
    group->setDelegate(groupRecorder);
    group->start();
    // The first pass reports, the second starts, and the stop comes before it reports.
    foundation::dispatchAsyncMain([group] { group->stop(); });
    foundation::MainQueue::main().drain();
    // The group's delegate hears of the child as well as the group: the child's first pass, its
    // stopped second pass, then the group itself.
    ASSERT_EQ(groupRecorder->reports.size(), 3);
    EXPECT_EQ(groupRecorder->reports.at(1), std::make_pair(static_cast<QFNAction*>(child.get()), false));
    EXPECT_EQ(groupRecorder->reports.at(2), std::make_pair(static_cast<QFNAction*>(group.get()), false));
    // An empty queue shows that no further pass was started after the stop.
    EXPECT_EQ(foundation::MainQueue::main().pendingCount(), 0u);
}
