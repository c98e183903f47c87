/*
 * Reports a failure, not a cancellation, before returning; an empty completion is skipped.
 */
#include <editor/app/QVEScriptInstallerManager.h>

void QVEScriptInstallerManager::installHelperScriptsWithCompletion(const Completion& completion) {
    if (completion)
        completion(false, false, QStringLiteral("The install helper is not installed on this computer yet."));
}
