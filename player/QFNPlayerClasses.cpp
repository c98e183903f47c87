#include "player/QFNPlayerClasses.h"

#include "player/QFNContentConfiguration.h"

#include "model/QFNModelClasses.h"

#include <foundation/registry.h>

void QFNRegisterPlayerClasses() {
    QFNRegisterModelClasses();
    foundation::registerClass<QFNContentGroup>();
}
