#pragma once

// Document identifiers: decimal strings made of the time, a machine number, the
// process number and a counter. Safe to call from any thread.

#include <QString>

#include <cstdint>
#include <functional>

extern const QString QFNUniqueMachineAddressKey; // "QFN Unique Machine Address Key"

class QFNUniqueIdentifierGenerator {
public:
    QFNUniqueIdentifierGenerator() = delete;

    static QString generateUniqueIdentifier();

    // The process-wide parts, set up on first use.
    static uint32_t machineIdentifier();
    static int32_t processIdentifier();

    // Test hooks: the source of the seconds since 1970, and a fresh set-up on the
    // next draw (as a new process would do).
    static void setTimeSourceForTesting(std::function<double()> secondsSince1970);
    static void resetForTesting();
};
