/*
 * Checks actions alone, in groups, read back from archives and run by a controller, with a manual
 * clock that starts at zero. Timed tests give a Recorder to an action or controller as its
 * delegate, start the work and step the main queue; the order, flag and time of the recorded
 * finishes are then compared. A group's children report to the group's delegate as well, ahead of
 * the group itself. A controller runs clones of what it is given, reporting nested actions as
 * clones but the top-level one as the source. Archive tests use the helpers in actiontest to write
 * chosen keys or make round trips.
 */
#include "action_test_support.h"

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/transaction.h>
#include <library/model/QFNActionController.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNBinChangeAction.h>
#include <library/model/QFNBlockAction.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNPoseChangeAction.h>
#include <library/model/QFNProxyAction.h>
#include <library/model/QFNWaitAction.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Holds a strong reference, so a clone that a controller has already let go of can still be
// inspected after the run.
struct Report {
    QFNActionRef action;
    bool finished;
    // The clock's reading at the report, not the time since the action started; the two agree only
    // when the start was at zero.
    double time;
};

// Records every finish it is told of, with the clock's time.
class Recorder : public QFNActionDelegate, public QFNActionControllerDelegate {
public:
    std::vector<Report> reports;
    void didFinishAction(const QFNActionRef& action, bool finished) override {
        reports.push_back({action, finished, foundation::clock().now()});
    }
    // Matches by pointer, not by document ID, so a clone that shares its source's ID is not
    // counted as the source.
    int count(const QFNActionRef& action) const {
        return int(std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.action == action; }));
    }
};

class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        // Timers left on the shared queue by an earlier test would otherwise fire here and add
        // reports.
        foundation::MainQueue::main().cancelAll();
        clock = foundation::useManualClock(0.0);
        recorder = std::make_shared<Recorder>();
    }
    void TearDown() override { foundation::MainQueue::main().cancelAll(); }

    void advance(double seconds) { foundation::MainQueue::main().advance(seconds); }
    // Watching a group is enough to hear of its children too, so tests that count reports must
    // allow for both.
    void watch(const QFNActionRef& action) { action->setDelegate(recorder); }

    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<Recorder> recorder;
};

// The block captures the counter by reference, so the integer must outlive each run of the action
// and of its clones.
std::shared_ptr<QFNBlockAction> counting(int& calls) {
    return QFNBlockAction::actionWithBlock([&calls] { ++calls; });
}

} // namespace

// Identity

TEST_F(Actions, CloneKeepsTheIdentifierACopyDoesNot) {
    auto wait = QFNWaitAction::actionWithDelay(2.5);
    wait->setName("Pause");
    auto clone = wait->clone();
    auto copy = wait->copy();
    EXPECT_EQ(clone->documentID(), wait->documentID());
    EXPECT_NE(copy->documentID(), wait->documentID());
    for (const auto& twin : {clone, copy}) {
        EXPECT_EQ(twin->name(), "Pause");
        EXPECT_EQ(std::dynamic_pointer_cast<QFNWaitAction>(twin)->waitTime(), 2.5);
    }

    // The heritage ID is put in front of the document ID: with heritage "12" and document ID "7"
    // the absolute ID would be "127". Without one, the absolute ID is the document ID alone.
    wait->setHeritageID("12");
    EXPECT_EQ(wait->absoluteID(), "12" + wait->documentID());
    EXPECT_EQ(copy->absoluteID(), copy->documentID());
    // The clone was made before the heritage ID was set, so this shows that the two objects do not
    // share it, not that cloning drops it.
    EXPECT_TRUE(clone->heritageID().isNull());
}

TEST_F(Actions, DuplicationEntersTheCopyInTheRecord) {
    auto bin = std::make_shared<QFNBinChangeAction>();
    bin->setBinName("Intro");
    QFNDuplicationRecord record;
    auto copy = bin->duplicateWithRecord(&record);
    // The record is keyed by the original's document ID and holds the new object, which lets later
    // duplicates redirect their references.
    EXPECT_EQ(record.value(bin->documentID()), copy);
    EXPECT_EQ(std::dynamic_pointer_cast<QFNBinChangeAction>(copy)->binName(), "Intro");

    // A clone of a group is a tree of clones; a copy a tree of fresh identities.
    auto child = QFNWaitAction::actionWithDelay(1);
    auto group = QFNActionGroup::actionWithActions({child}, QFNActionGroupRunOrderParallel, 3);
    auto groupClone = std::dynamic_pointer_cast<QFNActionGroup>(group->clone());
    auto groupCopy = std::dynamic_pointer_cast<QFNActionGroup>(group->copy());
    EXPECT_EQ(groupClone->actions().first()->documentID(), child->documentID());
    EXPECT_NE(groupCopy->actions().first()->documentID(), child->documentID());
    EXPECT_EQ(groupCopy->runOrder(), QFNActionGroupRunOrderParallel);
    EXPECT_EQ(groupCopy->repeatCount(), 3u);
}

TEST_F(Actions, PoseChangeFollowsItsLayerOnlyWhenBothAreDuplicated) {
    auto character = std::make_shared<QFNModel>();
    auto pose = std::make_shared<QFNPoseChangeAction>();
    pose->setPoseName("Wave");
    pose->setTargetID(character->documentID());

    QFNDuplicationRecord together;
    // The character is duplicated first, so its copy is already in the record under the old ID
    // when the pose is duplicated with the same record.
    auto characterCopy = character->duplicateWithRecord(&together);
    auto poseCopy = std::dynamic_pointer_cast<QFNPoseChangeAction>(pose->duplicateWithRecord(&together));
    EXPECT_EQ(poseCopy->targetID(), characterCopy->documentID());
    EXPECT_EQ(poseCopy->poseName(), "Wave");

    QFNDuplicationRecord alone;
    auto lonely = std::dynamic_pointer_cast<QFNPoseChangeAction>(pose->duplicateWithRecord(&alone));
    // Nothing in this record matches the target, so the duplicate keeps pointing at the original
    // character instead of losing its target.
    EXPECT_EQ(lonely->targetID(), character->documentID());
    auto plain = std::dynamic_pointer_cast<QFNPoseChangeAction>(pose->copy());
    EXPECT_EQ(plain->targetID(), character->documentID());
}

TEST_F(Actions, ProxyStandsForAnotherAction) {
    auto proxy = std::make_shared<QFNProxyAction>("4242");
    proxy->setName("Stand-in");
    proxy->setTargetID("17");
    QFNDuplicationRecord record;
    auto copy = std::dynamic_pointer_cast<QFNProxyAction>(proxy->duplicateWithRecord(&record));
    // Unlike other duplicates, a proxy's copy keeps the ID it was given, since that ID names the
    // action it stands for.
    EXPECT_EQ(copy->documentID(), "4242");
    EXPECT_EQ(copy->targetID(), "17");
    EXPECT_TRUE(copy->name().isNull());
    // The proxy does not enter itself, so the key "4242" stays free for the action that really has
    // that ID.
    EXPECT_TRUE(record.isEmpty());

    // Written under both identities; read back it carries the referenced one in both.
    auto back = actiontest::roundTrip(proxy);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->documentID(), "4242");
    // The qualified call goes past the proxy's own documentID() to the base class's, so both
    // places that hold an identity are checked.
    EXPECT_EQ(back->QFNAction::documentID(), "4242");
    EXPECT_EQ(back->targetID(), "17");
}

// Archives

TEST_F(Actions, DecodedIdentity) {
    auto kept = actiontest::decode<QFNWaitAction>(
        actiontest::archiveAs("QFNWaitAction", {{"documentID", QString("3141")}, {"waitTime", 1.5}}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->documentID(), "3141");
    EXPECT_EQ(kept->waitTime(), 1.5);

    // With no documentID key each decode must make up an identity. Decoding twice shows that it is
    // a new one each time and not a fixed default.
    auto fresh1 = actiontest::decode<QFNWaitAction>(actiontest::archiveAs("QFNWaitAction", {}));
    auto fresh2 = actiontest::decode<QFNWaitAction>(actiontest::archiveAs("QFNWaitAction", {}));
    ASSERT_TRUE(fresh1 && fresh2);
    EXPECT_FALSE(fresh1->documentID().isEmpty());
    EXPECT_NE(fresh1->documentID(), fresh2->documentID());

    auto pose = std::make_shared<QFNPoseChangeAction>();
    pose->setName("Smile");
    pose->setPoseName("Happy");
    pose->setTargetID("88");
    auto poseBack = actiontest::roundTrip(pose);
    ASSERT_TRUE(poseBack);
    EXPECT_EQ(poseBack->documentID(), pose->documentID());
    EXPECT_EQ(poseBack->name(), "Smile");
    EXPECT_EQ(poseBack->poseName(), "Happy");
    EXPECT_EQ(poseBack->targetID(), "88");
}

TEST_F(Actions, DecodedGroupDefaults) {
    auto a = QFNWaitAction::actionWithDelay(1);
    auto b = QFNWaitAction::actionWithDelay(2);
    const QVariantList children{actiontest::boxed(a), actiontest::boxed(b)};

    // Archives from before groups held any action keep their children under "animations".
    auto legacy =
        actiontest::decode<QFNActionGroup>(actiontest::archiveAs("QFNActionGroup", {{"animations", children}}));
    ASSERT_TRUE(legacy);
    // No run order is stored in this archive, so the key that holds the children decides the
    // default: "animations" means parallel, while "actions" below means sequential.
    EXPECT_EQ(legacy->runOrder(), QFNActionGroupRunOrderParallel);
    ASSERT_EQ(legacy->actions().size(), 2);
    // The link from child to group is weak and has to be set up again on decoding; a strong one
    // would keep group and child alive through each other.
    EXPECT_EQ(legacy->actions().first()->actionGroup().lock(), legacy);

    auto current = actiontest::decode<QFNActionGroup>(actiontest::archiveAs("QFNActionGroup", {{"actions", children}}));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->runOrder(), QFNActionGroupRunOrderSequential);
    EXPECT_EQ(current->actions().size(), 2);

    auto explicitOrder = actiontest::decode<QFNActionGroup>(actiontest::archiveAs(
        "QFNActionGroup",
        {{"animations", children}, {"run order", 0}, {"actions", QVariantList{actiontest::boxed(a)}}}));
    ASSERT_TRUE(explicitOrder);
    EXPECT_EQ(explicitOrder->runOrder(), QFNActionGroupRunOrderSequential);
    // With both keys present the children come from "actions" alone: one child, not the two under
    // "animations" and not three merged.
    EXPECT_EQ(explicitOrder->actions().size(), 1);

    // Repeats are not archived: a decoded group runs one pass.
    auto repeated = QFNActionGroup::actionWithActions({QFNWaitAction::actionWithDelay(1)}, 0, 3);
    repeated->setRepeatForever(true);
    auto back = actiontest::roundTrip(repeated);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->repeatCount(), 0u);
    EXPECT_FALSE(back->repeatForever());
    watch(back);
    back->start();
    // Five seconds would fit all three passes, or five of an endless run, so a single report at
    // 1.0 rules out both.
    advance(5);
    ASSERT_EQ(recorder->count(back), 1);
    EXPECT_EQ(recorder->reports.back().time, 1.0);
}

TEST_F(Actions, LegacyClassNamesReadAsCurrentClasses) {
    const struct {
        const char* archived;
        const QMetaObject* cls;
    } cases[] = {
        {"QFNAnimationGroup", &QFNActionGroup::staticMetaObject},
        {"QuillonAnimationGroup", &QFNActionGroup::staticMetaObject},
        {"QuillonAnimation", &QFNAnimation::staticMetaObject},
        {"QuillonAnimationPositionKeyframe", &QFNAnimationPositionKeyframe::staticMetaObject},
        {"QuillonAnimationAlphaKeyframe", &QFNAnimationAlphaKeyframe::staticMetaObject},
        {"QuillonAnimationTransformKeyframe", &QFNAnimationTransformKeyframe::staticMetaObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archived);
        // Decoded as the base type so that the exact class can be compared below; a cast to the
        // expected class would also accept a subclass.
        auto object = actiontest::decode<foundation::Object>(actiontest::archiveAs(c.archived, {}));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->metaObject(), c.cls);
    }
}

// Simple actions

TEST_F(Actions, BlockReportsInsideStart) {
    int calls = 0;
    auto block = counting(calls);
    watch(block);
    // A block runs and reports before start() returns, so the checks below need no step of the
    // queue.
    block->start();
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_TRUE(recorder->reports[0].finished);
    EXPECT_EQ(calls, 1);

    auto empty = std::make_shared<QFNBlockAction>();
    watch(empty);
    // Having no block to run still counts as finishing; otherwise a sequential group would wait
    // for ever on such a child.
    empty->start();
    EXPECT_EQ(recorder->count(empty), 1);

    block->unload();
    EXPECT_FALSE(block->block());
}

TEST_F(Actions, WaitReportsOnALaterTurn) {
    auto zero = QFNWaitAction::actionWithDelay(0);
    watch(zero);
    zero->start();
    // Even a delay of zero goes through the queue. Code that calls start() can rely on the report
    // not arriving inside the call.
    EXPECT_TRUE(recorder->reports.empty());
    foundation::MainQueue::main().drain();
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_TRUE(recorder->reports[0].finished);

    auto second = QFNWaitAction::actionWithDelay(1);
    watch(second);
    second->start();
    second->pause(); // a wait keeps counting
    advance(0.5);
    EXPECT_EQ(recorder->count(second), 0);
    // The two halves add up to the full delay of 1. Had pause() held the wait back, there would
    // still be no report here.
    advance(0.5);
    EXPECT_EQ(recorder->count(second), 1);
    EXPECT_FALSE(second->isRunning());
}

TEST_F(Actions, StoppingAWait) {
    auto wait = QFNWaitAction::actionWithDelay(1);
    watch(wait);
    // Stopping an action that was not started is silent, so the list must still be empty before
    // the real run.
    wait->stop();
    EXPECT_TRUE(recorder->reports.empty());

    wait->start();
    wait->stop();
    // The first stop has already reported, and the second must not report again.
    wait->stop();
    // Goes past the one-second delay, so a timer that outlived stop() would add a second report.
    advance(2);
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_FALSE(recorder->reports[0].finished);
}

TEST_F(Actions, ActionsThatNeverReport) {
    const QFNActionRef silent[] = {std::make_shared<QFNAction>(), std::make_shared<QFNBinChangeAction>(),
                                   std::make_shared<QFNPoseChangeAction>(), std::make_shared<QFNProxyAction>("1")};
    // Neither start() nor stop() leads to a report for these kinds, so nobody should wait on their
    // delegate for a finish.
    for (const auto& action : silent) {
        watch(action);
        action->start();
        action->stop();
    }
    advance(1);
    EXPECT_TRUE(recorder->reports.empty());
}

// Groups

TEST_F(Actions, OneAfterAnother) {
    int calls = 0;
    auto wait = QFNWaitAction::actionWithDelay(1);
    auto block = counting(calls);
    auto group = QFNActionGroup::actionWithActions({wait, block});
    // Only the group is given the recorder, yet three reports are expected below: the children's
    // reach it through the group.
    watch(group);
    group->start();
    advance(0.9);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(recorder->reports.empty());
    advance(0.1);
    ASSERT_EQ(recorder->reports.size(), 3u);
    EXPECT_EQ(recorder->reports[0].action, wait);
    EXPECT_EQ(recorder->reports[1].action, block);
    EXPECT_EQ(recorder->reports[2].action, group);
    for (const auto& r : recorder->reports) {
        EXPECT_TRUE(r.finished);
        // The block starts at the moment the wait ends and the group closes at once, so all three
        // share the time 1.0, with no gap between children.
        EXPECT_EQ(r.time, 1.0);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, AllAtOnce) {
    auto shorter = QFNWaitAction::actionWithDelay(1);
    auto longer = QFNWaitAction::actionWithDelay(2);
    auto group = QFNActionGroup::actionWithActions({shorter, longer}, QFNActionGroupRunOrderParallel);
    watch(group);

    // The children start inside one transaction with implicit animations off.
    bool disabledWhileStarting = false;
    int depthWhileStarting = 0;
    // The probe runs inside the group's own start, which is the one moment when the transaction
    // around the children can be observed.
    auto probe = QFNBlockAction::actionWithBlock([&] {
        disabledWhileStarting = animation::Transaction::disableActions();
        depthWhileStarting = animation::Transaction::depth();
    });
    // Replaces the two children given above, putting the probe between the waits so that it runs
    // while the others are being started.
    group->setActions({shorter, probe, longer});
    const int depthBefore = animation::Transaction::depth();
    group->start();
    EXPECT_TRUE(disabledWhileStarting);
    EXPECT_EQ(depthWhileStarting, depthBefore + 1);
    // The transaction is closed before start() returns and is not held open until the children
    // finish.
    EXPECT_EQ(animation::Transaction::depth(), depthBefore);

    advance(1.5);
    EXPECT_EQ(recorder->count(group), 0);
    advance(0.5);
    ASSERT_EQ(recorder->reports.size(), 4u);
    // The probe is second in the list but reports first because it finishes inside start(). The
    // waits follow at 1 and 2 seconds, and the group comes after the last of them.
    EXPECT_EQ(recorder->reports[0].action, probe);
    EXPECT_EQ(recorder->reports[1].action, shorter);
    EXPECT_EQ(recorder->reports[2].action, longer);
    EXPECT_EQ(recorder->reports[3].action, group);
    EXPECT_TRUE(recorder->reports[3].finished);
    EXPECT_EQ(recorder->reports[3].time, 2.0);
    advance(5);
    EXPECT_EQ(recorder->count(group), 1);
}

TEST_F(Actions, RepeatCounts) {
    const struct {
        quint64 repeatCount;
        bool endlessly;
        // The expected number of passes, or -1 where the run must still be going after ten
        // seconds. Counts of 0 and 1 both mean one pass, and the largest count must not overflow
        // into a short run.
        int passes;
    } cases[] = {
        {0, false, 1}, {1, false, 1}, {3, false, 3}, {std::numeric_limits<quint64>::max(), false, -1}, {1, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeatCount);
        recorder->reports.clear();
        auto wait = QFNWaitAction::actionWithDelay(1);
        auto group = QFNActionGroup::actionWithActions({wait}, QFNActionGroupRunOrderSequential, c.repeatCount);
        group->setRepeatForever(c.endlessly);
        watch(group);
        // The clock carries on from case to case, so times are taken relative to this start: the
        // second case begins at 10, not at 0.
        const double started = clock->now();
        group->start();
        advance(10);
        if (c.passes > 0) {
            EXPECT_EQ(recorder->count(wait), c.passes);
            ASSERT_EQ(recorder->count(group), 1);
            EXPECT_TRUE(recorder->reports.back().finished);
            // Each pass lasts one second with no pause between passes, so three passes end exactly
            // 3.0 after the start.
            EXPECT_EQ(recorder->reports.back().time - started, double(c.passes));
        } else {
            // The tenth wait ends exactly at the tenth second, so ten finishes are counted while
            // the group has yet to report.
            EXPECT_EQ(recorder->count(wait), 10);
            EXPECT_EQ(recorder->count(group), 0);
            group->stop();
            ASSERT_EQ(recorder->count(group), 1);
            EXPECT_FALSE(recorder->reports.back().finished);
        }
        // Clears whatever the stopped or endless group may have left queued, so it cannot add
        // reports to the next case.
        foundation::MainQueue::main().cancelAll();
    }
}

TEST_F(Actions, ANoEndsAOneAfterAnotherPass) {
    int first = 0, third = 0;
    // A group without children reports at once with false, which makes it a handy failing child
    // for the tests here.
    auto empty = QFNActionGroup::actionWithActions({});
    auto group = QFNActionGroup::actionWithActions({counting(first), empty, counting(third)});
    watch(group);
    group->start();
    ASSERT_EQ(recorder->count(group), 1);
    EXPECT_FALSE(recorder->reports.back().finished);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 0);
    // Both lists must be emptied when a pass ends early. If the third child stayed queued, the
    // restart below would not begin cleanly from the first.
    EXPECT_TRUE(group->queuedActions().isEmpty());
    EXPECT_TRUE(group->runningActions().isEmpty());

    group->start();
    // The restart runs the first child again and fails at the same place, so the total goes from 1
    // to 2 and the third child still has not run.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(recorder->count(group), 2);

    // All at once, the other children run on and the last to finish decides.
    recorder->reports.clear();
    auto wait = QFNWaitAction::actionWithDelay(1);
    auto parallel = QFNActionGroup::actionWithActions({QFNActionGroup::actionWithActions({}), wait},
                                                      QFNActionGroupRunOrderParallel);
    watch(parallel);
    parallel->start();
    // The empty child has already answered false during start(), but that does not end a parallel
    // pass while the wait is running.
    EXPECT_EQ(recorder->count(parallel), 0);
    advance(1);
    ASSERT_EQ(recorder->count(parallel), 1);
    EXPECT_TRUE(recorder->reports.back().finished);
}

TEST_F(Actions, StoppingAGroup) {
    auto wait = QFNWaitAction::actionWithDelay(1);
    auto later = QFNWaitAction::actionWithDelay(1);
    auto group = QFNActionGroup::actionWithActions({wait, later});
    watch(group);
    group->start();
    group->stop();
    // The running wait reports first and then the group. The second wait had not started, so it is
    // silent; a third report would mean it had been stopped too.
    ASSERT_EQ(recorder->reports.size(), 2u);
    EXPECT_EQ(recorder->reports[0].action, wait);
    EXPECT_EQ(recorder->reports[1].action, group);
    EXPECT_FALSE(recorder->reports[1].finished);
    // Longer than both waits together, so a timer still alive or a queue that moved on to the
    // second wait would show.
    advance(3);
    EXPECT_EQ(recorder->reports.size(), 2u);
}

TEST_F(Actions, PassesThatEndInsideStartDoNotRecurse) {
    // Children that finish at once: a finite count of passes runs in the same turn,
    // one after another rather than each inside the last (so many passes cannot
    // exhaust the stack); passes for ever begin on later turns.
    const struct {
        quint64 runOrder, repeats;
    } finite[] = {{QFNActionGroupRunOrderParallel, 3},
                  {QFNActionGroupRunOrderSequential, 3},
                  {QFNActionGroupRunOrderSequential, 200000}};
    for (const auto& c : finite) {
        SCOPED_TRACE(c.repeats);
        int calls = 0;
        auto group = QFNActionGroup::actionWithActions({counting(calls)}, c.runOrder, c.repeats);
        watch(group);
        group->start();
        // Checked before the queue is stepped: all the passes of a finite run must be complete
        // when start() returns.
        EXPECT_EQ(calls, int(c.repeats));
        ASSERT_EQ(recorder->count(group), 1);
        EXPECT_TRUE(recorder->reports.back().finished);
        EXPECT_EQ(group->runCount(), c.repeats);
        // Stepping the queue afterwards must change nothing, which shows that no extra pass was
        // left waiting.
        foundation::MainQueue::main().drain();
        EXPECT_EQ(calls, int(c.repeats));
    }

    int endlessCalls = 0;
    auto endless = QFNActionGroup::actionWithActions({counting(endlessCalls)});
    endless->setRepeatForever(true);
    watch(endless);
    endless->start();
    // The first pass runs inside start() and the next one is put off. Were it run in the same
    // turn, start() would never return.
    EXPECT_EQ(endlessCalls, 1);
    endless->stop(); // between passes: nothing runs, the group itself reports
    EXPECT_EQ(recorder->count(endless), 1);
    EXPECT_FALSE(recorder->reports.back().finished);
    // The pass that was waiting for a later turn must be dropped by stop(), so the count stays at
    // 1.
    foundation::MainQueue::main().drain();
    EXPECT_EQ(endlessCalls, 1);
}

// Controller

TEST_F(Actions, ControllerReportsClonesThenTheSource) {
    int calls = 0;
    auto source = QFNActionGroup::actionWithActions({counting(calls), counting(calls)});
    auto controller = std::make_shared<QFNActionController>();
    controller->setDelegate(recorder);
    controller->runAction(source);
    // A null action is ignored: it adds no report to the three expected below and does not count
    // as running.
    controller->runAction(nullptr);

    ASSERT_EQ(recorder->reports.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const auto& child = recorder->reports[i].action;
        EXPECT_NE(child, source->actions()[i]); // a clone ran, never the model's action
        EXPECT_EQ(child->documentID(), source->actions()[i]->documentID());
        EXPECT_FALSE(std::dynamic_pointer_cast<QFNBlockAction>(child)->block()); // unloaded
    }
    EXPECT_EQ(recorder->reports[2].action, source);
    EXPECT_TRUE(recorder->reports[2].finished);
    EXPECT_EQ(calls, 2);
    // The controller has already let go of the clone when runAction() returns, because both blocks
    // finish inside the start.
    EXPECT_EQ(controller->count(), 0);
    EXPECT_FALSE(controller->containsAction(source));
    // Unloading touches the clone's blocks only, so the same source can be run again.
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNBlockAction>(source->actions()[0])->block()); // the model keeps its blocks
}

TEST_F(Actions, ControllerUnloadsNestedGroups) {
    auto inner = QFNActionGroup::actionWithActions({QFNWaitAction::actionWithDelay(1)});
    auto source = QFNActionGroup::actionWithActions({inner, QFNWaitAction::actionWithDelay(1)});
    auto controller = std::make_shared<QFNActionController>();
    controller->setDelegate(recorder);
    controller->runAction(source);
    advance(1);
    // The inner group's clone is reported (after its wait) and holds no children afterwards.
    ASSERT_EQ(recorder->reports.size(), 2u);
    auto innerClone = std::dynamic_pointer_cast<QFNActionGroup>(recorder->reports[1].action);
    ASSERT_TRUE(innerClone);
    EXPECT_EQ(innerClone->documentID(), inner->documentID());
    // The outer group is still running its second wait here: in a single pass a finished nested
    // clone is emptied right away, not at the end of the run.
    EXPECT_TRUE(innerClone->actions().isEmpty());
    // The model's own inner group keeps its child; only the clone was emptied.
    EXPECT_EQ(inner->actions().size(), 1);
    advance(1);
    // The second wait ends at 2 seconds and adds its own report, followed by the one for the
    // source.
    ASSERT_EQ(recorder->reports.size(), 4u);
    EXPECT_EQ(recorder->reports[3].action, source);
}

TEST_F(Actions, ControllerKeepsWhatARepeatingGroupRunsAgain) {
    // Unloading a nested report at once would leave the second pass without its
    // block and with an empty inner group that ends the run with NO.
    int outerCalls = 0, innerCalls = 0;
    auto inner = QFNActionGroup::actionWithActions({counting(innerCalls)});
    // Two passes go over the same cloned children, so neither the block nor the inner group's list
    // may be released after the first.
    auto source = QFNActionGroup::actionWithActions({counting(outerCalls), inner}, QFNActionGroupRunOrderSequential, 2);
    auto controller = std::make_shared<QFNActionController>();
    controller->setDelegate(recorder);
    controller->runAction(source);
    foundation::MainQueue::main().drain();

    EXPECT_EQ(outerCalls, 2);
    EXPECT_EQ(innerCalls, 2);
    // Three reports a pass, twice, and one for the source: 3 * 2 + 1 = 7.
    ASSERT_EQ(recorder->reports.size(), 7u); // block, inner block, inner group, twice; then the source
    for (const auto& r : recorder->reports) EXPECT_TRUE(r.finished);
    EXPECT_EQ(recorder->reports.back().action, source);
    EXPECT_EQ(controller->count(), 0);
    // Everything is released with the top-level clone once the run is over.
    EXPECT_FALSE(std::dynamic_pointer_cast<QFNBlockAction>(recorder->reports[0].action)->block());
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNActionGroup>(recorder->reports[2].action)->actions().isEmpty());
}

TEST_F(Actions, ControllerCountsAndStopsRunningClones) {
    auto wait = QFNWaitAction::actionWithDelay(1);
    auto controller = std::make_shared<QFNActionController>();
    controller->setDelegate(recorder);
    // Each mention of an action gets a clone of its own, so running the same one twice counts as
    // two and is reported twice under the source.
    controller->runActions({wait, wait});
    EXPECT_EQ(controller->count(), 2);
    EXPECT_TRUE(controller->containsAction(wait));
    advance(1);
    EXPECT_EQ(controller->count(), 0);
    EXPECT_FALSE(controller->containsAction(wait));
    EXPECT_EQ(recorder->count(wait), 2);

    recorder->reports.clear();
    controller->runAction(wait);
    controller->runAction(wait);
    // One call stops both clones of the source, and both are reported, as unfinished, before it
    // returns.
    controller->stopAction(wait);
    ASSERT_EQ(recorder->reports.size(), 2u);
    for (const auto& r : recorder->reports) {
        EXPECT_EQ(r.action, wait);
        EXPECT_FALSE(r.finished);
    }
    EXPECT_EQ(controller->count(), 0);
    // Goes past the one-second delay of both clones, to show that a stopped clone does not finish
    // later.
    advance(2);
    EXPECT_EQ(recorder->reports.size(), 2u);

    // Unloading the controller stops everything still running.
    auto other = QFNWaitAction::actionWithDelay(5);
    controller->runActions({wait, other});
    controller->unload();
    EXPECT_EQ(controller->count(), 0);
    // Two reports from stopAction() above and one for each action still running at unload(): 2 + 2
    // = 4.
    EXPECT_EQ(recorder->reports.size(), 4u);
}

TEST_F(Actions, ADamagedArchiveCannotNestAGroupInItself) {
    // Build the loop by hand, archive it, and read it back: the loop is cut.
    auto outer = QFNActionGroup::actionWithActions({});
    auto inner = QFNActionGroup::actionWithActions({outer, QFNWaitAction::actionWithDelay(1)});
    // Closes the loop: outer holds inner, and inner holds outer beside a wait.
    outer->setActions({inner});
    auto back = actiontest::roundTrip(outer);
    // Done as soon as the archive has been made, because groups that own each other through shared
    // pointers would never be freed.
    outer->setActions({}); // break the loop in memory
    ASSERT_TRUE(back);
    ASSERT_EQ(back->actions().size(), 1);
    auto innerBack = std::dynamic_pointer_cast<QFNActionGroup>(back->actions().first());
    ASSERT_TRUE(innerBack);
    // Of inner's two children the reference back to outer is dropped and the wait is kept, so the
    // cut costs nothing but the link that made the loop.
    ASSERT_EQ(innerBack->actions().size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<QFNWaitAction>(innerBack->actions().first()));

    auto controller = std::make_shared<QFNActionController>();
    controller->setDelegate(recorder);
    controller->runAction(back);
    advance(1);
    // The group read back can be cloned, run and finished like any other; with the loop still in
    // place, walking the tree would not come to an end.
    EXPECT_EQ(recorder->count(back), 1);
    back->setActions({});
}

TEST_F(Actions, SceneArchivesCarryTheirActionTrees) {
    auto animation = std::make_shared<QFNAnimation>();
    animation->addKeyframeWithValue(QVariant::fromValue(QPointF(1, 2)), 0.5);
    auto group = QFNActionGroup::actionWithActions({QFNWaitAction::actionWithDelay(1), animation},
                                                   QFNActionGroupRunOrderParallel);
    auto scene = std::make_shared<QFNModel>();
    scene->setActions(QFNActionSet{group});

    // The model's own allow-list covers every action, animation and keyframe class.
    foundation::Error error;
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene), &error);
    // Uses the model's class list alone, without the action list that actiontest::archiveClasses()
    // adds. A class missing from the model's list would be refused here even though the other
    // tests pass.
    const auto back = foundation::unboxObjectAs<QFNModel>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data, &error));
    ASSERT_TRUE(back) << error.toString().toStdString();
    auto groupBack = std::dynamic_pointer_cast<QFNActionGroup>(back->actions().first());
    ASSERT_TRUE(groupBack);
    EXPECT_EQ(groupBack->runOrder(), QFNActionGroupRunOrderParallel);
    ASSERT_EQ(groupBack->actions().size(), 2);
    // The animation is second, as it was before archiving, so the order of children must survive
    // the round trip.
    auto animationBack = std::dynamic_pointer_cast<QFNAnimation>(groupBack->actions()[1]);
    ASSERT_TRUE(animationBack);
    EXPECT_EQ(animationBack->keyframes().size(), 1);
    // The lookup has to go down into the group, as the animation is not among the scene's
    // top-level actions, and must give the same object as the tree, not a copy.
    EXPECT_EQ(back->actionWithID(animation->documentID()), animationBack);
}
