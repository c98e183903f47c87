/*
 * Keeps a mutex-guarded list of observations and delivers each post on the calling thread to those
 * that match. A post copies the matching observations under the lock and calls their handlers
 * after releasing it, so a handler may add, remove or post without deadlock. Shared ownership
 * keeps a copied observation alive through the delivery, while its removed flag lets a removal
 * take effect midway.
 */
#include <platform/foundation/notifications.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace foundation {

namespace {

struct Observation {
    ObserverToken token = 0;
    QString name;
    const void* object = nullptr;
    const void* owner = nullptr;
    NotificationHandler handler;
    // Set under the lock by removeIf but read by post without it, hence atomic.
    std::atomic<bool> removed{false};
};

} // namespace

struct NotificationCenter::Impl {
    mutable std::mutex mutex;
    // Starts at 1 so that 0 can mean "no observation" in tokens and handles.
    ObserverToken next = 1;
    std::vector<std::shared_ptr<Observation>> observations;

    // Removes every observation the predicate picks; their handlers are destroyed
    // outside the lock, since a captured object's destructor may call back in.
    template <class Pred> void removeIf(Pred pred) {
        // Declared before the lock so that it is destroyed after the unlock; swapping the two
        // lines could run handler destructors with the mutex held.
        std::vector<std::shared_ptr<Observation>> dropped;
        std::lock_guard lock(mutex);
        auto keep = observations.begin();
        for (auto& o : observations) {
            if (pred(*o)) {
                // Reaches deliveries that have already copied this pointer; erasing it from the
                // list alone would not stop them.
                o->removed.store(true);
                dropped.push_back(std::move(o));
            } else {
                *keep++ = std::move(o);
            }
        }
        observations.erase(keep, observations.end());
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter; // never destroyed: posts may come during teardown
    return *center;
}

NotificationCenter::NotificationCenter() : d(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(const QString& name, NotificationObject object,
                                              NotificationHandler handler, NotificationObject owner) {
    auto o = std::make_shared<Observation>();
    o->name = name;
    o->object = object.identity();
    o->owner = owner.identity();
    o->handler = std::move(handler);
    std::lock_guard lock(d->mutex);
    o->token = d->next++;
    d->observations.push_back(o);
    return o->token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    if (token == 0) return;
    d->removeIf([token](const Observation& o) { return o.token == token; });
}

void NotificationCenter::removeObserversOf(NotificationObject owner, const QString& name, NotificationObject object) {
    // Observations added without an owner store null, so a null owner would otherwise match all of
    // them.
    if (owner.isNull()) return;
    d->removeIf([&](const Observation& o) {
        return o.owner == owner.identity() && (name.isEmpty() || o.name == name) &&
               (object.isNull() || o.object == object.identity());
    });
}

void NotificationCenter::post(const QString& name, NotificationObject object, const QVariantMap& userInfo) {
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& n) {
    std::vector<std::shared_ptr<Observation>> targets;
    {
        std::lock_guard lock(d->mutex);
        for (const auto& o : d->observations)
            if ((o->name.isEmpty() || o->name == n.name) && (!o->object || o->object == n.object.identity()))
                targets.push_back(o);
    }
    // The flag is read just before each call: if the first handler removes the second observer,
    // the second is skipped although it was copied.
    for (const auto& o : targets)
        if (!o->removed.load() && o->handler) o->handler(n);
}

int NotificationCenter::observerCount() const {
    std::lock_guard lock(d->mutex);
    return int(d->observations.size());
}

ObserverHandle NotificationCenter::observe(const QString& name, NotificationObject object,
                                           NotificationHandler handler) {
    return ObserverHandle(*this, addObserver(name, object, std::move(handler)));
}

// Emptying the source leaves its destructor nothing to remove; otherwise the observation would end
// when the moved-from handle died.
ObserverHandle::ObserverHandle(ObserverHandle&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), token_(std::exchange(other.token_, 0)) {}

ObserverHandle& ObserverHandle::operator=(ObserverHandle&& other) noexcept {
    if (this != &other) {
        reset();
        center_ = std::exchange(other.center_, nullptr);
        token_ = std::exchange(other.token_, 0);
    }
    return *this;
}

void ObserverHandle::reset() {
    // The centre is held by plain pointer, so it must outlive a handle that still has a token.
    if (center_ && token_) center_->removeObserver(token_);
    center_ = nullptr;
    token_ = 0;
}

} // namespace foundation
