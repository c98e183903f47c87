/*
 * Titles the page "Music" and points the common audio page at the music store, or at nothing while
 * there is no manager.
 */
#include <editor/assets/QVEAssetManagerMusicViewController.h>

QVEAssetManagerMusicViewController::QVEAssetManagerMusicViewController(QWidget* parent)
    : QVEAssetManagerAudioViewController(parent) {
    setAssetTitle(QStringLiteral("Music"));
}

std::shared_ptr<QVEAudioAssetFileManager> QVEAssetManagerMusicViewController::store() const {
    const auto manager = assetManager();
    return manager ? manager->musicManager() : nullptr;
}
