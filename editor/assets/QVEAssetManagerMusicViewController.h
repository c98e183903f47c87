/*
 * Fits music into the common audio page and makes playback loop forever, a choice the dialogue and
 * sound effect pages leave to their base.
 */
#pragma once

// The Music section of the asset library.

#include <editor/assets/QVEAssetManagerAudioViewController.h>

class QVEAssetManagerMusicViewController : public QVEAssetManagerAudioViewController {
    Q_OBJECT
public:
    explicit QVEAssetManagerMusicViewController(QWidget* parent = nullptr);
    bool playbackShouldLoopForever() const override { return true; }

protected:
    std::shared_ptr<QVEAudioAssetFileManager> store() const override;
};
