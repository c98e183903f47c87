#pragma once

// Advertising and browsing a service with its discovery info. Behind an interface so
// that tests run without a daemon; the real one is DNS-SD through Avahi.

#include <QString>

#include <platform/peer/peerid.h>

#include <functional>

namespace peer {

struct Service {
    QString name; // the instance name, unique on the network
    QString type; // "_quil-preview._tcp"
    QString host; // resolved address (found services)
    quint16 port = 0;
    DiscoveryInfo info;
};

class Discovery {
public:
    using Found = std::function<void(const Service&)>;
    using Lost = std::function<void(const QString& name)>;
    using Failed = std::function<void(const QString& error)>;

    virtual ~Discovery() = default;
    // Replaces an earlier advertisement of this object.
    virtual void advertise(const Service& service, Failed failed) = 0;
    virtual void stopAdvertising() = 0;
    // Found and lost are called on the thread that called browse.
    virtual void browse(const QString& type, Found found, Lost lost, Failed failed) = 0;
    virtual void stopBrowsing() = 0;
};

} // namespace peer
