#include <editor/project/QVEProjectFiles.h>
#include <editor/project/QVEVideoAssetFileManager.h>

void QVEVideoAssetFileManager::removeVideo(const QString& identifier) {
    const QString folder = assetFolder(identifier);
    if (folder.isEmpty()) return;
    if (isStaging())
        removeStaged(identifier);
    else
        QVERemoveItem(packagePath(), folder);
    drop(identifier);
}
