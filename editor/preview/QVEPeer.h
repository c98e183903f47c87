#pragma once

// A found preview device: its identity, what it is and its link version. Peers are
// the same peer when their identities are; the other fields take no part.

#include <editor/preview/QVEDevice.h>

#include <platform/peer/peerid.h>

struct QVEPeer {
    peer::PeerID id;
    QVEDevice device;
    qint64 linkerVersion = 0;

    bool operator==(const QVEPeer& other) const { return id == other.id; }
};

inline size_t qHash(const QVEPeer& p, size_t seed = 0) { return peer::qHash(p.id, seed); }
