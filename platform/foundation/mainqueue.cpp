#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace foundation {

namespace {

// The thread that ran static initialisation, taken as the main thread until a
// QCoreApplication says otherwise.
const std::thread::id kStartupThread = std::this_thread::get_id();

// Lives on the application's thread; Qt's event loop calls it to run due tasks
// and it arms a timer for the next due one.
class Pump final : public QObject {
public:
    Pump() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { turn(); });
    }
    std::atomic<bool> wakePending{false};
    static QEvent::Type wakeEventType() {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    void armFor(double secondsFromNow) {
        const double ms = std::ceil(std::max(0.0, secondsFromNow) * 1000.0);
        timer_.start(int(std::min(ms, 24.0 * 3600 * 1000)));
    }
    void disarm() { timer_.stop(); }
    std::function<void(Pump*)> onTurn;

protected:
    bool event(QEvent* e) override {
        if (e->type() == wakeEventType()) {
            // An exchange, not a store: it acquires what the poster released with its own
            // exchange, so a pump built on another thread is seen whole here (Qt's event
            // queue hands it over under a lock the thread checker cannot see).
            wakePending.exchange(false);
            turn();
            return true;
        }
        return QObject::event(e);
    }

private:
    void turn();
    QTimer timer_{this};
};

struct Entry {
    Task task;
    const void* target = nullptr;
    QString selector;
    std::multimap<std::pair<double, TaskId>, TaskId>::iterator slot;
};

} // namespace

struct MainQueue::Impl {
    mutable std::mutex mutex;
    TaskId nextId = 1;
    // Ordered by (due time, posting order): tasks due together run in the order posted.
    std::multimap<std::pair<double, TaskId>, TaskId> order;
    std::unordered_map<TaskId, Entry> entries;
    QPointer<Pump> pump;
    std::mutex pumpMutex;

    TaskId post(double due, Task task, const void* target, const QString& selector) {
        TaskId id;
        {
            std::lock_guard lock(mutex);
            id = nextId++;
            auto slot = order.emplace(std::make_pair(due, id), id);
            entries.emplace(id, Entry{std::move(task), target, selector, slot});
        }
        wake();
        return id;
    }

    // Takes the earliest task due at or before `now` and posted before `limit`, or nothing.
    bool takeDue(double now, Task& out, TaskId limit = ~TaskId(0)) {
        std::lock_guard lock(mutex);
        if (order.empty() || order.begin()->first.first > now || order.begin()->second >= limit) return false;
        const TaskId id = order.begin()->second;
        order.erase(order.begin());
        auto it = entries.find(id);
        out = std::move(it->second.task);
        entries.erase(it);
        return true;
    }

    bool nextDue(double& due) const {
        std::lock_guard lock(mutex);
        if (order.empty()) return false;
        due = order.begin()->first.first;
        return true;
    }

    // Hands the task back so the caller destroys it after unlocking: a captured
    // object's destructor may call into the queue.
    Task removeLocked(std::unordered_map<TaskId, Entry>::iterator it) {
        Task task = std::move(it->second.task);
        order.erase(it->second.slot);
        entries.erase(it);
        return task;
    }

    Pump* ensurePump() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return nullptr;
        std::lock_guard lock(pumpMutex);
        if (!pump || pump->thread() != app->thread()) {
            auto* p = new Pump;
            p->onTurn = [this](Pump* self) { turn(self); };
            if (p->thread() != app->thread()) p->moveToThread(app->thread());
            pump = p;
        }
        return pump.data();
    }

    // Runs what was due when the turn began; what those tasks post waits for the
    // next turn (their post already asked for one), so a task that keeps posting
    // itself never keeps Qt's event loop from its own events.
    int runDue(TaskId limit) {
        int ran = 0;
        Task task;
        // Re-read the clock each time: a task may step a manual clock itself.
        while (takeDue(clock().now(), task, limit)) {
            Task run = std::move(task);
            task = nullptr;
            if (run) run();
            ++ran;
        }
        return ran;
    }

    TaskId nextPostId() const {
        std::lock_guard lock(mutex);
        return nextId;
    }

    void turn(Pump* p) {
        if (!MainQueue::isMainThread()) return;
        runDue(nextPostId());
        // A manual clock only moves when a test steps it; a wall-clock timer would be meaningless.
        if (dynamic_cast<ManualClock*>(&clock())) return;
        double due = 0;
        if (nextDue(due))
            p->armFor(due - clock().now());
        else
            p->disarm();
    }

    // Asks Qt's event loop for a turn; tests without a running loop drain by hand.
    void wake() {
        Pump* p = ensurePump();
        if (!p) return;
        if (!p->wakePending.exchange(true)) QCoreApplication::postEvent(p, new QEvent(Pump::wakeEventType()));
    }
};

void Pump::turn() {
    if (onTurn) onTurn(this);
}

MainQueue::MainQueue() : d(new Impl) {}

MainQueue& MainQueue::main() {
    static MainQueue* queue = new MainQueue; // never destroyed: tasks may be posted during teardown
    return *queue;
}

TaskId MainQueue::async(Task task) { return d->post(clock().now(), std::move(task), nullptr, QString()); }

TaskId MainQueue::after(double delaySeconds, Task task) {
    if (!(delaySeconds > 0)) delaySeconds = 0; // also catches NaN
    return d->post(clock().now() + delaySeconds, std::move(task), nullptr, QString());
}

void MainQueue::cancel(TaskId id) {
    Task dropped;
    std::lock_guard lock(d->mutex);
    auto it = d->entries.find(id);
    if (it != d->entries.end()) dropped = d->removeLocked(it);
}

TaskId MainQueue::performAfterDelay(const void* target, const QString& selector, double delaySeconds, Task task) {
    if (!(delaySeconds > 0)) delaySeconds = 0;
    return d->post(clock().now() + delaySeconds, std::move(task), target, selector);
}

void MainQueue::cancelPreviousPerformRequests(const void* target, const QString& selector) {
    if (!target) return;
    std::vector<Task> dropped;
    std::lock_guard lock(d->mutex);
    for (auto it = d->entries.begin(); it != d->entries.end();) {
        auto next = std::next(it);
        if (it->second.target == target && (selector.isEmpty() || it->second.selector == selector))
            dropped.push_back(d->removeLocked(it));
        it = next;
    }
}

int MainQueue::drain() {
    if (!isMainThread()) {
        qWarning("MainQueue::drain called off the main thread; ignored");
        return 0;
    }
    return d->runDue(~TaskId(0));
}

int MainQueue::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(&clock());
    if (!manual) {
        qWarning("MainQueue::advance needs a manual clock; only draining");
        return drain();
    }
    if (!isMainThread()) {
        qWarning("MainQueue::advance called off the main thread; ignored");
        return 0;
    }
    if (!std::isfinite(seconds)) {
        qWarning("MainQueue::advance by a non-finite time; only draining");
        return drain();
    }
    const double end = manual->now() + std::max(0.0, seconds);
    int ran = drain();
    double due = 0;
    while (d->nextDue(due) && due <= end) {
        if (&clock() != manual) break; // a task swapped the clock; stop stepping the old one
        if (due > manual->now()) manual->set(due);
        ran += drain();
    }
    if (manual->now() < end) manual->set(end);
    return ran + drain();
}

int MainQueue::pendingCount() const {
    std::lock_guard lock(d->mutex);
    return int(d->entries.size());
}

void MainQueue::cancelAll() {
    std::unordered_map<TaskId, Entry> dropped;
    std::lock_guard lock(d->mutex);
    d->order.clear();
    dropped.swap(d->entries);
}

bool MainQueue::isMainThread() {
    if (QCoreApplication* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == kStartupThread;
}

void MainQueue::assertMainThread(const char* caller) {
    if (!isMainThread()) qFatal("%s: called off the main thread", caller);
}

} // namespace foundation
