#pragma once

// Key paths interned once to small ids, so the per-frame path compares integers.

#include <QString>

#include <cstdint>
#include <functional>

namespace animation {

struct KeyPathId {
    uint32_t value = 0; // 0: no key path
    bool isValid() const { return value != 0; }
    bool operator==(const KeyPathId&) const = default;
};

// Main thread (as all animation work); the same string always gives the same id.
KeyPathId keyPathId(const QString& keyPath);
QString keyPathName(KeyPathId id);

} // namespace animation

template <> struct std::hash<animation::KeyPathId> {
    size_t operator()(const animation::KeyPathId& id) const noexcept { return id.value; }
};
