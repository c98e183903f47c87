/*
 * Drives a NotificationCenter through real posts and records, in logs or counters, which callbacks
 * ran and in what order. An observation is narrowed by name, by sender and by owner, and it ends
 * through its token, its owner or an ObserverHandle. Callbacks run inside post(), so the tests
 * read their results right after it returns. Most tests build their own center; the threading test
 * uses the shared default one and has to take its observation out again.
 */
#include <platform/foundation/notifications.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace foundation;

namespace {

// Both bases are polymorphic and hold data, so inside Both the Right part lies at another address
// than the Left part.
struct Left {
    virtual ~Left() = default;
    int l = 0;
};
struct Right {
    virtual ~Right() = default;
    int r = 0;
};
struct Both : Left, Right {};

// An Object subclass, so that a notification's sender can be cast back to its own type with
// as<Sender>().
class Sender : public Object {};

} // namespace

TEST(Notifications, ObserversMatchByNameAndSenderAndGetTheUserInfoInOrder) {
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    std::vector<QString> log;
    center.addObserver("Ping", nullptr,
                       [&](const Notification& n) { log.push_back("any:" + n.userInfo["v"].toString()); });
    center.addObserver("Ping", &senderA, [&](const Notification&) { log.push_back("fromA"); });
    center.addObserver(QString(), nullptr, [&](const Notification& n) { log.push_back("all:" + n.name); });
    center.addObserver("Pong", nullptr, [&](const Notification&) { log.push_back("pong"); });

    center.post("Ping", &senderA, {{"v", 1}});
    center.post("Ping", &senderB, {{"v", 2}});
    // No sender and a name nobody asked for, so just the observer with the null name hears it.
    center.post("Other");
    // Within one post the order is that of registration: the first Ping gives any, fromA, all; the
    // second comes from senderB, which drops fromA.
    EXPECT_EQ(log, (std::vector<QString>{"any:1", "fromA", "all:Ping", "any:2", "all:Ping", "all:Other"}));
}

TEST(Notifications, SenderIdentityIgnoresWhichBaseThePointerHas) {
    NotificationCenter center;
    Both both;
    Right* asRight = &both;
    // If the two addresses were equal, the posts below would match by plain pointer comparison and
    // prove nothing.
    ASSERT_NE(static_cast<const void*>(asRight), static_cast<const void*>(&both));
    int hits = 0;
    center.addObserver("N", &both, [&](const Notification&) { ++hits; });
    center.post("N", asRight);
    center.post("N", static_cast<Left*>(&both));
    EXPECT_EQ(hits, 2);

    auto sender = std::make_shared<Sender>();
    Sender* seen = nullptr;
    center.addObserver("S", sender, [&](const Notification& n) { seen = n.object.as<Sender>(); });
    // Posted through the base pointer while the observation was made with the shared_ptr; both
    // must resolve to one identity.
    center.post("S", static_cast<Object*>(sender.get()));
    EXPECT_EQ(seen, sender.get());
}

TEST(Notifications, RemovalDuringDeliveryIsSafeAndTakesEffectAtOnce) {
    NotificationCenter center;
    std::vector<QString> log;
    // Declared before the callbacks, which capture them by reference and read the tokens at
    // delivery, after addObserver has assigned them.
    ObserverToken self = 0, later = 0;
    self = center.addObserver("N", nullptr, [&](const Notification&) {
        log.push_back("self");
        center.removeObserver(self);  // itself
        center.removeObserver(later); // one not yet called in this delivery
        center.addObserver("N", nullptr, [&](const Notification&) { log.push_back("added"); });
    });
    center.addObserver("N", nullptr, [&](const Notification&) { log.push_back("stays"); });
    later = center.addObserver("N", nullptr, [&](const Notification&) { log.push_back("later"); });

    center.post("N");
    EXPECT_EQ(log, (std::vector<QString>{"self", "stays"})); // "added" only sees later posts
    log.clear();
    center.post("N");
    // The first callback removed itself, so this post runs no second addObserver and "added"
    // appears once.
    EXPECT_EQ(log, (std::vector<QString>{"stays", "added"}));
    // Tokens that stand for no observation are ignored; "stays" and "added" remain, hence the
    // count of 2.
    center.removeObserver(0);
    center.removeObserver(12345);
    EXPECT_EQ(center.observerCount(), 2);
}

TEST(Notifications, RemovingAnOwnersObservationsLeavesOthers) {
    NotificationCenter center;
    int page = 0, other = 0, sender = 0;
    std::vector<QString> log;
    // The string is captured by value because the returned callback outlives this call; the log is
    // shared by reference.
    auto note = [&](QString s) { return [&log, s](const Notification&) { log.push_back(s); }; };
    center.addObserver("A", nullptr, note("page-A"), &page);
    center.addObserver("B", nullptr, note("page-B"), &page);
    center.addObserver("A", &sender, note("page-A-sender"), &page);
    center.addObserver("A", nullptr, note("other-A"), &other);

    // The sender filter matches the sender given at registration. "page-A" was registered with a
    // null sender, so it survives and still hears this sender's posts.
    center.removeObserversOf(&page, "A", &sender); // only that one
    center.post("A", &sender);
    EXPECT_EQ(log, (std::vector<QString>{"page-A", "other-A"}));

    log.clear();
    center.removeObserversOf(&page);
    center.removeObserversOf(nullptr); // no owner: removes nothing
    center.post("A");
    center.post("B");
    EXPECT_EQ(log, (std::vector<QString>{"other-A"}));
}

TEST(Notifications, DeliveryHappensOnThePostingThreadBeforePostReturns) {
    // The default center outlives this test, while the callback refers to locals. The owner
    // pointer lets the last line remove the observation before those locals go.
    auto& center = NotificationCenter::defaultCenter();
    EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
    std::thread::id deliveredOn;
    int owner = 0;
    center.addObserver(
        "Threaded", nullptr, [&](const Notification&) { deliveredOn = std::this_thread::get_id(); }, &owner);
    std::thread::id poster;
    bool deliveredBeforeReturn = false;
    std::thread([&] {
        poster = std::this_thread::get_id();
        center.post("Threaded");
        // A default thread id names no thread, so equality here shows that the callback has
        // already run, and on this thread. The join below makes the plain variables readable
        // afterwards.
        deliveredBeforeReturn = deliveredOn == poster;
    }).join();
    EXPECT_TRUE(deliveredBeforeReturn);
    center.removeObserversOf(&owner);
}

TEST(Notifications, AnObservationHeldByAHandleEndsWithItAndMovesWithIt) {
    NotificationCenter center;
    int calls = 0;
    auto count = [&](const Notification&) { ++calls; };
    {
        ObserverHandle handle = center.observe("A", nullptr, count);
        center.post("A");
        EXPECT_EQ(calls, 1);
        ObserverHandle moved = std::move(handle);
        EXPECT_FALSE(handle);
        center.post("A");
        EXPECT_EQ(calls, 2) << "moving keeps the one observation";
        // Assigning over a live handle ends its observation of "A": the next post of "A" adds
        // nothing and "B" takes calls from 2 to 3.
        moved = center.observe("B", nullptr, count); // the old observation ends
        center.post("A");
        center.post("B");
        EXPECT_EQ(calls, 3);
    }
    center.post("B");
    EXPECT_EQ(calls, 3) << "gone with its handle";
    EXPECT_EQ(center.observerCount(), 0);

    // A handle reset during a delivery stops its own later calls at once.
    ObserverHandle self;
    // The handle is declared first because the callback captures it by reference and resets it
    // while post() is still running. Calls stood at 3, so one delivery out of two posts gives 4.
    self = center.observe("C", nullptr, [&](const Notification&) {
        ++calls;
        self.reset();
    });
    center.post("C");
    center.post("C");
    EXPECT_EQ(calls, 4);
}
