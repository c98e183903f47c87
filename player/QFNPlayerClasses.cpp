#include "player/QFNPlayerClasses.h"

#include "player/QFNContentConfiguration.h"
#include "player/QFNViewController.h"

#include "model/QFNModelClasses.h"
#include "runtime/QFNRuntimeClasses.h"

#include <foundation/registry.h>

void QFNRegisterPlayerClasses() {
    QFNRegisterModelClasses();
    QFNRegisterRuntimeClasses();
    foundation::registerClass<QFNContentGroup>();
    foundation::registerClass<QFNViewController>();
}
