/*
 * Runs animations on fake targets under a hand-driven clock and checks what targets show, what
 * delegates hear and when. Time moves in separate stages: setting or advancing the clock changes
 * what a direct read such as scalar() computes, step() moves the clock and samples a frame that
 * hands values to the targets, and drain() delivers the queued start, stop and completion reports.
 * The clock starts at 100, so worked times below count from there. Expectations placed between
 * step() and drain() depend on that split, so merging or reordering the two changes what is being
 * tested.
 */
#include "support.h"

#include <platform/animation/transaction.h>

#include <functional>
#include <utility>
#include <vector>

using namespace animation;

TEST_F(AnimationTest, ReplacingByKeyReportsNotFinishedOnceOnALaterTurn) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto first = ramp("x", 0, 10, 2.0);
    auto r1 = std::make_shared<Recorder>();
    first->setDelegate(r1);
    node.addAnimation(first, "k");
    auto second = ramp("x", 0, 10, 2.0);
    auto r2 = std::make_shared<Recorder>();
    second->setDelegate(r2);
    node.addAnimation(second, "k");
    EXPECT_EQ(r1->stops, 0); // never inside the call that replaced it
    EXPECT_EQ(node.animationForKey("k"), second);
    // The replaced run hears its start as well as its stop, although it was replaced before any
    // step, so a delegate can rely on the two coming as a pair.
    drain();
    EXPECT_EQ(r1->starts, 1);
    EXPECT_EQ(r1->stops, 1);
    EXPECT_EQ(r1->finished, 0);
    EXPECT_EQ(r2->starts, 1);
    EXPECT_EQ(r2->stops, 0);
    // Running to the end reports finished once.
    step(2.0);
    // The step lands exactly on the end of the two-second ramp, yet the stop is still waiting in
    // the queue until the drain.
    EXPECT_EQ(r2->stops, 0);
    drain();
    EXPECT_EQ(r2->stops, 1);
    EXPECT_EQ(r2->finished, 1);
    step(1.0);
    // The run under this key has already ended, so removing it must not produce a second stop for
    // either recorder.
    node.removeAnimationForKey("k");
    drain();
    EXPECT_EQ(r1->stops, 1);
    EXPECT_EQ(r2->stops, 1);
}

TEST_F(AnimationTest, GroupRunToItsEndReportsFinishedAndHandlersGetTheAnimation) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto group = AnimationGroup::animation();
    group->setAnimations({ramp("x", 0, 10, 1.0)});
    group->setDuration(1.0);
    group->setValueForKey(QString("tag"), "name");
    AnimationRef started, stopped;
    bool flag = false;
    // Both handlers capture locals by reference, which works because the drain that calls them
    // happens before those locals leave scope.
    group->setStartHandler([&](const AnimationRef& a) { started = a; });
    group->setStopHandler([&](const AnimationRef& a, bool finished) {
        stopped = a;
        flag = finished;
    });
    node.addAnimation(group, "g");
    step(1.0);
    drain();
    EXPECT_EQ(started, group);
    EXPECT_EQ(stopped, group);
    EXPECT_TRUE(flag);
    // The handler gets the same object that was added, so custom values stored on it can identify
    // the animation when it stops.
    EXPECT_EQ(stopped->valueForKey("name").toString(), "tag");
}

TEST_F(AnimationTest, ALaterBeginTimeReportsTheStartWhenItComes) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto a = ramp("x", 0, 10, 1.0);
    // The begin time is an absolute time on the media clock, here 105. At 104 nothing is reported,
    // and at exactly 105 the start is, so the beginning itself counts as started.
    a->setBeginTime(currentMediaTime() + 5.0);
    auto r = std::make_shared<Recorder>();
    a->setDelegate(r);
    node.addAnimation(a, "a");
    step(4.0);
    drain();
    EXPECT_EQ(r->starts, 0);
    step(1.0);
    drain();
    EXPECT_EQ(r->starts, 1);
}

TEST_F(AnimationTest, OneAnimationOnSeveralTargets) {
    TestTarget a, b;
    a.model["x"] = 0.0;
    b.model["x"] = 100.0;
    auto anim = ramp("x", 0, 10, 1.0);
    // An additive ramp is laid over each target's own model value. Halfway through it adds 5,
    // which gives 0 + 5 on one target and 100 + 5 on the other.
    anim->setAdditive(true);
    auto r = std::make_shared<Recorder>();
    anim->setDelegate(r);
    a.addAnimation(anim, "k");
    b.addAnimation(anim, "k");
    // Moving the clock without sampling is enough here, because scalar() computes the value for
    // the current time by itself.
    clock->set(100.5);
    EXPECT_EQ(a.scalar("x"), 5.0);
    EXPECT_EQ(b.scalar("x"), 105.0);
    step(0.5);
    drain();
    // Each target has its own run of the shared animation, and both runs report to the one
    // recorder, hence two.
    EXPECT_EQ(r->finished, 2);
    // Changing it afterwards does not touch the runs already added.
    anim->setDuration(10);
    a.addAnimation(anim, "k");
    // The run was added at 101 with a duration of 10. At 103 it is two tenths through and shows 2;
    // had it picked up the new duration of 1, it would have ended at 102.
    anim->setDuration(1);
    clock->set(103.0);
    EXPECT_EQ(a.scalar("x"), 2.0);
}

TEST_F(AnimationTest, KeysAndRemoveAll) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto r = std::make_shared<Recorder>();
    for (const char* key : {"b", "a", ""}) {
        auto anim = ramp("x", 0, 10, 1.0);
        anim->setDelegate(r);
        node.addAnimation(anim, key);
    }
    node.addAnimation(ramp("x", 0, 1, 1.0), ""); // an empty key never replaces
    // Keys come back in the order they were added, not sorted.
    EXPECT_EQ(node.animationKeys(), (QStringList{"b", "a"}));
    EXPECT_FALSE(node.animationForKey(""));
    EXPECT_TRUE(node.hasAnimations());
    node.removeAllAnimations();
    EXPECT_FALSE(node.hasAnimations());
    drain();
    // The extra ramp added after the loop has no delegate, so the count covers the three
    // animations from the loop.
    EXPECT_EQ(r->stops, 3);
    EXPECT_EQ(r->finished, 0);
    // Adding a null animation is ignored and leaves the target without runs.
    node.addAnimation(nullptr, "x");
    EXPECT_FALSE(node.hasAnimations());
}

TEST_F(AnimationTest, SamplingWritesPresentationValuesAndHandsBackTheModel) {
    TestTarget node;
    node.model["x"] = 42.0;
    node.addAnimation(ramp("x", 0, 10, 1.0), "a");
    EXPECT_TRUE(Animator::shared().isAnimating());
    step(0.5);
    EXPECT_EQ(node.shown.value("x").toDouble(), 5.0);
    step(0.5);
    // At the end of the run the frame withdraws the presentation value through a clear instead of
    // writing the model's 42 as a value. The target therefore goes back to showing its model.
    EXPECT_FALSE(node.shown.contains("x"));
    EXPECT_EQ(node.clears, 1);
    // The animator lets go of the target in the same frame that ends its last run, with no drain
    // needed first.
    EXPECT_FALSE(Animator::shared().isAnimating());
    EXPECT_EQ(Animator::shared().targetCount(), 0);
}

TEST_F(AnimationTest, TargetsMayDieWhileAnimating) {
    auto r = std::make_shared<Recorder>();
    {
        auto doomed = std::make_unique<TestTarget>();
        doomed->model["x"] = 0.0;
        auto a = ramp("x", 0, 10, 5.0);
        a->setDelegate(r);
        doomed->addAnimation(a, "a");
        TestTarget survivor;
        survivor.model["x"] = 0.0;
        survivor.addAnimation(ramp("x", 0, 10, 5.0), "a");
        step(1.0);
        // The target dies between two frames while its run is still active, so the next frame has
        // to cope with it being gone. The survivor, two seconds into a five-second ramp to 10,
        // must still get its 4.
        doomed.reset();
        step(1.0);
        EXPECT_EQ(survivor.shown.value("x").toDouble(), 4.0);
        EXPECT_EQ(Animator::shared().targetCount(), 1);
    }
    // Leaving the block destroyed the survivor as well, so this frame runs with no live target.
    step(1.0);
    EXPECT_EQ(Animator::shared().targetCount(), 0);
    drain();
    EXPECT_EQ(r->stops, 1); // whoever waits hears that it did not finish
    EXPECT_EQ(r->finished, 0);
}

// A target that animates another from inside a frame.
class Chaining : public TestTarget {
public:
    // Not owned: the other target has to outlive every frame in which this one is handed a value.
    // The test declares it first, so it is destroyed last.
    TestTarget* other = nullptr;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override {
        TestTarget::applyPresentationValue(keyPath, value);
        // Runs for each value handed over, so the hasAnimations() check keeps it from adding the
        // run again while the chained one is active.
        if (other && !other->hasAnimations()) other->addAnimation(ramp("x", 0, 10, 1.0), "chained");
    }
};

TEST_F(AnimationTest, TargetsAddedDuringAFrameAreSampled) {
    TestTarget second;
    second.model["x"] = 0.0;
    Chaining first;
    first.model["x"] = 0.0;
    first.other = &second;
    first.addAnimation(ramp("x", 0, 10, 1.0), "a");
    // The ramp is chained from inside this frame at 100.5, so its first value is its starting
    // value, 0.
    step(0.5);
    EXPECT_TRUE(second.hasAnimations());
    EXPECT_EQ(second.shown.value("x").toDouble(), 0.0);
}

// "opacity" is kept by a material; the node points animations there.
class Remapping : public TestTarget {
public:
    // Translates one name and passes the rest through unchanged. Frames then deliver under the
    // translated path, while callers may go on animating and reading the original name.
    QString resolveKeyPath(const QString& keyPath) const override {
        return keyPath == "opacity" ? QStringLiteral("material.opacity") : keyPath;
    }
};

TEST_F(AnimationTest, KeyPathsAreResolvedByTheTarget) {
    Remapping node;
    node.model["material.opacity"] = 1.0;
    node.addAnimation(ramp("opacity", 1, 0, 1.0), "fade");
    step(0.5);
    EXPECT_EQ(node.shown.value("material.opacity").toDouble(), 0.5);
    EXPECT_FALSE(node.shown.contains("opacity"));
    // Reading goes through the same translation, so the old name finds the run even though the
    // value is stored under the material's path.
    EXPECT_EQ(node.scalar("opacity"), 0.5);
}

// ---- Transactions ----

TEST_F(AnimationTest, TransactionWithActionsDisabledChangesAtOnce) {
    TestTarget node;
    node.model["position"] = QPointF(0, 0);
    Transaction::begin();
    Transaction::setAnimationDuration(1.0);
    // Overrides the duration set just above: with actions disabled, a set changes the model and
    // adds no run, however long the transaction's duration is.
    Transaction::setDisableActions(true);
    node.set("position", QPointF(50, 50));
    Transaction::commit();
    EXPECT_FALSE(node.hasAnimations());
    EXPECT_EQ(node.point("position"), QPointF(50, 50));
    // Outside any transaction there is no implicit animation either.
    node.set("position", QPointF(60, 60));
    EXPECT_FALSE(node.hasAnimations());
}

TEST_F(AnimationTest, TimedTransactionMakesShortImplicitAnimations) {
    TestTarget node;
    node.model["position"] = QPointF(0, 0);
    // Each call is a transaction of its own, because the scoped object commits when the lambda
    // returns. The duration therefore doesn't carry over to the next drag.
    auto drag = [&](QPointF p) {
        ScopedTransaction t;
        Transaction::setAnimationDuration(0.01);
        node.set("position", p);
    };
    drag(QPointF(100, 0));
    // An implicit animation uses the key path as its key, which is why a second drag replaces the
    // first run rather than adding another beside it.
    EXPECT_EQ(node.animationKeys(), QStringList{"position"});
    // The model takes the final value at once; the run only affects what is shown on the way
    // there.
    EXPECT_EQ(node.model["position"].toPointF(), QPointF(100, 0));
    clock->advance(0.005);
    EXPECT_EQ(node.point("position"), QPointF(50, 0));
    // The next touch starts from where the node shows, not from the old model value.
    drag(QPointF(100, 100));
    // The new run starts at the shown (50, 0), so there is no jump when it replaces the old one.
    // Halfway to (100, 100) it passes (75, 50), as the next checks expect.
    EXPECT_EQ(node.point("position"), QPointF(50, 0));
    clock->advance(0.005);
    // The coordinates are compared as plain doubles, and fractions such as 0.005 are not exact in
    // binary, hence the tolerance.
    EXPECT_NEAR(node.point("position").x(), 75, 1e-9);
    EXPECT_NEAR(node.point("position").y(), 50, 1e-9);
    // Stepping past the end also samples, which removes the finished run; the position is then
    // read from the model.
    step(0.01);
    EXPECT_FALSE(node.hasAnimations());
    EXPECT_EQ(node.point("position"), QPointF(100, 100));
}

TEST_F(AnimationTest, NestedTransactionsInheritWhatTheyDoNotSet) {
    TestTarget node;
    node.model["x"] = 0.0;
    const TimingFunction easeIn = TimingFunction::named(TimingFunctionName::EaseIn);
    Transaction::begin();
    Transaction::setAnimationDuration(2.0);
    Transaction::setAnimationTimingFunction(easeIn);
    Transaction::begin();
    EXPECT_EQ(Transaction::depth(), 2);
    EXPECT_EQ(Transaction::animationDuration(), 2.0);
    // Uses the duration and the curve of the outer transaction, as the inner one has set neither.
    node.set("x", 10.0);
    // Applies from here to the inner commit. The change of "x" made before it keeps its animation,
    // while "y" gets none, and the outer transaction still reports actions as enabled afterwards.
    Transaction::setDisableActions(true);
    node.set("y", 5.0);
    Transaction::commit();
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::commit();
    Transaction::commit(); // none open: ignored
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_EQ(Transaction::animationDuration(), 0.0);
    EXPECT_EQ(node.animationKeys(), QStringList{"x"});
    clock->advance(1.0);
    // One second into a two-second run is progress 0.5, which the inherited curve bends before it
    // is scaled by 10. A lost curve would give a plain 5.
    EXPECT_NEAR(node.scalar("x"), 10 * easeIn.evaluate(0.5), 1e-12);
}

TEST_F(AnimationTest, CompletionBlockRunsAfterTheTransactionsAnimations) {
    TestTarget a, b;
    a.model["x"] = 0.0;
    b.model["x"] = 0.0;
    int done = 0;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++done; });
    a.addAnimation(ramp("x", 0, 1, 1.0), "k");
    Transaction::begin();
    // Added in a nested transaction with no block of its own, yet the outer block waits for it
    // too. The run on a ends at 101 and this one at 102, so nothing may be called at 101.
    b.addAnimation(ramp("x", 0, 1, 2.0), "k");
    Transaction::commit();
    Transaction::commit();
    step(1.0);
    drain();
    EXPECT_EQ(done, 0);
    step(1.0);
    drain();
    EXPECT_EQ(done, 1);
    // With nothing inside it still runs, on a later turn.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++done; });
    Transaction::commit();
    // The block must not run from inside commit(), even with nothing to wait for, so callers can
    // rely on it coming later.
    EXPECT_EQ(done, 1);
    drain();
    EXPECT_EQ(done, 2);
}

// Writes the boxed forms through the typed ones, as a target with its own field table does.
class TypedFirst : public animation::Animatable {
public:
    // The model value, kept apart from shownX, which receives what frames hand over. They start
    // different so that a mix-up of the two is visible.
    double x = 3;
    double shownX = 0;
    // Reads through the typed form, which passes unknown paths to the base class. If the base
    // answered by calling this boxed form again, the two would call each other without end.
    QVariant modelValueForKeyPath(const QString& keyPath) const override {
        Value v;
        return readModelValue(keyPathId(keyPath), v) ? v.toVariant() : QVariant();
    }
    // The same loop threatens on the writing side, since unknown paths reach the base class's
    // typed form from here.
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override {
        applyTypedPresentationValue(keyPathId(keyPath), Value::fromVariant(value));
    }
    bool readModelValue(KeyPathId id, Value& out) const override {
        if (id == keyPathId("x")) {
            out = Value::scalar(x);
            return true;
        }
        // The base class gives the answer for paths this target does not know, and a false result
        // becomes an invalid QVariant in the boxed form.
        return Animatable::readModelValue(id, out);
    }
    void applyTypedPresentationValue(KeyPathId id, const Value& v) override {
        if (id == keyPathId("x"))
            shownX = v.toScalar();
        else
            Animatable::applyTypedPresentationValue(id, v);
    }
};

TEST_F(AnimationTest, DefaultsDoNotCircleBackOnTargetsWrittenTypedFirst) {
    TypedFirst node;
    EXPECT_FALSE(node.modelValueForKeyPath("unknown").isValid());
    auto a = ramp("x", 0, 10, 1.0);
    a->setAdditive(true);
    node.addAnimation(a, "x");
    // Sends a path the target does not know through the frame as well, so the base class's
    // defaults are exercised by sampling and not just by direct reads.
    node.addAnimation(ramp("unknown", 0, 10, 1.0), "u");
    step(0.5);
    // Halfway, the additive ramp contributes 5 on top of the model's 3. The frame's value and a
    // direct read must agree on 8.
    EXPECT_EQ(node.shownX, 8.0);
    EXPECT_EQ(node.presentationValue("x").toDouble(), 8.0);
}

namespace {

// A group of one curved ramp of "x": the shape frames sample many of at once.
AnimationRef curvedRamp(double from, double to, double duration) {
    auto ramp = KeyframeAnimation::animationWithKeyPath("x");
    ramp->setValues({from, to});
    // One curve per stretch between neighbouring values, so two values take one curve. With equal
    // ends, as in curvedRamp(7, 7, 4.0), the result is constant whatever the curve.
    ramp->setTimingFunctions({TimingFunction::named(TimingFunctionName::EaseIn)});
    ramp->setDuration(duration);
    auto group = AnimationGroup::animation();
    group->setAnimations({ramp});
    group->setDuration(duration);
    return group;
}

// Does something once, from inside the frame that hands it its value.
class Meddler : public TestTarget {
public:
    std::function<void()> once;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override {
        TestTarget::applyPresentationValue(keyPath, value);
        // The function is taken out of the member before it is called, so values handed over while
        // it runs, or in later frames, do not start it again. The local also keeps the callable
        // alive during the call.
        if (auto f = std::exchange(once, nullptr)) f();
    }
};

} // namespace

// Frames work out the values of many targets before handing them over; a handler that
// changes another target meanwhile must still find the change in that same frame, as if
// each target were sampled only after the ones before it had their values.
TEST_F(AnimationTest, HandlersChangingLaterTargetsTakeEffectInTheSameFrame) {
    struct Case {
        const char* name;
        size_t meddler, victim; // 45 targets: meddler and victim may share a batch or not
        // Takes the vector by reference because an action may destroy or append entries. Appending
        // can move the unique_ptrs but not the targets they own, so the one being served stays
        // where it is.
        std::function<void(std::vector<std::unique_ptr<Meddler>>&, size_t victim)> act;
        // Null for the cases that destroy the victim, since there is no target left to inspect;
        // those count the remaining targets instead.
        std::function<void(const Meddler& victim, double others)> check;
    };
    const Case cases[] = {
        {"destroys the next target", 3, 4, [](auto& t, size_t v) { t[v].reset(); }, nullptr},
        {"destroys a target many after", 3, 44, [](auto& t, size_t v) { t[v].reset(); }, nullptr},
        {"removes the next target's run", 3, 4, [](auto& t, size_t v) { t[v]->removeAnimationForKey("r"); },
         [](const Meddler& v, double) {
             // The run was removed before the victim's turn in the frame, so it gets its clear in
             // this frame and no value computed earlier may follow.
             EXPECT_EQ(v.clears, 1);
             EXPECT_FALSE(v.shown.contains("x"));
         }},
        {"replaces the next target's run", 3, 4,
         [](auto& t, size_t v) { t[v]->addAnimation(curvedRamp(7, 7, 4.0), "r"); },
         [](const Meddler& v, double) { EXPECT_EQ(v.shown.value("x").toDouble(), 7.0); }},
        {"adds a run to a later target", 20, 40,
         [](auto& t, size_t v) { t[v]->addAnimation(ramp("y", 3, 3, 4.0), "y"); },
         [](const Meddler& v, double others) {
             // The new run's value appears at once and the victim's existing run of "x" carries on
             // undisturbed.
             EXPECT_EQ(v.shown.value("y").toDouble(), 3.0);
             EXPECT_EQ(v.shown.value("x").toDouble(), others);
         }},
        {"pauses an earlier-started target", 3, 4, [](auto& t, size_t v) { t[v]->pauseAnimationForKey("r"); },
         [](const Meddler& v, double others) { EXPECT_EQ(v.shown.value("x").toDouble(), others); }},
        {"the last target adds a target", 44, 0,
         [](auto& t, size_t) {
             t.push_back(std::make_unique<Meddler>());
             t.back()->model["x"] = 0.0;
             // This becomes entry 45, appended while the last of the original targets is being
             // served. It must still show its 7 in the same frame.
             t.back()->addAnimation(curvedRamp(7, 7, 4.0), "r");
         },
         [](const Meddler&, double) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Meddler>> targets;
        for (int i = 0; i < 45; ++i) {
            targets.push_back(std::make_unique<Meddler>());
            targets.back()->model["x"] = 0.0;
            targets.back()->model["y"] = 0.0;
            targets.back()->addAnimation(curvedRamp(0, 10, 4.0), "r");
        }
        step(1.0);
        // Target 0 is not the meddler, nor is it altered by any action, so it serves as the
        // reference for the undisturbed targets.
        const double before = targets[0]->shown.value("x").toDouble();
        const size_t victim = c.victim;
        // Armed after the first frame, so it fires in the second, when the targets already have
        // values. Its references stay good because it runs within this loop pass.
        targets[c.meddler]->once = [&, victim] { c.act(targets, victim); };
        step(1.0);
        const double others = targets[0]->shown.value("x").toDouble();
        EXPECT_GT(others, before);
        // Exact equality is meant: the value worked out together with others in a frame must be
        // the same as one computed singly for the same time.
        EXPECT_EQ(others, targets[0]->scalar("x"));
        for (size_t i = 0; i < targets.size(); ++i) {
            // Destroyed entries are null, and the victim has its own check below.
            if (!targets[i] || i == c.victim) continue;
            if (i == 45)
                EXPECT_EQ(targets[i]->shown.value("x").toDouble(), 7.0) << "added target";
            else
                EXPECT_EQ(targets[i]->shown.value("x").toDouble(), others) << "target " << i;
        }
        if (c.check)
            c.check(*targets[c.victim], others);
        else
            EXPECT_EQ(Animator::shared().targetCount(), 44);
        // Ends the remaining runs and then flushes their reports, so the next case starts with no
        // targets or queued calls from this one.
        targets.clear();
        drain();
    }
}

namespace {

// Keeps "x" where frames may write it in place.
class Placed : public TestTarget {
public:
    // Starts at -1, a value none of the ramps here produces, so a slot that was not written stands
    // out.
    double x = -1;
    // Offers a place just for "x" as a single number; a null result sends other requests through
    // the ordinary calls. The address is a member's, so it is valid for as long as the target
    // lives.
    double* presentationSlot(KeyPathId id, int components) override {
        return id == keyPathId("x") && components == 1 ? &x : nullptr;
    }
    void applyTypedPresentationValue(KeyPathId id, const Value& value) override {
        // Keeps the place up to date when a value comes through the call, so x is right whichever
        // way it was delivered.
        if (id == keyPathId("x")) x = value.c[0];
        TestTarget::applyTypedPresentationValue(id, value);
    }
};

} // namespace

// Values written in place are the values the typed path computes, and handlers that
// change such a target within the frame still decide what it shows.
TEST_F(AnimationTest, PlacesTakeTheSameValuesAndHandlersStillWinWithinTheFrame) {
    std::vector<std::unique_ptr<Placed>> placed;
    Meddler meddler;
    meddler.model["x"] = 0.0;
    // Added before the placed targets' runs, and so served before them. The changes it makes later
    // rely on that order.
    meddler.addAnimation(curvedRamp(0, 10, 4.0), "r");
    for (int i = 0; i < 40; ++i) {
        placed.push_back(std::make_unique<Placed>());
        placed.back()->model["x"] = 0.0;
        // Each ramp ends at a different value, 10 + i, so a value written to a neighbour's place
        // would be noticed.
        placed.back()->addAnimation(curvedRamp(0, 10 + i, 4.0), "r");
    }
    step(0.5); // the first value comes through the calls
    const double first = placed[5]->shown.value("x").toDouble();
    for (double t : {1.0, 2.5}) {
        // Turns a time since the start into a step: with the clock at 100.5, t = 1.0 gives a step
        // of 0.5 and lands on 101.
        step(t - (clock->now() - 100));
        for (const auto& p : placed) EXPECT_EQ(p->x, p->scalar("x")) << t;
        // The shown map is filled by the calls alone, so its staying at the first value proves
        // that later frames wrote straight to x.
        EXPECT_EQ(placed[5]->shown.value("x").toDouble(), first) << "later ones are written in place";
    }
    // The meddler runs first; what it does to a placed target shows in the same frame.
    meddler.once = [&] {
        placed[3]->addAnimation(curvedRamp(7, 7, 4.0), "r");
        placed[4]->removeAnimationForKey("r");
        // Frees the place the frame might have written to. The neighbour checked below must still
        // get its own value.
        placed[6].reset();
    };
    step(0.5);
    // The replacement's constant 7 must win over anything already worked out for the old run.
    EXPECT_EQ(placed[3]->x, 7.0);
    EXPECT_EQ(placed[4]->clears, 1);
    EXPECT_EQ(placed[7]->x, placed[7]->scalar("x"));
    placed[8]->removeAnimationForKey("r");
    step(0.1);
    EXPECT_EQ(placed[8]->clears, 1) << "clearing still goes through the call";
}
