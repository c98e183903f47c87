/*
 * Titles the page "Dialogue" and points the common audio page at the dialogue store, or at nothing
 * while there is no asset manager.
 */
#include <editor/assets/QVEAssetManagerDialogueViewController.h>

QVEAssetManagerDialogueViewController::QVEAssetManagerDialogueViewController(QWidget* parent)
    : QVEAssetManagerAudioViewController(parent) {
    setAssetTitle(QStringLiteral("Dialogue"));
}

std::shared_ptr<QVEAudioAssetFileManager> QVEAssetManagerDialogueViewController::store() const {
    const auto manager = assetManager();
    return manager ? manager->dialogueManager() : nullptr;
}
