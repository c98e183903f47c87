#pragma once

// DNS-SD through the Avahi daemon: the service is published with its discovery info
// as TXT records, and browsing resolves each found service to an address and port.
// Avahi runs its own thread; every report comes back on the main thread (its queue).

#include <QObject>

#include <platform/peer/discovery.h>

#include <memory>

namespace peer {

class AvahiDiscovery : public QObject, public Discovery {
    Q_OBJECT
public:
    AvahiDiscovery();
    ~AvahiDiscovery() override;

    // False (with the daemon's reason) when no daemon answers.
    bool isAvailable(QString* error = nullptr) const;
    // Asks the daemon at once, without waiting for one to start.
    static bool daemonAnswers(QString* error = nullptr);

    void advertise(const Service& service, Failed failed) override;
    void stopAdvertising() override;
    void browse(const QString& type, Found found, Lost lost, Failed failed) override;
    void stopBrowsing() override;

    struct State;

private:
    std::unique_ptr<State> d_;
};

} // namespace peer
