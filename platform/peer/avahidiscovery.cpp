/*
 * Publishes and browses services through a client that runs on Avahi's own thread. The main thread
 * takes the poll lock before it touches the client, entry group or browser, while the callbacks
 * already run under that lock. Results travel back through State::post(), so the handlers given by
 * the caller run on the main thread. A service advertised before the daemon runs is kept and
 * published once the client reports that it is running.
 */
#include <platform/foundation/mainqueue.h>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <avahi-common/thread-watch.h>
#include <platform/peer/avahidiscovery.h>

namespace peer {

// Passed as userdata to the Avahi callbacks, so it has to stay at one address until the thread has
// stopped.
struct AvahiDiscovery::State {
    AvahiDiscovery* owner = nullptr;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    QString clientError;
    AvahiEntryGroup* group = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    std::optional<Service> advertised;
    // The name in use on the network. It starts as advertised->name and moves away from it on a
    // collision; advertise() starts again from the asked name.
    QString publishedName;
    Found found;
    Lost lost;
    Failed advertiseFailed;
    Failed browseFailed;

    // Runs fn on the main thread while the owner lives. It goes through the main queue,
    // whose hand-over the thread checker sees, and is guarded by a token made on the main
    // thread: Avahi's thread only copies it (a QPointer made there would race).
    template <class F> void post(F&& fn) {
        // The token is tested when fn runs, not when it is queued, so a report still waiting in
        // the queue when the owner goes is dropped.
        foundation::dispatchAsyncMain([alive = std::weak_ptr<void>(lifetime), fn = std::forward<F>(fn)] {
            if (alive.lock()) fn();
        });
    }
    // Expires with the owner, which stops Avahi's thread first.
    std::shared_ptr<void> lifetime = std::make_shared<int>(0);
    // Call with the poll lock held or from an Avahi callback.
    void publish();
};

namespace {

// The caller frees the list. Empty info gives a null list, which Avahi takes as no records. The
// 255 bytes count key, '=' and value in UTF-8, so a 5-byte key leaves 249 for the value; a longer
// pair is left out whole.
AvahiStringList* txtRecords(const DiscoveryInfo& info) {
    AvahiStringList* list = nullptr;
    for (auto it = info.begin(); it != info.end(); ++it) {
        const QByteArray pair = (it.key() + QLatin1Char('=') + it.value()).toUtf8();
        // A TXT string holds at most 255 bytes.
        if (pair.size() <= 255) list = avahi_string_list_add(list, pair.constData());
    }
    return list;
}

DiscoveryInfo infoOf(AvahiStringList* txt) {
    DiscoveryInfo info;
    int count = 0;
    // The records come from other hosts, so no more than 64 are read.
    for (AvahiStringList* l = txt; l && count < 64; l = avahi_string_list_get_next(l), ++count) {
        char* key = nullptr;
        char* value = nullptr;
        size_t size = 0;
        if (avahi_string_list_get_pair(l, &key, &value, &size) == 0) {
            // A record without '=' has a null value and is kept as a key with an empty string.
            info.insert(QString::fromUtf8(key),
                        value ? QString::fromUtf8(value, static_cast<qsizetype>(size)) : QString());
            avahi_free(key);
            avahi_free(value);
        }
    }
    return info;
}

void groupCallback(AvahiEntryGroup* g, AvahiEntryGroupState state, void* userdata) {
    auto* d = static_cast<AvahiDiscovery::State*>(userdata);
    if (state == AVAHI_ENTRY_GROUP_COLLISION) {
        // Another host has the name: take the next one in Avahi's series.
        char* next = avahi_alternative_service_name(d->publishedName.toUtf8().constData());
        d->publishedName = QString::fromUtf8(next);
        avahi_free(next);
        // The reset empties the group, so that publish() can add the service under the new name
        // and commit it again.
        avahi_entry_group_reset(g);
        d->publish();
    } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
        // The text is made here, while the client's last error still belongs to this failure; the
        // posted call carries a copy.
        const QString error = QString::fromUtf8(avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(g))));
        d->post([d, error] {
            if (d->advertiseFailed) d->advertiseFailed(error);
        });
    }
}

void resolveCallback(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                     const char* type, const char*, const char*, const AvahiAddress* address, uint16_t port,
                     AvahiStringList* txt, AvahiLookupResultFlags, void* userdata) {
    auto* d = static_cast<AvahiDiscovery::State*>(userdata);
    if (event == AVAHI_RESOLVER_FOUND && address) {
        char text[AVAHI_ADDRESS_STR_MAX];
        avahi_address_snprint(text, sizeof text, address);
        Service s{QString::fromUtf8(name), QString::fromUtf8(type), QString::fromLatin1(text), port, infoOf(txt)};
        // Our own name is Avahi's thread's to change (on a collision): compare it here.
        if (s.name != d->publishedName)
            d->post([d, s] {
                if (d->found) d->found(s);
            });
    }
    // Freed on success and failure alike: a resolver gives one answer and is done, and a service
    // that does not resolve is not reported.
    avahi_service_resolver_free(r);
}

void browseCallback(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                    const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* userdata) {
    auto* d = static_cast<AvahiDiscovery::State*>(userdata);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        // The resolver frees itself in resolveCallback. It asks for an IPv4 address, on the
        // interface where the service was seen.
        avahi_service_resolver_new(d->client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                   static_cast<AvahiLookupFlags>(0), resolveCallback, d);
        break;
    case AVAHI_BROWSER_REMOVE: {
        const QString lostName = QString::fromUtf8(name);
        // A removal carries just the name, so lost may name a service that found never reported,
        // such as one that did not resolve.
        d->post([d, lostName] {
            if (d->lost) d->lost(lostName);
        });
        break;
    }
    case AVAHI_BROWSER_FAILURE: {
        const QString error = QString::fromUtf8(avahi_strerror(avahi_client_errno(d->client)));
        d->post([d, error] {
            if (d->browseFailed) d->browseFailed(error);
        });
        break;
    }
    default:
        break;
    }
}

void clientCallback(AvahiClient* c, AvahiClientState state, void* userdata) {
    auto* d = static_cast<AvahiDiscovery::State*>(userdata);
    // The client can reach this state inside avahi_client_new(), before d->client is set; the test
    // skips that call. An existing group means that publishing has already begun.
    if (state == AVAHI_CLIENT_S_RUNNING && d->client && d->advertised && !d->group) d->publish();
    if (state == AVAHI_CLIENT_FAILURE) d->clientError = QString::fromUtf8(avahi_strerror(avahi_client_errno(c)));
}

} // namespace

// Adds the advertised service to the group and commits it. The group is made on first use and then
// reused, so it must be empty on entry, which the callers see to with a reset. Success here only
// starts the registration: a clash with another host shows up later in groupCallback.
void AvahiDiscovery::State::publish() {
    if (!client || !advertised) return;
    if (!group) group = avahi_entry_group_new(client, groupCallback, this);
    if (!group) return;
    AvahiStringList* txt = txtRecords(advertised->info);
    const int result = avahi_entry_group_add_service_strlst(
        group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
        publishedName.toUtf8().constData(), advertised->type.toUtf8().constData(), nullptr, nullptr, advertised->port,
        txt);
    avahi_string_list_free(txt);
    // The name is already taken on this host, which Avahi reports at once. Nothing was added, so
    // the next name can be tried in the same group.
    if (result == AVAHI_ERR_COLLISION) {
        char* next = avahi_alternative_service_name(publishedName.toUtf8().constData());
        publishedName = QString::fromUtf8(next);
        avahi_free(next);
        publish();
        return;
    }
    // When adding failed, the commit is skipped and the one report covers both cases.
    if (result < 0 || avahi_entry_group_commit(group) < 0) {
        const QString error = QString::fromUtf8(avahi_strerror(avahi_client_errno(client)));
        post([this, error] {
            if (advertiseFailed) advertiseFailed(error);
        });
    }
}

// The thread starts last, so the setup above needs no lock. A failure leaves client null with the
// reason in clientError, and the other methods test for that first.
AvahiDiscovery::AvahiDiscovery() : d_(std::make_unique<State>()) {
    d_->owner = this;
    d_->poll = avahi_threaded_poll_new();
    if (!d_->poll) {
        d_->clientError = QStringLiteral("Avahi could not start its thread.");
        return;
    }
    int error = 0;
    // With NO_FAIL the client is made even when no daemon runs, and waits for one to appear.
    d_->client =
        avahi_client_new(avahi_threaded_poll_get(d_->poll), AVAHI_CLIENT_NO_FAIL, clientCallback, d_.get(), &error);
    if (!d_->client) {
        d_->clientError = QString::fromUtf8(avahi_strerror(error));
        return;
    }
    avahi_threaded_poll_start(d_->poll);
}

AvahiDiscovery::~AvahiDiscovery() {
    // Order matters: with the thread stopped no callback can run, so the client can be freed
    // without the lock. Freeing it also frees its group, browser and resolvers. The poll goes last
    // because the client uses it.
    if (d_->poll) avahi_threaded_poll_stop(d_->poll);
    if (d_->client) avahi_client_free(d_->client);
    if (d_->poll) avahi_threaded_poll_free(d_->poll);
}

bool AvahiDiscovery::isAvailable(QString* error) const {
    if (!d_->client) {
        if (error) *error = d_->clientError;
        return false;
    }
    avahi_threaded_poll_lock(d_->poll);
    const bool running = avahi_client_get_state(d_->client) == AVAHI_CLIENT_S_RUNNING;
    avahi_threaded_poll_unlock(d_->poll);
    if (!running && error) *error = QStringLiteral("The Avahi daemon is not running.");
    return running;
}

bool AvahiDiscovery::daemonAnswers(QString* error) {
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    if (!poll) return false;
    int code = 0;
    // Without NO_FAIL, creation fails at once when there is no daemon. This client has its own
    // poll and leaves any AvahiDiscovery object alone.
    AvahiClient* client =
        avahi_client_new(avahi_simple_poll_get(poll), static_cast<AvahiClientFlags>(0), nullptr, nullptr, &code);
    // A daemon that has just started is still registering its host name: it answers all the same.
    const bool answers = client && avahi_client_get_state(client) != AVAHI_CLIENT_FAILURE;
    // With no client the reason is in code; otherwise the client holds it.
    if (!answers && error) *error = QString::fromUtf8(avahi_strerror(client ? avahi_client_errno(client) : code));
    if (client) avahi_client_free(client);
    avahi_simple_poll_free(poll);
    return answers;
}

void AvahiDiscovery::advertise(const Service& service, Failed failed) {
    if (!d_->client) {
        if (failed) failed(d_->clientError);
        return;
    }
    avahi_threaded_poll_lock(d_->poll);
    // Withdraws the earlier service first, since this object advertises one at a time.
    if (d_->group) avahi_entry_group_reset(d_->group);
    d_->advertised = service;
    d_->publishedName = service.name;
    d_->advertiseFailed = std::move(failed);
    // When the client is not running yet, the stored service is published from clientCallback.
    if (avahi_client_get_state(d_->client) == AVAHI_CLIENT_S_RUNNING) d_->publish();
    avahi_threaded_poll_unlock(d_->poll);
}

void AvahiDiscovery::stopAdvertising() {
    if (!d_->client) return;
    avahi_threaded_poll_lock(d_->poll);
    d_->advertised.reset();
    if (d_->group) {
        avahi_entry_group_free(d_->group);
        // Null again, so that a later publish() makes a new group.
        d_->group = nullptr;
    }
    avahi_threaded_poll_unlock(d_->poll);
}

void AvahiDiscovery::browse(const QString& type, Found found, Lost lost, Failed failed) {
    if (!d_->client) {
        if (failed) failed(d_->clientError);
        return;
    }
    avahi_threaded_poll_lock(d_->poll);
    // A new browse replaces the old one; freeing the old browser first ends its events before the
    // handlers change.
    if (d_->browser) avahi_service_browser_free(d_->browser);
    d_->found = std::move(found);
    d_->lost = std::move(lost);
    d_->browseFailed = std::move(failed);
    d_->browser = avahi_service_browser_new(d_->client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.toUtf8().constData(),
                                            nullptr, static_cast<AvahiLookupFlags>(0), browseCallback, d_.get());
    const QString error = d_->browser ? QString() : QString::fromUtf8(avahi_strerror(avahi_client_errno(d_->client)));
    avahi_threaded_poll_unlock(d_->poll);
    // Called after the unlock, so that the handler can use methods that take the lock themselves.
    if (!error.isEmpty() && d_->browseFailed) d_->browseFailed(error);
}

void AvahiDiscovery::stopBrowsing() {
    if (!d_->client) return;
    avahi_threaded_poll_lock(d_->poll);
    if (d_->browser) avahi_service_browser_free(d_->browser);
    d_->browser = nullptr;
    // Reports already queued on the main thread test these handlers and do nothing once they are
    // empty.
    d_->found = nullptr;
    d_->lost = nullptr;
    avahi_threaded_poll_unlock(d_->poll);
}

} // namespace peer
