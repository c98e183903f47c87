#pragma once

// The few platform services the model reaches, in one place: random numbers,
// user defaults and type-identifier conformance.

#include <QString>

#include <cstdint>

// Uniform in [0, bound) from the process's random source; 0 when bound is 0.
uint32_t qfnRandomBelow(uint32_t bound);

// Integer user default, 0 when absent.
int64_t qfnDefaultsInteger(const QString& key);
void qfnSetDefaultsInteger(const QString& key, int64_t value);

// True when the uniform type identifier is the given type or conforms to it.
bool qfnTypeConformsTo(const QString& type, const QString& conformsTo);
