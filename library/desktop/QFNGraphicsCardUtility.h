#pragma once

// The computer's graphics cards, for the crash reporter and the usage-analytics
// client at start-up, and whether images may be drawn off the main thread: on
// some graphics processors they may not.

#include <QStringList>

#include <functional>

class QFNGraphicsCardUtility {
public:
    QFNGraphicsCardUtility() = delete;

    // The model names of the display controllers on the PCI bus (names from the
    // PCI id list when the system has one, else vendor and device numbers); read
    // once and kept for the life of the process, also when empty.
    static QStringList availableGPUModels();
    // False when any model's name contains an unsafe fragment ("geforce gt", in
    // any mix of case); decided once.
    static bool isCGImageBackgroundSafe();
    // The rule itself, for a given list.
    static bool isBackgroundSafeForModels(const QStringList& models);

    // Tests: where the list comes from, and a fresh start (as a new process).
    static void setModelSourceForTesting(std::function<QStringList()> source);
    static void resetForTesting();
};
