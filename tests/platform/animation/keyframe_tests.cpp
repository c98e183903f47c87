/*
 * Checks the values that keyframe, basic and grouped animations produce at chosen moments. A test
 * puts model values on a TestTarget, adds animations under a key, moves the clock and reads the
 * presentation value worked out from the model and the running animations. Expected times count
 * from 100, where the clock stands when a test begins, so 101 is one second into a run added at
 * the start. The last test compares two ways of computing the same value: the one used for frames
 * and the one used for queries.
 */
#include "support.h"

#include <cmath>

using namespace animation;

namespace {

// Leaves key times, curves and calculation mode at their defaults, so values are evenly spaced and
// blended linearly unless a test changes that.
std::shared_ptr<KeyframeAnimation> keyframes(const QString& keyPath, QVariantList values, double duration) {
    auto a = KeyframeAnimation::animationWithKeyPath(keyPath);
    a->setValues(values);
    a->setDuration(duration);
    return a;
}

} // namespace

TEST_F(AnimationTest, PacedPositionMovesEvenlyOverSegmentsOfDifferentLength) {
    TestTarget node;
    node.model["position"] = QPointF(0, 0);
    // 100 then 300 long: a quarter of the time reaches the corner.
    auto a = keyframes("position", {QPointF(0, 0), QPointF(100, 0), QPointF(100, 300)}, 4.0);
    a->setCalculationMode(CalculationMode::Paced);
    // If these were used, the corner would be reached at 2 seconds instead of 1.
    a->setKeyTimes({0.0, 0.5, 1.0}); // ignored when paced
    node.addAnimation(a, "move");
    struct Case {
        double t;
        QPointF p;
    };
    // The path is 400 long and takes 4 seconds, so it is covered at 100 per second. At 2.0 that is
    // 200: 100 across to the corner and then 100 up.
    for (Case c : {Case{0.5, {50, 0}}, Case{1.0, {100, 0}}, Case{2.0, {100, 100}}, Case{3.5, {100, 250}}}) {
        clock->set(100.0 + c.t);
        const QPointF p = node.point("position");
        EXPECT_NEAR(p.x(), c.p.x(), 1e-9) << c.t;
        EXPECT_NEAR(p.y(), c.p.y(), 1e-9) << c.t;
    }
}

TEST_F(AnimationTest, KeyTimesWithPerSegmentCurves) {
    TestTarget node;
    node.model["opacity"] = 1.0;
    auto a = keyframes("opacity", {0.0, 10.0, 20.0}, 8.0);
    // Over 8 seconds the first segment lasts 0.25 * 8 = 2 seconds and the second the remaining 6.
    a->setKeyTimes({0.0, 0.25, 1.0});
    const TimingFunction in = TimingFunction::named(TimingFunctionName::EaseIn);
    const TimingFunction out = TimingFunction::named(TimingFunctionName::EaseOut);
    // Three values have two segments between them, so there are two curves, each running from 0 to
    // 1 within its own segment.
    a->setTimingFunctions({in, out});
    node.addAnimation(a, "fade");
    clock->set(101.0); // fraction 0.125: half of the first segment
    EXPECT_NEAR(node.scalar("opacity"), 10 * in.evaluate(0.5), 1e-12);
    clock->set(105.0); // fraction 0.625: half of the second
    EXPECT_NEAR(node.scalar("opacity"), 10 + 10 * out.evaluate(0.5), 1e-12);
    // Exactly on the middle key the value is 10 whichever segment is used. The clock also goes
    // back here, so the result must depend on the time alone and not on earlier reads.
    clock->set(102.0);
    EXPECT_NEAR(node.scalar("opacity"), 10.0, 1e-12);
}

TEST_F(AnimationTest, WholeAnimationCurveShapesTheFraction) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto a = keyframes("x", {0.0, 100.0}, 2.0);
    const TimingFunction f = TimingFunction::named(TimingFunctionName::Default);
    a->setTimingFunction(f);
    node.addAnimation(a, "k");
    clock->set(100.5);
    // Half a second of 2 is a fraction of 0.25. The curve bends that fraction first, and the
    // result then picks the point between the values.
    EXPECT_NEAR(node.scalar("x"), 100 * f.evaluate(0.25), 1e-9);
}

TEST_F(AnimationTest, DiscreteModeJumps) {
    TestTarget node;
    node.model["tile"] = 0.0;
    // In discrete mode each value is held for an equal share, so three values over 3 seconds get
    // one second each. Blending would make two segments of 1.5 seconds from them.
    auto even = keyframes("tile", {0.0, 10.0, 20.0}, 3.0);
    even->setCalculationMode(CalculationMode::Discrete);
    node.addAnimation(even, "even");
    struct Case {
        double t, v;
    };
    for (Case c : {Case{0.0, 0}, Case{0.9, 0}, Case{1.0, 10}, Case{1.9, 10}, Case{2.5, 20}}) {
        clock->set(100.0 + c.t);
        EXPECT_EQ(node.scalar("tile"), c.v) << c.t;
    }
    auto timed = keyframes("tile", {0.0, 10.0, 20.0}, 10.0);
    timed->setCalculationMode(CalculationMode::Discrete);
    // Each key time is the moment its value appears: 10 at 5 seconds and 20 at 9. The previous
    // value is held until then.
    timed->setKeyTimes({0.0, 0.5, 0.9});
    // The clock goes back before the animation is added, because a run starts at the time of
    // adding.
    clock->set(100.0);
    node.addAnimation(timed, "even"); // replaces
    clock->set(100.0 + 4.9);
    EXPECT_EQ(node.scalar("tile"), 0.0);
    clock->set(100.0 + 6.0);
    EXPECT_EQ(node.scalar("tile"), 10.0);
    clock->set(100.0 + 9.5);
    EXPECT_EQ(node.scalar("tile"), 20.0);
}

TEST_F(AnimationTest, KeyTimesNotMatchingTheValuesAreSpacedEvenly) {
    TestTarget node;
    node.model["x"] = 0.0;
    auto a = keyframes("x", {0.0, 10.0, 20.0}, 2.0);
    a->setKeyTimes({0.0, 1.0}); // one short
    node.addAnimation(a, "k");
    clock->set(100.5);
    // With the keys ignored, the values sit at 0, 1 and 2 seconds, so half a second is halfway
    // from 0 to 10.
    EXPECT_NEAR(node.scalar("x"), 5.0, 1e-12);
    auto b = keyframes("x", {0.0, 10.0, 20.0}, 2.0);
    b->setKeyTimes({0.0, 0.8, 0.4}); // not ascending
    node.addAnimation(b, "k");
    EXPECT_NEAR(node.scalar("x"), 0.0, 1e-12); // same instant: the new run starts now
    clock->set(102.0);
    // This run began at 100.5, so it is 1.5 seconds in: halfway through the second segment, from
    // 10 to 20.
    EXPECT_NEAR(node.scalar("x"), 15.0, 1e-12);
}

TEST_F(AnimationTest, ValuesOfMixedTypesAnimateNothing) {
    TestTarget node;
    node.model["x"] = 3.0;
    // The three runs have different keys, so none replaces another. The first mixes types, the
    // second has values that cannot be blended, and the third is consistent but does not match the
    // model's number.
    node.addAnimation(keyframes("x", {0.0, QPointF(1, 1)}, 1.0), "bad");
    node.addAnimation(keyframes("x", {QString("a"), QString("b")}, 1.0), "worse");
    node.addAnimation(keyframes("x", {QPointF(1, 1), QPointF(2, 2)}, 1.0), "wrong type");
    step(0.5);
    EXPECT_EQ(node.scalar("x"), 3.0);
    // Nothing may be handed to the target at all. Showing the unchanged model value would not be
    // enough.
    EXPECT_FALSE(node.shown.contains("x"));
}

TEST_F(AnimationTest, AdditiveRunsComposeOnTheModelInOrderAdded) {
    TestTarget node;
    node.model["position"] = QPointF(10, 10);
    // The model holds the end state; the additive run plays the way there.
    auto a = keyframes("position", {QPointF(-100, 0), QPointF(0, 0)}, 2.0);
    a->setAdditive(true);
    node.addAnimation(a, "move");
    clock->set(101.0);
    // Halfway the run gives (-50, 0), which is added to the model's (10, 10).
    EXPECT_EQ(node.point("position"), QPointF(-40, 10));
    // Both values are equal, so this run adds the same amount at any time. The clock stands still
    // from here on, and only the stacking changes the result.
    auto b = keyframes("position", {QPointF(0, 5), QPointF(0, 5)}, 2.0);
    b->setAdditive(true);
    node.addAnimation(b, "lift");
    EXPECT_EQ(node.point("position"), QPointF(-40, 15));
    // A later non-additive run replaces what is below it; an additive one after it adds again.
    auto c = keyframes("position", {QPointF(1, 1), QPointF(1, 1)}, 2.0);
    node.addAnimation(c, "pin");
    EXPECT_EQ(node.point("position"), QPointF(1, 1));
    auto d = keyframes("position", {QPointF(2, 0), QPointF(2, 0)}, 2.0);
    d->setAdditive(true);
    node.addAnimation(d, "nudge");
    EXPECT_EQ(node.point("position"), QPointF(3, 1));
    // The runs below were hidden, not dropped. Without "pin" the sum is (10, 10) + (-50, 0) + (0,
    // 5) + (2, 0) = (-38, 15).
    node.removeAnimationForKey("pin");
    EXPECT_EQ(node.point("position"), QPointF(-38, 15));
}

TEST_F(AnimationTest, AdditiveRotationsAboutOneAxisAddAngles) {
    TestTarget node;
    node.model["rotation"] = QVariant::fromValue(foundation::Vector4{0, 0, 1, 0.5f});
    auto a = keyframes("rotation",
                       {QVariant::fromValue(foundation::Vector4{0, 0, 1, -4.0f}),
                        QVariant::fromValue(foundation::Vector4{0, 0, 1, 0.0f})},
                       2.0);
    a->setAdditive(true);
    node.addAnimation(a, "spin");
    clock->set(100.5);
    const auto r = node.presentationValue("rotation").value<foundation::Vector4>();
    EXPECT_FLOAT_EQ(r.z, 1.f);
    // A quarter of the way from -4 to 0 is -3. The start is more than half a turn, so blending by
    // orientation alone could take the shorter way round and give another angle.
    EXPECT_FLOAT_EQ(r.w, 0.5f - 3.0f); // beyond a half turn, kept as an angle
    node.model["scale"] = QVariant::fromValue(foundation::Vector3{1, 1, 1});
    auto s = keyframes(
        "scale", {QVariant::fromValue(foundation::Vector3{1, 1, 0}), QVariant::fromValue(foundation::Vector3{0, 0, 0})},
        1.0);
    s->setAdditive(true);
    node.addAnimation(s, "grow");
    clock->advance(0.5);
    // Additive scales are summed, not multiplied: half of (1, 1, 0) on top of (1, 1, 1) gives 1.5,
    // 1.5 and an unchanged 1. This run began at 100.5, so half a second is its midpoint.
    EXPECT_EQ(node.presentationValue("scale").value<foundation::Vector3>(), (foundation::Vector3{1.5f, 1.5f, 1}));
}

TEST_F(AnimationTest, BasicFromToByCombinations) {
    struct Case {
        const char* name;
        // An invalid variant stands for a member that is not set. With only "by" and "to", the
        // start is their difference: 8 - 4 = 4, so the midpoint is 6.
        QVariant from, to, by;
        bool additive;
        // "By" alone runs from 10 to 14, or as an additive run from 0 to 4 on top of 10. Both pass
        // 12 at the midpoint.
        double atHalf;
    };
    // Model value 10 throughout.
    const Case cases[] = {
        {"from to", 0.0, 4.0, {}, false, 2.0},
        {"from by", 2.0, {}, 4.0, false, 4.0},
        {"by to", {}, 8.0, 4.0, false, 6.0},
        {"from alone ends at the model", 0.0, {}, {}, false, 5.0},
        {"to alone starts at the model", {}, 0.0, {}, false, 5.0},
        {"by alone from the model", {}, {}, 4.0, false, 12.0},
        {"additive by alone", {}, {}, 4.0, true, 12.0},
        {"additive from to", 0.0, 4.0, {}, true, 12.0},
    };
    for (const Case& c : cases) {
        TestTarget node;
        node.model["x"] = 10.0;
        auto a = BasicAnimation::animationWithKeyPath("x");
        a->setFromValue(c.from);
        a->setToValue(c.to);
        a->setByValue(c.by);
        a->setAdditive(c.additive);
        a->setDuration(2.0);
        // The previous case left the clock at 101, so it has to be reset before the run is added.
        clock->set(100.0);
        node.addAnimation(a, "b");
        clock->set(101.0);
        EXPECT_NEAR(node.scalar("x"), c.atHalf, 1e-12) << c.name;
    }
}

TEST_F(AnimationTest, InterpolatesEveryValueType) {
    TestTarget node;
    foundation::Transform3D t0, t1;
    // The default transform has ones on its diagonal, so m[0] goes from 1 to 3 and is 2 halfway.
    t1.m[0] = 3;
    t1.m[12] = 10;
    struct Case {
        const char* key;
        QVariant from, to, half;
    };
    const Case cases[] = {
        {"size", QSizeF(0, 10), QSizeF(10, 20), QSizeF(5, 15)},
        {"frame", QRectF(0, 0, 10, 10), QRectF(10, 20, 30, 40), QRectF(5, 10, 20, 25)},
        {"v3", QVariant::fromValue(foundation::Vector3{0, 0, 0}), QVariant::fromValue(foundation::Vector3{2, 4, 6}),
         QVariant::fromValue(foundation::Vector3{1, 2, 3})},
        {"color", QColor::fromRgbF(0, 0, 0, 1), QColor::fromRgbF(1, 0.5f, 0, 0),
         QColor::fromRgbF(0.5f, 0.25f, 0, 0.5f)},
    };
    // All types run together on one target, each under its own key path, so they must not disturb
    // each other.
    for (const Case& c : cases) {
        node.model[c.key] = c.from;
        auto a = BasicAnimation::animationWithKeyPath(c.key);
        a->setFromValue(c.from);
        a->setToValue(c.to);
        a->setDuration(2.0);
        node.addAnimation(a, c.key);
    }
    node.model["transform"] = QVariant::fromValue(t0);
    auto a = BasicAnimation::animationWithKeyPath("transform");
    a->setFromValue(QVariant::fromValue(t0));
    a->setToValue(QVariant::fromValue(t1));
    a->setDuration(2.0);
    node.addAnimation(a, "transform");
    clock->set(101.0);
    for (const Case& c : cases) {
        // QColor stores its channels as integers, so a half is only approximate and needs a
        // tolerance. The other types have exact halves and are compared exactly.
        if (c.half.metaType().id() == QMetaType::QColor) {
            const QColor got = node.presentationValue(c.key).value<QColor>();
            const QColor want = c.half.value<QColor>();
            EXPECT_NEAR(got.redF(), want.redF(), 1e-3);
            EXPECT_NEAR(got.greenF(), want.greenF(), 1e-3);
            EXPECT_NEAR(got.alphaF(), want.alphaF(), 1e-3);
        } else {
            EXPECT_EQ(node.presentationValue(c.key), c.half) << c.key;
        }
    }
    const auto t = node.presentationValue("transform").value<foundation::Transform3D>();
    EXPECT_EQ(t.m[0], 2.0);
    EXPECT_EQ(t.m[12], 5.0);
    // An entry that is the same at both ends must stay as it is.
    EXPECT_EQ(t.m[5], 1.0);
}

// A group of plain keyframe animations is sampled from a compact form; what a frame
// shows must be exactly what the full evaluation (used for presentation queries) gives,
// for every group timing, at pass ends and between them.
TEST_F(AnimationTest, GroupsOfPlainKeyframesShowWhatTheFullEvaluationComputes) {
    struct Case {
        const char* name;
        std::function<void(AnimationGroup&)> group;
        std::function<void(KeyframeAnimation&)> child; // on the position child
    };
    const TimingFunction in = TimingFunction::named(TimingFunctionName::EaseIn);
    const Case cases[] = {
        {"plain", [](AnimationGroup&) {}, [](KeyframeAnimation&) {}},
        {"repeating for ever, begun earlier",
         [](AnimationGroup& g) {
             g.setRepeatCount(kRepeatForever);
             // At clock 100 the run is already 4.7 seconds old, which is 1.7 seconds into its
             // second pass.
             g.setBeginTime(95.3);
         },
         [](KeyframeAnimation&) {}},
        {"autoreversing twice at double speed",
         [](AnimationGroup& g) {
             g.setAutoreverses(true);
             g.setRepeatCount(2);
             // Forward and back take 6 seconds, twice that is 12, and double speed plays it in 6.
             // The samples at 5.999 and 6.0 fall on either side of the end.
             g.setSpeed(2);
         },
         [](KeyframeAnimation&) {}},
        {"offset, with a curve, filling forwards",
         [&](AnimationGroup& g) {
             g.setTimeOffset(1.1);
             g.setTimingFunction(in);
             g.setFillMode(FillMode::Forwards);
             // Filling forwards needs the run to stay after it ends. If it were removed on
             // completion, no final value would be left to hold.
             g.setRemovedOnCompletion(false);
         },
         [](KeyframeAnimation&) {}},
        {"evenly spaced keys", [](AnimationGroup&) {}, [](KeyframeAnimation& k) { k.setKeyTimes({}); }},
        {"a child that starts late (full form only)", [](AnimationGroup&) {},
         [](KeyframeAnimation& k) { k.setBeginTime(0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock->set(100.0);
        // Records the values as a frame hands them over, before any conversion.
        struct TypedTarget : TestTarget {
            QHash<QString, Value> typed;
            void applyTypedPresentationValue(KeyPathId id, const Value& v) override { typed[keyPathName(id)] = v; }
        } node;
        node.model["position"] = QPointF(0, 0);
        node.model["opacity"] = 1.0;
        node.model["color"] = QColor(Qt::black);
        auto position = keyframes("position", {QPointF(0, 0), QPointF(10, 5), QPointF(-3, 40), QPointF(7, 7)}, 3.0);
        // Two keys at 0.1 make a segment of no length, so the position jumps from (10, 5) to (-3,
        // 40) at 0.3 seconds. The sampler must not divide by that length.
        position->setKeyTimes({0.0, 0.1, 0.1, 1.0});
        // Two curves for three segments leave the last one without a curve, and both evaluations
        // have to treat that alike.
        position->setTimingFunctions({in, TimingFunction(0.3f, 0.9f, 0.2f, 0.1f)});
        auto opacity = keyframes("opacity", {1.0, 0.25, 0.5}, 3.0);
        // The last key lies at 0.9, so after 2.7 seconds there is no later key to blend towards.
        opacity->setKeyTimes({0.0, 0.7, 0.9});
        auto color = keyframes("color", {QColor(Qt::red), QColor(Qt::blue)}, 3.0);
        // Comes after the common setup so that a case can override it, as the evenly spaced one
        // does by clearing the key times.
        c.child(*position);
        auto group = AnimationGroup::animation();
        group->setAnimations({position, opacity, color});
        group->setDuration(3.0);
        c.group(*group);
        node.addAnimation(group, "g");
        int compared = 0;
        // The times come in close pairs around the double key at 0.3 and the pass ends at 3 and 6.
        // The later ones look at repeats and at runs that have ended.
        for (double t : {0.0, 0.2999, 0.3, 0.75, 1.5, 2.9999, 3.0, 3.3, 4.5, 5.999, 6.0, 7.0, 13.0}) {
            clock->set(100.0 + t);
            // Values from the previous time must go, or a key that is no longer delivered would be
            // compared with an old value.
            node.typed.clear();
            Animator::shared().sample();
            for (const char* key : {"position", "opacity", "color"}) {
                // Once a run has ended nothing is delivered for its keys, so there is nothing to
                // compare.
                if (!node.typed.contains(key)) continue;
                ++compared;
                EXPECT_TRUE(node.typed.value(key) == node.typedPresentationValue(key)) << key << " at " << t;
            }
        }
        // Guards against passing because everything was skipped: more than two full sets of the
        // three keys must have been compared.
        EXPECT_GT(compared, 6);
        // Ends the runs before the target goes out of scope and the next case sets the clock back.
        node.removeAllAnimations();
        drain();
    }
}
