/*
 * Titles the page "Sound Effect" and points the common audio page at the sound effect store, or at
 * nothing while there is no manager.
 */
#include <editor/assets/QVEAssetManagerSoundEffectViewController.h>

QVEAssetManagerSoundEffectViewController::QVEAssetManagerSoundEffectViewController(QWidget* parent)
    : QVEAssetManagerAudioViewController(parent) {
    setAssetTitle(QStringLiteral("Sound Effect"));
}

std::shared_ptr<QVEAudioAssetFileManager> QVEAssetManagerSoundEffectViewController::store() const {
    const auto manager = assetManager();
    return manager ? manager->soundEffectManager() : nullptr;
}
