#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectSnapshotResults.h>

#include <QDir>

void QVEProjectSnapshotResults::addStatsForAssetManager(const QVEDesktopAssetManager& manager) {
    assets_.images = manager.numberOfImages();
    assets_.linkedObjects = manager.numberOfLinkedObjects();
    assets_.videos = manager.numberOfVideoFiles();
    assets_.musicFiles = manager.numberOfMusicFiles();
    assets_.soundEffects = manager.numberOfSoundEffects();
    assets_.dialogueFiles = manager.numberOfDialogueFiles();
    assets_.appIcons = 0;
    if (!manager.projectLocation().isEmpty()) {
        const QDir icons(manager.projectLocation().toLocalFile() + QLatin1Char('/') +
                         QVEDesktopAssetManager::AssetsFolderName + QLatin1Char('/') +
                         QVEDesktopAssetManager::AppIconsFolderName);
        assets_.appIcons = int(icons.entryList({QStringLiteral("*.png")}, QDir::Files).size());
    }
}

void QVEProjectSnapshotResults::addStatsForScene(const QFNSceneModelRef& scene) {
    if (!scene) return;
    SceneCounts c;
    c.interactions = int(scene->eventRules().size());
    for (const QFNModelRef& model : scene->allSubmodels()) {
        c.interactions += int(model->eventRules().size());
        const auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
        if (!layer) continue;
        ++c.layers;
        if (!layer->submodels().isEmpty()) ++c.groupLayers;
        if (layer->linkedType() == QFNLinkedTypeModel) ++c.smartObjectLayers;
        if (layer->linkedType() == QFNLinkedTypeVideo) ++c.videoLayers;
        // A layer's ambient animation runs only with a duration.
        if (layer->duration() > 0) ++c.ambientAnimationLayers;
        if (layer->pointDepthActive() || layer->lineDepthActive() || layer->planeDepthActive()) ++c.parallaxLayers;
        if (layer->characterActive()) ++c.characterLayers;
    }
    scenes_.append(c);
}

QMap<QString, int> QVEProjectSnapshotResults::toDictionary() const {
    SceneCounts sum;
    for (const SceneCounts& c : scenes_) {
        sum.layers += c.layers;
        sum.groupLayers += c.groupLayers;
        sum.smartObjectLayers += c.smartObjectLayers;
        sum.ambientAnimationLayers += c.ambientAnimationLayers;
        sum.parallaxLayers += c.parallaxLayers;
        sum.characterLayers += c.characterLayers;
        sum.videoLayers += c.videoLayers;
        sum.interactions += c.interactions;
    }
    return {
        {QStringLiteral("Number of Scenes"), int(scenes_.size())},
        {QStringLiteral("Number of Layers"), sum.layers},
        {QStringLiteral("Number of Group Layers"), sum.groupLayers},
        {QStringLiteral("Number of Smart Object Layers"), sum.smartObjectLayers},
        {QStringLiteral("Number of Ambient Animation Layers"), sum.ambientAnimationLayers},
        {QStringLiteral("Number of Parallax Layers"), sum.parallaxLayers},
        {QStringLiteral("Number of Character Layers"), sum.characterLayers},
        {QStringLiteral("Number of Video Layers"), sum.videoLayers},
        {QStringLiteral("Number of Interactions"), sum.interactions},
        {QStringLiteral("Number of Images"), assets_.images},
        {QStringLiteral("Number of Linked Objects"), assets_.linkedObjects},
        {QStringLiteral("Number of Videos"), assets_.videos},
        {QStringLiteral("Number of Music Files"), assets_.musicFiles},
        {QStringLiteral("Number of Sound Effects"), assets_.soundEffects},
        {QStringLiteral("Number of Dialogue Files"), assets_.dialogueFiles},
        {QStringLiteral("Number of App Icons"), assets_.appIcons},
    };
}
