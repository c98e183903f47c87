#pragma once

// The story overview page of a project window; until the overview is built it says
// what it will hold, lists the story's scenes (a click edits one) and offers the
// publish button. Its close action returns to the editor page.

#include <editor/export/QVEAppProjectExport.h>
#include <editor/project/QVEProjectDocument.h>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QVEPublishWindowController;
class QVERoundedButton;
class QVEWindowController;

class QVEOverviewViewController : public QWidget {
    Q_OBJECT
public:
    explicit QVEOverviewViewController(QWidget* parent = nullptr);

    void setProject(const QVEProjectDocumentRef& project) { project_ = project; }
    QVEProjectDocumentRef project() const { return project_.lock(); }
    void setParentWindowController(QVEWindowController* controller);
    // Shown: the scene list is read again (an import may have added one).
    void viewControllerDidBecomeKey();
    int becameKeyCount() const { return becameKey_; }
    void close();

    // Fills the publish window from the project and shows it.
    void publishProject();
    QVERoundedButton* publishButton() const { return publishButton_; }
    // One per scene, in story order, titled with the scene's name.
    QList<QAbstractButton*> sceneButtons() const;
    QVEPublishWindowController* publishWindowController() const { return publishWindowController_; }
    // Where every overview's export finds the app template; the shell sets it at start.
    static void setEditorResources(const QVEAppProjectExport::EditorResources& resources);

private:
    void reloadScenes();

    std::weak_ptr<QVEProjectDocument> project_;
    QPointer<QObject> parentWindowController_;
    int becameKey_ = 0;
    QVERoundedButton* publishButton_ = nullptr;
    QWidget* scenes_ = nullptr;
    QVEPublishWindowController* publishWindowController_ = nullptr;
};
