/*
 * Checks how begin time, duration, speed, offset, repeats and fill turn clock time into a shown
 * value. A test gives a TestTarget a model value, adds a ramp or group under a key, moves the
 * manual clock and compares. Values read through scalar() follow the clock at once, while the
 * target's shown and clears change when the animator samples a frame, as step() makes it do.
 * Delegate reports are counted after drain() has run the main queue. Absolute times in the tests
 * rely on the clock reading 100 when a test begins.
 */
#include "support.h"

#include <cmath>
#include <limits>

using namespace animation;

TEST_F(AnimationTest, GroupChildrenRunFromTheirOwnBeginTimes) {
    TestTarget node;
    // The model value lies outside both ramps, so a reading that fell back to the model cannot
    // pass for an animated one.
    node.model["x"] = -1.0;
    auto first = ramp("x", 0, 10, 1.0);
    auto second = ramp("x", 10, 30, 1.0);
    // A child's begin time counts from the start of its group, not in media time: this child runs
    // from 101 to 102 on the clock.
    second->setBeginTime(1.0);
    auto group = AnimationGroup::animation();
    group->setAnimations({first, second});
    group->setDuration(2.0);
    node.addAnimation(group, "g");
    struct Case {
        double t, v;
    };
    // At 1.99 the second child is 0.99 into its run: 10 + 20 * 0.99 = 29.8. At 1.0 the first child
    // hands over to the second, and both ramps meet at 10 there.
    for (Case c : {Case{0.5, 5}, Case{1.0, 10}, Case{1.5, 20}, Case{1.99, 29.8}}) {
        clock->set(100 + c.t);
        EXPECT_NEAR(node.scalar("x"), c.v, 1e-9) << c.t;
    }
    // A child outside its span shows nothing; the group's duration cuts children off.
    auto late = ramp("y", 0, 1, 5.0);
    // The child alone would run from 0.5 to 5.5, but the group ends at 1.0, so only its first half
    // second can show.
    late->setBeginTime(0.5);
    auto g2 = AnimationGroup::animation();
    g2->setAnimations({late});
    g2->setDuration(1.0);
    node.model["y"] = 7.0;
    // Turned back before adding, so that the group begins at 100 and the times below count from
    // there.
    clock->set(100);
    node.addAnimation(g2, "g2");
    clock->set(100.25);
    EXPECT_EQ(node.scalar("y"), 7.0);
    // The child is 0.25 s into its 5 s: 0.25 / 5 = 0.05.
    clock->set(100.75);
    EXPECT_NEAR(node.scalar("y"), 0.05, 1e-12);
    // Reaches 101.25, past the group's end at 101 though well inside the child's own 5 s.
    step(0.5);
    EXPECT_EQ(node.scalar("y"), 7.0);
}

TEST_F(AnimationTest, RemovingAGroupReturnsTheModelValue) {
    TestTarget node;
    node.model["x"] = 42.0;
    auto group = AnimationGroup::animation();
    group->setAnimations({ramp("x", 0, 10, 2.0)});
    group->setDuration(2.0);
    node.addAnimation(group, "g");
    step(1.0);
    EXPECT_EQ(node.shown.value("x").toDouble(), 5.0);
    // The result tells whether the key held an animation, so the second removal below gives false.
    EXPECT_TRUE(node.removeAnimationForKey("g"));
    // The reading is back at the model at once, but the target itself is told only by the next
    // frame. That is why the animator still counts as animating below.
    EXPECT_EQ(node.scalar("x"), 42.0);
    EXPECT_FALSE(node.removeAnimationForKey("g"));
    EXPECT_TRUE(Animator::shared().isAnimating()); // one more frame to draw
    step(0.1);                                     // the next frame hands the target its model value back, once
    EXPECT_EQ(node.clears, 1);
    step(0.1);
    EXPECT_EQ(node.clears, 1);
    // With the clearing delivered, the animator lets go of the target.
    EXPECT_EQ(Animator::shared().targetCount(), 0);
}

TEST_F(AnimationTest, FillForwardsKeepsTheLastValue) {
    TestTarget node;
    node.model["x"] = 42.0;
    auto kept = ramp("x", 0, 10, 1.0);
    kept->setFillMode(FillMode::Forwards);
    // Needed beside the fill mode: an animation removed at its end would leave nothing to hold the
    // last value.
    kept->setRemovedOnCompletion(false);
    node.addAnimation(kept, "kept");
    step(5.0);
    EXPECT_EQ(node.scalar("x"), 10.0);
    EXPECT_EQ(node.shown.value("x").toDouble(), 10.0);
    EXPECT_EQ(node.animationKeys(), QStringList{"kept"});
    // Without the fill it shows the model once over, though it stays.
    auto plain = ramp("x", 0, 10, 1.0);
    plain->setRemovedOnCompletion(false);
    // Adding under a key in use replaces the animation there, so the earlier fill no longer holds
    // x at 10.
    node.addAnimation(plain, "kept");
    step(2.0);
    EXPECT_EQ(node.scalar("x"), 42.0);
    EXPECT_TRUE(node.animationForKey("kept"));
    // A fill-forwards group holds its children's last values too.
    auto child = ramp("y", 0, 10, 1.0);
    child->setFillMode(FillMode::Forwards);
    auto group = AnimationGroup::animation();
    group->setAnimations({child});
    group->setDuration(2.0);
    node.model["y"] = 0.0;
    node.addAnimation(group, "g");
    // Time 1.5 is past the child's end at 1.0 but inside the group's 2.0, where the child's fill
    // has to supply the value. No frame is drawn, as scalar() needs none.
    clock->advance(1.5);
    EXPECT_EQ(node.scalar("y"), 10.0);
}

TEST_F(AnimationTest, FillBackwardsShowsTheStartBeforeTheBeginTime) {
    TestTarget node;
    node.model["x"] = 42.0;
    auto a = ramp("x", 0, 10, 1.0);
    // Outside a group the begin time is absolute media time, hence the sum with the current time.
    a->setBeginTime(currentMediaTime() + 2.0);
    node.addAnimation(a, "later");
    step(1.0);
    EXPECT_EQ(node.scalar("x"), 42.0);
    a = ramp("x", 0, 10, 1.0);
    a->setBeginTime(currentMediaTime() + 2.0);
    a->setFillMode(FillMode::Backwards);
    // Replaces the waiting animation. The clock is at 101, so this one begins at 103: the next
    // step reaches 102, where the fill shows 0, and the one after reaches 103.5, halfway.
    node.addAnimation(a, "later");
    step(1.0);
    EXPECT_EQ(node.scalar("x"), 0.0);
    step(1.5);
    EXPECT_EQ(node.scalar("x"), 5.0);
}

TEST_F(AnimationTest, RepeatAndAutoreverse) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 1.0);
    // One repeat is a pass there and back, so the whole run takes 2 * 2 * 1 s = 4 s.
    a->setRepeatCount(2);
    a->setAutoreverses(true);
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "bounce");
    struct Case {
        double t, v;
    };
    // At 1.25 the value is a quarter of the way back, 10 - 2.5 = 7.5. At 2.25 the second repeat
    // has begun and climbs again, and 3.5 is halfway down its return.
    for (Case c : {Case{0.25, 2.5}, Case{1.25, 7.5}, Case{1.75, 2.5}, Case{2.25, 2.5}, Case{3.5, 5}}) {
        clock->set(100 + c.t);
        EXPECT_NEAR(node.scalar("x"), c.v, 1e-9) << c.t;
    }
    // Just short of the end a frame must report no stop, which pins the end to 104 and not
    // earlier.
    clock->set(103.9);
    Animator::shared().sample();
    drain();
    EXPECT_EQ(r->stops, 0);
    clock->set(104.0); // two passes there and back
    Animator::shared().sample();
    drain();
    EXPECT_EQ(r->finished, 1);
    EXPECT_TRUE(node.animationKeys().isEmpty());
}

TEST_F(AnimationTest, FractionalAndEndlessRepeats) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 1.0);
    // Two and a half passes of 1 s end at 102.5. The fill then holds the value reached there, 5,
    // and not the ramp's final 10.
    a->setRepeatCount(2.5);
    a->setFillMode(FillMode::Forwards);
    a->setRemovedOnCompletion(false);
    node.addAnimation(a, "a");
    clock->set(110);
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-9); // stops halfway through the third pass
    auto endless = ramp("y", 0, 10, 1.0);
    endless->setRepeatCount(kRepeatForever);
    auto r = std::make_shared<Recorder>();
    endless->setDelegate(r);
    node.model["y"] = 0.0;
    node.addAnimation(endless, "f");
    // A thousand whole passes drop out and leave 0.25 of a pass, giving 2.5.
    step(1000.25);
    drain();
    EXPECT_NEAR(node.scalar("y"), 2.5, 1e-6);
    EXPECT_EQ(r->stops, 0);
    // Taking away a running animation still reports a stop, but with the finished flag false, so
    // only stops goes up.
    node.removeAnimationForKey("f");
    drain();
    EXPECT_EQ(r->stops, 1);
    EXPECT_EQ(r->finished, 0);
}

TEST_F(AnimationTest, SpeedZeroWithATimeOffsetFreezesThere) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto group = AnimationGroup::animation();
    auto child = ramp("x", 0, 20, 2.0);
    group->setAnimations({child});
    group->setDuration(2.0);
    // At speed 0 the passing clock adds nothing and the offset alone sets the position: 1.5 s of 2
    // s gives 20 * 0.75 = 15. The end is not reached by waiting, so no stop is reported.
    group->setSpeed(0);
    group->setTimeOffset(1.5);
    auto r = std::make_shared<Recorder>();
    group->setDelegate(r);
    node.addAnimation(group, "scrub");
    for (double dt : {0.0, 1.0, 10.0, 1000.0}) {
        step(dt);
        EXPECT_NEAR(node.scalar("x"), 15.0, 1e-12);
        EXPECT_NEAR(node.shown.value("x").toDouble(), 15.0, 1e-12);
    }
    drain();
    EXPECT_EQ(r->stops, 0);
    // Scrubbing to or past the end shows the end, not a wrapped-around start.
    for (double offset : {2.0, 7.0}) {
        // The copy keeps the speed of 0, the duration and the child. Added under the same key, it
        // takes the place of the group before it.
        auto g = std::static_pointer_cast<AnimationGroup>(group->copy());
        g->setTimeOffset(offset);
        node.addAnimation(g, "scrub");
        step(1.0);
        EXPECT_NEAR(node.scalar("x"), 20.0, 1e-12) << offset;
    }
}

TEST_F(AnimationTest, TimeOffsetStartsPartWayAndWrapsAround) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 20, 2.0);
    // The offset moves the starting point without shortening the run. At 101.5 the position is 1.5
    // + 1.0 = 2.5, which wraps to 0.5 of 2 s and gives 5.
    a->setTimeOffset(1.0);
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "a");
    EXPECT_NEAR(node.scalar("x"), 10.0, 1e-12);
    clock->set(100.5);
    EXPECT_NEAR(node.scalar("x"), 15.0, 1e-12);
    clock->set(101.5);
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12);
    step(0.5); // two seconds in all
    drain();
    EXPECT_EQ(r->finished, 1);
}

TEST_F(AnimationTest, SpeedScalesTheRun) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 2.0);
    // Twice the speed plays the 2 s in 1 s of clock time: halfway at 100.5, finished at 101.
    a->setSpeed(2.0);
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "a");
    clock->set(100.5);
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12);
    step(0.5);
    drain();
    EXPECT_EQ(r->finished, 1);
}

TEST_F(AnimationTest, AbsoluteBeginTimeInThePastStartsPartWay) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 2.0);
    // One of the two seconds has already passed when it is added, so it shows 5 straight away.
    a->setBeginTime(currentMediaTime() - 1.0);
    node.addAnimation(a, "a");
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12);
}

TEST_F(AnimationTest, PauseAndResumeKeepThePosition) {
    TestTarget node;
    node.model["x"] = -1.0;
    node.addAnimation(ramp("x", 0, 10, 4.0), "a");
    step(1.0);
    node.pauseAnimationForKey("a");
    EXPECT_TRUE(node.isAnimationPaused("a"));
    step(100.0);
    EXPECT_NEAR(node.scalar("x"), 2.5, 1e-12);
    EXPECT_NEAR(node.shown.value("x").toDouble(), 2.5, 1e-12);
    EXPECT_TRUE(node.animationForKey("a")); // time stands still: it does not end
    // Picks up at the 1 s mark where it was paused. One more second makes 2 of 4, so the 100 s in
    // between do not count.
    node.resumeAnimationForKey("a");
    EXPECT_FALSE(node.isAnimationPaused("a"));
    step(1.0);
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12);
    EXPECT_FALSE(node.isAnimationPaused("missing"));
    node.pauseAnimationForKey("missing"); // nothing there: nothing happens
}

TEST_F(AnimationTest, ZeroDurationEndsAtOnce) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 0.0);
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "a");
    // No time passes, but a frame is drawn, and that is what ends the animation.
    step(0.0);
    drain();
    EXPECT_EQ(r->finished, 1);
    EXPECT_EQ(node.scalar("x"), -1.0);
}

TEST_F(AnimationTest, NonFiniteTimingIsReplacedNotPropagated) {
    TestTarget node;
    node.model["x"] = -1.0;
    auto a = ramp("x", 0, 10, 2.0);
    a->setSpeed(std::nan(""));
    a->setTimeOffset(std::numeric_limits<double>::infinity());
    a->setBeginTime(std::nan(""));
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "a");
    clock->set(101.0);
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12); // speed 1, no offset, begins when added
    step(1.0);
    drain();
    EXPECT_EQ(r->finished, 1);
    // A curve whose y leaves [0, 1] cannot push a discrete pick out of range.
    auto d = KeyframeAnimation::animationWithKeyPath("x");
    d->setValues({1.0, 2.0, 3.0});
    // Discrete mode shows one of the listed values and blends none, so the check below can compare
    // doubles exactly.
    d->setCalculationMode(CalculationMode::Discrete);
    d->setDuration(1.0);
    d->setTimingFunction(TimingFunction(0.1f, 3.0f, 0.9f, -2.0f));
    node.addAnimation(d, "d");
    for (double t : {0.1, 0.5, 0.9}) {
        // The earlier part of the test left the clock at 102, which is when this animation was
        // added.
        clock->set(102.0 + t);
        const double v = node.scalar("x");
        EXPECT_TRUE(v == 1.0 || v == 2.0 || v == 3.0) << v;
    }
}
