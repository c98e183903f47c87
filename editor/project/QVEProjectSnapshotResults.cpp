/*
 * Gathers a project's numbers in two independent passes: one call per scene fills eight maps keyed
 * by the scene's document ID, and one call on the asset manager overwrites the asset counts.
 * Nothing is added up until it is asked for, when toDictionary() sums the maps through the
 * header's getters and pairs each total with its name. Dialogue lines come from a counting
 * function shared by the whole process, which has to be set before scenes are added, since a scene
 * counted without it records 0 lines.
 */
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectSnapshotResults.h>

#include <QDir>

#include <cmath>

namespace {

// Built on first use, so it can be set at any point of start-up. It is returned by reference
// because the setter assigns through it.
QVEProjectSnapshotResults::DialogueLineCounter& lineCounter() {
    static QVEProjectSnapshotResults::DialogueLineCounter counter;
    return counter;
}

// Layers at any depth reachable through layers; other submodels end the walk there.
void collectLayers(const QFNModelRef& model, QList<QFNSceneLayerModelRef>& layers) {
    // A parent goes in ahead of its nested layers and model itself is left out, so a scene holding
    // A (with child B) and C gives A, B, C. Visited layers are not remembered, so the submodels
    // must not form a cycle.
    for (const QFNModelRef& child : model->submodels()) {
        auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(child);
        if (!layer) continue;
        layers << layer;
        collectLayers(layer, layers);
    }
}

} // namespace

void QVEProjectSnapshotResults::setDialogueLineCounter(DialogueLineCounter counter) {
    // Takes effect for scenes added from now on; counts already stored keep their values.
    lineCounter() = std::move(counter);
}

qint64 QVEProjectSnapshotResults::sum(const CountsForSceneID& counts) {
    // An empty map gives 0.
    qint64 total = 0;
    for (qint64 n : counts) total += n;
    return total;
}

void QVEProjectSnapshotResults::addStatsForScene(const QFNSceneModelRef& scene) {
    if (!scene) return;
    QList<QFNSceneLayerModelRef> layers;
    collectLayers(scene, layers);
    // The kinds overlap: a layer with submodels and a positive duration counts as both a group and
    // an ambient layer, so the kinds need not add up to the number of layers.
    qint64 groups = 0, smartObjects = 0, ambient = 0, parallax = 0;
    for (const QFNSceneLayerModelRef& layer : layers) {
        // Any submodel makes a group, even one that collectLayers() skips.
        if (!layer->submodels().isEmpty()) ++groups;
        // An empty name that is not null still counts as linked.
        if (layer->linkedType() == QFNLinkedTypeModel && !layer->linkedName().isNull()) ++smartObjects;
        if (layer->duration() > 0) ++ambient; // NaN compares false
        // A magnitude that is not a number is not 0.
        if (layer->pointDepthActive() && !(layer->pointDepthMagnitude() == 0)) ++parallax;
    }
    const QString id = scene->documentID();
    layers_[id] = layers.size();
    groupLayers_[id] = groups;
    smartObjectLayers_[id] = smartObjects;
    ambientLayers_[id] = ambient;
    parallaxLayers_[id] = parallax;
    interactions_[id] = scene->eventRules().size();
    actions_[id] = scene->actions().size();
    // Calling an empty std::function throws, hence the test first.
    dialogueLines_[id] = lineCounter() ? lineCounter()(scene->discourseBins()) : 0;
    ++numberOfScenes_;
}

void QVEProjectSnapshotResults::addStatsForAssetManager(const QVEDesktopAssetManager& manager) {
    numberOfImages_ = manager.numberOfImages();
    numberOfLinkedObjects_ = manager.numberOfLinkedObjects();
    numberOfMusicFiles_ = manager.numberOfMusicFiles();
    numberOfSoundEffects_ = manager.numberOfSoundEffects();
    numberOfDialogueFiles_ = manager.numberOfDialogueFiles();
    numberOfUIElements_ = manager.numberOfUIElements();
    // Reset first, so a project without a location does not keep the icon count of an earlier
    // call.
    numberOfAppIcons_ = 0;
    if (!manager.projectLocation().isEmpty()) {
        const QDir icons(manager.projectLocation().toLocalFile() + QLatin1Char('/') +
                         QVEDesktopAssetManager::AssetsFolderName + QLatin1Char('/') +
                         QVEDesktopAssetManager::AppIconsFolderName);
        // Only files directly in the folder count, and QDir matches the pattern without regard to
        // case. A folder that does not exist gives 0.
        numberOfAppIcons_ = icons.entryList({QStringLiteral("*.png")}, QDir::Files).size();
    }
}

QMap<QString, qint64> QVEProjectSnapshotResults::toDictionary() const {
    // QMap sorts by key, so a reader iterates the names alphabetically, not in the order written
    // here.
    return {
        {QStringLiteral("Number of Scenes"), numberOfScenes_},
        {QStringLiteral("Number of Layers"), numberOfLayers()},
        {QStringLiteral("Number of Smart Object Layers"), numberOfSmartObjectLayers()},
        {QStringLiteral("Number of Group Layers"), numberOfGroupLayers()},
        {QStringLiteral("Number of Ambient Animation Layers"), numberOfAmbientAnimationLayers()},
        {QStringLiteral("Number of Parallax Layers"), numberOfParallaxLayers()},
        {QStringLiteral("Number of Interactions"), numberOfInteractions()},
        {QStringLiteral("Number of Actions"), numberOfActions()},
        {QStringLiteral("Number of Dialogue Lines"), numberOfDialogueLines()},
        {QStringLiteral("Number of Images"), numberOfImages_},
        {QStringLiteral("Number of Linked Objects"), numberOfLinkedObjects_},
        {QStringLiteral("Number of Music Files"), numberOfMusicFiles_},
        {QStringLiteral("Number of Sound Effects"), numberOfSoundEffects_},
        {QStringLiteral("Number of Dialogue Files"), numberOfDialogueFiles_},
        {QStringLiteral("Number of App Icons"), numberOfAppIcons_},
        {QStringLiteral("Number of UI Elements"), numberOfUIElements_},
    };
}
