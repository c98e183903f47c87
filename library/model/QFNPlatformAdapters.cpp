#include "model/QFNPlatformAdapters.h"

#include <foundation/random.h>
#include <foundation/userdefaults.h>
#include <foundation/uti.h>

uint32_t qfnRandomBelow(uint32_t bound) { return foundation::randomUniform(bound); }

int64_t qfnDefaultsInteger(const QString& key) { return foundation::UserDefaults::standard().integerForKey(key); }

void qfnSetDefaultsInteger(const QString& key, int64_t value) {
    foundation::UserDefaults::standard().setInteger(value, key);
}

bool qfnTypeConformsTo(const QString& type, const QString& conformsTo) {
    return foundation::UniformTypes::conformsTo(type, conformsTo);
}
