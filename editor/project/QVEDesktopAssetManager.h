#pragma once

// Everything a project stores besides its story settings: scenes and linked objects
// (two model stores), pictures, films, music, sound effects, dialogue, scene-select
// thumbnails and interface images (seven asset stores). One per project document,
// which binds it to the package folder; it is also the asset source through which
// the canvas's node factory finds models, pictures, audio and video.
//
// Package layout:
//   Scenes/<id>/Contents.aro                 Assets/Linked Objects/<id>/Contents.aro
//   Assets/Images/<id>/<device>Image.png     Assets/Videos, Music, Sound Effect, Dialogue/<id>/Content.<ext>
//   Assets/Scene Select Thumbnails/<id>/...  Assets/UI Elements/<id>/...   Assets/App Icons/

#include <library/model/QFNAssetSource.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/project/QVEAudioAssetFileManager.h>
#include <editor/project/QVEDesktopAssetManagerDeviceType.h>
#include <editor/project/QVEDesktopAssetManagerUIElementType.h>
#include <editor/project/QVEImageAssetFileManager.h>
#include <editor/project/QVEModelManager.h>
#include <editor/project/QVEVideoAssetFileManager.h>

#include <QSet>

#include <mutex>

class QVEDesktopAssetManager : public QFNAssetSource, public std::enable_shared_from_this<QVEDesktopAssetManager> {
public:
    static inline const QString ScenesFolderName = QStringLiteral("Scenes");
    static inline const QString AssetsFolderName = QStringLiteral("Assets");
    static inline const QString LinkedObjectsFolderName = QStringLiteral("Linked Objects");
    static inline const QString ImagesFolderName = QStringLiteral("Images");
    static inline const QString VideosFolderName = QStringLiteral("Videos");
    static inline const QString MusicFolderName = QStringLiteral("Music");
    static inline const QString SoundEffectFolderName = QStringLiteral("Sound Effect");
    static inline const QString DialogueFolderName = QStringLiteral("Dialogue");
    static inline const QString SceneSelectThumbnailsFolderName = QStringLiteral("Scene Select Thumbnails");
    static inline const QString UIElementsFolderName = QStringLiteral("UI Elements");
    static inline const QString AppIconsFolderName = QStringLiteral("App Icons");
    static inline const QString AssetsCatalogName = QStringLiteral("Assets.xcassets");
    static inline const QString AppIconImageSet = QStringLiteral("AppIcon.appiconset");
    static constexpr int MaxThumbnailSize = 300;

    using ScenesCompletion = std::function<void(const QList<QFNSceneModelRef>& scenes, bool updated)>;
    using LinkedObjectsCompletion = std::function<void(const QList<QFNSceneLayerModelRef>& layers, bool updated)>;
    using InfosCompletion = QVEAssetFileManager::InfosCompletion;
    // A null string for none; may be called several times for one request.
    using NameCompletion = std::function<void(const QString& name)>;

    QVEDesktopAssetManager();
    ~QVEDesktopAssetManager() override;

    std::shared_ptr<foundation::Object> project() const { return project_.lock(); }
    void setProject(const std::weak_ptr<foundation::Object>& project);
    QUrl projectLocation() const { return projectLocation_; }

    // Binds every store to its folder in the package and starts the listings. Staging
    // folders beside the package that no running editor holds are removed first.
    void updateWithContentsOfURL(const QUrl& package);
    // Removes the staging folders of the package ("." name ".unsaved-...") that no editor
    // holds, beside it and in the temporary folder; answers those removed.
    static QStringList removeAbandonedStaging(const QString& package);
    // Saves the scenes, then the linked objects, all or nothing; the failures of both.
    QVEModelManager::SaveResult writeToURL(const QUrl& package, QObject* windowForSheet = nullptr);
    // The same writes added to a transaction; finishModels records them once it committed.
    QVEModelManager::SaveResult stageModels(const QUrl& package, QObject* windowForSheet,
                                            QVEPackageTransaction& transaction);
    void finishModels();
    // Imports wait beside the package until it is saved: the asset stores' staged folders
    // join the save, and are forgotten once it committed. Closing without saving drops them.
    foundation::Error stageAssets(const QUrl& package, QVEPackageTransaction& transaction);
    void finishAssets();
    bool hasUnsavedImports() const;
    // Models whose "File updated" question is open, and who hears each answer carried out.
    QStringList awaitingAnswerIDs() const;
    void setAnswerObserver(const QVEModelManager::AnswerObserver& observer);
    // Copies every store folder (and "App Icons") into another package, each replacing
    // the one there; the first failure stops it. Unbound: nothing to copy.
    bool copyToURL(const QUrl& package, foundation::Error* error = nullptr);

    QSet<QString> sceneSelectIDs() const { return sceneSelectIDs_; }
    void setSceneSelectIDs(const QSet<QString>& ids) { sceneSelectIDs_ = ids; }
    QString inUseModelID() const { return inUseModelID_; }
    void setInUseModelID(const QString& identifier);

    // Models.
    void addScene(const QFNSceneModelRef& scene);
    // Adds an imported scene or linked object: one whose identifier the project has already
    // comes in as a copy with identifiers of its own (its references follow), so nothing is
    // replaced. Answers the model added.
    QFNModelRef importModel(const QFNModelRef& model);
    void removeScene(const QFNSceneModelRef& scene);
    QFNSceneModelRef sceneForID(const QString& identifier);
    void requestScenesWithUpdateCompletion(ScenesCompletion completion);
    QUrl sceneURL(const QFNSceneModelRef& scene) const;
    QList<QFNSceneModelRef> localScenes() const;
    QStringList sceneIDs() const;
    void addLinkedObject(const QFNSceneLayerModelRef& layer);
    bool linkedObjectExistsForID(const QString& identifier);
    QFNSceneLayerModelRef linkedObjectForID(const QString& identifier);
    QUrl linkedObjectURL(const QFNSceneLayerModelRef& layer) const;
    void removeLinkedObjectForID(const QString& identifier);
    void requestLinkedObjectsWithUpdateCompletion(LinkedObjectsCompletion completion);
    int numberOfLinkedObjects() const;
    QFNModelRef anyModelForID(const QString& identifier);
    void didChangeModel(const QFNModelRef& model);
    bool isModelModifiedForID(const QString& identifier);

    // Thumbnails: JPEG for scenes, PNG for linked objects.
    void updateThumbnail(const QImage& image, const QString& identifier);
    QUrl thumbnailURLForModelID(const QString& identifier);
    bool thumbnailExistsForModelID(const QString& identifier);
    QImage thumbnailForModelID(const QString& identifier);

    // Asset source.
    std::shared_ptr<QFNTexture> textureWithImageNamed(const QString& name, quint64 deviceSpecification,
                                                      double scale) const override;
    bool answersTexturesOnAnyThread() const override { return true; }
    QUrl imageURLForID(const QString& identifier, quint64 deviceSpecification, double scale) const override;
    QUrl videoURLForID(const QString& identifier) const override;
    QFNModelRef modelForID(const QString& identifier) const override;
    QUrl modelURLForID(const QString& identifier) const override;
    QUrl audioURLForID(const QString& identifier) const override;

    bool assetExistsForName(const QString& identifier, quint64 linkingType);

    // Images.
    QString addImageAtURL(const QUrl& url);
    QString addImageAtURL(const QUrl& url, const QString& name);
    QImage getImageForAssetID(const QString& identifier, int deviceType) const;
    bool imageExistsForID(const QString& identifier) const;
    bool imageExistsForName(const QString& name, int deviceType) const;
    std::optional<QDateTime> modificationDateForAssetID(const QString& identifier, int deviceType) const;
    QUrl urlForImageID(const QString& identifier, int deviceType, bool canUseFallbackImage) const;
    void requestImageInfoWithUpdateCompletion(InfosCompletion completion);
    int numberOfImages() const;
    static QString deviceTypeToString(int deviceType) { return QVEDeviceTypeToString(deviceType); }
    static QVEDesktopAssetManagerDeviceType deviceTypeFromFilename(const QString& name) {
        return QVEDeviceTypeFromFilename(name);
    }

    // Films, music, sound effects, dialogue.
    QString addVideoFromURL(const QUrl& url) { return videosManager_->addAsset(url); }
    void removeVideoForID(const QString& identifier) { videosManager_->removeVideo(identifier); }
    bool videoExistsForID(const QString& identifier) const { return videosManager_->assetExistsForID(identifier); }
    void requestVideoInfoWithUpdateCompletion(InfosCompletion completion);
    int numberOfVideoFiles() const { return videosManager_->numberOfAssets(); }
    QString addMusicFromURL(const QUrl& url) { return musicManager_->addAsset(url); }
    void removeMusicForID(const QString& identifier) { musicManager_->removeAsset(identifier); }
    QUrl musicURLForID(const QString& identifier) const { return musicManager_->assetURLForID(identifier); }
    bool musicExistsForID(const QString& identifier) const { return musicManager_->assetExistsForID(identifier); }
    void requestMusicInfoWithUpdateCompletion(InfosCompletion completion);
    int numberOfMusicFiles() const { return musicManager_->numberOfAssets(); }
    QString addSoundEffectFromURL(const QUrl& url) { return soundEffectManager_->addAsset(url); }
    void removeSoundEffectForID(const QString& identifier) { soundEffectManager_->removeAsset(identifier); }
    QUrl soundEffectURLForID(const QString& identifier) const { return soundEffectManager_->assetURLForID(identifier); }
    bool soundEffectExistsForID(const QString& identifier) const {
        return soundEffectManager_->assetExistsForID(identifier);
    }
    QFNElementMetaDataRef soundEffectInfoForID(const QString& identifier) const {
        return soundEffectManager_->assetInfoForID(identifier);
    }
    void requestSoundEffectInfoWithUpdateCompletion(InfosCompletion completion);
    int numberOfSoundEffects() const { return soundEffectManager_->numberOfAssets(); }
    QString addDialogueFromURL(const QUrl& url) { return dialogueManager_->addAsset(url); }
    void removeDialogueForID(const QString& identifier) { dialogueManager_->removeAsset(identifier); }
    QUrl dialogueURLForID(const QString& identifier) const { return dialogueManager_->assetURLForID(identifier); }
    bool dialogueExistsForID(const QString& identifier) const { return dialogueManager_->assetExistsForID(identifier); }
    QFNElementMetaDataRef dialogueInfoForID(const QString& identifier) const {
        return dialogueManager_->assetInfoForID(identifier);
    }
    void requestDialogueInfoWithUpdateCompletion(InfosCompletion completion);
    int numberOfDialogueFiles() const { return dialogueManager_->numberOfAssets(); }

    // Scene-select thumbnails: the image asset named by the scene's identifier.
    void addSceneSelectImageFromURL(const QUrl& url, const QString& sceneID);
    QImage sceneSelectImageForSceneID(const QString& sceneID) const;
    void removeSceneSelectImageForSceneID(const QString& sceneID);

    // Interface elements: their pictures in the interface-element store, else the editor's
    // own picture "<identifier><device suffix>" in the folder set here (none: no fallback).
    void setEditorImagesFolder(const QString& folder) { editorImagesFolder_ = folder; }
    // The folder every manager made afterwards starts with; the editor sets it at start.
    static void setDefaultEditorImagesFolder(const QString& folder);
    QImage getUIElementForAssetType(int elementType, int deviceType) const;
    // Imports a picture as the element of that type for the device (read from the file's
    // name when asked); the element's identifier, or empty for a type without an element or
    // a picture that cannot be read.
    QString addUIElementImage(const QUrl& url, int elementType, int deviceType, bool deviceFromName);
    QImage getUIElementForAssetID(const QString& identifier, int deviceType) const;
    QUrl getUIElementURLForAssetID(const QString& identifier, int deviceType) const;
    // How many of the built-in elements have a plain iPad picture, stored or the editor's.
    int numberOfUIElements() const;
    // The scene-select thumbnails of named scenes (" Thumbnail" after the name), then the
    // built-in elements: at once, and again when the scenes store has read more scenes.
    void requestUIElementsInfoWithUpdateCompletion(InfosCompletion completion);

    // App icons: where they are read, the staged copy an unsaved change made, else "Assets/App
    // Icons" of the bound package; empty for none. A link there is never followed (it is
    // reported, and the next icon change saves a folder of our own in its place).
    QString appIconsFolder() const;
    // Where icon changes are written: a copy beside the package, made on first use, which the
    // next save puts in place whole. Empty when there is no place.
    QString appIconsWriteFolder();
    // Copies the icon folder to the destination, replacing what is there; nothing (and
    // success) without icons.
    bool copyAppIconsToURL(const QUrl& destination, foundation::Error* error = nullptr) const;

    // The display name of what a link names.
    void requestNameFromID(const QString& identifier, quint64 linkingType, NameCompletion completion);

    // The stores.
    const QVEModelManagerRef& scenesManager() const { return scenesManager_; }
    const QVEModelManagerRef& linkedObjectsManager() const { return linkedObjectsManager_; }
    const QVEImageAssetFileManagerRef& imagesManager() const { return imagesManager_; }
    const std::shared_ptr<QVEVideoAssetFileManager>& videosManager() const { return videosManager_; }
    const std::shared_ptr<QVEAudioAssetFileManager>& musicManager() const { return musicManager_; }
    const std::shared_ptr<QVEAudioAssetFileManager>& soundEffectManager() const { return soundEffectManager_; }
    const std::shared_ptr<QVEAudioAssetFileManager>& dialogueManager() const { return dialogueManager_; }
    const QVEImageAssetFileManagerRef& sceneSelectThumbnailManager() const { return sceneSelectThumbnailManager_; }
    const QVEImageAssetFileManagerRef& uiElementManager() const { return uiElementManager_; }

private:
    // The seven asset stores with their folders in the package.
    QList<std::pair<QVEAssetFileManager*, QString>> assetStores() const;
    // "Assets/App Icons".
    static QString appIconsRelativePath();
    // Makes the staging folder when missing and holds it; false when there is no place.
    bool holdStagingRoot();
    // The model store that holds the model, scenes first; none.
    QVEModelManager* storeHolding(const QString& identifier) const;

    std::weak_ptr<foundation::Object> project_;
    QUrl projectLocation_;
    QVEModelManagerRef linkedObjectsManager_;
    QVEModelManagerRef scenesManager_;
    QVEImageAssetFileManagerRef imagesManager_;
    std::shared_ptr<QVEVideoAssetFileManager> videosManager_;
    std::shared_ptr<QVEAudioAssetFileManager> musicManager_;
    std::shared_ptr<QVEAudioAssetFileManager> soundEffectManager_;
    std::shared_ptr<QVEAudioAssetFileManager> dialogueManager_;
    QSet<QString> sceneSelectIDs_;
    QVEImageAssetFileManagerRef sceneSelectThumbnailManager_;
    QVEImageAssetFileManagerRef uiElementManager_;
    QString inUseModelID_;
    QString editorImagesFolder_;
    // Beside the package ("." name ".unsaved-..."), made on the first import and held (locked)
    // from then on, so another editor's open leaves it alone; removed with us.
    QString stagingRoot_;
    std::mutex stagingRootLock_;
    QVEFolderLock stagingLock_;
    bool iconsStaged_ = false;
    QVEModelManager::SaveResult stagedScenes_;
    QVEModelManager::SaveResult stagedLinked_;
};

using QVEDesktopAssetManagerRef = std::shared_ptr<QVEDesktopAssetManager>;
