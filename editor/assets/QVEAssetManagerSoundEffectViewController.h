#pragma once

// The Sound Effect section of the asset library.

#include <editor/assets/QVEAssetManagerAudioViewController.h>

class QVEAssetManagerSoundEffectViewController : public QVEAssetManagerAudioViewController {
    Q_OBJECT
public:
    explicit QVEAssetManagerSoundEffectViewController(QWidget* parent = nullptr);

protected:
    std::shared_ptr<QVEAudioAssetFileManager> store() const override;
};
