#pragma once

// Films: one content file per asset.

#include <editor/project/QVEAssetFileManager.h>

class QVEVideoAssetFileManager : public QVEAssetFileManager {
public:
    QStringList allowedExtensions() const override {
        return {QStringLiteral("m4v"), QStringLiteral("qt"), QStringLiteral("mov"), QStringLiteral("mp4")};
    }
    // Deletes the asset's folder whatever it holds.
    void removeVideo(const QString& identifier);
};
