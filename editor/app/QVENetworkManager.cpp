/*
 * Creates the one shared manager when it is first requested.
 */
#include <editor/app/QVENetworkManager.h>

QVENetworkManager& QVENetworkManager::sharedInstance() {
    static QVENetworkManager manager;
    return manager;
}
