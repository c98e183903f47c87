/*
 * Fits dialogue into the common audio page, whose store() it overrides to name where the sounds
 * are kept.
 */
#pragma once

// The Dialogue section of the asset library.

#include <editor/assets/QVEAssetManagerAudioViewController.h>

class QVEAssetManagerDialogueViewController : public QVEAssetManagerAudioViewController {
    Q_OBJECT
public:
    explicit QVEAssetManagerDialogueViewController(QWidget* parent = nullptr);

protected:
    std::shared_ptr<QVEAudioAssetFileManager> store() const override;
};
