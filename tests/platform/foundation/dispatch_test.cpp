/*
 * Runs dispatch queues, `once` and `concurrentPerform` on real threads and checks order,
 * exclusion, barrier placement and freedom from deadlock. Tasks write into locals captured by
 * reference, so each test first waits for its work, through a sync, a barrier, a latch, a join or
 * a blocking call, and only then reads the results. That wait is also what lets some tests collect
 * results in plain vectors and ints.
 */
#include <platform/foundation/dispatch.h>
#include <platform/foundation/mainqueue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace foundation;

TEST(Dispatch, SerialQueueRunsOneTaskAtATimeInOrderOffTheMainThread) {
    auto q = DispatchQueue::serial("test.serial");
    EXPECT_TRUE(q.isSerial());
    std::vector<int> order;
    std::atomic<int> inside{0}, maxInside{0};
    std::atomic<bool> anyOnMain{false};
    for (int i = 0; i < 200; ++i)
        q.async([&, i] {
            // `++inside` yields 1 as long as no other task sits between here and `--inside`; an
            // overlapping task would get 2.
            maxInside = std::max(maxInside.load(), ++inside);
            if (MainQueue::isMainThread()) anyOnMain = true;
            order.push_back(i);
            --inside;
        });
    QString label;
    // On a serial queue this sync runs behind the 200 asyncs, so once it returns `order` is
    // complete and can be read without a lock.
    q.sync([&] { label = DispatchQueue::currentLabel(); });
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(maxInside.load(), 1);
    EXPECT_FALSE(anyOnMain.load());
    EXPECT_EQ(label, "test.serial");
    // The test's own thread is not running a queue task here, so there is no current label.
    EXPECT_TRUE(DispatchQueue::currentLabel().isEmpty());
}

TEST(Dispatch, BarrierOnASerialQueueRunsBetweenWhatCameBeforeAndAfter) {
    auto q = DispatchQueue::serial("test.barrier");
    std::vector<QString> log;
    std::latch gate(1);
    q.async([&] {
        // Without this wait the first task could finish before the others are posted, and the log
        // would say little about how queued work is ordered.
        gate.wait();
        log.push_back("before-1");
    }); // holds the queue until released
    q.async([&] { log.push_back("before-2"); });
    q.barrierAsync([&] { log.push_back("barrier"); });
    q.async([&] { log.push_back("after"); });
    gate.count_down();
    q.barrierSync([&] { log.push_back("barrier-sync"); });
    EXPECT_EQ(log, (std::vector<QString>{"before-1", "before-2", "barrier", "after", "barrier-sync"}));
}

TEST(Dispatch, BarrierOnAConcurrentQueueWaitsForEarlierTasksAndHoldsBackLaterOnes) {
    auto q = DispatchQueue::concurrent("test.concurrent");
    EXPECT_FALSE(q.isSerial());
    constexpr int n = 32;
    std::atomic<int> beforeDone{0}, afterStarted{0}, afterSawBarrierDone{0};
    std::atomic<bool> barrierDone{false};
    // Written only by the barrier task and read after the final `barrierSync`; -1 would mean the
    // barrier never ran.
    int beforeDoneAtBarrier = -1, afterStartedAtBarrier = -1;
    for (int i = 0; i < n; ++i) q.async([&] { ++beforeDone; });
    q.barrierAsync([&] {
        // With 32 tasks on each side, a correct barrier sees 32 finished before it and 0 started
        // after it.
        beforeDoneAtBarrier = beforeDone.load();
        afterStartedAtBarrier = afterStarted.load();
        barrierDone = true;
    });
    for (int i = 0; i < n; ++i)
        q.async([&] {
            ++afterStarted;
            if (barrierDone) ++afterSawBarrierDone;
        });
    // An empty barrier serves as a flush: it returns only when the 32 later tasks are done too.
    q.barrierSync([] {});
    EXPECT_EQ(beforeDoneAtBarrier, n);
    EXPECT_EQ(afterStartedAtBarrier, 0);
    EXPECT_EQ(afterSawBarrierDone.load(), n);
}

TEST(Dispatch, SyncFromTheQueuesOwnTaskRunsInPlace) {
    auto q = DispatchQueue::serial("test.reentrant");
    std::vector<int> log;
    q.sync([&] {
        log.push_back(1);
        // Queueing this and waiting would deadlock, because the outer task occupies the serial
        // queue. Running it in place puts 2 between 1 and 3.
        q.sync([&] { log.push_back(2); });
        EXPECT_TRUE(q.isCurrent());
        log.push_back(3);
    });
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(q.isCurrent());
}

TEST(Dispatch, ManyGlobalTasksBlockingOnASerialQueueDoNotStarveThePool) {
    // More blocked pool threads than the pool has: each sync must lend its slot.
    auto serial = DispatchQueue::serial("test.shared");
    constexpr int n = 64;
    std::latch done(n);
    std::atomic<int> total{0};
    for (int i = 0; i < n; ++i) {
        auto g = DispatchQueue::global(i % 2 ? DispatchQueue::Priority::High : DispatchQueue::Priority::Default);
        g.async([&, serial] {
            // The async goes in ahead of this task's own sync on the same serial queue, so both
            // increments are done before `count_down()`. When the latch opens, the total is
            // therefore 2 * 64 = 128.
            serial.async([&] { ++total; });
            serial.sync([&] { ++total; });
            done.count_down();
        });
    }
    done.wait();
    EXPECT_EQ(total.load(), 2 * n);
    EXPECT_EQ(DispatchQueue::global(), DispatchQueue::global(DispatchQueue::Priority::Default));
    EXPECT_FALSE(DispatchQueue::global() == DispatchQueue::global(DispatchQueue::Priority::High));
}

TEST(Dispatch, OnceRunsExactlyOnceUnderConcurrentFirstCalls) {
    OnceFlag flag;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { once(flag, [&] { ++calls; }); });
    for (auto& t : threads) t.join();
    // A late call, after the racing threads have ended, must find the flag already used.
    once(flag, [&] { ++calls; });
    EXPECT_EQ(calls.load(), 1);
}

// Every index runs once, side by side, and the call returns only after the last.
TEST(ConcurrentPerform, RunsEachIndexOnceAndWaitsForAll) {
    // Zero must return without calling the body, and one is the smallest real run.
    for (size_t count : {size_t(0), size_t(1), size_t(200)}) {
        std::vector<std::atomic<int>> runs(count);
        foundation::concurrentPerform(count, [&](size_t i) { runs[i]++; });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i << " of " << count;
    }
}

// Pool threads waiting in sync (nested, on serial, concurrent and global queues, and
// barriers) while the pool grows and shrinks around them: every task runs, nothing breaks.
TEST(Dispatch, SyncFromPoolThreadsOnEveryKindOfQueueFinishesEveryTask) {
    for (int round = 0; round < 200; ++round) {
        auto serial = DispatchQueue::serial("stress.serial");
        auto other = DispatchQueue::serial("stress.other");
        auto wide = DispatchQueue::concurrent("stress.wide");
        constexpr int n = 48;
        std::latch done(n);
        std::atomic<int> total{0};
        for (int i = 0; i < n; ++i) {
            // Spreads the 48 tasks over priority values 0 to 3, twelve each.
            auto g = DispatchQueue::global(DispatchQueue::Priority(i % 4));
            g.async([&, serial, other, wide, i] {
                serial.sync([&] { other.sync([&] { ++total; }); });
                wide.sync([&] { ++total; });
                if (i % 3 == 0) wide.barrierSync([&] { ++total; });
                DispatchQueue::global().sync([&] { ++total; });
                done.count_down();
            });
        }
        done.wait();
        // Each task adds three, and those with `i % 3 == 0` add one more. For n = 48 that is 144 +
        // 50 / 3 = 144 + 16 = 160; adding 2 before dividing rounds up, since index 0 counts as
        // well.
        ASSERT_EQ(total.load(), 3 * n + (n + 2) / 3);
    }
}
