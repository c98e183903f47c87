/*
 * Leaves the whole removal of a video to removeAssetFolder().
 */
#include <editor/project/QVEVideoAssetFileManager.h>

void QVEVideoAssetFileManager::removeVideo(const QString& identifier) { removeAssetFolder(identifier); }
