/*
 * Passes service announcements between objects of one process through a shared, mutex-guarded list
 * of members and services. Advertising adds to the list and notifies current browsers, while
 * browsing reads the list for what is already there. Callbacks are posted with zero timers on the
 * receiving object, so they need a running event loop there and arrive after the triggering call
 * has returned.
 */
#include <QList>
#include <QPointer>
#include <QTimer>

#include <platform/peer/loopbackdiscovery.h>

#include <mutex>

namespace peer {

// "quil-preview" becomes "_quil-preview._tcp".
QString dnssdServiceType(const QString& serviceName) { return QStringLiteral("_%1._tcp").arg(serviceName); }

struct LoopbackDiscovery::Bus {
    std::mutex lock;
    QList<LoopbackDiscovery*> members;
    QList<Service> services;
};

LoopbackDiscovery::Bus& LoopbackDiscovery::bus() {
    static Bus b;
    return b;
}

LoopbackDiscovery::LoopbackDiscovery() {
    std::lock_guard lock(bus().lock);
    bus().members << this;
}

LoopbackDiscovery::~LoopbackDiscovery() {
    // Must come before the lock below: it takes the same mutex, which is not recursive.
    stopAdvertising();
    std::lock_guard lock(bus().lock);
    bus().members.removeAll(this);
}

// One service per object: an earlier one is withdrawn first, and its browsers hear that it is
// lost. The failure callback is never called.
void LoopbackDiscovery::advertise(const Service& service, Failed) {
    stopAdvertising();
    Service s = service;
    if (s.host.isEmpty()) s.host = QStringLiteral("127.0.0.1");
    advertised_ = s;
    {
        std::lock_guard lock(bus().lock);
        bus().services << s;
    }
    // Called outside the block above because announce locks the bus again.
    announce(s);
}

void LoopbackDiscovery::stopAdvertising() {
    if (!advertised_) return;
    // Copied because the reset below destroys the stored service, while withdraw still needs its
    // name and type.
    const Service s = *advertised_;
    advertised_.reset();
    {
        std::lock_guard lock(bus().lock);
        for (qsizetype i = 0; i < bus().services.size(); ++i)
            if (bus().services[i].name == s.name && bus().services[i].type == s.type) {
                bus().services.removeAt(i);
                break;
            }
    }
    withdraw(s);
}

// Replaces the earlier type and callbacks without reporting anything lost. Services already listed
// are delivered later, apart from one bearing this object's own advertised name.
void LoopbackDiscovery::browse(const QString& type, Found found, Lost lost, Failed) {
    browsedType_ = type;
    found_ = std::move(found);
    lost_ = std::move(lost);
    QList<Service> present;
    {
        std::lock_guard lock(bus().lock);
        present = bus().services;
    }
    QPointer<LoopbackDiscovery> self(this);
    for (const Service& s : present)
        if (s.type == type && (!advertised_ || advertised_->name != s.name))
            QTimer::singleShot(0, this, [self, s] {
                // Checked again on delivery, since browsing may have stopped or moved to another
                // type after the timer was set.
                if (self && self->found_ && self->browsedType_ == s.type) self->found_(s);
            });
}

// Deliveries still queued find no callback and do nothing.
void LoopbackDiscovery::stopBrowsing() {
    browsedType_.clear();
    found_ = nullptr;
    lost_ = nullptr;
}

void LoopbackDiscovery::announce(const Service& s) {
    QList<LoopbackDiscovery*> members;
    {
        std::lock_guard lock(bus().lock);
        members = bus().members;
    }
    for (LoopbackDiscovery* m : members) {
        // A browser that starts later finds the service in the list instead.
        if (m == this || m->browsedType_ != s.type) continue;
        QPointer<LoopbackDiscovery> other(m);
        QTimer::singleShot(0, m, [other, s] {
            if (other && other->found_ && other->browsedType_ == s.type) other->found_(s);
        });
    }
}

// Unlike announce, this filters by type only on delivery. A member that starts browsing the type
// before the timer fires can hear a name lost that it never found, so lost callbacks must tolerate
// unknown names.
void LoopbackDiscovery::withdraw(const Service& s) {
    QList<LoopbackDiscovery*> members;
    {
        std::lock_guard lock(bus().lock);
        members = bus().members;
    }
    for (LoopbackDiscovery* m : members) {
        if (m == this) continue;
        QPointer<LoopbackDiscovery> other(m);
        QTimer::singleShot(0, m, [other, s] {
            if (other && other->lost_ && other->browsedType_ == s.type) other->lost_(s.name);
        });
    }
}

} // namespace peer
