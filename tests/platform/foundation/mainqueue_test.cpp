/*
 * Drives the main queue by hand: tests post tasks, then call `drain()` to run what is due or
 * `advance()` to move a manual clock and run timers on the way. Both return the number of tasks
 * that ran. A few tests let Qt's event loop do the running instead, and the last one checks the
 * main-thread assertion in a child process.
 */
#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace foundation;

namespace {

// The queue is shared by the whole process, so the fixture empties it on both sides of each test
// and starts the clock at 100.0 every time.
class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        manual = useManualClock(100.0);
        q().cancelAll();
    }
    // Pending tasks refer to locals of the test that has just ended, so none of them may survive
    // into the next one.
    void TearDown() override { q().cancelAll(); }
    static MainQueue& q() { return MainQueue::main(); }
    std::shared_ptr<ManualClock> manual;
    std::vector<QString> log;
};

} // namespace

TEST_F(MainQueueTest, AsyncNeverRunsInsideTheCallerAndRunsInPostingOrder) {
    q().async([&] {
        log.push_back("a");
        q().async([&] { log.push_back("a2"); }); // next turn, still within this drain
        log.push_back("a-end");
    });
    q().async([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(q().pendingCount(), 2);
    // Counts a, b and a2: a task posted during a drain still runs in it, but behind those already
    // waiting.
    EXPECT_EQ(q().drain(), 3);
    EXPECT_EQ(log, (std::vector<QString>{"a", "a-end", "b", "a2"}));
    EXPECT_EQ(q().pendingCount(), 0);
}

TEST_F(MainQueueTest, AsyncFromAnotherThreadRunsOnTheMainThread) {
    bool onMain = false;
    std::thread worker([&] { q().async([&] { onMain = MainQueue::isMainThread(); }); });
    // Joining first proves that the post is complete and that the worker did not run the task
    // itself.
    worker.join();
    EXPECT_FALSE(onMain);
    EXPECT_EQ(q().drain(), 1);
    EXPECT_TRUE(onMain);

    bool workerIsMain = true;
    std::thread([&] { workerIsMain = MainQueue::isMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

TEST_F(MainQueueTest, AdvanceRunsTimersAtTheirOwnDueTimesInOrder) {
    std::vector<std::pair<QString, double>> seen;
    // The name is copied into the task, while the time is read only when the task runs.
    auto note = [&](QString name) { return [&, name] { seen.push_back({name, foundation::clock().now()}); }; };
    q().after(0.5, note("half"));
    q().after(0.2, note("fifth-1"));
    q().after(0.2, note("fifth-2")); // same due time: posting order
    q().after(0.0, note("now"));
    q().after(-3, note("negative")); // runs on the next turn
    q().after(0.3, [&] {
        seen.push_back({"chain", foundation::clock().now()});
        q().after(0.1, note("chained")); // due 0.1 after the stepped time, not after the start
    });
    q().after(2.0, note("late"));

    // "now" and "negative" are due at once; a negative delay counts as no delay.
    EXPECT_EQ(q().drain(), 2); // only the due ones
    // Two fifths, chain, chained and half. The chained timer is due at 100.3 + 0.1 = 100.4 and so
    // overtakes "half" at 100.5.
    EXPECT_EQ(q().advance(1.0), 5);
    const std::vector<std::pair<QString, double>> expected{{"now", 100.0},     {"negative", 100.0}, {"fifth-1", 100.2},
                                                           {"fifth-2", 100.2}, {"chain", 100.3},    {"chained", 100.4},
                                                           {"half", 100.5}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_NEAR(seen[i].second, expected[i].second, 1e-9) << seen[i].first.toStdString();
    }
    // The clock ends at the full step, not at the time of the last timer that ran.
    EXPECT_DOUBLE_EQ(foundation::clock().now(), 101.0);
    EXPECT_EQ(q().pendingCount(), 1);
    // "late" is due at 102.0. This stops at 101.999, and the next step reaches it exactly.
    EXPECT_EQ(q().advance(0.999), 0);
    EXPECT_EQ(q().advance(0.001), 1);
}

TEST_F(MainQueueTest, TimerDueExactlyAtTheEndOfAnAdvanceRuns) {
    int ran = 0;
    q().after(0.25, [&] { ++ran; });
    q().advance(0.25);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainQueueTest, CancelByIdIncludingFromAnEarlierTaskOfTheSameTurn) {
    int ran = 0;
    TaskId second = 0;
    // `second` is captured by reference and read only when this runs, by which time the line below
    // has filled it in.
    q().async([&] { q().cancel(second); });
    second = q().async([&] { ++ran; });
    TaskId timer = q().after(1, [&] { ++ran; });
    q().cancel(timer);
    q().cancel(timer); // twice is harmless
    q().cancel(999999);
    // Only the cancelling task counts; cancelled tasks are not included in the result.
    EXPECT_EQ(q().advance(2), 1);
    EXPECT_EQ(ran, 0);
}

TEST_F(MainQueueTest, DelayedPerformsCancelPerTargetAndSelector) {
    int a = 0, b = 0;
    std::vector<QString> ran;
    // The target serves as an identity only: its address is compared, never read through.
    auto perform = [&](const void* target, QString sel, double delay) {
        q().performAfterDelay(target, sel, delay,
                              [&ran, target, sel, &a] { ran.push_back((target == &a ? "a." : "b.") + sel); });
    };
    perform(&a, "fade", 1);
    perform(&a, "fade", 2);
    perform(&a, "hide", 1);
    perform(&b, "fade", 1);
    perform(&b, "hide", 0);

    // Removes both fades of `a`, whatever their delay, and leaves three of the five requests.
    q().cancelPreviousPerformRequests(&a, "fade");
    q().cancelPreviousPerformRequests(&b, "nothing"); // no match: nothing cancelled
    q().cancelPreviousPerformRequests(nullptr);       // no target: nothing cancelled
    EXPECT_EQ(q().pendingCount(), 3);
    q().advance(1.5);
    // `b.hide` had no delay; the other two share a due time and run in posting order.
    EXPECT_EQ(ran, (std::vector<QString>{"b.hide", "a.hide", "b.fade"}));

    ran.clear();
    perform(&b, "fade", 1);
    perform(&b, "hide", 1);
    perform(&a, "hide", 1);
    q().cancelPreviousPerformRequests(&b); // empty selector: all of b's
    q().advance(5);
    EXPECT_EQ(ran, (std::vector<QString>{"a.hide"}));
}

TEST_F(MainQueueTest, APerformCanCancelItsOwnSiblingsWhileRunning) {
    int target = 0;
    int ran = 0;
    for (int i = 0; i < 3; ++i)
        q().performAfterDelay(&target, "tick", 1, [&] {
            ++ran;
            // The other two are already due at this moment, yet cancelling must still stop them.
            q().cancelPreviousPerformRequests(&target, "tick");
        });
    q().advance(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainQueueTest, QtEventLoopRunsPostedTasks) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    int ran = 0;
    std::thread([&] { q().async([&] { ++ran; }); }).join();
    // Nothing calls `drain()` here: the post itself must have woken Qt's loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

// The first post of the process comes from a thread that goes on running: the main
// thread learns of it only through Qt's event, and still sees the queue's pump whole.
TEST_F(MainQueueTest, APostFromARunningThreadReachesTheEventLoop) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    int ran = 0;
    std::promise<void> done;
    std::thread worker([&] {
        q().async([&] { ++ran; });
        // Keeps the worker alive until the main thread has run the task, so the thread's end
        // cannot help to deliver it.
        done.get_future().wait();
    });
    // Bounds the wait to ten seconds, so a lost wake-up fails the test instead of hanging it.
    QDeadlineTimer deadline(10000);
    while (ran == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Must come before the join, because the worker is still waiting for it.
    done.set_value();
    worker.join();
    EXPECT_EQ(ran, 1);
}

TEST_F(MainQueueTest, ATaskThatKeepsPostingItselfLeavesEachEventLoopTurn) {
    // A frame loop re-posts itself; each Qt turn must run it once and return to
    // Qt's own events instead of spinning inside one turn.
    int ran = 0;
    // A `std::function` is used because a lambda cannot name itself; the limit of 1000 ends the
    // chain if one turn keeps spinning.
    std::function<void()> frame = [&] {
        if (++ran < 1000) q().async(frame);
    };
    q().async(frame);
    QCoreApplication::processEvents();
    // Unlike `drain()`, which also runs what is posted meanwhile, an event loop turn leaves the
    // re-posted task for the next turn.
    EXPECT_EQ(ran, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(q().pendingCount(), 1);
}

TEST(MainThreadAssertion, StopsOffTheMainThreadNamingTheCaller) {
    MainQueue::assertMainThread("on the main thread"); // passes
    // The statement runs in a child process, so the abort does not end the test run; the text is
    // matched against what the child writes to stderr.
    EXPECT_DEATH(std::thread([] { MainQueue::assertMainThread("QFNExample::step"); }).join(),
                 "QFNExample::step: called off the main thread");
}
