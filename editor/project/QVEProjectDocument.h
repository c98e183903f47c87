#pragma once

// One open project: the package folder ("<name>.pmp"), its "Story" archive of story
// settings and the stores behind its asset manager. Setters of settings only mark the
// document edited (no undo); model edits reach it through didChangeModel.
//
// A save copies the stores when the package moves, then writes "Story" and the modified
// models all or nothing, and binds the stores to the place saved. A save with a failed
// write, or with a "File updated" question still open, leaves the document edited.

#include <platform/foundation/error.h>
#include <platform/foundation/object.h>
#include <editor/project/QVEArchivedColor.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectSnapshotResults.h>

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

extern const QString QVEProjectDocumentTypeName;       // "Pagemill Project Document"
extern const QString QVEProjectDocumentTypeIdentifier; // "com.quillon.pagemill-project"
extern const QString QVEProjectDocumentExtension;      // "pmp"
extern const QString QVEStoryFilename;                 // "Story"
// Where a "Story" that could not be read is kept when the project is saved again.
extern const QString QVEUnreadableStoryFilename; // "Story (unreadable)"

class QVEProjectDocument : public foundation::Object {
    Q_OBJECT
public:
    static inline const QString loadingScreenOneKey = QStringLiteral("loading-screen-one");
    static inline const QString loadingScreenTwoKey = QStringLiteral("loading-screen-two");
    // What one "Story" may list: scenes in its order (a scene may stand twice) and the
    // identifiers of each set and of the music table. Far more than any story has, few
    // enough that a damaged file cannot have the editor build a tile for millions.
    static constexpr qsizetype MaxStoryScenes = 1000;
    static constexpr qsizetype MaxStoryEntries = 10000;

    // A new project: every setting at its default and an unbound asset manager.
    QVEProjectDocument();
    ~QVEProjectDocument() override;
    // Must be called once the document is held by a shared pointer (the stores hold it weakly).
    void attach();
    static std::shared_ptr<QVEProjectDocument> make();

    // Reads the package; never fails (an unreadable "Story" opens with defaults and is named,
    // and what a save that did not finish left missing is put back first and named).
    void readFromURL(const QUrl& package);
    // Writes the package into `destination`; a null error when every write succeeded.
    foundation::Error writeSafelyToURL(const QUrl& destination);

    QUrl projectURL() const { return projectURL_; }
    QDateTime fileModificationDate() const { return fileModificationDate_; }
    const QVEDesktopAssetManagerRef& assetManager() const { return assetManager_; }
    void setAssetManager(const QVEDesktopAssetManagerRef& manager);
    // The window the "File updated" sheets go on (none: they run on their own).
    void setWindowForSheet(QObject* window) { window_ = window; }

    // Change tracking of the platform's documents.
    // Imports waiting beside the package count as edits: they are lost unless saved.
    bool isDocumentEdited() const { return edited_ || (assetManager_ && assetManager_->hasUnsavedImports()); }
    void markEdited() {
        edited_ = true;
        ++changeCount_;
    }
    void clearEdited() { edited_ = false; }

    // Whether a "File updated" question of the last save is still open: its model is not
    // written yet, so the document stays edited and closing must wait for the answer.
    bool hasUnansweredConflicts() const;
    // Called once every open question was answered and carried out, with the error of a
    // write that failed (the document then stays edited).
    void setConflictsAnsweredHandler(std::function<void(const foundation::Error&)> handler) {
        conflictsAnswered_ = std::move(handler);
    }

    // Story-wide settings.
    bool backButtonActive() const { return backButtonActive_; }
    void setBackButtonActive(bool on);
    bool nextButtonActive() const { return nextButtonActive_; }
    void setNextButtonActive(bool on);
    QString backButtonImageName() const { return backButtonImageName_; }
    void setBackButtonImageName(const QString& name);
    QString nextButtonImageName() const { return nextButtonImageName_; }
    void setNextButtonImageName(const QString& name);
    QString homeButtonImageName() const { return homeButtonImageName_; }
    void setHomeButtonImageName(const QString& name);
    QString loadingScreenImageName() const { return loadingScreenImageName_; }
    void setLoadingScreenImageName(const QString& name);
    QString textInterfaceImageName() const { return textInterfaceImageName_; }
    void setTextInterfaceImageName(const QString& name);
    bool textInterfaceEnabled() const { return textInterfaceEnabled_; }
    void setTextInterfaceEnabled(bool on);
    qint64 textInterfaceWidth() const { return textInterfaceWidth_; }
    void setTextInterfaceWidth(qint64 width);
    qint64 textInterfaceHeight() const { return textInterfaceHeight_; }
    void setTextInterfaceHeight(qint64 height);
    QString textInterfaceFontName() const { return textInterfaceFontName_; }
    void setTextInterfaceFontName(const QString& name);
    qint64 textInterfaceFontSize() const { return textInterfaceFontSize_; }
    void setTextInterfaceFontSize(qint64 size);
    QColor textInterfaceFontColor() const { return textInterfaceFontColor_; }
    void setTextInterfaceFontColor(const QColor& color);
    QColor textInterfaceHighlightFontColor() const { return textInterfaceHighlightFontColor_; }
    void setTextInterfaceHighlightFontColor(const QColor& color);
    QString appName() const { return appName_; }
    void setAppName(const QString& name);
    QString appVersion() const { return appVersion_; }
    void setAppVersion(const QString& version);
    std::optional<QString> companyName() const { return companyName_; }
    void setCompanyName(const std::optional<QString>& name);
    std::optional<QString> bundleID() const { return bundleID_; }
    void setBundleID(const std::optional<QString>& identifier);
    bool sceneSelectEnabled() const { return sceneSelectEnabled_; }
    void setSceneSelectEnabled(bool on);
    bool homeButtonEnabled() const { return homeButtonEnabled_; }
    void setHomeButtonEnabled(bool on);

    // Scene order.
    QStringList storySceneIDs() const { return storySceneIDs_; }
    // The scenes in story order: the listed ones that exist, then the store's others. The
    // order is written back, and the document marked edited only when that repaired it.
    QList<QFNSceneModelRef> orderedStoryScenes();
    // The project's statistics: every scene the scenes store holds, then the assets.
    QVEProjectSnapshotResults generateSnapshot() const;
    void setOrderedStoryScenes(const QList<QFNSceneModelRef>& scenes);
    // The first scene; a project without scenes gets "Scene 1".
    QFNSceneModelRef firstSceneModel();

    // Per-scene settings.
    void setBackButtonWithEnabled(bool on, const QString& sceneID);
    bool usesBackButtonForModelID(const QString& sceneID) const { return backButtonSceneIDs_.contains(sceneID); }
    void setNextButtonWithEnabled(bool on, const QString& sceneID);
    bool usesNextButtonForModelID(const QString& sceneID) const { return nextButtonSceneIDs_.contains(sceneID); }
    void enableTextInterface(bool on, const QString& sceneID);
    bool textInterfaceEnabledForSceneID(const QString& sceneID) const { return textInterfaceIDs_.contains(sceneID); }
    void enableSceneSelect(bool on, const QString& sceneID);
    bool sceneSelectEnabledForSceneID(const QString& sceneID) const { return sceneSelectIDs_.contains(sceneID); }
    QSet<QString> sceneSelectIDs() const { return sceneSelectIDs_; }
    // A null identifier removes the scene's music.
    void setMusicID(const QString& musicID, const QString& sceneID);
    QString musicIDForSceneID(const QString& sceneID) const { return sceneIDsToMusicIDs_.value(sceneID); }

    // Edited models and the stores.
    void didChangeModel(const foundation::ObjectRef& model);
    void markModelAsInUse(const QFNModelRef& model);
    void requestNameFromID(const QString& identifier, quint64 linkingType,
                           QVEDesktopAssetManager::NameCompletion completion);
    bool assetExistsForName(const QString& identifier, quint64 linkingType);

    // The settings as the "Story" archive holds them.
    QVariantMap storyDictionary() const;

    // Image import: every file under `folder` carrying the name (spaces as "-", device
    // suffixes aside) with exactly that extension becomes a device picture of one image
    // asset, whose identifier is answered (empty when none matched). A name clash asks
    // "Replace" / "Keep Both" with "Apply to all"; inside a batch, a name imported once
    // replaces without asking.
    QString searchAndImportWithImageName(const QString& imageName, const QString& imageExtension,
                                         const QUrl& searchURL);
    void beginImportGroup();
    void endImportGroup();
    std::optional<QStringList> overwritableFilenames() const { return overwritableFilenames_; }
    void setOverwritableFilenames(const std::optional<QStringList>& names) { overwritableFilenames_ = names; }
    QStringList assetModifiers() const { return assetModifiers_; }
    void setAssetModifiers(const QStringList& modifiers) { assetModifiers_ = modifiers; }

private:
    void applyTextAreaLimits();
    void clampWidth();
    void clampHeight();
    void handOffSceneSelect();
    void readStory(const QString& path);
    // Items a killed save left missing come back; its other leftovers go (none while
    // another editor saves into the package).
    void recoverUnfinishedSave();
    void setSetting(bool& field, bool value);
    void setSetting(QString& field, const QString& value);
    void toggle(QSet<QString>& set, bool on, const QString& id);
    void conflictAnswered(const foundation::Error& error);

    QStringList storySceneIDs_;
    QSet<QString> backButtonSceneIDs_;
    QSet<QString> nextButtonSceneIDs_;
    bool backButtonActive_ = true;
    bool nextButtonActive_ = true;
    QHash<QString, QString> sceneIDsToMusicIDs_;
    bool textInterfaceEnabled_ = true;
    qint64 textInterfaceWidth_ = 400;
    qint64 textInterfaceHeight_ = 200;
    QString textInterfaceFontName_ = QStringLiteral("Arial");
    qint64 textInterfaceFontSize_ = 12;
    QColor textInterfaceFontColor_ = Qt::black;
    QColor textInterfaceHighlightFontColor_ = QColor::fromRgbF(0, 0, 1);
    // The colours as read, written back while unchanged.
    std::shared_ptr<QVEArchivedColor> readFontColor_;
    std::shared_ptr<QVEArchivedColor> readHighlightFontColor_;
    QSet<QString> textInterfaceIDs_;
    QSet<QString> sceneSelectIDs_;
    bool sceneSelectEnabled_ = true;
    bool homeButtonEnabled_ = true;
    QString appName_ = QStringLiteral("App Name");
    QString appVersion_ = QStringLiteral("1.0");
    std::optional<QString> companyName_;
    std::optional<QString> bundleID_;
    QString backButtonImageName_ = QStringLiteral("minimal-clear-arrow-back");
    QString nextButtonImageName_ = QStringLiteral("minimal-clear-arrow-next");
    QString homeButtonImageName_ = QStringLiteral("minimal-clear-home");
    QString loadingScreenImageName_ = QStringLiteral("loading-screen-one");
    QString textInterfaceImageName_ = QStringLiteral("reading-interface-one");

    QUrl projectURL_;
    QDateTime fileModificationDate_;
    QVEDesktopAssetManagerRef assetManager_;
    QPointer<QObject> window_;
    bool edited_ = false;
    quint64 changeCount_ = 0;
    quint64 changeCountAtSave_ = 0;
    std::function<void(const foundation::Error&)> conflictsAnswered_;
    std::optional<QStringList> overwritableFilenames_;
    std::optional<bool> applyToAll_;
    std::optional<int> previousAlertButtonPressed_;
    QStringList assetModifiers_ = QVEDeviceSuffixes();
    // The "Story" read could not be used: kept aside at the next save to the same place.
    bool storyUnreadable_ = false;
};

using QVEProjectDocumentRef = std::shared_ptr<QVEProjectDocument>;
