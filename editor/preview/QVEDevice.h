#pragma once

// What a preview device says it is, read from its discovery info.

#include <platform/peer/peerid.h>

enum class QVEOperatingSystem { iOS, tvOS, macOS };
enum class QVEDeviceIdiom { iPhone, iPad, tv };
enum class QVEScreenDensity { x1, x2, x3 };

struct QVEDevice {
    QVEOperatingSystem os = QVEOperatingSystem::macOS;
    QVEDeviceIdiom device = QVEDeviceIdiom::iPad;
    QVEScreenDensity screen = QVEScreenDensity::x1;

    // Exact, case-sensitive matches; a missing key reads as "". Never fails.
    static QVEDevice initWithDiscoveryInfo(const peer::DiscoveryInfo& info);
    // "version" as a signed decimal integer within 64 bits; 0 for anything else.
    static qint64 linkerVersionFromDiscoveryInfo(const peer::DiscoveryInfo& info);
    bool operator==(const QVEDevice&) const = default;
};
