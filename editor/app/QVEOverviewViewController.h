#pragma once

// The story overview of a project window: a side panel (the app's icon, name and
// version, the asset library, the phone and publish buttons, and the four page buttons)
// beside the page shown: the scene map, navigation, music or reading interface. Its
// close action returns to the editor page. The pages reach the project, the editor's
// story edits and the window through it.

#include <platform/foundation/notifications.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/overview/QVEOverviewPageHost.h>
#include <editor/project/QVEProjectDocument.h>

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVEAssetChooser;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVEAssetLibraryButton;
class QVEOverviewChildViewController;
class QVEPublishWindowController;
class QVERoundedButton;
class QVESectionButton;
class QVEWindowController;

class QVEOverviewViewController : public QWidget, public QVEOverviewPageHost {
    Q_OBJECT
public:
    static constexpr int sceneMapIndex = 0;
    static constexpr int navigationIndex = 1;
    static constexpr int musicIndex = 2;
    static constexpr int textIndex = 3;

    explicit QVEOverviewViewController(QWidget* parent = nullptr);

    void setProject(const QVEProjectDocumentRef& project);
    QVEProjectDocumentRef project() const override { return project_.lock(); }
    void setParentWindowController(QVEWindowController* controller);
    // Shown, or its window became key: the icon and the shown page are read again.
    void viewControllerDidBecomeKey();
    int becameKeyCount() const { return becameKey_; }
    // Leaving for the editor: the shown page stops what it plays.
    void viewWillDisappear();
    void close();

    // QVEOverviewPageHost.
    QVEStoryEditing* storyEditing() const override;
    void dismissStoryOverview() override;
    void logUsageEvent(const QString& event, const QVariantMap& properties) override;
    void showTutorial(const QString& identifier, const QList<QVEOverviewTutorialStep>& steps) override;
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    void setUsageEventSink(UsageEventSink sink) { usageEvents_ = std::move(sink); }

    const QList<QVEOverviewChildViewController*>& sections() const { return sections_; }
    QVEOverviewChildViewController* section(int index) const { return sections_.value(index); }
    int selectedIndex() const;
    void selectPage(int index);
    void switchToSceneMap() { selectPage(sceneMapIndex); }
    void switchToNavigation() { selectPage(navigationIndex); }
    void switchToMusic() { selectPage(musicIndex); }
    void switchToText() { selectPage(textIndex); }
    const QList<QVESectionButton*>& sectionButtons() const { return sectionButtons_; }

    // The first app icon found of the 180, 167, 152, 120 and 76 pixel ones, else the placeholder.
    void updateAppLogo();
    QImage appIcon() const { return appIcon_; }
    // Keeps the digits and points of the text as the version (an empty result keeps the
    // old one) and shows "Version " with it. Only a new value changes the project.
    void reformateAndSetAppVersionWithVersionString(const QString& text);
    QLineEdit* appNameTextField() const { return appName_; }
    QLineEdit* appVersionTextField() const { return appVersion_; }
    void editAppNameButton();
    void editAppVersionButton();
    // Either field's end of editing: both are read.
    void controlTextDidEndEditing();
    // Opens the project's asset library for browsing (every section, nothing to choose).
    void openAssetManager();
    // The library it opens; none: the project window's.
    void setAssetChooser(QVEAssetChooser* chooser) { assetChooser_ = chooser; }
    QVEAssetLibraryButton* assetManagerButton() const { return assetManagerButton_; }

    // Fills the publish window from the project and shows it.
    void publishProject();
    QVERoundedButton* publishButton() const { return publishButton_; }
    QVEPublishWindowController* publishWindowController() const { return publishWindowController_; }
    // Where every overview's export finds the app template; the shell sets it at start.
    static void setEditorResources(const QVEAppProjectExport::EditorResources& resources);

private:
    void buildSidePanel(QWidget* panel);
    void updateButtonState();

    std::weak_ptr<QVEProjectDocument> project_;
    QPointer<QVEWindowController> parentWindowController_;
    int becameKey_ = 0;
    QImage appIcon_;
    QLabel* iconImageView_ = nullptr;
    QLineEdit* appName_ = nullptr;
    QLineEdit* appVersion_ = nullptr;
    QVEAssetLibraryButton* assetManagerButton_ = nullptr;
    QToolButton* testButton_ = nullptr;
    QVERoundedButton* publishButton_ = nullptr;
    QList<QVESectionButton*> sectionButtons_;
    QList<QVEOverviewChildViewController*> sections_;
    QStackedWidget* content_ = nullptr;
    QVEPublishWindowController* publishWindowController_ = nullptr;
    UsageEventSink usageEvents_;
    QVEAssetChooser* assetChooser_ = nullptr;
    // Undo and redo of story edits: the shown page is read again.
    foundation::ObserverHandle undoObserver_, redoObserver_;
};
