/*
 * Holds the installed variant in one atomic pointer that starts at the player's form, whose hooks
 * do nothing.
 */
#include <library/model/QFNLibraryVariant.h>

#include <atomic>

namespace {
const QFNLibraryVariant kPlayerForm;
std::atomic<const QFNLibraryVariant*> installed{&kPlayerForm};
} // namespace

void QFNLibraryVariant::didReadSubmodels(QFNModel&) const {}

void QFNLibraryVariant::didDuplicateSubmodels(QFNModel&) const {}

void QFNLibraryVariant::didReadSceneModelPart(QFNSceneModel&, foundation::KeyedUnarchiver&) const {}

const QFNLibraryVariant& QFNLibraryVariant::current() { return *installed.load(std::memory_order_acquire); }

void QFNLibraryVariant::install(const QFNLibraryVariant* variant) {
    // The pointer is kept without ownership, so an installed variant must outlive its use.
    installed.store(variant ? variant : &kPlayerForm, std::memory_order_release);
}
