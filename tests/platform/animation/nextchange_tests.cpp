// When the animator says the next sample may show something new: a window rests until then.

#include "support.h"

#include <limits>

using namespace animation;

namespace {

// Stands for no change expected at all, so a window could rest until something else happens.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A sprite's loop: tiles held for a quarter second each, for ever.
AnimationRef tileLoop(int tiles, double offset = 0) {
    auto group = AnimationGroup::animation();
    std::vector<AnimationRef> frames;
    for (int i = 0; i < tiles; ++i) {
        auto frame = BasicAnimation::animationWithKeyPath("tile");
        // Begin times inside a group count from the group's start. Tile 2 runs from 0.5 to 0.75,
        // and three tiles make a loop of 0.75.
        frame->setBeginTime(0.25 * i);
        frame->setDuration(0.25);
        frame->setFromValue(double(i));
        // Equal ends keep the value constant within a tile, so the shown value can change only at
        // a boundary.
        frame->setToValue(double(i));
        frames.push_back(frame);
    }
    group->setAnimations(frames);
    group->setDuration(0.25 * tiles);
    group->setRepeatCount(kRepeatForever);
    group->setFillMode(FillMode::Forwards);
    // Starts the loop part of the way in. With an offset of 0.1, tile 1 comes 0.15 after the start
    // instead of 0.25.
    group->setTimeOffset(offset);
    return group;
}

} // namespace

TEST_F(AnimationTest, TilesAreDueAtTheirBoundariesAndEachShowsItsTileThen) {
    struct Case {
        double offset, at, due, tile; // tile shown from due on
    };
    for (Case c : {Case{0, 100.1, 100.25, 1}, Case{0, 100.3, 100.5, 2}, Case{0, 100.6, 100.75, 0},
                   Case{0, 101.8, 102.0, 2}, Case{0.1, 100.0, 100.15, 1}, Case{0.1, 100.7, 100.9, 1}}) {
        // Set back before the run is added, so each loop begins at 100 whatever time the previous
        // case reached.
        clock->set(100);
        TestTarget sprite;
        sprite.model["tile"] = -1.0;
        sprite.addAnimation(tileLoop(3, c.offset), "loop");
        clock->set(c.at);
        Animator::shared().sample();
        EXPECT_NEAR(Animator::shared().nextChangeTime(c.at), c.due, 1e-9) << c.offset << " " << c.at;
        const double before = sprite.shown.value("tile").toDouble();
        clock->set(c.due - 1e-6);
        EXPECT_EQ(sprite.scalar("tile"), before) << "nothing changes before it is due";
        // A hair past the due time, as rounding may leave the computed boundary slightly off the
        // written one.
        clock->set(c.due + 1e-9);
        EXPECT_EQ(sprite.scalar("tile"), c.tile) << c.offset << " " << c.at;
    }
}

TEST_F(AnimationTest, OnlyRunsThatCanShowSomethingNewAreDue) {
    struct Case {
        const char* what;
        std::function<void(TestTarget&)> setUp;
        double due; // from now = 100 after the first sample and its reports
    };
    const Case cases[] = {
        {"nothing runs", [](TestTarget&) {}, kNever},
        {"a ramp moves every frame", [](TestTarget& t) { t.addAnimation(ramp("x", 0, 1, 2), "r"); }, 100},
        {"a run that begins later is due when it begins",
         [](TestTarget& t) {
             auto later = ramp("x", 0, 1, 2);
             later->setBeginTime(104);
             t.addAnimation(later, "r");
         },
         104},
        {"a paused run holds its value",
         [](TestTarget& t) {
             t.addAnimation(ramp("x", 0, 1, 2), "r");
             t.pauseAnimationForKey("r");
         },
         kNever},
        {"a held value ends with its run",
         [](TestTarget& t) {
             // Both ends are 3, so nothing moves while it runs; the next change is its end at 100
             // + 2.
             auto hold = ramp("x", 3, 3, 2);
             t.addAnimation(hold, "r");
         },
         102},
        {"a run with a curved group is followed no further",
         [](TestTarget& t) {
             // Without the curve this loop would next change at 100.25. With a curve on the group
             // the animator does not work out the boundary and answers with the present time,
             // which means sampling every frame.
             auto loop = tileLoop(2);
             loop->setTimingFunction(TimingFunction::named(TimingFunctionName::EaseIn));
             t.addAnimation(loop, "r");
         },
         100},
    };
    for (const Case& c : cases) {
        clock->set(100);
        TestTarget target;
        target.model["x"] = 0.0;
        c.setUp(target);
        Animator::shared().sample();
        drain();
        EXPECT_EQ(Animator::shared().nextChangeTime(100), c.due) << c.what;
    }
}

TEST_F(AnimationTest, AFinishedRunThatStaysRestsOnceItsEndIsHandedOver) {
    TestTarget target;
    target.model["x"] = 0.0;
    auto a = ramp("x", 0, 1, 1);
    a->setFillMode(FillMode::Forwards);
    // Both settings matter: this one holds the final value after the end, and the next keeps the
    // run on the target instead of dropping it.
    a->setRemovedOnCompletion(false);
    target.addAnimation(a, "r");
    step(0.5);
    EXPECT_EQ(Animator::shared().nextChangeTime(100.5), 100.5);
    clock->set(101.5);
    EXPECT_EQ(Animator::shared().nextChangeTime(101.5), 101.5) << "its stop is still to be reported";
    // Samples without moving the clock, which settles the end of the run. After that the held
    // value no longer changes and nothing is due.
    step(0);
    EXPECT_EQ(Animator::shared().nextChangeTime(101.5), kNever);
    EXPECT_EQ(target.shown.value("x").toDouble(), 1.0);
    // A removed run is due at once: the target gets its model value back on the next sample.
    target.removeAnimationForKey("r");
    EXPECT_EQ(Animator::shared().nextChangeTime(101.5), 101.5);
    // This frame hands the model value back, after which no run is left to wait for.
    step(0.1);
    EXPECT_EQ(Animator::shared().nextChangeTime(101.6), kNever);
}
