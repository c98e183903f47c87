/*
 * Keeps the counts as plain values: eight maps from scene ID to count, a scene counter and seven
 * asset numbers. A getter ending in ForSceneID gives the map itself, while its namesake without
 * that ending adds the map up at each call, so no stored total can fall out of step. The setters
 * replace a whole map or number and check nothing against the others. Objects share only the
 * dialogue line counter, which is static.
 */
#pragma once

// The statistics of a project for a usage record: per-scene counts (layers of each kind,
// interactions, actions, dialogue lines) and the project's asset counts, given as sixteen
// named totals. A scene counted twice replaces its own entries.

#include <library/model/QFNSceneModel.h>

#include <QMap>
#include <QString>

#include <functional>

// A reference parameter is the one use here, so the forward declaration is enough.
class QVEDesktopAssetManager;

// Stores IDs and numbers but no pointer to a scene or to the manager, so a copy stands alone and
// the counts do not follow later edits of the project.
class QVEProjectSnapshotResults {
public:
    using CountsForSceneID = QMap<QString, qint64>;
    // Counts a scene's dialogue lines from its bins (the dialogue editing knows how).
    using DialogueLineCounter = std::function<qint64(const QFNSceneModel::BinList& bins)>;
    // One counter serves every instance; passing an empty function makes later scenes record 0
    // lines.
    static void setDialogueLineCounter(DialogueLineCounter counter);

    // Reads the scene as it is at the call. A null scene is ignored.
    void addStatsForScene(const QFNSceneModelRef& scene);
    // Replaces the seven asset counts.
    void addStatsForAssetManager(const QVEDesktopAssetManager& manager);
    // The sixteen totals, by their names.
    QMap<QString, qint64> toDictionary() const;

    // A counter of its own, not the size of a map: giving setNumberOfLayersForSceneID() three
    // entries leaves it unchanged.
    qint64 numberOfScenes() const { return numberOfScenes_; }
    void setNumberOfScenes(qint64 n) { numberOfScenes_ = n; }
    // Returned by value, so editing the result changes nothing here; it has to go back through the
    // setter.
    CountsForSceneID numberOfLayersForSceneID() const { return layers_; }
    // Scenes that are not in c lose their entry.
    void setNumberOfLayersForSceneID(const CountsForSceneID& c) { layers_ = c; }
    // Layers with at least one submodel of any kind.
    CountsForSceneID numberOfGroupLayersForSceneID() const { return groupLayers_; }
    void setNumberOfGroupLayersForSceneID(const CountsForSceneID& c) { groupLayers_ = c; }
    // Layers whose linked type is a model and whose linked name is not null.
    CountsForSceneID numberOfSmartObjectLayersForSceneID() const { return smartObjectLayers_; }
    void setNumberOfSmartObjectLayersForSceneID(const CountsForSceneID& c) { smartObjectLayers_ = c; }
    // Layers with a duration above 0.
    CountsForSceneID numberOfAmbientAnimationLayersForSceneID() const { return ambientLayers_; }
    void setNumberOfAmbientAnimationLayersForSceneID(const CountsForSceneID& c) { ambientLayers_ = c; }
    // Layers whose point depth is active with a magnitude other than 0.
    CountsForSceneID numberOfParallaxLayersForSceneID() const { return parallaxLayers_; }
    void setNumberOfParallaxLayersForSceneID(const CountsForSceneID& c) { parallaxLayers_ = c; }
    CountsForSceneID numberOfInteractionsForSceneID() const { return interactions_; }
    void setNumberOfInteractionsForSceneID(const CountsForSceneID& c) { interactions_ = c; }
    CountsForSceneID numberOfActionsForSceneID() const { return actions_; }
    void setNumberOfActionsForSceneID(const CountsForSceneID& c) { actions_ = c; }
    CountsForSceneID numberOfDialogueLinesForSceneID() const { return dialogueLines_; }
    void setNumberOfDialogueLinesForSceneID(const CountsForSceneID& c) { dialogueLines_ = c; }
    qint64 numberOfImages() const { return numberOfImages_; }
    void setNumberOfImages(qint64 n) { numberOfImages_ = n; }
    qint64 numberOfLinkedObjects() const { return numberOfLinkedObjects_; }
    void setNumberOfLinkedObjects(qint64 n) { numberOfLinkedObjects_ = n; }
    qint64 numberOfMusicFiles() const { return numberOfMusicFiles_; }
    void setNumberOfMusicFiles(qint64 n) { numberOfMusicFiles_ = n; }
    qint64 numberOfSoundEffects() const { return numberOfSoundEffects_; }
    void setNumberOfSoundEffects(qint64 n) { numberOfSoundEffects_ = n; }
    qint64 numberOfDialogueFiles() const { return numberOfDialogueFiles_; }
    void setNumberOfDialogueFiles(qint64 n) { numberOfDialogueFiles_ = n; }
    // Counted from the PNG files on disk, where the other six asset counts are asked of the
    // manager.
    qint64 numberOfAppIcons() const { return numberOfAppIcons_; }
    void setNumberOfAppIcons(qint64 n) { numberOfAppIcons_ = n; }
    qint64 numberOfUIElements() const { return numberOfUIElements_; }
    void setNumberOfUIElements(qint64 n) { numberOfUIElements_ = n; }

    // Sums over the scenes.
    qint64 numberOfLayers() const { return sum(layers_); }
    // With {"a": 2, "b": 3} in the map this gives 5.
    qint64 numberOfGroupLayers() const { return sum(groupLayers_); }
    qint64 numberOfSmartObjectLayers() const { return sum(smartObjectLayers_); }
    qint64 numberOfAmbientAnimationLayers() const { return sum(ambientLayers_); }
    qint64 numberOfParallaxLayers() const { return sum(parallaxLayers_); }
    qint64 numberOfInteractions() const { return sum(interactions_); }
    qint64 numberOfActions() const { return sum(actions_); }
    qint64 numberOfDialogueLines() const { return sum(dialogueLines_); }

private:
    static qint64 sum(const CountsForSceneID& counts);

    // Every number starts at 0 and every map empty, so toDictionary() on a fresh object gives
    // sixteen zeros.
    qint64 numberOfScenes_ = 0;
    // addStatsForScene() writes all eight maps under the same ID, so they hold the same keys
    // unless a setter has replaced one.
    CountsForSceneID layers_;
    CountsForSceneID groupLayers_;
    CountsForSceneID smartObjectLayers_;
    CountsForSceneID ambientLayers_;
    CountsForSceneID parallaxLayers_;
    CountsForSceneID interactions_;
    CountsForSceneID actions_;
    CountsForSceneID dialogueLines_;
    qint64 numberOfImages_ = 0;
    qint64 numberOfLinkedObjects_ = 0;
    qint64 numberOfMusicFiles_ = 0;
    qint64 numberOfSoundEffects_ = 0;
    qint64 numberOfDialogueFiles_ = 0;
    qint64 numberOfAppIcons_ = 0;
    qint64 numberOfUIElements_ = 0;
};
