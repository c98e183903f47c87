#pragma once

// A peer's identity on the preview link. The identifier is the SHA-256 fingerprint of
// the peer's TLS certificate in hex, so it is proven by the link itself; the display
// name is what the peer calls itself.

#include <QHash>
#include <QMap>
#include <QString>

namespace peer {

struct PeerID {
    QString identifier;
    QString displayName;
    bool operator==(const PeerID& other) const { return identifier == other.identifier; }
    bool isNull() const { return identifier.isEmpty(); }
};

inline size_t qHash(const PeerID& id, size_t seed = 0) { return ::qHash(id.identifier, seed); }

// What a peer advertises beside its address: string keys and values.
using DiscoveryInfo = QMap<QString, QString>;

// The service type of the preview link in DNS-SD form.
QString dnssdServiceType(const QString& serviceName);

} // namespace peer
