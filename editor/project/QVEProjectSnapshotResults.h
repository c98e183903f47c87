#pragma once

// The statistics of a project: per-scene counts of its layers and interactions and the
// project-wide counts of its assets, as sixteen named counts for a usage record.

#include <library/model/QFNSceneModel.h>

#include <QList>
#include <QMap>
#include <QString>

class QVEDesktopAssetManager;

class QVEProjectSnapshotResults {
public:
    struct SceneCounts {
        int layers = 0;
        int groupLayers = 0;
        int smartObjectLayers = 0;
        int ambientAnimationLayers = 0;
        int parallaxLayers = 0;
        int characterLayers = 0;
        int videoLayers = 0;
        int interactions = 0;
    };
    struct AssetCounts {
        int images = 0;
        int linkedObjects = 0;
        int videos = 0;
        int musicFiles = 0;
        int soundEffects = 0;
        int dialogueFiles = 0;
        int appIcons = 0;
    };

    // Stores the project-wide asset counts (replacing earlier ones).
    void addStatsForAssetManager(const QVEDesktopAssetManager& manager);
    // Adds one scene's counts; a null scene adds nothing.
    void addStatsForScene(const QFNSceneModelRef& scene);

    const QList<SceneCounts>& sceneCounts() const { return scenes_; }
    const AssetCounts& assetCounts() const { return assets_; }

    // "Number of Scenes" and the fifteen other counts, summed over the scenes.
    QMap<QString, int> toDictionary() const;

private:
    QList<SceneCounts> scenes_;
    AssetCounts assets_;
};
