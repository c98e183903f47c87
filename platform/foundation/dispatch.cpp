#include <platform/foundation/dispatch.h>

#include <QThread>
#include <QtDebug>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

namespace foundation {

namespace {

thread_local bool tInPool = false;

// Our own pool rather than QThreadPool: a pool thread that blocks in sync hands its slot
// on, and QThreadPool's release and reserve of threads corrupted its heap under that use.
class Pool {
public:
    Pool() : max_(std::max(4, QThread::idealThreadCount())) {}

    // priority: -2 (background) .. 1 (high); higher starts first.
    void start(DispatchTask job, int priority) {
        std::lock_guard lock(mutex_);
        queues_[std::clamp(priority + 2, 0, 3)].push_back(std::move(job));
        ++pending_;
        wakeOrGrowLocked();
    }
    // A pool thread waits for other work: its slot goes to another thread meanwhile.
    void blocked() {
        std::lock_guard lock(mutex_);
        ++blocked_;
        wakeOrGrowLocked();
    }
    void unblocked() {
        std::lock_guard lock(mutex_);
        --blocked_;
    }

private:
    void wakeOrGrowLocked() {
        if (pending_ == 0) return;
        if (idle_ > 0) {
            wake_.notify_one();
            return;
        }
        if (threads_ - blocked_ >= max_) return;
        ++threads_;
        std::thread([this] { work(); }).detach();
    }

    void work() {
        pthread_setname_np(pthread_self(), "foundation.disp");
        tInPool = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            while (pending_ == 0) {
                ++idle_;
                const bool woken = wake_.wait_for(lock, std::chrono::seconds(30), [this] { return pending_ > 0; });
                --idle_;
                if (!woken) {
                    --threads_;
                    return;
                }
            }
            // More threads run than the pool allows once blocked ones went on: this one leaves.
            if (threads_ - blocked_ > max_) {
                --threads_;
                wakeOrGrowLocked();
                return;
            }
            DispatchTask job;
            for (int q = 3; q >= 0 && !job; --q)
                if (!queues_[q].empty()) {
                    job = std::move(queues_[q].front());
                    queues_[q].pop_front();
                }
            --pending_;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
        }
    }

    const int max_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<DispatchTask> queues_[4];
    int pending_ = 0;
    int threads_ = 0;
    int idle_ = 0;
    int blocked_ = 0;
};

Pool& pool() {
    static Pool* p = new Pool; // never destroyed: tasks may still be queued at exit
    return *p;
}

// Queues whose tasks the calling thread is running, innermost last (sync nests).
thread_local std::vector<const DispatchQueue::State*> tCurrent;

struct CurrentScope {
    explicit CurrentScope(const DispatchQueue::State* s) { tCurrent.push_back(s); }
    ~CurrentScope() { tCurrent.pop_back(); }
};

// A thread of the pool that blocks lends its slot to the pool meanwhile, so work
// it waits for can still get a thread.
struct BlockingScope {
    BlockingScope() {
        if (tInPool) pool().blocked();
    }
    ~BlockingScope() {
        if (tInPool) pool().unblocked();
    }
};

struct SyncWait {
    std::mutex mutex;
    std::condition_variable cv;
    bool turn = false;
};

} // namespace

struct DispatchQueue::State : std::enable_shared_from_this<DispatchQueue::State> {
    struct Item {
        DispatchTask task;
        bool barrier = false;
        std::shared_ptr<SyncWait> sync; // set: the submitter runs the task itself
    };

    QString label;
    int width = 1;
    int priority = 0;
    bool barriersOrder = true;

    std::mutex mutex;
    std::deque<Item> pending;
    int running = 0;
    bool barrierRunning = false;

    void submit(Item item) {
        if (!barriersOrder) item.barrier = false;
        std::vector<Item> ready;
        {
            std::lock_guard lock(mutex);
            pending.push_back(std::move(item));
            ready = takeReadyLocked();
        }
        start(std::move(ready));
    }

    void finished(bool barrier) {
        std::vector<Item> ready;
        {
            std::lock_guard lock(mutex);
            if (barrier)
                barrierRunning = false;
            else
                --running;
            ready = takeReadyLocked();
        }
        start(std::move(ready));
    }

    std::vector<Item> takeReadyLocked() {
        std::vector<Item> ready;
        while (!pending.empty() && !barrierRunning) {
            Item& front = pending.front();
            if (front.barrier) {
                if (running > 0) break;
                barrierRunning = true;
            } else {
                if (running >= width) break;
                ++running;
            }
            ready.push_back(std::move(front));
            pending.pop_front();
        }
        return ready;
    }

    void start(std::vector<Item> ready) {
        for (Item& item : ready) {
            if (item.sync) {
                std::lock_guard lock(item.sync->mutex);
                item.sync->turn = true;
                item.sync->cv.notify_one();
                continue;
            }
            pool().start(
                [self = shared_from_this(), task = std::move(item.task), barrier = item.barrier]() mutable {
                    {
                        CurrentScope scope(self.get());
                        if (task) task();
                        task = nullptr;
                    }
                    self->finished(barrier);
                },
                priority);
        }
    }

    void runSync(DispatchTask task, bool barrier) {
        if (std::find(tCurrent.begin(), tCurrent.end(), this) != tCurrent.end()) {
            if (width == 1 || (barrier && barriersOrder))
                qWarning("DispatchQueue %s: sync from its own task; running it in place", qPrintable(label));
            if (task) task();
            return;
        }
        auto wait = std::make_shared<SyncWait>();
        submit(Item{DispatchTask(), barrier && barriersOrder, wait});
        {
            BlockingScope blocking;
            std::unique_lock lock(wait->mutex);
            wait->cv.wait(lock, [&] { return wait->turn; });
        }
        // Hand the turn on even when the task throws.
        struct Finish {
            State* s;
            bool barrier;
            ~Finish() { s->finished(barrier); }
        } finish{this, barrier && barriersOrder};
        CurrentScope scope(this);
        if (task) task();
    }
};

namespace {

std::shared_ptr<DispatchQueue::State> makeState(const QString& label, int width, DispatchQueue::Priority priority,
                                                bool barriersOrder) {
    auto s = std::make_shared<DispatchQueue::State>();
    s->label = label;
    s->width = width;
    s->priority = int(priority) - int(DispatchQueue::Priority::Default);
    s->barriersOrder = barriersOrder;
    return s;
}

} // namespace

DispatchQueue DispatchQueue::serial(const QString& label, Priority priority) {
    return DispatchQueue(makeState(label, 1, priority, true));
}

DispatchQueue DispatchQueue::concurrent(const QString& label, Priority priority) {
    return DispatchQueue(makeState(label, INT_MAX, priority, true));
}

DispatchQueue DispatchQueue::global(Priority priority) {
    static const DispatchQueue queues[] = {
        DispatchQueue(makeState(QStringLiteral("global.background"), INT_MAX, Priority::Background, false)),
        DispatchQueue(makeState(QStringLiteral("global.utility"), INT_MAX, Priority::Utility, false)),
        DispatchQueue(makeState(QStringLiteral("global.default"), INT_MAX, Priority::Default, false)),
        DispatchQueue(makeState(QStringLiteral("global.high"), INT_MAX, Priority::High, false)),
    };
    return queues[int(priority)];
}

QString DispatchQueue::label() const { return state_->label; }
bool DispatchQueue::isSerial() const { return state_->width == 1; }

void DispatchQueue::async(DispatchTask task) const { state_->submit({std::move(task), false, nullptr}); }
void DispatchQueue::barrierAsync(DispatchTask task) const { state_->submit({std::move(task), true, nullptr}); }
void DispatchQueue::sync(DispatchTask task) const { state_->runSync(std::move(task), false); }
void DispatchQueue::barrierSync(DispatchTask task) const { state_->runSync(std::move(task), true); }

bool DispatchQueue::isCurrent() const {
    return std::find(tCurrent.begin(), tCurrent.end(), state_.get()) != tCurrent.end();
}

QString DispatchQueue::currentLabel() { return tCurrent.empty() ? QString() : tCurrent.back()->label; }

void concurrentPerform(size_t count, const std::function<void(size_t)>& work) {
    if (count == 0) return;
    struct Shared {
        std::function<void(size_t)> work;
        size_t count = 0;
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::condition_variable allDone;
        size_t done = 0;
    };
    auto shared = std::make_shared<Shared>();
    shared->work = work;
    shared->count = count;
    auto take = [](Shared& s) {
        size_t finished = 0;
        for (size_t i = s.next++; i < s.count; i = s.next++) {
            s.work(i);
            ++finished;
        }
        if (finished == 0) return;
        std::lock_guard lock(s.mutex);
        s.done += finished;
        if (s.done == s.count) s.allDone.notify_all();
    };
    const size_t helpers = std::min(count, size_t(std::max(1, QThread::idealThreadCount()))) - 1;
    for (size_t i = 0; i < helpers; ++i) DispatchQueue::global().async([shared, take] { take(*shared); });
    take(*shared);
    std::unique_lock lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->done == shared->count; });
}

} // namespace foundation
