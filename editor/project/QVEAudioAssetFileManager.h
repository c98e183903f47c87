#pragma once

// Music, sound effects and dialogue: one "Content.wav" per asset.

#include <editor/project/QVEAssetFileManager.h>

class QVEAudioAssetFileManager : public QVEAssetFileManager {
public:
    QStringList allowedExtensions() const override { return {QStringLiteral("wav")}; }
};
