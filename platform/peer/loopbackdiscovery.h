#pragma once

// Discovery inside one process: every instance sees what the others advertise. For
// tests, and for a direct address where no daemon runs.

#include <QObject>

#include <platform/peer/discovery.h>

#include <memory>
#include <optional>

namespace peer {

class LoopbackDiscovery : public QObject, public Discovery {
    Q_OBJECT
public:
    LoopbackDiscovery();
    ~LoopbackDiscovery() override;

    void advertise(const Service& service, Failed failed) override;
    void stopAdvertising() override;
    void browse(const QString& type, Found found, Lost lost, Failed failed) override;
    void stopBrowsing() override;

private:
    struct Bus;
    static Bus& bus();
    void announce(const Service& service);
    void withdraw(const Service& service);

    std::optional<Service> advertised_;
    QString browsedType_;
    Found found_;
    Lost lost_;
};

} // namespace peer
